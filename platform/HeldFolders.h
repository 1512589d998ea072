// The folders a set of files (or the finishing of one) works in, held from the check of their
// disks to its last step in them.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// A stick taken out leaves its mount point behind: an empty folder of the system disk at the same
// path, where every call answers as if the stick's files were gone, and where a name made would
// be lost to the stick. A held folder is known by what its name led to when its disk was told
// (device and inode, the same before and after the disk was told), so that one stat tells whether
// the name still leads there. A folder once away stays away: nothing more is done there.
class HeldFolders {
public:
    // What a look at a held folder tells.
    enum class Look {
        Here,     // its name leads to the folder held
        Away,     // to another folder, or to none (a stick taken out): no answer there counts
        Unknown,  // the call failed (errno set): whether it is the folder held cannot be told
    };
    struct Held {
        size_t id = 0;  // its place among the folders held
        Look look = Look::Here;
    };

    // The caller's own check found folder on disk (as DiskOf tells it): held, it must lie there.
    // A folder held already that lies on another is away.
    void Expect(const std::filesystem::path& folder, std::string disk);
    // Holds folder, where it is not held yet: its identity, the disk it lies on now (DiskOf),
    // its identity again. Away where its name leads to no folder, where it lies on no disk or on
    // another than the one expected, or where its name led to another folder in between; Unknown
    // (errno set) where a stat failed. A disk that cannot be told otherwise leaves the folder held
    // without one. A folder held already is as it was held (no call: a step there looks at it
    // with Check).
    Held Hold(const std::filesystem::path& folder);
    // The two halves of a hold, for a caller that tells the disk itself among other looks: the
    // folder's identity now; then, once its disk is told (none: it lies on none), its identity
    // again, which must be the same.
    Held Begin(const std::filesystem::path& folder);
    Look Told(size_t id, std::optional<std::string> disk);

    // Whether the name of held folder id still leads to the folder held: one stat.
    Look Check(size_t id);
    // Whether a file just made in folder id (made: its fstat) lies there: on the folder's device,
    // and the folder's name still leading to it. Else it was made in what took the folder's place.
    Look Made(size_t id, const struct stat& made);
    // Marks folder id away (a caller that knows it is).
    void MarkAway(size_t id);

    // The folder held at that name (as FolderOf gives it), if any.
    std::optional<size_t> Find(const std::filesystem::path& folder) const;
    const std::filesystem::path& Path(size_t id) const { return folders_[id].path; }
    // The disk told when it was held; none where it could not be told.
    const std::optional<std::string>& Disk(size_t id) const { return folders_[id].disk; }
    bool IsAway(size_t id) const { return folders_[id].away; }
    // Whether folder id was held (its identity and disk told), not only expected.
    bool IsHeld(size_t id) const { return folders_[id].held; }
    size_t size() const { return folders_.size(); }
    // The folders that went away, in the order they were found away.
    const std::vector<std::filesystem::path>& AwayFolders() const { return away_; }

private:
    struct Folder {
        std::filesystem::path path;
        std::optional<std::string> disk;
        std::optional<std::string> expected;  // the disk the caller's check found
        dev_t device = 0;
        ino_t inode = 0;
        bool held = false;  // its identity and disk told
        bool away = false;
    };
    Look Away(size_t id);
    Look Confirm(size_t id);  // its identity again, the same as first seen: held
    size_t Add(const std::filesystem::path& folder);

    std::vector<Folder> folders_;
    std::unordered_map<std::string, size_t> byName_;  // normal form of the path
    // The folder held or looked up last, by its path as given: most steps of a set are in one.
    std::string lastName_;
    size_t last_ = 0;
    std::vector<std::filesystem::path> away_;
};

}  // namespace platform
