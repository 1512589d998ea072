// Crash-recovery logs: names, claim, write, list and restore on temporary folders.
#include "app/core/CNcLog.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

#include "ActingPrompt.h"
#include "BusyFile.h"
#include "CrashInChild.h"
#include "DiskCallStandIns.h"
#include "FatStick.h"
#include "LinkedProgram.h"
#include "LongSubProgram.h"
#include "PulledStick.h"
#include "SmallDisk.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "UnseenFiles.h"
#include "app/core/AppMessages.h"
#include "app/core/CutShortSaves.h"
#include "app/core/NcProgramStore.h"
#include "app/core/ProgramDisk.h"
#include "fuzz/checks/RecoveryLogCheck.h"
#include "platform/Profile.h"
#include "platform/ScriptedPrompt.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using platform::PromptAnswer;

namespace {

struct LogFixture : ::testing::Test {
    test::TempDir tmp;
    fs::path ini = tmp.path() / "MV_System.ini";
    fs::path folder = tmp.path() / "LOG" / "";
    platform::ScriptedPrompt prompt;

    void InitLog(CNcLog& log) { log.Init(ini, folder); }

    // The log a run leaves behind when it crashes after it logged lines of program (with save,
    // its save record); the files of dir are older than it. Its path.
    fs::path CrashedRunsLog(const std::vector<std::string>& lines, const fs::path& program,
                            const NcStoreOptions* save, const fs::path& dir) {
        CNcLog crashed;
        InitLog(crashed);
        EXPECT_EQ(crashed.WriteLog(lines, program.string(), save), 1);
        crashed.KeepLog();
        for (const auto& e : fs::directory_iterator(dir))
            fs::last_write_time(e.path(),
                                fs::last_write_time(crashed.LogFile) - std::chrono::seconds(60));
        return crashed.LogFile;
    }

    // A start whose restore question is answered Yes: Recover's result, with what it gives back,
    // and the run's log (a log it adopts stays while the run does).
    struct Start {
        int result = 0;
        std::string path;
        std::vector<std::string> text;
        std::optional<NcStoreOptions> save;
        platform::ScriptedPrompt prompt;
        CNcLog log;
    };
    void StartAnsweringYes(Start& start) {
        InitLog(start.log);
        start.prompt.answers = {PromptAnswer::Yes};
        start.result = start.log.Recover(&start.path, start.prompt, &start.text, {}, &start.save);
    }
};

}  // namespace

TEST(CNcLogNames, OnlyTheExactFormIsALog) {
    struct Case {
        const char* name;
        int number;  // -1: not a log
    };
    const Case cases[] = {{"MOR00.LOG", 0},   {"MOR07.LOG", 7},           {"MOR123.LOG", 123},
                          {"MOR01.log", 1},   {"XMOR5.LOG", -1},          {"MORA.LOG", -1},
                          {"MOR5.LOG", -1},   {"MOR007.LOG", -1},         {"mor01.LOG", -1},
                          {"MOR01.LOGX", -1}, {"MOR99999999999.LOG", -1}, {"MEMORY.LOG", -1}};
    for (const auto& c : cases) {
        auto n = CNcLog::LogNumber(c.name);
        EXPECT_EQ(n ? *n : -1, c.number) << c.name;
    }
    EXPECT_EQ(CNcLog::LogName(3), "MOR03.LOG");
    EXPECT_EQ(CNcLog::LogName(123), "MOR123.LOG");
}

TEST_F(LogFixture, NumberFollowsHighestLogAndFolderIsWrittenBack) {
    {
        CNcLog log;
        InitLog(log);
        EXPECT_EQ(log.LogFile, folder / "MOR00.LOG");
        EXPECT_EQ(platform::GetProfileString("System", "LogFolder", "", ini), folder.string());
    }
    test::WriteFile(folder / "MOR03.LOG", "Log file:/a\r\n");
    test::WriteFile(folder / "MOR10.LOG", "Log file:/b\r\n");
    test::WriteFile(folder / "XMOR50.LOG", "Log file:/c\r\n");
    CNcLog log;
    InitLog(log);
    EXPECT_EQ(log.LogFile, folder / "MOR11.LOG");
}

TEST_F(LogFixture, WriteReplacesContentAndNormalEndDeletesIt) {
    fs::path file;
    {
        CNcLog log;
        InitLog(log);
        file = log.LogFile;
        EXPECT_EQ(log.WriteLog({"O1", "G00X1."}, "/nc/a.nc"), 1);
        EXPECT_EQ(test::ReadFile(file), "Log file:/nc/a.nc\r\nO1\r\nG00X1.\r\n");
        EXPECT_EQ(log.WriteLog({"", "M30"}, "/nc/a.nc"), 1);
        EXPECT_EQ(test::ReadFile(file), "Log file:/nc/a.nc\r\n\r\nM30\r\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(LogFixture, NothingLoggedWithoutFolderOrFileName) {
    platform::WriteProfileString("System", "LogFolder", std::string_view(""), ini);
    CNcLog log;
    InitLog(log);
    EXPECT_TRUE(log.LogFolder.empty());
    EXPECT_EQ(log.WriteLog({"O1"}, "/nc/a.nc"), 1);
    std::string path;
    test::WriteFile(folder / "MOR00.LOG", "Log file:/x\r\n");
    EXPECT_EQ(log.Recover(&path, prompt), 0);
    EXPECT_TRUE(prompt.asked.empty());

    CNcLog on;
    on.LogFolder = folder;
    on.LogFile = folder / "MOR05.LOG";
    EXPECT_EQ(on.WriteLog({"O1"}, ""), 1);
    EXPECT_FALSE(fs::exists(on.LogFile));
}

TEST_F(LogFixture, TwoInstancesNeverShareOrDeleteEachOthersLog) {
    auto first = std::make_unique<CNcLog>();
    CNcLog second;
    InitLog(*first);
    InitLog(second);
    ASSERT_EQ(first->LogFile, second.LogFile);  // both chose MOR00 at start
    ASSERT_EQ(first->WriteLog({"FIRST"}, "/nc/1.nc"), 1);
    ASSERT_EQ(second.WriteLog({"SECOND"}, "/nc/2.nc"), 1);
    EXPECT_NE(first->LogFile, second.LogFile);
    EXPECT_EQ(test::ReadFile(first->LogFile), "Log file:/nc/1.nc\r\nFIRST\r\n");
    EXPECT_EQ(test::ReadFile(second.LogFile), "Log file:/nc/2.nc\r\nSECOND\r\n");

    // A third instance sees neither live log: no offer, and its clean-up spares them.
    CNcLog third;
    InitLog(third);
    EXPECT_EQ(third.LogFile, folder / "MOR02.LOG");
    std::vector<fs::path> listed;
    third.EnumLogFiles(&listed, 1);
    EXPECT_TRUE(listed.empty());
    std::string path;
    EXPECT_EQ(third.Recover(&path, prompt), 0);
    EXPECT_TRUE(prompt.asked.empty());

    fs::path secondLog = second.LogFile;
    first.reset();
    EXPECT_TRUE(fs::exists(secondLog));
    ASSERT_EQ(second.WriteLog({"AGAIN"}, "/nc/2.nc"), 1);
    EXPECT_EQ(second.LogFile, secondLog);
}

TEST_F(LogFixture, SingleLogRestoredIntoItsFile) {
    fs::path nc = tmp.path() / "nc" / "prog.nc";
    test::WriteFile(nc, "OLD\r\n");
    test::WriteFile(folder / "MOR04.LOG", "Log file:" + nc.string() + "\r\nO1\r\nG01X1.\nM30\r\n");
    CNcLog log;
    InitLog(log);
    std::string path;
    prompt.answers = {PromptAnswer::Yes};
    EXPECT_EQ(log.Recover(&path, prompt), 1);
    EXPECT_EQ(path, nc.string());
    EXPECT_EQ(test::ReadFile(nc), "O1\r\nG01X1.\r\nM30\r\n");
    EXPECT_FALSE(fs::exists(folder / "MOR04.LOG"));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, "There is a log file. Do you want to restore it?\n" + path);
    EXPECT_EQ(prompt.asked[0].icon, platform::PromptIcon::Warning);
}

// The clean-up deletes the crashed runs' work: Enter (the default button) keeps it.
TEST_F(LogFixture, DeclineThenCleanUpOrKeep) {
    for (std::optional<PromptAnswer> clean :
         {std::optional(PromptAnswer::Yes), std::optional(PromptAnswer::No),
          std::optional<PromptAnswer>()}) {
        test::WriteFile(folder / "MOR01.LOG", "Log file:/nc/a.nc\r\nX\r\n");
        test::WriteFile(folder / "MOR02.LOG", "Log file:/nc/b.nc\r\nY\r\n");
        CNcLog log;
        InitLog(log);
        platform::ScriptedPrompt p;
        p.answers = {PromptAnswer::No};
        if (clean) p.answers.push_back(*clean);
        std::string path;
        EXPECT_EQ(log.Recover(&path, p), 0);
        ASSERT_EQ(p.asked.size(), 2u);
        EXPECT_EQ(p.asked[0].text, "There is a log file. Do you want to restore it?\n");
        EXPECT_EQ(p.asked[1].text, AppMessage(kMsgAskCleanLogFolder));
        EXPECT_EQ(p.asked[1].buttons, platform::PromptButtons::YesNoDefaultNo);
        bool kept = clean != PromptAnswer::Yes;
        EXPECT_EQ(fs::exists(folder / "MOR01.LOG"), kept);
        EXPECT_EQ(fs::exists(folder / "MOR02.LOG"), kept);
    }
}

TEST_F(LogFixture, LogWithoutHeaderLeavesNcFileAlone) {
    fs::path nc = tmp.path() / "prog.nc";
    test::WriteFile(nc, "KEEP\r\n");
    // Its "path" would be the first line without nine characters.
    test::WriteFile(folder / "MOR00.LOG", "XXXXXXXXX" + nc.string() + "\r\nLOST\r\n");
    CNcLog log;
    InitLog(log);
    std::string path;
    EXPECT_EQ(log.Recover(&path, prompt), 0);
    EXPECT_EQ(test::ReadFile(nc), "KEEP\r\n");
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, "Log file open error");
    EXPECT_TRUE(fs::exists(folder / "MOR00.LOG"));
    EXPECT_EQ(CNcLog::RestoreFile(folder / "MOR00.LOG", nc), 0);
    EXPECT_EQ(test::ReadFile(nc), "KEEP\r\n");
}

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// The regular files of a folder by name, with or without the ".bak" copies.
std::map<std::string, std::string> Snapshot(const fs::path& dir, bool backups = false) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && (backups || e.path().extension() != ".bak"))
            files[e.path().filename().string()] = test::ReadFile(e.path());
    return files;
}

