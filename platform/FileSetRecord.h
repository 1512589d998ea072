// The record a set of files leaves while it is put in place, and the finishing of a set that a
// crash cut short.
#pragma once

#include <fcntl.h>

#include <cstdint>
#include <filesystem>
#include <functional>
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

// What stood at a name before a set replaced or removed it: the bytes of a file, or the text of
// a symbolic link, by their size and hash.
struct OldBytes {
    bool link = false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const OldBytes&) const = default;
};

// Whether the name holds these bytes: a regular file's, or the text of a symbolic link (never
// followed). Nothing, with errno set, where a call failed (the name could not be examined or
// read): a failed call tells nothing. folder: the open folder name lies in (AT_FDCWD: the folder
// its path leads to).
std::optional<bool> NameHolds(const std::filesystem::path& name, const OldBytes& bytes,
                              int folder = AT_FDCWD);

// What a file of a set holds where it is not as its set leaves it, or where its old bytes are
// not in it: for the user to be told, with where its old bytes are.
struct NotRestoredFile {
    enum class Holds {
        NewBytes,    // the set's new bytes
        OtherBytes,  // bytes another program wrote since
        Link,        // a symbolic link stands at its name now
        NotAFile,    // a folder or another entry that is no file
        Gone,        // nothing stands at its name
        Leftover,    // a name the set still has to remove (the file itself holds no new bytes)
        // Old bytes of a set whose record lost the line that named their file: file is where they
        // are now, in sight; which file they belong to cannot be told.
        OfAnUnknownFile,
        // What the file holds could not be told: its disk is away, or a call failed. kept is where
        // its old bytes are, as its record says.
        Unknown,
        // A hidden name of the set that may still hold bytes it had not put in place.
        Staged,
        // The set's new bytes, where which file holds its old ones cannot be told (the record
        // lost the line that named where they were, or they were removed).
        NewBytesOldLost,
    };
    std::filesystem::path file;
    std::filesystem::path kept;  // where its old bytes are; empty where it had none
    Holds holds = Holds::NewBytes;
};
// What stands at file now, told from the set's new bytes (none given: any bytes are another's);
// Unknown where a call failed. folder as for NameHolds.
NotRestoredFile::Holds HoldsNow(const std::filesystem::path& file,
                                const OldBytes* newBytes = nullptr, int folder = AT_FDCWD);

// The record of one set: a file in the record folder, locked while its set runs. Its entries are
// numbered in the order of the set's files. Each name the set makes (a staged file, the second
// name that keeps a file's old bytes, the name in sight that old bytes are moved to) is recorded
// before it exists, with the size and hash of the bytes it is to hold, so a crash leaves no file
// of the set's making that the record does not name; an entry given again (its first name was
// taken) names its file anew. Each line carries a hash of itself, so that a damaged or torn line
// is told from a sound one. A set that ends, in place or undone with nothing of its own left,
// removes its record; one that cannot (a call failed) keeps it for FinishCutShortFileSets, and so
// does a crash.
class FileSetRecord {
public:
    // A new record in the record folder; nothing, with errno set, where no record can be made
    // there, and nothing with errno 0 where no folder is set (the set runs without one).
    static std::optional<FileSetRecord> Create();
    // The record at path, open (fd) and locked, of a set whose process is gone: its finishing
    // writes on.
    static FileSetRecord Adopt(std::filesystem::path path, int fd) {
        return FileSetRecord(std::move(path), fd);
    }
    FileSetRecord(FileSetRecord&& other) noexcept;
    FileSetRecord& operator=(FileSetRecord&& other) noexcept;
    FileSetRecord(const FileSetRecord&) = delete;
    FileSetRecord& operator=(const FileSetRecord&) = delete;
    ~FileSetRecord();  // removes the record (its set ended) unless Keep was called

