// Benchmark of the lexicon load, the word matcher and the parser: a lexicon
// of many entries sharing long prefixes (the matcher's worst case), names of
// growing length cut into words, and growing bracket nesting; the shipped
// lexicon's load and the conversion of its whole-molecule names.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "NameListBench.h"
#include "core/kvCore.h"
#include "nametostructure/LexiconFormat.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/fuzz/FixtureLexicon.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// Load time of the shipped lexicon and the spread of conversion times over
// its whole-molecule names (also written for the peer's run).
int SeedLexicon() {
    // Returns 1 if the lexicon does not load or the list gives no names. Names that fail to
    // convert are only counted, and do not change the result.
    nomConverter converter;
    const int loads = 20;
    const double load = Bench_Millis([&] {
        for (int i = 0; i < loads; ++i)
            converter.LoadLexicon(SKELVANE_NTS_LEXICON);
    });
    // Tested once, after all the loads; the entry count and the conversions below need a loaded
    // lexicon.
    if (!converter.IsLoaded()) return 1;
    Bench_Line("seed lexicon load (entries)", static_cast<long long>(converter.Words().size()), load / loads);
    const std::vector<std::string> names = Bench_ListNames("lexicon_opsin.txt");
    std::vector<double> times;
    int failed = 0;
    for (const std::string& name : names) {
        std::string message;
        // Each name is timed by itself, so that a spread can be given and not just a total. A
        // refused name adds one to failed, and its time still enters the percentiles.
        times.push_back(
            Bench_Millis([&] { failed += !converter.ConvertName(name, message, true, false, true); }));
    }
    // With no times, max_element would return end() and the index below would lie outside names.
    if (times.empty()) return 1;
    // Must come before the sort: until then times[i] belongs to names[i], and the index found here
    // picks the name to print.
    const size_t slowest = size_t(std::max_element(times.begin(), times.end()) - times.begin());
    std::fprintf(stderr, "slowest corpus name: %s (%.3f ms)\n", names[slowest].c_str(), times[slowest]);
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) {
        // Takes the sorted entry at the rounded-down rank without interpolating. With 10 times, q
        // = 0.95 gives 0.95 * 9 = 8.55 and so entry 8, the second largest; q = 1 would give the
        // last.
        return times[static_cast<size_t>(q * static_cast<double>(times.size() - 1))];
    };
    const long long n = static_cast<long long>(times.size());
    Bench_Line("convert seed names p50 (names)", n, at(0.5));
    Bench_Line("convert seed names p95 (names)", n, at(0.95));
    Bench_Line("convert seed names max (names)", n, times.back());
    std::fprintf(stderr, "%d of %lld seed names failed\n", failed, n);
    if (const char* work = std::getenv("SKELVANE_BENCH_WORK")) {
        std::ofstream out(std::string(work) + "/nametostructure_names.txt");
        for (const std::string& name : names)
            out << name << "\n";
    }
    return 0;
}

// The functional-class, salt, imide, glycol, multiplied-parent and acid
// names of the class-name reference table, converted one after the other
// with layout (also written for the peer's run).
int ClassNames() {
    // Returns 1 only when the lexicon does not load; refused names are counted and reported.
    nomConverter converter;
    if (!converter.LoadLexicon(SKELVANE_NTS_LEXICON)) return 1;
    const std::vector<std::string> names = Bench_ListNames("class_names_opsin.txt");
    int failed = 0;
    // One round over the list, so the figure is the total for all names, not a mean for each.
    const double ms = Bench_ConvertAll(converter, names, 1, failed);
    Bench_Line("convert class names, all (names)", static_cast<long long>(names.size()), ms);
    std::fprintf(stderr, "%d of %zu class names failed\n", failed, names.size());
    if (const char* work = std::getenv("SKELVANE_BENCH_WORK")) {
        std::ofstream out(std::string(work) + "/nametostructure_class_names.txt");
        for (const std::string& name : names)
            out << name << "\n";
    }
    return 0;
}

