/*
 * Writes a text to a PostScript sink as positioned strings with underline strokes.
 * Text_WritePostScript sets the font flags, computes a fresh layout and emits the rotated origin;
 * TextLayout_WriteLines then moves from line to line and cuts each into segments of one style run
 * and one character class, which TextLayout_WriteSegmentPostScript emits. The layout must be
 * computed before its lines are written, since widths, metrics and classes are read from it. Moves
 * and strokes are rounded to pixels at the view's scale, and the sink's graphics state from the
 * start is restored at the end.
 */
#include "text/TextPostScript.h"

#include <algorithm>

#include "document/SVDrawing.h"

#include "drawing/portable/PostScriptSink.h"
#include "drawing/portable/ViewMath.h"
#include "framework/AppFrame.h"
#include "framework/FontManager.h"
#include "text/SVText.h"
#include "text/SVTextLayout.h"
#include "drawing/portable/TextSizes.h"
#include "text/portable/TextStyleMaps.h"

namespace {

// Bits of a run's face. The two script bits passed to a segment come from the character's class,
// not from the stored run.
constexpr uint8_t kFaceUnderline = 0x04;
constexpr uint8_t kFaceSubscript = 0x20;
constexpr uint8_t kFaceSuperscript = 0x40;

// Gives 0 for a text without a view, so a caller that divides by it has to test it first.
double ViewScale(const SVTextLayout& layout) {
    const SVViewTransform* view = layout.Text()->View();
    return view ? view->scale : 0.0;
}

// A distance in document units as pixels of the view.
int32_t Pixels(const SVTextLayout& layout, double distance) {
    return View_RoundToPixels(distance, ViewScale(layout));
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

constexpr int32_t kFractionalWidths = 2061;

// The font manager's measuring flags while a text is written: C follows the text's fractional
// widths setting, A and B are raised when TrueType is enabled; all three restored after.
class PostScriptFontFlags {
public:
    // The initialisers save all three flags before the body changes them. With TrueType disabled,
    // A and B stay as they were.
    explicit PostScriptFontFlags(const SVText* text) : a_(Font_GetFlagA()), b_(Font_GetFlagB()), c_(Font_GetFlagC()) {
        const uint8_t wanted = text->GetSetting(kFractionalWidths).intValue != 0 ? 1 : 0;
        if (wanted != c_) Font_SetFlagC(wanted);
        if (Font_IsTrueTypeEnabled()) {
            Font_SetFlagA(1);
            Font_SetFlagB(1);
        }
    }
    ~PostScriptFontFlags() {
        Font_SetFlagA(a_);
        Font_SetFlagB(b_);
        Font_SetFlagC(c_);
    }
    // A copy would put the saved flags back a second time, possibly over later changes.
    PostScriptFontFlags(const PostScriptFontFlags&) = delete;
    PostScriptFontFlags& operator=(const PostScriptFontFlags&) = delete;

private:
    uint8_t a_, b_, c_;
};

} // namespace

// Distances are in the units of the run's size: size 160 with descent 40 gives thickness 10,
// position 20 and bottom 25. The width sums the advances from first up to, but not including, end
// and stops where the advances run out. Without a measurer the result keeps its initial values.
TextUnderline Text_UnderlineGeometry(const SVTextLayout& layout, const TextStyleRun& run, int32_t first,
                                     int32_t end) {
    TextUnderline u;
    if (!Text_Measurer()) return u;
    const TextFontMetrics m = Text_Measurer()->Metrics(Text_RunFontKey(run));
    // The underline lies half the descent below the baseline, a sixteenth of the size thick.
    u.thickness = run.size / 16.0;
    u.position = m.descent / 2.0;
    u.bottom = u.position + u.thickness / 2.0;
    const auto& advances = layout.Advances();
    for (int32_t i = first; i < end && i < static_cast<int32_t>(advances.size()); ++i)
        u.width += advances[static_cast<size_t>(i)];
    return u;
}

void TextLayout_WriteSegmentPostScript(const SVTextLayout& layout, PostScriptSink* sink, const TextStyleRun& run,
                                       int32_t first, int32_t end, double extra) {
    sink->SelectFont(PostScriptRun{run.font, run.size, run.face, run.color});
    const std::string& characters = layout.Characters();
    int32_t last = end;
    // A closing carriage return is not part of the string, and using last further down keeps its
    // advance out of the underline too.
    if (last > first && characters[static_cast<size_t>(last - 1)] == '\r') --last;
    sink->EmitString(characters.substr(static_cast<size_t>(first), static_cast<size_t>(last - first)));
    if (extra == 0.0) {
        sink->EmitOperator(30);
    } else {
        const double scale = ViewScale(layout);
        // The extra space is brought to the view's scale and multiplied by 65536: 3 at scale 2
        // becomes 98304. A scale of 0 leaves it undivided.
        sink->EmitReal((scale > 0 ? extra / scale : extra) * 65536.0);
        sink->EmitOperator(37);
    }
    if (!(run.face & kFaceUnderline)) return;
    TextUnderline u = Text_UnderlineGeometry(layout, run, first, last);
    // The layout's advances and the geometry are for the full size, so a subscript or superscript
    // has its underline shrunk by the ratio of script size to run size. The size test avoids a
    // division by zero.
    if ((run.face & (kFaceSubscript | kFaceSuperscript)) && run.size > 0) {
        const double ratio = Text_ScriptSize(static_cast<int32_t>(run.size), App_TwipsPerPixel()) / run.size;
        u.position *= ratio;
        u.bottom *= ratio;
        u.width *= ratio;
    }
    // The saved state keeps the underline's moves and line settings from affecting the next
    // segment. The line is drawn backwards, with minus the width as its horizontal part.
    const PostScriptGraphicsState state = sink->GSave();
    sink->EmitReal(Pixels(layout, u.bottom - u.position));
    sink->EmitOperator(35);
    sink->EmitMatrix(Point{Pixels(layout, u.position), 0});
    sink->EmitToken("rmoveto");
    sink->EmitMatrix(Point{0, -Pixels(layout, u.width)});
    sink->EmitToken("rlineto");
    sink->EmitStroke();
    sink->GRestore(state);
}

void TextLayout_WriteLines(const SVTextLayout& layout, PostScriptSink* sink) {
    const TextLines& lines = layout.Lines();
    const auto& metrics = layout.LineMetrics();
    const std::string& characters = layout.Characters();
    const auto& runs = layout.Runs();
    const auto& classes = layout.Classes();
    // Without runs there is no style to write with, so nothing is emitted.
    if (runs.empty() || lines.widths.empty()) return;
    const int32_t justification = layout.Text()->JustificationSetting();
    const auto count = static_cast<int32_t>(characters.size());
    int32_t first = 0;
    for (size_t line = 0; line < lines.ends.size(); ++line) {
        // The step between baselines is what the previous line has below its baseline plus this
        // line's ascent: height 240 with ascent 180, followed by ascent 200, gives 260. The first
        // line needs no step.
        if (line > 0 && line < metrics.size()) {
            sink->EmitReal(Pixels(layout, metrics[line - 1].height - metrics[line - 1].ascent + metrics[line].ascent));
            sink->EmitOperator(29);
        }
        const double offset = Text_LineOffset(lines, line, justification);
        // The rounded offset is tested, so a shift that rounds to zero pixels emits no move.
        if (Pixels(layout, offset) != 0) {
            sink->EmitReal(-Pixels(layout, offset));
            sink->EmitReal(0);
            sink->EmitOperator(18);
        }
        const double extra = justification == 2 ? Text_ExtraSpace(characters, lines, line, first) : 0.0;
        const int32_t end = std::min<int32_t>(lines.ends[line], count);
        int32_t i = first;
        while (i < end) {
            // Line-end characters separate segments and are never emitted.
            if (IsLineEnd(characters[static_cast<size_t>(i)])) {
                ++i;
                continue;
            }
            const size_t runIndex = Runs_IndexAt(runs, i);
            const uint8_t cls = i < static_cast<int32_t>(classes.size()) ? classes[static_cast<size_t>(i)] : 0;
            // Extends the segment while run and class stay the same: H2O in one run with a
            // subscript 2 becomes three segments. Characters beyond the class list count as class
            // 0.
            int32_t j = i + 1;
            while (j < end && !IsLineEnd(characters[static_cast<size_t>(j)]) && Runs_IndexAt(runs, j) == runIndex &&
                   (j < static_cast<int32_t>(classes.size()) ? classes[static_cast<size_t>(j)] : 0) == cls)
                ++j;
            TextStyleRun run = runs[runIndex];
            run.face &= static_cast<uint8_t>(~(kFaceSubscript | kFaceSuperscript));
            if (cls == CharClass::Subscript) run.face |= kFaceSubscript;
            if (cls == CharClass::Superscript) run.face |= kFaceSuperscript;
            // Extra space goes to plain characters only; subscripts and superscripts get none.
            TextLayout_WriteSegmentPostScript(layout, sink, run, i, j, cls == 0 ? extra : 0.0);
            i = j;
        }
        first = end;
    }
}

void Text_WritePostScript(SVText* text, PostScriptSink* sink) {
    if (!text || !sink || !text->IsVisible() || !sink->DrawsAttachedObjects()) return;
    // The text is recomputed first, and the font flags are set before the new layout is computed
    // so that it measures with them. Their destructor also covers the early return below.
    text->Recompute();
    const PostScriptFontFlags flags(text);
    const SVViewTransform* view = text->View();
    if (!view || !Text_Measurer()) return;
    // Computing the layout can change the text's position and frame, so both are kept to be put
    // back.
    const DPoint savedPosition = text->Position();
    const DRect savedFrame = text->FrameBox();
    const PostScriptGraphicsState state = PostScriptGraphicsState::FromSink(*sink);
    SVTextLayout layout(text);
    layout.SetAngle(text->Rotation());
    layout.Compute();
    layout.ComputeBoxes();
    // A frame without width is not worth restoring: the computed one is kept, drawn in by 80 on
    // each side, so top 100 and bottom 500 become 180 and 420. The position then also stays as
    // computed.
    if (savedFrame.left == savedFrame.right) {
        DRect& frame = text->FrameBox();
        frame = DRect{frame.top + 80, frame.left + 80, frame.bottom - 80, frame.right - 80};
    } else {
        text->FrameBox() = savedFrame;
        text->SetPositionNoUndo(savedPosition);
    }
    const DPoint at = text->Position();
    sink->EmitReal(text->Rotation());
    sink->EmitMatrix(Point{view->DocToPixelY(at.y), view->DocToPixelX(at.x)});
    sink->EmitOperator(28);
    sink->EmitChar('\r');
    // The starting colour is that of the first run, or the text's own when it has no runs.
    sink->SetColorIndex(text->StyleRuns().empty() ? text->GetColor() : text->StyleRuns().front().color);
    TextLayout_WriteLines(layout, sink);
    sink->GRestore(state);
}
