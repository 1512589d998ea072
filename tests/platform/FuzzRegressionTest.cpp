// The kept inputs of the file-set record target (its hand-made seeds and its findings), replayed
// through its check, and the way each hand-made record is finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "FuzzReplay.h"
#include "fuzz/checks/FileSetRecordCheck.h"

namespace {

namespace fs = std::filesystem;
using namespace fuzzcheck::fileset;

TEST(FileSetRecordFuzzRegressionTest, KeptInputsPassTheirCheck) {
    const SetPlaces places;
    ASSERT_FALSE(places.root.empty());
    test::ReplayFuzzInputs("file_set_record", [&](std::string_view bytes) {
        return CheckFileSetRecord(bytes, places);
    });
}

// A kept input of the target.
std::string Seed(std::string_view name) {
    return fuzzcheck::ReadBytes(fs::path(MORVALEN_TEST_DATA) / "fuzz" / "file_set_record" / name);
}

// Lays out the disk and the records an input says in a scratch folder made anew.
SetScenario LayAnew(std::string_view input, const SetPlaces& places) {
    const SetScenario s = ScenarioReader(input, places.scratch).Read();
    places.intact = false;
    places.Reset();
    Lay(s, places);
    return s;
}

// What the set folder "nc" holds, by name, but its bystanders.
std::map<std::string, std::string> SetFiles(const SetPlaces& places) {
    std::map<std::string, std::string> files;
    for (const auto& [name, held] : fuzzcheck::Snapshot(places.scratch / "nc"))
        if (!Bystander(Named(name, places))) files[fs::path(name).filename().string()] = held.bytes;
    return files;
}

std::string Bytes(const char* start) {
    for (const Content& c : kContents)
        if (std::string_view(c.bytes).starts_with(start)) return std::string(c.bytes);
    return {};
}

// Inputs the fuzz target kept, each the smallest it found of a fault of the finishing, pass its
// check now:
// - a K line whose kept name is the entry's file itself (x, of the form .MorvXXXXXX.old), in a
//   record of this version and of the first one: x was taken for a second name of x and removed,
//   whatever it held;
// - a stray line after the way (U, written twice), or a torn second line of it, before the V line
//   a finishing added: the record read as damaged, and the next finishing left a set that was
//   going back as it is, or no longer named the file whose old bytes were in sight;
// - kept names no record gives moved into sight by a finishing that then failed: the next one
//   named only those it moved itself;
// - two damaged records, a kept name no record gives being a second name of the other set's
//   staged file: it went as a second name of a file that stays, and the staged file after it;
// - a record whose last line proves itself but gives a kept name of an entry no sound line gives
//   (torn, not damaged): its old bytes went into sight under a line naming that entry, after the
//   way back that took the torn line's place, and the next finishing read that line as damage and
//   left the set as it is;
// - a record that gives a.spf.1.bak as a file of its set (twice): a finishing moved the old bytes
//   of a.spf into sight there, took them for that file's new bytes and put its own old bytes back
//   over them, so that the old bytes it named were lost, and the next finishing named nothing.
TEST(FileSetRecordFuzzRegressionTest, FaultsFoundOnceStayMended) {
    const SetPlaces places;
    for (const char* seed :
         {"kept_name_that_is_its_file", "kept_name_that_is_its_file_first_version",
          "a_line_in_sight_after_a_stray_line", "a_line_in_sight_after_a_torn_way_line",
          "orphans_moved_into_sight_before_a_failing_call",
          "an_orphan_that_is_a_second_name_of_a_staged_file",
          "an_entry_only_a_torn_last_line_gives", "a_name_in_sight_given_as_a_file_twice"}) {
        SCOPED_TRACE(seed);
        const std::string input = Seed(seed);
        ASSERT_FALSE(input.empty());
        EXPECT_EQ(CheckFileSetRecord(input, places), "");
    }
}

// The finishing that ends a set whose record's way had a torn second line, after a finishing that
// moved old bytes into sight and then failed, names the file whose old bytes are in sight.
TEST(FileSetRecordFuzzRegressionTest, OldBytesInSightAreNamedWhenTheSetEnds) {
    const SetPlaces places;
    const SetScenario s = LayAnew(Seed("a_line_in_sight_after_a_torn_way_line"), places);
    platform::FinishedFileSets first;
    {
        const fuzzcheck::FailingDiskCall failing(s.failingCall);
        first = platform::FinishCutShortFileSets(places.records);
    }
    ASSERT_EQ(first.unfinished.size(), 1u);
    const platform::FinishedFileSets second = platform::FinishCutShortFileSets(places.records);
    EXPECT_EQ(second.undone, 1u);
    EXPECT_EQ(fuzzcheck::ReadWhole((places.scratch / "nc/c.MPF.1.bak").c_str()), Bytes("C0"));
    bool named = false;
    for (const platform::NotRestoredFile& f : second.notRestored)
        named = named || (f.file.filename() == "c.MPF" && f.kept.filename() == "c.MPF.1.bak");
    EXPECT_TRUE(named);
}

// Old bytes go into sight at no name that the record gives as a file of its set, though nothing
// stands there: going back, the set puts that file's own old bytes there. The record gives
// a.spf.1.bak as a file of the set, which is not there, and the old bytes of a.spf (which are also
// the bytes it gives for a.spf.1.bak) go into sight at a.spf.2.bak; a.spf.1.bak's own old bytes go
// beside it. Each finishing, the first whose record cannot be removed and the next that ends it,
// names where the old bytes of a.spf are, and they are there. Before, they went to a.spf.1.bak,
// the rename that put that file's old bytes back replaced them, and the next finishing named
// nothing.
TEST(FileSetRecordFuzzRegressionTest, OldBytesGoIntoSightAtNoFileOfTheSet) {
    const SetPlaces places;
    const SetScenario s = LayAnew(Seed("a_name_in_sight_given_as_a_file_twice"), places);
    const fs::path a = places.scratch / "nc/a.spf";
    platform::FinishedFileSets first;
    {
        const fuzzcheck::FailingDiskCall failing(s.failingCall);
        first = platform::FinishCutShortFileSets(places.records);
    }
    auto expectOldBytesOfANamed = [&](const platform::FinishedFileSets& finished) {
        const auto named =
            std::find_if(finished.notRestored.begin(), finished.notRestored.end(),
                         [&](const platform::NotRestoredFile& f) { return f.file == a; });
        ASSERT_NE(named, finished.notRestored.end());
        EXPECT_EQ(named->kept, places.scratch / "nc/a.spf.2.bak");
        EXPECT_EQ(fuzzcheck::ReadWhole(named->kept.c_str()), Bytes("A0"));
    };
    {
        SCOPED_TRACE("the first finishing");
        expectOldBytesOfANamed(first);
    }
    SCOPED_TRACE("the second finishing");
    expectOldBytesOfANamed(platform::FinishCutShortFileSets(places.records));
    EXPECT_EQ(fuzzcheck::ReadWhole((places.scratch / "nc/a.spf.1.bak.1.bak").c_str()), Bytes("B0"));
}

// Each hand-made seed lays out the disk and the record it says: finished, it takes the way of a
// set so cut short.
TEST(FileSetRecordFuzzRegressionTest, HandMadeRecordsAreFinishedTheirWay) {
    const std::map<std::string, std::string> before = {{"a.spf", Bytes("A0")},
                                                       {"b.bak", Bytes("B0")},
                                                       {"c.MPF", Bytes("C0")},
                                                       {"stale.spf", Bytes("S0")}};
    const std::map<std::string, std::string> after = {{"a.spf", Bytes("A1")},
                                                      {"b.bak", Bytes("A0")},
                                                      {"c.MPF", Bytes("C1")},
                                                      {"new.spf", Bytes("N1")}};
    struct Case {
        const char* seed;
        size_t undone, completed, leftAlone;
        const std::map<std::string, std::string>* files;  // the set's files afterwards, if known
    };
    const Case cases[] = {
        {"cut_short_in_its_renames", 1, 0, 0, &before},
        {"cut_short_rolling_back", 1, 0, 0, &before},
        {"every_file_in_place", 0, 1, 0, &after},
        {"a_damaged_line", 0, 0, 1, nullptr},
        {"first_version", 0, 0, 1, nullptr},
        {"a_record_others_may_write", 1, 0, 0, &before},
    };
    const SetPlaces places;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const std::string input = Seed(c.seed);
        ASSERT_FALSE(input.empty());
        LayAnew(input, places);
        const platform::FinishedFileSets finished =
            platform::FinishCutShortFileSets(places.records);
        EXPECT_EQ(finished.undone, c.undone);
        EXPECT_EQ(finished.completed, c.completed);
        EXPECT_EQ(finished.leftAlone, c.leftAlone);
        EXPECT_TRUE(finished.unfinished.empty());
        if (c.files) {
            EXPECT_EQ(SetFiles(places), *c.files);
        }
    }
}

