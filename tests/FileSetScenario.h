// A small set of files for the tests of sets and their records: in a folder of its own it keeps a
// copy at b.bak (over an older one), replaces a.spf and c.MPF, makes new.spf and removes
// stale.spf, leaving its record in a record folder beside it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "platform/FileSetRecord.h"
#include "platform/FileSetWrite.h"

namespace test {

using FolderMap = std::map<std::string, std::string>;

// Every entry of a folder by name, with what a regular file holds ("<folder>" else, "-> target"
// for a symbolic link).
inline FolderMap Entries(const std::filesystem::path& dir) {
    FolderMap entries;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (e.is_symlink())
            entries[name] = "-> " + std::filesystem::read_symlink(e.path()).string();
        else
            entries[name] = e.is_regular_file() ? ReadFile(e.path()) : "<folder>";
    }
    return entries;
}

// What a folder of regular files holds, hard links among them included, to be put back as it
// was (the same names, the same bytes, the same files under several names).
class SavedFolder {
public:
    explicit SavedFolder(const std::filesystem::path& dir) : dir_(dir) {
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            struct stat st;
            if (::lstat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            files_.push_back({e.path().filename().string(), ReadFile(e.path()), st.st_ino});
        }
    }
    void Restore() const {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::map<ino_t, std::filesystem::path> made;
        for (const File& f : files_) {
            const std::filesystem::path path = dir_ / f.name;
            if (const auto at = made.find(f.inode); at != made.end()) {
                std::filesystem::create_hard_link(at->second, path);
                continue;
            }
            WriteFile(path, f.bytes);
            made.emplace(f.inode, path);
        }
    }

private:
    struct File {
        std::string name, bytes;
        ino_t inode;
    };
    std::filesystem::path dir_;
    std::vector<File> files_;
};

struct FileSetScenario {
    std::filesystem::path dir, records;

    inline static const FolderMap kBefore = {
        {"a.spf", "A0"}, {"b.bak", "B0"}, {"c.MPF", "C0"}, {"stale.spf", "S0"}};
    inline static const FolderMap kAfter = {
        {"a.spf", "A1"}, {"b.bak", "A0"}, {"c.MPF", "C1"}, {"new.spf", "N1"}};

    explicit FileSetScenario(const std::filesystem::path& root)
        : dir(root / "nc"), records(root / "records") {}

    // The folder as before the set, and an empty record folder.
    void Make() const {
        std::filesystem::remove_all(dir);
        std::filesystem::remove_all(records);
        std::filesystem::create_directories(records);
        for (const auto& [name, bytes] : kBefore) WriteFile(dir / name, bytes);
    }

    // The set, with its record; true when it is in place.
    bool Run() const {
        platform::SetFileSetRecordFolder(records);
        auto holds = [](const char* bytes) {
            return [bytes](const std::string* b) { return bytes ? b && *b == bytes : !b; };
        };
        platform::FileSetWrite files;
        files.StageCopy(dir / "b.bak", "A0");
        files.Stage(dir / "a.spf", "A1", holds("A0"));
        files.Stage(dir / "new.spf", "N1", holds(nullptr));
        files.Stage(dir / "c.MPF", "C1", holds("C0"));
        files.StageRemoval(dir / "stale.spf", holds("S0"));
        const bool ok = files.Commit();
        platform::SetFileSetRecordFolder({});
        return ok;
    }

    // The record folder holds nothing but its lock.
    bool NoRecordLeft() const { return Entries(records) == FolderMap{{".lock", ""}}; }
};

}  // namespace test
