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

// A file whose old bytes could not be put back: it keeps its new bytes, and its old bytes stay
// in `kept` (a file beside it) for the user to take back.
struct NotRestoredFile {
    std::filesystem::path file;
    std::filesystem::path kept;
};

// The record of one set: a file in the record folder, locked while its set runs, that names
// every file of the set with its staged name and the name that keeps its old bytes, and says
// when the renames begin. A crash leaves it for FinishCutShortFileSets; a set that ends, in
// place or undone, removes it. Each entry goes out in one write, so a crash loses at most the
// entry it was writing; what the renames rely on is flushed before the first of them.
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

    // Entries are numbered in the order they are added, from 0.
    // A file whose staged bytes (their size and hash) are renamed onto target.
    void Staged(const std::filesystem::path& target, const std::filesystem::path& staged,
                std::string_view bytes);
    // A file removed once every staged file is in place.
    void Removed(const std::filesystem::path& target);
    // Where entry's old bytes are kept (a hard link or a copy beside it); empty: no file was
    // there.
    void Kept(size_t entry, const std::filesystem::path& kept);
    // The renames begin: flushed with everything before it (a record that cannot be flushed
    // goes, and the set runs without one).
    void Committing();

private:
    FileSetRecord(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    void Append(const std::string& line);
    void Close();

    std::filesystem::path path_;
    int fd_ = -1;
    size_t entries_ = 0;
};

struct FinishedFileSets {
    size_t undone = 0;     // sets cut short before every file was in place: every file old again
    size_t completed = 0;  // sets whose files were all in place: their removals and clean-up done
    // Files of an undone set that another program replaced after the crash: they keep those
    // bytes, and the set's old bytes stay beside them.
    std::vector<NotRestoredFile> notRestored;
};
// Finishes the sets whose records lie in folder and whose program no longer runs: a set cut
// short during its renames is undone (each file gets its old bytes back, a file that did not
// exist goes again); a set whose files were all in place keeps them and gets its removals; a set
// stopped before its renames changed nothing. Then every file of the set's own making (staged
// and kept names) goes, and the record with them. A record whose files lie in a folder that is
// not there now (a stick taken out) stays for a later start.
FinishedFileSets FinishCutShortFileSets(const std::filesystem::path& folder);

}  // namespace platform
