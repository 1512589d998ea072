// Stand-ins for the disk calls (platform::DiskSyncCalls) that fail as a real disk can: a rename
// that cannot put a file in place, a file system without hard links, a crash between renames.
// Each puts the calls back as they were when it goes.
#pragma once

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Paths.h"

namespace test {

// The rename that puts a file named `failing` in place fails (EIO), and so does the second one to
// `failingBack` (the roll-back's, after the commit's); the others go through.
class FailingRename {
public:
    explicit FailingRename(std::string failing, std::string failingBack = {})
        : saved_(platform::CurrentDiskSyncCalls()) {
        failing_ = std::move(failing);
        failingBack_ = std::move(failingBack);
        renamesBack_ = 0;
        platform::CurrentDiskSyncCalls().rename = [](const char* from, const char* to) {
            const std::string name = std::filesystem::path(to).filename();
            if (name == failing_ || (name == failingBack_ && ++renamesBack_ == 2)) {
                errno = EIO;
                return -1;
            }
            return ::rename(from, to);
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
        platform::CurrentDiskSyncCalls().link = [](const char*, const char*) {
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
        platform::CurrentDiskSyncCalls().rename = [](const char* from, const char* to) {
            if (left_ == 0) ::raise(SIGKILL);
            const int result = ::rename(from, to);
            if (--left_ == 0) ::raise(SIGKILL);
            return result;
        };
    }
    ~KillAfterRenames() { platform::CurrentDiskSyncCalls() = saved_; }

private:
    platform::DiskSyncCalls saved_;
    static inline int left_ = 0;
};

}  // namespace test
