// The NC document: the program's lines and the element database built from them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/NcProgramFile.h"
#include "kernel/base/CxyzData.h"
#include "kernel/db/CDtbEngine.h"
#include "nc/read/CNcReadState.h"
#include "nc/read/NcProgramRunner.h"
#include "nc/read/convert/NcConvertFault.h"

class CNcLog;
class CSystemData;
struct MpfSaveAs;
struct NcAppContext;
struct NcHeaderHost;
struct NcStoreResult;

// The document logic without a window: loading (the "%" rule, .MPF sub-programs, header
// directives), storing (CR LF, blank lines, .MPF split, ".bak" backup), file times and the
// changed-on-disk check, the rebuild of the elements and the recovery log. The program's
// document class forwards the framework's calls to it. Questions go through the context's
// prompt.
class CTessmarkDoc {
public:
    // What the document takes from the application object. Every member may be null or unset;
    // what it provides is then skipped.
    struct Services {
        // NcFileName (kept in step: the program the text is read and logged as), the prompt
        NcAppContext* Ctx = nullptr;
        // IgnorePercent, DeleteBlankForSave, CreateBackupFile; the machine settings and the
        // condition table the rebuild interprets with (null: an empty machine file's defaults)
        CSystemData* SystemData = nullptr;
        CNcLog* NcLog = nullptr;           // the crash-recovery log
        NcHeaderHost* Header = nullptr;    // header directives after each load
        std::function<void()> BeforeLoad;  // before a load or a new document: end the trace
        std::function<void()> AfterLoad;   // after it: view pivots
        // Elements (or SkipLogElements) are about to be freed: whatever points into them (the
        // element views' drawing of the program, their hovered element and its tip) lets go.
        std::function<void()> ElementsGoing;
        // The editor's change records refer to lines that are gone: drop them (a new
        // document, a load, a change made outside the editor).
        std::function<void()> DropEditRecords;
        // After a reload of a file changed on disk, and before a Save As tells of renamed calls.
        std::function<void()> ViewsUpdate;
        // The frame's save command; true when saved. Unset: OnSaveDocument on the path.
        std::function<bool()> SaveCommand;
        // Progress of a load or a rebuild in percent: 0 when it starts, now and then while the
        // program is read, 100 when the rebuild is done.
        std::function<void(int percent)> Progress;
    };

    CTessmarkDoc();
    explicit CTessmarkDoc(Services services);
    CTessmarkDoc(const CTessmarkDoc&) = delete;
    CTessmarkDoc& operator=(const CTessmarkDoc&) = delete;

    std::vector<std::string> Lines;  // the NC text, one entry per line, every byte kept
    CDtbEngine Elements;             // built by RebuildElements
    CDtbEngine SkipLogElements;      // route of the skip log (process mode 4)
    CxyzData SkipLogStart;
    int CloseRequested = 0;     // set by the DDE command CLOSE; changes SaveModified
    std::int64_t FileTime = 0;  // last-write time (ns) as last loaded or saved; 0 unknown
    int PickPos[2] = {-1, -1};  // position picked in an element view
    unsigned char IsMpf = 0;    // an .MPF main program: sub-programs merged and split
    // What the file held besides the lines (byte-order mark, line ends, the rest after the
    // text that was read), written back by a save.
    NcFileFrame FileFrame;
    // The sub-programs of this main program merged at load or written at the last save.
    std::vector<NcSubProgram> SubPrograms;
    // Call depth and block cap of the rebuild.
    NcRunnerLimits RunLimits;
    // What the last rebuild found: how the run ended, the reader's totals (lengths, pierce and
    // mark counts) and the lines the set-up's converters had to leave as written.
    NcRunnerSummary LastRun;
    CNcReadState LastState;
    std::vector<NcConvertFault> ConvertFaults;

