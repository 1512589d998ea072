// The crash-recovery log: a copy of the NC text being changed, kept in "MOR%02d.LOG" files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/NcProgramFile.h"
#include "platform/UserPrompt.h"

// One per running instance. The log file of a run is claimed exclusively at its first write
// (an atomic link of a locked file) and stays locked while the instance runs, so two
// instances never share a log, and neither recovery nor the clean-up of one instance touches
// the live log of another. A normal end deletes the run's own log; after a crash it stays.
class CNcLog {
public:
    CNcLog() = default;
    ~CNcLog();
    CNcLog(const CNcLog&) = delete;
    CNcLog& operator=(const CNcLog&) = delete;

    std::filesystem::path LogFolder;  // ends with a separator; empty switches the log off
    std::filesystem::path LogFile;    // this run's log (claimed at the first write)

    // The default log folder: "LOG/" in the configuration folder.
    static std::filesystem::path DefaultLogFolder(const std::filesystem::path& configFolder);
    // "MOR%02d.LOG" for n.
    static std::string LogName(int n);
    // The number of a log file name of the exact form "MOR%02d.LOG" (".LOG" in any case);
    // nothing for any other name.
    static std::optional<int> LogNumber(std::string_view fileName);

    // Sets LogFolder from [System] LogFolder of iniPath (default: defaultFolder, which is
    // created), writes it back, and picks LogFile after the highest log number in the folder.
    void Init(const std::filesystem::path& iniPath, const std::filesystem::path& defaultFolder);

    // Writes "Log file:" + ncFileName, the save record (NcLogRecord.h: save, how a save of the
    // document writes it, when known; recovered, the text is a recovered one not saved since)
    // and the lines (CR LF) as this run's log, atomically. 1 when written or when there is
    // nothing to log (no folder or no file name); 0 when the log cannot be written (the
    // previous content stays).
    int WriteLog(const std::vector<std::string>& lines, std::string_view ncFileName,
                 const NcStoreOptions* save = nullptr, bool recovered = false);

    // A save wrote the text the log holds: the log file goes, so that no recovery is offered
    // for it; the next WriteLog claims a log again.
    void ClearLog();
    // The run ends without deleting its log (a driven close whose save failed): the log is
    // released as it stands, for the next start to offer. A later WriteLog claims a new one.
    void KeepLog();

    // The next free log number. With list, receives the logs that no running instance holds
    // (this one included), in name order; with deleteThem non-zero, those are deleted.
    int EnumLogFiles(std::vector<std::filesystem::path>* list, int deleteThem);

    // The start-up's offer: writes a log the user chooses back into its NC file, exactly as a
    // save of the document in the run that wrote the log would have written it (its save
    // record), and only the files whose bytes that changes, all of them or none. Every file
    // is checked before any is written: each must be writable, one changed after the log was
    // written is asked about again (29107; not one that holds what the record says the crashed run
    // read of it, whatever its time: HoldsWhatWasRead), those whose bytes the crashed run did not
    // read (its record's stamps) together (29128), and each is kept as its copy
    // (RecoveryWriteBack). 1 with ncPath set when the log was written back (and deleted). 2 when it
    // is not, which is shown: the program's folder now lies on another disk than the one the record
    // says its files were read from (29160, 29161: a stick taken out, before anything else is asked
    // or finished), a file cannot be written or copied, the save would leave lines after "M30" out
    // (29103), a log of an older version cannot tell how the file was read (29124), the log
    // holds a recovered text not saved since (29126: a save of it would ask where to write
    // it), or the user declined to replace a file changed after the log. ncPath is then set,
    // recovered receives the log's text and recoveredSave its save record (when it has one)
    // for the start-up to open as a new, changed document without a file name (the message
    // says so); the log stays, and when it lies in LogFolder it becomes this run's log (see
    // AdoptLog). 0 otherwise (declined, cancelled, or no log). The question whether to clean
    // up the log folder, which deletes unsaved work, has No as its default answer.
    int Recover(std::string* ncPath, platform::UserPrompt& prompt,
                std::vector<std::string>* recovered = nullptr, const NcFileSettings& settings = {},
                std::optional<NcStoreOptions>* recoveredSave = nullptr);
    // Makes a log of LogFolder left by an earlier run this run's log, as if this run had
    // written it: the document's next WriteLog replaces it, a save or a new text removes it,
    // a normal end deletes it and a crash leaves it. False (nothing changed) when it is not in
    // LogFolder or another instance holds it.
    bool AdoptLog(const std::filesystem::path& log);

    // The NC path of a log's first line, which must start with "Log file:". Shows 20092 and
    // returns 0 when the log cannot be read or has no such line (prompt may be null).
    int ReadLogHeader(const std::filesystem::path& logPath, std::string* ncPath,
                      platform::UserPrompt* prompt);
    // Asks for a log file until one whose first line holds "Log file:" is picked; 0 on cancel.
    int SelectLogFile(std::filesystem::path* result, platform::UserPrompt& prompt);
    // Writes the text of a log into ncPath as Recover does, without its questions and copies.
    // 1 when every file that changes was written; 0 when the log cannot be read or the text
    // cannot go back (then nothing is touched).
    static int RestoreFile(const std::filesystem::path& logPath,
                           const std::filesystem::path& ncPath,
                           const NcFileSettings& settings = {});

    // A log's content after its header line.
    struct LogText {
        std::vector<std::string> lines;
        std::optional<NcStoreOptions> save;  // none in a log of an older version
        bool recovered = false;  // a recovered text that no save has written into its file
    };
    // Nothing when the log cannot be read, has no header, nothing after it, or a damaged save
    // record.
    static std::optional<LogText> ReadLog(const std::filesystem::path& log);
    // The lines of ReadLog.
    static std::optional<std::vector<std::string>> ReadLogText(const std::filesystem::path& log);

private:
    static bool HeldByAnInstance(const std::filesystem::path& log);
    int fd_ = -1;  // open and locked while this run's log is claimed
};
