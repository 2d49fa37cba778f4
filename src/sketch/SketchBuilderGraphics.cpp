// Text and graphic objects of a built sketch: captions with their edit-text
// record, lines and arrows, arcs, rectangles, ovals and orbitals, brackets,
// chiral flags, electron and charge symbols as small texts, and curves.
#include <algorithm>
#include <cmath>

#include "interchange/SVXCurve.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"
#include "sketch/SketchBuilder.h"
#include "sketch/SketchBuilderShared.h"
#include "sketch/SketchEditText.h"

using namespace sketch_build;

namespace {

constexpr double kPi = 3.14159265358979323846;

std::unique_ptr<MDLSketchArrowSize> ArrowSize(int32_t first, int32_t second)
{
    auto size = std::make_unique<MDLSketchArrowSize>(229);
    size->words = {first, second};
    return size;
}

std::unique_ptr<MDLSketchArrowShaftSize> ShaftSize(double spacing)
{
    auto size = std::make_unique<MDLSketchArrowShaftSize>(230);
    size->spacing = spacing;
    return size;
}

std::unique_ptr<MDLSketchRect> Rect(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    return std::make_unique<MDLSketchRect>(13, top, left, bottom, right);
}

std::unique_ptr<MDLSketchPoint> Point(int32_t code, int32_t x, int32_t y)
{
    auto point = std::make_unique<MDLSketchPoint>(code);
    point->x = x;
    point->y = y;
    return point;
}

// The edit-text style of an interchange face.
int32_t EditTextStyle(int32_t face)
{
    // The low three bits carry over. 0x60 is tested first because it contains both 0x40 and 0x20,
    // which have meanings of their own: a face of 0x41 gives 1 + 8 = 9, and 0x61 gives 1 + 32 =
    // 33.
    int32_t style = face & 7;
    if ((face & 0x60) == 0x60) return style + 32;
    if (face & 0x40) return style + 8;
    if (face & 0x20) return style + 16;
    return style;
}

} // namespace

// Writes the caption as a text object with its optional rectangle, the colour record of the first
// run and an edit-text record holding the string and its runs. An empty text without runs still
// gets the object, with neither runs nor colour record.
void SketchBuilder::ConvertText(const SVXText& text, MDLSketchObj& target)
{
    std::unique_ptr<MDLSketchObj> object = Object(9);
    AddFlag(*object, 8);
    if (text.Bounds()) object->AddChild(MDLSketchRect::FromSVXRect(13, *text.Bounds()));
    std::vector<SVXStyleRun> runs = text.Text.runs;
    // A text without style runs is written in the caption style.
    if (runs.empty() && !text.Text.str.empty()) {
        const SVXTextStyle& caption = document_->settings.captionStyle;
        // A caption size of 0 falls back to 200, which the halving below turns into 100, ten
        // points in the units of the edit-text record.
        runs.push_back({0, caption.font, caption.face, caption.size ? caption.size : uint16_t(200), caption.color});
    }
    // The edit-text record takes its runs in increasing order of start.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const SVXStyleRun& a, const SVXStyleRun& b) { return a.start < b.start; });
    if (!runs.empty()) object->AddChild(ColorRecord(88, runs.front().color == 0xFFFF ? -1 : runs.front().color));
    const std::vector<SVXColor>& colours = document_->colorTable.colors;
    auto edit = std::make_unique<MDLSketchEditText>(21);
    edit->text = text.Text.str;
    edit->flag = text.WordWrapWidth != 0;
    edit->justification = text.Justification;
    for (const SVXStyleRun& run : runs) {
        MDLSketchEditTextRun out;
        out.start = run.start;
        out.fontName = FontName(run.font);
        out.style = EditTextStyle(run.face);
        out.size = run.size / 2;
        if (run.color < colours.size()) {
            out.red = colours[run.color].red;
            out.green = colours[run.color].green;
            out.blue = colours[run.color].blue;
        }
        edit->runs.push_back(out);
    }
    object->AddChild(std::move(edit));
    target.AddChild(std::move(object));
}

