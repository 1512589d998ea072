// Crash-recovery logs: claiming, writing, listing and restoring.
#include "app/core/CNcLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "app/core/AppMessages.h"
#include "app/core/CutShortSaves.h"
#include "app/core/FileTimes.h"
#include "app/core/NcLogRecord.h"
#include "app/core/NcProgramFile.h"
#include "app/core/ProgramDisk.h"
#include "app/core/RecoveryWriteBack.h"
#include "app/core/TextFile.h"
#include "platform/ContentHash.h"
#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "Log file:";

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

std::optional<std::string> FirstLine(const fs::path& file) {
    // A folder or a device picked as a log is no log (getline on /dev/zero never ends).
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

CNcLog::~CNcLog() {
    if (fd_ >= 0) {
        ::unlink(LogFile.c_str());
        ::close(fd_);
    }
}

fs::path CNcLog::DefaultLogFolder(const fs::path& configFolder) {
    return configFolder / "LOG" / "";
}

std::string CNcLog::LogName(int n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    return "MOR" + digits + ".LOG";
}

std::optional<int> CNcLog::LogNumber(std::string_view name) {
    if (name.size() < 9 || name.substr(0, 3) != "MOR") return std::nullopt;
    std::string_view ext = name.substr(name.size() - 4);
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
    if (ext[0] != '.' || up(ext[1]) != 'L' || up(ext[2]) != 'O' || up(ext[3]) != 'G')
        return std::nullopt;
    std::string_view digits = name.substr(3, name.size() - 7);
    // At most nine digits: larger numbers are no log of ours and would overflow.
    if (digits.size() < 2 || digits.size() > 9) return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (digits.size() > 2 && digits[0] == '0') return std::nullopt;
    return std::stoi(std::string(digits));
}

void CNcLog::Init(const fs::path& iniPath, const fs::path& defaultFolder) {
    std::error_code ec;
    if (!defaultFolder.empty()) fs::create_directories(defaultFolder, ec);
    std::string folder =
        platform::GetProfileString("System", "LogFolder", defaultFolder.string(), iniPath);
    LogFile.clear();
    if (folder.empty()) {
        LogFolder.clear();
        return;
    }
    if (folder.back() != '/') folder += '/';
    LogFolder = folder;
    platform::WriteProfileString("System", "LogFolder", std::string_view(folder), iniPath);
    LogFile = LogFolder / LogName(EnumLogFiles(nullptr, 0));
}

bool CNcLog::HeldByAnInstance(const fs::path& log) {
    int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

int CNcLog::EnumLogFiles(std::vector<fs::path>* list, int deleteThem) {
    if (LogFolder.empty()) return 0;
    int highest = -1;
    std::vector<fs::path> logs;
    std::error_code ec;
    for (fs::directory_iterator it(LogFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        if (it->is_directory(sec)) continue;
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        auto n = LogNumber(name);
        if (!n) continue;
        highest = std::max(highest, *n);
        if (it->path() == LogFile && fd_ >= 0) continue;
        if (HeldByAnInstance(it->path())) continue;
        logs.push_back(it->path());
    }
    std::sort(logs.begin(), logs.end());
    if (deleteThem)
        for (const auto& l : logs) fs::remove(l, ec);
    if (list) *list = std::move(logs);
    return highest + 1;
}

int CNcLog::WriteLog(const std::vector<std::string>& lines, std::string_view ncFileName,
                     const NcStoreOptions* save, bool recovered) {
    if (LogFolder.empty() || ncFileName.empty()) return 1;
    std::string text;
    text.reserve(ncFileName.size() + 16);
    text += kHeader;
    text += ncFileName;
    text += "\r\n";
    // The record says what the text holds: a log cut short at a line end still shows it.
    const std::string body = textfile::JoinCrLf(lines);
    const LogTextStamp stamp{lines.size(), platform::ContentHash(body)};
    text += EncodeSaveRecord(save, recovered, &stamp);
    text += body;

    // The new content goes to a locked temporary file first, which then takes the log's name:
    // the log is never half written and never unlocked.
    std::string tmpl = (LogFolder / "MOR-write.XXXXXX").string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return 0;
    bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    if (ok && fd_ < 0) {
        // Claim a name no other instance has: link fails when the name exists.
        ok = false;
        for (int attempt = 0; attempt < 1000; ++attempt) {
            if (::link(tmpl.c_str(), LogFile.c_str()) == 0) {
                ok = true;
                break;
            }
            if (errno != EEXIST) break;
            int next = EnumLogFiles(nullptr, 0);
            auto current = LogNumber(LogFile.filename().string());
            if (current && next <= *current) next = *current + 1;
            LogFile = LogFolder / LogName(next);
        }
        ::unlink(tmpl.c_str());
    } else if (ok) {
        ok = ::rename(tmpl.c_str(), LogFile.c_str()) == 0;
        if (!ok) ::unlink(tmpl.c_str());
    } else {
        ::unlink(tmpl.c_str());
    }
    if (!ok) {
        ::close(fd);
        return 0;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return 1;
}

void CNcLog::ClearLog() {
    if (fd_ < 0) return;
    ::unlink(LogFile.c_str());
    ::close(fd_);
    fd_ = -1;
}

void CNcLog::KeepLog() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

int CNcLog::ReadLogHeader(const fs::path& logPath, std::string* ncPath,
                          platform::UserPrompt* prompt) {
    auto line = FirstLine(logPath);
    if (!line || line->compare(0, kHeader.size(), kHeader) != 0) {
        if (prompt)
            prompt->Message(AppMessage(kMsgLogOpenError), platform::PromptIcon::None,
                            platform::PromptButtons::Ok);
        return 0;
    }
    if (ncPath) *ncPath = line->substr(kHeader.size());
    return 1;
}

int CNcLog::SelectLogFile(fs::path* result, platform::UserPrompt& prompt) {
    for (;;) {
        auto picked = prompt.AskFileName(AppMessage(kMsgLogFileTitle), "Log files (*.Log *.LOG)",
                                         LogFolder.string(), false);
        if (!picked) return 0;
        auto line = FirstLine(*picked);
        if (line && line->find(kHeader) != std::string::npos && !HeldByAnInstance(*picked)) {
            *result = *picked;
            return 1;
        }
    }
}

std::optional<CNcLog::LogText> CNcLog::ReadLog(const fs::path& log) {
    const platform::FileReadResult read =
        platform::ReadRegularFile(log, platform::kDocumentFileLimit);
    // Every line of a log ends with its line end: one cut short (a torn write, a full disk) holds
    // no whole text, and its last line would go back into the file as if it were one.
    if (!read.ok() || !read.bytes.ends_with('\n')) return std::nullopt;
    std::vector<std::string> lines = textfile::SplitLines(read.bytes, false);
    if (lines[0].compare(0, kHeader.size(), kHeader) != 0) return std::nullopt;
    // A log of its header alone holds no text and no record (every log this program writes has
    // one): cut short right after its first line, it has nothing to write back.
    if (lines.size() == 1) return std::nullopt;
    DecodedSaveRecord record = DecodeSaveRecord(lines, 1);
    if (record.damaged) return std::nullopt;
    LogText text;
    text.save = std::move(record.save);
    text.recovered = record.recovered;
    lines.erase(lines.begin(), lines.begin() + 1 + std::ptrdiff_t(record.lineCount));
    text.lines = std::move(lines);
    return text;
}

std::optional<std::vector<std::string>> CNcLog::ReadLogText(const fs::path& log) {
    auto text = ReadLog(log);
    if (!text) return std::nullopt;
    return std::move(text->lines);
}

int CNcLog::RestoreFile(const fs::path& logPath, const fs::path& ncPath,
                        const NcFileSettings& settings) {
    auto text = ReadLog(logPath);
    if (!text || text->recovered) return 0;
    FileDisks first;
    const RecoveryWriteBack writeBack =
        PlanRecoveryWriteBack(text->lines, text->save, ncPath, settings, {}, &first);
    if (!writeBack.refusal.empty()) return 0;
    return ApplyRecoveryWriteBack(writeBack, false).ok ? 1 : 0;
}

bool CNcLog::AdoptLog(const fs::path& log) {
    std::error_code ec;
    if (LogFolder.empty() || !fs::equivalent(log.parent_path(), LogFolder, ec) || ec) return false;
    if (!LogNumber(log.filename().string())) return false;
    const int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // This run's own log stood for a text the adopted one replaces.
    ClearLog();
    LogFile = log;
    fd_ = fd;
    return true;
}

int CNcLog::Recover(std::string* ncPath, platform::UserPrompt& prompt,
                    std::vector<std::string>* recovered, const NcFileSettings& settings,
                    std::optional<NcStoreOptions>* recoveredSave) {
    using platform::PromptAnswer;
    using platform::PromptButtons;
    using platform::PromptIcon;
    std::vector<fs::path> logs;
    EnumLogFiles(&logs, 0);
    if (logs.empty()) return 0;

    // The clean-up deletes the crashed runs' work: Enter keeps it.
    auto cleanUp = [&] {
        if (prompt.Message(AppMessage(kMsgAskCleanLogFolder), PromptIcon::Warning,
                           PromptButtons::YesNoDefaultNo) == PromptAnswer::Yes)
            EnumLogFiles(nullptr, 1);
        return 0;
    };
    fs::path log;
    std::string path;
    if (logs.size() == 1) {
        log = logs[0];
        if (!ReadLogHeader(log, &path, &prompt)) return 0;
        if (prompt.Message(FillMessage(AppMessage(kMsgAskRestoreLog), {path}), PromptIcon::Warning,
                           PromptButtons::YesNo) != PromptAnswer::Yes)
            return cleanUp();
    } else {
        if (prompt.Message(FillMessage(AppMessage(kMsgAskRestoreLog), {""}), PromptIcon::Warning,
                           PromptButtons::YesNo) != PromptAnswer::Yes)
            return cleanUp();
        for (;;) {
            if (!SelectLogFile(&log, prompt)) return 0;
            if (!ReadLogHeader(log, &path, &prompt)) continue;
            if (prompt.Message(FillMessage(AppMessage(kMsgAskRestoreThisLog), {path}),
                               PromptIcon::Warning, PromptButtons::YesNo) == PromptAnswer::Yes)
                break;
        }
    }
    auto text = path.empty() ? std::nullopt : ReadLog(log);
    if (!text) {
        // A log with its header but no whole record and text behind it (cut short, or changed)
        // is named, and kept as it is: what it holds is never written into the file.
        prompt.Message(path.empty() ? AppMessage(kMsgLogOpenError)
                                    : FillMessage(AppMessage(kMsgDamagedLog), {path, log.string()}),
                       path.empty() ? PromptIcon::None : PromptIcon::Error, PromptButtons::Ok);
        return 0;
    }
    // The text cannot go back into its file: the user hears why and gets it as a new, changed
    // document without a file name, to save where they choose. The log stays until then, so
    // it is never lost; offering the same failing restore at every start would leave it stuck.
    // An empty message: the cause was shown already.
    auto notWritten = [&](const std::string& message) {
        std::string shown = message;
        if (recovered)
            shown += (shown.empty() ? "" : "\n\n") + AppMessage(kMsgRecoveredAsNewDocument);
        if (!shown.empty())
            prompt.Message(shown, message.empty() ? PromptIcon::Information : PromptIcon::Error,
                           PromptButtons::Ok);
        AdoptLog(log);
        if (ncPath) *ncPath = path;
        if (recoveredSave) *recoveredSave = std::move(text->save);
        if (recovered) *recovered = std::move(text->lines);
        return 2;
    };
    // A save of a recovered text asks where to write it: no recovery writes it on its own.
    if (text->recovered)
        return notWritten(FillMessage(AppMessage(kMsgLogOfARecoveredText), {path}));
    // A folder on another disk than the files were read from is told before anything else. The
    // disks this first look finds are those the write-back holds its files to.
    FileDisks first;
    if (text->save) {
        if (const std::string refusal =
                OtherDiskRefusal(PlanNcStore(path, text->lines, *text->save), *text->save, first);
            !refusal.empty())
            return notWritten(refusal);
    }
    // Everything is checked before anything is written: what changes, that each file can take
    // it, and that the user still wants it over a file changed after the log. A file that
    // changes while a question waits is checked and asked about again.
    const auto logTime = GetLastWriteTime(log);
    // A save cut short by a crash is finished before the write-back plans over its files; one
    // that cannot be finished yet keeps its files from being written over (and says so first).
    std::vector<platform::UnfinishedFileSet> unfinished = FinishCutShortSaves(&prompt);
    std::vector<fs::path> changedMeanwhile;
    std::optional<NcFileChange> firstMain;  // the main file must stay as first found
    AnsweredFiles answered;
    for (;;) {
        const RecoveryWriteBack writeBack = PlanRecoveryWriteBack(
            text->lines, text->save, path, settings, changedMeanwhile, &first);
        if (const std::string refusal = UnfinishedRefusal(
                unfinished, path, PlannedFiles(writeBack.plan, BackupPathFor(path)));
            !refusal.empty())
            return notWritten(refusal);
        if (!platform::MayReplaceFile(path))
            return notWritten(FillMessage(AppMessage(kMsgCannotWrite), {path}));
        if (writeBack.refusal.empty() && firstMain && !SameFileState(*firstMain, writeBack.main)) {
            changedMeanwhile.push_back(writeBack.main.path);
            continue;
        }
        if (!writeBack.refusal.empty()) return notWritten(writeBack.refusal);
        if (!firstMain) firstMain = writeBack.main;
        std::vector<NcFileChange> unseen;
        for (const NcFileChange& change : writeBack.changes) {
            if (!change.exists) continue;
            // A file saved after the log was written holds newer work than the log. Declined,
            // the log's text is still the crashed run's work: it opens as a document of its own.
            // One that holds what the crashed run read of it holds no newer work, whatever its
            // time: a roll-back on a stick whose driver stamps a renamed file with the time of
            // the rename (FUSE FAT) leaves it so.
            const auto fileTime = GetLastWriteTime(change.path);
            if (fileTime && logTime && *fileTime > *logTime &&
                !HoldsWhatWasRead(writeBack, change)) {
                if (answered.ToAsk({change}).empty()) continue;
                if (prompt.Message(FillMessage(AppMessage(kMsgAskRestoreOverNewerFile),
                                               {change.path.string(), change.copy.string()}),
                                   PromptIcon::Warning, PromptButtons::YesNo) != PromptAnswer::Yes)
                    return notWritten("");
                answered.Agreed({change});
            } else if (change.unseen) {
                unseen.push_back(change);
            }
        }
        // Files whose present bytes the crashed run did not read, though not newer than its log
        // (changed while it ran, or never read by it), are asked about together, as a save asks;
        // not again where they have not changed since the user agreed.
        if (const std::string question = UnseenFilesQuestion(answered.ToAsk(unseen));
            !question.empty() && prompt.Message(question, PromptIcon::Warning,
                                                PromptButtons::YesNoDefaultNo) != PromptAnswer::Yes)
            return notWritten("");
        answered.Agreed(unseen);
        // The files and their copies, all or none; the recovered text is kept whole otherwise.
        const NcCommitResult commit = ApplyRecoveryWriteBack(writeBack, true);
        // A folder that went away in the middle: the write-back stops, its record waits for it.
        if (commit.unfinished && !commit.unfinished->away.empty())
            return notWritten(FolderWentAwayText(*commit.unfinished));
        if (commit.ok) {
            if (commit.unfinished)
                prompt.Message(UnfinishedText({*commit.unfinished}), PromptIcon::Warning,
                               PromptButtons::Ok);
            break;
        }
        if (commit.changed.empty())
            return notWritten(CommitFailureMessage(commit, kMsgRestoreBackupFailed));
        if (!commit.notRestored.empty())
            prompt.Message(NotRestoredText(commit.notRestored), PromptIcon::Warning,
                           PromptButtons::Ok);
        if (commit.unfinished) unfinished = FinishCutShortSaves(&prompt);
        answered.Forget(commit.changed);
        changedMeanwhile.insert(changedMeanwhile.end(), commit.changed.begin(),
                                commit.changed.end());
    }
    std::error_code ec;
    fs::remove(log, ec);
    if (ncPath) *ncPath = path;
    return 1;
}
