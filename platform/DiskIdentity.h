// Which disk (mounted file system) a folder lies on: told apart from another disk mounted at the
// same folder later, and found the same again once the disk is mounted there again.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The disk the folder lies on now, as text: its file system type, the volume's UUID where the
// system names it (else the source it was mounted from), the folder it is mounted at and the part
// of it that is mounted there. A stick taken out leaves its mount point on the system disk; another
// stick at the same folder has another volume (or source); the same stick mounted again has the
// same text. Nothing, with errno set, where it cannot be told (ENOENT: no such folder; ENODEV: a
// folder whose disk answers only as a dead one does, as a stick pulled out of its port that is
// still mounted: it lies on no disk that is there).
std::optional<std::string> DiskOf(const std::filesystem::path& folder);

// The system's answer, for DiskSyncCalls::diskOf: 0, or -1 with errno set.
int SystemDiskOf(const char* folder, std::string* identity);

// The disk that a folder (a full path with no link in it) lies on, as DiskOf tells it, from the
// text of a mount table (as /proc/self/mountinfo gives it) and the UUID that volumeOf names for a
// block device (empty where it names none). Nothing where no mount holds the folder.
std::optional<std::string> DiskInMountTable(std::string_view table, std::string_view folder,
                                            const std::function<std::string(dev_t)>& volumeOf);

// Whether a disk mounted at point holds path: point is path or a folder above it.
bool MountPointHolds(std::string_view point, std::string_view path);

// Whether a call's error is a dead disk's answer: a stick pulled out of its port that is still
// mounted (EIO), a FUSE driver that ended (ENOTCONN), a device gone (ENODEV), a share whose
// folder is no more (ESTALE).
bool DeadDiskError(int error);
// Whether the disk of an open folder answers only as a dead one does: asked twice, by two calls
// that reach its driver (a look at a name may be answered from what the system keeps in memory,
// and one failing call proves nothing). errno is kept.
bool AnswersAsDead(int fd);

}  // namespace platform
