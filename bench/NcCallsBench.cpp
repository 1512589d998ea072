// How the opening of a program (the reader set up over the document's lines and run to the
// end, as the document rebuild does) grows with its sub-program calls and pattern recalls.
// Each growth benchmark reads n and 2n lines and reports both times and their ratio (goal: at
// most 2.5 per doubling, 2 being linear):
// BM_HoleLayout: a punch layout of holes, each "G90 G00 X.. Y.. M98 P100 (hole i)", with O100 at
// the end. BM_Recalls: "W1" recalls of one "U1" definition. BM_PlainProgram: the generated laser
// program (bench::LaserProgram), no calls, for the cost of a program that searches nothing.
// BM_MainProgramNamedG: 200,000 lines of the laser program opened as "G.MPF" (the main-program
// form makes every line beginning with G a call of a program that is not there).
// BM_MissingProgramCalls: 200,000 calls of a program that is not there.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "kernel/db/CDtbEngine.h"
#include "nc/NcAppContext.h"
#include "nc/machine/CNcReadInfo.h"
#include "nc/read/CNcRead.h"
#include "nc/read/NcProgramRunner.h"

namespace {

constexpr int kLines = 40000;  // n of the growth benchmarks

std::vector<std::string> HoleLayout(int lines) {
    std::vector<std::string> v{"%", "O1000"};
    char line[96];
    for (int i = 0; static_cast<int>(v.size()) + 5 < lines; ++i) {
        std::snprintf(line, sizeof line, "G90 G00 X%.3f Y%.3f M98 P100 (hole %d)",
                      10.0 + (i % 200) * 5.0, 10.0 + (i / 200) * 5.0, i);
        v.push_back(line);
    }
    for (const char* tail : {"M30", "O100", "G91 G01 X1.", "G90", "M99"}) v.push_back(tail);
    return v;
}

std::vector<std::string> Recalls(int lines) {
    std::vector<std::string> v{"%", "O1000", "U1", "G91 G01 X1. Y1.", "G90", "V1"};
    while (static_cast<int>(v.size()) + 1 < lines) v.push_back("W1");
    v.push_back("M30");
    return v;
}

std::vector<std::string> PlainProgram(int lines) {
    return bench::LaserProgramLines(lines);
}

std::vector<std::string> MissingProgramCalls(int lines) {
    std::vector<std::string> v{"%", "O1000"};
    while (static_cast<int>(v.size()) + 1 < lines) v.push_back("M98 P200");
    v.push_back("M30");
    return v;
}

// The document's rebuild: the reader set up over the lines in place and run to the end.
double OpenSeconds(const std::vector<std::string>& lines, const NcAppContext* app = nullptr) {
    CNcReadInfo settings;
    CDtbEngine elements;
    CNcRead reader(app);
    const double seconds = bench::Seconds([&] {
        reader.SetProgramShared(lines, &settings, nullptr, 0);
        const NcRunnerSummary run = NcProgramRunner(reader).Run(elements);
        benchmark::DoNotOptimize(run.Blocks);
    });
    elements.Empty();
    return seconds;
}

template <std::vector<std::string> (*Make)(int)>
void BM_Open(benchmark::State& state) {
    bench::TimeGrowth(state, [](int lines) { return OpenSeconds(Make(lines)); });
}

void BM_HoleLayout(benchmark::State& state) {
    BM_Open<HoleLayout>(state);
}
void BM_Recalls(benchmark::State& state) {
    BM_Open<Recalls>(state);
}
void BM_PlainProgram(benchmark::State& state) {
    BM_Open<PlainProgram>(state);
}
void Sizes(benchmark::internal::Benchmark* b) {
    bench::ProcessRuns(b->Arg(kLines)->ArgNames({"lines"}));
}
BENCHMARK(BM_HoleLayout)->Apply(Sizes);
BENCHMARK(BM_Recalls)->Apply(Sizes);
BENCHMARK(BM_PlainProgram)->Apply(Sizes);

void BM_MainProgramNamedG(benchmark::State& state) {
    const std::vector<std::string> lines = PlainProgram(static_cast<int>(state.range(0)));
    NcAppContext app;
    app.NcFileName = "G.MPF";
    for (auto _ : state) state.SetIterationTime(OpenSeconds(lines, &app));
}
void BM_MissingProgramCalls(benchmark::State& state) {
    const std::vector<std::string> lines = MissingProgramCalls(static_cast<int>(state.range(0)));
    for (auto _ : state) state.SetIterationTime(OpenSeconds(lines));
}
void Lines200k(benchmark::internal::Benchmark* b) {
    bench::ProcessRuns(b->Arg(200000)->ArgNames({"lines"}));
}
BENCHMARK(BM_MainProgramNamedG)->Apply(Lines200k);
BENCHMARK(BM_MissingProgramCalls)->Apply(Lines200k);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::KeepHeapBetweenRuns();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
