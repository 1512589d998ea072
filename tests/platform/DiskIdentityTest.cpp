// Tests of telling the disk a folder lies on.
#include "platform/DiskIdentity.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>

#include "FatStick.h"
#include "SmallDisk.h"
#include "TempDir.h"
#include "TestFiles.h"

using platform::DiskOf;
namespace fs = std::filesystem;

// The folders of one disk are one disk, however they are named; a file and a missing folder are
// none, and say why.
TEST(DiskOf, EveryFolderOfADiskIsThatDisk) {
    test::TempDir tmp;
    fs::create_directories(tmp.path() / "a" / "b");
    fs::create_directory_symlink(tmp.path() / "a", tmp.path() / "link");
    test::WriteFile(tmp.path() / "file", "x");
    const std::optional<std::string> disk = DiskOf(tmp.path());
    ASSERT_TRUE(disk);
    EXPECT_EQ(DiskOf(tmp.path() / "a" / "b"), disk);
    EXPECT_EQ(DiskOf(tmp.path() / "link" / ".." / "a"), disk);
    errno = 0;
    EXPECT_FALSE(DiskOf(tmp.path() / "missing"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(DiskOf(tmp.path() / "file"));
    EXPECT_EQ(errno, ENOTDIR);
}

// A disk mounted at a folder is told from the disk the folder lies on when nothing is mounted
// there (a stick taken out leaves its mount point empty on the system disk), and from a disk of
// another kind mounted there; mounted again, it is the same disk. (Two sticks of one kind that the
// system names alike, as two FUSE FAT sticks, are one disk to it: the mount table does not tell
// them apart.)
TEST(DiskOf, AStickIsToldFromItsEmptyMountPointAndFromAnotherDisk) {
    test::FatStick stick(1024);
    if (!stick.Mounted()) GTEST_SKIP() << stick.Why();
    test::SmallDisk other("1m");
    if (!other.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    test::TempDir tmp;
    const fs::path point = tmp.path() / "stick";
    fs::create_directory(point);
    const std::optional<std::string> empty = DiskOf(point), system = DiskOf(tmp.path());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty, system);
    // Each disk's own folder stands for it at the one mount point: bound there in turn.
    auto mountedAt = [&](const fs::path& disk) {
        if (::mount(disk.c_str(), point.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return std::optional<std::string>();
        std::optional<std::string> id = DiskOf(point);
        ::umount2(point.c_str(), MNT_DETACH);
        return id;
    };
    const std::optional<std::string> a = mountedAt(stick.path()), b = mountedAt(other.path());
    if (!a || !b) GTEST_SKIP() << "no bind mount can be made here";
    EXPECT_NE(a, empty);
    EXPECT_NE(a, b);
    EXPECT_EQ(mountedAt(stick.path()), a);
    EXPECT_EQ(DiskOf(point), empty);
}
