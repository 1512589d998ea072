// Saving an NC program: what a save writes into which files (the plan), whether it may (the
// check) and the writing of all of its files as one (the commit).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/core/NcProgramFile.h"
#include "app/core/ProgramDisk.h"
#include "platform/FileNameCase.h"
#include "platform/FileSetWrite.h"
#include "platform/UserPrompt.h"

struct NcStoreResult {
    bool ok = false;     // every file holds its new bytes (none changed else)
    bool split = false;  // the sections went to sub-program files
    bool declined =
        false;  // the user would not have files replaced that the text was not read from
    // The sub-programs written, each with the stamp of the bytes its file now holds.
    std::vector<NcSubProgram> subPrograms;
    std::vector<size_t> droppedLines;  // 0-based non-blank rows after "M30" in no sub-program
    // Told before the files were written: the disk of the main file's folder, and where its name
    // is a symbolic link, of the folder it leads to (each sub-program's in subPrograms).
    std::optional<std::string> disk, mainDisk;
    // The main file's bytes as the store's check found them (none where there was no file or it
    // could not be read), and as the store writes them; both none where it stopped before its
    // check. A store that did not end leaves one of them in the file, whatever its time says.
    std::optional<NcFileStamp> mainFound, mainWritten;
};

// One file a store writes: where, and the bytes it gets.
struct NcFileWrite {
    std::filesystem::path path;
    std::string bytes;
};

// What a store of lines writes, worked out before anything is written. An .MPF program keeps
// in its main file everything up to the first sub-program marker after its own "M30" line
// (split); the sections from there on go to their sub-program files. A section under the
// marker of a known sub-program goes back into the file it was merged from, while that file
// lies in the main file's folder under the name "<main name><its suffix>.spf" in any case of
// its letters (else to that name as the folder holds it), with that file's frame, and runs to
// the next known marker, or to the next "(*" line after its "M99"; any other section goes to
// "<main name><number>.spf" and ends with its "M99" line, or before the next known marker when
// it meets that first. When the frame says the text is closed after its sections
// (closedAfterSections), its last line, a "%" line after the first marker, ends the main file
// instead of the last section.
struct NcStorePlan {
    bool split = false;
    NcFileWrite mainFile;
    std::vector<NcFileWrite> subFiles;  // the sections' files, in the order of the text
    // The sections, as subFiles; each keeps what its file held when the text was taken from it
    // (seen) only when it goes back into that very file.
    std::vector<NcSubProgram> subPrograms;
    std::vector<size_t> droppedLines;  // 0-based non-blank rows after "M30" in no section
    // The known sub-programs whose files are stale once every file is written: of this main
    // program's own name and folder, and neither written by a section nor called by a line of
    // the text under their name in any case of its letters.
    std::vector<NcSubProgram> staleSubPrograms;
    // The file of a section whose number text holds '/', '\', "..", a NUL byte or is empty:
    // nothing is written (20107 names it).
    std::optional<std::filesystem::path> refused;
    // Two sections that go to one file (their markers, in the order of the text), also when
    // their names differ only in the case of their letters: nothing is written, the second
    // would replace the first.
    struct Clash {
        std::filesystem::path file;
        std::string first, second;
    };
    std::optional<Clash> clash;
    bool stamped = false;  // the stamps (seen) say what was read (NcStoreOptions::stamped)
};
NcStorePlan PlanNcStore(const std::filesystem::path& file, const std::vector<std::string>& lines,
                        const NcStoreOptions& options);

// The disks a store's files must lie on while it writes them (StoreDisks): the main file's own
// folder, which takes its copies and stale files, and each file the plan writes, through its
// links; none where a file is not held.
struct NcStoreDisks {
    std::optional<std::string> folder;
    std::vector<std::optional<std::string>> files;  // the main file, then plan.subFiles
};

// A file that a store changes: a sub-program file or the main file gets its planned bytes, a
// stale sub-program file is removed.
struct NcFileChange {
    enum class Kind { SubProgram, Main, Stale };
    Kind kind = Kind::Main;
    std::size_t index = 0;  // of the plan's subFiles (SubProgram) or staleSubPrograms (Stale)
    std::filesystem::path path;
    bool exists = false;  // a file is there now (it is replaced, or removed when stale)
    // What the file held at the check; none where it could not be read. The commit replaces or
    // removes it only while it still holds that (or, where none was there, while none is).
    std::optional<NcFileStamp> present;
    // A sub-program or stale file whose present bytes the text was not taken from: changed
    // since it was read, or never read (a file already there for a new section, for a section
    // the main file held, or in another folder), or changed while a question of the store
    // waited. Never set for the main file.
    bool unseen = false;
    std::filesystem::path copy;  // where its present bytes are kept when it changes; empty: nowhere
    // The copy holds work that no other file keeps (unseen): it takes a name where nothing stands,
    // and the store writes nothing where a file took that name meanwhile.
    bool freshCopy = false;
};
// The bytes a sub-program file or the main file gets.
const std::string& PlannedBytes(const NcStorePlan& plan, const NcFileChange& change);

