// What the benchmarks share: heap figures, programs run as processes of their own (a fresh
// heap, as the user gets it), the generated laser program and LinuxCNC's rs274 as the peer.
#pragma once

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/db/DtbPool.h"

namespace bench {

inline double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
inline double Max(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

// Min and max beside the mean, median and spread of the repetitions.
inline benchmark::internal::Benchmark* WithMinMax(benchmark::internal::Benchmark* b) {
    return b->ComputeStatistics("min", Min)->ComputeStatistics("max", Max);
}

// A benchmark timed by hand (every run a process of its own, or timed in the benchmark as
// TimeGrowth does): one run per repetition, five repetitions, milliseconds.
inline benchmark::internal::Benchmark* ProcessRuns(benchmark::internal::Benchmark* b) {
    return WithMinMax(
        b->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond));
}

// Bytes the allocator has handed out, blocks taken straight from the system included.
inline size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Bytes in use by the program's objects: the heap's, and the element pool's (its blocks lie
// apart from the heap) counted by what they hand out (a pool keeps its blocks for the next
// build).
inline size_t BytesInUse() {
    return HeapInUse() + GetDtbPoolUsage().inUse;
}

struct ProcessRun {
    double seconds = 0;  // wall time from start to exit
    double peakMiB = 0;  // the process's peak resident memory
    int exitCode = -1;   // -1 when it did not exit normally
    std::string output;  // what it wrote to its standard output
};

// Runs argv as a process of its own with extra environment entries ("NAME=value"), its
// standard error discarded, and waits for it.
inline ProcessRun RunProcess(const std::vector<std::string>& argv,
                             const std::vector<std::string>& env = {}) {
    ProcessRun r;
    int out[2];
    if (pipe(out) != 0) return r;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), 2);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) r.output.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    struct rusage usage {};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        r.peakMiB = usage.ru_maxrss / 1024.0;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return r;
}

// The folder of this benchmark program (the other programs of the build lie beside it).
inline std::filesystem::path ProgramFolder() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

// LinuxCNC's interpreter, or empty when it is not installed (scripts/bench.sh installs it).
inline std::string Rs274() {
    for (const char* p : {"/usr/bin/rs274", "/usr/local/bin/rs274"})
        if (access(p, X_OK) == 0) return p;
    return {};
}

// The generated laser program of /work/shared/bench/gen_laser.py: a grid of parts, each a
// circular hole by two G02 halves and an outline of four lines with G03 corners, 12 blocks a
// part. For rs274 "G21 F1000" comes first and M2 ends it instead of M30.
inline std::string LaserProgram(int parts, bool forRs274) {
    std::string s;
    s.reserve(size_t(parts) * 300 + 32);
    if (forRs274) s += "G21 F1000\n";
    s += "G90\n";
    char line[128];
    auto add = [&](const char* fmt, double a, double b, const char* tail = "") {
        std::snprintf(line, sizeof line, fmt, a, b, tail);
        s += line;
    };
    for (int k = 0; k < parts; ++k) {
        const double x0 = (k % 100) * 60.0, y0 = (k / 100) * 60.0;
        add("G00X%.3fY%.3f%s\n", x0 + 33, y0 + 25);
        add("G02X%.3fY%.3f%s\n", x0 + 17, y0 + 25, "I-8.J0.");
        add("G02X%.3fY%.3f%s\n", x0 + 33, y0 + 25, "I8.J0.");
        add("G00X%.3fY%.3f%s\n", x0 + 5, y0);
        add("G01X%.3fY%.3f%s\n", x0 + 45, y0);
        add("G03X%.3fY%.3f%s\n", x0 + 50, y0 + 5, "I0.J5.");
        add("G01X%.3fY%.3f%s\n", x0 + 50, y0 + 45);
        add("G03X%.3fY%.3f%s\n", x0 + 45, y0 + 50, "I-5.J0.");
        add("G01X%.3fY%.3f%s\n", x0 + 5, y0 + 50);
        add("G03X%.3fY%.3f%s\n", x0, y0 + 45, "I0.J-5.");
        add("G01X%.3fY%.3f%s\n", x0, y0 + 5);
        add("G03X%.3fY%.3f%s\n", x0 + 5, y0, "I5.J0.");
    }
    s += forRs274 ? "M2\n" : "M30\n";
    return s;
}

// The seconds fn takes.
template <class Fn>
double Seconds(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// How the time of a run grows with its input: run(size) makes its input outside its timing and
// returns the seconds of the run alone; each repetition runs size n (the benchmark's argument)
// and 2n and reports both and their ratio (growth: 2 for a linear cost, 4 for a square one). The
// time of the benchmark is the one at 2n.
template <class Run>
void TimeGrowth(benchmark::State& state, Run run) {
    const int n = static_cast<int>(state.range(0));
    double small = 0, large = 0;
    for (auto _ : state) {
        small = run(n);
        large = run(2 * n);
        state.SetIterationTime(large);
    }
    state.counters["n_ms"] = small * 1e3;
    state.counters["2n_ms"] = large * 1e3;
    state.counters["growth"] = small > 0 ? large / small : 0.0;
}

// The generated laser program (LaserProgram) of about the given number of lines, one string a
// line, as a document holds it.
inline std::vector<std::string> LaserProgramLines(int lines) {
    const std::string text = LaserProgram(lines / 12, false);
    std::vector<std::string> v;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        v.push_back(text.substr(start, nl - start));
    return v;
}

// An .MPF main program "PROG.MPF" in folder that calls PROG<i> for i in [1, count], each with a
// move before it, and each sub-program file PROG<i>.spf (two moves and M99). Its path.
inline std::filesystem::path WriteMpfProgram(const std::filesystem::path& folder, int count) {
    const std::filesystem::path mainFile = folder / "PROG.MPF";
    std::ofstream main(mainFile, std::ios::binary);
    main << "O0001\r\n";
    for (int i = 1; i <= count; ++i) {
        main << "G00X" << i % 1000 << ".Y" << i % 700 << ".\r\nPROG" << i << "\r\n";
        std::ofstream(folder / ("PROG" + std::to_string(i) + ".spf"), std::ios::binary)
            << "G01X" << i % 90 << ".\r\nG01Y" << i % 70 << ".\r\nM99\r\n";
    }
    main << "M30\r\n";
    return mainFile;
}

// The program keeps its heap between operations: freed memory is not handed back to the
// system after every run (the first touch of fresh pages would otherwise be timed, more or
// less of it from run to run).
inline void KeepHeapBetweenRuns() {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
}

// A folder of its own under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        char name[] = "/tmp/morvalen-bench-XXXXXX";
        if (mkdtemp(name)) path_ = name;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path p = path_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

private:
    std::filesystem::path path_;
};

}  // namespace bench
