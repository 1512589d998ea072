// The record a set of files leaves while it is put in place, and the finishing of a set that a
// crash cut short.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where sets of files leave their records (the program's own folder for them, made by the
// caller); empty, the default, leaves none. Set once at the start, before any set is written.
void SetFileSetRecordFolder(const std::filesystem::path& folder);
// The folder set there; empty when none is.
const std::filesystem::path& FileSetRecordFolder();

// A file whose old bytes could not be put back: it keeps its new bytes (or bytes another program
// wrote since), and its old bytes stay in `kept` (a file beside it) for the user to take back.
struct NotRestoredFile {
    std::filesystem::path file;
    std::filesystem::path kept;
};

// What stood at a name before a set replaced or removed it: the bytes of a file, or the text of
// a symbolic link, by their size and hash.
struct OldBytes {
    bool link = false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const OldBytes&) const = default;
};

// Whether the name holds these bytes: a regular file's, or the text of a symbolic link (never
// followed).
bool NameHolds(const std::filesystem::path& name, const OldBytes& bytes);

// The record of one set: a file in the record folder, locked while its set runs. Its entries are
// numbered in the order of the set's files. Each name the set makes (a staged file, the second
// name that keeps a file's old bytes) is recorded before it exists, with the size and hash of the
// bytes it is to hold, so a crash leaves no file of the set's making that the record does not
// name; an entry given again (its first name was taken) names its file anew. Each line carries a
// hash of itself, so that a damaged or torn line is told from a sound one. A crash leaves the
// record for FinishCutShortFileSets; a set that ends, in place or undone, removes it.
class FileSetRecord {
public:
    // A new record in the record folder; nothing when no folder is set or no record can be made
    // there (the set then runs without one, as it would on a machine that never crashes).
    static std::optional<FileSetRecord> Create();
    FileSetRecord(FileSetRecord&& other) noexcept;
    FileSetRecord& operator=(FileSetRecord&& other) noexcept;
    FileSetRecord(const FileSetRecord&) = delete;
    FileSetRecord& operator=(const FileSetRecord&) = delete;
    ~FileSetRecord();  // removes the record: its set ended

    // Entry `entry`: staged bytes that are renamed from `staged` onto target.
    void Staged(size_t entry, const std::filesystem::path& target,
                const std::filesystem::path& staged, std::string_view bytes);
    // Entry `entry`: target is removed once every staged file is in place.
    void Removed(size_t entry, const std::filesystem::path& target);
    // The name beside entry's target that keeps its old bytes (a hard link or a copy).
    void Kept(size_t entry, const std::filesystem::path& target, const std::filesystem::path& kept,
              const OldBytes& old);
    // No file stood at entry's target.
    void NothingKept(size_t entry, const std::filesystem::path& target);
    // The renames begin: flushed with everything before it (a record that cannot be flushed
    // goes, and the set runs without one).
    void Committing();
    // The set is undone from here on (a rename failed, or a file changed): flushed.
    void RollingBack();
    // Every staged file is in place, and the folders that hold them are flushed.
    void InPlace();

private:
    FileSetRecord(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    void Append(const std::vector<std::string>& fields, bool flush = false);
    void Close();

    std::filesystem::path path_;
    int fd_ = -1;
};

struct FinishedFileSets {
    size_t undone = 0;     // sets cut short before every file was in place: every file old again
    size_t completed = 0;  // sets whose files were all in place: their removals and clean-up done
    size_t leftAlone = 0;  // sets whose record could not say which way to finish (damaged)
    size_t waiting = 0;    // sets whose files cannot be reached now (a stick taken out)
    // Files that keep bytes other than their old ones (the set's new bytes that could not be
    // taken back, bytes another program wrote since), whose old bytes stay in a kept file.
    std::vector<NotRestoredFile> notRestored;
    // Files that are no longer there (removed since), whose old bytes stay in a kept file.
    std::vector<NotRestoredFile> keptBeside;
    // Names the finishing could not prove to be the set's own, and files it could not tell how
    // to put back: left as they are.
    std::vector<std::filesystem::path> unproven;
    bool empty() const { return notRestored.empty() && keptBeside.empty() && unproven.empty(); }
};
// Finishes the sets whose records lie in folder and whose program no longer runs, so that each
// ends all old or, where every file was in place, all new, with no file of its own making left;
// a crash during the finishing is finished again at the next call. It touches only names its
// record proves to be the set's own (sound entries, in their file's folder, of the form the set
// gives its names, holding the recorded bytes), and leaves files another program wrote since
// with those bytes. A record whose names are none of them on the disk (the stick they lie on
// taken out, its mount point left empty) stays for a later call. A damaged record finishes
// nothing it cannot prove: its kept old bytes stay, named.
FinishedFileSets FinishCutShortFileSets(const std::filesystem::path& folder);

}  // namespace platform
