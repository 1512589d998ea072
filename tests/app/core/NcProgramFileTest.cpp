// NC program files: the "%" rule, whole lines, .MPF merge and split, backups.
#include "app/core/NcProgramFile.h"
#include "app/core/NcProgramStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "ActingPrompt.h"
#include "BusyFile.h"
#include "CrashInChild.h"
#include "DiskCallStandIns.h"
#include "FatStick.h"
#include "FileSetScenario.h"
#include "LinkedProgram.h"
#include "LoadedMpf.h"
#include "LongSubProgram.h"
#include "PulledStick.h"
#include "SmallDisk.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "UnseenFiles.h"
#include "WaitingSave.h"
#include "app/core/AppMessages.h"
#include "app/core/CutShortSaves.h"
#include "app/core/ProgramDisk.h"
#include "fuzz/checks/NcFileCheck.h"
#include "platform/FileSetRecord.h"
#include "platform/ScriptedPrompt.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

// The fixture folder copied into a temporary folder.
fs::path CopyMpfFixture(const test::TempDir& tmp) {
    fs::path dir = tmp.path() / "nc";
    fs::create_directories(dir);
    fs::copy(fs::path(MORVALEN_TEST_DATA) / "app" / "mpf", dir);
    return dir;
}

using test::LoadMpf;

// A sub-program the document knows, merged from "ABC<suffix>.spf" in dir.
NcSubProgram Known(const char* marker, const char* suffix, const fs::path& dir) {
    NcSubProgram k;
    k.marker = marker;
    k.suffix = suffix;
    k.path = dir / ("ABC" + std::string(suffix) + ".spf");
    k.separated = true;
    return k;
}

using Files = std::vector<std::pair<std::string, std::string>>;

// The regular files of a folder by name.
std::map<std::string, std::string> FilesIn(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().filename().string()] = test::ReadFile(e.path());
    return files;
}

std::map<std::string, std::string> AsMap(const Files& files) {
    return {files.begin(), files.end()};
}

void MakeFiles(const fs::path& dir, const Files& files) {
    fs::create_directories(dir);
    for (const auto& [name, bytes] : files) test::WriteFile(dir / name, bytes);
}

}  // namespace

TEST(ReadNcFile, PercentRuleAndWholeLines) {
    test::TempDir tmp;
    std::string text = "%\r\n";
    for (int i = 2; i < 40; ++i) text += "N" + std::to_string(i) + "\r\n";
    text += "%\r\nAFTER\nMORE\r\n";
    test::WriteFile(tmp.path() / "a.nc", text);
    auto strict = ReadNcFile(tmp.path() / "a.nc", false);
    ASSERT_TRUE(strict);
    EXPECT_EQ(strict->lines.size(), 40u);
    EXPECT_EQ(strict->lines.back(), "%");
    auto all = ReadNcFile(tmp.path() / "a.nc", true);
    EXPECT_EQ(all->lines.size(), 42u);
    EXPECT_EQ(all->lines.back(), "MORE");
    EXPECT_FALSE(ReadNcFile(tmp.path() / "missing.nc", false));
}

// Only a line that is exactly "%" ends the loading: "%" with text or blanks after it, or a "%"
// later in a line, is an ordinary line.
TEST(ReadNcFile, OnlyTheBarePercentLineCounts) {
    test::TempDir tmp;
    test::WriteFile(tmp.path() / "a.nc", "%\r\n%O100\r\n% \r\nG01 X1. %\r\n%\r\nAFTER\r\n");
    auto r = ReadNcFile(tmp.path() / "a.nc", false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lines, (Lines{"%", "%O100", "% ", "G01 X1. %", "%"}));
    test::WriteFile(tmp.path() / "b.nc", "%TOP\r\nN1\r\n%\r\nN2\r\n%\r\nAFTER\r\n");
    r = ReadNcFile(tmp.path() / "b.nc", false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lines, (Lines{"%TOP", "N1", "%", "N2", "%"}));
}

TEST(ReadNcFile, LongLinesKeptWholeAndReported) {
    test::TempDir tmp;
    std::string longLine(200, 'X');
    longLine[199] = '\x82';  // a lone CP932 lead byte at the end stays as it is
    test::WriteFile(tmp.path() / "a.nc", "O1\r\n" + std::string(127, 'Y') + "\r\n" + longLine +
                                             "\r\nM30\r\n\x1a" + "junk");
    auto r = ReadNcFile(tmp.path() / "a.nc", false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lines, (Lines{"O1", std::string(127, 'Y'), longLine, "M30"}));
    EXPECT_EQ(r->firstLongLine, 3u);
}

TEST(MergeSubPrograms, MergesNestedOnceAndSkipsMissingAndUnsafe) {
    test::TempDir tmp;
    fs::path dir = CopyMpfFixture(tmp);
    test::WriteFile(tmp.path() / "x.spf", "OUTSIDE\r\n");
    auto r = ReadNcFile(dir / "ABC.MPF", false);
    ASSERT_TRUE(r);
    Lines lines = r->lines;
    lines.insert(lines.begin() + 5, "ABC001");    // the same number again
    lines.insert(lines.begin() + 5, "ABC/../x");  // would leave the folder
    auto merged = MergeSubPrograms(dir / "ABC.MPF", lines);
    EXPECT_EQ(lines, (Lines{"O0001", "G92X1000.Y1000.", "ABC001", "G00X10.Y10.", "ABC003",
                            "ABC/../x", "ABC001", "M30", "", "(*001)", "G01X20.", "ABC002", "M99",
                            "", "(*002)", "G01Y20.", "M99"}));
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].path, dir / "ABC001.spf");
    EXPECT_EQ(merged[0].marker, "(*001)");
    EXPECT_EQ(merged[0].suffix, "001");
    EXPECT_TRUE(merged[0].separated);
    EXPECT_EQ(merged[1].path, dir / "ABC002.spf");
}

// A calling line names a file only as a plain name in the program's folder, and the first
// calling line of a number decides: a later line of the same number merges nothing. What a
// call may not name is neither merged nor written by the save.
TEST(MergeSubPrograms, ACallNamesAFileOfItsFolderAtItsFirstLine) {
    struct Case {
        const char* name;
        Lines main;
        Lines merged;
    };
    const Case cases[] = {
        {"a plain call",
         {"O1", "ABC1", "M30"},
         {"O1", "ABC1", "M30", "", "(*001)", "G01X1.", "M99"}},
        {"number met at a line that names no file",
         {"O1", "ABC1/x", "ABC1", "M30"},
         {"O1", "ABC1/x", "ABC1", "M30"}},
        {"a line leaving the folder", {"O1", "ABC/../x", "M30"}, {"O1", "ABC/../x", "M30"}},
        // The system would see the name end at the NUL and read the file "ABC2".
        {"a NUL byte in the line",
         {"O1", std::string("ABC2\0X", 6), "M30"},
         {"O1", std::string("ABC2\0X", 6), "M30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path();
        std::string main;
        for (const std::string& l : c.main) main += l + "\r\n";
        test::WriteFile(dir / "ABC.MPF", main);
        test::WriteFile(dir / "ABC1.spf", "G01X1.\r\nM99\r\n");
        // "ABC/../x" reaches x.spf through the folder ABC; "ABC1/x" names a file in ABC1.
        fs::create_directories(dir / "ABC");
        test::WriteFile(dir / "x.spf", "OUTSIDE\r\n");
        test::WriteFile(dir / "ABC1" / "x.spf", "IN A FOLDER\r\n");
        test::WriteFile(dir / "ABC2", "CUT AT THE NUL\r\n");
        Lines lines;
        NcStoreOptions opt = LoadMpf(dir / "ABC.MPF", lines);
        EXPECT_EQ(lines, c.merged);
        platform::ScriptedPrompt prompt;
        EXPECT_TRUE(WriteNcFile(dir / "ABC.MPF", lines, opt, &prompt).ok);
        EXPECT_TRUE(prompt.asked.empty());
        EXPECT_EQ(test::ReadFile(dir / "ABC.MPF"), main);
        EXPECT_EQ(test::ReadFile(dir / "ABC1.spf"), "G01X1.\r\nM99\r\n");
        EXPECT_EQ(test::ReadFile(dir / "x.spf"), "OUTSIDE\r\n");
        EXPECT_EQ(test::ReadFile(dir / "ABC1" / "x.spf"), "IN A FOLDER\r\n");
        EXPECT_EQ(test::ReadFile(dir / "ABC2"), "CUT AT THE NUL\r\n");
        EXPECT_TRUE(fs::is_empty(dir / "ABC"));
    }
}

TEST(WriteNcFile, MpfRoundTripKeepsOtherProgramsFiles) {
    test::TempDir tmp;
    fs::path dir = CopyMpfFixture(tmp);
    Lines lines = ReadNcFile(dir / "ABC.MPF", false)->lines;
    auto known = MergeSubPrograms(dir / "ABC.MPF", lines);
    lines[8] = "G01X25.";  // edit inside sub-program 1
    NcStoreOptions opt;
    opt.isMpf = true;
    opt.knownSubPrograms = known;
    platform::ScriptedPrompt prompt;
    auto res = WriteNcFile(dir / "ABC.MPF", lines, opt, &prompt);
    EXPECT_TRUE(res.ok);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_TRUE(res.droppedLines.empty());
    EXPECT_EQ(test::ReadFile(dir / "ABC.MPF"),
              "O0001\r\nG92X1000.Y1000.\r\nABC001\r\nG00X10.Y10.\r\nABC003\r\nM30\r\n");
    EXPECT_EQ(test::ReadFile(dir / "ABC001.spf"), "G01X25.\r\nABC002\r\nM99\r\n");
    EXPECT_EQ(test::ReadFile(dir / "ABC002.spf"), "G01Y20.\nM99\n");  // its own line ends
    EXPECT_EQ(test::ReadFile(dir / "ABCD001.spf"), "OTHER PROGRAM\r\nM99\r\n");

    // Loading again gives the same document.
    Lines again = ReadNcFile(dir / "ABC.MPF", false)->lines;
    MergeSubPrograms(dir / "ABC.MPF", again);
    EXPECT_EQ(again, lines);
}

// A call line "ABC1" merges ABC1.spf under the marker (*001): the save writes it back to
// ABC1.spf (the next load finds it there), not to ABC001.spf.
TEST(WriteNcFile, SubProgramGoesBackToTheFileItCameFrom) {
    test::TempDir tmp;
    fs::path dir = tmp.path();
    test::WriteFile(dir / "ABC.MPF", "O1\r\nABC1\r\nM30\r\n");
    test::WriteFile(dir / "ABC1.spf", "G01X1.\r\nM99\r\n");
    test::WriteFile(dir / "ABC7.spf", "not referenced\r\n");
    Lines lines = ReadNcFile(dir / "ABC.MPF", false)->lines;
    auto known = MergeSubPrograms(dir / "ABC.MPF", lines);
    EXPECT_EQ(lines, (Lines{"O1", "ABC1", "M30", "", "(*001)", "G01X1.", "M99"}));
    lines[5] = "G01X2.";
    NcStoreOptions opt;
    opt.isMpf = true;
    opt.knownSubPrograms = known;
    auto res = WriteNcFile(dir / "ABC.MPF", lines, opt, nullptr);
    EXPECT_TRUE(res.ok);
    EXPECT_EQ(test::ReadFile(dir / "ABC.MPF"), "O1\r\nABC1\r\nM30\r\n");
    EXPECT_EQ(test::ReadFile(dir / "ABC1.spf"), "G01X2.\r\nM99\r\n");
    EXPECT_FALSE(fs::exists(dir / "ABC001.spf"));
    EXPECT_TRUE(fs::exists(dir / "ABC7.spf"));
    ASSERT_EQ(res.subPrograms.size(), 1u);
    EXPECT_EQ(res.subPrograms[0].path, dir / "ABC1.spf");

    // A marker the user typed gets the name made from its number.
    lines.insert(lines.end(), {"(*002)", "G01Y1.", "M99"});
    opt.knownSubPrograms = res.subPrograms;
    res = WriteNcFile(dir / "ABC.MPF", lines, opt, nullptr);
    EXPECT_TRUE(res.ok);
    EXPECT_EQ(test::ReadFile(dir / "ABC002.spf"), "G01Y1.\r\nM99\r\n");
    EXPECT_EQ(test::ReadFile(dir / "ABC1.spf"), "G01X2.\r\nM99\r\n");
}

TEST(WriteNcFile, MpfWithoutM30IsSavedWhole) {
    test::TempDir tmp;
    fs::path dir = CopyMpfFixture(tmp);
    Lines lines{"O1", "ABC001", "", "(*001)", "G01X20.", "M99"};
    NcStoreOptions opt;
    opt.isMpf = true;
    opt.knownSubPrograms = {Known("(*001)", "001", dir)};
    auto res = WriteNcFile(dir / "ABC.MPF", lines, opt, nullptr);
    EXPECT_TRUE(res.ok);
    EXPECT_FALSE(res.split);
    EXPECT_EQ(test::ReadFile(dir / "ABC.MPF"), "O1\r\nABC001\r\n\r\n(*001)\r\nG01X20.\r\nM99\r\n");
    EXPECT_EQ(test::ReadFile(dir / "ABC001.spf"), "G01X20.\r\nABC002\r\nM99\r\n");
}

// A save that cannot write one of its files writes none: the main file keeps its text too, so
// that the files on disk always belong to one save. Before, the main file was written all the
// same.
TEST(WriteNcFile, FailedSubProgramKeepsOldFilesAndReportsFailure) {
    struct Case {
        std::string marker;
        const char* badFile;  // made a folder so that it cannot be written
    };
    const Case cases[] = {{"(*002)", "ABC002.spf"},
                          {"(*../evil)", nullptr},
                          {"(*a/b)", nullptr},
                          {std::string("(*2\0x)", 6), nullptr}};
    for (const auto& c : cases) {
        test::TempDir tmp;
        fs::path dir = CopyMpfFixture(tmp);
        if (c.badFile) {
            fs::remove(dir / c.badFile);
            fs::create_directories(dir / c.badFile / "x");
        }
        Lines lines{"O1", "M30", "(*001)", "NEW", "M99", c.marker, "SECOND", "M99"};
        NcStoreOptions opt;
        opt.isMpf = true;
        opt.knownSubPrograms = {Known("(*001)", "001", dir), Known("(*002)", "002", dir)};
        platform::ScriptedPrompt prompt;
        auto res = WriteNcFile(dir / "ABC.MPF", lines, opt, &prompt);
        EXPECT_FALSE(res.ok) << c.marker;
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_NE(prompt.asked[0].text.find("Failure to save the sub-program file"),
                  std::string::npos);
        EXPECT_EQ(test::ReadFile(dir / "ABC.MPF"),
                  test::ReadFile(fs::path(MORVALEN_TEST_DATA) / "app" / "mpf" / "ABC.MPF"));
        EXPECT_EQ(test::ReadFile(dir / "ABC001.spf"), "G01X20.\r\nABC002\r\nM99\r\n");
        EXPECT_FALSE(fs::exists(tmp.path() / "evil.spf"));
        EXPECT_FALSE(fs::exists(dir / "ABCevil.spf"));
    }
}

TEST(WriteNcFile, BlankLinesAndLinesOutsideSections) {
    test::TempDir tmp;
    fs::path file = tmp.path() / "a.nc";
    Lines lines{"O1", "", "  ", "M30"};
    NcStoreOptions opt;
    opt.deleteBlankLines = true;
    EXPECT_TRUE(WriteNcFile(file, lines, opt, nullptr).ok);
    EXPECT_EQ(test::ReadFile(file), "O1\r\n  \r\nM30\r\n");
    opt.deleteBlankLines = false;
    EXPECT_TRUE(WriteNcFile(file, lines, opt, nullptr).ok);
    EXPECT_EQ(test::ReadFile(file), "O1\r\n\r\n  \r\nM30\r\n");

    opt.isMpf = true;
    Lines mpf{"O1", "M30", "", "STRAY", "(*001)", "A", "M99", "LOST"};
    auto res = WriteNcFile(tmp.path() / "P.MPF", mpf, opt, nullptr);
    EXPECT_TRUE(res.ok);
    // What stands between "M30" and the first marker stays in the main file.
    EXPECT_EQ(res.droppedLines, (std::vector<size_t>{7}));
    EXPECT_EQ(test::ReadFile(tmp.path() / "P.MPF"), "O1\r\nM30\r\n\r\nSTRAY\r\n");
    EXPECT_EQ(test::ReadFile(tmp.path() / "P001.spf"), "A\r\nM99\r\n");
}

TEST(Backup, NameFromFileNameOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"/nc/prog.nc", "/nc/prog.bak"},
                          {"/nc/my.dir/prog", "/nc/my.dir/prog.bak"},
                          {"/nc/a.b.MPF", "/nc/a.b.bak"},
                          {"prog", "prog.bak"}};
    for (const auto& c : cases) EXPECT_EQ(BackupPathFor(c.in), fs::path(c.out)) << c.in;
}

