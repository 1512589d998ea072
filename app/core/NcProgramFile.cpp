// NC program files: loading rules, .MPF sub-program merge and split, backup copies.
#include "app/core/NcProgramFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>

#include "app/core/AppMessages.h"
#include "app/core/TextFile.h"
#include "platform/FileNameCase.h"
#include "platform/FileRead.h"
#include "platform/FileSetWrite.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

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

// A name from NC text that must stay a plain file name in the program's folder. A NUL byte
// would end the name the system sees there.
bool SafeFileNamePart(std::string_view s) {
    return s.find('/') == std::string_view::npos && s.find('\\') == std::string_view::npos &&
           s.find("..") == std::string_view::npos && s.find('\0') == std::string_view::npos;
}

// The main program's name as it appears in the NC text (CP932 bytes).
std::string MainNameInText(const fs::path& mainPath) {
    std::string stem = mainPath.stem().string();
    auto enc = platform::Utf8ToCp932(stem);
    return enc.ok() ? enc.bytes : stem;
}

std::string Marker(long long number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    size_t width = number < 0 ? 2 : 3;
    while (digits.size() < width) digits.insert(digits.begin(), '0');
    return "(*" + std::string(number < 0 ? "-" : "") + digits + ")";
}

// The name of the sub-program file "<stem>.spf" as a file name.
std::string SubProgramFileName(const std::string& stem) {
    return platform::Cp932ToUtf8(stem + ".spf");
}

// The sub-program file "<stem>.spf" of the main program's folder, in whatever case of its
// letters the folder holds it (programs come from systems that never told the cases apart);
// as written when the folder holds none.
fs::path SubProgramFile(platform::FolderFilesAnyCase& folder, const std::string& stem) {
    return folder.Find(SubProgramFileName(stem));
}

bool InFolderOf(const fs::path& file, const fs::path& mainPath) {
    return file.parent_path().lexically_normal() == mainPath.parent_path().lexically_normal();
}

// The file is the sub-program file "<stem>.spf" of the main program's folder, in whatever case
// of its letters.
bool IsSubProgramFileOf(const fs::path& file, const fs::path& mainPath, const std::string& stem) {
    return InFolderOf(file, mainPath) && platform::FoldedName(file.filename().string()) ==
                                             platform::FoldedName(SubProgramFileName(stem));
}

// Where a save keeps sub-program sections: from the line after the first "M30", or from the
// first line when there is none (the text is then saved whole).
size_t SectionsStart(const std::vector<std::string>& lines) {
    const auto m30 = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return StartsWith(l, "M30"); });
    return m30 == lines.end() ? 0 : size_t(m30 - lines.begin()) + 1;
}

// A line of a main program that calls a sub-program: it starts with the main program's name,
// its number was not called before (seen; the first calling line of a number decides the
// file) and it is safe as a file name. The file is "<line>.spf" in the main program's folder.
struct SubProgramCall {
    long long number = 0;
    std::string suffix;  // the line after the main program's name
    fs::path path;
};
std::optional<SubProgramCall> CallOf(const std::string& line, const std::string& name,
                                     platform::FolderFilesAnyCase& folder,
                                     std::set<long long>& seen) {
    if (!StartsWith(line, name)) return std::nullopt;
    const long long number = platform::ParseLeadingInt(std::string_view(line).substr(name.size()));
    if (!seen.insert(number).second || !SafeFileNamePart(line)) return std::nullopt;
    return SubProgramCall{number, line.substr(name.size()), SubProgramFile(folder, line)};
}

}  // namespace