// The copy a store keeps of a sub-program or stale file: its whole name with ".bak" after it
// ("PROG1.spf.bak"), which no other file's backup can be.
std::filesystem::path SubProgramCopyPathFor(const std::filesystem::path& file);
// The copy of work the text was not taken from: its whole name, a number, then ".bak"
// ("PROG1.spf.2.bak"), which no backup and no later copy takes once it stands.
std::filesystem::path UnseenCopyPathFor(const std::filesystem::path& file, int number);

// Which of a store's changes keep their present bytes in a copy.
struct NcStoreCopies {
    std::filesystem::path mainFile;  // the main file's copy (a save's ".bak"); empty: none
    bool everyFile = false;          // every sub-program and stale file too, else the unseen ones
};

struct NcStoreCheck {
    // The files whose bytes the store changes: the sub-program files in the order of the text,
    // the main file, then the stale sub-program files it removes, each with its copy. A file
    // that already holds its new bytes is left alone (it may even be read-only).
    std::vector<NcFileChange> changes;
    // The main file as the check found it (exists, present), whether or not it changes: a store
    // written after a question waited must find it so still.
    NcFileChange main;
    // Why the store cannot be made, as the message that tells it; empty when it can.
    std::string refusal;
};
// Checks a planned store whole before anything is written: a section that names no file it may
// write (20107), two sections that go to one file (29125), a file to change that cannot be
// written (read-only, a folder, its folder not writable: 20107 for a sub-program file, 29016 for
// the main file), two names of the plan (its files, stale files and copies) that are one file on
// the disk while they would get different bytes (29127; a copy takes the place of whatever stands
// at its name, so a link there is a file of its own), a copy whose name the file system cannot
// hold (29132), and a main file among changedMeanwhile (29133, also where it would keep its
// bytes). Marks the files whose present bytes the text was not taken from (unseen; only where the
// known sub-programs are stamped), and those of changedMeanwhile (files that changed while a
// question of this store waited), and gives copies as copies says: each unseen file's copy takes
// a name of its own where nothing stands (UnseenCopyPathFor), any other file's its one name; a
// copy that is its own file is none.
NcStoreCheck CheckNcStore(const NcStorePlan& plan, const NcStoreCopies& copies = {},
                          const std::vector<std::filesystem::path>& changedMeanwhile = {});
// The message that a change's file cannot be written: 20107 for a sub-program file, 29016 for
// the main file.
std::string CannotWriteMessage(const NcFileChange& change);
// The question before a store replaces files the text was not taken from (29128), naming them
// and the copy each is kept as; empty when changes hold none.
std::string UnseenFilesQuestion(const std::vector<NcFileChange>& changes);

struct NcCommitResult {
    bool ok = false;
    // When not ok: the change whose file or copy could not be written or put in place
    // (copyFailed: its copy), with the error of the call that failed (0 when none is known).
    std::optional<NcFileChange> failed;
    bool copyFailed = false;
    int error = 0;
    // When not ok: the record of the save could not be made or written in this folder (error
    // says why); nothing was written.
    std::filesystem::path recordFolder;
    // When not ok: the files that no longer held what the check found (changed since), in the
    // order of the changes; nothing was written. The store checks again and asks about them.
    std::vector<std::filesystem::path> changed;
    // Files that another program wrote after a failed commit had put them in place: each keeps
    // those bytes, its old ones in a file in sight beside it.
    std::vector<platform::FileSetWrite::NotRestored> notRestored;
    // Where the set could not end whole (a file not put back, a file of its own not removed):
    // what it leaves, for the user; its record stays and a later finishing ends it.
    std::optional<platform::UnfinishedFileSet> unfinished;
};
// Makes the checked changes of a store as one set: the copies (the present bytes of each file
// that keeps one, taking the place of whatever stands at the copy's name, or a name where nothing
// stands for a fresh copy) and the new bytes of every file that changes go to temporary files
// beside them first; only when all are complete, and every file still holds what the check
// found, are they put in place, the copies first, then the sub-program files, then the main file;
// then the stale files are removed while they hold what the check found. The main file as the
// check found it (main), where it is no change, must still be so. When a file or copy cannot be
// written (a full disk) or put in place, or a file changed or went since the check, no file and
// no copy changes.
// With held, every folder the set writes in (also one that a file's link leads into, on the disk
// of the program's folder or not) is held to its disk from the check to its last step
// (platform::FileSetWrite::HoldFolder): where one goes away meanwhile (a stick taken out), nothing
// more is made, renamed or removed there, and unfinished names it (away) with what the set keeps
// there until the disk is back.
NcCommitResult CommitNcStore(const NcStorePlan& plan, const std::vector<NcFileChange>& changes,
                             const NcFileChange* main = nullptr,
                             const NcStoreDisks* held = nullptr);
