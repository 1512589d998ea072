// Tests of the finishing of sets of files that a crash cut short, by their records.
#include "platform/FileSetRecord.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CrashInChild.h"
#include "DiskCallStandIns.h"
#include "FatStick.h"
#include "FileSetScenario.h"
#include "PulledStick.h"
#include "StickOut.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "platform/ContentHash.h"
#include "platform/FileSetRecordFormat.h"

using namespace platform;
namespace fs = std::filesystem;
using test::Entries;
using test::FileSetScenario;
using test::FolderMap;
using test::OnlyRecord;
using Call = test::DiskCallWatch::Call;

namespace {

// The set killed after `renames` of its four renames.
void CutShort(const FileSetScenario& set, int renames) {
    set.Make();
    ASSERT_TRUE(test::KilledInChild([&] {
        test::KillAfterRenames crash(renames);
        set.Run();
    }));
}

// The set killed right after it made its first staged file, before a byte of it was written:
// its record's last line names that file.
void KilledOnceItsFirstStagedFileIsMade(const FileSetScenario& set) {
    set.Make();
    ASSERT_TRUE(test::KilledInChild([&] {
        bool made = false;
        test::DiskCallWatch crash([&](Call call, const char* path) {
            if (made && call == Call::Write) ::raise(SIGKILL);
            made = made || (call == Call::Create && !std::string_view(path).ends_with(".rec"));
            return 0;
        });
        set.Run();
    }));
}

// Another program writes the file anew in its place (as many editors and transfer tools do), or
// puts a new file in its place.
void WrittenInPlace(const fs::path& file, const std::string& bytes) {
    test::WriteFile(file, bytes);
}
void Replaced(const fs::path& file, const std::string& bytes) {
    test::WriteFile(file.parent_path() / "replacement.tmp", bytes);
    fs::rename(file.parent_path() / "replacement.tmp", file);
}

// The set's record finished while the n-th disk call of kind fails with error; false where the
// finishing makes fewer such calls.
bool FinishedWithAFailingCall(const FileSetScenario& set, Call kind, int n, int error,
                              FinishedFileSets& finished) {
    test::FailAtDiskCall fail(kind, n, error);
    finished = FinishCutShortFileSets(set.records);
    return fail.Failed() > 0;
}

// The finishing of the set killed at each of its disk calls in turn, each time from its folder and
// records as they are now; then sees what each kill left. (Not killed, it ended and told the user
// itself, as other tests show.)
void EachKilledFinishing(const FileSetScenario& set, const std::function<void()>& then) {
    const test::SavedFolder files(set.dir), records(set.records);
    for (int call = 1;; ++call) {
        SCOPED_TRACE("finishing killed at call " + std::to_string(call));
        files.Restore();
        records.Restore();
        const bool killed = test::KilledInChild([&] {
            test::KillAtDiskCall crash(call);
            FinishCutShortFileSets(set.records);
        });
        if (!killed) return;
        then();
    }
}

// The text with its byte at changed, as a disk error or a stray edit leaves it.
std::string WithByteChanged(std::string text, size_t at) {
    text[at] = text[at] == '\n' ? 'X' : char(text[at] ^ 0x01);
    return text;
}

// Where the second to last line of a text begins.
size_t LastTwoLines(const std::string& text) {
    return text.rfind('\n', text.rfind('\n', text.size() - 2) - 1) + 1;
}

}  // namespace

// The record is the finishing's only evidence, and it may be damaged: a disk error, a torn write,
// a stray edit. For every cut of a small record, every change of one of its bytes, and each name
// in it replaced with the name of another file (beside the set's files, or in another folder),
// the finishing touches no file the set did not make: the other files keep their bytes, each file
// of the set holds its old or its new bytes, and no old bytes are lost; the record goes, and the
// user is told of every name it leaves (old bytes it could not put back are in sight beside their
// file). Before, a staged name replaced by notes.txt deleted it, even from another folder; a kept
// name so replaced moved it onto a file of the set; a lost line shifted the kept old bytes of
// later files onto earlier ones, deleting some; and a record left alone named nothing, its old
// bytes left in hidden files that no later start looked at.
TEST(FileSetRecord, AFinishingTouchesNoFileItsRecordDoesNotProve) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    CutShort(set, 2);  // b.bak and a.spf in place
    const fs::path notes = set.dir / "notes.txt", elsewhere = tmp.path() / "other" / "notes.txt";
    // Shorter than any file of the set: a file the set cut short while writing it is shorter too.
    test::WriteFile(notes, "N");
    test::WriteFile(elsewhere, "O");
    const test::SavedFolder saved(set.dir);
    const fs::path recordPath = OnlyRecord(set.records);
    const std::string record = test::ReadFile(recordPath);
    ASSERT_FALSE(record.empty());

    auto finishWith = [&](const std::string& damaged, const std::string& what) {
        SCOPED_TRACE(what);
        saved.Restore();
        test::WriteFile(recordPath, damaged);
        const FinishedFileSets finished = FinishCutShortFileSets(set.records);
        EXPECT_EQ(test::ReadFile(notes), "N");
        EXPECT_EQ(test::ReadFile(elsewhere), "O");
        const FolderMap files = Entries(set.dir);
        std::multiset<std::string> held;
        for (const auto& [name, bytes] : files) held.insert(bytes);
        for (const char* name : {"a.spf", "b.bak", "c.MPF", "new.spf", "stale.spf"}) {
            const auto at = files.find(name);
            const auto old = FileSetScenario::kBefore.find(name);
            const auto now = FileSetScenario::kAfter.find(name);
            if (at == files.end()) {
                EXPECT_TRUE(old == FileSetScenario::kBefore.end() ||
                            now == FileSetScenario::kAfter.end())
                    << name;
            } else {
                EXPECT_TRUE((old != FileSetScenario::kBefore.end() && at->second == old->second) ||
                            (now != FileSetScenario::kAfter.end() && at->second == now->second))
                    << name << " holds " << at->second;
            }
        }
        for (const auto& [name, bytes] : FileSetScenario::kBefore)
            EXPECT_TRUE(held.count(bytes)) << "the old bytes of " << name << " are lost";
        EXPECT_TRUE(set.NoRecordLeft());
        // Nothing hidden is left that no record names: the user is told of every name left. (A
        // record cut before its first entry names nothing at all.)
        if (std::count(damaged.begin(), damaged.end(), '\n') < 2) return;
        std::set<std::string> told = {"notes.txt"};
        test::AddTold(told, finished);
        set.ExpectEveryByteToldOf(told);
        // A message comes, unless the set ended whole (its record lost no more than its mark that
        // the renames began), leaving nothing to tell.
        const FolderMap own = set.OwnFiles();
        if (own != FileSetScenario::kBefore && own != FileSetScenario::kAfter) {
            EXPECT_FALSE(finished.empty());
        }
        // Each file that holds the save's text while another does not is named, with where its
        // old text is, as far as any line that proves itself tells (its staged line, the first
        // to name it, is whole).
        const bool allNew = std::all_of(
            FileSetScenario::kAfter.begin(), FileSetScenario::kAfter.end(),
            [&](const auto& f) { return files.count(f.first) && files.at(f.first) == f.second; });
        for (const auto& [name, bytes] : FileSetScenario::kAfter) {
            // Its line in the record, where the damage left it whole.
            const std::string target = "\t" + (set.dir / name).string() + "\t";
            const size_t line = record.find(target), end = record.find('\n', line);
            const bool lineLeft = damaged.find(record.substr(line - 3, end - line + 4)) == line - 3;
            if (!allNew && lineLeft && files.count(name) && files.at(name) == bytes &&
                FileSetScenario::kBefore.count(name) &&
                FileSetScenario::kBefore.at(name) != bytes) {
                EXPECT_TRUE(told.count(name)) << name << " holds the save's text, untold";
            }
        }
    };
    for (size_t n = 0; n < record.size(); ++n)
        finishWith(record.substr(0, n), "cut after " + std::to_string(n) + " bytes");
    for (size_t i = 0; i < record.size(); ++i)
        finishWith(WithByteChanged(record, i), "byte " + std::to_string(i) + " changed");
    // Every name the record holds, one at a time.
    const std::string folder = set.dir.string() + "/";
    for (size_t at = record.find(folder); at != std::string::npos;
         at = record.find(folder, at + 1)) {
        const size_t end = record.find('\t', at);
        for (const fs::path& other : {notes, elsewhere}) {
            std::string damaged = record;
            damaged.replace(at, end - at, other.string());
            finishWith(damaged, record.substr(at, end - at) + " named " + other.string());
        }
    }
}

