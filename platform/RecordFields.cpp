// Escaping of record fields.
#include "platform/RecordFields.h"

namespace platform {

// The escaped text is never shorter than the input, and each tab or line end becomes two bytes.
std::string EscapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string UnescapeField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // A "\" with nothing after it is kept as it stands, so the loop never reads past the
        // field.
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        // Only "t" and "n" are mapped; any other byte after "\" stands for itself, so "\\" gives
        // "\" and "\x" gives "x".
        const char next = field[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    return out;
}

}  // namespace platform
