// Several files replaced as one: every file gets its new bytes, or none changes.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSetRecord.h"
#include "platform/HeldFolders.h"
#include "platform/Paths.h"

namespace platform {

// The new contents of several files, put in place together. Stage writes a file's bytes into a
// temporary file beside it (through symbolic links, as WriteFileAtomic), so that a full disk is
// met before any file changes. Commit reads the old bytes of every file it replaces or removes,
// checks on them that each file still holds what its caller expects, and keeps them under a
// second name beside it (a hard link, or a copy where the file system has no hard links; a file
// whose old bytes cannot be kept refuses the set); it makes sure the staged bytes are on the disk
// (a few files are flushed one by one as they are staged, many by one flush of their file
// system), then renames the staged files into place in the order they were staged, each only
// while its file is still the one that was kept, and removes the files to remove that still hold
// their kept bytes. When one cannot be put in place, the files already replaced get their old
// bytes back (a file that did not exist before is removed again), so that no file changes.
// Whatever was not committed is removed with the object. Where a record folder is set
// (SetFileSetRecordFolder), the set leaves a record there while it runs, naming each of its own
// files before it exists, so that a start after a crash in its middle finishes it
// (FinishCutShortFileSets); a set whose record cannot be made or written is refused, and one that
// cannot end (a file not put back, a name of its own not removed) keeps its record for a later
// finishing (Unfinished). Each folder the set works in is held from its caller's check of its
// disk (HoldFolder), else from its first step there: held open, its disk told, and what its name
// leads to. Every step there is made relative to the folder opened, and before every step that
// makes, renames or removes a name, its name must still lead there. Where one went away (a stick
// taken out, its mount point left empty or holding another stick; a stick pulled out of its port
// whose disk answers only with errors), nothing more is done there and no answer from there
// counts: the set stops, ends what it can elsewhere, and keeps its record for the finishing that
// ends it once the stick is back (Unfinished, with the folders away).
class FileSetWrite {
public:
    FileSetWrite() = default;
    FileSetWrite(const FileSetWrite&) = delete;
    FileSetWrite& operator=(const FileSetWrite&) = delete;

    // What a file must still hold when the set is put in place: its bytes, or null where no file
    // is there. Asked of the very bytes the set keeps for its roll-back, right before the renames;
    // of a symbolic link that the set removes or replaces itself (a copy's name), the bytes a
    // reader finds through it, as its caller read them (a link that leads to no file holds none
    // that anyone expects).
    using StillHolds = std::function<bool(const std::string* bytes)>;

    ~FileSetWrite();

    // The caller's own check found folder on disk (the text DiskOf gives), right before the set:
    // the folder is held from here on (opened, its disk told again), and a disk other than this
    // one (or none) means that the folder went away before anything was made there. A folder not
    // named here is held at the set's first step in it, on the disk it lies on then.
    void HoldFolder(const std::filesystem::path& folder, std::string disk);

