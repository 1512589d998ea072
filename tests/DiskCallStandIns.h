// Stand-ins for the disk calls (platform::DiskSyncCalls) that fail as a real disk can: a rename
// that cannot put a file in place, a file system without hard links, a crash between renames or
// at any call, another program at work between two calls. Each puts the calls back as they were
// when it goes.
#pragma once

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TestFiles.h"
#include "platform/Paths.h"

namespace test {

// The path a disk call about name in an open folder is about, for a test to judge: the path the
// system gives that folder now, then the name (a path as it stands where folder is AT_FDCWD).
inline std::string PathAt(int folder, const char* name) {
    if (!name) return {};
    if (folder == AT_FDCWD || name[0] == '/') return name;
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(folder);
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
    const std::string at = n > 0 ? std::string(path, size_t(n)) : std::string(".");
    return std::string_view(name) == "." ? at : at + "/" + name;
}

// The rename that puts a file named `failing` in place fails (EIO), and so does the second one to
// `failingBack` (the roll-back's, after the commit's); the others go through.
class FailingRename {
public:
    explicit FailingRename(std::string failing, std::string failingBack = {})
        : saved_(platform::CurrentDiskSyncCalls()) {
        failing_ = std::move(failing);
        failingBack_ = std::move(failingBack);
        renamesBack_ = 0;
        platform::CurrentDiskSyncCalls().rename = [](int fromFolder, const char* from, int toFolder,
                                                     const char* to) {
            const std::string name = std::filesystem::path(to).filename();
            if (name == failing_ || (name == failingBack_ && ++renamesBack_ == 2)) {
                errno = EIO;
                return -1;
            }
            return ::renameat(fromFolder, from, toFolder, to);
        };
    }
    ~FailingRename() { platform::CurrentDiskSyncCalls() = saved_; }

private:
    platform::DiskSyncCalls saved_;
    static inline std::string failing_, failingBack_;
    static inline int renamesBack_ = 0;
};

// The link in force fails with `error` as on a file system without hard links; with 0 the
// system's serves.
class NoHardLinks {
public:
    explicit NoHardLinks(int error) : saved_(platform::CurrentDiskSyncCalls()) {
        error_ = error;
        if (error == 0) return;
        platform::CurrentDiskSyncCalls().link = [](int, const char*, int, const char*) {
            errno = error_;
            return -1;
        };
    }
    ~NoHardLinks() { platform::CurrentDiskSyncCalls() = saved_; }

private:
    platform::DiskSyncCalls saved_;
    static inline int error_ = 0;
};

// Ends the process (SIGKILL, as a crash or a power cut would) after `renames` renames have been
// made, or at the first one when it is 0; for a child process that a test cuts short.
class KillAfterRenames {
public:
    explicit KillAfterRenames(int renames) : saved_(platform::CurrentDiskSyncCalls()) {
        left_ = renames;
        platform::CurrentDiskSyncCalls().rename = [](int fromFolder, const char* from, int toFolder,
                                                     const char* to) {
            if (left_ == 0) ::raise(SIGKILL);
            const int result = ::renameat(fromFolder, from, toFolder, to);
            if (--left_ == 0) ::raise(SIGKILL);
            return result;
        };
    }
    ~KillAfterRenames() { platform::CurrentDiskSyncCalls() = saved_; }

private:
    platform::DiskSyncCalls saved_;
    static inline int left_ = 0;
};

// Every disk call of the sets of files and their records passes `before` first, which may act as
// another program would between two calls, end the process, or make the call fail (by returning
// an errno; 0 lets it through). The calls that only look (open, read, stat, lock, the disk a
// folder lies on) pass it only where `looks` is set: a crash right before one of them is a crash
// right after the call before it. One at a time; the stand-ins above may stand beneath it.
class DiskCallWatch {
public:
    enum class Call {
        SyncFile,
        Rename,
        SyncFolder,
        SyncFileSystem,
        Link,
        SetMode,
        Create,
        Write,
        Unlink,
        Truncate,
        // The calls that only look.
        Open,
        Read,
        Stat,
        Lock,
        Disk,
    };
    // path: the name the call is about (from, for a rename or a link), null for an open file.
    using Before = std::function<int(Call call, const char* path)>;

