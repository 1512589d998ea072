// The reader's line searches: program and sequence lines, address and prefix lines. Calls and
// pattern recalls search for every block that makes them: the searches go through the index of
// the lines (built once per reading run), not along the lines.
#include <algorithm>

#include "nc/machine/CNcReadInfo.h"
#include "nc/read/CNcRead.h"

namespace {

char ProgramLetter(const CNcReadInfo* settings) {
    return settings && settings->CodeLetter[0] != '\0' ? settings->CodeLetter[0] : 'O';
}

}  // namespace

int CNcRead::FindProgramLine(int programNo, int seqNo, int fromLine) const {
    const char letter = ProgramLetter(Settings);
    if (WalkSearches) return WalkProgramLine(Lines, letter, programNo, seqNo, fromLine);
    const NcLineIndex& index = Lines.Index();
    const int count = static_cast<int>(Lines.size());
    const int found = programNo == -1
                          ? index.Nearest(letter, 0, true, std::min(fromLine, count - 1), false)
                          : index.Nearest(letter, programNo, false, 0, true);
    if (found == -1 || seqNo == -1) return found;
    return index.Nearest('N', seqNo, false, found, true);
}

int CNcRead::FindAddressLine(char letter, int value, int startLine, int step) const {
    if (WalkSearches || (step != 1 && step != -1))
        return WalkAddressLine(Lines, letter, value, startLine, step);
    return Lines.Index().Nearest(letter, value, value == -1, startLine, step == 1);
}

int CNcRead::FindPrefixLine(std::string_view prefix, int length, int value, int startLine,
                            int step) const {
    return WalkPrefixLine(Lines, prefix, length, value, startLine, step);
}
