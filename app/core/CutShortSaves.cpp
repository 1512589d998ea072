// The start's clean-up after a crash in the middle of a save, and the texts of what it leaves.
#include "app/core/CutShortSaves.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "app/core/AppMessages.h"

namespace fs = std::filesystem;

fs::path SaveRecordFolder(const fs::path& configFolder) {
    return configFolder / "SAVING" / "";
}

namespace {

// What the finishing of the sets it could finish leaves to the user; empty when nothing.
std::string FinishedText(const platform::FinishedFileSets& finished) {
    std::string text;
    auto add = [&](const std::string& part) { text += (text.empty() ? "" : "\n\n") + part; };
    if (!finished.notRestored.empty() || !finished.unproven.empty()) {
        add(AppMessage(kMsgCutShortSaveNotUndone));
        if (!finished.notRestored.empty()) add(NotRestoredText(finished.notRestored));
        for (const fs::path& file : finished.unproven)
            add(FillMessage(AppMessage(kMsgLeftAsItWas), {file.string()}));
    }
    if (finished.leftAlone > 0) {
        add(AppMessage(kMsgCutShortSaveLeftAlone));
        if (!finished.leftAsTheyAre.empty()) add(NotRestoredText(finished.leftAsTheyAre));
        for (const fs::path& file : finished.leftUnproven)
            add(FillMessage(AppMessage(kMsgLeftAsItWas), {file.string()}));
    }
    return text;
}

}  // namespace

void FinishCutShortSaves(const fs::path& folder, platform::UserPrompt* prompt) {
    // The records may rename and remove the user's files: nobody else may write them.
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    platform::SetFileSetRecordFolder(folder);
    const platform::FinishedFileSets finished = platform::FinishCutShortFileSets(folder);
    std::string text = FinishedText(finished);
    if (!finished.unfinished.empty())
        text += (text.empty() ? "" : "\n\n") + UnfinishedText(finished.unfinished);
    if (!text.empty() && prompt)
        prompt->Message(text, platform::PromptIcon::Warning, platform::PromptButtons::Ok);
}

std::vector<platform::UnfinishedFileSet> FinishCutShortSaves(platform::UserPrompt* prompt) {
    const fs::path& folder = platform::FileSetRecordFolder();
    if (folder.empty()) return {};
    platform::FinishedFileSets finished = platform::FinishCutShortFileSets(folder);
    if (const std::string text = FinishedText(finished); !text.empty() && prompt)
        prompt->Message(text, platform::PromptIcon::Warning, platform::PromptButtons::Ok);
    return std::move(finished.unfinished);
}

std::vector<platform::UnfinishedFileSet> NamingAnyOf(
    const std::vector<platform::UnfinishedFileSet>& sets, const std::vector<fs::path>& files) {
    std::vector<platform::UnfinishedFileSet> naming;
    for (const platform::UnfinishedFileSet& set : sets)
        for (const fs::path& file : files)
            if (set.Names(file)) {
                naming.push_back(set);
                break;
            }
    return naming;
}

namespace {

// What a file holds, told (29129, 29135, 29137 to 29141, 29149).
int MessageFor(const platform::NotRestoredFile& n) {
    using Holds = platform::NotRestoredFile::Holds;
    switch (n.holds) {
        case Holds::NewBytes:
            return n.kept.empty() ? kMsgMadeNewBySave : kMsgOldBytesKeptIn;
        case Holds::OtherBytes:
            return kMsgOtherBytesSince;
        case Holds::Link:
            return kMsgNowALink;
        case Holds::NotAFile:
            return kMsgNowNotAFile;
        case Holds::Gone:
            return kMsgOldBytesOfGoneFile;
        case Holds::Leftover:
            return kMsgNotRemovedYet;
        case Holds::OfAnUnknownFile:
            return kMsgOldBytesOfUnknownFile;
        case Holds::Unknown:
            return kMsgOldBytesKeptHidden;
        case Holds::Staged:
            return kMsgStagedNotInPlace;
        case Holds::NewBytesOldLost:
            return kMsgNewBytesOldLost;
    }
    return kMsgOldBytesKeptIn;
}

}  // namespace

std::string NotRestoredText(const std::vector<platform::NotRestoredFile>& files) {
    std::string text;
    for (const platform::NotRestoredFile& n : files)
        text += (text.empty() ? "" : "\n\n") +
                FillMessage(AppMessage(MessageFor(n)), {n.file.string(), n.kept.string()});
    return text;
}

std::string CauseText(int error) {
    if (error == ENOSPC || error == EDQUOT) return AppMessage(kMsgNoSpaceLeft);
    return std::strerror(error);
}

std::string UnfinishedText(const std::vector<platform::UnfinishedFileSet>& sets) {
    std::string text;
    auto add = [&](const std::string& part) { text += (text.empty() ? "" : "\n\n") + part; };
    for (const platform::UnfinishedFileSet& set : sets) {
        if (set.error == 0) {
            std::string folders;
            for (const fs::path& folder : set.away)
                folders += (folders.empty() ? "" : "\n") + folder.string();
            add(FillMessage(AppMessage(kMsgSaveWaitsForItsFiles), {folders}));
            continue;
        }
        add(FillMessage(AppMessage(kMsgSaveNotFinished), {CauseText(set.error)}));
        if (set.pending.empty()) continue;
        // The files that hold the save's new text first, with where their old text is.
        std::vector<platform::NotRestoredFile> pending = set.pending;
        std::stable_partition(pending.begin(), pending.end(), [](const auto& n) {
            return n.holds == platform::NotRestoredFile::Holds::NewBytes;
        });
        add(AppMessage(kMsgNotFinishedYet) + "\n\n" + NotRestoredText(pending));
    }
    return text;
}