// A record whose names are none of them on the disk waits: the folder of its files may be a
// stick's mount point, left empty while the stick is out, or not there at all, or holding another
// stick with the same program as it was before the save, or with a copy of its files as the crash
// left them (which hold the save's new bytes, but none of its hidden names); and so does a record
// cut short before
// its renames that made names of its own (right after its first kept link). Once the files are
// back, the set is finished. Before, the start finished the record against the empty folder, or
// took the other stick's files for the set's own, and deleted it: with the stick back, the set
// stayed mixed (or its staged files and kept link stayed), its old bytes in hidden files that no
// start removed, and no message came.
TEST(FileSetRecord, ARecordWaitsWhileItsNamesCannotBeFound) {
    enum class Mount { Empty, None, OtherStick, CopyOfItsFiles };
    struct Case {
        const char* what;
        bool beforeRenames;  // killed right after its first kept link, else after two renames
        Mount mount;
    };
    const Case cases[] = {
        {"an empty mount point", false, Mount::Empty},
        {"no folder", false, Mount::None},
        {"another stick with the program as before", false, Mount::OtherStick},
        {"another stick with a copy of its files as the crash left them", false,
         Mount::CopyOfItsFiles},
        {"cut short before its renames, an empty mount point", true, Mount::Empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        if (c.beforeRenames) {
            set.Make();
            ASSERT_TRUE(test::KilledInChild([&] {
                bool linked = false;
                test::DiskCallWatch crash([&](Call call, const char*) {
                    if (linked) ::raise(SIGKILL);
                    linked = call == Call::Link;
                    return 0;
                });
                set.Run();
            }));
        } else {
            CutShort(set, 2);
        }
        const test::FolderMap left = Entries(set.dir);
        const fs::path away = tmp.path() / "stick";
        fs::rename(set.dir, away);
        if (c.mount != Mount::None) fs::create_directory(set.dir);
        if (c.mount == Mount::OtherStick)
            for (const auto& [name, bytes] : FileSetScenario::kBefore)
                test::WriteFile(set.dir / name, bytes);
        if (c.mount == Mount::CopyOfItsFiles)
            for (const auto& [name, bytes] : left)
                if (name[0] != '.') test::WriteFile(set.dir / name, bytes);
        const test::FolderMap other = c.mount == Mount::None ? test::FolderMap{} : Entries(set.dir);
        const FinishedFileSets waiting = FinishCutShortFileSets(set.records);
        ASSERT_EQ(waiting.unfinished.size(), 1u);
        EXPECT_EQ(waiting.unfinished[0].away, std::vector<fs::path>{set.dir});
        EXPECT_EQ(waiting.unfinished[0].error, 0);
        EXPECT_EQ(waiting.undone + waiting.completed + waiting.leftAlone, 0u);
        EXPECT_FALSE(set.NoRecordLeft());
        if (c.mount != Mount::None) {
            EXPECT_EQ(Entries(set.dir), other);
        }
        fs::remove_all(set.dir);
        fs::rename(away, set.dir);
        EXPECT_EQ(Entries(set.dir), left);
        const FinishedFileSets finished = FinishCutShortFileSets(set.records);
        EXPECT_EQ(finished.undone, 1u);
        EXPECT_TRUE(finished.empty());
        EXPECT_EQ(Entries(set.dir), FileSetScenario::kBefore);
        EXPECT_TRUE(set.NoRecordLeft());
    }
}

// A file that another program wrote after the crash keeps the bytes it wrote, whichever way the set
// is finished: a stale file written in place or replaced after the last rename is not removed, a
// new file of the set written since is not removed, and a file the set had replaced, written
// since, keeps those bytes while its old ones stay beside it, named. Nothing else of the set's own
// is left. Before, the stale file written in place was removed with its kept link (its inode was
// still the kept one), and its new work was in no file.
TEST(FileSetRecord, AFileWrittenSinceTheCrashKeepsItsBytes) {
    const std::string kWork = "NEW WORK OF ANOTHER PROGRAM\r\nM99\r\n";
    struct Case {
        const char* what;
        int renames;  // of four before the crash
        const char* file;
        void (*write)(const fs::path&, const std::string&);
        const FolderMap& set;  // the set's files afterwards, but file
        bool named;            // its old bytes kept beside it, named
    };
    const Case cases[] = {
        {"a stale file written in place after the last rename", 4, "stale.spf", WrittenInPlace,
         FileSetScenario::kAfter, false},
        {"a stale file replaced after the last rename", 4, "stale.spf", Replaced,
         FileSetScenario::kAfter, false},
        {"a new file written in place after its rename", 3, "new.spf", WrittenInPlace,
         FileSetScenario::kBefore, false},
        {"a replaced file written in place after its rename", 2, "a.spf", WrittenInPlace,
         FileSetScenario::kBefore, true},
        {"a replaced file replaced after its rename", 2, "a.spf", Replaced,
         FileSetScenario::kBefore, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        CutShort(set, c.renames);
        c.write(set.dir / c.file, kWork);
        const FinishedFileSets finished = FinishCutShortFileSets(set.records);
        FolderMap files = Entries(set.dir);
        FolderMap expected = c.set;
        expected[c.file] = kWork;
        if (c.named) {
            ASSERT_EQ(finished.notRestored.size(), 1u);
            EXPECT_EQ(finished.notRestored[0].file, set.dir / c.file);
            const std::string kept = finished.notRestored[0].kept.filename().string();
            EXPECT_EQ(files[kept], FileSetScenario::kBefore.at(c.file));
            files.erase(kept);
        }
        EXPECT_EQ(files, expected);
        EXPECT_TRUE(finished.unproven.empty());
        EXPECT_TRUE(set.NoRecordLeft());
    }
}

// A record of the first version (no line hashes, no old bytes) proves nothing it could finish by:
// its files stay as they are, and the names it gives are named to the user. Its set had replaced
// a.spf, whose old bytes lie in its kept file.
TEST(FileSetRecord, ARecordOfTheFirstVersionTouchesNothing) {
    test::TempDir tmp;
    const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
    test::WriteFile(dir / "a.spf", "A1");
    test::WriteFile(dir / ".MorvAbC123.old", "A0");
    test::WriteFile(records / "set-Old123.rec",
                    "MORVALEN FILE SET 1\nS\t" + (dir / "a.spf").string() + "\t" +
                        (dir / ".a.spf.Xy12Zw").string() + "\t2\t1\nK\t0\t" +
                        (dir / ".MorvAbC123.old").string() + "\nC\n");
    const FolderMap before = Entries(dir);
    const FinishedFileSets finished = FinishCutShortFileSets(records);
    EXPECT_EQ(Entries(dir), before);
    EXPECT_EQ(finished.leftAlone, 1u);
    EXPECT_EQ(finished.leftUnproven, (std::vector<fs::path>{dir / ".MorvAbC123.old"}));
    EXPECT_TRUE(fs::is_empty(records) || Entries(records) == (FolderMap{{".lock", ""}}));
}

// The way a finishing takes is at the end of its record (written twice), and it may be damaged
// after the finishing went part way (a torn write, a disk error, a stray edit). For a finishing
// killed at each of its disk calls, then each byte of its record's last two lines changed and
// each cut into them,
// the next start loses no old bytes: it goes back where the disk shows every file's old bytes at
// hand, and deletes nothing where it cannot prove the way; what it leaves is named, nothing is
// left hidden, and the record goes. Before, a damaged B line after a finishing had put one file
// back read as a set cut short before its way; with no staged file left it went ahead, deleting
// the kept old bytes of the files not yet put back, and told nobody.
TEST(FileSetRecord, ADamagedWayLineLosesNoOldBytes) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    CutShort(set, 2);  // b.bak and a.spf in place: the finishing goes back
    EachKilledFinishing(set, [&] {
        const fs::path recordPath = OnlyRecord(set.records);
        if (recordPath.empty()) return;
        // The way is written twice: its two lines (or the last two the record has).
        const std::string record = test::ReadFile(recordPath);
        const size_t last = LastTwoLines(record);
        std::vector<std::pair<std::string, std::string>> damaged;
        for (size_t i = last; i < record.size(); ++i)
            damaged.emplace_back("byte " + std::to_string(i - last) + " changed",
                                 WithByteChanged(record, i));
        for (size_t n = last; n + 1 < record.size(); ++n)
            damaged.emplace_back("cut after " + std::to_string(n - last), record.substr(0, n));
        const test::SavedFolder killedFiles(set.dir);
        for (const auto& [what, text] : damaged) {
            SCOPED_TRACE(what);
            killedFiles.Restore();
            test::WriteFile(recordPath, text);
            std::set<std::string> told;
            const FinishedFileSets finished = FinishCutShortFileSets(set.records);
            test::AddTold(told, finished);
            set.ExpectEveryByteToldOf(told);
            if (set.NoRecordLeft()) continue;
            // Both lines of the way of a finishing that had ended lost (cut away, or run into one),
            // the record tells no way, and the folder holds none of its names: as well another
            // stick at the mount point. It waits, saying so; nothing is lost, nothing hidden.
            ASSERT_EQ(finished.unfinished.size(), 1u);
            EXPECT_EQ(finished.unfinished[0].away, std::vector<fs::path>{set.dir});
            EXPECT_EQ(Entries(set.dir), FileSetScenario::kBefore);
        }
    });
}

// A finishing whose disk call fails (a full disk, a failing one, a read-only one, a refusal), at
// each call of each kind in turn, and again at the next start, keeps its record and says which
// files are not finished and where their old bytes are; a later start on a sound disk finishes the
// set, all old where it was cut short in its renames (a file another program wrote since keeping
// those bytes, its old ones in sight), all new where every file was in place, or left as it is
// (and named) where its record cannot tell the way. At no point is a byte in a file the user is not
// told of, and the record goes only once the set is finished. Before, the record went whatever
// failed: the set stayed mixed for good, its old bytes in hidden files named once or never.
TEST(FileSetRecord, AFinishingThatMeetsAFailingCallKeepsItsRecord) {
    const test::FolderMap kLeftAlone = {
        {"a.spf", "A1"}, {"b.bak", "A0"}, {"c.MPF", "C0"}, {"stale.spf", "S0"}};
    const test::FolderMap kWrittenSince = {
        {"a.spf", "OTHER"}, {"b.bak", "B0"}, {"c.MPF", "C0"}, {"stale.spf", "S0"}};
    struct Case {
        const char* what;
        int renames;  // of four before the crash
        // The record cut before it told where c.MPF keeps its old bytes, and its C line: the way
        // cannot be proved.
        bool cutBeforeRenames;
        bool writtenSince;  // another program writes a.spf after the crash
        const test::FolderMap& end;
    };
    const Case cases[] = {
        {"going back", 2, false, false, FileSetScenario::kBefore},
        {"going back, a file written since", 2, false, true, kWrittenSince},
        {"going ahead", 4, false, false, FileSetScenario::kAfter},
        {"left as it is", 2, true, false, kLeftAlone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        CutShort(set, c.renames);
        if (c.cutBeforeRenames) {
            const fs::path record = OnlyRecord(set.records);
            const std::string text = test::ReadFile(record);
            test::WriteFile(record, text.substr(0, text.find("\nK\t3\t") + 1));
        }
        if (c.writtenSince) test::WriteFile(set.dir / "a.spf", "OTHER");
        const test::SavedFolder files(set.dir), records(set.records);
        for (int error : {ENOSPC, EIO, EROFS, EACCES})
            for (Call kind :
                 {Call::Rename, Call::Unlink, Call::Write, Call::SyncFile, Call::SyncFolder})
                for (int n = 1;; ++n) {
                    SCOPED_TRACE("call " + std::to_string(n) + " of kind " +
                                 std::to_string(int(kind)) + " fails with " +
                                 std::to_string(error));
                    files.Restore();
                    records.Restore();
                    std::set<std::string> told;
                    FinishedFileSets first;
                    if (!FinishedWithAFailingCall(set, kind, n, error, first)) break;
                    test::AddTold(told, first);
                    set.ExpectEveryByteToldOf(told);
                    // Unfinished, the record stays and says why; else the set is finished (its
                    // record, whose own removal may have failed, goes at the next start).
                    if (first.unfinished.empty()) {
                        EXPECT_EQ(set.OwnFiles(), c.end);
                    } else {
                        ASSERT_EQ(first.unfinished.size(), 1u);
                        EXPECT_EQ(first.unfinished[0].error, error);
                        EXPECT_FALSE(set.NoRecordLeft());
                        // The same failure at the next start: it goes on from its record as
                        // the first left it.
                        test::FailAtDiskCall fail(kind, n, error);
                        test::AddTold(told, FinishCutShortFileSets(set.records));
                        set.ExpectEveryByteToldOf(told);
                    }
                    // The next start, on a sound disk.
                    test::AddTold(told, FinishCutShortFileSets(set.records));
                    EXPECT_TRUE(set.NoRecordLeft());
                    EXPECT_EQ(set.OwnFiles(), c.end);
                    set.ExpectEveryByteToldOf(told);
                    // The old bytes of the file written since, in sight beside it.
                    if (c.writtenSince) {
                        EXPECT_EQ(test::ReadFile(set.dir / "a.spf.1.bak"), "A0");
                    }
                }
    }
}

// A file that another program replaced after the crash is named for what it holds now (its own
// bytes, a symbolic link, a folder, or nothing), and its old bytes are in sight beside it. Before,
// the message said it kept the save's new text whatever it held, and its old bytes stayed in a
// hidden file.
TEST(FileSetRecord, AFileChangedSinceTheCrashIsNamedForWhatItHolds) {
    using Holds = NotRestoredFile::Holds;
    struct Case {
        const char* what;
        void (*change)(const fs::path&);
        Holds holds;
    };
    const Case cases[] = {
        {"written by another program", [](const fs::path& f) { test::WriteFile(f, "OTHER"); },
         Holds::OtherBytes},
        {"now a link",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_symlink("c.MPF", f);
         },
         Holds::Link},
        {"now a folder",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
         },
         Holds::NotAFile},
        {"removed", [](const fs::path& f) { fs::remove(f); }, Holds::Gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        CutShort(set, 2);
        c.change(set.dir / "a.spf");
        const FinishedFileSets finished = FinishCutShortFileSets(set.records);
        ASSERT_EQ(finished.notRestored.size(), 1u);
        const NotRestoredFile& named = finished.notRestored[0];
        EXPECT_EQ(named.file, set.dir / "a.spf");
        EXPECT_EQ(named.kept, set.dir / "a.spf.1.bak");
        EXPECT_EQ(named.holds, c.holds);
        EXPECT_EQ(test::ReadFile(named.kept), "A0");
        EXPECT_TRUE(set.NoRecordLeft());
    }
}

// Only a record the program made itself may have files renamed or removed: a file of its own in
// the record folder, which nobody else may write. A record that others may write, one with a
// second name, one of another user, and a link to a file are left as they are, with the files
// they name, and told of: where the record is, what it is, and the files its save writes (of a
// link, which is not followed, none). Before, any file named like a record was taken, and a
// record whose lines prove themselves could have any file removed whose bytes it gave; then
// such a record was left in silence while its set stayed mixed, its old bytes hidden.
TEST(FileSetRecord, ARecordThatIsNotTheProgramsOwnIsLeftAlone) {
    struct Case {
        const char* what;
        void (*spoil)(const fs::path& record);
        bool asRoot;  // needs the super-user
    };
    const Case cases[] = {
        {"others may write it",
         [](const fs::path& r) {
             fs::permissions(r, fs::perms::others_write, fs::perm_options::add);
         },
         false},
        {"a second name", [](const fs::path& r) { fs::create_hard_link(r, r.parent_path() / "x"); },
         false},
        {"another user's",
         [](const fs::path& r) { ASSERT_EQ(::chown(r.c_str(), 65534, 65534), 0); }, true},
        {"a link to a record elsewhere",
         [](const fs::path& r) {
             fs::rename(r, r.parent_path().parent_path() / "elsewhere.rec");
             fs::create_symlink("../elsewhere.rec", r);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asRoot && ::geteuid() != 0) continue;
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        CutShort(set, 2);
        const fs::path record = OnlyRecord(set.records);
        c.spoil(record);
        const test::FolderMap files = Entries(set.dir), records = Entries(set.records);
        const FinishedFileSets finished = FinishCutShortFileSets(set.records);
        EXPECT_EQ(Entries(set.dir), files);
        EXPECT_EQ(Entries(set.records), records);
        EXPECT_TRUE(finished.unfinished.empty());
        ASSERT_EQ(finished.foreign.size(), 1u);
        const ForeignFileSetRecord& told = finished.foreign[0];
        EXPECT_EQ(told.record, record);
        const std::vector<fs::path> written = {set.dir / "b.bak", set.dir / "a.spf",
                                               set.dir / "new.spf", set.dir / "c.MPF",
                                               set.dir / "stale.spf"};
        EXPECT_EQ(told.files, told.link ? std::vector<fs::path>{} : written);
    }
}

namespace {

// Kills the process (as a crash would) right before it removes a record: whatever the work wrote
// into its record is there, and the record stays.
void KillAtRecordRemoval(const std::function<void()>& work) {
    ASSERT_TRUE(test::KilledInChild([&] {
        test::DiskCallWatch crash([](Call call, const char* path) {
            if (call == Call::Unlink && path && std::string_view(path).ends_with(".rec"))
                ::raise(SIGKILL);
            return 0;
        });
        work();
    }));
}

}  // namespace

// Every way a record ends with (the set's own U, D and X, a finishing's B and A) is written twice,
// so that one damaged or torn line never loses it. For each, the process killed right before the
// record goes, then each byte of its last two lines changed and its last line cut at each byte:
// the record still tells its way, and the next start ends the set there (all old or all
// new, nothing hidden, no message) and removes the record. Before, D was written once and not
// flushed, and a damaged first line of a way read as a damaged record: every start waited for the
// set's names, which were gone, and no save of its files was let through.
TEST(FileSetRecord, EachWayOutlivesOneDamagedLine) {
    struct Case {
        const char* what;
        char way;  // X: the set refused before its renames
        void (*make)(const FileSetScenario&);
        const FolderMap& end;
    };
    const FolderMap kChanged = [] {
        FolderMap changed = FileSetScenario::kBefore;
        changed["a.spf"] = "AX";
        return changed;
    }();
    const Case cases[] = {
        {"in place", 'D',
         [](const FileSetScenario& set) { KillAtRecordRemoval([&] { set.Run(); }); },
         FileSetScenario::kAfter},
        {"rolled back", 'U',
         [](const FileSetScenario& set) {
             KillAtRecordRemoval([&] {
                 test::FailingRename failing("c.MPF");
                 set.Run();
             });
         },
         FileSetScenario::kBefore},
        {"refused before its renames", 'X',
         [](const FileSetScenario& set) {
             test::WriteFile(set.dir / "a.spf", "AX");
             KillAtRecordRemoval([&] { set.Run(); });
         },
         kChanged},
        {"finished back", 'B',
         [](const FileSetScenario& set) {
             CutShort(set, 2);
             KillAtRecordRemoval([&] { FinishCutShortFileSets(set.records); });
         },
         FileSetScenario::kBefore},
        {"finished ahead", 'A',
         [](const FileSetScenario& set) {
             CutShort(set, 4);
             KillAtRecordRemoval([&] { FinishCutShortFileSets(set.records); });
         },
         FileSetScenario::kAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        set.Make();
        c.make(set);
        const fs::path recordPath = OnlyRecord(set.records);
        ASSERT_FALSE(recordPath.empty());
        const std::string record = test::ReadFile(recordPath);
        const std::string way = std::string(1, c.way) + "\t";
        const size_t last = LastTwoLines(record);
        ASSERT_TRUE(record.substr(last).starts_with(way)) << record.substr(last);
        const test::SavedFolder files(set.dir);
        std::vector<std::pair<std::string, std::string>> damaged;
        for (size_t i = last; i < record.size(); ++i)
            damaged.emplace_back("byte " + std::to_string(i - last) + " changed",
                                 WithByteChanged(record, i));
        // The last line lost, or cut short.
        for (size_t n = record.rfind('\n', record.size() - 2) + 1; n < record.size(); ++n)
            damaged.emplace_back("cut after " + std::to_string(n - last), record.substr(0, n));
        for (const auto& [what, text] : damaged) {
            SCOPED_TRACE(what);
            const std::optional<setrecord::Parsed> parsed = setrecord::Parse(text);
            ASSERT_TRUE(parsed);
            EXPECT_EQ(c.way == 'X' ? (parsed->abandoned ? 'X' : '-') : parsed->way, c.way);
            EXPECT_FALSE(parsed->damaged);
            files.Restore();
            test::WriteFile(recordPath, text);
            const FinishedFileSets finished = FinishCutShortFileSets(set.records);
            EXPECT_TRUE(set.NoRecordLeft());
            EXPECT_EQ(Entries(set.dir), c.end);
            EXPECT_TRUE(finished.empty());
        }
    }
}

// A start whose look at the disk fails (an open, a read, a stat, a lock, the disk of a folder,
// with EIO, EACCES or EROFS) or that cannot remove a name or the record itself, at each such call
// in turn, takes no failed call for an answer: every byte stays in a file the user is told of,
// (or the record that names them, where it could not be read itself),
// the record goes only once its set is finished (all old where it was cut short in its renames,
// all new where every file was in place), no set is said to be left as it is, and a plain start
// afterwards finishes the set with nothing hidden left. Before, a kept name or a staged file that
// could not be read was taken for one that is not the set's: the record went with the set mixed,
// and the message said the record could not tell how to finish it; a start that could not open
// the lock, the folder or a record said nothing.
TEST(FileSetRecord, AStartWhoseLookFailsFinishesNothingOnAGuess) {
    struct Case {
        const char* what;
        int renames;  // of four before the crash
        const FolderMap& end;
    };
    const Case cases[] = {
        {"cut short in its renames", 2, FileSetScenario::kBefore},
        {"cut short after its last rename", 4, FileSetScenario::kAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        CutShort(set, c.renames);
        const test::SavedFolder files(set.dir), records(set.records);
        for (Call kind : {Call::Open, Call::Read, Call::Stat, Call::Lock, Call::Disk, Call::Unlink})
            for (int error : {EIO, EACCES, EROFS})
                for (int n = 1;; ++n) {
                    SCOPED_TRACE("call " + std::to_string(n) + " of kind " +
                                 std::to_string(int(kind)) + " fails with " +
                                 std::to_string(error));
                    files.Restore();
                    records.Restore();
                    FinishedFileSets first;
                    if (!FinishedWithAFailingCall(set, kind, n, error, first)) break;
                    std::set<std::string> told;
                    test::AddTold(told, first);
                    // Where the record (or its folder) itself could not be read, the user is
                    // told of the record, which names the rest.
                    const bool recordUnread =
                        std::any_of(first.unfinished.begin(), first.unfinished.end(),
                                    [](const UnfinishedFileSet& u) { return u.unknownFiles; });
                    if (!recordUnread) set.ExpectEveryByteToldOf(told);
                    EXPECT_EQ(first.leftAlone, 0u);
                    if (set.NoRecordLeft()) {
                        EXPECT_EQ(set.OwnFiles(), c.end);
                    } else if (kind != Call::Unlink) {
                        // A record whose own removal failed is of a set that is finished.
                        ASSERT_FALSE(first.unfinished.empty());
                        EXPECT_NE(first.unfinished[0].error, 0);
                    }
                    test::AddTold(told, FinishCutShortFileSets(set.records));
                    EXPECT_TRUE(set.NoRecordLeft());
                    EXPECT_EQ(set.OwnFiles(), c.end);
                    set.ExpectEveryByteToldOf(told);
                }
    }
}

// A finishing that cannot examine a file (its stat fails: a failing disk, a refusal) never takes
// it for one that is gone: where a damaged record's later lines name a.spf, whose old bytes the
// finishing moves into sight, a.spf is told as not known (not as gone), with where its old bytes
// are now, and the record stays; a start on a sound disk then names every name the set leaves.
// Before, a.spf was told as no longer there.
TEST(FileSetRecord, AFileThatCannotBeExaminedIsNotTakenForGone) {
    for (int error : {EIO, EACCES}) {
        SCOPED_TRACE(error);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        CutShort(set, 2);
        const fs::path record = OnlyRecord(set.records);
        const std::string text = test::ReadFile(record);
        test::WriteFile(record, WithByteChanged(text, text.find("\nS\t") + 3));
        FinishedFileSets first;
        {
            test::DiskCallWatch failing(
                [&](Call call, const char* path) {
                    return call == Call::Stat && path && fs::path(path) == set.dir / "a.spf" ? error
                                                                                             : 0;
                },
                true);
            first = FinishCutShortFileSets(set.records);
        }
        ASSERT_EQ(first.unfinished.size(), 1u);
        EXPECT_EQ(first.unfinished[0].error, error);
        const auto& pending = first.unfinished[0].pending;
        const auto a = std::find_if(pending.begin(), pending.end(),
                                    [&](const auto& n) { return n.file == set.dir / "a.spf"; });
        ASSERT_NE(a, pending.end());
        EXPECT_EQ(a->holds, NotRestoredFile::Holds::Unknown);
        EXPECT_EQ(test::ReadFile(a->kept), "A0");
        EXPECT_FALSE(set.NoRecordLeft());
        std::set<std::string> told;
        test::AddTold(told, first);
        test::AddTold(told, FinishCutShortFileSets(set.records));
        EXPECT_TRUE(set.NoRecordLeft());
        set.ExpectEveryByteToldOf(told);
    }
}

// Old bytes in sight that an earlier finishing moved there (from kept names no line gives, or
// from kept names that only lines after a damaged one give), then failed, are named by the next
// finishing also where they cannot be looked at (their stat fails: a failing disk, a refusal):
// the record stays, and says where they are; a start on a sound disk then names every name the
// set leaves. Taken for gone, they would be named by no finishing that fails.
TEST(FileSetRecord, OldBytesInSightThatCannotBeLookedAtAreNamed) {
    struct Case {
        const char* what;
        std::string (*damage)(const std::string& record);
    };
    const Case cases[] = {
        {"kept names no line gives",
         [](const std::string& r) { return r.substr(0, r.find("\nK\t") + 1); }},
        {"kept names a damaged record's later lines give",
         [](const std::string& r) { return WithByteChanged(r, r.find("\nS\t") + 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        CutShort(set, 2);
        const fs::path record = OnlyRecord(set.records);
        test::WriteFile(record, c.damage(test::ReadFile(record)));
        std::set<std::string> told;
        {
            test::FailAtDiskCall failing(Call::Rename, 2, EIO);
            test::AddTold(told, FinishCutShortFileSets(set.records));
        }
        const std::optional<setrecord::Parsed> parsed =
            setrecord::Parse(test::ReadFile(OnlyRecord(set.records)));
        ASSERT_TRUE(parsed);
        std::set<fs::path> inSight(parsed->orphansInSight.begin(), parsed->orphansInSight.end());
        for (const setrecord::Entry& e : parsed->late)
            inSight.insert(e.inSight.begin(), e.inSight.end());
        ASSERT_FALSE(inSight.empty());
        FinishedFileSets unseen;
        {
            test::DiskCallWatch failing(
                [&](Call call, const char* path) {
                    return call == Call::Stat && path && inSight.count(path) ? EIO : 0;
                },
                true);
            unseen = FinishCutShortFileSets(set.records);
        }
        ASSERT_EQ(unseen.unfinished.size(), 1u);
        EXPECT_EQ(unseen.unfinished[0].error, EIO);
        std::set<fs::path> named;
        for (const NotRestoredFile& n : unseen.unfinished[0].pending)
            named.insert(n.kept.empty() ? n.file : n.kept);
        for (const fs::path& name : inSight)
            EXPECT_TRUE(named.count(name)) << name << " cannot be looked at, and is not named";
        test::AddTold(told, unseen);
        test::AddTold(told, FinishCutShortFileSets(set.records));
        EXPECT_TRUE(set.NoRecordLeft());
        set.ExpectEveryByteToldOf(told);
    }
}

// A record is ended at the user's word only where no set or finishing holds it: while its lock is
// held (by another open of it in this process, or by another process: a save that runs, or the
// finishing of another instance), it stays, and the answer says why; once free, it goes. One that
// others may write is not this program's to end. Without the lock, a record was ended under the
// set that was still writing it.
TEST(FileSetRecord, ARecordHeldByASetOrAFinishingIsNotEnded) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    CutShort(set, 2);
    const fs::path record = OnlyRecord(set.records);
    const std::string text = test::ReadFile(record);
    {
        // Another open of the record, locked.
        const int fd = ::open(record.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        errno = 0;
        EXPECT_FALSE(EndFileSetRecord(record));
        EXPECT_EQ(errno, EWOULDBLOCK);
        ::close(fd);
    }
    {
        // Another process that holds its lock until told to let it go.
        int locked[2], release[2];
        ASSERT_EQ(::pipe(locked), 0);
        ASSERT_EQ(::pipe(release), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::open(record.c_str(), O_RDONLY);
            char byte = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'L' : 'F';
            (void)!::write(locked[1], &byte, 1);
            (void)!::read(release[0], &byte, 1);
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(locked[0], &byte, 1), 1);
        ASSERT_EQ(byte, 'L');
        EXPECT_FALSE(EndFileSetRecord(record));
        EXPECT_EQ(test::ReadFile(record), text);
        ASSERT_EQ(::write(release[1], "x", 1), 1);
        ::waitpid(child, nullptr, 0);
        for (int f : {locked[0], locked[1], release[0], release[1]}) ::close(f);
    }
    // One others may write.
    fs::permissions(record, fs::perms::others_write, fs::perm_options::add);
    errno = 0;
    EXPECT_FALSE(EndFileSetRecord(record));
    EXPECT_EQ(errno, EPERM);
    fs::permissions(record, fs::perms::others_write, fs::perm_options::remove);
    EXPECT_EQ(test::ReadFile(record), text);
    EXPECT_TRUE(EndFileSetRecord(record));
    EXPECT_TRUE(set.NoRecordLeft());
}

// Old bytes that a finishing moves into sight go to a name where nothing stands, and never take the
// place of a file made there meanwhile (between the look and the move): that file keeps its bytes,
// and the old ones go to the next free name, which is named. Before, the move was a rename that
// replaced whatever another program had put there in the window of one flush of the record.
TEST(FileSetRecord, ANameInSightReplacesNoFileThatStandsThere) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    CutShort(set, 2);
    test::WriteFile(set.dir / "a.spf", "OTHER");  // written since: its old bytes go in sight
    FinishedFileSets finished;
    {
        test::DiskCallWatch watch([&](Call call, const char* path) {
            if (call == Call::Rename && path && std::string_view(path).ends_with(".old") &&
                !fs::exists(set.dir / "a.spf.1.bak"))
                test::WriteFile(set.dir / "a.spf.1.bak", "MADE MEANWHILE");
            return 0;
        });
        finished = FinishCutShortFileSets(set.records);
    }
    EXPECT_EQ(test::ReadFile(set.dir / "a.spf.1.bak"), "MADE MEANWHILE");
    ASSERT_EQ(finished.notRestored.size(), 1u);
    EXPECT_EQ(finished.notRestored[0].kept, set.dir / "a.spf.2.bak");
    EXPECT_EQ(test::ReadFile(set.dir / "a.spf.2.bak"), "A0");
    EXPECT_TRUE(set.NoRecordLeft());
}

// Old bytes go into sight only once the line that records their name in sight is written: the V
// line of a file's kept old bytes (files written since the crash, or kept names that only lines
// after a damaged one give), the O line of kept old bytes that no line gives any more. Where such
// a line cannot be written (the disk of the records full: nothing of it, or its first bytes, and
// maybe room again by the next line), those old bytes stay under their hidden name, which the
// record gives; every name in sight is one that a line of the record gives, and the record stays;
// the next start names them all. Before, a line written after one cut short ran into it, and the
// old bytes it moved into sight were at a name no line gave: the next start named them nowhere.
TEST(FileSetRecord, OldBytesGoIntoSightOnlyOnceTheirLineIsWritten) {
    struct Case {
        const char* what;
        char line;
        void (*make)(const FileSetScenario&);
    };
    const Case cases[] = {
        {"files written since", 'V',
         [](const FileSetScenario& set) {
             test::WriteFile(set.dir / "a.spf", "OTHER A");
             test::WriteFile(set.dir / "b.bak", "OTHER B");
         }},
        {"kept names a damaged record's later lines give", 'V',
         [](const FileSetScenario& set) {
             const fs::path record = OnlyRecord(set.records);
             const std::string text = test::ReadFile(record);
             test::WriteFile(record, WithByteChanged(text, text.find("\nS\t") + 3));
         }},
        {"kept names no line gives", 'O',
         [](const FileSetScenario& set) {
             const fs::path record = OnlyRecord(set.records);
             const std::string text = test::ReadFile(record);
             test::WriteFile(record, text.substr(0, text.find("\nK\t") + 1));
         }},
    };
    struct Failure {
        const char* what;
        size_t partial;
        bool once;
    };
    const Failure failures[] = {
        {"every such line fails", 0, false},
        {"every such line is cut short", 5, false},
        {"the first is cut short, the next written", 5, true},
    };
    for (const Case& c : cases)
        for (const Failure& f : failures) {
            SCOPED_TRACE(std::string(c.what) + ", " + f.what);
            test::TempDir tmp;
            const FileSetScenario set(tmp.path());
            CutShort(set, 2);
            c.make(set);
            FinishedFileSets first;
            {
                test::FailingRecordLine failing(c.line, ENOSPC, f.partial, f.once);
                first = FinishCutShortFileSets(set.records);
                EXPECT_GT(failing.Failed(), 0);
            }
            ASSERT_EQ(first.unfinished.size(), 1u);
            EXPECT_EQ(first.unfinished[0].error, ENOSPC);
            const std::optional<setrecord::Parsed> record =
                setrecord::Parse(test::ReadFile(OnlyRecord(set.records)));
            ASSERT_TRUE(record);
            std::set<fs::path> given(record->orphansInSight.begin(), record->orphansInSight.end());
            for (const auto* entries : {&record->entries, &record->late})
                for (const setrecord::Entry& e : *entries)
                    given.insert(e.inSight.begin(), e.inSight.end());
            for (const auto& [name, bytes] : Entries(set.dir))
                if (!FileSetScenario::OfTheSet(name) && name[0] != '.') {
                    EXPECT_TRUE(given.count(set.dir / name))
                        << name << " is in sight, no line gives it";
                }
            std::set<std::string> told = {"a.spf", "b.bak"};
            test::AddTold(told, first);
            test::AddTold(told, FinishCutShortFileSets(set.records));
            EXPECT_TRUE(set.NoRecordLeft());
            set.ExpectEveryByteToldOf(told);
            for (const auto& [name, bytes] : Entries(set.dir))
                if (bytes == "A0" || bytes == "B0") {
                    EXPECT_TRUE(FileSetScenario::OfTheSet(name) || told.count(name)) << name;
                }
        }
}

// A record line that a full disk cut short, and that cannot be taken off again (the cut of the
// record fails as well), leaves the record taking no more lines: a line written after it would
// run into it, proving nothing, and the old bytes it names would be in sight at a name no line
// gives. The finishing moves no more old bytes into sight, its record ends with the part of the
// line that was written and stays, and the next start on a sound disk names every name the set
// leaves.
TEST(FileSetRecord, ARecordWhoseCutLineCannotBeTakenOffTakesNoMoreLines) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    CutShort(set, 2);
    test::WriteFile(set.dir / "a.spf", "OTHER A");
    test::WriteFile(set.dir / "b.bak", "OTHER B");
    FinishedFileSets first;
    {
        test::FailingRecordLine full('V', ENOSPC, 5, true);
        test::DiskCallWatch noCut([&](Call call, const char*) {
            return call == Call::Truncate && full.Failed() > 0 ? EIO : 0;
        });
        first = FinishCutShortFileSets(set.records);
        EXPECT_EQ(full.Failed(), 1);
    }
    ASSERT_EQ(first.unfinished.size(), 1u);
    EXPECT_EQ(first.unfinished[0].error, ENOSPC);
    const std::string text = test::ReadFile(OnlyRecord(set.records));
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "V\t1\t/");
    for (const auto& [name, bytes] : Entries(set.dir))
        EXPECT_TRUE(FileSetScenario::OfTheSet(name) || name[0] == '.') << name << " is in sight";
    std::set<std::string> told = {"a.spf", "b.bak"};
    test::AddTold(told, first);
    test::AddTold(told, FinishCutShortFileSets(set.records));
    EXPECT_TRUE(set.NoRecordLeft());
    set.ExpectEveryByteToldOf(told);
}

// A finishing killed at each of its disk calls, where a file was written since the crash (its old
// bytes go into sight), then finished by the next start: every byte is in a file the user is
// told of, also the old bytes moved into sight right before the kill, since their name is in the
// record before the move. Before such a name was recorded, a kill right after the move left old
// bytes in a file nobody named.
TEST(FileSetRecord, OldBytesMovedIntoSightAreNamedAfterACrash) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    CutShort(set, 2);
    test::WriteFile(set.dir / "a.spf", "OTHER");
    EachKilledFinishing(set, [&] {
        std::set<std::string> told = {"a.spf"};
        test::AddTold(told, FinishCutShortFileSets(set.records));
        EXPECT_TRUE(set.NoRecordLeft());
        const FolderMap left = Entries(set.dir);
        bool oldBytesTold = false;
        for (const auto& [name, bytes] : left)
            oldBytesTold = oldBytesTold || (bytes == "A0" && told.count(name));
        EXPECT_TRUE(oldBytesTold) << "the old bytes of a.spf are in no file the user is told of";
        for (const auto& [name, bytes] : left)
            EXPECT_TRUE(FileSetScenario::OfTheSet(name) || told.count(name)) << name;
    });
}

// A record whose last line was torn by a crash after its way was taken: the next finishing puts
// its lines (old bytes moved into sight) after the sound ones, never after the torn part, so that
// a crash before the record goes leaves them readable and the start after names those bytes.
// Before, a line added after the torn one was read as part of it: the record read as damaged, and
// the old bytes in sight were named by nobody.
TEST(FileSetRecord, LinesAfterATornLineAreNotLost) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    CutShort(set, 2);
    test::WriteFile(set.dir / "a.spf", "OTHER");  // its old bytes go in sight
    // A finishing killed once it took its way back (its first write), as it writes its next
    // line, which the crash tears.
    ASSERT_TRUE(test::KilledInChild([&] {
        int writes = 0;
        test::DiskCallWatch crash([&](Call call, const char*) {
            if (call == Call::Write && ++writes == 2) ::raise(SIGKILL);
            return 0;
        });
        FinishCutShortFileSets(set.records);
    }));
    const fs::path record = OnlyRecord(set.records);
    test::WriteFile(record, test::ReadFile(record) + "V\t1\t" + set.dir.string());
    KillAtRecordRemoval([&] { FinishCutShortFileSets(set.records); });
    std::set<std::string> told;
    test::AddTold(told, FinishCutShortFileSets(set.records));
    EXPECT_TRUE(told.count("a.spf.1.bak"));
    EXPECT_EQ(test::ReadFile(set.dir / "a.spf.1.bak"), "A0");
    EXPECT_TRUE(set.NoRecordLeft());
}

// A finishing whose way cannot be written into its record (the disk of the records is full, or
// failing) does not go on without it: no file of the set changes, the record stays as it was, and
// the user is told why, with the record's name. Without the way, a crash in the finishing could be
// taken up again another way.
TEST(FileSetRecord, AFinishingWhoseWayCannotBeWrittenChangesNothing) {
    for (int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(error);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        CutShort(set, 2);
        const FolderMap files = Entries(set.dir), records = Entries(set.records);
        FinishedFileSets finished;
        {
            test::FailAtDiskCall full(Call::Write, 1, error);
            finished = FinishCutShortFileSets(set.records);
        }
        EXPECT_EQ(Entries(set.dir), files);
        EXPECT_EQ(Entries(set.records), records);
        ASSERT_EQ(finished.unfinished.size(), 1u);
        EXPECT_EQ(finished.unfinished[0].error, error);
        EXPECT_EQ(finished.unfinished[0].failedAt, OnlyRecord(set.records));
        EXPECT_EQ(finished.undone + finished.completed + finished.leftAlone, 0u);
    }
}

// A finishing that took its way ahead (every file held its new bytes) goes on ahead only while no
// file is put back: where one holds its old bytes again (put back by hand from its copy), the set
// is left as it is, and every file that holds the save's text is named with where its old text is
// now. Before, the way ahead was taken whatever the disk showed: the set stayed mixed, with its old
// bytes removed, and nothing was said.
TEST(FileSetRecord, AWayAheadHoldsOnlyWhileNoFileIsPutBack) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    CutShort(set, 4);  // every file in place, the stale file and the kept names still there
    const fs::path record = OnlyRecord(set.records);
    std::string text = test::ReadFile(record);
    text += setrecord::Line({"A"}) + setrecord::Line({"A"});
    test::WriteFile(record, text);
    test::WriteFile(set.dir / "a.spf", "A0");  // put back by hand
    const FinishedFileSets finished = FinishCutShortFileSets(set.records);
    EXPECT_EQ(finished.completed, 0u);
    EXPECT_EQ(finished.leftAlone, 1u);
    EXPECT_EQ(test::ReadFile(set.dir / "a.spf"), "A0");
    EXPECT_EQ(test::ReadFile(set.dir / "c.MPF"), "C1");
    std::set<std::string> told;
    test::AddTold(told, finished);
    EXPECT_TRUE(told.count("c.MPF") && told.count("c.MPF.1.bak"));
    EXPECT_EQ(test::ReadFile(set.dir / "c.MPF.1.bak"), "C0");
    set.ExpectEveryByteToldOf(told);
    EXPECT_TRUE(set.NoRecordLeft());
}

// A record left as it is (its way Z) whose finishing ended but could not remove the record itself
// ends at the next start, though none of its names is found any more (the user took away the old
// bytes it named): nothing is left to do. Before that rule, such a record waited for ever for its
// names, and its files could not be saved over.
TEST(FileSetRecord, ARecordLeftAloneWhoseNamesAreGoneEnds) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    CutShort(set, 0);  // killed at its first rename: no file changed
    const fs::path record = OnlyRecord(set.records);
    // Its last kept line damaged: left alone.
    const std::string text = test::ReadFile(record);
    test::WriteFile(record, WithByteChanged(text, text.rfind("\nK\t") + 5));
    FinishedFileSets first;
    {
        // The finishing's last call removes the record.
        int unlinks = 0;
        test::DiskCallWatch watch([&](Call call, const char* path) {
            return call == Call::Unlink && std::string_view(path) == record.string() &&
                           ++unlinks == 1
                       ? EIO
                       : 0;
        });
        first = FinishCutShortFileSets(set.records);
    }
    ASSERT_FALSE(set.NoRecordLeft());
    EXPECT_EQ(first.leftAlone, 1u);
    // The user, told of the old bytes in sight, takes them away.
    for (const auto& [name, bytes] : Entries(set.dir))
        if (!FileSetScenario::OfTheSet(name)) fs::remove(set.dir / name);
    const FolderMap files = Entries(set.dir);
    const FinishedFileSets next = FinishCutShortFileSets(set.records);
    EXPECT_TRUE(set.NoRecordLeft());
    EXPECT_TRUE(next.unfinished.empty());
    EXPECT_EQ(Entries(set.dir), files);
}

