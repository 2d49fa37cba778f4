#include "analysis/ReactionMapDisplay.h"

#include <cmath>
#include <string>

#include "docio/ReactionMap.h"
#include "analysis/portable/MapNumberBox.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "drawing/ObjectPostScript.h"
#include "drawing/ViewTransform.h"
#include "drawing/portable/PostScriptSink.h"
#include "framework/AppFrame.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "graphics/LineDrawing.h"
#include "settings/Preferences.h"
#include "drawing/portable/TextSizes.h"

namespace {

constexpr int16_t kPostScriptShow = 30;
constexpr int16_t kPostScriptRoundRect = 49;

struct TextSize {
    double width = 0.0;
    double height = 0.0;
};

struct LabelFontOf {
    int16_t number;
    double size; // document units
    uint8_t face;
};

// The number's font: the atom's label font two size steps below the label size (as script
// characters are set), the face without bits 0x60.
LabelFontOf NumberFont(const SVAtom& atom) {
    const auto labelSize = int32_t(std::trunc(atom.GetSetting(SVSettingId::LabelSize).doubleValue));
    return LabelFontOf{int16_t(atom.GetSetting(SVSettingId::LabelFont).intValue),
                       double(Text_ScriptSize(labelSize, App_TwipsPerPixel())),
                       uint8_t(atom.GetSetting(SVSettingId::LabelFace).intValue & 0x9F)};
}

// The width and line height of the text in the number's font, in document units (the font is
// sized in them).
TextSize MeasureText(const SVAtom& atom, const std::string& text) {
    const LabelFontOf font = NumberFont(atom);
    VwFontRecord* record = Font_Get(font.number, font.size, font.face);
    if (!record) return TextSize{0.6 * font.size * double(text.size()), 1.2 * font.size};
    const double width = Font_MeasureText(record, text.c_str(), 0, int32_t(text.size()));
    return TextSize{width, Font_GetAscent(record) + Font_GetDescent(record) + Font_GetLeading(record)};
}

DRect BoundsOf(const SVObject& object) {
    DRect bounds;
    return object.GetBounds(bounds);
}

// The atom's own box: its label's bounds, else a small box at its position.
DRect AtomBox(const SVAtom& atom, double g) {
    if (SVObject* label = atom.LabelObject()) return BoundsOf(*label);
    const DPoint& p = atom.position;
    return DRect{p.y - g, p.x - g, p.y + g, p.x + g};
}

// The first shown attached object other than the label, if any.
const SVObject* ShownAttached(const SVAtom& atom) {
    for (SVObject* object : atom.Attached())
        if (object != atom.LabelObject() && object->IsVisible()) return object;
    return nullptr;
}

bool MapShown(const SVReactionMap* map) {
    return map && (map->display || Prefs_App().displayReactionMapping);
}

} // namespace

double ReactionMap_PixelUnit() {
    return App_TwipsPerPixel();
}

bool ReactionMap_HasVisibleNumber(const SVAtom& atom) {
    const SVReactionMap* map = SVReactionMap::Of(atom.GetDrawing());
    return MapShown(map) && map->pairs.NumberOf(&atom) > 0;
}

DRect ReactionMap_NumberBox(const SVAtom& atom) {
    const SVReactionMap* map = SVReactionMap::Of(atom.GetDrawing());
    const int32_t number = map ? map->pairs.NumberOf(&atom) : 0;
    const double g = ReactionMap_PixelUnit();
    const TextSize text = MeasureText(atom, std::to_string(number));
    MapNumberPlace place;
    place.atomBox = AtomBox(atom, g);
    place.textWidth = text.width;
    place.lineHeight = text.height;
    place.pixelUnit = g;
    if (const SVObject* attached = ShownAttached(atom)) {
        place.reference = BoundsOf(*attached);
        place.attached = true;
    } else {
        // Where a one-character label would stand next to the atom: right of its own box, far
        // enough that the number's frame (3G round the digits) clears it. Centred on the atom, it
        // put the number over the atom and its label.
        const TextSize two = MeasureText(atom, "2");
        const DPoint& p = atom.position;
        const double left = place.atomBox.right + 4 * g;
        place.reference = DRect{p.y - two.height / 2, left, p.y + two.height / 2, left + two.width};
    }
    return MapNumber_Box(place);
}

