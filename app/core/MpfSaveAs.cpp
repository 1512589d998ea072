// A Save As of an .MPF main program: its calls renamed with their files, or its text kept whole.
#include "app/core/MpfSaveAs.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "app/core/AppMessages.h"
#include "app/core/NcProgramStore.h"
#include "app/core/NcSubProgramNames.h"
#include "platform/FileIdentity.h"
#include "platform/FileNameCase.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"

namespace fs = std::filesystem;
using namespace ncnames;

namespace {

constexpr size_t kListed = 10;

// Where a line's call starts: after its blanks, as the reader looks for it. The merge takes only
// a line that starts with the name; one with blanks before it is still a call to the reader.
size_t CallStart(std::string_view line) {
    const size_t at = line.find_first_not_of(" \t");
    return at == std::string_view::npos ? line.size() : at;
}

bool StartsWithAfterBlanks(std::string_view line, std::string_view name) {
    return !name.empty() && line.substr(CallStart(line)).starts_with(name);
}

// Where a line's call by name starts: at its first byte where the line starts with the name (the
// merge's call, also by a name that begins with a blank), else after its blanks (the reader's);
// npos where neither takes it for a call.
size_t CallAt(std::string_view line, std::string_view name) {
    if (name.empty()) return std::string_view::npos;
    if (line.starts_with(name)) return 0;
    return StartsWithAfterBlanks(line, name) ? CallStart(line) : std::string_view::npos;
}

// The sub-programs whose sections a text that was read as no main program holds, as the open of
// to takes them, each with the frame of its file there (as a recovered text's:
// StoreOptionsForText).
std::vector<NcSubProgram> SubProgramsOfText(const fs::path& to,
                                            const std::vector<std::string>& text) {
    std::vector<NcSubProgram> subs = SubProgramsInText(to, text);
    for (NcSubProgram& sub : subs)
        if (std::optional<NcLoadResult> read = ReadNcFile(sub.path, true))
            sub.frame = std::move(read->frame);
    return subs;
}

// The lines of a list in a message, CP932 text shown as UTF-8, at most ten and then "...".
std::string ListText(const std::vector<std::string>& items) {
    std::string list;
    for (size_t i = 0; i < items.size() && i < kListed; ++i) list += items[i] + "\n";
    if (items.size() > kListed) list += "...\n";
    return list;
}

// What the next open of to shows once the plan is written, found by the open's own steps: the
// main file's planned bytes read as an .MPF main file, its sub-programs merged from the files the
// plan writes and, for the rest, from those the folder holds.
struct Reopened {
    std::vector<std::string> lines;
    std::vector<NcSubProgram> subPrograms;
};
Reopened ReopenOf(const fs::path& to, const NcStorePlan& plan, bool ignorePercent) {
    NcLoadResult read = SplitNcText(plan.mainFile.bytes, !ignorePercent, true, MainNameInText(to));
    std::vector<NcFileBytes> given;
    given.reserve(plan.subFiles.size());
    for (const NcFileWrite& w : plan.subFiles) given.push_back({w.path, w.bytes});
    Reopened reopened{std::move(read.lines), {}};
    reopened.subPrograms = MergeSubPrograms(to, reopened.lines, given, &read.frame);
    return reopened;
}

// The rows of lines that count when a text is compared with its next open: the non-empty ones.
// Empty lines carry no program, and they come and go by the user's setting that leaves them out
// of the main file and by the empty line the merge puts before a section, as in a plain save.
std::vector<size_t> RowsThatCount(const std::vector<std::string>& lines) {
    std::vector<size_t> rows;
    rows.reserve(lines.size());
    for (size_t row = 0; row < lines.size(); ++row)
        if (!lines[row].empty()) rows.push_back(row);
    return rows;
}

// Where the next open shows another text than the window: the 0-based index into the rows that
// count of the first that differ (or where one text ends before the other); nothing where they
// are the same.
std::optional<size_t> FirstDifference(const std::vector<std::string>& shown,
                                      const std::vector<size_t>& shownRows,
                                      const std::vector<std::string>& reopened,
                                      const std::vector<size_t>& reopenedRows) {
    const size_t common = std::min(shownRows.size(), reopenedRows.size());
    for (size_t i = 0; i < common; ++i)
        if (shown[shownRows[i]] != reopened[reopenedRows[i]]) return i;
    if (shownRows.size() == reopenedRows.size()) return std::nullopt;
    return common;
}

// A few lines from index at of the rows that count, CP932 shown as UTF-8, each on its own line;
// the text's end where there are none.
std::string LinesFrom(const std::vector<std::string>& lines, const std::vector<size_t>& rows,
                      size_t at) {
    constexpr size_t kShown = 3;
    std::string text;
    for (size_t i = at; i < rows.size() && i < at + kShown; ++i)
        text += platform::Cp932ToUtf8(lines[rows[i]]) + "\n";
    if (text.empty()) text = AppMessage(kMsgTextEndsHere) + "\n";
    return text;
}

// What the next open would show otherwise than the window, as the question about it: the lines
// read as calls of sub-programs the window does not show (those that start with the new name only,
// which the reader takes for calls now, and the merge's calls whose files the plan does not write,
// each with its file after an arrow), the sections saved into files that open does not read, and
// where neither tells the change, the first lines that differ. Empty where nothing would change.
// readerCalls: lines that start with the new name only are listed (not where the text was no main
// program, whose calls by that name the user makes it one for).
std::string ReopenQuestion(const fs::path& to, const std::vector<std::string>& text,
                           const NcStorePlan& plan, const std::string& oldName,
                           const std::string& newName, const std::set<size_t>& renamedRows,
                           bool readerCalls, bool ignorePercent) {
    // A plan the store refuses writes nothing, and says why.
    if (plan.refused || plan.clash) return {};
    const Reopened reopened = ReopenOf(to, plan, ignorePercent);
    std::set<std::string> planned;
    for (const NcFileWrite& w : plan.subFiles) planned.insert(w.path.filename().string());
    // The files that open merges, by name, and the calls whose files the plan does not write.
    std::set<std::string> read;
    std::vector<std::pair<std::string, fs::path>> foreign;
    std::map<std::string_view, const fs::path*> foreignFile;
    std::set<std::string> shown;
    for (const NcSubProgram& sub : reopened.subPrograms) {
        shown.insert(newName + sub.suffix);
        if (!sub.seen) continue;
        read.insert(sub.path.filename().string());
        if (!planned.count(sub.path.filename().string()))
            foreign.emplace_back(newName + sub.suffix, sub.path);
    }
    for (const auto& [line, file] : foreign) foreignFile.emplace(line, &file);

    const std::vector<size_t> shownRows = RowsThatCount(text);
    const std::vector<size_t> reopenedRows = RowsThatCount(reopened.lines);
    const std::optional<size_t> differs =
        FirstDifference(text, shownRows, reopened.lines, reopenedRows);

    std::vector<std::string> calls;
    std::set<std::string_view> listed;
    auto list = [&](std::string_view line, const fs::path* file) {
        if (!listed.insert(line).second) return;
        std::string item = platform::Cp932ToUtf8(line);
        if (file) item += " -> " + file->string();
        calls.push_back(std::move(item));
    };
    for (size_t row = 0; row < text.size(); ++row) {
        const std::string& line = text[row];
        if (differs)
            if (const auto at = foreignFile.find(line); at != foreignFile.end()) {
                list(line, at->second);
                continue;
            }
        // The reader takes a line for a call after its blanks.
        if (readerCalls && StartsWithAfterBlanks(line, newName) && !renamedRows.count(row) &&
            !StartsWithAfterBlanks(line, oldName) && !shown.count(line))
            list(line, nullptr);
    }
    // Calls in the files merged so.
    if (differs)
        for (const auto& [line, file] : foreign) list(line, &file);

    std::vector<std::string> unread;
    if (differs)
        for (size_t i = 0; i < plan.subFiles.size(); ++i)
            if (!read.count(plan.subFiles[i].path.filename().string()))
                unread.push_back(platform::Cp932ToUtf8(plan.subPrograms[i].marker) + " -> " +
                                 plan.subFiles[i].path.string());
    std::string changed;
    if (differs && foreign.empty() && unread.empty()) {
        const size_t line = *differs < shownRows.size() ? shownRows[*differs] + 1 : text.size() + 1;
        changed =
            FillMessage(AppMessage(kMsgReopenShowsFromLine),
                        {std::to_string(line), LinesFrom(reopened.lines, reopenedRows, *differs),
                         LinesFrom(text, shownRows, *differs)});
    }
    if (unread.empty() && changed.empty())
        return calls.empty()
                   ? std::string()
                   : FillMessage(AppMessage(kMsgAskCallsNotShown), {to.string(), ListText(calls)});
    std::string what;
    if (!calls.empty()) what += FillMessage(AppMessage(kMsgReopenReadsCalls), {ListText(calls)});
    if (!unread.empty())
        what += FillMessage(AppMessage(kMsgReopenLeavesSections), {ListText(unread)});
    what += changed;
    return FillMessage(AppMessage(kMsgAskReopenShowsOtherwise), {to.string(), what});
}

// How many lines the next open shows of the whole text saved into to, where that is fewer than it
// holds (the "%" rule, or an end mark, ends it early); nothing where it shows them all.
std::optional<size_t> ShownLinesOfWhole(const fs::path& to, const std::vector<std::string>& lines,
                                        const NcStoreOptions& options, bool ignorePercent) {
    const NcStorePlan plan = PlanNcStore(to, lines, options);
    const size_t shown = SplitNcText(plan.mainFile.bytes, !ignorePercent).lines.size();
    const size_t saved =
        options.deleteBlankLines
            ? size_t(std::count_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return !l.empty(); }))
            : lines.size();
    if (shown >= saved) return std::nullopt;
    return shown;
}