// A set left as it is (its record damaged) whose only leftovers are names it cannot prove its
// own tells those names, and leaves them as they are: a staged file that only a line after the
// damage gives, or something that is no file at a name of the kept form. Its files keep their old
// bytes, and the record goes. Before, a name of the kept form that was no file was passed over in
// silence.
TEST(FileSetRecord, ASetLeftAsItIsTellsTheNamesItCannotProve) {
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder at a name of the kept form" : "a staged file");
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        KilledOnceItsFirstStagedFileIsMade(set);
        const fs::path record = OnlyRecord(set.records);
        std::string text = test::ReadFile(record);
        if (folder) {
            // Its staged line damaged, then the way of a finishing that left it as it is and was
            // cut short; its staged file gone, a folder of the kept form there.
            text = WithByteChanged(text, text.find("\nS\t") + 3) + setrecord::Line({"Z"});
            for (const auto& [name, held] : Entries(set.dir))
                if (name[0] == '.') fs::remove(set.dir / name);
            fs::create_directory(set.dir / ".MorvAbC123.old");
        } else {
            text = WithByteChanged(text, text.find("\nF\t") + 3);
        }
        test::WriteFile(record, text);
        std::vector<fs::path> hidden;
        for (const auto& [name, held] : Entries(set.dir))
            if (name[0] == '.') hidden.push_back(set.dir / name);
        ASSERT_EQ(hidden.size(), 1u);
        const FolderMap before = Entries(set.dir);
        const FinishedFileSets finished = FinishCutShortFileSets(set.records);
        EXPECT_EQ(finished.leftAlone, 1u);
        EXPECT_TRUE(finished.leftAsTheyAre.empty());
        EXPECT_EQ(finished.leftUnproven, hidden);
        EXPECT_EQ(Entries(set.dir), before);
        EXPECT_TRUE(set.NoRecordLeft());
    }
}

