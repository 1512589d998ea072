// One folder listing per missed name: the exact name is tried first, so the common case costs
// a single status call.
#include "platform/FileNameCase.h"

#include <string>
#include <system_error>

#include "platform/Cp932.h"

namespace platform {

namespace fs = std::filesystem;

fs::path FindFileAnyCase(const fs::path& named) {
    // By value: filename() gives a temporary path.
    const std::string wanted = named.filename().native();
    if (wanted.empty() || wanted == "." || wanted == "..") return named;
    std::error_code ec;
    // An entry of that exact name is meant, also a link whose file is missing (a write through
    // it keeps the link); an error other than "not found" leaves nothing to list either.
    fs::symlink_status(named, ec);
    if (ec != std::errc::no_such_file_or_directory) return named;

    const fs::path folder = named.has_parent_path() ? named.parent_path() : fs::path(".");
    fs::directory_iterator it(folder, ec);
    if (ec) return named;
    std::string best;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().native();
        if (!EqualsNoCase(name, wanted)) continue;
        std::error_code typeEc;
        if (it->is_directory(typeEc)) continue;
        // std::string orders by unsigned bytes, so the choice does not depend on the listing.
        if (best.empty() || name < best) best = name;
    }
    if (ec || best.empty()) return named;
    return named.has_parent_path() ? named.parent_path() / best : fs::path(best);
}

}  // namespace platform
