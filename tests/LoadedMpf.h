// An .MPF main program read as the document loads it, for the tests of its saves.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/NcProgramFile.h"

namespace test {

// Reads the .MPF main program as the document loads it: lines receives the merged text; the
// options of its save (with the frame of the file as read) are returned.
inline NcStoreOptions LoadMpf(const std::filesystem::path& main, std::vector<std::string>& lines,
                              bool ignorePercent = false) {
    std::optional<NcLoadResult> read = ReadNcFile(main, ignorePercent);
    NcStoreOptions opt;
    opt.isMpf = true;
    if (!read) return opt;
    lines = std::move(read->lines);
    opt.frame = std::move(read->frame);
    opt.stamped = true;
    opt.knownSubPrograms = MergeSubPrograms(main, lines, &opt.frame);
    return opt;
}

}  // namespace test