// A file's old text that is a link's (a copy that took the place of a symbolic link) is kept under
// a second name of the link; where the line that gave that name is lost, the finishing still
// tells it for the set's own: a second name of a link still in its place goes with nothing lost,
// and one that alone holds the link's old text goes into sight, named. Before, such a name was
// passed over: the link's old text stayed under a hidden name that nobody was told of.
TEST(FileSetRecord, AnOldLinkKeptUnderANameNoLineGivesIsNamed) {
    for (int renames : {0, 2}) {
        SCOPED_TRACE(std::to_string(renames) + " renames made");
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        set.Make();
        fs::remove(set.dir / "b.bak");
        fs::create_symlink("a.spf", set.dir / "b.bak");
        ASSERT_TRUE(test::KilledInChild([&] {
            test::KillAfterRenames crash(renames);
            set.Run();
        }));
        const fs::path record = OnlyRecord(set.records);
        const std::string text = test::ReadFile(record);
        test::WriteFile(record, WithByteChanged(text, text.find("\nK\t0\t") + 3));
        const FinishedFileSets finished = FinishCutShortFileSets(set.records);
        EXPECT_TRUE(set.NoRecordLeft());
        std::set<std::string> told;
        test::AddTold(told, finished);
        int links = 0;
        for (const auto& [name, held] : Entries(set.dir)) {
            if (held != "-> a.spf") continue;
            ++links;
            EXPECT_TRUE(name == "b.bak" || told.count(name)) << name << " holds the old link";
        }
        EXPECT_EQ(links, 1);
        for (const auto& [name, held] : Entries(set.dir))
            EXPECT_TRUE(FileSetScenario::OfTheSet(name) || told.count(name)) << name;
    }
}

