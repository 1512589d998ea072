// A program on a stick that is taken out and put back while it is open, for the saves that write
// only on the disk a program was read from. Under test::FoldersAreDisks each folder is a disk:
// the stick's folder moved away and an empty one left at its name is the mount point a stick
// leaves on the system disk.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

// Where the stick's folder goes while it is out.
inline std::filesystem::path OutOfItsPlace(const std::filesystem::path& folder) {
    return folder.string() + ".out";
}

// Takes the stick mounted at folder out: its folder goes aside, and what the mount hid stands at
// its name again (an empty folder, unless something was saved into it while the stick was out).
inline void TakeStickOut(const std::filesystem::path& folder) {
    const std::filesystem::path beneath = folder.string() + ".beneath";
    std::filesystem::rename(folder, OutOfItsPlace(folder));
    if (std::filesystem::exists(beneath))
        std::filesystem::rename(beneath, folder);
    else
        std::filesystem::create_directory(folder);
}

// Puts it back: the folder beneath is hidden again, the stick's folder stands at its name.
inline void PutStickBack(const std::filesystem::path& folder) {
    std::filesystem::rename(folder, folder.string() + ".beneath");
    std::filesystem::rename(OutOfItsPlace(folder), folder);
}

// What a save into folder says while the disk its program was read from is not there (29160).
inline std::string ReadFromAnotherDisk(const std::filesystem::path& folder) {
    return FillMessage(AppMessage(kMsgReadFromAnotherDisk), {folder.string()});
}

}  // namespace test
