// How the NC operations that interpret the program grow with it: the G12-to-G08 conversion,
// Check NC and a trace run to the end, called as the program's commands call them (no window).
// Each benchmark runs n and 2n lines and reports both times and their ratio (goal: at most 2.5
// per doubling, 2 being linear).
// BM_ConvertHoles: the conversion of a program of holes, each "G00X.. Y.. / W5 / G01X.. Y.. /
// G12X.. Y.. / G12.1X.. Y.. / G12.2 / W0". BM_CheckNcWLines and BM_TraceWLines: Check NC and the
// trace over the generated laser program (bench::LaserProgram) with a W5 or W0 line every 8th
// line and no U line defining them. BM_ConvertPlain, BM_CheckNcPlain and BM_TracePlain: the same
// operations over the laser program without W lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "nc/machine/CNcReadInfo.h"
#include "platform/ScriptedPrompt.h"
#include "text/core/ConvertG08.h"
#include "text/core/FiveAxisSmoothing.h"
#include "text/core/NcCheck.h"
#include "text/core/NcOpsHost.h"
#include "text/core/NcTextViewSettings.h"
#include "text/core/NcTraceEngine.h"

namespace {

constexpr int kLines = 40000;  // n

std::vector<std::string> LaserLines(int lines) {
    return bench::LaserProgramLines(lines);
}

// The laser program with a W5 or W0 line as every 8th line.
std::vector<std::string> WLines(int lines) {
    std::vector<std::string> plain = LaserLines(lines - lines / 8);
    std::vector<std::string> v;
    v.reserve(size_t(lines));
    for (size_t i = 0; i < plain.size(); ++i) {
        if (v.size() % 8 == 7) v.push_back(v.size() % 16 == 7 ? "W5" : "W0");
        v.push_back(std::move(plain[i]));
    }
    return v;
}

std::vector<std::string> Holes(int lines) {
    std::vector<std::string> v{"O1000", "G90"};
    char buf[64];
    for (int i = 0; static_cast<int>(v.size()) + 8 <= lines; ++i) {
        const double x = 10.0 + (i % 100) * 20.0, y = 10.0 + (i / 100) * 20.0;
        std::snprintf(buf, sizeof buf, "G00X%.3fY%.3f", x - 6.0, y);
        v.push_back(buf);
        v.push_back("W5");
        std::snprintf(buf, sizeof buf, "G01X%.3fY%.3f", x - 4.0, y);
        v.push_back(buf);
        std::snprintf(buf, sizeof buf, "G12X%.3fY%.3f", x + 4.0, y);
        v.push_back(buf);
        std::snprintf(buf, sizeof buf, "G12.1X%.3fY%.3f", x, y + 4.0);
        v.push_back(buf);
        v.push_back("G12.2");
        v.push_back("W0");
    }
    v.push_back("M30");
    return v;
}

CNcReadInfo LaserMachine() {
    CNcReadInfo machine;
    machine.LaserPunch = kNcTypeLaser;
    return machine;
}

double ConvertSeconds(std::vector<std::string> lines) {
    const CNcReadInfo machine = LaserMachine();
    ConvG08Params p;
    return bench::Seconds([&] {
        const G08Counts counts = ConvertG08Lines(lines, p, machine, nullptr, nullptr);
        benchmark::DoNotOptimize(counts.Converted);
    });
}

double CheckSeconds(const std::vector<std::string>& lines) {
    CNcReadInfo machine = LaserMachine();
    return bench::Seconds([&] {
        const std::vector<int> codes =
            CheckNcLines(lines, &machine, nullptr, nullptr, std::nullopt);
        benchmark::DoNotOptimize(codes.data());
    });
}

// What the trace reaches outside itself, doing nothing: the document over the lines, the frame
// and views, the list's rows and the event pump.
class Document : public NcOpsHost {
public:
    explicit Document(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    const std::vector<std::string>& Lines() const override { return lines_; }
    void ReplaceLine(size_t, std::string) override {}
    void ReplaceLines(std::vector<std::string>) override {}
    void LinesChanged() override {}
    std::string DocumentPath() const override { return "/bench/a.nc"; }
    std::string DocumentTitle() const override { return "a.nc"; }
    bool IsModified() const override { return false; }
    bool SaveDocument() override { return true; }
    CNcReadInfo& Machine() override { return machine_; }
    CToolData* Conditions() override { return nullptr; }
    const NcAppContext* AppContext() const override { return nullptr; }
    platform::UserPrompt& Prompt() override { return prompt_; }
    int AppMachineType() const override { return 0; }
    int TraceActive() const override { return 0; }
    std::filesystem::path ConfigFolder() const override { return {}; }
    std::filesystem::path SystemIniPath() const override { return {}; }
    ConvG08Params& G08Params() override { return g08_; }
    SmoothParams& Smoothing() override { return smooth_; }

private:
    std::vector<std::string> lines_;
    CNcReadInfo machine_ = LaserMachine();
    platform::ScriptedPrompt prompt_;
    ConvG08Params g08_;
    SmoothParams smooth_;
};

class Frame : public NcTraceHost {
public:
    int traceActive = 0, runMode = 1, stepPending = 0, posts = 0;
    int& TraceActive() override { return traceActive; }
    int& RunMode() override { return runMode; }
    int& StepPending() override { return stepPending; }
    int TraceTime() const override { return 0; }
    void PostNextStep() override { ++posts; }
    void EndGetSubProgMode() override {}
    void CloseAxisRotateDlg() override {}
    void UpdateToolBarStates() override {}
    void EnableSwitchButtons(int) override {}
    void FocusActiveElemView() override {}
    void CommitTraceStepInViews() override {}
    void BuildDangerZonesInViews(int) override {}
    void DrawTraceStepInViews(CDtbEngine*) override {}
    void MoveSheetInViews(const double[3]) override {}
    void ClearTraceInViews() override {}
    void FitAspectInViews() override {}
    int HideElemTipInViews() override { return 0; }
    void SetToolLayerInViews(CDtbEngine*, int) override {}
    void MoveTorchMarkInViews(int, const CxyzData*, int) override {}
    void SetSkipLogRouteInViews(CDtbEngine*) override {}
    CDtbEngine& SkipLogElements() override { return skipLog_; }
    void SetSkipLogStart(const CxyzData&) override {}
    void InvalidateFrame() override {}
    void ShowWarning(const std::string&) override {}
    void ShowTraceStatus(const CNcRead&) override {}

private:
    CDtbEngine skipLog_;
};

class Rows : public NcTraceRows {
public:
    explicit Rows(int count) : count_(count) {}
    int RowCount() const override { return count_; }
    int RowsPerPage() const override { return 30; }
    bool ReadRowParam(int row, uint32_t& param) const override {
        param = 0;
        return row >= 0 && row < count_;
    }
    bool WriteBreakpoint(int, int) override { return true; }
    std::vector<int> SelectedRows() const override { return {}; }
    void ClearSelection() override {}
    void SelectRow(int) override {}
    void SetTraceRow(int) override {}
    void EnsureVisible(int, bool) override {}
    void SetHeaderImage(int) override {}

private:
    int count_;
};

class EventPump : public NcTracePump {
public:
    void Begin(KeyHandler) override {}
    void End() override {}
    void Pause(int) override {}
    bool Pump() override { return true; }
};

// A run at the High speed to the end of the program: the first step and every posted one.
double TraceSeconds(const std::vector<std::string>& lines) {
    Document document(lines);
    Frame frame;
    Rows rows(static_cast<int>(lines.size()));
    EventPump pump;
    NcTextViewSettings settings;
    NcTraceEngine engine(document, frame, rows, pump, settings);
    return bench::Seconds([&] {
        frame.posts = 1;
        while (frame.posts > 0) {
            --frame.posts;
            frame.stepPending = 1;
            if (engine.TraceStep() == 1) break;
        }
    });
}

void BM_ConvertHoles(benchmark::State& state) {
    bench::TimeGrowth(state, [](int n) { return ConvertSeconds(Holes(n)); });
}
void BM_ConvertPlain(benchmark::State& state) {
    bench::TimeGrowth(state, [](int n) { return ConvertSeconds(LaserLines(n)); });
}
void BM_CheckNcWLines(benchmark::State& state) {
    bench::TimeGrowth(state, [](int n) { return CheckSeconds(WLines(n)); });
}
void BM_CheckNcPlain(benchmark::State& state) {
    bench::TimeGrowth(state, [](int n) { return CheckSeconds(LaserLines(n)); });
}
void BM_TraceWLines(benchmark::State& state) {
    bench::TimeGrowth(state, [](int n) { return TraceSeconds(WLines(n)); });
}
void BM_TracePlain(benchmark::State& state) {
    bench::TimeGrowth(state, [](int n) { return TraceSeconds(LaserLines(n)); });
}

void Sizes(benchmark::internal::Benchmark* b) {
    bench::ProcessRuns(b->Arg(kLines)->ArgNames({"lines"}));
}
BENCHMARK(BM_ConvertHoles)->Apply(Sizes);
BENCHMARK(BM_ConvertPlain)->Apply(Sizes);
BENCHMARK(BM_CheckNcWLines)->Apply(Sizes);
BENCHMARK(BM_CheckNcPlain)->Apply(Sizes);
BENCHMARK(BM_TraceWLines)->Apply(Sizes);
BENCHMARK(BM_TracePlain)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::KeepHeapBetweenRuns();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
