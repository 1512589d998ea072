// NC program files: loading rules, the .MPF sub-program merge, backup names.
#include "app/core/NcProgramFile.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "app/core/NcSubProgramNames.h"
#include "app/core/ProgramDisk.h"
#include "platform/ContentHash.h"
#include "platform/FileNameCase.h"
#include "platform/FileRead.h"
#include "platform/Numbers.h"

namespace fs = std::filesystem;
using namespace ncnames;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char a = s[s.size() - suffix.size() + i], b = suffix[i];
        if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

std::string Marker(long long number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    size_t width = number < 0 ? 2 : 3;
    while (digits.size() < width) digits.insert(digits.begin(), '0');
    return "(*" + std::string(number < 0 ? "-" : "") + digits + ")";
}

// The number of a line the merge puts before a sub-program's text ("(*", the number as Marker
// writes it, ")"); nothing for any other line.
std::optional<long long> MarkerNumber(std::string_view line) {
    if (!StartsWith(line, "(*") || !line.ends_with(')')) return std::nullopt;
    std::string_view digits = line.substr(2, line.size() - 3);
    if (StartsWith(digits, "-")) digits.remove_prefix(1);
    // More digits than a number holds are no number the merge writes.
    if (digits.empty() || digits.size() > 18 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const long long number = platform::ParseLeadingInt(line.substr(2));
    if (line != Marker(number)) return std::nullopt;
    return number;
}

// SectionsStart of the rows [0, end) of lines (strings or views of them) of the main program
// named name.
template <class Line>
size_t SectionsStartOf(std::string_view name, const std::vector<Line>& lines, size_t end) {
    // The numbers called so far; a marker of one of them opens its section, as the merge puts a
    // section after the line that calls it.
    std::unordered_set<long long> called;
    for (size_t i = 0; i < end; ++i) {
        const std::string_view line = lines[i];
        if (const std::optional<long long> number = MarkerNumber(line);
            number && called.count(*number))
            return 0;
        if (StartsWith(line, "M30")) return i + 1;
        if (!name.empty() && StartsWith(line, name) && SafeFileNamePart(line))
            called.insert(platform::ParseLeadingInt(line.substr(name.size())));
    }
    return 0;
}

// One line of text from pos, limit at the most: its bytes without the line end (a CR LF or an
// LF), where the next line starts, and whether the line had its line end.
struct NextLine {
    std::string_view line;
    size_t next = 0;
    bool ended = false;
    bool crlf = false;
};
NextLine LineAt(std::string_view text, size_t pos, size_t limit) {
    NextLine l;
    const size_t nl = text.find('\n', pos);
    l.ended = nl < limit;
    size_t cut = l.ended ? nl : limit;
    if (l.ended && cut > pos && text[cut - 1] == '\r') {
        --cut;
        l.crlf = true;
    }
    l.line = text.substr(pos, cut - pos);
    l.next = l.ended ? nl + 1 : limit;
    return l;
}

// How ReadLines ended: where the text after the lines starts, whether the last line had its line
// end, whether a line ended the text (stopped) before limit, and the line ends counted.
struct LinesRead {
    size_t pos = 0;
    bool ended = true;
    bool stopped = false;
    size_t crlf = 0, lf = 0;
};

// Reads the lines of text before limit into result (lines, firstLongLine) until endsText(line,
// row) says that a line, the 0-based row of the text, is its last.
template <class EndsText>
LinesRead ReadLines(std::string_view text, size_t limit, NcLoadResult& result, EndsText endsText) {
    LinesRead read;
    // Counted first: a program of a million lines is not moved about while the list grows.
    result.lines.reserve(static_cast<size_t>(std::count(text.begin(), text.begin() + limit, '\n')) +
                         1);
    while (read.pos < limit) {
        const NextLine l = LineAt(text, read.pos, limit);
        read.ended = l.ended;
        if (l.ended) ++(l.crlf ? read.crlf : read.lf);
        if (!result.firstLongLine && l.line.size() > kNcLineWarnLength)
            result.firstLongLine = result.lines.size() + 1;
        result.lines.emplace_back(l.line);
        read.pos = l.next;
        if (endsText(l.line, result.lines.size() - 1)) {
            read.stopped = true;
            break;
        }
    }
    return read;
}

// The row of the "%" line that closes an .MPF main program's text after its sections (see
// ClosedByPercent), of lines that are strings or views of them; nothing when it has none.
template <class Line>
std::optional<size_t> ClosingRow(const std::vector<Line>& lines) {
    auto isMarker = [](std::string_view l) { return StartsWith(l, "(*"); };
    const auto last = std::find(lines.rbegin(), lines.rend(), "%");
    if (last == lines.rend()) return std::nullopt;
    const auto closing = last.base() - 1;
    if (std::any_of(closing + 1, lines.end(),
                    [&](std::string_view l) { return isMarker(l) || StartsWith(l, "M99"); }))
        return std::nullopt;
    // The main program's own "%" line stands before its sections.
    const auto marker = std::find_if(lines.begin(), closing, isMarker);
    if (std::find(lines.begin(), marker, "%") == marker) return std::nullopt;
    return size_t(closing - lines.begin());
}

// The number of lines of an .MPF main file's text saved whole with its sections (see
// SplitNcText), npos for every line before limit; nothing when the "%" rule's reading, which
// ended the text after the lines read, stands. name: the main program's.
std::optional<size_t> HeldSectionsEnd(std::string_view text, size_t limit,
                                      const std::vector<std::string>& read, std::string_view name) {
    if (std::none_of(read.begin(), read.end(),
                     [](const std::string& l) { return StartsWith(l, "(*"); }))
        return std::nullopt;
    std::vector<std::string_view> lines;
    lines.reserve(read.size());
    for (size_t pos = 0; pos < limit;) {
        const NextLine l = LineAt(text, pos, limit);
        lines.push_back(l.line);
        pos = l.next;
    }
    // The main file's closing line ends the text; without one, the text runs to limit.
    const std::optional<size_t> closing = ClosingRow(lines);
    const size_t end = closing ? *closing + 1 : std::string_view::npos;
    const size_t taken = std::min(end, lines.size());
    // A main program with an "M30" of its own was not saved whole.
    if (taken == read.size() || SectionsStartOf(name, lines, taken) > 0) return std::nullopt;
    return end;
}

// The bytes of the lines of rows framed as frame says (see JoinNcText).
struct Rows {
    size_t begin, end;
};
std::string JoinRows(const std::vector<std::string>& lines, std::initializer_list<Rows> rows,
                     const NcFileFrame& frame, bool skipBlank) {
    size_t count = 0, size = frame.rest.size() + kUtf8Bom.size();
    for (const Rows& r : rows) count += r.end - r.begin;
    // A line that ends in a CR (merged from a file of other line ends) keeps it only where
    // every line ends with CR LF: with a bare LF after it, it would read back as a CR LF end.
    // (A last line without a line end keeps its CR as it is.)
    bool cr = false;
    size_t row = 0;
    for (const Rows& r : rows)
        for (size_t i = r.begin; i < r.end; ++i, ++row) {
            size += lines[i].size();
            if ((row + 1 < count || frame.lastLineEnded) && lines[i].ends_with('\r')) cr = true;
        }
    const std::string_view eol = frame.lfOnly && !cr ? "\n" : "\r\n";
    std::string out;
    out.reserve(size + count * eol.size());
    if (frame.bom) out += kUtf8Bom;
    row = 0;
    for (const Rows& r : rows)
        for (size_t i = r.begin; i < r.end; ++i) {
            const bool last = ++row == count;
            if (skipBlank && lines[i].empty()) continue;
            out += lines[i];
            // An empty last line exists only by its line end.
            if (!last || frame.lastLineEnded || lines[i].empty()) out += eol;
        }
    out += frame.rest;
    return out;
}

// A line of a main program that calls a sub-program: it starts with the main program's name,
// its number was not called before (seen; the first calling line of a number decides the
// file) and it is safe as a file name. The file is "<line>.spf" in the main program's folder.
struct SubProgramCall {
    long long number = 0;
    std::string suffix;  // the line after the main program's name
    fs::path path;
};
template <class Folder>
std::optional<SubProgramCall> CallOf(const std::string& line, const std::string& name,
                                     Folder& folder, std::set<long long>& seen) {
    if (!StartsWith(line, name)) return std::nullopt;
    const long long number = platform::ParseLeadingInt(std::string_view(line).substr(name.size()));
    if (!seen.insert(number).second || !SafeFileNamePart(line)) return std::nullopt;
    return SubProgramCall{number, line.substr(name.size()), folder.Find(SubProgramFileName(line))};
}

// A file's bytes, read whole into read (valid until its next read); nothing where it is no
// regular file or cannot be read.
std::optional<std::string_view> ReadInto(platform::FileReadResult& read, const fs::path& file) {
    read = platform::ReadRegularFile(file, platform::kDocumentFileLimit);
    if (!read.ok()) return std::nullopt;
    return std::string_view(read.bytes);
}

// The sub-program files of a main program's folder as the disk holds them.
class DiskFiles {
public:
    explicit DiskFiles(const fs::path& folder) : folder_(folder) {}
    fs::path Find(std::string_view fileName) { return folder_.Find(fileName); }
    // Where a save writes it, told before it is read: a stick changed meanwhile holds that save
    // back.
    std::optional<std::string> DiskOf(const fs::path& file) { return disks_.OfLink(file); }
    std::optional<std::string_view> Read(const fs::path& file) { return ReadInto(read_, file); }

private:
    platform::FolderFilesAnyCase folder_;
    FileDisks disks_;
    platform::FileReadResult read_;
};

// The same folder once given files hold their bytes (a planned save's): a given file is found by
// its name as the folder's files are and read as its bytes, also where the disk has no file of
// that name yet; every other file is the disk's.
class GivenFiles {
public:
    GivenFiles(const fs::path& mainPath, const std::vector<NcFileBytes>& given)
        : folder_(mainPath.parent_path()), disk_(folder_) {
        for (const NcFileBytes& file : given) {
            if (!InFolderOf(file.path, mainPath)) continue;
            std::string name = file.path.filename().string();
            folded_.emplace(platform::FoldedName(name), name);
            bytes_.emplace(std::move(name), file.bytes);
        }
    }
    // As FolderFilesAnyCase: the exact name first, else one in another case. A given file whose
    // name the disk holds in no case takes a name of its own there, which no file of the disk in
    // another case comes before.
    fs::path Find(std::string_view fileName) {
        const fs::path named = folder_ / fileName;
        if (bytes_.count(std::string(fileName))) return named;
        const fs::path found = disk_.Find(fileName);
        std::error_code ec;
        if (found != named || fs::symlink_status(named, ec).type() != fs::file_type::not_found)
            return found;
        const auto at = folded_.find(platform::FoldedName(fileName));
        return at == folded_.end() ? named : folder_ / at->second;
    }
    std::optional<std::string> DiskOf(const fs::path&) { return std::nullopt; }
    std::optional<std::string_view> Read(const fs::path& file) {
        if (file.parent_path() == folder_)
            if (const auto at = bytes_.find(file.filename().string()); at != bytes_.end())
                return at->second;
        return disk_.Read(file);
    }

private:
    fs::path folder_;
    DiskFiles disk_;
    std::unordered_map<std::string, std::string_view> bytes_;
    std::unordered_map<std::string, std::string> folded_;
};

// MergeSubPrograms, its files found and read through files.
template <class Files>
std::vector<NcSubProgram> MergeFrom(const fs::path& mainPath, std::vector<std::string>& lines,
                                    NcFileFrame* frame, size_t* hiddenAfterLine, Files& files) {
    std::vector<NcSubProgram> merged;
    const std::string name = MainNameInText(mainPath);
    if (name.empty()) return merged;
    // The sections a program without "M30" holds already: its save keeps them in its main
    // file, and merged again, each save and open would add another copy. (After an "M30" a
    // save leaves no section in the main file; one found there came from elsewhere, and is
    // merged beside its file's text as before: the save then names both.)
    std::map<std::string, size_t> inText;
    const bool savedWhole = SectionsStartOf(name, lines, lines.size()) == 0;
    if (savedWhole)
        for (size_t i = 0; i < lines.size(); ++i)
            if (StartsWith(lines[i], "(*")) inText.emplace(lines[i], i);
    // Where merged sections go: after the text, but before the "%" line that closes a text
    // saved whole; after it, the next open would leave them unread in the file's rest.
    const bool closed = savedWhole && ClosedByPercent(lines);
    if (frame) frame->closedAfterSections = closed;
    size_t end = lines.size() - (closed ? 1 : 0);
    std::set<long long> seen;
    // Lines appended here are examined too: sub-programs named inside merged ones are merged.
    for (size_t i = 0; i < lines.size(); ++i) {
        std::optional<SubProgramCall> call = CallOf(lines[i], name, files, seen);
        if (!call) continue;
        NcSubProgram record;
        record.marker = Marker(call->number);
        const auto held = inText.find(record.marker);
        record.disk = files.DiskOf(call->path);
        const std::optional<std::string_view> bytes = files.Read(call->path);
        if (!bytes && held == inText.end()) continue;
        NcLoadResult sub = SplitNcText(bytes.value_or(std::string_view()), false);
        record.suffix = std::move(call->suffix);
        record.path = std::move(call->path);
        if (bytes) record.frame = std::move(sub.frame);
        if (held != inText.end()) {
            record.separated = held->second > 0 && lines[held->second - 1].empty();
            merged.push_back(std::move(record));
            continue;
        }
        record.separated = !lines[end - 1].empty();
        record.seen = StampOf(*bytes);
        std::vector<std::string> section;
        section.reserve(sub.lines.size() + 2);
        if (record.separated) section.emplace_back();
        section.push_back(record.marker);
        if (hiddenAfterLine && !*hiddenAfterLine && sub.hiddenAfterLine)
            *hiddenAfterLine = end + section.size() + sub.hiddenAfterLine;
        section.insert(section.end(), std::make_move_iterator(sub.lines.begin()),
                       std::make_move_iterator(sub.lines.end()));
        lines.insert(lines.begin() + std::ptrdiff_t(end), std::make_move_iterator(section.begin()),
                     std::make_move_iterator(section.end()));
        end += section.size();
        merged.push_back(std::move(record));
    }
    return merged;
}

// The sub-program files of a main program's folder as the disk holds them, found through a
// listing that the look-ups of other programs share, each name looked up kept.
class CalledFiles {
public:
    CalledFiles(platform::FolderFilesAnyCase& folder, std::vector<std::string>& names)
        : folder_(folder), names_(names) {}
    fs::path Find(std::string_view fileName) {
        names_.emplace_back(fileName);
        return folder_.Find(fileName);
    }
    std::optional<std::string> DiskOf(const fs::path&) { return std::nullopt; }
    std::optional<std::string_view> Read(const fs::path& file) { return ReadInto(read_, file); }

private:
    platform::FolderFilesAnyCase& folder_;
    std::vector<std::string>& names_;
    platform::FileReadResult read_;
};

}  // namespace

