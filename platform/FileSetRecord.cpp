// The record a set of files writes while it runs (its format: FileSetRecordFormat), and what the
// set and its finishing both ask of the disk.
#include "platform/FileSetRecord.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <utility>

#include "platform/ContentHash.h"
#include "platform/DiskIdentity.h"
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
        const int fd = DiskCalls().createFile(AT_FDCWD, name.c_str());
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return std::nullopt;
        FileSetRecord record(name, fd);
        // Where it cannot be locked or begun, the destructor removes it.
        if (DiskCalls().lock(fd, LOCK_EX) != 0 || !WriteAll(fd, std::string(kHeader) + "\n")) {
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
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      disks_(std::move(other.disks_)),
      broken_(other.broken_) {
    other.path_.clear();
}

FileSetRecord& FileSetRecord::operator=(FileSetRecord&& other) noexcept {
    if (this != &other) {
        Close(true);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        disks_ = std::move(other.disks_);
        broken_ = other.broken_;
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
    if (remove && !path_.empty()) (void)DiskCalls().unlink(AT_FDCWD, path_.c_str());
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
    // A line cut short (the disk full in its middle) is taken off again: a line written after it
    // would run into it, and a name it records would be in no line that proves itself. Where it
    // cannot be taken off, the record takes no more lines.
    if (broken_ != 0) {
        errno = broken_;
        return false;
    }
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (!WriteAll(fd_, lines)) {
        const int error = errno;
        if (end < 0 || DiskCalls().truncate(fd_, end) != 0 || ::lseek(fd_, end, SEEK_SET) != end)
            broken_ = error;
        errno = error;
        return false;
    }
    // The record, and its name in its folder, outlive a crash of the system as well (a folder
    // that cannot be flushed, as some file systems refuse, is no failure).
    if (flush && DiskCalls().syncFile(fd_) != 0) return false;
    if (flush) (void)DiskCalls().syncFolder(AT_FDCWD, path_.parent_path().c_str());
    return true;
}

bool FileSetRecord::NoteDiskOf(const fs::path& target) {
    const fs::path folder = FolderOf(target);
    if (std::find(disks_.begin(), disks_.end(), folder) != disks_.end()) return true;
    return NoteDisk(folder, DiskOf(folder));
}

bool FileSetRecord::NoteDisk(const fs::path& folder, const std::optional<std::string>& disk) {
    if (std::find(disks_.begin(), disks_.end(), folder) != disks_.end()) return true;
    disks_.push_back(folder);
    // Where the disk cannot be told, a finishing goes by the names it finds alone.
    return !disk || Append({"F", EscapeField(folder.string()), EscapeField(*disk)});
}

bool FileSetRecord::Staged(size_t entry, const fs::path& target, const fs::path& staged,
                           const OldBytes& bytes) {
    if (!NoteDiskOf(target)) return false;
    return Append({"S", std::to_string(entry), EscapeField(target.string()),
                   EscapeField(staged.string()), std::to_string(bytes.size),
                   std::to_string(bytes.hash)});
}

bool FileSetRecord::Removed(size_t entry, const fs::path& target) {
    if (!NoteDiskOf(target)) return false;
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

bool FileSetRecord::Orphan(const fs::path& name) {
    return Append({"O", EscapeField(name.string())}, true);
}

bool FileSetRecord::Committing() {
    return Append({"C"}, true);
}

// A way (and X) is written twice: the last line of a record is the one a torn write or a damaged
// sector takes, and without its way a set whose names are gone would wait for ever.
bool FileSetRecord::Abandoning() {
    return Append({"X"}, true, 2);
}

bool FileSetRecord::RollingBack() {
    return Append({"U"}, true, 2);
}

bool FileSetRecord::InPlace() {
    return Append({"D"}, true, 2);
}

bool FileSetRecord::TakeWay(size_t soundBytes, char way) {
    // What follows the sound lines is torn by a crash: the way takes its place.
    if (soundBytes != std::string::npos && (DiskCalls().truncate(fd_, off_t(soundBytes)) != 0 ||
                                            ::lseek(fd_, 0, SEEK_END) != off_t(soundBytes)))
        return false;
    return Append({std::string(1, way)}, true, 2);
}

std::optional<bool> NameHolds(const fs::path& name, const OldBytes& bytes, int folder) {
    const DiskSyncCalls calls = DiskCalls();
    struct stat st;
    if (name.empty()) return false;
    const char* at = NameIn(folder, name);
    if (calls.statName(folder, at, &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return false;
        return std::nullopt;
    }
    if (bytes.link) {
        if (!S_ISLNK(st.st_mode) || std::uint64_t(st.st_size) != bytes.size) return false;
        std::string text(bytes.size + 1, '\0');
        const ssize_t n = calls.readLink(folder, at, text.data(), text.size());
        if (n < 0) return std::nullopt;
        if (std::uint64_t(n) != bytes.size) return false;
        text.resize(size_t(n));
        return ContentHash(text) == bytes.hash;
    }
    if (!S_ISREG(st.st_mode) || std::uint64_t(st.st_size) != bytes.size) return false;
    const FileReadResult read = ReadRegularFileIn(folder, name, kDocumentFileLimit);
    if (read.status == FileReadStatus::Missing) return false;
    if (!read.ok()) return std::nullopt;
    return read.bytes.size() == bytes.size && ContentHash(read.bytes) == bytes.hash;
}

NotRestoredFile::Holds HoldsNow(const fs::path& file, const OldBytes* newBytes, int folder) {
    using Holds = NotRestoredFile::Holds;
    struct stat st;
    if (DiskCalls().statName(folder, NameIn(folder, file), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Holds::Gone : Holds::Unknown;
    if (S_ISLNK(st.st_mode)) return Holds::Link;
    if (!S_ISREG(st.st_mode)) return Holds::NotAFile;
    if (!newBytes) return Holds::OtherBytes;
    const std::optional<bool> holds = NameHolds(file, *newBytes, folder);
    return !holds ? Holds::Unknown : *holds ? Holds::NewBytes : Holds::OtherBytes;
}

bool setrecord::MoveToFreeName(const fs::path& from, const fs::path& to, int folder) {
    const DiskSyncCalls calls = DiskCalls();
    const char* source = NameIn(folder, from);
    const char* name = NameIn(folder, to);
    if (calls.renameNoReplace(folder, source, folder, name) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    if (calls.link(folder, source, folder, name) == 0) return calls.unlink(folder, source) == 0;
    if (errno == EEXIST) return false;
    const FileReadResult read = ReadRegularFileIn(folder, from, kDocumentFileLimit);
    if (!read.ok()) {
        if (errno == 0) errno = EIO;
        return false;
    }
    std::optional<TempFile> copy = TempFile::CreateAt(to, folder);
    if (!copy) return false;
    if (!copy->Write(read.bytes) || !copy->Seal(from, true)) return false;
    copy->Keep();
    return calls.unlink(folder, source) == 0;
}

std::optional<fs::path> MoveInSight(FileSetRecord* record, size_t entry, const fs::path& target,
                                    const fs::path& kept,
                                    const std::function<bool(const fs::path&)>& ofTheSet,
                                    int folder) {
    const DiskSyncCalls calls = DiskCalls();
    for (int number = 1; number < 10000; ++number) {
        fs::path name = NumberedName(target, number, ".bak");
        if (name.filename().string().size() > NAME_MAX)
            name = TempFile::FreshName(FolderOf(target), "Morv", ".bak");
        if (ofTheSet && ofTheSet(name)) continue;
        struct stat st;
        if (calls.statName(folder, NameIn(folder, name), &st) == 0) continue;
        if (errno != ENOENT) return std::nullopt;
        if (record && !record->InSight(entry, target, name)) return std::nullopt;
        // A file made at the name since it was looked at keeps its bytes: the next name is tried.
        if (MoveToFreeName(kept, name, folder)) return name;
        if (errno != EEXIST) return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

bool EndFileSetRecord(const fs::path& record) {
    const DiskSyncCalls calls = DiskCalls();
    const int fd = calls.open(AT_FDCWD, record.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
    if (fd < 0) return errno == ENOENT;
    struct stat st;
    // Only a record of this program's own, that no set or finishing holds now.
    bool ok = calls.statOpen(fd, &st) == 0 && calls.lock(fd, LOCK_EX | LOCK_NB) == 0;
    if (ok && !setrecord::OwnRecord(st)) {
        errno = EPERM;
        ok = false;
    }
    ok = ok && (calls.unlink(AT_FDCWD, record.c_str()) == 0 || errno == ENOENT);
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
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
