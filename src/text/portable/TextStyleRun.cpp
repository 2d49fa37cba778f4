/*
 * Keeps a text's runs in start order while styles are added, finds the run at a position and thins
 * line starts, all by linear passes over the vector. The list functions rely on sorted input: the
 * lookup takes the last run that starts early enough, and the thinning compares neighbours only.
 */
#include "text/portable/TextStyleRun.h"

#include <algorithm>

namespace {

bool SameStyle(const TextStyleRun& a, const TextStyleRun& b, uint8_t mask) {
    return (a.face & mask) == (b.face & mask) && a.font == b.font && a.size == b.size;
}

} // namespace

bool operator==(const TextStyleRun& a, const TextStyleRun& b) {
    return a.start == b.start && a.font == b.font && a.size == b.size && a.face == b.face &&
           a.color == b.color;
}

void Runs_ApplyStyle(std::vector<TextStyleRun>& runs, const TextStyleRun& run, uint8_t mask) {
    if (runs.empty()) {
        runs.push_back(run);
        return;
    }
    auto p = std::find_if(runs.begin(), runs.end(),
                          [&run](const TextStyleRun& r) { return r.start >= run.start; });
    if (p != runs.end() && p - runs.begin() >= 2 && SameStyle(*(p - 1), run, mask)) return;
    if (p != runs.end()) {
        if (SameStyle(*p, run, mask))
            p->start = run.start;
        else if (p->start == run.start)
            *p = run;
        else
            runs.insert(p, run);
        return;
    }
    const TextStyleRun& last = runs.back();
    if (last.font == run.font && last.size == run.size && last.face == run.face && last.color == run.color)
        return;
    runs.push_back(run);
}

size_t Runs_IndexAt(const std::vector<TextStyleRun>& runs, int32_t position) {
    size_t index = 0;
    // Index 0 is the default result, so the scan starts at 1; with starts 0, 5 and 9, position 7
    // gives index 1.
    for (size_t i = 1; i < runs.size(); ++i)
        if (runs[i].start <= position) index = i;
    return index;
}

void LineStarts_Normalize(std::vector<int16_t>& starts) {
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
}
