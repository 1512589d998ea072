// Saves that a crash or a failing disk cut short, as the user meets them: the start that finishes
// them, the open and the save that find one not finished, the write-back of a recovery log, and
// what each says.
#include "app/core/CutShortSaves.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CrashInChild.h"
#include "DiskCallStandIns.h"
#include "FileSetScenario.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "WaitingSave.h"
#include "app/core/AppMessages.h"
#include "app/core/ApplyNcHeaderDirectives.h"
#include "app/core/CNcLog.h"
#include "app/core/CTessmarkDoc.h"
#include "app/core/NcProgramStore.h"
#include "nc/NcAppContext.h"
#include "nc/machine/CSystemData.h"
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

// The merged text as the document reads it, and the options of its save.
NcStoreOptions LoadMpf(const fs::path& main, Lines& lines) {
    std::optional<NcLoadResult> read = ReadNcFile(main, false);
    NcStoreOptions opt;
    opt.isMpf = true;
    if (!read) return opt;
    lines = std::move(read->lines);
    opt.frame = std::move(read->frame);
    opt.stamped = true;
    opt.knownSubPrograms = MergeSubPrograms(main, lines, &opt.frame);
    return opt;
}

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

// A save of dir killed after its first rename (PROG1.spf holds its new text, the others their
// old), after the start that set the record folder.
void KilledInItsRenames(const fs::path& dir, const fs::path& records) {
    EXPECT_TRUE(test::KilledInChild([&] {
        FinishCutShortSaves(records, nullptr);
        test::KillAfterRenames crash(1);
        SaveEdited(dir, nullptr);
    }));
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

}  // namespace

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
        EXPECT_TRUE(test::KilledInChild([&] {
            FinishCutShortSaves(records, nullptr);
            test::KillAfterRenames crash(c.renames);
            SaveEdited(dir, nullptr);
        }));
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
                  FillMessage(AppMessage(kMsgSaveNotFinished), {CauseText(c.error)}) + "\n\n" +
                      AppMessage(kMsgNotFinishedYet) + "\n\n" +
                      FillMessage(AppMessage(kMsgNotRemovedYet), {stale.string()}) + "\n\n" +
                      FillMessage(AppMessage(kMsgSaveRecordIs), {record.string()}));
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