    explicit DiskCallWatch(Before before, bool looks = false)
        : saved_(platform::CurrentDiskSyncCalls()) {
        below_ = platform::DiskCalls();
        before_ = std::move(before);
        calls_ = 0;
        platform::DiskSyncCalls& c = platform::CurrentDiskSyncCalls();
        c.syncFile = [](int fd) {
            return Pass(Call::SyncFile, nullptr) ? -1 : below_.syncFile(fd);
        };
        c.rename = [](int fromFolder, const char* from, int toFolder, const char* to) {
            return Pass(Call::Rename, fromFolder, from)
                       ? -1
                       : below_.rename(fromFolder, from, toFolder, to);
        };
        c.syncFolder = [](int folder, const char* f) {
            return Pass(Call::SyncFolder, folder, f) ? -1 : below_.syncFolder(folder, f);
        };
        c.syncFileSystem = [](int fd) {
            return Pass(Call::SyncFileSystem, nullptr) ? -1 : below_.syncFileSystem(fd);
        };
        c.link = [](int fromFolder, const char* from, int toFolder, const char* to) {
            return Pass(Call::Link, fromFolder, from) ? -1
                                                      : below_.link(fromFolder, from, toFolder, to);
        };
        c.setMode = [](int fd, mode_t mode) {
            return Pass(Call::SetMode, nullptr) ? -1 : below_.setMode(fd, mode);
        };
        c.createFile = [](int folder, const char* p) {
            return Pass(Call::Create, folder, p) ? -1 : below_.createFile(folder, p);
        };
        c.write = [](int fd, const void* data, size_t size) -> ssize_t {
            if (Pass(Call::Write, nullptr)) return -1;
            return below_.write(fd, data, size);
        };
        c.unlink = [](int folder, const char* p) {
            return Pass(Call::Unlink, folder, p) ? -1 : below_.unlink(folder, p);
        };
        c.renameNoReplace = [](int fromFolder, const char* from, int toFolder, const char* to) {
            return Pass(Call::Rename, fromFolder, from)
                       ? -1
                       : below_.renameNoReplace(fromFolder, from, toFolder, to);
        };
        c.truncate = [](int fd, off_t size) {
            return Pass(Call::Truncate, nullptr) ? -1 : below_.truncate(fd, size);
        };
        if (!looks) return;
        c.open = [](int folder, const char* p, int flags, mode_t mode) {
            return Pass(Call::Open, folder, p) ? -1 : below_.open(folder, p, flags, mode);
        };
        c.read = [](int fd, void* data, size_t size) -> ssize_t {
            if (Pass(Call::Read, nullptr)) return -1;
            return below_.read(fd, data, size);
        };
        c.statName = [](int folder, const char* p, struct stat* st) {
            return Pass(Call::Stat, folder, p) ? -1 : below_.statName(folder, p, st);
        };
        c.statPath = [](int folder, const char* p, struct stat* st) {
            return Pass(Call::Stat, folder, p) ? -1 : below_.statPath(folder, p, st);
        };
        c.statOpen = [](int fd, struct stat* st) {
            return Pass(Call::Stat, nullptr) ? -1 : below_.statOpen(fd, st);
        };
        c.statFileSystem = [](int fd) {
            return Pass(Call::Stat, fd, ".") ? -1 : below_.statFileSystem(fd);
        };
        c.readLink = [](int folder, const char* p, char* text, size_t size) -> ssize_t {
            if (Pass(Call::Read, folder, p)) return -1;
            return below_.readLink(folder, p, text, size);
        };
        c.lock = [](int fd, int how) {
            return Pass(Call::Lock, nullptr) ? -1 : below_.lock(fd, how);
        };
        c.diskOf = [](const char* folder, std::string* identity) {
            return Pass(Call::Disk, folder) ? -1 : below_.diskOf(folder, identity);
        };
    }
    ~DiskCallWatch() { platform::CurrentDiskSyncCalls() = saved_; }
    DiskCallWatch(const DiskCallWatch&) = delete;
    DiskCallWatch& operator=(const DiskCallWatch&) = delete;

    // The calls made so far.
    static int Calls() { return calls_; }

private:
    static int Pass(Call call, const char* path) {
        ++calls_;
        const int error = before_(call, path);
        if (error == 0) return 0;
        errno = error;
        return -1;
    }

    // A call about name in an open folder: its path as PathAt gives it.
    static int Pass(Call call, int folder, const char* name) {
        return Pass(call, PathAt(folder, name).c_str());
    }

