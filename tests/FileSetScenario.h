// A small set of files for the tests of sets and their records: in a folder of its own it keeps a
// copy at b.bak (over an older one), replaces a.spf and c.MPF, makes new.spf and removes
// stale.spf, leaving its record in a record folder beside it. c.MPF may lie in another folder,
// its folder holding a symbolic link to it: the set then spans two folders.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "StickOut.h"
#include "TestFiles.h"
#include "platform/DiskIdentity.h"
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
    // inPlace: the folder itself stays (under FoldersAreDisks, the same disk), emptied first.
    void Restore(bool inPlace = false) const {
        if (inPlace) {
            for (const auto& e : std::filesystem::directory_iterator(dir_))
                std::filesystem::remove_all(e.path());
        } else {
            std::filesystem::remove_all(dir_);
            std::filesystem::create_directories(dir_);
        }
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

// The one record a record folder holds; empty where it holds none.
inline std::filesystem::path OnlyRecord(const std::filesystem::path& records) {
    std::filesystem::path record;
    for (const auto& e : std::filesystem::directory_iterator(records))
        if (e.path().filename().string().starts_with("set-")) record = e.path();
    return record;
}

// The files and what they hold, on one line, for a failure's message.
inline std::string Shown(const FolderMap& files) {
    std::string text;
    for (const auto& [name, bytes] : files) text += name + "=" + bytes + " ";
    return text;
}

struct FileSetScenario {
    std::filesystem::path dir, records;
    // Where c.MPF lies where not in dir (dir/c.MPF a link to it); empty: in dir.
    std::filesystem::path cFolder;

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
        for (const auto& [name, bytes] : kBefore)
            if (cFolder.empty() || name != "c.MPF") WriteFile(dir / name, bytes);
        if (cFolder.empty()) return;
        std::filesystem::remove_all(cFolder);
        WriteFile(cFolder / "c.MPF", kBefore.at("c.MPF"));
        std::filesystem::create_symlink(cFolder / "c.MPF", dir / "c.MPF");
    }

    // What a run of the set tells its caller.
    struct Outcome {
        bool ok = false;
        std::vector<platform::NotRestoredFile> notRestored;
        std::optional<platform::UnfinishedFileSet> unfinished;
        std::filesystem::path failed;
        std::optional<size_t> failedIndex;
        std::vector<std::filesystem::path> changed;
    };
    // The set, with its record; held: the folders its caller found on their disks right before
    // it (platform::FileSetWrite::HoldFolder).
    Outcome Report(const std::vector<std::filesystem::path>& held = {}) const {
        platform::SetFileSetRecordFolder(records);
        auto holds = [](const char* bytes) {
            return [bytes](const std::string* b) { return bytes ? b && *b == bytes : !b; };
        };
        Outcome outcome;
        {
            platform::FileSetWrite files;
            for (const std::filesystem::path& folder : held)
                if (const std::optional<std::string> disk = platform::DiskOf(folder))
                    files.HoldFolder(folder, *disk);
            files.StageCopy(dir / "b.bak", "A0");
            files.Stage(dir / "a.spf", "A1", holds("A0"));
            files.Stage(dir / "new.spf", "N1", holds(nullptr));
            files.Stage(dir / "c.MPF", "C1", holds("C0"));
            files.StageRemoval(dir / "stale.spf", holds("S0"));
            outcome.ok = files.Commit();
            outcome.notRestored = files.NotRestoredFiles();
            outcome.unfinished = files.Unfinished();
            outcome.failed = files.Failed();
            outcome.failedIndex = files.FailedIndex();
            outcome.changed = files.ChangedFiles();
        }
        platform::SetFileSetRecordFolder({});
        return outcome;
    }
    // The same; true when it is in place.
    bool Run() const { return Report().ok; }

    // The record folder holds nothing but its lock.
    bool NoRecordLeft() const { return Entries(records) == FolderMap{{".lock", ""}}; }

    // Whether name is one of the set's files.
    static bool OfTheSet(const std::string& name) {
        return kBefore.count(name) > 0 || kAfter.count(name) > 0;
    }
    // The entries of the set's folders by name, c.MPF with what it holds through its link.
    FolderMap Seen() const {
        FolderMap seen = Entries(dir);
        if (cFolder.empty()) return seen;
        for (const auto& [name, bytes] : Entries(cFolder)) seen[name] = bytes;
        if (!std::filesystem::exists(cFolder / "c.MPF")) seen.erase("c.MPF");
        return seen;
    }
    // The set's files in its folders now, with what they hold; the other names left out.
    FolderMap OwnFiles() const {
        FolderMap own;
        for (const auto& [name, bytes] : Seen())
            if (OfTheSet(name)) own[name] = bytes;
        return own;
    }

    // While the stick is out, every hidden name the set left on it is one the user was told of.
    static void ExpectHiddenNamesTold(const std::filesystem::path& stick,
                                      const std::set<std::string>& told) {
        for (const auto& [name, bytes] : Entries(OutOfItsPlace(stick)))
            EXPECT_TRUE(name[0] != '.' || told.count(name)) << name << " is not named";
    }
    // With the stick put back, a start finishes the set whole: nothing waits, no record is left,
    // its files are all old or all new, and every byte is in a file the user knows of.
    void ExpectFinishedOnceBack(const std::filesystem::path& stick,
                                std::set<std::string>& told) const;

    // What the folder holds is all the user needs to know of it, once told of names: each file of
    // the set holds its old or its new bytes; every other name in the folder is one the user was
    // told of (where old bytes are, a file left as it was), or, while a record stays, a hidden
    // name that it gives; and the old bytes of every file are in a file of the set or one the
    // user was told of, unless every file the set writes holds its new bytes.
    void ExpectEveryByteToldOf(const std::set<std::string>& told) const {
        const FolderMap files = Seen();
        FolderMap own;
        for (const auto& [name, bytes] : files) {
            if (!OfTheSet(name)) {
                EXPECT_TRUE(told.count(name) || (name[0] == '.' && !NoRecordLeft()))
                    << name << " is left, and the user is not told of it";
                continue;
            }
            own[name] = bytes;
            const auto old = kBefore.find(name);
            const auto now = kAfter.find(name);
            EXPECT_TRUE((old != kBefore.end() && bytes == old->second) ||
                        (now != kAfter.end() && bytes == now->second) || told.count(name))
                << name << " holds " << bytes;
        }
        // Every file written holds its new bytes: the old ones are those the user replaced.
        if (std::all_of(kAfter.begin(), kAfter.end(), [&](const auto& file) {
                const auto at = own.find(file.first);
                return at != own.end() && at->second == file.second;
            }))
            return;
        for (const auto& [name, bytes] : kBefore) {
            bool found = false;
            for (const auto& [n, b] : files)
                found = found || (b == bytes && (OfTheSet(n) || told.count(n)));
            EXPECT_TRUE(found) << "the old bytes of " << name << " are in no file the user knows";
        }
    }
};

