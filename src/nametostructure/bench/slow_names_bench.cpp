// Benchmark of the names the fuzzer once found slow: each saved input of the
// name target (src/nametostructure/fuzz/regressions/nametostructure_fuzzer)
// converted against the fuzzer's fixed lexicon in both report modes, as the
// target does; inputs named on the command line are timed instead.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "core/kvCore.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/fuzz/FixtureLexicon.h"
#include "perception/kvPerceptionInstall.h"

namespace {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The name target's own reading: an input whose first byte is even is a
// name. The median of a few rounds, so that a busy machine shows less.
void TimeInput(nomConverter& converter, const std::filesystem::path& path) {
    const std::string bytes = ReadBytes(path);
    if (bytes.empty() || (static_cast<unsigned char>(bytes[0]) & 1) != 0) return;
    const std::string name = bytes.substr(1);
    std::vector<double> rounds;
    for (int round = 0; round < 5; ++round)
        rounds.push_back(Bench_Millis([&] {
            for (bool verbose : {false, true}) {
                std::string message;
                converter.ConvertName(name, message, true, verbose, true);
            }
        }));
    std::sort(rounds.begin(), rounds.end());
    const double ms = rounds[rounds.size() / 2];
    Bench_Line("slow fuzz name " + path.filename().string() + " (bytes)", static_cast<long long>(name.size()), ms);
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    kvCore_Init();
    nomConverter converter;
    const std::vector<uint8_t> lexicon = fixture::Bytes();
    if (!converter.LoadLexiconData(lexicon.data(), lexicon.size())) return 1;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
        inputs.emplace_back(argv[i]);
    if (inputs.empty())
        for (const auto& entry : std::filesystem::directory_iterator(
                 SKELVANE_SOURCE_DIR "/src/nametostructure/fuzz/regressions/nametostructure_fuzzer"))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    for (const auto& path : inputs)
        TimeInput(converter, path);
    return 0;
}