    const std::string& GetPathName() const { return pathName_; }
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }
    // The file name of the path, or "Untitled".
    std::string GetTitle() const;

    // Empties the document; the sheet frame goes back to the configured values. Returns 1.
    int OnNewDocument();
    // Loads the file (Load). 0 when the file cannot be read.
    int OnOpenDocument(const std::string& path);
    // Takes a recovered text that could not be written back to its file path as a new
    // document without a file name, marked modified: a save asks where to write it, so it
    // never replaces that file unasked. It is read and logged as the program of path (an .MPF
    // keeps the sub-program names its calls use, SubProgramsInText). With save (the log's
    // record of how the crashed run would have saved the text) the file's frame and the
    // sub-programs come from it instead. The file is not read; the recovery log is left as it
    // is. Returns 1.
    int OpenRecovered(const std::string& path, std::vector<std::string> lines,
                      const NcStoreOptions* save = nullptr);
    // The file whose recovered text the document holds until it is first saved; empty
    // otherwise.
    const std::string& RecoveredFrom() const { return recoveredFrom_; }
    // Stores the lines (Store), with the ".bak" copy of a modified document's file when the
    // setting asks and the file changes, and takes the file's new time. 1 when every file was
    // written (the document is then unmodified); 0 otherwise: no file changed, and the
    // document stays modified. A backup that cannot be made stops the save before any file is
    // written. Every failure is told, once: the backup (29121), the file itself (29016), a
    // sub-program file (20107), two sections of one file (29125), or a folder that now lies on
    // another disk than the one the program's files were read from (29160, 29161). chosen: the
    // user picked path (Save As), which is written wherever it lies; the program's own file under
    // another name (a link to its folder, another case where the file system folds cases), or
    // under its own name where the file is missing (a stick taken out), is a plain save of the
    // program, held to the disks its files were read from. After a save the program's disk is the
    // one its folder lies on then. A Save As of an .MPF program into another file, and of any text
    // into an .MPF file, writes what PlanMpfSaveAs plans (its calls renamed with their files, or
    // its text whole in a file that is no main program); once every file is written the document
    // takes that text and name (a main program or none, as the file is), its elements are made
    // again and the renamed calls are told (29165).
    int OnSaveDocument(const std::string& path, bool chosen = false);
    // The question before the document is closed or replaced; false cancels. After the DDE
    // command CLOSE only Yes and No are offered and the close always goes on.
    bool SaveModified();
    // Offers to reload the file when it changed on disk since it was read or saved; asks
    // once per change, and never while a load is under way. 1 when it was reloaded. What a save
    // of the document's own file wrote there is no change, also where the save did not end (a
    // stick taken out in its middle, a set left for a later finishing): the file's time is then
    // taken as seen where the file holds the bytes that save found or wrote.
    int CheckFileChanged();
    // The file's last-write time is later than the one it had when it was read or saved (the
    // question of CheckFileChanged would come). False while a load is under way.
    bool FileChangedOnDisk() const;
    // A load is under way (its rebuild may let timers run).
    bool IsLoading() const { return loading_; }
    // Rebuilds Elements from Lines. Returns 1.
    int RebuildElements();
    // Writes the lines into the crash-recovery log under the program the document is read as,
    // with how a save of the document writes them when it knows that (not for a text recovered
    // from a log of an older version) and whether it is a recovered text not saved since; its
    // result (1 when there is no log). The editor's uncommitted text is logged so too. While a
    // save into another file runs (Store), the text that save writes, under that file, instead.
    int WriteRecoveryLog();
    int WriteRecoveryLog(const std::vector<std::string>& lines);

    // The editor's text as its new lines: the elements are rebuilt and the document is marked
    // modified. Returns 1.
    int ReplaceLinesFromEditor(std::vector<std::string> lines);
    // Every change of Lines made outside the editor (coordinate shift, manual move, the
    // conversions, an outside driver's change) ends with this call: the editor's change
    // records, whose positions belong to the old text, are dropped, and the lines go into the
    // crash-recovery log (its result). Loads and new documents drop the records themselves.
    int LinesChangedOutsideEditor();

    // The loading and storing steps of the framework's serialisation. Load takes the file's
    // time as it was when the text was read.
    int Load(const std::string& path);
    // backup: where the file's present bytes are copied first when it changes; none when empty.
    // chosen: the user picked path, so the disk its folder was read from does not hold it back;
    // a file read through a symbolic link still goes only where its link led then (the user chose
    // its name, not a stick's empty mount point it leads into now).
    // saveAs: what a Save As of an .MPF program writes instead of the lines as they are.
    // Into a file that is not the program's own, the recovery log stands for what this store
    // writes, under path, while it runs (a crash is recovered into the files the user chose), and
    // for the document again where it writes nothing.
    int Store(const std::string& path, const std::string& backup = {}, bool chosen = false,
              const MpfSaveAs* saveAs = nullptr);
    // How Store writes the lines: the file's frame, the blank-line setting, the .MPF split, the
    // known sub-programs and the disk the program was read from.
    NcStoreOptions StoreOptions() const;

private:
    platform::UserPrompt* Prompt() const;
    // Makes lines the document's text under path: the trace ends, the elements are rebuilt
    // after the header directives, the edit records go. read: the file they were read from
    // (its sub-programs are merged, its long lines and hidden part told); null for a
    // recovered text of path, which gets no file name.
    void TakeText(const std::string& path, std::vector<std::string> lines, NcFileFrame frame,
                  std::int64_t fileTime, const NcLoadResult* read);
    // After a Save As of an .MPF program into another file: its text, form and elements as saved.
    void TakeSavedAs(MpfSaveAs saveAs);
    // After a store of the document's own file that did not end (before: the file's time before
    // it): the bytes it may have left there are the program's own, and so is the time they gave
    // the file.
    void TakeOwnWrites(std::optional<std::int64_t> before, const NcStoreResult& result);
    // The document's file holds bytes of ownBytes_.
    bool HoldsOwnBytes() const;
    Services services_;
    std::string pathName_;
    std::string recoveredFrom_;
    // The frame and sub-programs of the text are those of its file (read, saved, or taken from
    // a log's record); false for a text recovered from a log of an older version, whose log
    // then records none.
    bool saveKnown_ = true;
    // The disk the program's folder lay on when its files were read or last saved
    // (NcStoreOptions::disk); none for a new program or where it could not be told.
    std::optional<std::string> disk_;
    // Where the main file's name is a symbolic link: the disk of the folder it led to then
    // (NcStoreOptions::mainDisk).
    std::optional<std::string> mainDisk_;
    // While Store writes into a file that is not the program's own: what the log stands for.
    struct SavingAs {
        const std::vector<std::string>* lines;
        std::string file;
        const NcStoreOptions* options;
    };
    std::optional<SavingAs> savingAs_;
    // Since the file was last read or saved whole: what saves of it that did not end found in it
    // or wrote into it, so what it may hold by this program's own doing.
    std::vector<NcFileStamp> ownBytes_;
    // Such a save could not look at the file when it stopped (its folder away): the first change
    // of its time seen since is that save's where the file holds ownBytes_.
    bool ownTimeUnseen_ = false;
    bool modified_ = false;
    bool loading_ = false;
};