void MakeFolder(const fs::path& dir, const Files& files) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, bytes] : files) test::WriteFile(dir / name, bytes);
}

// What the document of a run that opened program (and saved it as savedAs, when given) holds
// to save it with: the frame of the file as read, the blank-line setting and the sub-programs
// merged or written. lines receives the text as loaded.
NcStoreOptions AsTheDocumentHoldsIt(fs::path& program, const NcFileSettings& settings,
                                    const char* savedAs, Lines& lines) {
    NcStoreOptions options;
    auto read = ReadNcFile(program, settings.ignorePercent);
    EXPECT_TRUE(read);
    lines = read->lines;
    options.frame = read->frame;
    options.deleteBlankLines = settings.deleteBlankLines;
    options.isMpf = IsMpfPath(program);
    options.stamped = true;
    if (options.isMpf) options.knownSubPrograms = MergeSubPrograms(program, lines, &options.frame);
    if (savedAs) {
        program = program.parent_path() / savedAs;
        NcStoreResult saved = WriteNcFile(program, lines, options, nullptr);
        EXPECT_TRUE(saved.ok);
        options.isMpf = IsMpfPath(program);
        if (saved.split) options.knownSubPrograms = saved.subPrograms;
    }
    return options;
}

// What a run left behind when it crashed: it opened program from dir, made of the files before
// (and saved it as savedAs, when given), and logged the text after edit (with the record of how
// its save writes it, unless the log is of an older version).
struct Crash {
    fs::path program;
    Lines lines;  // the text logged
    NcStoreOptions held;
    fs::path log;
};
Crash CrashAfterEdit(LogFixture& f, const fs::path& dir, const Files& before, const char* program,
                     const std::function<void(Lines&)>& edit, const NcFileSettings& settings = {},
                     const char* savedAs = nullptr, bool olderLog = false) {
    fs::remove_all(f.folder);
    MakeFolder(dir, before);
    Crash c;
    c.program = dir / program;
    c.held = AsTheDocumentHoldsIt(c.program, settings, savedAs, c.lines);
    edit(c.lines);
    c.log = f.CrashedRunsLog(c.lines, c.program, olderLog ? nullptr : &c.held, dir);
    return c;
}

}  // namespace

// Writing a log back is the save the run that wrote it would have made, whatever has changed
// since: the log carries how that run read the file (its "%" rule, what its load left out, its
// byte-order mark and line ends), its blank-line setting and the sub-programs it knew. Before,
// the write-back read the file anew under the next start's settings: with the "%" rule changed
// the rest after the second "%" was doubled or lost, and after a save under a shorter name the
// sub-program edit went into a new file. A log of an older version, which carries none of it,
// is written back only where the file itself leaves no doubt.
TEST_F(LogFixture, WriteBackIsASaveOfTheFile) {
    struct Case {
        const char* name;
        const char* program;
        Files before;
        std::function<void(Lines&)> edit;  // what the user changed before the crash
        Files after;                       // the files changed; the others stay as they were
        NcFileSettings crashed = {};       // the settings of the run that wrote the log
        NcFileSettings restart = {};       // the settings of the next start
        const char* savedAs = nullptr;     // the crashed run saved the program under this name
        bool olderLog = false;             // the log has no save record
        bool declined = false;             // nothing is written
    };
    const std::string percentFile =
        "%\r\nO1\r\nG00X1.\r\nM30\r\n%\r\nO0002\r\nG01X5Y5\r\nM30\r\n%\r\n";
    const std::string percentEdited =
        "%\r\nO1\r\nG00X2.\r\nM30\r\n%\r\nO0002\r\nG01X5Y5\r\nM30\r\n%\r\n";
    auto setLine = [](size_t row, std::string text) {
        return [row, text](Lines& l) { l.at(row) = text; };
    };
    const NcFileSettings ruleOn{false, false}, ruleOff{true, false};
    const Case cases[] = {
        {"rest after the second %",
         "prog.nc",
         {{"prog.nc", percentFile}},
         setLine(2, "G00X2."),
         {{"prog.nc", percentEdited}}},
        {"read with the % rule off, restored with it on",
         "prog.nc",
         {{"prog.nc", percentFile}},
         setLine(2, "G00X2."),
         {{"prog.nc", percentEdited}},
         ruleOff,
         ruleOn},
        {"read with the % rule on, restored with it off",
         "prog.nc",
         {{"prog.nc", percentFile}},
         setLine(2, "G00X2."),
         {{"prog.nc", percentEdited}},
         ruleOn,
         ruleOff},
        {"rest from a 0x1A byte",
         "prog.nc",
         {{"prog.nc", "O1\r\nM30\r\n\x1aHIDDEN"}},
         [](Lines& l) { l.insert(l.begin() + 1, "G00X1."); },
         {{"prog.nc", "O1\r\nG00X1.\r\nM30\r\n\x1aHIDDEN"}}},
        {"byte-order mark",
         "prog.nc",
         {{"prog.nc", "\xEF\xBB\xBFO1\r\nM30\r\n"}},
         setLine(0, "O2"),
         {{"prog.nc", "\xEF\xBB\xBFO2\r\nM30\r\n"}}},
        {"LF line ends",
         "prog.nc",
         {{"prog.nc", "O1\nM30\n"}},
         setLine(0, "O2"),
         {{"prog.nc", "O2\nM30\n"}}},
        {"empty lines not saved in the crashed run",
         "prog.nc",
         {{"prog.nc", "O1\r\nM30\r\n"}},
         [](Lines& l) { l.insert(l.begin() + 1, ""); },
         {{"prog.nc", "O1\r\nM30\r\n"}},
         {false, true},
         {false, false}},
        {"an .MPF main program and its sub-program",
         "PROG.MPF",
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "OLD\nM99\n"}},
         setLine(5, "G01X5."),
         {{"PROG1.spf", "G01X5.\nM99\n"}}},
        // The crashed run had saved AB.MPF as A.MPF: its section went to A1.spf.
        {"after a save under a shorter name",
         "AB.MPF",
         {{"AB.MPF", "O1\r\nAB1\r\nM30\r\n"}, {"AB1.spf", "G01X1.\r\nM99\r\n"}},
         setLine(5, "G01X9."),
         {{"A1.spf", "G01X9.\r\nM99\r\n"}},
         {},
         {},
         "A.MPF"},
        {"a sub-program file in another case",
         "ABC.MPF",
         {{"ABC.MPF", "O1\r\nABC1\r\nM30\r\n"}, {"ABC1.SPF", "OLD\r\nM99\r\n"}},
         setLine(5, "G01X5."),
         {{"ABC1.SPF", "G01X5.\r\nM99\r\n"}}},
        {"an older log of a sub-program file in another case",
         "ABC.MPF",
         {{"ABC.MPF", "O1\r\nABC1\r\nM30\r\n"}, {"ABC1.SPF", "OLD\r\nM99\r\n"}},
         setLine(5, "G01X5."),
         {{"ABC1.SPF", "G01X5.\r\nM99\r\n"}},
         {},
         {},
         nullptr,
         true},
        {"an older log where the % rule leaves no doubt",
         "prog.nc",
         {{"prog.nc", "O1\r\nM30\r\n"}},
         setLine(0, "O2"),
         {{"prog.nc", "O2\r\nM30\r\n"}},
         {},
         {},
         nullptr,
         true},
        {"an older log of an .MPF program",
         "PROG.MPF",
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "OLD\nM99\n"}},
         setLine(5, "G01X5."),
         {{"PROG1.spf", "G01X5.\nM99\n"}},
         {},
         {},
         nullptr,
         true},
        // Saved whole without "M30": both rules read the main file to its closing "%" line.
        {"an older log of an .MPF program saved whole with a % line in its section",
         "PROG.MPF",
         {{"PROG.MPF",
           "%\r\nO1\r\nPROG1\r\nM02\r\n\r\n(*001)\r\nG01X1.\r\n%\r\nG01X2.\r\nM99\r\n%\r\n"},
          {"PROG1.spf", "G01X1.\r\n%\r\nG01X2.\r\nM99\r\n"}},
         setLine(6, "G01X5."),
         {{"PROG.MPF",
           "%\r\nO1\r\nPROG1\r\nM02\r\n\r\n(*001)\r\nG01X5.\r\n%\r\nG01X2.\r\nM99\r\n%\r\n"}},
         {},
         {},
         nullptr,
         true},
        {"an older log where the % rule matters",
         "prog.nc",
         {{"prog.nc", percentFile}},
         setLine(2, "G00X2."),
         {},
         ruleOff,
         ruleOn,
         nullptr,
         true,
         true},
        {"an older log after a save under a shorter name",
         "AB.MPF",
         {{"AB.MPF", "O1\r\nAB1\r\nM30\r\n"}, {"AB1.spf", "G01X1.\r\nM99\r\n"}},
         setLine(5, "G01X9."),
         {},
         {},
         {},
         "A.MPF",
         true,
         true},
    };
    const fs::path dir = tmp.path() / "nc";
    for (const Case& c : cases) {
        for (bool atStart : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (atStart ? ", at start" : ", RestoreFile"));
            const auto [program, lines, held, log] = CrashAfterEdit(
                *this, dir, c.before, c.program, c.edit, c.crashed, c.savedAs, c.olderLog);
            std::map<std::string, std::string> expected = Snapshot(dir);

            if (atStart) {
                CNcLog recover;
                InitLog(recover);
                platform::ScriptedPrompt p;
                p.answers = {PromptAnswer::Yes};
                std::string path;
                std::vector<std::string> text;
                ASSERT_EQ(recover.Recover(&path, p, &text, c.restart), c.declined ? 2 : 1);
                // A declined log stays as this run's.
                EXPECT_EQ(fs::exists(log), c.declined);
                if (c.declined) {
                    EXPECT_EQ(text, lines);
                    ASSERT_EQ(p.asked.size(), 2u);
                    EXPECT_EQ(p.asked[1].text,
                              FillMessage(AppMessage(kMsgLogOfAnOlderVersion), {program.string()}) +
                                  "\n\n" + AppMessage(kMsgRecoveredAsNewDocument));
                } else {
                    EXPECT_EQ(p.asked.size(), 1u);
                }
            } else {
                ASSERT_EQ(CNcLog::RestoreFile(log, program, c.restart), c.declined ? 0 : 1);
            }
            for (const auto& [name, bytes] : c.after) expected[name] = bytes;
            EXPECT_EQ(Snapshot(dir), expected);
            if (c.declined) continue;
            // Just what a save of the crashed run's document writes.
            MakeFolder(dir, c.before);
            fs::path saved = dir / c.program;
            Lines again;
            AsTheDocumentHoldsIt(saved, c.crashed, c.savedAs, again);
            EXPECT_TRUE(WriteNcFile(saved, lines, held, nullptr).ok);
            EXPECT_EQ(Snapshot(dir), expected);
        }
    }
}

