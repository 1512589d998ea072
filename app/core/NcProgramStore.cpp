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
#include <unordered_set>

#include "app/core/AppMessages.h"
#include "app/core/CutShortSaves.h"
#include "app/core/NcSubProgramNames.h"
#include "app/core/ProgramDisk.h"
#include "platform/FileIdentity.h"
#include "platform/FileNameCase.h"
#include "platform/FileRead.h"
#include "platform/FileSetWrite.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;
using namespace ncnames;

fs::path SectionFile(const fs::path& mainPath, const std::string& stem, const NcSubProgram* known,
                     platform::FolderFilesAnyCase& folder) {
    if (known && IsSubProgramFileOf(known->path, mainPath, stem)) return known->path;
    return SubProgramFile(folder, stem);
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
        sub.MoveTo(SectionFile(mainPath, name + sub.suffix, k, folder));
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
        // The main program's own "M30": one a sub-program holds does not split the text.
        if (const size_t afterM30 = SectionsStart(file, lines)) {
            plan.split = true;
            auto marker = std::find_if(lines.begin() + std::ptrdiff_t(afterM30), lines.end(),
                                       [](const std::string& l) { return StartsWith(l, "(*"); });
            const size_t subStart = size_t(marker - lines.begin());
            mainEnd = EndBeforeMarker(lines, afterM30, subStart, known);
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

fs::path UnseenCopyPathFor(const fs::path& file, int number) {
    return platform::NumberedName(file, number, ".bak");
}

namespace {

// What stands at a file's name at the check: examined once, read at most once and only when its
// bytes are compared.
class PresentFile {
public:
    explicit PresentFile(const fs::path& file) : file_(file) {
        struct stat st;
        if (::stat(file.c_str(), &st) == 0) {
            exists_ = true;
            regular_ = S_ISREG(st.st_mode);
            size_ = static_cast<std::uint64_t>(st.st_size);
        } else {
            // Whatever stands there but cannot be examined is not taken for no file.
            exists_ = errno != ENOENT;
        }
    }
    bool Exists() const { return exists_; }
    bool Regular() const { return regular_; }
    // Its bytes, where it is a regular file that can be read.
    const std::string* Bytes() {
        if (!regular_) return nullptr;
        if (!read_) read_ = platform::ReadRegularFile(file_, platform::kDocumentFileLimit);
        return read_->ok() ? &read_->bytes : nullptr;
    }
    bool Holds(std::string_view bytes) {
        return regular_ && size_ == bytes.size() && Bytes() && *Bytes() == bytes;
    }
    bool Holds(const NcFileStamp& stamp) {
        return regular_ && size_ == stamp.size && Stamp() == stamp;
    }
    std::optional<NcFileStamp> Stamp() {
        if (!stamp_ && Bytes()) stamp_ = StampOf(*Bytes());
        return stamp_;
    }

private:
    fs::path file_;
    bool exists_ = false, regular_ = false;
    std::uint64_t size_ = 0;
    std::optional<platform::FileReadResult> read_;
    std::optional<NcFileStamp> stamp_;
};

// Every name of a plan by the file it stands for on the disk: two names of one file would give it
// the bytes of both, however differently their paths are written.
class PlanNames {
public:
    explicit PlanNames(std::string& refusal) : refusal_(refusal) {}
    // False, with the refusal set, when id is a name met before with other bytes (null: a name
    // that gets no planned bytes, a stale file removed or a copy).
    bool OneFileOnce(const fs::path& path, const platform::FileIdentity& id,
                     const std::string* bytes) {
        const auto [at, fresh] = names_.try_emplace(id, path, bytes);
        if (fresh || (bytes && at->second.second && *bytes == *at->second.second)) return true;
        refusal_ = FillMessage(AppMessage(kMsgTwoNamesOfOneFile),
                               {at->second.first.string(), path.string()});
        return false;
    }
    bool OneFileOnce(const fs::path& path, const std::string* bytes) {
        return OneFileOnce(path, platform::IdentityOf(path), bytes);
    }

private:
    std::string& refusal_;
    std::map<platform::FileIdentity, std::pair<fs::path, const std::string*>> names_;
};

// The file may be replaced and its folder takes the temporary file of the replacement (asked once
// a folder: the sub-program files of a program share one).
class WritableFolders {
public:
    bool CanReplace(const fs::path& file) {
        if (!platform::MayReplaceFile(file)) return false;
        const fs::path folder = platform::FolderOf(platform::FileToReplace(file));
        const auto [at, fresh] = writable_.emplace(folder, false);
        if (fresh) at->second = ::access(folder.c_str(), W_OK | X_OK) == 0;
        return at->second;
    }

private:
    std::map<fs::path, bool> writable_;
};

// The longest file name the folder of name takes.
bool NameFits(const fs::path& name) {
    const long max = ::pathconf(platform::FolderOf(name).c_str(), _PC_NAME_MAX);
    return name.filename().string().size() <= static_cast<size_t>(max > 0 ? max : 255);
}

}  // namespace

NcStoreCheck CheckNcStore(const NcStorePlan& plan, const NcStoreCopies& copies,
                          const std::vector<fs::path>& changedMeanwhile) {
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
    PlanNames names(check.refusal);
    for (const NcFileWrite& w : plan.subFiles)
        if (!names.OneFileOnce(w.path, &w.bytes)) return check;
    if (!names.OneFileOnce(plan.mainFile.path, &plan.mainFile.bytes)) return check;

    WritableFolders folders;
    const std::set<fs::path> meanwhile(changedMeanwhile.begin(), changedMeanwhile.end());
    // A copy of unseen work takes the first number whose name nothing holds, nor another copy
    // of this store.
    std::set<fs::path> freshCopies;
    auto freshCopyName = [&](const fs::path& file) {
        for (int number = 1;; ++number) {
            fs::path copy = UnseenCopyPathFor(file, number);
            struct stat st;
            // A name the folder cannot hold at all is refused below.
            if (::lstat(copy.c_str(), &st) == 0 || freshCopies.count(copy)) continue;
            if (errno != ENOENT || freshCopies.insert(copy).second) return copy;
        }
    };
    // The change a file of the plan gets, if any: nothing where it already holds its new bytes
    // or, stale, is no file; a refusal where it cannot be written.
    auto consider = [&](Kind kind, size_t index, const fs::path& file) {
        PresentFile present(file);
        NcFileChange change;
        change.kind = kind;
        change.index = index;
        change.path = file;
        change.exists = present.Exists();
        if (kind == Kind::Main) {
            // Whether or not it changes: a store after a question must find it as it is now.
            check.main = change;
            if (change.exists) check.main.present = present.Stamp();
            if (meanwhile.count(file)) {
                // Removed, it has no present text to keep.
                check.refusal = FillMessage(AppMessage(change.exists ? kMsgChangedWhileSaveWaited
                                                                     : kMsgRemovedWhileSaveWaited),
                                            {file.string()});
                return;
            }
        }
        if (kind == Kind::Stale) {
            // Only a file goes as stale; whatever else took its name is left alone.
            if (!present.Regular()) return;
        } else {
            if (present.Holds(PlannedBytes(plan, change))) return;
            if ((change.exists && !present.Regular()) || !folders.CanReplace(file)) {
                check.refusal = CannotWriteMessage(change);
                return;
            }
        }
        if (change.exists) {
            change.present = kind == Kind::Main ? check.main.present : present.Stamp();
            if (kind != Kind::Main) {
                const std::optional<NcFileStamp>& seen = kind == Kind::SubProgram
                                                             ? plan.subPrograms[index].seen
                                                             : plan.staleSubPrograms[index].seen;
                change.unseen =
                    meanwhile.count(file) || (plan.stamped && !(seen && present.Holds(*seen)));
            }
            if (kind == Kind::Main) {
                change.copy = copies.mainFile;
            } else if (change.unseen) {
                change.copy = freshCopyName(file);
                change.freshCopy = true;
            } else if (copies.everyFile) {
                change.copy = SubProgramCopyPathFor(file);
            }
        }
        check.changes.push_back(std::move(change));
    };
    for (size_t i = 0; i < plan.subFiles.size() && check.refusal.empty(); ++i)
        consider(Kind::SubProgram, i, plan.subFiles[i].path);
    if (check.refusal.empty()) consider(Kind::Main, 0, plan.mainFile.path);
    for (size_t i = 0; i < plan.staleSubPrograms.size() && check.refusal.empty(); ++i)
        consider(Kind::Stale, i, plan.staleSubPrograms[i].path);
    if (!check.refusal.empty()) return check;

    // A stale file and a copy are names of the plan too: a copy must not replace another file's
    // bytes, nor a stale file's removal take a file that is written. A copy takes the place of
    // whatever stands at its name, so a link there is a name of its own; a copy that would be
    // its own file (a main file named "X.bak") is none.
    for (NcFileChange& c : check.changes) {
        if (c.kind == Kind::Stale && !names.OneFileOnce(c.path, nullptr)) return check;
        if (c.copy.empty()) continue;
        const platform::FileIdentity copy = platform::IdentityOfName(c.copy);
        if (!c.freshCopy &&
            (copy == platform::IdentityOfName(c.path) || copy == platform::IdentityOf(c.path))) {
            c.copy.clear();
            continue;
        }
        if (!names.OneFileOnce(c.copy, copy, nullptr)) return check;
        // Promised only where it can be made.
        if (!NameFits(c.copy)) {
            check.refusal = FillMessage(AppMessage(kMsgCopyNameTooLong), {c.path.string()});
            return check;
        }
    }
    return check;
}

std::string UnseenFilesQuestion(const std::vector<NcFileChange>& changes) {
    constexpr size_t kListed = 10;
    std::string list;
    size_t count = 0;
    for (const NcFileChange& c : changes) {
        if (!c.unseen) continue;
        if (count++ < kListed)
            list += c.path.string() + (c.copy.empty() ? "" : " -> " + c.copy.string()) + "\n";
    }
    if (count == 0) return {};
    if (count > kListed) list += "...\n";
    return FillMessage(AppMessage(kMsgAskReplaceUnseenFiles), {list});
}

namespace {

// What a change's file must still hold when the set is put in place: what the check found.
platform::FileSetWrite::StillHolds AsChecked(const NcFileChange& change) {
    if (!change.exists) return [](const std::string* bytes) { return bytes == nullptr; };
    if (!change.present) return {};
    return [stamp = *change.present](const std::string* bytes) {
        return bytes && StampOf(*bytes) == stamp;
    };
}

}  // namespace

NcCommitResult CommitNcStore(const NcStorePlan& plan, const std::vector<NcFileChange>& changes,
                             const NcFileChange* main, const NcStoreDisks* held) {
    using Kind = NcFileChange::Kind;
    NcCommitResult result;
    platform::FileSetWrite files;
    // Each folder the set writes in, where its name leads now, held to the disk the check found.
    if (held) {
        std::unordered_set<std::string> folders;
        auto hold = [&](const fs::path& folder, const std::optional<std::string>& disk) {
            if (disk && folders.insert(folder.native()).second) files.HoldFolder(folder, *disk);
        };
        hold(platform::FolderOf(plan.mainFile.path), held->folder);
        // A link onto another disk needs the folder it leads into held as well.
        for (size_t i = 0; i < held->files.size(); ++i)
            if (held->files[i] != held->folder)
                hold(platform::FolderOf(platform::FileToReplace(
                         i == 0 ? plan.mainFile.path : plan.subFiles[i - 1].path)),
                     held->files[i]);
        // So does a link into another folder of the folder's disk that the set writes through
        // (or guards): held from the check, not from the set's first step there, by when another
        // stick may stand in the place of the one checked.
        auto holdLinked = [&](const fs::path& file, size_t i) {
            if (i < held->files.size() && held->files[i] == held->folder)
                hold(platform::FolderOf(platform::FileToReplace(file)), held->files[i]);
        };
        for (const NcFileChange& c : changes)
            if (c.kind != Kind::Stale) holdLinked(c.path, c.kind == Kind::Main ? 0 : c.index + 1);
        if (main) holdLinked(main->path, 0);
    }
    // Each staged file's change, and whether it is that change's copy.
    std::vector<std::pair<size_t, bool>> staged;
    auto failed = [&](const NcFileChange& c, bool copy, int error) {
        // A set stopped in its staging may wait for a folder that went away.
        result.unfinished = files.Unfinished();
        // The set stopped at its record, not at the file it was staging.
        if (files.RecordFailed()) {
            result.recordFolder = files.Failed();
            result.error = files.FailedError();
            return result;
        }
        result.failed = c;
        result.copyFailed = copy;
        result.error = error;
        return result;
    };
    // The set is put in place in the order it is staged: the copies, then the sub-program files
    // (the changes list them before the main file), so that the main file never calls a
    // sub-program that is not yet written, and no file changes before its copy is there; the
    // stale files go only once all of them are in place.
    for (size_t i = 0; i < changes.size(); ++i) {
        const NcFileChange& c = changes[i];
        if (!c.exists || c.copy.empty()) continue;
        const platform::FileReadResult present =
            platform::ReadRegularFile(c.path, platform::kDocumentFileLimit);
        // Gone or changed while a question waited: checked again, nothing written.
        if (present.status == platform::FileReadStatus::Missing ||
            (present.ok() && c.present && StampOf(present.bytes) != *c.present)) {
            result.changed.push_back(c.path);
            return result;
        }
        // A read that failed where the disk went away proves nothing: the set waits for it.
        if (!present.ok()) {
            (void)files.StopIfAway(c.path);
            return failed(c, true, 0);
        }
        // A copy of work seen nowhere else never takes the place of a file.
        platform::FileSetWrite::StillHolds nothingThere;
        if (c.freshCopy) nothingThere = [](const std::string* bytes) { return bytes == nullptr; };
        staged.emplace_back(i, true);
        if (!files.StageCopy(c.copy, present.bytes, std::move(nothingThere)))
            return failed(c, true, files.FailedError());
    }
    bool mainChanges = false;
    for (size_t i = 0; i < changes.size(); ++i) {
        const NcFileChange& c = changes[i];
        mainChanges = mainChanges || c.kind == Kind::Main;
        staged.emplace_back(i, false);
        if (c.kind == Kind::Stale)
            files.StageRemoval(c.path, AsChecked(c));
        else if (!files.Stage(c.path, PlannedBytes(plan, c), AsChecked(c)))
            return failed(c, false, files.FailedError());
    }
    // Sections are never written under a main file that another program wrote meanwhile.
    if (main && !mainChanges) files.StageGuard(main->path, AsChecked(*main));
    result.ok = files.Commit();
    result.unfinished = files.Unfinished();
    if (result.ok) return result;
    result.changed = files.ChangedFiles();
    result.notRestored = files.NotRestoredFiles();
    if (!result.changed.empty()) return result;
    // The file that stopped the set, told by its place, not by its name (a stale file and a
    // copy can be written as the same path as another change).
    const std::optional<size_t> at = files.FailedIndex();
    const auto [index, copy] = at && *at < staged.size() ? staged[*at] : staged.back();
    return failed(changes[index], copy, files.FailedError());
}

bool SameFileState(const NcFileChange& a, const NcFileChange& b) {
    return a.exists == b.exists && a.present == b.present;
}

std::string CommitFailureMessage(const NcCommitResult& commit, int copyFailedMessage) {
    std::string text;
    if (!commit.recordFolder.empty()) {
        text = FillMessage(AppMessage(kMsgSaveRecordNotMade),
                           {commit.recordFolder.string(), CauseText(commit.error, true)});
    } else {
        const NcFileChange& failed = *commit.failed;
        // A roll-back that could not end leaves files that say otherwise than "nothing was
        // saved": the file is named alone, and what is left follows.
        const bool leftFiles = commit.unfinished || !commit.notRestored.empty();
        text = commit.copyFailed ? FillMessage(AppMessage(copyFailedMessage),
                                               {failed.path.string(), failed.copy.string()})
               : leftFiles       ? FillMessage(AppMessage(kMsgCannotWrite), {failed.path.string()})
                                 : CannotWriteMessage(failed);
        if (commit.error == ENOSPC || commit.error == EDQUOT)
            text += "\n\n" + AppMessage(kMsgNoSpaceLeft);
        // The sub-program files' message says so itself.
        if (!commit.copyFailed && failed.kind == NcFileChange::Kind::Main &&
            commit.notRestored.empty() && !commit.unfinished)
            text += "\n\n" + AppMessage(kMsgNoOtherFileWritten);
    }
    if (!commit.notRestored.empty()) text += "\n\n" + NotRestoredText(commit.notRestored);
    if (commit.unfinished) text += "\n\n" + UnfinishedText({*commit.unfinished});
    return text;
}

std::vector<fs::path> PlannedFiles(const NcStorePlan& plan, const fs::path& backup) {
    std::vector<fs::path> files{plan.mainFile.path};
    for (const NcFileWrite& w : plan.subFiles) files.push_back(w.path);
    for (const NcSubProgram& stale : plan.staleSubPrograms) files.push_back(stale.path);
    if (!backup.empty()) files.push_back(backup);
    return files;
}

std::string UnfinishedRefusal(const std::vector<platform::UnfinishedFileSet>& unfinished,
                              const fs::path& file, const std::vector<fs::path>& files) {
    const std::vector<platform::UnfinishedFileSet> naming = NamingAnyOf(unfinished, files);
    if (naming.empty()) return {};
    return FillMessage(AppMessage(kMsgNotSavedOverUnfinished), {file.string()}) + "\n\n" +
           UnfinishedText(naming);
}

void AnsweredFiles::Agreed(const std::vector<NcFileChange>& changes) {
    agreed_.insert(agreed_.end(), changes.begin(), changes.end());
}

void AnsweredFiles::Forget(const std::vector<fs::path>& files) {
    std::erase_if(agreed_, [&](const NcFileChange& a) {
        return std::find(files.begin(), files.end(), a.path) != files.end();
    });
}

std::vector<NcFileChange> AnsweredFiles::ToAsk(const std::vector<NcFileChange>& changes) const {
    std::vector<NcFileChange> ask;
    for (const NcFileChange& c : changes) {
        const bool asked = std::any_of(agreed_.begin(), agreed_.end(), [&](const NcFileChange& a) {
            return a.path == c.path && a.copy == c.copy && SameFileState(a, c);
        });
        if (!asked) ask.push_back(c);
    }
    return ask;
}

NcStoreDisks StoreDisks(const NcStorePlan& plan, const NcStoreOptions& options, FileDisks* first) {
    // Each file goes where its name leads, through its links: onto the disk it was read from
    // (one that was no link, or a new one, into the main program's folder). A folder the user
    // chose (no options.disk) holds back only a file read through a link that leads elsewhere
    // now: the user chose its name, not the empty mount point it leads into; and, from the
    // store's first look on, whatever disk that look found.
    NcStoreDisks held;
    held.folder = options.disk;
    if (!held.folder && first)
        held.folder = first->OfFolder(platform::FolderOf(plan.mainFile.path));
    auto disk = [&](const fs::path& file, const std::optional<std::string>& read) {
        if (read) return read;
        if (options.disk || !first) return options.disk;
        return first->Of(file);
    };
    held.files.reserve(plan.subFiles.size() + 1);
    held.files.push_back(disk(plan.mainFile.path, options.mainDisk));
    for (size_t i = 0; i < plan.subFiles.size(); ++i)
        held.files.push_back(disk(plan.subFiles[i].path, plan.subPrograms[i].disk));
    return held;
}

std::string OtherDiskRefusal(const NcStorePlan& plan, const NcStoreDisks& held, FileDisks& disks) {
    std::string refusal = OtherDiskRefusal(plan.mainFile.path, held.folder, disks);
    for (size_t i = 0; i < held.files.size() && refusal.empty(); ++i) {
        const fs::path& file = i == 0 ? plan.mainFile.path : plan.subFiles[i - 1].path;
        // A file held to no disk may still be a link that no read went through: it leads no
        // file out of sight, into another disk or to no file at all.
        refusal = held.files[i] ? FileDiskRefusal(file, held.files[i], disks)
                                : UnreadLinkRefusal(file, disks);
    }
    return refusal;
}

std::string OtherDiskRefusal(const NcStorePlan& plan, const NcStoreOptions& options,
                             FileDisks& disks) {
    return OtherDiskRefusal(plan, StoreDisks(plan, options), disks);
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
    // The files go only onto the disk they were read from: where their folder (or the folder a
    // file's link leads to) now lies on another one (a stick taken out leaves its empty mount
    // point on the system disk), the save would hide them where nobody looks, and it must not
    // finish, ask or write anything.
    FileDisks disks;
    result.disk = disks.OfFolder(platform::FolderOf(file));
    NcStorePlan plan = PlanNcStore(file, lines, options);
    if (const std::string refusal = OtherDiskRefusal(plan, options, disks); !refusal.empty())
        return tell(refusal, PromptIcon::Error);
    // A save cut short by a crash is finished before this one plans over its files (planned
    // again where it met one: a file it put back may be the one a section goes to); one that
    // cannot be finished yet keeps its files from being saved over, and says so before anything
    // else (a read-only stick is one cause).
    bool finishing = false;
    std::vector<platform::UnfinishedFileSet> unfinished = FinishCutShortSaves(prompt, &finishing);
    if (finishing) plan = PlanNcStore(file, lines, options);
    // Where each file goes, told before it is written: the program's disks after the save.
    result.mainDisk = disks.OfLink(file);
    std::vector<std::optional<std::string>> subDisks;
    subDisks.reserve(plan.subFiles.size());
    for (const NcFileWrite& w : plan.subFiles) subDisks.push_back(disks.OfLink(w.path));
    result.split = plan.split;
    result.droppedLines = plan.droppedLines;
    const std::vector<fs::path> planned = PlannedFiles(plan, backup);
    if (const std::string refusal = UnfinishedRefusal(unfinished, file, planned); !refusal.empty())
        return tell(refusal, PromptIcon::Error);
    // A file the user may not write is refused before any of its sub-programs is touched.
    if (!platform::MayReplaceFile(file))
        return tell(FillMessage(AppMessage(kMsgCannotWrite), {file.string()}), PromptIcon::Error);
    // Files that changed after the check (while its question waited) are checked and asked
    // about again; nobody to ask is a No. The main file must stay as the first check found it.
    std::vector<fs::path> changedMeanwhile;
    std::optional<NcFileChange> firstMain;
    AnsweredFiles answered;
    for (;;) {
        NcStoreCheck check = CheckNcStore(plan, {backup, false}, changedMeanwhile);
        if (check.refusal.empty() && firstMain && !SameFileState(*firstMain, check.main)) {
            changedMeanwhile.push_back(check.main.path);
            check = CheckNcStore(plan, {backup, false}, changedMeanwhile);
        }
        if (!check.refusal.empty()) return tell(check.refusal, PromptIcon::Warning);
        const bool first = !firstMain;
        if (!firstMain) firstMain = check.main;
        result.mainFound = firstMain->present;
        result.mainWritten = StampOf(plan.mainFile.bytes);
        const std::string question = UnseenFilesQuestion(answered.ToAsk(check.changes));
        if (!question.empty() &&
            (!prompt || prompt->Message(question, PromptIcon::Warning,
                                        platform::PromptButtons::YesNoDefaultNo) !=
                            platform::PromptAnswer::Yes)) {
            result.declined = true;
            return result;
        }
        answered.Agreed(check.changes);
        // From here to its last step the set holds each folder to its disk. Where a question
        // waited (or an earlier try), the disks are looked at again first: a stick taken out
        // meanwhile holds the save back, with the file and folder named.
        const NcStoreDisks held = StoreDisks(plan, options, &disks);
        if (!first || !question.empty()) {
            FileDisks now;
            if (const std::string refusal = OtherDiskRefusal(plan, held, now); !refusal.empty())
                return tell(refusal, PromptIcon::Error);
        }
        const NcCommitResult commit = CommitNcStore(plan, check.changes, &*firstMain, &held);
        // A folder that went away in the middle: the save stops, and its record waits for it.
        if (commit.unfinished && !commit.unfinished->away.empty())
            return tell(FolderWentAwayText(*commit.unfinished), PromptIcon::Error);
        if (commit.ok) {
            // Every file is in place; a file of the set's own that could not be removed is
            // removed by a later finishing.
            if (commit.unfinished) tell(UnfinishedText({*commit.unfinished}), PromptIcon::Warning);
            break;
        }
        if (commit.changed.empty())
            return tell(CommitFailureMessage(commit, kMsgSaveBackupFailed),
                        commit.copyFailed || !commit.failed ||
                                commit.failed->kind == NcFileChange::Kind::Main
                            ? PromptIcon::Error
                            : PromptIcon::Warning);
        if (!commit.notRestored.empty())
            tell(NotRestoredText(commit.notRestored), PromptIcon::Warning);
        // A roll-back that could not end is finished again before anything is asked: a set
        // that still cannot be finished refuses the store.
        if (commit.unfinished) {
            unfinished = FinishCutShortSaves(prompt);
            if (const std::string refusal = UnfinishedRefusal(unfinished, file, planned);
                !refusal.empty())
                return tell(refusal, PromptIcon::Error);
        }
        answered.Forget(commit.changed);
        changedMeanwhile.insert(changedMeanwhile.end(), commit.changed.begin(),
                                commit.changed.end());
    }
    result.ok = true;
    if (plan.split) {
        // What each sub-program file now holds is what the text shows.
        result.subPrograms = plan.subPrograms;
        for (size_t i = 0; i < plan.subFiles.size(); ++i) {
            result.subPrograms[i].seen = StampOf(plan.subFiles[i].bytes);
            result.subPrograms[i].disk = std::move(subDisks[i]);
        }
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