NcLoadResult SplitNcText(std::string_view bytes, bool percentRule) {
    NcLoadResult result;
    std::string_view text = bytes;
    if (StartsWith(text, kUtf8Bom)) {
        result.frame.bom = true;
        text.remove_prefix(kUtf8Bom.size());
    }
    const size_t limit = std::min(text.find('\x1a'), text.size());
    size_t pos = 0, crlf = 0, lf = 0;
    bool ended = true;
    // Counted first: a program of a million lines is not moved about while the list grows.
    result.lines.reserve(static_cast<size_t>(std::count(text.begin(), text.begin() + limit, '\n')) +
                         1);
    int percents = 0;
    bool percentEnd = false;
    while (pos < limit) {
        const size_t nl = text.find('\n', pos);
        ended = nl < limit;
        size_t cut = ended ? nl : limit;
        if (ended) {
            if (cut > pos && text[cut - 1] == '\r') {
                --cut;
                ++crlf;
            } else {
                ++lf;
            }
        }
        std::string_view line = text.substr(pos, cut - pos);
        if (!result.firstLongLine && line.size() > kNcLineWarnLength)
            result.firstLongLine = result.lines.size() + 1;
        result.lines.emplace_back(line);
        pos = ended ? nl + 1 : limit;
        if (percentRule && line == "%" && ++percents == 2) {
            percentEnd = true;
            break;
        }
    }
    result.frame.lastLineEnded = result.lines.empty() || ended;
    result.frame.lfOnly = lf > 0 && crlf == 0;
    result.frame.rest = std::string(text.substr(pos));
    // An end mark with only more marks or blank space after it (old editors closed files so)
    // hides nothing; one inside the text hides the rest of the program.
    if (!percentEnd && limit < text.size() &&
        text.find_first_not_of(std::string_view("\x1a\r\n \t\0", 6), limit) !=
            std::string_view::npos)
        result.hiddenAfterLine = result.lines.size() + (ended ? 1 : 0);
    return result;
}

std::string JoinNcText(const std::vector<std::string>& lines, size_t begin, size_t end,
                       const NcFileFrame& frame, bool skipBlank) {
    // A line that ends in a CR (merged from a file of other line ends) keeps it only where
    // every line ends with CR LF: with a bare LF after it, it would read back as a CR LF end.
    // (A last line without a line end keeps its CR as it is.)
    const size_t ended = end > begin && !frame.lastLineEnded ? end - 1 : end;
    const bool lfOnly =
        frame.lfOnly &&
        std::none_of(lines.begin() + std::ptrdiff_t(begin), lines.begin() + std::ptrdiff_t(ended),
                     [](const std::string& l) { return l.ends_with('\r'); });
    const std::string_view eol = lfOnly ? "\n" : "\r\n";
    size_t size = frame.rest.size() + kUtf8Bom.size();
    for (size_t i = begin; i < end; ++i) size += lines[i].size() + eol.size();
    std::string out;
    out.reserve(size);
    if (frame.bom) out += kUtf8Bom;
    for (size_t i = begin; i < end; ++i) {
        if (skipBlank && lines[i].empty()) continue;
        out += lines[i];
        // An empty last line exists only by its line end.
        if (i + 1 < end || frame.lastLineEnded || lines[i].empty()) out += eol;
    }
    out += frame.rest;
    return out;
}

std::optional<NcLoadResult> ReadNcFile(const fs::path& file, bool ignorePercent) {
    platform::FileReadResult read = platform::ReadRegularFile(file, platform::kDocumentFileLimit);
    if (!read.ok()) return std::nullopt;
    return SplitNcText(read.bytes, !ignorePercent);
}

bool IsMpfPath(const fs::path& file) {
    return EndsWithNoCase(file.filename().string(), ".MPF");
}

