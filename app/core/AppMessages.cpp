// Message texts of the application core.
#include "app/core/AppMessages.h"

#include <vector>

#include "platform/StringTable.h"

namespace {

// Gives the text kept in the program for each message id, used when the string table has none.
// Texts keep their placeholders. Some use "%s" or "%d", which FillMessage fills in call order;
// others use "%1" to "%9", which it fills by argument number. A caller has to pass its arguments
// in the scheme its text uses.
std::string BuiltInText(int id) {
    // Ids without a case here, such as kMsgTextEndsHere or kMsgFileOfProgramOfSameName, reach the
    // default and come back empty, so their text comes only from the string table.
    switch (id) {
        case kMsgPleaseWait:
            return "Please wait.";
        case kMsgLogOpenError:
            return "Log file open error";
        case kMsgAskRestoreLog:
            // The "%s" is filled with the first argument of FillMessage. A call with no argument
            // drops the placeholder and keeps the rest of the text.
            return "There is a log file. Do you want to restore it?\n%s";
        case kMsgAskCleanLogFolder:
            return "Do you want to clean up contents of LOG folder?";
        case kMsgAskRestoreThisLog:
            return "Do you want to restore [%s]?";
        case kMsgAskTakeOldSettings:
            // Adjacent literals join into one string at compile time. Each split falls between
            // whole characters, so every piece is whole UTF-8 text on its own.
            return "旧バージョンで作成された設定ファイルを認識しました。\nこの設定を引き継ぎますか"
                   "？\n\n"
                   "※｢いいえ｣を押下すると旧設定ファイルは削除されます。";
        // MachineByExtension fills this with {ext, machine}. For a file "A.nc" whose row names
        // "M1.NMD", the brackets read "[NC]" and "[M1.NMD]": the extension is upper-cased there,
        // while the machine name is kept as the row spells it.
        case kMsgExtMachineMissing:
            return "拡張子に関連付けされた機械設定ファイルが見つかりません。\nシステム設定を確認し"
                   "て下さい。"
                   "\n\n拡張子:[%s]\n機械設定ファイル名:[%s]";
        case kMsgSubProgramSaveFailed:
            return "サブプログラムファイルの保存に失敗しました。\n\n[%s]\n\n"
                   "何も保存しませんでした。プログラムの他のファイルも書き込んでいません。";
        case kMsgCannotWrite:
            return "The file cannot be written:\n%s";
        case kMsgAskSaveOnClose:
            // "%1" is filled by number, not by order: FillMessage puts its first argument here
            // whatever other placeholders come before it.
            return "Do you want to save? [%1]";
        case kMsgFileChanged:
            return "%1\nA change is added to this file. Does it loading again?";
        case kMsgFileChangedModified:
            return "%1\nA change is added to this file. Does it loading again?\n(The changes being "
                   "edited will be lost.)";
        case kMsgLogFileTitle:
            return "Log file";
        case kMsgConvertedBy:
            return "NC data was converted by [%s] setting";
        case kMsgNothingConverted:
            return "No string to covert is found \n\nFaile to convert string";
        case kMsgLongLine:
            return "Line %s is longer than 127 bytes.\nIt is kept whole, but the machine may not "
                   "accept it.";
        // Two "%s" in one text take the first and second arguments in that order, so the block
        // count has to be passed first and the line second.
        case kMsgBlockLimit:
            return "The NC program was read for %s blocks without ending; reading stopped at "
                   "line %s.\nCheck it for sub-program calls or jumps that never return.";
        case kMsgCountLimit:
            return "A repeat count or multi-part grid at line %s is beyond its bound; reading "
                   "stopped there.";
        case kMsgConvertFaults:
            return "These lines could not be converted and are read as written: %s\n"
                   "(a grid repetition that holds itself, or an origin shift without a line "
                   "after it)";
        case kMsgLostLinesOnSave:
            return "These lines after M30 belong to no sub-program and are not saved:\n%s";
        case kMsgAskSaveChanges:
            return "Save changes to %1?";
        case kMsgAskRestoreOverNewerFile:
            return "%1\nThis file was changed after the recovery log was written.\nDo you want "
                   "to restore the log over it? The file is kept as %2.";
        case kMsgUnexpectedError:
            return "An unexpected error occurred: %1\nIt was written to the exception log %2.\n"
                   "The program goes on; save your work.";
        case kMsgHiddenAfterEndMark:
            return "Reading stopped at a 0x1A byte (an end-of-file mark) on line %s.\nThe rest "
                   "of the file is not shown, drawn or checked; it is kept and saved as it was.";
        case kMsgRestoreBackupFailed:
            return "%1 could not be copied to %2.\nThe recovery log was not restored.";
        case kMsgSaveBackupFailed:
            return "%1 could not be copied to %2.\nThe file was not saved: its last saved text "
                   "is kept.";
        case kMsgRecoveredAsNewDocument:
            return "The recovered text opens as a new document without a file name.\nSave asks "
                   "where to write it; the recovery log is kept until then.";
        case kMsgRecoveredTitle:
            return "%1 (recovered from %2)";
        case kMsgLogOfAnOlderVersion:
            return "%1\nThe recovery log was written by an older version: it does not tell how "
                   "this file was read and saved, so its text is not written into the file.";
        // "%1", "%2" and "%3" each name one argument. A call with fewer arguments leaves the
        // missing ones out of the text, with nothing in their place.
        case kMsgSectionsIntoOneFile:
            return "Two sub-programs would be saved into one file:\n%1\n%2 and %3\nNothing was "
                   "saved. Give one of them another number.";
        case kMsgLogOfARecoveredText:
            return "%1\nThe recovery log holds a text recovered at an earlier start and not saved "
                   "since. A save of it asks where to write it, so its text is not written into "
                   "this file.";
        case kMsgTwoNamesOfOneFile:
            return "%1\n%2\nThese two names are one file on the disk, which would get the text of "
                   "both.\nNo file was written.";
        // "%1" stands for a whole list of files in one argument. FillMessage inserts it as given,
        // line breaks included.
        case kMsgAskReplaceUnseenFiles:
            return "These files would be replaced, but their present text is not the one this "
                   "program read (they were changed after it read them, or it never read them). "
                   "Each is kept as the copy named after its arrow:\n%1\nDo you want to replace "
                   "them?";
        case kMsgOldBytesKeptIn:
            return "%1 keeps the new text of the save; its old text is kept in %2.";
        case kMsgNoOtherFileWritten:
            return "Nothing was saved: no other file of the program was written, and no copy was "
                   "made.";
        case kMsgNoSpaceLeft:
            return "There is no space left on the disk where the file goes.";
        case kMsgCopyNameTooLong:
            return "%1\ncannot be kept as a copy: the name of its copy would be longer than the "
                   "file system allows.\nNothing was written. Give the program a shorter name.";
        case kMsgChangedWhileSaveWaited:
            return "%1\nThis file was changed by another program while the save waited.\nNothing "
                   "was written: its present text is kept.";
        case kMsgCutShortSaveNotUndone:
            return "A save was cut short (by a crash, or by a disk that failed). Its files were "
                   "made whole again (each as before the save, or each as the save wrote it), "
                   "except these:";
        case kMsgOldBytesOfGoneFile:
            return "%1 is no longer there; its old text is kept in %2.";
        case kMsgLeftAsItWas:
            return "%1 was left as it is: it could not be told for a file of the cut-short save, "
                   "or how to put it back.";
        case kMsgOtherBytesSince:
            return "%1 holds text that another program wrote since; its old text is kept in %2.";
        case kMsgNowALink:
            return "%1 is now a symbolic link; its old text is kept in %2.";
        case kMsgNowNotAFile:
            return "%1 is now a folder, or another entry that is not a file; its old text is kept "
                   "in %2.";
        case kMsgNotRemovedYet:
            return "%1 is not removed yet.";
        case kMsgMadeNewBySave:
            return "%1 was made new by the save and holds its text.";
        case kMsgCutShortSaveLeftAlone:
            return "A save was cut short by a crash, and its record could not tell how to finish "
                   "it. Its files were left as they are and none was deleted; these do not hold "
                   "their old text:";
        case kMsgSaveNotFinished:
            return "A save could not be finished: %1\nIts record is kept, and the save is "
                   "finished at the next start, or when a program is next opened or saved, once "
                   "the cause is gone. Until then its files are not saved over.";
        case kMsgNotFinishedYet:
            return "Not finished yet:";
        case kMsgSaveWaitsForItsFiles:
            return "A save cut short by a crash waits for the disk its files lie on (a stick that "
                   "was taken out: it is away now, or another is in its place). It is finished "
                   "once "
                   "that disk is back. Its files lie in:\n%1";
        case kMsgFileOfUnfinishedSave:
            return "%1\nis a file of a save that is not finished; its files may hold a mix of old "
                   "and new text.";
        case kMsgNotSavedOverUnfinished:
            return "%1\nis a file of a save that is not finished. Nothing was written.";
        case kMsgSaveRecordNotMade:
            return "The record of the save could not be made in %1: %2\nNothing was written.";
        case kMsgOldBytesOfUnknownFile:
            return "%1 holds the old text of a file of a save whose record was damaged; which "
                   "file it was cannot be told.";
        case kMsgRemovedWhileSaveWaited:
            return "%1\nThis file was removed by another program while the save waited.\n"
                   "Nothing was written.";
        case kMsgOldBytesKeptHidden:
            return "%1: its old text is kept in %2.";
        case kMsgStagedNotInPlace:
            return "%1 is a hidden file of the save that may still hold text it had not put in "
                   "place.";
        case kMsgNewFileNotLookedAt:
            return "%1 was made by the save, and may hold its text: it could not be looked at.";
        case kMsgNewBytesOldLost:
            return "%1 holds the text of the save, not its old text; which file holds its old "
                   "text could not be told.";
        case kMsgSaveRecordIs:
            return "Its record is %1";
        case kMsgAskEndWaitingRecord:
            return "End the record of this save now? What it keeps on that disk then stays there "
                   "as "
                   "it is, and no later start looks after it. With No, the save waits for its "
                   "disk.";
        // This text uses five numbered placeholders. FillMessage reads only one digit after '%',
        // so up to nine can be used, and "%10" would read as "%1" followed by a plain 0.
        case kMsgForeignSaveRecord:
            return "%1\nis the record of a save that may not be finished, but this program did not "
                   "make it for you (owner %2, mode %3, %4 names). It is left as it is, and so are "
                   "the files of its save:\n%5";
        case kMsgNoSpaceForRecord:
            return "There is no space left on the disk of the configuration folder, where saves "
                   "keep "
                   "their records.";
        case kMsgMayBeFileOfUnfinishedSave:
            return "%1\nmay be a file of a save that is not finished: the record of that save "
                   "could "
                   "not be read.";
        case kMsgReadFromAnotherDisk:
            return "%1\nThe disk this program was read from is not there: this folder now lies on "
                   "another disk (a stick taken out, another stick in its place, or a network "
                   "share gone). Nothing was written. Put the disk back and save again, or choose "
                   "Save As.";
        case kMsgDiskCannotBeTold:
            return "%1\nWhich disk this folder lies on cannot be told: %2\nNothing was written: "
                   "the save cannot make sure that it writes on the disk this program was read "
                   "from. Save again once the folder can be reached, or choose Save As.";
        case kMsgRecordsNotLookedAt:
            return "The records of saves in %1 could not be looked at: %2\nA save that a crash "
                   "cut short may not be finished. This is tried again at the next start, and "
                   "whenever a program is opened or saved.";
        case kMsgLinkReadFromAnotherDisk:
            return "%1\nThis file is a link to a file in %2. The disk it was read from is not "
                   "there: that folder now lies on another disk (a stick taken out, another stick "
                   "in its place, or a network share gone). Nothing was written. Put the disk back "
                   "and save again, or choose Save As.";
        case kMsgLinkDiskCannotBeTold:
            return "%1\nThis file is a link to a file in %2. Which disk that folder lies on cannot "
                   "be told: %3\nNothing was written: the save cannot make sure that it writes on "
                   "the disk this file was read from. Save again once the folder can be reached, "
                   "or choose Save As.";
        // "%2" runs straight into the next sentence, so the line break after the list has to come
        // with the argument itself.
        case kMsgCallsRenamed:
            return "The lines that call the sub-programs now begin with the name of %1, under "
                   "which their files were saved:\n%2The files of the program it was read from are "
                   "unchanged.";
        case kMsgCallsCannotTakeName:
            return "%1\nThe lines that call the program's sub-programs begin with the program's "
                   "name, and they cannot begin with this one: it holds characters that an NC "
                   "program cannot hold, or a call would then name no file of its folder.\nNothing "
                   "was written. Choose another name.";
        case kMsgSectionIntoFileOfOldProgram:
            // Here "%3" comes before "%2". Numbered placeholders choose their argument by number,
            // so the program stays the second argument and the sub-program the third.
            return "%1\nThe sub-program %3 would be saved into this file, which belongs to %2, the "
                   "program this one was read from: that program would change.\nNothing was "
                   "written. Choose another name or folder.";
        // As in kMsgCallsRenamed, "%2" is followed by the question with no break of its own.
        case kMsgAskCallsNotShown:
            return "When %1 is opened again, it reads these lines as calls of sub-programs that "
                   "this window does not show, and the text of each file after an arrow is added "
                   "to it:\n%2Do you want to save it under this name?";
        // The "%" between quotes is not a placeholder: FillMessage copies a '%' followed by a
        // quote as it is, while the "%2" before it is filled.
        case kMsgAskSaveWholeCutShort:
            return "%1 is not an .MPF main program: its whole text, its sub-programs included, "
                   "goes into this one file. Opened again, it shows only its first %2 lines (a "
                   "\"%\" line or an end mark ends its text there); the rest stays in the "
                   "file.\nDo you want to save it under this name?";
        case kMsgDamagedLog:
            return "%1\nThe recovery log %2 is damaged: it was cut short or changed, and holds no "
                   "whole text of this program. Nothing was written back, and the log is kept as "
                   "it is.";
        case kMsgUnreadLinkElsewhere:
            return "%1\nThis file is a link into %2, which lies on another disk than the folder of "
                   "the link, or the link leads to no file (a stick taken out leaves its folder "
                   "empty, and puts what was written there out of sight when it is put back). The "
                   "program was not read through this link, and nothing is written through "
                   "it.\nNothing was written. Choose another name or folder.";
        case kMsgUnreadLinkCannotBeTold:
            return "%1\nThis file is a link into %2. Where it leads cannot be told: %3\nNothing "
                   "was written. Choose another name or folder, or save again once the folder can "
                   "be reached.";
        case kMsgFolderWentAway:
            return "The save is not finished: while it wrote its files, this folder went away (a "
                   "stick taken out, or a network share gone):\n%1\nNothing more was written "
                   "there, and the program keeps its changes. Put the disk back and save again.";
        case kMsgPutRightWhenBack:
            return "What the save left on that disk is put right once the disk is back: at the "
                   "next start, or when a program is next opened or saved. Until then it keeps:";
        // An empty string marks an id without built-in text. AppMessage returns it as it is when
        // the string table has nothing either.
        default:
            return {};
    }
}

}  // namespace