// The names a set or its finishing tells the user of: each file it names, and where its old bytes
// are.
inline void AddTold(std::set<std::string>& told,
                    const std::vector<platform::NotRestoredFile>& files) {
    for (const platform::NotRestoredFile& f : files) {
        told.insert(f.file.filename().string());
        if (!f.kept.empty()) told.insert(f.kept.filename().string());
    }
}
inline void AddTold(std::set<std::string>& told, const platform::FinishedFileSets& finished) {
    AddTold(told, finished.notRestored);
    AddTold(told, finished.leftAsTheyAre);
    for (const platform::UnfinishedFileSet& u : finished.unfinished) AddTold(told, u.pending);
    for (const auto* names : {&finished.unproven, &finished.leftUnproven})
        for (const std::filesystem::path& name : *names) told.insert(name.filename().string());
}

inline void FileSetScenario::ExpectFinishedOnceBack(const std::filesystem::path& stick,
                                                    std::set<std::string>& told) const {
    PutStickBack(stick);
    const platform::FinishedFileSets finished = platform::FinishCutShortFileSets(records);
    AddTold(told, finished);
    EXPECT_TRUE(finished.unfinished.empty());
    EXPECT_TRUE(NoRecordLeft());
    const FolderMap own = OwnFiles();
    EXPECT_TRUE(own == kBefore || own == kAfter) << Shown(own);
    ExpectEveryByteToldOf(told);
}

}  // namespace test
