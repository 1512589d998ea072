// The NC document's loading, storing, change check and rebuild.
#include "app/core/CTessmarkDoc.h"

#include <algorithm>
#include <utility>

#include "app/core/AppMessages.h"
#include "app/core/ApplyNcHeaderDirectives.h"
#include "app/core/CNcLog.h"
#include "app/core/CutShortSaves.h"
#include "app/core/FileTimes.h"
#include "app/core/MpfSaveAs.h"
#include "app/core/NcProgramStore.h"
#include "app/core/ProgramDisk.h"
#include "nc/NcAppContext.h"
#include "nc/machine/CSystemData.h"
#include "nc/read/CNcRead.h"
#include "platform/FileIdentity.h"
#include "platform/FileRead.h"

namespace fs = std::filesystem;
using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

namespace {

// The file of program, whatever name it is given (through a link to its folder, in another case
// where the file system folds cases, a hard link): told by what it is on the disk.
bool IsFileOf(const std::string& program, const std::string& path) {
    return !program.empty() && platform::IdentityOf(program) == platform::IdentityOf(path);
}

}  // namespace

CTessmarkDoc::CTessmarkDoc() = default;
CTessmarkDoc::CTessmarkDoc(Services services) : services_(std::move(services)) {}

platform::UserPrompt* CTessmarkDoc::Prompt() const {
    return services_.Ctx ? services_.Ctx->Prompt : nullptr;
}

std::string CTessmarkDoc::GetTitle() const {
    if (pathName_.empty()) return "Untitled";
    return fs::path(pathName_).filename().string();
}

int CTessmarkDoc::OnNewDocument() {
    if (services_.BeforeLoad) services_.BeforeLoad();
    // The text the log stood for was saved or given up at the save question.
    if (services_.NcLog) services_.NcLog->ClearLog();
    Lines.clear();
    if (services_.ElementsGoing) services_.ElementsGoing();
    Elements.Empty();
    FileTime = 0;
    ownBytes_.clear();
    ownTimeUnseen_ = false;
    if (services_.SystemData) ResetSheetFrame(services_.SystemData->NcReadInfo);
    if (services_.DropEditRecords) services_.DropEditRecords();
    if (services_.AfterLoad) services_.AfterLoad();
    if (services_.Ctx) services_.Ctx->NcFileName.clear();
    pathName_.clear();
    recoveredFrom_.clear();
    IsMpf = 0;
    FileFrame = {};
    SubPrograms.clear();
    saveKnown_ = true;
    disk_.reset();
    mainDisk_.reset();
    modified_ = false;
    return 1;
}

int CTessmarkDoc::Load(const std::string& path) {
    const bool ignorePercent =
        services_.SystemData && services_.SystemData->NcReadInfo.IgnorePercent != 0;
    // Read before anything is dropped: a file that cannot be read leaves the open program as
    // it was (its lines emptied under its own name, a save would have wiped the file).
    // The time is taken before the text is read: a write that comes while it is read or
    // rebuilt is a change the check offers, and one that came before is not.
    // A save that a crash cut short is finished before its files are read; one that cannot be
    // finished yet is named where its files are this program's, which may be mixed.
    const std::vector<platform::UnfinishedFileSet> unfinished = FinishCutShortSaves(Prompt());
    const std::int64_t readTime = GetLastWriteTime(path).value_or(0);
    // The disk is told before the read too: a stick changed meanwhile holds a later save back
    // instead of letting it write onto a disk the text was not read from.
    std::optional<std::string> disk = DiskOfProgram(path);
    std::optional<std::string> mainDisk = FileDisks().OfLink(path);
    auto loaded = ReadNcFile(path, ignorePercent);
    if (!loaded) return 0;
    TakeText(path, std::move(loaded->lines), std::move(loaded->frame), readTime, &*loaded);
    disk_ = std::move(disk);
    mainDisk_ = std::move(mainDisk);
    if (!unfinished.empty() && Prompt()) {
        std::vector<std::filesystem::path> files{path};
        for (const NcSubProgram& sub : SubPrograms) files.push_back(sub.path);
        // A save whose record could not be read may be one of this program's files as well.
        if (const auto naming = NamingAnyOf(unfinished, files, true); !naming.empty()) {
            const bool known = std::any_of(naming.begin(), naming.end(),
                                           [](const auto& set) { return !set.unknownFiles; });
            Prompt()->Message(FillMessage(AppMessage(known ? kMsgFileOfUnfinishedSave
                                                           : kMsgMayBeFileOfUnfinishedSave),
                                          {path}) +
                                  "\n\n" + UnfinishedText(naming),
                              PromptIcon::Warning, PromptButtons::Ok);
        }
    }
    return 1;
}