DRect ReactionMap_NumberBounds(const SVAtom& atom) {
    return ReactionMap_HasVisibleNumber(atom) ? ReactionMap_NumberBox(atom) : BoundsOf(atom);
}

void ReactionMap_DrawNumber(const SVAtom& atom, VwPort* port) {
    if (!port || !ReactionMap_HasVisibleNumber(atom)) return;
    const SVDrawing& drawing = *atom.GetDrawing();
    const SVReactionMap* map = SVReactionMap::Of(&drawing);
    const int32_t number = map->pairs.NumberOf(&atom);
    const bool manual = number <= int32_t(map->pairs.Manual().size());
    const SVViewTransform& view = *drawing.View();
    const double g = ReactionMap_PixelUnit();
    const DRect box = ReactionMap_NumberBox(atom);
    auto colour = [&] {
        if (manual)
            port->SetForeIndex(atom.colorIndex);
        else
            port->SetForeRGB(RGBColor{0x8000, 0x8000, 0x8000});
    };
    colour();
    Drawing_SetPortPenWidth(drawing, port, 0.75 * atom.GetLineWidth());
    const int32_t corner = view.scale != 0 ? int32_t(std::lround(6 * g / view.scale)) : 0;
    Port_FrameRoundRect(port, View_DocRectToPixels(view, box), corner, corner);
    const std::string text = std::to_string(number);
    const LabelFontOf font = NumberFont(atom);
    Port_SetFont(port, font.number, double(std::lround(font.size / (view.scale != 0 ? view.scale : 1.0))), font.face);
    colour();
    Drawing_MoveToDoc(drawing, port, box.left + 3 * g, box.bottom - 3 * g);
    port->DrawString(text.c_str(), int32_t(text.size()));
    port->SetForeIndex(3);
}

namespace {

void WriteFramePS(const SVAtom& atom, PostScriptSink* sink) {
    const Rect pixels = View_DocRectToPixels(*atom.GetDrawing()->View(), ReactionMap_NumberBox(atom));
    // The atom's line width when it differs from the sink's, and the atom's colour whatever the
    // kind of pair.
    const PostScriptObjectBracket bracket(atom, *sink, atom.colorIndex);
    sink->EmitMatrix(Point{pixels.top, pixels.left});
    sink->EmitMatrix(Point{pixels.bottom, pixels.right});
    sink->EmitOperator(kPostScriptRoundRect);
}

void WriteDigitsPS(const SVAtom& atom, PostScriptSink* sink) {
    const SVDrawing& drawing = *atom.GetDrawing();
    const SVViewTransform& view = *drawing.View();
    const DRect box = ReactionMap_NumberBox(atom);
    // The digits centred in the box, in the number's font and the atom's colour.
    const std::string text = std::to_string(SVReactionMap::Of(&drawing)->pairs.NumberOf(&atom));
    const TextSize size = MeasureText(atom, text);
    const double centreX = (box.left + box.right) / 2, centreY = (box.top + box.bottom) / 2;
    const LabelFontOf font = NumberFont(atom);
    sink->SelectFont(PostScriptRun{font.number, font.size, font.face, atom.colorIndex});
    sink->MoveTo(View_DocToPixelX(view, centreX - size.width / 2), View_DocToPixelY(view, centreY + size.height / 3));
    sink->EmitString(text);
    sink->EmitOperator(kPostScriptShow);
}

} // namespace

void ReactionMap_WriteNumberPS(const SVAtom& atom, PostScriptSink* sink) {
    if (!sink || !ReactionMap_HasVisibleNumber(atom)) return;
    WriteFramePS(atom, sink);
    WriteDigitsPS(atom, sink);
}
