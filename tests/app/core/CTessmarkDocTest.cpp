// The NC document on temporary folders: load, store, backups, change check, rebuild, log.
#include "app/core/CTessmarkDoc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "ActingPrompt.h"
#include "CrashInChild.h"
#include "DiskCallStandIns.h"
#include "DocOnAFolder.h"
#include "FatStick.h"
#include "FileSetScenario.h"
#include "LinkedProgram.h"
#include "PulledStick.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "UnseenFiles.h"
#include "WaitingSave.h"
#include "app/core/AppMessages.h"
#include "app/core/ApplyNcHeaderDirectives.h"
#include "app/core/CNcLog.h"
#include "app/core/CutShortSaves.h"
#include "app/core/FileTimes.h"
#include "app/core/ProgramDisk.h"
#include "nc/NcAppContext.h"
#include "nc/machine/CSystemData.h"
#include "platform/DiskIdentity.h"
#include "platform/FileSetRecord.h"
#include "platform/ScriptedPrompt.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using platform::PromptAnswer;

namespace {

// Moves a file's time forward, as another program's write would.
void Touch(const fs::path& p, int seconds) {
    fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(seconds));
}

struct DocFixture : ::testing::Test, test::DocOnAFolder {
    int loads = 0, updates = 0, saves = 0, drops = 0;
    size_t askedBeforeUpdate = 0;  // the questions and messages before the last ViewsUpdate
    fs::path dir = tmp.path() / "nc";

    void SetUp() override {
        CTessmarkDoc::Services s = Services();
        s.AfterLoad = [this] { ++loads; };
        s.DropEditRecords = [this] { ++drops; };
        s.ViewsUpdate = [this] {
            ++updates;
            askedBeforeUpdate = prompt.asked.size();
        };
        doc = std::make_unique<CTessmarkDoc>(s);
    }
    // The program of test::StickProgram(2), its file linked a symbolic link onto stick, opened from
    // nc and edited (test::EditStickProgram): what its recovery log holds then.
    std::optional<CNcLog::LogText> OpenEditedLinkedProgram(const fs::path& nc,
                                                           const fs::path& stick,
                                                           const std::string& linked) {
        test::MakeLinkedProgram(nc, stick, test::StickProgram(2), linked);
        if (doc->OnOpenDocument((nc / "PROG.MPF").string()) != 1) return std::nullopt;
        Lines lines = doc->Lines;
        test::EditStickProgram(lines);
        doc->ReplaceLinesFromEditor(lines);
        if (doc->WriteRecoveryLog() != 1) return std::nullopt;
        return CNcLog::ReadLog(log.LogFile);
    }
    // The folders of the number-th such program ("nc<number>" and "stick<number>" in tmp), its
    // main file, and what its log holds once opened and edited.
    struct LinkedOnStick {
        fs::path nc, stick, main;
        std::optional<CNcLog::LogText> logged;
    };
    LinkedOnStick OpenEditedLinkedProgram(int number, const std::string& linked) {
        const fs::path nc = tmp.path() / ("nc" + std::to_string(number));
        const fs::path stick = tmp.path() / ("stick" + std::to_string(number));
        return {nc, stick, nc / "PROG.MPF", OpenEditedLinkedProgram(nc, stick, linked)};
    }
    // The services of another document on the same settings, which opens a program again.
    CTessmarkDoc::Services Plain() {
        CTessmarkDoc::Services s;
        s.Ctx = &ctx;
        s.SystemData = sd.get();
        return s;
    }
};

}  // namespace

TEST_F(DocFixture, OpenAppliesPercentRuleHeaderAndRebuild) {
    test::WriteFile(dir / "a.nc",
                    "%\r\nO3\r\n(CL/400 800)\r\nG90G00X10.Y0\r\nM30\r\n%\r\nAFTER\r\n");
    ASSERT_EQ(doc->OnOpenDocument((dir / "a.nc").string()), 1);
    EXPECT_EQ(doc->Lines, (Lines{"%", "O3", "(CL/400 800)", "G90G00X10.Y0", "M30", "%"}));
    EXPECT_EQ(ctx.NcFileName, dir / "a.nc");
    EXPECT_EQ(doc->IsMpf, 0);
    EXPECT_FALSE(doc->Elements.IsEmpty());
    EXPECT_EQ(doc->LastRun.End, NcRunnerEnd::ProgramEnd);
    EXPECT_DOUBLE_EQ(doc->LastState.RapidLength, 10.0);
    EXPECT_DOUBLE_EQ(sd->NcReadInfo.ClampPoint[0], 400);
    EXPECT_EQ(doc->FileTime, GetLastWriteTime(dir / "a.nc"));
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(doc->IsModified());

    sd->NcReadInfo.IgnorePercent = 1;
    ASSERT_EQ(doc->OnOpenDocument((dir / "a.nc").string()), 1);
    EXPECT_EQ(doc->Lines.size(), 7u);
    EXPECT_EQ(doc->OnOpenDocument((dir / "missing.nc").string()), 0);
}

// A file that cannot be read (missing, a folder, a device) leaves the open program whole, so
// a save afterwards cannot write an empty text over it.
TEST_F(DocFixture, FailedOpenKeepsTheOpenProgram) {
    test::WriteFile(dir / "a.nc", "O3\r\nG90G00X10.Y0\r\nM30\r\n");
    ASSERT_EQ(doc->OnOpenDocument((dir / "a.nc").string()), 1);
    std::filesystem::create_directories(dir / "folder.nc");
    for (const std::string& bad :
         {(dir / "missing.nc").string(), (dir / "folder.nc").string(), std::string("/dev/null")}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(doc->OnOpenDocument(bad), 0);
        EXPECT_EQ(doc->Lines, (Lines{"O3", "G90G00X10.Y0", "M30"}));
        EXPECT_EQ(doc->GetPathName(), (dir / "a.nc").string());
        EXPECT_FALSE(doc->Elements.IsEmpty());
        EXPECT_EQ(loads, 1);
    }
}

TEST_F(DocFixture, LongLineWarnedOnceAndSavedWhole) {
    std::string a(200, 'A'), b(300, 'B');
    test::WriteFile(dir / "a.nc", "O1\r\n" + a + "\r\n" + b + "\r\nM30\r\n");
    ASSERT_EQ(doc->OnOpenDocument((dir / "a.nc").string()), 1);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_NE(prompt.asked[0].text.find("Line 2 "), std::string::npos);
    doc->SetModifiedFlag();
    ASSERT_EQ(doc->OnSaveDocument((dir / "a.nc").string()), 1);
    EXPECT_EQ(test::ReadFile(dir / "a.nc"), "O1\r\n" + a + "\r\n" + b + "\r\nM30\r\n");
}

TEST_F(DocFixture, MpfRoundTripThroughTheDocument) {
    fs::create_directories(dir);
    fs::copy(fs::path(MORVALEN_TEST_DATA) / "app" / "mpf", dir);
    ASSERT_EQ(doc->OnOpenDocument((dir / "ABC.MPF").string()), 1);
    EXPECT_EQ(doc->IsMpf, 1);
    EXPECT_EQ(doc->Lines.size(), 15u);
    doc->Lines[8] = "G01X30.";
    doc->SetModifiedFlag();
    ASSERT_EQ(doc->OnSaveDocument(doc->GetPathName()), 1);
    EXPECT_EQ(test::ReadFile(dir / "ABC001.spf"), "G01X30.\r\nABC002\r\nM99\r\n");
    EXPECT_EQ(test::ReadFile(dir / "ABCD001.spf"), "OTHER PROGRAM\r\nM99\r\n");
    EXPECT_TRUE(prompt.asked.empty());

    // A sub-program whose file cannot be written: the save fails and the document stays
    // modified; the other sub-program files stay as they were.
    fs::remove(dir / "ABC002.spf");
    fs::create_directories(dir / "ABC002.spf" / "blocked");
    doc->Lines[8] = "G01X40.";
    doc->SetModifiedFlag();
    EXPECT_EQ(doc->OnSaveDocument(doc->GetPathName()), 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(prompt.asked.size(), 1u);
}

// A program without "M30" that a second "%" line closes, whose sub-program holds a "%" line, is
// saved whole and opened again with every line; once it ends with "M30", each line goes back to
// its file and the main file keeps its closing "%" line. Before, the reopen ended at the
// section's "%" line, and the save put the section's last lines after "M30" in the main file.
TEST_F(DocFixture, AProgramSavedWithoutM30GetsItsM30) {
    fs::create_directories(dir);
    test::WriteFile(dir / "PROG.MPF", "%\r\nO1\r\nPROG1\r\nM02\r\n%\r\n");
    test::WriteFile(dir / "PROG1.spf", "G01X1.\r\n%\r\nG01X2.\r\nM99\r\n");
    const std::string main = (dir / "PROG.MPF").string();
    ASSERT_EQ(doc->OnOpenDocument(main), 1);
    const Lines opened = doc->Lines;
    ASSERT_EQ(doc->OnSaveDocument(main), 1);
    ASSERT_EQ(doc->OnOpenDocument(main), 1);
    EXPECT_EQ(doc->Lines, opened);
    doc->Lines.at(1) = "O2";
    doc->Lines.at(3) = "M30";
    doc->Lines.at(6) = "G01X5.";
    doc->SetModifiedFlag();
    prompt.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
    ASSERT_EQ(doc->OnSaveDocument(main), 1);
    EXPECT_EQ(test::ReadFile(dir / "PROG.MPF"), "%\r\nO2\r\nPROG1\r\nM30\r\n%\r\n");
    EXPECT_EQ(test::ReadFile(dir / "PROG1.spf"), "G01X5.\r\n%\r\nG01X2.\r\nM99\r\n");
}

// A backup that was asked for and cannot be made (a folder of its name is in the way) stops
// the save with a word: the file keeps its last saved text and the document its changes.
// Before, the file was replaced without a backup and nothing was said.
TEST_F(DocFixture, BackupOnlyForModifiedDocumentWhenAsked) {
    struct Case {
        bool modified;
        int setting;
        bool backup;
        bool blocked = false;  // a folder named "prog.bak" is in the way
    };
    const Case cases[] = {{true, 1, true},        {false, 1, false},       {true, 0, false},
                          {true, 1, false, true}, {false, 1, false, true}, {true, 0, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "modified " << c.modified << ", setting " << c.setting
                                          << ", blocked " << c.blocked);
        fs::remove_all(dir);
        test::WriteFile(dir / "prog.nc", "OLD\r\n");
        if (c.blocked) fs::create_directories(dir / "prog.bak" / "x");
        ASSERT_EQ(doc->OnOpenDocument((dir / "prog.nc").string()), 1);
        prompt.asked.clear();
        doc->Lines = {"NEW"};
        doc->SetModifiedFlag(c.modified);
        sd->CreateBackupFile = c.setting;
        const bool refused = c.blocked && c.modified && c.setting;
        ASSERT_EQ(doc->OnSaveDocument((dir / "prog.nc").string()), refused ? 0 : 1);
        EXPECT_EQ(test::ReadFile(dir / "prog.nc"), refused ? "OLD\r\n" : "NEW\r\n");
        EXPECT_EQ(doc->IsModified(), refused);
        EXPECT_EQ(fs::is_regular_file(dir / "prog.bak"), c.backup);
        if (c.backup) {
            EXPECT_EQ(test::ReadFile(dir / "prog.bak"), "OLD\r\n");
        }
        if (refused) {
            ASSERT_EQ(prompt.asked.size(), 1u);
            EXPECT_EQ(prompt.asked[0].text,
                      FillMessage(AppMessage(kMsgSaveBackupFailed),
                                  {(dir / "prog.nc").string(), (dir / "prog.bak").string()}));
            EXPECT_EQ(prompt.asked[0].icon, platform::PromptIcon::Error);
        } else {
            EXPECT_TRUE(prompt.asked.empty());
        }
    }
}

TEST_F(DocFixture, BlankLinesAndRecoveryLogOnSave) {
    test::WriteFile(dir / "a.nc", "O1\r\n\r\nM30\r\n");
    ASSERT_EQ(doc->OnOpenDocument((dir / "a.nc").string()), 1);
    sd->DeleteBlankForSave = 1;
    ASSERT_EQ(doc->OnSaveDocument((dir / "a.nc").string()), 1);
    EXPECT_EQ(test::ReadFile(dir / "a.nc"), "O1\r\nM30\r\n");
    // The saved file holds the text: no log is left to offer after a crash.
    EXPECT_FALSE(fs::exists(log.LogFile));
    CNcLog next;
    next.Init(ctx.IniPath, CNcLog::DefaultLogFolder(ctx.ConfigFolder));
    platform::ScriptedPrompt nextPrompt;
    std::string recovered;
    EXPECT_EQ(next.Recover(&recovered, nextPrompt), 0);
    EXPECT_TRUE(nextPrompt.asked.empty());
    doc->Lines.push_back("X");
    EXPECT_EQ(doc->WriteRecoveryLog(), 1);
    EXPECT_NE(test::ReadFile(log.LogFile).find("M30\r\nX\r\n"), std::string::npos);
}

// A recovered text that could not go back into its file opens without a file name, so that
// no plain save writes it over that file (which holds newer work, or cannot be written); it
// is read and logged as that program. An .MPF text keeps the names of the sub-programs it
// holds, so a save anywhere writes them under the names its calls use, and a file it does not
// hold is left alone. Before, the document carried the file's name and a save wrote each
// sub-program into a new "PROG001.spf".
TEST_F(DocFixture, ARecoveredTextOpensUnnamedAndKeepsItsSubProgramNames) {
    using Files = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        Lines text;           // the recovered text of dir/PROG.MPF
        Files before;         // in dir when the text is recovered
        bool sameFolder;      // saved as PROG.MPF into dir itself, else into another folder
        Files after;          // the whole folder saved into, afterwards
        Lines reopened = {};  // what opening the saved program shows, when not the text
        // The file the save asks about before it replaces it (its text was not read): Yes.
        const char* asked = nullptr;
    };
    const Lines one = {"O1", "PROG1", "M30", "", "(*001)", "G01X5.", "M99"};
    const Files old = {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "OLD\r\nM99\r\n"}};
    const Case cases[] = {
        {"saved elsewhere",
         one,
         old,
         false,
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "G01X5.\r\nM99\r\n"}}},
        {"saved over its own file",
         one,
         old,
         true,
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X5.\r\nM99\r\n"},
          {"PROG1.spf.1.bak", "OLD\r\nM99\r\n"}},
         {},
         "PROG1.spf"},
        {"nested calls, one with a zero",
         {"PROG1", "M30", "", "(*001)", "PROG02", "M99", "", "(*002)", "G00X1.", "M99"},
         {},
         false,
         {{"PROG.MPF", "PROG1\r\nM30\r\n"},
          {"PROG1.spf", "PROG02\r\nM99\r\n"},
          {"PROG02.spf", "G00X1.\r\nM99\r\n"}}},
        {"a call whose file was not merged",
         {"PROG1", "PROG2", "M30", "", "(*001)", "G01X5.", "M99"},
         {{"PROG2.spf", "KEEP\r\n"}},
         true,
         {{"PROG.MPF", "PROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", "G01X5.\r\nM99\r\n"},
          {"PROG2.spf", "KEEP\r\n"}},
         {"PROG1", "PROG2", "M30", "", "(*001)", "G01X5.", "M99", "", "(*002)", "KEEP"}},
        // Only the lines after the main program's "M30" are sub-programs, as in the save: the
        // main file gains no empty line.
        {"a marker-like line in the main program",
         {"(*001)", "PROG1", "M30", "", "(*001)", "G01X5.", "M99"},
         {},
         true,
         {{"PROG.MPF", "(*001)\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "G01X5.\r\nM99\r\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(tmp.path() / "elsewhere");
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& [name, bytes] : c.before) test::WriteFile(dir / name, bytes);
        const fs::path program = dir / "PROG.MPF";
        ASSERT_EQ(doc->OpenRecovered(program.string(), c.text), 1);
        EXPECT_EQ(doc->Lines, c.text);
        EXPECT_TRUE(doc->GetPathName().empty());
        EXPECT_EQ(doc->GetTitle(), "Untitled");
        EXPECT_TRUE(doc->IsModified());
        EXPECT_FALSE(doc->FileChangedOnDisk());
        EXPECT_EQ(doc->IsMpf, 1);
        EXPECT_EQ(ctx.NcFileName, program);
        // The edits are logged as the program's, for the next start to offer after a crash.
        ASSERT_EQ(doc->WriteRecoveryLog(), 1);
        EXPECT_EQ(test::ReadLines(log.LogFile).at(0), "Log file:" + program.string());

        const fs::path folder = c.sameFolder ? dir : tmp.path() / "elsewhere";
        fs::create_directories(folder);
        prompt.asked.clear();
        prompt.answers = {PromptAnswer::Yes};
        ASSERT_EQ(doc->OnSaveDocument((folder / "PROG.MPF").string()), 1);
        if (c.asked) {
            ASSERT_EQ(prompt.asked.size(), 1u);
            EXPECT_EQ(prompt.asked[0].text, test::AskedAboutUnseen(folder, {c.asked}));
        } else {
            EXPECT_TRUE(prompt.asked.empty());
        }
        EXPECT_EQ(doc->GetPathName(), (folder / "PROG.MPF").string());
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(fs::exists(log.LogFile));
        for (const auto& [name, bytes] : c.after)
            EXPECT_EQ(test::ReadFile(folder / name), bytes) << name;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
                  std::ptrdiff_t(c.after.size()));
        // The saved program finds every sub-program it calls.
        ASSERT_EQ(doc->OnOpenDocument((folder / "PROG.MPF").string()), 1);
        EXPECT_EQ(doc->Lines, c.reopened.empty() ? c.text : c.reopened);
    }
}

