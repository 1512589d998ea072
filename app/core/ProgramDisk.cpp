// The disks a program's files lie on, and the refusal to write where one is another now.
#include "app/core/ProgramDisk.h"

#include <cerrno>
#include <cstring>

#include "app/core/AppMessages.h"
#include "platform/DiskIdentity.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

std::optional<std::string> DiskOfProgram(const fs::path& file) {
    return platform::DiskOf(platform::FolderOf(file));
}

const FileDisks::File& FileDisks::Look(const fs::path& file) {
    auto [at, fresh] = files_.try_emplace(file.native());
    if (!fresh) return at->second;
    std::error_code ec;
    at->second.link = fs::is_symlink(file, ec);
    at->second.folder =
        &Folder(platform::FolderOf(at->second.link ? platform::FileToReplace(file) : file));
    return at->second;
}

const FileDisks::Told& FileDisks::Folder(const fs::path& folder) {
    auto [told, unknown] = folders_.try_emplace(folder.native());
    if (unknown) {
        errno = 0;
        told->second.disk = platform::DiskOf(folder);
        told->second.error = told->second.disk ? 0 : errno ? errno : EIO;
    }
    return told->second;
}

std::optional<std::string> FileDisks::OfFolder(const fs::path& folder) {
    const Told& told = Folder(folder);
    errno = told.error;
    return told.disk;
}

std::optional<std::string> FileDisks::Of(const fs::path& file) {
    const Told& told = *Look(file).folder;
    errno = told.error;
    return told.disk;
}

std::optional<std::string> FileDisks::OfLink(const fs::path& file) {
    // A file looked at before is not looked at again; one that is no link needs no folder.
    if (const auto at = files_.find(file.native()); at != files_.end()) {
        if (!at->second.link) return std::nullopt;
    } else {
        std::error_code ec;
        if (!fs::is_symlink(file, ec)) return std::nullopt;
    }
    return Of(file);
}

namespace {

// The refusal where the folder that file's writes go to does not lie on disk now.
std::string Refusal(const fs::path& file, const fs::path& folder,
                    const std::optional<std::string>& now, int error, bool link) {
    // No such folder, or one whose disk answers only as a dead one: the disk it lay on is not
    // there (a share gone, a stick whose mount point went with it, a stick pulled out of its
    // port that is still mounted).
    const std::string cause = std::strerror(error ? error : EIO);
    if (now || error == ENOENT || error == ENODEV)
        return link ? FillMessage(AppMessage(kMsgLinkReadFromAnotherDisk),
                                  {file.string(), folder.string()})
                    : FillMessage(AppMessage(kMsgReadFromAnotherDisk), {folder.string()});
    return link ? FillMessage(AppMessage(kMsgLinkDiskCannotBeTold),
                              {file.string(), folder.string(), cause})
                : FillMessage(AppMessage(kMsgDiskCannotBeTold), {folder.string(), cause});
}

}  // namespace

std::string OtherDiskRefusal(const fs::path& file, const std::optional<std::string>& disk,
                             FileDisks& disks) {
    if (!disk) return {};
    const std::optional<std::string> now = disks.OfFolder(platform::FolderOf(file));
    const int error = now ? 0 : errno;
    if (now == disk) return {};
    return Refusal(file, platform::FolderOf(file), now, error, false);
}

std::string FileDiskRefusal(const fs::path& file, const std::optional<std::string>& disk,
                            FileDisks& disks) {
    if (!disk) return {};
    const std::optional<std::string> now = disks.Of(file);
    const int error = now ? 0 : errno;
    if (now == disk) return {};
    return Refusal(file, platform::FolderOf(platform::FileToReplace(file)), now, error,
                   disks.IsLink(file));
}

std::string UnreadLinkRefusal(const fs::path& file, FileDisks& disks) {
    if (!disks.IsLink(file)) return {};
    const fs::path folder = platform::FolderOf(platform::FileToReplace(file));
    auto cannotBeTold = [&](int error) {
        return FillMessage(AppMessage(kMsgUnreadLinkCannotBeTold),
                           {file.string(), folder.string(), std::strerror(error ? error : EIO)});
    };
    const std::optional<std::string> own = disks.OfFolder(platform::FolderOf(file));
    if (!own) return cannotBeTold(errno);
    const std::optional<std::string> there = disks.Of(file);
    const int error = there ? 0 : errno;
    std::error_code ec;
    const bool leadsToAFile = fs::exists(file, ec);
    // A folder that is gone, or a name that leads nowhere, is no file of this folder.
    if (error == ENOENT || error == ENODEV || (!ec && !leadsToAFile) || (there && there != own))
        return FillMessage(AppMessage(kMsgUnreadLinkElsewhere), {file.string(), folder.string()});
    if (!there) return cannotBeTold(error);
    if (ec) return cannotBeTold(ec.value());
    return {};
}
