// The bracket and the points of an object's PostScript.
#include "drawing/ObjectPostScript.h"

#include <cmath>

#include "document/SVObject.h"
#include "drawing/ViewTransform.h"

namespace {

double ScaleOf(const SVObject& object) { return object.View() ? object.View()->scale : 0.0; }

int32_t Whole(double setting) { return static_cast<int32_t>(std::lround(setting)); }

} // namespace

PostScriptObjectBracket::PostScriptObjectBracket(const SVObject& object, PostScriptSink& sink, int16_t colorIndex)
    : sink_(sink), state_(sink.GSave()) {
    const SVSettingsMap& own = object.OwnSettings();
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
    return Point{View_DocToPixelY(*view, p.y), View_DocToPixelX(*view, p.x)};
}

void PostScript_EmitPoint(PostScriptSink& sink, const SVObject& object, const DPoint& p) {
    sink.EmitMatrix(PostScript_Pixel(object, p));
}

int32_t PostScript_Pixels(const SVObject& object, double length) {
    const double scale = ScaleOf(object);
    return static_cast<int32_t>(std::lround(scale != 0 ? length / scale : length));
}