// A record whose folder lies on another disk now than the one its set wrote on (a stick taken out,
// its mount point left empty, or gone with it, or another stick with the program as it was there)
// waits, whatever names it shows made, and touches nothing there: also a set cut short right after
// it made its first staged name, before a byte of it was written, which no later line of its
// record shows made. Once the disk is back, the set is finished, with nothing hidden left. Before,
// that record was finished against the empty mount point (or against no folder at all) and went:
// with the stick back, an empty hidden staged file stayed for good.
TEST(FileSetRecord, ARecordWaitsWhileItsFolderLiesOnAnotherDisk) {
    const test::FoldersAreDisks disks;
    enum class Mount { Empty, None, OtherStick };
    struct Case {
        const char* what;
        bool firstName;  // killed right after its first staged name was made, else in its renames
        Mount mount;     // what stands at the set's folder while its stick is out
    };
    const Case cases[] = {
        {"its first staged name made, an empty mount point", true, Mount::Empty},
        {"its first staged name made, no folder", true, Mount::None},
        {"its first staged name made, another stick", true, Mount::OtherStick},
        {"in its renames, another stick", false, Mount::OtherStick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        if (c.firstName) {
            KilledOnceItsFirstStagedFileIsMade(set);
        } else {
            CutShort(set, 2);
        }
        const FolderMap left = Entries(set.dir);
        const fs::path away = tmp.path() / "stick";
        fs::rename(set.dir, away);
        if (c.mount != Mount::None) fs::create_directory(set.dir);
        if (c.mount == Mount::OtherStick)
            for (const auto& [name, bytes] : FileSetScenario::kBefore)
                test::WriteFile(set.dir / name, bytes);
        const FolderMap other = c.mount == Mount::None ? FolderMap{} : Entries(set.dir);
        const FinishedFileSets waiting = FinishCutShortFileSets(set.records);
        ASSERT_EQ(waiting.unfinished.size(), 1u);
        EXPECT_EQ(waiting.unfinished[0].away, std::vector<fs::path>{set.dir});
        EXPECT_EQ(waiting.unfinished[0].error, 0);
        EXPECT_EQ(c.mount == Mount::None ? FolderMap{} : Entries(set.dir), other);
        fs::remove_all(set.dir);
        fs::rename(away, set.dir);
        EXPECT_EQ(Entries(set.dir), left);
        const FinishedFileSets finished = FinishCutShortFileSets(set.records);
        EXPECT_TRUE(finished.empty());
        EXPECT_EQ(Entries(set.dir), FileSetScenario::kBefore);
        EXPECT_TRUE(set.NoRecordLeft());
    }
}

namespace {

// The stick a set lies on, taken out and put back: a FAT stick where one can be mounted (the set
// in a folder of it, gone while the stick is out), else a folder standing for a disk of its own
// (test::FoldersAreDisks), its mount point left empty while it is out.
class SetStick {
public:
    SetStick(FileSetScenario& set, const fs::path& root, bool real) {
        if (real) {
            fat_.emplace(2048);
            set.dir = fat_->path() / "nc";
        } else {
            disks_.emplace();
            set.dir = root / "stick";
        }
        dir_ = set.dir;
    }
    // Why a real stick is not there; empty where the stick can be used.
    std::string Why() const { return !fat_ || fat_->Mounted() ? "" : fat_->Why(); }
    void TakeOut() {
        if (fat_) {
            EXPECT_TRUE(fat_->TakeOut());
            return;
        }
        fs::rename(dir_, Out());
        fs::create_directory(dir_);
    }
    void PutBack() {
        if (fat_) {
            EXPECT_TRUE(fat_->PutBack());
            return;
        }
        fs::remove(dir_);
        fs::rename(Out(), dir_);
    }
    // What stands at the set's folder while the stick is out: the empty mount point, or nothing.
    std::optional<FolderMap> Beneath() const {
        return fs::exists(dir_) ? std::optional(Entries(dir_)) : std::nullopt;
    }

private:
    fs::path Out() const { return dir_.string() + ".out"; }

    std::optional<test::FatStick> fat_;
    std::optional<test::FoldersAreDisks> disks_;
    fs::path dir_;
};

}  // namespace

// A save cut short on a stick, whose record is then damaged in its first lines (the line of its
// folder's disk, or its first staged line) or in its last kept line (after which a start that
// failed moved old bytes into sight), or cut right after its disk line (killed once its first
// staged file was made, the line naming that file lost). With the stick out at the next start,
// the record waits: it and the stick's mount point are left as they are, and each name of the
// set on the stick that any line gives is named once, old bytes with their file where a line
// tells it. With the stick back, the set is finished as with the stick in: every name it leaves
// is named, and the record goes. On a real FAT stick and on a folder standing for one. Before, no
// sound line named a file in the stick's folder (or the disk line's folder was passed over for
// it), so the start found none of the set's names in the empty mount point and ended the record
// in silence: the old bytes of b.bak stayed in a hidden file no start would name, or the staged
// file stayed hidden for good. Where the record waited, only the names its sound lines gave were
// named, some twice.
TEST(FileSetRecord, ADamagedRecordWaitsWhileItsStickIsOut) {
    enum class Damage { DiskLine, FirstStagedLine, AllButTheDiskLine, LastKeptLine };
    struct Case {
        const char* what;
        Damage damage;
    };
    const Case cases[] = {
        {"its disk line damaged", Damage::DiskLine},
        {"its first staged line damaged", Damage::FirstStagedLine},
        {"its first staged file made, the line naming it lost", Damage::AllButTheDiskLine},
        {"its last kept line damaged, old bytes moved into sight by a start that then failed",
         Damage::LastKeptLine},
    };
    for (bool real : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (real ? ", a FAT stick" : ", a folder for a stick"));
            test::TempDir tmp;
            FileSetScenario set(tmp.path());
            SetStick stick(set, tmp.path(), real);
            if (!stick.Why().empty()) GTEST_SKIP() << stick.Why();
            if (c.damage == Damage::AllButTheDiskLine)
                KilledOnceItsFirstStagedFileIsMade(set);
            else
                CutShort(set, 2);  // b.bak and a.spf in place
            const fs::path record = OnlyRecord(set.records);
            std::string text = test::ReadFile(record);
            const size_t diskLine = text.find('\n') + 1;
            ASSERT_EQ(text.substr(diskLine, 2), "F\t");
            const size_t stagedLine = text.find('\n', diskLine) + 1;
            ASSERT_EQ(text.substr(stagedLine, 2), "S\t");
            if (c.damage == Damage::DiskLine) text = WithByteChanged(text, diskLine + 2);
            if (c.damage == Damage::FirstStagedLine) text = WithByteChanged(text, stagedLine + 2);
            if (c.damage == Damage::AllButTheDiskLine) text.resize(stagedLine);
            if (c.damage == Damage::LastKeptLine)
                text = WithByteChanged(text, text.rfind("\nK\t") + 3);
            test::WriteFile(record, text);
            if (c.damage == Damage::LastKeptLine) {
                // Its lines after the damage now give names in sight of entries that sound lines
                // give as well.
                test::FailAtDiskCall failing(Call::Unlink, 1, EIO);
                ASSERT_FALSE(FinishCutShortFileSets(set.records).unfinished.empty());
                text = test::ReadFile(record);
            }
            const FolderMap left = Entries(set.dir);

            stick.TakeOut();
            const std::optional<FolderMap> beneath = stick.Beneath();
            const FinishedFileSets waiting = FinishCutShortFileSets(set.records);
            EXPECT_EQ(test::ReadFile(record), text);
            EXPECT_EQ(stick.Beneath(), beneath);
            EXPECT_EQ(waiting.undone + waiting.completed + waiting.leftAlone, 0u);
            ASSERT_EQ(waiting.unfinished.size(), 1u);
            const UnfinishedFileSet& waits = waiting.unfinished[0];
            EXPECT_EQ(waits.error, 0);
            EXPECT_EQ(waits.away, std::vector<fs::path>{set.dir});
            // Each name of the set on the stick that a line gives is named once: old bytes with
            // the file whose old bytes they are, or as those of a file no line gives; a staged
            // file as one.
            using Holds = NotRestoredFile::Holds;
            std::multiset<fs::path> named;
            for (const NotRestoredFile& n : waits.pending)
                named.insert(n.kept.empty() ? n.file : n.kept);
            for (const fs::path& name : named) EXPECT_EQ(named.count(name), 1u) << name;
            for (const auto& [name, bytes] : left) {
                if (FileSetScenario::OfTheSet(name) ||
                    text.find("/" + name + "\t") == std::string::npos)
                    continue;
                const auto at = std::find_if(
                    waits.pending.begin(), waits.pending.end(), [&](const NotRestoredFile& n) {
                        return (n.kept.empty() ? n.file : n.kept) == set.dir / name;
                    });
                ASSERT_NE(at, waits.pending.end()) << name << " is not named";
                Holds holds = Holds::Staged;
                if (name.ends_with(".bak") || (name[0] == '.' && name.ends_with(".old")))
                    holds = Holds::Unknown;
                else if (name.ends_with(".old"))
                    holds = Holds::OfAnUnknownFile;
                EXPECT_EQ(at->holds, holds) << name;
                if (at->holds != Holds::Unknown) continue;
                const std::string file = at->file.filename().string();
                ASSERT_TRUE(FileSetScenario::kBefore.count(file)) << name << " of " << file;
                EXPECT_EQ(bytes, FileSetScenario::kBefore.at(file)) << name << " of " << file;
            }

            stick.PutBack();
            EXPECT_EQ(Entries(set.dir), left);
            const FinishedFileSets finished = FinishCutShortFileSets(set.records);
            EXPECT_TRUE(finished.unfinished.empty());
            EXPECT_FALSE(finished.empty());
            EXPECT_TRUE(set.NoRecordLeft());
            std::set<std::string> told;
            test::AddTold(told, finished);
            set.ExpectEveryByteToldOf(told);
        }
}