// Every file the write-back would change gets the care of the main file before any is
// written: a sub-program file changed after the log was written, or one whose bytes are not
// those the crashed run read, is asked about and kept as its ".bak" copy; one that cannot be
// written, or a text whose save would leave lines out, stops the write-back before any file or
// copy is made, and the text comes back to be opened as a new document. Before, a sub-program
// file changed after the log was replaced unasked and without a copy (and one changed while the
// crashed run had it open still was), the main file was already replaced when a sub-program
// file failed, and the lines after "M30" in no sub-program were dropped without a word.
TEST_F(LogFixture, EveryFileIsCheckedBeforeAnyIsWritten) {
    struct Case {
        const char* name;
        std::function<void(Lines&)> edit;
        std::function<void(const fs::path& dir)> meanwhile;  // after the log was written
        std::vector<PromptAnswer> answers;
        int result;
        Files after;  // the folder afterwards, ".bak" copies included; empty: as before
        std::function<std::string(const fs::path& dir)> told = {};  // the last message
        // The second question is about a file the crashed run did not read, not a newer one.
        bool unseen = false;
    };
    const Files before = {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
                          {"PROG1.spf", "G01X1.\r\nM99\r\n"}};
    auto changedOutside = [](const fs::path& dir) {
        test::WriteFile(dir / "PROG1.spf", "OUTSIDE\r\nM99\r\n");
        fs::last_write_time(dir / "PROG1.spf",
                            fs::file_time_type::clock::now() + std::chrono::seconds(60));
    };
    // Changed while the crashed run had the program open: older than the log, but not what the
    // run read.
    auto changedWhileItRan = [](const fs::path& dir) {
        test::WriteFile(dir / "PROG1.spf", "WHILE IT RAN\r\nM99\r\n");
        fs::last_write_time(dir / "PROG1.spf", fs::last_write_time(dir / "PROG.MPF"));
    };
    auto editMainAndSub = [](Lines& l) {
        l.at(0) = "O2";
        l.at(5) = "G01X2.";
    };
    const Case cases[] = {
        {"a sub-program file changed after the log, Yes",
         [](Lines& l) { l.at(0) = "O2"; },
         changedOutside,
         {PromptAnswer::Yes, PromptAnswer::Yes},
         1,
         {{"PROG.MPF", "O2\r\nPROG1\r\nM30\r\n"},
          {"PROG.bak", "O1\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG1.spf.1.bak", "OUTSIDE\r\nM99\r\n"}}},
        // Declined, the crashed run's work opens as a document of its own and its log stays:
        // before, the clean-up question came next, and Enter deleted the log.
        {"a sub-program file changed after the log, No",
         [](Lines& l) { l.at(0) = "O2"; },
         changedOutside,
         {PromptAnswer::Yes, PromptAnswer::No},
         2,
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "OUTSIDE\r\nM99\r\n"}},
         [](const fs::path&) { return std::string(); }},
        {"a sub-program file changed while the crashed run had it open, Yes",
         [](Lines& l) { l.at(0) = "O2"; },
         changedWhileItRan,
         {PromptAnswer::Yes, PromptAnswer::Yes},
         1,
         {{"PROG.MPF", "O2\r\nPROG1\r\nM30\r\n"},
          {"PROG.bak", "O1\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG1.spf.1.bak", "WHILE IT RAN\r\nM99\r\n"}},
         {},
         true},
        {"a sub-program file changed while the crashed run had it open, No",
         [](Lines& l) { l.at(0) = "O2"; },
         changedWhileItRan,
         {PromptAnswer::Yes, PromptAnswer::No},
         2,
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "WHILE IT RAN\r\nM99\r\n"}},
         [](const fs::path&) { return std::string(); },
         true},
        {"a read-only sub-program file",
         editMainAndSub,
         [](const fs::path& dir) {
             fs::permissions(dir / "PROG1.spf", fs::perms::owner_read | fs::perms::group_read);
         },
         {PromptAnswer::Yes},
         2,
         {},
         [](const fs::path& dir) {
             return FillMessage(AppMessage(kMsgSubProgramSaveFailed),
                                {(dir / "PROG1.spf").string()});
         }},
        {"a folder where a sub-program file goes",
         editMainAndSub,
         [](const fs::path& dir) {
             fs::remove(dir / "PROG1.spf");
             fs::create_directories(dir / "PROG1.spf" / "x");
         },
         {PromptAnswer::Yes},
         2,
         {},
         [](const fs::path& dir) {
             return FillMessage(AppMessage(kMsgSubProgramSaveFailed),
                                {(dir / "PROG1.spf").string()});
         }},
        {"lines after M30 in no sub-program",
         [](Lines& l) {
             l.at(0) = "O2";
             l.insert(l.end(), {"(*002)", "G01Y1.", "M99", "(KEEP ME)"});
         },
         nullptr,
         {PromptAnswer::Yes},
         2,
         {},
         [](const fs::path&) {
             return FillMessage(AppMessage(kMsgLostLinesOnSave), {"11: (KEEP ME)\n"});
         }},
    };
    const fs::path dir = tmp.path() / "nc";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        const auto [program, lines, held, log] =
            CrashAfterEdit(*this, dir, before, "PROG.MPF", c.edit);
        if (c.meanwhile) c.meanwhile(dir);
        const std::map<std::string, std::string> unchanged = Snapshot(dir);

        CNcLog recover;
        InitLog(recover);
        platform::ScriptedPrompt p;
        p.answers.assign(c.answers.begin(), c.answers.end());
        std::string path;
        std::vector<std::string> text;
        EXPECT_EQ(recover.Recover(&path, p, &text), c.result);
        const std::map<std::string, std::string> now = Snapshot(dir, true);
        if (c.after.empty()) {
            EXPECT_EQ(now, unchanged);
        } else {
            EXPECT_EQ(now, (std::map<std::string, std::string>(c.after.begin(), c.after.end())));
        }
        EXPECT_EQ(fs::exists(log), c.result != 1);
        if (c.result == 2) {
            EXPECT_EQ(text, lines);
            const std::string told = c.told(dir);
            EXPECT_EQ(p.asked.back().text,
                      told + (told.empty() ? "" : "\n\n") + AppMessage(kMsgRecoveredAsNewDocument));
        }
        if (c.answers.size() > 1) {
            ASSERT_GE(p.asked.size(), 2u);
            EXPECT_EQ(p.asked[1].text, c.unseen
                                           ? test::AskedAboutUnseen(dir, {"PROG1.spf"})
                                           : FillMessage(AppMessage(kMsgAskRestoreOverNewerFile),
                                                         {(dir / "PROG1.spf").string(),
                                                          (dir / "PROG1.spf.1.bak").string()}));
        }
        if (fs::is_regular_file(dir / "PROG1.spf"))
            fs::permissions(dir / "PROG1.spf", fs::perms::owner_read | fs::perms::owner_write);
    }
}

