// Tests of the finishing of sets of files that a crash cut short, by their records.
#include "platform/FileSetRecord.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CrashInChild.h"
#include "DiskCallStandIns.h"
#include "FileSetScenario.h"
#include "TempDir.h"
#include "TestFiles.h"

using namespace platform;
namespace fs = std::filesystem;
using test::Entries;
using test::FileSetScenario;
using test::FolderMap;

namespace {

// The set killed after `renames` of its four renames.
void CutShort(const FileSetScenario& set, int renames) {
    set.Make();
    ASSERT_TRUE(test::KilledInChild([&] {
        test::KillAfterRenames crash(renames);
        set.Run();
    }));
}

fs::path OnlyRecord(const fs::path& records) {
    fs::path record;
    for (const auto& e : fs::directory_iterator(records))
        if (e.path().filename().string().starts_with("set-")) record = e.path();
    return record;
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

}  // namespace

// The record is the finishing's only evidence, and it may be damaged: a disk error, a torn write,
// a stray edit. For every cut of a small record, every change of one of its bytes, and each name
// in it replaced with the name of another file (beside the set's files, or in another folder),
// the finishing touches no file the set did not make: the other files keep their bytes, each file
// of the set holds its old or its new bytes, and no old bytes are lost. Before, a staged name
// replaced by notes.txt deleted it, even from another folder; a kept name so replaced moved it
// onto a file of the set; and a lost line shifted the kept old bytes of later files onto earlier
// ones, deleting some.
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
        FinishCutShortFileSets(set.records);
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
    };
    for (size_t n = 0; n < record.size(); ++n)
        finishWith(record.substr(0, n), "cut after " + std::to_string(n) + " bytes");
    for (size_t i = 0; i < record.size(); ++i) {
        std::string damaged = record;
        damaged[i] = damaged[i] == '\n' ? 'X' : char(damaged[i] ^ 0x01);
        finishWith(damaged, "byte " + std::to_string(i) + " changed");
    }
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
// stick's mount point, left empty while the stick is out, or not there at all. Once the files are
// back, the set is finished. Before, the start finished the record against the empty folder and
// deleted it: with the stick back, the set stayed mixed and its old bytes lay in hidden files that
// no start removed.
TEST(FileSetRecord, ARecordWaitsWhileItsNamesCannotBeFound) {
    test::TempDir tmp;
    const FileSetScenario set(tmp.path());
    CutShort(set, 2);
    const fs::path away = tmp.path() / "stick";
    fs::rename(set.dir, away);
    fs::create_directory(set.dir);  // the mount point the stick leaves
    for (bool mountPoint : {true, false}) {
        SCOPED_TRACE(mountPoint ? "an empty mount point" : "no folder");
        if (!mountPoint) fs::remove(set.dir);
        const FinishedFileSets finished = FinishCutShortFileSets(set.records);
        ASSERT_EQ(finished.unfinished.size(), 1u);
        EXPECT_EQ(finished.unfinished[0].away, std::vector<fs::path>{set.dir});
        EXPECT_EQ(finished.unfinished[0].error, 0);
        EXPECT_EQ(finished.undone + finished.completed + finished.leftAlone, 0u);
        EXPECT_FALSE(set.NoRecordLeft());
        if (mountPoint) {
            EXPECT_TRUE(fs::is_empty(set.dir));
        }
    }
    fs::rename(away, set.dir);
    const FinishedFileSets finished = FinishCutShortFileSets(set.records);
    EXPECT_EQ(finished.undone, 1u);
    EXPECT_EQ(Entries(set.dir), FileSetScenario::kBefore);
    EXPECT_TRUE(set.NoRecordLeft());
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