int CTessmarkDoc::OpenRecovered(const std::string& path, std::vector<std::string> lines,
                                const NcStoreOptions* save) {
    // The recovered text already holds the merged sub-programs; the log stays, it stands for
    // this text until it is saved. No file holds the text, so no change on disk is offered.
    TakeText(path, std::move(lines), save ? save->frame : NcFileFrame{}, 0, nullptr);
    // A save then writes what the crashed run's save would have written.
    if (save && IsMpf) SubPrograms = save->knownSubPrograms;
    // Without a record the frame is made up: no later log may pass it off as the file's.
    saveKnown_ = save != nullptr;
    disk_ = save ? save->disk : std::nullopt;
    mainDisk_ = save ? save->mainDisk : std::nullopt;
    modified_ = true;
    return 1;
}

void CTessmarkDoc::TakeText(const std::string& path, std::vector<std::string> lines,
                            NcFileFrame frame, std::int64_t fileTime, const NcLoadResult* read) {
    // The rebuild lets timers run (the loading window paints): the frame's change check must
    // not see the new name with the old file's time, nor start a reload inside this load.
    loading_ = true;
    struct LoadingEnd {
        bool& flag;
        ~LoadingEnd() { flag = false; }
    } loadingEnd{loading_};
    if (services_.BeforeLoad) services_.BeforeLoad();
    // A text read from its file replaces the one the log stood for.
    if (read && services_.NcLog) services_.NcLog->ClearLog();
    if (services_.ElementsGoing) services_.ElementsGoing();
    Elements.Empty();
    SkipLogElements.Empty();
    Lines = std::move(lines);
    FileFrame = std::move(frame);
    // Long lines are kept and saved whole; the user hears of them once.
    if (read && read->firstLongLine && Prompt())
        Prompt()->Message(
            FillMessage(AppMessage(kMsgLongLine), {std::to_string(read->firstLongLine)}),
            PromptIcon::Warning, PromptButtons::Ok);

    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    const std::string program = ec ? path : full.lexically_normal().string();
    // A recovered text gets no file name: the file it came from holds other work (newer, or
    // the file could not take the text), and a plain save must not write over it. It is still
    // read, logged and split as that program.
    pathName_ = read ? program : std::string();
    recoveredFrom_ = read ? std::string() : program;
    FileTime = fileTime;
    ownBytes_.clear();
    ownTimeUnseen_ = false;
    saveKnown_ = true;
    if (services_.Ctx) services_.Ctx->NcFileName = program;
    IsMpf = IsMpfPath(program) ? 1 : 0;
    SubPrograms.clear();
    size_t hiddenAfterLine = read ? read->hiddenAfterLine : 0;
    if (IsMpf && read) SubPrograms = MergeSubPrograms(program, Lines, &FileFrame, &hiddenAfterLine);
    // The merged sub-programs keep the names the main program calls them by.
    if (IsMpf && !read) SubPrograms = SubProgramsInText(program, Lines);
    // Everything the list, the drawing and the checks see ends at a 0x1A byte; the bytes after
    // it are kept and saved, but the user must know that part of the file is not shown.
    if (hiddenAfterLine && Prompt())
        Prompt()->Message(
            FillMessage(AppMessage(kMsgHiddenAfterEndMark), {std::to_string(hiddenAfterLine)}),
            PromptIcon::Warning, PromptButtons::Ok);

    if (services_.Header) ApplyNcHeaderDirectives(Lines, program, *services_.Header);
    RebuildElements();
    if (services_.DropEditRecords) services_.DropEditRecords();
    if (services_.AfterLoad) services_.AfterLoad();
}

int CTessmarkDoc::OnOpenDocument(const std::string& path) {
    if (!Load(path)) return 0;
    modified_ = false;
    return 1;
}

