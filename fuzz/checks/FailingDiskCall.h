// A disk that fails once: the n-th rename, removal or write of the sets of files and their records
// (platform::DiskSyncCalls) fails with EIO, as a failing disk or a stick pulled out answers; the
// calls are as they were when it goes.
#pragma once

#include <sys/types.h>

#include <cerrno>

#include "platform/Paths.h"

namespace fuzzcheck {

class FailingDiskCall {
public:
    // n counts from 1; 0 fails none.
    explicit FailingDiskCall(int n) : saved_(platform::CurrentDiskSyncCalls()) {
        Left() = n;
        Below() = platform::DiskCalls();
        if (n == 0) return;
        platform::DiskSyncCalls& c = platform::CurrentDiskSyncCalls();
        c.rename = [](int fromFolder, const char* from, int toFolder, const char* to) {
            return Fails() ? -1 : Below().rename(fromFolder, from, toFolder, to);
        };
        c.unlink = [](int folder, const char* name) {
            return Fails() ? -1 : Below().unlink(folder, name);
        };
        c.write = [](int fd, const void* data, size_t size) -> ssize_t {
            return Fails() ? -1 : Below().write(fd, data, size);
        };
    }
    ~FailingDiskCall() { platform::CurrentDiskSyncCalls() = saved_; }
    FailingDiskCall(const FailingDiskCall&) = delete;
    FailingDiskCall& operator=(const FailingDiskCall&) = delete;

private:
    static bool Fails() {
        if (Left() <= 0 || --Left() != 0) return false;
        errno = EIO;
        return true;
    }
    static int& Left() {
        static int left = 0;
        return left;
    }
    static platform::DiskSyncCalls& Below() {
        static platform::DiskSyncCalls below;
        return below;
    }
    platform::DiskSyncCalls saved_;
};

}  // namespace fuzzcheck
