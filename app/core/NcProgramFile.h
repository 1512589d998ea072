// Reading and writing NC program files: the "%" rule, .MPF sub-programs, backups.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UserPrompt.h"

// Lines longer than this are kept whole, but the machine's own buffers hold no more.
inline constexpr size_t kNcLineWarnLength = 127;

// What a file holds besides its lines, kept so that a save gives every other byte back.
struct NcFileFrame {
    bool bom = false;           // a UTF-8 byte-order mark before the first line (not in it)
    bool lfOnly = false;        // every line ended with a bare LF (else lines end with CR LF)
    bool lastLineEnded = true;  // the last line had a line end
    std::string rest;           // the bytes the reading left out (from a 0x1A byte, or after
                                // the second "%" line), written back after the lines
    bool operator==(const NcFileFrame&) const = default;
};

struct NcLoadResult {
    std::vector<std::string> lines;
    // 1-based number of the first line longer than kNcLineWarnLength; 0 when there is none.
    size_t firstLongLine = 0;
    // 1-based number of the line on which a 0x1A byte ended the text while more than end
    // marks and blank space followed it (that part is not shown); 0 when there is none.
    size_t hiddenAfterLine = 0;
    NcFileFrame frame;
};

// Splits a file's bytes into lines (LF or CR LF ends, each line kept whole). The text ends at
// the first 0x1A byte, as the old text-mode readers of NC files saw it; with percentRule a
// line that is exactly "%" counts, and the second one is kept and ends the text. What follows
// the text goes to frame.rest; a UTF-8 byte-order mark is taken off the first line. A 0x1A
// byte that hides more than further 0x1A bytes, line ends, blanks or NULs sets
// hiddenAfterLine.
NcLoadResult SplitNcText(std::string_view bytes, bool percentRule);

// The bytes of lines [begin, end) framed as frame says (mark, line ends, last line end, rest):
// JoinNcText(SplitNcText(b).lines, ...) gives b back for every b whose line ends are all LF or
// all CR LF. Lines that no file read so holds still read back the same: with a line that ends
// in a CR every line ends with CR LF, and an empty last line gets its line end. With
// skipBlank, empty lines are left out.
std::string JoinNcText(const std::vector<std::string>& lines, size_t begin, size_t end,
                       const NcFileFrame& frame, bool skipBlank = false);

// Reads an NC file (SplitNcText with the "%" rule unless ignorePercent). Nothing when the file
// is not a regular file or cannot be read.
std::optional<NcLoadResult> ReadNcFile(const std::filesystem::path& file, bool ignorePercent);

// True when the path's extension is ".MPF" in any case.
bool IsMpfPath(const std::filesystem::path& file);

// A sub-program merged into an .MPF main program, remembered so that a save writes it back
// to the file it came from, byte for byte when it was not changed.
struct NcSubProgram {
    std::string marker;          // the marker line it was merged under, "(*012)"
    std::string suffix;          // the calling line after the main program's name ("12"): the file
                                 // is "<main name><suffix>.spf" in the main program's folder
    std::filesystem::path path;  // the file it was read from
    NcFileFrame frame;
    bool separated = false;  // the merge put an empty line before the marker
};

// Appends the sub-programs of an .MPF main program: every line (merged ones too) that starts
// with the main program's name names the file "<line>.spf" in its folder; its number is the
// integer after the name. Each number is merged once, under a marker "(*%03d)" and after an
// empty line. Missing files, files that are not regular, and names holding '/', '\', ".." or
// a NUL byte are skipped. In a text without an "M30" line, which a save writes whole into the
// main file, a number whose marker line the text already holds is not merged again: the section
// in the text is that sub-program, recorded with the frame of its file; and sections merged
// into such a text go before its closing "%" line, where the next open still reads them. Returns the sub-programs
// merged or so recorded. With hiddenAfterLine, a sub-program whose text a 0x1A byte ended early
// (see SplitNcText) sets it, when still 0, to the 1-based line of lines that holds the byte.
std::vector<NcSubProgram> MergeSubPrograms(const std::filesystem::path& mainPath,
                                           std::vector<std::string>& lines,
                                           size_t* hiddenAfterLine = nullptr);

// The sub-programs that a text merged from mainPath holds, as MergeSubPrograms recorded them,
// found from the text alone (a recovered text whose files were not read): each first calling
// line of a number whose marker line the text holds after its first "M30" line (where the
// save splits the text), or anywhere in a text without one. Their frames are the default ones; one
// counts as separated when an empty line stands before its marker.
std::vector<NcSubProgram> SubProgramsInText(const std::filesystem::path& mainPath,
                                            const std::vector<std::string>& lines);

struct NcStoreOptions {
    bool deleteBlankLines = false;  // empty lines of the main program are not written
    bool isMpf = false;             // split the sub-programs after "M30" into ".spf" files
    NcFileFrame frame;              // of the main file as it was read
    // The sub-programs of this program that the document knows (merged at load or written at
    // the last save): their sections go back to their files, and those not written again are
    // removed as stale.
    std::vector<NcSubProgram> knownSubPrograms;
};

// The user's settings that decide how a program's file is read and written.
struct NcFileSettings {
    bool ignorePercent = false;     // the "%" rule is off (the machine setting IgnorePercent)
    bool deleteBlankLines = false;  // empty lines are not saved (DeleteBlankForSave)
};

// The options a save of lines into file takes when the lines were not read from it (a
// recovered text): the frame of the file as it stands (the rest its load leaves out, its
// byte-order mark and line ends), and for an .MPF main program the sub-programs the text
// holds (SubProgramsInText), each with the frame of its own file.
NcStoreOptions StoreOptionsForText(const std::filesystem::path& file,
                                   const std::vector<std::string>& lines,
                                   const NcFileSettings& settings);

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
// it meets that first.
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

// The backup name: the file name's extension replaced by ".bak", or ".bak" appended when the
// file name has none (a point in a folder name does not count).
std::filesystem::path BackupPathFor(const std::filesystem::path& file);

// Copies the file to copy (its backup) through a temporary file, so an old copy survives a
// failed one. False on failure.
bool MakeBackupCopy(const std::filesystem::path& file, const std::filesystem::path& copy);
// The same, to its backup name (BackupPathFor).
bool MakeBackupCopy(const std::filesystem::path& file);