// A save of PROG.MPF and PROG1..PROG20 on a stick killed at its 12th rename, whose record is then
// damaged in its line of the folder's disk (every line after it a late one), waits while the stick
// is out; with the stick back, the files the save never reached (PROG11..PROG20, each still
// holding its own old text, kept under a second name of it or a copy byte for byte) are named
// nowhere and get no copy in sight, while each file that holds the save's text is named as such,
// its old text in sight beside it. On a stick with hard links and on one without. Before, each
// of PROG11..PROG20 on a stick without hard links was said to hold text another program wrote
// since, and its kept copy was moved into sight as PROG<n>.spf.1.bak.
TEST(FileSetRecord, AFileTheSaveNeverReachedIsNotToldAsChanged) {
    using Holds = NotRestoredFile::Holds;
    const auto read = test::StickProgram(20), saved = test::StickProgram(20, true);
    for (int linkError : {0, EPERM}) {
        SCOPED_TRACE(linkError ? "no hard links" : "hard links");
        test::TempDir tmp;
        FileSetScenario set(tmp.path());
        SetStick stick(set, tmp.path(), false);
        fs::create_directories(set.records);
        for (const auto& [name, bytes] : read) test::WriteFile(set.dir / name, bytes);
        ASSERT_TRUE(test::KilledInChild([&] {
            SetFileSetRecordFolder(set.records);
            test::NoHardLinks noHardLinks(linkError);
            test::KillAfterRenames crash(11);  // at its 12th rename
            FileSetWrite files;
            for (size_t i = 0; i < read.size(); ++i)
                files.Stage(set.dir / saved[i].first, saved[i].second,
                            [&, i](const std::string* b) { return b && *b == read[i].second; });
            files.Commit();
        }));
        const fs::path record = OnlyRecord(set.records);
        const std::string text = test::ReadFile(record);
        const size_t diskLine = text.find('\n') + 1;
        ASSERT_EQ(text.substr(diskLine, 2), "F\t");
        test::WriteFile(record, WithByteChanged(text, diskLine + 2));

        stick.TakeOut();
        const FinishedFileSets waiting = FinishCutShortFileSets(set.records);
        ASSERT_EQ(waiting.unfinished.size(), 1u);
        EXPECT_EQ(waiting.unfinished[0].away, std::vector<fs::path>{set.dir});
        stick.PutBack();
        const FinishedFileSets finished = FinishCutShortFileSets(set.records);
        EXPECT_TRUE(finished.unfinished.empty());
        EXPECT_TRUE(set.NoRecordLeft());
        std::set<std::string> told;
        test::AddTold(told, finished);
        const FolderMap files = Entries(set.dir);
        for (size_t i = 0; i < read.size(); ++i) {
            const std::string& name = read[i].first;
            SCOPED_TRACE(name);
            const bool reached = i < 11;  // PROG.MPF and PROG1..PROG10 were renamed
            EXPECT_EQ(files.at(name), reached ? saved[i].second : read[i].second);
            std::vector<NotRestoredFile> named;
            for (const auto* list : {&finished.notRestored, &finished.leftAsTheyAre})
                for (const NotRestoredFile& n : *list)
                    if (n.file == set.dir / name) named.push_back(n);
            if (!reached) {
                EXPECT_TRUE(named.empty());
                EXPECT_FALSE(files.count(name + ".1.bak"));
                continue;
            }
            ASSERT_EQ(named.size(), 1u);
            EXPECT_EQ(named[0].holds, Holds::NewBytes);
            EXPECT_EQ(test::ReadFile(named[0].kept), read[i].second);
        }
        // What else the folder holds is told of (the staged files of the files not reached).
        const FolderMap program(read.begin(), read.end());
        for (const auto& [name, bytes] : files)
            EXPECT_TRUE(program.count(name) || told.count(name)) << name << " holds " << bytes;
    }
}

