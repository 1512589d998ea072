// Saving an NC program: the plan of every file a save writes, its check, and the commit of all
// of them as one.
#include "app/core/NcProgramStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>

#include "app/core/AppMessages.h"
#include "app/core/NcSubProgramNames.h"
#include "platform/FileIdentity.h"
#include "platform/FileNameCase.h"
#include "platform/FileRead.h"
#include "platform/FileSetWrite.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;
using namespace ncnames;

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

// Splits the rows [startRow, endRow) into sub-program sections (see PlanNcStore).
void PlanSections(const fs::path& mainPath, const std::vector<std::string>& lines, size_t startRow,
                  size_t endRow, const KnownMarkers& known, platform::FolderFilesAnyCase& folder,
                  NcStorePlan& plan) {
    const std::string name = MainNameInText(mainPath);
    // The marker of the section that goes to each file so far, by its folded name: the
    // program's own look-up takes names that differ only in the case of their letters for one
    // file, and so does a file system that folds cases (a FAT stick).
    std::map<std::string, std::string> sectionOf;
    size_t r = startRow;
    while (r < endRow) {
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
            while (e < endRow && !known.Find(lines[e]) &&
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
            while (e < endRow && !known.Find(lines[e]) && !StartsWith(lines[e++], "M99")) {
            }
        }
        const size_t end = EndBeforeMarker(lines, begin, e, known);
        sub.path = SectionFile(mainPath, name + sub.suffix, k, folder);
        // What was read of the file it was merged from says nothing of another file.
        if (k && sub.path != k->path) sub.seen.reset();
        if (!SafeFileNamePart(sub.suffix) || sub.suffix.empty()) {
            plan.refused = sub.path;
            return;
        }
        // Sections whose names differ only in the case of their letters meet in one file; the
        // second would replace the first.
        if (const auto [at, fresh] =
                sectionOf.emplace(platform::FoldedName(sub.path.filename().string()), sub.marker);
            !fresh) {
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
    plan.stamped = options.stamped;
    const KnownMarkers known(options.knownSubPrograms);
    // Sections go back into the files of their names in whatever case the folder holds them.
    platform::FolderFilesAnyCase folder(file.parent_path());
    size_t mainEnd = lines.size();
    bool closing = false;
    if (options.isMpf) {
        auto m30 = std::find_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return StartsWith(l, "M30"); });
        if (m30 != lines.end()) {
            plan.split = true;
            auto marker = std::find_if(m30 + 1, lines.end(),
                                       [](const std::string& l) { return StartsWith(l, "(*"); });
            const size_t subStart = size_t(marker - lines.begin());
            mainEnd = EndBeforeMarker(lines, size_t(m30 - lines.begin()) + 1, subStart, known);
            // The main file's closing "%" line, which the merge put after the sections, stays
            // the main file's last line while the rule still takes it for that line. (Only the
            // merge knows it: a sub-program file may end with a "%" line too.)
            closing = options.frame.closedAfterSections && subStart + 1 < lines.size() &&
                      ClosedByPercent(lines);
            PlanSections(file, lines, subStart, lines.size() - (closing ? 1 : 0), known, folder,
                         plan);
        }
    }
    plan.mainFile.bytes =
        closing ? JoinNcText(lines, 0, mainEnd, lines.size() - 1, options.frame,
                             options.deleteBlankLines)
                : JoinNcText(lines, 0, mainEnd, options.frame, options.deleteBlankLines);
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
                plan.staleSubPrograms.push_back(old);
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

fs::path SubProgramCopyPathFor(const fs::path& file) {
    fs::path copy = file;
    copy += ".bak";
    return copy;
}

NcStoreCheck CheckNcStore(const NcStorePlan& plan, const NcStoreCopies& copies) {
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
    // Every name of the plan by the file it stands for on the disk: two names of one file would
    // give it the bytes of both, however differently their paths are written. Bytes are null
    // for a name that gets no planned bytes (a stale file removed, a copy).
    std::map<platform::FileIdentity, std::pair<fs::path, const std::string*>> names;
    auto oneFileOnce = [&](const fs::path& path, const std::string* bytes) {
        const auto [at, fresh] = names.try_emplace(platform::IdentityOf(path), path, bytes);
        if (fresh || (bytes && at->second.second && *bytes == *at->second.second)) return true;
        check.refusal = FillMessage(AppMessage(kMsgTwoNamesOfOneFile),
                                    {at->second.first.string(), path.string()});
        return false;
    };
    for (const NcFileWrite& w : plan.subFiles)
        if (!oneFileOnce(w.path, &w.bytes)) return check;
    if (!oneFileOnce(plan.mainFile.path, &plan.mainFile.bytes)) return check;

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
        NcFileChange change;
        change.kind = kind;
        change.index = index;
        change.path = file;
        change.exists = found || errno != ENOENT;
        const bool regular = found && S_ISREG(st.st_mode);
        const auto size = static_cast<std::uint64_t>(regular ? st.st_size : 0);
        // A file is read at most once, and only when its size is that of bytes it is compared
        // with.
        std::optional<platform::FileReadResult> now;
        auto holds = [&](std::uint64_t bytes) -> const platform::FileReadResult* {
            if (!regular || size != bytes) return nullptr;
            if (!now) now = platform::ReadRegularFile(file, platform::kDocumentFileLimit);
            return now->ok() ? &*now : nullptr;
        };
        if (kind == Kind::Stale) {
            // Only a file goes as stale; whatever else took its name is left alone.
            if (!regular) return true;
        } else {
            const std::string& planned = PlannedBytes(plan, change);
            if (const auto* present = holds(planned.size()); present && present->bytes == planned)
                return true;
            if ((change.exists && !regular) || !canWrite(file)) {
                check.refusal = CannotWriteMessage(change);
                return false;
            }
        }
        if (change.exists && kind != Kind::Main && plan.stamped) {
            const std::optional<NcFileStamp>& seen = kind == Kind::SubProgram
                                                         ? plan.subPrograms[index].seen
                                                         : plan.staleSubPrograms[index].seen;
            const auto* present = seen ? holds(seen->size) : nullptr;
            change.unseen = !present || StampOf(present->bytes) != *seen;
        }
        if (change.exists) {
            if (kind == Kind::Main)
                change.copy = copies.mainFile;
            else if (copies.everyFile || change.unseen)
                change.copy = SubProgramCopyPathFor(file);
        }
        check.changes.push_back(std::move(change));
        return true;
    };
    for (size_t i = 0; i < plan.subFiles.size(); ++i)
        if (!consider(Kind::SubProgram, i, plan.subFiles[i].path)) return check;
    if (!consider(Kind::Main, 0, plan.mainFile.path)) return check;
    for (size_t i = 0; i < plan.staleSubPrograms.size(); ++i)
        consider(Kind::Stale, i, plan.staleSubPrograms[i].path);

    // A stale file and a copy are names of the plan too: a copy must not replace another
    // file's bytes, nor a stale file's removal take a file that is written. A copy that would
    // be its own file (a main file named "X.bak") is none.
    for (NcFileChange& c : check.changes) {
        if (c.kind == Kind::Stale && !oneFileOnce(c.path, nullptr)) return check;
        if (c.copy.empty()) continue;
        if (platform::IdentityOf(c.copy) == platform::IdentityOf(c.path))
            c.copy.clear();
        else if (!oneFileOnce(c.copy, nullptr))
            return check;
    }
    return check;
}

