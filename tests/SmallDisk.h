// A small disk for one test: a tmpfs of a given size on a folder of its own, where the tests may
// mount one (as the super-user); a test skips itself where they may not.
#pragma once

#include <stdlib.h>
#include <sys/mount.h>

#include <filesystem>
#include <string>

namespace test {

class SmallDisk {
public:
    explicit SmallDisk(const std::string& size) {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "morvalen-disk-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) return;
        path_ = tmpl;
        const std::string options = "size=" + size + ",mode=0700";
        mounted_ =
            ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
};

}  // namespace test
