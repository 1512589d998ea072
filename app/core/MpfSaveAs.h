// A Save As of an .MPF main program into another file: the lines that call its sub-programs
// renamed with their files, or its whole text in one file that no open reads as a main program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/NcProgramFile.h"
#include "platform/UserPrompt.h"

// What a Save As of an .MPF main program's text writes, worked out before anything is written.
// A line calls a sub-program by the main program's own file name (without extension, in CP932
// bytes, its case as written): "PROG1" in PROG.MPF means PROG1.spf beside it, and the save puts
// that section into "<main name>1.spf". Saved under another name, the calls take the new name,
// so that the program opened again finds the files the save wrote.
struct MpfSaveAs {
    // The file is read as an .MPF main program (its sections go to sub-program files); false:
    // the whole text goes into that one file, and the document is no main program afterwards.
    bool mainProgram = true;
    // The reader takes other lines for calls now (another main name, or no main program): the
    // elements are made again.
    bool rebuild = false;
    // The text to write, its calls renamed; none where no line changes.
    std::optional<std::vector<std::string>> lines;
    // Each renamed line as it was and as it is written, once, in the order of the text.
    std::vector<std::pair<std::string, std::string>> renamed;
    // The known sub-programs the store takes: those whose sections the text holds, each with the
    // file of the new program its section goes to.
    std::vector<NcSubProgram> knownSubPrograms;
    // Why nothing may be written, as the message that tells it; empty where it may.
    std::string refusal;
    // The question before anything is written (Yes saves); empty where there is none.
    std::string question;
    // The question that comes first: files that other programs of the folder read as their own
    // (29191; Yes goes on to question).
    std::string otherPrograms;

    // The store's options for this text: the main-program split and the known sub-programs.
    void ApplyTo(NcStoreOptions& options) const;
};

// What a Save As of the .MPF main program from (the file its text was read from, or the one a
// recovered text came from), holding lines and saved with options, writes into to. Nothing when
// to is from's own file, whatever name it is given (platform::IdentityOf): that is a plain save.
// Into an .MPF file under another main name, every line that starts with the old name, itself or
// after its blanks (what the merge and the reader take for a call), starts with the new one
// instead. A name that such a line cannot start with (no CP932 form, or a call that would name no
// plain file) is refused (29166), and so is a section that would go into a file of the program
// from (29167), whose files keep their bytes, and a name to that is one of its sub-program files
// under another name (a link to one, a hard link) (29185). The program opened again must show what
// the window shows: the open of the planned files (their bytes, and the target folder's other
// files) is worked out by the open's own steps and compared with the text, empty lines aside. Lines
// that the next open reads as calls of sub-program files the text does not show (a line that starts
// with the new name only, or a call whose file the plan does not write) are asked about (29168);
// where that open would also leave out a section the plan writes, or show other lines, the question
// names that too (29180: the calls, the sections and their files, or the first lines that
// differ). A text that was no main program (options.isMpf false: a plain NC file, a new one)
// renames nothing, and its sections are those the open of to takes them for.
// Into a file that is no .MPF main program, the text goes whole into that file; where the next
// open of it would show fewer lines ("%" rule unless ignorePercent), that is asked about (29169).
// No file is written that a call of a main program of to's folder reads, or would read once it is
// there (its look-up takes the call's own spelling, else the first name in byte order that equals
// it ignoring case; a call that found no file finds the new one): for a call of from, that is
// refused (29167; 29185 for a file that is no main program), so that from opens as before; for one
// of another program whose name differs from to's only in case (which the machines take for one
// name), too (29190); for one of any other, the user is asked first, told each file, call and
// program (otherPrograms, 29191).
std::optional<MpfSaveAs> PlanMpfSaveAs(const std::filesystem::path& from,
                                       const std::filesystem::path& to,
                                       const std::vector<std::string>& lines,
                                       const NcStoreOptions& options, bool ignorePercent);

// Tells the refusal, or asks the questions (otherPrograms, then question): true where the save may
// go on (no prompt: No).
bool MayWriteMpfSaveAs(const MpfSaveAs& saveAs, platform::UserPrompt* prompt);

// The message that tells which calls were renamed (29165): "<old> -> <new>" each on its own line,
// at most ten, then "..."; empty where none was.
std::string RenamedCallsMessage(const MpfSaveAs& saveAs, const std::filesystem::path& to);
