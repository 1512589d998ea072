// Check of an .MPF main program opened with its sub-program files beside it, as the document
// opens one: the merge of the files, the main-program conversion of the merged text under the
// sample machine data, an unchanged save and open, and a save once the program ends with "M30",
// at the first open and after a whole save.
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

// What a whole save cannot keep, for the bytes of a text without "M30" that is written whole into
// the main file do not tell which file a line came from: the next open reads them as it would a
// main file that held them so. Told from the files as first opened, not from the reading rule,
// so that the check catches a fault of the rule:
// - the main file's closing "%" line, after which the merge put the sections, followed in its rest
//   (before a 0x1A byte) by a "%" line or one starting with "M99" or "(*": a sub-program file may
//   hold such lines, and the rest's lines up to the last of them read as the last section's;
// - a main file that holds a "%" line but no closing line, whose last merged sub-program holds a
//   "%" line that no "M99" line follows (without the "%" rule: ends with a "%" line): that line
//   reads as the main file's closing line, and the lines after it as the main file's rest;
// - a merged sub-program, not the last, whose text ends with an empty line: it reads as the empty
//   line the merge puts before the next marker, and goes to no file;
// - a main file of LF line ends whose merged text holds a line ending in a CR (but for a last line
//   without its line end): written whole with CR LF line ends, the main file keeps them;
// - a main file whose last line has no line end, where the merged text ends with an empty line:
//   that line exists only by its line end, and the main file's last line keeps one.
struct WholeSaveDoubts {
    bool text = false;   // the open after a whole save shows another text
    bool files = false;  // and a save with "M30" after it writes other files than at the first open
};
inline WholeSaveDoubts DoubtsOfWholeSave(const MpfOpened& opened, bool ignorePercent) {
    WholeSaveDoubts doubts;
    const std::vector<NcSubProgram>& subs = opened.subPrograms;
    auto isM30 = [](const std::string& line) { return line.starts_with("M30"); };
    if (subs.empty() || std::any_of(opened.lines.begin(), opened.lines.end(), isM30)) return doubts;
    const NcLoadResult& read = opened.read;
    if (read.frame.closedAfterSections) {
        for (const std::string& line : SplitNcText(read.frame.rest, false).lines)
            if (line == "%" || line.starts_with("M99") || line.starts_with("(*"))
                doubts.text = doubts.files = true;
    } else if (std::count(read.lines.begin(), read.lines.end(), "%") > 0) {
        const std::vector<std::string> last = SplitNcText(ReadBytes(subs.back().path), false).lines;
        const auto percent = std::find(last.rbegin(), last.rend(), "%");
        if (ignorePercent) {
            doubts.files = !last.empty() && last.back() == "%";
        } else if (percent != last.rend() &&
                   std::none_of(last.rbegin(), percent,
                                [](const std::string& line) { return line.starts_with("M99"); })) {
            doubts.files = true;
            doubts.text = percent != last.rbegin();
        }
    }
    for (size_t i = 0; i + 1 < subs.size(); ++i) {
        const std::vector<std::string> lines = SplitNcText(ReadBytes(subs[i].path), false).lines;
        if (!lines.empty() && lines.back().empty()) doubts.files = true;
    }
    const std::vector<std::string>& merged = opened.lines;
    for (size_t i = 0; i < merged.size() && read.frame.lfOnly; ++i)
        if (merged[i].ends_with('\r') && (i + 1 < merged.size() || read.frame.lastLineEnded))
            doubts.files = true;
    if (!read.frame.lastLineEnded && merged.back().empty()) doubts.files = true;
    return doubts;
}

