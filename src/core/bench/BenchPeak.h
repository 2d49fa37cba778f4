// Time and peak memory of one benchmark case, run in a child process of its
// own (Linux): the child builds its input, resets its peak resident size
// (/proc/self/clear_refs), runs the case and reports the wall time and how far
// its resident size rose above what it held before the case. Each case thus
// starts from a fresh heap, and the input's own memory is not counted.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "BenchReport.h"

struct Bench_Result {
    bool ok = false;
    double milliseconds = 0;
    double peakMB = 0;  // resident memory above the start of the case
};

// The value in kB of one line of /proc/self/status ("VmRSS", "VmHWM").
inline long Bench_StatusKB(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0) return std::stol(line.substr(prefix.size()));
    return 0;
}

// prepare() returns the input; run(input) is the case, false when it failed.
template <typename Prepare, typename Run>
Bench_Result Bench_InChild(Prepare&& prepare, Run&& run)
{
    int channel[2];
    Bench_Result result;
    if (pipe(channel) != 0) return result;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        auto input = prepare();
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        const long before = Bench_StatusKB("VmRSS");
        bool ok = false;
        Bench_Result r;
        r.milliseconds = Bench_Millis([&] { ok = run(input); });
        r.peakMB = double(Bench_StatusKB("VmHWM") - before) / 1024.0;
        r.ok = ok;
        if (write(channel[1], &r, sizeof r) != ssize_t(sizeof r)) _exit(2);
        _exit(0);
    }
    close(channel[1]);
    if (child < 0 || read(channel[0], &result, sizeof result) != ssize_t(sizeof result)) result = Bench_Result{};
    close(channel[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return result;
}

// The case's line for tools/bench, then its peak memory on a line of its own.
inline void Bench_LineWithPeak(const std::string& name, long long n, const Bench_Result& r)
{
    Bench_Line(name + (r.ok ? "" : " (failed)"), n, r.milliseconds);
    std::printf("    peak %.1f MB\n", r.peakMB);
    std::fflush(stdout);
}