// A write-back whose names are one file on the disk, with different bytes, is refused before
// anything is written, with a message that names both, and the text opens as a new document:
// whether the crashed run reached the program through a link to its folder, or a sub-program
// file is a link to the main file's backup. Before, the first wrote the section's text into
// PROG.MPF and deleted the log; the second put the section into PROG.bak, so the main file's old
// bytes were in no file.
TEST_F(LogFixture, TwoNamesOfOneFileRefuseTheWriteBack) {
    struct Case {
        const char* name;
        const char* linkTarget;  // what PROG1.spf links to
        const char* folder;      // where the crashed run opened the program
        const char* first;       // the names the message gives, in that folder
        const char* second;
    };
    const Case cases[] = {
        {"through a link to the folder", "PROG.MPF", "link", "PROG1.spf", "PROG.MPF"},
        {"a sub-program file linked to the main file's backup", "PROG.bak", "real", "PROG1.spf",
         "PROG.bak"},
    };
    const fs::path nc = tmp.path() / "nc", real = nc / "real";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        MakeFolder(real,
                   {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG.bak", "G01X20.\r\nM99\r\n"}});
        fs::create_symlink(c.linkTarget, real / "PROG1.spf");
        fs::remove(nc / "link");
        fs::create_directory_symlink("real", nc / "link");
        fs::path program = nc / c.folder / "PROG.MPF";
        Lines lines;
        const NcStoreOptions held = AsTheDocumentHoldsIt(program, {}, nullptr, lines);
        lines.at(0) = "O3";
        lines.at(5) = "O2";
        const fs::path log = CrashedRunsLog(lines, program, &held, real);
        const auto before = Snapshot(real, true);

        CNcLog recover;
        InitLog(recover);
        platform::ScriptedPrompt p;
        p.answers = {PromptAnswer::Yes};
        std::string path;
        std::vector<std::string> text;
        EXPECT_EQ(recover.Recover(&path, p, &text), 2);
        EXPECT_EQ(Snapshot(real, true), before);
        EXPECT_TRUE(fs::exists(log));
        EXPECT_EQ(text, lines);
        const fs::path dir = nc / c.folder;
        EXPECT_EQ(p.asked.back().text,
                  FillMessage(AppMessage(kMsgTwoNamesOfOneFile),
                              {(dir / c.first).string(), (dir / c.second).string()}) +
                      "\n\n" + AppMessage(kMsgRecoveredAsNewDocument));
    }
}

// The log's save record carries every byte of what it records (line ends, tabs, "%" and 0x1A
// bytes in a rest after the text, CP932 names, the disk the files were read from); a damaged
// record makes the log unreadable instead of a text with stray lines.
TEST_F(LogFixture, TheSaveRecordCarriesEveryByte) {
    NcStoreOptions save;
    save.deleteBlankLines = true;
    save.isMpf = true;
    save.frame = {true, true, false, std::string("%\r\nO2\n\t%41\x1a\0end", 16), true};
    NcSubProgram sub;
    sub.marker = "(*001)";
    sub.suffix = "1\t\x83\x54";
    sub.path = "/nc/\xe3\x82\xb5 dir/PROG1.spf";
    sub.separated = true;
    sub.frame = {false, true, true, "\x1a\x1a"};
    save.knownSubPrograms = {sub, sub};
    save.knownSubPrograms[1].separated = false;
    save.knownSubPrograms[1].seen = NcFileStamp{12, 0xFEDCBA9876543210ull};
    // Read through links onto other disks: the main file, and one sub-program.
    save.knownSubPrograms[0].disk = "fuseblk\tfusefat\t/media/s\t/";
    save.stamped = true;
    save.disk = "vfat\tUUID=1A2B-3C4D\t/media/\xe3\x82\xb5 %20\r\n\t/";
    save.mainDisk = "ext4\t/dev/sdb1 %\x1a\t/mnt\t/";
    CNcLog log;
    InitLog(log);
    const Lines lines = {"O1", "", "\x1aMORVALEN SAVE 1", "M30"};
    ASSERT_EQ(log.WriteLog(lines, "/nc/PROG.MPF", &save), 1);
    auto read = CNcLog::ReadLog(log.LogFile);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->lines, lines);
    ASSERT_TRUE(read->save);
    EXPECT_EQ(read->save->deleteBlankLines, true);
    EXPECT_EQ(read->save->isMpf, true);
    EXPECT_EQ(read->save->stamped, true);
    EXPECT_EQ(read->save->frame, save.frame);
    EXPECT_EQ(read->save->disk, save.disk);
    EXPECT_EQ(read->save->mainDisk, save.mainDisk);
    ASSERT_EQ(read->save->knownSubPrograms.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const NcSubProgram& r = read->save->knownSubPrograms[i];
        const NcSubProgram& w = save.knownSubPrograms[i];
        EXPECT_EQ(r.marker, w.marker);
        EXPECT_EQ(r.suffix, w.suffix);
        EXPECT_EQ(r.path, w.path);
        EXPECT_EQ(r.separated, w.separated);
        EXPECT_EQ(r.frame, w.frame);
        EXPECT_EQ(r.seen, w.seen);
        EXPECT_EQ(r.disk, w.disk);
    }
    // Without a record the log reads as before.
    ASSERT_EQ(log.WriteLog(lines, "/nc/PROG.MPF"), 1);
    read = CNcLog::ReadLog(log.LogFile);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->lines, lines);
    EXPECT_FALSE(read->save);

    // The fuzz target's check holds for a record written, the shipped seed and damaged ones.
    EXPECT_EQ(fuzzcheck::CheckRecoveryLog(test::ReadFile(log.LogFile)), "");
    const fs::path seed = fs::path(MORVALEN_TEST_DATA) / "app" / "log" / "MOR00.LOG";
    EXPECT_EQ(fuzzcheck::CheckRecoveryLog(test::ReadFile(seed)), "");
    // A record of the previous form (no stamps) still reads; it does not say what was read.
    auto seedLog = CNcLog::ReadLog(seed);
    ASSERT_TRUE(seedLog && seedLog->save);
    EXPECT_EQ(seedLog->save->frame.rest, "%O0002\r\n\x1aX");
    EXPECT_FALSE(seedLog->save->frame.closedAfterSections);  // a record without the last field
    EXPECT_EQ(seedLog->lines.size(), 7u);
    EXPECT_FALSE(seedLog->save->stamped);
    EXPECT_FALSE(seedLog->save->disk);  // nor the disk: it is written back as before
    EXPECT_FALSE(seedLog->save->mainDisk);
    ASSERT_FALSE(seedLog->save->knownSubPrograms.empty());
    EXPECT_FALSE(seedLog->save->knownSubPrograms[0].seen);
    EXPECT_FALSE(seedLog->save->knownSubPrograms[0].disk);

    const std::string header = "Log file:/nc/a.nc\r\n";
    for (const char* damaged :
         {"\x1aMORVALEN SAVE 1\t9\r\nstore\t0\t0\r\n",
          "\x1aMORVALEN SAVE 1\t2\r\nstore\t0\t0\r\nframe\t0\t0\t1\t%4\r\n",
          "\x1aMORVALEN SAVE 1\t2\r\nstore\t0\t2\r\nframe\t0\t0\t1\t\r\n",
          "\x1aMORVALEN SAVE 1\t2\r\nstore\t0\t0\r\nframe\t0\t0\t1\t\t2\r\n",
          "\x1aMORVALEN SAVE 1\t1\r\nstore\t0\t0\r\nO1\r\n", "\x1aMORVALEN SAVE 1\r\nO1\r\n",
          "\x1aMORVALEN SAVE 1\t3\r\nstore\t0\t1\t1\r\nframe\t0\t0\t1\t\r\n"
          "sub\t(*001)\t1\t/nc/P1.spf\t1\t0\t0\t1\t\t12\tZZ\r\n",
          // A disk twice, in two fields, with a broken escape, or without the save it belongs to.
          "\x1aMORVALEN SAVE 1\t4\r\nstore\t0\t0\r\nframe\t0\t0\t1\t\r\ndisk\ta\r\ndisk\ta\r\n",
          "\x1aMORVALEN SAVE 1\t3\r\nstore\t0\t0\r\nframe\t0\t0\t1\t\r\ndisk\ta\tb\r\n",
          "\x1aMORVALEN SAVE 1\t3\r\nstore\t0\t0\r\nframe\t0\t0\t1\t\r\ndisk\ta%0\r\n",
          "\x1aMORVALEN SAVE 1\t2\r\nrecovered\r\ndisk\ta\r\n",
          // A linked file's disk twice, with a broken escape, or without its save.
          "\x1aMORVALEN SAVE 1\t4\r\nstore\t0\t0\r\nframe\t0\t0\t1\t\r\nmain-disk\ta\r\n"
          "main-disk\ta\r\n",
          "\x1aMORVALEN SAVE 1\t3\r\nstore\t0\t1\t1\r\nframe\t0\t0\t1\t\r\n"
          "sub\t(*001)\t1\t/nc/P1.spf\t1\t0\t0\t1\t\t\t\ta%\r\n",
          "\x1aMORVALEN SAVE 1\t2\r\nrecovered\r\nmain-disk\ta\r\n"}) {
        SCOPED_TRACE(damaged);
        test::WriteFile(tmp.path() / "bad.LOG", header + damaged + "O1\r\n");
        EXPECT_FALSE(CNcLog::ReadLog(tmp.path() / "bad.LOG"));
        EXPECT_EQ(fuzzcheck::CheckRecoveryLog(header + damaged + "O1\r\n"), "");
    }
}

// A log cut short anywhere after its header (a torn write, a full disk, a copy broken off), right
// after it or inside its line end included, or with a byte of its record or text changed, holds no
// whole text: nothing is written back, the user hears which log is damaged, and the log stays as it
// is. Before, a log cut inside the first line of its save record was read as an older log whose
// text was that torn line, and written back as the program; one cut at a line end of its text wrote
// the program back short; and one of its header line alone wrote an empty PROG.MPF, the program's
// text going into PROG.bak in place of the older copy there.
TEST_F(LogFixture, ALogCutShortOrChangedWritesNothingBack) {
    const fs::path dir = tmp.path() / "nc";
    const Crash crash = CrashAfterEdit(*this, dir,
                                       {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
                                        {"PROG1.spf", "G01X1.\r\nM99\r\n"},
                                        {"PROG.bak", "AN OLDER COPY\r\n"}},
                                       "PROG.MPF", [](Lines& lines) { lines[0] = "O2"; });
    const std::string whole = test::ReadFile(crash.log);
    const size_t header = whole.find('\n') + 1;
    ASSERT_EQ(whole.compare(header, 4, "\x1aMOR"), 0);
    const auto files = Snapshot(dir, true);
    std::vector<std::string> damaged;
    // From the header without its line end on.
    for (size_t cut = header - 2; cut < whole.size(); ++cut)
        damaged.push_back(whole.substr(0, cut));
    for (const size_t at : {header + 3, whole.size() - 3, whole.rfind("PROG1")}) {
        damaged.push_back(whole);
        damaged.back()[at] ^= 1;
    }
    // A log of an older version, with no record, cut inside its last line.
    damaged.push_back(whole.substr(0, header) + "O2\r\nPROG1\r\nM3");
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        test::WriteFile(crash.log, bytes);
        EXPECT_FALSE(CNcLog::ReadLog(crash.log));
        EXPECT_EQ(fuzzcheck::CheckRecoveryLog(bytes), "");
        CNcLog log;
        InitLog(log);
        platform::ScriptedPrompt p;
        p.answers = {PromptAnswer::Yes};
        std::string path;
        EXPECT_EQ(log.Recover(&path, p), 0);
        ASSERT_EQ(p.asked.size(), 2u);
        EXPECT_EQ(p.asked[1].text, FillMessage(AppMessage(kMsgDamagedLog),
                                               {crash.program.string(), crash.log.string()}));
        EXPECT_EQ(CNcLog::RestoreFile(crash.log, crash.program), 0);
        EXPECT_EQ(Snapshot(dir, true), files);
        EXPECT_EQ(test::ReadFile(crash.log), bytes);
    }
    // Whole, it is written back.
    test::WriteFile(crash.log, whole);
    EXPECT_EQ(CNcLog::RestoreFile(crash.log, crash.program), 1);
    EXPECT_EQ(test::ReadFile(crash.program), "O2\r\nPROG1\r\nM30\r\n");
}

