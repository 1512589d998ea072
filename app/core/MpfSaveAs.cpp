// A Save As of an .MPF main program: its calls renamed with their files, or its text kept whole.
#include "app/core/MpfSaveAs.h"

#include <algorithm>
#include <set>
#include <string_view>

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

// The rows where a save keeps sub-program sections: after the first "M30", or every row of a
// text without one (saved whole).
size_t SectionsStart(const std::vector<std::string>& lines) {
    const auto m30 = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return StartsWith(l, "M30"); });
    return m30 == lines.end() ? 0 : size_t(m30 - lines.begin()) + 1;
}

// The lines of a list in a message, CP932 text shown as UTF-8, at most ten and then "...".
std::string ListText(const std::vector<std::string>& items) {
    std::string list;
    for (size_t i = 0; i < items.size() && i < kListed; ++i) list += items[i] + "\n";
    if (items.size() > kListed) list += "...\n";
    return list;
}

// The lines that the next open of to reads as calls of sub-programs the text does not show: those
// that start with the new name and did not start with the old one (renamedRows: the rows the
// rename changed), and the merge's calls (each number's first) without a section in the text
// whose file the folder holds, which that open would merge. Each once, its file after an arrow.
std::vector<std::string> CallsNotShown(const fs::path& to, const std::vector<std::string>& text,
                                       const std::string& oldName, const std::string& newName,
                                       const std::set<size_t>& renamedRows) {
    std::vector<std::string> listed;
    std::set<std::string_view> seenLines;
    auto list = [&](std::string_view line, const fs::path* file) {
        if (!seenLines.insert(line).second) return;
        std::string item = platform::Cp932ToUtf8(line);
        if (file) item += " -> " + file->string();
        listed.push_back(std::move(item));
    };
    std::set<std::string> shown;
    for (const NcSubProgram& sub : SubProgramsInText(to, text)) shown.insert(newName + sub.suffix);
    platform::FolderFilesAnyCase folder(to.parent_path());
    std::set<long long> numbers;
    for (size_t row = 0; row < text.size(); ++row) {
        const std::string& line = text[row];
        if (!StartsWithAfterBlanks(line, newName)) continue;
        // As the merge takes a call (MergeSubPrograms): the line itself starts with the name,
        // and the first line of a number decides its file.
        if (StartsWith(line, newName)) {
            const long long number =
                platform::ParseLeadingInt(std::string_view(line).substr(newName.size()));
            if (numbers.insert(number).second && SafeFileNamePart(line) && !shown.count(line)) {
                std::error_code ec;
                const fs::path file = SubProgramFile(folder, line);
                if (fs::is_regular_file(file, ec)) {
                    list(line, &file);
                    continue;
                }
            }
        }
        if (!renamedRows.count(row) && !StartsWithAfterBlanks(line, oldName)) list(line, nullptr);
    }
    return listed;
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

}  // namespace

void MpfSaveAs::ApplyTo(NcStoreOptions& options) const {
    options.isMpf = mainProgram;
    options.knownSubPrograms = mainProgram ? knownSubPrograms : std::vector<NcSubProgram>{};
}

