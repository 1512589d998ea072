// Telling two names of one file from two files, however their paths are written.
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

// What a name stands for on the disk: where the file that a write of it replaces exists (through
// symbolic links, as FileToReplace), its device and inode, so that a name reached through a link
// to its folder, a relative name, a hard link and a name in another case on a file system that
// folds cases all meet (where that file system gives each spelling an inode of its own, the name
// is the file its folder lists in that case: SpellingsShareIdentity); else that file's folder
// resolved (links, "." and "..") and its name.
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string where;  // the resolved path, for a file that does not exist
    auto operator<=>(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(const std::filesystem::path& name);
// What a name itself stands for, as a write that takes the place of whatever stands at it sees
// it: a symbolic link there is a file of its own, not the file it names.
FileIdentity IdentityOfName(const std::filesystem::path& name);

}  // namespace platform
