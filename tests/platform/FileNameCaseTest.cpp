// Tests of the look-up that finds a file named in text whatever the case of its letters.
#include "platform/FileNameCase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FatStick.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "Unprivileged.h"
#include "platform/FileIdentity.h"

using namespace platform;
namespace fs = std::filesystem;

TEST(FindFileAnyCase, ExactNameFirstElseFirstOtherCaseElseAsWritten) {
    struct Case {
        std::vector<std::string> files;  // in the folder, each holding its own name
        std::string named;
        std::string found;  // the file name the look-up gives
    } cases[] = {
        {{"MV_Machine.nmd"}, "MV_Machine.nmd", "MV_Machine.nmd"},
        {{"MV_Machine.nmd"}, "MV_Machine.NMD", "MV_Machine.nmd"},
        {{"punch.dat"}, "PUNCH.DAT", "punch.dat"},
        {{"punch.dat", "Punch.dat"}, "PUNCH.DAT", "Punch.dat"},  // 'P' < 'p'
        {{"pUNCH.DAT", "punch.dat"}, "PUNCH.DAT", "pUNCH.DAT"},
        {{"abc1.spf", "ABC1.spf", "Abc1.Spf"}, "ABC1.SPF", "ABC1.spf"},
        {{"ABC1.spf", "abc1.SPF", "ABC1.SPF"}, "ABC1.SPF", "ABC1.SPF"},  // exact beside others
        {{"ABC1.spf", "ABC1.SPF"}, "ABC1.spf", "ABC1.spf"},  // exact, though not first in order
        // Every ASCII letter folds, and nothing else does: '@' and '[' stand beside 'A' and
        // 'Z' as '`' and '{' beside 'a' and 'z'.
        {{"abcdefghijklmnopqrstuvwxyz.spf"},
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ.SPF",
         "abcdefghijklmnopqrstuvwxyz.spf"},
        {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ.SPF"},
         "abcdefghijklmnopqrstuvwxyz.spf",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ.SPF"},
        {{"`{.spf"}, "@[.spf", "@[.spf"},
        {{"@[.spf"}, "`{.spf", "`{.spf"},
        {{"other.dat"}, "PUNCH.DAT", "PUNCH.DAT"},
        {{}, "punch.dat", "punch.dat"},
        {{"PUNCH.DAT.bak", "PUNCH.DA"}, "punch.dat", "punch.dat"},  // whole names only
        // Bytes other than ASCII letters compare exactly: "\xc3\xa9" is e-acute, "\xc3\x89"
        // its capital in UTF-8.
        {{"caf\xc3\xa9.dat"}, "CAF\xc3\x89.DAT", "CAF\xc3\x89.DAT"},
        {{"caf\xc3\xa9.dat"}, "CAF\xc3\xa9.DAT", "caf\xc3\xa9.dat"},
    };
    for (const Case& c : cases) {
        test::TempDir tmp;
        for (const std::string& f : c.files) test::WriteFile(tmp.path() / f, f);
        EXPECT_EQ(FindFileAnyCase(tmp.path() / c.named), tmp.path() / c.found) << c.named;
        // Many look-ups in one folder give the same, also once the folder has been listed.
        FolderFilesAnyCase folder(tmp.path());
        EXPECT_EQ(folder.Find(c.named), tmp.path() / c.found) << c.named;
        folder.Find("no such file");
        EXPECT_EQ(folder.Find(c.named), tmp.path() / c.found) << c.named;
        // Many names are answered from one listing.
        FolderFilesAnyCase many(tmp.path());
        for (int i = 0; i < 40; ++i) many.Find("name " + std::to_string(i));
        EXPECT_EQ(many.Find(c.named), tmp.path() / c.found) << c.named;
        // Its listing tells the same: the name where it lists it, else the first in any case.
        FolderFilesAnyCase listed(tmp.path());
        const std::string first(listed.FirstInAnyCase(c.named));
        EXPECT_EQ(listed.Lists(c.named) || first.empty() ? c.named : first, c.found) << c.named;
        std::vector<std::string> names = listed.FileNames(), files = c.files;
        std::sort(names.begin(), names.end());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(names, files);
    }
}

// The folder part is taken as written; a name without a folder is looked for in the current one.
TEST(FindFileAnyCase, FolderAsWrittenAndNameWithoutFolder) {
    test::TempDir tmp;
    test::WriteFile(tmp.path() / "Dies" / "pch.dat", "");
    EXPECT_EQ(FindFileAnyCase(tmp.path() / "dies" / "PCH.DAT"), tmp.path() / "dies" / "PCH.DAT");
    EXPECT_EQ(FindFileAnyCase(tmp.path() / "Dies" / "PCH.DAT"), tmp.path() / "Dies" / "pch.dat");
    const fs::path before = fs::current_path();
    fs::current_path(tmp.path() / "Dies");
    EXPECT_EQ(FindFileAnyCase("PCH.DAT"), fs::path("pch.dat"));
    EXPECT_EQ(FindFileAnyCase("./PCH.DAT"), fs::path("./pch.dat"));
    fs::current_path(before);
    EXPECT_EQ(FindFileAnyCase(""), fs::path());
    EXPECT_EQ(FindFileAnyCase(tmp.path() / ""), tmp.path() / "");
}

// What a hostile folder holds: a folder under the name in another case is no file; a link
// whose file is missing is still the entry of that name; a folder that cannot be listed finds
// nothing but the exact name.
TEST(FindFileAnyCase, FoldersLinksAndUnlistableFolders) {
    test::TempDir tmp;
    const fs::path d = tmp.path();
    fs::create_directories(d / "mv_machine.nmd");
    EXPECT_EQ(FindFileAnyCase(d / "MV_Machine.NMD"), d / "MV_Machine.NMD");
    test::WriteFile(d / "mv_MACHINE.nmd", "");
    EXPECT_EQ(FindFileAnyCase(d / "MV_Machine.NMD"), d / "mv_MACHINE.nmd");
    fs::create_directories(d / "MV_Machine.NMD");
    EXPECT_EQ(FindFileAnyCase(d / "MV_Machine.NMD"),
              d / "MV_Machine.NMD");  // exact, though a folder

    fs::create_symlink(d / "gone.dat", d / "punch.dat");
    test::WriteFile(d / "PUNCH.DAT", "");
    EXPECT_EQ(FindFileAnyCase(d / "punch.dat"), d / "punch.dat");
    EXPECT_EQ(FindFileAnyCase(d / "Punch.Dat"), d / "PUNCH.DAT");

    const fs::path locked = d / "locked";
    test::WriteFile(locked / "abc1.spf", "");
    test::WriteFile(locked / "ABC2.SPF", "");
    test::GiveToEveryone(locked, d.parent_path());
    fs::permissions(locked, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    EXPECT_TRUE(test::RunUnprivileged([&] {
        return FindFileAnyCase(locked / "ABC1.SPF") == locked / "ABC1.SPF" &&
               FindFileAnyCase(locked / "ABC2.SPF") == locked / "ABC2.SPF";
    }));
    fs::permissions(locked, fs::perms::none);
    EXPECT_TRUE(test::RunUnprivileged(
        [&] { return FindFileAnyCase(locked / "ABC2.SPF") == locked / "ABC2.SPF"; }));
    fs::permissions(locked, fs::perms::owner_all);
}

// On a FAT stick mounted through FUSE, which opens a name in every case of its letters but gives
// each spelling an inode of its own, a name that the folder lists only in another case is that
// listed file: the look-up gives the listed name, and its identity is the listed file's. A name of
// no file there stays its own. Before, "prog1.spf" was found as written and was another file than
// "PROG1.spf" to every comparison of identities.
TEST(FindFileAnyCase, OnAFuseFatStickANameInAnotherCaseIsTheListedFile) {
    test::FatStick stick(1024);
    if (!stick.Mounted()) GTEST_SKIP() << stick.Why();
    const fs::path dir = stick.path();
    test::WriteFile(dir / "PROG1.spf", "A");
    for (const char* named : {"prog1.spf", "Prog1.SPF", "PROG1.spf"}) {
        SCOPED_TRACE(named);
        EXPECT_EQ(FindFileAnyCase(dir / named), dir / "PROG1.spf");
        FolderFilesAnyCase folder(dir);
        EXPECT_EQ(folder.Find(named), dir / "PROG1.spf");
        EXPECT_EQ(IdentityOf(dir / named), IdentityOf(dir / "PROG1.spf"));
        EXPECT_EQ(IdentityOfName(dir / named), IdentityOfName(dir / "PROG1.spf"));
    }
    EXPECT_EQ(FindFileAnyCase(dir / "prog2.spf"), dir / "prog2.spf");
    EXPECT_NE(IdentityOf(dir / "prog2.spf"), IdentityOf(dir / "PROG1.spf"));
}