std::optional<MpfSaveAs> PlanMpfSaveAs(const fs::path& from, const fs::path& to,
                                       const std::vector<std::string>& lines,
                                       const NcStoreOptions& options, bool ignorePercent) {
    const std::string oldName = MainNameInText(from);
    const std::string newName = MainNameInText(to);
    // The program's own file, whatever name it is given (a link to its folder, another case on a
    // file system that folds cases): a plain save of the program, its calls as they are.
    const bool ownFile = platform::IdentityOf(from) == platform::IdentityOf(to);
    const bool toMain = IsMpfPath(to);
    if (ownFile) return std::nullopt;
    MpfSaveAs as;
    as.mainProgram = toMain;
    as.rebuild = !toMain || oldName != newName;
    if (!toMain) {
        // No open reads it as a main program: the sections stay in its text, and no
        // sub-program file is written or removed.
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
            if (!StartsWithAfterBlanks(line, oldName)) continue;
            if (!as.lines) as.lines = lines;
            const size_t at = CallStart(line);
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

    // The program's files keep their bytes: a section never goes into one of them, even where
    // its new name finds one in another case of its letters.
    std::set<platform::FileIdentity> oldFiles{platform::IdentityOf(from)};
    for (const NcSubProgram& k : options.knownSubPrograms)
        oldFiles.insert(platform::IdentityOf(k.path));
    auto oldFile = [&](const fs::path& file) {
        return !ownFile && oldFiles.count(platform::IdentityOf(file)) > 0;
    };
    std::set<std::string_view> markers;
    for (size_t row = SectionsStart(text); row < text.size(); ++row)
        if (StartsWith(text[row], "(*")) markers.insert(text[row]);
    platform::FolderFilesAnyCase folder(to.parent_path());
    for (const NcSubProgram& k : options.knownSubPrograms) {
        // One whose section is gone has no file in the new program (nor a stale one to remove).
        if (!markers.count(k.marker)) continue;
        const std::string stem = newName + k.suffix;
        fs::path file = SectionFile(to, stem, &k, folder);
        if (oldFile(file)) file = to.parent_path() / SubProgramFileName(stem);
        NcSubProgram& sub = as.knownSubPrograms.emplace_back(k);
        sub.MoveTo(std::move(file));
    }
    // Nor a file beside them that a call of that program would take for its own: its look-up
    // takes the call's own spelling, else the first name in byte order that equals it ignoring
    // case (PROG1.spf before prog1.SPF, which "Prog1" in Prog.MPF was read from).
    platform::FolderFilesAnyCase oldFolder(from.parent_path());
    const platform::FileIdentity oldFolderId = platform::IdentityOf(platform::FolderOf(from));
    auto takesOldCall = [&](const fs::path& file) {
        if (platform::IdentityOf(platform::FolderOf(file)) != oldFolderId) return false;
        const std::string name = file.filename().string();
        for (const NcSubProgram& k : options.knownSubPrograms) {
            const std::string called = SubProgramFileName(oldName + k.suffix);
            if (platform::FoldedName(called) != platform::FoldedName(name)) continue;
            const fs::path found = oldFolder.Find(called);
            std::error_code ec;
            const bool there = fs::exists(fs::symlink_status(found, ec));
            if (there && found.filename() == called) continue;
            if (!there || name < found.filename().string()) return true;
        }
        return false;
    };
    NcStoreOptions store = options;
    as.ApplyTo(store);
    const NcStorePlan plan = PlanNcStore(to, text, store);
    for (size_t i = 0; i < plan.subFiles.size(); ++i)
        if (oldFile(plan.subFiles[i].path) || takesOldCall(plan.subFiles[i].path)) {
            as.refusal = FillMessage(
                AppMessage(kMsgSectionIntoFileOfOldProgram),
                {plan.subFiles[i].path.string(), from.string(), plan.subPrograms[i].marker});
            return as;
        }
    if (!ownFile)
        if (const std::vector<std::string> notShown =
                CallsNotShown(to, text, oldName, newName, renamedRows);
            !notShown.empty())
            as.question =
                FillMessage(AppMessage(kMsgAskCallsNotShown), {to.string(), ListText(notShown)});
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
    return saveAs.question.empty() ||
           (prompt && prompt->Message(saveAs.question, PromptIcon::Warning,
                                      PromptButtons::YesNoDefaultNo) == PromptAnswer::Yes);
}

std::string RenamedCallsMessage(const MpfSaveAs& saveAs, const fs::path& to) {
    if (saveAs.renamed.empty()) return {};
    std::vector<std::string> items;
    for (const auto& [before, after] : saveAs.renamed)
        items.push_back(platform::Cp932ToUtf8(before) + " -> " + platform::Cp932ToUtf8(after));
    return FillMessage(AppMessage(kMsgCallsRenamed), {to.string(), ListText(items)});
}