NcStoreOptions CTessmarkDoc::StoreOptions() const {
    NcStoreOptions options;
    options.deleteBlankLines =
        services_.SystemData && services_.SystemData->DeleteBlankForSave != 0;
    options.isMpf = IsMpf != 0;
    options.frame = FileFrame;
    options.knownSubPrograms = SubPrograms;
    // Each sub-program carries what was read of its file; one without it was not read.
    options.stamped = true;
    options.disk = disk_;
    options.mainDisk = mainDisk_;
    return options;
}

int CTessmarkDoc::Store(const std::string& path, const std::string& backup, bool chosen,
                        const MpfSaveAs* saveAs) {
    NcStoreOptions options = StoreOptions();
    // The user chose the folder; a main file of another name was read from no disk at all.
    if (chosen) options.disk.reset();
    const std::string& program = pathName_.empty() ? recoveredFrom_ : pathName_;
    const bool elsewhere = !program.empty() && !IsFileOf(program, path);
    if (elsewhere) options.mainDisk.reset();
    if (saveAs) saveAs->ApplyTo(options);
    const std::vector<std::string>& lines = saveAs && saveAs->lines ? *saveAs->lines : Lines;
    // While a save into another file runs (its questions included, while the frame may log), the
    // log stands for the text as that save writes it, under that file: a crash in the middle of
    // it is recovered into the files the user chose, never into those of the program it was read
    // from. A log that cannot say so says nothing.
    CNcLog* log = services_.NcLog;
    if (elsewhere) savingAs_ = SavingAs{&lines, path, &options};
    struct SavedAs {
        std::optional<SavingAs>& saving;
        ~SavedAs() { saving.reset(); }
    } savedAs{savingAs_};
    if (!WriteRecoveryLog() && elsewhere && log) log->ClearLog();
    // A store of the document's own file that does not end may still have written it.
    const bool own = !pathName_.empty() && !elsewhere;
    const std::optional<std::int64_t> before = own ? GetLastWriteTime(pathName_) : std::nullopt;
    NcStoreResult result = WriteNcFile(path, lines, options, Prompt(), backup);
    if (own && !result.ok) TakeOwnWrites(before, result);
    savingAs_.reset();
    // Not written: the log stands for the document's own file again.
    if (elsewhere && !result.ok && !WriteRecoveryLog() && log) log->ClearLog();
    if (result.split && result.ok)
        SubPrograms = std::move(result.subPrograms);
    else if (result.ok && saveAs)
        SubPrograms = options.knownSubPrograms;
    // The disks the files went onto, told before they were written: a stick changed meanwhile
    // holds the next save back.
    if (result.ok) {
        disk_ = std::move(result.disk);
        mainDisk_ = std::move(result.mainDisk);
    }
    if (!result.droppedLines.empty() && Prompt())
        Prompt()->Message(FillMessage(AppMessage(kMsgLostLinesOnSave),
                                      {DroppedLinesText(lines, result.droppedLines)}),
                          PromptIcon::Warning, PromptButtons::Ok);
    return result.ok ? 1 : 0;
}

int CTessmarkDoc::OnSaveDocument(const std::string& named, bool chosen) {
    // The program's own file under another name is a save of the program: it keeps its name, and
    // its files and the disks they were read from stay the ones it writes. So is its own name
    // where no file is there (its stick taken out): the user chose the program, not the empty
    // mount point its folder now is, which a put-back stick would hide.
    const std::string& program = pathName_.empty() ? recoveredFrom_ : pathName_;
    const bool own = chosen && IsFileOf(program, named);
    const std::string path = own ? program : named;
    chosen = chosen && !own;
    // A file the user may not write is refused whole by the store (no backup, no sub-program
    // file), after it says so of a save that could not be finished over its files.
    // The backup is asked for: the file is not replaced without it (the store says why).
    const bool backup = modified_ && services_.SystemData && services_.SystemData->CreateBackupFile;
    // An .MPF program saved as another file calls its sub-programs by that file's name; a text
    // saved as an .MPF file becomes a main program, split as the open of that file reads it.
    std::optional<MpfSaveAs> saveAs;
    if (chosen && (IsMpf || IsMpfPath(path))) {
        const bool ignorePercent =
            services_.SystemData && services_.SystemData->NcReadInfo.IgnorePercent != 0;
        saveAs = PlanMpfSaveAs(program, path, Lines, StoreOptions(), ignorePercent);
        if (saveAs && !MayWriteMpfSaveAs(*saveAs, Prompt())) return 0;
    }
    int ok = Store(path, backup ? BackupPathFor(path).string() : std::string(), chosen,
                   saveAs ? &*saveAs : nullptr);
    // A save that fails changes no file, and a Save As that fails leaves the document on its own
    // file: the time of another path would pass that file off as changed on disk.
    if (ok) {
        FileTime = GetLastWriteTime(path).value_or(0);
        ownBytes_.clear();
        ownTimeUnseen_ = false;
        // The file now holds the text: the recovery log no longer stands for unsaved work.
        if (services_.NcLog) services_.NcLog->ClearLog();
        pathName_ = path;
        recoveredFrom_.clear();
        saveKnown_ = true;
        if (services_.Ctx) services_.Ctx->NcFileName = path;
        modified_ = false;
        if (saveAs) TakeSavedAs(std::move(*saveAs));
    }
    return ok;
}

