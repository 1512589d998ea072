// Messages of the document, the configuration folder and the recovery log in both languages.
#include "app/core/AppMessages.h"

#include <gtest/gtest.h>

#include "platform/StringTable.h"

// With /JP every message of the application core is Japanese: each id is in the string table
// with a Japanese text of its own.
TEST(AppMessages, EveryMessageHasBothLanguages) {
    // The ids whose texts are checked below; an id not listed here is not checked by this test.
    const AppMessageId ids[] = {
        kMsgPleaseWait,
        kMsgLogOpenError,
        kMsgAskRestoreLog,
        kMsgAskCleanLogFolder,
        kMsgAskRestoreThisLog,
        kMsgAskTakeOldSettings,
        kMsgExtMachineMissing,
        kMsgSubProgramSaveFailed,
        kMsgCannotWrite,
        kMsgAskSaveOnClose,
        kMsgFileChanged,
        kMsgFileChangedModified,
        kMsgLogFileTitle,
        kMsgLongLine,
        kMsgBlockLimit,
        kMsgLostLinesOnSave,
        kMsgAskSaveChanges,
        kMsgCountLimit,
        kMsgConvertFaults,
        kMsgAskRestoreOverNewerFile,
        kMsgRestoreBackupFailed,
        kMsgUnexpectedError,
        kMsgHiddenAfterEndMark,
        kMsgSaveBackupFailed,
        kMsgRecoveredTitle,
        kMsgRecoveredAsNewDocument,
        kMsgOtherBytesSince,
        kMsgNowALink,
        kMsgNowNotAFile,
        kMsgNotRemovedYet,
        kMsgMadeNewBySave,
        kMsgCutShortSaveLeftAlone,
        kMsgSaveNotFinished,
        kMsgSaveWaitsForItsFiles,
        kMsgFileOfUnfinishedSave,
        kMsgNotSavedOverUnfinished,
        kMsgSaveRecordNotMade,
        kMsgRemovedWhileSaveWaited,
        kMsgOldBytesOfUnknownFile,
        kMsgNotFinishedYet,
        kMsgOldBytesKeptHidden,
        kMsgStagedNotInPlace,
        kMsgNewBytesOldLost,
        kMsgSaveRecordIs,
        kMsgAskEndWaitingRecord,
        kMsgForeignSaveRecord,
        kMsgNoSpaceForRecord,
        kMsgMayBeFileOfUnfinishedSave,
        kMsgReadFromAnotherDisk,
        kMsgDiskCannotBeTold,
        kMsgRecordsNotLookedAt,
        kMsgLinkReadFromAnotherDisk,
        kMsgLinkDiskCannotBeTold,
        kMsgCallsRenamed,
        kMsgCallsCannotTakeName,
        kMsgSectionIntoFileOfOldProgram,
        kMsgAskCallsNotShown,
        kMsgAskSaveWholeCutShort,
        kMsgDamagedLog,
        kMsgFolderWentAway,
        kMsgPutRightWhenBack,
        kMsgUnreadLinkElsewhere,
        kMsgUnreadLinkCannotBeTold,
        kMsgAskReopenShowsOtherwise,
        kMsgReopenReadsCalls,
        kMsgReopenLeavesSections,
        kMsgReopenShowsFromLine,
        kMsgTextEndsHere,
        kMsgSaveAsIntoFileOfOldProgram,
        kMsgFileOfProgramOfSameName,
        kMsgAskFilesOfOtherPrograms,
    };
    platform::StringTable table;
    // ASSERT, not EXPECT: without a loaded table every Get below would return nothing useful, so
    // the loop would only report noise.
    ASSERT_TRUE(table.Load(platform::DefaultStringTablePath()));
    // Each id must have a non-empty English text and a Japanese text that differs from it, which
    // also fails an empty Japanese text and one that is just the English copied over.
    for (AppMessageId id : ids) {
        const std::string en = table.Get(id, platform::Language::English);
        const std::string ja = table.Get(id, platform::Language::Japanese);
        EXPECT_FALSE(en.empty()) << id;
        EXPECT_NE(ja, en) << id;
    }
    // From here the texts come through AppMessage, so the language setting, not the table object
    // above, picks which one is returned.
    platform::SetLanguage(platform::Language::Japanese);
    EXPECT_EQ(AppMessage(kMsgAskRestoreLog), "ログファイルが存在します。復元しますか？\n%s");
    // Only the start is compared: "%s" is 2 bytes and each of "行" and "目" is 3 bytes in UTF-8, so
    // the first 8 bytes hold exactly "%s行目".
    EXPECT_EQ(AppMessage(kMsgLongLine).substr(0, 8), "%s行目");
    // The reload question of a modified program says, after the plain one, that the edit goes.
    EXPECT_EQ(AppMessage(kMsgFileChangedModified),
              AppMessage(kMsgFileChanged) + "\n(編集中の変更は失われます)");
    // The language is a setting that outlives this call, so it is set back to English before the
    // English texts are checked.
    platform::SetLanguage(platform::Language::English);
    EXPECT_EQ(AppMessage(kMsgAskRestoreLog), "There is a log file. Do you want to restore it?\n%s");
    // The same rule as the Japanese check: the modified-file question is the plain one plus a line
    // saying the edit is lost.
    EXPECT_EQ(AppMessage(kMsgFileChangedModified),
              AppMessage(kMsgFileChanged) + "\n(The changes being edited will be lost.)");
}
