// Reading and writing NC program files: the "%" rule, .MPF sub-programs, backups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UserPrompt.h"

namespace platform {
class FolderFilesAnyCase;
}

// Lines longer than this are kept whole, but the machine's own buffers hold no more.
inline constexpr size_t kNcLineWarnLength = 127;

// What a file holds besides its lines, kept so that a save gives every other byte back.
struct NcFileFrame {
    bool bom = false;           // a UTF-8 byte-order mark before the first line (not in it)
    bool lfOnly = false;        // every line ended with a bare LF (else lines end with CR LF)
    bool lastLineEnded = true;  // the last line had a line end
    std::string rest;           // the bytes the reading left out (from a 0x1A byte, or after
                                // the second "%" line), written back after the lines
    // Of an .MPF main program: the text's last line is the main file's closing "%" line, which
    // the merge put after the sections (see MergeSubPrograms); a save that splits the text keeps
    // it in the main file.
    bool closedAfterSections = false;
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
// With mpfMain (an .MPF main file), a text saved whole with its merged sections is read with
// them: where a marker line (starting with "(*") stands before the line at which the rule ends
// the text, the text ends at the main file's closing line among every line before the 0x1A byte
// (see ClosedByPercent), or runs to the end when none is. A text so read that holds an "M30" of
// its own (SectionsStart, by the calls of mainName, the main program's name as its text calls it)
// was not saved whole, and is read by the rule alone.
NcLoadResult SplitNcText(std::string_view bytes, bool percentRule, bool mpfMain = false,
                         std::string_view mainName = {});

// Whether the last line of an .MPF main program's text is the "%" line that closes its main file
// after the merged sections (the merge puts sections before it; a save that splits the text keeps
// it in the main file). The one rule for that line, which the reading of a main file saved whole
// follows too (SplitNcText): it is the text's last "%" line; another "%" line, the main
// program's own, stands before the first marker line (before it, in a text without one); and no
// marker line and no line starting with "M99" follows it, since a section or a sub-program's
// return after a "%" line shows that line to be a section's. Which file a "%" line came from is
// in no byte: a "%" line of the last section that meets the rule is taken for the main file's.
bool ClosedByPercent(const std::vector<std::string>& lines);

// The bytes of lines [begin, end) framed as frame says (mark, line ends, last line end, rest):
// JoinNcText(SplitNcText(b).lines, ...) gives b back for every b whose line ends are all LF or
// all CR LF. Lines that no file read so holds still read back the same: with a line that ends
// in a CR every line ends with CR LF, and an empty last line gets its line end. With
// skipBlank, empty lines are left out.
std::string JoinNcText(const std::vector<std::string>& lines, size_t begin, size_t end,
                       const NcFileFrame& frame, bool skipBlank = false);
// The same for the lines [begin, end) followed by the line closing (a main file's closing line
// that stands after the sections).
std::string JoinNcText(const std::vector<std::string>& lines, size_t begin, size_t end,
                       size_t closing, const NcFileFrame& frame, bool skipBlank = false);

// Reads an NC file (SplitNcText with the "%" rule unless ignorePercent, as an .MPF main file when
// its name says so). Nothing when the file is not a regular file or cannot be read.
std::optional<NcLoadResult> ReadNcFile(const std::filesystem::path& file, bool ignorePercent);

// True when the path's extension is ".MPF" in any case.
bool IsMpfPath(const std::filesystem::path& file);

// A sub-program merged into an .MPF main program, remembered so that a save writes it back
// to the file it came from, byte for byte when it was not changed.
// What a file held when a text was taken from it: its size and a hash of its bytes. A file that
// holds other bytes now was changed since, and a save must not replace it unasked.
struct NcFileStamp {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const NcFileStamp&) const = default;
};
// The stamp of bytes. The hash is the same in every run (stamps travel in recovery logs), and
// bytes that differ in one 8-byte word always get another hash.
NcFileStamp StampOf(std::string_view bytes);

struct NcSubProgram {
    std::string marker;          // the marker line it was merged under, "(*012)"
    std::string suffix;          // the calling line after the main program's name ("12"): the file
                                 // is "<main name><suffix>.spf" in the main program's folder
    std::filesystem::path path;  // the file it was read from
    NcFileFrame frame;
    bool separated = false;  // the merge put an empty line before the marker
    // What path held when the section's text was taken from it (merged, or written by a save);
    // none when the text was not read from it (a section the main file held, a recovered text).
    std::optional<NcFileStamp> seen;
    // Where path is a symbolic link: the disk of the folder it led to when the text was taken from
    // it (FileDisks::OfLink). None: it lay on the disk of the main program's folder
    // (NcStoreOptions::disk).
    std::optional<std::string> disk;