// Chooses the object type and leading records by graphic type, then hands the object to
// AddShapeTail, which attaches it to the target and adds pen, fill and colour. Returning early
// therefore writes nothing, except for symbols, which ConvertSymbol builds complete and which take
// no tail.
void SketchBuilder::ConvertGraphic(const SVXGraphic& graphic, MDLSketchObj& target)
{
    const SVXRect box = graphic.Bounds().value_or(SVXRect{});
    const int32_t b1 = Rounded(ToSketchLength(box.top)), b2 = Rounded(ToSketchLength(box.left));
    const int32_t b3 = Rounded(ToSketchLength(box.bottom)), b4 = Rounded(ToSketchLength(box.right));
    ShapeFlags flags;
    flags.bold = graphic.LineType == 2;
    flags.dashed = graphic.LineType == 1;
    std::unique_ptr<MDLSketchObj> object;
    switch (graphic.GraphicType) {
    case 1: {
        bool inReaction = false;
        for (uint32_t id : reactionComponents_) inReaction = inReaction || id == graphic.GetObjectID();
        object = Object(inReaction ? 14 : 4);
        object->AddChild(Rect(b1, b2, b3, b4));
        AddLineArrow(graphic, *object, Rounded(ToSketchLength(flags.bold ? BoldWidth() : LineWidth())), flags);
        break;
    }
    case 2:
        object = Object(24);
        AddArc(graphic, *object, flags);
        break;
    case 3:
        object = Object(graphic.RectangleType & 1 ? 3 : 2);
        object->AddChild(MDLSketchRect::FromSVXRect(13, box));
        if (graphic.RectangleType & 1) {
            // The corner point is twelve line widths in both directions, rounded after the
            // multiplication so that the rounding error is not multiplied too.
            int32_t k = Rounded(ToSketchLength(LineWidth()) * 12);
            object->AddChild(Point(15, k, k));
        }
        flags.filled = graphic.RectangleType & 8;
        flags.shaded = graphic.RectangleType & 4;
        // Dashes and bold can come from the line type or from the rectangle's own bits, so these
        // two add to what is set and do not replace it.
        flags.dashed = flags.dashed || (graphic.RectangleType & 16);
        flags.bold = flags.bold || (graphic.RectangleType & 32);
        break;
    case 4:
    case 5:
        object = Object(6);
        // AddOval refuses some orbital types; the object is then dropped before it reaches the
        // target.
        if (!AddOval(graphic, *object, flags)) return;
        break;
    case 6:
        if (graphic.BracketType < 0 || graphic.BracketType > 2) return;
        object = Object(21);
        object->AddChild(MDLSketchRect::FromSVXRect(13, box));
        object->AddChild(Point(15, graphic.LipSize, graphic.LipSize));
        break;
    case 7:
        if (graphic.SymbolType == 11 || graphic.SymbolType == 12) {
            object = Object(19);
            object->AddChild(MDLSketchRect::FromSVXRect(13, box));
        } else {
            if (std::unique_ptr<MDLSketchObj> symbol = ConvertSymbol(graphic)) target.AddChild(std::move(symbol));
            return;
        }
        break;
    default:
        return;
    }
    AddShapeTail(std::move(object), graphic, flags, target);
}

