// Folders held open from the check of their disks, and known by what their names led to then.
#include "platform/HeldFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/DiskIdentity.h"
#include "platform/Paths.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The normal form of a folder's path, so that one folder written two ways is held once:
// "a/./b/" is "a/b".
std::string KeyOf(const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal.native();
}

// A look at a folder's name that failed: a name that leads to nothing is no folder held; any
// other failure tells nothing by itself (a dead disk is told by asking the disk).
HeldFolders::Look Failed() {
    using Look = HeldFolders::Look;
    return errno == ENOENT || errno == ENOTDIR ? Look::Away : Look::Unknown;
}

}  // namespace

HeldFolders::~HeldFolders() {
    for (const Folder& f : folders_)
        if (f.fd >= 0) ::close(f.fd);
}

size_t HeldFolders::Add(const fs::path& folder) {
    const std::string& given = folder.native();
    if (!folders_.empty() && given == lastName_) return last_;
    std::string key = KeyOf(folder);
    auto [at, added] = byName_.try_emplace(std::move(key), folders_.size());
    if (added) folders_.push_back({folder, std::nullopt, std::nullopt, -1, 0, 0, false, false});
    lastName_ = given;
    last_ = at->second;
    return last_;
}

std::optional<size_t> HeldFolders::Find(const fs::path& folder) const {
    if (!folders_.empty() && folder.native() == lastName_) return last_;
    const auto at = byName_.find(KeyOf(folder));
    if (at == byName_.end()) return std::nullopt;
    return at->second;
}

int HeldFolders::Fd(size_t id) const {
    return folders_[id].fd >= 0 ? folders_[id].fd : AT_FDCWD;
}

int HeldFolders::FdOf(const fs::path& file) const {
    const std::optional<size_t> id = Find(FolderOf(file));
    return id ? Fd(*id) : AT_FDCWD;
}

void HeldFolders::Expect(const fs::path& folder, std::string disk) {
    const size_t id = Add(folder);
    Folder& f = folders_[id];
    if (f.held && f.disk != disk) Away(id);
    f.expected = std::move(disk);
}

HeldFolders::Held HeldFolders::Hold(const fs::path& folder) {
    const size_t id = Add(folder);
    if (folders_[id].away) return {id, Look::Away};
    if (folders_[id].held) return {id, Look::Here};
    const Held first = Begin(folder);
    if (first.look != Look::Here) return first;
    if (std::optional<std::string> disk = DiskOf(folder)) return {id, Told(id, std::move(disk))};
    // On no disk: the folder is gone, or its disk dead. Where its disk cannot be told, it is
    // held without one, unless the caller's check found it on a disk that cannot be compared now.
    if (errno == ENOENT || errno == ENOTDIR || errno == ENODEV) return {id, Told(id, std::nullopt)};
    if (folders_[id].expected) return {id, Look::Unknown};
    return {id, Confirm(id)};
}

HeldFolders::Held HeldFolders::Begin(const fs::path& folder) {
    const size_t id = Add(folder);
    Folder& f = folders_[id];
    if (f.away) return {id, Look::Away};
    if (f.fd >= 0) return {id, Check(id)};
    const DiskSyncCalls calls = DiskCalls();
    // Opened for reading, so that its entries can be flushed; a folder that may only be searched
    // is held all the same.
    int fd = calls.open(AT_FDCWD, f.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    const int error = fd < 0 ? errno : 0;
    if (fd < 0 && (error == EACCES || DeadDiskError(error)))
        fd = calls.open(AT_FDCWD, f.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        // Asked twice, its name answered as a dead disk does both times.
        const Look look = DeadDiskError(error) && DeadDiskError(errno) ? Look::Away : Failed();
        return {id, look == Look::Away ? Away(id) : look};
    }
    struct stat st;
    if ((error != 0 && error != EACCES) || calls.statOpen(fd, &st) != 0) {
        // The folder answers as a dead disk does: whether it is one, its disk itself tells.
        const int failed = error != 0 && error != EACCES ? error : errno;
        const bool dead = DeadDiskError(failed) && AnswersAsDead(fd);
        ::close(fd);
        errno = failed;
        return {id, dead ? Away(id) : Look::Unknown};
    }
    f.fd = fd;
    f.device = st.st_dev;
    f.inode = st.st_ino;
    return {id, Look::Here};
}

HeldFolders::Look HeldFolders::Told(size_t id, std::optional<std::string> disk) {
    Folder& f = folders_[id];
    if (f.away) return Look::Away;
    if (!disk || (f.expected && *f.expected != *disk)) return Away(id);
    f.disk = std::move(disk);
    return Confirm(id);
}

HeldFolders::Look HeldFolders::Confirm(size_t id) {
    // The disk told is the one of the folder opened only where its name still leads there.
    const Look look = Check(id);
    folders_[id].held = look == Look::Here;
    return look;
}

HeldFolders::Look HeldFolders::Check(size_t id) {
    Folder& f = folders_[id];
    if (f.away) return Look::Away;
    struct stat st;
    if (DiskCalls().statPath(AT_FDCWD, f.path.c_str(), &st) != 0) {
        const int error = errno;
        // A stat that fails as a dead disk answers tells that only where the disk itself does.
        if (DeadDiskError(error) && f.fd >= 0 && AnswersAsDead(f.fd)) return Away(id);
        errno = error;
        const Look look = Failed();
        return look == Look::Away ? Away(id) : look;
    }
    // The folder held is open: no other disk has its device number while it is, so the same
    // numbers are the same folder.
    return S_ISDIR(st.st_mode) && st.st_dev == f.device && st.st_ino == f.inode ? Look::Here
                                                                                : Away(id);
}

HeldFolders::Look HeldFolders::Reach(size_t id) {
    const Look look = Check(id);
    if (look != Look::Here) return look;
    const int fd = folders_[id].fd;
    if (fd < 0 || DiskCalls().statFileSystem(fd) == 0) return Look::Here;
    return DeadDiskError(errno) && AnswersAsDead(fd) ? Away(id) : Look::Unknown;
}

void HeldFolders::MarkAway(size_t id) {
    Away(id);
}

HeldFolders::Look HeldFolders::Away(size_t id) {
    Folder& f = folders_[id];
    if (!f.away) away_.push_back(f.path);
    f.away = true;
    return Look::Away;
}

}  // namespace platform