size_t SectionsStart(const fs::path& mainPath, const std::vector<std::string>& lines) {
    return SectionsStartOf(MainNameInText(mainPath), lines, lines.size());
}

bool ClosedByPercent(const std::vector<std::string>& lines) {
    return ClosingRow(lines) == lines.size() - 1;
}

NcFileStamp StampOf(std::string_view bytes) {
    return {bytes.size(), platform::ContentHash(bytes)};
}

NcLoadResult SplitNcText(std::string_view bytes, bool percentRule, bool mpfMain,
                         std::string_view mainName) {
    NcLoadResult result;
    std::string_view text = bytes;
    const bool bom = StartsWith(text, kUtf8Bom);
    if (bom) text.remove_prefix(kUtf8Bom.size());
    const size_t limit = std::min(text.find('\x1a'), text.size());
    int percents = 0;
    LinesRead read = ReadLines(text, limit, result, [&](std::string_view line, size_t) {
        return percentRule && line == "%" && ++percents == 2;
    });
    if (mpfMain && read.stopped)
        if (const std::optional<size_t> end =
                HeldSectionsEnd(text, limit, result.lines, mainName)) {
            result = {};
            read = ReadLines(text, limit, result,
                             [&](std::string_view, size_t row) { return row + 1 == *end; });
        }
    result.frame.bom = bom;
    result.frame.lastLineEnded = result.lines.empty() || read.ended;
    result.frame.lfOnly = read.lf > 0 && read.crlf == 0;
    result.frame.rest = std::string(text.substr(read.pos));
    // An end mark with only more marks or blank space after it (old editors closed files so)
    // hides nothing; one inside the text hides the rest of the program.
    if (!read.stopped && limit < text.size() &&
        text.find_first_not_of(std::string_view("\x1a\r\n \t\0", 6), limit) !=
            std::string_view::npos)
        result.hiddenAfterLine = result.lines.size() + (read.ended ? 1 : 0);
    return result;
}

