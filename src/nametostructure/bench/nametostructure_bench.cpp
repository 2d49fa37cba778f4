// Benchmark of the lexicon load, the word matcher and the parser: a lexicon
// of many entries sharing long prefixes (the matcher's worst case), names of
// growing length cut into words, and growing bracket nesting.
#include <string>
#include <vector>

#include "BenchReport.h"
#include "core/kvCore.h"
#include "nametostructure/LexiconFormat.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/fuzz/FixtureLexicon.h"

int main() {
    kvCore_Init();
    nomLexiconWriter writer;
    for (const nomToken& word : fixture::Words()) writer.AddEntry(word);
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "chlor" + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i);
        writer.AddEntry(fixture::Word(name, kTypeRoot, kSubUnknown, 1, {6, 6}));
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!writer.Write(bytes, error)) return 1;

    nomConverter converter;
    const int loads = 20;
    const double load = Bench_Millis([&] {
        for (int i = 0; i < loads; ++i) converter.LoadLexiconData(bytes.data(), bytes.size());
    });
    Bench_Line("lexicon load (entries)", static_cast<long long>(converter.Words().size()), load / loads);

    for (int repeat : {10, 100, 1000}) {
        std::string name;
        for (int i = 0; i < repeat; ++i) name += i % 2 ? "chloro" : "chlorx";
        name += "benzene";
        const double ms = Bench_Millis([&] { converter.TokeniseSegment(name); });
        Bench_Line("tokenise look-alike words (bytes)", static_cast<long long>(name.size()), ms);
    }
    for (int depth : {5, 20, 40}) {
        const std::string name = std::string(depth, '(') + "chloro" + std::string(depth, ')') + "benzene";
        std::string message;
        const double ms = Bench_Millis([&] { converter.ConvertName(name, message, false, true, true); });
        Bench_Line("convert nested brackets (depth)", depth, ms);
    }
    for (int length : {100, 1000, 4000}) {
        std::string name = "benzene";
        while (static_cast<int>(name.size()) < length) name += ", 2-chloro";
        const double ms = Bench_Millis([&] { converter.ConvertName(name, error, false, true, true); });
        Bench_Line("convert inverted name (bytes)", static_cast<long long>(name.size()), ms);
    }
    return 0;
}