    // A file of the set. False when the file may not be replaced (MayReplaceFile) or its bytes
    // cannot be written and flushed; the set cannot be committed then, and every file staged is
    // removed. False too where its folder went away: the set waits for it (Unfinished), its names
    // there kept.
    bool Stage(const std::filesystem::path& file, std::string_view bytes, StillHolds expected = {});
    // A copy that the set keeps of another file: it takes the place of whatever stands at its
    // name, a symbolic link too (whose target keeps its bytes), unless expected says otherwise.
    // False as Stage.
    bool StageCopy(const std::filesystem::path& name, std::string_view bytes,
                   StillHolds expected = {});
    // A file removed once every staged file is in place, while it still holds the bytes the set
    // kept of it (nothing where it does not exist).
    void StageRemoval(const std::filesystem::path& file, StillHolds expected = {});
    // A file the set leaves as it is, which must still hold what expected says while the set is
    // put in place: asked with the set's own files, and its state compared right before each
    // rename.
    void StageGuard(const std::filesystem::path& file, StillHolds expected);
    // After a read of file by the caller failed (errno) between its check and the set's steps:
    // whether the folder it lies in (through its links), held by the set, went away, so that the
    // read proves nothing. The set then stops as one that waits for it (Unfinished), and false
    // is the answer of every later call. errno is kept otherwise.
    bool StopIfAway(const std::filesystem::path& file);
    // True when every staged file is in place; false, with no file changed, when one is not,
    // and false where a folder of the set went away, even after every file was in place: the set
    // did not end (Unfinished).
    bool Commit();
    // The file, as given, that could not be staged, kept or put in place; empty when none. Where
    // a folder went away, the first file of the set there. The record folder where the set's
    // record could not be made or written (RecordFailed).
    const std::filesystem::path& Failed() const { return failed_; }
    bool RecordFailed() const { return recordFailed_; }
    // Its place among the files staged, copies and removals (in the order they were staged).
    std::optional<size_t> FailedIndex() const { return failedIndex_; }
    // The error of the call that failed (ENOSPC where the disk is full); 0 when none is known.
    int FailedError() const { return failedError_; }
    // After a Commit that failed because files (or guarded ones) no longer held what was
    // expected: those files, as given, in staging order. No file changed.
    const std::vector<std::filesystem::path>& ChangedFiles() const { return changed_; }
    using NotRestored = NotRestoredFile;
    // After a Commit that failed: the files that another program wrote (or removed) after they
    // were put in place, in staging order, each with what it holds now and the file in sight
    // beside it that holds its old bytes; empty otherwise.
    const std::vector<NotRestored>& NotRestoredFiles() const { return notRestored_; }
    // Where the set could not end whole (a file not put back, a name of its own not removed, a
    // folder that went away): what is left and why. Its record stays, and FinishCutShortFileSets
    // finishes it once the cause is gone. Where nothing but folders going away stopped it, it
    // waits for them as a finishing tells such a set: error 0, away the folders, pending the
    // hidden names it keeps there.
    const std::optional<UnfinishedFileSet>& Unfinished() const { return unfinished_; }

private:
    enum class Kind { File, Copy, Removal };
    struct Staged {
        Kind kind = Kind::File;
        std::filesystem::path file;    // as given
        std::filesystem::path target;  // the name the rename replaces (a file's FileToReplace)
        std::optional<TempFile> temp;  // none for a removal
        StillHolds expected;
        ino_t stagedInode = 0;  // of the temporary file, which the rename puts at target
        OldBytes newBytes;      // what the temporary file holds, by size and hash
        size_t folder = 0;      // target's folder, among those held
    };
    // What a set knows of a file it replaces, removes or guards, until it is in place or undone.
    struct OldFile {
        bool existed = false;        // else the file was not there
        std::filesystem::path kept;  // the second name that holds its old bytes
        OldBytes bytes;              // what the file held
        struct stat seen {};         // the file when it was kept: nobody may replace it since
        bool stays = false;          // not put back, or moved in sight: the kept file stays
    };
    struct Guard {
        std::filesystem::path file;    // as given
        std::filesystem::path target;  // the file a write of it would replace
        StillHolds expected;
        OldFile state;
        size_t folder = 0, targetFolder = 0;  // of file and of target, among those held
    };
    using Look = HeldFolders::Look;
    bool Fail(std::optional<size_t> index, const std::filesystem::path& file, int error,
              std::vector<OldFile>* old = nullptr);
    bool FailRecord(std::vector<OldFile>* old = nullptr);
    // A call about file (entry index) in folder failed (errno): where the folder went away, the
    // set stops as one that waits for it; else as the call failed.
    bool FailIn(size_t folder, std::optional<size_t> index, const std::filesystem::path& file,
                std::vector<OldFile>* old = nullptr);
    // The set stops because folder went away: the first file of the set there is the one that
    // failed (index and file where none was staged there yet).
    bool FailAway(size_t folder, std::optional<size_t> index, const std::filesystem::path& file,
                  std::vector<OldFile>* old = nullptr);
    void NoteAway(size_t folder, std::optional<size_t> index, const std::filesystem::path& file);
    void Abandon(std::vector<OldFile>* old);
    void End(const std::vector<OldFile>* old = nullptr);
    bool OpenRecord();
    // Holds the folder of target for a step of entry index (file); false where the set stops.
    bool HoldFor(const std::filesystem::path& target, size_t index,
                 const std::filesystem::path& file, size_t& folder);
    // After a call in held folder failed (errno): whether the folder went away, so that its
    // answer proves nothing. errno is kept otherwise.
    bool WentAway(size_t folder);
    // The hidden names the set keeps in the folders that went away, as its record gives them.
    std::vector<NotRestored> KeptAway(const std::vector<OldFile>* old);
    bool StageTemp(Kind kind, const std::filesystem::path& file,
                   const std::filesystem::path& target, std::string_view bytes,
                   StillHolds expected);
    // Away: the folder went away, and what was seen there proves nothing.
    enum class Read { Kept, Changed, Failed, RecordFailed, Away };
    Read ReadOld(const std::filesystem::path& target, const StillHolds& expected, OldFile& o,
                 std::string& bytes, size_t folder);
    Read KeepOld(size_t index, OldFile& o);
    bool FlushStaged();
    // Whether the file is still the one kept (or, where none was, still not there); nothing
    // where its folder went away.
    std::optional<bool> StateUnchanged(const std::filesystem::path& target, const struct stat& seen,
                                       bool existed, size_t folder);
    // Nothing where the folder of a guarded file went away (its index among the guards in away).
    std::optional<bool> GuardsUnchanged(size_t& away);
    void Undo(size_t done, std::vector<OldFile>& old);
    void RemoveKept(std::vector<OldFile>& old);
    void RemoveStaged();
    // Leaves the staged names for a later finishing, which the record lets remove them.
    void KeepStaged();
    // Notes what the set leaves (hidden: a name its record gives, not told), the cause and the
    // name the failed call was about (left's file where none is given).
    void Pending(NotRestored left, bool hidden, int error, const std::filesystem::path& at = {});
    UnfinishedFileSet& Left();
    // A name of the set's own in folder no longer stands (gone_ once the folder is flushed).
    void Gone(size_t folder, const std::filesystem::path& name);
    void Flushed(size_t folder);
    // Removes a name of the set's own in held folder: false where it could not (also where the
    // folder went away: the name stays).
    bool Remove(const std::filesystem::path& name, size_t folder);

    static constexpr size_t kFlushedOneByOne = 16;
    // Declared before the files it names: it goes after them.
    std::optional<FileSetRecord> record_;
    HeldFolders held_;
    std::vector<Staged> staged_;
    std::vector<Guard> guards_;
    std::filesystem::path failed_;
    bool recordFailed_ = false;
    std::optional<UnfinishedFileSet> unfinished_;
    std::optional<size_t> failedIndex_;
    int failedError_ = 0;
    std::vector<std::filesystem::path> changed_;
    std::vector<NotRestored> notRestored_;
    // Names of the set's own that no longer stand (staged files put in place, kept old bytes
    // renamed back, moved in sight or removed, names removed), in the order they went; only
    // those whose folder was flushed after it are surely gone: a folder that went away before
    // leaves the others where they may still be.
    struct GoneName {
        size_t folder = 0;
        std::string name;
        bool flushed = false;
    };
    std::vector<GoneName> gone_;
    bool flushFileSystem_ = false;  // files past the first few were staged unflushed
};

}  // namespace platform
