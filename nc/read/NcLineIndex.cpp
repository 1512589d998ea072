// The index of lines by letter and number, and the walks it answers for.
#include "nc/read/NcLineIndex.h"

#include <algorithm>

#include "platform/Numbers.h"

namespace {

// The number of a line from byte `from` on, as atoi reads it (0 when there is none).
long long LineNumber(std::string_view line, size_t from) {
    // The index and the walks pass 1 here, so the number is read right behind the letter; a line
    // that is the letter alone has no byte 1 and reads as number 0.
    return from < line.size() ? platform::ParseLeadingInt(line.substr(from)) : 0;
}

bool BeginsWith(std::string_view line, char letter) {
    return !line.empty() && line[0] == letter;
}

// strncmp(line, prefix, length) == 0, both texts ending where a C string would.
bool PrefixEquals(std::string_view line, std::string_view prefix, int length) {
    // Comparison stops after length bytes or where both texts end: prefix "U" with length 3
    // matches line "U" (byte 1 is '\0' in both) but not "U5" ('5' against '\0').
    for (int i = 0; i < length; ++i) {
        const size_t k = static_cast<size_t>(i);
        const char a = k < line.size() ? line[k] : '\0';
        const char b = k < prefix.size() ? prefix[k] : '\0';
        if (a != b) return false;
        if (a == '\0') return true;
    }
    // A length of 0, or length bytes all equal, counts as a match.
    return true;
}

// Walks from start in steps of step while inside [0, count); the first index for which
// match is true, else -1.
template <class Match>
int Walk(int count, int start, int step, Match match) {
    // With step 0 the loop would test start forever; an empty program has no line to test.
    if (count == 0 || step == 0) return -1;
    // The index is held wide so that adding step to a start near the int limit cannot overflow
    // before the range test ends the loop.
    for (long long i = start; i >= 0 && i < count; i += step) {
        if (match(static_cast<int>(i))) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

const NcLineIndex::Letter& NcLineIndex::Gathered(char letter) const {
    // Each letter is gathered once; later calls reuse the entry in letters_.
    for (const Letter& l : letters_)
        if (l.letter == letter) return l;
    Letter l;
    l.letter = letter;
    const std::vector<std::string>& lines = *lines_;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!BeginsWith(lines[i], letter)) continue;
        l.lines.push_back(static_cast<int>(i));
        // Pairs sort by number, then by line, so equal numbers keep line order and a binary search
        // on (value, start) lands on the nearest line on either side of start.
        l.byNumber.emplace_back(LineNumber(lines[i], 1), static_cast<int>(i));
    }
    std::sort(l.byNumber.begin(), l.byNumber.end());
    letters_.push_back(std::move(l));
    return letters_.back();
}

int NcLineIndex::Nearest(char letter, long long value, bool anyNumber, int start,
                         bool forward) const {
    // A start outside the lines ends the search before any letter is gathered.
    if (start < 0 || static_cast<size_t>(start) >= lines_->size()) return -1;
    const Letter& l = Gathered(letter);
    if (anyNumber) {
        if (forward) {
            const auto it = std::lower_bound(l.lines.begin(), l.lines.end(), start);
            return it == l.lines.end() ? -1 : *it;
        }
        // upper_bound gives the first line past start, so the one before it is the last line at or
        // before start.
        const auto it = std::upper_bound(l.lines.begin(), l.lines.end(), start);
        return it == l.lines.begin() ? -1 : *(it - 1);
    }
    const std::pair<long long, int> at(value, start);
    if (forward) {
        const auto it = std::lower_bound(l.byNumber.begin(), l.byNumber.end(), at);
        return it != l.byNumber.end() && it->first == value ? it->second : -1;
    }
    const auto it = std::upper_bound(l.byNumber.begin(), l.byNumber.end(), at);
    return it != l.byNumber.begin() && (it - 1)->first == value ? (it - 1)->second : -1;
}

int WalkAddressLine(const std::vector<std::string>& lines, char letter, int value, int start,
                    int step) {
    return Walk(static_cast<int>(lines.size()), start, step, [&](int i) {
        return BeginsWith(lines[i], letter) && (value == -1 || LineNumber(lines[i], 1) == value);
    });
}

int WalkProgramLine(const std::vector<std::string>& lines, char programLetter, int programNo,
                    int seqNo, int fromLine) {
    const int count = static_cast<int>(lines.size());
    int found = -1;
    if (programNo == -1) {
        // A start past the end walks back from the last line.
        for (int i = std::min(fromLine, count - 1); i >= 0; --i) {
            if (BeginsWith(lines[i], programLetter)) {
                found = i;
                break;
            }
        }
    } else {
        for (int i = 0; i < count; ++i) {
            if (BeginsWith(lines[i], programLetter) && LineNumber(lines[i], 1) == programNo) {
                found = i;
                break;
            }
        }
    }
    if (found == -1 || seqNo == -1) return found;
    // The N search begins at the program line itself and may run on into later programs up to the
    // last line.
    for (int i = found; i < count; ++i) {
        if (BeginsWith(lines[i], 'N') && LineNumber(lines[i], 1) == seqNo) return i;
    }
    return -1;
}

int WalkPrefixLine(const std::vector<std::string>& lines, std::string_view prefix, int length,
                   int value, int start, int step) {
    // This check comes before length is cast to size_t.
    if (length < 0) return -1;
    return Walk(static_cast<int>(lines.size()), start, step, [&](int i) {
        return PrefixEquals(lines[i], prefix, length) &&
               (value == -1 || LineNumber(lines[i], static_cast<size_t>(length)) == value);
    });
}
