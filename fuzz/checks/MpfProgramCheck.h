// Check of an .MPF main program opened with its sub-program files beside it, as the document
// opens one: the merge of the files, the main-program conversion of the merged text under the
// sample machine data, an unchanged save and open, and a save once the program ends with "M30".
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/core/NcProgramStore.h"
#include "fuzz/checks/CheckSupport.h"
#include "fuzz/checks/NcSetupCheck.h"
#include "platform/FileNameCase.h"

namespace fuzzcheck {

// The set-up byte of an input (see fuzz/README.md).
enum MpfSetUp : unsigned char {
    kMpfNoPercentRule = 0x01,   // the main file is read without the "%" rule
    kMpfLowerStems = 0x02,      // "p1.spf" instead of "P1.spf"
    kMpfUpperExtension = 0x04,  // "P1.SPF"
    kMpfThreeDigits = 0x08,     // "P001.spf"
    kMpfDetectNcType = 0x10,    // the machine detects the NC type instead of reading laser
    kMpfNoTextConvert = 0x20,   // the text conversion pairs are not applied
    kMpfFullSettings = 0x40,    // the unusual machine file
    kMpfMixedCases = 0x80,      // the odd-numbered files keep "P<n>.spf" whatever bits 1 and 2 say
};

// A line that is exactly this ends one file's text and starts the next one's.
inline constexpr std::string_view kMpfFileSeparator = "//FILE";
// Sub-program files at the most; further separators stay in the last file's text.
inline constexpr size_t kMpfMaxSubFiles = 9;

struct MpfInput {
    unsigned char setUp = 0;
    std::string main;
    std::vector<std::string> subFiles;  // the texts of "P1.spf", "P2.spf", ...
};

// The set-up byte, then the texts of the main program and the sub-program files, split at the
// separator lines (which belong to no file).
inline MpfInput SplitMpfInput(std::string_view bytes) {
    MpfInput input;
    if (bytes.empty()) return input;
    input.setUp = static_cast<unsigned char>(bytes[0]);
    std::string_view rest = bytes.substr(1);
    std::string* text = &input.main;
    while (!rest.empty()) {
        const size_t nl = rest.find('\n');
        const size_t next = nl == std::string_view::npos ? rest.size() : nl + 1;
        std::string_view line = rest.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line == kMpfFileSeparator && input.subFiles.size() < kMpfMaxSubFiles)
            text = &input.subFiles.emplace_back();
        else
            text->append(rest.substr(0, next));
        rest.remove_prefix(next);
    }
    return input;
}

// The file name of sub-program number n, whose calling line is "P<n>" (or "P00<n>").
inline std::string MpfSubFileName(unsigned char setUp, size_t n) {
    std::string number = std::to_string(n);
    if (setUp & kMpfThreeDigits) number.insert(0, 3 - number.size(), '0');
    const bool asSetUp = !(setUp & kMpfMixedCases) || n % 2 == 0;
    const bool lowerStem = asSetUp && (setUp & kMpfLowerStems);
    const bool upperExtension = asSetUp && (setUp & kMpfUpperExtension);
    return (lowerStem ? "p" : "P") + number + (upperExtension ? ".SPF" : ".spf");
}

// A program as the document opens it: the main file read, then its sub-programs merged.
struct MpfOpened {
    NcLoadResult read;               // the main file alone
    std::vector<std::string> lines;  // merged
    std::vector<NcSubProgram> subPrograms;
};

inline std::optional<MpfOpened> OpenMpf(const std::filesystem::path& main, bool ignorePercent) {
    std::optional<NcLoadResult> read = ReadNcFile(main, ignorePercent);
    if (!read) return std::nullopt;
    MpfOpened opened{std::move(*read), {}, {}};
    opened.lines = opened.read.lines;
    opened.subPrograms = MergeSubPrograms(main, opened.lines, &opened.read.frame);
    return opened;
}

// An unchanged save of the opened text, as the document makes it.
inline NcStoreResult SaveMpf(const std::filesystem::path& main, const MpfOpened& opened) {
    NcStoreOptions options;
    options.isMpf = true;
    options.frame = opened.read.frame;
    options.knownSubPrograms = opened.subPrograms;
    return WriteNcFile(main, opened.lines, options, nullptr);
}

// Every entry of the folder by name, with the bytes of the files.
inline std::map<std::string, std::string> MpfFolderFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        files[entry.path().filename().string()] = ReadBytes(entry.path());
    return files;
}

// A save leaves nothing in the folder but the main file and sub-program files: no temporary
// file of a replacement, no copy.
inline std::string StrayMpfFile(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const std::string extension = platform::FoldedName(entry.path().extension().string());
        if (!entry.is_regular_file(ec) || (name != "P.MPF" && extension != ".spf"))
            return "a save left " + name + " in the folder";
    }
    return {};
}

