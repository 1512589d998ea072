// Writing a recovered text back into its files: what it changes, worked out before any file is
// touched, and the writing itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/core/NcProgramStore.h"

struct RecoveryWriteBack {
    NcStorePlan plan;
    // The files whose bytes the write-back changes (CheckNcStore: sub-program files in the order
    // of the text, the main file, then the stale sub-program files it removes; a file that
    // already holds its new bytes is left alone), each with the copy its present bytes are kept
    // in: the main file's backup ("X.bak", as a save makes it), any other file's whole name with
    // ".bak" after it ("PROG1.spf.bak", SubProgramCopyPathFor), which no other file's backup
    // can be; and whether the crashed run read the bytes it holds now (unseen).
    std::vector<NcFileChange> changes;
    // The main file as the check found it, whether or not it changes (NcStoreCheck::main).
    NcFileChange main;
    // Why the text cannot go back, as the message that tells it; empty when it can.
    std::string refusal;
    // The disks its files must lie on while they are written (StoreDisks).
    NcStoreDisks held;
};

// What a save of the logged document writes into ncPath (save: its save record). A log of an
// older version holds no record: the file as it stands and the settings then stand in for it,
// but only where they cannot differ from the crashed run's (the "%" rule leaves the same rest
// of the file either way, and every sub-program section is one the text's calls name);
// elsewhere the write-back is refused. It is refused as well when the save would leave lines
// out (after "M30", in no sub-program), or when CheckNcStore refuses it (a copy that would be
// another name of a file of the plan among the reasons), and before anything else where ncPath's
// folder, or the folder a file of the plan leads to through its links, now lies on another disk
// than the one the record says it was read from, or (given first, the write-back's first look)
// than the one that look found (OtherDiskRefusal). changedMeanwhile: files that changed while an
// earlier try's questions waited (CheckNcStore).
RecoveryWriteBack PlanRecoveryWriteBack(
    const std::vector<std::string>& lines, const std::optional<NcStoreOptions>& save,
    const std::filesystem::path& ncPath, const NcFileSettings& settings,
    const std::vector<std::filesystem::path>& changedMeanwhile = {}, FileDisks* first = nullptr);

// Whether the file of a change holds what the log's record says the crashed run read of it (the
// stamp of a sub-program or stale file that the text goes back into): its time then tells of no
// change since, whatever it is. False where the record does not say (a log of an older version, a
// file the record has no stamp of, the main file).
bool HoldsWhatWasRead(const RecoveryWriteBack& writeBack, const NcFileChange& change);

// Makes the changes as one (CommitNcStore, the main file as the check found it, each folder held
// to its disk), with the copies or without them. Not ok: its
// CommitFailureMessage (kMsgRestoreBackupFailed for a copy) tells why nothing was changed, or
// its changed files changed since the plan, which is then made and asked about again.
NcCommitResult ApplyRecoveryWriteBack(const RecoveryWriteBack& writeBack, bool withCopies);
