// A Save As of an .MPF main program: which lines are calls that take the new name.
#include "app/core/MpfSaveAs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "FatStick.h"
#include "TempDir.h"
#include "app/core/AppMessages.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Renamed = std::vector<std::pair<std::string, std::string>>;

// Every line that starts with the old name, after its blanks (as the reader takes a call; the
// merge takes those without blanks), in the main program and in its sections, starts with the
// new name instead, and nothing else changes; each renamed line is named once. A name that begins
// the old one or that the old one begins is renamed the same way.
TEST(MpfSaveAs, TheLinesThatCallByTheOldNameTakeTheNewOne) {
    test::TempDir tmp;
    const fs::path from = tmp.path() / "PROG.MPF";
    const Lines text = {"O1",     "PROG1",   "  PROG3", "PROGRAM", "M30", "",
                        "(*001)", "X1PROG1", "\tPROG1", "PROG1",   "M99"};
    struct Case {
        const char* name;
        std::string to;  // in tmp
        Lines lines;     // empty: the text as it is
        Renamed renamed;
    };
    const Case cases[] = {
        {"another name",
         "NEW.MPF",
         {"O1", "NEW1", "  NEW3", "NEWRAM", "M30", "", "(*001)", "X1PROG1", "\tNEW1", "NEW1",
          "M99"},
         {{"PROG1", "NEW1"}, {"  PROG3", "  NEW3"}, {"PROGRAM", "NEWRAM"}, {"\tPROG1", "\tNEW1"}}},
        {"a name the old one begins",
         "PROG2.MPF",
         {"O1", "PROG21", "  PROG23", "PROG2RAM", "M30", "", "(*001)", "X1PROG1", "\tPROG21",
          "PROG21", "M99"},
         {{"PROG1", "PROG21"},
          {"  PROG3", "  PROG23"},
          {"PROGRAM", "PROG2RAM"},
          {"\tPROG1", "\tPROG21"}}},
        {"a name that begins the old one",
         "PRO.MPF",
         {"O1", "PRO1", "  PRO3", "PRORAM", "M30", "", "(*001)", "X1PROG1", "\tPRO1", "PRO1",
          "M99"},
         {{"PROG1", "PRO1"}, {"  PROG3", "  PRO3"}, {"PROGRAM", "PRORAM"}, {"\tPROG1", "\tPRO1"}}},
        {"the same name elsewhere", "other/PROG.MPF", {}, {}},
    };
    // Its section merged from PROG1.spf, so that the program opens again as it is shown.
    NcStoreOptions options;
    options.isMpf = true;
    NcSubProgram one;
    one.marker = "(*001)";
    one.suffix = "1";
    one.path = tmp.path() / "PROG1.spf";
    one.separated = true;
    options.knownSubPrograms = {one};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MpfSaveAs> as =
            PlanMpfSaveAs(from, tmp.path() / c.to, text, options, false);
        ASSERT_TRUE(as);
        EXPECT_EQ(as->refusal, "");
        EXPECT_EQ(as->question, "");
        EXPECT_TRUE(as->mainProgram);
        EXPECT_EQ(as->lines.value_or(Lines{}), c.lines);
        EXPECT_EQ(as->renamed, c.renamed);
        EXPECT_EQ(as->rebuild, !c.renamed.empty());
    }
    // Its own file is a plain save.
    EXPECT_FALSE(PlanMpfSaveAs(from, from, text, options, false));
}

// The user hears of the first ten renamed lines, then "...".
TEST(MpfSaveAs, TheRenamedCallsAreToldUpToTen) {
    MpfSaveAs as;
    std::string list;
    for (int i = 1; i <= 11; ++i) {
        as.renamed.emplace_back("PROG" + std::to_string(i), "NEW" + std::to_string(i));
        if (i <= 10) list += "PROG" + std::to_string(i) + " -> NEW" + std::to_string(i) + "\n";
    }
    EXPECT_EQ(RenamedCallsMessage(as, "/nc/NEW.MPF"),
              FillMessage(AppMessage(kMsgCallsRenamed), {"/nc/NEW.MPF", list + "...\n"}));
    EXPECT_EQ(RenamedCallsMessage(MpfSaveAs{}, "/nc/NEW.MPF"), "");
}

