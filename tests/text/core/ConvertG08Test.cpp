// The G12-to-G08 conversion: holes of our own, one per rule and mend, the parameters'
// validation and their stored keys.
#include "text/core/ConvertG08.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "FakeOpsHost.h"
#include "TempDir.h"
#include "kernel/geom/CVectoMatrix.h"
#include "nc/read/CNcRead.h"
#include "platform/Cp932.h"
#include "platform/Profile.h"

namespace {

using Lines = std::vector<std::string>;

// A hole of diameter 20 about (50, 50): positioned at (30, 50), approached to (40, 50).
Lines Hole() {
    return {"O1000",       "G90",           "G00X30.Y50.", "W5", "G01X40.Y50.",
            "G12X60.Y50.", "G12.1X50.Y60.", "G12.2",       "W0", "M30"};
}
// Its conversion with the default parameters.
Lines Converted() {
    // The approach, G12, G12.1 and G12.2 lines (indices 4 to 7) give way to one G08 line, so ten
    // lines become seven. The positioning line moves to the centre and gains Z0.
    return {"O1000", "G90", "G00X50.Y50.Z0.", "W5", "G08D20.K0.5", "W0", "M30"};
}

// converted and failed are the counts the conversion is expected to return for the case.
struct Case {
    const char* name;
    Lines lines;
    ConvG08Params params;
    Lines result;
    int converted, failed;
};

// Starts from the default parameters and applies one change, so each table row states only what
// differs from the defaults.
ConvG08Params With(void (*change)(ConvG08Params&)) {
    ConvG08Params p;
    change(p);
    return p;
}

// Takes the lines by value, so the base program stays as it was; at is 0-based.
Lines Edit(Lines lines, size_t at, const char* text) {
    lines[at] = text;
    return lines;
}
// Inserts more before index at; at equal to the size appends.
Lines Insert(Lines lines, size_t at, std::vector<std::string> more) {
    lines.insert(lines.begin() + long(at), more.begin(), more.end());
    return lines;
}

// Rows that leave the text alone differ in their counts. A hole above ConvertDia is neither
// converted nor failed, while a hole the rules cannot read counts as failed. In "three decimals",
// the points (2.5, 50), (22.5, 50) and (12.5, 60) put the centre at (12.5, 50) with radius 10.
const Case kCases[] = {
    {"a hole", Hole(), {}, Converted(), 1, 0},
    {"larger than ConvertDia", Hole(), With([](ConvG08Params& p) { p.ConvertDia = 19.9; }), Hole(),
     0, 0},
    {"ConvertDia 0 converts all", Hole(), With([](ConvG08Params& p) { p.ConvertDia = 0; }),
     Converted(), 1, 0},
    {"ConvertDia at the diameter", Hole(), With([](ConvG08Params& p) { p.ConvertDia = 20; }),
     Converted(), 1, 0},
    {"ApproachLen 0", Hole(), With([](ConvG08Params& p) { p.ApproachLen = 0; }),
     Edit(Converted(), 4, "G08D20."), 1, 0},
    {"no decimals", Hole(), With([](ConvG08Params& p) { p.DecimalDigit = 0; }),
     Edit(Converted(), 4, "G08D20.K0."), 1, 0},
    {"three decimals and a half centre",
     Edit(Edit(Edit(Hole(), 4, "G01X2.5Y50."), 5, "G12X22.5Y50."), 6, "G12.1X12.5Y60."),
     With([](ConvG08Params& p) { p.DecimalDigit = 3; }),
     Edit(Edit(Converted(), 2, "G00X12.5Y50.Z0."), 4, "G08D20.K0.5"), 1, 0},
    {"other words and a comment with X, Y and Z kept",
     Edit(Hole(), 2, "G00X30.Y50.M103(X1 Y2 Z3)"),
     {},
     Edit(Converted(), 2, "G00X50.Y50.Z0.M103(X1 Y2 Z3)"),
     1,
     0},
    // Lines are classified by their beginning: "N10G00" is no positioning line.
    {"numbered positioning block",
     Edit(Hole(), 2, "N10G00X30.Y50."),
     {},
     Edit(Hole(), 2, "N10G00X30.Y50."),
     0,
     1},
    {"W class 3", Edit(Hole(), 3, "W5(CUT)"), With([](ConvG08Params& p) { p.UpdateWCheck = 1; }),
     Edit(Converted(), 3, "W3(CUT)"), 1, 0},
    {"W class 2", Hole(), With([](ConvG08Params& p) {
         // With WDia2 raised to 20, the diameter of 20 falls into the second class, so W5 becomes
         // WNo2, 7.
         p.UpdateWCheck = 1;
         p.WDia2 = 20;
         p.WNo2 = 7;
     }),
     Edit(Converted(), 3, "W7"), 1, 0},
    {"W class unchanged", Hole(), With([](ConvG08Params& p) {
         // WNo3 equal to the existing W5 makes the updated W line the same text as before.
         p.UpdateWCheck = 1;
         p.WNo3 = 5;
     }),
     Converted(), 1, 0},
    // A G01 between G12.1 and G12.2: the marked lines go from the bottom up, W0 stays.
    {"G01 before G12.2", Insert(Hole(), 7, {"G01X50.Y60."}), {}, Converted(), 1, 0},
    // A G01 after G12.2 (before W0) is the usual place of line A2: it goes too.
    {"G01 after G12.2", Insert(Hole(), 8, {"G01X51.Y60."}), {}, Converted(), 1, 0},
    {"points on one line",
     Edit(Hole(), 6, "G12.1X50.Y50."),
     {},
     Edit(Hole(), 6, "G12.1X50.Y50."),
     0,
     1},
    {"no positioning line",
     {"O1000", "W5", "G12X60.Y50.", "G12.1X50.Y60.", "G12.2", "W0"},
     {},
     {"O1000", "W5", "G12X60.Y50.", "G12.1X50.Y60.", "G12.2", "W0"},
     0,
     1},
    {"incremental positioning", Edit(Hole(), 1, "G91"), {}, Edit(Hole(), 1, "G91"), 0, 1},
    {"head angle changes",
     Edit(Hole(), 4, "G01X40.Y50.A5."),
     {},
     Edit(Hole(), 4, "G01X40.Y50.A5."),
     0,
     0},
    {"head angle as the positioning block's",
     Edit(Edit(Hole(), 2, "G00X30.Y50.A5."), 4, "G01X40.Y50.A5."),
     {},
     Edit(Converted(), 2, "G00X50.Y50.Z0.A5."),
     1,
     0},
    {"W line too far after the positioning",
     Insert(Hole(), 3, {"M103", "M104", "M105"}),
     {},
     Insert(Hole(), 3, {"M103", "M104", "M105"}),
     0,
     1},
    {"G12 too far after the W line",
     Insert(Hole(), 5, {"M1", "M2", "M3", "M4"}),
     {},
     Insert(Hole(), 5, {"M1", "M2", "M3", "M4"}),
     0,
     1},
    {"W0 too far after G12.2",
     Insert(Hole(), 8, {"M1", "M2", "M3", "M4", "M5"}),
     {},
     Insert(Hole(), 8, {"M1", "M2", "M3", "M4", "M5"}),
     0,
     1},
    {"outside the line range", Hole(), With([](ConvG08Params& p) {
         p.SpecifyRow = 1;
         p.StartRow = 7;
         p.EndRow = 10;
     }),
     Hole(), 0, 0},
    {"inside the line range", Hole(), With([](ConvG08Params& p) {
         // The range is checked against the G12 line only: 6 to 6 is enough to take the whole hole
         // in.
         p.SpecifyRow = 1;
         p.StartRow = 6;
         p.EndRow = 6;
     }),
     Converted(), 1, 0},
};

// Each case gets a fresh host, so no machine state carries over between cases.
TEST(ConvertG08, Holes) {
    for (const Case& c : kCases) {
        FakeOpsHost host;
        Lines lines = c.lines;
        const G08Counts n = ConvertG08Lines(lines, c.params, host.machine, nullptr, nullptr);
        EXPECT_EQ(lines, c.result) << c.name;
        EXPECT_EQ(n.Converted, c.converted) << c.name;
        EXPECT_EQ(n.Failed, c.failed) << c.name;
    }
}

// The second of two holes is found at its place after the first lost its lines; the range
// names lines as they were before any removal.
TEST(ConvertG08, TwoHolesAndARange) {
    // The first hole without its M30, then the second hole from its positioning line on. That is
    // 17 lines, with the second hole's G12 at index 12.
    Lines two = Hole();
    two.pop_back();
    Lines second = Hole();
    two.insert(two.end(), second.begin() + 2, second.end());
    FakeOpsHost host;
    Lines lines = two;
    EXPECT_EQ(ConvertG08Lines(lines, {}, host.machine, nullptr, nullptr).Converted, 2);
    EXPECT_EQ(lines, (Lines{"O1000", "G90", "G00X50.Y50.Z0.", "W5", "G08D20.K0.5", "W0",
                            "G00X50.Y50.Z0.", "W5", "G08D20.K0.5", "W0", "M30"}));
    ConvG08Params p;
    p.SpecifyRow = 1;
    p.StartRow = 13;  // the second hole's G12 line, 1-based
    p.EndRow = 13;
    lines = two;
    EXPECT_EQ(ConvertG08Lines(lines, p, host.machine, nullptr, nullptr).Converted, 1);
    EXPECT_EQ(lines[5], "G12X60.Y50.");
    EXPECT_EQ(lines[11], "G08D20.K0.5");
}

// The reader of the head test works on a copy: the shared G92 base stays.
TEST(ConvertG08, SharedSettingsUntouched) {
    // A nonzero base that the conversion's reading must leave as it found it.
    FakeOpsHost host;
    host.machine.G92BaseInit = CxyzData(7, 8, 9);
    Lines lines = Hole();
    ConvertG08Lines(lines, {}, host.machine, nullptr, nullptr);
    EXPECT_EQ(host.machine.G92BaseInit.x, 7);
    EXPECT_EQ(host.machine.G92BaseInit.z, 9);
}

// The appended hole has no G12.1, so it fails. The first hole converts, taking 15 lines to 12. The
// failure message comes before the success message.
TEST(ConvertG08, DocumentAndMessages) {
    FakeOpsHost host;
    host.lines = Insert(Hole(), 10, {"G00X0.", "W5", "G12X1.", "G12.2", "W0"});
    ConvertG08(host, {});
    EXPECT_EQ(host.changes, 1);
    EXPECT_EQ(host.lines.size(), 12u);
    ASSERT_EQ(host.prompt.asked.size(), 2u);
    EXPECT_EQ(host.prompt.asked[0].text, "1 holes weren't able to be converted.\nCheck NC code");
    EXPECT_EQ(host.prompt.asked[1].text, "1 holes were converted successfully");

    // Nothing converted: the document is not touched.
    FakeOpsHost none;
    // A ConvertDia of 5 is below the hole's diameter of 20, so nothing converts and only the zero
    // count is reported.
    none.lines = Hole();
    ConvG08Params p;
    p.ConvertDia = 5;
    ConvertG08(none, p);
    EXPECT_EQ(none.changes, 0);
    EXPECT_EQ(none.lines, Hole());
    ASSERT_EQ(none.prompt.asked.size(), 1u);
    EXPECT_EQ(none.prompt.asked[0].text, "0 holes were converted successfully");

    // While a trace is active, the conversion neither changes the lines nor reports anything.
    FakeOpsHost tracing;
    tracing.lines = Hole();
    tracing.traceActive = 1;
    ConvertG08(tracing, {});
    EXPECT_TRUE(tracing.prompt.asked.empty());
    EXPECT_EQ(tracing.lines, Hole());
}

// Validate takes the program's line count (10 here), which caps EndRow, and rewrites each text
// into range. Each lower bound is the previous class's diameter plus 0.001, and each class
// diameter is raised to at least its lower bound: 20.000, then 20.001, then 20.002. W numbers end
// within -10 to 10, and a text that is not a number becomes 0.
TEST(ConvG08Texts, Validation) {
    ConvG08Texts t;
    t.ConvertDia = "-5";
    t.ApproachLen = "100";
    t.DecimalDigit = "70000";
    t.StartRow = "0";
    t.EndRow = "20";
    t.WDia1 = "20";
    t.WDia2 = "10";
    t.WNo1 = "15";
    t.WNo2 = "-11";
    t.WNo3 = "x";
    t.Validate(10);
    EXPECT_EQ(t.ConvertDia, "0.000");
    EXPECT_EQ(t.ApproachLen, "99.000");
    EXPECT_EQ(t.DecimalDigit, "9");  // 70000 is 4464 in 16 bits
    EXPECT_EQ(t.StartRow, "1");
    EXPECT_EQ(t.EndRow, "10");
    EXPECT_EQ(t.Lower1, "0.000");
    EXPECT_EQ(t.WDia1, "20.000");
    EXPECT_EQ(t.Lower2, "20.001");
    EXPECT_EQ(t.WDia2, "20.001");
    EXPECT_EQ(t.Lower3, "20.002");
    EXPECT_EQ(t.WNo1, "10");
    EXPECT_EQ(t.WNo2, "-10");
    EXPECT_EQ(t.WNo3, "0");

    // Case 1: an end row before the start row is raised to the start (3 becomes 8), and 1.0005 is
    // raised to Lower2, 1.001. Case 2: the diameters stop at 9999.000, and Lower3 stops there too.
    // Case 3: the text "19.999." reads as 19.999.
    const struct {
        const char *dia, *digits, *start, *end, *w1, *w2;
        const char *outDia, *outDigits, *outStart, *outEnd, *outW2, *outLower3;
    } cases[] = {
        {"0.0005", "-3", "8", "3", "1", "1.0005", "0.000", "0", "8", "8", "1.001", "1.002"},
        {"12345", "3", "2", "4", "9999", "9999", "9999.000", "3", "2", "4", "9999.000", "9999.000"},
        {"50.", "2", "1", "10", "9.999", "19.999.", "50.000", "2", "1", "10", "19.999", "20.000"},
    };
    // ApproachLen is fixed here because these cases do not check it.
    for (const auto& c : cases) {
        ConvG08Texts v;
        v.ConvertDia = c.dia;
        v.ApproachLen = ".5";
        v.DecimalDigit = c.digits;
        v.StartRow = c.start;
        v.EndRow = c.end;
        v.WDia1 = c.w1;
        v.WDia2 = c.w2;
        v.Validate(10);
        EXPECT_EQ(v.ConvertDia, c.outDia) << c.dia;
        EXPECT_EQ(v.DecimalDigit, c.outDigits) << c.digits;
        EXPECT_EQ(v.StartRow, c.outStart);
        EXPECT_EQ(v.EndRow, c.outEnd);
        EXPECT_EQ(v.WDia2, c.outW2) << c.w2;
        EXPECT_EQ(v.Lower3, c.outLower3) << c.w2;
    }
}

// From a file that does not exist, Load gives the default texts as stored, including "19.999.".
// EndRow comes out as "1" for 0 lines and "40" for 40 lines.
TEST(ConvG08Texts, StoredKeys) {
    test::TempDir dir;
    const auto ini = dir.path() / "MV_System.ini";
    ConvG08Texts t = ConvG08Texts::Load(ini, 0);
    EXPECT_EQ(t.ConvertDia, "50.");
    EXPECT_EQ(t.ApproachLen, ".5");
    EXPECT_EQ(t.DecimalDigit, "2");
    EXPECT_EQ(t.WDia1, "9.999");
    EXPECT_EQ(t.WDia2, "19.999.");
    EXPECT_EQ(t.WNo3, "3");
    EXPECT_EQ(t.StartRow, "1");
    EXPECT_EQ(t.EndRow, "1");
    // Params parses the texts, so they are validated first.
    t.Validate(1);
    const ConvG08Params p = t.Params();
    EXPECT_EQ(p.ConvertDia, 50.0);
    EXPECT_EQ(p.ApproachLen, 0.5);
    EXPECT_EQ(p.WDia2, 19.999);
    t.UpdateWCheck = 1;
    ASSERT_TRUE(t.Save(ini));
    EXPECT_EQ(platform::GetProfileString("Convert_G08", "ConvertDia", "", ini), "50.000");
    EXPECT_EQ(platform::GetProfileString("Convert_G08", "UpdateWCheck", "", ini), "1");
    EXPECT_EQ(platform::GetProfileString("Convert_G08", "WDia2", "", ini), "19.999");
    EXPECT_EQ(platform::GetProfileString("Convert_G08", "StartRow", "<none>", ini), "<none>");
    const ConvG08Texts back = ConvG08Texts::Load(ini, 40);
    EXPECT_EQ(back.UpdateWCheck, 1);
    EXPECT_EQ(back.WDia2, "19.999");
    EXPECT_EQ(back.EndRow, "40");
}

// --- the new text built in one pass, against the conversion that erased each hole in place ------

// The conversion as it was when every converted hole erased its lines from the whole text, with
// the searches of its reader walking the lines: the reference of the conversion's results.
namespace inplace {

// Scans the text before the first '(' for "G9" followed by exactly one digit. G90 gives 0 and G91
// gives 1, and the last such word on the line wins. "G900" is skipped, and "G92" leaves the mode
// as it was.
int DistanceMode(const std::string& line, int mode) {
    const size_t end = platform::FindFirstSingle(line, '(');
    const std::string_view text = std::string_view(line).substr(0, end);
    for (size_t at = text.find("G9"); at != std::string_view::npos; at = text.find("G9", at + 1)) {
        if (at + 2 >= text.size()) break;
        const char c = text[at + 2];
        const bool more = at + 3 < text.size() && text[at + 3] >= '0' && text[at + 3] <= '9';
        if (more) continue;
        if (c == '0') mode = 0;
        if (c == '1') mode = 1;
    }
    return mode;
}

// Reads the program through CNcRead for the head-angle check and the circle points. It snapshots
// the state after set-up so each check starts over.
class HoleReader {
public:
    HoleReader(const std::vector<std::string>& lines, const CNcReadInfo& machine)
        : settings_(machine) {
        // The reader works on its own copy of the machine settings, so zeroing the base here
        // leaves the caller's settings alone.
        settings_.G92BaseInit = CxyzData(0.0, 0.0, 0.0);
        reader_.WalkSearches = true;
        reader_.SetProgram(lines, &settings_, nullptr, 1);
        fresh_ = reader_.State;
    }
    // Reads blocks from up to (not including) to, with indices into the lines as they were when
    // the reader was made. The first block's A and C are the reference. A later block giving an A
    // or C 0.001 or more away from it fails the check, as does any index out of range. The state
    // left behind holds the circle points used next.
    bool HeadKept(int from, int to) {
        reader_.State = fresh_;
        reader_.PercentCount = 0;
        double refA = kNcAbsent, refC = kNcAbsent;
        for (int line = from; line < to; ++line) {
            if (line < 0 || size_t(line) >= reader_.Lines.size()) return false;
            (void)reader_.ReadBlock(nullptr, line, nullptr, nullptr, nullptr, nullptr, nullptr);
            const NcBlockWords& w = reader_.Block;
            if (line == from) {
                refA = w.A;
                refC = w.C;
                continue;
            }
            if (IsGiven(w.A) && std::fabs(w.A - refA) >= 0.001) return false;
            if (IsGiven(w.C) && std::fabs(w.C - refC) >= 0.001) return false;
        }
        return true;
    }
    const CNcReadState& State() const { return reader_.State; }

private:
    CNcReadInfo settings_;
    CNcRead reader_;
    CNcReadState fresh_;
};

Vec3 V(const CxyzData& p) {
    return {p.x, p.y, p.z};
}

// rfind from position 0 can match only at the start, so this is a prefix test.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Walks the lines, marking the parts of a hole: P positioning, Wl W line, G, G1 and G2 the G12,
// G12.1 and G12.2 lines, A1 and A2 G01 lines, and W0. removed counts the lines already erased, so
// i + removed is a line's index in the text as first given.
G08Counts Convert(std::vector<std::string>& lines, const ConvG08Params& p,
                  const CNcReadInfo& machine) {
    G08Counts counts;
    HoleReader reader(lines, machine);
    G08HoleMarkers m;
    bool skip = false;
    int removed = 0;
    int mode = 0;
    int positionMode = 0;
    for (int i = 0; i < int(lines.size()); ++i) {
        const std::string& line = lines[size_t(i)];
        mode = DistanceMode(line, mode);
        // "W0" is tested before "W", and "G12.1"/"G12.2" before "G12", because the shorter
        // prefixes match the longer ones too.
        if (StartsWith(line, "W0")) {
            m.W0 = i;
            if (m.G1 < 0) m.Wl = -1;
        } else if (StartsWith(line, "W")) {
            m.Wl = i;
            m.G = m.G1 = m.G2 = m.A1 = m.A2 = -1;
        } else if (StartsWith(line, "G00") || StartsWith(line, "G01")) {
            // A G00 or G01 before any W line is the positioning, and the distance mode is taken
            // from it. After the W line, a G01 is the approach, A1 before the G12.1 line or A2
            // after it.
            if (m.Wl < 0) {
                m.P = i;
                positionMode = mode;
            } else if (StartsWith(line, "G01")) {
                (m.G1 < 0 ? m.A1 : m.A2) = i;
            }
        } else if (StartsWith(line, "G12.1")) {
            m.G1 = i;
        } else if (StartsWith(line, "G12.2")) {
            m.G2 = i;
            if (!skip) ++counts.Failed;
            m.W0 = -1;
        } else if (StartsWith(line, "G12")) {
            // The range is checked against the G12 line's original index. With StartRow 7 and the
            // G12 at original index 5, 5 < 6 skips the hole.
            skip = false;
            const int original = i + removed;
            if (p.SpecifyRow == 1 && (original < p.StartRow - 1 || original > p.EndRow - 1)) {
                skip = true;
                m = {};
                continue;
            }
            m.G = i;
        }
        // More than five lines after G12.2 without a W0 abandons the hole. Its advance failure
        // stays counted.
        if (m.G2 >= 0 && i - m.G2 > 5) {
            m = {};
            continue;
        }
        if (m.G < 0 || m.G1 < 0 || m.G2 < 0 || m.W0 < 0) continue;
        if (m.P < 0 || m.Wl < 0 || m.G - m.Wl > 5 || m.Wl - m.P > 3 || m.W0 - m.G2 > 5) {
            m = {};
            continue;
        }
        --counts.Failed;
        const G08HoleMarkers hole = m;
        m = {};
        // A positioning given under G91 fails the hole.
        if (positionMode == 1) {
            ++counts.Failed;
            continue;
        }
        // A head angle that changes drops the hole without counting it either way.
        if (!reader.HeadKept(hole.P + removed, hole.G2 + removed)) continue;
        const CNcReadState& st = reader.State();
        Vec3 centre{};
        // Three points on one line have no centre, so the hole fails.
        if (CVectoMatrix::CircleCenter3P(V(st.CirclePoint1), V(st.CirclePoint2), V(st.CirclePoint3),
                                         centre) != 0) {
            ++counts.Failed;
            continue;
        }
        Vec3 unit{};
        double r = 0.0;
        (void)CVectoMatrix::UnitVector(centre, V(st.CirclePoint1), unit, r);
        // A ConvertDia below 0.001 means no limit. The 1e-8 lets a diameter equal to the limit
        // convert.
        if (p.ConvertDia >= 0.001 && 2.0 * r > p.ConvertDia + 1e-8) continue;
        // Returns how many lines the rewrite removed. Stepping i back by that many makes the loop
        // go on at the line after the new block.
        const int gone =
            FormatConvertedBlock(lines, hole, CxyzData(centre[0], centre[1], centre[2]), r, p);
        i -= gone;
        removed += gone;
        ++counts.Converted;
    }
    return counts;
}

}  // namespace inplace

// Converts lines both ways with p: the same lines and counts. Returns the counts.
G08Counts ExpectAsInPlace(const Lines& program, const ConvG08Params& p, const std::string& what) {
    // Runs the reference and the conversion under test on separate copies of the same program.
    FakeOpsHost host;
    Lines expected = program;
    const G08Counts before = inplace::Convert(expected, p, host.machine);
    Lines lines = program;
    const G08Counts now = ConvertG08Lines(lines, p, host.machine, nullptr, nullptr);
    EXPECT_EQ(lines, expected) << what;
    EXPECT_EQ(now.Converted, before.Converted) << what;
    EXPECT_EQ(now.Failed, before.Failed) << what;
    return now;
}

// Three decimals, so 2.5 becomes "2.500".
std::string F(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// A hole of radius r about (x, y) in the shape the rules look for, with what the options add:
// an approach line after the W line, a G01 line after the G12.1 line (before or after the
// G12.2 line), other blocks in between.
Lines MakeHole(double x, double y, double r, const std::string& w, bool approach, int after,
               const std::string& between) {
    // The positioning is at x - 2r and the approach at x - r/2. The G12 point is (x + r, y) and
    // the G12.1 point is (x, y + r). For (50, 50, 10), that gives G00X30.000Y50.000,
    // G12X60.000Y50.000 and G12.1X50.000Y60.000. after is 1 for a G01 before G12.2, 2 for one
    // after it, and anything else for none.
    Lines h = {"G00X" + F(x - 2 * r) + "Y" + F(y), w};
    if (approach) h.push_back("G01X" + F(x - r / 2) + "Y" + F(y));
    if (!between.empty()) h.push_back(between);
    h.push_back("G12X" + F(x + r) + "Y" + F(y));
    h.push_back("G12.1X" + F(x) + "Y" + F(y + r));
    if (after == 1) h.push_back("G01X" + F(x) + "Y" + F(y));
    h.push_back("G12.2");
    if (after == 2) h.push_back("G01X" + F(x) + "Y" + F(y));
    h.push_back("W0");
    return h;
}

// The parameters the programs are converted with.
std::vector<ConvG08Params> ParamSets(int lineCount) {
    // Set 0 keeps the defaults. Set 3's range covers the middle third of the lines and set 5's
    // covers all of them; lineCount / 3 uses integer division.
    std::vector<ConvG08Params> sets(6);
    sets[1].ConvertDia = 0;
    sets[1].UpdateWCheck = 1;
    sets[2].ConvertDia = 5;
    sets[2].DecimalDigit = 0;
    sets[2].ApproachLen = 0;
    sets[3].SpecifyRow = 1;
    sets[3].StartRow = lineCount / 3;
    sets[3].EndRow = 2 * lineCount / 3;
    sets[4].DecimalDigit = 3;
    sets[4].UpdateWCheck = 1;
    sets[4].WDia1 = 4;
    sets[4].WDia2 = 8;
    sets[5].SpecifyRow = 1;
    sets[5].StartRow = 1;
    sets[5].EndRow = lineCount;
    return sets;
}

TEST(ConvertG08OnePass, TableOfProgramsAsInPlace) {
    // Blocks that are not holes, mixed in before holes.
    const Lines definition = {"U5", "G01X1.Y1.", "V5"};
    const Lines passOver = {"U95", "G01X1.Y1.", "V95"};
    auto join = [](std::initializer_list<Lines> parts) {
        Lines all = {"O1000", "G90"};
        for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
        all.push_back("M30");
        return all;
    };
    // Each of the holes that cannot be converted breaks one rule. noG121 never completes. farApart
    // puts the G12 six lines after the W line. turning changes the A angle. inLine has three
    // points on one line. incremental positions under G91.
    const Lines plain = MakeHole(50, 50, 10, "W5", false, 0, "");
    const Lines approached = MakeHole(80, 50, 3, "W5", true, 2, "");
    const Lines early = MakeHole(20, 20, 6, "W1(CUT)", true, 1, "");
    const Lines noG121 = {"G00X0.Y0.", "W5", "G12X1.Y0.", "G12.2", "W0"};
    const Lines farApart = {"G00X0.Y0.", "W5",        "M100",        "M101",  "M102",
                            "M103",      "G12X5.Y0.", "G12.1X0.Y5.", "G12.2", "W0"};
    const Lines turning = {"G00X0.Y0.A10.", "W5", "G01X1.Y0.A20.", "G12X5.Y0.", "G12.1X0.Y5.",
                           "G12.2",         "W0"};
    const Lines inLine = {"G00X0.Y0.", "W5", "G12X5.Y0.", "G12.1X10.Y0.", "G12.2", "W0"};
    const Lines incremental = {"G91",         "G00X1.Y1.", "W5", "G12X5.Y0.",
                               "G12.1X0.Y5.", "G12.2",     "W0", "G90"};
    const Lines recalled = MakeHole(30, 70, 4, "W95", true, 2, "");
    const Lines others = MakeHole(60, 10, 2, "W5", false, 0, "M100(OTHER X1.Y2.)");
    const std::vector<std::pair<const char*, Lines>> programs = {
        {"holes", join({plain, approached, early})},
        {"holes that cannot be converted", join({noG121, plain, farApart, turning, inLine})},
        {"incremental positioning", join({incremental, approached})},
        {"W lines defined", join({definition, plain, approached, recalled})},
        {"W lines recalling a passed-over pattern", join({passOver, recalled, plain, recalled})},
        {"other blocks between holes", join({plain, {"G04P1", "(X)"}, others, {"M100"}, early})},
        {"no holes", join({{"G01X1.Y1.", "W5", "G01X2.Y2.", "W0"}})},
    };
    // The totals are lower bounds, so the table must exercise both outcomes rather than pass on
    // programs that do nothing.
    G08Counts all;
    for (const auto& [what, program] : programs) {
        for (const ConvG08Params& p : ParamSets(int(program.size()))) {
            const G08Counts n = ExpectAsInPlace(program, p, what);
            all.Converted += n.Converted;
            all.Failed += n.Failed;
        }
    }
    EXPECT_GT(all.Converted, 40);
    EXPECT_GT(all.Failed, 10);
}

// Generated programs: holes of every kind above and other blocks, in random order and shape.
TEST(ConvertG08OnePass, GeneratedProgramsAsInPlace) {
    // A fixed seed makes every run generate the same programs.
    std::mt19937 random(20240611);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const char* kOthers[] = {"M100",  "G04P1",    "(COMMENT X1.Y2.)",
                             "G91",   "G90",      "G01X3.Y4.",
                             "U5",    "V5",       "U95",
                             "V95",   "W5",       "W0",
                             "G12.2", "G12X1.Y1."};
    const char* kW[] = {"W5", "W1", "W95", "W7(CUT)", "W0"};
    G08Counts all;
    for (int program = 0; program < 100; ++program) {
        Lines lines = {"O1000", "G90"};
        // Each program has 5 to 34 parts, about a quarter of them single other blocks.
        const int parts = 5 + pick(30);
        for (int k = 0; k < parts; ++k) {
            if (pick(4) == 0) {
                lines.push_back(kOthers[pick(int(std::size(kOthers)))]);
                continue;
            }
            Lines hole = MakeHole(10.0 + pick(200), 10.0 + pick(200), 0.5 + pick(12),
                                  kW[pick(int(std::size(kW)))], pick(2) == 1, pick(3),
                                  pick(5) == 0 ? kOthers[pick(int(std::size(kOthers)))] : "");
            // About one hole in eight loses a random line, and one in ten gets an A word on its
            // positioning line, to give broken holes.
            if (pick(8) == 0) hole.erase(hole.begin() + pick(int(hole.size())));
            if (pick(10) == 0) hole[0] += "A" + std::to_string(pick(3)) + ".";
            lines.insert(lines.end(), hole.begin(), hole.end());
        }
        lines.push_back("M30");
        // The parameter sets use the final line count, M30 included.
        for (const ConvG08Params& p : ParamSets(int(lines.size()))) {
            const G08Counts n = ExpectAsInPlace(lines, p, "program " + std::to_string(program));
            all.Converted += n.Converted;
            all.Failed += n.Failed;
        }
    }
    // Lower bounds on the totals over all 100 programs and six parameter sets.
    EXPECT_GT(all.Converted, 1000);
    EXPECT_GT(all.Failed, 1000);
}

}  // namespace