TEST(WriteNcFile, WritesThroughSymbolicLinkAndKeepsMode) {
    test::TempDir tmp;
    fs::path real = tmp.path() / "real.nc", link = tmp.path() / "link.nc";
    test::WriteFile(real, "OLD\r\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, link);
    EXPECT_TRUE(WriteNcFile(link, {"NEW"}, {}, nullptr).ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::ReadFile(real), "NEW\r\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(WriteNcFile, SaveUnderAnotherNameKeepsTheOriginalsSubPrograms) {
    test::TempDir tmp;
    fs::path dir = CopyMpfFixture(tmp);
    Lines lines = ReadNcFile(dir / "ABC.MPF", false)->lines;
    auto known = MergeSubPrograms(dir / "ABC.MPF", lines);
    NcStoreOptions opt;
    opt.isMpf = true;
    opt.knownSubPrograms = known;
    fs::create_directories(tmp.path() / "copy");
    for (fs::path target : {dir / "XYZ.MPF", tmp.path() / "copy" / "ABC.MPF"}) {
        auto res = WriteNcFile(target, lines, opt, nullptr);
        EXPECT_TRUE(res.ok);
        EXPECT_EQ(res.subPrograms.size(), 2u);
        EXPECT_EQ(test::ReadFile(dir / "ABC001.spf"), "G01X20.\r\nABC002\r\nM99\r\n") << target;
        EXPECT_TRUE(fs::exists(dir / "ABC002.spf")) << target;
    }
    EXPECT_EQ(test::ReadFile(dir / "XYZ001.spf"), "G01X20.\r\nABC002\r\nM99\r\n");
    EXPECT_EQ(test::ReadFile(tmp.path() / "copy" / "ABC002.spf"), "G01Y20.\nM99\n");
}

// A save removes as stale only the sub-program files its own main program calls by name, and
// only once that main file is in place: AB1.spf stays when AB.MPF is saved as A.MPF (AB.MPF
// still calls it), and ABC2.spf stays while ABC.MPF, which still calls it, could not be
// replaced. A save under the program's own name still removes the call the user took out.
TEST(WriteNcFile, RemovesOnlyItsOwnStaleSubProgramsAfterItsMainFile) {
    test::TempDir tmp;
    const fs::path dir = tmp.path();
    test::WriteFile(dir / "AB.MPF", "O1\r\nAB1\r\nM30\r\n");
    test::WriteFile(dir / "AB1.spf", "G01X1.\r\nM99\r\n");
    Lines lines = ReadNcFile(dir / "AB.MPF", false)->lines;
    NcStoreOptions opt;
    opt.isMpf = true;
    opt.knownSubPrograms = MergeSubPrograms(dir / "AB.MPF", lines);
    ASSERT_EQ(opt.knownSubPrograms.size(), 1u);
    EXPECT_TRUE(WriteNcFile(dir / "A.MPF", lines, opt, nullptr).ok);
    EXPECT_EQ(test::ReadFile(dir / "A.MPF"), "O1\r\nAB1\r\nM30\r\n");
    EXPECT_EQ(test::ReadFile(dir / "A1.spf"), "G01X1.\r\nM99\r\n");
    EXPECT_EQ(test::ReadFile(dir / "AB.MPF"), "O1\r\nAB1\r\nM30\r\n");
    EXPECT_EQ(test::ReadFile(dir / "AB1.spf"), "G01X1.\r\nM99\r\n");

    test::WriteFile(dir / "ABC.MPF", "O1\r\nABC1\r\nABC2\r\nM30\r\n");
    test::WriteFile(dir / "ABC1.spf", "G01X1.\r\nM99\r\n");
    test::WriteFile(dir / "ABC2.spf", "G01X2.\r\nM99\r\n");
    lines = ReadNcFile(dir / "ABC.MPF", false)->lines;
    opt.knownSubPrograms = MergeSubPrograms(dir / "ABC.MPF", lines);
    ASSERT_EQ(lines, (Lines{"O1", "ABC1", "ABC2", "M30", "", "(*001)", "G01X1.", "M99", "",
                            "(*002)", "G01X2.", "M99"}));
    // The user takes out the call of ABC2 and its section.
    lines.erase(lines.begin() + 8, lines.end());
    lines.erase(lines.begin() + 2);
    // The main file cannot be replaced (as on a full disk): a folder stands in its place.
    fs::remove(dir / "ABC.MPF");
    fs::create_directories(dir / "ABC.MPF" / "x");
    NcStoreResult res = WriteNcFile(dir / "ABC.MPF", lines, opt, nullptr);
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(test::ReadFile(dir / "ABC2.spf"), "G01X2.\r\nM99\r\n");

    fs::remove_all(dir / "ABC.MPF");
    res = WriteNcFile(dir / "ABC.MPF", lines, opt, nullptr);
    EXPECT_TRUE(res.ok);
    EXPECT_EQ(test::ReadFile(dir / "ABC.MPF"), "O1\r\nABC1\r\nM30\r\n");
    EXPECT_EQ(test::ReadFile(dir / "ABC1.spf"), "G01X1.\r\nM99\r\n");
    EXPECT_FALSE(fs::exists(dir / "ABC2.spf"));
}

// Open and an unchanged save give the bytes back, whatever a file holds around its lines.
TEST(SplitNcText, JoinGivesEveryByteBack) {
    const std::string cases[] = {
        "",
        "\xef\xbb\xbf",
        "\x1a",
        "O1",
        "O1\r\n\r\n",
        "O1\nM30\n\x1a\x1a\r\n",
        "%\r\nO1\r\n%\r\nrest\r\n",
        "%\n%",
        std::string("N1\0N2\r\n", 8),
        "A\r\r\nB\r\n",
        "A\nB\r",           // a last line without its line end keeps its CR
        "A\nB\r\x1a\rC\n",  // so does one that an end mark cuts short
    };
    for (const std::string& bytes : cases) {
        for (bool percent : {false, true})
            for (bool mpf : {false, true}) {
                const NcLoadResult r = SplitNcText(bytes, percent, mpf);
                EXPECT_EQ(JoinNcText(r.lines, 0, r.lines.size(), r.frame), bytes) << bytes;
            }
        EXPECT_EQ(fuzzcheck::CheckNcFile(bytes), "") << bytes;
    }
    // Mixed line ends are written with CR LF throughout.
    const NcLoadResult mixed = SplitNcText("A\nB\r\nC\n", false);
    EXPECT_EQ(JoinNcText(mixed.lines, 0, 3, mixed.frame), "A\r\nB\r\nC\r\n");
}

// An .MPF main file saved whole with its sections (no "M30") reads under the "%" rule to its
// closing "%" line (ClosedByPercent), past the "%" lines of its sections: its last "%" line that
// no marker or "M99" line follows, or to the end. A text with "M30", or whose first marker line
// stands after its second "%" line, is read as any other, and so is every file that is not an
// .MPF main file. The line right after the first marker can close the text.
TEST(SplitNcText, AnMpfMainFileSavedWholeReadsToItsClosingLine) {
    struct Case {
        std::string bytes;
        size_t lines;
        bool mpf = true;
    };
    const Case cases[] = {
        {"%\nO1\n(*001)\nM99\n%\n \n(*002)\nM99\n%\nREST\n", 9},
        {"%\nO1\n(*NOTE)\nM30\n%\nM99\n", 5},
        {"%\nO1\n%\n(*001)\n%\nM99\n", 3},
        {"%\n(*NOTE)\nG01X1.\n%\nG01X99.\nM99\n", 6},
        {"%\n(*NOTE)\nG01X1.\n%\nG01X99.\nM99\n", 4, false},
        {"%\nO1\n(*NOTE)\n%\nG01X99.\n", 4},
        // As a section typed into a text saved whole holds them: every line is shown.
        {"%\nO1\n(*NOTE)\n%\nG01X99.\n%\n", 6},
    };
    for (const Case& c : cases) {
        const NcLoadResult r = SplitNcText(c.bytes, true, c.mpf);
        EXPECT_EQ(r.lines.size(), c.lines) << c.bytes;
        EXPECT_EQ(JoinNcText(r.lines, 0, r.lines.size(), r.frame), c.bytes) << c.bytes;
    }
}

// A 0x1A byte ends the text; the line it stands on is told only when it hides more than
// further end marks and blank space, and not when a second "%" line ended the text first.
TEST(SplitNcText, TellsTheLineWhereAnEndMarkHidesText) {
    struct Case {
        std::string bytes;
        bool percent;
        size_t line;
    };
    const Case cases[] = {
        {"\x1a", true, 0},
        {"\x1aO1", true, 1},
        {"O1\r\nG00X1.\x1aY2.\r\n", true, 2},
        {"O1\r\n\x1aM30", true, 2},
        {std::string("O1\r\nM30\r\n\x1a\x1a\r\n \t\0", 16), true, 0},
        {"%\r\nO1\r\n%\r\n\x1aX", true, 0},
        {"%\r\nO1\r\n%\r\n\x1aX", false, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitNcText(c.bytes, c.percent).hiddenAfterLine, c.line) << c.bytes;
}

// A section the user types runs to its "M99" or stops before the next merged sub-program,
// whichever comes first, and a save never removes a sub-program file that a line of the text
// it wrote still calls. Before, a new section without its "M99" swallowed the merged (*001)
// into PROG005.spf and PROG1.spf was removed while PROG.MPF still called it: reopened, neither
// showed.
TEST(WriteNcFile, ANewSectionNeverSwallowsAMergedOneAndACalledFileStays) {
    using Files = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        std::function<void(Lines&)> edit;  // of the merged text
        Files after;                       // the folder afterwards
        Lines reopened;
    };
    const Case cases[] = {
        {"a new section typed before the merged one",
         [](Lines& l) {
             l.insert(l.begin() + 3, {"(*005)", "G01X5."});
         },
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG005.spf", "G01X5.\r\n"}},
         {"O1", "PROG1", "M30", "", "(*001)", "G01X1.", "M99"}},
        {"the section taken out, its call kept",
         [](Lines& l) { l.resize(3); },
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "G01X1.\r\nM99\r\n"}},
         {"O1", "PROG1", "M30", "", "(*001)", "G01X1.", "M99"}},
        {"the section and its call taken out",
         [](Lines& l) {
             l.resize(3);
             l.erase(l.begin() + 1);
         },
         {{"PROG.MPF", "O1\r\nM30\r\n"}},
         {"O1", "M30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path();
        test::WriteFile(dir / "PROG.MPF", "O1\r\nPROG1\r\nM30\r\n");
        test::WriteFile(dir / "PROG1.spf", "G01X1.\r\nM99\r\n");
        Lines lines;
        NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
        c.edit(lines);
        const NcStoreResult res = WriteNcFile(dir / "PROG.MPF", lines, opt, nullptr);
        EXPECT_TRUE(res.ok);
        EXPECT_TRUE(res.droppedLines.empty());
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir))
            files[e.path().filename().string()] = test::ReadFile(e.path());
        EXPECT_EQ(files, (std::map<std::string, std::string>(c.after.begin(), c.after.end())));
        Lines again = ReadNcFile(dir / "PROG.MPF", false)->lines;
        MergeSubPrograms(dir / "PROG.MPF", again);
        EXPECT_EQ(again, c.reopened);
    }
}

// A call finds its sub-program file whatever the case of its letters, as on the systems such
// programs come from, and the save writes the section back into that file and removes that
// file when it is stale: no second file in the written case appears beside it. Before, ABC1 did
// not merge ABC1.SPF, and the program showed without its sub-program.
TEST(MergeSubPrograms, AFileInAnotherCaseIsReadAndWrittenThere) {
    using Files = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        Files before;                      // beside ABC.MPF ("O1", "ABC1", "M30")
        std::function<void(Lines&)> edit;  // of the merged text
        Files after;                       // beside ABC.MPF afterwards
    };
    auto editSub = [](Lines& l) { l.at(5) = "G01X2."; };
    const Case cases[] = {
        {"only another case",
         {{"ABC1.SPF", "G01X1.\r\nM99\r\n"}},
         editSub,
         {{"ABC1.SPF", "G01X2.\r\nM99\r\n"}}},
        {"two other cases: the first in byte order",
         {{"abc1.spf", "LOWER\r\nM99\r\n"}, {"ABC1.Spf", "G01X1.\r\nM99\r\n"}},
         editSub,
         {{"abc1.spf", "LOWER\r\nM99\r\n"}, {"ABC1.Spf", "G01X2.\r\nM99\r\n"}}},
        {"the exact name beside another case",
         {{"ABC1.spf", "G01X1.\r\nM99\r\n"}, {"ABC1.SPF", "UPPER\r\nM99\r\n"}},
         editSub,
         {{"ABC1.spf", "G01X2.\r\nM99\r\n"}, {"ABC1.SPF", "UPPER\r\nM99\r\n"}}},
        {"stale in another case",
         {{"ABC1.SPF", "G01X1.\r\nM99\r\n"}},
         [](Lines& l) {
             l.resize(3);
             l.erase(l.begin() + 1);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path();
        test::WriteFile(dir / "ABC.MPF", "O1\r\nABC1\r\nM30\r\n");
        for (const auto& [name, bytes] : c.before) test::WriteFile(dir / name, bytes);
        Lines lines;
        NcStoreOptions opt = LoadMpf(dir / "ABC.MPF", lines);
        ASSERT_EQ(lines, (Lines{"O1", "ABC1", "M30", "", "(*001)", "G01X1.", "M99"}));
        c.edit(lines);
        EXPECT_TRUE(WriteNcFile(dir / "ABC.MPF", lines, opt, nullptr).ok);
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename() != "ABC.MPF")
                files[e.path().filename().string()] = test::ReadFile(e.path());
        EXPECT_EQ(files, (std::map<std::string, std::string>(c.after.begin(), c.after.end())));
    }
}