// Adds the head, shaft and size records an arrow type needs and tells the tail to leave out the
// fill. A plain line, type 0, returns before that and so still gets the fill records.
void SketchBuilder::AddLineArrow(const SVXGraphic& graphic, MDLSketchObj& object, int32_t penWidth,
                                 ShapeFlags& flags)
{
    const int32_t h = graphic.HeadSize;
    // A head size of 0 leaves the size record out. Otherwise the head is scaled by integer
    // division: 1000 gives 100 and 50 for types 1, 2, 4 and 8.
    auto size = [&](int32_t first, int32_t second) {
        if (h != 0) object.AddChild(ArrowSize(first, second));
    };
    switch (graphic.ArrowType) {
    case 0: return;
    case 1:
    case 2:
        AddByte(object, 56, 2);
        AddByte(object, 57, graphic.ArrowType == 1 ? 10 : 4);
        if (flags.dashed) AddByte(object, 220, 1);
        size(h / 10, h / 20);
        break;
    case 4:
        AddByte(object, 56, 3);
        AddByte(object, 57, 4);
        size(h / 10, h / 20);
        break;
    case 8:
        AddByte(object, 56, 4);
        AddByte(object, 220, 4);
        AddByte(object, 57, 10);
        object.AddChild(ShaftSize(penWidth * 3));
        size(h / 10, h / 20);
        break;
    case 16:
        AddByte(object, 56, 2);
        AddByte(object, 57, 1);
        AddByte(object, 220, 3);
        object.AddChild(ShaftSize(h / 10));
        // Dividing before multiplying keeps the second value a multiple of four: a head size of
        // 1010 gives 50 * 4 = 200, not 202.
        size(h / 10, (h / 20) * 4);
        break;
    case 32:
        AddByte(object, 56, 2);
        AddByte(object, 57, 3);
        object.AddChild(ShaftSize(h / 10));
        AddByte(object, 220, 2);
        size(h / 20, (h / 20) * 4);
        break;
    default: break;
    }
    flags.noFill = true;
}

// Reads the box as two points, not as a rectangle: right and bottom are the centre, left and top
// the start of the arc. The radius is their distance, and the rectangle written is that of the
// full circle.
void SketchBuilder::AddArc(const SVXGraphic& graphic, MDLSketchObj& object, ShapeFlags& flags)
{
    const SVXRect box = graphic.Bounds().value_or(SVXRect{});
    const int32_t cx = Rounded(ToSketchLength(box.right)), cy = Rounded(ToSketchLength(box.bottom));
    const int32_t sx = Rounded(ToSketchLength(box.left)), sy = Rounded(ToSketchLength(box.top));
    const double dx = static_cast<double>(cx) - sx, dy = static_cast<double>(cy) - sy;
    const int32_t r = Truncated(std::sqrt(dx * dx + dy * dy));
    object.AddChild(Rect(cy - r, cx - r, cy + r, cx + r));
    const double theta = std::atan2(static_cast<double>(sy) - cy, static_cast<double>(sx) - cx);
    // Tenths of a degree become whole degrees, so 905 counts as 90. Dividing by 360 below instead
    // of 180 gives half the sweep in radians.
    const int32_t alpha = graphic.AngularSize / 10;
    auto at = [&](double angle, bool x) {
        return Truncated(x ? cx + r * std::cos(angle) : cy + r * std::sin(angle));
    };
    const double half = theta + alpha * kPi / 360, whole = theta + alpha * kPi / 180;
    auto points = std::make_unique<MDLSketchPointQuad>(205);
    // Start, end, midpoint and centre, as x and y pairs. With centre (1000, 1000), start (1500,
    // 1000) and 90 degrees, the end is (1000, 1500) and the midpoint about (1353, 1353).
    points->values = {sx, sy, at(whole, true), at(whole, false), at(half, true), at(half, false), cx, cy};
    object.AddChild(std::move(points));
    const int32_t h = graphic.HeadSize;
    if (graphic.ArrowType == 1 || graphic.ArrowType == 2) {
        AddByte(object, 56, 1);
        AddByte(object, 57, graphic.ArrowType == 1 ? 10 : 4);
        if (flags.dashed) AddByte(object, 220, 6);
    }
    if (graphic.ArrowType != 0 && h != 0) object.AddChild(ArrowSize(h / 10, h / 20));
}