// Looks the id up in the platform string table first and falls back to BuiltInText only on an
// empty result. A table entry that is empty therefore counts as missing, and an id known to
// neither gives an empty string.
std::string AppMessage(int id) {
    // The string table wins once it holds the id; the built-in text keeps messages readable
    // without it.
    std::string text = platform::LoadString(unsigned(id));
    // Only a non-empty result from the table is used; any other result is replaced by the built-in
    // text of the same id.
    if (!text.empty()) return text;
    return BuiltInText(id);
}

// Builds the message in one pass over the text. The two placeholder schemes can be mixed: "%s" and
// "%d" take arguments 0, 1, 2 and so on by their own running count, while "%k" takes argument k-1,
// so in "%1 %s" both are filled with the first argument. "%%" is no escape: in "%%s" the first '%'
// is copied and the "%s" after it is filled.
std::string FillMessage(std::string_view text, std::initializer_list<std::string_view> args) {
    // The arguments are copied into a vector because std::initializer_list has no indexing. The
    // views still point at the caller's strings, which must stay alive until FillMessage returns.
    std::vector<std::string_view> a(args);
    std::string out;
    // Index of the argument for the next "%s" or "%d". It counts placeholders seen, not arguments
    // used.
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A '%' as the last character has no letter after it and is copied as it is.
        if (c == '%' && i + 1 < text.size()) {
            char d = text[i + 1];
            // "%d" is filled like "%s": the argument is already text, so no number is formatted.
            if (d == 's' || d == 'd') {
                if (next < a.size()) out += a[next];
                // The count advances even when the arguments have run out, so every later "%s" is
                // dropped too rather than reusing an earlier argument.
                ++next;
                // Skipping the letter keeps it out of the output; the loop's own increment then
                // moves past it.
                ++i;
                continue;
            }
            if (d >= '1' && d <= '9') {
                // Only one digit is read: "%1" gives index 0, "%9" gives index 8, and "%10" is
                // "%1" followed by a plain '0'. "%0" falls outside the range and is copied as
                // text.
                size_t k = size_t(d - '1');
                // A number beyond the arguments drops the placeholder and adds nothing. The same
                // number may appear more than once and is filled each time.
                if (k < a.size()) out += a[k];
                ++i;
                continue;
            }
        }
        // Every other byte is copied one at a time. The bytes of a multibyte UTF-8 character are
        // all 0x80 or above, never '%', so such text passes unchanged. An argument's own '%' is
        // never looked at, since arguments are appended and not scanned again.
        out += c;
    }
    // Placeholders the text does not hold simply leave their arguments unused. An empty text gives
    // an empty result whatever the arguments.
    return out;
}
