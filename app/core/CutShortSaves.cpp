// The start's clean-up after a crash in the middle of a save, and the texts of what it leaves.
#include "app/core/CutShortSaves.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>

#include "app/core/AppMessages.h"
#include "platform/Paths.h"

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
    // A set left as it is whose files all hold their old text, with nothing hidden, has nothing
    // to tell.
    if (!finished.leftAsTheyAre.empty() || !finished.leftUnproven.empty()) {
        add(AppMessage(kMsgCutShortSaveLeftAlone));
        if (!finished.leftAsTheyAre.empty()) add(NotRestoredText(finished.leftAsTheyAre));
        for (const fs::path& file : finished.leftUnproven)
            add(FillMessage(AppMessage(kMsgLeftAsItWas), {file.string()}));
    }
    return text;
}

// The records left alone that this program did not make, each with the files of its save.
std::string ForeignText(const std::vector<platform::ForeignFileSetRecord>& records) {
    std::string text;
    for (const platform::ForeignFileSetRecord& r : records) {
        std::string files;
        for (const fs::path& file : r.files) files += (files.empty() ? "" : "\n") + file.string();
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", r.mode);
        text += (text.empty() ? "" : "\n\n") +
                FillMessage(AppMessage(kMsgForeignSaveRecord),
                            {r.record.string(), std::to_string(r.owner), r.link ? "link" : mode,
                             std::to_string(r.names), files.empty() ? "-" : files});
    }
    return text;
}

// A set that waits for the disk its files lie on (no call failed).
bool Waits(const platform::UnfinishedFileSet& set) {
    return set.error == 0;
}

// Asks whether the record of a set that waits for its disk is to be ended, after saying what
// stays where; ends it on Yes (and says so where it cannot be).
void AskToEnd(const platform::UnfinishedFileSet& set, platform::UserPrompt& prompt) {
    const std::string question =
        UnfinishedText({set}) + "\n\n" + AppMessage(kMsgAskEndWaitingRecord);
    if (prompt.Message(question, platform::PromptIcon::Warning,
                       platform::PromptButtons::YesNoDefaultNo) != platform::PromptAnswer::Yes)
        return;
    if (!platform::EndFileSetRecord(set.record))
        prompt.Message(FillMessage(AppMessage(kMsgSaveNotFinished),
                                   {set.record.string() + ": " + CauseText(errno)}),
                       platform::PromptIcon::Error, platform::PromptButtons::Ok);
}

}  // namespace

void FinishCutShortSaves(const fs::path& folder, platform::UserPrompt* prompt) {
    // The records may rename and remove the user's files: nobody else may write them.
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    platform::SetFileSetRecordFolder(folder);
    const platform::FinishedFileSets finished = platform::FinishCutShortFileSets(folder);
    if (!prompt) return;
    std::string text = FinishedText(finished);
    auto add = [&](const std::string& part) {
        if (!part.empty()) text += (text.empty() ? "" : "\n\n") + part;
    };
    std::vector<platform::UnfinishedFileSet> failed;
    std::copy_if(finished.unfinished.begin(), finished.unfinished.end(), std::back_inserter(failed),
                 [](const auto& set) { return !Waits(set); });
    if (!failed.empty()) add(UnfinishedText(failed));
    add(ForeignText(finished.foreign));
    if (!text.empty())
        prompt->Message(text, platform::PromptIcon::Warning, platform::PromptButtons::Ok);
    // A set that waits for its disk may wait for ever (a stick lost, or formatted): the user
    // may end its record, once told what stays where.
    for (const platform::UnfinishedFileSet& set : finished.unfinished)
        if (Waits(set)) AskToEnd(set, *prompt);
}

std::vector<platform::UnfinishedFileSet> FinishCutShortSaves(platform::UserPrompt* prompt,
                                                             bool* touched) {
    if (touched) *touched = false;
    const fs::path& folder = platform::FileSetRecordFolder();
    if (folder.empty()) return {};
    platform::FinishedFileSets finished = platform::FinishCutShortFileSets(folder);
    if (touched) *touched = finished.undone || finished.completed || !finished.empty();
    if (const std::string text = FinishedText(finished); !text.empty() && prompt)
        prompt->Message(text, platform::PromptIcon::Warning, platform::PromptButtons::Ok);
    return std::move(finished.unfinished);
}

std::vector<platform::UnfinishedFileSet> NamingAnyOf(
    const std::vector<platform::UnfinishedFileSet>& sets, const std::vector<fs::path>& files,
    bool unknownFiles) {
    std::vector<platform::UnfinishedFileSet> naming;
    for (const platform::UnfinishedFileSet& set : sets) {
        // The files at the folders of a set that waits for its disk are not its own.
        if (Waits(set)) continue;
        if (set.unknownFiles) {
            if (unknownFiles) naming.push_back(set);
            continue;
        }
        for (const fs::path& file : files)
            if (set.Names(file)) {
                naming.push_back(set);
                break;
            }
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
            // A file the save made had no old text to keep.
            return n.kept.empty() ? kMsgNewFileNotLookedAt : kMsgOldBytesKeptHidden;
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

std::string FolderWentAwayText(const platform::UnfinishedFileSet& set) {
    std::string folders;
    for (const fs::path& folder : set.away)
        folders += (folders.empty() ? "" : "\n") + folder.string();
    std::string text = FillMessage(AppMessage(kMsgFolderWentAway), {folders});
    if (set.record.empty()) return text;
    text += "\n\n" + AppMessage(kMsgPutRightWhenBack);
    if (!set.pending.empty()) text += "\n\n" + NotRestoredText(set.pending);
    return text + "\n\n" + FillMessage(AppMessage(kMsgSaveRecordIs), {set.record.string()});
}

std::string CauseText(int error, bool recordDisk) {
    if (error == ENOSPC || error == EDQUOT)
        return AppMessage(recordDisk ? kMsgNoSpaceForRecord : kMsgNoSpaceLeft);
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
            // Where the save keeps what it has not put in place, on the disk that is away.
            if (!set.pending.empty()) add(NotRestoredText(set.pending));
        } else if (set.unknownFiles && set.record.empty()) {
            // The record folder itself (or its lock) could not be looked at.
            const fs::path folder = set.failedAt.filename() == ".lock"
                                        ? platform::FolderOf(set.failedAt)
                                        : set.failedAt;
            add(FillMessage(AppMessage(kMsgRecordsNotLookedAt),
                            {folder.string(), CauseText(set.error, true)}));
        } else {
            // The cause, with the name the failed call was about.
            const bool recordDisk =
                !set.record.empty() && platform::FolderOf(set.failedAt.lexically_normal()) ==
                                           platform::FolderOf(set.record.lexically_normal());
            std::string cause = CauseText(set.error, recordDisk);
            if (!set.failedAt.empty()) cause = set.failedAt.string() + ": " + cause;
            add(FillMessage(AppMessage(kMsgSaveNotFinished), {cause}));
            if (!set.pending.empty()) {
                // The files that hold the save's new text first, with where their old text is.
                std::vector<platform::NotRestoredFile> pending = set.pending;
                std::stable_partition(pending.begin(), pending.end(), [](const auto& n) {
                    return n.holds == platform::NotRestoredFile::Holds::NewBytes;
                });
                add(AppMessage(kMsgNotFinishedYet) + "\n\n" + NotRestoredText(pending));
            }
        }
        if (!set.record.empty())
            add(FillMessage(AppMessage(kMsgSaveRecordIs), {set.record.string()}));
    }
    return text;
}