// Old bytes that a finishing of a damaged record moved into sight (their file written by another
// program since) stay named by the next finishing, each file told by what it holds now: one that
// holds its old text again (put back by hand) is told with where that text is also kept, never as
// holding text another program wrote; one that still holds the other program's text is told so.
TEST(FileSetRecord, AFileHoldingItsOldTextAgainIsNotToldAsChanged) {
    using Holds = NotRestoredFile::Holds;
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    CutShort(set, 2);
    const fs::path record = OnlyRecord(set.records);
    const std::string text = test::ReadFile(record);
    test::WriteFile(record, WithByteChanged(text, text.find("\nS\t") + 3));
    test::WriteFile(set.dir / "a.spf", "OTHER A");
    Replaced(set.dir / "c.MPF", "OTHER C");
    {
        test::DiskCallWatch failing([&](Call call, const char* path) {
            return call == Call::Unlink && path && fs::path(path) == record ? EIO : 0;
        });
        FinishCutShortFileSets(set.records);
    }
    ASSERT_FALSE(set.NoRecordLeft());
    test::WriteFile(set.dir / "a.spf", "A0");
    const FinishedFileSets finished = FinishCutShortFileSets(set.records);
    EXPECT_TRUE(set.NoRecordLeft());
    std::map<std::string, Holds> told;
    for (const NotRestoredFile& n : finished.leftAsTheyAre) {
        told[n.file.filename().string()] = n.holds;
        EXPECT_EQ(test::ReadFile(n.kept), FileSetScenario::kBefore.at(n.file.filename()));
    }
    EXPECT_EQ(told["a.spf"], Holds::Unknown);
    EXPECT_EQ(told["c.MPF"], Holds::OtherBytes);
}

