// A program kept on a stick in the layouts a user meets: at the stick's root, in a folder of the
// stick, and in a folder of the system disk with one of its files a symbolic link onto the stick
// (a sub-program, or the main file). Under test::FoldersAreDisks the stick is a folder of its own
// that TakeStickOut moves aside, leaving an empty folder at its name, as a pulled stick leaves its
// mount point.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "LinkedProgram.h"
#include "PulledStick.h"
#include "TestFiles.h"

namespace test {

struct StickLayout {
    const char* name;
    const char* folder;  // the program's folder under the root ("stick" is the stick itself)
    const char* linked;  // the file of the program that is a link onto the stick; "" for none
};

inline constexpr StickLayout kStickLayouts[] = {
    {"at the stick's root", "stick", ""},
    {"in a folder of the stick", "stick/nc", ""},
    {"a sub-program linked onto the stick", "nc", "PROG2.spf"},
    {"the main file linked onto the stick", "nc", "PROG.MPF"},
};

// The files of a StickProgram laid out under root as layout says.
struct ProgramOnStick {
    std::filesystem::path stick, dir, main;

    ProgramOnStick(const std::filesystem::path& root, const StickLayout& layout,
                   const std::vector<std::pair<std::string, std::string>>& files)
        : stick(root / "stick"), dir(root / layout.folder), main(dir / "PROG.MPF") {
        std::filesystem::create_directories(stick);
        MakeLinkedProgram(dir, stick, files, layout.linked);
    }

    // What each file of the program holds, read through its name (and its link).
    std::vector<std::pair<std::string, std::string>> Files(
        const std::vector<std::pair<std::string, std::string>>& names) const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& [name, bytes] : names) files.emplace_back(name, ReadFile(dir / name));
        return files;
    }

    // The names in the folders the program's files lie in (the program's folder and the stick),
    // other than the program's own files and the folder that holds it.
    std::vector<std::filesystem::path> OtherNames(
        const std::vector<std::pair<std::string, std::string>>& names) const {
        std::vector<std::filesystem::path> others;
        std::vector<std::filesystem::path> folders{dir};
        if (stick != dir) folders.push_back(stick);
        for (const std::filesystem::path& folder : folders) {
            if (!std::filesystem::is_directory(folder)) continue;
            for (const auto& e : std::filesystem::directory_iterator(folder)) {
                const std::string name = e.path().filename().string();
                bool own = dir.parent_path() == folder && name == dir.filename().string();
                for (const auto& file : names) own = own || name == file.first;
                if (!own) others.push_back(e.path());
            }
        }
        return others;
    }
};

}  // namespace test