// A main program that ends without "M30" (with M02, as many do) is saved whole, its merged
// sections included; the next open finds them in its text and does not merge their files again,
// so it shows what was saved, and a section's edit is what it shows. Once the program ends with
// "M30", every line goes back to the file it came from. Before, each save and open appended
// another copy of every section, the old one from its file; and under the "%" rule a "%" line of a
// section ended the next open's reading: what followed it was neither shown nor run, and the save
// with "M30" left it in the main file, after the main file's closing "%" line, which moved to the
// end of the last sub-program file. That reading still ended at a section's first "%" line with
// no "M99" after it, or at its last before the next section: the sub-program between "%" lines
// without "M99" lost its lines, and its file was emptied once the program got its "M30".
TEST(WriteNcFile, AProgramWithoutM30OpensAsItWasSaved) {
    struct Case {
        const char* name;
        Files files;   // PROG.MPF and its sub-program files
        Lines merged;  // as opened: the sections stand before a closing "%" line, which would
                       // end the next open's reading before them
        size_t edited, end;
        Files withM30;                   // the files once the program ends with "M30"
        Lines reopened;                  // and what their open shows
        bool percentFromReopen = false;  // the first open is without the "%" rule
    };
    const char* percentMain = "%\r\nO1\r\nPROG1\r\nM02\r\n%\r\n";
    const char* percentMainWithM30 = "%\r\nO1\r\nPROG1\r\nM30\r\n%\r\n";
    const Case percentInSection = {
        "a % line in the section",
        {{"PROG.MPF", percentMain}, {"PROG1.spf", "G01X1.\r\n%\r\nG01X2.\r\nM99\r\n"}},
        {"%", "O1", "PROG1", "M02", "", "(*001)", "G01X1.", "%", "G01X2.", "M99", "%"},
        6,
        3,
        {{"PROG.MPF", percentMainWithM30}, {"PROG1.spf", "G01X5.\r\n%\r\nG01X2.\r\nM99\r\n"}},
        {"%", "O1", "PROG1", "M30", "%", "", "(*001)", "G01X5.", "%", "G01X2.", "M99"}};
    Case percentFromReopen = percentInSection;
    percentFromReopen.name = "the % rule from the reopen on";
    percentFromReopen.percentFromReopen = true;
    const Case cases[] = {
        {"no % line",
         {{"PROG.MPF", "O1\r\nPROG1\r\nM02\r\n"}, {"PROG1.spf", "G01X1.\r\nM99\r\n"}},
         {"O1", "PROG1", "M02", "", "(*001)", "G01X1.", "M99"},
         5,
         2,
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "G01X5.\r\nM99\r\n"}},
         {"O1", "PROG1", "M30", "", "(*001)", "G01X5.", "M99"}},
        {"closed by a % line, with a rest",
         {{"PROG.MPF", "%\r\nO1\r\nPROG1\r\nM02\r\n%\r\nREST\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"}},
         {"%", "O1", "PROG1", "M02", "", "(*001)", "G01X1.", "M99", "%"},
         6,
         3,
         {{"PROG.MPF", "%\r\nO1\r\nPROG1\r\nM30\r\n%\r\nREST\r\n"},
          {"PROG1.spf", "G01X5.\r\nM99\r\n"}},
         {"%", "O1", "PROG1", "M30", "%", "", "(*001)", "G01X5.", "M99"}},
        percentInSection,
        {"a % line in the section, LF line ends",
         {{"PROG.MPF", "%\nO1\nPROG1\nM02\n%\n"}, {"PROG1.spf", "G01X1.\n%\nG01X2.\nM99\n"}},
         percentInSection.merged,
         6,
         3,
         {{"PROG.MPF", "%\nO1\nPROG1\nM30\n%\n"}, {"PROG1.spf", "G01X5.\n%\nG01X2.\nM99\n"}},
         percentInSection.reopened},
        percentFromReopen,
        {"sub-program files between % lines, a main file without one",
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM02\r\n"},
          {"PROG1.spf", "%\r\nG01X1.\r\nM99\r\n%\r\n"},
          {"PROG2.spf", "%\r\nG01Y1.\r\n%\r\n"}},
         {"O1", "PROG1", "PROG2", "M02", "", "(*001)", "%", "G01X1.", "M99", "%", "", "(*002)", "%",
          "G01Y1.", "%"},
         7,
         3,
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", "%\r\nG01X5.\r\nM99\r\n%\r\n"},
          {"PROG2.spf", "%\r\nG01Y1.\r\n%\r\n"}},
         {"O1", "PROG1", "PROG2", "M30", "", "(*001)", "%", "G01X5.", "M99", "%", "", "(*002)", "%",
          "G01Y1.", "%"}},
        {"a call after the section's % line",
         {{"PROG.MPF", percentMain},
          {"PROG1.spf", "G01X1.\r\n%\r\nPROG2\r\nM99\r\n"},
          {"PROG2.spf", "G01Y1.\r\nM99\r\n"}},
         {"%", "O1", "PROG1", "M02", "", "(*001)", "G01X1.", "%", "PROG2", "M99", "", "(*002)",
          "G01Y1.", "M99", "%"},
         6,
         3,
         {{"PROG.MPF", percentMainWithM30},
          {"PROG1.spf", "G01X5.\r\n%\r\nPROG2\r\nM99\r\n"},
          {"PROG2.spf", "G01Y1.\r\nM99\r\n"}},
         {"%", "O1", "PROG1", "M30", "%", "", "(*001)", "G01X5.", "%", "PROG2", "M99", "", "(*002)",
          "G01Y1.", "M99"}},
        {"a sub-program between % lines, without M99",
         {{"PROG.MPF", percentMain}, {"PROG1.spf", "%\r\nG01X1.\r\n%\r\n"}},
         {"%", "O1", "PROG1", "M02", "", "(*001)", "%", "G01X1.", "%", "%"},
         7,
         3,
         {{"PROG.MPF", percentMainWithM30}, {"PROG1.spf", "%\r\nG01X5.\r\n%\r\n"}},
         {"%", "O1", "PROG1", "M30", "%", "", "(*001)", "%", "G01X5.", "%"}},
        {"a main file opened by a % line only, a section's % line before the next section",
         {{"PROG.MPF", "%\r\nO1\r\nPROG1\r\nPROG2\r\nM02\r\n"},
          {"PROG1.spf", "%\r\nG01X1.\r\n%\r\n"},
          {"PROG2.spf", "G01Y1.\r\n"}},
         {"%", "O1", "PROG1", "PROG2", "M02", "", "(*001)", "%", "G01X1.", "%", "", "(*002)",
          "G01Y1."},
         8,
         4,
         {{"PROG.MPF", "%\r\nO1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", "%\r\nG01X5.\r\n%\r\n"},
          {"PROG2.spf", "G01Y1.\r\n"}},
         {"%", "O1", "PROG1", "PROG2", "M30", "", "(*001)", "%", "G01X5.", "%", "", "(*002)",
          "G01Y1."}},
        {"a main file and its sub-program each opened by a % line only",
         {{"PROG.MPF", "%\r\nO1\r\nPROG1\r\nM02\r\n"}, {"PROG1.spf", "%\r\nG01X1.\r\nM99\r\n"}},
         {"%", "O1", "PROG1", "M02", "", "(*001)", "%", "G01X1.", "M99"},
         7,
         3,
         {{"PROG.MPF", "%\r\nO1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "%\r\nG01X5.\r\nM99\r\n"}},
         {"%", "O1", "PROG1", "M30", "", "(*001)", "%", "G01X5.", "M99"}},
        {"a sub-program file that ends with a % line",
         {{"PROG.MPF", percentMain}, {"PROG1.spf", "G01X1.\r\nM99\r\n%\r\n"}},
         {"%", "O1", "PROG1", "M02", "", "(*001)", "G01X1.", "M99", "%", "%"},
         6,
         3,
         {{"PROG.MPF", percentMainWithM30}, {"PROG1.spf", "G01X5.\r\nM99\r\n%\r\n"}},
         {"%", "O1", "PROG1", "M30", "%", "", "(*001)", "G01X5.", "M99", "%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path();
        MakeFiles(dir, c.files);
        std::vector<fs::path> subFiles;
        for (const auto& [name, bytes] : c.files)
            if (name != "PROG.MPF") subFiles.push_back(dir / name);
        auto knownFiles = [](const NcStoreOptions& opt) {
            std::vector<fs::path> paths;
            for (const NcSubProgram& k : opt.knownSubPrograms) paths.push_back(k.path);
            return paths;
        };
        Lines lines;
        NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines, c.percentFromReopen);
        ASSERT_EQ(lines, c.merged);
        lines[c.edited] = "G01X5.";
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(WriteNcFile(dir / "PROG.MPF", lines, opt, nullptr).ok);
            Lines again;
            opt = LoadMpf(dir / "PROG.MPF", again);
            EXPECT_EQ(again, lines);
            EXPECT_EQ(knownFiles(opt), subFiles);
        }
        auto files = FilesIn(dir);
        files.erase("PROG.MPF");
        auto before = AsMap(c.files);
        before.erase("PROG.MPF");
        EXPECT_EQ(files, before);
        // Once the program ends with "M30", every line goes back to its file. The reopened text
        // was not read from the files of its sections: each that changes is asked about, and
        // kept as its copy.
        lines[c.end] = "M30";
        platform::ScriptedPrompt prompt;
        prompt.answers = {platform::PromptAnswer::Yes};
        ASSERT_TRUE(WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt).ok);
        auto withCopies = AsMap(c.withM30);
        for (const auto& [name, bytes] : before)
            if (withCopies[name] != bytes) withCopies[test::UnseenCopy(name)] = bytes;
        EXPECT_EQ(FilesIn(dir), withCopies);
        Lines again;
        LoadMpf(dir / "PROG.MPF", again);
        EXPECT_EQ(again, c.reopened);
    }
}

// Only the main program's own "M30" splits the text: the first "M30" line before every marker
// line the merge makes. A main program that ends otherwise ("M02") and merges a sub-program holding
// "M30" is saved whole, its sections and an edit of them with it, and opens again as saved, also
// where the "%" lines of a section end the "%" rule's reading before that "M30". A comment line
// that starts with "(*" before the main program's "M30" is no marker: the text is split as
// before. Before, the save split the text at the sub-program's "M30", the main file held the
// sections up to it, and the next open showed the old text of PROG2.spf (or, after the "%" rule
// ended the reading, nothing) where the edit had been.
TEST(WriteNcFile, OnlyTheMainProgramsOwnM30SplitsTheText) {
    struct Case {
        const char* name;
        Files files;  // PROG.MPF and its sub-program files
        size_t edited;
        Files saved;  // the files that change, as saved
    };
    const Case cases[] = {
        {"a sub-program with M30",
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM02\r\n"},
          {"PROG1.spf", "G01X1.\r\nM30\r\nM99\r\n"},
          {"PROG2.spf", "G01X2.\r\nM99\r\n"}},
         11,
         {{"PROG.MPF",
           "O1\r\nPROG1\r\nPROG2\r\nM02\r\n\r\n(*001)\r\nG01X1.\r\nM30\r\nM99\r\n\r\n"
           "(*002)\r\nG01X9.\r\nM99\r\n"}}},
        {"and a section between percent lines before it",
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM02\r\n"},
          {"PROG1.spf", "%\r\nG01X1.\r\nM99\r\n%\r\n"},
          {"PROG2.spf", "G01X2.\r\nM30\r\nM99\r\n"}},
         12,
         {{"PROG.MPF",
           "O1\r\nPROG1\r\nPROG2\r\nM02\r\n\r\n(*001)\r\n%\r\nG01X1.\r\nM99\r\n%\r\n\r\n"
           "(*002)\r\nG01X9.\r\nM30\r\nM99\r\n"}}},
        {"a comment line before the main program's M30",
         {{"PROG.MPF", "O1\r\n(*** TOOLS)\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM30\r\nM99\r\n"}},
         6,
         {{"PROG1.spf", "G01X9.\r\nM30\r\nM99\r\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path();
        MakeFiles(dir, c.files);
        Lines lines;
        NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
        lines.at(c.edited) = "G01X9.";
        ASSERT_TRUE(WriteNcFile(dir / "PROG.MPF", lines, opt, nullptr).ok);
        auto files = AsMap(c.files);
        for (const auto& [name, bytes] : c.saved) files[name] = bytes;
        EXPECT_EQ(FilesIn(dir), files);
        Lines again;
        LoadMpf(dir / "PROG.MPF", again);
        EXPECT_EQ(again, lines);
    }
}

// An open of files a save would write: each given file (its path in the main program's folder)
// is read as its bytes, found by the name a call gives in any case of its letters as a file of
// the folder is, and every other file is read from the disk; nothing is written.
TEST(MergeSubPrograms, GivenFilesAreReadInPlaceOfTheDisks) {
    test::TempDir tmp;
    const fs::path dir = tmp.path();
    MakeFiles(dir, {{"PROG1.spf", "DISK1\r\n"}, {"PROG3.spf", "DISK3\r\n"}});
    const std::string one = "GIVEN1\r\n", two = "GIVEN2\r\nPROG3\r\n";
    const std::vector<NcFileBytes> given = {{dir / "PROG1.spf", one}, {dir / "prog2.SPF", two}};
    Lines lines = {"O1", "PROG1", "PROG2", "M30"};
    const std::vector<NcSubProgram> merged = MergeSubPrograms(dir / "PROG.MPF", lines, given);
    EXPECT_EQ(lines, (Lines{"O1", "PROG1", "PROG2", "M30", "", "(*001)", "GIVEN1", "", "(*002)",
                            "GIVEN2", "PROG3", "", "(*003)", "DISK3"}));
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[1].path, dir / "prog2.SPF");
    EXPECT_FALSE(merged[0].disk);
    EXPECT_EQ(FilesIn(dir), AsMap({{"PROG1.spf", "DISK1\r\n"}, {"PROG3.spf", "DISK3\r\n"}}));
}

