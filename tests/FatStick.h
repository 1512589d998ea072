// A FAT stick for one test: an image of a given size in a folder of its own, made with mkfs.vfat
// and mounted read-write with the FUSE FAT driver (fusefat, one thread); unmounted and removed
// afterwards. It can be taken out (unmounted, its image kept, its mount point left empty) and put
// back; pulled out of its port (its driver ended, its mount left in place, every call on it an
// error); and another stick can be put in at its folder (a copy of its image). A test skips
// itself, saying why, where /dev/fuse, the tools or the mount are missing.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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
        // Drivers of sticks detached while something held them end with them; none outlives
        // the test.
        for (const pid_t pid : drivers_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    FatStick(const FatStick&) = delete;
    FatStick& operator=(const FatStick&) = delete;

    bool Mounted() const { return mounted_; }
    // Unmounts the stick as a user taking it out: its image keeps its files, its mount point
    // stays, an empty folder of the disk beneath. Where a program holds a folder of it open, the
    // stick is detached from its folder all the same (as the desktop does with a stick pulled
    // out), and its driver ends once nothing holds it. True when it is out.
    bool TakeOut() {
        if (mounted_ && !Run({"fusermount", "-u", path_.string()}) &&
            !Run({"fusermount3", "-u", path_.string()}) &&
            !Run({"fusermount", "-uz", path_.string()}))
            ::umount2(path_.c_str(), MNT_DETACH);
        mounted_ = OnFuse();
        Reap();
        return !mounted_;
    }
    // Mounts its own image at its folder (again). True when it is mounted.
    bool PutBack() { return PutIn(image_); }
    // Mounts the stick of image at the folder (another stick in its place, where this one is
    // out). True when it is mounted.
    bool PutIn(const std::string& image) {
        if (mounted_) return true;
        // "rw+" is the driver's read-write mode. One thread ("-s"): serving several calls at
        // once, the FUSE FAT driver may list a name that a removal it has just answered took
        // away (seen under load), which no stick's own driver does. It reports on its output,
        // which goes nowhere.
        const pid_t pid = Start({"fusefat", "-f", "-s", "-o", "rw+", image, path_.string()});
        if (pid <= 0) return false;
        drivers_.push_back(pid);
        driver_ = pid;
        for (int waited = 0; waited < 500 && !(mounted_ = OnFuse()); ++waited) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                std::erase(drivers_, pid);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (mounted_) mountId_ = MountIdAt(path_);
        return mounted_;
    }
    // Ends the driver of the stick in, as a stick pulled out of its port leaves it: the mount
    // stays, and every call on it fails (ENOTCONN) until it is taken out.
    void EndDriver() {
        if (!mounted_ || driver_ <= 0) return;
        ::kill(driver_, SIGKILL);
        ::waitpid(driver_, nullptr, 0);
        std::erase(drivers_, driver_);
        driver_ = 0;
    }
    // A copy of its image as it is now, for another stick with the same names and bytes: the
    // stick is taken out for the copy and put back. Empty where it cannot be made.
    std::string CopyOfImage(const std::string& name) {
        const bool was = mounted_;
        if (was && !TakeOut()) return {};
        const std::string copy = (folder_ / name).string();
        std::error_code ec;
        std::filesystem::copy_file(image_, copy, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        if (was) PutBack();
        return ec ? std::string() : copy;
    }
    // Which mount of the process stands at its folder now (its id in /proc/self/mountinfo), or
    // stood there last; 0 where none was found.
    int MountId() const { return mountId_; }
    // Why the stick is not mounted.
    const std::string& Why() const { return why_; }
    // The stick's root folder.
    const std::filesystem::path& path() const { return path_; }
    // The folder the image and the stick's folder lie in.
    const std::filesystem::path& folder() const { return folder_; }

    // Whether an open descriptor of this process lies on the mount with that id (its mnt_id in
    // /proc/self/fdinfo): while one does, no other disk gets that mount's device number.
    static bool HeldOpen(int mountId) {
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fdinfo")) {
            std::ifstream info(e.path());
            std::string key;
            int id = 0;
            while (info >> key)
                if (key == "mnt_id:" && info >> id && id == mountId) return true;
        }
        return false;
    }

private:
    // Whether a FUSE file system (0x65735546, as statfs tells it) is mounted at the stick's
    // folder, and not the disk beneath (a dead one too: it answers statfs with an error).
    bool OnFuse() const {
        struct statfs info;
        if (::statfs(path_.c_str(), &info) == 0) return info.f_type == 0x65735546;
        return errno == ENOTCONN;
    }
    static int MountIdAt(const std::filesystem::path& point) {
        std::ifstream table("/proc/self/mountinfo");
        std::string line;
        int found = 0;
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            int id = 0, parent = 0;
            std::string device, root, at;
            if (fields >> id >> parent >> device >> root >> at && at == point.string()) found = id;
        }
        return found;
    }
    // Reaps the drivers that ended.
    void Reap() {
        std::erase_if(drivers_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) == pid; });
        if (std::find(drivers_.begin(), drivers_.end(), driver_) == drivers_.end()) driver_ = 0;
    }
    // Starts a program found on the PATH, its output discarded; its process, or 0.
    static pid_t Start(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const bool started =
            posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        return started ? pid : 0;
    }
    // Runs a program found on the PATH, its output discarded; true when it ends with 0.
    static bool Run(std::vector<std::string> args) {
        const pid_t pid = Start(std::move(args));
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    std::filesystem::path folder_;
    std::string image_;
    std::filesystem::path path_;
    std::string why_;
    bool mounted_ = false;
    pid_t driver_ = 0;            // the driver of the stick in
    std::vector<pid_t> drivers_;  // every driver started that has not ended yet
    int mountId_ = 0;
};

}  // namespace test
