// A program whose folder lies on one disk while one of its files is a symbolic link onto another
// (a stick): the link's file is written only on the disk it was read from.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "app/core/AppMessages.h"
#include "platform/Paths.h"

namespace test {

// Writes files into dir, but the one named linked onto stick, with a symbolic link at its name in
// dir that leads there.
inline void MakeLinkedProgram(const std::filesystem::path& dir, const std::filesystem::path& stick,
                              const std::vector<std::pair<std::string, std::string>>& files,
                              const std::string& linked) {
    std::filesystem::create_directories(dir);
    for (const auto& [name, bytes] : files) {
        if (name != linked) {
            WriteFile(dir / name, bytes);
            continue;
        }
        WriteFile(stick / name, bytes);
        std::filesystem::create_symlink(stick / name, dir / name);
    }
}

// What a save says of linked in dir while the disk its link led to is not there (29163): the
// file, and the folder the link leads into.
inline std::string LinkReadFromAnotherDisk(const std::filesystem::path& file) {
    return FillMessage(AppMessage(kMsgLinkReadFromAnotherDisk),
                       {file.string(), platform::FolderOf(platform::FileToReplace(file)).string()});
}

}  // namespace test
