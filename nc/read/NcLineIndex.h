// NcLineIndex: where the lines of a program that begin with a letter lie, by the number behind
// the letter, so that the reader finds program, sequence and pattern lines without a walk; and
// the walks themselves, which give the answers the index must give.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A line "carries" letter and number when its first byte is letter and the number read from its
// second byte on (platform::ParseLeadingInt, 0 when there is none) is that number.
class NcLineIndex {
public:
    // The lines must stay alive and unchanged while the index is used (NcProgramLines drops its
    // index at every change). Nothing is read here: each letter's lines are gathered the first
    // time that letter is asked for.
    explicit NcLineIndex(const std::vector<std::string>& lines) : lines_(&lines) {}

    // The nearest line from start on (forward) or back from start (backward), start included,
    // that carries letter and value, or that begins with letter whatever its number when
    // anyNumber is set. -1 when there is none or start lies outside the lines. The answer of
    // WalkAddressLine with step +1 or -1, in logarithmic time.
    int Nearest(char letter, long long value, bool anyNumber, int start, bool forward) const;

private:
    struct Letter {
        char letter = 0;
        std::vector<int> lines;                           // in line order
        std::vector<std::pair<long long, int>> byNumber;  // (number, line), sorted
    };
    const Letter& Gathered(char letter) const;

    const std::vector<std::string>* lines_;
    // The letters asked for so far: a reading run asks for a few (the program letter, N, U, V).
    mutable std::vector<Letter> letters_;
};

// The searches as walks over the lines. The index answers for them; the set-up steps that
// change the lines between two searches, and steps other than +1 and -1, use them directly.

// From start in steps of step while inside the lines: the first line that begins with letter
// and whose number is value (any number when value is -1). -1 when none, for step 0 and for
// no lines.
int WalkAddressLine(const std::vector<std::string>& lines, char letter, int value, int start,
                    int step);

// The program line: the first line from the top that begins with programLetter and carries
// programNo, or, for programNo -1, the nearest line back from fromLine (the last line when
// fromLine lies past the end) that begins with programLetter. With seqNo not -1 the result is
// the first line from there on that begins with 'N' and carries seqNo. -1 when none.
int WalkProgramLine(const std::vector<std::string>& lines, char programLetter, int programNo,
                    int seqNo, int fromLine);

// As WalkAddressLine, for lines whose first length bytes equal prefix (strncmp: both end where a
// C string would) and whose number from byte length on is value (any when -1). -1 for a
// negative length.
int WalkPrefixLine(const std::vector<std::string>& lines, std::string_view prefix, int length,
                   int value, int start, int step);