// A call of a main program of the folder a Save As writes into that would read a file the Save As
// writes.
struct TakenCall {
    size_t written;    // the file, of those the Save As writes
    fs::path program;  // the main program whose call it is
    std::string call;  // the calling line, as the name of its file gives it
    bool old = false;  // the program is the one the text was read from
};

// Whether a call that names the file name call (in folder, as the disk holds it now) reads file
// once the Save As has written it: its own spelling where the folder holds that, else the first
// name in byte order that equals it ignoring case (platform::FolderFilesAnyCase), a new file
// taking its place among them as any other; on a file system that folds case, that name may be
// file in another spelling.
bool ReadsWrittenFile(const std::string& call, const fs::path& file,
                      platform::FolderFilesAnyCase& folder) {
    const std::string name = file.filename().string();
    if (call == name) return true;
    auto same = [&](std::string_view other) {
        const platform::FileIdentity id = platform::IdentityOf(file.parent_path() / other);
        return id.exists && id == platform::IdentityOf(file);
    };
    if (folder.Lists(call)) return same(call);
    const std::string_view first = folder.FirstInAnyCase(call);
    return first.empty() || name < first || first == name || same(first);
}

// The calls of the main programs of to's folder (to itself aside, whose program the Save As
// replaces) that would read one of written, the files the Save As writes there, once they are
// written. Only a program whose name begins the name of one of those files (ignoring case) can
// call it: only such programs are read (each once, its calls looked up in the one listing of the
// folder), so that a folder of many programs and thousands of sub-program files costs no more
// than those few opens.
std::vector<TakenCall> CallsTakenOver(const fs::path& to, const std::vector<fs::path>& written,
                                      const platform::FileIdentity& target,
                                      const platform::FileIdentity& own,
                                      platform::FolderFilesAnyCase& folder, bool ignorePercent) {
    std::vector<TakenCall> taken;
    // The written files by their names in any case, and those names in order, to find the ones
    // that a program's name begins.
    std::unordered_map<std::string, size_t> byFolded;
    std::set<std::string, std::less<>> inOrder;
    for (size_t i = 0; i < written.size(); ++i) {
        std::string name = platform::FoldedName(written[i].filename().string());
        // A call names a file "<line>.spf" only.
        if (!name.ends_with(".spf")) continue;
        byFolded.emplace(name, i);
        inOrder.insert(std::move(name));
    }
    if (inOrder.empty()) return taken;
    const fs::path dir = to.parent_path();
    // Listed once; the look-ups below add nothing to it.
    for (const std::string& name : folder.FileNames()) {
        // A main program "<stem>.MPF" in any case; the rest of a folder of thousands of
        // sub-program files is passed over by its name alone.
        constexpr std::string_view kMpf = ".mpf";
        if (name.size() <= kMpf.size()) continue;
        const std::string folded = platform::FoldedName(name);
        if (!folded.ends_with(kMpf)) continue;
        const std::string_view stem(folded.data(), folded.size() - kMpf.size());
        const auto next = inOrder.lower_bound(stem);
        if (next == inOrder.end() || !next->starts_with(stem)) continue;
        const fs::path program = dir / name;
        const platform::FileIdentity id = platform::IdentityOf(program);
        if (id == target) continue;
        for (const std::string& call : CalledSubProgramFiles(program, ignorePercent, folder)) {
            const auto at = byFolded.find(platform::FoldedName(call));
            if (at == byFolded.end() || !ReadsWrittenFile(call, written[at->second], folder))
                continue;
            // The name of a sub-program file ends with ".spf".
            taken.push_back({at->second, program, call.substr(0, call.size() - 4), id == own});
        }
    }
    return taken;
}