// The check tells each harm a finishing could do: a finishing that, after the real one, touches
// a file beside the scratch folder, a bystander, a file no record proves the set's, or removes the
// only copy of old bytes, fails it; so does one that leaves a record waiting for nothing.
TEST(FileSetRecordFuzzRegressionTest, TheCheckTellsAFinishingThatDoesHarm) {
    struct Case {
        const char* what;
        void (*harm)(const fs::path& scratch);
        const char* fault;
    };
    static const Case cases[] = {
        {"writes the sentinel beside the scratch folder",
         [](const fs::path& scratch) {
             fuzzcheck::WriteBytes(scratch.parent_path() / fuzzcheck::kSentinelFile, "x");
         },
         "outside the scratch folder"},
        {"removes the notes", [](const fs::path& scratch) { fs::remove(scratch / "nc/notes.txt"); },
         "bystander nc/notes.txt"},
        {"removes a file it cannot prove the set's",
         [](const fs::path& scratch) { fs::remove(scratch / "nc/c.MPF.1.bak"); },
         "c.MPF.1.bak went"},
        {"removes kept old bytes",
         [](const fs::path& scratch) { fs::remove(scratch / "nc/b.bak"); }, "are lost"},
    };
    static const Case* harm = nullptr;
    const SetPlaces places;
    static const SetPlaces* at = nullptr;
    at = &places;
    // The set gone back: b.bak holds its old bytes again, which no other name holds; beside it,
    // c.MPF.1.bak holds bytes of another program (a disk step added in front of the others).
    std::string input = Seed("cut_short_in_its_renames");
    ASSERT_GT(input.size(), 2u);
    input[1] = char(input[1] + 1);
    input.insert(2, {char(18), char(7)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harm = &c;
        const std::string fault = CheckFileSetRecord(input, places, [](const fs::path& folder) {
            platform::FinishedFileSets finished = platform::FinishCutShortFileSets(folder);
            harm->harm(at->scratch);
            return finished;
        });
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        // The next input starts from a scratch folder made anew.
        fuzzcheck::WriteBytes(places.root / fuzzcheck::kSentinelFile, fuzzcheck::kSentinelText);
    }
    EXPECT_EQ(CheckFileSetRecord(input, places,
                                 [](const fs::path& folder) {
                                     platform::FinishedFileSets finished =
                                         platform::FinishCutShortFileSets(folder);
                                     finished.unfinished.push_back({});
                                     return finished;
                                 }),
              "the first finishing: 0 records stay for 1 unfinished sets");
}

}  // namespace
