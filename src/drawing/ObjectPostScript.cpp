// The bracket and the points of an object's PostScript.
#include "drawing/ObjectPostScript.h"

#include <cmath>
#include <string>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "document/SVSettings.h"
#include "drawing/DrawServices.h"
#include "drawing/ViewTransform.h"
#include "framework/Port.h"
#include "framework/FontManager.h"
#include "drawing/portable/TextSizes.h"

namespace {

// Writes curves, number labels and the picture setup of a drawing to a PostScript sink, turning
// document points into view pixels on the way. PostScriptObjectBracket encloses a curve's output:
// its constructor saves the sink's state and sets widths and colour, and its destructor restores
// that state. Number labels save and restore for themselves. The picture functions reach the
// pipeline through the drawing services table, once PostScript_InstallPictureBrackets has put them
// there. An object without a view has scale 0 here, and its points become (0, 0).
double ScaleOf(const SVObject& object) { return object.View() ? object.View()->scale : 0.0; }

int32_t Whole(double setting) { return static_cast<int32_t>(std::lround(setting)); }

constexpr int16_t kOpCurve = 14;    // "Sp"
constexpr double kHandleReach = 20; // a repaired end handle lies this far from its anchor
constexpr uint16_t kClosedOrShaded = 1 | 256;
// Either bit of a pair is enough to have that end's handle checked and repaired.
constexpr uint16_t kArrowAtStart = 16 | 64;
constexpr uint16_t kArrowAtEnd = 8 | 32;

constexpr int16_t kOpTextBlock = 28; // "ts"
constexpr int16_t kOpFillText = 46;  // "dT"
constexpr int32_t kPostScriptFractionalWidths = 2061;
constexpr uint8_t kScriptBits = 32 | 64;

// The font manager's flags as a number label is written: fractional widths as the drawing says,
// flags A and B on; all three as they were afterwards.
class NumberFontFlags {
public:
    // The initialiser list reads the old flags before the body overwrites them; the destructor
    // puts them back on every way out of the scope.
    explicit NumberFontFlags(const SVDrawing& drawing)
        : a_(Font_GetFlagA()), b_(Font_GetFlagB()), c_(Font_GetFlagC()) {
        Font_SetFlagC(drawing.Setting(kPostScriptFractionalWidths).intValue != 0 ? 1 : 0);
        Font_SetFlagA(1);
        Font_SetFlagB(1);
    }
    ~NumberFontFlags() {
        Font_SetFlagA(a_);
        Font_SetFlagB(b_);
        Font_SetFlagC(c_);
    }
    // A copy would restore the saved flags a second time, perhaps over a later change.
    NumberFontFlags(const NumberFontFlags&) = delete;
    NumberFontFlags& operator=(const NumberFontFlags&) = delete;

private:
    uint8_t a_, b_, c_;
};

bool Same(const DPoint& a, const DPoint& b) { return a.x == b.x && a.y == b.y; }

// The end handle an arrowhead points along, when the anchor's own handle lies on it: the next
// point that does not, 20 units from the anchor.
bool RepairHandle(const std::vector<DPoint>& p, int32_t anchor, int32_t handle, int32_t outer, int32_t further,
                  DPoint& out) {
    // The arguments are indices into the points, and out is written only when the result is true.
    // With the anchor and its handle at (0, 0) and the outer point at (30, 40), the result is (12,
    // 16), 20 units away in the same direction. If the outer point also lies on the anchor, the
    // further one is tried. If that coincides too, y is moved by 20, because a zero-length vector
    // would give no direction.
    const int32_t n = static_cast<int32_t>(p.size());
    if (!Same(p[handle], p[anchor])) return false;
    DPoint chosen = p[outer];
    if (Same(chosen, p[anchor]) && n > 3) chosen = p[further];
    if (Same(chosen, p[anchor])) chosen.y += 20;
    Geom_PlaceAtDistance(chosen, p[anchor], kHandleReach);
    out = chosen;
    return true;
}

} // namespace