// Whether two looks at a file found it the same (there or not, and what it held).
bool SameFileState(const NcFileChange& a, const NcFileChange& b);
// What a failed commit tells: the file that stopped it (CannotWriteMessage, with 29130 for the
// main file), or for a copy copyFailedMessage with the file and its copy, then the cause where it
// is known (29131: no space left), or the record that could not be made (29147); then where the
// old bytes of each file another program wrote are (NotRestoredText), and what an unfinished set
// leaves (UnfinishedText), each after an empty line.
std::string CommitFailureMessage(const NcCommitResult& commit, int copyFailedMessage);
// The files a store plans to write, remove or keep copies in: no unfinished set may name them.
std::vector<std::filesystem::path> PlannedFiles(const NcStorePlan& plan,
                                                const std::filesystem::path& backup = {});
// The refusal (29146 naming file, then UnfinishedText) where one of files belongs to a set that
// could not be finished; empty where none does.
std::string UnfinishedRefusal(const std::vector<platform::UnfinishedFileSet>& unfinished,
                              const std::filesystem::path& file,
                              const std::vector<std::filesystem::path>& files);
// The files of changes that a question named and the user agreed to, as they were then: a
// question never comes back for a file that has not changed since (nor for its copy's name).
class AnsweredFiles {
public:
    void Agreed(const std::vector<NcFileChange>& changes);
    // Files a commit found changed since the check: asked about again whatever the check finds
    // (a file that changes back and forth, or is written without end, is never agreed to
    // unasked, and a store never turns without a question).
    void Forget(const std::vector<std::filesystem::path>& files);
    // Of changes, those not agreed to as they are now: what a new question may name.
    std::vector<NcFileChange> ToAsk(const std::vector<NcFileChange>& changes) const;

private:
    std::vector<NcFileChange> agreed_;
};

// The file a section named stem goes to in the program mainPath: the file known was merged from
// while it is the one that name means in the main program's folder (a file put beside it in
// another case since does not take it over); else the file of that name as folder holds it.
std::filesystem::path SectionFile(const std::filesystem::path& mainPath, const std::string& stem,
                                  const NcSubProgram* known, platform::FolderFilesAnyCase& folder);

// Why a planned store may not write now: where options.disk says the disk the program was read
// from, the main file's folder lies on another disk now, is gone, or its disk cannot be told
// (OtherDiskRefusal of the file); or a file the store writes leads (through its symbolic links)
// into a folder that does not lie on the disk it was read from (options.mainDisk, a sub-program's
// disk; a file that was no link, or a new one, on options.disk): FileDiskRefusal. Without
// options.disk (a new program, or Save As where the user chose the folder) only the files read
// through links are held to their disks, and any other file whose name is a link must lead to a
// file on its own folder's disk (UnreadLinkRefusal). Empty where every file still goes where it was
// read from.
std::string OtherDiskRefusal(const NcStorePlan& plan, const NcStoreOptions& options,
                             FileDisks& disks);

// The disks a planned store is held to: each the disk it was read from where options say it (disk
// for the folder and a file that was no link; mainDisk, a sub-program's disk for one read through
// a link); else, given first, the disk that the store's first look found where its name led then
// (a Save As, a new program or file); else none.
NcStoreDisks StoreDisks(const NcStorePlan& plan, const NcStoreOptions& options,
                        FileDisks* first = nullptr);
// Why the store may not write now (disks: looked at now): its main file's folder does not lie on
// held.folder (OtherDiskRefusal of the file), or a file leads into a folder that does not lie on
// its disk (FileDiskRefusal). Empty where every file still goes where it is held to.
std::string OtherDiskRefusal(const NcStorePlan& plan, const NcStoreDisks& held, FileDisks& disks);

// Stores the lines as PlanNcStore plans them, all files or none: CheckNcStore, then
// CommitNcStore. Only the files whose bytes change are written; with backup, the main file is
// kept there first when it changes (a save's ".bak"). Files the text was not taken from (with
// stamped options) are replaced only when the user says Yes to the one question that names them
// (no prompt: No), each kept as a copy of its own (UnseenCopyPathFor); a file that changes while
// the question waits is asked about again, and a main file that does (in the store or not)
// refuses it. Where options.disk is set and the file's folder, or the folder a file of the store
// leads to through its links, now lies on another disk than it was read from (or is gone, or its
// disk cannot be told), nothing is asked, finished or written (OtherDiskRefusal: 29160, 29161,
// 29163, 29164). Saves that a crash cut short are finished first (FinishCutShortSaves), and one
// that cannot be finished yet refuses a store over its files (29146). A file the user may not write
// (the main file, even when it keeps its bytes) or a refused check writes nothing. Every failure
// is told through prompt (20107, 29125, 29127, 29132, 29133, 29148, 29146, 29147, 29016, or 29121
// for a copy), once; so is a store whose files are all in place but whose set could not remove
// all of its own (UnfinishedText).
NcStoreResult WriteNcFile(const std::filesystem::path& file, const std::vector<std::string>& lines,
                          const NcStoreOptions& options, platform::UserPrompt* prompt,
                          const std::filesystem::path& backup = {});

// The rows of lines a save leaves out, for the message that lists them: "<row>: <line>" each
// on its own line, 1-based, at most ten and then "...".
std::string DroppedLinesText(const std::vector<std::string>& lines,
                             const std::vector<size_t>& rows);
