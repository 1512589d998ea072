// A file that cannot be replaced for one test: bind-mounted on itself (as the super-user), so that
// a rename over it fails with EBUSY for real; a test skips itself where no mount can be made.
#pragma once

#include <sys/mount.h>

#include <filesystem>

namespace test {

class BusyFile {
public:
    explicit BusyFile(const std::filesystem::path& file) : path_(file) {
        mounted_ = ::mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BusyFile() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    BusyFile(const BusyFile&) = delete;
    BusyFile& operator=(const BusyFile&) = delete;

    bool Mounted() const { return mounted_; }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
};

}  // namespace test
