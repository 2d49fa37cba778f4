// Wall-clock timing of one call, for the interchange benchmarks.
#pragma once

#include <chrono>

template <typename F>
double Seconds(F&& call)
{
    auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