void CTessmarkDoc::TakeSavedAs(MpfSaveAs saveAs) {
    if (saveAs.lines) {
        Lines = std::move(*saveAs.lines);
        // Their records would bring the old calls back.
        if (services_.DropEditRecords) services_.DropEditRecords();
    }
    if (!saveAs.mainProgram) {
        IsMpf = 0;
        SubPrograms.clear();
    }
    // A text that was no main program is one now (its sub-programs are those Store wrote).
    if (saveAs.mainProgram) IsMpf = 1;
    if (saveAs.rebuild) RebuildElements();
    // The window shows the renamed calls before the user reads of them.
    if (const std::string told = RenamedCallsMessage(saveAs, pathName_);
        !told.empty() && Prompt()) {
        if (services_.ViewsUpdate) services_.ViewsUpdate();
        Prompt()->Message(told, PromptIcon::Information, PromptButtons::Ok);
    }
}

bool CTessmarkDoc::SaveModified() {
    if (!modified_) return true;
    auto save = [this] {
        if (services_.SaveCommand) return services_.SaveCommand();
        return !pathName_.empty() && OnSaveDocument(pathName_) == 1;
    };
    platform::UserPrompt* prompt = Prompt();
    if (CloseRequested) {
        // The close goes on whatever happens. A save that fails (and has said so) leaves the
        // text in this run's recovery log, which the next start offers, instead of losing it.
        if (prompt &&
            prompt->Message(FillMessage(AppMessage(kMsgAskSaveOnClose), {GetTitle()}),
                            PromptIcon::Warning, PromptButtons::YesNo) == PromptAnswer::Yes &&
            !save()) {
            WriteRecoveryLog();
            if (services_.NcLog) services_.NcLog->KeepLog();
        }
        return true;
    }
    if (!prompt) return true;
    switch (prompt->Message(FillMessage(AppMessage(kMsgAskSaveChanges), {GetTitle()}),
                            PromptIcon::Warning, PromptButtons::YesNoCancel)) {
        case PromptAnswer::Yes:
            return save();
        case PromptAnswer::No:
            return true;
        default:
            return false;
    }
}

void CTessmarkDoc::TakeOwnWrites(std::optional<std::int64_t> before, const NcStoreResult& result) {
    // What the file held is the program's own only while no change of another program waits to
    // be asked about; what the store writes is its own whatever came before.
    if (result.mainFound && before && *before <= FileTime) ownBytes_.push_back(*result.mainFound);
    if (result.mainWritten) ownBytes_.push_back(*result.mainWritten);
    const std::optional<std::int64_t> now = GetLastWriteTime(pathName_);
    if (!now) {
        // Its folder went away with the save: the file is looked at once it is back.
        ownTimeUnseen_ = !ownBytes_.empty();
        return;
    }
    // Renamed into place, or put back (a FAT stick stamps a renamed file with the time of the
    // rename): a time the store gave the file, unless the file holds bytes it never saw.
    if (now != before && *now > FileTime && HoldsOwnBytes()) FileTime = *now;
}

bool CTessmarkDoc::HoldsOwnBytes() const {
    if (ownBytes_.empty()) return false;
    const platform::FileReadResult read =
        platform::ReadRegularFile(pathName_, platform::kDocumentFileLimit);
    return read.ok() &&
           std::find(ownBytes_.begin(), ownBytes_.end(), StampOf(read.bytes)) != ownBytes_.end();
}