// The names of the reference corpus (its second column), each converted with
// layout and timed on its own; the spread and the list for the peer's run.
int CorpusNames() {
    // Works as SeedLexicon does, but takes its names from another column and also keeps the time
    // of each name for the peer's run.
    nomConverter converter;
    if (!converter.LoadLexicon(SKELVANE_NTS_LEXICON)) return 1;
    std::vector<std::string> names;
    std::ifstream in(SKELVANE_SOURCE_DIR "/src/nametostructure/tests/data/corpus_names.txt");
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        // A line without a tab has no second column and is left out, as are empty lines and those
        // starting with "#".
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        // For "a<tab>b<tab>c" the first tab is at 1 and the next at 3, so one character from
        // position 2 is taken: "b". If no second tab follows, the length becomes very large and
        // substr stops at the end of the line.
        names.push_back(line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
    }
    std::vector<double> times;
    int failed = 0;
    for (const std::string& name : names) {
        std::string message;
        times.push_back(Bench_Millis([&] { failed += !converter.ConvertName(name, message, true, false, true); }));
    }
    if (times.empty()) return 1;
    const size_t slowest = size_t(std::max_element(times.begin(), times.end()) - times.begin());
    std::fprintf(stderr, "slowest corpus name: %s (%.3f ms)\n", names[slowest].c_str(), times[slowest]);
    // Copied before sorting, because the times file written below pairs each name with its own
    // time by index.
    const std::vector<double> unsorted = times;
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) { return times[static_cast<size_t>(q * static_cast<double>(times.size() - 1))]; };
    const long long n = static_cast<long long>(times.size());
    Bench_Line("convert corpus names p50 (names)", n, at(0.5));
    Bench_Line("convert corpus names p95 (names)", n, at(0.95));
    Bench_Line("convert corpus names max (names)", n, times.back());
    std::fprintf(stderr, "%d of %lld corpus names without a structure\n", failed, n);
    if (const char* work = std::getenv("SKELVANE_BENCH_WORK")) {
        std::ofstream out(std::string(work) + "/nametostructure_corpus_names.txt");
        // Both files keep the order of the corpus, so line i of one matches line i of the other.
        std::ofstream each(std::string(work) + "/nametostructure_corpus_times.txt");
        for (size_t i = 0; i < names.size(); ++i) {
            out << names[i] << "\n";
            each << names[i] << "\t" << unsorted[i] << "\n";
        }
    }
    return 0;
}

} // namespace

// The cases on a lexicon built in memory run first, then the three lists on the shipped one. The
// exit status is 1 when the lexicon cannot be written or loaded, or when the seed or corpus list
// is empty.
int main() {
    kvPerception_Install();
    kvCore_Init();
    nomLexiconWriter writer;
    for (const nomToken& word : fixture::Words())
        writer.AddEntry(word);
    for (int i = 0; i < 3000; ++i) {
        // The letter runs through the alphabet and the number keeps every name distinct: i = 0
        // gives "chlora0", i = 27 gives "chlorb27". All 3000 share "chlor", and about 115 share
        // each sixth letter.
        const std::string name =
            "chlor" + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i);
        writer.AddEntry(fixture::Word(name, kTypeRoot, kSubUnknown, 1, {6, 6}));
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!writer.Write(bytes, error)) return 1;

    // This converter also serves the tokenising, bracket and inverted-name cases below, so these
    // run on the built lexicon and not on the shipped one.
    nomConverter converter;
    const int loads = 20;
    const double load = Bench_Millis([&] {
        for (int i = 0; i < loads; ++i)
            converter.LoadLexiconData(bytes.data(), bytes.size());
    });
    Bench_Line("lexicon load (entries)", static_cast<long long>(converter.Words().size()), load / loads);

    for (int repeat : {10, 100, 1000}) {
        std::string name;
        // Even turns add "chlorx", odd ones "chloro". Added entries such as "chlorx23" agree with
        // the text for six letters and part from it only at the digit. Ten repeats and "benzene"
        // make 67 bytes.
        for (int i = 0; i < repeat; ++i)
            name += i % 2 ? "chloro" : "chlorx";
        name += "benzene";
        const double ms = Bench_Millis([&] { converter.TokeniseSegment(name); });
        Bench_Line("tokenise look-alike words (bytes)", static_cast<long long>(name.size()), ms);
    }
    for (int depth : {5, 20, 40}) {
        // Depth 5 gives "(((((chloro)))))benzene": only the nesting grows, while the words stay
        // the same.
        const std::string name = std::string(depth, '(') + "chloro" + std::string(depth, ')') + "benzene";
        std::string message;
        const double ms = Bench_Millis([&] { converter.ConvertName(name, message, false, true, true); });
        Bench_Line("convert nested brackets (depth)", depth, ms);
    }
    for (int length : {100, 1000, 4000}) {
        std::string name = "benzene";
        // Each turn adds 10 bytes to the 7 of "benzene", so the name ends at or just past the
        // target: 107 bytes for 100, 4007 for 4000. The size reported is the real one.
        while (static_cast<int>(name.size()) < length)
            name += ", 2-chloro";
        const double ms = Bench_Millis([&] { converter.ConvertName(name, error, false, true, true); });
        Bench_Line("convert inverted name (bytes)", static_cast<long long>(name.size()), ms);
    }
    // The first part to return nonzero ends the run with that status, and the later lists are not
    // timed.
    if (const int failed = SeedLexicon()) return failed;
    if (const int failed = CorpusNames()) return failed;
    return ClassNames();
}