TEST_F(LogFixture, SeveralLogsPickUntilAcceptedOrCancelled) {
    fs::path nc = tmp.path() / "b.nc";
    test::WriteFile(folder / "MOR01.LOG",
                    "Log file:" + (tmp.path() / "a.nc").string() + "\r\nA\r\n");
    test::WriteFile(folder / "MOR02.LOG", "Log file:" + nc.string() + "\r\nB\r\n");
    test::WriteFile(tmp.path() / "other.txt", "no header\r\n");
    {
        CNcLog log;
        InitLog(log);
        platform::ScriptedPrompt p;
        p.answers = {PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Yes};
        p.fileNames = {(tmp.path() / "other.txt").string(), (folder / "MOR01.LOG").string(),
                       (folder / "MOR02.LOG").string()};
        std::string path;
        EXPECT_EQ(log.Recover(&path, p), 1);
        EXPECT_EQ(path, nc.string());
        EXPECT_EQ(test::ReadFile(nc), "B\r\n");
        EXPECT_TRUE(fs::exists(folder / "MOR01.LOG"));
        EXPECT_FALSE(fs::exists(folder / "MOR02.LOG"));
        EXPECT_EQ(p.asked.back().text, "Do you want to restore [" + nc.string() + "]?");
    }
    test::WriteFile(folder / "MOR03.LOG", "Log file:/x\r\n");
    CNcLog log;
    InitLog(log);
    platform::ScriptedPrompt p;
    p.answers = {PromptAnswer::Yes};  // then the picker is cancelled
    std::string path;
    EXPECT_EQ(log.Recover(&path, p), 0);
    EXPECT_TRUE(fs::exists(folder / "MOR01.LOG"));
    EXPECT_TRUE(fs::exists(folder / "MOR03.LOG"));
}

