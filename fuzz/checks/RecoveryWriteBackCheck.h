// Check of the crash-recovery write-back over a fuzzed log: its save record read
// (DecodeSaveRecord), the text planned back into its files (PlanRecoveryWriteBack) and written
// with copies (ApplyRecoveryWriteBack), in a scratch folder of the check's own that every path of
// the log is moved into. Every name the write-back would write lies in the scratch folder (it is
// written only then), and nothing outside it changes; a refused or failed write-back changes no
// file; one that is made changes only the files it plans and their copies, each file it replaces
// or removes has its old bytes in its copy (but a main file that is its own backup, which keeps
// none by design), and leaves no other name.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/NcLogRecord.h"
#include "app/core/NcProgramStore.h"
#include "app/core/RecoveryWriteBack.h"
#include "app/core/TextFile.h"
#include "fuzz/checks/CheckSupport.h"
#include "fuzz/checks/FolderSnapshot.h"
#include "platform/Paths.h"

namespace fuzzcheck {

// The set-up byte of an input (see fuzz/README.md): which files stand beside the program.
enum WriteBackSetUp : unsigned char {
    kWbMainFile = 0x01,       // the main file
    kWbFirstSub = 0x02,       // "<stem>1.spf"
    kWbSecondSub = 0x04,      // "<stem>2.spf"
    kWbBackup = 0x08,         // the main file's backup, "<stem>.bak"
    kWbSubCopy = 0x10,        // the first sub-program file's copy, "<stem>1.spf.bak"
    kWbIgnorePercent = 0x20,  // the setting IgnorePercent
    kWbDeleteBlankLines = 0x40,
    kWbSecondSubIsLink = 0x80,  // "<stem>2.spf" a symbolic link to the first, with kWbFirstSub
};

// A folder of the check's own under the temporary folder, removed with the object: the scratch
// folder with the program's folder and another one, and a sentinel file beside it.
struct WriteBackPlaces {
    std::filesystem::path root, scratch, program, elsewhere;

    WriteBackPlaces() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : platform::TempFolder();
        std::string tmpl = (base / "morvalen-wb-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) return;
        root = tmpl;
        scratch = root / "wb";
        program = scratch / "nc";
        elsewhere = scratch / "elsewhere";
        WriteBytes(root / kSentinelFile, kSentinelText);
    }
    ~WriteBackPlaces() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
    WriteBackPlaces(const WriteBackPlaces&) = delete;
    WriteBackPlaces& operator=(const WriteBackPlaces&) = delete;
};

// A file name of the log's as a name in the scratch folder: its last name, where that is one.
inline std::string NameInScratch(const std::string& path, std::string_view otherwise) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.empty() || name == "." || name == ".." || name.size() > 200 ||
        name.find('\0') != std::string::npos)
        return std::string(otherwise);
    return name;
}

inline bool InScratch(const std::filesystem::path& name, const std::filesystem::path& scratch) {
    const std::string normal = name.lexically_normal().string(), folder = scratch.string() + "/";
    return normal.compare(0, folder.size(), folder) == 0;
}

inline std::string PathsOf(const std::vector<std::filesystem::path>& names) {
    std::string text;
    for (const std::filesystem::path& n : names) text += " " + n.filename().string();
    return text;
}