// An unchanged save leaves no stray file; where no text moves between files by design, the
// open after it gives the text that was saved, and a second unchanged save changes no byte.
inline std::string CheckMpfRoundTrip(const std::filesystem::path& main, const MpfOpened& opened,
                                     bool ignorePercent) {
    const std::filesystem::path folder = main.parent_path();
    const bool leftOut =
        MovesTextBetweenFiles(opened) || DoubtsOfWholeSave(opened, ignorePercent).text;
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

// Where a text without "M30", as first opened, gets its "M30" line: right after the main file's
// own lines (where the merge put the sections: before the main file's closing "%" line when it
// has one).
inline size_t M30Row(const MpfOpened& opened) {
    return opened.read.lines.size() - (opened.read.frame.closedAfterSections ? 1 : 0);
}

// The opened text with an "M30" line at row, saved as the document saves it.
inline NcStoreResult SaveWithM30(const std::filesystem::path& main, const MpfOpened& opened,
                                 size_t row) {
    std::vector<std::string> lines = opened.lines;
    lines.insert(lines.begin() + std::ptrdiff_t(std::min(row, lines.size())), "M30");
    NcStoreOptions options;
    options.isMpf = true;
    options.frame = opened.read.frame;
    options.knownSubPrograms = opened.subPrograms;
    return WriteNcFile(main, lines, options, nullptr);
}

// A text without "M30", as first opened (MayGetM30), gets an "M30" line (M30Row) and is saved:
// every line goes back to the file it came from. Each sub-program file keeps its text (its bytes,
// but for mixed line ends, which a save writes as CR LF), the main file its own with that line
// added, and no other file changes. saved, when given, tells whether the save was made.
inline std::string CheckMpfGetsItsM30(const std::filesystem::path& main, const MpfOpened& opened,
                                      bool* saved = nullptr) {
    const std::filesystem::path folder = main.parent_path();
    const NcLoadResult& read = opened.read;
    std::vector<std::string> mainLines = read.lines;
    mainLines.insert(mainLines.begin() + std::ptrdiff_t(M30Row(opened)), "M30");
    std::map<std::string, std::string> expected = MpfFolderFiles(folder);
    expected[main.filename().string()] = JoinNcText(mainLines, 0, mainLines.size(), read.frame);
    for (const NcSubProgram& sub : opened.subPrograms) {
        const NcLoadResult text = SplitNcText(ReadBytes(sub.path), false);
        expected[sub.path.filename().string()] =
            JoinNcText(text.lines, 0, text.lines.size(), text.frame);
    }
    const NcStoreResult result = SaveWithM30(main, opened, M30Row(opened));
    if (saved) *saved = result.ok;
    if (std::string stray = StrayMpfFile(folder); !stray.empty()) return stray;
    if (!result.ok) return {};
    if (!result.droppedLines.empty()) return "a save with \"M30\" dropped lines";
    if (MpfFolderFiles(folder) != expected) return "a save with \"M30\" put lines in other files";
    return {};
}

// The same text saved whole first, opened again, and then given its "M30" line where the first
// open gave it (row) leaves the files that the save with "M30" at the first open left
// (filesWithM30). Told by the files alone, this repeats no reading rule; the input is one whose
// files a whole save keeps (DoubtsOfWholeSave).
inline std::string CheckMpfGetsItsM30AfterWholeSave(
    const std::filesystem::path& main, const MpfInput& input, bool ignorePercent, size_t row,
    const std::map<std::string, std::string>& filesWithM30) {
    const std::filesystem::path folder = main.parent_path();
    if (!WriteMpfInput(input, folder)) return "the input's files could not be written";
    const std::optional<MpfOpened> opened = OpenMpf(main, ignorePercent);
    if (!opened) return "the main program does not read";
    if (!SaveMpf(main, *opened).ok) return {};
    const std::optional<MpfOpened> again = OpenMpf(main, ignorePercent);
    if (!again) return "the main program saved whole does not read";
    const NcStoreResult saved = SaveWithM30(main, *again, row);
    if (std::string stray = StrayMpfFile(folder); !stray.empty()) return stray;
    if (!saved.ok) return "a save with \"M30\" after a whole save and an open failed";
    if (MpfFolderFiles(folder) != filesWithM30)
        return "a save with \"M30\" after a whole save and an open left other files than at the "
               "first open";
    return {};
}

// Writes the input's files into the folder, opens the main program, checks where its
// sub-programs came from, runs the merged text through the reader as the main program, saves
// and opens it again, and saves it with "M30" from the files as they were, at once and after a
// whole save and an open. "" when all holds, else what failed.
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
    const size_t row = M30Row(*opened);
    const bool kept = !DoubtsOfWholeSave(*opened, ignorePercent).files;
    bool saved = false;
    if (std::string fault = CheckMpfGetsItsM30(main, *opened, &saved); !fault.empty()) return fault;
    if (!saved || !kept) return {};
    return CheckMpfGetsItsM30AfterWholeSave(main, input, ignorePercent, row,
                                            MpfFolderFiles(folder));
}

}  // namespace fuzzcheck