// The file a log belongs to may hold newer work than the log: the restore asks again first,
// and the file it replaces is kept as its ".bak" copy. A file that cannot be written (its
// ".bak" copy fails, or it is read-only) is left alone and the text comes back for the
// start-up to open as a changed document.
TEST_F(LogFixture, RestoreOverAChangedFileAsksAndKeepsItAsBackup) {
    struct Case {
        const char* name;
        int fileAge;  // seconds the NC file is older than the log; negative: newer; 0: no file
        std::vector<PromptAnswer> answers;
        bool restored;
        const char* backup;  // expected ".bak" content; nullptr: none
        bool backupBlocked = false;
        bool readOnly = false;
    };
    const Case cases[] = {
        {"newer file, Yes", -60, {PromptAnswer::Yes, PromptAnswer::Yes}, true, "DISK\r\n"},
        {"newer file, No", -60, {PromptAnswer::Yes, PromptAnswer::No}, false, nullptr},
        {"older file", 60, {PromptAnswer::Yes}, true, "DISK\r\n"},
        {"no file", 0, {PromptAnswer::Yes}, true, nullptr},
        {"backup cannot be made", 60, {PromptAnswer::Yes}, false, nullptr, true},
        {"read-only file", 60, {PromptAnswer::Yes}, false, nullptr, false, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(tmp.path() / "nc");
        fs::create_directories(tmp.path() / "nc");
        fs::remove_all(folder);
        const fs::path nc = tmp.path() / "nc" / "prog.nc";
        const fs::path log = folder / "MOR00.LOG";
        test::WriteFile(log, "Log file:" + nc.string() + "\r\nLOGGED\r\n");
        if (c.fileAge != 0) {
            test::WriteFile(nc, "DISK\r\n");
            fs::last_write_time(nc, fs::last_write_time(log) - std::chrono::seconds(c.fileAge));
        }
        if (c.backupBlocked) fs::create_directories(tmp.path() / "nc" / "prog.bak" / "x");
        if (c.readOnly) fs::permissions(nc, fs::perms::owner_read | fs::perms::group_read);
        CNcLog recover;
        InitLog(recover);
        platform::ScriptedPrompt p;
        p.answers.assign(c.answers.begin(), c.answers.end());
        std::string path;
        std::vector<std::string> text;
        const bool notWritable = c.backupBlocked || c.readOnly;
        EXPECT_EQ(recover.Recover(&path, p, &text), c.restored ? 1 : 2) << c.name;
        if (!c.restored) {
            EXPECT_EQ(path, nc.string()) << c.name;
            EXPECT_EQ(text, std::vector<std::string>{"LOGGED"}) << c.name;
        }
        if (notWritable) {
            EXPECT_EQ(path, nc.string()) << c.name;
            EXPECT_EQ(text, std::vector<std::string>{"LOGGED"}) << c.name;
            // The message also says how the text comes back: as a document without a name.
            EXPECT_EQ(p.asked.back().text,
                      (c.readOnly ? FillMessage(AppMessage(kMsgCannotWrite), {nc.string()})
                                  : FillMessage(
                                        AppMessage(kMsgRestoreBackupFailed),
                                        {nc.string(), (tmp.path() / "nc" / "prog.bak").string()})) +
                          "\n\n" + AppMessage(kMsgRecoveredAsNewDocument))
                << c.name;
        }
        EXPECT_EQ(test::ReadFile(nc), c.restored  ? "LOGGED\r\n"
                                      : c.fileAge ? "DISK\r\n"
                                                  : "")
            << c.name;
        EXPECT_EQ(fs::exists(log), !c.restored) << c.name;
        if (c.backup) {
            EXPECT_EQ(test::ReadFile(tmp.path() / "nc" / "prog.bak"), c.backup) << c.name;
        } else if (!c.backupBlocked) {
            EXPECT_FALSE(fs::exists(tmp.path() / "nc" / "prog.bak")) << c.name;
        }
        ASSERT_GE(p.asked.size(), 1u) << c.name;
        if (c.fileAge < 0) {
            ASSERT_GE(p.asked.size(), 2u) << c.name;
            EXPECT_EQ(p.asked[1].text,
                      FillMessage(AppMessage(kMsgAskRestoreOverNewerFile),
                                  {nc.string(), (tmp.path() / "nc" / "prog.bak").string()}))
                << c.name;
        } else {
            EXPECT_EQ(p.asked.size(), notWritable ? 2u : 1u) << c.name;
        }
        // Only the message that the text opens as a new document follows a No.
        if (c.fileAge < 0 && !c.restored) {
            ASSERT_EQ(p.asked.size(), 3u) << c.name;
            EXPECT_EQ(p.asked[2].text, AppMessage(kMsgRecoveredAsNewDocument)) << c.name;
        }
    }
}

// A file whose time is later than the log's but which holds what the log's record says the crashed
// run read of it holds no newer work: the write-back asks nothing about it and keeps it as the copy
// it keeps of every file it changes. Where the record cannot tell (a file of other bytes, the main
// file, of whose bytes the record holds no stamp, a log of an older version) it asks as before.
// Before, each such file was asked about (29107).
TEST_F(LogFixture, AFileThatHoldsWhatWasReadIsNotAskedAboutWhateverItsTime) {
    struct Case {
        const char* name;
        const char* later;  // the file given a time after the log's
        std::function<void(Lines&)> edit;
        Files after;                  // the folder afterwards, copies included
        const char* bytes = nullptr;  // what the later file holds; nullptr: what was read
        bool olderLog = false;        // the log has no record
        const char* asked = nullptr;  // the copy 29107 names with the later file; nullptr: none
    };
    const Files written = {{"PROG.MPF", "O2\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                           {"PROG.bak", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                           {"PROG1.spf", "G01X1.5\r\nM99\r\n"},
                           {"PROG1.spf.bak", "G01X1.\r\nM99\r\n"},
                           {"PROG2.spf", "G01X2.5\r\nM99\r\n"},
                           {"PROG2.spf.bak", "G01X2.\r\nM99\r\n"}};
    // The merged text: O1 PROG1 PROG2 M30 "" (*001) G01X1. M99 "" (*002) G01X2. M99.
    auto dropSecond = [](Lines& l) {
        l.erase(l.begin() + 8, l.end());
        l.erase(l.begin() + 2);
        test::EditStickProgram(l);
    };
    const Case cases[] = {
        {"a sub-program file as read", "PROG1.spf", test::EditStickProgram, written},
        {"a stale sub-program file as read",
         "PROG2.spf",
         dropSecond,
         {{"PROG.MPF", "O2\r\nPROG1\r\nM30\r\n"},
          {"PROG.bak", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.5\r\nM99\r\n"},
          {"PROG1.spf.bak", "G01X1.\r\nM99\r\n"},
          {"PROG2.spf.bak", "G01X2.\r\nM99\r\n"}}},
        {"a sub-program file of other bytes",
         "PROG1.spf",
         test::EditStickProgram,
         {{"PROG.MPF", "O2\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG.bak", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.5\r\nM99\r\n"},
          {"PROG1.spf.1.bak", "OUTSIDE\r\nM99\r\n"},
          {"PROG2.spf", "G01X2.5\r\nM99\r\n"},
          {"PROG2.spf.bak", "G01X2.\r\nM99\r\n"}},
         "OUTSIDE\r\nM99\r\n",
         false,
         "PROG1.spf.1.bak"},
        {"the main file as read", "PROG.MPF", test::EditStickProgram, written, nullptr, false,
         "PROG.bak"},
        {"a sub-program file as read, a log of an older version", "PROG1.spf",
         test::EditStickProgram, written, nullptr, true, "PROG1.spf.bak"},
    };
    const fs::path dir = tmp.path() / "nc";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Crash crash = CrashAfterEdit(*this, dir, test::StickProgram(2), "PROG.MPF", c.edit,
                                           {}, nullptr, c.olderLog);
        if (c.bytes) test::WriteFile(dir / c.later, c.bytes);
        fs::last_write_time(dir / c.later,
                            fs::last_write_time(crash.log) + std::chrono::seconds(60));

        CNcLog recover;
        InitLog(recover);
        platform::ScriptedPrompt p;
        p.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
        std::string path;
        EXPECT_EQ(recover.Recover(&path, p), 1);
        Lines asked = {FillMessage(AppMessage(kMsgAskRestoreLog), {crash.program.string()})};
        if (c.asked)
            asked.push_back(FillMessage(AppMessage(kMsgAskRestoreOverNewerFile),
                                        {(dir / c.later).string(), (dir / c.asked).string()}));
        Lines told;
        for (const auto& a : p.asked) told.push_back(a.text);
        EXPECT_EQ(told, asked);
        EXPECT_EQ(Snapshot(dir, true),
                  (std::map<std::string, std::string>(c.after.begin(), c.after.end())));
    }
}

// The same where a roll-back made the times: on a FAT stick mounted through FUSE, whose driver
// stamps a renamed file with the time of the rename, a save of the program's sections cut short in
// its renames is rolled back by the next start, every file whole as the crashed run read it and
// later than its log; the recovery then asks only its own question and writes the log back. Before,
// it asked about each sub-program file as one changed after the log (29107).
TEST_F(LogFixture, AFatStickRolledBackLeavesNothingToAskAbout) {
    test::FatStick stick(1024);
    if (!stick.Mounted()) GTEST_SKIP() << stick.Why();
    const fs::path dir = stick.path(), records = tmp.path() / "records";
    struct Unset {
        ~Unset() { platform::SetFileSetRecordFolder({}); }
    } unset;
    const Files read = test::StickProgram(8);
    for (const auto& [name, bytes] : read) test::WriteFile(dir / name, bytes);
    fs::path program = dir / "PROG.MPF";
    Lines lines;
    const NcStoreOptions held = AsTheDocumentHoldsIt(program, {}, nullptr, lines);
    for (std::string& line : lines)
        if (line.starts_with("G01X")) line += "5";
    const fs::path log = CrashedRunsLog(lines, program, &held, dir);
    // Written a while before the save; the files long before (the driver takes a time only
    // together with the access time, and keeps it to two seconds).
    const auto logTime = fs::last_write_time(log) - std::chrono::seconds(10);
    fs::last_write_time(log, logTime);
    const timespec older[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const auto& [name, bytes] : read)
        ASSERT_EQ(::utimensat(AT_FDCWD, (dir / name).c_str(), older, 0), 0);

    FinishCutShortSaves(records, nullptr);  // as the start does
    constexpr int kRenamed = 4;             // PROG1.spf to PROG4.spf
    EXPECT_TRUE(test::KilledInChild([&] {
        test::KillAfterRenames crash(kRenamed);
        WriteNcFile(program, lines, held, nullptr);
    }));
    platform::ScriptedPrompt finishing;
    FinishCutShortSaves(records, &finishing);  // the next start rolls it back
    EXPECT_TRUE(finishing.asked.empty());
    EXPECT_EQ(Snapshot(dir, true), (std::map<std::string, std::string>(read.begin(), read.end())));
    for (int n = 1; n <= kRenamed; ++n)
        EXPECT_GT(fs::last_write_time(dir / ("PROG" + std::to_string(n) + ".spf")), logTime) << n;

    Start start;
    StartAnsweringYes(start);
    EXPECT_EQ(start.result, 1);
    Lines told;
    for (const auto& a : start.prompt.asked) told.push_back(a.text);
    EXPECT_EQ(told, Lines{FillMessage(AppMessage(kMsgAskRestoreLog), {program.string()})});
    Files written = test::StickProgram(8, true);
    written[0] = read[0];
    EXPECT_EQ(Snapshot(dir), (std::map<std::string, std::string>(written.begin(), written.end())));
}

// The log of a text that could not go back into its file stands for that text in this run:
// the next write replaces it, a normal end deletes it, and no other instance offers it
// meanwhile. Before, it was offered again, failing the same way, at every start.
TEST_F(LogFixture, ALogWhoseFileCannotBeWrittenBecomesThisRunsLog) {
    const fs::path nc = tmp.path() / "prog.nc";
    test::WriteFile(nc, "DISK\r\n");
    fs::permissions(nc, fs::perms::owner_read | fs::perms::group_read);
    const fs::path log = folder / "MOR03.LOG";
    test::WriteFile(log, "Log file:" + nc.string() + "\r\nLOGGED\r\n");
    {
        CNcLog run;
        InitLog(run);
        std::string path;
        std::vector<std::string> text;
        prompt.answers = {PromptAnswer::Yes};
        ASSERT_EQ(run.Recover(&path, prompt, &text), 2);
        EXPECT_EQ(test::ReadFile(nc), "DISK\r\n");
        EXPECT_EQ(run.LogFile, log);
        CNcLog other;
        InitLog(other);
        std::vector<fs::path> offered;
        other.EnumLogFiles(&offered, 0);
        EXPECT_TRUE(offered.empty());
        ASSERT_EQ(run.WriteLog({"EDITED"}, nc.string()), 1);
        EXPECT_EQ(test::ReadFile(log), "Log file:" + nc.string() + "\r\nEDITED\r\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
    EXPECT_FALSE(fs::exists(log));
}

// The write-back keeps the bytes of each file it changes in a copy that no other file's backup
// can be: the main file's "X.bak" as a save makes it, a sub-program or stale file's whole name
// with ".bak" after it. It removes a stale sub-program file as the save would and leaves one a
// line still calls; a file that keeps its bytes is neither copied nor rewritten; and a section
// goes to the file the crashed run merged it from. Before, PROG1.spf's copy replaced PROG1.bak,
// the only copy of another program PROG1.MPF; the stale PROG.spf's copy replaced PROG.bak,
// the copy of the main file made a moment before; and a new ABC1.spf beside the merged
// ABC1.SPF took the section.
TEST_F(LogFixture, CopiesNeverReplaceAnotherFilesBytes) {
    struct Case {
        const char* name;
        const char* program;
        Files before;
        std::function<void(Lines&)> edit;
        std::function<void(const fs::path& dir)> meanwhile;  // after the log was written
        Files after;                                         // the whole folder, copies included
    };
    const Files withStale = {{"PROG.MPF", "O1\r\nPROG\r\nPROG1\r\nM30\r\n"},
                             {"PROG.spf", "G01X1.\r\nM99\r\n"},
                             {"PROG1.spf", "G01X2.\r\nM99\r\n"}};
    // Its merged text: O1 PROG PROG1 M30 "" (*000) G01X1. M99 "" (*001) G01X2. M99.
    const Case cases[] = {
        {"a stale sub-program file",
         "PROG.MPF",
         withStale,
         [](Lines& l) {
             l.erase(l.begin() + 4, l.begin() + 8);  // the section of PROG.spf
             l.erase(l.begin() + 1);                 // and its call
             l[0] = "O2";
         },
         nullptr,
         {{"PROG.MPF", "O2\r\nPROG1\r\nM30\r\n"},
          {"PROG.bak", "O1\r\nPROG\r\nPROG1\r\nM30\r\n"},
          {"PROG.spf.bak", "G01X1.\r\nM99\r\n"},
          {"PROG1.spf", "G01X2.\r\nM99\r\n"}}},
        {"a sub-program file still called",
         "PROG.MPF",
         withStale,
         [](Lines& l) {
             l.erase(l.begin() + 4, l.begin() + 8);
             l[0] = "O2";
         },
         nullptr,
         {{"PROG.MPF", "O2\r\nPROG\r\nPROG1\r\nM30\r\n"},
          {"PROG.bak", "O1\r\nPROG\r\nPROG1\r\nM30\r\n"},
          {"PROG.spf", "G01X1.\r\nM99\r\n"},
          {"PROG1.spf", "G01X2.\r\nM99\r\n"}}},
        {"another program's backup",
         "PROG.MPF",
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG1.MPF", "ANOTHER PROGRAM\r\n"},
          {"PROG1.bak", "ITS ONLY COPY\r\n"}},
         [](Lines& l) { l.at(5) = "G01X5."; },
         nullptr,
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X5.\r\nM99\r\n"},
          {"PROG1.spf.bak", "G01X1.\r\nM99\r\n"},
          {"PROG1.MPF", "ANOTHER PROGRAM\r\n"},
          {"PROG1.bak", "ITS ONLY COPY\r\n"}}},
        {"a read-only file that keeps its bytes",
         "PROG.MPF",
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG1.spf.bak", "AN OLDER COPY\r\n"}},
         [](Lines& l) { l.at(0) = "O2"; },
         [](const fs::path& dir) {
             fs::permissions(dir / "PROG1.spf", fs::perms::owner_read | fs::perms::group_read);
         },
         {{"PROG.MPF", "O2\r\nPROG1\r\nM30\r\n"},
          {"PROG.bak", "O1\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG1.spf.bak", "AN OLDER COPY\r\n"}}},
        // A copy takes the place of a link at its name; the link's target keeps its bytes.
        {"links where the copies go",
         "PROG.MPF",
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"victim.txt", "IMPORTANT OTHER WORK\n"},
          {"other.txt", "MORE OTHER WORK\n"}},
         [](Lines& l) {
             l.at(0) = "O2";
             l.at(5) = "G01X5.";
         },
         [](const fs::path& dir) {
             fs::create_symlink("other.txt", dir / "PROG.bak");
             fs::create_symlink("victim.txt", dir / "PROG1.spf.bak");
         },
         {{"PROG.MPF", "O2\r\nPROG1\r\nM30\r\n"},
          {"PROG.bak", "O1\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X5.\r\nM99\r\n"},
          {"PROG1.spf.bak", "G01X1.\r\nM99\r\n"},
          {"victim.txt", "IMPORTANT OTHER WORK\n"},
          {"other.txt", "MORE OTHER WORK\n"}}},
        {"a file put beside the merged one in another case",
         "ABC.MPF",
         {{"ABC.MPF", "O1\r\nABC1\r\nM30\r\n"}, {"ABC1.SPF", "OLD\r\nM99\r\n"}},
         [](Lines& l) { l.at(5) = "G01X5."; },
         [](const fs::path& dir) { test::WriteFile(dir / "ABC1.spf", "BESIDE\r\nM99\r\n"); },
         {{"ABC.MPF", "O1\r\nABC1\r\nM30\r\n"},
          {"ABC1.SPF", "G01X5.\r\nM99\r\n"},
          {"ABC1.SPF.bak", "OLD\r\nM99\r\n"},
          {"ABC1.spf", "BESIDE\r\nM99\r\n"}}},
    };
    const fs::path dir = tmp.path() / "nc";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [program, lines, held, log] =
            CrashAfterEdit(*this, dir, c.before, c.program, c.edit);
        if (c.meanwhile) c.meanwhile(dir);

        CNcLog recover;
        InitLog(recover);
        platform::ScriptedPrompt p;
        p.answers = {PromptAnswer::Yes};
        std::string path;
        EXPECT_EQ(recover.Recover(&path, p), 1);
        EXPECT_EQ(p.asked.size(), 1u);
        EXPECT_EQ(Snapshot(dir, true),
                  (std::map<std::string, std::string>(c.after.begin(), c.after.end())));
        EXPECT_FALSE(fs::exists(log));
        // Just what a save of the crashed run's document writes, copies aside.
        MakeFolder(dir, c.before);
        if (c.meanwhile) c.meanwhile(dir);
        EXPECT_TRUE(WriteNcFile(program, lines, held, nullptr).ok);
        std::map<std::string, std::string> saved = Snapshot(dir, true);
        for (const auto& [name, bytes] : c.after) {
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".bak") != 0 ||
                std::any_of(c.before.begin(), c.before.end(),
                            [&](const auto& b) { return b.first == name; })) {
                EXPECT_EQ(saved[name], bytes) << name;
            }
        }
        if (fs::exists(dir / "PROG1.spf"))
            fs::permissions(dir / "PROG1.spf", fs::perms::owner_read | fs::perms::owner_write);
    }
}