// The state is saved in the initialiser list, before anything is written, so the restore in the
// destructor undoes both the widths and the colour.
PostScriptObjectBracket::PostScriptObjectBracket(const SVObject& object, PostScriptSink& sink, int16_t colorIndex)
    : sink_(sink), state_(sink.GSave()) {
    const SVSettingsMap& own = object.OwnSettings();
    // Marks which of the four widths the object sets itself, while the values below come from its
    // getters, rounded to whole units: 0.6 becomes 1. The sink compares both, with the scale,
    // against what it has, and settings are written only on a difference.
    const PostScriptOwnSettings has{own.count(SVSettingId::LineWidth) != 0, own.count(SVSettingId::MarginWidth) != 0,
                                    own.count(SVSettingId::BoldWidth) != 0, own.count(SVSettingId::HashSpacing) != 0};
    const PostScriptWidths widths{Whole(object.GetLineWidth()), Whole(object.GetMarginWidth()),
                                  Whole(object.GetBoldWidth()), Whole(object.GetHashSpacing())};
    if (sink.SettingsDiffer(has, widths, ScaleOf(object))) sink.ApplySettings(widths, ScaleOf(object));
    sink.SetColorIndex(colorIndex);
}

Point PostScript_Pixel(const SVObject& object, const DPoint& p) {
    const SVViewTransform* view = object.View();
    if (!view) return Point{};
    // Point takes the vertical coordinate first, so y comes before x.
    return Point{View_DocToPixelY(*view, p.y), View_DocToPixelX(*view, p.x)};
}

void PostScript_EmitPoint(PostScriptSink& sink, const SVObject& object, const DPoint& p) {
    sink.EmitMatrix(PostScript_Pixel(object, p));
}

// The scale is document units per pixel: a length of 5 at scale 2 is 2.5 pixels and gives 3. With
// scale 0 the length itself is rounded, which avoids a division by zero.
int32_t PostScript_Pixels(const SVObject& object, double length) {
    const double scale = ScaleOf(object);
    return static_cast<int32_t>(std::lround(scale != 0 ? length / scale : length));
}

// Expects the points in threes: the handle before an anchor, the anchor, the handle after it. The
// vector is taken by value, so the caller's points stay unchanged.
void PostScript_WriteCurve(const SVObject& object, PostScriptSink& sink, std::vector<DPoint> p, uint16_t flags,
                           int16_t colorIndex, const RGBColor* color) {
    if (p.size() == 3) p.insert(p.end(), p.begin(), p.end());
    PostScriptObjectBracket bracket(object, sink, colorIndex);
    // Comes after the bracket has set the colour index, so that an explicit colour replaces it;
    // the end of the bracket undoes both.
    if (color) sink.SetColor(*color);
    const int32_t n = static_cast<int32_t>(p.size());
    if (n < 6) return;
    const auto emit = [&](const DPoint& q) { PostScript_EmitPoint(sink, object, q); };
    const bool closedForm = flags & kClosedOrShaded;
    DPoint start, end;
    bool startFixed = false, endFixed = false;
    // The closing segment runs from the last anchor to the first, so it needs the first anchor's
    // leading handle, the last anchor's trailing handle and the last anchor. Closed or shaded
    // curves take this branch even with arrow flags set, and their handles are never repaired.
    if (closedForm) {
        emit(p[0]);
        emit(p[n - 1]);
        emit(p[n - 2]);
    } else {
        if (flags & kArrowAtStart) startFixed = RepairHandle(p, 1, 2, 0, 3, start);
        if (flags & kArrowAtEnd) endFixed = RepairHandle(p, n - 2, n - 3, n - 1, n - 4, end);
    }
    // Each segment is written back to front: the handle before its end anchor, the handle after
    // its start anchor, then the start anchor. Six points of an open curve give p[3], p[2], p[1],
    // the segment count 1 and finally the last anchor p[4]. The closed form writes p[0], p[5],
    // p[4] first and counts 2. With only two anchors, both repaired handles can fall in the same
    // segment.
    for (int32_t pos = 3; pos < n; pos += 3) {
        emit(pos == n - 3 && endFixed ? end : p[pos]);
        emit(pos == 3 && startFixed ? start : p[pos - 1]);
        emit(p[pos - 2]);
    }
    sink.EmitReal(closedForm ? n / 3 : n / 3 - 1);
    emit(p[n - 2]);
    sink.EmitReal(flags);
    sink.EmitOperator(kOpCurve);
    sink.EmitChar('\r');
}