// Two sections that would go to one file refuse the save before anything is written, with a
// message that names the file and both markers: the second would replace the first. Before,
// (*1a) and (*1A) both went to PROG1A.spf, the save said it was done, and the (*1a) text was
// in no file; and where neither PROG2b.spf nor PROG2B.spf was there, the two were saved into two
// files that the next open takes for one.
TEST(WriteNcFile, TwoSectionsOfOneFileRefuseTheSave) {
    struct Case {
        const char* name;
        std::function<void(Lines&)> edit;  // of the loaded text of PROG.MPF
        const char* file;
        const char* first;
        const char* second;
        const char* main = "O1\r\nPROG1\r\nM30\r\n";
        bool unchanged = false;  // saved as opened, else with "O2" in the first line
    };
    const Case cases[] = {
        // A main file from elsewhere that holds a section after its "M30": the file of the
        // same number is merged beside it, and the save does not choose between them.
        {"a section in the main file and its file", [](Lines&) {}, "PROG1.spf", "(*001)", "(*001)",
         "O1\r\nPROG1\r\nM30\r\n(*001)\r\nFROM THE MAIN FILE\r\nM99\r\n"},
        // Its sections start on the line after its "M30", also when that is the first line: the
        // text is not one saved whole, whose sections the open would take for the files' own.
        {"a section in the main file after an M30 on its first line", [](Lines&) {}, "PROG1.spf",
         "(*001)", "(*001)", "M30\r\nPROG1\r\n(*001)\r\nFROM THE MAIN FILE\r\nM99\r\n", true},
        {"names in two cases of one file",
         [](Lines& l) {
             l.insert(l.end(), {"(*1a)", "A", "M99", "(*1A)", "B", "M99"});
         },
         "PROG1A.spf", "(*1a)", "(*1A)"},
        // The program's own look-up takes them for one file, and so does a FAT stick.
        {"names in two cases, neither file there",
         [](Lines& l) {
             l.insert(l.end(), {"(*2b)", "A", "M99", "(*2B)", "B", "M99"});
         },
         "PROG2B.spf", "(*2b)", "(*2B)"},
        {"a merged marker typed again",
         [](Lines& l) {
             l.insert(l.end(), {"(*001)", "AGAIN", "M99"});
         },
         "PROG1.spf", "(*001)", "(*001)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path();
        MakeFiles(
            dir,
            {{"PROG.MPF", c.main}, {"PROG1.spf", "G01X1.\r\nM99\r\n"}, {"PROG1A.spf", "OLD\r\n"}});
        const auto before = FilesIn(dir);
        Lines lines;
        const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
        c.edit(lines);
        if (!c.unchanged) lines[0] = "O2";
        platform::ScriptedPrompt prompt;
        EXPECT_FALSE(WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt).ok);
        EXPECT_EQ(FilesIn(dir), before);
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text, FillMessage(AppMessage(kMsgSectionsIntoOneFile),
                                                    {(dir / c.file).string(), c.first, c.second}));
    }
}

// Each copy a save keeps holds the bytes of its own file: the backup "PROG.bak" those of the main
// file only, whatever sub-program and stale files change beside it; a file the text was not
// taken from (edited elsewhere, stale and edited elsewhere, already there for a new section) is
// asked about once and kept as a copy of its own, its whole name with a number and ".bak" after
// it, which takes the place of nothing (not even a symbolic link, whose target keeps its bytes).
// A file not there yet, or one that already holds its new bytes, needs no question.
TEST(WriteNcFile, EveryCopyHoldsTheBytesOfItsOwnFile) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> meanwhile;  // after the open
        std::function<void(Lines&)> edit;
        bool backup;
        std::vector<std::pair<std::string, std::string>>
            asked;    // named by the question, with copies
        Files after;  // the whole folder after Yes
    };
    const Files before = {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
                          {"PROG2.spf", "G01X2.\r\nM99\r\n"},
                          {"PROG3.spf", "NOT CALLED\r\n"},
                          {"PROG.bak", "THE OLDER BACKUP\r\n"}};
    // The merged text: O1 PROG1 PROG2 M30 "" (*001) G01X1. M99 "" (*002) G01X2. M99.
    auto dropProg2 = [](Lines& l) {
        l.erase(l.begin() + 8, l.end());
        l.erase(l.begin() + 2);
    };
    auto elsewhere = [](const char* file) {
        return [file](const fs::path& dir) { test::WriteFile(dir / file, "ELSEWHERE\r\n"); };
    };
    const Case cases[] = {
        {"the backup while a sub-program file changes and a stale one goes",
         nullptr,
         [&](Lines& l) {
             l[0] = "O2";
             l[6] = "G01X5.";
             dropProg2(l);
         },
         true,
         {},
         {{"PROG.MPF", "O2\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X5.\r\nM99\r\n"},
          {"PROG3.spf", "NOT CALLED\r\n"},
          {"PROG.bak", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"}}},
        {"a file edited elsewhere, and the backup",
         elsewhere("PROG1.spf"),
         [](Lines& l) { l[0] = "O2"; },
         true,
         {{"PROG1.spf", "PROG1.spf.1.bak"}},
         {{"PROG.MPF", "O2\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG1.spf.1.bak", "ELSEWHERE\r\n"},
          {"PROG2.spf", "G01X2.\r\nM99\r\n"},
          {"PROG3.spf", "NOT CALLED\r\n"},
          {"PROG.bak", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"}}},
        {"a stale file edited elsewhere",
         elsewhere("PROG2.spf"),
         dropProg2,
         false,
         {{"PROG2.spf", "PROG2.spf.1.bak"}},
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG2.spf.1.bak", "ELSEWHERE\r\n"},
          {"PROG3.spf", "NOT CALLED\r\n"},
          {"PROG.bak", "THE OLDER BACKUP\r\n"}}},
        {"a new section whose file is already there, and one whose file is not",
         nullptr,
         [](Lines& l) {
             l.insert(l.end(), {"(*3)", "G01X3.", "M99", "(*4)", "G01X4.", "M99"});
         },
         false,
         {{"PROG3.spf", "PROG3.spf.1.bak"}},
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG2.spf", "G01X2.\r\nM99\r\n"},
          {"PROG3.spf", "G01X3.\r\nM99\r\n"},
          {"PROG3.spf.1.bak", "NOT CALLED\r\n"},
          {"PROG4.spf", "G01X4.\r\nM99\r\n"},
          {"PROG.bak", "THE OLDER BACKUP\r\n"}}},
        // A copy takes the place of a link at its name; the link's target keeps its bytes.
        {"links where the copies go",
         [](const fs::path& dir) {
             test::WriteFile(dir / "PROG1.spf", "ELSEWHERE\r\n");
             test::WriteFile(dir / "victim.txt", "IMPORTANT OTHER WORK\n");
             fs::create_symlink("victim.txt", dir / "PROG1.spf.1.bak");
             test::WriteFile(dir / "other.txt", "MORE OTHER WORK\n");
             fs::remove(dir / "PROG.bak");
             fs::create_symlink("other.txt", dir / "PROG.bak");
         },
         [](Lines& l) { l[0] = "O2"; },
         true,
         {{"PROG1.spf", "PROG1.spf.2.bak"}},
         {{"PROG.MPF", "O2\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG1.spf.1.bak", "IMPORTANT OTHER WORK\n"},
          {"PROG1.spf.2.bak", "ELSEWHERE\r\n"},
          {"PROG2.spf", "G01X2.\r\nM99\r\n"},
          {"PROG3.spf", "NOT CALLED\r\n"},
          {"PROG.bak", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"victim.txt", "IMPORTANT OTHER WORK\n"},
          {"other.txt", "MORE OTHER WORK\n"}}},
        {"a file edited elsewhere into its new bytes",
         [](const fs::path& dir) { test::WriteFile(dir / "PROG1.spf", "G01X5.\r\nM99\r\n"); },
         [](Lines& l) { l[6] = "G01X5."; },
         false,
         {},
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", "G01X5.\r\nM99\r\n"},
          {"PROG2.spf", "G01X2.\r\nM99\r\n"},
          {"PROG3.spf", "NOT CALLED\r\n"},
          {"PROG.bak", "THE OLDER BACKUP\r\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path();
        MakeFiles(dir, before);
        Lines lines;
        const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
        if (c.meanwhile) c.meanwhile(dir);
        c.edit(lines);
        platform::ScriptedPrompt prompt;
        prompt.answers = {platform::PromptAnswer::Yes};
        const NcStoreResult res = WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt,
                                              c.backup ? dir / "PROG.bak" : fs::path());
        EXPECT_TRUE(res.ok);
        EXPECT_EQ(FilesIn(dir), AsMap(c.after));
        if (c.asked.empty()) {
            EXPECT_TRUE(prompt.asked.empty());
            continue;
        }
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text, test::AskedAboutCopies(dir, c.asked));
    }
}

// A file that another program writes, makes or removes while the save's question waits is not
// replaced as the check found it: the save checks again and asks again, naming it (and no file
// agreed to and unchanged since), and Yes keeps it as a copy of its own; a main file that changes
// so stops the save, also where only sections change, and one removed meanwhile stops it with the
// message that says so. Before, the save put its set in place after Yes as the first check had
// found it: PROG2.spf took G01X4. and the other program's work was in no file, the stale PROG1.spf
// was removed with the new text written into it, a file made meanwhile was replaced unasked, a file
// removed meanwhile stopped the save with 29121, and the sections were written under a main file
// that another program wrote meanwhile (with no backup its text was in no file afterwards); a main
// file removed meanwhile was told as changed, "its present text is kept", where there was none.
TEST(WriteNcFile, AFileChangedWhileTheQuestionWaitsIsAskedAboutAgain) {
    using platform::PromptAnswer;
    const char* kOther = "WORK OF ANOTHER PROGRAM\r\nM99\r\n";
    const char* kElsewhere = "G01X77.(ELSEWHERE)\r\nM99\r\n";
    const char* kMainWork = "O1\r\n(MAIN WORK OF ANOTHER PROGRAM)\r\nPROG1\r\nPROG2\r\nM30\r\n";
    struct Case {
        const char* name;
        std::function<void(Lines&)> edit;
        const char* elsewhere;  // edited before the save: the question
        Files waits;            // written while the first question waits ("": removed)
        std::vector<PromptAnswer> answers;
        std::vector<std::vector<std::string>> asked;  // the files each question names
        const char* told;                             // the file the message at the end names
        Files after;                                  // the whole folder
        int message = kMsgChangedWhileSaveWaited;     // the message at the end
    };
    // The merged text: O1 PROG1 PROG2 M30 "" (*001) G01X1. M99 "" (*002) G01X2. M99.
    auto bothSections = [](Lines& l) {
        l[6] = "G01X3.";
        l[10] = "G01X4.";
    };
    auto dropProg1 = [](Lines& l) {
        l.erase(l.begin() + 4, l.begin() + 8);
        l.erase(l.begin() + 1);
        l[5] = "G01X4.";
    };
    const Case cases[] = {
        {"overwritten, Yes",
         bothSections,
         "PROG1.spf",
         {{"PROG2.spf", kOther}},
         {PromptAnswer::Yes, PromptAnswer::Yes},
         {{"PROG1.spf"}, {"PROG2.spf"}},
         nullptr,
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", "G01X3.\r\nM99\r\n"},
          {"PROG1.spf.1.bak", kElsewhere},
          {"PROG2.spf", "G01X4.\r\nM99\r\n"},
          {"PROG2.spf.1.bak", kOther}}},
        {"overwritten, then No",
         bothSections,
         "PROG1.spf",
         {{"PROG2.spf", kOther}},
         {PromptAnswer::Yes, PromptAnswer::No},
         {{"PROG1.spf"}, {"PROG2.spf"}},
         nullptr,
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", kElsewhere},
          {"PROG2.spf", kOther}}},
        {"a stale file written, Yes",
         dropProg1,
         "PROG2.spf",
         {{"PROG1.spf", kOther}},
         {PromptAnswer::Yes, PromptAnswer::Yes},
         {{"PROG2.spf"}, {"PROG1.spf"}},
         nullptr,
         {{"PROG.MPF", "O1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf.1.bak", kOther},
          {"PROG2.spf", "G01X4.\r\nM99\r\n"},
          {"PROG2.spf.1.bak", kElsewhere}}},
        {"a new section's file made, Yes",
         [&](Lines& l) {
             bothSections(l);
             l.insert(l.begin() + 3, "PROG3");
             l.insert(l.end(), {"(*3)", "G01X5.", "M99"});
         },
         "PROG1.spf",
         {{"PROG3.spf", kOther}},
         {PromptAnswer::Yes, PromptAnswer::Yes},
         {{"PROG1.spf"}, {"PROG3.spf"}},
         nullptr,
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nPROG3\r\nM30\r\n"},
          {"PROG1.spf", "G01X3.\r\nM99\r\n"},
          {"PROG1.spf.1.bak", kElsewhere},
          {"PROG2.spf", "G01X4.\r\nM99\r\n"},
          {"PROG3.spf", "G01X5.\r\nM99\r\n"},
          {"PROG3.spf.1.bak", kOther}}},
        {"removed, Yes: saved as a file that is not there",
         bothSections,
         "PROG1.spf",
         {{"PROG1.spf", ""}},
         {PromptAnswer::Yes},
         {{"PROG1.spf"}},
         nullptr,
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", "G01X3.\r\nM99\r\n"},
          {"PROG2.spf", "G01X4.\r\nM99\r\n"}}},
        {"the main file written",
         [&](Lines& l) {
             bothSections(l);
             l[0] = "O2";
         },
         "PROG1.spf",
         {{"PROG.MPF", "O9(ANOTHER PROGRAM)\r\nM30\r\n"}},
         {PromptAnswer::Yes},
         {{"PROG1.spf"}},
         "PROG.MPF",
         {{"PROG.MPF", "O9(ANOTHER PROGRAM)\r\nM30\r\n"},
          {"PROG1.spf", kElsewhere},
          {"PROG2.spf", "G01X2.\r\nM99\r\n"}}},
        {"the main file written while only sections change",
         bothSections,
         "PROG1.spf",
         {{"PROG.MPF", kMainWork}},
         {PromptAnswer::Yes},
         {{"PROG1.spf"}},
         "PROG.MPF",
         {{"PROG.MPF", kMainWork}, {"PROG1.spf", kElsewhere}, {"PROG2.spf", "G01X2.\r\nM99\r\n"}}},
        {"the main file and a section's file written while only sections change",
         bothSections,
         "PROG1.spf",
         {{"PROG.MPF", kMainWork}, {"PROG2.spf", kOther}},
         {PromptAnswer::Yes},
         {{"PROG1.spf"}},
         "PROG.MPF",
         {{"PROG.MPF", kMainWork}, {"PROG1.spf", kElsewhere}, {"PROG2.spf", kOther}}},
        {"the main file removed while only sections change",
         bothSections,
         "PROG1.spf",
         {{"PROG.MPF", ""}},
         {PromptAnswer::Yes},
         {{"PROG1.spf"}},
         "PROG.MPF",
         {{"PROG1.spf", kElsewhere}, {"PROG2.spf", "G01X2.\r\nM99\r\n"}},
         kMsgRemovedWhileSaveWaited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path();
        MakeFiles(dir, {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                        {"PROG1.spf", "G01X1.\r\nM99\r\n"},
                        {"PROG2.spf", "G01X2.\r\nM99\r\n"}});
        Lines lines;
        const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
        c.edit(lines);
        test::WriteFile(dir / c.elsewhere, kElsewhere);
        test::ActingPrompt prompt;
        prompt.act = [&] {
            for (const auto& [file, bytes] : c.waits)
                bytes.empty() ? (void)fs::remove(dir / file) : test::WriteFile(dir / file, bytes);
        };
        prompt.answers.assign(c.answers.begin(), c.answers.end());
        const NcStoreResult res = WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt);
        EXPECT_EQ(res.ok, c.answers.back() == PromptAnswer::Yes && !c.told);
        EXPECT_EQ(FilesIn(dir), AsMap(c.after));
        ASSERT_EQ(prompt.asked.size(), c.asked.size() + (c.told ? 1 : 0));
        for (size_t i = 0; i < c.asked.size(); ++i)
            EXPECT_EQ(prompt.asked[i].text, test::AskedAboutUnseen(dir, c.asked[i]));
        if (c.told) {
            EXPECT_EQ(prompt.asked.back().text,
                      FillMessage(AppMessage(c.message), {(dir / c.told).string()}));
        }
    }
}

