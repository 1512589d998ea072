// Writing a recovered text back into its files: what it changes, worked out before any file is
// touched, and the writing itself.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/core/NcProgramFile.h"
#include "platform/UserPrompt.h"

struct RecoveryWriteBack {
    enum class Kind { SubProgram, Main, Stale };
    struct Change {
        Kind kind = Kind::Main;
        std::size_t index = 0;  // of the plan's subFiles (SubProgram) or staleFiles (Stale)
        std::filesystem::path path;
        bool exists = false;  // a file is there now (it is replaced, or removed when stale)
    };
    NcStorePlan plan;
    // The files whose bytes the write-back changes: sub-program files in the order of the
    // text, the main file, then the stale sub-program files it removes. A file that already
    // holds its new bytes is left alone.
    std::vector<Change> changes;
    // Why the text cannot go back, as the message that tells it; empty when it can.
    std::string refusal;

    const std::string& Bytes(const Change& c) const {
        return c.kind == Kind::Main ? plan.mainFile.bytes : plan.subFiles[c.index].bytes;
    }
};

// What a save of the logged document writes into ncPath (save: its save record). A log of an
// older version holds no record: the file as it stands and the settings then stand in for it,
// but only where they cannot differ from the crashed run's (the "%" rule leaves the same rest
// of the file either way, and every sub-program section is one the text's calls name);
// elsewhere the write-back is refused. It is refused as well when the save would leave lines
// out (after "M30", in no sub-program), name a section file that cannot be one, or when a file
// to change cannot be written (read-only, a folder, its folder not writable).
RecoveryWriteBack PlanRecoveryWriteBack(const std::vector<std::string>& lines,
                                        const std::optional<NcStoreOptions>& save,
                                        const std::filesystem::path& ncPath,
                                        const NcFileSettings& settings);

struct RecoveryWriteResult {
    bool ok = false;                // every change was made
    bool subProgramFailed = false;  // a sub-program file could not be written (and was shown)
};
// Makes the changes: the sub-program files, the main file, then the removals of stale files.
// A file that fails ends the writing; a sub-program file's failure is shown (20107).
RecoveryWriteResult ApplyRecoveryWriteBack(const RecoveryWriteBack& writeBack,
                                           platform::UserPrompt* prompt);