// Takes right and bottom as the centre and left and top as the end of the long axis. Returns false
// for an orbital type outside the six listed ones before it adds a record; ovals are not refused.
bool SketchBuilder::AddOval(const SVXGraphic& graphic, MDLSketchObj& object, ShapeFlags& flags)
{
    const bool orbital = graphic.GraphicType == 5;
    const int32_t kind = graphic.OrbitalType;
    if (orbital && kind != 0 && kind != 1 && kind != 256 && kind != 257 && kind != 512 && kind != 513) return false;
    const SVXRect box = graphic.Bounds().value_or(SVXRect{});
    const int32_t b1 = Rounded(ToSketchLength(box.top)), b2 = Rounded(ToSketchLength(box.left));
    const int32_t cy = Rounded(ToSketchLength(box.bottom)), cx = Rounded(ToSketchLength(box.right));
    const double dx = static_cast<double>(b2) - cx, dy = static_cast<double>(b1) - cy;
    const int32_t r = Truncated(std::sqrt(dx * dx + dy * dy));
    // The short half axis is two fifths of the long one: 500 gives 200.
    const int32_t q = (2 * r) / 5;
    const int32_t ovalType = orbital ? 0 : graphic.OvalType;
    // Circles come first: of the orbitals accepted, the even types are round and 1, 257 and 513
    // elongated. The next two branches catch a horizontal or vertical long axis, where a rectangle
    // is enough to describe the ellipse.
    if ((ovalType & 1) || (orbital && (kind == 0 || kind == 256 || kind == 512))) {
        object.AddChild(Rect(cy - r, cx - r, cy + r, cx + r));
    } else if (box.top == box.bottom) {
        object.AddChild(Rect(cy - q, cx - r, cy + q, cx + r));
    } else if (box.right == box.left) {
        object.AddChild(Rect(cy - r, cx - q, cy + r, cx + q));
    } else {
        // An oblique ellipse: a smoothed polygon through its four vertices.
        static_cast<MDLSketchObjObj&>(object).objectType = 5;
        const double theta = std::atan2(dy, dx);
        auto points = std::make_unique<MDLSketchCountedPoints>(17);
        // Quarter turns with the scale of the vertex there; 0.4 matches the two fifths above.
        // Centre (1000, 1000) and axis end (1300, 1400) give about (1300, 1400), (840, 1120),
        // (700, 600) and (1160, 880).
        const double turns[4][2] = {{0, 1}, {kPi / 2, 0.4}, {kPi, 1}, {-kPi / 2, 0.4}};
        for (const auto& [turn, scale] : turns) {
            points->values.push_back(Truncated(cx + scale * r * std::cos(theta + turn)));
            points->values.push_back(Truncated(cy + scale * r * std::sin(theta + turn)));
        }
        object.AddChild(std::move(points));
        AddFlag(object, 18);
        flags.noFill = true;
    }
    flags.filled = (ovalType & 4) || (orbital && (kind == 512 || kind == 513));
    flags.shaded = (ovalType & 2) || (orbital && (kind == 256 || kind == 257));
    flags.dashed = flags.dashed || (ovalType & 8);
    flags.bold = flags.bold || (ovalType & 16);
    return true;
}

// Gives null for a symbol that represents something, for types outside 0 to 9 and for 6 and 7,
// which have no text. The caller then writes nothing.
std::unique_ptr<MDLSketchObj> SketchBuilder::ConvertSymbol(const SVXGraphic& graphic)
{
    if (!graphic.Represents().empty()) return nullptr;
    static const char* const kTexts[] = {"..", ".", ".+", ".-", "+", "-", nullptr, nullptr, "+", "-"};
    int32_t type = graphic.SymbolType;
    if (type < 0 || type > 9 || !kTexts[type]) return nullptr;
    std::unique_ptr<MDLSketchObj> object = Object(9);
    AddFlag(*object, 8);
    object->AddChild(MDLSketchRect::FromSVXRect(13, graphic.Bounds().value_or(SVXRect{})));
    auto edit = std::make_unique<MDLSketchEditText>(21);
    edit->text = kTexts[type];
    edit->justification = 1;
    MDLSketchEditTextRun run;
    const std::vector<SVXFontTableEntry>& fonts = document_->fontTable.fonts;
    run.fontName = fonts.empty() ? FontName(0xFFFF) : fonts.front().name;
    run.size = 100;
    const std::vector<SVXColor>& colours = document_->colorTable.colors;
    if (colours.size() > 3) {
        run.red = colours[3].red;
        run.green = colours[3].green;
        run.blue = colours[3].blue;
    }
    edit->runs.push_back(run);
    // These are the texts of two characters; the second character gets a run of its own with the
    // same look. The first run was copied in above, so changing start here does not touch it.
    if (type == 0 || type == 2 || type == 3) {
        run.start = 1;
        edit->runs.push_back(run);
    }
    object->AddChild(std::move(edit));
    return object;
}