// The recovery log carries how a save of the document writes it (the frame of the file as it
// was read, the blank-line setting, the sub-programs it knows), and a recovered text opened
// with that record saves as the crashed run would have: after AB.MPF was saved as A.MPF, the
// sub-program goes to A1.spf, and the rest after the second "%" of the file as read stays.
// Before, the log held the lines alone: the recovered text's save wrote the section into a
// new A001.spf and lost the rest of the file.
TEST_F(DocFixture, TheLogCarriesHowTheTextIsSavedAndARecoveredTextSavesSo) {
    test::WriteFile(dir / "AB.MPF", "%\r\nO1\r\nAB1\r\nM30\r\n%\r\nREST\r\n");
    test::WriteFile(dir / "AB1.spf", "G01X1.\r\nM99\r\n");
    ASSERT_EQ(doc->OnOpenDocument((dir / "AB.MPF").string()), 1);
    ASSERT_EQ(doc->OnSaveDocument((dir / "A.MPF").string()), 1);
    doc->Lines.at(7) = "G01X9.";
    doc->SetModifiedFlag();
    ASSERT_EQ(doc->WriteRecoveryLog(), 1);
    auto logged = CNcLog::ReadLog(log.LogFile);
    ASSERT_TRUE(logged && logged->save);
    EXPECT_EQ(logged->lines, doc->Lines);
    EXPECT_EQ(logged->save->frame, doc->FileFrame);
    EXPECT_EQ(logged->save->frame.rest, "REST\r\n");
    ASSERT_EQ(logged->save->knownSubPrograms.size(), 1u);
    EXPECT_EQ(logged->save->knownSubPrograms[0].path, dir / "A1.spf");

    // The next run opens the log's text as a recovered document and saves it over A.MPF.
    CTessmarkDoc::Services s;
    s.Ctx = &ctx;
    s.SystemData = sd.get();
    CTessmarkDoc next(s);
    ASSERT_EQ(next.OpenRecovered((dir / "A.MPF").string(), logged->lines, &*logged->save), 1);
    ASSERT_EQ(next.OnSaveDocument((dir / "A.MPF").string()), 1);
    EXPECT_EQ(test::ReadFile(dir / "A.MPF"), "%\r\nO1\r\nAB1\r\nM30\r\n%\r\nREST\r\n");
    EXPECT_EQ(test::ReadFile(dir / "A1.spf"), "G01X9.\r\nM99\r\n");
    EXPECT_FALSE(fs::exists(dir / "A001.spf"));
    EXPECT_EQ(test::ReadFile(dir / "AB1.spf"), "G01X1.\r\nM99\r\n");
}

TEST_F(DocFixture, ChangedFileOfferedOncePerChange) {
    test::WriteFile(dir / "a.nc", "O1\r\n");
    ASSERT_EQ(doc->OnOpenDocument((dir / "a.nc").string()), 1);
    EXPECT_EQ(doc->CheckFileChanged(), 0);
    EXPECT_TRUE(prompt.asked.empty());

    test::WriteFile(dir / "a.nc", "O2\r\n");
    Touch(dir / "a.nc", 5);
    prompt.answers = {PromptAnswer::No};
    EXPECT_EQ(doc->CheckFileChanged(), 0);
    EXPECT_EQ(doc->CheckFileChanged(), 0);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].icon, platform::PromptIcon::Question);
    EXPECT_EQ(doc->Lines, Lines{"O1"});

    Touch(dir / "a.nc", 10);
    doc->SetModifiedFlag();
    prompt.answers = {PromptAnswer::Yes};
    EXPECT_EQ(doc->CheckFileChanged(), 1);
    EXPECT_EQ(doc->Lines, Lines{"O2"});
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(doc->IsModified());

    CTessmarkDoc empty;
    EXPECT_EQ(empty.CheckFileChanged(), 0);
}

// The rebuild lets timers run (the loading window paints), so the frame's change check can
// come in the middle of a load: it must not take the file just being read for a changed one.
TEST_F(DocFixture, NoChangeQuestionWhileLoading) {
    test::WriteFile(dir / "old.nc", "O1\r\n");
    test::WriteFile(dir / "new.nc", "O2\r\nG01X10.\r\n");
    Touch(dir / "new.nc", 5);  // newer than the file loaded before it
    CTessmarkDoc::Services s;
    s.Ctx = &ctx;
    s.SystemData = sd.get();
    std::vector<int> checks;
    CTessmarkDoc* loading = nullptr;
    s.Progress = [&](int) { checks.push_back(loading->CheckFileChanged()); };
    struct Case {
        const char* name;
        bool openOldFirst;
    };
    for (const Case& c : {Case{"fresh document", false}, Case{"after another file", true}}) {
        SCOPED_TRACE(c.name);
        CTessmarkDoc d(s);
        loading = &d;
        if (c.openOldFirst) {
            ASSERT_EQ(d.OnOpenDocument((dir / "old.nc").string()), 1);
        }
        prompt.asked.clear();
        checks.clear();
        ASSERT_EQ(d.OnOpenDocument((dir / "new.nc").string()), 1);
        EXPECT_FALSE(checks.empty());
        for (int r : checks) EXPECT_EQ(r, 0);
        EXPECT_TRUE(prompt.asked.empty());
        EXPECT_FALSE(d.IsLoading());
        // Unchanged since it was read: no question after the load either.
        EXPECT_EQ(d.CheckFileChanged(), 0);
        EXPECT_TRUE(prompt.asked.empty());
        EXPECT_EQ(d.Lines, (Lines{"O2", "G01X10."}));
    }
}

// A write while the program was being read is a change since the text was taken.
TEST_F(DocFixture, WriteDuringLoadOfferedAfterIt) {
    test::WriteFile(dir / "a.nc", "O1\r\n");
    CTessmarkDoc::Services s;
    s.Ctx = &ctx;
    s.SystemData = sd.get();
    bool touched = false;
    s.Progress = [&](int) {
        if (!touched) Touch(dir / "a.nc", 5);
        touched = true;
    };
    CTessmarkDoc d(s);
    ASSERT_EQ(d.OnOpenDocument((dir / "a.nc").string()), 1);
    EXPECT_TRUE(prompt.asked.empty());
    prompt.answers = {PromptAnswer::No};
    EXPECT_TRUE(d.FileChangedOnDisk());
    EXPECT_EQ(d.CheckFileChanged(), 0);
    EXPECT_EQ(prompt.asked.size(), 1u);
}

TEST_F(DocFixture, SaveQuestionAfterCloseRequest) {
    test::WriteFile(dir / "a.nc", "O1\r\n");
    ASSERT_EQ(doc->OnOpenDocument((dir / "a.nc").string()), 1);
    EXPECT_TRUE(doc->SaveModified());  // unmodified: no question
    EXPECT_TRUE(prompt.asked.empty());

    doc->SetModifiedFlag();
    prompt.answers = {PromptAnswer::Cancel};
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(prompt.asked.back().buttons, platform::PromptButtons::YesNoCancel);

    doc->CloseRequested = 1;
    for (PromptAnswer a : {PromptAnswer::No, PromptAnswer::Yes}) {
        prompt.answers = {a};
        doc->Lines = {a == PromptAnswer::Yes ? "SAVED" : "NOT"};
        EXPECT_TRUE(doc->SaveModified());
        EXPECT_EQ(prompt.asked.back().text, "Do you want to save? [a.nc]");
        EXPECT_EQ(prompt.asked.back().buttons, platform::PromptButtons::YesNo);
    }
    EXPECT_EQ(test::ReadFile(dir / "a.nc"), "SAVED\r\n");
}

TEST_F(DocFixture, ADrivenCloseWhoseSaveFailsKeepsTheRecoveryLog) {
    test::WriteFile(dir / "a.nc", "O1\r\n");
    ASSERT_EQ(doc->OnOpenDocument((dir / "a.nc").string()), 1);
    doc->Lines = {"O1", "G00X5."};
    doc->SetModifiedFlag();
    // The file was removed and a folder took its name: the save cannot write it.
    fs::remove(dir / "a.nc");
    fs::create_directory(dir / "a.nc");
    doc->CloseRequested = 1;
    prompt.answers = {PromptAnswer::Yes};
    EXPECT_TRUE(doc->SaveModified());
    const fs::path kept = log.LogFile;
    // The log is no longer this run's: the end of the program (as ClearLog) leaves it.
    log.ClearLog();
    EXPECT_EQ(test::ReadLines(kept).at(0), "Log file:" + (dir / "a.nc").string());
    EXPECT_EQ(CNcLog::ReadLogText(kept), (Lines{"O1", "G00X5."}));
}

TEST_F(DocFixture, AnotherProgramOrANewOneDropsTheLogOfTheTextGivenUp) {
    test::WriteFile(dir / "a.nc", "O1\r\n");
    test::WriteFile(dir / "b.nc", "O2\r\n");
    for (int newDocument : {0, 1}) {
        ASSERT_EQ(doc->OnOpenDocument((dir / "a.nc").string()), 1);
        doc->Lines.push_back("X");
        ASSERT_EQ(doc->LinesChangedOutsideEditor(), 1);
        ASSERT_TRUE(fs::exists(log.LogFile));
        // The save question was answered No.
        if (newDocument)
            doc->OnNewDocument();
        else
            ASSERT_EQ(doc->OnOpenDocument((dir / "b.nc").string()), 1);
        EXPECT_FALSE(fs::exists(log.LogFile)) << newDocument;
    }
    // A file that cannot be read leaves the open program and its log alone.
    ASSERT_EQ(doc->OnOpenDocument((dir / "a.nc").string()), 1);
    doc->Lines.push_back("X");
    ASSERT_EQ(doc->LinesChangedOutsideEditor(), 1);
    EXPECT_EQ(doc->OnOpenDocument((dir / "missing.nc").string()), 0);
    EXPECT_TRUE(fs::exists(log.LogFile));
}

TEST_F(DocFixture, NewDocumentEmptiesAndResetsSheetFrame) {
    test::WriteFile(dir / "a.nc", "X\r\n(CL/10 20 30 40)\r\n");
    ASSERT_EQ(doc->OnOpenDocument((dir / "a.nc").string()), 1);
    sd->NcReadInfo.SheetFrame[4] = 999;
    EXPECT_EQ(doc->OnNewDocument(), 1);
    EXPECT_TRUE(doc->Lines.empty());
    EXPECT_TRUE(doc->Elements.IsEmpty());
    EXPECT_EQ(doc->FileTime, 0);
    EXPECT_TRUE(ctx.NcFileName.empty());
    EXPECT_TRUE(doc->GetPathName().empty());
    EXPECT_DOUBLE_EQ(sd->NcReadInfo.SheetFrame[4], 10);
    EXPECT_EQ(doc->RebuildElements(), 1);
    EXPECT_TRUE(doc->Elements.IsEmpty());
}