// The forms whose save moves text between files by design, so that an open after it gives
// another text: a "(*" line of the main file (a section typed without a call goes to a file of
// its own, which no line calls back), a "(*" line of a merged file (after its "M99" it starts a
// file of its own) or an "M30" line there (the save sends every section after the first "M30"
// to a sub-program file).
inline bool MovesTextBetweenFiles(const MpfOpened& opened) {
    for (const std::string& line : opened.read.lines)
        if (line.starts_with("(*")) return true;
    for (const NcSubProgram& sub : opened.subPrograms)
        for (const std::string& line : SplitNcText(ReadBytes(sub.path), false).lines)
            if (line.starts_with("(*") || line.starts_with("M30")) return true;
    return false;
}

// The forms whose bytes, once saved whole, do not tell under the "%" rule where the main file's
// text ends. A text without "M30" is written whole into the main file, its rest after it; the
// next open (SplitNcText for an .MPF main file) takes a "%" line after the first marker for the
// end only where one "%" line stands before that marker (none: the text runs to its end), no
// "M99" line follows it before the next marker line, and the next line that is not blank is
// neither "%" nor a marker line; a text so read that holds "M30" ends at its second "%" line.
// Which file a "%" line came from is in no byte, so where the merge put the lines otherwise the
// open reads another text, as it would from a main file that holds them so:
// - a "%" line of a merged file that reads as an end (no "M99" after it in its file, and a line
//   other than blank, "%" or marker lines after it, or only blank lines to the end of a text that
//   no "%" line closes): it is a main file's closing line with its rest after it;
// - the main file's closing line followed in its rest by an "M99" line before any marker line,
//   or by a "%" or marker line as its first line that is not blank: it is a section's "%" line.
// (Where such an over-read takes in an "M30" line, the text ends at its second "%" line again.)
inline bool PercentLinesCannotBeTold(const MpfOpened& opened, bool ignorePercent) {
    const std::vector<std::string>& merged = opened.lines;
    auto isM30 = [](const std::string& line) { return line.starts_with("M30"); };
    auto isMarker = [](const std::string& line) { return line.starts_with("(*"); };
    if (ignorePercent || std::any_of(merged.begin(), merged.end(), isM30)) return false;
    const auto marker = std::find_if(merged.begin(), merged.end(), isMarker);
    if (marker == merged.end()) return false;
    // The lines of the main file once saved whole: the merged ones, then those of its rest.
    std::vector<std::string> lines = merged;
    for (std::string& line : SplitNcText(opened.read.frame.rest, false).lines)
        lines.push_back(std::move(line));
    const size_t first = size_t(marker - merged.begin());
    size_t end = lines.size();
    if (std::count(merged.begin(), marker, "%") == 1) {
        // From the end: an "M99" line before the next marker line, the next line not blank.
        bool returnAhead = false, closedAhead = false;
        for (size_t i = lines.size(); i-- > first + 1;) {
            const std::string& line = lines[i];
            if (line == "%" && !returnAhead && !closedAhead) end = i + 1;
            if (isMarker(line))
                returnAhead = false;
            else if (line.starts_with("M99"))
                returnAhead = true;
            if (line.find_first_not_of(" \t") != std::string::npos)
                closedAhead = line == "%" || isMarker(line);
        }
    }
    if (std::any_of(lines.begin(), lines.begin() + std::ptrdiff_t(end), isM30)) {
        auto percent = std::find(lines.begin(), lines.end(), "%");
        if (percent != lines.end()) percent = std::find(percent + 1, lines.end(), "%");
        end = percent == lines.end() ? lines.size() : size_t(percent - lines.begin()) + 1;
    }
    return end != merged.size();
}

// An unchanged save leaves no stray file; where no text moves between files by design, the
// open after it gives the text that was saved, and a second unchanged save changes no byte.
inline std::string CheckMpfRoundTrip(const std::filesystem::path& main, const MpfOpened& opened,
                                     bool ignorePercent) {
    const std::filesystem::path folder = main.parent_path();
    const bool leftOut =
        MovesTextBetweenFiles(opened) || PercentLinesCannotBeTold(opened, ignorePercent);
    const NcStoreResult saved = SaveMpf(main, opened);
    if (std::string stray = StrayMpfFile(folder); !stray.empty()) return stray;
    if (!saved.ok || !saved.droppedLines.empty() || leftOut) return {};
    const std::optional<MpfOpened> again = OpenMpf(main, ignorePercent);
    if (!again) return "the saved main program does not read";
    if (again->lines != opened.lines) return "an unchanged save and open changed the text";
    const std::map<std::string, std::string> files = MpfFolderFiles(folder);
    if (!SaveMpf(main, *again).ok) return "a second unchanged save failed";
    if (MpfFolderFiles(folder) != files) return "a second unchanged save changed the files";
    return {};
}

