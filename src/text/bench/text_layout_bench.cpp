// Times the layout steps of long captions: classes, advances (with and without a warm width
// cache) and automatic line breaking, whose cost grows with the length of the text.
// Usage: text_layout_bench [characters, default 30000]
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "text/portable/TextLayoutCore.h"
#include "text/portable/TextStyleMaps.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// Gives the same answer for every string of one length and size, so the results do not depend on
// installed fonts. At size 150 a character is 10 units wide.
class FixedMeasurer : public TextMeasurer {
public:
    double StringWidth(const TextFontKey& key, const char*, int32_t length) override { return length * key.size / 15; }
    TextFontMetrics Metrics(const TextFontKey& key) override {
        return TextFontMetrics{0.8 * key.size, 0.2 * key.size, 0.7 * key.size};
    }
    bool GlyphExtents(const TextFontKey& key, const char*, int32_t, double& top, double& bottom) override {
        top = 0.7 * key.size, bottom = -0.2 * key.size;
        return true;
    }
};

std::string Caption(int characters) {
    const std::string words = "The reaction of CH3COOH with NH3 gives CH3COO- NH4+ in 95% yield. ";
    std::string text;
    while (static_cast<int>(text.size()) < characters) text += words;
    text.resize(static_cast<size_t>(characters));
    return text;
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    const int characters = std::min(argc > 1 ? std::atoi(argv[1]) : 30000, 32767);
    const std::string text = Caption(characters);
    std::vector<TextStyleRun> runs;
    for (int16_t start = 0; start < characters; start += 500) {
        TextStyleRun run;
        run.start = start, run.font = 4, run.size = 150;
        // Runs of 500 characters alternate between plain and formula: 0 to 499 plain, 500 to 999
        // formula, and so on. Both the formula rules and the run changes are thus exercised along
        // the whole text.
        run.face = (start / 500) % 2 ? TextFace::Formula : 0;
        runs.push_back(run);
    }
    FixedMeasurer measurer;
    TextWidthCache cache;
    std::vector<uint8_t> classes;
    TextLayoutInput in;
    // The input holds addresses, not copies. The classes are still empty here; the classify step
    // fills the same vector, so it must run before the advances are measured.
    in.characters = &text, in.runs = &runs, in.classes = &classes, in.measurer = &measurer, in.cache = &cache;
    Bench_Line("classify formula characters", characters,
               Bench_Millis([&] { classes = Text_ClassifyCharacters(text, runs, '.'); }));
    std::vector<double> advances;
    Bench_Line("advances, cold width cache", characters, Bench_Millis([&] { advances = Text_MeasureAdvances(in); }));
    // Must follow the cold pass, which is what filled the cache; the input is otherwise unchanged.
    Bench_Line("advances, warm width cache", characters, Bench_Millis([&] { advances = Text_MeasureAdvances(in); }));
    // Declared outside the timed call because the metrics step works on the lines found here. At
    // 10 units a character, 3000 units hold 300 characters of size 150.
    TextLines lines;
    Bench_Line("break lines 3000 units wide", characters,
               Bench_Millis([&] { lines = Text_BreakLines(in, advances, 3000, 0); }));
    Bench_Line("line metrics, own ink heights", static_cast<long long>(lines.ends.size()),
               Bench_Millis([&] { Text_ComputeLineMetrics(in, lines, 0); }));
    // A text that yields no line at all makes the run fail.
    return lines.ends.empty() ? 1 : 0;
}