std::string JoinNcText(const std::vector<std::string>& lines, size_t begin, size_t end,
                       const NcFileFrame& frame, bool skipBlank) {
    return JoinRows(lines, {{begin, end}}, frame, skipBlank);
}

std::string JoinNcText(const std::vector<std::string>& lines, size_t begin, size_t end,
                       size_t closing, const NcFileFrame& frame, bool skipBlank) {
    return JoinRows(lines, {{begin, end}, {closing, closing + 1}}, frame, skipBlank);
}

std::optional<NcLoadResult> ReadNcFile(const fs::path& file, bool ignorePercent) {
    platform::FileReadResult read = platform::ReadRegularFile(file, platform::kDocumentFileLimit);
    if (!read.ok()) return std::nullopt;
    return SplitNcText(read.bytes, !ignorePercent, IsMpfPath(file), MainNameInText(file));
}

bool IsMpfPath(const fs::path& file) {
    return EndsWithNoCase(file.filename().string(), ".MPF");
}

void NcSubProgram::MoveTo(fs::path file) {
    if (file != path) {
        seen.reset();
        disk.reset();
    }
    path = std::move(file);
}

std::vector<NcSubProgram> MergeSubPrograms(const fs::path& mainPath,
                                           std::vector<std::string>& lines, NcFileFrame* frame,
                                           size_t* hiddenAfterLine) {
    DiskFiles files(mainPath.parent_path());
    return MergeFrom(mainPath, lines, frame, hiddenAfterLine, files);
}

