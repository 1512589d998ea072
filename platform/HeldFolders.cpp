// Folders known by what their names led to when their disks were told.
#include "platform/HeldFolders.h"

#include <sys/stat.h>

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

// What a folder's name leads to now (links followed). A name that leads to nothing, or to no
// folder, leads to no folder held; a stat that fails tells nothing.
HeldFolders::Look Identity(const fs::path& folder, struct stat& st) {
    using Look = HeldFolders::Look;
    if (DiskCalls().statPath(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? Look::Here : Look::Away;
    return errno == ENOENT || errno == ENOTDIR ? Look::Away : Look::Unknown;
}

}  // namespace

size_t HeldFolders::Add(const fs::path& folder) {
    const std::string& given = folder.native();
    if (!folders_.empty() && given == lastName_) return last_;
    std::string key = KeyOf(folder);
    auto [at, added] = byName_.try_emplace(std::move(key), folders_.size());
    if (added) folders_.push_back({folder, std::nullopt, std::nullopt, 0, 0, false, false});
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
    // On no disk: the folder is gone. Where its disk cannot be told, it is held without one,
    // unless the caller's check found it on a disk that cannot be compared now.
    if (errno == ENOENT || errno == ENOTDIR) return {id, Told(id, std::nullopt)};
    if (folders_[id].expected) return {id, Look::Unknown};
    return {id, Confirm(id)};
}

HeldFolders::Held HeldFolders::Begin(const fs::path& folder) {
    const size_t id = Add(folder);
    Folder& f = folders_[id];
    if (f.away) return {id, Look::Away};
    struct stat st;
    const Look look = Identity(f.path, st);
    if (look == Look::Away) return {id, Away(id)};
    if (look == Look::Here) {
        f.device = st.st_dev;
        f.inode = st.st_ino;
    }
    return {id, look};
}

HeldFolders::Look HeldFolders::Told(size_t id, std::optional<std::string> disk) {
    Folder& f = folders_[id];
    if (f.away) return Look::Away;
    if (!disk || (f.expected && *f.expected != *disk)) return Away(id);
    f.disk = std::move(disk);
    return Confirm(id);
}

HeldFolders::Look HeldFolders::Confirm(size_t id) {
    // The disk told is the one of the folder first seen only where its name still leads there.
    const Look look = Check(id);
    folders_[id].held = look == Look::Here;
    return look;
}

HeldFolders::Look HeldFolders::Check(size_t id) {
    Folder& f = folders_[id];
    if (f.away) return Look::Away;
    struct stat st;
    const Look look = Identity(f.path, st);
    if (look != Look::Here) return look == Look::Away ? Away(id) : look;
    return st.st_dev == f.device && st.st_ino == f.inode ? Look::Here : Away(id);
}

HeldFolders::Look HeldFolders::Made(size_t id, const struct stat& made) {
    if (folders_[id].away) return Look::Away;
    // Made on another disk: in the mount point the folder's disk left, in the instant it went.
    if (made.st_dev != folders_[id].device) return Away(id);
    return Check(id);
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
