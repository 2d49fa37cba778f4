// Benchmark of the word matcher and the parser: names of growing length cut
// into words against a lexicon of many entries that share long prefixes (the
// matcher's worst case), and the fixture lexicon's load time.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/kvCore.h"
#include "nametostructure/LexiconFormat.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/fuzz/FixtureLexicon.h"

namespace {

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main() {
    kvCore_Init();
    // Entries "chlor", "chlora", ..., sharing prefixes, plus the fixture.
    nomLexiconWriter writer;
    for (const nomToken& word : fixture::Words()) writer.AddEntry(word);
    std::string stem = "chlor";
    for (int i = 0; i < 3000; ++i) {
        std::string name = stem + static_cast<char>('a' + i % 26) + std::to_string(i);
        writer.AddEntry(fixture::Word(name, kTypeRoot, kSubUnknown, 1, {6}));
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!writer.Write(bytes, error)) return 1;

    nomConverter converter;
    auto start = std::chrono::steady_clock::now();
    const int loads = 20;
    for (int i = 0; i < loads; ++i) converter.LoadLexiconData(bytes.data(), bytes.size());
    std::printf("load of %zu bytes (%zu entries): %.3f ms\n", bytes.size(), converter.Words().size(),
                Milliseconds(start) / loads);

    for (int repeat : {10, 100, 1000}) {
        std::string name;
        for (int i = 0; i < repeat; ++i) name += i % 2 ? "chloro" : "chlorx";
        name += "benzene";
        start = std::chrono::steady_clock::now();
        nomTree tree = converter.TokeniseSegment(name);
        std::printf("tokenise %zu bytes: %d words, %.3f ms\n", name.size(), tree.Size(), Milliseconds(start));
    }
    for (int depth : {5, 20, 40}) {
        std::string name = std::string(depth, '(') + "chloro" + std::string(depth, ')') + "benzene";
        start = std::chrono::steady_clock::now();
        std::string message;
        converter.ConvertName(name, message, false, true, true);
        std::printf("parse %d nested brackets: %.3f ms (%s)\n", depth, Milliseconds(start), message.c_str());
    }
    return 0;
}
