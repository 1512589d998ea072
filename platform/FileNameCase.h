// Finding the file a name given in text means, whatever the case of its letters.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {

// The file a name written in a program or a data file means, as on the systems those files
// come from: the path itself when it exists under that spelling (where SpellingsShareIdentity does
// not hold, when its folder lists it so); else the entry of its folder whose file name equals the
// written one ignoring the case of ASCII letters (the first in byte order when several do); else
// the path as written (a file to be created gets the name as written). Only the file name is
// matched so; the folder is taken as given, and bytes other than ASCII letters compare exactly.
// Folders among the entries are passed over: a name means a file. A folder that cannot be listed
// gives the path as written. Never throws.
std::filesystem::path FindFileAnyCase(const std::filesystem::path& named);

// Whether every spelling of a name that the file system of folder (or of a file in it) opens has
// the identity of the file its folder lists: so on the kernel's local file systems (one that folds
// case gives every spelling the listed file's inode). A FUSE driver of a FAT or exFAT stick opens
// every case of a name but gives each spelling an inode of its own, and a share may make its inode
// numbers up from the names: there, and wherever the file system cannot be told, only the listing
// says which file a spelling is.
bool SpellingsShareIdentity(const std::filesystem::path& folder);

// The file name with its ASCII letters in lower case: two names that FindFileAnyCase takes for
// one file fold to the same text.
std::string FoldedName(std::string_view name);

// Many names looked up in one folder (the sub-program files of a main program): Find gives what
// FindFileAnyCase gives for the folder and the name, but the folder is listed once, at the first
// name it does not hold exactly or after a few names, and answers the rest from that listing.
// Meant for the span of one read or one save, while the folder does not change under it.
class FolderFilesAnyCase {
public:
    explicit FolderFilesAnyCase(std::filesystem::path folder);
    std::filesystem::path Find(std::string_view fileName);
    // From the folder's listing (made now, where Find has not made it yet): the names of its
    // files (no folders), in no order; whether it lists exactly this name (which Find then
    // takes, whatever stands there); and the name Find takes for a file name it does not list,
    // the first file name in byte order that equals it ignoring case (empty where none does).
    const std::vector<std::string>& FileNames();
    bool Lists(std::string_view name);
    std::string_view FirstInAnyCase(std::string_view fileName);

private:
    void List();
    static constexpr int kLookupsBeforeListing = 16;
    std::filesystem::path folder_;
    bool listed_ = false;
    int shared_ = -1;  // SpellingsShareIdentity of the folder, once asked
    int lookups_ = 0;
    std::unordered_set<std::string> entries_;  // every name of the listing, exactly
    std::vector<std::string> fileNames_;       // those that are no folders
    // The first file name in byte order of each name with its ASCII letters in lower case.
    std::unordered_map<std::string, std::string> files_;
};

}  // namespace platform