// A sub-program file that is a symbolic link into another folder (nc/PROG2.spf ->
// ../lib/PROG2.spf) holds what a reader finds through it: the link stays where the program or its
// section changes, the section's text going into the linked-to file; dropped from the program, the
// link goes without a question and the linked-to file keeps its bytes; written through by another
// program while a question waits, it is asked about alone and kept as its copy. Before, the save
// compared the link's own text with the bytes read through it: the dropped link was "changed after
// it was read", and the question about it came back after every Yes.
TEST(WriteNcFile, ASubProgramFileThatIsALinkIsSavedThroughItAndDroppedAsALink) {
    using platform::PromptAnswer;
    const char* kElsewhere = "G01X77.(ELSEWHERE)\r\nM99\r\n";
    const char* kOther = "WORK OF ANOTHER PROGRAM\r\nM99\r\n";
    struct Case {
        const char* name;
        std::function<void(Lines&)> edit;
        // PROG1.spf edited elsewhere before the save (a question comes), and lib/PROG2.spf written
        // by another program while that question waits.
        bool meanwhile;
        std::vector<std::vector<std::string>> asked;  // the files each question names
        test::FolderMap nc, lib;                      // the two folders afterwards
    };
    const char* kLink = "-> ../lib/PROG2.spf";
    // The merged text: O1 PROG1 PROG2 M30 "" (*001) G01X1. M99 "" (*002) G01X2. M99.
    auto dropProg2 = [](Lines& l) {
        l.erase(l.begin() + 8, l.end());
        l.erase(l.begin() + 2);
    };
    const Case cases[] = {
        {"the link kept",
         [](Lines& l) { l[0] = "O2"; },
         false,
         {},
         {{"PROG.MPF", "O2\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG2.spf", kLink}},
         {{"PROG2.spf", "G01X2.\r\nM99\r\n"}}},
        {"its section changed",
         [](Lines& l) { l[10] = "G01X5."; },
         false,
         {},
         {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG2.spf", kLink}},
         {{"PROG2.spf", "G01X5.\r\nM99\r\n"}}},
        {"dropped",
         dropProg2,
         false,
         {},
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "G01X1.\r\nM99\r\n"}},
         {{"PROG2.spf", "G01X2.\r\nM99\r\n"}}},
        {"dropped, and written through while the question waits",
         dropProg2,
         true,
         {{"PROG1.spf"}, {"PROG2.spf"}},
         {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
          {"PROG1.spf.1.bak", kElsewhere},
          {"PROG2.spf.1.bak", kOther}},
         {{"PROG2.spf", kOther}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path() / "nc", lib = tmp.path() / "lib";
        MakeFiles(dir, {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                        {"PROG1.spf", "G01X1.\r\nM99\r\n"}});
        MakeFiles(lib, {{"PROG2.spf", "G01X2.\r\nM99\r\n"}});
        fs::create_symlink("../lib/PROG2.spf", dir / "PROG2.spf");
        Lines lines;
        const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
        ASSERT_EQ(lines, (Lines{"O1", "PROG1", "PROG2", "M30", "", "(*001)", "G01X1.", "M99", "",
                                "(*002)", "G01X2.", "M99"}));
        c.edit(lines);
        test::ActingPrompt prompt;
        if (c.meanwhile) {
            test::WriteFile(dir / "PROG1.spf", kElsewhere);
            prompt.act = [&] { test::WriteFile(lib / "PROG2.spf", kOther); };
        }
        // Yes to each question named; one more is No, so that a save that asks again ends.
        prompt.answers.assign(c.asked.size(), PromptAnswer::Yes);
        prompt.answers.push_back(PromptAnswer::No);
        EXPECT_TRUE(WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt).ok);
        EXPECT_EQ(test::Entries(dir), c.nc);
        EXPECT_EQ(test::Entries(lib), c.lib);
        ASSERT_EQ(prompt.asked.size(), c.asked.size());
        for (size_t i = 0; i < c.asked.size(); ++i)
            EXPECT_EQ(prompt.asked[i].text, test::AskedAboutUnseen(dir, c.asked[i]));
    }
}

// A copy of work the user has not seen takes a name of its own and never the place of an earlier
// one, which may hold work of which no other file keeps a byte: two outside edits of one file,
// each answered Yes, leave two copies, whether one program saves twice or two programs save the
// same program one after the other. Before, the second Yes wrote PROG2.spf.bak over the first
// copy, which the question did not name.
TEST(WriteNcFile, ACopyOfUnseenWorkIsNeverReplaced) {
    const char* kFirst = "OUTSIDE WORK ON PROG2\r\nM99\r\n";
    const char* kSecond = "MORE OUTSIDE WORK ON PROG2\r\nM99\r\n";
    for (bool twoPrograms : {false, true}) {
        SCOPED_TRACE(twoPrograms ? "two programs" : "one program saving twice");
        test::TempDir tmp;
        const fs::path dir = tmp.path();
        MakeFiles(dir,
                  {{"PROG.MPF", "O1\r\nPROG2\r\nM30\r\n"}, {"PROG2.spf", "G01X2.\r\nM99\r\n"}});
        Lines a, b;
        NcStoreOptions optA = LoadMpf(dir / "PROG.MPF", a);
        const NcStoreOptions optB = LoadMpf(dir / "PROG.MPF", b);
        platform::ScriptedPrompt prompt;
        prompt.answers = {platform::PromptAnswer::Yes, platform::PromptAnswer::Yes};
        // The first save keeps the first outside edit.
        test::WriteFile(dir / "PROG2.spf", kFirst);
        a[5] = "G01X5.";
        NcStoreResult saved = WriteNcFile(dir / "PROG.MPF", a, optA, &prompt);
        ASSERT_TRUE(saved.ok);
        optA.knownSubPrograms = saved.subPrograms;
        // The second save: of the same program again after another outside edit, or of the
        // other program, which never read what the first save wrote.
        if (!twoPrograms) test::WriteFile(dir / "PROG2.spf", kSecond);
        Lines& lines = twoPrograms ? b : a;
        lines[5] = "G01X6.";
        ASSERT_TRUE(WriteNcFile(dir / "PROG.MPF", lines, twoPrograms ? optB : optA, &prompt).ok);
        EXPECT_EQ(FilesIn(dir),
                  AsMap({{"PROG.MPF", "O1\r\nPROG2\r\nM30\r\n"},
                         {"PROG2.spf", "G01X6.\r\nM99\r\n"},
                         {"PROG2.spf.1.bak", kFirst},
                         {"PROG2.spf.2.bak", twoPrograms ? "G01X5.\r\nM99\r\n" : kSecond}}));
        ASSERT_EQ(prompt.asked.size(), 2u);
        EXPECT_EQ(prompt.asked[0].text, test::AskedAboutUnseen(dir, {"PROG2.spf"}));
        EXPECT_EQ(prompt.asked[1].text,
                  test::AskedAboutCopies(dir, {{"PROG2.spf", "PROG2.spf.2.bak"}}));
    }
}

// A copy of unseen work takes a name where nothing stands, and a file that another program makes
// at that name while the question waits keeps its bytes: the save checks again and asks again,
// naming the next free name for the copy, and Yes keeps the unseen work there. Before, the copy
// took the place of the file made meanwhile after the first Yes: that file's bytes were in no
// file, and no question had named it.
TEST(WriteNcFile, AFileMadeAtTheCopysNameWhileTheQuestionWaitsKeepsItsBytes) {
    const char* kElsewhere = "G01X77.(ELSEWHERE)\r\nM99\r\n";
    const char* kMade = "MADE BY ANOTHER PROGRAM\r\n";
    test::TempDir tmp;
    const fs::path dir = tmp.path();
    MakeFiles(dir, {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "G01X1.\r\nM99\r\n"}});
    Lines lines;
    const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
    test::WriteFile(dir / "PROG1.spf", kElsewhere);
    lines[5] = "G01X5.";
    test::ActingPrompt prompt;
    prompt.act = [&] { test::WriteFile(dir / "PROG1.spf.1.bak", kMade); };
    prompt.answers = {platform::PromptAnswer::Yes, platform::PromptAnswer::Yes,
                      platform::PromptAnswer::No};
    EXPECT_TRUE(WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt).ok);
    EXPECT_EQ(test::Entries(dir), (test::FolderMap{{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
                                                   {"PROG1.spf", "G01X5.\r\nM99\r\n"},
                                                   {"PROG1.spf.1.bak", kMade},
                                                   {"PROG1.spf.2.bak", kElsewhere}}));
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[0].text, test::AskedAboutUnseen(dir, {"PROG1.spf"}));
    EXPECT_EQ(prompt.asked[1].text,
              test::AskedAboutCopies(dir, {{"PROG1.spf", "PROG1.spf.2.bak"}}));
}

// A sub-program file whose name leaves no room for ".bak" (252 bytes) cannot be kept as its copy:
// where the save would replace it unasked, it is refused before the question, saying why, and
// nothing is written. Before, the question promised the copy, and the save then failed with a
// message that named no cause.
TEST(WriteNcFile, ACopyThatCannotBeMadeIsRefusedBeforeTheQuestion) {
    test::TempDir tmp;
    const fs::path dir = tmp.path();
    const std::string stem(247, 'P');
    const fs::path sub = dir / (stem + "1.spf");
    MakeFiles(dir, {{stem + ".MPF", "O1\r\n" + stem + "1\r\nM30\r\n"},
                    {sub.filename().string(), "G01X1.\r\nM99\r\n"}});
    Lines lines;
    const NcStoreOptions opt = LoadMpf(dir / (stem + ".MPF"), lines);
    test::WriteFile(sub, "ELSEWHERE\r\n");
    const auto before = FilesIn(dir);
    lines[5] = "G01X5.";
    platform::ScriptedPrompt prompt;
    prompt.answers = {platform::PromptAnswer::Yes};
    EXPECT_FALSE(WriteNcFile(dir / (stem + ".MPF"), lines, opt, &prompt).ok);
    EXPECT_EQ(FilesIn(dir), before);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, FillMessage(AppMessage(kMsgCopyNameTooLong), {sub.string()}));
}

