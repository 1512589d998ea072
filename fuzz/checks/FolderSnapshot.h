// What every name below a folder holds, links never followed: to tell afterwards which names a
// program removed or gave other bytes, and which bytes are still somewhere.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzcheck {

struct HeldAt {
    char type = 'o';    // 'f' a regular file, 'l' a symbolic link, 'd' a folder, 'o' anything else
    std::string bytes;  // of a file, or the text of a link
    ino_t inode = 0;
    nlink_t links = 0;
    timespec modified{};  // a write changes it, a rename or a second name does not
    // The same bytes of the same type (a file renamed over another with its bytes holds them).
    bool SameBytes(const HeldAt& o) const { return type == o.type && bytes == o.bytes; }
    bool operator==(const HeldAt& o) const { return SameBytes(o) && inode == o.inode; }
    // What it holds, as a key among the contents of a folder (none for a folder).
    std::string Key() const { return type == 'd' ? std::string() : type + bytes; }
};

using FolderSnapshot = std::map<std::string, HeldAt>;

// The whole of a regular file of about size bytes, read with the system's calls: a check that
// looks at every name of a folder many times a second makes as few as it can.
inline std::string ReadWhole(const char* name, size_t size = 4096) {
    std::string bytes(size + 1, '\0');
    const int fd = ::open(name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    size_t have = 0;
    for (ssize_t n; (n = ::read(fd, bytes.data() + have, bytes.size() - have)) > 0;) {
        have += size_t(n);
        if (have < bytes.size()) break;  // a short read of a regular file: its end
        bytes.resize(bytes.size() * 2);
    }
    ::close(fd);
    bytes.resize(have);
    return bytes;
}

// What a name holds. A file (or link) that an earlier look found under the same identity and
// unwritten is not read again: renames and second names move bytes, they never change them.
inline HeldAt LookAt(const std::string& name,
                     const std::map<ino_t, const HeldAt*>* earlier = nullptr) {
    HeldAt h;
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0) return h;
    h.inode = st.st_ino;
    h.links = st.st_nlink;
    h.modified = st.st_mtim;
    const HeldAt* was = nullptr;
    if (earlier)
        if (const auto at = earlier->find(st.st_ino); at != earlier->end()) was = at->second;
    const bool same = was && was->modified.tv_sec == st.st_mtim.tv_sec &&
                      was->modified.tv_nsec == st.st_mtim.tv_nsec &&
                      was->bytes.size() == std::uint64_t(st.st_size);
    if (S_ISREG(st.st_mode)) {
        h.type = 'f';
        h.bytes =
            same && was->type == 'f' ? was->bytes : ReadWhole(name.c_str(), size_t(st.st_size));
    } else if (S_ISLNK(st.st_mode)) {
        h.type = 'l';
        if (same && was->type == 'l') {
            h.bytes = was->bytes;
        } else {
            char text[4096];
            const ssize_t n = ::readlink(name.c_str(), text, sizeof text);
            if (n > 0) h.bytes.assign(text, size_t(n));
        }
    } else if (S_ISDIR(st.st_mode)) {
        h.type = 'd';
    }
    return h;
}

// Every name below folder (but skip and what it holds), by its whole path.
inline void AddBelow(const std::string& folder, const std::string& skip, FolderSnapshot& names,
                     const std::map<ino_t, const HeldAt*>* earlier) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> folders;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string path = folder + "/" + e->d_name;
        if (path == skip) continue;
        HeldAt& at = names[path] = LookAt(path, earlier);
        if (at.type == 'd') folders.push_back(std::move(path));
    }
    ::closedir(dir);
    for (const std::string& f : folders) AddBelow(f, skip, names, earlier);
}
// The same, taking the bytes of files an earlier snapshot read where it can.
inline FolderSnapshot Snapshot(const std::filesystem::path& folder,
                               const std::filesystem::path& skip = {},
                               const FolderSnapshot* earlier = nullptr) {
    std::map<ino_t, const HeldAt*> byInode;
    if (earlier)
        for (const auto& [name, held] : *earlier)
            if (held.type == 'f' || held.type == 'l') byInode.emplace(held.inode, &held);
    FolderSnapshot names;
    AddBelow(folder.string(), skip.string(), names, earlier ? &byInode : nullptr);
    return names;
}

// Every content (Key) held by some name of the snapshot.
inline std::set<std::string> Contents(const FolderSnapshot& names) {
    std::set<std::string> held;
    for (const auto& [name, at] : names)
        if (at.type != 'd') held.insert(at.Key());
    return held;
}

}  // namespace fuzzcheck
