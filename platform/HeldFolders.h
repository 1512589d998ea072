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
// be lost to the stick; another stick put in there may come back under the same device and inode
// numbers, with the same names. A stick pulled out of its port may stay mounted for a while, every
// call on it an error. So a held folder is held open: every step there is made relative to its
// descriptor (the *at calls), which reaches that very folder whatever stands at its name later,
// and keeps its device number from being given to another disk while the set runs. Its name must
// still lead to it before each step (one stat), and a folder whose disk answers only with errors
// (EIO, ENOTCONN, ENODEV, ESTALE, also for a call that reaches its driver) went away. A folder
// once away stays away: nothing more is done there.
class HeldFolders {
public:
    // What a look at a held folder tells.
    enum class Look {
        Here,     // its name leads to the folder held, whose disk answers
        Away,     // to another folder, or to none (a stick taken out, or its disk dead): no
                  // answer there counts
        Unknown,  // the call failed (errno set): whether it is the folder held cannot be told
    };
    struct Held {
        size_t id = 0;  // its place among the folders held
        Look look = Look::Here;
    };

    HeldFolders() = default;
    HeldFolders(const HeldFolders&) = delete;
    HeldFolders& operator=(const HeldFolders&) = delete;
    ~HeldFolders();

    // The caller's own check found folder on disk (as DiskOf tells it): held, it must lie there.
    // A folder held already that lies on another is away.
    void Expect(const std::filesystem::path& folder, std::string disk);
    // Holds folder, where it is not held yet: opens it, tells the disk it lies on now (DiskOf),
    // and looks that its name still leads to the folder opened. Away where its name leads to no
    // folder, where it lies on no disk or on another than the one expected, or where its name led
    // to another folder in between; Unknown (errno set) where a call failed. A disk that cannot be
    // told otherwise leaves the folder held without one. A folder held already is as it was held
    // (no call: a step there looks at it with Check).
    Held Hold(const std::filesystem::path& folder);
    // The two halves of a hold, for a caller that tells the disk itself among other looks: the
    // folder opened; then, once its disk is told (none: it lies on none), its name must still
    // lead to the folder opened.
    Held Begin(const std::filesystem::path& folder);
    Look Told(size_t id, std::optional<std::string> disk);

    // Whether the name of held folder id still leads to the folder held: one stat (and, where
    // the stat fails as a dead disk answers, a call that reaches the disk).
    Look Check(size_t id);
    // Check, and then whether the folder's disk still answers a call that reaches its driver
    // (what the system keeps in memory may answer a stat of a stick pulled out of its port): for
    // a call there that failed, and before a set is told done.
    Look Reach(size_t id);
    // Marks folder id away (a caller that knows it is).
    void MarkAway(size_t id);

    // The folder held at that name (as FolderOf gives it), if any.
    std::optional<size_t> Find(const std::filesystem::path& folder) const;
    const std::filesystem::path& Path(size_t id) const { return folders_[id].path; }
    // The descriptor of the folder opened: steps there name their files relative to it
    // (NameIn). AT_FDCWD where it was never opened (away at its first look).
    int Fd(size_t id) const;
    // The folder itself for a call relative to Fd(id) (a flush of its entries): "." where it is
    // open, else its path.
    const char* Itself(size_t id) const { return folders_[id].fd >= 0 ? "." : Path(id).c_str(); }
    // The descriptor of the held folder of file (its FolderOf), AT_FDCWD where none is held.
    int FdOf(const std::filesystem::path& file) const;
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
        int fd = -1;                          // the folder, open from its first look
        dev_t device = 0;
        ino_t inode = 0;
        bool held = false;  // its identity and disk told
        bool away = false;
    };
    Look Away(size_t id);
    Look Confirm(size_t id);  // its name leads to the folder opened: held
    size_t Add(const std::filesystem::path& folder);

    std::vector<Folder> folders_;
    std::unordered_map<std::string, size_t> byName_;  // normal form of the path
    // The folder held or looked up last, by its path as given: most steps of a set are in one.
    std::string lastName_;
    size_t last_ = 0;
    std::vector<std::filesystem::path> away_;
};

}  // namespace platform
