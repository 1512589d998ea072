// Tests of telling the disk a folder lies on.
#include "platform/DiskIdentity.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/sysmacros.h>

#include <cerrno>

#include "FatStick.h"
#include "SmallDisk.h"
#include "TempDir.h"
#include "TestFiles.h"

using platform::DiskInMountTable;
using platform::DiskOf;
namespace fs = std::filesystem;

namespace {

// The system disk, as the mount table gives it, and /media beneath it.
const std::string kSystemDisk = "27 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n";

// One mount at a folder, as the mount table gives it ("id parent major:minor root point options
// - type source super-options"), with the volume UUID the system names for its device.
struct Mount {
    std::string line;
    std::string volume;
};

// The disk of /media/stick/nc with the mount there; the system disk with none.
std::optional<std::string> StickFolderWith(const std::optional<Mount>& mount) {
    return DiskInMountTable(kSystemDisk + (mount ? mount->line : ""), "/media/stick/nc",
                            [&](dev_t) { return mount ? mount->volume : ""; });
}

}  // namespace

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

// A disk is told by what mounts it at the folder: another stick of the same file system in the
// same slot at the same folder is another disk (its volume UUID, or where the system names none,
// its source), and so is another network share there; the same stick mounted again, also under
// another device name, or the same share mounted again, is the same disk; and none is the disk
// beneath its mount point. Without the volume or source in what tells a disk, a save waiting for
// one stick would be finished on another.
TEST(DiskOf, AnotherStickAtTheSameFolderIsAnotherDisk) {
    const std::string fat = " / /media/stick rw,nosuid shared:40 - vfat ";
    const Mount stick{"40 27 8:17" + fat + "/dev/sdb1 rw\n", "AAAA-1111"};
    struct Case {
        const char* what;
        std::optional<Mount> other;
        bool same;
    };
    const Case cases[] = {
        {"another stick in the same slot",
         Mount{"41 27 8:17" + fat + "/dev/sdb1 rw\n", "BBBB-2222"}, false},
        {"the same stick again in another slot",
         Mount{"52 27 8:33" + fat + "/dev/sdc1 rw\n", "AAAA-1111"}, true},
        {"the same stick again in the same slot", stick, true},
        {"no stick: the disk beneath", std::nullopt, false},
        {"another stick whose volume has no UUID", Mount{"41 27 8:17" + fat + "/dev/sdc1 rw\n", ""},
         false},
    };
    const std::optional<std::string> disk = StickFolderWith(stick);
    ASSERT_TRUE(disk);
    EXPECT_NE(disk->find("AAAA-1111"), std::string::npos) << *disk;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> other = StickFolderWith(c.other);
        ASSERT_TRUE(other);
        EXPECT_EQ(*other == *disk, c.same) << *other;
    }
    // Shares and sticks the system names no volume for differ in their source alone.
    const std::string share = " / /media/stick rw shared:60 - cifs ";
    const Mount a{"60 27 0:50" + share + "//host/a rw\n", ""};
    const Mount b{"60 27 0:50" + share + "//host/b rw\n", ""};
    const Mount again{"71 27 0:61" + share + "//host/a rw\n", ""};
    EXPECT_NE(StickFolderWith(a), StickFolderWith(b));
    EXPECT_EQ(StickFolderWith(a), StickFolderWith(again));
}

// Of two mounts at one folder, the later is the disk: another stick mounted over the first (which
// stays in the mount table beneath it, as where the first could not be taken out) is the one seen
// there, whichever of the two came first. Taking the first would finish a save that waits for its
// stick on the other stick, and hold back a save of the other stick's files.
TEST(DiskOf, OfTwoMountsAtOneFolderTheLaterIsTheDisk) {
    const std::string fat = " / /media/stick rw,nosuid shared:40 - vfat ";
    const Mount first{"40 27 8:17" + fat + "/dev/sdb1 rw\n", "AAAA-1111"};
    const Mount second{"41 40 8:33" + fat + "/dev/sdc1 rw\n", "BBBB-2222"};
    auto diskWith = [&](std::initializer_list<const Mount*> mounts) {
        std::string table = kSystemDisk;
        for (const Mount* m : mounts) table += m->line;
        return DiskInMountTable(table, "/media/stick/nc", [&](dev_t device) {
            return major(device) == 8 && minor(device) == 17 ? first.volume : second.volume;
        });
    };
    const std::optional<std::string> a = diskWith({&first}), b = diskWith({&second});
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(diskWith({&first, &second}), b);
    EXPECT_EQ(diskWith({&second, &first}), a);
}

// A disk mounted at a folder holds that folder and the paths beneath it, never a folder beside it
// whose name begins alike: /media/stick is not above /media/stick2. The root holds every path,
// and a mount point given with a trailing slash the same paths as without (before, none beneath
// it).
TEST(DiskOf, AMountPointHoldsOnlyThePathsBeneathIt) {
    struct Case {
        const char* point;
        const char* path;
        bool holds;
    };
    const Case cases[] = {
        {"/media/stick", "/media/stick", true},
        {"/media/stick", "/media/stick/nc", true},
        {"/media/stick", "/media/stick/", true},
        {"/media/stick/", "/media/stick/nc", true},
        {"/media/stick", "/media/stick2", false},
        {"/media/stick", "/media/stick2/nc", false},
        {"/media/stick", "/media/stic", false},
        {"/media/stick", "/media", false},
        {"/", "/", true},
        {"/", "/media/stick", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::MountPointHolds(c.point, c.path), c.holds)
            << c.point << " above " << c.path;
    // Through the mount table: the folder beside the stick lies on the disk beneath.
    const std::string table = kSystemDisk + "40 27 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n";
    const auto none = [](dev_t) { return std::string(); };
    EXPECT_EQ(DiskInMountTable(table, "/media/stick2", none), DiskInMountTable(table, "/", none));
    EXPECT_NE(DiskInMountTable(table, "/media/stick/nc", none),
              DiskInMountTable(table, "/media/stick2", none));
}