// Only the files whose bytes change are written: a read-only sub-program file that keeps its
// text does not stop the save of the main program, and is not touched. Before, the save
// rewrote every sub-program file, failed on that one, and wrote the main file all the same.
TEST(WriteNcFile, AFileThatKeepsItsBytesIsNotWritten) {
    test::TempDir tmp;
    const fs::path dir = tmp.path();
    MakeFiles(dir, {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "G01X1.\r\nM99\r\n"}});
    const auto old = fs::last_write_time(dir / "PROG1.spf") - std::chrono::hours(1);
    fs::last_write_time(dir / "PROG1.spf", old);
    fs::permissions(dir / "PROG1.spf", fs::perms::owner_read | fs::perms::group_read);
    Lines lines;
    const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
    lines[0] = "O2";
    platform::ScriptedPrompt prompt;
    EXPECT_TRUE(WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt).ok);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(FilesIn(dir),
              AsMap({{"PROG.MPF", "O2\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "G01X1.\r\nM99\r\n"}}));
    EXPECT_EQ(fs::last_write_time(dir / "PROG1.spf"), old);
}

// A sub-program file that a line of the text still calls is never removed as stale, also when
// another line of the same number was called first: PROG1 and PROG01 are both number 1, but
// two files.
TEST(WriteNcFile, AFileThatALineCallsStaysWhateverTheNumber) {
    test::TempDir tmp;
    const fs::path dir = tmp.path();
    MakeFiles(dir, {{"PROG.MPF", "O1\r\nPROG01\r\nM30\r\n"},
                    {"PROG01.spf", "G01X1.\r\nM99\r\n"},
                    {"PROG1.spf", "OTHER\r\nM99\r\n"}});
    Lines lines;
    const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
    ASSERT_EQ(lines, (Lines{"O1", "PROG01", "M30", "", "(*001)", "G01X1.", "M99"}));
    // The merged section goes, and a call of PROG1 comes before PROG01.
    lines = {"O1", "PROG1", "PROG01", "M30"};
    ASSERT_TRUE(WriteNcFile(dir / "PROG.MPF", lines, opt, nullptr).ok);
    EXPECT_EQ(FilesIn(dir), AsMap({{"PROG.MPF", "O1\r\nPROG1\r\nPROG01\r\nM30\r\n"},
                                   {"PROG01.spf", "G01X1.\r\nM99\r\n"},
                                   {"PROG1.spf", "OTHER\r\nM99\r\n"}}));
}

// The save onto a disk too full for PROG2.spf's new bytes: nothing changes, and the message names
// the file and says why.
static void ExpectAFullDiskChangesNoFile(const fs::path& dir) {
    MakeFiles(dir, {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                    {"PROG1.spf", test::LongSubProgram(40 * 1024)},
                    {"PROG2.spf", test::LongSubProgram(40 * 1024)}});
    const auto before = FilesIn(dir);
    Lines lines;
    const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
    const Lines big = SplitNcText(test::LongSubProgram(160 * 1024), false).lines;
    // Main program edited, PROG1 made short, PROG2 four times as long.
    Lines edited = {"O2", "PROG1", "PROG2", "M30", "", "(*001)", "G01X1.", "M99", "", "(*002)"};
    edited.insert(edited.end(), big.begin(), big.end());
    platform::ScriptedPrompt prompt;
    EXPECT_FALSE(WriteNcFile(dir / "PROG.MPF", edited, opt, &prompt).ok);
    EXPECT_EQ(FilesIn(dir), before);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text,
              FillMessage(AppMessage(kMsgSubProgramSaveFailed), {(dir / "PROG2.spf").string()}) +
                  "\n\n" + AppMessage(kMsgNoSpaceLeft));
}

// A save that fails at a file (its rename, an input/output error) whose roll-back then cannot put
// a file it replaced back (PROG1.spf keeps the new text) names that file, with where its old text
// is, and never says that nothing was saved. Before, the sub-program file's message said "Nothing
// was saved: no other file of the program was written either" above the list of the files that
// kept the save's text.
TEST(WriteNcFile, ASaveWhoseRollBackCannotEndNeverSaysNothingWasSaved) {
    test::TempDir tmp;
    const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
    MakeFiles(dir, {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                    {"PROG1.spf", "G01X1.\r\nM99\r\n"},
                    {"PROG2.spf", "G01X2.\r\nM99\r\n"}});
    fs::create_directories(records);
    platform::SetFileSetRecordFolder(records);
    Lines lines;
    const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
    lines = {"O1",     "PROG1", "PROG2", "M30",    "",       "(*001)",
             "G01X3.", "M99",   "",      "(*002)", "G01X4.", "M99"};
    platform::ScriptedPrompt prompt;
    {
        test::FailingRename failing("PROG2.spf", "PROG1.spf");
        EXPECT_FALSE(WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt).ok);
    }
    platform::SetFileSetRecordFolder({});
    ASSERT_EQ(test::ReadFile(dir / "PROG1.spf"), "G01X3.\r\nM99\r\n");
    ASSERT_EQ(prompt.asked.size(), 1u);
    const std::string& told = prompt.asked[0].text;
    EXPECT_EQ(told.find("Nothing was saved"), std::string::npos) << told;
    EXPECT_NE(told.find((dir / "PROG2.spf").string()), std::string::npos) << told;
    EXPECT_NE(told.find((dir / "PROG1.spf").string()), std::string::npos) << told;
}

// A disk too full for every new file stops the save before any file changes: each file's new
// bytes are written beside it first, and only once all are there do they take the files'
// places. Before, PROG1.spf took its new text and the disk filled at PROG2.spf: the files on
// disk belonged to no save; and the message did not say why.
TEST(WriteNcFile, AFullDiskChangesNoFile) {
    test::SmallDisk disk("200k");
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    ExpectAFullDiskChangesNoFile(disk.path());
}

// A save onto a FAT stick (the FUSE FAT driver, which sets no modes) writes every file and copy:
// the main file, its backup, a section whose file was edited elsewhere (asked, and kept as its
// copy) and a new section's file. Before, every file failed at its mode (ENOSYS) and nothing was
// written.
TEST(WriteNcFile, ASaveOntoAFatStickWritesEveryFileAndCopy) {
    test::FatStick stick(1024);
    if (!stick.Mounted()) GTEST_SKIP() << stick.Why();
    const fs::path dir = stick.path();
    MakeFiles(dir, {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
                    {"PROG1.spf", "G01X1.\r\nM99\r\n"},
                    {"PROG.bak", "THE OLDER BACKUP\r\n"}});
    Lines lines;
    const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
    ASSERT_EQ(lines, (Lines{"O1", "PROG1", "M30", "", "(*001)", "G01X1.", "M99"}));
    // Written anew: the driver keeps the old tail of a file opened with O_TRUNC.
    fs::remove(dir / "PROG1.spf");
    test::WriteFile(dir / "PROG1.spf", "ELSEWHERE\r\n");
    lines = {"O2", "PROG1", "PROG2", "M30", "", "(*001)", "G01X5.", "M99", "(*2)", "G01X2.", "M99"};
    platform::ScriptedPrompt prompt;
    prompt.answers = {platform::PromptAnswer::Yes};
    EXPECT_TRUE(WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt, dir / "PROG.bak").ok);
    EXPECT_EQ(FilesIn(dir), AsMap({{"PROG.MPF", "O2\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                                   {"PROG1.spf", "G01X5.\r\nM99\r\n"},
                                   {"PROG1.spf.1.bak", "ELSEWHERE\r\n"},
                                   {"PROG2.spf", "G01X2.\r\nM99\r\n"},
                                   {"PROG.bak", "O1\r\nPROG1\r\nM30\r\n"}}));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, test::AskedAboutUnseen(dir, {"PROG1.spf"}));
}

// The same on a full FAT stick, whose driver answers a full disk otherwise.
TEST(WriteNcFile, AFullFatStickChangesNoFile) {
    test::FatStick stick(200);
    if (!stick.Mounted()) GTEST_SKIP() << stick.Why();
    ExpectAFullDiskChangesNoFile(stick.path());
}

// A save writes a program's files only on the disk they were read from. A stick taken out leaves
// its mount point at the program's folder, an empty folder of the system disk; another stick or
// nothing may stand there, or which disk it is may not be told: each time the save writes
// nothing, not even its record, and says why, naming the folder; it writes once the stick is back.
// Where no disk is known (a new program, a Save As into a folder the user chose) it writes
// wherever the folder lies. Before, the save wrote PROG.MPF and every PROG<n>.spf into the empty
// mount point, where the stick, put back, hid them, and said nothing.
TEST(WriteNcFile, ASaveWritesOnlyOnTheDiskItsFilesWereReadFrom) {
    enum class Told { Nothing, AnotherDisk, Cause };
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> meanwhile;  // after the read, before the save
        Told told;
        Files there;             // what the folder holds after the save; none: no folder
        bool diskKnown = true;   // the options carry the disk the files were read from
        bool diskFails = false;  // every call that tells a disk fails (EIO)
    };
    const Files read = test::StickProgram(3), saved = test::StickProgram(3, true);
    const Case cases[] = {
        {"the stick taken out", test::TakeStickOut, Told::AnotherDisk, {}},
        {"another stick in its place",
         [](const fs::path& dir) {
             fs::rename(dir, test::OutOfItsPlace(dir));
             MakeFiles(dir, {{"OTHER.NC", "O9\r\n"}});
         },
         Told::AnotherDisk,
         {{"OTHER.NC", "O9\r\n"}}},
        {"the folder gone with its share",
         [](const fs::path& dir) { fs::rename(dir, test::OutOfItsPlace(dir)); },
         Told::AnotherDisk,
         {}},
        {"its disk cannot be told", [](const fs::path&) {}, Told::Cause, read, true, true},
        {"the stick back",
         [](const fs::path& dir) {
             test::TakeStickOut(dir);
             test::PutStickBack(dir);
         },
         Told::Nothing, saved},
        {"no disk known", test::TakeStickOut, Told::Nothing, saved, false},
    };
    test::FoldersAreDisks disks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path() / "stick";
        MakeFiles(dir, read);
        Lines lines;
        NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
        if (c.diskKnown) opt.disk = DiskOfProgram(dir / "PROG.MPF");
        ASSERT_EQ(opt.disk.has_value(), c.diskKnown);
        test::EditStickProgram(lines);
        c.meanwhile(dir);
        const bool gone = !fs::exists(dir);
        platform::ScriptedPrompt prompt;
        std::optional<test::FailAtDiskCall> failing;
        if (c.diskFails) failing.emplace(test::DiskCallWatch::Call::Disk, 1, EIO, true);
        const NcStoreResult res = WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt);
        failing.reset();
        EXPECT_EQ(res.ok, c.told == Told::Nothing);
        const std::string told =
            c.told == Told::AnotherDisk ? test::ReadFromAnotherDisk(dir)
            : c.told == Told::Cause
                ? FillMessage(AppMessage(kMsgDiskCannotBeTold), {dir.string(), std::strerror(EIO)})
                : std::string();
        ASSERT_EQ(prompt.asked.size(), told.empty() ? 0u : 1u);
        if (!told.empty()) {
            EXPECT_EQ(prompt.asked[0].text, told);
        }
        // Nothing else in the folder, no file of the save's own either.
        if (gone) {
            EXPECT_FALSE(fs::exists(dir));
        } else {
            size_t entries = size_t(std::distance(fs::directory_iterator(dir), {}));
            EXPECT_EQ(FilesIn(dir), AsMap(c.there));
            EXPECT_EQ(entries, c.there.size());
        }
        // The stick keeps the text it had.
        if (fs::exists(test::OutOfItsPlace(dir))) {
            EXPECT_EQ(FilesIn(test::OutOfItsPlace(dir)), AsMap(read));
        }
    }
}

// The same with a real stick: PROG.MPF and PROG1..PROG20 read from a FAT stick, the stick taken
// out (unmounted, its mount point left empty): the save writes nothing into the mount point and
// says so; the stick mounted again from its image keeps its text, and the save writes every file.
TEST(WriteNcFile, ASaveWaitsForTheStickItsFilesWereReadFrom) {
    test::FatStick stick(1024);
    if (!stick.Mounted()) GTEST_SKIP() << stick.Why();
    const fs::path dir = stick.path();
    MakeFiles(dir, test::StickProgram(20));
    Lines lines;
    NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
    opt.disk = DiskOfProgram(dir / "PROG.MPF");
    ASSERT_TRUE(opt.disk);
    test::EditStickProgram(lines);
    if (!stick.TakeOut()) GTEST_SKIP() << "the stick cannot be unmounted here";
    platform::ScriptedPrompt prompt;
    EXPECT_FALSE(WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt).ok);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, test::ReadFromAnotherDisk(dir));
    EXPECT_TRUE(fs::is_empty(dir));
    ASSERT_TRUE(stick.PutBack());
    EXPECT_EQ(FilesIn(dir), AsMap(test::StickProgram(20)));
    EXPECT_TRUE(WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt).ok);
    EXPECT_EQ(FilesIn(dir), AsMap(test::StickProgram(20, true)));
    EXPECT_EQ(prompt.asked.size(), 1u);
}

// Reads the program of test::StickProgram(2) from dir, its file linked a symbolic link onto stick,
// edits it, takes the stick out (takeOut, false where it cannot) and saves: nothing is written,
// the file and the folder its link leads into are named; puts it back and saves: every file is
// written, the linked one through its link onto the stick.
// The program of main loaded as the document holds it, with the disks it was read from, and its
// text (lines) edited as test::EditStickProgram edits it.
NcStoreOptions EditedAsReadFromItsDisks(const fs::path& main, Lines& lines) {
    NcStoreOptions opt = LoadMpf(main, lines);
    opt.disk = DiskOfProgram(main);
    opt.mainDisk = FileDisks().OfLink(main);
    test::EditStickProgram(lines);
    return opt;
}

void ExpectALinkedFileWaitsForItsStick(const fs::path& dir, const fs::path& stick,
                                       const std::string& linked,
                                       const std::function<bool()>& takeOut,
                                       const std::function<void()>& putBack) {
    const Files read = test::StickProgram(2), saved = test::StickProgram(2, true);
    const fs::path main = dir / "PROG.MPF", link = dir / linked;
    test::MakeLinkedProgram(dir, stick, read, linked);
    Lines lines;
    const NcStoreOptions opt = EditedAsReadFromItsDisks(main, lines);
    ASSERT_TRUE(opt.disk);
    const std::string told = test::LinkReadFromAnotherDisk(link);
    if (!takeOut()) GTEST_SKIP() << "the stick cannot be taken out here";
    platform::ScriptedPrompt prompt;
    EXPECT_FALSE(WriteNcFile(main, lines, opt, &prompt).ok);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, told);
    EXPECT_TRUE(fs::is_empty(stick));
    EXPECT_TRUE(fs::is_symlink(link));
    putBack();
    EXPECT_EQ(FilesIn(dir), AsMap(read));
    prompt.asked.clear();
    EXPECT_TRUE(WriteNcFile(main, lines, opt, &prompt).ok);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FilesIn(dir), AsMap(saved));
    EXPECT_EQ(FilesIn(stick), AsMap({{linked, AsMap(saved).at(linked)}}));
}

// A file the program reads through a symbolic link onto a stick goes only onto that stick, a
// sub-program or the main file: with the stick taken out, its link leads into the empty mount
// point, and the save writes nothing there nor anywhere else, naming the file and the folder its
// link leads into; with the stick back it writes every file, the linked one through its link.
// Before, the save checked only the disk of the program's folder and wrote the linked file into
// the empty mount point, where the stick, put back, hid it.
TEST(WriteNcFile, AFileReadThroughALinkIsWrittenOnlyOnTheDiskItLeadsTo) {
    test::FoldersAreDisks disks;
    for (const char* linked : {"PROG2.spf", "PROG.MPF"}) {
        SCOPED_TRACE(linked);
        test::TempDir tmp;
        const fs::path stick = tmp.path() / "stick";
        ExpectALinkedFileWaitsForItsStick(
            tmp.path() / "nc", stick, linked,
            [&] {
                test::TakeStickOut(stick);
                return true;
            },
            [&] { test::PutStickBack(stick); });
    }
}

// A file whose name is a link into another folder of the disk the program's folder lies on is held
// to that disk from the save's check to its last step, as a link onto another disk is: where
// another stick of the same names (a copy of the program, its link too) takes the stick's place
// after the check, the set makes no name on it, and the folder is told as gone. Here the program
// is read through alias, a link to the stick's folder, and PROG1.spf leads to PROG1.keep beside
// it, so that the folder the link leads into is the stick by another name (on a real stick,
// nc/PROG1.spf leading into lib). Before, only a link onto another disk had its folder held: the
// set took the second stick for that folder at its first step there and made its staged file on it.
TEST(CommitNcStore, ALinkIntoAnotherFolderOfItsDiskIsHeldToThatDisk) {
    using Call = test::DiskCallWatch::Call;
    test::FoldersAreDisks disks;
    test::TempDir tmp;
    const fs::path stick = tmp.path() / "stick", alias = tmp.path() / "alias",
                   main = alias / "PROG.MPF";
    const Files read = test::StickProgram(2);
    auto makeStick = [&] {
        MakeFiles(stick, read);
        fs::rename(stick / "PROG1.spf", stick / "PROG1.keep");
        fs::create_symlink("PROG1.keep", stick / "PROG1.spf");
    };
    makeStick();
    const auto onTheStick = FilesIn(stick);
    fs::create_directory_symlink(stick, alias);
    Lines lines;
    const NcStoreOptions opt = EditedAsReadFromItsDisks(main, lines);
    ASSERT_TRUE(opt.disk);
    ASSERT_EQ(opt.knownSubPrograms.size(), 2u);
    ASSERT_EQ(opt.knownSubPrograms[0].disk, opt.disk);
    // As the save checks it, right before its set.
    const NcStorePlan plan = PlanNcStore(main, lines, opt);
    const NcStoreCheck check = CheckNcStore(plan);
    ASSERT_EQ(check.refusal, "");
    FileDisks first;
    ASSERT_EQ(OtherDiskRefusal(plan, opt, first), "");
    const NcStoreDisks held = StoreDisks(plan, opt, &first);

    fs::rename(stick, test::OutOfItsPlace(stick));
    makeStick();
    int made = 0;
    NcCommitResult commit;
    {
        test::DiskCallWatch watch([&](Call call, const char* path) {
            if ((call == Call::Create || call == Call::Link) && path &&
                fs::path(path).parent_path() == stick)
                ++made;
            return 0;
        });
        commit = CommitNcStore(plan, check.changes, &check.main, &held);
    }
    EXPECT_FALSE(commit.ok);
    EXPECT_EQ(made, 0);
    ASSERT_TRUE(commit.unfinished);
    EXPECT_NE(std::find(commit.unfinished->away.begin(), commit.unfinished->away.end(), stick),
              commit.unfinished->away.end());
    EXPECT_EQ(FilesIn(stick), onTheStick);
    EXPECT_EQ(FilesIn(test::OutOfItsPlace(stick)), onTheStick);
}