    platform::DiskSyncCalls saved_;
    static inline platform::DiskSyncCalls below_;
    static inline Before before_;
    static inline int calls_ = 0;
};

// Flushes that return at once: for a test that runs a set many times and cuts it short only by
// the stand-ins above, never by a crash of the system, where a flush would only cost time.
class NoFlushes {
public:
    NoFlushes() : saved_(platform::CurrentDiskSyncCalls()) {
        platform::DiskSyncCalls& c = platform::CurrentDiskSyncCalls();
        c.syncFile = [](int) { return 0; };
        c.syncFolder = [](int, const char*) { return 0; };
        c.syncFileSystem = [](int) { return 0; };
    }
    ~NoFlushes() { platform::CurrentDiskSyncCalls() = saved_; }
    NoFlushes(const NoFlushes&) = delete;
    NoFlushes& operator=(const NoFlushes&) = delete;

private:
    platform::DiskSyncCalls saved_;
};

// The name of a kind of call, for a test's trace.
inline const char* CallName(DiskCallWatch::Call call) {
    static const char* const kNames[] = {"sync file", "rename",   "sync folder", "sync file system",
                                         "link",      "set mode", "create",      "write",
                                         "unlink",    "truncate", "open",        "read",
                                         "stat",      "lock",     "disk"};
    return kNames[int(call)];
}

// Notes each disk call that changes something (its kind and the name it is about), in order.
class DiskCallLog {
public:
    struct Made {
        DiskCallWatch::Call call;
        std::string path;  // empty for an open file
    };
    DiskCallLog()
        : watch_([this](DiskCallWatch::Call call, const char* path) {
              calls_.push_back({call, path ? path : ""});
              return 0;
          }) {}
    const std::vector<Made>& Calls() const { return calls_; }
    // Where the last call that makes, renames or removes a name in folder came, counted from 1
    // as DiskCallWatch counts; 0 where none did.
    int LastStepIn(const std::filesystem::path& folder) const {
        using Call = DiskCallWatch::Call;
        int last = 0;
        for (size_t i = 0; i < calls_.size(); ++i) {
            const Made& c = calls_[i];
            const bool step = c.call == Call::Create || c.call == Call::Link ||
                              c.call == Call::Rename || c.call == Call::Unlink;
            if (step && std::filesystem::path(c.path).parent_path() == folder) last = int(i) + 1;
        }
        return last;
    }
    // Where the n-th call of kind came (counted from 1); 0 where there was none.
    int Nth(DiskCallWatch::Call kind, int n) const {
        for (size_t i = 0; i < calls_.size(); ++i)
            if (calls_[i].call == kind && --n == 0) return int(i) + 1;
        return 0;
    }

private:
    DiskCallWatch watch_;
    std::vector<Made> calls_;
};

// The n-th disk call of a kind (counted from 1; any kind that changes the disk where none is
// given) fails with error, as a disk that is full (ENOSPC), failing (EIO), read-only (EROFS) or
// refused (EACCES) answers; every other call goes through. With every set, each call of the kind
// from the n-th on fails.
class FailAtDiskCall {
public:
    FailAtDiskCall(std::optional<DiskCallWatch::Call> kind, int n, int error, bool every = false)
        : watch_(
              [this](DiskCallWatch::Call call, const char*) {
                  if (kind_ ? call != *kind_ : call >= DiskCallWatch::Call::Open) return 0;
                  ++seen_;
                  if (seen_ == n_ || (every_ && seen_ > n_)) {
                      ++failed_;
                      return error_;
                  }
                  return 0;
              },
              kind && *kind >= DiskCallWatch::Call::Open),
          kind_(kind),
          n_(n),
          error_(error),
          every_(every) {}
    // How many calls it made fail.
    int Failed() const { return failed_; }

private:
    DiskCallWatch watch_;
    std::optional<DiskCallWatch::Call> kind_;
    int n_, error_;
    bool every_;
    int seen_ = 0, failed_ = 0;
};

// Another program writes file right before the first rename of a set (so that the set rolls
// back), and the rename that puts the first kept old bytes back fails (EIO), and so does every
// later one where the failure lasts.
class ChangedThenNotPutBack {
public:
    ChangedThenNotPutBack(std::filesystem::path file, std::string bytes, bool lasting)
        : watch_([this](DiskCallWatch::Call call, const char* path) {
              if (call != DiskCallWatch::Call::Rename) return 0;
              if (!std::string_view(path).ends_with(".old")) {
                  if (!written_) WriteFile(file_, bytes_);
                  written_ = true;
                  return 0;
              }
              kept_ = path;
              return ++renamesBack_ == 1 || lasting_ ? EIO : 0;
          }),
          file_(std::move(file)),
          bytes_(std::move(bytes)),
          lasting_(lasting) {}
    // The kept name whose rename back was tried last.
    const std::string& Kept() const { return kept_; }

private:
    DiskCallWatch watch_;
    std::filesystem::path file_;
    std::string bytes_;
    bool lasting_;
    bool written_ = false;
    int renamesBack_ = 0;
    std::string kept_;
};

// Each folder stands for a disk of its own, told by the folder itself: a folder moved away and
// another made at its name is a stick taken out and its mount point left empty (or another stick
// mounted there); the folder moved back is the stick put back. Where a test cannot mount disks.
class FoldersAreDisks {
public:
    FoldersAreDisks() : saved_(platform::CurrentDiskSyncCalls()) {
        below_ = platform::DiskCalls();
        platform::CurrentDiskSyncCalls().diskOf = [](const char* folder, std::string* identity) {
            struct stat st;
            if (below_.diskOf(folder, identity) != 0 || below_.statPath(AT_FDCWD, folder, &st) != 0)
                return -1;
            *identity += "\t" + std::to_string(st.st_ino);
            return 0;
        };
    }
    ~FoldersAreDisks() { platform::CurrentDiskSyncCalls() = saved_; }
    FoldersAreDisks(const FoldersAreDisks&) = delete;
    FoldersAreDisks& operator=(const FoldersAreDisks&) = delete;

private:
    platform::DiskSyncCalls saved_;
    static inline platform::DiskSyncCalls below_;
};

// The write of a record's line of one kind (its first field: 'X', 'V', 'O', ...) fails with
// error, every time (or the first time only, once), and nothing else does; with partial, that
// many bytes of the line are written first and the write of the rest fails, as a disk that fills
// up in the middle of a line leaves it (and once, one that has room again by the next line, as
// when another program frees some). A record is a file named "set-*.rec".
class FailingRecordLine {
public:
    FailingRecordLine(char kind, int error, size_t partial = 0, bool once = false)
        : saved_(platform::CurrentDiskSyncCalls()) {
        below_ = platform::DiskCalls();
        kind_ = kind;
        error_ = error;
        partial_ = partial;
        once_ = once;
        failed_ = 0;
        tornFd_ = -1;
        platform::CurrentDiskSyncCalls().write = [](int fd, const void* data,
                                                    size_t size) -> ssize_t {
            const std::string_view text(static_cast<const char*>(data), size);
            if (fd == tornFd_) {
                tornFd_ = -1;
                errno = error_;
                return -1;
            }
            if (text.size() < 2 || text[0] != kind_ || text[1] != '\t' || (once_ && failed_ > 0) ||
                !IsRecord(fd))
                return below_.write(fd, data, size);
            ++failed_;
            if (partial_ == 0 || partial_ >= size) {
                errno = error_;
                return -1;
            }
            tornFd_ = fd;
            return below_.write(fd, data, partial_);
        };
    }
    ~FailingRecordLine() { platform::CurrentDiskSyncCalls() = saved_; }
    FailingRecordLine(const FailingRecordLine&) = delete;
    FailingRecordLine& operator=(const FailingRecordLine&) = delete;
    // How many writes of such a line it made fail.
    int Failed() const { return failed_; }

private:
    static bool IsRecord(int fd) {
        char path[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
        if (n <= 0) return false;
        const std::string name = std::filesystem::path(std::string(path, size_t(n))).filename();
        return name.starts_with("set-") && name.ends_with(".rec");
    }

    platform::DiskSyncCalls saved_;
    static inline platform::DiskSyncCalls below_;
    static inline char kind_ = 0;
    static inline int error_ = 0;
    static inline size_t partial_ = 0;
    static inline bool once_ = false;
    static inline int failed_ = 0;
    static inline int tornFd_ = -1;
};

// Every write into a file in folder fails with ENOSPC, as on a disk with no space left; writes
// elsewhere go through.
class FullFolder {
public:
    explicit FullFolder(const std::filesystem::path& folder)
        : saved_(platform::CurrentDiskSyncCalls()) {
        below_ = platform::DiskCalls();
        folder_ = folder.lexically_normal().string();
        if (!folder_.ends_with('/')) folder_ += '/';
        platform::CurrentDiskSyncCalls().write = [](int fd, const void* data,
                                                    size_t size) -> ssize_t {
            char path[4096];
            const std::string link = "/proc/self/fd/" + std::to_string(fd);
            const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
            if (n > 0 && std::string_view(path, size_t(n)).starts_with(folder_)) {
                errno = ENOSPC;
                return -1;
            }
            return below_.write(fd, data, size);
        };
    }
    ~FullFolder() { platform::CurrentDiskSyncCalls() = saved_; }
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

private:
    platform::DiskSyncCalls saved_;
    static inline platform::DiskSyncCalls below_;
    static inline std::string folder_;
};

// Ends the process (SIGKILL, as a crash or a power cut would) right before its n-th disk call of
// any kind, counted from 1; for a child process that a test cuts short.
class KillAtDiskCall {
public:
    explicit KillAtDiskCall(int n)
        : watch_([n](DiskCallWatch::Call, const char*) {
              if (DiskCallWatch::Calls() == n) ::raise(SIGKILL);
              return 0;
          }) {}

private:
    DiskCallWatch watch_;
};

}  // namespace test
