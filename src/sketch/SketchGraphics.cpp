// Graphics and curves of the sketch conversion: rectangles, lines, arrows,
// arcs, chiral flags and bracket rectangles become interchange graphics;
// polygons, ellipses and splines become curves.
#include <algorithm>
#include <cmath>

#include "interchange/SVXCurve.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXObjectTag.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXText.h"
#include "sketch/MDLSketchRecords.h"
#include "sketch/SketchToSVXConverter.h"

namespace {

// Reads the number out of a byte or word record. A null pointer fails both casts and gives the
// fallback, as does a record of another class, so callers can hand in the result of
// FindChildOfType without testing it first.
int32_t ValueOf(const MDLSketchObj* record, int32_t fallback = 0)
{
    if (const auto* byte = dynamic_cast<const MDLSketchByte*>(record)) return byte->value;
    if (const auto* word = dynamic_cast<const MDLSketchWord*>(record)) return word->value;
    return fallback;
}

// Cuts toward zero, so 12.9 gives 12 and -12.9 gives -12. Casting a double outside the int32_t
// range is undefined in C++, so the limits are tested before the cast. The first test is written
// negated because a NaN fails every comparison; it lands there too and gives 0.
int32_t TruncatedCoordinate(double value)
{
    if (!(value > -2147483648.0)) return std::isnan(value) ? 0 : INT32_MIN;
    if (value > 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// One row of the table below: the sketch object type and the four type fields that its graphic
// starts with. Pen, fill and arrow records change those fields later.
struct GraphicKind {
    int32_t objectType;
    int32_t graphicType;
    int32_t rectangleType;
    int32_t bracketType;
    int32_t symbolType;
};

// Each object type that ConvertDrawing sends to ConvertGraphic needs a row here, or the object is
// dropped. Several types share a result: 7 and 24 both start as graphic type 2, and 4 and 14 both
// as type 1.
const GraphicKind kGraphicKinds[] = {
    {2, 3, 0, 0, 0}, {3, 3, 1, 0, 0}, {4, 1, 0, 0, 0},  {14, 1, 0, 0, 0},
    {7, 2, 0, 0, 0}, {24, 2, 0, 0, 0}, {19, 7, 0, 0, 11}, {21, 6, 0, 1, 0},
};

// Decides where pen and fill bits go: Rectangle adds them to RectangleType, Line adds pen bits to
// LineType, and Flag has no place for them, so such an object is given up.
enum class Style { Rectangle, Line, Flag };

// Line is the fallback, which covers the arcs (7, 24) as well as 4 and 14.
Style StyleOf(int32_t kind)
{
    if (kind == 2 || kind == 3) return Style::Rectangle;
    if (kind == 19 || kind == 21) return Style::Flag;
    return Style::Line;
}

} // namespace

// Bold is relative: a width counts as bold when it is above the median of penWidths_. With an
// empty list the first width asked about becomes the whole list and is not bold, and later calls
// compare with it.
bool SketchToSVXConverter::IsBoldPen(int32_t width)
{
    if (penWidths_.empty()) {
        penWidths_.push_back(width);
        return false;
    }
    // Sorts a copy, so the member keeps its order. For an even count the upper middle value is
    // taken: widths 1, 1, 2, 4 give index 2, value 2, so 4 is bold and 2 is not.
    std::vector<int32_t> sorted = penWidths_;
    std::sort(sorted.begin(), sorted.end());
    return width > sorted[sorted.size() / 2];
}

// Picks the converter by the object type in the object's opening record. Null means that nothing
// was made, either because the record is of another class, the type is not drawn here, or the
// chosen converter gave up.
std::unique_ptr<SVXGraphicObject> SketchToSVXConverter::ConvertDrawing(const MDLSketchObj& object)
{
    const auto* start = dynamic_cast<const MDLSketchObjObj*>(&object);
    if (!start) return nullptr;
    switch (start->objectType) {
    case 2: case 3: case 4: case 7: case 14: case 19: case 21: case 24: return ConvertGraphic(object, start->objectType);
    case 5: case 6: case 8: case 25: return ConvertCurve(object, start->objectType);
    case 9: return ConvertText(object);
    default: return nullptr;
    }
}

// Starts from the table row and lets the child records change the graphic in their stored order.
// Returning null part way discards the whole graphic, which happens when a record asks for
// something its style cannot show. A type 13 rectangle is required: bounds set by arc points do
// not count for haveBounds.
std::unique_ptr<SVXGraphic> SketchToSVXConverter::ConvertGraphic(const MDLSketchObj& object, int32_t kind)
{
    const GraphicKind* found = nullptr;
    for (const GraphicKind& entry : kGraphicKinds)
        if (entry.objectType == kind) found = &entry;
    if (!found) return nullptr;
    auto graphic = std::make_unique<SVXGraphic>(NextID());
    graphic->GraphicType = found->graphicType;
    graphic->RectangleType = found->rectangleType;
    graphic->BracketType = found->bracketType;
    graphic->SymbolType = found->symbolType;
    Style style = StyleOf(kind);
    // Looked up before the loop because the rectangle and arc cases need the direction wherever
    // its record stands among the children.
    const MDLSketchObj* arrowDir = object.FindChildOfType(56);
    bool haveBounds = false;
    for (const auto& child : object.children) {
        const MDLSketchObj* record = child.get();
        switch (record->type) {
        case 13:
            if (const auto* rect = dynamic_cast<const MDLSketchRect*>(record)) {
                SVXRect b = rect->ToSVXRect();
                // Direction 1 exchanges opposite corners, which turns the line round: (10, 20) to
                // (30, 40) becomes (30, 40) to (10, 20). The fallback of -1 keeps objects without
                // a direction record as they are.
                if (ValueOf(arrowDir, -1) == 1) {
                    std::swap(b.top, b.bottom);
                    std::swap(b.left, b.right);
                } else if (kind == 19) {
                    // Type 19 is placed by a single point, so the box shrinks to its top left
                    // corner.
                    b.bottom = b.top;
                    b.right = b.left;
                }
                graphic->SetBounds(b);
                haveBounds = true;
            }
            break;
        case 16:
        case 205: {
            SVXPoint p1, p2, m, c;
            // This form holds just the two ends. The centre comes from the middle of the object's
            // rectangle, and the middle of the chord stands in for a point on the arc. Sums are
            // made in 64 bits because two large coordinates could overflow 32.
            if (const auto* ends = dynamic_cast<const MDLSketchPointPair*>(record)) {
                const auto* box = dynamic_cast<const MDLSketchRect*>(object.FindChildOfType(13));
                if (!box) break;
                SVXRect r = box->ToSVXRect();
                c = {static_cast<int32_t>((static_cast<int64_t>(r.left) + r.right) / 2),
                     static_cast<int32_t>((static_cast<int64_t>(r.top) + r.bottom) / 2)};
                p1 = {ToSVXCoordinate(ends->values[0]), ToSVXCoordinate(ends->values[1])};
                p2 = {ToSVXCoordinate(ends->values[2]), ToSVXCoordinate(ends->values[3])};
                m = {static_cast<int32_t>((static_cast<int64_t>(p1.x) + p2.x) / 2),
                     static_cast<int32_t>((static_cast<int64_t>(p1.y) + p2.y) / 2)};
            } else if (const auto* points = dynamic_cast<const MDLSketchPointQuad*>(record)) {
                // This form carries the centre itself: values 0 to 3 are the two ends, 4 and 5 the
                // point between them, and 6 and 7 the centre.
                auto at = [&](size_t i) {
                    return SVXPoint{ToSVXCoordinate(points->values[i]), ToSVXCoordinate(points->values[i + 1])};
                };
                p1 = at(0);
                p2 = at(2);
                m = at(4);
                c = at(6);
            } else {
                break;
            }
            // The x difference goes first into atan2, so the angle is measured from the y axis and
            // not from the x axis. The factor turns radians into degrees.
            auto angle = [&](const SVXPoint& p) {
                return std::atan2(static_cast<double>(p.x) - c.x, static_cast<double>(p.y) - c.y) * 57.295780490442965;
            };
            // The angle from the first end to the middle point, which is half of the arc. Two
            // atan2 results can differ by nearly 360 either way; -270, for example, is brought up
            // to 90.
            double u = angle(m) - angle(p1);
            while (u < -180) u += 360;
            int32_t a = TruncatedCoordinate(u * 10);
            // Doubles the half angle, in tenths of a degree, and keeps it within one turn. For u =
            // 45, a is 450 and size is -900. Without a direction record the sign is dropped,
            // giving 900, a quarter circle.
            int32_t size = -((2 * a) % 3600);
            SVXPoint s = p1;
            if (arrowDir) {
                // Direction 2 starts the arc at the other end, so the sign of the sweep must turn
                // with it.
                if (ValueOf(arrowDir) == 2) {
                    s = p2;
                    size = -size;
                }
            } else if (size < 0) {
                size = -size;
            }
            graphic->AngularSize = static_cast<int16_t>(size);
            // For an arc the bounds are not a box: top and left hold the starting end, bottom and
            // right the centre. This replaces bounds set by an earlier rectangle record, since the
            // last record to set them wins.
            SVXRect b;
            b.top = s.y;
            b.left = s.x;
            b.bottom = c.y;
            b.right = c.x;
            graphic->SetBounds(b);
            break;
        }
        case 5:
            // IsBoldPen runs before the style test, so a flag's width can also be the one that
            // fills an empty penWidths_.
            if (!IsBoldPen(ValueOf(record))) break;
            if (style == Style::Flag) return nullptr;
            // The bits are added to what the table gave: a bold rounded rectangle has 1 + 32 = 33.
            if (style == Style::Rectangle) graphic->RectangleType += 32;
            else graphic->LineType += 2;
            break;
        case 84:
            // Zero is the plain pen and changes nothing. A line that is both bold and styled ends
            // up with LineType 2 + 1 = 3.
            if (ValueOf(record) == 0) break;
            if (style == Style::Flag) return nullptr;
            if (style == Style::Rectangle) graphic->RectangleType += 16;
            else graphic->LineType += 1;
            break;
        case 9:
            if (ValueOf(record) == 0) break;
            // A fill is representable on rectangles alone, so a filled line, arc or flag is
            // dropped.
            if (style != Style::Rectangle) return nullptr;
            graphic->RectangleType += 8;
            // Fill colour and pen colour (type 88) share the one foreground colour, so the later
            // record in child order decides. A negative index means no colour was found and leaves
            // the graphic as it was.
            if (const MDLSketchObj* fill = object.FindChildOfType(89)) {
                int32_t colour = ColorIndexForRecord(fill);
                if (colour >= 0) graphic->SetForegroundColor(static_cast<uint16_t>(colour));
            }
            break;
        case 88: {
            int32_t colour = ColorIndexForRecord(record);
            if (colour >= 0) graphic->SetForegroundColor(static_cast<uint16_t>(colour));
            break;
        }
        case 56: {
            int32_t d = ValueOf(record);
            // Arrow records are applied in steps, and later ones override: direction first, then
            // style (57), then arrow type (220), then size (229).
            graphic->ArrowType = d == 1 || d == 2 ? 2 : d == 3 ? 4 : d == 4 ? 8 : 0;
            // The style may refine a one-way arrow but must not replace types 4 and 8, which come
            // from directions 3 and 4. Style 5, for example, turns 2 into 16, and style 10 turns
            // it into 1.
            if (const MDLSketchObj* arrowStyle = object.FindChildOfType(57);
                arrowStyle && graphic->ArrowType != 4 && graphic->ArrowType != 8) {
                int32_t s = ValueOf(arrowStyle);
                bool hollow = s == 2 || s == 3 || s == 5 || s == 12 || s == 13 || s == 14;
                graphic->ArrowType = hollow ? 16 : (s == 10 || s == 11) ? 1 : 2;
            }
            if (const MDLSketchObj* arrowType = object.FindChildOfType(220)) {
                int32_t k = ValueOf(arrowType);
                // Assigns and does not add, so pen bits from earlier records are replaced while
                // those from later records are added on top.
                if (k == 1) graphic->LineType = 1;
                if (k == 2) graphic->ArrowType = 32;
                if (k == 3) graphic->ArrowType = 16;
                if (k == 4) graphic->ArrowType = 8;
            }
            if (const auto* size = dynamic_cast<const MDLSketchArrowSize*>(object.FindChildOfType(229)))
                graphic->HeadSize = static_cast<int16_t>(size->words[0] * 10);
            // Must stay after both the arrow type and the size are settled, because it doubles the
            // size just read: a first word of 10 gives 100, then 200 for type 32.
            if (graphic->ArrowType == 32) graphic->HeadSize = static_cast<int16_t>(graphic->HeadSize * 2);
            break;
        }
        case 15:
            if (const auto* point = dynamic_cast<const MDLSketchPoint*>(record))
                graphic->LipSize = static_cast<int16_t>(point->x * 10);
            break;
        default: break;
        }
    }
    if (!haveBounds) return nullptr;
    return graphic;
}

// Builds the points and collects the curve type as a sum of bits, narrowed at the end. Unlike
// ConvertGraphic it does not return null: an object without usable points gives a curve with an
// empty point list.
std::unique_ptr<SVXCurve> SketchToSVXConverter::ConvertCurve(const MDLSketchObj& object, int32_t kind)
{
    auto curve = std::make_unique<SVXCurve>(NextID());
    // Bit 1 is set from the start for polygons. Ellipses get it below, once their outline has been
    // built from the rectangle.
    int32_t type = kind == 5 ? 1 : 0;
    for (const auto& child : object.children) {
        const MDLSketchObj* record = child.get();
        switch (record->type) {
        case 17:
            // The first record that yields points wins; the test for an empty list keeps later
            // ones from adding to it.
            if (const auto* points = dynamic_cast<const MDLSketchCountedPoints*>(record); points && curve->CurvePoints.empty()) {
                // Values are x, y pairs, and an odd value at the end is ignored. Each point is
                // stored three times, as incoming handle, point and outgoing handle. With handles
                // lying on their point the sides are straight. Point j sits at index 3j + 1.
                for (size_t i = 0; i + 1 < points->values.size(); i += 2) {
                    SVXPoint p{ToSVXCoordinate(points->values[i]), ToSVXCoordinate(points->values[i + 1])};
                    curve->CurvePoints.insert(curve->CurvePoints.end(), 3, p);
                }
                // Twelve entries mean four points. A smoothed polygon of that size becomes a
                // closed oval through them. The presence of record 18 is what counts; its value is
                // not read.
                if (kind == 5 && curve->CurvePoints.size() == 12 && object.FindChildOfType(18)) {
                    std::vector<SVXPoint>& p = curve->CurvePoints;
                    const double k = 0.55197;
                    // Moves a handle away from its point by the given offset. Only handles are
                    // targets, so the points at 1, 4, 7 and 10 keep their values for the later
                    // steps.
                    auto shift = [&](size_t target, size_t from, double ex, double ey, int sign) {
                        p[target] = {TruncatedCoordinate(p[from].x + sign * ex), TruncatedCoordinate(p[from].y + sign * ey)};
                    };
                    // Half the line between the first and third points, scaled by k, gives the
                    // handle offset at the second and fourth. With those at (0, 50) and (100, 50),
                    // ex is 50 * 0.55197 = 27.6, so handles of a point at x = 50 go to 77 and 22.
                    double ex = static_cast<int32_t>((static_cast<int64_t>(p[7].x) - p[1].x) / 2) * k;
                    double ey = static_cast<int32_t>((static_cast<int64_t>(p[7].y) - p[1].y) / 2) * k;
                    shift(9, 10, ex, ey, 1);
                    shift(11, 10, ex, ey, -1);
                    shift(5, 4, ex, ey, 1);
                    shift(3, 4, ex, ey, -1);
                    // The same with the roles exchanged: the second and fourth points give the
                    // offset for the first and third.
                    ex = static_cast<int32_t>((static_cast<int64_t>(p[10].x) - p[4].x) / 2) * k;
                    ey = static_cast<int32_t>((static_cast<int64_t>(p[10].y) - p[4].y) / 2) * k;
                    shift(0, 1, ex, ey, 1);
                    shift(2, 1, ex, ey, -1);
                    shift(8, 7, ex, ey, 1);
                    shift(6, 7, ex, ey, -1);
                }
            }
            break;
        case 13:
            // An ellipse is drawn from its rectangle unless points were already stored. For other
            // kinds the rectangle is ignored.
            if (const auto* rect = dynamic_cast<const MDLSketchRect*>(record); rect && kind == 6 && curve->CurvePoints.empty()) {
                SVXRect r = rect->ToSVXRect();
                int32_t cx = static_cast<int32_t>((static_cast<int64_t>(r.left) + r.right) / 2);
                int32_t cy = static_cast<int32_t>((static_cast<int64_t>(r.top) + r.bottom) / 2);
                // The factor is half of the k used above because it multiplies the full width and
                // not the half width: 200 wide gives 55.
                int32_t kx = TruncatedCoordinate((static_cast<double>(r.right) - r.left) * 0.275985);
                int32_t ky = TruncatedCoordinate((static_cast<double>(r.bottom) - r.top) * 0.275985);
                // Runs from the left point over top and right to bottom, each point standing
                // between its two handles, which is the same order of three as above.
                curve->CurvePoints = {{r.left, cy + ky},  {r.left, cy},   {r.left, cy - ky},   {cx - kx, r.top},
                                      {cx, r.top},        {cx + kx, r.top}, {r.right, cy - ky}, {r.right, cy},
                                      {r.right, cy + ky}, {cx + kx, r.bottom}, {cx, r.bottom},  {cx - kx, r.bottom}};
                type |= 1;
            }
            break;
        case 5:
            if (IsBoldPen(ValueOf(record))) type += 4;
            break;
        case 84:
            if (ValueOf(record) != 0) type += 2;
            break;
        case 9:
            if (ValueOf(record) == 0) break;
            // The filled bit is set whatever the colour is. A pure white fill record does not
            // touch the foreground colour, so one set by a pen record stays.
            type += 128;
            if (const auto* fill = dynamic_cast<const MDLSketchColor*>(object.FindChildOfType(89));
                fill && !(fill->red == 255 && fill->green == 255 && fill->blue == 255)) {
                int32_t colour = ColorIndexForRecord(fill);
                if (colour >= 0) curve->SetForegroundColor(static_cast<uint16_t>(colour));
            }
            break;
        case 88: {
            int32_t colour = ColorIndexForRecord(record);
            if (colour >= 0) curve->SetForegroundColor(static_cast<uint16_t>(colour));
            break;
        }
        case 56: {
            // On a curve with no arrow bits yet, direction 1 adds 8, 2 adds 16, 3 adds both (24)
            // and 4 adds 96.
            int32_t d = ValueOf(record);
            bool b = (type & (32 | 64)) != 0;
            if (d == 1) type += b ? 32 : 8;
            if (d == 2) type += b ? 64 : 16;
            if (d == 3 && !b) type += 24;
            if (d == 4) type += 96;
            break;
        }
        default: break;
        }
    }
    curve->CurveType = static_cast<int16_t>(type);
    return curve;
}

// Collects the group's records first, since they may stand in any order, then adds one graphic per
// bracket to the page. False means there were no bracket coordinates and the page is unchanged.
// The index and objectMap_ lead from sketch object numbers to objects already made, so the atoms
// must be converted before this runs.
bool SketchToSVXConverter::ConvertBracketGroup(const MDLSketchObj& group, const IndexMap& index,
                                               const MDLSketchObj* attachments)
{
    // The -1 in repeatCount and componentOrder marks a missing record, because 0 is a value that
    // can be given.
    int32_t usage = 3, pattern = 0, repeatCount = -1, componentOrder = -1, style = 0, width = 0;
    std::string label;
    const MDLSketchCountedPointPairs* brackets = nullptr;
    const MDLSketchByteQuint* corres = nullptr;
    for (const auto& child : group.children) {
        const MDLSketchObj* record = child.get();
        switch (record->type) {
        case 54: usage = ValueOf(record); break;
        case 241: pattern = ValueOf(record); break;
        case 242: brackets = dynamic_cast<const MDLSketchCountedPointPairs*>(record); break;
        case 244: repeatCount = ValueOf(record); break;
        case 245: componentOrder = ValueOf(record); break;
        case 246: corres = dynamic_cast<const MDLSketchByteQuint*>(record); break;
        case 247: style = ValueOf(record); break;
        case 248:
            if (const auto* text = dynamic_cast<const MDLSketchString*>(record)) label = text->text;
            break;
        case 249: width = ValueOf(record) * 10; break;
        default: break;
        }
    }
    if (!brackets || brackets->values.empty()) return false;
    const std::vector<int32_t>& b = brackets->values;

    // Stays 0 unless the flip can be worked out, which takes exactly two brackets (8 values), four
    // attachment entries and four nodes with known positions.
    int32_t flip = 0;
    const auto* atch = dynamic_cast<const MDLSketchSGroupNewAtch*>(attachments);
    if (corres && b.size() == 8 && atch && atch->entries.size() == 4) {
        const SVXNode* nodes[4] = {};
        bool all = true;
        for (size_t i = 0; i < 4; ++i) {
            // The first of the five bytes is passed over. The others are object numbers from the
            // data, so they are checked against the index before use.
            int32_t objectIndex = corres->values[i + 1];
            SVXObject* made = nullptr;
            if (objectIndex >= 0 && static_cast<size_t>(objectIndex) < index.size()) {
                auto found = objectMap_.find(index[static_cast<size_t>(objectIndex)]);
                if (found != objectMap_.end()) made = found->second;
            }
            nodes[i] = dynamic_cast<const SVXNode*>(made);
            // One missing or unplaced node is enough to give up, as the distances below read the
            // position without a test.
            if (!nodes[i] || !nodes[i]->PositionIfKnown()) all = false;
        }
        if (all) {
            auto distance = [](const SVXNode* node, int64_t qx, int64_t qy) {
                // Node positions are 16.16 fixed point. The shift leaves whole units, and the
                // factor 10 brings them to the scale of the bracket values: 0x00120000 gives 18,
                // then 180. Squared distances are compared, in 64 bits to hold the products.
                int64_t x = static_cast<int64_t>(node->PositionIfKnown()->x >> 16) * 10 - qx;
                int64_t y = static_cast<int64_t>(node->PositionIfKnown()->y >> 16) * 10 - qy;
                return x * x + y * y;
            };
            // Nodes 2 and 3 compete for the second bracket's first point, nodes 0 and 1 for the
            // first bracket's. If the first of each pair is nearer at both ends, or at neither,
            // the result is 1; if the answers differ, it is 2. A tie counts as not nearer.
            bool nearEnd = distance(nodes[2], b[6], b[7]) < distance(nodes[3], b[6], b[7]);
            bool nearStart = distance(nodes[0], b[0], b[1]) < distance(nodes[1], b[0], b[1]);
            flip = nearEnd != nearStart ? 2 : 1;
        }
    }

    std::vector<SVXRect> boxes;
    // Four values make a bracket: the second point becomes top left and the first becomes bottom
    // right. Leftover values short of four are ignored.
    for (size_t i = 0; i + 4 <= b.size(); i += 4) {
        SVXRect box;
        box.top = ToSVXCoordinate(b[i + 3]);
        box.left = ToSVXCoordinate(b[i + 2]);
        box.bottom = ToSVXCoordinate(b[i + 1]);
        box.right = ToSVXCoordinate(b[i]);
        boxes.push_back(box);
    }
    // The label goes to the bracket with the greatest right edge, and among equals to the one with
    // the greatest bottom. With right edges 50, 90, 90 and bottoms 10, 20, 30 the third is chosen.
    size_t labelBracket = 0;
    for (size_t i = 1; i < boxes.size(); ++i) {
        const SVXRect& best = boxes[labelBracket];
        if (boxes[i].right > best.right || (boxes[i].right == best.right && boxes[i].bottom > best.bottom))
            labelBracket = i;
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        auto graphic = std::make_unique<SVXGraphic>(NextID());
        graphic->SetBounds(boxes[i]);
        graphic->GraphicType = 6;
        graphic->BracketType = style == 1 ? 5 : 3;
        if (width > 0) graphic->LipSize = static_cast<int16_t>(width);
        // Usage, repeat pattern, flip and label are properties of the group, so one bracket
        // carries them; the others get shape and size alone.
        if (i == labelBracket) {
            graphic->BracketUsage = usage;
            graphic->PolymerRepeatPattern = pattern;
            graphic->PolymerFlipType = flip;
            if (repeatCount >= 0 || componentOrder >= 0 || !label.empty()) {
                // An explicit label wins, then the component order, then the repeat count. Order 2
                // gives "c2" and order 0 gives a bare "c". The count is reached only when it is
                // the value that passed the test above, so -1 is not written.
                std::string value = label;
                if (value.empty() && componentOrder >= 0)
                    value = componentOrder > 0 ? "c" + std::to_string(componentOrder) : "c";
                else if (value.empty())
                    value = std::to_string(repeatCount);
                auto tag = std::make_unique<SVXObjectTag>(NextID());
                tag->Name = "bracketusage";
                tag->SetValue(value);
                // The value is stored twice, as the tag's data and as a text child that shows it.
                tag->AddChild(std::make_unique<SVXText>(NextID(), value));
                graphic->AddChild(std::move(tag));
            }
        }
        // The page takes ownership, so the graphic must be complete by now.
        page_->AddChild(std::move(graphic));
    }
    return true;
}
