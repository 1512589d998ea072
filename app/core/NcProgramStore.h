// Saving an NC program: what a save writes into which files (the plan), whether it may (the
// check) and the writing of all of its files as one (the commit).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/core/NcProgramFile.h"
#include "platform/UserPrompt.h"

struct NcStoreResult {
    bool ok = false;                        // every file holds its new bytes (none changed else)
    bool split = false;                     // the sections went to sub-program files
    std::vector<NcSubProgram> subPrograms;  // the sub-programs written
    std::vector<size_t> droppedLines;       // 0-based non-blank rows after "M30" in no sub-program
};

// One file a store writes: where, and the bytes it gets.
struct NcFileWrite {
    std::filesystem::path path;
    std::string bytes;
};

// What a store of lines writes, worked out before anything is written. An .MPF program keeps
// in its main file everything up to the first sub-program marker after its first "M30" line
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
    std::vector<NcFileWrite> subFiles;      // the sections' files, in the order of the text
    std::vector<NcSubProgram> subPrograms;  // the sections, as subFiles
    std::vector<size_t> droppedLines;       // 0-based non-blank rows after "M30" in no section
    // The known sub-program files that are stale once every file is written: of this main
    // program's own name and folder, and neither written by a section nor called by a line of
    // the text under their name in any case of its letters.
    std::vector<std::filesystem::path> staleFiles;
    // The file of a section whose number text holds '/', '\', "..", a NUL byte or is empty:
    // nothing is written (20107 names it).
    std::optional<std::filesystem::path> refused;
    // Two sections that go to one file (their markers, in the order of the text): nothing is
    // written, the second would replace the first.
    struct Clash {
        std::filesystem::path file;
        std::string first, second;
    };
    std::optional<Clash> clash;
};
NcStorePlan PlanNcStore(const std::filesystem::path& file, const std::vector<std::string>& lines,
                        const NcStoreOptions& options);

// A file that a store changes: a sub-program file or the main file gets its planned bytes, a
// stale sub-program file is removed.
struct NcFileChange {
    enum class Kind { SubProgram, Main, Stale };
    Kind kind = Kind::Main;
    std::size_t index = 0;  // of the plan's subFiles (SubProgram) or staleFiles (Stale)
    std::filesystem::path path;
    bool exists = false;         // a file is there now (it is replaced, or removed when stale)
    std::filesystem::path copy;  // where its bytes are copied before it changes; empty: nowhere
};
// The bytes a sub-program file or the main file gets.
const std::string& PlannedBytes(const NcStorePlan& plan, const NcFileChange& change);

struct NcStoreCheck {
    // The files whose bytes the store changes: the sub-program files in the order of the text,
    // the main file, then the stale sub-program files it removes. A file that already holds its
    // new bytes is left alone (it may even be read-only).
    std::vector<NcFileChange> changes;
    // Why the store cannot be made, as the message that tells it; empty when it can.
    std::string refusal;
};
// Checks a planned store whole before anything is written: a section that names no file it may
// write (20107), two sections that go to one file (29125), a file to change that cannot be
// written (read-only, a folder, its folder not writable: 20107 for a sub-program file, 29016 for
// the main file) or that is a link to another file the store writes (20107 or 29016).
NcStoreCheck CheckNcStore(const NcStorePlan& plan);
// The message that a change's file cannot be written: 20107 for a sub-program file, 29016 for
// the main file.
std::string CannotWriteMessage(const NcFileChange& change);

struct NcCommitResult {
    bool ok = false;
    // When not ok (no file changed): the change whose file could not be written or put in place,
    // or whose copy could not be made (copyFailed).
    std::optional<NcFileChange> failed;
    bool copyFailed = false;
};
// Makes the checked changes of a store as one: the new bytes of every file that changes go to a
// temporary file beside it first; only when all are complete are the copies made (a change's
// copy) and the files put in place, the sub-program files before the main file; then the stale
// files are removed. When a file cannot be written (a full disk) or put in place, or a copy
// cannot be made, the temporary files are removed and no file changes.
NcCommitResult CommitNcStore(const NcStorePlan& plan, const std::vector<NcFileChange>& changes);

// Stores the lines as PlanNcStore plans them, all files or none: CheckNcStore, then
// CommitNcStore. Only the files whose bytes change are written; with backup, the main file is
// copied there first when it changes (a save's ".bak"). A file the user may not write (the main
// file, even when it keeps its bytes) or a refused check writes nothing. Every failure is told
// through prompt (20107, 29125, 29016, or 29121 for the backup), once.
NcStoreResult WriteNcFile(const std::filesystem::path& file, const std::vector<std::string>& lines,
                          const NcStoreOptions& options, platform::UserPrompt* prompt,
                          const std::filesystem::path& backup = {});

// The rows of lines a save leaves out, for the message that lists them: "<row>: <line>" each
// on its own line, 1-based, at most ten and then "...".
std::string DroppedLinesText(const std::vector<std::string>& lines,
                             const std::vector<size_t>& rows);
