// A FAT stick for one test: an image of a given size in a folder of its own, made with mkfs.vfat
// and mounted read-write with the FUSE FAT driver (fusefat); unmounted and removed afterwards. It
// can be taken out (unmounted, its image kept, its mount point left empty) and put back. A test
// skips itself, saying why, where /dev/fuse, the tools or the mount are missing.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace test {

class FatStick {
public:
    // size in KiB, as mkfs.vfat takes it.
    explicit FatStick(int sizeKiB) {
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            why_ = "no /dev/fuse here";
            return;
        }
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "morvalen-fat-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            why_ = "no temporary folder";
            return;
        }
        folder_ = tmpl;
        image_ = (folder_ / "stick.img").string();
        path_ = folder_ / "stick";
        std::filesystem::create_directory(path_);
        if (!Run({"mkfs.vfat", "-C", image_, std::to_string(sizeKiB)}) &&
            !Run({"/usr/sbin/mkfs.vfat", "-C", image_, std::to_string(sizeKiB)})) {
            why_ = "mkfs.vfat (dosfstools) cannot make an image here";
            return;
        }
        if (!PutBack()) why_ = "fusefat cannot mount a FAT image here";
    }
    ~FatStick() {
        TakeOut();
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    FatStick(const FatStick&) = delete;
    FatStick& operator=(const FatStick&) = delete;

    bool Mounted() const { return mounted_; }
    // Unmounts the stick as a user taking it out: its image keeps its files, its mount point
    // stays, an empty folder of the disk beneath. True when it is out.
    bool TakeOut() {
        if (mounted_ && !Run({"fusermount", "-u", path_.string()}) &&
            !Run({"fusermount3", "-u", path_.string()}))
            ::umount2(path_.c_str(), MNT_DETACH);
        mounted_ = OnFuse();
        return !mounted_;
    }
    // Mounts the image at its folder (again). True when it is mounted.
    bool PutBack() {
        // "rw+" is the driver's read-write mode; it reports on its output, which goes nowhere.
        mounted_ = mounted_ || (Run({"fusefat", "-o", "rw+", image_, path_.string()}) && OnFuse());
        return mounted_;
    }
    // Why the stick is not mounted.
    const std::string& Why() const { return why_; }
    // The stick's root folder.
    const std::filesystem::path& path() const { return path_; }

private:
    // Whether a FUSE file system (0x65735546, as statfs tells it) is mounted at the stick's
    // folder, and not the disk beneath.
    bool OnFuse() const {
        struct statfs info;
        return ::statfs(path_.c_str(), &info) == 0 && info.f_type == 0x65735546;
    }
    // Runs a program found on the PATH, its output discarded; true when it ends with 0.
    static bool Run(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid;
        const bool started =
            posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        return started && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    std::filesystem::path folder_;
    std::string image_;
    std::filesystem::path path_;
    std::string why_;
    bool mounted_ = false;
};

}  // namespace test
