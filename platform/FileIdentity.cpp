// Identities of file names on the disk.
#include "platform/FileIdentity.h"

#include <sys/stat.h>

#include "platform/Paths.h"

namespace platform {

namespace fs = std::filesystem;

FileIdentity IdentityOf(const fs::path& name) {
    FileIdentity id;
    struct stat st;
    if (::stat(name.c_str(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        return id;
    }
    const fs::path target = FileToReplace(name);
    std::error_code ec;
    const fs::path folder = fs::absolute(target, ec).parent_path();
    const fs::path resolved = fs::weakly_canonical(folder, ec);
    id.where = ((ec ? folder.lexically_normal() : resolved) / target.filename()).string();
    return id;
}

}  // namespace platform