// The store takes the known sub-programs whose sections the text still holds, each with the file
// of the new program its section goes to and nothing of what was read of the old file (nor of the
// disk its link led to, which would hold the new file to another disk): never a
// file of the program it was read from, also where the new name finds one in another case. A
// known sub-program whose section is gone is left out, so that the store removes no file of the
// new name as stale.
TEST(MpfSaveAs, TheKnownSubProgramsGoToFilesOfTheNewProgram) {
    test::TempDir tmp;
    const fs::path from = tmp.path() / "PROG.MPF";
    NcStoreOptions options;
    options.isMpf = true;
    for (const char* n : {"1", "2"}) {
        NcSubProgram sub;
        sub.marker = std::string("(*00") + n + ")";
        sub.suffix = n;
        sub.path = tmp.path() / ("PROG" + sub.suffix + ".spf");
        sub.seen = NcFileStamp{7, 7};
        sub.disk = "vfat\tUUID=1A2B-3C4D\t/media/stick\t/";
        options.knownSubPrograms.push_back(sub);
        std::ofstream(sub.path) << "M99\r\n";
    }
    const Lines text = {"O1", "PROG1", "M30", "", "(*001)", "G01X1.", "M99"};
    for (const fs::path& to :
         {tmp.path() / "NEW.MPF", tmp.path() / "prog.MPF", tmp.path() / "other" / "PROG.MPF"}) {
        SCOPED_TRACE(to.string());
        const std::optional<MpfSaveAs> as = PlanMpfSaveAs(from, to, text, options, false);
        ASSERT_TRUE(as);
        ASSERT_EQ(as->knownSubPrograms.size(), 1u);
        const NcSubProgram& sub = as->knownSubPrograms[0];
        EXPECT_EQ(sub.marker, "(*001)");
        EXPECT_EQ(sub.path, to.parent_path() / (to.stem().string() + "1.spf"));
        EXPECT_FALSE(sub.seen);
        EXPECT_FALSE(sub.disk);
    }
}

// The program's own file under any other name (its folder reached through a link, a hard link, a
// symbolic link to it, of the same main name or not) is a plain save of the program: its calls and
// its files stay as they are. Before, under another main name the calls were renamed in the very
// file they were read from, and the message said that file was unchanged.
TEST(MpfSaveAs, ItsOwnFileUnderAnyNameIsAPlainSave) {
    test::TempDir tmp;
    const fs::path dir = tmp.path() / "nc", from = dir / "PROG.MPF";
    fs::create_directories(dir);
    std::ofstream(from) << "O1\r\nPROG1\r\nM30\r\n";
    fs::create_directory_symlink(dir, tmp.path() / "alias");
    fs::create_hard_link(from, dir / "HARD.MPF");
    fs::create_symlink(from, dir / "LINK.MPF");
    NcStoreOptions options;
    options.isMpf = true;
    const Lines text = {"O1", "PROG1", "M30"};
    for (const fs::path& to :
         {tmp.path() / "alias" / "PROG.MPF", dir / "HARD.MPF", dir / "LINK.MPF", dir / "LINK.nc"}) {
        SCOPED_TRACE(to.string());
        if (to.extension() == ".nc") fs::create_symlink(from, to);
        EXPECT_FALSE(PlanMpfSaveAs(from, to, text, options, false));
    }
}