// A file that cannot take its new bytes when the write-back puts them in place (a folder stood
// up in its place while a question waited) changes no other: the main file keeps its text, and
// the recovered text opens as a new document with the log kept.
TEST_F(LogFixture, AFileThatCannotBeWrittenAtTheEndChangesNoOther) {
    const fs::path dir = tmp.path() / "nc";
    const auto [program, lines, held, log] = CrashAfterEdit(
        *this, dir, {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "G01X1.\r\nM99\r\n"}},
        "PROG.MPF", [](Lines& l) {
            l[0] = "O2";
            l.insert(l.end(), {"(*002)", "G01Y1.", "M99"});  // PROG002.spf is new
        });
    fs::last_write_time(program, fs::last_write_time(log) + std::chrono::seconds(60));
    const std::map<std::string, std::string> before = Snapshot(dir);

    CNcLog recover;
    InitLog(recover);
    test::ActingPrompt p;
    p.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
    p.at = 1;  // at the question about the newer PROG.MPF
    p.act = [&] { fs::create_directories(dir / "PROG002.spf" / "x"); };
    std::string path;
    std::vector<std::string> text;
    EXPECT_EQ(recover.Recover(&path, p, &text), 2);
    EXPECT_EQ(Snapshot(dir), before);
    EXPECT_EQ(text, lines);
    EXPECT_TRUE(fs::exists(log));
    EXPECT_EQ(p.asked.back().text,
              FillMessage(AppMessage(kMsgSubProgramSaveFailed), {(dir / "PROG002.spf").string()}) +
                  "\n\n" + AppMessage(kMsgRecoveredAsNewDocument));
}

// A write-back over the files of a save that could not be finished (cut short by a crash in the
// middle of its renames, then met by a start on a disk that refuses every rename) writes nothing:
// it is refused before any question about the files, with the message that names the save and
// what it leaves (also where the main file may not be written, which would be said otherwise),
// and the text opens as a document of its own with the log kept. Before, the finishing that
// failed dropped the record, and the write-back went over the mixed files as if they were whole.
TEST_F(LogFixture, AWriteBackOverAnUnfinishedSaveWritesNothing) {
    using Call = test::DiskCallWatch::Call;
    const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
    struct Unset {
        ~Unset() { platform::SetFileSetRecordFolder({}); }
    } unset;
    const auto [program, lines, held, log] =
        CrashAfterEdit(*this, dir,
                       {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                        {"PROG1.spf", "G01X1.\r\nM99\r\n"},
                        {"PROG2.spf", "G01X2.\r\nM99\r\n"}},
                       "PROG.MPF", [](Lines& l) {
                           l[6] = "G01X3.";
                           l[10] = "G01X4.";
                       });
    // The crashed run's save of that text was cut short after its first rename.
    FinishCutShortSaves(records, nullptr);  // as the start does
    EXPECT_TRUE(test::KilledInChild([&] {
        test::KillAfterRenames crash(1);
        WriteNcFile(program, lines, held, nullptr);
    }));
    test::FailAtDiskCall readOnly(Call::Rename, 1, EROFS, true);
    platform::ScriptedPrompt start;
    FinishCutShortSaves(records, &start);  // the next start: the save is not finished
    ASSERT_EQ(start.asked.size(), 1u);
    // The main file may not be written either (a stick mounted read-only): the save that is not
    // finished is what the user hears of.
    fs::permissions(program,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto before = Snapshot(dir, true);

    CNcLog recover;
    InitLog(recover);
    platform::ScriptedPrompt p;
    p.answers = {PromptAnswer::Yes};
    std::string path;
    std::vector<std::string> text;
    EXPECT_EQ(recover.Recover(&path, p, &text), 2);
    EXPECT_EQ(Snapshot(dir, true), before);
    EXPECT_EQ(text, lines);
    EXPECT_TRUE(fs::exists(log));
    ASSERT_EQ(p.asked.size(), 2u);  // the restore's own question, then the refusal
    EXPECT_EQ(p.asked[1].text,
              FillMessage(AppMessage(kMsgNotSavedOverUnfinished), {program.string()}) + "\n\n" +
                  start.asked[0].text + "\n\n" + AppMessage(kMsgRecoveredAsNewDocument));
}

// The write-back follows the rule of a save: the log's record carries the disk the crashed run
// read the program's files from, and where the folder now lies on another disk (the stick taken
// out, its mount point empty; another stick in its place, whose read-only PROG.MPF would be named
// as a file that cannot be written) nothing is written, neither at the start nor by RestoreFile:
// the user hears why, and the text opens as a document without a file name, its log kept. With
// the stick back it is written back; a log of an older version, whose record has no disk, is
// written back as before. Before, the write-back wrote the text into the empty mount point.
TEST_F(LogFixture, AWriteBackWritesOnlyOnTheDiskTheFilesWereReadFrom) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> meanwhile;  // after the crash, before the start
        bool diskInRecord;
        Files there;  // what the folder holds after the start; empty: nothing is written back
    };
    const Files read = test::StickProgram(3), edited = test::StickProgram(3, true);
    const Case cases[] = {
        {"the stick taken out", test::TakeStickOut, true, {}},
        {"another stick in its place",
         [](const fs::path& dir) {
             fs::rename(dir, test::OutOfItsPlace(dir));
             MakeFolder(dir, {{"PROG.MPF", "O9\r\n"}});
             fs::permissions(dir / "PROG.MPF", fs::perms::owner_read);
         },
         true,
         {{"PROG.MPF", "O9\r\n"}}},
        {"the stick back",
         [](const fs::path& dir) {
             test::TakeStickOut(dir);
             test::PutStickBack(dir);
         },
         true, edited},
        {"a record of an older version", test::TakeStickOut, false, edited},
    };
    test::FoldersAreDisks disks;
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        const fs::path dir = tmp.path() / ("stick" + std::to_string(++number));
        MakeFolder(dir, read);
        fs::path program = dir / "PROG.MPF";
        Lines lines;
        NcStoreOptions held = AsTheDocumentHoldsIt(program, {}, nullptr, lines);
        if (c.diskInRecord) held.disk = DiskOfProgram(program);
        test::EditStickProgram(lines);
        const fs::path log = CrashedRunsLog(lines, program, &held, dir);
        c.meanwhile(dir);
        const bool written = c.there == edited;
        const auto there = Snapshot(dir, true);

        Start start;
        StartAnsweringYes(start);
        const auto& [result, path, text, save, p, run] = start;
        ASSERT_EQ(result, written ? 1 : 2);
        EXPECT_EQ(path, program.string());
        EXPECT_EQ(Snapshot(dir),
                  (std::map<std::string, std::string>(c.there.begin(), c.there.end())));
        if (written) {
            EXPECT_EQ(p.asked.size(), 1u);  // the restore's own question
            EXPECT_FALSE(fs::exists(log));
            continue;
        }
        EXPECT_EQ(Snapshot(dir, true), there);
        EXPECT_EQ(Snapshot(test::OutOfItsPlace(dir), true),
                  (std::map<std::string, std::string>(read.begin(), read.end())));
        EXPECT_EQ(text, lines);
        ASSERT_TRUE(save);
        EXPECT_EQ(save->disk, held.disk);
        EXPECT_TRUE(fs::exists(log));
        ASSERT_EQ(p.asked.size(), 2u);
        EXPECT_EQ(p.asked[1].text,
                  test::ReadFromAnotherDisk(dir) + "\n\n" + AppMessage(kMsgRecoveredAsNewDocument));
        EXPECT_EQ(CNcLog::RestoreFile(log, program), 0);
        EXPECT_EQ(Snapshot(dir, true), there);
    }
}

// The write-back of a program one of whose files the crashed run read through a symbolic link onto
// a stick (a sub-program, or the main file) follows a save: the log's record carries the disk the
// link led to, and with that stick taken out nothing is written, neither at the start nor by
// RestoreFile: the user hears which file and which folder, and the text opens as a document without
// a file name, its log kept. With the stick back it is written back, through the link. Before, the
// write-back wrote the linked file into the stick's empty mount point.
TEST_F(LogFixture, AWriteBackWritesALinkedFileOnlyOnTheDiskItLeadsTo) {
    const Files read = test::StickProgram(2), edited = test::StickProgram(2, true);
    test::FoldersAreDisks disks;
    int number = 0;
    for (const std::string linked : {"PROG2.spf", "PROG.MPF"}) {
        SCOPED_TRACE(linked);
        const fs::path nc = tmp.path() / ("nc" + std::to_string(++number)),
                       stick = tmp.path() / ("stick" + std::to_string(number));
        test::MakeLinkedProgram(nc, stick, read, linked);
        fs::path program = nc / "PROG.MPF";
        Lines lines;
        NcStoreOptions held = AsTheDocumentHoldsIt(program, {}, nullptr, lines);
        held.disk = DiskOfProgram(program);
        held.mainDisk = FileDisks().OfLink(program);
        test::EditStickProgram(lines);
        const fs::path log = CrashedRunsLog(lines, program, &held, nc);
        test::TakeStickOut(stick);
        const auto there = Snapshot(nc, true);

        Start start;
        StartAnsweringYes(start);
        const auto& [result, path, text, save, p, run] = start;
        ASSERT_EQ(result, 2);
        EXPECT_EQ(text, lines);
        ASSERT_TRUE(save);
        EXPECT_EQ(save->mainDisk, held.mainDisk);
        EXPECT_TRUE(fs::exists(log));
        ASSERT_EQ(p.asked.size(), 2u);
        EXPECT_EQ(p.asked[1].text, test::LinkReadFromAnotherDisk(nc / linked) + "\n\n" +
                                       AppMessage(kMsgRecoveredAsNewDocument));
        EXPECT_EQ(CNcLog::RestoreFile(log, program), 0);
        EXPECT_EQ(Snapshot(nc, true), there);
        EXPECT_TRUE(fs::is_empty(stick));

        test::PutStickBack(stick);
        EXPECT_EQ(CNcLog::RestoreFile(log, program), 1);
        EXPECT_TRUE(fs::is_symlink(nc / linked));
        EXPECT_EQ(Snapshot(nc), (std::map<std::string, std::string>(edited.begin(), edited.end())));
    }
}