// The same with a real FAT stick, unmounted and mounted again from its image.
TEST(WriteNcFile, AFileReadThroughALinkWaitsForItsFatStick) {
    for (const char* linked : {"PROG2.spf", "PROG.MPF"}) {
        SCOPED_TRACE(linked);
        test::FatStick stick(1024);
        if (!stick.Mounted()) GTEST_SKIP() << stick.Why();
        test::TempDir tmp;
        ExpectALinkedFileWaitsForItsStick(
            tmp.path() / "nc", stick.path(), linked, [&] { return stick.TakeOut(); },
            [&] { ASSERT_TRUE(stick.PutBack()); });
    }
}

// A file of the program goes through a symbolic link only where the save can tell that the link
// still leads onto the disk the file was read from. A link whose folder is gone (a stick pulled
// with its mount point), or whose folder's disk cannot be told, refuses the save (29163, 29164);
// so does a file read as no link and made a link onto another disk since, which is held to the
// disk of the program's folder (29163). Nothing is written, and the file and the folder its link
// leads into are named: a sub-program or the main file.
TEST(WriteNcFile, ALinkWhoseDiskIsNotTheOneItWasReadFromIsNeverWrittenThrough) {
    using Call = test::DiskCallWatch::Call;
    enum class Meanwhile { FolderGone, DiskCannotBeTold, MadeALink };
    struct Case {
        const char* name;
        Meanwhile meanwhile;  // after the read, before the save
    };
    const Case cases[] = {
        {"the link's folder gone", Meanwhile::FolderGone},
        {"the link's disk cannot be told", Meanwhile::DiskCannotBeTold},
        {"read as no link, a link onto another disk since", Meanwhile::MadeALink},
    };
    const Files read = test::StickProgram(2);
    test::FoldersAreDisks disks;
    for (const std::string linked : {"PROG2.spf", "PROG.MPF"}) {
        for (const auto& [name, meanwhile] : cases) {
            SCOPED_TRACE(linked + ": " + name);
            test::TempDir tmp;
            const fs::path dir = tmp.path() / "nc", stick = tmp.path() / "stick",
                           main = dir / "PROG.MPF", link = dir / linked;
            if (meanwhile == Meanwhile::MadeALink) {
                MakeFiles(dir, read);
            } else {
                test::MakeLinkedProgram(dir, stick, read, linked);
            }
            Lines lines;
            const NcStoreOptions opt = EditedAsReadFromItsDisks(main, lines);
            ASSERT_TRUE(opt.disk);
            std::string told = FillMessage(AppMessage(kMsgLinkReadFromAnotherDisk),
                                           {link.string(), stick.string()});
            std::optional<test::DiskCallWatch> failing;
            switch (meanwhile) {
                case Meanwhile::FolderGone:
                    fs::rename(stick, test::OutOfItsPlace(stick));
                    break;
                case Meanwhile::DiskCannotBeTold:
                    failing.emplace(
                        [&](Call call, const char* path) {
                            return call == Call::Disk && fs::path(path) == stick ? EIO : 0;
                        },
                        true);
                    told = FillMessage(AppMessage(kMsgLinkDiskCannotBeTold),
                                       {link.string(), stick.string(), std::strerror(EIO)});
                    break;
                case Meanwhile::MadeALink:
                    fs::create_directories(stick);
                    fs::rename(link, stick / linked);
                    fs::create_symlink(stick / linked, link);
                    break;
            }
            const fs::path onStick = fs::exists(stick) ? stick : test::OutOfItsPlace(stick);
            const auto here = FilesIn(dir), there = FilesIn(onStick);
            platform::ScriptedPrompt prompt;
            EXPECT_FALSE(WriteNcFile(main, lines, opt, &prompt).ok);
            failing.reset();
            std::vector<std::string> texts;
            for (const auto& asked : prompt.asked) texts.push_back(asked.text);
            EXPECT_EQ(texts, Lines{told});
            EXPECT_EQ(FilesIn(dir), here);
            EXPECT_EQ(FilesIn(onStick), there);
            EXPECT_EQ(fs::exists(stick), meanwhile != Meanwhile::FolderGone);
            EXPECT_TRUE(fs::is_symlink(link));
        }
    }
}

// A save whose main file cannot be put in place at the end (a file mounted on it: the rename
// fails for real) leaves every file and every copy as it was, and no file of its own behind:
// the copies are put in place with the files, in one set. Before, the older backup PROG.bak was
// already replaced when the main file failed; and with names so long that the old file's link
// beside the staged one did not fit, the sub-program file kept its new text while the main file
// was old. A stale sub-program file goes only once the set is in place: it stays while the old
// main file still calls it.
TEST(WriteNcFile, AFailedCommitLeavesEveryFileAndCopyAsItWas) {
    struct Case {
        const char* name;
        std::string stem;  // of the main file "<stem>.MPF", its "<stem>1.spf" and "<stem>2.spf"
        bool backup;       // saved with the backup "<stem>.bak", which holds an older one
        bool elsewhere;    // the sub-program file was edited elsewhere (kept as its copy)
        bool dropSecond = false;  // the call of <stem>2 and its section are deleted
    };
    const Case cases[] = {
        {"an older backup", "PROG", true, false},
        {"names too long for a link beside the staged file", std::string(240, 'P'), false, false},
        {"a file edited elsewhere, kept as its copy", "PROG", false, true},
        {"a stale file", "PROG", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path();
        const fs::path main = dir / (c.stem + ".MPF");
        MakeFiles(dir, {{c.stem + ".MPF", "O1\r\n" + c.stem + "1\r\n" + c.stem + "2\r\nM30\r\n"},
                        {c.stem + "1.spf", "G01X1.\r\nM99\r\n"},
                        {c.stem + "2.spf", "G01X2.\r\nM99\r\n"},
                        {c.stem + ".bak", "THE OLDER BACKUP\r\n"}});
        Lines lines;
        const NcStoreOptions opt = LoadMpf(main, lines);
        if (c.elsewhere) test::WriteFile(dir / (c.stem + "1.spf"), "ELSEWHERE\r\n");
        const auto before = FilesIn(dir);
        // O1 <stem>1 <stem>2 M30 "" (*001) G01X1. M99 "" (*002) G01X2. M99
        lines[0] = "O2";
        lines[6] = "G01X5.";
        if (c.dropSecond) {
            lines.resize(8);
            lines.erase(lines.begin() + 2);
        }
        test::BusyFile busy(main);
        if (!busy.Mounted()) GTEST_SKIP() << "no file can be mounted here";
        platform::ScriptedPrompt prompt;
        prompt.answers = {platform::PromptAnswer::Yes};
        EXPECT_FALSE(
            WriteNcFile(main, lines, opt, &prompt, c.backup ? BackupPathFor(main) : fs::path()).ok);
        EXPECT_EQ(FilesIn(dir), before);
        EXPECT_EQ(prompt.asked.back().text,
                  FillMessage(AppMessage(kMsgCannotWrite), {main.string()}) + "\n\n" +
                      AppMessage(kMsgNoOtherFileWritten));
    }
}

// A save cut short by a crash between two of its renames (the process killed) is put back at the
// next start, before anything reads the program: every file old again, or all new where every
// file was in place (and the stale file gone), and no file of the save's own making left. A file
// that another program wrote after the crash keeps those bytes, and the start says so and where
// its old ones are: in sight beside it. The start makes the folder of the records first. Before,
// the folder stayed mixed, with the save's hidden files in it for good.
TEST(WriteNcFile, ASaveCutShortByACrashIsPutBackAtTheNextStart) {
    struct Case {
        const char* name;
        int renames;        // of the backup and 10 files
        bool writtenSince;  // another program writes PROG2.spf after the crash
        bool isNew;         // every file as the whole save writes it
    };
    const Case cases[] = {
        {"before the first rename", 0, false, false},
        {"after the fourth", 4, false, false},
        {"after the last", 11, false, true},
        {"after the fourth, and a file written since", 4, true, false},
    };
    // PROG.MPF calls PROG1 to PROG10; the save changes every section and drops PROG10.
    auto makeProgram = [](const fs::path& dir) {
        std::string main = "O1\r\n";
        for (int i = 1; i <= 10; ++i) {
            main += "PROG" + std::to_string(i) + "\r\n";
            test::WriteFile(dir / ("PROG" + std::to_string(i) + ".spf"),
                            "G01X" + std::to_string(i) + ".\r\nM99\r\n");
        }
        test::WriteFile(dir / "PROG.MPF", main + "M30\r\n");
        test::WriteFile(dir / "PROG.bak", "THE OLDER BACKUP\r\n");
    };
    auto save = [](const fs::path& dir) {
        Lines lines;
        const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].starts_with("(*")) lines[i + 1] += "5";
        lines.resize(lines.size() - 4);
        lines.erase(lines.begin() + 10);
        return WriteNcFile(dir / "PROG.MPF", lines, opt, nullptr, dir / "PROG.bak").ok;
    };
    test::TempDir tmp;
    const fs::path saved = tmp.path() / "saved";
    makeProgram(saved);
    ASSERT_TRUE(save(saved));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
        fs::remove_all(dir);
        makeProgram(dir);
        auto expected = FilesIn(c.isNew ? saved : dir);
        // The start makes the record folder.
        fs::remove_all(records);
        EXPECT_TRUE(test::KilledInChild([&] {
            FinishCutShortSaves(records, nullptr);
            test::KillAfterRenames crash(c.renames);
            save(dir);
        }));
        if (c.writtenSince) {
            test::WriteFile(dir / "PROG2.spf", "WRITTEN SINCE\r\n");
            expected["PROG2.spf"] = "WRITTEN SINCE\r\n";
        }

        platform::ScriptedPrompt prompt;
        FinishCutShortSaves(records, &prompt);
        platform::SetFileSetRecordFolder({});
        auto files = FilesIn(dir);
        if (c.writtenSince) {
            // The old bytes of PROG2.spf, in sight beside it, named with what the file holds.
            const std::string kept = "PROG2.spf.1.bak";
            EXPECT_EQ(files[kept], "G01X2.\r\nM99\r\n");
            files.erase(kept);
            ASSERT_EQ(prompt.asked.size(), 1u);
            EXPECT_EQ(prompt.asked[0].text,
                      AppMessage(kMsgCutShortSaveNotUndone) + "\n\n" +
                          FillMessage(AppMessage(kMsgOtherBytesSince),
                                      {(dir / "PROG2.spf").string(), (dir / kept).string()}));
        } else {
            EXPECT_TRUE(prompt.asked.empty());
        }
        EXPECT_EQ(files, expected);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
                  std::ptrdiff_t(expected.size() + (c.writtenSince ? 1 : 0)));
        EXPECT_EQ(std::distance(fs::directory_iterator(records), fs::directory_iterator()), 1);
    }
}

// A save killed at any one of its disk calls (the process ended for real right before the call),
// of six files with copies (the backup, a file edited elsewhere), a new file and a stale one, is
// finished at the next start: every file as before the save, or every file as it wrote them, no
// file of its own left, no record, and no message, as nothing but the crash happened.
TEST(WriteNcFile, ASaveKilledAtAnyDiskCallIsFinishedAtTheNextStart) {
    test::TempDir tmp;
    const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
    const Files before = {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nPROG3\r\nPROG4\r\nM30\r\n"},
                          {"PROG1.spf", "G01X1.\r\nM99\r\n"},
                          {"PROG2.spf", "G01X2.\r\nM99\r\n"},
                          {"PROG3.spf", "G01X3.\r\nM99\r\n"},
                          {"PROG4.spf", "G01X4.\r\nM99\r\n"},
                          {"PROG.bak", "THE OLDER BACKUP\r\n"}};
    // Read, PROG1.spf edited elsewhere, then the sections changed, PROG4 dropped, PROG5 added.
    auto save = [&](const fs::path& folder) {
        Lines lines;
        const NcStoreOptions opt = LoadMpf(folder / "PROG.MPF", lines);
        test::WriteFile(folder / "PROG1.spf", "ELSEWHERE\r\n");
        // O1 PROG1 PROG2 PROG3 PROG4 M30, then each section "" (*00n) G01Xn. M99
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].starts_with("(*")) lines[i + 1] += "5";
        lines.resize(lines.size() - 4);
        lines.erase(lines.begin() + 4);
        lines[0] = "O2";
        lines.insert(lines.begin() + 4, "PROG5");
        lines.insert(lines.end(), {"(*5)", "G01X5.", "M99"});
        platform::ScriptedPrompt prompt;
        prompt.answers = {platform::PromptAnswer::Yes};
        return WriteNcFile(folder / "PROG.MPF", lines, opt, &prompt, folder / "PROG.bak").ok;
    };
    MakeFiles(tmp.path() / "whole", before);
    ASSERT_TRUE(save(tmp.path() / "whole"));
    const auto after = FilesIn(tmp.path() / "whole");
    ASSERT_EQ(after.count("PROG1.spf.1.bak"), 1u);
    // What the folder held when the save began.
    auto saved = AsMap(before);
    saved["PROG1.spf"] = "ELSEWHERE\r\n";
    for (int call = 1;; ++call) {
        SCOPED_TRACE(call);
        fs::remove_all(dir);
        fs::remove_all(records);
        MakeFiles(dir, before);
        const bool killed = test::KilledInChild([&] {
            FinishCutShortSaves(records, nullptr);
            test::KillAtDiskCall crash(call);
            save(dir);
        });
        platform::ScriptedPrompt prompt;
        FinishCutShortSaves(records, &prompt);
        platform::SetFileSetRecordFolder({});
        const auto files = FilesIn(dir);
        EXPECT_TRUE(files == saved || files == after) << files.size() << " files";
        EXPECT_TRUE(prompt.asked.empty());
        EXPECT_EQ(std::distance(fs::directory_iterator(records), fs::directory_iterator()), 1);
        if (!killed) break;
    }
}