// Into a file that is no main program the whole text goes, and where the next open would show
// fewer of its lines than the save writes, even one, the user is asked first, told how many it
// shows; not where it shows every line the save writes (empty lines it leaves out do not count)
// or the "%" rule is off.
TEST(MpfSaveAs, AWholeTextThatOpensEvenOneLineShortIsAskedAbout) {
    struct Case {
        const char* name;
        Lines text;
        bool deleteBlankLines = false;
        bool ignorePercent = false;
        size_t shown = 0;  // the lines the next open shows where that is fewer; 0: asked nothing
    };
    const Case cases[] = {
        {"a line after the closing percent line", {"%", "O1", "M30", "%", "M99"}, false, false, 4},
        {"an empty line after it", {"%", "O1", "M30", "%", ""}, false, false, 4},
        {"an empty line after it, left out", {"%", "O1", "M30", "%", ""}, true},
        {"every line before it", {"%", "O1", "M30", "%"}},
        {"the percent rule off", {"%", "O1", "M30", "%", "M99"}, false, true},
    };
    test::TempDir tmp;
    const fs::path from = tmp.path() / "PROG.MPF", to = tmp.path() / "PROG.NC";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcStoreOptions options;
        options.isMpf = true;
        options.deleteBlankLines = c.deleteBlankLines;
        const std::optional<MpfSaveAs> as =
            PlanMpfSaveAs(from, to, c.text, options, c.ignorePercent);
        ASSERT_TRUE(as);
        EXPECT_FALSE(as->mainProgram);
        EXPECT_EQ(as->refusal, "");
        EXPECT_EQ(as->question, c.shown ? FillMessage(AppMessage(kMsgAskSaveWholeCutShort),
                                                      {to.string(), std::to_string(c.shown)})
                                        : std::string());
    }
}

// A file that the call of another main program of the folder reads, or would read once it is
// there, is asked about first, naming the call, its program and the file: OTHER.MPF calls OTHER1
// (OTHER1.spf) and OTHER2 (no file), and a text saved whole as OTHER1.spf, or as Other2.spf (which
// the look-up of OTHER2 finds in any case), would take their place. As other1.spf it is another
// file beside OTHER1.spf, which the look-up of OTHER1 keeps, where the file system keeps case; on
// a FAT stick it is OTHER1.spf.
TEST(MpfSaveAs, AFileThatAnotherProgramOfItsFolderReadsIsAskedAboutFirst) {
    struct Case {
        const char* name;
        const char* call;  // of OTHER.MPF that reads it
        bool asked;        // where the file system keeps case; on the FAT stick always
    };
    const Case cases[] = {{"OTHER1.spf", "OTHER1", true},
                          {"Other2.spf", "OTHER2", true},
                          {"other1.spf", "OTHER1", false}};
    test::TempDir tmp;
    test::FatStick stick(1024);
    const fs::path from = tmp.path() / "PROG.MPF";
    NcStoreOptions options;
    options.isMpf = true;
    const Lines text = {"O1", "M30"};
    for (const fs::path& dir : {tmp.path() / "nc", stick.path()}) {
        if (dir == stick.path() && !stick.Mounted()) GTEST_SKIP() << stick.Why();
        fs::create_directories(dir);
        std::ofstream(dir / "OTHER.MPF") << "O1\r\nOTHER1\r\nOTHER2\r\nM30\r\n";
        std::ofstream(dir / "OTHER1.spf") << "G01X1.\r\nM99\r\n";
        for (const Case& c : cases) {
            SCOPED_TRACE(dir.string() + ": " + c.name);
            const fs::path to = dir / c.name;
            const std::optional<MpfSaveAs> as = PlanMpfSaveAs(from, to, text, options, false);
            ASSERT_TRUE(as);
            EXPECT_EQ(as->refusal, "");
            const std::string asked = FillMessage(
                AppMessage(kMsgAskFilesOfOtherPrograms),
                {to.string(), std::string(c.call) + " (" + (dir / "OTHER.MPF").string() + ") -> " +
                                  to.string() + "\n"});
            EXPECT_EQ(as->otherPrograms, c.asked || dir == stick.path() ? asked : "");
        }
    }
}