    // Each of these is false, with errno, where its line could not be written: the record may
    // miss it, so the set makes nothing that line names and no further step; it stops and
    // removes what it made. A line cut short is taken off again, so that the next one is read
    // whole (where it cannot be, the record takes no further line).
    // Entry `entry`: staged bytes (by their size and hash) that are renamed from `staged` onto
    // target.
    bool Staged(size_t entry, const std::filesystem::path& target,
                const std::filesystem::path& staged, const OldBytes& bytes);
    // Entry `entry`: target is removed once every staged file is in place.
    bool Removed(size_t entry, const std::filesystem::path& target);
    // The name beside entry's target that keeps its old bytes (a hard link or a copy).
    bool Kept(size_t entry, const std::filesystem::path& target, const std::filesystem::path& kept,
              const OldBytes& old);
    // No file stood at entry's target.
    bool NothingKept(size_t entry, const std::filesystem::path& target);
    // The name in sight that entry's kept old bytes are moved to: flushed.
    bool InSight(size_t entry, const std::filesystem::path& target,
                 const std::filesystem::path& name);
    // Old bytes of a file that no line gives any more (a kept name of the set's form that no
    // record gives, its record having lost lines) moved into sight at name: flushed, before the
    // move, so that every later finishing names them.
    bool Orphan(const std::filesystem::path& name);
    // The renames begin: flushed with everything before it.
    bool Committing();
    // The set was refused before its renames and removes its own names: flushed, before any goes.
    bool Abandoning();
    // The set is undone from here on (a rename failed, or a file changed): flushed.
    bool RollingBack();
    // Every staged file is in place, and the folders that hold them are flushed: flushed, before
    // the names the set kept go. (Without it, a record whose names are gone would wait for ever:
    // its disk could be another stick at the same folder.)
    bool InPlace();
    // The way a finishing takes (B, A or Z), after the first `soundBytes` of the record, which
    // are all it trusts (npos: after all of it): flushed.
    bool TakeWay(size_t soundBytes, char way);
    // The disk folder lies on, as the set told it when it held the folder (none: it could not be
    // told), for the line that comes before the first name there. A folder not noted so gets its
    // disk told with its first name.
    bool NoteDisk(const std::filesystem::path& folder, const std::optional<std::string>& disk);
    // The set could not end (a call failed): the record stays for a later finishing.
    void Keep();
    const std::filesystem::path& Path() const { return path_; }

private:
    FileSetRecord(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    bool Append(const std::vector<std::string>& fields, bool flush = false, int times = 1);
    // The disk of target's folder, before the first name there (where it can be told).
    bool NoteDiskOf(const std::filesystem::path& target);
    void Close(bool remove);

    std::filesystem::path path_;
    int fd_ = -1;
    std::vector<std::filesystem::path> disks_;  // the folders whose disk is recorded
    int broken_ = 0;  // a line cut short could not be taken off again: why (errno)
};

// Moves the kept old bytes of target from kept to a name in sight beside it that nothing holds
// ("<name>.<n>.bak", or "MorvXXXXXX.bak" where that passes the longest name), recorded first as
// entry's where a record is given: old bytes that no record will put back are never left in a
// hidden file. A name ofTheSet tells for a file of the set is never taken, though nothing holds
// it now: the set may yet put that file back there. The name, or nothing (errno set) where it
// could not be recorded or moved. folder: the open folder of target (AT_FDCWD: its path's).
std::optional<std::filesystem::path> MoveInSight(
    FileSetRecord* record, size_t entry, const std::filesystem::path& target,
    const std::filesystem::path& kept,
    const std::function<bool(const std::filesystem::path&)>& ofTheSet = {}, int folder = AT_FDCWD);

// A set whose record stays, because it could not be finished now.
struct UnfinishedFileSet {
    std::vector<std::filesystem::path> files;  // the files the set writes or removes
    // What is not yet as the set leaves it, each with where its old bytes are; of a set that
    // waits for its files, or one whose disk could not be looked at, the hidden names it keeps
    // there (old bytes, and staged ones), as its record gives them.
    std::vector<NotRestoredFile> pending;
    // The folders whose files cannot be found now (a stick taken out, its mount point left empty
    // or holding another stick); empty where a call failed. The files there now are not the
    // set's: a save of them goes ahead while the set waits.
    std::vector<std::filesystem::path> away;
    int error = 0;                   // of the call that failed; 0 where the set waits for its files
    std::filesystem::path failedAt;  // the name that call was about, where one is known
    // The record that stays; empty where the record folder itself could not be looked at.
    std::filesystem::path record;
    // Its files could not be told (its record could not be read): any program's files may be
    // among them.
    bool unknownFiles = false;
    // Whether the set writes or removes file (also through a link to it).
    bool Names(const std::filesystem::path& file) const;
};

// The hidden names the record at path gives in folders (in all, where none is given), as a set
// that waits for its disk is told with them: every name any line of it gives, once (old bytes
// kept, or moved in sight, with their file; staged files). Nothing, with errno set, where the
// record cannot be read.
std::optional<std::vector<NotRestoredFile>> HiddenNamesOf(
    const std::filesystem::path& record, const std::vector<std::filesystem::path>& folders = {});

// Ends the record of a set that waits for its files, at the user's word: the names its set keeps
// on the disk that is away stay as they are, and no later finishing looks after them. False, with
// errno set, where it could not be removed (or is not one this program made).
bool EndFileSetRecord(const std::filesystem::path& record);

// A record in the record folder that this program did not make for this user (another user's,
// one that others may write, one with a second name, a link): never acted on, but told of.
struct ForeignFileSetRecord {
    std::filesystem::path record;
    std::vector<std::filesystem::path> files;  // the files its set writes, as far as it can be read
    unsigned owner = 0;                        // its owner's user id
    unsigned mode = 0;                         // its permission bits
    unsigned names = 1;                        // its links
    bool link = false;                         // a symbolic link stands there
};

struct FinishedFileSets {
    size_t undone = 0;     // sets cut short before every file was in place: every file old again
    size_t completed = 0;  // sets whose files were all in place: their removals and clean-up done
    size_t leftAlone = 0;  // sets whose record could not say which way to finish (damaged)
    // Of the sets undone or completed: files that keep bytes other than their old ones (the set's
    // new bytes that could not be taken back, bytes another program wrote since, or no file),
    // with where their old bytes are (a file in sight beside them).
    std::vector<NotRestoredFile> notRestored;
    // Names the finishing could not prove to be the set's own, and files it could not tell how
    // to put back: left as they are.
    std::vector<std::filesystem::path> unproven;
    // Of the sets left alone: each file that does not hold its old bytes, with where they are,
    // and the names as unproven.
    std::vector<NotRestoredFile> leftAsTheyAre;
    std::vector<std::filesystem::path> leftUnproven;
    // Sets that could not be finished now: their records stay for a later call.
    std::vector<UnfinishedFileSet> unfinished;
    // Records that are left alone, as this program did not make them.
    std::vector<ForeignFileSetRecord> foreign;
    bool empty() const {
        return leftAlone == 0 && notRestored.empty() && unproven.empty() && unfinished.empty() &&
               foreign.empty() && leftAsTheyAre.empty() && leftUnproven.empty();
    }
};
// Finishes the sets whose records lie in folder and whose program no longer runs, so that each
// ends all old or all new, with no file of its own making left in hiding. The way is the one its
// record took, else the one the disk proves for the whole set: ahead only where every file holds
// its new bytes (or, to be removed, its old ones or none), back where every file's old bytes are
// at hand, else the set is left as it is; a crash during the finishing goes on the same way at
// the next call. It touches only names its record proves to be the set's own (sound entries, in
// their file's folder, of the form the set gives its names, holding the recorded bytes), deletes
// nothing while the way is unproven, and leaves files another program wrote since with those
// bytes; old bytes that stay go to a name in sight beside their file. A set past the start of its
// renames is finished only where its own names are found (else the stick it lies on is out, or
// another stick took its mount point), and so is one that made names before them; none is
// finished while a folder that any line of its record names (also after a damaged line) is gone
// or lies on another disk than the one it wrote on. A set whose finishing meets a failing call
// keeps its record and is finished at a later call.
FinishedFileSets FinishCutShortFileSets(const std::filesystem::path& folder);

}  // namespace platform