// A text without "M30" whose save with it moves no text between files by design.
inline bool MayGetM30(const MpfOpened& opened) {
    return std::none_of(opened.lines.begin(), opened.lines.end(),
                        [](const std::string& line) { return line.starts_with("M30"); }) &&
           !MovesTextBetweenFiles(opened);
}

// A text without "M30", as first opened (MayGetM30), gets an "M30" line right after the main
// file's own lines (where the merge put the sections: before the main file's closing "%" line
// when it has one) and is saved: every line goes back to the file it came from. Each sub-program
// file keeps its text (its bytes, but for mixed line ends, which a save writes as CR LF), the
// main file its own with that line added, and no other file changes.
inline std::string CheckMpfGetsItsM30(const std::filesystem::path& main, const MpfOpened& opened) {
    const std::filesystem::path folder = main.parent_path();
    const NcLoadResult& read = opened.read;
    const auto at = std::ptrdiff_t(read.lines.size() - (read.frame.closedAfterSections ? 1 : 0));
    std::vector<std::string> lines = opened.lines, mainLines = read.lines;
    lines.insert(lines.begin() + at, "M30");
    mainLines.insert(mainLines.begin() + at, "M30");
    std::map<std::string, std::string> expected = MpfFolderFiles(folder);
    expected[main.filename().string()] = JoinNcText(mainLines, 0, mainLines.size(), read.frame);
    for (const NcSubProgram& sub : opened.subPrograms) {
        const NcLoadResult text = SplitNcText(ReadBytes(sub.path), false);
        expected[sub.path.filename().string()] =
            JoinNcText(text.lines, 0, text.lines.size(), text.frame);
    }
    NcStoreOptions options;
    options.isMpf = true;
    options.frame = read.frame;
    options.knownSubPrograms = opened.subPrograms;
    const NcStoreResult saved = WriteNcFile(main, lines, options, nullptr);
    if (std::string stray = StrayMpfFile(folder); !stray.empty()) return stray;
    if (!saved.ok) return {};
    if (!saved.droppedLines.empty()) return "a save with \"M30\" dropped lines";
    if (MpfFolderFiles(folder) != expected) return "a save with \"M30\" put lines in other files";
    return {};
}

// Writes the input's files into the folder, emptied first. False when one cannot be written.
inline bool WriteMpfInput(const MpfInput& input, const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    bool written = WriteBytes(folder / "P.MPF", input.main);
    for (size_t i = 0; i < input.subFiles.size(); ++i)
        written =
            WriteBytes(folder / MpfSubFileName(input.setUp, i + 1), input.subFiles[i]) && written;
    return written;
}

// Writes the input's files into the folder, opens the main program, checks where its
// sub-programs came from, runs the merged text through the reader as the main program, saves
// and opens it again, and saves it with "M30" from the files as they were. "" when all holds,
// else what failed.
inline std::string CheckMpfProgram(std::string_view bytes, const NcSamples& samples,
                                   const std::filesystem::path& folder) {
    if (!samples.ok) return "the sample machine data do not read";
    const MpfInput input = SplitMpfInput(bytes);
    const std::filesystem::path main = folder / "P.MPF";
    if (!WriteMpfInput(input, folder)) return "the input's files could not be written";

    const bool ignorePercent = (input.setUp & kMpfNoPercentRule) != 0;
    std::optional<MpfOpened> opened = OpenMpf(main, ignorePercent);
    if (!opened) return "the main program does not read";
    for (const NcSubProgram& sub : opened->subPrograms)
        if (sub.path.parent_path().lexically_normal() != folder.lexically_normal())
            return "a sub-program was merged from outside the folder: " + sub.path.string();

    NcChoice choice;
    choice.ncType = (input.setUp & kMpfDetectNcType) ? kNcTypeDetect : kNcTypeLaser;
    choice.noTextConvert = (input.setUp & kMpfNoTextConvert) != 0;
    choice.fullSettings = (input.setUp & kMpfFullSettings) != 0;
    choice.fileName = main;
    if (std::string fault = CheckNcRun(NcSetUp(choice, opened->lines, samples)); !fault.empty())
        return fault;
    const bool mayGetM30 = MayGetM30(*opened);
    if (std::string fault = CheckMpfRoundTrip(main, *opened, ignorePercent); !fault.empty())
        return fault;
    if (!mayGetM30) return {};
    // From the files as they were: the round trip may have written them.
    if (!WriteMpfInput(input, folder)) return "the input's files could not be written";
    opened = OpenMpf(main, ignorePercent);
    if (!opened) return "the main program does not read";
    return CheckMpfGetsItsM30(main, *opened);
}

}  // namespace fuzzcheck
