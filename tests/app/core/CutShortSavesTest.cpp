// Saves that a crash or a failing disk cut short, as the user meets them: the start that finishes
// them, the open and the save that find one not finished, the write-back of a recovery log, and
// what each says.
#include "app/core/CutShortSaves.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ActingPrompt.h"
#include "CrashInChild.h"
#include "DiskCallStandIns.h"
#include "DocOnAFolder.h"
#include "FatStick.h"
#include "FileSetScenario.h"
#include "LoadedMpf.h"
#include "StickLayouts.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "WaitingSave.h"
#include "app/core/AppMessages.h"
#include "app/core/CNcLog.h"
#include "app/core/CTessmarkDoc.h"
#include "app/core/NcProgramStore.h"
#include "platform/FileSetRecord.h"
#include "platform/ScriptedPrompt.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Call = test::DiskCallWatch::Call;
using platform::PromptAnswer;
using test::FolderMap;

namespace {

// PROG.MPF calls PROG1, PROG2 and PROG6. The save changes PROG1 and PROG2 and drops PROG6, whose
// file it removes as stale.
const FolderMap kOld = {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nPROG6\r\nM30\r\n"},
                        {"PROG1.spf", "G01X1.\r\nM99\r\n"},
                        {"PROG2.spf", "G01X2.\r\nM99\r\n"},
                        {"PROG6.spf", "G01X6.\r\nM99\r\n"}};
const FolderMap kNew = {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                        {"PROG1.spf", "G01X3.\r\nM99\r\n"},
                        {"PROG2.spf", "G01X4.\r\nM99\r\n"}};
const FolderMap kJustTheLock = {{".lock", ""}};

void MakeProgram(const fs::path& dir) {
    fs::create_directories(dir);
    for (const auto& [name, bytes] : kOld) test::WriteFile(dir / name, bytes);
}

using test::LoadMpf;

// The save's edit of the text of kOld: O1 PROG1 PROG2 PROG6 M30 "" (*001) G01X1. M99 "" (*002)
// G01X2. M99 "" (*006) G01X6. M99.
void Edit(Lines& lines) {
    lines.at(7) = "G01X3.";
    lines.at(11) = "G01X4.";
    lines.resize(13);
    lines.erase(lines.begin() + 3);
}

// The program of dir read, edited and saved.
NcStoreResult SaveEdited(const fs::path& dir, platform::UserPrompt* prompt) {
    Lines lines;
    const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
    Edit(lines);
    return WriteNcFile(dir / "PROG.MPF", lines, opt, prompt);
}

// The program of dir read and saved with another first line, whatever its files hold.
NcStoreResult SaveAgain(const fs::path& dir, platform::UserPrompt* prompt) {
    Lines lines;
    const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
    lines.at(0) = "O2";
    return WriteNcFile(dir / "PROG.MPF", lines, opt, prompt);
}

// A save of dir killed after its given number of renames, after the start that set the record
// folder.
void KilledAfterRenames(const fs::path& dir, const fs::path& records, int renames) {
    EXPECT_TRUE(test::KilledInChild([&] {
        FinishCutShortSaves(records, nullptr);
        test::KillAfterRenames crash(renames);
        SaveEdited(dir, nullptr);
    }));
}

// KilledAfterRenames after the first rename: PROG1.spf holds its new text, the others their old.
void KilledInItsRenames(const fs::path& dir, const fs::path& records) {
    KilledAfterRenames(dir, records, 1);
    ASSERT_EQ(test::ReadFile(dir / "PROG1.spf"), kNew.at("PROG1.spf"));
}

// Puts text in place as the record at path, as this program makes its records.
void WriteRecord(const fs::path& path, const std::string& text) {
    test::WriteFile(path, text);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
}

// The names of the hidden files among a folder's entries.
std::vector<std::string> HiddenNames(const FolderMap& entries) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : entries)
        if (name.starts_with('.')) names.push_back(name);
    return names;
}

struct RecordFolderUnset {
    ~RecordFolderUnset() { platform::SetFileSetRecordFolder({}); }
};

// The program of MakeProgram on a stick (each folder a disk: the stick taken out is its folder
// moved away), and the folder of its saves' records.
struct ProgramOnAStick {
    test::TempDir tmp;
    fs::path dir = tmp.path() / "stick", records = tmp.path() / "records",
             away = tmp.path() / "away";
    RecordFolderUnset unset;
    test::FoldersAreDisks disks;
    ProgramOnAStick() { MakeProgram(dir); }
};

// A document on a temporary folder, with the start's record folder in its configuration folder.
struct CutShortDoc : ::testing::Test, test::DocOnAFolder {
    fs::path dir = tmp.path() / "nc";
    fs::path records;
    std::string program = (dir / "PROG.MPF").string();
    RecordFolderUnset unset;

    void SetUp() override {
        doc = std::make_unique<CTessmarkDoc>(Services());
        records = SaveRecordFolder(ctx.ConfigFolder);
    }

    // The program made, read, edited, and its save killed after its first rename (after the
    // start that set the record folder).
    void KilledSaveOfTheEditedProgram() {
        MakeProgram(dir);
        FinishCutShortSaves(records, nullptr);  // as the start does
        ASSERT_EQ(doc->OnOpenDocument(program), 1);
        Edit(doc->Lines);
        doc->SetModifiedFlag();
        EXPECT_TRUE(test::KilledInChild([&] {
            test::KillAfterRenames crash(1);
            doc->OnSaveDocument(program);
        }));
    }
};

}  // namespace

namespace {

// Answers Yes to the questions a user says Yes to in the sweep below (the restore of a log, the
// replacement of a file another program changed), No to every other (the end of a waiting
// record); acts once at the first question about a changed file, as a user who pulls the stick
// while it waits.
struct SweepPrompt : platform::ScriptedPrompt {
    std::function<void()> atChangedFileQuestion;
    PromptAnswer Message(std::string_view text, platform::PromptIcon icon,
                         platform::PromptButtons buttons) override {
        const bool changed =
            text.starts_with(AppMessage(kMsgAskReplaceUnseenFiles).substr(0, 40)) ||
            text.find(AppMessage(kMsgAskRestoreOverNewerFile).substr(3, 40)) != std::string::npos;
        if (changed && atChangedFileQuestion) std::exchange(atChangedFileQuestion, {})();
        answers = {changed || text.starts_with("There is a log file.") ? PromptAnswer::Yes
                                                                       : PromptAnswer::No};
        return ScriptedPrompt::Message(text, icon, buttons);
    }
    std::string Told() const {
        std::string all;
        for (const Asked& a : asked) all += a.text + "\n";
        return all;
    }
};

}  // namespace

