// The record a set of files writes while it runs (its format: FileSetRecordFormat), and what the
// set and its finishing both ask of the disk.
#include "platform/FileSetRecord.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <utility>

#include "platform/ContentHash.h"
#include "platform/FileRead.h"
#include "platform/FileSetRecordFormat.h"
#include "platform/Paths.h"
#include "platform/RecordFields.h"

namespace platform {

namespace fs = std::filesystem;
using namespace setrecord;

namespace {

fs::path& RecordFolder() {
    static fs::path folder;
    return folder;
}

}  // namespace

void SetFileSetRecordFolder(const fs::path& folder) {
    RecordFolder() = folder;
}

const fs::path& FileSetRecordFolder() {
    return RecordFolder();
}

std::optional<FileSetRecord> FileSetRecord::Create() {
    const fs::path& folder = RecordFolder();
    errno = 0;
    if (folder.empty()) return std::nullopt;
    FolderLock lock(folder, LOCK_SH);
    if (!lock.Held()) return std::nullopt;
    for (int tries = 0; tries < 100; ++tries) {
        const fs::path name = TempFile::FreshName(folder, kRecordPrefix, kRecordSuffix);
        const int fd = DiskCalls().createFile(name.c_str());
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return std::nullopt;
        FileSetRecord record(name, fd);
        // Where it cannot be locked or begun, the destructor removes it.
        if (::flock(fd, LOCK_EX) != 0 || !WriteAll(fd, std::string(kHeader) + "\n")) {
            const int error = errno;
            record.Close(true);
            errno = error;
            return std::nullopt;
        }
        return record;
    }
    errno = EEXIST;
    return std::nullopt;
}

FileSetRecord::FileSetRecord(FileSetRecord&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {
    other.path_.clear();
}

FileSetRecord& FileSetRecord::operator=(FileSetRecord&& other) noexcept {
    if (this != &other) {
        Close(true);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        other.path_.clear();
    }
    return *this;
}

FileSetRecord::~FileSetRecord() {
    Close(true);
}

void FileSetRecord::Keep() {
    Close(false);
}

void FileSetRecord::Close(bool remove) {
    // Removed while still locked: a finishing never sees it half gone.
    if (remove && !path_.empty()) (void)DiskCalls().unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

bool FileSetRecord::Append(const std::vector<std::string>& fields, bool flush, int times) {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    std::string lines;
    for (int i = 0; i < times; ++i) lines += Line(fields);
    if (!WriteAll(fd_, lines)) return false;
    // The record, and its name in its folder, outlive a crash of the system as well (a folder
    // that cannot be flushed, as some file systems refuse, is no failure).
    if (flush && DiskCalls().syncFile(fd_) != 0) return false;
    if (flush) (void)DiskCalls().syncFolder(path_.parent_path().c_str());
    return true;
}

bool FileSetRecord::Staged(size_t entry, const fs::path& target, const fs::path& staged,
                           const OldBytes& bytes) {
    return Append({"S", std::to_string(entry), EscapeField(target.string()),
                   EscapeField(staged.string()), std::to_string(bytes.size),
                   std::to_string(bytes.hash)});
}

bool FileSetRecord::Removed(size_t entry, const fs::path& target) {
    return Append({"R", std::to_string(entry), EscapeField(target.string())});
}

bool FileSetRecord::Kept(size_t entry, const fs::path& target, const fs::path& kept,
                         const OldBytes& old) {
    return Append({"K", std::to_string(entry), EscapeField(target.string()),
                   EscapeField(kept.string()), old.link ? "L" : "F", std::to_string(old.size),
                   std::to_string(old.hash)});
}

bool FileSetRecord::NothingKept(size_t entry, const fs::path& target) {
    return Append({"N", std::to_string(entry), EscapeField(target.string())});
}

bool FileSetRecord::InSight(size_t entry, const fs::path& target, const fs::path& name) {
    return Append(
        {"V", std::to_string(entry), EscapeField(target.string()), EscapeField(name.string())},
        true);
}

bool FileSetRecord::Committing() {
    return Append({"C"}, true);
}

bool FileSetRecord::Abandoning() {
    return Append({"X"}, true);
}

bool FileSetRecord::RollingBack() {
    // A way is written twice: the last line of a record is the one a torn write or a damaged
    // sector takes, and without its way a set whose files are all back would wait for ever.
    return Append({"U"}, true, 2);
}

bool FileSetRecord::InPlace() {
    return Append({"D"});
}

bool FileSetRecord::TakeWay(size_t soundBytes, char way) {
    // What follows the sound lines is torn by a crash: the way takes its place.
    if (soundBytes != std::string::npos && (::ftruncate(fd_, off_t(soundBytes)) != 0 ||
                                            ::lseek(fd_, 0, SEEK_END) != off_t(soundBytes)))
        return false;
    return Append({std::string(1, way)}, true, 2);
}

bool NameHolds(const fs::path& name, const OldBytes& bytes) {
    struct stat st;
    if (name.empty() || ::lstat(name.c_str(), &st) != 0) return false;
    if (bytes.link) {
        if (!S_ISLNK(st.st_mode) || std::uint64_t(st.st_size) != bytes.size) return false;
        std::string text(bytes.size + 1, '\0');
        const ssize_t n = ::readlink(name.c_str(), text.data(), text.size());
        if (n < 0 || std::uint64_t(n) != bytes.size) return false;
        text.resize(size_t(n));
        return ContentHash(text) == bytes.hash;
    }
    if (!S_ISREG(st.st_mode) || std::uint64_t(st.st_size) != bytes.size) return false;
    const FileReadResult read = ReadRegularFile(name, kDocumentFileLimit);
    return read.ok() && read.bytes.size() == bytes.size && ContentHash(read.bytes) == bytes.hash;
}

NotRestoredFile::Holds HoldsNow(const fs::path& file, const OldBytes* newBytes) {
    using Holds = NotRestoredFile::Holds;
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0) return Holds::Gone;
    if (S_ISLNK(st.st_mode)) return Holds::Link;
    if (!S_ISREG(st.st_mode)) return Holds::NotAFile;
    return newBytes && NameHolds(file, *newBytes) ? Holds::NewBytes : Holds::OtherBytes;
}

std::optional<fs::path> MoveInSight(FileSetRecord* record, size_t entry, const fs::path& target,
                                    const fs::path& kept) {
    const fs::path folder = FolderOf(target);
    for (int number = 1; number < 10000; ++number) {
        fs::path name = NumberedName(target, number, ".bak");
        if (name.filename().string().size() > NAME_MAX)
            name = TempFile::FreshName(folder, "Morv", ".bak");
        struct stat st;
        if (::lstat(name.c_str(), &st) == 0) continue;
        if (errno != ENOENT) return std::nullopt;
        if (record && !record->InSight(entry, target, name)) return std::nullopt;
        // Nothing stood at the name a moment ago, and no other program gives such names.
        if (DiskCalls().rename(kept.c_str(), name.c_str()) != 0) return std::nullopt;
        return name;
    }
    errno = EEXIST;
    return std::nullopt;
}

bool UnfinishedFileSet::Names(const fs::path& file) const {
    const fs::path written = FileToReplace(file).lexically_normal();
    const fs::path given = file.lexically_normal();
    for (const fs::path& f : files) {
        const fs::path name = f.lexically_normal();
        if (name == written || name == given) return true;
    }
    return false;
}

}  // namespace platform
