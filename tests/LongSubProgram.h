// The text of a sub-program file of a given size, for tests that fill a disk.
#pragma once

#include <cstddef>
#include <string>

namespace test {

// Lines "G01X<n>." (CR LF) until at least bytes, then "M99".
inline std::string LongSubProgram(size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) text += "G01X" + std::to_string(i) + ".\r\n";
    return text + "M99\r\n";
}

}  // namespace test