std::vector<NcSubProgram> MergeSubPrograms(const fs::path& mainPath,
                                           std::vector<std::string>& lines,
                                           const std::vector<NcFileBytes>& given,
                                           NcFileFrame* frame) {
    GivenFiles files(mainPath, given);
    return MergeFrom(mainPath, lines, frame, nullptr, files);
}

std::vector<std::string> CalledSubProgramFiles(const fs::path& mainPath, bool ignorePercent,
                                               platform::FolderFilesAnyCase& folder) {
    std::vector<std::string> names;
    std::optional<NcLoadResult> read = ReadNcFile(mainPath, ignorePercent);
    if (!read) return names;
    CalledFiles files(folder, names);
    MergeFrom(mainPath, read->lines, &read->frame, nullptr, files);
    return names;
}

std::vector<NcSubProgram> SubProgramsInText(const fs::path& mainPath,
                                            const std::vector<std::string>& lines) {
    std::vector<NcSubProgram> found;
    const std::string name = MainNameInText(mainPath);
    if (name.empty()) return found;
    platform::FolderFilesAnyCase folder(mainPath.parent_path());
    // The first row of each marker line. As in the save, only the lines after the main
    // program's "M30" are sub-programs (a marker-like line before it is the main's own); a text
    // without an "M30" of its own keeps them all in its main file.
    std::map<std::string_view, size_t> markers;
    for (size_t i = SectionsStartOf(name, lines, lines.size()); i < lines.size(); ++i)
        if (StartsWith(lines[i], "(*")) markers.emplace(lines[i], i);
    // The merge's own calls; a number whose file did not open was merged under no marker.
    std::set<long long> seen;
    for (const std::string& line : lines) {
        std::optional<SubProgramCall> call = CallOf(line, name, folder, seen);
        if (!call) continue;
        NcSubProgram record;
        record.marker = Marker(call->number);
        const auto at = markers.find(record.marker);
        if (at == markers.end()) continue;
        record.suffix = std::move(call->suffix);
        record.path = std::move(call->path);
        record.separated = at->second > 0 && lines[at->second - 1].empty();
        found.push_back(std::move(record));
    }
    return found;
}

NcStoreOptions StoreOptionsForText(const fs::path& file, const std::vector<std::string>& lines,
                                   const NcFileSettings& settings) {
    NcStoreOptions options;
    options.deleteBlankLines = settings.deleteBlankLines;
    if (auto read = ReadNcFile(file, settings.ignorePercent))
        options.frame = std::move(read->frame);
    options.isMpf = IsMpfPath(file);
    if (options.isMpf) {
        options.knownSubPrograms = SubProgramsInText(file, lines);
        // Each file read as the merge reads it: no "%" rule.
        for (NcSubProgram& sub : options.knownSubPrograms)
            if (auto read = ReadNcFile(sub.path, true)) sub.frame = std::move(read->frame);
    }
    return options;
}

fs::path BackupPathFor(const fs::path& file) {
    fs::path backup = file;
    if (file.has_extension())
        backup.replace_extension(".bak");
    else
        backup += ".bak";
    return backup;
}
