// Identities of file names on the disk.
#include "platform/FileIdentity.h"

#include <sys/stat.h>

#include "platform/FileNameCase.h"
#include "platform/Paths.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

FileIdentity Identity(const fs::path& name, bool followLinks) {
    FileIdentity id;
    auto look = [followLinks](const fs::path& file, struct stat& st) {
        return (followLinks ? ::stat(file.c_str(), &st) : ::lstat(file.c_str(), &st)) == 0;
    };
    struct stat st;
    if (look(name, st)) {
        // A spelling its folder does not list, on a file system that gives it an inode of its own
        // (a FUSE driver of a FAT stick), is the file listed in another case. (One look at the
        // file system first: on the kernel's own, every spelling has the listed file's inode.)
        if (!SpellingsShareIdentity(name)) {
            const fs::path file = followLinks ? FileToReplace(name) : name;
            if (const fs::path listed = FindFileAnyCase(file); listed != file) {
                struct stat other;
                if (look(listed, other)) st = other;
            }
        }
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
