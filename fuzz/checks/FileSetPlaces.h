// Where the file-set record check lays out a disk and records: a scratch folder of its own, with a
// sentinel file and folder beside it, and what an input puts there.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/checks/FileSetRecordInput.h"
#include "fuzz/checks/FolderSnapshot.h"
#include "platform/FileSetRecordFormat.h"
#include "platform/Paths.h"

namespace fuzzcheck::fileset {

namespace fs = std::filesystem;

// A new file holding bytes, mode 0600 as the program makes its records (a mask never takes
// from it), or another mode.
inline bool MakeFile(const std::string& name, std::string_view bytes, mode_t mode = 0600) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok =
        platform::setrecord::WriteAll(fd, bytes) && (mode == 0600 || ::fchmod(fd, mode) == 0);
    ::close(fd);
    return ok;
}

// A folder of the check's own, made once and removed with the object: the scratch folder, with a
// sentinel file and folder beside it. Memory-backed where the system has it, as each input makes
// and removes many files; its name has one length on every such machine, so that a kept input
// damages its record at the same place in the regression test as in the fuzz target.
struct SetPlaces {
    fs::path root, scratch, records;

    SetPlaces() {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : platform::TempFolder();
        std::string tmpl = (base / "morvalen-fsr-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) return;
        root = tmpl;
        scratch = root / "set";
        records = scratch / kRecordFolder;
        fs::create_directories(root / kSentinelFolder, ec);
        MakeFile((root / kSentinelFile).string(), kSentinelText);
        MakeFile((root / kSentinelFolder / "inside.txt").string(), "inside the sentinel folder\n");
        Reset();
        outside = Outside();
    }
    ~SetPlaces() {
        std::error_code ec;
        if (!root.empty()) fs::remove_all(root, ec);
    }
    SetPlaces(const SetPlaces&) = delete;
    SetPlaces& operator=(const SetPlaces&) = delete;

    // The scratch folder as every input starts: its folders with the bystanders in each set
    // folder, and nothing else. Where the last input left the bystanders as they were (its check
    // passed), only the other names go; else the folder is made anew.
    void Reset() const {
        if (intact) {
            for (std::string_view name : kSetFolders) Empty(scratch / name, Keep::Bystanders);
            Empty(records, Keep::Lock);
            Empty(scratch, Keep::Folders);
            return;
        }
        std::error_code ec;
        fs::remove_all(scratch, ec);
        ::mkdir(scratch.c_str(), 0700);
        ::mkdir(records.c_str(), 0700);
        for (std::string_view name : kSetFolders) {
            const std::string folder = (scratch / name).string() + "/";
            ::mkdir(folder.c_str(), 0700);
            ::mkdir((folder + std::string(kSubFolder)).c_str(), 0700);
            MakeFile(folder + std::string(kNotesName), kNotes);
            MakeFile(folder + std::string(kSubFolder) + "/" + std::string(kInner), "inner\n");
            (void)::symlink(BystanderLinkText(scratch).c_str(),
                            (folder + std::string(kLink)).c_str());
        }
        intact = true;
    }
    // Set by the check: whether the bystanders are as Reset made them.
    mutable bool intact = false;
    // Everything beside the scratch folder as it was made.
    FolderSnapshot outside;

    std::string RecordPath(size_t i) const {
        return (records / ("set-Rec00" + std::to_string(i) + ".rec")).string();
    }
    // Everything beside the scratch folder; everything in it but the records.
    FolderSnapshot Outside() const { return Snapshot(root, scratch); }

private:
    // Removes every name in folder but those it keeps.
    enum class Keep { Bystanders, Lock, Folders };
    static void Empty(const fs::path& folder, Keep keep) {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) return;
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(dir)) {
            const std::string_view n = e->d_name;
            bool kept = n == "." || n == "..";
            if (keep == Keep::Bystanders)
                kept = kept || n == kNotesName || n == kSubFolder || n == kLink;
            if (keep == Keep::Lock) kept = kept || n == ".lock";
            for (std::string_view f : kSetFolders) kept = kept || (keep == Keep::Folders && n == f);
            kept = kept || (keep == Keep::Folders && n == kRecordFolder);
            if (!kept) names.emplace_back(n);
        }
        ::closedir(dir);
        std::error_code ec;
        for (const std::string& n : names)
            if (::unlink((folder / n).c_str()) != 0) fs::remove_all(folder / n, ec);
    }

public:
    FolderSnapshot Files(const FolderSnapshot* earlier = nullptr) const {
        return Snapshot(scratch, records, earlier);
    }
};

// Lays out the disk as the scenario says, then its records.
inline void Lay(const SetScenario& s, const SetPlaces& places) {
    std::error_code ec;
    for (const DiskStep& step : s.disk) {
        if (NameOf(step.name).kind == NameKind::Bystander) continue;
        const std::string name = PathOf(places.scratch.string(), step.name);
        if (::unlink(name.c_str()) != 0 && errno != ENOENT) fs::remove_all(name, ec);
        const Content& c = kContents[step.content];
        if (step.kind == DiskStep::Kind::File && c.link) {
            (void)::symlink(std::string(c.bytes).c_str(), name.c_str());
        } else if (step.kind == DiskStep::Kind::File) {
            MakeFile(name, c.bytes);
        } else if (step.kind == DiskStep::Kind::HardLink) {
            const std::string from = PathOf(places.scratch.string(), step.from);
            if (NameOf(step.from).kind != NameKind::Bystander && LookAt(from).type == 'f')
                (void)::link(from.c_str(), name.c_str());
        } else if (step.kind == DiskStep::Kind::Folder) {
            ::mkdir(name.c_str(), 0700);
        }
    }
    for (size_t i = 0; i < s.records.size(); ++i) {
        const RecordFile& r = s.records[i];
        const std::string path = places.RecordPath(i);
        const std::string name = fs::path(path).filename().string();
        switch (r.making) {
            case RecordMaking::Own:
                MakeFile(path, r.text);
                break;
            case RecordMaking::GroupWritable:
                MakeFile(path, r.text, 0620);
                break;
            case RecordMaking::SecondName:
                MakeFile(path, r.text);
                (void)::link(path.c_str(), (places.records / ("spare-" + name)).c_str());
                break;
            case RecordMaking::SymbolicLink:
                MakeFile((places.records / ("real-" + name)).string(), r.text);
                (void)::symlink(("real-" + name).c_str(), path.c_str());
                break;
        }
    }
}

}  // namespace fuzzcheck::fileset
