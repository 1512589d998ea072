// Tests of several files replaced as one.
#include "platform/FileSetWrite.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "BusyFile.h"
#include "CrashInChild.h"
#include "DiskCallStandIns.h"
#include "FatStick.h"
#include "FileSetScenario.h"
#include "SmallDisk.h"
#include "StickOut.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "platform/FileSetRecordFormat.h"
#include "platform/HeldFolders.h"

using namespace platform;
namespace fs = std::filesystem;
using Call = test::DiskCallWatch::Call;

namespace {

using test::Entries;
using test::OnlyRecord;

// The stem of a main file "<stem>.MPF" and its sub-program file "<stem>1.spf" whose names, and
// those of their staged files, fit in 255 bytes, while the staged name with ".old" does not.
const std::string kLongStem(240, 'P');

}  // namespace

TEST(FileSetWrite, EveryFileTakesItsBytesAndKeepsItsMode) {
    test::TempDir tmp;
    const fs::path d = tmp.path();
    test::WriteFile(d / "a.spf", "A0");
    test::WriteFile(d / "real.nc", "R0");
    fs::permissions(d / "real.nc", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real.nc", d / "link.nc");
    FileSetWrite files;
    ASSERT_TRUE(files.Stage(d / "a.spf", "A1"));
    ASSERT_TRUE(files.Stage(d / "new.spf", "N1"));
    ASSERT_TRUE(files.Stage(d / "link.nc", "R1"));
    // Nothing changes before the commit.
    EXPECT_EQ(test::ReadFile(d / "a.spf"), "A0");
    EXPECT_FALSE(fs::exists(d / "new.spf"));
    ASSERT_TRUE(files.Commit());
    EXPECT_TRUE(files.Failed().empty());
    EXPECT_EQ(
        Entries(d),
        (std::map<std::string, std::string>{
            {"a.spf", "A1"}, {"new.spf", "N1"}, {"real.nc", "R1"}, {"link.nc", "-> real.nc"}}));
    EXPECT_TRUE(fs::is_symlink(d / "link.nc"));
    EXPECT_EQ(fs::status(d / "real.nc").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A file that cannot be put in place undoes the files put in place before it: each gets its old
// bytes back and a new one goes again, so the folder is as it was.
TEST(FileSetWrite, AFailedRenameLeavesEveryFileAsItWas) {
    test::TempDir tmp;
    const fs::path d = tmp.path();
    test::WriteFile(d / "a.spf", "A0");
    test::WriteFile(d / "c.MPF", "C0");
    const auto before = Entries(d);
    test::FailingRename failing("c.MPF");
    FileSetWrite files;
    ASSERT_TRUE(files.Stage(d / "a.spf", "A1"));
    ASSERT_TRUE(files.Stage(d / "b.spf", "B1"));
    ASSERT_TRUE(files.Stage(d / "c.MPF", "C1"));
    EXPECT_FALSE(files.Commit());
    EXPECT_EQ(files.Failed(), d / "c.MPF");
    EXPECT_EQ(Entries(d), before);
}

// Every file keeps its old bytes where the roll-back reaches them, whatever the length of its name
// and whether its file system has hard links (else they are copied, with the file's mode and
// times): a main file that cannot be replaced (a mount on it) leaves the sub-program file staged
// before it as it was, its time too (a recovery would take it for one written after its log).
TEST(FileSetWrite, EveryFileKeepsItsOldBytesForTheRollBack) {
    struct Case {
        const char* what;
        std::string stem;
        int linkError;
    };
    for (const Case& c : {Case{"long names", kLongStem, 0}, Case{"no hard links", "O1", EPERM},
                          Case{"long names, no hard links", kLongStem, EPERM}}) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const fs::path d = tmp.path();
        const fs::path main = d / (c.stem + ".MPF"), sub = d / (c.stem + "1.spf");
        test::WriteFile(main, "O1\r\n" + c.stem + "1\r\nM30\r\n");
        test::WriteFile(sub, "G01X1.\r\nM99\r\n");
        const fs::perms mode =
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
        fs::permissions(sub, mode);
        const auto written = fs::file_time_type::clock::now() - std::chrono::hours(1);
        fs::last_write_time(sub, written);
        const auto before = Entries(d);
        test::BusyFile busy(main);
        if (!busy.Mounted()) GTEST_SKIP() << "no mount can be made here: " << std::strerror(errno);
        test::NoHardLinks noHardLinks(c.linkError);
        FileSetWrite files;
        ASSERT_TRUE(files.Stage(sub, "G01X2.\r\nM99\r\n"));
        ASSERT_TRUE(files.Stage(main, "O1\r\n" + c.stem + "1\r\nG04X1.\r\nM30\r\n"));
        EXPECT_FALSE(files.Commit());
        EXPECT_EQ(files.Failed(), main);
        EXPECT_EQ(Entries(d), before);
        EXPECT_EQ(fs::status(sub).permissions() & fs::perms::all, mode);
        EXPECT_EQ(fs::last_write_time(sub), written);
    }
}

// A file that cannot be put back either keeps its new bytes, and its old bytes stay in the kept
// file that NotRestoredFiles names (a link or a copy); the roll-back goes on, so every other file
// is as it was.
TEST(FileSetWrite, OldBytesThatCannotBePutBackStayBesideTheirFile) {
    for (int linkError : {0, EPERM}) {
        SCOPED_TRACE(linkError);
        test::TempDir tmp;
        const fs::path d = tmp.path();
        test::WriteFile(d / "a.spf", "A0");
        test::WriteFile(d / "b.spf", "B0");
        test::WriteFile(d / "c.MPF", "C0");
        test::NoHardLinks noHardLinks(linkError);
        test::FailingRename failing("c.MPF", "a.spf");
        FileSetWrite files;
        ASSERT_TRUE(files.Stage(d / "a.spf", "A1"));
        ASSERT_TRUE(files.Stage(d / "b.spf", "B1"));
        ASSERT_TRUE(files.Stage(d / "c.MPF", "C1"));
        EXPECT_FALSE(files.Commit());
        EXPECT_EQ(files.Failed(), d / "c.MPF");
        const auto entries = Entries(d);
        std::string kept;  // the one entry the set leaves
        for (const auto& [name, bytes] : entries)
            if (name != "a.spf" && name != "b.spf" && name != "c.MPF") kept = name;
        EXPECT_EQ(entries, (std::map<std::string, std::string>{
                               {"a.spf", "A1"}, {"b.spf", "B0"}, {"c.MPF", "C0"}, {kept, "A0"}}));
        ASSERT_EQ(files.NotRestoredFiles().size(), 1u);
        EXPECT_EQ(files.NotRestoredFiles()[0].file, d / "a.spf");
        EXPECT_EQ(files.NotRestoredFiles()[0].kept, d / kept);
    }
}

// Old bytes are kept by a hard link under a short name of its own, which needs no room on a full
// disk whatever the length of the file's name; without hard links by a copy; and where neither
// can be made the set is refused before any file changes, and nothing of it stays on the disk.
TEST(FileSetWrite, OldBytesAreLinkedElseCopiedElseTheSetIsRefused) {
    struct Case {
        const char* what;
        std::string stem;
        int linkError;
        bool fullDisk;
        bool commits;
    };
    for (const Case& c : {Case{"long names, full disk", kLongStem, 0, true, true},
                          Case{"no hard links", "O1", EPERM, false, true},
                          Case{"no hard links, full disk", "O1", EPERM, true, false}}) {
        SCOPED_TRACE(c.what);
        test::SmallDisk disk("64k");
        if (!disk.Mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
        const fs::path d = disk.path();
        const fs::path main = d / (c.stem + ".MPF"), sub = d / (c.stem + "1.spf");
        test::WriteFile(main, "O1\r\nM30\r\n");
        test::WriteFile(sub, "");  // its copy takes no room on the full disk
        fs::create_directory(d / "full");
        auto after = Entries(d);
        if (c.commits) {
            after[main.filename().string()] = "O1\r\n" + c.stem + "1\r\nM30\r\n";
            after[sub.filename().string()] = "M99\r\n";
        }
        test::NoHardLinks noHardLinks(c.linkError);
        FileSetWrite files;
        ASSERT_TRUE(files.Stage(sub, "M99\r\n"));
        ASSERT_TRUE(files.Stage(main, "O1\r\n" + c.stem + "1\r\nM30\r\n"));
        // The rest of the disk goes to a file outside the set.
        if (c.fullDisk) test::WriteFile(d / "full" / "rest", std::string(64 * 1024, 'F'));
        EXPECT_EQ(files.Commit(), c.commits);
        EXPECT_EQ(files.Failed(), c.commits ? fs::path() : main);
        EXPECT_EQ(Entries(d), after);
    }
}

// A file that may not be replaced, or bytes that do not fit on the disk, stop the set before
// any file changes, and leave no temporary file behind.
TEST(FileSetWrite, ARefusedOrFullStageChangesNothing) {
    test::TempDir tmp;
    const fs::path d = tmp.path();
    test::WriteFile(d / "a.spf", "A0");
    test::WriteFile(d / "ro.spf", "R0");
    fs::permissions(d / "ro.spf", fs::perms::owner_read);
    const auto before = Entries(d);
    FileSetWrite files;
    ASSERT_TRUE(files.Stage(d / "a.spf", "A1"));
    EXPECT_FALSE(files.Stage(d / "ro.spf", "R1"));
    EXPECT_EQ(files.Failed(), d / "ro.spf");
    EXPECT_FALSE(files.Commit());
    EXPECT_EQ(Entries(d), before);

    test::SmallDisk disk("64k");
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    test::WriteFile(disk.path() / "a.spf", "A0");
    const auto full = Entries(disk.path());
    {
        FileSetWrite onDisk;
        ASSERT_TRUE(onDisk.Stage(disk.path() / "a.spf", "A1"));
        EXPECT_FALSE(onDisk.Stage(disk.path() / "big.spf", std::string(128 * 1024, 'X')));
        EXPECT_EQ(onDisk.Failed(), disk.path() / "big.spf");
        EXPECT_FALSE(onDisk.Commit());
    }
    EXPECT_EQ(Entries(disk.path()), full);
}

// Many files are flushed by one flush of their file system before any is put in place: when it
// fails (a disk that cannot write back), no file changes.
TEST(FileSetWrite, ManyFilesAreFlushedTogetherBeforeAnyIsPutInPlace) {
    test::TempDir tmp;
    const fs::path d = tmp.path();
    for (int i = 0; i < 40; ++i) test::WriteFile(d / ("P" + std::to_string(i) + ".spf"), "OLD");
    const auto before = Entries(d);
    for (bool flushFails : {true, false}) {
        SCOPED_TRACE(flushFails);
        DiskSyncCalls& calls = CurrentDiskSyncCalls();
        const DiskSyncCalls saved = calls;
        static int flushes = 0;
        flushes = 0;
        calls.syncFileSystem = flushFails ? +[](int) {
            ++flushes;
            errno = EIO;
            return -1;
        }
                                          : +[](int fd) {
                                                ++flushes;
                                                return ::syncfs(fd);
                                            };
        FileSetWrite files;
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(files.Stage(d / ("P" + std::to_string(i) + ".spf"), "NEW"));
        EXPECT_EQ(files.Commit(), !flushFails);
        calls = saved;
        EXPECT_EQ(flushes, 1);
        if (flushFails) {
            EXPECT_EQ(Entries(d), before);
        } else {
            for (const auto& [name, bytes] : Entries(d)) EXPECT_EQ(bytes, "NEW") << name;
            EXPECT_EQ(Entries(d).size(), 40u);
        }
    }
}

// A set cut short by a crash (its process killed between two renames) leaves a record that the
// next start's clean-up finishes before anything else: cut short during its renames, every file
// gets its old bytes back and a new one goes again; with every file in place, it stays new and its
// removals are made. Either way no file of the set's own making stays, and the record goes. A
// file that another program wrote since the crash keeps those bytes; its old bytes stay beside it,
// named. Before, the folder was left mixed, with the staged and kept files hidden in it for good.
TEST(FileSetWrite, ACrashInTheMiddleIsFinishedAtTheNextStart) {
    using Map = std::map<std::string, std::string>;
    const Map before = {{"a.spf", "A0"}, {"c.MPF", "C0"}, {"stale.spf", "S0"}};
    const Map after = {{"a.spf", "A1"}, {"new.spf", "N1"}, {"c.MPF", "C1"}};
    struct Case {
        const char* what;
        int renames;     // made before the crash, of three
        int linkError;   // the file system's answer to a hard link
        bool meanwhile;  // another program writes a.spf after the crash
        Map files;       // the folder after the clean-up, but for the kept file
    };
    const Case cases[] = {
        {"before the first rename", 0, 0, false, before},
        {"after the first", 1, 0, false, before},
        {"after the second, without hard links", 2, EPERM, false, before},
        {"after the last", 3, 0, false, after},
        {"after the second, and a.spf written since",
         2,
         0,
         true,
         {{"a.spf", "OTHER"}, {"c.MPF", "C0"}, {"stale.spf", "S0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const fs::path d = tmp.path() / "nc", records = tmp.path() / "records";
        for (const auto& [name, bytes] : before) test::WriteFile(d / name, bytes);
        fs::create_directories(records);
        EXPECT_TRUE(test::KilledInChild([&] {
            SetFileSetRecordFolder(records);
            test::NoHardLinks noHardLinks(c.linkError);
            test::KillAfterRenames crash(c.renames);
            FileSetWrite files;
            files.Stage(d / "a.spf", "A1", [](const std::string* b) { return b && *b == "A0"; });
            files.Stage(d / "new.spf", "N1");
            files.Stage(d / "c.MPF", "C1");
            files.StageRemoval(d / "stale.spf");
            files.Commit();
        }));
        if (c.meanwhile) test::WriteFile(d / "a.spf", "OTHER");

        const FinishedFileSets finished = FinishCutShortFileSets(records);
        EXPECT_EQ(finished.undone + finished.completed, 1u);
        Map files = Entries(d);
        if (c.meanwhile) {
            ASSERT_EQ(finished.notRestored.size(), 1u);
            EXPECT_EQ(finished.notRestored[0].file, d / "a.spf");
            EXPECT_EQ(files[finished.notRestored[0].kept.filename().string()], "A0");
            files.erase(finished.notRestored[0].kept.filename().string());
        } else {
            EXPECT_TRUE(finished.notRestored.empty());
        }
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(Entries(records), (Map{{".lock", ""}}));
        // Done once: a second start finds nothing.
        const FinishedFileSets again = FinishCutShortFileSets(records);
        EXPECT_EQ(again.undone + again.completed, 0u);
    }
}

// A set that runs in another process holds its record: a start's clean-up leaves it alone, and the
// set ends as it would have.
TEST(FileSetWrite, ARunningSetsRecordIsLeftAlone) {
    test::TempDir tmp;
    const fs::path d = tmp.path() / "nc", records = tmp.path() / "records";
    test::WriteFile(d / "a.spf", "A0");
    fs::create_directories(records);
    SetFileSetRecordFolder(records);
    {
        FileSetWrite files;
        ASSERT_TRUE(files.Stage(d / "a.spf", "A1"));
        EXPECT_EQ(Entries(records).size(), 2u);  // the lock and the record
        const FinishedFileSets finished = FinishCutShortFileSets(records);
        EXPECT_EQ(finished.undone + finished.completed, 0u);
        EXPECT_TRUE(files.Commit());
    }
    SetFileSetRecordFolder({});
    EXPECT_EQ(test::ReadFile(d / "a.spf"), "A1");
    EXPECT_EQ(Entries(records), (std::map<std::string, std::string>{{".lock", ""}}));
    EXPECT_EQ(Entries(d).size(), 1u);
}

// On a FAT stick under a FUSE driver one flush of the file system reaches no file (the kernel does
// not pass it on), so every file of a set, and every copy of old bytes, is flushed by itself, many
// as there are. Before, the files past the first few were put in place unflushed.
TEST(FileSetWrite, OnAFuseStickEveryFileIsFlushedByItself) {
    test::FatStick stick(1024);
    if (!stick.Mounted()) GTEST_SKIP() << stick.Why();
    const fs::path d = stick.path();
    for (int i = 0; i < 20; ++i) test::WriteFile(d / ("P" + std::to_string(i) + ".spf"), "OLD");
    DiskSyncCalls& calls = CurrentDiskSyncCalls();
    const DiskSyncCalls saved = calls;
    static int files = 0, fileSystems = 0;
    files = fileSystems = 0;
    calls.syncFile = [](int fd) {
        ++files;
        return ::fsync(fd);
    };
    calls.syncFileSystem = [](int fd) {
        ++fileSystems;
        return ::syncfs(fd);
    };
    FileSetWrite set;
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(set.Stage(d / ("P" + std::to_string(i) + ".spf"), "NEW"));
    EXPECT_TRUE(set.Commit());
    calls = saved;
    // The staged files and the copies of the old ones (the driver has no hard links).
    EXPECT_EQ(files, 40);
    EXPECT_EQ(fileSystems, 0);
    for (const auto& [name, bytes] : Entries(d)) EXPECT_EQ(bytes, "NEW") << name;
}

namespace {

using test::FileSetScenario;

using test::Shown;

}  // namespace

// A set killed at any one of its disk calls (every point, one run each: the process ended for real
// right before the call) is finished at the next start: every file old, or every file new where
// all were in place, no name of the set's own left, no record, and nothing named to the user, as
// nothing but the crash happened. Also for a set whose rename fails and which is killed while it
// rolls back. Before, a kill after a staged file or a kept name was made but before the record
// named it left that file hidden for good.
TEST(FileSetWrite, ACrashAtAnyDiskCallIsFinishedAtTheNextStart) {
    struct Case {
        const char* what;
        int linkError;
        const char* failing;  // a file whose rename fails: the set rolls back
    };
    for (const Case& c : {Case{"hard links", 0, ""}, Case{"no hard links", EPERM, ""},
                          Case{"a rename that fails, and its roll-back", 0, "c.MPF"}}) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        for (int call = 1;; ++call) {
            SCOPED_TRACE(call);
            set.Make();
            const bool killed = test::KilledInChild([&] {
                test::NoHardLinks noHardLinks(c.linkError);
                test::FailingRename failing(c.failing);
                test::KillAtDiskCall crash(call);
                set.Run();
            });
            const FinishedFileSets finished = FinishCutShortFileSets(set.records);
            const test::FolderMap files = Entries(set.dir);
            EXPECT_TRUE(files == FileSetScenario::kBefore ||
                        (files == FileSetScenario::kAfter && !*c.failing))
                << Shown(files);
            EXPECT_TRUE(set.NoRecordLeft());
            EXPECT_TRUE(finished.empty());
            if (!killed) break;
        }
    }
}

// A set on a stick (each folder a disk of its own), the stick taken out right after each of the
// set's calls that change the disk, one run each: its mount point left empty (before the set's
// next call that changes the disk), or another stick put in with a copy of the set's files (before
// its next call of any kind); and a set across two folders, c.MPF written through a link into the
// stick, its other files on a disk that stays. The set changes nothing at the stick's
// place while it is out. Taken out at any point before its end, even after its last step there, it
// fails, names the first file of the set on the stick (no file taken for changed), and waits for
// the stick with no error, naming every hidden name it keeps there (its files elsewhere put back,
// or ended); with the stick back, the next start ends it whole: every file old or every file new,
// no hidden name left, no record. Before,
// what the stick took away read as "no such file": a file the set had read was taken for changed,
// a staged or kept name not removed for removed, and the set ended its record, or reported
// success, with names left hidden on the stick and its files mixed.
TEST(FileSetWrite, AStickTakenOutInTheMiddleOfASetIsWaitedFor) {
    const test::FoldersAreDisks disks;
    const test::NoFlushes noFlushes;
    struct Case {
        const char* what;
        bool across;        // c.MPF alone on the stick
        bool anotherStick;  // put in its place, with a copy of the set's files
    };
    const Case cases[] = {
        {"every file on the stick", false, false},
        {"c.MPF on the stick, through a link", true, false},
        {"every file on the stick, another stick put in", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto layout = [&c](const fs::path& root) {
            FileSetScenario set(root);
            (c.across ? set.cFolder : set.dir) = root / "stick";
            return set;
        };
        // The calls of the set, where the stick stays.
        std::vector<test::DiskCallLog::Made> calls;
        {
            test::TempDir tmp;
            const FileSetScenario set = layout(tmp.path());
            set.Make();
            test::DiskCallLog log;
            ASSERT_TRUE(set.Report({set.dir, tmp.path() / "stick"}).ok);
            calls = log.Calls();
        }
        const int firstRename =
            int(std::find_if(calls.begin(), calls.end(),
                             [](const auto& made) {
                                 return made.call == test::DiskCallWatch::Call::Rename;
                             }) -
                calls.begin());
        // The flush of the stick's folder that follows the set's renames there.
        int renamesFlushed = int(calls.size());
        for (int i = int(calls.size()); i-- > 0;) {
            if (calls[i].call == test::DiskCallWatch::Call::Rename &&
                fs::path(calls[i].path).parent_path().filename() == "stick")
                break;
            if (calls[i].call == test::DiskCallWatch::Call::SyncFolder &&
                fs::path(calls[i].path).filename() == "stick")
                renamesFlushed = i;
        }
        for (int pull = 1; pull < int(calls.size()); ++pull) {
            SCOPED_TRACE("taken out after call " + std::to_string(pull) + ", before the " +
                         test::CallName(calls[pull].call) + " " + calls[pull].path);
            test::TempDir tmp;
            const FileSetScenario set = layout(tmp.path());
            const fs::path stick = tmp.path() / "stick";
            set.Make();
            const test::FolderMap there = c.anotherStick ? Entries(stick) : test::FolderMap{};
            FileSetScenario::Outcome outcome;
            {
                const test::StickOutAfterCall out(
                    pull, stick,
                    [&] {
                        for (const auto& [name, bytes] : there)
                            test::WriteFile(stick / name, bytes);
                    },
                    c.anotherStick);
                outcome = set.Report({set.dir, stick});
                EXPECT_EQ(out.MadeThere(), 0);
            }
            EXPECT_EQ(Entries(stick), there) << "at the stick's place";
            std::set<std::string> told;
            test::AddTold(told, outcome.notRestored);
            // Not ended before the stick went: not told done, even after its last step there.
            EXPECT_FALSE(outcome.ok);
            if (!outcome.ok) {
                ASSERT_TRUE(outcome.unfinished);
                const UnfinishedFileSet& waits = *outcome.unfinished;
                EXPECT_EQ(waits.away, std::vector<fs::path>{stick});
                EXPECT_EQ(waits.error, 0);
                EXPECT_EQ(waits.record, OnlyRecord(set.records));
                // Its record stays while it names anything of its own there, and goes only
                // where nothing of the set is left to finish on the stick: every step there made
                // in the stick's own folder and flushed there, though its name led elsewhere by
                // the last look (the stick went in the middle of those last calls).
                EXPECT_EQ(waits.record.empty(), waits.pending.empty());
                if (pull > firstRename && waits.record.empty()) {
                    for (const auto& [name, bytes] : Entries(test::OutOfItsPlace(stick)))
                        EXPECT_NE(name[0], '.') << name << " left on the stick, with no record";
                }
                EXPECT_EQ(outcome.failedIndex, c.across ? 3u : 0u);
                EXPECT_TRUE(outcome.changed.empty());
                test::AddTold(told, waits.pending);
                FileSetScenario::ExpectHiddenNamesTold(stick, told);
                // Once its renames there are flushed, a staged name put in place is the file's:
                // it is not named as one the stick may still hold.
                if (pull > renamesFlushed) {
                    for (const NotRestoredFile& n : waits.pending) {
                        if (n.holds == NotRestoredFile::Holds::Staged) {
                            EXPECT_TRUE(fs::exists(test::OutOfItsPlace(stick) / n.file.filename()))
                                << n.file << " named, though put in place";
                        }
                    }
                }
            }
            set.ExpectFinishedOnceBack(stick, told);
        }
    }
}

// A folder is held by what its name led to when its disk was told: where the folder was moved
// aside and another made at its name (a stick taken out, its mount point left), where a link in
// its path leads elsewhere, or where its name leads to nothing, it is away, and stays away once
// the stick is back. A stat that fails tells nothing (errno kept): the folder is still held.
TEST(FileSetWrite, AFolderIsHeldByWhatItsNameLeadsTo) {
    using Look = HeldFolders::Look;
    struct Case {
        const char* what;
        std::function<void(const fs::path& root)> meanwhile;
        Look look;
    };
    const Case cases[] = {
        {"nothing changed", [](const fs::path&) {}, Look::Here},
        {"its stick taken out", [](const fs::path& root) { test::TakeStickOut(root / "stick"); },
         Look::Away},
        {"its link led elsewhere",
         [](const fs::path& root) {
             fs::remove(root / "link");
             fs::create_directory_symlink(root / "other", root / "link");
         },
         Look::Away},
        {"gone", [](const fs::path& root) { fs::rename(root / "stick", root / "gone"); },
         Look::Away},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        fs::create_directories(tmp.path() / "stick" / "nc");
        fs::create_directories(tmp.path() / "other" / "nc");
        fs::create_directory_symlink(tmp.path() / "stick", tmp.path() / "link");
        HeldFolders held;
        const HeldFolders::Held nc = held.Hold(tmp.path() / "link" / "nc");
        ASSERT_EQ(nc.look, Look::Here);
        EXPECT_EQ(held.Disk(nc.id), DiskOf(tmp.path() / "stick" / "nc"));
        c.meanwhile(tmp.path());
        {
            test::FailAtDiskCall failing(Call::Stat, 1, EIO);
            errno = 0;
            EXPECT_EQ(held.Check(nc.id), Look::Unknown);
            EXPECT_EQ(errno, EIO);
        }
        EXPECT_FALSE(held.IsAway(nc.id));
        EXPECT_EQ(held.Check(nc.id), c.look);
        if (fs::exists(test::OutOfItsPlace(tmp.path() / "stick"))) {
            test::PutStickBack(tmp.path() / "stick");
            EXPECT_EQ(held.Check(nc.id), Look::Away);
        }
    }
}

// The record's line of a folder's disk gives the disk the set held the folder on, told once; and
// a folder that lies on another disk at the set's first step there than its caller found it on
// went away before the set made anything there: the set stops, with nothing made there, and
// waits for it. Before, the line told the disk a second time (another stick could be mounted
// there by then), and nothing compared the disk with the caller's.
TEST(FileSetWrite, AFolderIsHeldOnTheDiskItsCallerFound) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    DiskSyncCalls& calls = CurrentDiskSyncCalls();
    const DiskSyncCalls saved = calls;
    // Each time the disk is told, it is another (a stick taken out and another put in).
    static int told = 0;
    calls.diskOf = [](const char*, std::string* disk) {
        *disk = "disk " + std::to_string(++told);
        return 0;
    };
    SetFileSetRecordFolder(set.records);
    for (const char* found : {"disk 1", "disk 0"}) {
        SCOPED_TRACE(found);
        set.Make();
        told = 0;
        FileSetWrite files;
        files.HoldFolder(set.dir, found);
        const bool there = found == std::string("disk 1");
        EXPECT_EQ(files.Stage(set.dir / "a.spf", "A1"), there);
        EXPECT_EQ(files.Stage(set.dir / "c.MPF", "C1"), there);
        if (there) {
            const std::string record = test::ReadFile(OnlyRecord(set.records));
            EXPECT_NE(record.find("F\t" + set.dir.string() + "\tdisk 1\t"), std::string::npos)
                << record;
            EXPECT_EQ(record.find("disk 2"), std::string::npos) << record;
            EXPECT_TRUE(files.Commit());
            continue;
        }
        EXPECT_FALSE(files.Commit());
        EXPECT_EQ(files.Failed(), set.dir / "a.spf");
        ASSERT_TRUE(files.Unfinished());
        EXPECT_EQ(files.Unfinished()->away, std::vector<fs::path>{set.dir});
        EXPECT_EQ(files.Unfinished()->error, 0);
        EXPECT_EQ(Entries(set.dir), FileSetScenario::kBefore);
        // It made nothing there: it keeps no record.
        EXPECT_EQ(files.Unfinished()->record, fs::path());
        EXPECT_TRUE(set.NoRecordLeft());
    }
    SetFileSetRecordFolder({});
    calls = saved;
}

// The same on a real FAT stick, taken out (unmounted) in the middle of the set's renames: the set
// writes nothing into the mount point, waits for the stick, and the start after it is back puts
// every file back.
TEST(FileSetWrite, AFatStickTakenOutInTheMiddleOfASetIsWaitedFor) {
    test::FatStick stick(1024);
    if (!stick.Mounted()) GTEST_SKIP() << stick.Why();
    test::TempDir tmp;
    FileSetScenario set(tmp.path());
    set.dir = stick.path() / "nc";
    set.Make();
    FileSetScenario::Outcome outcome;
    {
        int renames = 0;
        test::DiskCallWatch out([&](Call call, const char*) {
            if (call == Call::Rename && ++renames == 3) {
                EXPECT_TRUE(stick.TakeOut());
            }
            return 0;
        });
        outcome = set.Report({set.dir});
    }
    EXPECT_EQ(Entries(stick.path()), test::FolderMap{});
    EXPECT_FALSE(outcome.ok);
    ASSERT_TRUE(outcome.unfinished);
    EXPECT_EQ(outcome.unfinished->away, std::vector<fs::path>{set.dir});
    EXPECT_EQ(outcome.unfinished->error, 0);
    ASSERT_TRUE(stick.PutBack());
    std::set<std::string> told;
    test::AddTold(told, outcome.unfinished->pending);
    const FinishedFileSets finished = FinishCutShortFileSets(set.records);
    test::AddTold(told, finished);
    EXPECT_TRUE(finished.unfinished.empty());
    EXPECT_TRUE(set.NoRecordLeft());
    EXPECT_EQ(set.OwnFiles(), FileSetScenario::kBefore);
    set.ExpectEveryByteToldOf(told);
}

// A start killed while it finishes a set that a crash cut short, at any one of its disk calls and
// then once more further on, is followed by a start that finishes the set: all old where the crash
// came in the middle of the renames, all new where it came after the last, nothing left, nothing
// named. Before, a start killed between removing the staged names and putting the old bytes back
// left the next start to take the set for complete: the old bytes of the files already replaced
// were deleted.
TEST(FileSetWrite, AStartKilledWhileItFinishesASetIsFollowedByOneThatFinishesIt) {
    struct Case {
        const char* what;
        int linkError;
        int renames;  // made of four before the crash
        const test::FolderMap& end;
    };
    for (const Case& c : {Case{"in the middle", 0, 2, FileSetScenario::kBefore},
                          Case{"in the middle, no hard links", EPERM, 2, FileSetScenario::kBefore},
                          Case{"after the last rename", 0, 4, FileSetScenario::kAfter}}) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        for (int call = 1;; ++call) {
            SCOPED_TRACE(call);
            set.Make();
            ASSERT_TRUE(test::KilledInChild([&] {
                test::NoHardLinks noHardLinks(c.linkError);
                test::KillAfterRenames crash(c.renames);
                set.Run();
            }));
            auto finishKilledAt = [&](int n) {
                return test::KilledInChild([&] {
                    test::KillAtDiskCall crash(n);
                    FinishCutShortFileSets(set.records);
                });
            };
            const bool killed = finishKilledAt(call);
            if (killed) finishKilledAt(call);
            const FinishedFileSets finished = FinishCutShortFileSets(set.records);
            EXPECT_EQ(Entries(set.dir), c.end) << Shown(Entries(set.dir));
            EXPECT_TRUE(set.NoRecordLeft());
            EXPECT_TRUE(finished.empty());
            if (!killed) break;
        }
    }
}

// A file that another program changes after the set checked it is not replaced: written in place
// or replaced right before the renames, or replaced while its old bytes are kept (between the
// reading of them and the link, or the copy where there are no hard links). The set is refused
// and undone, naming the file, and the other program's bytes stay. A stale file written before its
// removal stays as written. Before, the state compared right before a rename came from a second
// look at the file after the link: a file replaced in between was taken as unchanged and replaced.
TEST(FileSetWrite, AFileChangedSinceItsCheckIsNotReplaced) {
    auto replace = [](const fs::path& file) {
        test::WriteFile(file.parent_path() / "other.tmp", "OTHER");
        fs::rename(file.parent_path() / "other.tmp", file);
    };
    auto inPlace = [](const fs::path& file) {
        std::ofstream(file, std::ios::binary | std::ios::in) << "OTHER";
    };
    struct Case {
        const char* what;
        int linkError;
        Call at;             // the first call of this kind
        const char* atFile;  // about this file, if given
        std::function<void(const fs::path&)> act;
        const char* file;  // that the act changes
        bool committed;
    };
    const Case cases[] = {
        {"replaced right before the renames", 0, Call::Rename, nullptr, replace, "c.MPF", false},
        {"written in place right before the renames", 0, Call::Rename, nullptr, inPlace, "c.MPF",
         false},
        {"replaced while its old bytes are linked", 0, Call::Link, "c.MPF", replace, "c.MPF",
         false},
        {"replaced while its old bytes are copied", EPERM, Call::Link, "c.MPF", replace, "c.MPF",
         false},
        {"a stale file written in place before its removal", 0, Call::Rename, nullptr, inPlace,
         "stale.spf", true},
        {"a stale file replaced before its removal", 0, Call::Rename, nullptr, replace, "stale.spf",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        set.Make();
        test::NoHardLinks noHardLinks(c.linkError);
        bool acted = false;
        test::DiskCallWatch watch([&](Call call, const char* path) {
            if (!acted && call == c.at && (!c.atFile || fs::path(path).filename() == c.atFile)) {
                acted = true;
                c.act(set.dir / c.file);
            }
            return 0;
        });
        EXPECT_EQ(set.Run(), c.committed);
        EXPECT_TRUE(acted);
        test::FolderMap expected = c.committed ? FileSetScenario::kAfter : FileSetScenario::kBefore;
        expected[c.file] = "OTHER";
        EXPECT_EQ(Entries(set.dir), expected);
        EXPECT_TRUE(set.NoRecordLeft());
    }
}

// A file the set does not write but guards (a main file while only its sections change) stops the
// set when it no longer holds what was expected, at the check or right before a rename; nothing
// changes, and the guarded file is named.
TEST(FileSetWrite, AGuardedFileThatChangesStopsTheSet) {
    for (bool atRename : {false, true}) {
        SCOPED_TRACE(atRename ? "right before a rename" : "before the commit");
        test::TempDir tmp;
        const fs::path d = tmp.path();
        test::WriteFile(d / "m.MPF", "M0");
        test::WriteFile(d / "a.spf", "A0");
        test::WriteFile(d / "b.spf", "B0");
        bool acted = false;
        test::DiskCallWatch watch([&](Call call, const char*) {
            if (atRename && !acted && call == Call::Rename) {
                acted = true;
                test::WriteFile(d / "m.MPF", "OTHER");
            }
            return 0;
        });
        FileSetWrite files;
        ASSERT_TRUE(files.Stage(d / "a.spf", "A1"));
        ASSERT_TRUE(files.Stage(d / "b.spf", "B1"));
        files.StageGuard(d / "m.MPF", [](const std::string* b) { return b && *b == "M0"; });
        if (!atRename) test::WriteFile(d / "m.MPF", "OTHER");
        EXPECT_FALSE(files.Commit());
        EXPECT_EQ(files.ChangedFiles(), std::vector<fs::path>{d / "m.MPF"});
        EXPECT_EQ(Entries(d),
                  (test::FolderMap{{"a.spf", "A0"}, {"b.spf", "B0"}, {"m.MPF", "OTHER"}}));
    }
}

// A symbolic link that the set removes (a sub-program file dropped from its program) or replaces
// with a copy is asked about what a reader finds through it, as its caller read it: a link whose
// file holds what was read goes, and the file it leads to keeps its bytes; one whose file changed,
// or that leads nowhere, stops the set. Before, the link's own text was asked about, which no
// caller had read: its removal failed whatever it held, and a save asked about it for ever.
TEST(FileSetWrite, ALinkIsAskedAboutWhatLiesThroughIt) {
    auto holds = [](const char* bytes) {
        return [bytes](const std::string* b) { return bytes ? b && *b == bytes : !b; };
    };
    struct Case {
        const char* what;
        bool copy;             // a copy staged at the link's name, else the link removed
        const char* expected;  // what the caller read through it (null: nothing there)
        bool dangling;         // the link leads nowhere
        bool committed;
    };
    const Case cases[] = {
        {"removed, its file as read", false, "G01X2.", false, true},
        {"removed, its file changed", false, "G01X9.", false, false},
        {"a copy where nothing may stand", true, nullptr, false, false},
        {"a copy where nothing may stand, the link leading nowhere", true, nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const fs::path nc = tmp.path() / "nc", lib = tmp.path() / "lib";
        test::WriteFile(lib / "PROG2.spf", "G01X2.");
        fs::create_directories(nc);
        fs::create_symlink(c.dangling ? "../lib/NONE.spf" : "../lib/PROG2.spf", nc / "PROG2.spf");
        const auto before = Entries(nc);
        FileSetWrite files;
        if (c.copy)
            ASSERT_TRUE(files.StageCopy(nc / "PROG2.spf", "COPY", holds(c.expected)));
        else
            files.StageRemoval(nc / "PROG2.spf", holds(c.expected));
        EXPECT_EQ(files.Commit(), c.committed);
        EXPECT_EQ(Entries(lib), (test::FolderMap{{"PROG2.spf", "G01X2."}}));
        if (c.committed) {
            EXPECT_TRUE(fs::is_empty(nc));
        } else {
            EXPECT_EQ(files.ChangedFiles(), std::vector<fs::path>{nc / "PROG2.spf"});
            EXPECT_EQ(Entries(nc), before);
        }
    }
}

// A file that another program writes after the set put it in place, while the set still runs,
// keeps those bytes when the set rolls back: its old bytes go in sight beside it, named with what
// it holds, and every other file is put back. Before the check that the file still holds the
// set's bytes, the roll-back renamed the old bytes over it, and the other program's were lost.
TEST(FileSetWrite, AFileWrittenAfterItsRenameKeepsItsBytesThroughTheRollBack) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    set.Make();
    test::FailingRename failing("c.MPF");
    test::DiskCallWatch watch([&](Call call, const char* path) {
        if (call == Call::Rename && fs::path(path).filename().string().starts_with(".c.MPF."))
            test::WriteFile(set.dir / "a.spf", "OTHER");
        return 0;
    });
    const FileSetScenario::Outcome outcome = set.Report();
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.unfinished);
    ASSERT_EQ(outcome.notRestored.size(), 1u);
    EXPECT_EQ(outcome.notRestored[0].file, set.dir / "a.spf");
    EXPECT_EQ(outcome.notRestored[0].kept, set.dir / "a.spf.1.bak");
    EXPECT_EQ(outcome.notRestored[0].holds, NotRestoredFile::Holds::OtherBytes);
    test::FolderMap expected = FileSetScenario::kBefore;
    expected["a.spf"] = "OTHER";
    expected["a.spf.1.bak"] = "A0";
    EXPECT_EQ(Entries(set.dir), expected);
    EXPECT_TRUE(set.NoRecordLeft());
}

// A roll-back that moves old bytes into sight (files another program wrote after the set put them
// in place) moves them only once the line that records their name in sight is written: where it
// cannot be (the disk of the records full, in the middle of the line, with room again by the
// next), those old bytes stay under their kept name with the record, every name in sight is one a
// line gives, and the next start names it. Before, a line written after one cut short ran into it,
// and its old bytes went into sight at a name no line gave.
TEST(FileSetWrite, ARollBackMovesOldBytesIntoSightOnlyOnceTheirLineIsWritten) {
    for (bool once : {false, true}) {
        SCOPED_TRACE(once ? "the first line cut short, the next written" : "every line fails");
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        set.Make();
        FileSetScenario::Outcome outcome;
        {
            test::FailingRename failing("c.MPF");
            test::DiskCallWatch watch([&](Call call, const char* path) {
                if (call == Call::Rename && fs::path(path).filename().string().starts_with(".c.")) {
                    test::WriteFile(set.dir / "a.spf", "OTHER A");
                    test::WriteFile(set.dir / "b.bak", "OTHER B");
                }
                return 0;
            });
            test::FailingRecordLine full('V', ENOSPC, 5, once);
            outcome = set.Report();
        }
        ASSERT_TRUE(outcome.unfinished);
        const std::optional<setrecord::Parsed> record =
            setrecord::Parse(test::ReadFile(OnlyRecord(set.records)));
        ASSERT_TRUE(record);
        std::set<fs::path> given;
        for (const setrecord::Entry& e : record->entries)
            given.insert(e.inSight.begin(), e.inSight.end());
        for (const auto& [name, bytes] : Entries(set.dir))
            if (!FileSetScenario::OfTheSet(name) && name[0] != '.') {
                EXPECT_TRUE(given.count(set.dir / name))
                    << name << " is in sight, no line gives it";
            }
        std::set<std::string> told = {"a.spf", "b.bak"};
        test::AddTold(told, outcome.notRestored);
        test::AddTold(told, outcome.unfinished->pending);
        test::AddTold(told, FinishCutShortFileSets(set.records));
        EXPECT_TRUE(set.NoRecordLeft());
        set.ExpectEveryByteToldOf(told);
    }
}

// A set whose roll-back meets a failing disk call (full, failing, read-only, refused), at each of
// its calls in turn, keeps its record where it cannot end whole, and says what it leaves and where
// the old bytes are; a later start on a sound disk puts every file back, with nothing left hidden.
// Before, the record went with the set whatever failed: a file not put back kept the new bytes
// for good, its old ones in a hidden file named once; a name of the set's own that could not be
// removed stayed hidden, unnamed.
TEST(FileSetWrite, ARollBackThatMeetsAFailingCallKeepsItsRecord) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    for (int error : {ENOSPC, EIO, EROFS, EACCES})
        for (int n = 1;; ++n) {
            SCOPED_TRACE("call " + std::to_string(n) + " fails with " + std::to_string(error));
            set.Make();
            FileSetScenario::Outcome outcome;
            int failed = 0;
            {
                test::FailingRename failing("c.MPF");  // the set rolls back
                test::FailAtDiskCall fail(std::nullopt, n, error);
                outcome = set.Report();
                failed = fail.Failed();
            }
            if (failed == 0) break;
            EXPECT_FALSE(outcome.ok);
            std::set<std::string> told;
            test::AddTold(told, outcome.notRestored);
            if (outcome.unfinished) {
                test::AddTold(told, outcome.unfinished->pending);
                EXPECT_EQ(outcome.unfinished->error, error);
                EXPECT_FALSE(set.NoRecordLeft());
            }
            set.ExpectEveryByteToldOf(told);
            // The next start, on a sound disk.
            test::AddTold(told, FinishCutShortFileSets(set.records));
            EXPECT_TRUE(set.NoRecordLeft());
            EXPECT_EQ(Entries(set.dir), FileSetScenario::kBefore) << Shown(Entries(set.dir));
        }
}

// A file the set cannot examine (its stat fails: a failing disk, a refusal) is never taken for no
// file. Before the renames, the copy b.bak whose stat fails refuses the set, naming the file and
// the cause, and nothing changes. In a roll-back, new.spf (put in place, then not examined) stays
// with the record, told as not known, and the next start removes it. What a name holds, asked of
// a name that cannot be examined, is not known. Before, the copy was taken for a new file, its old
// bytes not kept, and the roll-back left new.spf with the save's bytes, untold, its record gone.
TEST(FileSetWrite, AFileThatCannotBeExaminedIsNotTakenForNone) {
    for (int error : {EIO, EACCES}) {
        SCOPED_TRACE(error);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        set.Make();
        {
            // Before the renames: b.bak's old bytes cannot be kept.
            test::DiskCallWatch failing(
                [&](Call call, const char* path) {
                    return call == Call::Stat && path && fs::path(path) == set.dir / "b.bak" ? error
                                                                                             : 0;
                },
                true);
            SetFileSetRecordFolder(set.records);
            FileSetWrite files;
            files.StageCopy(set.dir / "b.bak", "A0");
            files.Stage(set.dir / "a.spf", "A1");
            EXPECT_FALSE(files.Commit());
            EXPECT_EQ(files.Failed(), set.dir / "b.bak");
            EXPECT_EQ(files.FailedError(), error);
            EXPECT_TRUE(files.ChangedFiles().empty());
            SetFileSetRecordFolder({});
            EXPECT_EQ(NotRestoredFile::Holds::Unknown, HoldsNow(set.dir / "b.bak"));
            errno = 0;
            EXPECT_FALSE(NameHolds(set.dir / "b.bak", {false, 2, 0}));
            EXPECT_EQ(errno, error);
        }
        EXPECT_EQ(Entries(set.dir), FileSetScenario::kBefore);
        EXPECT_TRUE(set.NoRecordLeft());

        // In the roll-back: c.MPF cannot be put in place, and new.spf, already in place, cannot
        // be examined.
        FileSetScenario::Outcome outcome;
        {
            test::FailingRename rename("c.MPF");
            bool rollingBack = false;
            test::DiskCallWatch failing(
                [&](Call call, const char* path) {
                    rollingBack =
                        rollingBack || (call == Call::Rename && path &&
                                        fs::path(path).filename().string().starts_with(".c.MPF."));
                    return rollingBack && call == Call::Stat && path &&
                                   fs::path(path) == set.dir / "new.spf"
                               ? error
                               : 0;
                },
                true);
            outcome = set.Report();
        }
        EXPECT_FALSE(outcome.ok);
        ASSERT_TRUE(outcome.unfinished);
        EXPECT_EQ(outcome.unfinished->error, error);
        ASSERT_EQ(outcome.unfinished->pending.size(), 1u);
        EXPECT_EQ(outcome.unfinished->pending[0].file, set.dir / "new.spf");
        EXPECT_EQ(outcome.unfinished->pending[0].holds, NotRestoredFile::Holds::Unknown);
        EXPECT_FALSE(set.NoRecordLeft());
        EXPECT_TRUE(FinishCutShortFileSets(set.records).empty());
        EXPECT_EQ(Entries(set.dir), FileSetScenario::kBefore);
        EXPECT_TRUE(set.NoRecordLeft());
    }
}

// A roll-back that cannot read a file it put in place (so that it cannot tell whether the file
// still holds the set's bytes) keeps that file's old bytes under their kept name, with the record
// that gives it, and tells the file as not known with where its old bytes are; every other file
// is put back, and the next start puts that one back too. Without it, the kept name went with the
// set, and a.spf's old bytes were lost.
TEST(FileSetWrite, ARollBackThatCannotReadAFileKeepsItsOldBytes) {
    for (const Call failing : {Call::Open, Call::Read}) {
        SCOPED_TRACE(failing == Call::Open ? "its open fails" : "its read fails");
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        set.Make();
        FileSetScenario::Outcome outcome;
        {
            test::FailingRename rename("c.MPF");
            bool rollingBack = false, opened = false;
            test::DiskCallWatch watch(
                [&](Call call, const char* path) {
                    rollingBack =
                        rollingBack || (call == Call::Rename && path &&
                                        fs::path(path).filename().string().starts_with(".c.MPF."));
                    if (call == Call::Open) opened = path && fs::path(path) == set.dir / "a.spf";
                    return rollingBack && call == failing && opened ? EIO : 0;
                },
                true);
            outcome = set.Report();
        }
        EXPECT_FALSE(outcome.ok);
        ASSERT_TRUE(outcome.unfinished);
        EXPECT_EQ(outcome.unfinished->error, EIO);
        ASSERT_EQ(outcome.unfinished->pending.size(), 1u);
        const NotRestoredFile& a = outcome.unfinished->pending[0];
        EXPECT_EQ(a.file, set.dir / "a.spf");
        EXPECT_EQ(a.holds, NotRestoredFile::Holds::Unknown);
        EXPECT_EQ(test::ReadFile(a.kept), "A0");
        EXPECT_NE(test::ReadFile(OnlyRecord(set.records)).find(a.kept.string()), std::string::npos);
        EXPECT_TRUE(FinishCutShortFileSets(set.records).empty());
        EXPECT_EQ(Entries(set.dir), FileSetScenario::kBefore);
        EXPECT_TRUE(set.NoRecordLeft());
    }
}

// A set whose record cannot be made or written (the record folder a plain file, a record that
// cannot be made there, a full disk under it) is refused before it makes a file, naming the
// record folder and the cause; nothing changes and nothing is left. Before, it ran without a
// record: killed in its renames, it left a mixed program and hidden files no start would find.
TEST(FileSetWrite, ASetWhoseRecordCannotBeMadeIsRefused) {
    struct Case {
        const char* what;
        std::optional<Call> failing;  // the record's first call of this kind fails with error
        int error;
    };
    const Case cases[] = {
        {"the record folder is a plain file", std::nullopt, ENOTDIR},
        {"no record can be made there", Call::Create, EACCES},
        {"no room for the record", Call::Write, ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        set.Make();
        if (!c.failing) {
            fs::remove_all(set.records);
            test::WriteFile(set.records, "NOT A FOLDER");
        }
        FileSetScenario::Outcome outcome;
        {
            std::optional<test::FailAtDiskCall> fail;
            if (c.failing) fail.emplace(*c.failing, 1, c.error);
            SetFileSetRecordFolder(set.records);
            FileSetWrite files;
            EXPECT_FALSE(files.Stage(set.dir / "a.spf", "A1"));
            EXPECT_FALSE(files.Commit());
            EXPECT_TRUE(files.RecordFailed());
            EXPECT_EQ(files.Failed(), set.records);
            EXPECT_EQ(files.FailedError(), c.error);
            SetFileSetRecordFolder({});
        }
        EXPECT_EQ(Entries(set.dir), FileSetScenario::kBefore);
        if (c.failing) {
            EXPECT_TRUE(set.NoRecordLeft());
        }
    }
}

// A set dropped before its commit (its caller stopped once the copies were staged) removes its
// files before its record, and a crash at any of those calls leaves a record that names what is
// left, which the next start removes. Before, the record went first: killed at the removal of a
// staged file, the set left it hidden for good.
TEST(FileSetWrite, ASetDroppedBeforeItsCommitLeavesNothingHidden) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    for (int call = 1;; ++call) {
        SCOPED_TRACE(call);
        set.Make();
        const bool killed = test::KilledInChild([&] {
            SetFileSetRecordFolder(set.records);
            std::optional<FileSetWrite> files(std::in_place);
            files->StageCopy(set.dir / "b.bak", "A0");
            files->Stage(set.dir / "a.spf", "A1");
            test::KillAtDiskCall crash(call);
            files.reset();
        });
        const FinishedFileSets finished = FinishCutShortFileSets(set.records);
        EXPECT_EQ(Entries(set.dir), FileSetScenario::kBefore);
        EXPECT_TRUE(set.NoRecordLeft());
        EXPECT_TRUE(finished.empty());
        if (!killed) break;
    }
}

// A set that only removes files, killed at each of its disk calls (also right after it recorded
// the name that keeps a file's old bytes), ends at the next start: its record goes, each file is
// there with its bytes or gone, and nothing hidden is left.
TEST(FileSetWrite, ASetThatOnlyRemovesFilesEndsAtTheNextStart) {
    test::TempDir tmp;
    const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
    for (int call = 1;; ++call) {
        SCOPED_TRACE(call);
        fs::remove_all(dir);
        fs::remove_all(records);
        fs::create_directories(records);
        test::WriteFile(dir / "stale.spf", "S0");
        test::WriteFile(dir / "keep.spf", "K0");
        const bool killed = test::KilledInChild([&] {
            SetFileSetRecordFolder(records);
            test::KillAtDiskCall crash(call);
            FileSetWrite files;
            files.StageRemoval(dir / "stale.spf",
                               [](const std::string* b) { return b && *b == "S0"; });
            files.Commit();
        });
        const FinishedFileSets finished = FinishCutShortFileSets(records);
        EXPECT_TRUE(finished.empty());
        EXPECT_EQ(Entries(records), (test::FolderMap{{".lock", ""}}));
        const test::FolderMap left = Entries(dir);
        EXPECT_TRUE(left == (test::FolderMap{{"keep.spf", "K0"}, {"stale.spf", "S0"}}) ||
                    left == (test::FolderMap{{"keep.spf", "K0"}}))
            << left.size() << " names";
        if (!killed) {
            EXPECT_EQ(left, (test::FolderMap{{"keep.spf", "K0"}}));
            break;
        }
    }
}

// A stale file that the set cannot remove (the removal fails) or cannot read (so that it cannot
// tell that the file still holds the bytes it kept) stays, named ("not removed yet"), while every
// other file is in place; its kept name stays with the record, which proves it the set's, and the
// next start removes it, leaving nothing hidden. Before, the set removed that kept name at once:
// the next start took the set for finished and the stale file stayed for good; a failed read
// skipped the removal with no word, and the set reported success.
TEST(FileSetWrite, AStaleFileThatCannotBeRemovedOrReadStaysNamedAndGoesLater) {
    struct Case {
        const char* what;
        Call call;
        int error;
    };
    const Case cases[] = {
        {"its removal fails", Call::Unlink, EIO},
        {"its removal is refused", Call::Unlink, EACCES},
        {"its disk is read-only", Call::Unlink, EROFS},
        {"it cannot be opened", Call::Open, EIO},
        {"it cannot be read", Call::Read, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        set.Make();
        FileSetScenario::Outcome outcome;
        {
            bool opened = false;  // the stale file's open, where its read fails
            test::DiskCallWatch watch(
                [&](Call call, const char* path) {
                    const bool stale = path && std::string_view(path).ends_with("/stale.spf");
                    if (call == Call::Open) opened = stale;
                    if (call != c.call) return 0;
                    return stale || (call == Call::Read && opened) ? c.error : 0;
                },
                true);
            outcome = set.Report();
        }
        EXPECT_TRUE(outcome.ok);
        ASSERT_TRUE(outcome.unfinished);
        EXPECT_EQ(outcome.unfinished->error, c.error);
        ASSERT_EQ(outcome.unfinished->pending.size(), 1u);
        EXPECT_EQ(outcome.unfinished->pending[0].file, set.dir / "stale.spf");
        EXPECT_EQ(outcome.unfinished->pending[0].holds, NotRestoredFile::Holds::Leftover);
        EXPECT_FALSE(set.NoRecordLeft());
        EXPECT_EQ(test::ReadFile(set.dir / "stale.spf"), "S0");
        const FinishedFileSets finished = FinishCutShortFileSets(set.records);
        EXPECT_TRUE(finished.empty());
        EXPECT_EQ(Entries(set.dir), FileSetScenario::kAfter);
        EXPECT_TRUE(set.NoRecordLeft());
    }
}

// A set dropped before its commit whose staged file cannot be removed keeps its record, which
// names that file, and the next start removes it. Before, the record went with the set, and the
// staged file stayed hidden for good.
TEST(FileSetWrite, ASetDroppedWhoseStagedFileCannotBeRemovedKeepsItsRecord) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    set.Make();
    {
        SetFileSetRecordFolder(set.records);
        test::FailAtDiskCall failing(Call::Unlink, 1, EIO);
        FileSetWrite files;
        files.StageCopy(set.dir / "b.bak", "A0");
        files.Stage(set.dir / "a.spf", "A1");
    }
    SetFileSetRecordFolder({});
    EXPECT_FALSE(set.NoRecordLeft());
    EXPECT_NE(Entries(set.dir), FileSetScenario::kBefore);  // the staged file that stayed
    const FinishedFileSets finished = FinishCutShortFileSets(set.records);
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(Entries(set.dir), FileSetScenario::kBefore);
    EXPECT_TRUE(set.NoRecordLeft());
}

// A set refused before its renames whose mark of that (its X line) cannot be written (the disk of
// the records full, or failing) removes none of its names: dropped before its commit, its staged
// files stay, and refused at its commit (a file changed meanwhile), its kept names too, all with
// its record, which gives each of them and says why; the next start removes them, leaving every
// file as it was and no record. Without the mark, a record whose names were gone would wait for
// them for ever, and could not be told from one whose stick is out.
TEST(FileSetWrite, ASetRefusedWhoseMarkCannotBeWrittenKeepsItsNamesWithItsRecord) {
    for (bool atCommit : {false, true}) {
        SCOPED_TRACE(atCommit ? "refused at its commit" : "dropped before its commit");
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        set.Make();
        std::optional<UnfinishedFileSet> unfinished;
        {
            test::FailingRecordLine failing('X', ENOSPC);
            SetFileSetRecordFolder(set.records);
            FileSetWrite files;
            files.StageCopy(set.dir / "b.bak", "A0");
            files.Stage(set.dir / "a.spf", "A1",
                        [](const std::string* b) { return b && *b == "CHANGED"; });
            if (atCommit) {
                EXPECT_FALSE(files.Commit());
                EXPECT_EQ(failing.Failed(), 1);
            }
            unfinished = files.Unfinished();
            SetFileSetRecordFolder({});
        }
        const fs::path record = test::OnlyRecord(set.records);
        ASSERT_FALSE(record.empty());
        const std::string text = test::ReadFile(record);
        int hidden = 0;
        for (const auto& [name, bytes] : Entries(set.dir)) {
            if (FileSetScenario::OfTheSet(name)) continue;
            ++hidden;
            EXPECT_NE(text.find("/" + name + "\t"), std::string::npos) << name;
        }
        // The staged files, and b.bak's kept name (a.spf changed: its old bytes were not kept).
        EXPECT_EQ(hidden, atCommit ? 3 : 2);
        if (atCommit) {
            ASSERT_TRUE(unfinished);
            EXPECT_EQ(unfinished->error, ENOSPC);
            EXPECT_EQ(unfinished->failedAt, record);
        }
        EXPECT_TRUE(FinishCutShortFileSets(set.records).empty());
        EXPECT_EQ(Entries(set.dir), FileSetScenario::kBefore);
        EXPECT_TRUE(set.NoRecordLeft());
    }
}

// A set never makes a name whose line its record could not take: once a write fails (the record's
// disk full), no staged file, kept link or kept copy is made after it. Such a name would be in no
// record if the process then ended.
TEST(FileSetWrite, NoNameIsMadeWhoseLineCouldNotBeWritten) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    for (int n = 1;; ++n) {
        SCOPED_TRACE("write " + std::to_string(n) + " fails");
        set.Make();
        int writes = 0;
        bool failed = false;
        std::vector<std::string> madeAfter;
        {
            test::DiskCallWatch watch([&](Call call, const char* path) {
                if (failed && (call == Call::Create || call == Call::Link))
                    madeAfter.push_back(path ? path : "");
                if (call != Call::Write || ++writes != n) return 0;
                failed = true;
                return ENOSPC;
            });
            set.Run();
        }
        EXPECT_TRUE(madeAfter.empty()) << madeAfter.front();
        if (!failed) break;
        FinishCutShortFileSets(set.records);
        const test::FolderMap left = Entries(set.dir);
        EXPECT_TRUE(left == FileSetScenario::kBefore || left == FileSetScenario::kAfter);
        EXPECT_TRUE(set.NoRecordLeft());
    }
}
