// The name lists of the tests as the name-to-structure benchmarks read them, and the timing of
// converting a list with layout. Not part of the program.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "nametostructure/NameConverter.h"

// The first column of a list under src/nametostructure/tests/data ("#" lines left out).
inline std::vector<std::string> Bench_ListNames(const std::string& list) {
    std::vector<std::string> names;
    std::ifstream in(std::string(SKELVANE_SOURCE_DIR "/src/nametostructure/tests/data/") + list);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') names.push_back(line.substr(0, line.find('\t')));
    return names;
}

// Milliseconds a round of converting every name with layout; failed counts the names refused.
inline double Bench_ConvertAll(nomConverter& converter, const std::vector<std::string>& names, int rounds,
                               int& failed) {
    failed = 0;
    return Bench_Millis([&] {
        for (int r = 0; r < rounds; ++r)
            for (const std::string& name : names) {
                std::string message;
                failed += !converter.ConvertName(name, message, true, false, true);
            }
    }) / rounds;
}
