// A program on a stick that is taken out and put back while it is open, for the saves that write
// only on the disk a program was read from. Under test::FoldersAreDisks each folder is a disk:
// the stick's folder moved away and an empty one left at its name is the mount point a stick
// leaves on the system disk.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "StickOut.h"
#include "app/core/AppMessages.h"

namespace test {

// The files of PROG.MPF calling PROG1..PROG<count>, each sub-program in its own file beside it;
// edited: as EditStickProgram leaves their text.
inline std::vector<std::pair<std::string, std::string>> StickProgram(int count,
                                                                     bool edited = false) {
    std::vector<std::pair<std::string, std::string>> files{{"PROG.MPF", ""}};
    std::string main = edited ? "O2\r\n" : "O1\r\n";
    for (int n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        main += "PROG" + number + "\r\n";
        files.push_back(
            {"PROG" + number + ".spf", "G01X" + number + (edited ? ".5" : ".") + "\r\nM99\r\n"});
    }
    files[0].second = main + "M30\r\n";
    return files;
}

// The edit of a StickProgram's merged text: another program number, each section's move half a
// unit on.
inline void EditStickProgram(std::vector<std::string>& lines) {
    for (std::string& line : lines) {
        if (line == "O1")
            line = "O2";
        else if (line.starts_with("G01X"))
            line += "5";
    }
}

// What a save into folder says while the disk its program was read from is not there (29160).
inline std::string ReadFromAnotherDisk(const std::filesystem::path& folder) {
    return FillMessage(AppMessage(kMsgReadFromAnotherDisk), {folder.string()});
}

}  // namespace test
