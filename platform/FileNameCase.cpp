// The exact name is tried first, so the common case costs a single status call; a folder is
// listed only for a name it does not hold exactly, or once many names are looked up in it.
#include "platform/FileNameCase.h"

#include <sys/vfs.h>

#include <cstdint>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::string FoldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return folded;
}

bool SpellingsShareIdentity(const fs::path& folder) {
    struct statfs info;
    if (::statfs(folder.empty() ? "." : folder.c_str(), &info) != 0) return false;
    switch (static_cast<std::uint32_t>(info.f_type)) {
        case 0xef53:      // ext2, ext3, ext4 (a folder that folds case too)
        case 0x58465342:  // XFS
        case 0x9123683e:  // Btrfs
        case 0x01021994:  // tmpfs
        case 0x858458f6:  // ramfs
        case 0x794c7630:  // overlayfs
        case 0xf2f52010:  // F2FS
        case 0x2fc12fc1:  // ZFS
        case 0x4d44:      // FAT (msdos, vfat)
        case 0x2011bab0:  // exFAT
        case 0x7366746e:  // NTFS (ntfs3)
            return true;
        default:
            return false;
    }
}

FolderFilesAnyCase::FolderFilesAnyCase(fs::path folder) : folder_(std::move(folder)) {}

void FolderFilesAnyCase::List() {
    listed_ = true;
    std::error_code ec;
    fs::directory_iterator it(folder_.empty() ? fs::path(".") : folder_, ec);
    if (ec) return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().native();
        std::error_code typeEc;
        const bool folder = it->is_directory(typeEc);
        entries_.insert(name);
        if (folder) continue;
        fileNames_.push_back(name);
        // std::string orders by unsigned bytes, so the choice does not depend on the listing.
        std::string& first = files_[FoldedName(name)];
        if (first.empty() || name < first) first = std::move(name);
    }
    // A listing cut short by an error finds nothing in another case.
    if (ec) {
        files_.clear();
        fileNames_.clear();
    }
}

fs::path FolderFilesAnyCase::Find(std::string_view fileName) {
    const fs::path named = folder_ / fileName;
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find('/') != std::string_view::npos)
        return named;
    // Past a few names one listing answers the rest with no call to the system at all.
    if (!listed_ && ++lookups_ > kLookupsBeforeListing) List();
    if (!listed_) {
        std::error_code ec;
        // An entry of that exact name is meant, also a link whose file is missing (a write
        // through it keeps the link); an error other than "not found" leaves nothing to list.
        (void)fs::symlink_status(named, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) return named;
        // A name the file system opens is the one meant only where that spelling is the file
        // listed; elsewhere the listing tells.
        if (!ec) {
            if (shared_ < 0) shared_ = SpellingsShareIdentity(folder_) ? 1 : 0;
            if (shared_) return named;
        }
        List();
    }
    if (entries_.count(std::string(fileName))) return named;
    const auto at = files_.find(FoldedName(fileName));
    return at == files_.end() ? named : folder_ / at->second;
}

const std::vector<std::string>& FolderFilesAnyCase::FileNames() {
    if (!listed_) List();
    return fileNames_;
}

bool FolderFilesAnyCase::Lists(std::string_view name) {
    if (!listed_) List();
    return entries_.count(std::string(name)) > 0;
}

std::string_view FolderFilesAnyCase::FirstInAnyCase(std::string_view fileName) {
    if (!listed_) List();
    const auto at = files_.find(FoldedName(fileName));
    return at == files_.end() ? std::string_view() : std::string_view(at->second);
}

fs::path FindFileAnyCase(const fs::path& named) {
    const std::string name = named.filename().native();
    if (name.empty()) return named;
    return FolderFilesAnyCase(named.has_parent_path() ? named.parent_path() : fs::path())
        .Find(name);
}

}  // namespace platform
