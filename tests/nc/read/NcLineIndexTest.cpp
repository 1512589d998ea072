// Tests of the index of the reader's line searches: every search answers as the walk along the
// lines does, on a table of cases, on every search a program allows, and over whole runs of the
// fuzz corpora and seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FuzzReplay.h"
#include "TempDir.h"
#include "fuzz/checks/NcSetupCheck.h"
#include "nc/machine/CNcReadInfo.h"
#include "nc/read/CNcRead.h"
#include "nc/read/NcLineIndex.h"
#include "nc/read/NcReadFixture.h"
#include "platform/Numbers.h"

namespace {

const std::vector<std::string> kProgram = {
    "%",                      // 0
    "O0100(FIRST)",           // 1  number 100
    "N1 G01 X1.",             // 2
    "N5 M99",                 // 3
    "O 100",                  // 4  blanks before the number: 100 again
    "O-5",                    // 5
    "O4294967396",            // 6  2^32 + 100: not 100
    "O",                      // 7  no number: 0
    "",                       // 8
    "o200",                   // 9  lower case: no program line
    "\x82\xa0 O300",          // 10 CP932 bytes first
    "O200",                   // 11
    "N5 X2.",                 // 12
    "U1",                     // 13
    "W1",                     // 14
    "V1",                     // 15
    "N99999999999999999999",  // 16 beyond 64 bits: read as far as it fits
    "P7",                     // 17
    "N5 Y3."};                // 18

struct Case {
    const char* what;
    char letter;
    int value, start, step;
    int expected;
};

const Case kAddressCases[] = {
    {"first of two equal numbers", 'O', 100, 0, 1, 1},
    {"the second from past the first", 'O', 100, 2, 1, 4},
    {"back to the nearest", 'O', 100, 18, -1, 4},
    {"start on the line itself", 'N', 5, 12, 1, 12},
    {"start on the line itself, back", 'N', 5, 12, -1, 12},
    {"a number missing", 'O', 300, 0, 1, -1},
    {"a negative number", 'O', -5, 0, 1, 5},
    {"a huge number is not its low 32 bits", 'O', 100, 5, 1, -1},
    {"no number reads as 0", 'O', 0, 0, 1, 7},
    {"any number forwards", 'O', -1, 8, 1, 11},
    {"any number backwards", 'O', -1, 10, -1, 7},
    {"a walk from the last line", 'N', 5, 18, -1, 18},
    {"a walk from the last line, none behind", 'U', 2, 18, -1, -1},
    {"the recall's definition back", 'U', 1, 14, -1, 13},
    {"none ahead of the definition", 'U', 1, 14, 1, -1},
    {"a CP932 lead byte as the letter", '\x82', -1, 0, 1, 10},
    {"lower case is another letter", 'o', 200, 0, 1, 9},
    {"the empty line begins with nothing", '\0', -1, 0, 1, -1},
    {"start past the end", 'N', 5, 19, -1, -1},
    {"start before the first line", 'N', 5, -1, 1, -1},
    {"step 0", 'N', 5, 0, 0, -1},
    {"step -2 by odd lines", 'O', 100, 17, -2, 1},
    {"step -3 misses the line", 'O', 100, 18, -3, -1},
    {"step 2 forwards", 'N', 5, 10, 2, 12},
    {"step 3 forwards", 'N', 5, 0, 3, 3},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class NcLineIndexTest : public ::testing::TestWithParam<Case> {};

TEST_P(NcLineIndexTest, AddressSearchAnswersAsTheWalk) {
    const Case& c = GetParam();
    CNcReadInfo settings;
    CNcRead reader;
    reader.SetProgram(kProgram, &settings, nullptr, 1);
    EXPECT_EQ(reader.FindAddressLine(c.letter, c.value, c.start, c.step), c.expected);
    EXPECT_EQ(WalkAddressLine(kProgram, c.letter, c.value, c.start, c.step), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NcLineIndexTest, ::testing::ValuesIn(kAddressCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name + std::to_string(info.index);
                         });

TEST(NcLineIndexProgramTest, ProgramSearchAnswersAsTheWalk) {
    struct ProgramCase {
        char letter;  // the machine file's program letter, '\0' for none (O)
        int programNo, seqNo, fromLine;
        int expected;
    };
    const ProgramCase cases[] = {
        {'\0', 100, -1, 0, 1},   // "O0100": the first of two equal numbers
        {'\0', 100, -1, 18, 1},  // from the top whatever the start
        {'\0', 100, 5, 0, 3},    // the sequence line after it
        {'\0', 200, 5, 0, 12},   // the sequence search runs on past the program
        {'\0', 200, 7, 0, -1},
        {'\0', 300, -1, 0, -1},  // a number missing (only behind CP932 bytes)
        {'\0', -5, -1, 0, 5},    // "O-5"
        {'\0', -1, -1, 10, 7},   // back to the nearest program line
        {'\0', -1, -1, 99, 11},  // a program line searched from past the end
        {'\0', -1, 5, 99, 12},   // ... and its sequence line
        {'\0', -1, -1, 0, -1},   // none behind the first line
        {'\0', -1, -1, -3, -1},
        {'P', 7, -1, 0, 17},  // the letter from the machine file
        {'P', 100, -1, 0, -1},
        {'N', 5, -1, 0, 3},  // a program letter that is also the sequence letter
        {'N', 5, 5, 4, 3},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " " + std::to_string(c.programNo) + " " +
                     std::to_string(c.seqNo) + " " + std::to_string(c.fromLine));
        CNcReadInfo settings;
        settings.CodeLetter[0] = c.letter;
        CNcRead reader;
        reader.SetProgram(kProgram, &settings, nullptr, 1);
        EXPECT_EQ(reader.FindProgramLine(c.programNo, c.seqNo, c.fromLine), c.expected);
        const char letter = c.letter == '\0' ? 'O' : c.letter;
        EXPECT_EQ(WalkProgramLine(kProgram, letter, c.programNo, c.seqNo, c.fromLine), c.expected);
    }
}

// Every search the lines allow, each by the index and by the walk: each letter a line begins
// with (and O, N, U, V), each number such a line carries and some no line carries, from every
// line and from just outside, in both directions (and steps 0, 2, -3).
void ExpectSearchesAgree(const CNcRead& reader) {
    const std::vector<std::string>& lines = reader.Lines;
    const int count = static_cast<int>(lines.size());
    std::map<char, std::set<long long>> numbers;
    for (char letter : {'O', 'N', 'U', 'V'}) numbers[letter];
    for (const std::string& l : lines)
        if (!l.empty())
            numbers[l[0]].insert(platform::ParseLeadingInt(std::string_view(l).substr(1)));
    CNcRead walk = reader;
    walk.WalkSearches = true;
    int differ = 0;
    for (auto& [letter, carried] : numbers) {
        carried.insert({-1, 0, 5, 987654});
        for (long long n : carried) {
            if (n < -2147483647LL || n > 2147483647LL) continue;
            const int value = static_cast<int>(n);
            for (int start = -1; start <= count; ++start) {
                for (int step : {1, -1, 0, 2, -3}) {
                    if (reader.FindAddressLine(letter, value, start, step) !=
                            walk.FindAddressLine(letter, value, start, step) &&
                        ++differ <= 5)
                        ADD_FAILURE() << "address " << int(letter) << " " << value << " from "
                                      << start << " by " << step;
                }
                for (int seq : {-1, 5, value}) {
                    if (reader.FindProgramLine(value, seq, start) !=
                            walk.FindProgramLine(value, seq, start) &&
                        ++differ <= 5)
                        ADD_FAILURE() << "program " << value << " N" << seq << " from " << start;
                }
            }
        }
    }
    EXPECT_EQ(differ, 0);
}

TEST(NcLineIndexProgramTest, EverySearchOfAProgramAnswersAsTheWalk) {
    for (char letter : {'\0', 'O', 'N', '\x82'}) {
        SCOPED_TRACE(int(letter));
        CNcReadInfo settings;
        settings.CodeLetter[0] = letter;
        CNcRead reader;
        reader.SetProgram(kProgram, &settings, nullptr, 1);
        ExpectSearchesAgree(reader);
    }
}

// A change of the lines drops the index: a search after it sees the lines as they are now.
TEST(NcLineIndexProgramTest, ChangedLinesAreSearchedAsTheyAreNow) {
    CNcReadInfo settings;
    CNcRead reader;
    const std::vector<std::string> document = {"O100", "W1", "M30", "U1", "V1"};
    reader.SetProgramShared(document, &settings, nullptr, 1);
    EXPECT_EQ(reader.FindAddressLine('U', 1, 1, 1), 3);
    EXPECT_EQ(reader.FindProgramLine(200, -1, 0), -1);

    auto& lines = reader.Lines.Mutable();
    lines.insert(lines.begin() + 2, "U1");
    EXPECT_EQ(reader.FindAddressLine('U', 1, 1, 1), 2);
    reader.Lines.Mutable()[0] = "O200";
    EXPECT_EQ(reader.FindProgramLine(200, -1, 0), 0);
    EXPECT_EQ(reader.FindProgramLine(100, -1, 0), -1);

    reader.SetProgram({"V1", "O100"}, &settings, nullptr, 1);
    EXPECT_EQ(reader.FindAddressLine('U', 1, 1, -1), -1);
    EXPECT_EQ(reader.FindProgramLine(100, -1, 0), 1);
    EXPECT_EQ(document.size(), 5u);  // the shared lines were copied before the change
}

// The punch dialect's grid repetition inserts lines between its searches for the N lines of
// each repeated block: the second G83 line finds its block behind the lines the first put in.
TEST(NcLineIndexProgramTest, GridRepetitionsFindTheirBlocksBehindInsertedLines) {
    CNcReadInfo settings;
    settings.LaserPunch = kNcTypePunch;
    settings.PunchNcType = 2;
    NcAppContext app;
    app.ProcessMode = 1;  // sequence numbers stay
    CNcRead reader(&app);
    reader.SetProgram({"G83X0.Y0.I10.J10.H2K2V10W11", "N10 X1.Y1.", "N11 X2.Y2.",
                       "G84X0.Y0.I10.J10.H2K2V20W20", "N20 X3.Y3."},
                      &settings, nullptr, 0);
    const std::vector<std::string> expected = {"G98X0.000Y0.000I10.000J10.000P1K1",
                                               "G75W1Q1",
                                               "G98X0Y0I0J0P0K0",
                                               "U1",
                                               "N10 X1.Y1.",
                                               "N11 X2.Y2.",
                                               "V1",
                                               "G98X0.000Y0.000I10.000J10.000P1K1",
                                               "G76W2Q1",
                                               "G98X0Y0I0J0P0K0",
                                               "U2",
                                               "N20 X3.Y3.",
                                               "V2"};
    EXPECT_EQ(reader.Lines, expected);
    EXPECT_EQ(reader.LineMap, (std::vector<int>{0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 4, 4, 4}));
}

// The set-ups of the fuzz targets of the reader: the machine's NC type, the punch dialect, no
// text conversion, the unusual machine file and the main-program form.
constexpr unsigned char kSetUps[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05,
                                     0x10, 0x22, 0x41, 0x62, 0x81, 0xC0};

// The fuzz targets' kept inputs and seeds of the NC program (examples and test programs).
std::vector<std::filesystem::path> NcCorpus() {
    std::vector<std::filesystem::path> files = test::FuzzInputs("nc_program");
    const std::filesystem::path source(MORVALEN_SOURCE_DIR);
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(source / "examples", ec))
        if (e.path().extension() == ".nc") files.push_back(e.path());
    for (const auto& dir : std::filesystem::directory_iterator(source / "tests/data/nc", ec)) {
        if (!dir.is_directory()) continue;
        for (const auto& e : std::filesystem::directory_iterator(dir.path(), ec))
            if (e.path().extension() == ".nc") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Each program of the corpus, under each set-up, read to its end twice, with the index and
// with the walks: the same run and the same elements; and every search of its prepared lines
// answered alike.
TEST(NcLineIndexProgramTest, CorpusReadsTheSameWithTheIndexAsWithTheWalk) {
    test::TempDir dir;
    const fuzzcheck::NcSamples samples(MORVALEN_TEST_DATA, dir.path());
    ASSERT_TRUE(samples.ok);
    const auto files = NcCorpus();
    ASSERT_GT(files.size(), 20u);
    for (const auto& file : files) {
        const std::string text = fuzzcheck::ReadBytes(file);
        for (unsigned char setUp : kSetUps) {
            SCOPED_TRACE(file.filename().string() + " set-up " + std::to_string(setUp));
            const std::string bytes = std::string(1, char(setUp)) + text;
            fuzzcheck::NcSetUp indexed(bytes, samples);
            fuzzcheck::NcSetUp walked(bytes, samples);
            walked.reader->WalkSearches = true;
            ExpectSearchesAgree(*indexed.reader);

            NcRunnerLimits limits;
            limits.MaxBlocks = fuzzcheck::kFuzzMaxBlocks;
            limits.MaxElements = fuzzcheck::kFuzzMaxBlocks;
            CDtbEngine a, b;
            const NcRunnerSummary ra = NcProgramRunner(*indexed.reader, limits).Run(a);
            const NcRunnerSummary rb = NcProgramRunner(*walked.reader, limits).Run(b);
            EXPECT_EQ(ra.Blocks, rb.Blocks);
            EXPECT_EQ(ra.End, rb.End);
            EXPECT_EQ(ra.LastLine, rb.LastLine);
            EXPECT_EQ(nctest::Dump(a), nctest::Dump(b));
        }
    }
}

}  // namespace