// A save cut short on a stick whose files could not be reached at the next start (the stick was
// out, its mount point left empty) is finished before the program is saved again, whatever the
// text of the next save: no later save is undone by the older record. The second save finds
// PROG1.spf back at its old bytes, which its text was not taken from: it asks, and keeps them as a
// copy. Before, the record stayed until the next start, which put PROG1.spf back under the second
// save: its text was in no file, and no message came.
TEST(WriteNcFile, ACutShortSaveIsFinishedBeforeTheNextSave) {
    test::TempDir tmp;
    const fs::path dir = tmp.path() / "stick", records = tmp.path() / "records";
    MakeFiles(dir, {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nPROG3\r\nM30\r\n"},
                    {"PROG1.spf", "A0\r\n"},
                    {"PROG2.spf", "B0\r\n"},
                    {"PROG3.spf", "C0\r\n"}});
    Lines lines;
    const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
    // O1 PROG1 PROG2 PROG3 M30 "" (*001) A0 "" (*002) B0 "" (*003) C0
    auto section = [&](Lines& l, int n) -> std::string& { return l[size_t(4 + 3 * n)]; };
    for (int n = 1; n <= 3; ++n) section(lines, n)[1] = '1';
    EXPECT_TRUE(test::KilledInChild([&] {
        FinishCutShortSaves(records, nullptr);
        test::KillAfterRenames crash(1);
        WriteNcFile(dir / "PROG.MPF", lines, opt, nullptr);
    }));
    ASSERT_EQ(test::ReadFile(dir / "PROG1.spf"), "A1\r\n");
    // The next start, with the stick out.
    fs::rename(dir, tmp.path() / "away");
    fs::create_directory(dir);
    platform::ScriptedPrompt prompt;
    FinishCutShortSaves(records, &prompt);
    ASSERT_EQ(prompt.asked.size(), 1u);  // where the save waits for its files; No keeps it
    test::ExpectAskedToEndWaiting(prompt.asked[0].text, dir, records);
    prompt.asked.clear();
    fs::remove(dir);
    fs::rename(tmp.path() / "away", dir);
    // The stick back: the program was read as the crash left it, and is saved with PROG2 and
    // PROG3 changed again.
    Lines again;
    const NcStoreOptions read = LoadMpf(dir / "PROG.MPF", again);
    ASSERT_EQ(section(again, 1), "A1");
    section(again, 2) = "B2";
    section(again, 3) = "C2";
    prompt.answers = {platform::PromptAnswer::Yes};
    EXPECT_TRUE(WriteNcFile(dir / "PROG.MPF", again, read, &prompt).ok);
    FinishCutShortSaves(records, &prompt);
    platform::SetFileSetRecordFolder({});
    EXPECT_EQ(FilesIn(dir), AsMap({{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nPROG3\r\nM30\r\n"},
                                   {"PROG1.spf", "A1\r\n"},
                                   {"PROG1.spf.1.bak", "A0\r\n"},
                                   {"PROG2.spf", "B2\r\n"},
                                   {"PROG3.spf", "C2\r\n"}}));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, test::AskedAboutUnseen(dir, {"PROG1.spf"}));
}

// A stale sub-program file whose old bytes cannot be kept (no hard links, and no room for its copy)
// refuses the save before anything changes, with the message that names it and the cause. Before,
// the save looked the failed file up among its changes by path, skipping stale files, and read an
// empty result: it threw out of the save, and no message came.
TEST(WriteNcFile, AStaleFileThatCannotBeKeptRefusesTheSave) {
    test::SmallDisk disk("100k");
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const fs::path dir = disk.path();
    MakeFiles(dir, {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                    {"PROG1.spf", "G01X1.\r\nM99\r\n"},
                    {"PROG2.spf", test::LongSubProgram(60 * 1024)}});
    const auto before = FilesIn(dir);
    Lines lines;
    const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
    lines = {"O2", "PROG1", "M30", "", "(*001)", "G01X1.", "M99"};
    test::NoHardLinks noHardLinks(EPERM);
    platform::ScriptedPrompt prompt;
    EXPECT_FALSE(WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt).ok);
    EXPECT_EQ(FilesIn(dir), before);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text,
              FillMessage(AppMessage(kMsgSubProgramSaveFailed), {(dir / "PROG2.spf").string()}) +
                  "\n\n" + AppMessage(kMsgNoSpaceLeft));
}

// A save whose record cannot be made (the record folder replaced by a plain file since the start
// set it, or a disk too full for the record's first line) is refused before any file changes,
// with the message that names the record folder and the cause; no file of its own is left. Before,
// the save went on without a record: a crash in the middle of its renames left the program mixed
// for good, and nothing said so.
TEST(WriteNcFile, ASaveWhoseRecordCannotBeMadeWritesNothing) {
    using Call = test::DiskCallWatch::Call;
    struct Case {
        const char* name;
        bool plainFile;  // the record folder is a plain file; else its first write finds no space
        std::string cause;
    };
    const Case cases[] = {
        {"the record folder replaced by a plain file", true, CauseText(ENOTDIR)},
        {"no space for the record", false, AppMessage(kMsgNoSpaceForRecord)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
        MakeFiles(dir,
                  {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "G01X1.\r\nM99\r\n"}});
        const test::FolderMap before = test::Entries(dir);
        FinishCutShortSaves(records, nullptr);  // as the start does
        if (c.plainFile) {
            fs::remove_all(records);
            test::WriteFile(records, "NOT A FOLDER\r\n");
        }
        Lines lines;
        const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
        lines[0] = "O2";
        lines[5] = "G01X5.";
        platform::ScriptedPrompt prompt;
        {
            // The record's first line is the first write of the save.
            std::optional<test::FailAtDiskCall> full;
            if (!c.plainFile) full.emplace(Call::Write, 1, ENOSPC);
            EXPECT_FALSE(WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt).ok);
        }
        platform::SetFileSetRecordFolder({});
        EXPECT_EQ(test::Entries(dir), before);
        if (!c.plainFile) {
            EXPECT_EQ(test::Entries(records), (test::FolderMap{{".lock", ""}}));
        }
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text,
                  FillMessage(AppMessage(kMsgSaveRecordNotMade), {records.string(), c.cause}));
    }
}

// When the commit stops at a file changed meanwhile and its roll-back cannot put a file back, the
// set keeps its record and is finished again before anything more is asked. Where the failure has
// passed, every file is old again and the question comes again, about the changed file alone;
// where it lasts, the save is refused with a message that names the file left with the new text
// and where its old bytes are, and no question comes; a later start on a sound disk finishes it.
// Before, the record went at once: the set stayed mixed for good, its old bytes in a hidden file
// that was named once.
TEST(WriteNcFile, AFileNotPutBackIsFinishedBeforeTheQuestionComesAgain) {
    const char* kOther = "WORK OF ANOTHER PROGRAM\r\nM99\r\n";
    for (bool lasting : {false, true}) {
        SCOPED_TRACE(lasting ? "a lasting failure" : "a passing failure");
        test::TempDir tmp;
        const fs::path dir = tmp.path() / "nc", records = tmp.path() / "records";
        MakeFiles(dir, {{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                        {"PROG1.spf", "G01X1.\r\nM99\r\n"},
                        {"PROG2.spf", "G01X2.\r\nM99\r\n"}});
        FinishCutShortSaves(records, nullptr);
        Lines lines;
        const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
        lines[6] = "G01X3.";
        lines[10] = "G01X4.";
        platform::ScriptedPrompt prompt;
        prompt.answers = {platform::PromptAnswer::No};
        std::string kept;
        {
            // Another program writes PROG2.spf right before the first rename; the first rename of
            // kept old bytes back fails, and so does every later one where the failure lasts.
            const test::ChangedThenNotPutBack failing(dir / "PROG2.spf", kOther, lasting);
            EXPECT_FALSE(WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt).ok);
            kept = failing.Kept();
        }
        ASSERT_EQ(prompt.asked.size(), 1u);
        if (lasting) {
            EXPECT_EQ(FilesIn(dir),
                      AsMap({{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                             {"PROG1.spf", "G01X3.\r\nM99\r\n"},
                             {fs::path(kept).filename().string(), "G01X1.\r\nM99\r\n"},
                             {"PROG2.spf", kOther}}));
            EXPECT_EQ(
                prompt.asked[0].text,
                FillMessage(AppMessage(kMsgNotSavedOverUnfinished), {(dir / "PROG.MPF").string()}) +
                    "\n\n" +
                    test::NotFinishedText(dir / "PROG1.spf", EIO,
                                          FillMessage(AppMessage(kMsgOldBytesKeptIn),
                                                      {(dir / "PROG1.spf").string(), kept}),
                                          test::OnlyRecord(records)));
            // The next start, on a sound disk.
            prompt.asked.clear();
            FinishCutShortSaves(records, &prompt);
            EXPECT_TRUE(prompt.asked.empty());
        } else {
            EXPECT_EQ(prompt.asked[0].text, test::AskedAboutUnseen(dir, {"PROG2.spf"}));
        }
        platform::SetFileSetRecordFolder({});
        EXPECT_EQ(FilesIn(dir), AsMap({{"PROG.MPF", "O1\r\nPROG1\r\nPROG2\r\nM30\r\n"},
                                       {"PROG1.spf", "G01X1.\r\nM99\r\n"},
                                       {"PROG2.spf", kOther}}));
        EXPECT_EQ(test::Entries(records), (test::FolderMap{{".lock", ""}}));
    }
}

// When the set cannot be put back whole either (a file's old bytes cannot be renamed back after
// the main file failed), the message names the file that keeps its new text and where its old
// bytes are; they stay there.
TEST(WriteNcFile, OldBytesThatCannotBePutBackAreNamed) {
    test::TempDir tmp;
    const fs::path dir = tmp.path();
    MakeFiles(dir, {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG1.spf", "G01X1.\r\nM99\r\n"}});
    Lines lines;
    const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
    lines[0] = "O2";
    lines[5] = "G01X5.";
    test::FailingRename failing("PROG.MPF", "PROG1.spf");
    platform::ScriptedPrompt prompt;
    EXPECT_FALSE(WriteNcFile(dir / "PROG.MPF", lines, opt, &prompt).ok);
    auto files = FilesIn(dir);
    std::string kept;
    for (const auto& [name, bytes] : files)
        if (name != "PROG.MPF" && name != "PROG1.spf") kept = name;
    EXPECT_EQ(files, AsMap({{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"},
                            {"PROG1.spf", "G01X5.\r\nM99\r\n"},
                            {kept, "G01X1.\r\nM99\r\n"}}));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text,
              FillMessage(AppMessage(kMsgCannotWrite), {(dir / "PROG.MPF").string()}) + "\n\n" +
                  FillMessage(AppMessage(kMsgOldBytesKeptIn),
                              {(dir / "PROG1.spf").string(), (dir / kept).string()}));
}

// The exact name of a sub-program file is read and written where files of its name in other
// cases stand beside it, also once the folder was listed for another name; and every ASCII
// letter is compared without its case, Z as much as A.
TEST(MergeSubPrograms, TheExactNameFirstAndEveryLetterWithoutItsCase) {
    struct Case {
        const char* name;
        const char* main;  // the main program's file name
        std::string text;  // and its text
        Files files;       // beside it
        const char* read;  // the file merged as (*001), and saved into
    };
    const Case cases[] = {
        {"the exact name after a listing",
         "ABC.MPF",
         "O1\r\nABC9\r\nABC1\r\nM30\r\n",
         {{"ABC1.spf", "G01X1.\r\nM99\r\n"}, {"ABC1.SPF", "UPPER\r\nM99\r\n"}},
         "ABC1.spf"},
        {"Z folds",
         "ZAP.MPF",
         "O1\r\nZAP1\r\nM30\r\n",
         {{"zap1.spf", "G01X1.\r\nM99\r\n"}},
         "zap1.spf"},
        {"A folds",
         "AZA.MPF",
         "O1\r\nAZA1\r\nM30\r\n",
         {{"aza1.SPF", "G01X1.\r\nM99\r\n"}},
         "aza1.SPF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path dir = tmp.path();
        MakeFiles(dir, c.files);
        test::WriteFile(dir / c.main, c.text);
        auto expected = FilesIn(dir);
        Lines lines;
        const NcStoreOptions opt = LoadMpf(dir / c.main, lines);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(Lines(lines.end() - 3, lines.end()), (Lines{"(*001)", "G01X1.", "M99"}));
        lines[lines.size() - 2] = "G01X2.";
        ASSERT_TRUE(WriteNcFile(dir / c.main, lines, opt, nullptr).ok);
        expected[c.read] = "G01X2.\r\nM99\r\n";
        EXPECT_EQ(FilesIn(dir), expected);
    }
}

// Two names of a save that are one file on the disk would give it the bytes of both: the save is
// refused before anything is written, with a message that names both, however the names are
// written (through a link to the folder, relative to the working folder) and whichever of them is
// a copy. Before, the names were told apart by how their paths were written: through a link to
// the folder or from the working folder, PROG.MPF got the section's text and the save said it
// was done; and the backup PROG.bak, which PROG1.spf links to, took the section's text, so the
// main file's old bytes were in no file.
TEST(WriteNcFile, TwoNamesOfOneFileRefuseTheSave) {
    struct Case {
        const char* name;
        const char* folder;      // where the program is opened and saved, under the test's folder
        bool relative;           // saved as "PROG.MPF" from its folder as the working folder
        const char* linkTarget;  // what PROG1.spf links to
        const char* first;       // the names the message gives, under the folder
        const char* second;
        const char* backup = nullptr;
    };
    const Case cases[] = {
        {"a sub-program file linked to the main file", "real", false, "PROG.MPF", "PROG1.spf",
         "PROG.MPF"},
        {"through a link to the folder", "link", false, "PROG.MPF", "PROG1.spf", "PROG.MPF"},
        {"from the working folder", "real", true, "PROG.MPF", "PROG1.spf", "PROG.MPF"},
        {"a sub-program file linked to the backup", "real", false, "PROG.bak", "PROG1.spf",
         "PROG.bak", "PROG.bak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const fs::path real = tmp.path() / "real";
        MakeFiles(real,
                  {{"PROG.MPF", "O1\r\nPROG1\r\nM30\r\n"}, {"PROG.bak", "G01X20.\r\nM99\r\n"}});
        fs::create_symlink(c.linkTarget, real / "PROG1.spf");
        fs::create_directory_symlink("real", tmp.path() / "link");
        const auto before = FilesIn(real);
        const fs::path dir = tmp.path() / c.folder;
        Lines lines;
        const NcStoreOptions opt = LoadMpf(dir / "PROG.MPF", lines);
        ASSERT_EQ(lines.size(), c.backup ? 7u : 8u);
        lines[0] = "O3";
        lines[5] = "O2";
        const fs::path cwd = fs::current_path();
        if (c.relative) fs::current_path(dir);
        const fs::path base = c.relative ? fs::path() : dir;
        platform::ScriptedPrompt prompt;
        const NcStoreResult res = WriteNcFile(base / "PROG.MPF", lines, opt, &prompt,
                                              c.backup ? base / c.backup : fs::path());
        fs::current_path(cwd);
        EXPECT_FALSE(res.ok);
        EXPECT_EQ(FilesIn(real), before);
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text,
                  FillMessage(AppMessage(kMsgTwoNamesOfOneFile),
                              {(base / c.first).string(), (base / c.second).string()}));
    }
}
