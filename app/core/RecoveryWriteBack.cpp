// The crash-recovery write-back: a save of the logged document, checked whole before it writes.
#include "app/core/RecoveryWriteBack.h"

#include <algorithm>

#include "app/core/AppMessages.h"
#include "app/core/NcSubProgramNames.h"
#include "app/core/ProgramDisk.h"
#include "platform/FileRead.h"

namespace fs = std::filesystem;

namespace {

// Without a save record: the "%" rule of the crashed run is not known, so the file's rest must
// come out the same under both rules; and a section under a marker that no call of the text
// names may be one the crashed run knew by another name (after a save under another name).
bool OlderLogIsSure(const NcStoreOptions& options, const NcStorePlan& plan,
                    const fs::path& ncPath) {
    platform::FileReadResult read = platform::ReadRegularFile(ncPath, platform::kDocumentFileLimit);
    const bool mpf = IsMpfPath(ncPath);
    const std::string name = ncnames::MainNameInText(ncPath);
    if (read.ok() && !(SplitNcText(read.bytes, true, mpf, name).frame ==
                       SplitNcText(read.bytes, false, mpf, name).frame))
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
                                        const fs::path& ncPath, const NcFileSettings& settings,
                                        const std::vector<fs::path>& changedMeanwhile,
                                        FileDisks* first) {
    RecoveryWriteBack wb;
    const NcStoreOptions options = save ? *save : StoreOptionsForText(ncPath, lines, settings);
    wb.plan = PlanNcStore(ncPath, lines, options);
    // As a save: only onto the disks the crashed run read the files from (a log of an older
    // version, or of a program whose disk was not known, does not say), else where the first
    // look of this write-back found them.
    wb.held = StoreDisks(wb.plan, options, first);
    FileDisks disks;
    wb.refusal = OtherDiskRefusal(wb.plan, wb.held, disks);
    if (!wb.refusal.empty()) return wb;
    if (!save && !OlderLogIsSure(options, wb.plan, ncPath)) {
        wb.refusal = FillMessage(AppMessage(kMsgLogOfAnOlderVersion), {ncPath.string()});
        return wb;
    }
    // A save keeps such lines in the document; written back they would be lost.
    if (!wb.plan.refused && !wb.plan.clash && !wb.plan.droppedLines.empty()) {
        wb.refusal = FillMessage(AppMessage(kMsgLostLinesOnSave),
                                 {DroppedLinesText(lines, wb.plan.droppedLines)});
        return wb;
    }
    // Every file it changes keeps its present bytes in a copy: the main file's "X.bak" as a
    // save makes it, any other its whole name with ".bak" after it.
    NcStoreCheck check = CheckNcStore(wb.plan, {BackupPathFor(ncPath), true}, changedMeanwhile);
    if (!check.refusal.empty()) {
        wb.refusal = std::move(check.refusal);
        return wb;
    }
    wb.changes = std::move(check.changes);
    wb.main = std::move(check.main);
    return wb;
}

bool HoldsWhatWasRead(const RecoveryWriteBack& wb, const NcFileChange& change) {
    using Kind = NcFileChange::Kind;
    if (!change.present || change.kind == Kind::Main) return false;
    const std::optional<NcFileStamp>& seen = change.kind == Kind::SubProgram
                                                 ? wb.plan.subPrograms[change.index].seen
                                                 : wb.plan.staleSubPrograms[change.index].seen;
    return seen && *seen == *change.present;
}

NcCommitResult ApplyRecoveryWriteBack(const RecoveryWriteBack& wb, bool withCopies) {
    std::vector<NcFileChange> changes = wb.changes;
    if (!withCopies)
        for (NcFileChange& c : changes) c.copy.clear();
    return CommitNcStore(wb.plan, changes, &wb.main, &wb.held);
}
