// Saving an .MPF main program with many merged sub-programs, as the user waits for it: the
// program and its sub-program files are read and merged outside the timing, then saved (every
// file written through its temporary file and flushed). Each benchmark runs n and 2n
// sub-programs (n = 5,000) and reports both times and their ratio (goal: at most 2.5 per
// doubling, 2 being linear). A save writes only the files whose bytes change: BM_MpfSave saves
// the program as read (every file is read and compared, none written), BM_MpfSaveOneChanged
// after an edit of one sub-program (the usual save of such a program), BM_MpfSaveAllChanged
// after an edit of every sub-program, so every file is written. BM_MpfSaveUnflushed: that last
// save with the disk's flushes left out, what the save itself costs, which the flushes of
// 10,000 files would otherwise hide. BM_MpfSavePlan: only the plan of what each file gets,
// without the disk; BM_MpfSaveAsPlan: that of a Save As under another name, with the open of its
// planned files that the question before it compares with the window's text. BM_StartWithNoRecord:
// the look for cut-short saves that every start, open and save makes, where there are none. Each
// save checks what every file it replaces holds twice, as the program does: before anything is
// written, and on the old bytes right before the renames; and it leaves the record of its set.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/core/MpfSaveAs.h"
#include "app/core/NcProgramStore.h"
#include "app/core/ProgramDisk.h"
#include "platform/FileSetRecord.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSubPrograms = 5000;  // n

// A folder with PROG.MPF calling PROG<i> for i in [1, count] and each PROG<i>.spf, read and
// merged as the document loads it (with what was read of each file). Its saves leave their
// records as the program's do.
struct MpfFolder {
    explicit MpfFolder(int count) {
        platform::SetFileSetRecordFolder(records.path());
        bench::WriteMpfProgram(folder.path(), count);
        lines = ReadNcFile(Main(), false)->lines;
        options.isMpf = true;
        options.stamped = true;
        options.knownSubPrograms = MergeSubPrograms(Main(), lines);
        // As the document keeps it: each save checks that its files go where they were read from.
        options.disk = DiskOfProgram(Main());
    }
    ~MpfFolder() { platform::SetFileSetRecordFolder({}); }
    fs::path Main() const { return folder.path() / "PROG.MPF"; }
    bench::TempFolder folder, records;
    std::vector<std::string> lines;
    NcStoreOptions options;
};

// Changes the first line of each section whose marker passes pick.
template <class Pick>
void EditSections(std::vector<std::string>& lines, Pick pick) {
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].rfind("(*", 0) == 0 && pick(lines[i])) lines[i + 1] += "5";
}

// The save after edit changed the sections' text.
template <class Edit>
double EditedSaveSeconds(int count, Edit edit) {
    MpfFolder f(count);
    edit(f.lines);
    NcStoreResult result;
    const double seconds =
        bench::Seconds([&] { result = WriteNcFile(f.Main(), f.lines, f.options, nullptr); });
    if (!result.ok || result.subPrograms.size() != size_t(count)) std::abort();
    return seconds;
}

double AllChangedSeconds(int count) {
    return EditedSaveSeconds(count, [](std::vector<std::string>& lines) {
        EditSections(lines, [](const std::string&) { return true; });
    });
}

void BM_MpfSave(benchmark::State& state) {
    bench::TimeGrowth(state, [](int count) {
        return EditedSaveSeconds(count, [](std::vector<std::string>&) {});
    });
}

void BM_MpfSaveUnflushed(benchmark::State& state) {
    platform::DiskSyncCalls& calls = platform::CurrentDiskSyncCalls();
    const platform::DiskSyncCalls saved = calls;
    calls.syncFile = [](int) { return 0; };
    calls.syncFolder = [](int, const char*) { return 0; };
    calls.syncFileSystem = [](int) { return 0; };
    bench::TimeGrowth(state, AllChangedSeconds);
    calls = saved;
}

void BM_MpfSaveOneChanged(benchmark::State& state) {
    bench::TimeGrowth(state, [](int count) {
        const std::string marker = "(*" + std::to_string(count / 2) + ")";
        return EditedSaveSeconds(count, [&](std::vector<std::string>& lines) {
            EditSections(lines, [&](const std::string& m) { return m == marker; });
        });
    });
}

void BM_MpfSaveAllChanged(benchmark::State& state) {
    bench::TimeGrowth(state, AllChangedSeconds);
}

void BM_MpfSavePlan(benchmark::State& state) {
    bench::TimeGrowth(state, [](int count) {
        MpfFolder f(count);
        NcStorePlan plan;
        const double seconds =
            bench::Seconds([&] { plan = PlanNcStore(f.Main(), f.lines, f.options); });
        if (plan.subFiles.size() != size_t(count)) std::abort();
        return seconds;
    });
}

// The plan of a Save As of the program as name in its folder, worked out before anything is
// written; unasked: a name that leaves nothing to ask.
double SaveAsPlanSeconds(int count, const char* name, bool unasked) {
    MpfFolder f(count);
    std::optional<MpfSaveAs> as;
    const double seconds = bench::Seconds(
        [&] { as = PlanMpfSaveAs(f.Main(), f.folder.path() / name, f.lines, f.options, false); });
    if (!as || (unasked && !as->question.empty()) || as->knownSubPrograms.size() != size_t(count))
        std::abort();
    return seconds;
}

// A Save As under another name in the same folder: the calls renamed, the plan of the new files,
// and the open of the planned files that the window's text is compared with (every section read
// from the plan, every name looked up in the folder).
void BM_MpfSaveAsPlan(benchmark::State& state) {
    bench::TimeGrowth(state, [](int count) { return SaveAsPlanSeconds(count, "NEW.MPF", true); });
}

// The same under a name the old one begins (PROG2.MPF beside PROG.MPF): the calls of the old
// program, which could read the new files, are read once too (its main file and every
// sub-program file its open merges).
void BM_MpfSaveAsPlanUnderANameTheOldOneBegins(benchmark::State& state) {
    bench::TimeGrowth(state,
                      [](int count) { return SaveAsPlanSeconds(count, "PROG2.MPF", false); });
}

// What every start, open and save pays for the finishing of cut-short saves where none is: the
// record folder (its lock alone) looked at once.
void BM_StartWithNoRecord(benchmark::State& state) {
    bench::TempFolder records;
    platform::FinishCutShortFileSets(records.path());
    for (auto _ : state) benchmark::DoNotOptimize(platform::FinishCutShortFileSets(records.path()));
}
BENCHMARK(BM_StartWithNoRecord)->Unit(benchmark::kMicrosecond);

void Sizes(benchmark::internal::Benchmark* b) {
    bench::ProcessRuns(b->Arg(kSubPrograms)->ArgNames({"subprograms"}));
}
// The flushed save takes many seconds a run: three repetitions.
BENCHMARK(BM_MpfSave)->Apply(Sizes)->Repetitions(3);
BENCHMARK(BM_MpfSaveOneChanged)->Apply(Sizes)->Repetitions(3);
BENCHMARK(BM_MpfSaveAllChanged)->Apply(Sizes)->Repetitions(3);
BENCHMARK(BM_MpfSaveUnflushed)->Apply(Sizes);
BENCHMARK(BM_MpfSavePlan)->Apply(Sizes);
BENCHMARK(BM_MpfSaveAsPlan)->Apply(Sizes);
BENCHMARK(BM_MpfSaveAsPlanUnderANameTheOldOneBegins)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