// A file that lines after a damaged one give as a file of the set, and also as the name that
// keeps its own old bytes (a file of the user's named like a kept name, ".MorvXXXXXX.old"), is no
// second copy of itself: it keeps its bytes, named, and is never removed as one.
TEST(FileSetRecord, AFileOfTheSetIsNeverTakenForACopyOfItself) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    set.Make();
    const fs::path file = set.dir / ".MorvAbC123.old";
    const std::string bytes = "the user's own text";
    test::WriteFile(file, bytes);
    const std::string size = std::to_string(bytes.size()),
                      hash = std::to_string(ContentHash(bytes));
    const fs::path record = set.records / "set-AbC123.rec";
    test::WriteFile(
        record, std::string(setrecord::kHeader) + "\nS\t0\tdamaged\n" +
                    setrecord::Line(
                        {"S", "0", file.string(), (set.dir / ".MorvSt0001").string(), "2", "1"}) +
                    setrecord::Line({"K", "0", file.string(), file.string(), "F", size, hash}));
    fs::permissions(record, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    const FinishedFileSets finished = FinishCutShortFileSets(set.records);
    EXPECT_TRUE(set.NoRecordLeft());
    std::set<std::string> told;
    test::AddTold(told, finished);
    bool kept = false;
    for (const auto& [name, held] : Entries(set.dir))
        kept = kept || (held == bytes && (name == file.filename() || told.count(name)));
    EXPECT_TRUE(kept) << "the bytes of " << file << " are in no file the user knows";
}

// A damaged record that lost the line of its folder's disk goes by what the folder shows: a file
// holding the old bytes a line after the damage records, a kept name such a line gives, or old
// bytes in sight it gives, are the set's own, and the folder is the disk the set wrote on. So the
// set is finished with its folder in place, and its record goes: a set refused before its renames
// that removed every name of its own before it was killed, one whose files were all in place and
// then written by another program (only its kept names left), and the same after a finishing
// that moved those into sight and could not remove the record. Waiting, such a record would
// wait for ever with its disk in place, and no save of its files would be let through.
TEST(FileSetRecord, ADamagedRecordWhoseFolderShowsOnlyWhatLateLinesGiveIsFinished) {
    enum class Left { OldBytes, KeptNames, OldBytesInSight };
    struct Case {
        const char* what;
        Left left;
    };
    const Case cases[] = {
        {"its files holding the old bytes a late line records", Left::OldBytes},
        {"only kept names a late line gives", Left::KeptNames},
        {"only old bytes in sight a late line gives", Left::OldBytesInSight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const FileSetScenario set(tmp.path());
        set.Make();
        if (c.left == Left::OldBytes) {
            test::WriteFile(set.dir / "a.spf", "AX");  // the set is refused
            KillAtRecordRemoval([&] { set.Run(); });
        } else {
            CutShort(set, 4);
            for (const char* name : {"a.spf", "b.bak", "c.MPF", "stale.spf"})
                Replaced(set.dir / name, std::string("OTHER ") + name);
            fs::remove(set.dir / "new.spf");
        }
        const fs::path record = OnlyRecord(set.records);
        const std::string text = test::ReadFile(record);
        const size_t diskLine = text.find('\n') + 1;
        ASSERT_EQ(text.substr(diskLine, 2), "F\t");
        test::WriteFile(record, WithByteChanged(text, diskLine + 2));
        std::set<std::string> told;
        if (c.left == Left::OldBytesInSight) {
            test::DiskCallWatch failing([&](Call call, const char* path) {
                return call == Call::Unlink && path && fs::path(path) == record ? EIO : 0;
            });
            test::AddTold(told, FinishCutShortFileSets(set.records));
            ASSERT_FALSE(set.NoRecordLeft());
        }
        const FolderMap before = Entries(set.dir);
        const FinishedFileSets finished = FinishCutShortFileSets(set.records);
        EXPECT_TRUE(finished.unfinished.empty());
        EXPECT_TRUE(set.NoRecordLeft());
        test::AddTold(told, finished);
        if (c.left == Left::OldBytes)
            EXPECT_EQ(Entries(set.dir), before);
        else
            set.ExpectEveryByteToldOf(told);
    }
}

// Old bytes that a finishing moved into sight from kept names no record gives (its record lost
// the lines that gave them), before one of its calls failed, are named again by the finishing that
// ends the set, with those it moves itself: each move is recorded before it is made. Before, they
// were named once, by the finishing that failed, and then never again.
TEST(FileSetRecord, OrphansMovedIntoSightAreNamedAgain) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    CutShort(set, 2);
    // The record cut before the lines that gave its kept names.
    const fs::path record = OnlyRecord(set.records);
    const std::string text = test::ReadFile(record);
    test::WriteFile(record, text.substr(0, text.find("\nK\t") + 1));
    FinishedFileSets first;
    {
        test::FailAtDiskCall failing(Call::Rename, 2, EIO);
        first = FinishCutShortFileSets(set.records);
    }
    ASSERT_EQ(first.unfinished.size(), 1u);
    std::set<std::string> told;
    test::AddTold(told, FinishCutShortFileSets(set.records));
    EXPECT_TRUE(set.NoRecordLeft());
    for (const auto& [name, bytes] : Entries(set.dir))
        EXPECT_TRUE(FileSetScenario::OfTheSet(name) || told.count(name))
            << name << " is left, and the finishing that ends the set does not tell of it";
}

// A set on a stick (each folder a disk of its own) cut short: killed in its renames or after its
// last one, or stopped by the stick taken out in its renames or after them (then put back). A
// start finishes it with the stick taken out right after each of the finishing's calls that
// change the disk, one run each: its mount point left empty (before the next call that changes
// the disk), or another stick put in with a copy of the set's files (before the next call of any
// kind). The finishing changes nothing at the stick's place, and where it had not ended the set,
// the set waits for its stick with no error, its record kept with the way it took, naming every
// hidden name it keeps there. With the stick back, the next start ends the set whole: every file
// old or every file new, nothing hidden left, no record. Before, a stick taken out in the middle
// made the finishing see the set's names gone, end the set without them and drop its record:
// with the stick back, the program was mixed and old bytes stayed in hidden names.
TEST(FileSetRecord, AStickTakenOutWhileASetIsFinishedIsWaitedFor) {
    const test::FoldersAreDisks disks;
    const test::NoFlushes noFlushes;
    struct Case {
        const char* what;
        int killedAfter;  // renames made before the kill; else stopped by the stick taken out
        int outAfter;     // after this rename of the set, where the stick is taken out
    };
    const Case cases[] = {
        {"killed after two renames", 2, 0},
        {"killed after its last rename", 4, 0},
        {"the stick taken out after two renames", 0, 2},
        {"the stick taken out after its last rename", 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        FileSetScenario set(tmp.path());
        const fs::path stick = set.dir = tmp.path() / "stick";
        if (c.killedAfter) {
            CutShort(set, c.killedAfter);
        } else {
            set.Make();
            int at = 0;
            {
                test::DiskCallLog log;
                ASSERT_TRUE(set.Report({stick}).ok);
                at = log.Nth(Call::Rename, c.outAfter);
            }
            set.Make();
            {
                const test::StickOutAfterCall out(at, stick);
                ASSERT_FALSE(set.Report({stick}).ok);
            }
            test::PutStickBack(stick);
        }
        ASSERT_FALSE(set.NoRecordLeft());
        const test::SavedFolder cut(stick), records(set.records);
        // The stick's folder stays the one folder: a new one would be another stick.
        auto restore = [&] {
            cut.Restore(true);
            records.Restore();
            fs::remove_all(stick.string() + ".beneath");
        };
        std::vector<test::DiskCallLog::Made> calls;
        int lastStep = 0;
        {
            test::DiskCallLog log;
            EXPECT_TRUE(FinishCutShortFileSets(set.records).empty());
            calls = log.Calls();
            lastStep = log.LastStepIn(stick);
        }
        ASSERT_GT(lastStep, 0);
        for (const bool anotherStick : {false, true})
            for (int pull = 1; pull < int(calls.size()); ++pull) {
                SCOPED_TRACE("taken out after call " + std::to_string(pull) + ", before the " +
                             test::CallName(calls[pull].call) + " " + calls[pull].path +
                             (anotherStick ? ", another stick put in" : ""));
                restore();
                const FolderMap there = anotherStick ? FileSetScenario::kBefore : FolderMap{};
                FinishedFileSets first;
                {
                    const test::StickOutAfterCall out(
                        pull, stick,
                        [&] {
                            for (const auto& [name, bytes] : there)
                                test::WriteFile(stick / name, bytes);
                        },
                        anotherStick);
                    first = FinishCutShortFileSets(set.records);
                    EXPECT_EQ(out.MadeThere(), 0);
                }
                EXPECT_EQ(Entries(stick), there) << "at the stick's place";
                std::set<std::string> told;
                test::AddTold(told, first);
                if (pull < lastStep || !first.unfinished.empty()) {
                    ASSERT_EQ(first.unfinished.size(), 1u);
                    const UnfinishedFileSet& waits = first.unfinished[0];
                    EXPECT_EQ(waits.away, std::vector<fs::path>{stick});
                    EXPECT_EQ(waits.error, 0);
                    EXPECT_FALSE(set.NoRecordLeft());
                    FileSetScenario::ExpectHiddenNamesTold(stick, told);
                }
                set.ExpectFinishedOnceBack(stick, told);
            }
    }
}
