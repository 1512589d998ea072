// Saving an .MPF main program with many merged sub-programs, as the user waits for it: the
// program and its sub-program files are read and merged once, then saved (every file written
// through its temporary file) and, apart, only planned (what each file gets, without the
// disk), and saved without the disk's flushes. At 5,000 and 10,000 sub-programs, so that the growth
// shows; it prints how the time grows from one to the other.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/core/NcProgramFile.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;

// A folder with PROG.MPF calling PROG<i> for i in [1, count] and each PROG<i>.spf.
struct MpfFolder {
    explicit MpfFolder(int count) {
        root = fs::temp_directory_path() /
               ("mpf-save-bench-" + std::to_string(::getpid()) + "-" + std::to_string(count));
        fs::create_directories(root);
        std::ofstream main(root / "PROG.MPF", std::ios::binary);
        main << "O0001\r\n";
        for (int i = 1; i <= count; ++i) {
            main << "G00X" << i % 1000 << ".Y" << i % 700 << ".\r\nPROG" << i << "\r\n";
            std::ofstream(root / ("PROG" + std::to_string(i) + ".spf"), std::ios::binary)
                << "G01X" << i % 90 << ".\r\nG01Y" << i % 70 << ".\r\nM99\r\n";
        }
        main << "M30\r\n";
        main.close();
        lines = ReadNcFile(root / "PROG.MPF", false)->lines;
        options.isMpf = true;
        options.knownSubPrograms = MergeSubPrograms(root / "PROG.MPF", lines);
    }
    ~MpfFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    std::vector<std::string> lines;
    NcStoreOptions options;
};

void BM_MpfSave(benchmark::State& state) {
    MpfFolder folder(int(state.range(0)));
    if (folder.options.knownSubPrograms.size() != size_t(state.range(0)))
        state.SkipWithError("not merged");
    for (auto _ : state) {
        NcStoreResult result =
            WriteNcFile(folder.root / "PROG.MPF", folder.lines, folder.options, nullptr);
        if (!result.ok || result.subPrograms.size() != size_t(state.range(0)))
            state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_MpfSave)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same save with the disk's flushes left out (files written and renamed as always): what
// the save itself costs, which the flushes of 10,000 files would otherwise hide.
void BM_MpfSaveUnflushed(benchmark::State& state) {
    platform::DiskSyncCalls& calls = platform::CurrentDiskSyncCalls();
    const platform::DiskSyncCalls saved = calls;
    calls.syncFile = [](int) { return 0; };
    calls.syncFolder = [](const char*) { return 0; };
    BM_MpfSave(state);
    calls = saved;
}
BENCHMARK(BM_MpfSaveUnflushed)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MpfSavePlan(benchmark::State& state) {
    MpfFolder folder(int(state.range(0)));
    for (auto _ : state) {
        NcStorePlan plan = PlanNcStore(folder.root / "PROG.MPF", folder.lines, folder.options);
        if (plan.subFiles.size() != size_t(state.range(0))) state.SkipWithError("not planned");
        benchmark::DoNotOptimize(plan.mainFile.bytes.data());
    }
}
BENCHMARK(BM_MpfSavePlan)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Prints, after the usual report, how each benchmark's time grows from its smaller to its
// larger size.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times_[r.run_name.function_name][std::stoll(r.run_name.args)] =
                    r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, bySize] : times_) {
            if (bySize.size() < 2) continue;
            const auto& [small, tSmall] = *bySize.begin();
            const auto& [large, tLarge] = *bySize.rbegin();
            std::printf("%s grows %.2fx from %lld to %lld sub-programs\n", name.c_str(),
                        tLarge / tSmall, small, large);
        }
    }

private:
    std::map<std::string, std::map<long long, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
