/*
 * Turns a style scrap, which stores only where each style begins, into engine runs with explicit
 * ends.
 */
#include "text/portable/EditorStyleRun.h"

std::vector<EditorStyleRun> Text_EditorRunsFromScrap(const std::vector<TextStyleScrapElement>& scrap) {
    std::vector<EditorStyleRun> runs;
    for (size_t i = 0; i < scrap.size(); ++i) {
        const TextStyleScrapElement& e = scrap[i];
        EditorStyleRun run;
        run.start = e.start;
        // The end is inclusive: starts 0 and 5 give the ends 4 and 0x7FFFFFFF.
        run.end = i + 1 < scrap.size() ? scrap[i + 1].start - 1 : 0x7FFFFFFF;
        run.lineHeight = e.lineHeight, run.ascent = e.ascent;
        run.font = e.font, run.face = e.face;
        run.size = e.size;
        run.color = e.color;
        runs.push_back(run);
    }
    return runs;
}