// Why a Save As into to may not write the files written, or the question before it does: where a
// call of the program the text was read from (own) would read one of them, the refusal that tells
// (fromsRefusal, given the index of that file); where a call of another program of that folder
// would, whose name differs from to's only in case (which the machines take for one program),
// 29190; else the question that names each such file, call and program (29191). Both empty where no
// call would read one.
std::pair<std::string, std::string> OtherProgramsCheck(
    const fs::path& to, const std::vector<fs::path>& written, const platform::FileIdentity& target,
    const platform::FileIdentity& own, platform::FolderFilesAnyCase& folder, bool ignorePercent,
    const std::function<std::string(size_t)>& fromsRefusal) {
    const std::vector<TakenCall> taken =
        CallsTakenOver(to, written, target, own, folder, ignorePercent);
    for (const TakenCall& t : taken)
        if (t.old) return {fromsRefusal(t.written), {}};
    const std::string name = platform::FoldedName(to.stem().string());
    for (const TakenCall& t : taken)
        if (platform::FoldedName(t.program.stem().string()) == name)
            return {FillMessage(AppMessage(kMsgFileOfProgramOfSameName),
                                {written[t.written].string(), t.program.string(), t.call}),
                    {}};
    if (taken.empty()) return {};
    std::vector<std::string> items;
    for (const TakenCall& t : taken)
        items.push_back(t.call + " (" + t.program.string() + ") -> " + written[t.written].string());
    return {{},
            FillMessage(AppMessage(kMsgAskFilesOfOtherPrograms), {to.string(), ListText(items)})};
}

}  // namespace