void SketchBuilder::ConvertCurve(const SVXCurve& curve, MDLSketchObj& target)
{
    const int32_t type = curve.CurveType;
    std::unique_ptr<MDLSketchObj> object = Object(type & 1 ? 5 : 8);
    auto points = std::make_unique<MDLSketchCountedPoints>(17);
    const std::vector<SVXPoint>& p = curve.CurvePoints;
    // Takes the middle point of each group of three, so nine points give points 1, 4 and 7; their
    // neighbours are left out.
    for (size_t i = 1; i < p.size(); i += 3) {
        points->values.push_back(Rounded(ToSketchLength(p[i].x)));
        points->values.push_back(Rounded(ToSketchLength(p[i].y)));
    }
    object->AddChild(std::move(points));
    if ((type & 1) && !p.empty()) {
        // Flag 18, which AddOval also sets for its smoothed polygon, is left off when all points
        // coincide, as in a curve of one point.
        bool moves = false;
        for (size_t i = 1; i < p.size(); ++i) moves = moves || !(p[i] == p[i - 1]);
        if (moves) AddFlag(*object, 18);
    }
    ShapeFlags flags;
    flags.filled = type & 128;
    flags.shaded = type & 256;
    flags.bold = type & 4;
    flags.dashed = type & 2;
    flags.noFill = true;
    const int32_t w = Rounded(ToSketchLength(flags.bold ? BoldWidth() : LineWidth()));
    static const struct {
        int32_t bit, direction, style;
    } kHeads[] = {{8, 2, 4}, {16, 1, 4}, {32, 2, 10}, {64, 1, 10}};
    // The table order decides and the first match ends the loop: a curve type with bits 8 and 16
    // both set gets the head for 8.
    for (const auto& head : kHeads) {
        if (!(type & head.bit)) continue;
        AddByte(*object, 56, head.direction);
        AddByte(*object, 57, head.style);
        if (head.bit == 8) object->AddChild(ArrowSize(60, 30));
        AddByte(*object, 220, 7);
        object->AddChild(ArrowSize(w * 8, w * 4));
        break;
    }
    AddShapeTail(std::move(object), curve, flags, target);
}

// Appends the records shapes have in common, in a fixed order: pen width, dashes, fill, fill
// colour, line colour.
void SketchBuilder::AddShapeTail(std::unique_ptr<MDLSketchObj> object, const SVXGraphicObject& source,
                                 const ShapeFlags& flags, MDLSketchObj& target)
{
    // Taken before the move, since object is null afterwards; the shape stays at the same address
    // under its new owner.
    MDLSketchObj& shape = *object;
    target.AddChild(std::move(object));
    AddByte(shape, 5, Rounded(ToSketchLength(flags.bold ? BoldWidth() : LineWidth())));
    if (flags.dashed) AddByte(shape, 84, 1);
    if (!flags.noFill) {
        if (flags.filled || flags.shaded) {
            AddByte(shape, 9, 1);
        } else {
            AddByte(shape, 9, 0);
            AddFlag(shape, 8);
        }
        // A filled shape without a foreground colour falls through to the grey when it is shaded
        // too, and otherwise gets no fill colour record.
        if (flags.filled && source.ForegroundColor()) {
            shape.AddChild(ColorRecord(89, *source.ForegroundColor()));
        } else if (flags.shaded) {
            auto grey = std::make_unique<MDLSketchColor>(89);
            grey->red = grey->green = grey->blue = 192;
            shape.AddChild(std::move(grey));
        }
    }
    if (source.ForegroundColor()) shape.AddChild(ColorRecord(88, *source.ForegroundColor()));
}
