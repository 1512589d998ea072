// The crash-recovery write-back: a save of the logged document, checked whole before it writes.
#include "app/core/RecoveryWriteBack.h"

#include <unistd.h>

#include <algorithm>

#include "app/core/AppMessages.h"
#include "app/core/TextFile.h"
#include "platform/FileRead.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

// The file may be replaced and its folder takes the temporary file of the replacement.
bool CanWrite(const fs::path& file) {
    if (!platform::MayReplaceFile(file)) return false;
    fs::path folder = platform::FileToReplace(file).parent_path();
    if (folder.empty()) folder = ".";
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Without a save record: the "%" rule of the crashed run is not known, so the file's rest must
// come out the same under both rules; and a section under a marker that no call of the text
// names may be one the crashed run knew by another name (after a save under another name).
bool OlderLogIsSure(const NcStoreOptions& options, const NcStorePlan& plan,
                    const fs::path& ncPath) {
    platform::FileReadResult read = platform::ReadRegularFile(ncPath, platform::kDocumentFileLimit);
    if (read.ok() && !(SplitNcText(read.bytes, true).frame == SplitNcText(read.bytes, false).frame))
        return false;
    return std::all_of(
        plan.subPrograms.begin(), plan.subPrograms.end(), [&](const NcSubProgram& section) {
            return std::any_of(options.knownSubPrograms.begin(), options.knownSubPrograms.end(),
                               [&](const NcSubProgram& k) { return k.marker == section.marker; });
        });
}

}  // namespace

RecoveryWriteBack PlanRecoveryWriteBack(const std::vector<std::string>& lines,
                                        const std::optional<NcStoreOptions>& save,
                                        const fs::path& ncPath, const NcFileSettings& settings) {
    using Kind = RecoveryWriteBack::Kind;
    RecoveryWriteBack wb;
    const NcStoreOptions options = save ? *save : StoreOptionsForText(ncPath, lines, settings);
    wb.plan = PlanNcStore(ncPath, lines, options);
    const std::string path = ncPath.string();
    if (!save && !OlderLogIsSure(options, wb.plan, ncPath)) {
        wb.refusal = FillMessage(AppMessage(kMsgLogOfAnOlderVersion), {path});
        return wb;
    }
    if (wb.plan.refused) {
        wb.refusal = FillMessage(AppMessage(kMsgSubProgramSaveFailed), {wb.plan.refused->string()});
        return wb;
    }
    // A save keeps such lines in the document; written back they would be lost.
    if (!wb.plan.droppedLines.empty()) {
        wb.refusal = FillMessage(AppMessage(kMsgLostLinesOnSave),
                                 {DroppedLinesText(lines, wb.plan.droppedLines)});
        return wb;
    }

    auto consider = [&](Kind kind, size_t index, const fs::path& file) {
        platform::FileReadResult now =
            platform::ReadRegularFile(file, platform::kDocumentFileLimit);
        RecoveryWriteBack::Change change{kind, index, file,
                                         now.status != platform::FileReadStatus::Missing};
        if (kind == Kind::Stale) {
            if (change.exists) wb.changes.push_back(std::move(change));
            return true;
        }
        if (now.ok() && now.bytes == wb.Bytes(change)) return true;
        if (now.status == platform::FileReadStatus::NotRegular || !CanWrite(file)) {
            wb.refusal = kind == Kind::Main
                             ? FillMessage(AppMessage(kMsgCannotWrite), {path})
                             : FillMessage(AppMessage(kMsgSubProgramSaveFailed), {file.string()});
            return false;
        }
        wb.changes.push_back(std::move(change));
        return true;
    };
    for (size_t i = 0; i < wb.plan.subFiles.size(); ++i)
        if (!consider(Kind::SubProgram, i, wb.plan.subFiles[i].path)) return wb;
    if (!consider(Kind::Main, 0, ncPath)) return wb;
    for (size_t i = 0; i < wb.plan.staleFiles.size(); ++i)
        consider(Kind::Stale, i, wb.plan.staleFiles[i]);
    return wb;
}

RecoveryWriteResult ApplyRecoveryWriteBack(const RecoveryWriteBack& wb,
                                           platform::UserPrompt* prompt) {
    using Kind = RecoveryWriteBack::Kind;
    RecoveryWriteResult result;
    // The sub-program files go first: after one fails, the main file is not written.
    for (const RecoveryWriteBack::Change& c : wb.changes) {
        if (c.kind == Kind::Stale || textfile::WriteAtomic(c.path, wb.Bytes(c))) continue;
        if (c.kind == Kind::SubProgram) {
            result.subProgramFailed = true;
            if (prompt)
                prompt->Message(
                    FillMessage(AppMessage(kMsgSubProgramSaveFailed), {c.path.string()}),
                    platform::PromptIcon::Warning, platform::PromptButtons::Ok);
        }
        return result;
    }
    // As in a save, stale files go once every file is in place.
    for (const RecoveryWriteBack::Change& c : wb.changes) {
        if (c.kind != Kind::Stale) continue;
        std::error_code ec;
        fs::remove(c.path, ec);
    }
    result.ok = true;
    return result;
}