void MpfSaveAs::ApplyTo(NcStoreOptions& options) const {
    options.isMpf = mainProgram;
    options.knownSubPrograms = mainProgram ? knownSubPrograms : std::vector<NcSubProgram>{};
}

std::optional<MpfSaveAs> PlanMpfSaveAs(const fs::path& from, const fs::path& to,
                                       const std::vector<std::string>& lines,
                                       const NcStoreOptions& options, bool ignorePercent) {
    // A text read as no main program (a plain NC file, a new one) calls nothing by its name.
    const std::string oldName = options.isMpf ? MainNameInText(from) : std::string();
    const std::string newName = MainNameInText(to);
    // The program's own file, whatever name it is given (a link to its folder, another case on a
    // file system that folds cases): a plain save of the program, its calls as they are.
    const platform::FileIdentity target = platform::IdentityOf(to),
                                 own = platform::IdentityOf(from);
    if (own == target) return std::nullopt;
    const bool toMain = IsMpfPath(to);
    MpfSaveAs as;
    as.mainProgram = toMain;
    as.rebuild = !toMain || oldName != newName;
    // The program's files keep their bytes: nothing goes into one of them, neither the text under
    // a name that leads to one (a link, a hard link), nor a section, even where its new name finds
    // one in another case of its letters.
    std::set<platform::FileIdentity> oldFiles{own};
    for (const NcSubProgram& k : options.knownSubPrograms) {
        const platform::FileIdentity& id = *oldFiles.insert(platform::IdentityOf(k.path)).first;
        if (id == target) {
            as.refusal = FillMessage(AppMessage(kMsgSaveAsIntoFileOfOldProgram),
                                     {to.string(), from.string(), k.path.string()});
            return as;
        }
    }
    platform::FolderFilesAnyCase folder(to.parent_path());
    if (!toMain) {
        // No open reads it as a main program: the sections stay in its text, and no
        // sub-program file is written or removed. Its name may still be one that a call of a
        // program beside it reads.
        std::tie(as.refusal, as.otherPrograms) =
            OtherProgramsCheck(to, {to}, target, own, folder, ignorePercent, [&](size_t) {
                return FillMessage(AppMessage(kMsgSaveAsIntoFileOfOldProgram),
                                   {to.string(), from.string(), to.string()});
            });
        if (!as.refusal.empty()) return as;
        NcStoreOptions whole = options;
        as.ApplyTo(whole);
        if (const std::optional<size_t> shown = ShownLinesOfWhole(to, lines, whole, ignorePercent))
            as.question = FillMessage(AppMessage(kMsgAskSaveWholeCutShort),
                                      {to.string(), std::to_string(*shown)});
        return as;
    }

    // The calls take the new name.
    std::set<size_t> renamedRows;
    if (oldName != newName && !oldName.empty()) {
        const bool newNameFits = platform::Utf8ToCp932(to.stem().string()).ok();
        std::set<std::string_view> told;
        for (size_t row = 0; row < lines.size(); ++row) {
            const std::string& line = lines[row];
            const size_t at = CallAt(line, oldName);
            if (at == std::string_view::npos) continue;
            if (!as.lines) as.lines = lines;
            std::string& renamed = (*as.lines)[row];
            renamed = line.substr(0, at) + newName + line.substr(at + oldName.size());
            renamedRows.insert(row);
            // A call that named a file must still name one.
            if (!newNameFits || (SafeFileNamePart(line) && !SafeFileNamePart(renamed))) {
                as.refusal = FillMessage(AppMessage(kMsgCallsCannotTakeName), {to.string()});
                return as;
            }
            if (told.insert(line).second) as.renamed.emplace_back(line, renamed);
        }
    }
    const std::vector<std::string>& text = as.lines ? *as.lines : lines;

    auto oldFile = [&](const fs::path& file) {
        return oldFiles.count(platform::IdentityOf(file)) > 0;
    };
    std::set<std::string_view> markers;
    for (size_t row = SectionsStart(to, text); row < text.size(); ++row)
        if (StartsWith(text[row], "(*")) markers.insert(text[row]);
    // A text that was no main program knows no sub-programs: its sections are those the open of
    // to takes them for.
    const std::vector<NcSubProgram> inText =
        options.isMpf ? std::vector<NcSubProgram>{} : SubProgramsOfText(to, text);
    for (const NcSubProgram& k : options.isMpf ? options.knownSubPrograms : inText) {
        // One whose section is gone has no file in the new program (nor a stale one to remove).
        if (!markers.count(k.marker)) continue;
        const std::string stem = newName + k.suffix;
        fs::path file = SectionFile(to, stem, &k, folder);
        if (oldFile(file)) file = to.parent_path() / SubProgramFileName(stem);
        NcSubProgram& sub = as.knownSubPrograms.emplace_back(k);
        sub.MoveTo(std::move(file));
    }
    NcStoreOptions store = options;
    as.ApplyTo(store);
    const NcStorePlan plan = PlanNcStore(to, text, store);
    auto intoFileOfFrom = [&](size_t i) {
        return FillMessage(
            AppMessage(kMsgSectionIntoFileOfOldProgram),
            {plan.subFiles[i].path.string(), from.string(), plan.subPrograms[i].marker});
    };
    for (size_t i = 0; i < plan.subFiles.size(); ++i)
        if (oldFile(plan.subFiles[i].path)) {
            as.refusal = intoFileOfFrom(i);
            return as;
        }
    // Nor a file that a call of that program, or of another beside the new one, would read: its
    // look-up takes the call's own spelling, else the first name in byte order that equals it
    // ignoring case, and a call that found no file finds the one the Save As makes. (A plan the
    // store refuses writes nothing, and says why.)
    if (!plan.refused && !plan.clash) {
        std::vector<fs::path> written;
        written.reserve(plan.subFiles.size());
        for (const NcFileWrite& w : plan.subFiles) written.push_back(w.path);
        std::tie(as.refusal, as.otherPrograms) =
            OtherProgramsCheck(to, written, target, own, folder, ignorePercent, intoFileOfFrom);
        if (!as.refusal.empty()) return as;
    }
    // The program opened again must show what the window shows: what it would show otherwise is
    // asked about first. Of a text that was no main program, the calls by the new name are the
    // ones the user makes it a main program for.
    as.question =
        ReopenQuestion(to, text, plan, oldName, newName, renamedRows, options.isMpf, ignorePercent);
    return as;
}

bool MayWriteMpfSaveAs(const MpfSaveAs& saveAs, platform::UserPrompt* prompt) {
    using platform::PromptAnswer;
    using platform::PromptButtons;
    using platform::PromptIcon;
    if (!saveAs.refusal.empty()) {
        if (prompt) prompt->Message(saveAs.refusal, PromptIcon::Error, PromptButtons::Ok);
        return false;
    }
    auto yes = [&](const std::string& question) {
        return question.empty() ||
               (prompt && prompt->Message(question, PromptIcon::Warning,
                                          PromptButtons::YesNoDefaultNo) == PromptAnswer::Yes);
    };
    return yes(saveAs.otherPrograms) && yes(saveAs.question);
}

std::string RenamedCallsMessage(const MpfSaveAs& saveAs, const fs::path& to) {
    if (saveAs.renamed.empty()) return {};
    std::vector<std::string> items;
    for (const auto& [before, after] : saveAs.renamed)
        items.push_back(platform::Cp932ToUtf8(before) + " -> " + platform::Cp932ToUtf8(after));
    return FillMessage(AppMessage(kMsgCallsRenamed), {to.string(), ListText(items)});
}
