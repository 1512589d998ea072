// The disk a folder lies on, from the mount table of the process (/proc/self/mountinfo).
#include "platform/DiskIdentity.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>
#include <vector>

#include "platform/FileRead.h"
#include "platform/Paths.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A field of the mount table: space, tab, line end and backslash written as "\ooo".
std::string Unescaped(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        unsigned value = 0;
        if (field[i] == '\\' && i + 3 < field.size() &&
            std::from_chars(field.data() + i + 1, field.data() + i + 4, value, 8).ptr ==
                field.data() + i + 4) {
            out += char(value);
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

struct Mount {
    std::string point, root, type, source;
    dev_t device = 0;
};

// One line of the mount table:
// "id parent major:minor root point options [optional fields] - type source super-options".
std::optional<Mount> MountOf(std::string_view line) {
    std::vector<std::string_view> f;
    for (size_t pos = 0; pos <= line.size();) {
        const size_t space = std::min(line.find(' ', pos), line.size());
        f.push_back(line.substr(pos, space - pos));
        pos = space + 1;
    }
    size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (f.size() < 6 || dash + 2 >= f.size()) return std::nullopt;
    unsigned major = 0, minor = 0;
    const std::string_view dev = f[2];
    const size_t colon = dev.find(':');
    if (colon == std::string_view::npos ||
        std::from_chars(dev.data(), dev.data() + colon, major).ec != std::errc() ||
        std::from_chars(dev.data() + colon + 1, dev.data() + dev.size(), minor).ec != std::errc())
        return std::nullopt;
    return Mount{Unescaped(f[4]), Unescaped(f[3]), std::string(f[dash + 1]), Unescaped(f[dash + 2]),
                 makedev(major, minor)};
}

// The volume's UUID where the system names the block device (udev's /dev/disk/by-uuid): a stick
// mounted again gets the same, even under another device name.
std::string VolumeOf(dev_t device) {
    DIR* dir = ::opendir("/dev/disk/by-uuid");
    if (!dir) return {};
    std::string uuid;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        struct stat st;
        const std::string link = std::string("/dev/disk/by-uuid/") + entry->d_name;
        if (::stat(link.c_str(), &st) == 0 && S_ISBLK(st.st_mode) && st.st_rdev == device) {
            uuid = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return uuid;
}

}  // namespace

bool DeadDiskError(int error) {
    return error == EIO || error == ENOTCONN || error == ENODEV || error == ESTALE;
}

bool AnswersAsDead(int fd) {
    const int error = errno;
    const DiskSyncCalls calls = DiskCalls();
    bool dead = calls.statFileSystem(fd) != 0 && DeadDiskError(errno);
    if (dead) {
        const int again = calls.open(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        dead = again < 0 && DeadDiskError(errno);
        if (again >= 0) ::close(again);
    }
    errno = error;
    return dead;
}

namespace {

// Whether the disk folder lies on answers only as a dead one does; errno is kept.
bool LiesOnADeadDisk(const char* folder) {
    const int error = errno;
    const int fd = ::open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    const bool dead = fd < 0 ? DeadDiskError(errno) : AnswersAsDead(fd);
    if (fd >= 0) ::close(fd);
    errno = error;
    return dead;
}

// A look at folder that failed (errno): where the folder's disk is dead, it lies on no disk.
int NoDiskWhereDead(const char* folder) {
    if (DeadDiskError(errno) && LiesOnADeadDisk(folder)) errno = ENODEV;
    return -1;
}

}  // namespace

int SystemDiskOf(const char* folder, std::string* identity) {
    char* resolved = ::realpath(folder, nullptr);
    if (!resolved) return NoDiskWhereDead(folder);
    const std::string path = resolved;
    ::free(resolved);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return NoDiskWhereDead(path.c_str());
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return -1;
    }
    // Its name may still be answered from memory where its disk answers nothing any more (a
    // stick pulled out of its port, its mount left in place): a call that reaches the disk tells.
    if (LiesOnADeadDisk(path.c_str())) {
        errno = ENODEV;
        return -1;
    }
    const FileReadResult table = ReadRegularFile("/proc/self/mountinfo", kSettingsFileLimit);
    if (!table.ok()) {
        if (errno == 0) errno = EIO;
        return -1;
    }
    std::optional<std::string> disk = DiskInMountTable(table.bytes, path, VolumeOf);
    if (!disk) {
        errno = ENOENT;
        return -1;
    }
    *identity = std::move(*disk);
    return 0;
}

std::optional<std::string> DiskInMountTable(std::string_view table, std::string_view folder,
                                            const std::function<std::string(dev_t)>& volumeOf) {
    // The mount nearest the folder; of mounts at one folder, the last made is the one seen.
    std::optional<Mount> best;
    while (!table.empty()) {
        const size_t end = std::min(table.find('\n'), table.size());
        std::optional<Mount> m = MountOf(table.substr(0, end));
        table.remove_prefix(std::min(end + 1, table.size()));
        if (m && MountPointHolds(m->point, folder) &&
            (!best || m->point.size() >= best->point.size()))
            best = std::move(m);
    }
    if (!best) return std::nullopt;
    // Another stick of the same kind at the same folder differs in its volume, or where the
    // system names none, in the source it was mounted from.
    std::string volume;
    if (best->source.starts_with("/dev/") && major(best->device) != 0)
        volume = volumeOf(best->device);
    return best->type + '\t' + (volume.empty() ? best->source : "UUID=" + volume) + '\t' +
           best->point + '\t' + best->root;
}

bool MountPointHolds(std::string_view point, std::string_view path) {
    // "/media/stick" holds "/media/stick/a", never "/media/stick2".
    while (point.size() > 1 && point.back() == '/') point.remove_suffix(1);
    if (!path.starts_with(point)) return false;
    return point.size() == path.size() || point == "/" || path[point.size()] == '/';
}

std::optional<std::string> DiskOf(const fs::path& folder) {
    std::string identity;
    if (DiskCalls().diskOf(folder.c_str(), &identity) != 0) return std::nullopt;
    return identity;
}

}  // namespace platform
