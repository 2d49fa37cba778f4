// The one line a benchmark case prints, as tools/bench reads it:
// "case  n  time  unit", where n counts what the case worked on (atoms,
// molecules, bytes) and time is the wall time of the whole case.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

inline void Bench_Line(const std::string& name, long long n, double milliseconds)
{
    std::printf("%-44s %10lld %12.3f ms\n", name.c_str(), n, milliseconds);
    std::fflush(stdout);
}

// Wall time of one call in milliseconds.
template <typename F>
double Bench_Millis(F&& call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