void Drawing_DrawNumberLabelPostScript(const SVDrawing& drawing, PostScriptSink& sink, const DPoint& centre,
                                       int16_t colorIndex, int32_t number) {
    if (!sink.DrawsAttachedObjects() || !drawing.View()) return;
    const int16_t font = static_cast<int16_t>(drawing.Setting(SVSettingId::LabelFont).intValue);
    // Two size steps below the label size, as the number is shown on the screen.
    const double size = Text_ScriptSize(
        static_cast<int32_t>(drawing.Setting(SVSettingId::LabelSize).doubleValue), Drawing_ScreenScale());
    // Drops only bits 32 and 64: a face of 33 becomes 1.
    const uint8_t face = static_cast<uint8_t>(drawing.Setting(SVSettingId::LabelFace).intValue & ~kScriptBits);
    const std::string text = std::to_string(number);
    // Measured in document units: the font is sized in them.
    double width = 0.6 * size * static_cast<double>(text.size()), capHeight = 0.7 * size;
    if (VwFontRecord* record = Font_Get(font, size, face)) {
        width = Font_MeasureText(record, text.c_str(), 0, static_cast<int32_t>(text.size()));
        capHeight = Font_GetCapHeight(record);
    }
    NumberFontFlags flags(drawing);
    const SVViewTransform& view = *drawing.View();
    // Takes the state without a GSave, because the text block operator opens the saved state that
    // the restore below closes.
    const PostScriptGraphicsState saved = PostScriptGraphicsState::FromSink(sink);
    sink.EmitChar('\r');
    sink.EmitReal(0);
    // Pixel y grows downward, so the baseline lies half a cap height below the centre. For centre
    // (100, 50), width 12 and cap height 7, the text starts at x 94 on baseline y 53.5, before
    // conversion to pixels.
    sink.EmitMatrix(Point{View_DocToPixelY(view, centre.y + capHeight / 2), View_DocToPixelX(view, centre.x - width / 2)});
    sink.EmitOperator(kOpTextBlock);
    sink.EmitChar('\r');
    sink.SetColorIndex(colorIndex);
    sink.SelectFont(PostScriptRun{font, size, face, colorIndex});
    sink.EmitString(text);
    sink.EmitOperator(kOpFillText);
    sink.GRestore(saved); // closes the text block's saved state
}

void PostScript_BeginPicture(PostScriptSink* sink, VwPort* port, Document* document, const Rect* clip) {
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!sink || !drawing || !drawing->View()) return;
    const SVViewTransform& view = *drawing->View();
    PostScriptPictureSetup setup;
    setup.clipped = clip != nullptr;
    setup.picture = clip ? *clip : drawing->GetExtentPixels();
    // Rounds each setting to a whole number before the widths are combined with the view scale.
    const auto setting = [&](int32_t id) { return static_cast<int32_t>(std::lround(drawing->Setting(id).doubleValue)); };
    setup.widths = PostScript_DocumentWidths(
        PostScriptWidths{setting(SVSettingId::LineWidth), setting(SVSettingId::MarginWidth),
                         setting(SVSettingId::BoldWidth), setting(SVSettingId::HashSpacing)},
        view.scale);
    if (port)
        Color_FromColorRef(setup.background, port->backColor);
    else
        setup.background = sink->ColorOfIndex(2);
    sink->BeginPicture(setup);
}

void PostScript_EndPicture(PostScriptSink* sink) {
    if (sink) sink->EndPicture();
}

void PostScript_InstallPictureBrackets() {
    Drawing_Services().beginPicture = PostScript_BeginPicture;
    Drawing_Services().endPicture = PostScript_EndPicture;
}