bool CTessmarkDoc::FileChangedOnDisk() const {
    if (pathName_.empty() || loading_) return false;
    auto now = GetLastWriteTime(pathName_);
    return now && *now > FileTime && !(ownTimeUnseen_ && HoldsOwnBytes());
}

int CTessmarkDoc::CheckFileChanged() {
    if (pathName_.empty() || loading_) return 0;
    const std::optional<std::int64_t> now = GetLastWriteTime(pathName_);
    if (!now || *now <= FileTime) return 0;
    FileTime = *now;  // asked once per change
    // The first change seen after a save that stopped while its file was away is that save's
    // own where the file holds what it found or wrote.
    if (std::exchange(ownTimeUnseen_, false) && HoldsOwnBytes()) return 0;
    platform::UserPrompt* prompt = Prompt();
    if (!prompt) return 0;
    int id = modified_ ? kMsgFileChangedModified : kMsgFileChanged;
    if (prompt->Message(FillMessage(AppMessage(id), {pathName_}), PromptIcon::Question,
                        PromptButtons::YesNo) != PromptAnswer::Yes)
        return 0;
    const std::string path = pathName_;
    if (!OnOpenDocument(path)) return 0;
    if (services_.ViewsUpdate) services_.ViewsUpdate();
    return 1;
}

int CTessmarkDoc::RebuildElements() {
    if (services_.ElementsGoing) services_.ElementsGoing();
    Elements.Empty();
    CSystemData* sd = services_.SystemData;
    CNcRead reader(services_.Ctx);
    reader.SetProgramShared(Lines, sd ? &sd->NcReadInfo : nullptr, sd ? &sd->ToolData : nullptr, 0);
    NcProgramRunner runner(reader, RunLimits);
    if (services_.Progress) {
        services_.Progress(0);
        runner.SetProgress([this](int line, int lines) {
            if (lines > 0 && line >= 0 && line < lines)
                services_.Progress(static_cast<int>(static_cast<std::int64_t>(line) * 99 / lines));
        });
    }
    LastRun = runner.Run(Elements);
    if (services_.Progress) services_.Progress(100);
    LastState = reader.State;
    ConvertFaults = reader.ConvertFaults;
    if (platform::UserPrompt* prompt = Prompt()) {
        const std::string line = std::to_string(LastRun.LastLineNo + 1);
        if (LastRun.End == NcRunnerEnd::BlockLimit)
            prompt->Message(
                FillMessage(AppMessage(kMsgBlockLimit), {std::to_string(LastRun.Blocks), line}),
                PromptIcon::Warning, PromptButtons::Ok);
        else if (LastRun.End == NcRunnerEnd::CountLimit)
            prompt->Message(FillMessage(AppMessage(kMsgCountLimit), {line}), PromptIcon::Warning,
                            PromptButtons::Ok);
        if (!ConvertFaults.empty()) {
            std::string lines;
            for (const NcConvertFault& f : ConvertFaults) {
                if (!lines.empty()) lines += ", ";
                lines += std::to_string(f.LineNo + 1);
            }
            prompt->Message(FillMessage(AppMessage(kMsgConvertFaults), {lines}),
                            PromptIcon::Warning, PromptButtons::Ok);
        }
    }
    return 1;
}

int CTessmarkDoc::WriteRecoveryLog() {
    return WriteRecoveryLog(Lines);
}

int CTessmarkDoc::WriteRecoveryLog(const std::vector<std::string>& lines) {
    if (!services_.NcLog) return 1;
    if (savingAs_)
        return services_.NcLog->WriteLog(*savingAs_->lines, savingAs_->file, savingAs_->options);
    std::string file = services_.Ctx       ? services_.Ctx->NcFileName.string()
                       : pathName_.empty() ? recoveredFrom_
                                           : pathName_;
    // The log keeps how a save would write the text, so that its write-back writes just that;
    // a recovered text's save asks where to write it, which the log says as well.
    const NcStoreOptions save = StoreOptions();
    return services_.NcLog->WriteLog(lines, file, saveKnown_ ? &save : nullptr,
                                     !recoveredFrom_.empty());
}

int CTessmarkDoc::ReplaceLinesFromEditor(std::vector<std::string> lines) {
    Lines = std::move(lines);
    RebuildElements();
    modified_ = true;
    return 1;
}

int CTessmarkDoc::LinesChangedOutsideEditor() {
    if (services_.DropEditRecords) services_.DropEditRecords();
    return WriteRecoveryLog();
}
