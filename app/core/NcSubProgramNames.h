// The names of an .MPF main program's sub-program files, as its text calls them: shared by the
// merge that reads them and the save that writes them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/FileNameCase.h"
#include "platform/TextCodec.h"

namespace ncnames {

namespace fs = std::filesystem;

inline bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// A name from NC text that must stay a plain file name in the program's folder. A NUL byte
// would end the name the system sees there.
inline bool SafeFileNamePart(std::string_view s) {
    return s.find('/') == std::string_view::npos && s.find('\\') == std::string_view::npos &&
           s.find("..") == std::string_view::npos && s.find('\0') == std::string_view::npos;
}

// The main program's name as it appears in the NC text (CP932 bytes).
inline std::string MainNameInText(const fs::path& mainPath) {
    std::string stem = mainPath.stem().string();
    auto enc = platform::Utf8ToCp932(stem);
    return enc.ok() ? enc.bytes : stem;
}

// The name of the sub-program file "<stem>.spf" as a file name.
inline std::string SubProgramFileName(const std::string& stem) {
    return platform::Cp932ToUtf8(stem + ".spf");
}

// The sub-program file "<stem>.spf" of the main program's folder, in whatever case of its
// letters the folder holds it (programs come from systems that never told the cases apart);
// as written when the folder holds none.
inline fs::path SubProgramFile(platform::FolderFilesAnyCase& folder, const std::string& stem) {
    return folder.Find(SubProgramFileName(stem));
}

inline bool InFolderOf(const fs::path& file, const fs::path& mainPath) {
    return file.parent_path().lexically_normal() == mainPath.parent_path().lexically_normal();
}

// The file is the sub-program file "<stem>.spf" of the main program's folder, in whatever case
// of its letters.
inline bool IsSubProgramFileOf(const fs::path& file, const fs::path& mainPath,
                               const std::string& stem) {
    return InFolderOf(file, mainPath) && platform::FoldedName(file.filename().string()) ==
                                             platform::FoldedName(SubProgramFileName(stem));
}

}  // namespace ncnames