TEST_F(DocFixture, RebuildFollowsSubProgramCallsAndStopsEndlessPrograms) {
    // The sub-program runs twice and moves 10 each time: 20 of rapid there and 20 back.
    doc->Lines = {"N1 G90 G00 X0. Y0.", "N2 M98 P100 L2", "N3 G00 X0. Y0.", "N4 M30", "O100",
                  "N10 G91 G00 X10.",   "N11 G90 M99"};
    ASSERT_EQ(doc->RebuildElements(), 1);
    EXPECT_EQ(doc->LastRun.End, NcRunnerEnd::ProgramEnd);
    EXPECT_DOUBLE_EQ(doc->LastState.RapidLength, 40.0);
    EXPECT_TRUE(prompt.asked.empty());

    // A run past the block cap stops with a message naming it.
    EXPECT_EQ(doc->RunLimits.MaxBlocks, 10'000'000);
    doc->RunLimits.MaxBlocks = 5000;
    doc->Lines = {"N1 M98 P100 L9999", "N2 M30", "O100", "G91 G00 X1.", "M99"};
    doc->RebuildElements();
    EXPECT_EQ(doc->LastRun.End, NcRunnerEnd::BlockLimit);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_NE(prompt.asked[0].text.find("5000 blocks"), std::string::npos);
}

TEST_F(DocFixture, SampleProgramsSurviveLoadAndSaveByteForByte) {
    for (const char* name : {"laser-sample.nc", "punch-sample.nc"}) {
        fs::path source = fs::path(MORVALEN_SOURCE_DIR) / "examples" / name;
        fs::create_directories(dir);
        fs::copy_file(source, dir / name, fs::copy_options::overwrite_existing);
        ASSERT_EQ(doc->OnOpenDocument((dir / name).string()), 1) << name;
        EXPECT_FALSE(doc->Lines.empty());
        doc->SetModifiedFlag();
        ASSERT_EQ(doc->OnSaveDocument((dir / name).string()), 1) << name;
        EXPECT_EQ(test::ReadFile(dir / name), test::ReadFile(source)) << name;
    }
}

TEST_F(DocFixture, EditRecordsDroppedWheneverTheLinesChangeOutsideTheEditor) {
    test::WriteFile(dir / "a.nc", "O1\r\nG01X1.\r\nM30\r\n");
    ASSERT_EQ(doc->OnOpenDocument((dir / "a.nc").string()), 1);
    EXPECT_EQ(drops, 1);
    // A change made by an NC operation: records dropped, the lines logged.
    doc->Lines[1] = "G01X2.";
    EXPECT_EQ(doc->LinesChangedOutsideEditor(), 1);
    EXPECT_EQ(drops, 2);
    EXPECT_NE(test::ReadFile(log.LogFile).find("G01X2.\r\n"), std::string::npos);
    // The editor's own commit keeps them, rebuilds and marks the document modified.
    EXPECT_EQ(doc->ReplaceLinesFromEditor({"O1", "G00X5.", "M30"}), 1);
    EXPECT_EQ(drops, 2);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_DOUBLE_EQ(doc->LastState.RapidLength, 5.0);
    doc->OnNewDocument();
    EXPECT_EQ(drops, 3);
}

// Open, an unchanged save and open again: every byte of every file stays, and the second open
// sees the same lines. The reading rules still decide what the document shows; when a 0x1A byte
// hides part of a file, each open says so once, naming the line that holds it.
TEST_F(DocFixture, OpenAndUnchangedSaveGiveBackEveryByte) {
    std::string binary = "O1\r\nG01X1.\r\nM30\r\n\x1a";
    for (int i = 0; i < 4096; ++i) binary += char((i * 37 + 11) & 0xFF);  // NUL, CR, LF, 0x1A
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // the first is opened
        Lines shown;
        size_t hiddenAfterLine = 0;  // the line the open names as hiding the rest; 0: no word
    };
    const Case cases[] = {
        {"sub-program named by a line and a closing %",
         {{"PART.MPF", "%\r\nO1\r\nPART12\r\nM30\r\n%\r\n"},
          {"PART12.spf", "O12\nG01X5.\nM99\n%"},
          {"PART7.spf", "not called\r\n"}},
         {"%", "O1", "PART12", "M30", "%", "", "(*012)", "O12", "G01X5.", "M99", "%"}},
        {"two sub-programs, one calling the other, main file without a last line end",
         {{"AB.MPF", "AB1\r\nAB002\r\nM30\r\n\r\n"},
          {"AB1.spf", "AB002\r\nM99\r\n"},
          {"AB002.spf", "\xef\xbb\xbfG00X1.\r\nM99\r\n\x1a\x1a"}},
         {"AB1", "AB002", "M30", "", "(*001)", "AB002", "M99", "", "(*002)", "G00X1.", "M99"}},
        {"binary with 0x1A", {{"bin.nc", binary}}, {"O1", "G01X1.", "M30"}, 4},
        {"0x1A inside a comment",
         {{"note.nc",
           "%\r\nO0011\r\nG90\r\nG00X10.Y10.(NOTE \x1a "
           "HERE)\r\nM103\r\nG01X60.Y10.\r\nM30\r\n%\r\n"}},
         {"%", "O0011", "G90", "G00X10.Y10.(NOTE "},
         4},
        {"0x1A inside a sub-program",
         {{"Q.MPF", "Q5\r\nM30\r\n"}, {"Q5.spf", "G01X1.\x1aG01X2.\r\nM99\r\n"}},
         {"Q5", "M30", "", "(*005)", "G01X1."},
         5},
        {"0x1A with only end marks and blanks after it",
         {{"eof.nc", "O1\r\nM30\r\n\x1a\x1a\r\n \t"}},
         {"O1", "M30"}},
        {"lines after a second %",
         {{"p.nc", "%\r\nO1\r\nM30\r\n%\r\nAFTER\r\n\x00junk"}},
         {"%", "O1", "M30", "%"}},
        {"byte-order mark", {{"bom.nc", "\xef\xbb\xbfO1\r\nM30\r\n"}}, {"O1", "M30"}},
        {"LF line ends", {{"lf.nc", "O1\nG00X1.\nM30\n"}}, {"O1", "G00X1.", "M30"}},
        {"no last line end", {{"end.nc", "O1\r\nM30"}}, {"O1", "M30"}},
        {"empty", {{"empty.nc", ""}}, {}},
        {"CP932 comment",
         {{"jp.nc", "(\x83\x4D\x30\x39)\r\nM30\r\n"}},
         {"(\x83\x4D\x30\x39)", "M30"}},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        for (const auto& [name, bytes] : c.files) test::WriteFile(dir / name, bytes);
        const std::string main = (dir / c.files[0].first).string();
        const auto toldOnce = [&] {
            if (!c.hiddenAfterLine) {
                EXPECT_TRUE(prompt.asked.empty()) << c.name;
            } else {
                ASSERT_EQ(prompt.asked.size(), 1u) << c.name;
                EXPECT_EQ(prompt.asked[0].text, FillMessage(AppMessage(kMsgHiddenAfterEndMark),
                                                            {std::to_string(c.hiddenAfterLine)}))
                    << c.name;
                EXPECT_EQ(prompt.asked[0].icon, platform::PromptIcon::Warning) << c.name;
            }
            prompt.asked.clear();
        };
        ASSERT_EQ(doc->OnOpenDocument(main), 1) << c.name;
        EXPECT_EQ(doc->Lines, c.shown) << c.name;
        toldOnce();
        const Lines first = doc->Lines;
        ASSERT_EQ(doc->OnSaveDocument(main), 1) << c.name;
        for (const auto& [name, bytes] : c.files)
            EXPECT_EQ(test::ReadFile(dir / name), bytes) << c.name << ": " << name;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
                  std::ptrdiff_t(c.files.size()))
            << c.name;
        EXPECT_TRUE(prompt.asked.empty()) << c.name;
        ASSERT_EQ(doc->OnOpenDocument(main), 1) << c.name;
        EXPECT_EQ(doc->Lines, first) << c.name;
        toldOnce();
    }
}