std::string UnseenFilesQuestion(const std::vector<NcFileChange>& changes) {
    constexpr size_t kListed = 10;
    std::string list;
    size_t count = 0;
    for (const NcFileChange& c : changes) {
        if (!c.unseen) continue;
        if (count++ < kListed) list += c.path.string() + "\n";
    }
    if (count == 0) return {};
    if (count > kListed) list += "...\n";
    return FillMessage(AppMessage(kMsgAskReplaceUnseenFiles), {list});
}

NcCommitResult CommitNcStore(const NcStorePlan& plan, const std::vector<NcFileChange>& changes) {
    NcCommitResult result;
    platform::FileSetWrite files;
    // The set is put in place in the order it is staged: the copies, then the sub-program files
    // (the changes list them before the main file), so that the main file never calls a
    // sub-program that is not yet written, and no file changes before its copy is there.
    for (const NcFileChange& c : changes) {
        if (!c.exists || c.copy.empty()) continue;
        const platform::FileReadResult present =
            platform::ReadRegularFile(c.path, platform::kDocumentFileLimit);
        if (present.ok() && files.Stage(c.copy, present.bytes)) continue;
        result.failed = c;
        result.copyFailed = true;
        return result;
    }
    for (const NcFileChange& c : changes) {
        if (c.kind == NcFileChange::Kind::Stale || files.Stage(c.path, PlannedBytes(plan, c)))
            continue;
        result.failed = c;
        return result;
    }
    if (!files.Commit()) {
        for (const NcFileChange& c : changes) {
            if (c.path == files.Failed()) result.failed = c;
            if (!c.copy.empty() && c.copy == files.Failed()) {
                result.failed = c;
                result.copyFailed = true;
            }
        }
        result.notRestored = files.NotRestoredFiles();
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

std::string CommitFailureMessage(const NcCommitResult& commit, int copyFailedMessage) {
    const NcFileChange& failed = *commit.failed;
    std::string text = commit.copyFailed ? FillMessage(AppMessage(copyFailedMessage),
                                                       {failed.path.string(), failed.copy.string()})
                                         : CannotWriteMessage(failed);
    for (const platform::FileSetWrite::NotRestored& n : commit.notRestored)
        text += "\n\n" +
                FillMessage(AppMessage(kMsgOldBytesKeptIn), {n.file.string(), n.kept.string()});
    return text;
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
    // A file the user may not write is refused before any of its sub-programs is touched.
    if (!platform::MayReplaceFile(file))
        return tell(FillMessage(AppMessage(kMsgCannotWrite), {file.string()}), PromptIcon::Error);
    const NcStorePlan plan = PlanNcStore(file, lines, options);
    result.split = plan.split;
    result.droppedLines = plan.droppedLines;
    const NcStoreCheck check = CheckNcStore(plan, {backup, false});
    if (!check.refusal.empty()) return tell(check.refusal, PromptIcon::Warning);
    // Work made elsewhere is replaced only when the user says so; nobody to ask is a No.
    if (const std::string question = UnseenFilesQuestion(check.changes);
        !question.empty() && (!prompt || prompt->Message(question, PromptIcon::Warning,
                                                         platform::PromptButtons::YesNoDefaultNo) !=
                                             platform::PromptAnswer::Yes)) {
        result.declined = true;
        return result;
    }
    const NcCommitResult commit = CommitNcStore(plan, check.changes);
    if (!commit.ok) {
        return tell(CommitFailureMessage(commit, kMsgSaveBackupFailed),
                    commit.copyFailed || commit.failed->kind == NcFileChange::Kind::Main
                        ? PromptIcon::Error
                        : PromptIcon::Warning);
    }
    result.ok = true;
    if (plan.split) {
        // What each sub-program file now holds is what the text shows.
        result.subPrograms = plan.subPrograms;
        for (size_t i = 0; i < plan.subFiles.size(); ++i)
            result.subPrograms[i].seen = StampOf(plan.subFiles[i].bytes);
    }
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
