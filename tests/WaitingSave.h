// What a start says of a save that waits for the disk its files lie on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FileSetScenario.h"
#include "app/core/AppMessages.h"
#include "app/core/CutShortSaves.h"

namespace test {

// What a save not finished says: the file it stopped at and why, then told (what that file holds
// meanwhile), then where its record is.
inline std::string NotFinishedText(const std::filesystem::path& file, int error,
                                   const std::string& told, const std::filesystem::path& record) {
    return FillMessage(AppMessage(kMsgSaveNotFinished), {file.string() + ": " + CauseText(error)}) +
           "\n\n" + AppMessage(kMsgNotFinishedYet) + "\n\n" + told + "\n\n" +
           FillMessage(AppMessage(kMsgSaveRecordIs), {record.string()});
}

// The question of the start (29144 naming dir, each old text it keeps there under a hidden name,
// its record in records, then 29156), which the user may answer to end the record.
inline void ExpectAskedToEndWaiting(const std::string& text, const std::filesystem::path& dir,
                                    const std::filesystem::path& records) {
    const std::string waits = FillMessage(AppMessage(kMsgSaveWaitsForItsFiles), {dir.string()});
    EXPECT_TRUE(text.starts_with(waits + "\n\n")) << text;
    const std::string kept = FillMessage(AppMessage(kMsgOldBytesKeptHidden),
                                         {(dir / "PROG1.spf").string(), (dir / ".Morv").string()});
    EXPECT_NE(text.find(kept.substr(0, kept.size() - 1)), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(
        "\n\n" + FillMessage(AppMessage(kMsgSaveRecordIs), {OnlyRecord(records).string()}) +
        "\n\n" + AppMessage(kMsgAskEndWaitingRecord)))
        << text;
}

}  // namespace test
