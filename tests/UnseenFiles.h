// What a save says and keeps about files whose present text it did not read: each is kept as a
// copy of its own, its whole name, a number and ".bak" ("PROG1.spf.1.bak"), which the question
// names.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/core/AppMessages.h"

namespace test {

// The copy of a file's unseen work: the first, unless another copy of it stands.
inline std::string UnseenCopy(const std::string& file, int number = 1) {
    return file + "." + std::to_string(number) + ".bak";
}

// The question (29128) that names these files of dir, each with its copy there.
inline std::string AskedAboutCopies(const std::filesystem::path& dir,
                                    const std::vector<std::pair<std::string, std::string>>& files) {
    std::string list;
    for (const auto& [file, copy] : files)
        list += (dir / file).string() + " -> " + (dir / copy).string() + "\n";
    return FillMessage(AppMessage(kMsgAskReplaceUnseenFiles), {list});
}
// The same where each copy is the file's first.
inline std::string AskedAboutUnseen(const std::filesystem::path& dir,
                                    const std::vector<std::string>& files) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& f : files) pairs.emplace_back(f, UnseenCopy(f));
    return AskedAboutCopies(dir, pairs);
}

}  // namespace test