// A file the user may not write is refused: the save fails (the program says the file cannot
// be written), no byte of it or of its sub-programs changes and no backup is made.
TEST_F(DocFixture, ReadOnlyFileIsNeverReplaced) {
    test::WriteFile(dir / "RO.MPF", "RO1\r\nM30\r\n");
    test::WriteFile(dir / "RO1.spf", "G01X1.\r\nM99\r\n");
    fs::permissions(dir / "RO.MPF",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(doc->OnOpenDocument((dir / "RO.MPF").string()), 1);
    doc->Lines.back() = "M99 (changed)";
    doc->SetModifiedFlag();
    sd->CreateBackupFile = 1;
    EXPECT_EQ(doc->OnSaveDocument((dir / "RO.MPF").string()), 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(test::ReadFile(dir / "RO.MPF"), "RO1\r\nM30\r\n");
    EXPECT_EQ(test::ReadFile(dir / "RO1.spf"), "G01X1.\r\nM99\r\n");
    EXPECT_FALSE(fs::exists(dir / "RO.bak"));
    EXPECT_EQ(fs::status(dir / "RO.MPF").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// A program whose name reaches the file system's limit of 255 bytes is saved with its backup as
// any other; only a name whose backup name would pass the limit stops the save, before anything
// is written, with the message that says so, and nothing changes. Before, the backup was tried
// and failed with a message that named no cause.
TEST_F(DocFixture, NamesUpToTheLimitOfTheFileSystemSaveWithTheirBackup) {
    std::string kanji;
    for (int i = 0; i < 83; ++i) kanji += "\xe6\xbc\xa2";  // 漢
    struct Case {
        std::string stem;  // the name is the stem and ".nc"
        bool saved;
    };
    const Case cases[] = {
        {std::string(247, 'p'), true}, {kanji, true}, {std::string(252, 'x'), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem.size() + 3);
        fs::remove_all(dir);
        const fs::path file = dir / (c.stem + ".nc");
        const fs::path backup = dir / (c.stem + ".bak");
        test::WriteFile(file, "OLD\r\n");
        ASSERT_EQ(doc->OnOpenDocument(file.string()), 1);
        prompt.asked.clear();
        doc->Lines = {"NEW"};
        doc->SetModifiedFlag();
        sd->CreateBackupFile = 1;
        EXPECT_EQ(doc->OnSaveDocument(file.string()), c.saved ? 1 : 0);
        EXPECT_EQ(test::ReadFile(file), c.saved ? "NEW\r\n" : "OLD\r\n");
        if (c.saved) {
            EXPECT_EQ(test::ReadFile(backup), "OLD\r\n");
            EXPECT_TRUE(prompt.asked.empty());
            EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
        } else {
            ASSERT_EQ(prompt.asked.size(), 1u);
            // Refused before anything is written, saying why.
            EXPECT_EQ(prompt.asked[0].text,
                      FillMessage(AppMessage(kMsgCopyNameTooLong), {file.string()}));
            EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
        }
    }
}

// A recovered text not saved since is never written back by a later recovery: a save of it
// asks where to write it, so a recovery does not choose for the user, and the log's record
// does not pass off a frame nobody read from that file as the file's. At the next start it
// opens again as a recovered text, its log kept. Before, a text recovered from a log of an
// older version was logged with a made-up frame (no rest, CR LF) and the next recovery wrote
// it into P.NC: the rest after the second "%" was gone and every LF became CR LF.
TEST_F(DocFixture, ARecoveredTextIsNeverWrittenBackByTheNextRecovery) {
    struct Case {
        const char* name;
        bool olderLog;  // the first log has no save record
    };
    const std::string file = "%\nO1\nG00X5.\n%\nREST OF FILE\n";
    // A start that offers the log, answered Yes: its result, with the text and record it gives.
    struct Offer {
        int result = 0;
        std::string path;
        std::vector<std::string> text;
        std::optional<NcStoreOptions> save;
        platform::ScriptedPrompt prompt;
    };
    auto offer = [&](CNcLog& start, Offer& o) {
        start.Init(ctx.IniPath, CNcLog::DefaultLogFolder(ctx.ConfigFolder));
        o.prompt.answers = {PromptAnswer::Yes};
        o.result = start.Recover(&o.path, o.prompt, &o.text, {}, &o.save);
    };
    for (const Case c : {Case{"from a log of an older version", true},
                         Case{"from a log whose file could not be written", false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        const fs::path logs = CNcLog::DefaultLogFolder(ctx.ConfigFolder);
        fs::remove_all(logs);
        const fs::path nc = dir / "P.NC";
        test::WriteFile(nc, file);
        // The crashed run's log, as an older version or this one wrote it.
        {
            CNcLog crashed;
            crashed.Init(ctx.IniPath, logs);
            NcStoreOptions save;
            save.frame = ReadNcFile(nc, false)->frame;
            ASSERT_EQ(crashed.WriteLog({"%", "O1", "G00X9.", "%"}, nc.string(),
                                       c.olderLog ? nullptr : &save),
                      1);
            crashed.KeepLog();
        }
        if (!c.olderLog) fs::permissions(nc, fs::perms::owner_read);
        // The first start opens the text as a recovered document; the user edits it and the
        // program crashes.
        {
            CNcLog first;
            Offer o;
            offer(first, o);
            ASSERT_EQ(o.result, 2);
            CTessmarkDoc::Services s;
            s.Ctx = &ctx;
            s.SystemData = sd.get();
            s.NcLog = &first;
            CTessmarkDoc recovered(s);
            ASSERT_EQ(recovered.OpenRecovered(o.path, o.text, o.save ? &*o.save : nullptr), 1);
            recovered.Lines.at(2) = "G00X7.";
            ASSERT_EQ(recovered.WriteRecoveryLog(), 1);
            first.KeepLog();
        }
        fs::permissions(nc, fs::perms::owner_read | fs::perms::owner_write);
        // The next start offers the log and opens the text again; the file stays.
        CNcLog next;
        Offer o;
        offer(next, o);
        EXPECT_EQ(o.result, 2);
        EXPECT_EQ(test::ReadFile(nc), file);
        EXPECT_EQ(o.text, (Lines{"%", "O1", "G00X7.", "%"}));
        EXPECT_EQ(o.prompt.asked.back().text,
                  FillMessage(AppMessage(kMsgLogOfARecoveredText), {nc.string()}) + "\n\n" +
                      AppMessage(kMsgRecoveredAsNewDocument));
        EXPECT_EQ(std::distance(fs::directory_iterator(logs), fs::directory_iterator()), 1);
        EXPECT_EQ(CNcLog::RestoreFile(next.LogFile, nc), 0);
        EXPECT_EQ(test::ReadFile(nc), file);
    }
}

// A save writes all of its files or none: a read-only sub-program file that keeps its bytes
// does not stop it; two sections of one file, or a sub-program file that cannot be written,
// stop it before any file changes, and the document stays changed, its log kept. Before, the
// save of PROG.MPF beside a read-only PROG1.spf failed on that file and wrote the main file all
// the same, and two sections of one file were saved as done.
TEST_F(DocFixture, ASaveWritesEveryFileOrNone) {
    struct Case {
        const char* name;
        std::function<void(Lines&)> edit;
        std::function<std::string()> refusal;  // null: the save is done
    };
    const Case cases[] = {
        {"a read-only sub-program file that keeps its bytes", [](Lines& l) { l.at(0) = "O2"; },
         nullptr},
        {"a read-only sub-program file that changes",
         [](Lines& l) {
             l.at(0) = "O2";
             l.at(5) = "G01X2.";
         },
         [&] {
             return FillMessage(AppMessage(kMsgSubProgramSaveFailed),
                                {(dir / "PROG1.spf").string()});
         }},
        {"two sections of one file",
         [](Lines& l) {
             l.at(0) = "O2";
             l.insert(l.end(), {"(*1a)", "A", "M99", "(*1A)", "B", "M99"});
         },
         [&] {
             return FillMessage(AppMessage(kMsgSectionsIntoOneFile),
                                {(dir / "PROG1A.spf").string(), "(*1a)", "(*1A)"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        test::WriteFile(dir / "PROG.MPF", "O1\r\nPROG1\r\nM30\r\n");
        test::WriteFile(dir / "PROG1.spf", "G01X1.\r\nM99\r\n");
        test::WriteFile(dir / "PROG1A.spf", "OTHER\r\n");
        fs::permissions(dir / "PROG1.spf", fs::perms::owner_read);
        ASSERT_EQ(doc->OnOpenDocument((dir / "PROG.MPF").string()), 1);
        c.edit(doc->Lines);
        doc->SetModifiedFlag();
        prompt.asked.clear();
        const int saved = doc->OnSaveDocument((dir / "PROG.MPF").string());
        EXPECT_EQ(saved, c.refusal ? 0 : 1);
        EXPECT_EQ(doc->IsModified(), c.refusal != nullptr);
        EXPECT_EQ(test::ReadFile(dir / "PROG.MPF"),
                  c.refusal ? "O1\r\nPROG1\r\nM30\r\n" : "O2\r\nPROG1\r\nM30\r\n");
        EXPECT_EQ(test::ReadFile(dir / "PROG1.spf"), "G01X1.\r\nM99\r\n");
        EXPECT_EQ(test::ReadFile(dir / "PROG1A.spf"), "OTHER\r\n");
        EXPECT_EQ(fs::exists(log.LogFile), c.refusal != nullptr);
        if (c.refusal) {
            ASSERT_EQ(prompt.asked.size(), 1u);
            EXPECT_EQ(prompt.asked[0].text, c.refusal());
        } else {
            EXPECT_TRUE(prompt.asked.empty());
        }
        fs::permissions(dir / "PROG1.spf", fs::perms::owner_read | fs::perms::owner_write);
    }
}

// A save writes where the program was read from, or where the user chose. With the stick that
// PROG.MPF and PROG1..PROG20 were read from taken out (its mount point left empty), Save writes
// nothing, says so naming the folder, and the document stays changed, its log carrying the disk;
// with the stick back it writes every file. Save As onto the program's own name, as the dialog
// offers it, is that save: with the stick out it writes nothing, says so and keeps the changes.
// Save As under another name into the empty mount point writes there (the user chose it), and
// the document's disk is then the one it was saved on: a plain save there writes, and with the
// stick back in its place writes nothing. A Save As into another folder and a new program (saved
// here into the empty mount point) are saved as before. Before, Save wrote every file into the
// empty mount point, where the stick, put back, hid them; and Save As onto the program's own name
// still did so, its title losing its mark.
TEST_F(DocFixture, ASaveWritesWhereTheProgramWasReadFromOrWhereTheUserChose) {
    const auto read = test::StickProgram(20), edited = test::StickProgram(20, true);
    test::FoldersAreDisks disks;
    const fs::path stick = tmp.path() / "stick", main = stick / "PROG.MPF";
    for (const auto& [name, bytes] : read) test::WriteFile(stick / name, bytes);
    ASSERT_EQ(doc->OnOpenDocument(main.string()), 1);
    const std::optional<std::string> disk = DiskOfProgram(main);
    Lines lines = doc->Lines;
    test::EditStickProgram(lines);
    doc->ReplaceLinesFromEditor(lines);
    auto save = [&](const fs::path& path, bool chosen, const std::string& told) {
        prompt.asked.clear();
        doc->SetModifiedFlag();
        const int saved = doc->OnSaveDocument(path.string(), chosen);
        EXPECT_EQ(doc->IsModified(), saved == 0);
        std::vector<std::string> texts;
        for (const auto& asked : prompt.asked) texts.push_back(asked.text);
        EXPECT_EQ(texts, told.empty() ? Lines{} : Lines{told});
        return saved;
    };

    test::TakeStickOut(stick);
    EXPECT_EQ(save(main, false, test::ReadFromAnotherDisk(stick)), 0);
    EXPECT_TRUE(fs::is_empty(stick));
    EXPECT_EQ(test::Entries(test::OutOfItsPlace(stick)), test::FolderMap(read.begin(), read.end()));
    const std::optional<CNcLog::LogText> logged = CNcLog::ReadLog(log.LogFile);
    ASSERT_TRUE(logged && logged->save);
    EXPECT_EQ(logged->save->disk, disk);

    test::PutStickBack(stick);
    EXPECT_EQ(save(main, false, ""), 1);
    EXPECT_EQ(test::Entries(stick), test::FolderMap(edited.begin(), edited.end()));

    // Save As onto its own name is a save of the program.
    test::TakeStickOut(stick);
    EXPECT_EQ(save(main, true, test::ReadFromAnotherDisk(stick)), 0);
    EXPECT_TRUE(fs::is_empty(stick));
    test::PutStickBack(stick);

    const fs::path other = tmp.path() / "other" / "PROG.MPF";
    fs::create_directories(other.parent_path());
    EXPECT_EQ(save(other, true, ""), 1);
    EXPECT_EQ(save(other, false, ""), 1);
    EXPECT_EQ(test::Entries(other.parent_path()), test::FolderMap(edited.begin(), edited.end()));

    const fs::path beneath = stick / "NEW.MPF";
    std::string renamed;
    for (int n = 1; n <= 10; ++n)
        renamed += "PROG" + std::to_string(n) + " -> NEW" + std::to_string(n) + "\n";
    test::TakeStickOut(stick);
    EXPECT_EQ(
        save(beneath, true,
             FillMessage(AppMessage(kMsgCallsRenamed), {beneath.string(), renamed + "...\n"})),
        1);
    EXPECT_EQ(save(beneath, false, ""), 1);
    test::PutStickBack(stick);
    EXPECT_EQ(save(beneath, false, test::ReadFromAnotherDisk(stick)), 0);

    doc->OnNewDocument();
    doc->ReplaceLinesFromEditor({"O5", "M30"});
    test::TakeStickOut(stick);
    EXPECT_EQ(save(stick / "NEW.NC", false, ""), 1);
    EXPECT_EQ(test::ReadFile(stick / "NEW.NC"), "O5\r\nM30\r\n");
}

// The document keeps, for a file of its program read through a symbolic link onto a stick (a
// sub-program, or the main file), the disk the link led to, and its log carries it. With that stick
// taken out, Save writes nothing, names the file and the folder its link leads into, and the
// document stays changed; with the stick back it saves through the link. Save As onto the same
// name is held back the same way: the user chose that name, not the empty mount point its link
// leads into. Before, Save wrote the file through the dangling link into the empty mount point and
// the title lost its mark.
TEST_F(DocFixture, AFileReadThroughALinkIsSavedOnlyOntoTheDiskItLeadsTo) {
    const auto edited = test::StickProgram(2, true);
    test::FoldersAreDisks disks;
    int number = 0;
    for (const std::string linked : {"PROG2.spf", "PROG.MPF"}) {
        SCOPED_TRACE(linked);
        const auto [nc, stick, main, logged] = OpenEditedLinkedProgram(++number, linked);
        ASSERT_TRUE(logged && logged->save);
        const std::optional<std::string> stickDisk = platform::DiskOf(stick);
        if (linked == "PROG.MPF") {
            EXPECT_EQ(logged->save->mainDisk, stickDisk);
        } else {
            ASSERT_EQ(logged->save->knownSubPrograms.size(), 2u);
            EXPECT_EQ(logged->save->knownSubPrograms[1].disk, stickDisk);
            EXPECT_FALSE(logged->save->knownSubPrograms[0].disk);
        }
        const std::string told = test::LinkReadFromAnotherDisk(nc / linked);
        auto save = [&](bool chosen = false) {
            prompt.asked.clear();
            const int saved = doc->OnSaveDocument(main.string(), chosen);
            EXPECT_EQ(doc->IsModified(), saved == 0);
            return saved;
        };
        for (const bool chosen : {false, true}) {
            test::TakeStickOut(stick);
            EXPECT_EQ(save(chosen), 0);
            ASSERT_EQ(prompt.asked.size(), 1u);
            EXPECT_EQ(prompt.asked[0].text, told);
            EXPECT_TRUE(fs::is_empty(stick));
            test::PutStickBack(stick);
            doc->SetModifiedFlag();
            EXPECT_EQ(save(), 1);
            EXPECT_TRUE(prompt.asked.empty());
            EXPECT_TRUE(fs::is_symlink(nc / linked));
            for (const auto& [name, bytes] : edited) EXPECT_EQ(test::ReadFile(nc / name), bytes);
            doc->SetModifiedFlag();
        }
    }
}

// A recovered text keeps, from its log's record, the disk each link of its program led to (the
// main file's, or a sub-program's). With that stick taken out, its save onto the file it came
// from, where the user chose the folder, writes nothing and names the file and the folder its
// link leads into; with the stick back it saves through the link.
TEST_F(DocFixture, ARecoveredTextKeepsTheDisksItsLinksLedTo) {
    const auto edited = test::StickProgram(2, true);
    test::FoldersAreDisks disks;
    int number = 0;
    for (const std::string linked : {"PROG2.spf", "PROG.MPF"}) {
        SCOPED_TRACE(linked);
        const auto [nc, stick, main, logged] = OpenEditedLinkedProgram(++number, linked);
        ASSERT_TRUE(logged && logged->save);
        doc->OpenRecovered(main.string(), logged->lines, &*logged->save);
        prompt.asked.clear();
        test::TakeStickOut(stick);
        EXPECT_EQ(doc->OnSaveDocument(main.string(), true), 0);
        std::vector<std::string> told;
        for (const auto& asked : prompt.asked) told.push_back(asked.text);
        EXPECT_EQ(told, Lines{test::LinkReadFromAnotherDisk(nc / linked)});
        EXPECT_TRUE(doc->IsModified());
        EXPECT_TRUE(fs::is_empty(stick));
        test::PutStickBack(stick);
        EXPECT_EQ(doc->OnSaveDocument(main.string(), true), 1);
        EXPECT_TRUE(fs::is_symlink(nc / linked));
        for (const auto& [name, bytes] : edited) EXPECT_EQ(test::ReadFile(nc / name), bytes);
    }
}

// After a save the document keeps, for each sub-program file, the disk its link led to when the
// save wrote it: the next save, with the stick in, writes through the link; with the stick out it
// writes nothing, even where the user chose the folder. A text recovered from a log of an older
// version knows of no link it was read through, and its save onto the file it came from writes
// through none that leads onto another disk.
TEST_F(DocFixture, AfterASaveEachSubProgramKeepsTheDiskItsLinkLeadsTo) {
    test::FoldersAreDisks disks;
    const fs::path nc = tmp.path() / "nc", stick = tmp.path() / "stick", main = nc / "PROG.MPF";
    test::MakeLinkedProgram(nc, stick, test::StickProgram(2), "PROG2.spf");
    ASSERT_EQ(doc->OnOpenDocument(main.string()), 1);
    Lines lines = doc->Lines;
    lines.at(0) = "O2";
    const NcStoreOptions read = doc->StoreOptions();
    auto told = [&] {
        std::vector<std::string> texts;
        for (const auto& asked : prompt.asked) texts.push_back(asked.text);
        prompt.asked.clear();
        return texts;
    };
    // Recovered from a log of an older version, the text knows of no file it was read through:
    // onto its own file it goes through no link onto another disk.
    doc->OpenRecovered(main.string(), lines);
    told();
    EXPECT_EQ(doc->OnSaveDocument(main.string(), true), 0);
    EXPECT_EQ(told(), Lines{FillMessage(AppMessage(kMsgUnreadLinkElsewhere),
                                        {(nc / "PROG2.spf").string(), stick.string()})});
    // With the log's record it knows that PROG2.spf was read through its link.
    doc->OpenRecovered(main.string(), lines, &read);
    told();
    ASSERT_EQ(doc->OnSaveDocument(main.string(), true), 1);
    ASSERT_EQ(told(), Lines{});
    test::EditStickProgram(lines);
    doc->ReplaceLinesFromEditor(lines);
    EXPECT_EQ(doc->OnSaveDocument(main.string()), 1);
    EXPECT_EQ(told(), Lines{});
    EXPECT_TRUE(fs::is_symlink(nc / "PROG2.spf"));
    EXPECT_EQ(test::ReadFile(stick / "PROG2.spf"), "G01X2.5\r\nM99\r\n");
    test::TakeStickOut(stick);
    doc->SetModifiedFlag();
    EXPECT_EQ(doc->OnSaveDocument(main.string(), true), 0);
    EXPECT_EQ(told(), Lines{test::LinkReadFromAnotherDisk(nc / "PROG2.spf")});
    EXPECT_TRUE(fs::is_empty(stick));
}

// A Save As under another name is not held to the disk the old main file's link led to: the new
// main file is no link, and goes into the folder the user chose with the stick in or out.
TEST_F(DocFixture, ASaveAsUnderAnotherNameLeavesTheDiskOfTheOldMainFilesLink) {
    test::FoldersAreDisks disks;
    const fs::path nc = tmp.path() / "nc", stick = tmp.path() / "stick";
    test::MakeLinkedProgram(nc, stick, test::StickProgram(2), "PROG.MPF");
    ASSERT_EQ(doc->OnOpenDocument((nc / "PROG.MPF").string()), 1);
    Lines lines = doc->Lines;
    test::EditStickProgram(lines);
    doc->ReplaceLinesFromEditor(lines);
    const fs::path target = nc / "NEW.MPF";
    prompt.asked.clear();
    EXPECT_EQ(doc->OnSaveDocument(target.string(), true), 1);
    std::vector<std::string> told;
    for (const auto& asked : prompt.asked) told.push_back(asked.text);
    EXPECT_EQ(told, Lines{FillMessage(AppMessage(kMsgCallsRenamed),
                                      {target.string(), "PROG1 -> NEW1\nPROG2 -> NEW2\n"})});
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(test::ReadFile(target), "O2\r\nNEW1\r\nNEW2\r\nM30\r\n");
    test::TakeStickOut(stick);
    prompt.asked.clear();
    doc->SetModifiedFlag();
    EXPECT_EQ(doc->OnSaveDocument(target.string()), 1);
    EXPECT_TRUE(prompt.asked.empty());
}

// A save never replaces a sub-program file whose present text the document was not taken from
// without asking: the four ways a user met one (a file edited elsewhere while the program was
// open, a recovered text saved after the restore over a newer file was declined, a section the
// main file held while its own file was updated, a Save As into a folder with a file of its
// own) each ask one question that names the file. No writes nothing and leaves the document as
// it was (after a declined Save As, before, the document took the other path's time and offered
// to reload its own file as changed on disk); Yes keeps the file's bytes in its copy "<name>.bak".
// Before, each save wrote over the file without a word and without a copy.
TEST_F(DocFixture, ASaveAsksBeforeReplacingAFileItDidNotRead) {
    using Files = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        const char* main;
        // Brings the document to the save; returns where it saves.
        std::function<fs::path(CTessmarkDoc&)> before;
        const char* asked;  // the file the question names
        Files after;        // the files of its folder after Yes
    };
    const fs::path other = tmp.path() / "other";
    const Case cases[] = {
        {"edited elsewhere while open",
         "O1\r\nPROG1\r\nM30\r\n",
         [&](CTessmarkDoc& d) {
             EXPECT_EQ(d.OnOpenDocument((dir / "PROG.MPF").string()), 1);
             test::WriteFile(dir / "PROG1.spf", "G01X77.(EDITED ELSEWHERE)\r\nM99\r\n");
             d.Lines.at(0) = "O2";
             d.SetModifiedFlag();
             return dir / "PROG.MPF";
         },
         "PROG1.spf",
         {{"PROG.MPF", "O2\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG1.spf.1.bak", "G01X77.(EDITED ELSEWHERE)\r\nM99\r\n"}}},
        {"declined at the restore, then saved",
         "O1\r\nPROG1\r\nM30\r\n",
         [&](CTessmarkDoc& d) {
             // The crashed run's log, with its record of what it read.
             EXPECT_EQ(d.OnOpenDocument((dir / "PROG.MPF").string()), 1);
             d.Lines.at(5) = "G01X5.";
             EXPECT_EQ(d.WriteRecoveryLog(), 1);
             auto logged = CNcLog::ReadLog(log.LogFile);
             EXPECT_TRUE(logged && logged->save);
             test::WriteFile(dir / "PROG1.spf", "G01X30.(NEWER WORK)\r\nM99\r\n");
             EXPECT_EQ(d.OpenRecovered((dir / "PROG.MPF").string(), logged->lines, &*logged->save),
                       1);
             return dir / "PROG.MPF";
         },
         "PROG1.spf",
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X5.\r\nM99\r\n"},
          {"PROG1.spf.1.bak", "G01X30.(NEWER WORK)\r\nM99\r\n"}}},
        {"a section held in a program without M30",
         "O1\r\nPROG1\r\nM02\r\n",
         [&](CTessmarkDoc& d) {
             EXPECT_EQ(d.OnOpenDocument((dir / "PROG.MPF").string()), 1);
             d.Lines.at(5) = "G01X5.";
             d.SetModifiedFlag();
             EXPECT_EQ(d.OnSaveDocument((dir / "PROG.MPF").string()), 1);
             test::WriteFile(dir / "PROG1.spf", "G01X99.(UPDATED ON DISK)\r\nM99\r\n");
             EXPECT_EQ(d.OnOpenDocument((dir / "PROG.MPF").string()), 1);
             EXPECT_EQ(d.Lines.at(5), "G01X5.");
             d.Lines.at(2) = "M30";
             d.SetModifiedFlag();
             return dir / "PROG.MPF";
         },
         "PROG1.spf",
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X5.\r\nM99\r\n"},
          {"PROG1.spf.1.bak", "G01X99.(UPDATED ON DISK)\r\nM99\r\n"}}},
        {"Save As into another folder",
         "O1\r\nPROG1\r\nM30\r\n",
         [&](CTessmarkDoc& d) {
             test::WriteFile(other / "PROG1.spf", "FOREIGN SUB IN OTHER\r\nM99\r\n");
             EXPECT_EQ(d.OnOpenDocument((dir / "PROG.MPF").string()), 1);
             return other / "PROG.MPF";
         },
         "PROG1.spf",
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG1.spf.1.bak", "FOREIGN SUB IN OTHER\r\nM99\r\n"}}},
    };
    auto filesOf = [](const fs::path& folder) {
        Files files;
        for (const auto& e : fs::directory_iterator(folder))
            files[e.path().filename().string()] = test::ReadFile(e.path());
        return files;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::remove_all(other);
        fs::create_directories(other);
        test::WriteFile(dir / "PROG.MPF", c.main);
        test::WriteFile(dir / "PROG1.spf", "G01X1.\r\nM99\r\n");
        const fs::path target = c.before(*doc);
        const fs::path folder = target.parent_path();
        const Files unsaved = filesOf(folder);
        const bool modified = doc->IsModified();
        const std::string question = test::AskedAboutUnseen(folder, {c.asked});
        // No, and an unattended run's answer (the default button) is No.
        prompt.asked.clear();
        prompt.answers.clear();
        EXPECT_EQ(doc->OnSaveDocument(target.string()), 0);
        EXPECT_EQ(filesOf(folder), unsaved);
        EXPECT_EQ(doc->IsModified(), modified);
        // Nothing changed on the disk: no reload is offered (after a declined Save As the
        // document still stands for its own file).
        EXPECT_FALSE(doc->FileChangedOnDisk());
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text, question);
        EXPECT_EQ(prompt.asked[0].buttons, platform::PromptButtons::YesNoDefaultNo);
        // Yes.
        prompt.asked.clear();
        prompt.answers = {PromptAnswer::Yes};
        EXPECT_EQ(doc->OnSaveDocument(target.string()), 1);
        EXPECT_EQ(filesOf(folder), c.after);
        EXPECT_FALSE(doc->IsModified());
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text, question);
    }
}

// A program saved under another name calls its sub-programs by that name. PROG.MPF calls PROG1,
// whose section calls PROG2; with the PROG1 section edited, Save As NEW.MPF writes NEW1.spf and
// NEW2.spf, renames the calls with them and says which; opened again, NEW.MPF shows just what the
// window showed after the Save As, and the files of PROG.MPF keep every byte. So too into another
// folder, under a name that the old one begins (PROG2.MPF: PROG21.spf beside the old PROG2.spf),
// under a name in another case (its own files beside the old ones), and for a recovered text;
// under the same name in another folder the calls stay. Before, NEW.MPF still called PROG1 and
// PROG2 and opened without a section, the edit in a NEW1.spf that nothing called.
TEST_F(DocFixture, ASaveAsUnderAnotherNameCallsItsSubProgramsByThatName) {
    struct Case {
        const char* name;
        fs::path target;
        bool recovered = false;  // the edited text recovered from a log, not read from its file
    };
    const fs::path other = tmp.path() / "other";
    const Case cases[] = {
        {"another name, the same folder", dir / "NEW.MPF"},
        {"another name, another folder", other / "NEW.MPF"},
        {"the same name, another folder", other / "PROG.MPF"},
        {"a name the old one begins", dir / "PROG2.MPF"},
        {"a name in another case", dir / "prog.MPF"},
        {"a recovered text, another name", dir / "NEW.MPF", true},
    };
    // The program as the window shows it and its files, calling by name.
    auto shown = [](const std::string& name) {
        return Lines{"O1",       name + "1", "M30", "",       "(*001)", "G01X5.",
                     name + "2", "M99",      "",    "(*002)", "G01X2.", "M99"};
    };
    auto files = [](const std::string& name) {
        return test::FolderMap{{name + ".MPF", "O1\r\n" + name + "1\r\nM30\r\n"},
                               {name + "1.spf", "G01X5.\r\n" + name + "2\r\nM99\r\n"},
                               {name + "2.spf", "G01X2.\r\nM99\r\n"}};
    };
    const test::FolderMap program = {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
                                     {"PROG1.spf", "G01X1.\r\nPROG2\r\nM99\r\n"},
                                     {"PROG2.spf", "G01X2.\r\nM99\r\n"}};
    // A laser program: the reader takes the calls for sub-program calls.
    sd->NcReadInfo.LaserPunch = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::remove_all(other);
        fs::create_directories(other);
        for (const auto& [name, bytes] : program) test::WriteFile(dir / name, bytes);
        ASSERT_EQ(doc->OnOpenDocument((dir / "PROG.MPF").string()), 1);
        Lines edited = doc->Lines;
        edited.at(5) = "G01X5.";
        if (c.recovered)
            doc->OpenRecovered((dir / "PROG.MPF").string(), edited);
        else
            doc->ReplaceLinesFromEditor(edited);
        const int dropped = drops, updated = updates;
        prompt.asked.clear();

        ASSERT_EQ(doc->OnSaveDocument(c.target.string(), true), 1);
        const std::string name = c.target.stem().string();
        const bool renamed = name != "PROG";
        std::vector<std::string> told;
        for (const auto& asked : prompt.asked) told.push_back(asked.text);
        EXPECT_EQ(told,
                  renamed ? Lines{FillMessage(AppMessage(kMsgCallsRenamed),
                                              {c.target.string(),
                                               "PROG1 -> " + name + "1\nPROG2 -> " + name + "2\n"})}
                          : Lines{});
        EXPECT_EQ(doc->Lines, shown(name));
        EXPECT_EQ(doc->GetPathName(), c.target.string());
        EXPECT_EQ(ctx.NcFileName, c.target);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(drops - dropped, renamed ? 1 : 0);
        // The window showed the renamed calls before the message came.
        EXPECT_EQ(updates - updated, renamed ? 1 : 0);
        EXPECT_EQ(askedBeforeUpdate, 0u);
        test::FolderMap inTarget = files(name);
        if (c.target.parent_path() == dir) inTarget.insert(program.begin(), program.end());
        EXPECT_EQ(test::Entries(c.target.parent_path()), inTarget);
        for (const auto& [file, bytes] : program) EXPECT_EQ(test::ReadFile(dir / file), bytes);

        // Opened again, as the window showed it; and the program it was read from as before.
        CTessmarkDoc again(Plain());
        ASSERT_EQ(again.OnOpenDocument(c.target.string()), 1);
        EXPECT_EQ(again.Lines, doc->Lines);
        EXPECT_EQ(again.LastRun.Blocks, doc->LastRun.Blocks);
        ASSERT_EQ(again.OnOpenDocument((dir / "PROG.MPF").string()), 1);
        EXPECT_EQ(again.Lines.at(5), "G01X1.");
        EXPECT_EQ(again.Lines, (Lines{"O1", "PROG1", "M30", "", "(*001)", "G01X1.", "PROG2", "M99",
                                      "", "(*002)", "G01X2.", "M99"}));
    }
}

// A Save As of an .MPF program that cannot be made, or that the user declines, changes nothing:
// the lines, the name and every file stay as they were. A sub-program file of the new name that
// cannot be written (20107); a name that the calls cannot begin with (no CP932 form, or ".." in
// it, which no call may name) (29166); a name whose calls would go into a file of the program it
// was read from (PROG2.MPF, whose PROG21 is the old PROG21; PROG.mpf beside PROG.MPF) (29167);
// and lines that the program opened again would read as calls of files the window does not show
// (a call of PROG7, which had no file, renamed NEW7 in a folder that holds NEW7.spf; a line NEWS
// that starts with the new name only), declined (29168); a name that is a sub-program file of the
// old program under another name, the main file's (a symbolic link to PROG1.spf) or a plain
// file's (a hard link to PROG2.spf) (29185); files that another program of the folder it is saved
// into calls, where its name differs from the new one only in case (PROG.MPF beside prog.MPF)
// (29190), or declined where it does not (PRO.MPF, whose PRO11 and PRO12 the sections of PRO1.MPF
// would take) (29191). Before, the text went through such a name into the old program's file, and
// the message said that program's files were unchanged; the sections went into the files of the
// other program, after a question that named no program or none at all.
TEST_F(DocFixture, ASaveAsThatCannotBeMadeOrIsDeclinedChangesNothing) {
    const fs::path other = tmp.path() / "other";
    struct Case {
        const char* name;
        test::FolderMap program;  // in dir: PROG.MPF and its sub-programs
        test::FolderMap there;    // in other, before
        fs::path target;
        std::function<std::string()> told;
        // The target made a link to this file of the program: symbolic, else a hard link.
        fs::path linkTo = {};
        bool symbolic = true;
    };
    const test::FolderMap two = {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
                                 {"PROG1.spf", "G01X1.\r\nPROG2\r\nM99\r\n"},
                                 {"PROG2.spf", "G01X2.\r\nM99\r\n"}};
    const Case cases[] = {
        {"a sub-program file that cannot be written",
         two,
         {{"NEW2.spf", "READ ONLY\r\n"}},
         other / "NEW.MPF",
         [&] {
             return FillMessage(AppMessage(kMsgSubProgramSaveFailed),
                                {(other / "NEW2.spf").string()});
         }},
        {"a name the calls cannot begin with",
         two,
         {},
         other / "NEW\U0001F600.MPF",
         [&] {
             return FillMessage(AppMessage(kMsgCallsCannotTakeName),
                                {(other / "NEW\U0001F600.MPF").string()});
         }},
        {"a name whose calls would name no file",
         two,
         {},
         other / "NEW..1.MPF",
         [&] {
             return FillMessage(AppMessage(kMsgCallsCannotTakeName),
                                {(other / "NEW..1.MPF").string()});
         }},
        {"a call into a file of the old program",
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG21\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG21.spf", "G01X21.\r\nM99\r\n"}},
         {},
         dir / "PROG2.MPF",
         [&] {
             return FillMessage(
                 AppMessage(kMsgSectionIntoFileOfOldProgram),
                 {(dir / "PROG21.spf").string(), (dir / "PROG.MPF").string(), "(*001)"});
         }},
        {"the same name beside it",
         two,
         {},
         dir / "PROG.mpf",
         [&] {
             return FillMessage(
                 AppMessage(kMsgSectionIntoFileOfOldProgram),
                 {(dir / "PROG1.spf").string(), (dir / "PROG.MPF").string(), "(*001)"});
         }},
        {"calls of files the window does not show",
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG7\r\nNEWS\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"}},
         {{"NEW7.spf", "FOREIGN\r\n"}},
         other / "NEW.MPF",
         [&] {
             return FillMessage(AppMessage(kMsgAskCallsNotShown),
                                {(other / "NEW.MPF").string(),
                                 "NEW7 -> " + (other / "NEW7.spf").string() + "\nNEWS\n"});
         }},
        {"a main file that is a link to a sub-program file of the old program",
         two,
         {},
         other / "NEW.MPF",
         [&] {
             return FillMessage(AppMessage(kMsgSaveAsIntoFileOfOldProgram),
                                {(other / "NEW.MPF").string(), (dir / "PROG.MPF").string(),
                                 (dir / "PROG1.spf").string()});
         },
         dir / "PROG1.spf"},
        {"a plain file that is a sub-program file of the old program under another name",
         two,
         {},
         other / "NEW.nc",
         [&] {
             return FillMessage(AppMessage(kMsgSaveAsIntoFileOfOldProgram),
                                {(other / "NEW.nc").string(), (dir / "PROG.MPF").string(),
                                 (dir / "PROG2.spf").string()});
         },
         dir / "PROG2.spf",
         false},
        {"a program of the same name in another case in that folder",
         two,
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG2.spf", "G01X2.\r\nM99\r\n"}},
         other / "prog.MPF",
         [&] {
             return FillMessage(
                 AppMessage(kMsgFileOfProgramOfSameName),
                 {(other / "PROG1.spf").string(), (other / "PROG.MPF").string(), "PROG1"});
         }},
        {"a program in that folder whose calls would read the new files, declined",
         two,
         {{"PRO.MPF", "O1\r\nPRO11\r\nPRO12\r\nM30\r\n"}, {"PRO11.spf", "G01X11.\r\nM99\r\n"}},
         other / "PRO1.MPF",
         [&] {
             const std::string program = " (" + (other / "PRO.MPF").string() + ") -> ";
             return FillMessage(AppMessage(kMsgAskFilesOfOtherPrograms),
                                {(other / "PRO1.MPF").string(),
                                 "PRO11" + program + (other / "PRO11.spf").string() + "\nPRO12" +
                                     program + (other / "PRO12.spf").string() + "\n"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::remove_all(other);
        fs::create_directories(other);
        for (const auto& [name, bytes] : c.program) test::WriteFile(dir / name, bytes);
        for (const auto& [name, bytes] : c.there) {
            test::WriteFile(other / name, bytes);
            fs::permissions(other / name, fs::perms::owner_read);
        }
        if (!c.linkTo.empty()) {
            if (c.symbolic)
                fs::create_symlink(c.linkTo, c.target);
            else
                fs::create_hard_link(c.linkTo, c.target);
        }
        ASSERT_EQ(doc->OnOpenDocument((dir / "PROG.MPF").string()), 1);
        Lines edited = doc->Lines;
        edited.at(0) = "O2";
        doc->ReplaceLinesFromEditor(edited);
        const test::FolderMap here = test::Entries(dir), there = test::Entries(other);
        prompt.asked.clear();
        EXPECT_EQ(doc->OnSaveDocument(c.target.string(), true), 0);
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text, c.told());
        EXPECT_EQ(doc->Lines, edited);
        EXPECT_EQ(doc->GetPathName(), (dir / "PROG.MPF").string());
        EXPECT_EQ(ctx.NcFileName, dir / "PROG.MPF");
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->IsMpf, 1);
        EXPECT_FALSE(doc->FileChangedOnDisk());
        EXPECT_EQ(test::Entries(dir), here);
        EXPECT_EQ(test::Entries(other), there);
        for (const auto& [name, bytes] : c.there)
            fs::permissions(other / name, fs::perms::owner_write, fs::perm_options::add);
    }
}

// An .MPF program saved as a file that is no main program keeps its whole text in that file: no
// sub-program file is written or removed, the document is no main program any more (its elements
// made again as the reader takes such a file) and opened again the file shows the same text.
// Where the "%" rule would end that text early (a main file closed by "%" before its sections),
// the user is asked first: No writes nothing, Yes saves it, and it then opens with those lines.
// Before, the sections went into the old program's sub-program files and the file held the main
// program alone.
TEST_F(DocFixture, AnMpfProgramSavedAsAnotherKindOfFileKeepsItsTextWhole) {
    struct Case {
        const char* name;
        std::string main;  // PROG.MPF, calling PROG1
        Lines reopened;    // empty: the lines as the window shows them
    };
    const Case cases[] = {
        {"a program without percent lines", "O1\r\nPROG1\r\nM30\r\n", {}},
        {"a program the percent rule ends",
         "%\r\nO1\r\nPROG1\r\nM30\r\n%\r\n",
         {"%", "O1", "PROG1", "M30", "%"}},
    };
    // A laser program: the reader takes an .MPF main program's calls for sub-program calls.
    sd->NcReadInfo.LaserPunch = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        test::WriteFile(dir / "PROG.MPF", c.main);
        test::WriteFile(dir / "PROG1.spf", "G01X1.\r\nM99\r\n");
        ASSERT_EQ(doc->OnOpenDocument((dir / "PROG.MPF").string()), 1);
        Lines edited = doc->Lines;
        edited.back() = "M99(EDITED)";
        doc->ReplaceLinesFromEditor(edited);
        const std::int64_t blocksAsMain = doc->LastRun.Blocks;
        const test::FolderMap before = test::Entries(dir);
        const fs::path target = dir / "PROG.nc";
        const std::string question =
            FillMessage(AppMessage(kMsgAskSaveWholeCutShort),
                        {target.string(), std::to_string(c.reopened.size())});
        if (!c.reopened.empty()) {
            prompt.asked.clear();
            EXPECT_EQ(doc->OnSaveDocument(target.string(), true), 0);
            ASSERT_EQ(prompt.asked.size(), 1u);
            EXPECT_EQ(prompt.asked[0].text, question);
            EXPECT_EQ(test::Entries(dir), before);
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(doc->IsMpf, 1);
            prompt.answers = {PromptAnswer::Yes};
        }
        prompt.asked.clear();
        ASSERT_EQ(doc->OnSaveDocument(target.string(), true), 1);
        EXPECT_EQ(prompt.asked.size(), c.reopened.empty() ? 0u : 1u);
        EXPECT_EQ(doc->Lines, edited);
        EXPECT_EQ(doc->IsMpf, 0);
        EXPECT_TRUE(doc->SubPrograms.empty());
        test::FolderMap after = before;
        after["PROG.nc"] = test::ReadFile(target);
        EXPECT_EQ(test::Entries(dir), after);
        EXPECT_EQ(test::ReadLines(target), edited);

        CTessmarkDoc again(Plain());
        ASSERT_EQ(again.OnOpenDocument(target.string()), 1);
        EXPECT_EQ(again.Lines, c.reopened.empty() ? edited : c.reopened);
        EXPECT_EQ(again.LastRun.Blocks, doc->LastRun.Blocks);
        EXPECT_NE(doc->LastRun.Blocks, blocksAsMain);
    }
}

// A program saved under another name opens again as the window showed it, or the user is asked
// first, told what would change: No writes nothing, Yes saves, and the open then shows otherwise.
// - A main program that ends with "M02" and a sub-program with "M30", its sections with "%"
//   lines: the program has no "M30" of its own and is saved whole. Before, the save split it at
//   the sub-program's "M30", NEW.MPF held sections 1 and 2, and the "%" rule left section 2 out
//   of the next open.
// - A marker-like line "(*005)" in a sub-program, no PROG5.spf, and NEW5.spf in the target
//   folder: asked, the open merges NEW5.spf. Before, the marker passed for its section.
// - PROG.MPF saved as NEW.nc and then as PROG.MPF again: its sections go back to their files.
//   Before, PROG.MPF held them whole and the open merged PROG1.spf once more.
// - A plain NC file with a call saved as PROG.MPF beside PROG1.spf: asked, the open merges it.
//   A new program saved as PROG.MPF is a main program from then on, its section in PROG1.spf.
// - A main program whose name begins with a blank: its calls (" PROG1") take the new name. A new
//   name that begins with a blank: a call whose file the target folder holds is asked about.
// - A line NEW1X before PROG1, which takes the call number 1 from it: asked, with the section that
//   the open does not show.
// - "%" lines typed into the main program: asked, with the lines the open shows from there.
TEST_F(DocFixture, AProgramSavedUnderAnotherNameOpensAgainAsTheWindowShowedIt) {
    const fs::path other = tmp.path() / "other";
    struct Case {
        const char* name;
        test::FolderMap program;  // in dir
        std::string opened;       // of program; empty: a new document
        std::function<void(Lines&)> edit;
        std::vector<std::string> via;  // saved as these first, in dir
        fs::path target;
        test::FolderMap there;             // in other, before
        std::function<std::string()> ask;  // the question; null: none
    };
    const test::FolderMap two = {{"PROG.MPF", "O1\r\nPROG1\r\nPROG7\r\nM30\r\n"},
                                 {"PROG1.spf", "G01X1.\r\nM99\r\n"}};
    auto noEdit = [](Lines&) {};
    const Case cases[] = {
        {"a main program that ends with M02",
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nPROG3\r\nM02\r\n"},
          {"PROG1.spf", "%\r\nG01X1.\r\nM99\r\n%\r\n"},
          {"PROG2.spf", "G01X2.\r\nM30\r\nM99\r\n"},
          {"PROG3.spf", "G01X3.\r\nM99\r\n"}},
         "PROG.MPF",
         [](Lines& l) { l.at(13) = "G01X9."; },
         {},
         dir / "NEW.MPF",
         {},
         nullptr},
        {"a marker-like line in a sub-program",
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG5\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\n(*005)\r\nM99\r\n"}},
         "PROG.MPF",
         noEdit,
         {},
         other / "NEW.MPF",
         {{"NEW5.spf", "FOREIGN\r\n"}},
         [&] {
             return FillMessage(
                 AppMessage(kMsgAskCallsNotShown),
                 {(other / "NEW.MPF").string(), "NEW5 -> " + (other / "NEW5.spf").string() + "\n"});
         }},
        {"through .nc and back",
         two,
         "PROG.MPF",
         [](Lines& l) { l.at(0) = "O2"; },
         {"NEW.nc"},
         dir / "PROG.MPF",
         {},
         nullptr},
        {"an NC file saved as .MPF beside a sub-program file",
         {{"PROG.nc", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "G01X1.\r\nM99\r\n"}},
         "PROG.nc",
         noEdit,
         {},
         dir / "PROG.MPF",
         {},
         [&] {
             return FillMessage(
                 AppMessage(kMsgAskCallsNotShown),
                 {(dir / "PROG.MPF").string(), "PROG1 -> " + (dir / "PROG1.spf").string() + "\n"});
         }},
        {"a new program saved as .MPF",
         {},
         "",
         [](Lines& l) { l = {"O1", "PROG1", "M30", "", "(*001)", "G01X1.", "M99"}; },
         {},
         dir / "PROG.MPF",
         {},
         nullptr},
        {"a name that begins with a blank",
         {{" PROG.MPF", "O1\r\n PROG1\r\nM30\r\n"}, {" PROG1.spf", "G01X1.\r\nM99\r\n"}},
         " PROG.MPF",
         noEdit,
         {},
         other / "NEW.MPF",
         {},
         nullptr},
        {"a new name that begins with a blank",
         two,
         "PROG.MPF",
         noEdit,
         {},
         other / " NEW.MPF",
         {{" NEW7.spf", "FOREIGN\r\n"}},
         [&] {
             return FillMessage(AppMessage(kMsgAskCallsNotShown),
                                {(other / " NEW.MPF").string(),
                                 " NEW7 -> " + (other / " NEW7.spf").string() + "\n"});
         }},
        {"a line that takes the call number",
         {{"PROG.MPF", "O1\r\nNEW1X\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "G01X1.\r\nM99\r\n"}},
         "PROG.MPF",
         noEdit,
         {},
         other / "NEW.MPF",
         {},
         [&] {
             return FillMessage(
                 AppMessage(kMsgAskReopenShowsOtherwise),
                 {(other / "NEW.MPF").string(),
                  FillMessage(AppMessage(kMsgReopenReadsCalls), {"NEW1X\n"}) +
                      FillMessage(AppMessage(kMsgReopenLeavesSections),
                                  {"(*001) -> " + (other / "NEW1.spf").string() + "\n"})});
         }},
        {"percent lines typed into the main program",
         {{"PROG.MPF", "O1\r\nG01X1.\r\nM30\r\n"}},
         "PROG.MPF",
         [](Lines& l) {
             l.insert(l.begin(), "%");
             l.insert(l.begin() + 2, "%");
         },
         {},
         other / "NEW.MPF",
         {},
         [&] {
             return FillMessage(
                 AppMessage(kMsgAskReopenShowsOtherwise),
                 {(other / "NEW.MPF").string(),
                  FillMessage(AppMessage(kMsgReopenShowsFromLine),
                              {"4", AppMessage(kMsgTextEndsHere) + "\n", "G01X1.\nM30\n"})});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::remove_all(other);
        fs::create_directories(other);
        fs::create_directories(dir);
        for (const auto& [name, bytes] : c.program) test::WriteFile(dir / name, bytes);
        for (const auto& [name, bytes] : c.there) test::WriteFile(other / name, bytes);
        if (c.opened.empty())
            doc->OnNewDocument();
        else
            ASSERT_EQ(doc->OnOpenDocument((dir / c.opened).string()), 1);
        Lines edited = doc->Lines;
        c.edit(edited);
        doc->ReplaceLinesFromEditor(edited);
        for (const std::string& via : c.via)
            ASSERT_EQ(doc->OnSaveDocument((dir / via).string(), true), 1);
        prompt.asked.clear();
        if (c.ask) {
            const test::FolderMap here = test::Entries(dir), there = test::Entries(other);
            EXPECT_EQ(doc->OnSaveDocument(c.target.string(), true), 0);
            ASSERT_EQ(prompt.asked.size(), 1u);
            EXPECT_EQ(prompt.asked[0].text, c.ask());
            EXPECT_EQ(test::Entries(dir), here);
            EXPECT_EQ(test::Entries(other), there);
            prompt.asked.clear();
            prompt.answers = {PromptAnswer::Yes};
        }
        ASSERT_EQ(doc->OnSaveDocument(c.target.string(), true), 1);
        if (c.ask) {
            ASSERT_GE(prompt.asked.size(), 1u);
            EXPECT_EQ(prompt.asked[0].text, c.ask());
        }
        EXPECT_EQ(doc->IsMpf, 1);
        EXPECT_FALSE(doc->IsModified());

        CTessmarkDoc again(Plain());
        ASSERT_EQ(again.OnOpenDocument(c.target.string()), 1);
        if (c.ask)
            EXPECT_NE(again.Lines, doc->Lines);
        else
            EXPECT_EQ(again.Lines, doc->Lines);
    }
}

// A save cut short on a stick whose files could not be reached at the next start (the stick was
// out, its mount point left empty) is finished before the program is read again: it opens as it
// was before that save, and the next save is never undone by the older record. Before, the open
// read the mixed set (PROG1.spf new, the others old), the user saved PROG2 and PROG3 over it, and
// the next start put PROG1.spf back: what the user had saved as its text was in no file, and no
// message came. The start with the stick out says where the save waits.
TEST_F(DocFixture, ACutShortSaveIsFinishedBeforeTheProgramIsReadAgain) {
    using Files = std::map<std::string, std::string>;
    auto filesOf = [](const fs::path& folder) {
        Files files;
        for (const auto& e : fs::directory_iterator(folder))
            files[e.path().filename().string()] = test::ReadFile(e.path());
        return files;
    };
    const fs::path records = SaveRecordFolder(ctx.ConfigFolder);
    struct Unset {
        ~Unset() { platform::SetFileSetRecordFolder({}); }
    } unset;
    FinishCutShortSaves(records, &prompt);  // as the start does
    const Files before = {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nPROG3\r\nM30\r\n"},
                          {"PROG1.spf", "A0\r\n"},
                          {"PROG2.spf", "B0\r\n"},
                          {"PROG3.spf", "C0\r\n"}};
    for (const auto& [name, bytes] : before) test::WriteFile(dir / name, bytes);
    const std::string program = (dir / "PROG.MPF").string();
    // O1 PROG1 PROG2 PROG3 M30 "" (*001) A0 "" (*002) B0 "" (*003) C0
    auto section = [&](int n) -> std::string& { return doc->Lines.at(size_t(4 + 3 * n)); };
    ASSERT_EQ(doc->OnOpenDocument(program), 1);
    for (int n = 1; n <= 3; ++n) section(n)[1] = '1';
    doc->SetModifiedFlag();
    EXPECT_TRUE(test::KilledInChild([&] {
        test::KillAfterRenames crash(1);
        doc->OnSaveDocument(program);
    }));
    ASSERT_EQ(test::ReadFile(dir / "PROG1.spf"), "A1\r\n");
    // The next start, with the stick out.
    const fs::path away = tmp.path() / "away";
    fs::rename(dir, away);
    fs::create_directory(dir);
    FinishCutShortSaves(records, &prompt);
    // The start says where the save waits for its files, and what it keeps there; No keeps it.
    ASSERT_EQ(prompt.asked.size(), 1u);
    test::ExpectAskedToEndWaiting(prompt.asked[0].text, dir, records);
    prompt.asked.clear();
    fs::remove(dir);
    fs::rename(away, dir);
    // The stick back: the program is opened, PROG2 and PROG3 changed and saved.
    ASSERT_EQ(doc->OnOpenDocument(program), 1);
    EXPECT_EQ(section(1), "A0");
    EXPECT_EQ(filesOf(dir), before);
    section(2) = "B2";
    section(3) = "C2";
    doc->SetModifiedFlag();
    ASSERT_EQ(doc->OnSaveDocument(program), 1);
    FinishCutShortSaves(records, &prompt);  // the next start
    EXPECT_EQ(filesOf(dir), (Files{{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nPROG3\r\nM30\r\n"},
                                   {"PROG1.spf", "A0\r\n"},
                                   {"PROG2.spf", "B2\r\n"},
                                   {"PROG3.spf", "C2\r\n"}}));
    EXPECT_TRUE(prompt.asked.empty());
}

// A save that could not be finished (cut short by a crash in the middle of its renames, then met by
// a start on a disk that refuses every rename) keeps its record, and its files are not saved over
// until it is finished: the start says what it leaves and where the old bytes are, the open reads
// the program with a warning that its files may be mixed, and a save over it is refused with no
// byte written. Once the disk takes renames again, the next open finishes it first: every file
// old again, no record, nothing hidden. Before, the finishing that failed dropped the record: the
// mixed program was read and saved over as if whole, and its old bytes stayed in a hidden file
// that only that start's message named.
TEST_F(DocFixture, AProgramOfAnUnfinishedSaveIsReadWithAWarningAndNotSavedOver) {
    using Call = test::DiskCallWatch::Call;
    const fs::path records = SaveRecordFolder(ctx.ConfigFolder);
    struct Unset {
        ~Unset() { platform::SetFileSetRecordFolder({}); }
    } unset;
    FinishCutShortSaves(records, &prompt);  // as the start does
    const test::FolderMap before = {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                                    {"PROG1.spf", "G01X1.\r\nM99\r\n"},
                                    {"PROG2.spf", "G01X2.\r\nM99\r\n"}};
    for (const auto& [name, bytes] : before) test::WriteFile(dir / name, bytes);
    const std::string program = (dir / "PROG.MPF").string();
    ASSERT_EQ(doc->OnOpenDocument(program), 1);
    const Lines read = doc->Lines;
    // O1 PROG1 PROG2 M30 "" (*001) G01X1. M99 "" (*002) G01X2. M99
    doc->Lines.at(6) = "G01X3.";
    doc->Lines.at(10) = "G01X4.";
    doc->SetModifiedFlag();
    EXPECT_TRUE(test::KilledInChild([&] {
        test::KillAfterRenames crash(1);
        doc->OnSaveDocument(program);
    }));
    ASSERT_EQ(test::ReadFile(dir / "PROG1.spf"), "G01X3.\r\nM99\r\n");
    {
        test::FailAtDiskCall readOnly(Call::Rename, 1, EROFS, true);
        FinishCutShortSaves(records, &prompt);  // the next start
        // PROG1.spf keeps the new text, its old bytes in the name the save kept them under.
        const test::FolderMap mixed = test::Entries(dir);
        std::string kept;
        for (const auto& [name, bytes] : mixed)
            if (name.starts_with(".Morv") && name.ends_with(".old")) kept = name;
        EXPECT_EQ(mixed, (test::FolderMap{{"PROG.MPF", before.at("PROG.MPF")},
                                          {"PROG1.spf", "G01X3.\r\nM99\r\n"},
                                          {kept, before.at("PROG1.spf")},
                                          {"PROG2.spf", before.at("PROG2.spf")}}));
        const std::string notFinished = test::NotFinishedText(
            dir / "PROG1.spf", EROFS,
            FillMessage(AppMessage(kMsgOldBytesKeptIn),
                        {(dir / "PROG1.spf").string(), (dir / kept).string()}),
            test::OnlyRecord(records));
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text, notFinished);
        // The open reads the files as they are, and says so.
        prompt.asked.clear();
        ASSERT_EQ(doc->OnOpenDocument(program), 1);
        EXPECT_EQ(doc->Lines.at(6), "G01X3.");
        EXPECT_EQ(doc->Lines.at(10), "G01X2.");
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(
            prompt.asked[0].text,
            FillMessage(AppMessage(kMsgFileOfUnfinishedSave), {program}) + "\n\n" + notFinished);
        // A save over it writes nothing, and says why first, also where the main file may not
        // be written (a stick mounted read-only).
        prompt.asked.clear();
        doc->Lines.at(10) = "G01X5.";
        doc->SetModifiedFlag();
        fs::permissions(program,
                        fs::perms::all & ~fs::perms::owner_write & ~fs::perms::group_write &
                            ~fs::perms::others_write,
                        fs::perm_options::replace);
        EXPECT_EQ(doc->OnSaveDocument(program), 0);
        fs::permissions(program, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(test::Entries(dir), mixed);
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(
            prompt.asked[0].text,
            FillMessage(AppMessage(kMsgNotSavedOverUnfinished), {program}) + "\n\n" + notFinished);
    }
    // The disk takes renames again: the open finishes the save before it reads the program.
    prompt.asked.clear();
    ASSERT_EQ(doc->OnOpenDocument(program), 1);
    EXPECT_EQ(doc->Lines, read);
    EXPECT_EQ(test::Entries(dir), before);
    EXPECT_EQ(test::Entries(records), (test::FolderMap{{".lock", ""}}));
    EXPECT_TRUE(prompt.asked.empty());
}

// A Save As onto the program's own file, under its own name as the dialog offers it or under
// another name of its folder (alias, a link to the folder that holds it), is a save of the program:
// with the stick its files lie on taken out (the main file linked onto it, or the program at the
// stick's root), it writes nothing and names the folder, and the link where there is one, as a
// plain save does, and the document keeps its changes; with the stick back it writes through the
// link and the document keeps its name. Before, Save As alias/PROG.MPF (or alias/a.nc) wrote the
// text into the stick's empty mount point with no message; and of the program at the stick's
// root, Save As onto its own name did, its title losing its mark.
TEST_F(DocFixture, ASaveAsOntoItsOwnFileByAnotherNameIsASaveOfTheProgram) {
    using Files = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        Files read, saved;   // the first file is the main file
        bool linked = true;  // the main file linked onto the stick; else the program lies on it
    };
    const Case cases[] = {
        {test::StickProgram(2), test::StickProgram(2, true)},
        {{{"a.nc", "O1\r\nG01X1.\r\nM30\r\n"}}, {{"a.nc", "O2\r\nG01X1.5\r\nM30\r\n"}}},
        {test::StickProgram(2), test::StickProgram(2, true), false},
    };
    test::FoldersAreDisks disks;
    int number = 0;
    for (const Case& c : cases) {
        const std::string linked = c.read[0].first;
        SCOPED_TRACE(linked + (c.linked ? ", linked" : ", on the stick"));
        ++number;
        const fs::path stick = tmp.path() / ("stick" + std::to_string(number)),
                       nc = c.linked ? tmp.path() / ("nc" + std::to_string(number)) : stick,
                       alias = tmp.path() / ("alias" + std::to_string(number)), main = nc / linked;
        if (c.linked)
            test::MakeLinkedProgram(nc, stick, c.read, linked);
        else
            for (const auto& [name, bytes] : c.read) test::WriteFile(stick / name, bytes);
        fs::create_directory_symlink(nc, alias);
        ASSERT_EQ(doc->OnOpenDocument(main.string()), 1);
        Lines edited = doc->Lines;
        test::EditStickProgram(edited);
        doc->ReplaceLinesFromEditor(edited);

        for (const fs::path& named : {main, alias / linked}) {
            SCOPED_TRACE(named.string());
            test::TakeStickOut(stick);
            prompt.asked.clear();
            EXPECT_EQ(doc->OnSaveDocument(named.string(), true), 0);
            ASSERT_EQ(prompt.asked.size(), 1u);
            EXPECT_EQ(prompt.asked[0].text, c.linked ? test::LinkReadFromAnotherDisk(main)
                                                     : test::ReadFromAnotherDisk(stick));
            EXPECT_TRUE(fs::is_empty(stick));
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(doc->GetPathName(), main.string());
            test::PutStickBack(stick);
        }

        prompt.asked.clear();
        EXPECT_EQ(doc->OnSaveDocument((alias / linked).string(), true), 1);
        EXPECT_TRUE(prompt.asked.empty());
        EXPECT_EQ(doc->GetPathName(), main.string());
        EXPECT_EQ(fs::is_symlink(main), c.linked);
        for (const auto& [name, bytes] : c.saved) EXPECT_EQ(test::ReadFile(nc / name), bytes);
    }
}

// A Save As writes through no symbolic link that it did not read the program through where that
// link leads into a folder on another disk than its own folder's (a stick), or to no file (a stick
// taken out leaves its mount point empty, on the disk of the link's folder; a folder that is gone):
// nothing is written, the user is told which file and which folder it leads into, and the document
// stays as it was. So too for a new program saved under such a name. Before, the section went
// through the link onto the stick or into its empty mount point with no word but the renamed calls,
// and a new program's save said only that its file could not be written.
TEST_F(DocFixture, ASaveAsWritesThroughNoLinkThatLeadsOutOfSight) {
    struct Case {
        const char* name;
        const char* link;         // in nc
        const char* leadsTo;      // from tmp
        bool stickIn;             // the stick holds a file at the link's end; else it is out
        bool newProgram = false;  // a new program saved as nc/<link>
    };
    const Case cases[] = {
        {"a sub-program file onto the stick", "NEW1.spf", "stick/NEW1.spf", true},
        {"a sub-program file into the empty mount point", "NEW1.spf", "stick/NEW1.spf", false},
        {"the main file into the empty mount point", "NEW.MPF", "stick/NEW.MPF", false},
        {"a new program into a folder that is gone", "NEW.nc", "gone/NEW.nc", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each folder a disk where the stick is in; the mount point lies on the system disk.
        std::optional<test::FoldersAreDisks> disks;
        if (c.stickIn) disks.emplace();
        fs::remove_all(tmp.path() / "nc");
        fs::remove_all(tmp.path() / "stick");
        const fs::path nc = tmp.path() / "nc", stick = tmp.path() / "stick", link = nc / c.link,
                       end = tmp.path() / c.leadsTo;
        test::WriteFile(dir / "PROG.MPF", "O1\r\nPROG1\r\nM30\r\n");
        test::WriteFile(dir / "PROG1.spf", "G01X1.\r\nM99\r\n");
        fs::create_directories(stick);
        if (c.stickIn) test::WriteFile(end, "ON THE STICK\r\n");
        fs::create_symlink(end, link);
        if (c.newProgram) {
            doc->OnNewDocument();
            doc->ReplaceLinesFromEditor({"O5", "M30"});
        } else {
            ASSERT_EQ(doc->OnOpenDocument((dir / "PROG.MPF").string()), 1);
            Lines edited = doc->Lines;
            edited.at(0) = "O2";
            doc->ReplaceLinesFromEditor(edited);
        }
        const Lines lines = doc->Lines;
        const std::string name = doc->GetPathName();
        const test::FolderMap here = test::Entries(nc), there = test::Entries(stick);
        prompt.asked.clear();
        EXPECT_EQ(doc->OnSaveDocument((nc / (c.newProgram ? "NEW.nc" : "NEW.MPF")).string(), true),
                  0);
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text,
                  FillMessage(
                      AppMessage(kMsgUnreadLinkElsewhere),
                      {link.string(), platform::FolderOf(platform::FileToReplace(link)).string()}));
        EXPECT_EQ(test::Entries(nc), here);
        EXPECT_EQ(test::Entries(stick), there);
        EXPECT_FALSE(fs::exists(tmp.path() / "gone"));
        EXPECT_EQ(doc->Lines, lines);
        EXPECT_EQ(doc->GetPathName(), name);
        EXPECT_TRUE(doc->IsModified());
    }
}

// A Save As of the edited PROG.MPF as NEW.MPF that a crash cuts short after one, two or three of
// its renames is recovered at the next start into NEW.MPF, the program the user chose, as the save
// would have written it: the files of PROG.MPF keep every byte and no copy of them is made. While
// the Save As runs the log stands for NEW.MPF, also where the frame logs the text meanwhile; one
// that writes nothing leaves the log standing for the document's own file. Before, the log still
// stood for PROG.MPF: the recovery offered PROG.MPF and wrote the edit into PROG.MPF, PROG1.spf and
// PROG2.spf, the old program's text left only in their ".bak" files.
TEST_F(DocFixture, ASaveAsCutShortIsRecoveredIntoTheProgramTheUserChose) {
    const auto read = test::StickProgram(2);
    const test::FolderMap program(read.begin(), read.end());
    const test::FolderMap saved = {{"NEW.MPF", "O2\r\nNEW1\r\nNEW2\r\nM30\r\n"},
                                   {"NEW1.spf", "G01X1.5\r\nM99\r\n"},
                                   {"NEW2.spf", "G01X2.5\r\nM99\r\n"}};
    const fs::path records = SaveRecordFolder(ctx.ConfigFolder);
    struct Unset {
        ~Unset() { platform::SetFileSetRecordFolder({}); }
    } unset;
    FinishCutShortSaves(records, &prompt);  // as the start does
    for (const int renames : {1, 2, 3}) {
        SCOPED_TRACE(renames);
        fs::remove_all(dir);
        for (const auto& [name, bytes] : read) test::WriteFile(dir / name, bytes);
        const fs::path main = dir / "PROG.MPF", target = dir / "NEW.MPF";
        ASSERT_EQ(doc->OnOpenDocument(main.string()), 1);
        Lines edited = doc->Lines;
        test::EditStickProgram(edited);
        doc->ReplaceLinesFromEditor(edited);
        ASSERT_EQ(doc->WriteRecoveryLog(), 1);

        // Declined at the question of a file it did not read, the frame logging the text while
        // the question waits: the log stands for NEW.MPF then, and for PROG.MPF again after.
        test::WriteFile(dir / "NEW2.spf", "FOREIGN\r\n");
        test::ActingPrompt waiting;
        waiting.answers = {PromptAnswer::No};
        std::string logged;
        waiting.act = [&] {
            doc->WriteRecoveryLog();
            log.ReadLogHeader(log.LogFile, &logged, nullptr);
        };
        ctx.Prompt = &waiting;
        EXPECT_EQ(doc->OnSaveDocument(target.string(), true), 0);
        ctx.Prompt = &prompt;
        EXPECT_EQ(logged, target.string());
        fs::remove(dir / "NEW2.spf");
        ASSERT_EQ(log.ReadLogHeader(log.LogFile, &logged, nullptr), 1);
        EXPECT_EQ(logged, main.string());
        const std::optional<CNcLog::LogText> text = CNcLog::ReadLog(log.LogFile);
        ASSERT_TRUE(text && text->save);
        EXPECT_EQ(text->lines, edited);
        ASSERT_EQ(text->save->knownSubPrograms.size(), 2u);
        EXPECT_EQ(text->save->knownSubPrograms[0].path, dir / "PROG1.spf");

        EXPECT_TRUE(test::KilledInChild([&] {
            test::KillAfterRenames crash(renames);
            doc->OnSaveDocument(target.string(), true);
        }));
        // The next start.
        platform::ScriptedPrompt start;
        start.answers = {PromptAnswer::Yes};
        FinishCutShortSaves(records, &start);
        CNcLog recover;
        recover.Init(ctx.IniPath, CNcLog::DefaultLogFolder(ctx.ConfigFolder));
        std::string path;
        EXPECT_EQ(recover.Recover(&path, start), 1);
        EXPECT_EQ(path, target.string());
        ASSERT_FALSE(start.asked.empty());
        EXPECT_EQ(start.asked[0].text,
                  FillMessage(AppMessage(kMsgAskRestoreLog), {target.string()}));
        test::FolderMap both = program;
        both.insert(saved.begin(), saved.end());
        EXPECT_EQ(test::Entries(dir), both);
        prompt.asked.clear();
    }
}

// On a FAT stick mounted through FUSE, where each case of a name has an inode of its own, the
// names of one file in any case are that file: Save As prog1.mpf of PROG.MPF (calling PROG1, PROG2
// and PROG11) is refused, its section 1 would go into prog11.spf, which is PROG11.spf, as PROG1.MPF
// is on any disk; and Save As prog.mpf is a save of PROG.MPF itself. Before, prog1.mpf asked about
// prog11.spf as a file the program did not read and, after Yes, put the new program's section into
// the old PROG11.spf; prog.mpf replaced PROG.MPF and PROG1.spf, and each said that the files of
// the program it was read from were unchanged.
TEST_F(DocFixture, OnAFatStickTheNamesOfOneFileInAnyCaseAreThatFile) {
    test::FatStick stick(1024);
    if (!stick.Mounted()) GTEST_SKIP() << stick.Why();
    const fs::path dir = stick.path(), main = dir / "PROG.MPF";
    const test::FolderMap read = {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nPROG11\r\nM30\r\n"},
                                  {"PROG1.spf", "G01X1.\r\nM99\r\n"},
                                  {"PROG2.spf", "G01X2.\r\nM99\r\n"},
                                  {"PROG11.spf", "G01X11.\r\nM99\r\n"}};
    for (const auto& [name, bytes] : read) test::WriteFile(dir / name, bytes);
    ASSERT_EQ(doc->OnOpenDocument(main.string()), 1);
    ASSERT_EQ(doc->SubPrograms.size(), 3u);
    Lines edited = doc->Lines;
    test::EditStickProgram(edited);
    doc->ReplaceLinesFromEditor(edited);

    prompt.asked.clear();
    EXPECT_EQ(doc->OnSaveDocument((dir / "prog1.mpf").string(), true), 0);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text,
              FillMessage(AppMessage(kMsgSectionIntoFileOfOldProgram),
                          {(dir / "prog11.spf").string(), main.string(), "(*001)"}));
    EXPECT_EQ(test::Entries(dir), read);
    EXPECT_TRUE(doc->IsModified());

    prompt.asked.clear();
    EXPECT_EQ(doc->OnSaveDocument((dir / "prog.mpf").string(), true), 1);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(doc->GetPathName(), main.string());
    EXPECT_EQ(doc->Lines, edited);
    EXPECT_EQ(test::Entries(dir),
              (test::FolderMap{{"PROG.MPF", "O2\r\nPROG1\r\nPROG2\r\nPROG11\r\nM30\r\n"},
                               {"PROG1.spf", "G01X1.5\r\nM99\r\n"},
                               {"PROG2.spf", "G01X2.5\r\nM99\r\n"},
                               {"PROG11.spf", "G01X11.5\r\nM99\r\n"}}));
}

// A Save As of an edited program writes no file that a call of the program it was read from, in
// the folder it writes into, would read once the file is there: opened again, that program shows
// what it showed before, or the Save As is refused (29167; 29185 for a plain file) and writes
// nothing.
// - Two programs whose names differ only in case, in one folder of a file system that keeps case:
//   Prog.MPF (its call Prog1 read from prog1.SPF) saved as PROG.MPF is refused, since the look-up
//   of Prog1 would take the new PROG1.spf, which sorts first, in place of prog1.SPF; where the
//   call's own spelling is a file (Prog1.spf), that stays its file, and the Save As writes
//   PROG1.spf.
// - The look-up takes the call's own spelling first: Prog.MPF (Prog1 read from PROG1.SPF) saved as
//   Prog.mpf would write Prog1.spf; saved as Prog2.MPF, with a call Prog21 read from PROG21.SPF,
//   its section 1 would go into Prog21.spf.
// - A call that had no file: PROG1.MPF calls PROG12 (no file) and PROG112; saved as PROG.MPF, the
//   section of PROG112 would go into PROG12.spf (and so where the calls are Prog12 and Prog112,
//   whose look-up finds PROG12.spf in any case). So too P.MPF, a line PROG1 among its calls, saved
//   as PROG.MPF; and PROG.MPF, a call PROG7 without a file, saved whole as PROG7.spf.
// Before, the Save As wrote that file: the old program then opened with the new program's section
// (or text), and its next save wrote into that file while its own went stale.
TEST_F(DocFixture, ASaveAsWritesNoFileThatACallOfTheOldProgramWouldTakeForItsOwn) {
    struct Case {
        const char* name;
        test::FolderMap program;            // in dir
        const char* main;                   // the old program, of program
        const char* target;                 // in dir
        std::function<std::string()> told;  // the refusal; null: saved
    };
    const std::string one = "G01X1.\r\nM99\r\n";
    auto refused = [&](const char* file, const char* main, const char* marker) {
        return [=, this] {
            return FillMessage(AppMessage(kMsgSectionIntoFileOfOldProgram),
                               {(dir / file).string(), (dir / main).string(), marker});
        };
    };
    const Case cases[] = {
        {"another case that sorts first",
         {{"Prog.MPF", "O1\r\nProg1\r\nM30\r\n"}, {"prog1.SPF", one}},
         "Prog.MPF",
         "PROG.MPF",
         refused("PROG1.spf", "Prog.MPF", "(*001)")},
        {"the call's own spelling a file",
         {{"Prog.MPF", "O1\r\nProg1\r\nM30\r\n"}, {"Prog1.spf", one}},
         "Prog.MPF",
         "PROG.MPF",
         nullptr},
        {"the call's own spelling, the same name",
         {{"Prog.MPF", "O1\r\nProg1\r\nM30\r\n"}, {"PROG1.SPF", one}},
         "Prog.MPF",
         "Prog.mpf",
         refused("Prog1.spf", "Prog.MPF", "(*001)")},
        {"the call's own spelling, a name the old one begins",
         {{"Prog.MPF", "O1\r\nProg1\r\nProg21\r\nM30\r\n"},
          {"PROG1.SPF", one},
          {"PROG21.SPF", "G01X21.\r\nM99\r\n"}},
         "Prog.MPF",
         "Prog2.MPF",
         refused("Prog21.spf", "Prog.MPF", "(*001)")},
        {"a call without a file",
         {{"PROG1.MPF", "O1\r\nPROG12\r\nPROG112\r\nM30\r\n"}, {"PROG112.spf", one}},
         "PROG1.MPF",
         "PROG.MPF",
         refused("PROG12.spf", "PROG1.MPF", "(*012)")},
        {"a call without a file, in another case than the new file",
         {{"Prog1.MPF", "O1\r\nProg12\r\nProg112\r\nM30\r\n"}, {"Prog112.spf", one}},
         "Prog1.MPF",
         "PROG.MPF",
         refused("PROG12.spf", "Prog1.MPF", "(*012)")},
        {"a line that starts with the old name and calls no file",
         {{"P.MPF", "O1\r\nP1\r\nPROG1\r\nM30\r\n"}, {"P1.spf", one}},
         "P.MPF",
         "PROG.MPF",
         refused("PROG1.spf", "P.MPF", "(*001)")},
        {"the whole text under the name of a call without a file",
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG7\r\nM30\r\n"}, {"PROG1.spf", one}},
         "PROG.MPF",
         "PROG7.spf",
         [&] {
             return FillMessage(AppMessage(kMsgSaveAsIntoFileOfOldProgram),
                                {(dir / "PROG7.spf").string(), (dir / "PROG.MPF").string(),
                                 (dir / "PROG7.spf").string()});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        for (const auto& [name, bytes] : c.program) test::WriteFile(dir / name, bytes);
        const fs::path main = dir / c.main, target = dir / c.target;
        ASSERT_EQ(doc->OnOpenDocument(main.string()), 1);
        const Lines shown = doc->Lines;
        const std::vector<fs::path> read = [&] {
            std::vector<fs::path> paths;
            for (const NcSubProgram& sub : doc->SubPrograms) paths.push_back(sub.path);
            return paths;
        }();
        Lines edited = doc->Lines;
        test::EditStickProgram(edited);
        doc->ReplaceLinesFromEditor(edited);
        const test::FolderMap before = test::Entries(dir);
        prompt.asked.clear();
        EXPECT_EQ(doc->OnSaveDocument(target.string(), true), c.told ? 0 : 1);
        if (c.told) {
            std::vector<std::string> told;
            for (const auto& asked : prompt.asked) told.push_back(asked.text);
            EXPECT_EQ(told, Lines{c.told()});
            EXPECT_EQ(test::Entries(dir), before);
            EXPECT_TRUE(doc->IsModified());
        } else {
            EXPECT_EQ(test::ReadFile(dir / "PROG1.spf"), "G01X1.5\r\nM99\r\n");
        }
        // The old program opens as it showed before, with its own files.
        CTessmarkDoc again(Plain());
        ASSERT_EQ(again.OnOpenDocument(main.string()), 1);
        EXPECT_EQ(again.Lines, shown);
        std::vector<fs::path> reread;
        for (const NcSubProgram& sub : again.SubPrograms) reread.push_back(sub.path);
        EXPECT_EQ(reread, read);
    }
}