    // Gives it file: what was read of another file, and where its link led, say nothing of it.
    void MoveTo(std::filesystem::path file);
};

// Where the sections of the text of the .MPF main program mainPath start, for its save and its
// open alike: after the main program's "M30", its first line starting with "M30" that stands
// before every section the merge makes (a marker line "(*001)", as the merge writes it, of a number
// that a line before it calls); 0 where it has none. A text without an "M30" of its own is saved
// whole, its sections with it, also where a sub-program holds an "M30" line: that one stands after
// the sub-program's marker. A marker-like line before the calls of its number is the main
// program's own. The save splits the text there (PlanNcStore), the merge and the reading of a
// main file saved whole tell by it whether the text was saved whole (MergeSubPrograms,
// SplitNcText), and SubProgramsInText finds the sections after it.
size_t SectionsStart(const std::filesystem::path& mainPath, const std::vector<std::string>& lines);

// Appends the sub-programs of an .MPF main program: every line (merged ones too) that starts
// with the main program's name names the file "<line>.spf" in its folder; its number is the
// integer after the name. Each number is merged once, under a marker "(*%03d)" and after an
// empty line. Missing files, files that are not regular, and names holding '/', '\', ".." or
// a NUL byte are skipped. In a text without its own "M30", which a save writes whole into the
// main file, a number whose marker line the text already holds is not merged again: the section
// in the text is that sub-program, recorded with the frame of its file; and sections merged
// into such a text go before its closing "%" line (its last line, when ClosedByPercent), where
// the next open still reads them. Returns the sub-programs merged or so recorded. With frame (the
// main file's, as read), its closedAfterSections tells whether the text has such a closing line.
// With hiddenAfterLine, a sub-program whose text a 0x1A byte ended early (see SplitNcText) sets
// it, when still 0, to the 1-based line of lines that holds the byte. A file whose name is a
// symbolic link carries the disk the link led to, told right before it was read (disk).
std::vector<NcSubProgram> MergeSubPrograms(const std::filesystem::path& mainPath,
                                           std::vector<std::string>& lines,
                                           NcFileFrame* frame = nullptr,
                                           size_t* hiddenAfterLine = nullptr);

// A file's bytes as an open would find them (a file a planned save writes).
struct NcFileBytes {
    std::filesystem::path path;
    std::string_view bytes;
};
// The same as an open would merge once the files of given are written: each, a file of the main
// program's folder, is found by its name as that folder's files are (in any case of its letters)
// and read as its bytes; every other file is read from the disk. The sub-programs carry no disk.
std::vector<NcSubProgram> MergeSubPrograms(const std::filesystem::path& mainPath,
                                           std::vector<std::string>& lines,
                                           const std::vector<NcFileBytes>& given,
                                           NcFileFrame* frame = nullptr);

// The names of the files that the calls of the .MPF main program mainPath name, as its open
// follows them (MergeSubPrograms): each number's first calling line, in the main file as read
// (ReadNcFile) and in the sub-program files that the open merges, whether or not a file of that
// name is there. folder: the listing of mainPath's folder, which the look-ups of the programs of
// one folder share. Nothing where the main file cannot be read.
std::vector<std::string> CalledSubProgramFiles(const std::filesystem::path& mainPath,
                                               bool ignorePercent,
                                               platform::FolderFilesAnyCase& folder);

// The sub-programs that a text merged from mainPath holds, as MergeSubPrograms recorded them,
// found from the text alone (a recovered text whose files were not read): each first calling
// line of a number whose marker line the text holds after the main program's "M30" (where the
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
    // The known sub-programs carry what was read of their files (seen): one without a stamp was
    // not read. False where nobody recorded it (a recovery log of an older version), so that a
    // write-back of such a log does not take every file for one the user never saw.
    bool stamped = false;
    // The disk the program's folder lay on when its files were read or last saved
    // (platform::DiskOf); none: not known (a new program, or one whose disk could not be told).
    // A save into that folder writes nothing while it lies on another disk (a stick taken out
    // leaves its empty mount point on the system disk).
    std::optional<std::string> disk;
    // Where the main file's name is a symbolic link: the disk of the folder it led to then, where
    // a save writes it (as each sub-program's NcSubProgram::disk). None: it lay on disk.
    std::optional<std::string> mainDisk;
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

// The backup name: the file name's extension replaced by ".bak", or ".bak" appended when the
// file name has none (a point in a folder name does not count).
std::filesystem::path BackupPathFor(const std::filesystem::path& file);