namespace {

enum class Op { Save, SaveAsked, WriteBack, Finishing };
const char* const kOpNames[] = {"save", "save with its question", "write-back", "finishing"};

// How the stick of a sweep goes in the middle of an operation.
enum class Pull {
    Moved,    // the stand-in: its folder moved aside (test::FoldersAreDisks), its mount point left
    Swapped,  // a FAT stick taken out and another with the same names and bytes put in its place
    Dead,     // a FAT stick pulled out of its port: its driver ended, its mount left in place
};
const char* const kPullNames[] = {"taken out", "swapped for its copy", "pulled out of its port"};

// Every file on a stick by its path under the stick's folder, with what it holds.
test::FolderMap StickFiles(const fs::path& stick) {
    test::FolderMap files;
    for (const auto& e : fs::recursive_directory_iterator(stick))
        files[fs::relative(e.path(), stick).string()] =
            e.is_regular_file() ? test::ReadFile(e.path()) : "<folder>";
    return files;
}

// One point of a sweep: the operation on the program of layout, the stick going right after the
// operation's disk-changing call number pullAfter (-1: while its question waits), judged as a
// user meets it. Returns whether the stick went (false once the operation ended before the
// point).
bool StickSweepPoint(const test::StickLayout& layout, Op op, Pull how, int pullAfter) {
    SCOPED_TRACE(std::string(layout.name) + ", " + kOpNames[int(op)] + ", " + kPullNames[int(how)] +
                 " after call " + std::to_string(pullAfter));
    const auto read = test::StickProgram(2), edited = test::StickProgram(2, true);
    const std::string elsewhere = "G01X7.\r\nM99\r\n";  // PROG1.spf, as another program wrote it
    test::DocOnAFolder env;
    RecordFolderUnset unset;
    std::optional<test::FoldersAreDisks> disks;
    std::optional<test::FatStick> fat;
    if (how == Pull::Moved) {
        disks.emplace();
    } else {
        fat.emplace(1024);
        if (!fat->Mounted()) return false;
    }
    const fs::path root = fat ? fat->folder() : env.tmp.path();
    SweepPrompt prompt;
    CTessmarkDoc::Services services = env.Services();
    env.ctx.Prompt = &prompt;
    env.doc = std::make_unique<CTessmarkDoc>(services);
    CTessmarkDoc& doc = *env.doc;
    const fs::path records = SaveRecordFolder(env.ctx.ConfigFolder);
    FinishCutShortSaves(records, nullptr);  // as the start does
    const test::ProgramOnStick program(root, layout, read);
    EXPECT_EQ(doc.OnOpenDocument(program.main.string()), 1);
    Lines lines = doc.Lines;
    test::EditStickProgram(lines);
    doc.ReplaceLinesFromEditor(lines);
    auto before = read;
    if (op == Op::SaveAsked) {
        test::WriteFile(program.dir / "PROG1.spf", elsewhere);
        before[1].second = elsewhere;
    }
    if (op == Op::Finishing) {
        EXPECT_TRUE(test::KilledInChild([&] {
            test::KillAfterRenames crash(2);
            doc.OnSaveDocument(program.main.string());
        }));
    }
    if (op == Op::WriteBack) {
        EXPECT_EQ(doc.WriteRecoveryLog(), 1);
        env.log.KeepLog();  // as a crash leaves it
        // Written since by another program: the write-back asks before it replaces it.
        test::WriteFile(program.dir / "PROG1.spf", elsewhere);
        fs::last_write_time(program.dir / "PROG1.spf",
                            fs::file_time_type::clock::now() + std::chrono::minutes(1));
        before[1].second = elsewhere;
    }

    // The other stick: a copy of this one as it is right before the operation.
    const std::string other = how == Pull::Swapped ? fat->CopyOfImage("other.img") : "";
    if (how == Pull::Swapped && other.empty()) return false;
    const test::FolderMap onTheOther =
        how == Pull::Swapped ? StickFiles(program.stick) : test::FolderMap{};

    bool pulled = false;
    // Where another stick was put in: whether nothing of this process held the first one open
    // then (the operation had not yet looked at its disks). Held, the first stick keeps its device
    // number from any other; not held, the other may take it (or another mount of the machine
    // took it first: the numbers tell nothing then).
    bool swappedUnheld = false;
    auto pull = [&] {
        if (std::exchange(pulled, true)) return;
        if (how == Pull::Moved) return test::TakeStickOut(program.stick);
        const int mount = fat->MountId();
        struct stat first {};
        ::stat(program.stick.c_str(), &first);
        fat->EndDriver();
        if (how == Pull::Dead) return;
        EXPECT_TRUE(fat->TakeOut());
        EXPECT_TRUE(fat->PutIn(other));
        struct stat now {};
        ::stat(program.stick.c_str(), &now);
        swappedUnheld = !test::FatStick::HeldOpen(mount);
        EXPECT_FALSE(!swappedUnheld && now.st_dev == first.st_dev)
            << "the other stick took the number of the first one, which is held";
    };
    if (pullAfter < 0) prompt.atChangedFileQuestion = pull;
    int calls = 0, result = 0;
    std::vector<std::string> recovered;
    {
        test::DiskCallWatch watch([&](Call call, const char*) {
            if (call < Call::Open && calls++ == pullAfter) pull();
            return 0;
        });
        if (op == Op::Save || op == Op::SaveAsked) {
            result = doc.OnSaveDocument(program.main.string());
        } else if (op == Op::WriteBack) {
            CNcLog start;
            start.Init(env.ctx.IniPath, CNcLog::DefaultLogFolder(env.ctx.ConfigFolder));
            std::string path;
            result = start.Recover(&path, prompt, &recovered);
        } else {
            FinishCutShortSaves(records, &prompt);
        }
    }
    // The operation held neither stick when the other went in. Either it had not looked at its
    // disks yet (its question waited, or it had not begun): it took that stick for the one it was
    // read from (the same names and bytes, where a FUSE stick tells no volume) and ended on it as
    // on that one. Or it had ended with the first one. Each stick is then as it was, or as the
    // operation ends one.
    const bool onTheOtherStick = pulled && swappedUnheld;
    auto asItWasOrEnded = [&](const char* which) {
        if (StickFiles(program.stick) == onTheOther) return;
        for (const fs::path& name : program.OtherNames(read))
            EXPECT_FALSE(name.filename().string().starts_with('.')) << which << ": " << name;
        const auto files = program.Files(read);
        EXPECT_TRUE(files == before || files == edited) << which;
    };
    // Stopped by the stick, the save (or write-back) says it is not done, naming the folder that
    // went away; with the stick gone while its question waited, as the look before any save does.
    const fs::path awayFolder = *layout.linked ? program.stick : program.dir;
    const std::string refusal = *layout.linked
                                    ? test::LinkReadFromAnotherDisk(program.dir / layout.linked)
                                    : test::ReadFromAnotherDisk(program.dir);
    const std::string wentAway = FillMessage(AppMessage(kMsgFolderWentAway), {awayFolder.string()});
    const std::string told = prompt.Told();
    if (pulled && op != Op::Finishing && !onTheOtherStick) {
        EXPECT_TRUE(
            told.find(refusal) != std::string::npos ||
            ((pullAfter >= 0 || how != Pull::Moved) && told.find(wentAway) != std::string::npos))
            << told;
    }
    if (pulled && !onTheOtherStick) {
        if (how == Pull::Swapped) {
            // Nothing of the set on the other stick.
            EXPECT_EQ(StickFiles(program.stick), onTheOther) << "written onto the other stick";
        } else {
            if (how == Pull::Dead) {
                EXPECT_TRUE(fat->TakeOut());
            }
            EXPECT_TRUE(fs::is_empty(program.stick)) << "written into the mount point";
        }
    }
    if (pulled && how == Pull::Moved) test::PutStickBack(program.stick);
    if (pulled && how != Pull::Moved) {
        if (onTheOtherStick) asItWasOrEnded("the other stick");
        if (how == Pull::Swapped) {
            EXPECT_TRUE(fat->TakeOut());
        }
        EXPECT_TRUE(fat->PutBack());
        // Every hidden name the operation left on the stick was named before it came back, and
        // where it left anything there, nothing said that nothing was written.
        bool left = program.Files(read) != before;
        for (const fs::path& name : program.OtherNames(read)) {
            if (!name.filename().string().starts_with('.')) continue;
            left = true;
            if (op != Op::Finishing) {
                EXPECT_NE(told.find(name.string()), std::string::npos) << name << " untold";
            }
        }
        if (left && !onTheOtherStick) {
            for (const int message : {kMsgNoOtherFileWritten, kMsgSubProgramSaveFailed}) {
                EXPECT_EQ(told.find(AppMessage(message).substr(0, 40)), std::string::npos) << told;
            }
        }
    }
    // Unless it ended before the stick went, the save did not end: the document keeps its
    // changes, and a write-back gives its text back.
    if (onTheOtherStick) {
        asItWasOrEnded("the first stick");
        return true;
    }
    if (op == Op::Save || op == Op::SaveAsked) {
        EXPECT_EQ(result, pulled ? 0 : 1);
        EXPECT_EQ(doc.IsModified(), pulled);
    }
    if (op == Op::WriteBack) {
        EXPECT_EQ(result, pulled ? 2 : 1);
        EXPECT_EQ(recovered, pulled ? lines : Lines{});
    }
    FinishCutShortSaves(records, &prompt);  // the next start, with the stick back
    EXPECT_EQ(test::Entries(records), kJustTheLock);
    const auto now = program.Files(read);
    EXPECT_TRUE(now == before || now == edited) << prompt.Told();
    const std::string all = prompt.Told();
    bool elsewhereKept = op == Op::Save || op == Op::Finishing || now == before;
    // A write-back keeps each file it replaced as its copy, the main file's ".bak" and a
    // sub-program's whole name with ".bak" after it, as it always does.
    auto writeBackCopy = [&](const fs::path& name) {
        if (op != Op::WriteBack || now != edited) return false;
        for (const auto& [file, bytes] : read)
            if ((file == "PROG.MPF" ? BackupPathFor(program.dir / file)
                                    : SubProgramCopyPathFor(program.dir / file)) == name)
                return test::ReadFile(name) == bytes;
        return false;
    };
    for (const fs::path& name : program.OtherNames(read)) {
        EXPECT_FALSE(name.filename().string().starts_with('.')) << name;
        EXPECT_TRUE(all.find(name.string()) != std::string::npos || writeBackCopy(name))
            << name << " untold";
        elsewhereKept = elsewhereKept || test::ReadFile(name) == elsewhere;
    }
    EXPECT_TRUE(elsewhereKept) << "the other program's text is lost";
    // Nothing keeps the user from saving the program they see.
    if (doc.IsModified() && op != Op::Finishing) {
        prompt.asked.clear();
        EXPECT_EQ(doc.OnSaveDocument(program.main.string()), 1) << prompt.Told();
        EXPECT_EQ(program.Files(read), edited);
    }
    return pulled;
}

// Runs the sweep over every layout and operation, the stick going at every stride-th point until
// the operation ends before the point; each layout starts at another of the stride's points, so
// that every point of an operation is met in some layout.
void StickSweep(Pull how, int stride = 1) {
    int layouts = 0;
    for (const test::StickLayout& layout : test::kStickLayouts) {
        const int first = layouts++ % stride;
        for (const Op op : {Op::Save, Op::SaveAsked, Op::WriteBack, Op::Finishing}) {
            const bool asks = op == Op::SaveAsked || op == Op::WriteBack;
            for (int pullAfter = asks ? -1 : first;;
                 pullAfter += pullAfter < 0 ? 1 + first : stride)
                if (!StickSweepPoint(layout, op, how, pullAfter)) break;
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace

// A stick taken out at any step of a save (one that asks first, and one that does not), of a
// recovery's write-back (over a file written since, which it asks about) or of a start's finishing,
// in each layout a user keeps a program on a stick: nothing goes into the empty mount point it
// leaves, the document keeps its changes unless the save had ended (the write-back gives its text
// back), and once the stick is back and a start has run, every file of the program holds all its
// old text or all its new text, nothing hidden stays beside them, every other name there was told,
// and the program saves. Before, what the pulled stick took away read as "no such file": the save
// rolled back and wrote the whole program into the mount point, or ended its record with hidden
// names left on the stick, and the start's finishing finished without the stick's files and left
// the program mixed.
TEST(CutShortSaves, AStickPulledAtAnyStepLeavesNothingInItsMountPointAndNothingUntold) {
    StickSweep(Pull::Moved);
}

// The same on a real FAT stick, swapped right after a call for another stick with the same names
// and bytes (the first one's driver ended first, so that the other could take its device number),
// and, apart, pulled out of its port: its driver ended and its mount left in place, every call on
// it an error, while the operation runs on. Nothing of the set goes onto the other stick or into
// the mount point, the save says it is not done and names every hidden name it left on the
// stick, never that nothing was written, and once the first stick is back a start finishes the
// set whole. Before, the operation went on on the other stick (its folder had the same numbers),
// or took the dead stick's errors for a file that could not be written and said that nothing was
// saved. Every third point, so that each kind of call is met on both sticks.
TEST(CutShortSaves, ARealStickSwappedOrPulledOutOfItsPortGetsNothingOfTheSetElsewhere) {
    test::FatStick probe(256);
    if (!probe.Mounted()) GTEST_SKIP() << probe.Why();
    StickSweep(Pull::Swapped, 3);
    StickSweep(Pull::Dead, 3);
}

// Each thing a file of a save may hold is told by its own message, with the file and where its
// old text is: the save's new text by 29129 where its old text is kept and by 29141 where it had
// none, and each other by one of its own (29135, 29137 to 29140, 29149, 29152 to 29154); several
// files an empty line apart. A file told by another's message sends the user to the wrong name.
TEST(CutShortSaves, EachFileIsToldByWhatItHolds) {
    using Holds = platform::NotRestoredFile::Holds;
    struct Case {
        Holds holds;
        bool kept;  // its old text is kept in a file
        int message;
    };
    const Case cases[] = {
        {Holds::NewBytes, true, kMsgOldBytesKeptIn},
        {Holds::NewBytes, false, kMsgMadeNewBySave},
        {Holds::OtherBytes, true, kMsgOtherBytesSince},
        {Holds::Link, true, kMsgNowALink},
        {Holds::NotAFile, true, kMsgNowNotAFile},
        {Holds::Gone, true, kMsgOldBytesOfGoneFile},
        {Holds::Leftover, false, kMsgNotRemovedYet},
        {Holds::OfAnUnknownFile, false, kMsgOldBytesOfUnknownFile},
        {Holds::Unknown, true, kMsgOldBytesKeptHidden},
        {Holds::Unknown, false, kMsgNewFileNotLookedAt},
        {Holds::Staged, false, kMsgStagedNotInPlace},
        {Holds::NewBytesOldLost, false, kMsgNewBytesOldLost},
    };
    std::vector<platform::NotRestoredFile> all;
    std::string told;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const platform::NotRestoredFile file{"/nc/PROG1.spf", c.kept ? "/nc/PROG1.spf.1.bak" : "",
                                             c.holds};
        const std::string text =
            FillMessage(AppMessage(c.message), {file.file.string(), file.kept.string()});
        EXPECT_EQ(NotRestoredText({file}), text);
        EXPECT_NE(text.find(file.file.string()), std::string::npos) << text;
        if (c.kept) {
            EXPECT_NE(text.find(file.kept.string()), std::string::npos) << text;
        }
        all.push_back(file);
        told += (told.empty() ? "" : "\n\n") + text;
    }
    EXPECT_EQ(NotRestoredText(all), told);
}

// A save whose record is damaged (a line in its middle fails its check) is left as it is by the
// start, which names under 29142 each file that does not hold its old text, with where that text
// is now (in sight beside it); a set left as it is whose files all hold their old text, with
// nothing of its own left, says nothing: 29142 never stands without a list. Either way no record
// and no hidden name stays. Before, every set left as it is was told with 29142, also where
// nothing followed it.
TEST(CutShortSaves, ASetLeftAsItIsNamesWhatItLeaves) {
    struct Case {
        const char* name;
        int renames;  // made before the crash
        bool mixed;   // PROG1.spf holds its new text
    };
    const Case cases[] = {{"killed after its first rename", 1, true},
                          {"killed before its first rename", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
        RecordFolderUnset unset;
        MakeProgram(dir);
        KilledAfterRenames(dir, records, c.renames);
        // The line before the record's last (C, the renames begin) is damaged: PROG6.spf's.
        const fs::path record = test::OnlyRecord(records);
        std::string text = test::ReadFile(record);
        const size_t last = text.rfind('\n', text.size() - 2);
        text[text.rfind('\n', last - 1) + 1] ^= 0x20;
        WriteRecord(record, text);

        platform::ScriptedPrompt prompt;
        FinishCutShortSaves(records, &prompt);
        FolderMap expected = kOld;
        if (c.mixed) {
            expected["PROG1.spf"] = kNew.at("PROG1.spf");
            expected["PROG1.spf.1.bak"] = kOld.at("PROG1.spf");
            ASSERT_EQ(prompt.asked.size(), 1u);
            EXPECT_EQ(prompt.asked[0].text, AppMessage(kMsgCutShortSaveLeftAlone) + "\n\n" +
                                                FillMessage(AppMessage(kMsgOldBytesKeptIn),
                                                            {(dir / "PROG1.spf").string(),
                                                             (dir / "PROG1.spf.1.bak").string()}));
        } else {
            EXPECT_TRUE(prompt.asked.empty()) << prompt.asked[0].text;
        }
        EXPECT_EQ(test::Entries(dir), expected);
        EXPECT_EQ(test::Entries(records), kJustTheLock);
    }
}

namespace {

// Kills a save of dir's edited program in a child process right after it made its first staged
// file, before a byte of it was written; its record lies in records.
void KillSaveAtItsFirstStagedFile(const fs::path& dir, const fs::path& records) {
    EXPECT_TRUE(test::KilledInChild([&] {
        FinishCutShortSaves(records, nullptr);
        bool made = false;
        test::DiskCallWatch watch([&](Call call, const char* name) {
            if (call == Call::Create && fs::path(name).parent_path() == dir) made = true;
            if (call == Call::Write && made) ::raise(SIGKILL);
            return 0;
        });
        SaveEdited(dir, nullptr);
    }));
}

}  // namespace

// A save killed once it made its first staged file, whose record's disk line is then damaged:
// the start leaves it as it is, and its only leftover, the staged file that only the line after
// the damage gives, is a name it cannot prove its own. The start says so: 29142 with that name,
// left as it is (29136); the program's files keep their text, and the record goes. A set left as
// it is that leaves only such names is never passed over in silence.
TEST(CutShortSaves, ASetLeftAsItIsWhoseOnlyLeftoverIsANameItCannotProveSaysSo) {
    test::TempDir tmp;
    const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
    RecordFolderUnset unset;
    MakeProgram(dir);
    KillSaveAtItsFirstStagedFile(dir, records);
    const fs::path record = test::OnlyRecord(records);
    std::string text = test::ReadFile(record);
    text[text.find("\nF\t") + 3] ^= 0x01;
    WriteRecord(record, text);
    const std::vector<std::string> hidden = HiddenNames(test::Entries(dir));
    ASSERT_EQ(hidden.size(), 1u);
    platform::ScriptedPrompt prompt;
    FinishCutShortSaves(records, &prompt);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text,
              AppMessage(kMsgCutShortSaveLeftAlone) + "\n\n" +
                  FillMessage(AppMessage(kMsgLeftAsItWas), {(dir / hidden[0]).string()}));
    FolderMap expected = kOld;
    expected[hidden[0]] = "";
    EXPECT_EQ(test::Entries(dir), expected);
    EXPECT_EQ(test::Entries(records), kJustTheLock);
}

// A record that this program did not make for this user (others may write it, or it has a second
// name) is never acted on: the start tells it with 29157, naming the record, its owner, mode and
// names, and the files of its save, and changes nothing on the disk, neither the files (mixed, as
// the crash left them) nor the record. Before, such a record was passed over without a word, and
// its program stayed mixed.
TEST(CutShortSaves, ARecordNotTheProgramsOwnIsToldAndLeftAsItIs) {
    struct Case {
        const char* name;
        bool groupWritable;  // else it gets a second name
        const char* mode;
        const char* names;
    };
    const Case cases[] = {{"others may write it", true, "0620", "1"},
                          {"a second name", false, "0600", "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
        RecordFolderUnset unset;
        MakeProgram(dir);
        KilledInItsRenames(dir, records);
        const fs::path record = test::OnlyRecord(records);
        if (c.groupWritable)
            fs::permissions(record, fs::perms::group_write, fs::perm_options::add);
        else
            fs::create_hard_link(record, tmp.path() / "second name");
        const FolderMap files = test::Entries(dir), recordsBefore = test::Entries(records);

        platform::ScriptedPrompt prompt;
        FinishCutShortSaves(records, &prompt);
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(
            prompt.asked[0].text,
            FillMessage(AppMessage(kMsgForeignSaveRecord),
                        {record.string(), std::to_string(::geteuid()), c.mode, c.names,
                         (dir / "PROG1.spf").string() + "\n" + (dir / "PROG2.spf").string() + "\n" +
                             (dir / "PROG.MPF").string() + "\n" + (dir / "PROG6.spf").string()}));
        EXPECT_EQ(test::Entries(dir), files);
        EXPECT_EQ(test::Entries(records), recordsBefore);
    }
}

// A save whose record cannot take the name of its first staged file (no space for the line, or a
// failing disk, after the record was begun) is refused before any file changes, by its record:
// the message names the record folder and the cause (29147; for no space, the disk of the
// configuration folder), not the file; no file of its own and no record is left. Before, a line
// the record could not take was passed over: the save went on with a record that did not name its
// staged file, which a crash would have left in hiding for good.
TEST(CutShortSaves, AStagedNameTheRecordCannotTakeRefusesTheSaveByItsRecord) {
    struct Case {
        const char* name;
        int write;  // the record's first is its header, then the disk of PROG1.spf's folder and
                    // the name of its staged file
        int error;
    };
    const Case cases[] = {
        {"no space for the folder's disk", 2, ENOSPC},
        {"the folder's disk, on a failing disk", 2, EIO},
        {"no space for the staged name", 3, ENOSPC},
        {"the staged name, on a failing disk", 3, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
        RecordFolderUnset unset;
        MakeProgram(dir);
        FinishCutShortSaves(records, nullptr);  // as the start does
        platform::ScriptedPrompt prompt;
        {
            test::FailAtDiskCall failing(Call::Write, c.write, c.error);
            EXPECT_FALSE(SaveEdited(dir, &prompt).ok);
            EXPECT_EQ(failing.Failed(), 1);
        }
        EXPECT_EQ(test::Entries(dir), kOld);
        EXPECT_EQ(test::Entries(records), kJustTheLock);
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text, FillMessage(AppMessage(kMsgSaveRecordNotMade),
                                                    {records.string(), CauseText(c.error, true)}));
    }
}

// A stale sub-program file that the save cannot remove (its removal fails, or it cannot be read to
// prove that it still holds what the save read) leaves the save's other files written: the save
// goes through, says with the cause that the file is not removed yet and where its record is, and
// keeps the record; the next start removes the file, which still holds its old text, and nothing
// of the save's own stays. Before, such a failure was passed over: the save said nothing, its
// record went, and PROG6.spf stayed for good.
TEST(CutShortSaves, AStaleFileThatCannotBeRemovedIsToldAndRemovedAtTheNextStart) {
    struct Case {
        const char* name;
        Call call;  // on PROG6.spf, after the renames began
        int error;
    };
    const Case cases[] = {
        {"the removal, on a failing disk", Call::Unlink, EIO},
        {"the removal, on a read-only disk", Call::Unlink, EROFS},
        {"the removal, refused", Call::Unlink, EACCES},
        {"its look", Call::Stat, EIO},
        {"its open", Call::Open, EACCES},
        {"its read", Call::Read, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
        const fs::path stale = dir / "PROG6.spf";
        RecordFolderUnset unset;
        MakeProgram(dir);
        FinishCutShortSaves(records, nullptr);  // as the start does
        platform::ScriptedPrompt prompt;
        {
            bool renamed = false, opened = false;
            int failed = 0;
            test::DiskCallWatch watch(
                [&](Call call, const char* name) {
                    renamed = renamed || call == Call::Rename;
                    const bool ofStale = name && stale == name;
                    const bool readOfStale = call == Call::Read && opened;
                    if (call == Call::Open || call == Call::Read)
                        opened = call == Call::Open && ofStale;
                    if (!renamed || call != c.call || !(ofStale || readOfStale)) return 0;
                    ++failed;
                    return c.error;
                },
                true);
            EXPECT_TRUE(SaveEdited(dir, &prompt).ok);
            EXPECT_EQ(failed, 1);
        }
        const fs::path record = test::OnlyRecord(records);
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text,
                  test::NotFinishedText(
                      stale, c.error, FillMessage(AppMessage(kMsgNotRemovedYet), {stale.string()}),
                      record));
        FolderMap left = test::Entries(dir);
        const std::vector<std::string> hidden = HiddenNames(left);
        ASSERT_EQ(hidden.size(), 1u);  // the name that proves PROG6.spf the save's to remove
        EXPECT_EQ(left[hidden[0]], kOld.at("PROG6.spf"));
        left.erase(hidden[0]);
        FolderMap saved = kNew;
        saved["PROG6.spf"] = kOld.at("PROG6.spf");
        EXPECT_EQ(left, saved);

        prompt.asked.clear();
        FinishCutShortSaves(records, &prompt);  // the next start
        EXPECT_TRUE(prompt.asked.empty());
        EXPECT_EQ(test::Entries(dir), kNew);
        EXPECT_EQ(test::Entries(records), kJustTheLock);
    }
}

// The write-back of a recovery log whose commit stops at a file changed meanwhile and whose
// roll-back cannot put a file back keeps its set's record, and finishes that set before anything
// more is asked. Where the failure has passed, every file is old again and the question comes
// again, about the changed file alone, and Yes writes the log's text; where it lasts, the
// write-back is refused with the message that names the file left with the new text and where its
// old text is, the text opens as a document of its own, and a later start on a sound disk
// finishes the set. Without that finishing, the write-back went on over the set: where the
// failure had passed, its text was written with PROG1.spf's old text still hidden under the
// set's record, and the next start put that old text back, and removed the copies, under the
// text written back; where it lasted, the text was written over the files of a set not finished.
TEST(CutShortSaves, AWriteBackNotPutBackIsFinishedBeforeTheQuestionComesAgain) {
    const char* kOther = "WORK OF ANOTHER PROGRAM\r\nM99\r\n";
    for (bool lasting : {false, true}) {
        SCOPED_TRACE(lasting ? "a lasting failure" : "a passing failure");
        test::TempDir tmp;
        const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
        const fs::path ini = tmp.path() / "MV_System.ini", logs = tmp.path() / "LOG" / "";
        const fs::path program = dir / "PROG.MPF";
        RecordFolderUnset unset;
        MakeProgram(dir);
        // The crashed run logged the edited text; the files are older than its log.
        Lines lines;
        const NcStoreOptions held = LoadMpf(program, lines);
        Edit(lines);
        fs::path logFile;
        {
            CNcLog crashed;
            crashed.Init(ini, logs);
            ASSERT_EQ(crashed.WriteLog(lines, program.string(), &held), 1);
            crashed.KeepLog();
            logFile = crashed.LogFile;
        }
        for (const auto& e : fs::directory_iterator(dir))
            fs::last_write_time(e.path(), fs::last_write_time(logFile) - std::chrono::seconds(60));
        FinishCutShortSaves(records, nullptr);  // as the start does

        CNcLog recover;
        recover.Init(ini, logs);
        platform::ScriptedPrompt prompt;
        prompt.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
        std::string kept, path;
        Lines text;
        int result = 0;
        {
            // Another program writes PROG2.spf right before the first rename; the first rename of
            // kept old bytes back fails, and so does every later one where the failure lasts.
            const test::ChangedThenNotPutBack failing(dir / "PROG2.spf", kOther, lasting);
            result = recover.Recover(&path, prompt, &text);
            kept = failing.Kept();
        }
        ASSERT_EQ(prompt.asked.size(), 2u);  // the restore's own question, then one more
        if (lasting) {
            EXPECT_EQ(result, 2);
            EXPECT_EQ(text, lines);
            EXPECT_TRUE(fs::exists(logFile));
            FolderMap mixed = kOld;
            mixed["PROG1.spf"] = kNew.at("PROG1.spf");
            mixed[fs::path(kept).filename().string()] = kOld.at("PROG1.spf");
            mixed["PROG2.spf"] = kOther;
            const FolderMap files = test::Entries(dir);
            FolderMap shown;  // without the staged files, which the record names
            for (const auto& [name, bytes] : files)
                if (!name.starts_with('.') || name.ends_with(".old")) shown[name] = bytes;
            EXPECT_EQ(shown, mixed);
            EXPECT_EQ(prompt.asked[1].text,
                      FillMessage(AppMessage(kMsgNotSavedOverUnfinished), {program.string()}) +
                          "\n\n" +
                          test::NotFinishedText(dir / "PROG1.spf", EIO,
                                                FillMessage(AppMessage(kMsgOldBytesKeptIn),
                                                            {(dir / "PROG1.spf").string(), kept}),
                                                test::OnlyRecord(records)) +
                          "\n\n" + AppMessage(kMsgRecoveredAsNewDocument));
            // The next start, on a sound disk.
            prompt.asked.clear();
            FinishCutShortSaves(records, &prompt);
            EXPECT_TRUE(prompt.asked.empty());
            FolderMap old = kOld;
            old["PROG2.spf"] = kOther;
            EXPECT_EQ(test::Entries(dir), old);
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_FALSE(fs::exists(logFile));
            EXPECT_EQ(prompt.asked[1].text, FillMessage(AppMessage(kMsgAskRestoreOverNewerFile),
                                                        {(dir / "PROG2.spf").string(),
                                                         (dir / "PROG2.spf.1.bak").string()}));
            // Each file the write-back replaces or removes is kept as its copy.
            FolderMap written = kNew;
            written["PROG.bak"] = kOld.at("PROG.MPF");
            written["PROG1.spf.bak"] = kOld.at("PROG1.spf");
            written["PROG2.spf.1.bak"] = kOther;
            written["PROG6.spf.bak"] = kOld.at("PROG6.spf");
            EXPECT_EQ(test::Entries(dir), written);
            // The next start has nothing to undo under the text written back.
            FinishCutShortSaves(records, &prompt);
            EXPECT_EQ(test::Entries(dir), written);
            EXPECT_EQ(prompt.asked.size(), 2u);
        }
        EXPECT_EQ(test::Entries(records), kJustTheLock);
    }
}

namespace {

// Where a save of kOld makes its renames among its disk calls (those that change the disk,
// counted from 1 as KillAtDiskCall counts them), and how many calls it makes.
struct RenameCalls {
    int first = 0, last = 0, all = 0;
};
RenameCalls RenamesOfASave(const fs::path& dir, const fs::path& records) {
    RenameCalls calls;
    MakeProgram(dir);
    FinishCutShortSaves(records, nullptr);
    {
        test::DiskCallWatch watch([&](Call call, const char*) {
            if (call != Call::Rename) return 0;
            calls.last = test::DiskCallWatch::Calls();
            if (calls.first == 0) calls.first = calls.last;
            return 0;
        });
        EXPECT_TRUE(SaveEdited(dir, nullptr).ok);
        calls.all = test::DiskCallWatch::Calls();
    }
    platform::SetFileSetRecordFolder({});
    EXPECT_GT(calls.first, 0);
    return calls;
}

// A save of kOld killed right before its disk call `call`, whose record then loses its last line
// (gone, cut in its middle, or with its first or last byte changed: what a crash of the system
// or a bad sector leaves), is finished at the next start: no record stays, every file holds its
// old text or every file its new text, nothing hidden is left, and nothing is told. A save of the
// program afterwards goes through with no question.
void ExpectFinishedWithItsLastLineLost(int call) {
    SCOPED_TRACE("killed at call " + std::to_string(call));
    test::TempDir tmp;
    const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
    RecordFolderUnset unset;
    MakeProgram(dir);
    EXPECT_TRUE(test::KilledInChild([&] {
        FinishCutShortSaves(records, nullptr);
        test::KillAtDiskCall crash(call);
        SaveEdited(dir, nullptr);
    }));
    const fs::path record = test::OnlyRecord(records);
    ASSERT_FALSE(record.empty());
    const std::string text = test::ReadFile(record);
    const size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
    std::string changedFirst = text, changedLast = text;
    changedFirst[lastLine] ^= 0x20;
    changedLast.back() = 'x';
    const std::pair<const char*, std::string> damaged[] = {
        {"its last line lost", text.substr(0, lastLine)},
        {"its last line cut in its middle",
         text.substr(0, lastLine + (text.size() - lastLine) / 2)},
        {"the first byte of its last line changed", changedFirst},
        {"its last byte changed", changedLast},
    };
    const test::SavedFolder crashed(dir);
    for (size_t i = 0; i < std::size(damaged); ++i) {
        const auto& [name, damagedText] = damaged[i];
        SCOPED_TRACE(name);
        crashed.Restore();
        WriteRecord(record, damagedText);
        platform::ScriptedPrompt prompt;
        FinishCutShortSaves(records, &prompt);
        const FolderMap files = test::Entries(dir);
        EXPECT_TRUE(files == kOld || files == kNew) << ::testing::PrintToString(files);
        EXPECT_EQ(test::Entries(records), kJustTheLock);
        for (const auto& asked : prompt.asked) ADD_FAILURE() << asked.text;
        // The save afterwards follows one damage of each call, in turn.
        if (i != size_t(call) % std::size(damaged)) continue;
        prompt.asked.clear();
        EXPECT_TRUE(SaveAgain(dir, &prompt).ok);
        EXPECT_TRUE(prompt.asked.empty());
        EXPECT_TRUE(test::ReadFile(dir / "PROG.MPF").starts_with("O2\r\n"));
        EXPECT_EQ(test::Entries(records), kJustTheLock);
    }
}

}  // namespace

// A save killed right before its first rename, or at any call after its last, whose record then
// lost its last line, is finished at the next start with nothing told, least of all a file "left
// as it is" where every file holds its new text (ExpectFinishedWithItsLastLineLost). Before, a
// record that lost its C line, whose files all held their new text, was left as it is: 29142
// named each file as keeping the new text, its old text moved in sight beside it.
TEST(CutShortSaves, ASaveWhoseRecordLostItsLastLineIsFinishedAtTheNextStart) {
    test::TempDir tmp;
    const RenameCalls calls = RenamesOfASave(tmp.path() / "nc", tmp.path() / "records");
    ExpectFinishedWithItsLastLineLost(calls.first);
    for (int call = calls.last + 1; call <= calls.all; ++call)
        ExpectFinishedWithItsLastLineLost(call);
}

// The same for a save killed between two of its renames, whose record lost its C line (the
// renames begin) with it: some files hold their new text, each with its old text at hand, and the
// set goes back. Before, it was left as it is, mixed, with 29142.
TEST(CutShortSaves, ASaveKilledBetweenItsRenamesWhoseRecordLostItsLastLineIsFinished) {
    test::TempDir tmp;
    const RenameCalls calls = RenamesOfASave(tmp.path() / "nc", tmp.path() / "records");
    for (int call = calls.first + 1; call <= calls.last; ++call)
        ExpectFinishedWithItsLastLineLost(call);
}

// A save killed right after it made its first staged file, before a byte of it was written,
// leaves a record that names that file alone. With its stick out at the next start (the folder on
// another disk, empty), the start keeps the record and asks whether to end it, naming the hidden
// file it keeps there (No keeps it); with the stick back, the next start removes the empty hidden
// file, and nothing of the save stays. Before, the start took the empty mount point for the
// save's folder: finding none of its names there, it ended the record, and the hidden file stayed
// on the stick for good.
TEST(CutShortSaves, ARecordWaitsForItsStickWithItsFirstStagedFile) {
    const ProgramOnAStick stick;
    const fs::path &dir = stick.dir, &records = stick.records, &away = stick.away;
    KillSaveAtItsFirstStagedFile(dir, records);
    const FolderMap crashed = test::Entries(dir);
    const std::vector<std::string> hidden = HiddenNames(crashed);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_TRUE(hidden[0].starts_with(".PROG1.spf."));
    EXPECT_EQ(crashed.at(hidden[0]), "");
    const fs::path record = test::OnlyRecord(records);

    fs::rename(dir, away);
    fs::create_directory(dir);
    platform::ScriptedPrompt prompt;
    FinishCutShortSaves(records, &prompt);
    EXPECT_EQ(test::OnlyRecord(records), record);
    EXPECT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked.empty() ? "" : prompt.asked[0].text,
              FillMessage(AppMessage(kMsgSaveWaitsForItsFiles), {dir.string()}) + "\n\n" +
                  FillMessage(AppMessage(kMsgStagedNotInPlace), {(dir / hidden[0]).string()}) +
                  "\n\n" + FillMessage(AppMessage(kMsgSaveRecordIs), {record.string()}) + "\n\n" +
                  AppMessage(kMsgAskEndWaitingRecord));

    fs::remove(dir);
    fs::rename(away, dir);
    prompt.asked.clear();
    FinishCutShortSaves(records, &prompt);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(test::Entries(dir), kOld);
    EXPECT_EQ(test::Entries(records), kJustTheLock);
}

// A save cut short on a stick after two of its renames, whose record is damaged in its second
// staged line and in the line that kept PROG1.spf's old text, with PROG.MPF replaced by another
// program since; a first start, the stick in, moves old texts into sight (the one no line gives
// any more, and PROG.MPF's) but cannot move PROG2.spf's. With the stick out, the start asks
// whether to end the record, and the question names once each hidden name on the stick that any
// line of the record gives, also after the damage: an old text with its file, hidden or in sight
// (29152), a staged file (29153), old text of a file no line gives any more (29149). With the
// stick back, the set is finished and its record goes. Before, the question named only what the
// lines before the damage gave, so that Yes left the old texts the later lines gave hidden for
// good.
TEST(CutShortSaves, TheQuestionToEndAWaitingRecordNamesEveryHiddenNameItsLinesGive) {
    const ProgramOnAStick stick;
    const fs::path &dir = stick.dir, &records = stick.records, &away = stick.away;
    KilledAfterRenames(dir, records, 2);
    const fs::path record = test::OnlyRecord(records);
    std::string text = test::ReadFile(record);
    const size_t secondStaged = text.find("\nS\t1\t"), firstKept = text.find("\nK\t0\t");
    const size_t keptOfProg2 = text.find("\t", text.find("\nK\t1\t") + 5) + 1;
    ASSERT_TRUE(secondStaged != std::string::npos && firstKept != std::string::npos);
    const std::string kept2 = text.substr(keptOfProg2, text.find('\t', keptOfProg2) - keptOfProg2);
    text[secondStaged + 4] ^= 0x01;
    text[firstKept + 4] ^= 0x01;
    WriteRecord(record, text);
    test::WriteFile(dir / "PROG.MPF.new", "O9\r\nM30\r\n");
    fs::rename(dir / "PROG.MPF.new", dir / "PROG.MPF");
    {
        test::DiskCallWatch failing([&](Call call, const char* path) {
            return call == Call::Rename && path == kept2 ? EIO : 0;
        });
        FinishCutShortSaves(records, nullptr);
    }
    ASSERT_EQ(test::OnlyRecord(records), record);
    text = test::ReadFile(record);

    fs::rename(dir, away);
    fs::create_directory(dir);
    platform::ScriptedPrompt prompt;
    FinishCutShortSaves(records, &prompt);
    ASSERT_EQ(prompt.asked.size(), 1u);
    const std::string question = prompt.asked[0].text;
    EXPECT_TRUE(question.starts_with(
        FillMessage(AppMessage(kMsgSaveWaitsForItsFiles), {dir.string()}) + "\n\n"))
        << question;
    EXPECT_TRUE(question.ends_with(AppMessage(kMsgAskEndWaitingRecord))) << question;
    // What each name on the stick that a line gives is told as; the file of an old text is the
    // one whose old bytes it holds.
    std::set<std::string> kinds;
    for (const auto& [name, bytes] : test::Entries(away)) {
        if (kOld.count(name) || text.find("/" + name + "\t") == std::string::npos) continue;
        int message = kMsgOldBytesKeptHidden;
        if (name.starts_with('.') && !name.ends_with(".old")) message = kMsgStagedNotInPlace;
        if (name.starts_with("Morv")) message = kMsgOldBytesOfUnknownFile;
        std::string file;
        for (const auto& [f, old] : kOld)
            if (old == bytes) file = (dir / f).string();
        const std::string told =
            message == kMsgOldBytesKeptHidden
                ? FillMessage(AppMessage(message), {file, (dir / name).string()})
                : FillMessage(AppMessage(message), {(dir / name).string()});
        size_t times = 0;
        for (size_t at = question.find(told); at != std::string::npos;
             at = question.find(told, at + 1))
            ++times;
        EXPECT_EQ(times, 1u) << name << " in:\n" << question;
        kinds.insert(name.ends_with(".bak") ? "in sight" : std::to_string(message));
    }
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_EQ(test::ReadFile(record), text);

    fs::remove(dir);
    fs::rename(away, dir);
    FinishCutShortSaves(records, nullptr);
    EXPECT_EQ(test::Entries(records), kJustTheLock);
}

// A waiting record that a save or a finishing of another instance takes while the question to end
// it waits is not ended by Yes: the record stays, and the user is told it could not be ended and
// why. Once it is free, Yes at the next start ends it. Without the record's lock, Yes removed the
// record under the set that held it.
TEST(CutShortSaves, AWaitingRecordHeldWhileTheQuestionWaitsIsNotEnded) {
    test::TempDir tmp;
    const fs::path dir = tmp.path() / "stick", records = tmp.path() / "records";
    RecordFolderUnset unset;
    test::FoldersAreDisks disks;
    MakeProgram(dir);
    KilledAfterRenames(dir, records, 1);
    const fs::path record = test::OnlyRecord(records);
    fs::rename(dir, tmp.path() / "away");
    fs::create_directory(dir);
    int held = -1;
    test::ActingPrompt prompt;
    prompt.act = [&] {
        held = ::open(record.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    };
    prompt.answers = {PromptAnswer::Yes};
    FinishCutShortSaves(records, &prompt);
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[1].text, FillMessage(AppMessage(kMsgSaveNotFinished),
                                                {record.string() + ": " + CauseText(EWOULDBLOCK)}));
    EXPECT_EQ(test::OnlyRecord(records), record);
    ::close(held);

    platform::ScriptedPrompt yes;
    yes.answers = {PromptAnswer::Yes};
    FinishCutShortSaves(records, &yes);
    EXPECT_EQ(yes.asked.size(), 1u);
    EXPECT_EQ(test::Entries(records), kJustTheLock);
}

// "No space left" names the disk that is full: where the configuration folder's disk cannot take
// the save's record (from its start, or when the save marks its files in place), 29158; where the
// program's disk cannot take a file, 29131; never the other. A save that could not begin changes no
// file; one whose files are in place keeps its record for the next start, which ends it. With the
// record's disk taken for the program's, the user would free space on the wrong disk.
TEST(CutShortSaves, NoSpaceIsToldOfTheDiskThatIsFull) {
    enum class Full { Records, Program, RecordsOnceInPlace };
    struct Case {
        const char* what;
        Full full;
        int told, notTold;
    };
    const Case cases[] = {
        {"the records' disk", Full::Records, kMsgNoSpaceForRecord, kMsgNoSpaceLeft},
        {"the program's disk", Full::Program, kMsgNoSpaceLeft, kMsgNoSpaceForRecord},
        {"the records' disk, once the files are in place", Full::RecordsOnceInPlace,
         kMsgNoSpaceForRecord, kMsgNoSpaceLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
        RecordFolderUnset unset;
        MakeProgram(dir);
        FinishCutShortSaves(records, nullptr);
        platform::ScriptedPrompt prompt;
        {
            std::optional<test::FullFolder> full;
            std::optional<test::FailingRecordLine> inPlace;
            if (c.full == Full::Records) full.emplace(records);
            if (c.full == Full::Program) full.emplace(dir);
            if (c.full == Full::RecordsOnceInPlace) inPlace.emplace('D', ENOSPC);
            SaveEdited(dir, &prompt);
        }
        ASSERT_EQ(prompt.asked.size(), 1u);
        const std::string& text = prompt.asked[0].text;
        EXPECT_NE(text.find(AppMessage(c.told)), std::string::npos) << text;
        EXPECT_EQ(text.find(AppMessage(c.notTold)), std::string::npos) << text;
        if (c.full == Full::RecordsOnceInPlace) {
            EXPECT_FALSE(test::OnlyRecord(records).empty());
            FinishCutShortSaves(records, nullptr);
            EXPECT_EQ(test::Entries(dir), kNew);
        } else {
            EXPECT_EQ(test::Entries(dir), kOld);
        }
        EXPECT_EQ(test::Entries(records), kJustTheLock);
    }
}

// A save cut short in its renames on one stick (A) waits for it while another stick (B) holds the
// program at the same folder, with the same names and nothing hidden: the start asks whether to
// end its record (No keeps it), the program opens from B with no warning and is saved there as any
// save is, and B's files hold the new text. A put back in B's place is finished at the next open:
// every file of it old again, nothing hidden, no record. Left waiting, the record is ended by Yes
// at a later start, and no start asks again; what the save kept on A stays there, as the question
// said. Before, the open warned that B's program was of a save not finished (29145) and its save
// was refused (29146), though none of B's files was the save's.
TEST_F(CutShortDoc, AnotherStickAtTheFolderIsSavedWhileTheSaveWaitsForItsOwn) {
    const fs::path stickA = tmp.path() / "A", stickB = tmp.path() / "B";
    test::FoldersAreDisks disks;
    for (bool aBack : {true, false}) {
        SCOPED_TRACE(aBack ? "A put back" : "the record ended");
        for (const fs::path& folder : {dir, records, stickA, stickB}) fs::remove_all(folder);
        prompt.asked.clear();
        KilledSaveOfTheEditedProgram();
        // A taken out; B, with the program as it was before the save, at its folder.
        fs::rename(dir, stickA);
        MakeProgram(dir);
        FinishCutShortSaves(records, &prompt);
        ASSERT_EQ(prompt.asked.size(), 1u);
        test::ExpectAskedToEndWaiting(prompt.asked[0].text, dir, records);
        const std::string question = prompt.asked[0].text;
        prompt.asked.clear();
        ASSERT_EQ(doc->OnOpenDocument(program), 1);
        EXPECT_EQ(doc->Lines.at(7), "G01X1.");
        doc->Lines.at(7) = "G01X5.";
        doc->SetModifiedFlag();
        EXPECT_EQ(doc->OnSaveDocument(program), 1);
        for (const auto& asked : prompt.asked) ADD_FAILURE() << asked.text;
        prompt.asked.clear();
        FolderMap onB = kOld;
        onB["PROG1.spf"] = "G01X5.\r\nM99\r\n";
        EXPECT_EQ(test::Entries(dir), onB);
        if (aBack) {
            fs::rename(dir, stickB);
            fs::rename(stickA, dir);
            ASSERT_EQ(doc->OnOpenDocument(program), 1);
            EXPECT_EQ(doc->Lines.at(7), "G01X1.");
            EXPECT_TRUE(prompt.asked.empty());
            EXPECT_EQ(test::Entries(dir), kOld);
            EXPECT_EQ(test::Entries(stickB), onB);
            EXPECT_EQ(test::Entries(records), kJustTheLock);
            continue;
        }
        const FolderMap onA = test::Entries(stickA);
        prompt.answers = {PromptAnswer::Yes};
        FinishCutShortSaves(records, &prompt);
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text, question);
        EXPECT_EQ(test::Entries(records), kJustTheLock);
        FinishCutShortSaves(records, &prompt);
        EXPECT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(test::Entries(stickA), onA);
        EXPECT_EQ(test::Entries(dir), onB);
        // Each old text the save kept on A is named in the question, under the name it has there.
        int kept = 0;
        for (const auto& [name, bytes] : onA) {
            if (!name.ends_with(".old")) continue;
            ++kept;
            std::string file;
            for (const auto& [f, b] : kOld)
                if (b == bytes) file = f;
            EXPECT_NE(question.find(FillMessage(AppMessage(kMsgOldBytesKeptHidden),
                                                {(dir / file).string(), (dir / name).string()})),
                      std::string::npos)
                << name;
        }
        EXPECT_EQ(kept, 4);
    }
}

// A start whose look at the disk fails (a call that opens, reads, examines or locks a file, or
// tells the disk of a folder: read-only, refused, or a failing disk) after a save was cut short in
// its renames finishes nothing on a guess: it says that the save could not be finished, naming
// the file or record the call was about and the cause (never that the record could not tell how
// to finish it), and keeps the record. The open of the program, whose finishing meets the same
// failure, warns with the same text that it is a file of a save not finished (or may be one,
// where the record itself could not be read). A start on a sound disk then finishes the save:
// every file old again, nothing hidden, no record. Before, a start that could not look at the
// record folder or its lock, or open a record, said nothing, one that could not read a record
// said only that a save could not be finished, naming nothing, and a file that could not be read
// was taken for one that does not hold the save's bytes.
TEST_F(CutShortDoc, AStartThatCannotLookKeepsTheRecordAndSaysWhy) {
    KilledSaveOfTheEditedProgram();
    const fs::path record = test::OnlyRecord(records);
    const std::string recordText = test::ReadFile(record);
    const test::SavedFolder crashed(dir);
    const FolderMap crashedFiles = test::Entries(dir);
    const std::string notFinished = AppMessage(kMsgSaveNotFinished);
    const std::string notFinishedHead = notFinished.substr(0, notFinished.find("%1"));
    const std::string leftAlone = AppMessage(kMsgCutShortSaveLeftAlone);
    int knownFiles = 0, unknownFiles = 0;  // failures after and before the record was read
    const std::pair<Call, const char*> kinds[] = {{Call::Open, "open"},
                                                  {Call::Read, "read"},
                                                  {Call::Stat, "stat"},
                                                  {Call::Lock, "lock"},
                                                  {Call::Disk, "disk"}};
    for (const auto& [kind, kindName] : kinds) {
        for (int error : {EROFS, EACCES, EIO}) {
            for (int n = 1; n <= 3; ++n) {
                SCOPED_TRACE(::testing::Message()
                             << kindName << " call " << n << " fails: " << std::strerror(error));
                crashed.Restore();
                WriteRecord(record, recordText);
                prompt.asked.clear();
                bool failed = false;
                {
                    test::FailAtDiskCall failing(kind, n, error);
                    FinishCutShortSaves(records, &prompt);
                    failed = failing.Failed() > 0;
                }
                if (!failed) {
                    // The start makes fewer such calls: it finished the save.
                    EXPECT_GT(n, 1);
                    EXPECT_TRUE(prompt.asked.empty());
                    EXPECT_EQ(test::Entries(dir), kOld);
                    continue;
                }
                ASSERT_EQ(prompt.asked.size(), 1u);
                const std::string text = prompt.asked[0].text;
                // The save's file or record, or the record folder itself (or its lock).
                const std::string folderNotLookedAt = FillMessage(
                    AppMessage(kMsgRecordsNotLookedAt), {records.string(), CauseText(error, true)});
                EXPECT_TRUE(text.starts_with(notFinishedHead + dir.string()) ||
                            text.starts_with(notFinishedHead + records.string()) ||
                            text.starts_with(folderNotLookedAt))
                    << text;
                EXPECT_NE(text.find(": " + CauseText(error) + "\n"), std::string::npos) << text;
                EXPECT_EQ(text.find(leftAlone), std::string::npos) << text;
                EXPECT_EQ(test::OnlyRecord(records), record);
                EXPECT_EQ(test::Entries(dir), crashedFiles);

                // The open meets the same failure.
                {
                    test::FailAtDiskCall failing(kind, n, error);
                    ASSERT_EQ(doc->OnOpenDocument(program), 1);
                }
                const bool known = text.find(AppMessage(kMsgNotFinishedYet)) != std::string::npos;
                ++(known ? knownFiles : unknownFiles);
                ASSERT_EQ(prompt.asked.size(), 2u);
                EXPECT_EQ(prompt.asked[1].text,
                          FillMessage(AppMessage(known ? kMsgFileOfUnfinishedSave
                                                       : kMsgMayBeFileOfUnfinishedSave),
                                      {program}) +
                              "\n\n" + text);

                prompt.asked.clear();
                FinishCutShortSaves(records, &prompt);
                EXPECT_TRUE(prompt.asked.empty());
                EXPECT_EQ(test::Entries(dir), kOld);
                EXPECT_EQ(test::Entries(records), kJustTheLock);
            }
        }
    }
    EXPECT_GT(knownFiles, 0);
    EXPECT_GT(unknownFiles, 0);
}