// Reads the bytes as a log (a set-up byte, then the log's header line, its save record and its
// text) and writes its text back as a start after a crash does; "" when all holds (or the log is
// not one that is read), else what failed.
inline std::string CheckRecoveryWriteBack(std::string_view input, const WriteBackPlaces& places) {
    namespace fs = std::filesystem;
    if (input.empty()) return {};
    const unsigned char setUp = static_cast<unsigned char>(input[0]);
    std::vector<std::string> lines = textfile::SplitLines(input.substr(1), false);
    constexpr std::string_view kHeader = "Log file:";
    if (lines.empty() || !std::string_view(lines[0]).starts_with(kHeader)) return {};
    const DecodedSaveRecord record = DecodeSaveRecord(lines, 1);
    if (record.damaged) return {};
    // Every path the log names is moved into the scratch folder: the main file into the
    // program's folder, a sub-program file into the program's folder where the log has it beside
    // the main file, else into the other folder.
    const fs::path logged = lines[0].substr(kHeader.size());
    const fs::path main = places.program / NameInScratch(logged.string(), "P.MPF");
    std::optional<NcStoreOptions> save = record.save;
    if (save)
        for (NcSubProgram& sub : save->knownSubPrograms)
            sub.path = (sub.path.parent_path() == logged.parent_path() ? places.program
                                                                       : places.elsewhere) /
                       NameInScratch(sub.path.string(), "P1.spf");
    lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(1 + record.lineCount));

    std::error_code ec;
    fs::remove_all(places.scratch, ec);
    fs::create_directories(places.program, ec);
    fs::create_directories(places.elsewhere, ec);
    const std::string stem = main.stem().string();
    const fs::path first = places.program / (stem + "1.spf"),
                   second = places.program / (stem + "2.spf");
    if (setUp & kWbMainFile) WriteBytes(main, "%\r\nO1000\r\n" + stem + "1\r\nM30\r\n%\r\n");
    if (setUp & kWbFirstSub) WriteBytes(first, "G01X1.\r\nM99\r\n");
    if ((setUp & kWbSecondSubIsLink) && (setUp & kWbFirstSub))
        fs::create_symlink(first.filename(), second, ec);
    else if (setUp & kWbSecondSub)
        WriteBytes(second, "G01X2.\r\nM99\r\n");
    if (setUp & kWbBackup) WriteBytes(BackupPathFor(main), "the last save's backup\r\n");
    if (setUp & kWbSubCopy) WriteBytes(SubProgramCopyPathFor(first), "an older copy\r\n");
    const FolderSnapshot outside = Snapshot(places.root, places.scratch);
    const FolderSnapshot before = Snapshot(places.scratch);

    NcFileSettings settings;
    settings.ignorePercent = setUp & kWbIgnorePercent;
    settings.deleteBlankLines = setUp & kWbDeleteBlankLines;
    const RecoveryWriteBack wb = PlanRecoveryWriteBack(lines, save, main, settings);
    if (!wb.refusal.empty()) {
        if (!(Snapshot(places.scratch) == before)) return "a refused write-back changed a file";
        return {};
    }
    // Every name the write-back would write lies in the scratch folder, as every name the log
    // gives does: it is written only then.
    std::vector<fs::path> names = {wb.plan.mainFile.path};
    for (const NcFileWrite& f : wb.plan.subFiles) names.push_back(f.path);
    for (const NcSubProgram& stale : wb.plan.staleSubPrograms) names.push_back(stale.path);
    for (const NcFileChange& c : wb.changes) names.insert(names.end(), {c.path, c.copy});
    for (const fs::path& name : names)
        if (!name.empty() && !InScratch(platform::FileToReplace(name), places.scratch))
            return "the write-back would write " + name.string() + ", outside its folder";
    const NcCommitResult commit = ApplyRecoveryWriteBack(wb, true);
    const FolderSnapshot after = Snapshot(places.scratch);
    if (!(Snapshot(places.root, places.scratch) == outside))
        return "a name outside the scratch folder changed";
    if (!commit.ok) {
        for (const auto& [name, held] : after) {
            const auto was = before.find(name);
            if (was == before.end() || !was->second.SameBytes(held))
                return "a write-back that failed changed " + fs::path(name).filename().string();
        }
        return {};
    }
    // The names the write-back may change: its files (and those their links name, which a write
    // goes through) and their copies.
    std::vector<fs::path> planned;
    for (const NcFileChange& c : wb.changes) {
        planned.push_back(c.path);
        planned.push_back(platform::FileToReplace(c.path));
        if (!c.copy.empty()) planned.push_back(c.copy);
    }
    auto isPlanned = [&](const std::string& name) {
        for (const fs::path& p : planned)
            if (p == name) return true;
        return false;
    };
    for (const auto& [name, held] : after)
        if (!before.count(name) && !isPlanned(name))
            return "the write-back left " + fs::path(name).filename().string() +
                   ", which it does not plan (plans" + PathsOf(planned) + ")";
    for (const auto& [name, held] : before) {
        const auto now = after.find(name);
        if (now != after.end() && now->second.SameBytes(held)) continue;
        if (!isPlanned(name))
            return "the write-back changed " + fs::path(name).filename().string() +
                   ", which it does not plan (plans" + PathsOf(planned) + ")";
    }
    // Each file it replaces or removes has its old bytes in its copy: the bytes read through its
    // name (a write goes through a link; a stale link itself is removed).
    for (const NcFileChange& c : wb.changes) {
        const fs::path file =
            c.kind == NcFileChange::Kind::Stale ? c.path : platform::FileToReplace(c.path);
        const auto was = before.find(file.string());
        const auto read = before.find(platform::FileToReplace(c.path).string());
        if (!c.exists || was == before.end() || read == before.end()) continue;
        const auto now = after.find(file.string());
        if (now != after.end() && now->second.SameBytes(was->second)) continue;
        // A copy that would be its own file is none: a main file that is its own backup ("X.bak")
        // keeps no copy, as its save does; where the copy's name is a second name of the file,
        // that name keeps the old bytes.
        fs::path copyName = c.copy;
        if (copyName.empty()) {
            copyName = c.kind == NcFileChange::Kind::Main ? BackupPathFor(c.path)
                                                          : SubProgramCopyPathFor(c.path);
            if (copyName == c.path) continue;
        }
        const auto copy = after.find(copyName.string());
        if (copy == after.end() || copy->second.type != 'f' ||
            copy->second.bytes != read->second.bytes)
            return "the copy " + copyName.filename().string() + " does not hold the old bytes of " +
                   c.path.filename().string();
    }
    return {};
}

}  // namespace fuzzcheck
