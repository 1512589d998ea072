// Identities of file names on the disk.
#include "platform/FileIdentity.h"

#include <sys/stat.h>

#include "platform/Paths.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

FileIdentity Identity(const fs::path& name, bool followLinks) {
    FileIdentity id;
    struct stat st;
    if ((followLinks ? ::stat(name.c_str(), &st) : ::lstat(name.c_str(), &st)) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        return id;
    }
    const fs::path target = followLinks ? FileToReplace(name) : name;
    std::error_code ec;
    const fs::path folder = fs::absolute(target, ec).parent_path();
    const fs::path resolved = fs::weakly_canonical(folder, ec);
    id.where = ((ec ? folder.lexically_normal() : resolved) / target.filename()).string();
    return id;
}

}  // namespace

FileIdentity IdentityOf(const fs::path& name) {
    return Identity(name, true);
}

FileIdentity IdentityOfName(const fs::path& name) {
    return Identity(name, false);
}

}  // namespace platform
