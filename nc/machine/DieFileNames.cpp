// The rule that turns [Punch] names into die files and files back into names.
#include "nc/machine/DieFileNames.h"

#include <system_error>

#include "platform/FileNameCase.h"

namespace fs = std::filesystem;

namespace diefile {

fs::path ResolveName(std::string_view name, const fs::path& configFolder,
                     const fs::path& machineFile) {
    if (name.empty()) return {};
    const fs::path given(name);
    if (given.is_absolute()) return platform::FindFileAnyCase(given);
    const fs::path inConfig = platform::FindFileAnyCase(configFolder / given);
    std::error_code ec;
    // The configuration folder is tried first; the folder beside the machine file is tried only
    // when a machine file is given and nothing was found in the configuration folder.
    if (machineFile.empty() || fs::exists(inConfig, ec)) return inConfig;
    const fs::path machine = machineFile.is_absolute() ? machineFile : configFolder / machineFile;
    const fs::path beside = platform::FindFileAnyCase(machine.parent_path() / given);
    // A name found in neither folder resolves to its configuration-folder path.
    return fs::exists(beside, ec) ? beside : inConfig;
}

std::string StoredName(const fs::path& file, std::string_view previous,
                       const fs::path& configFolder, const fs::path& machineFile) {
    if (file.empty()) return {};
    // The previous name is kept only while it still resolves to this same file; otherwise the path
    // is stored as it stands.
    if (!previous.empty() && SameFile(ResolveName(previous, configFolder, machineFile), file))
        return std::string(previous);
    return file.string();
}

bool SameFile(const fs::path& a, const fs::path& b) {
    if (a.lexically_normal() == b.lexically_normal()) return true;
    std::error_code ec;
    // Differently spelled names that do not both exist on disk set ec and compare unequal.
    return fs::equivalent(a, b, ec) && !ec;
}

}  // namespace diefile