std::vector<NcSubProgram> MergeSubPrograms(const fs::path& mainPath,
                                           std::vector<std::string>& lines,
                                           size_t* hiddenAfterLine) {
    std::vector<NcSubProgram> merged;
    const std::string name = MainNameInText(mainPath);
    if (name.empty()) return merged;
    platform::FolderFilesAnyCase folder(mainPath.parent_path());
    // The sections a program without "M30" holds already: its save keeps them in its main
    // file, and merged again, each save and open would add another copy. (After an "M30" a
    // save leaves no section in the main file; one found there came from elsewhere, and is
    // merged beside its file's text as before: the save then names both.)
    std::map<std::string, size_t> inText;
    const bool savedWhole = SectionsStart(lines) == 0;
    if (savedWhole)
        for (size_t i = 0; i < lines.size(); ++i)
            if (StartsWith(lines[i], "(*")) inText.emplace(lines[i], i);
    // Where merged sections go: after the text, but before the "%" line that closes a text
    // saved whole; after it, the next open would leave them unread in the file's rest.
    size_t end = lines.size();
    if (savedWhole && lines.size() >= 2 && lines.back() == "%" &&
        std::find(lines.begin(), lines.end() - 1, "%") != lines.end() - 1)
        --end;
    std::set<long long> seen;
    // Lines appended here are examined too: sub-programs named inside merged ones are merged.
    for (size_t i = 0; i < lines.size(); ++i) {
        std::optional<SubProgramCall> call = CallOf(lines[i], name, folder, seen);
        if (!call) continue;
        NcSubProgram record;
        record.marker = Marker(call->number);
        const auto held = inText.find(record.marker);
        platform::FileReadResult read =
            platform::ReadRegularFile(call->path, platform::kDocumentFileLimit);
        if (!read.ok() && held == inText.end()) continue;
        NcLoadResult sub = SplitNcText(read.bytes, false);
        record.suffix = std::move(call->suffix);
        record.path = std::move(call->path);
        if (read.ok()) record.frame = std::move(sub.frame);
        if (held != inText.end()) {
            record.separated = held->second > 0 && lines[held->second - 1].empty();
            merged.push_back(std::move(record));
            continue;
        }
        record.separated = !lines[end - 1].empty();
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

std::vector<NcSubProgram> SubProgramsInText(const fs::path& mainPath,
                                            const std::vector<std::string>& lines) {
    std::vector<NcSubProgram> found;
    const std::string name = MainNameInText(mainPath);
    if (name.empty()) return found;
    platform::FolderFilesAnyCase folder(mainPath.parent_path());
    // The first row of each marker line. As in the save, only the lines after the main
    // program's first "M30" are sub-programs (a marker-like line before it is the main's own);
    // a text without "M30" keeps them all in its main file.
    std::map<std::string_view, size_t> markers;
    for (size_t i = SectionsStart(lines); i < lines.size(); ++i)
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

namespace {

// The known sub-programs by marker line; the first of equal markers counts.
class KnownMarkers {
public:
    explicit KnownMarkers(const std::vector<NcSubProgram>& known) {
        byMarker_.reserve(known.size());
        for (const NcSubProgram& k : known) byMarker_.emplace(k.marker, &k);
    }
    const NcSubProgram* Find(std::string_view line) const {
        if (byMarker_.empty() || !StartsWith(line, "(*")) return nullptr;
        const auto at = byMarker_.find(line);
        return at == byMarker_.end() ? nullptr : at->second;
    }

private:
    std::unordered_map<std::string_view, const NcSubProgram*> byMarker_;
};

// The end of a file's rows before the marker row at: the empty line the merge put before a
// known sub-program's marker is no file's.
size_t EndBeforeMarker(const std::vector<std::string>& lines, size_t begin, size_t at,
                       const KnownMarkers& known) {
    if (at >= lines.size() || at <= begin) return at;
    const NcSubProgram* next = known.Find(lines[at]);
    return next && next->separated && lines[at - 1].empty() ? at - 1 : at;
}

// The file a section goes to: the file a known sub-program was merged from while it is the one
// its name means in the main program's folder (a file put beside it in another case since
// does not take it over); else the file of its name as the folder holds it.
fs::path SectionFile(const fs::path& mainPath, const std::string& stem, const NcSubProgram* known,
                     platform::FolderFilesAnyCase& folder) {
    if (known && IsSubProgramFileOf(known->path, mainPath, stem)) return known->path;
    return SubProgramFile(folder, stem);
}

// Splits the rows from startRow on into sub-program sections (see PlanNcStore).
void PlanSections(const fs::path& mainPath, const std::vector<std::string>& lines, size_t startRow,
                  const KnownMarkers& known, platform::FolderFilesAnyCase& folder,
                  NcStorePlan& plan) {
    const std::string name = MainNameInText(mainPath);
    // The marker of the section that goes to each file so far.
    std::map<fs::path, std::string> sectionOf;
    size_t r = startRow;
    while (r < lines.size()) {
        const std::string& line = lines[r];
        if (!StartsWith(line, "(*")) {
            bool blank = line.find_first_not_of(" \t") == std::string::npos;
            if (!blank) plan.droppedLines.push_back(r);
            ++r;
            continue;
        }
        NcSubProgram sub;
        const size_t begin = r + 1;
        size_t e = begin;
        const NcSubProgram* k = known.Find(line);
        if (k) {
            // A merged sub-program runs to the next merged one, or to the next marker after
            // its "M99": what its file held after "M99" goes back with it.
            sub = *k;
            bool returned = false;
            while (e < lines.size() && !known.Find(lines[e]) &&
                   !(returned && StartsWith(lines[e], "(*"))) {
                if (StartsWith(lines[e], "M99")) returned = true;
                ++e;
            }
        } else {
            std::string_view rest = std::string_view(line).substr(2);
            size_t close = rest.rfind(')');
            sub.marker = line;
            sub.suffix =
                std::string(close == std::string_view::npos ? rest : rest.substr(0, close));
            // A new section ends with its "M99", or before the next merged sub-program when
            // the user has not written that yet: it must not swallow one the text still calls.
            while (e < lines.size() && !known.Find(lines[e]) && !StartsWith(lines[e++], "M99")) {
            }
        }
        const size_t end = EndBeforeMarker(lines, begin, e, known);
        sub.path = SectionFile(mainPath, name + sub.suffix, k, folder);
        if (!SafeFileNamePart(sub.suffix) || sub.suffix.empty()) {
            plan.refused = sub.path;
            return;
        }
        // Sections whose names differ only in the case of their letters can meet in one file
        // of the folder; the second would replace the first.
        if (const auto [at, fresh] = sectionOf.emplace(sub.path, sub.marker); !fresh) {
            plan.clash = NcStorePlan::Clash{sub.path, at->second, sub.marker};
            return;
        }
        plan.subFiles.push_back({sub.path, JoinNcText(lines, begin, end, sub.frame)});
        plan.subPrograms.push_back(std::move(sub));
        r = e;
    }
}

// The names of the sub-program files that lines call (every calling line, not only the first
// of a number), folded: a call means its file in any case of its letters.
std::set<std::string> CalledFileNames(const std::string& name,
                                      const std::vector<std::string>& lines) {
    std::set<std::string> called;
    if (name.empty()) return called;
    std::set<std::string_view> calls;
    for (const std::string& line : lines)
        if (StartsWith(line, name) && SafeFileNamePart(line)) calls.insert(line);
    for (std::string_view line : calls)
        called.insert(platform::FoldedName(SubProgramFileName(std::string(line))));
    return called;
}

}  // namespace

NcStorePlan PlanNcStore(const fs::path& file, const std::vector<std::string>& lines,
                        const NcStoreOptions& options) {
    NcStorePlan plan;
    plan.mainFile.path = file;
    const KnownMarkers known(options.knownSubPrograms);
    // Sections go back into the files of their names in whatever case the folder holds them.
    platform::FolderFilesAnyCase folder(file.parent_path());
    size_t mainEnd = lines.size();
    if (options.isMpf) {
        auto m30 = std::find_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return StartsWith(l, "M30"); });
        if (m30 != lines.end()) {
            plan.split = true;
            auto marker = std::find_if(m30 + 1, lines.end(),
                                       [](const std::string& l) { return StartsWith(l, "(*"); });
            const size_t subStart = size_t(marker - lines.begin());
            mainEnd = EndBeforeMarker(lines, size_t(m30 - lines.begin()) + 1, subStart, known);
            PlanSections(file, lines, subStart, known, folder, plan);
        }
    }
    plan.mainFile.bytes = JoinNcText(lines, 0, mainEnd, options.frame, options.deleteBlankLines);
    if (plan.split && !plan.refused && !plan.clash) {
        // Stale: a known file of this main program's own name and folder (one merged for
        // another name or folder is still that program's) that no section wrote and no line
        // of the text still calls, each in any case of its letters.
        const std::string name = MainNameInText(file);
        std::set<std::string> keep = CalledFileNames(name, lines);
        for (const NcSubProgram& w : plan.subPrograms)
            if (InFolderOf(w.path, file))
                keep.insert(platform::FoldedName(w.path.filename().string()));
        for (const NcSubProgram& old : options.knownSubPrograms)
            if (IsSubProgramFileOf(old.path, file, name + old.suffix) &&
                keep.insert(platform::FoldedName(old.path.filename().string())).second)
                plan.staleFiles.push_back(old.path);
    }
    return plan;
}

const std::string& PlannedBytes(const NcStorePlan& plan, const NcFileChange& change) {
    return change.kind == NcFileChange::Kind::SubProgram ? plan.subFiles[change.index].bytes
                                                         : plan.mainFile.bytes;
}

std::string CannotWriteMessage(const NcFileChange& change) {
    return change.kind == NcFileChange::Kind::Main
               ? FillMessage(AppMessage(kMsgCannotWrite), {change.path.string()})
               : FillMessage(AppMessage(kMsgSubProgramSaveFailed), {change.path.string()});
}

NcStoreCheck CheckNcStore(const NcStorePlan& plan) {
    using Kind = NcFileChange::Kind;
    NcStoreCheck check;
    if (plan.refused) {
        check.refusal = FillMessage(AppMessage(kMsgSubProgramSaveFailed), {plan.refused->string()});
        return check;
    }
    if (plan.clash) {
        check.refusal =
            FillMessage(AppMessage(kMsgSectionsIntoOneFile),
                        {plan.clash->file.string(), plan.clash->first, plan.clash->second});
        return check;
    }
    // The file may be replaced and its folder takes the temporary file of the replacement
    // (asked once a folder: the sub-program files of a program share one).
    std::map<fs::path, bool> writableFolders;
    auto canWrite = [&](const fs::path& file) {
        if (!platform::MayReplaceFile(file)) return false;
        fs::path folder = platform::FileToReplace(file).parent_path();
        if (folder.empty()) folder = ".";
        const auto [at, fresh] = writableFolders.emplace(folder, false);
        if (fresh) at->second = ::access(folder.c_str(), W_OK | X_OK) == 0;
        return at->second;
    };
    auto consider = [&](Kind kind, size_t index, const fs::path& file) {
        struct stat st;
        const bool found = ::stat(file.c_str(), &st) == 0;
        NcFileChange change{kind, index, file, found || errno != ENOENT, {}};
        if (kind == Kind::Stale) {
            if (change.exists) check.changes.push_back(std::move(change));
            return true;
        }
        const bool regular = found && S_ISREG(st.st_mode);
        // A file of another size does not hold the planned bytes: it is not read.
        const std::string& planned = PlannedBytes(plan, change);
        if (regular && static_cast<std::uintmax_t>(st.st_size) == planned.size()) {
            platform::FileReadResult now =
                platform::ReadRegularFile(file, platform::kDocumentFileLimit);
            if (now.ok() && now.bytes == planned) return true;
        }
        if ((change.exists && !regular) || !canWrite(file)) {
            check.refusal = CannotWriteMessage(change);
            return false;
        }
        check.changes.push_back(std::move(change));
        return true;
    };
    // Two names of the plan that are links to one file would give it the bytes of both.
    std::map<fs::path, const std::string*> targets;
    auto oneFileOnce = [&](Kind kind, size_t index, const fs::path& file) {
        const NcFileChange change{kind, index, file, true, {}};
        const std::string* bytes = &PlannedBytes(plan, change);
        const auto [at, fresh] =
            targets.emplace(platform::FileToReplace(file).lexically_normal(), bytes);
        if (fresh || *at->second == *bytes) return true;
        check.refusal = CannotWriteMessage(change);
        return false;
    };
    for (size_t i = 0; i < plan.subFiles.size(); ++i)
        if (!oneFileOnce(Kind::SubProgram, i, plan.subFiles[i].path)) return check;
    if (!oneFileOnce(Kind::Main, 0, plan.mainFile.path)) return check;
    for (size_t i = 0; i < plan.subFiles.size(); ++i)
        if (!consider(Kind::SubProgram, i, plan.subFiles[i].path)) return check;
    if (!consider(Kind::Main, 0, plan.mainFile.path)) return check;
    for (size_t i = 0; i < plan.staleFiles.size(); ++i)
        consider(Kind::Stale, i, plan.staleFiles[i]);
    return check;
}

NcCommitResult CommitNcStore(const NcStorePlan& plan, const std::vector<NcFileChange>& changes) {
    NcCommitResult result;
    platform::FileSetWrite files;
    // The changes list the sub-program files before the main file: they are put in place in
    // that order, so the main file never calls a sub-program that is not yet written.
    for (const NcFileChange& c : changes) {
        if (c.kind == NcFileChange::Kind::Stale || files.Stage(c.path, PlannedBytes(plan, c)))
            continue;
        result.failed = c;
        return result;
    }
    for (const NcFileChange& c : changes) {
        if (!c.exists || c.copy.empty() || MakeBackupCopy(c.path, c.copy)) continue;
        result.failed = c;
        result.copyFailed = true;
        return result;
    }
    if (!files.Commit()) {
        for (const NcFileChange& c : changes)
            if (c.path == files.Failed()) result.failed = c;
        return result;
    }
    // A stale file goes only when the main file that no longer calls it is in place.
    for (const NcFileChange& c : changes) {
        if (c.kind != NcFileChange::Kind::Stale) continue;
        std::error_code ec;
        fs::remove(c.path, ec);
    }
    result.ok = true;
    return result;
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

NcStoreResult WriteNcFile(const fs::path& file, const std::vector<std::string>& lines,
                          const NcStoreOptions& options, platform::UserPrompt* prompt,
                          const fs::path& backup) {
    using platform::PromptIcon;
    NcStoreResult result;
    auto tell = [&](const std::string& text, PromptIcon icon) {
        if (prompt) prompt->Message(text, icon, platform::PromptButtons::Ok);
        return result;
    };
    const NcFileChange mainFile{NcFileChange::Kind::Main, 0, file, false, {}};
    // A file the user may not write is refused before any of its sub-programs is touched.
    if (!platform::MayReplaceFile(file))
        return tell(CannotWriteMessage(mainFile), PromptIcon::Error);
    const NcStorePlan plan = PlanNcStore(file, lines, options);
    result.split = plan.split;
    result.droppedLines = plan.droppedLines;
    NcStoreCheck check = CheckNcStore(plan);
    if (!check.refusal.empty()) return tell(check.refusal, PromptIcon::Warning);
    if (!backup.empty())
        for (NcFileChange& c : check.changes)
            if (c.kind == NcFileChange::Kind::Main) c.copy = backup;
    const NcCommitResult commit = CommitNcStore(plan, check.changes);
    if (!commit.ok)
        return commit.copyFailed
                   ? tell(FillMessage(AppMessage(kMsgSaveBackupFailed),
                                      {file.string(), backup.string()}),
                          PromptIcon::Error)
                   : tell(CannotWriteMessage(*commit.failed),
                          commit.failed->kind == NcFileChange::Kind::Main ? PromptIcon::Error
                                                                          : PromptIcon::Warning);
    result.ok = true;
    if (plan.split) result.subPrograms = plan.subPrograms;
    return result;
}

std::string DroppedLinesText(const std::vector<std::string>& lines,
                             const std::vector<size_t>& rows) {
    std::string list;
    for (size_t i = 0; i < rows.size() && i < 10; ++i)
        list += std::to_string(rows[i] + 1) + ": " + lines[rows[i]] + "\n";
    if (rows.size() > 10) list += "...\n";
    return list;
}

fs::path BackupPathFor(const fs::path& file) {
    fs::path backup = file;
    if (file.has_extension())
        backup.replace_extension(".bak");
    else
        backup += ".bak";
    return backup;
}

bool MakeBackupCopy(const fs::path& file, const fs::path& copy) {
    platform::FileReadResult read = platform::ReadRegularFile(file, platform::kDocumentFileLimit);
    if (!read.ok()) return false;
    if (copy == file) return true;
    return textfile::WriteAtomic(copy, read.bytes);
}

bool MakeBackupCopy(const fs::path& file) {
    return MakeBackupCopy(file, BackupPathFor(file));
}
