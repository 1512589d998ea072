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
    // in (RecoveryCopyPathFor).
    std::vector<NcFileChange> changes;
    // Why the text cannot go back, as the message that tells it; empty when it can.
    std::string refusal;
};

// Where the write-back keeps a file's present bytes before it changes: the main file's backup
// ("X.bak", as a save makes it), and for a sub-program or stale file its whole name with ".bak"
// after it ("PROG1.spf.bak"), which no other file's backup can have.
std::filesystem::path RecoveryCopyPathFor(const NcFileChange& change);

// What a save of the logged document writes into ncPath (save: its save record). A log of an
// older version holds no record: the file as it stands and the settings then stand in for it,
// but only where they cannot differ from the crashed run's (the "%" rule leaves the same rest
// of the file either way, and every sub-program section is one the text's calls name);
// elsewhere the write-back is refused. It is refused as well when the save would leave lines
// out (after "M30", in no sub-program), when CheckNcStore refuses it, or when two of its copies
// would go to one name.
RecoveryWriteBack PlanRecoveryWriteBack(const std::vector<std::string>& lines,
                                        const std::optional<NcStoreOptions>& save,
                                        const std::filesystem::path& ncPath,
                                        const NcFileSettings& settings);

// Makes the changes as one (CommitNcStore), with the copies or without them. Empty when done;
// else the message that tells why nothing was changed.
std::string ApplyRecoveryWriteBack(const RecoveryWriteBack& writeBack, bool withCopies);