// The record's line of a sub-program read through a link carries what was read of its file as well
// as the disk its link led to: with the stick in, the write-back of its program asks only the
// restore's own question and writes the file through its link, never taking it for one the crashed
// run did not read.
TEST_F(LogFixture, AWriteBackKnowsWhatWasReadOfALinkedFile) {
    const Files read = test::StickProgram(2), edited = test::StickProgram(2, true);
    test::FoldersAreDisks disks;
    const fs::path nc = tmp.path() / "nc", stick = tmp.path() / "stick";
    test::MakeLinkedProgram(nc, stick, read, "PROG2.spf");
    fs::path program = nc / "PROG.MPF";
    Lines lines;
    NcStoreOptions held = AsTheDocumentHoldsIt(program, {}, nullptr, lines);
    held.disk = DiskOfProgram(program);
    ASSERT_EQ(held.knownSubPrograms.size(), 2u);
    const NcSubProgram& linked = held.knownSubPrograms[1];
    ASSERT_TRUE(linked.disk && linked.seen);
    test::EditStickProgram(lines);
    const fs::path log = CrashedRunsLog(lines, program, &held, nc);
    const std::optional<CNcLog::LogText> logged = CNcLog::ReadLog(log);
    ASSERT_TRUE(logged && logged->save && logged->save->knownSubPrograms.size() == 2u);
    EXPECT_EQ(logged->save->knownSubPrograms[1].seen, linked.seen);
    EXPECT_EQ(logged->save->knownSubPrograms[1].disk, linked.disk);

    Start start;
    StartAnsweringYes(start);
    EXPECT_EQ(start.result, 1);
    std::vector<std::string> asked;
    for (const auto& a : start.prompt.asked) asked.push_back(a.text);
    EXPECT_EQ(asked, Lines{FillMessage(AppMessage(kMsgAskRestoreLog), {program.string()})});
    EXPECT_TRUE(fs::is_symlink(nc / "PROG2.spf"));
    EXPECT_EQ(Snapshot(nc), (std::map<std::string, std::string>(edited.begin(), edited.end())));
}

// A file that another program writes while a question of the write-back waits, after the file
// itself was checked, is not replaced as that check found it: the write-back checks again and
// asks about it, and Yes keeps it as a copy of its own; a file agreed to before and unchanged
// since is not asked about again. A main file written so stops the
// write-back, also where only sections change, and the text opens as a document of its own.
// Before, such a file was replaced without a question, and the sections went under a main file
// that nobody had seen.
TEST_F(LogFixture, AFileChangedWhileAQuestionWaitsIsAskedAboutAgain) {
    struct Case {
        const char* name;
        std::function<void(Lines&)> edit;
        const char* outside;  // changed after the log: the first question names it
        const char* waits;    // written while that question waits, after its own check
        std::vector<PromptAnswer> answers;
        std::vector<const char*> asked;  // the file each question names
        int result;
        Files after;  // the folder afterwards, copies included
    };
    const char* kOther = "WORK OF ANOTHER PROGRAM\r\nM99\r\n";
    const char* kOutside = "OUTSIDE\r\nM99\r\n";
    // The merged text: O1 PROG1 PROG2 M30 "" (*001) G01X1. M99 "" (*002) G01X2. M99.
    auto bothSections = [](Lines& l) {
        l[6] = "G01X3.";
        l[10] = "G01X4.";
    };
    const Case cases[] = {
        {"overwritten, Yes",
         bothSections,
         "PROG2.spf",
         "PROG1.spf",
         {PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::Yes},
         {"PROG2.spf", "PROG1.spf"},
         1,
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", "G01X3.\r\nM99\r\n"},
          {"PROG1.spf.1.bak", kOther},
          {"PROG2.spf", "G01X4.\r\nM99\r\n"},
          {"PROG2.spf.1.bak", kOutside}}},
        {"overwritten, then No",
         bothSections,
         "PROG2.spf",
         "PROG1.spf",
         {PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::No},
         {"PROG2.spf", "PROG1.spf"},
         2,
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", kOther},
          {"PROG2.spf", kOutside}}},
        {"a stale file, Yes",
         [](Lines& l) {
             l.erase(l.begin() + 4, l.begin() + 8);
             l.erase(l.begin() + 1);
             l[5] = "G01X4.";
         },
         "PROG1.spf",
         "PROG2.spf",
         {PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::Yes},
         {"PROG1.spf", "PROG2.spf"},
         1,
         {{"PROG.MPF", "O1\r\nPROG2\r\nM30\r\n"},
          {"PROG.bak", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf.1.bak", kOutside},
          {"PROG2.spf", "G01X4.\r\nM99\r\n"},
          {"PROG2.spf.1.bak", kOther}}},
        {"the main file written while only sections change",
         bothSections,
         "PROG1.spf",
         "PROG.MPF",
         {PromptAnswer::Yes, PromptAnswer::Yes},
         {"PROG1.spf"},
         2,
         {{"PROG.MPF", kOther}, {"PROG1.spf", kOutside}, {"PROG2.spf", "G01X2.\r\nM99\r\n"}}},
    };
    const fs::path dir = tmp.path() / "nc";
    auto newer = [&](const char* file, const char* bytes) {
        test::WriteFile(dir / file, bytes);
        fs::last_write_time(dir / file,
                            fs::file_time_type::clock::now() + std::chrono::seconds(60));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [program, lines, held, log] =
            CrashAfterEdit(*this, dir,
                           {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                            {"PROG1.spf", "G01X1.\r\nM99\r\n"},
                            {"PROG2.spf", "G01X2.\r\nM99\r\n"}},
                           "PROG.MPF", c.edit);
        newer(c.outside, kOutside);

        CNcLog recover;
        InitLog(recover);
        test::ActingPrompt p;
        p.at = 1;  // the first question about a file, after the restore's own
        p.act = [&] { newer(c.waits, kOther); };
        p.answers.assign(c.answers.begin(), c.answers.end());
        std::string path;
        std::vector<std::string> text;
        EXPECT_EQ(recover.Recover(&path, p, &text), c.result);
        EXPECT_EQ(Snapshot(dir, true),
                  (std::map<std::string, std::string>(c.after.begin(), c.after.end())));
        ASSERT_GE(p.asked.size(), c.asked.size() + 1);
        for (size_t i = 0; i < c.asked.size(); ++i)
            EXPECT_EQ(p.asked[i + 1].text, FillMessage(AppMessage(kMsgAskRestoreOverNewerFile),
                                                       {(dir / c.asked[i]).string(),
                                                        (dir / c.asked[i]).string() + ".1.bak"}));
        if (std::string_view(c.waits) == "PROG.MPF") {
            EXPECT_EQ(p.asked.back().text, FillMessage(AppMessage(kMsgChangedWhileSaveWaited),
                                                       {(dir / "PROG.MPF").string()}) +
                                               "\n\n" + AppMessage(kMsgRecoveredAsNewDocument));
        }
        EXPECT_EQ(fs::exists(log), c.result != 1);
    }
}

// A write-back whose main file cannot be put in place at the end (a file mounted on it: the
// rename fails for real) leaves every file and every copy as it was, the older copies included:
// the copies go into place with the files, in one set. Before, PROG.bak and PROG1.spf.bak were
// already replaced by then.
TEST_F(LogFixture, AFailedCommitLeavesEveryFileAndCopyAsItWas) {
    const fs::path dir = tmp.path() / "nc";
    const auto [program, lines, held, log] =
        CrashAfterEdit(*this, dir,
                       {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
                        {"PROG1.spf", "G01X1.\r\nM99\r\n"},
                        {"PROG.bak", "THE OLDER BACKUP\r\n"},
                        {"PROG1.spf.bak", "AN OLDER COPY\r\n"}},
                       "PROG.MPF", [](Lines& l) {
                           l.at(0) = "O2";
                           l.at(5) = "G01X5.";
                       });
    const auto before = Snapshot(dir, true);
    test::BusyFile busy(program);
    if (!busy.Mounted()) GTEST_SKIP() << "no file can be mounted here";

    CNcLog recover;
    InitLog(recover);
    platform::ScriptedPrompt p;
    p.answers = {PromptAnswer::Yes};
    std::string path;
    std::vector<std::string> text;
    EXPECT_EQ(recover.Recover(&path, p, &text), 2);
    EXPECT_EQ(Snapshot(dir, true), before);
    EXPECT_EQ(text, lines);
    EXPECT_TRUE(fs::exists(log));
    EXPECT_EQ(p.asked.back().text, FillMessage(AppMessage(kMsgCannotWrite), {program.string()}) +
                                       "\n\n" + AppMessage(kMsgNoOtherFileWritten) + "\n\n" +
                                       AppMessage(kMsgRecoveredAsNewDocument));
}

// A disk too full for the copies and the new files leaves every file as it was; the text
// opens as a new document with the log kept. Before, PROG1.spf took the recovered text and the
// disk filled at PROG2.spf: the files on disk belonged to no save.
TEST_F(LogFixture, AFullDiskWritesBackNothing) {
    test::SmallDisk disk("200k");
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const fs::path dir = disk.path() / "nc";
    // Main program edited, PROG1 made short, PROG2 twice as long.
    const auto [program, edited, held, log] = CrashAfterEdit(
        *this, dir,
        {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
         {"PROG1.spf", test::LongSubProgram(40 * 1024)},
         {"PROG2.spf", test::LongSubProgram(40 * 1024)}},
        "PROG.MPF", [](Lines& l) {
            l = {"O2", "PROG1", "PROG2", "M30", "", "(*001)", "G01X1.", "M99", "", "(*002)"};
            const Lines big = SplitNcText(test::LongSubProgram(80 * 1024), false).lines;
            l.insert(l.end(), big.begin(), big.end());
        });
    const std::map<std::string, std::string> before = Snapshot(dir, true);

    CNcLog recover;
    InitLog(recover);
    platform::ScriptedPrompt p;
    p.answers = {PromptAnswer::Yes};
    std::string path;
    std::vector<std::string> text;
    EXPECT_EQ(recover.Recover(&path, p, &text), 2);
    EXPECT_EQ(text, edited);
    EXPECT_TRUE(fs::exists(log));
    // The copies fit, and the short PROG1.spf; the long PROG2.spf does not.
    EXPECT_EQ(p.asked.back().text,
              FillMessage(AppMessage(kMsgSubProgramSaveFailed), {(dir / "PROG2.spf").string()}) +
                  "\n\n" + AppMessage(kMsgNoSpaceLeft) + "\n\n" +
                  AppMessage(kMsgRecoveredAsNewDocument));
    EXPECT_EQ(Snapshot(dir, true), before);
}
