// Style runs between the text object and the styled text engine: colour indices of the
// document's palette against the engine's colours, and the engine's line metrics of each run.
#include <cmath>
#include <vector>

#include "document/Document.h"
#include "core/kvRound.h"
#include "document/SVDrawing.h"
#include "framework/ColorTable.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "text/SVText.h"
#include "text/SVTextLayout.h"

namespace {

// The palette of a port that shows colours (deeper than 1 bit), or none.
VwPalette* ColourPalette(VwPort* port) { return port && port->GetDepth() > 1 ? port->palette : nullptr; }

} // namespace

// The text's runs hold only a start, so each end comes from the next run and is inclusive: starts
// 0, 5 and 9 give 0 to 4, 5 to 8, and 9 to 0x7FFFFFFF, the last run being open-ended. Without a
// palette the engine colour keeps its default.
std::vector<EditorStyleRun> Text_EditorRunsFromText(SVDrawing* drawing, const std::vector<TextStyleRun>& runs) {
    std::vector<EditorStyleRun> out;
    VwPalette* palette = drawing ? ColourPalette(drawing->Port()) : nullptr;
    const double scale = drawing && drawing->View() ? drawing->View()->scale : 0.0;
    for (size_t i = 0; i < runs.size(); ++i) {
        EditorStyleRun run;
        run.start = runs[i].start;
        run.end = i + 1 < runs.size() ? runs[i + 1].start - 1 : 0x7FFFFFFF;
        run.font = runs[i].font, run.face = runs[i].face, run.size = runs[i].size;
        if (palette) Palette_GetEntry(palette, runs[i].color, run.color);
        double height = 0.0, ascent = 0.0;
        if (Text_Measurer()) {
            TextLayoutInput in;
            in.measurer = Text_Measurer();
            in.twipsPerPixel = App_TwipsPerPixel();
            Text_RunMetrics(in, runs[i], height, ascent);
        }
        // The metrics are in document units and the engine wants whole pixels, hence the division
        // by the view's scale. A missing view leaves scale at 0, and the height and ascent are
        // then rounded undivided.
        run.lineHeight = kvRound(scale != 0 ? height / scale : height);
        run.ascent = kvRound(scale != 0 ? ascent / scale : ascent);
        out.push_back(run);
    }
    return out;
}

// The way back from Text_EditorRunsFromText: run ends and line metrics are dropped, and a size of
// 0 is replaced by the document's caption size.
std::vector<TextStyleRun> Text_RunsFromEditor(Document* document, const std::vector<EditorStyleRun>& runs) {
    std::vector<TextStyleRun> out;
    VwPalette* palette = document ? ColourPalette(document->Port()) : nullptr;
    const int32_t colours = palette ? Palette_GetCount(palette) : 0;
    for (const EditorStyleRun& run : runs) {
        TextStyleRun text;
        text.start = static_cast<int16_t>(run.start);
        text.font = run.font, text.face = run.face;
        text.size = run.size != 0 ? run.size : (document ? document->Setting(SVSettingId::CaptionSize).doubleValue : 0.0);
        // Index 3 is the first one searched and also the result when no entry equals the engine's
        // colour. Of duplicate entries the lowest index wins.
        text.color = 3;
        if (colours >= 4)
            for (int32_t index = 3; index < colours; ++index) {
                RGBColor entry;
                if (Palette_GetEntry(palette, index, entry) == run.color) {
                    text.color = static_cast<int16_t>(index);
                    break;
                }
            }
        // A run starting where the previous one starts replaces it, so starts 0, 4, 4 leave two
        // runs and the later style holds at 4.
        if (!out.empty() && text.start <= out.back().start)
            out.back() = text;
        else
            out.push_back(text);
    }
    return out;
}
