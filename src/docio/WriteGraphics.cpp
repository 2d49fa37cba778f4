// The graphic objects of a stream write: graphics (lines, arrows, arcs, boxes, ovals, orbitals,
// brackets and symbols) with the properties of their type code's row, their bracket settings,
// their two defining points and colour; curves with their type and control points.
#include "graphics/ChargeSymbolMap.h"
#include "docio/DocumentWriting.h"
#include "docio/portable/GraphicTypeTable.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "interchange/SVXTags.h"
#include "document/selection/DrawingSelections.h"

namespace {

// Turns graphics and curves into records of the stream. WriteGraphicObject picks the writer by the
// object's dynamic type; that writer opens a record under the object's ID, adds its properties,
// then the common ones, and closes it. Properties holding a list are first put together in the
// scratch storage of records_ and then attached to the open record by WriteScratch. Colour index 3
// is left out, so a record without a colour stands for that one.
constexpr int32_t kDefaultColor = 3;

// The graphic type goes out for every code; its kind then decides which tag carries the subtype. A
// kind without a case here gets the graphic type alone.
void WriteTypeProperties(SVXRecordWriter& records, int32_t code) {
    const SVXGraphicProperties p = GraphicTypeTable_PropertiesOf(code);
    records.WriteInt16(SVXProp::GraphicType, p.graphicType);
    switch (p.graphicType) {
    case SVXGraphicKind::Rectangle: records.WriteInt16(SVXProp::RectangleType, p.kindType); break;
    case SVXGraphicKind::Oval: records.WriteInt16(SVXProp::OvalType, p.kindType); break;
    case SVXGraphicKind::Orbital: records.WriteInt16(SVXProp::OrbitalType, p.kindType); break;
    case SVXGraphicKind::Symbol: records.WriteInt16(SVXProp::SymbolType, p.kindType); break;
    case SVXGraphicKind::Bracket:
        records.WriteInt16(SVXProp::BracketType, p.kindType);
        records.WriteInt16(SVXProp::LipSize, p.lipSize);
        break;
    case SVXGraphicKind::Line:
    case SVXGraphicKind::Arc:
        records.WriteInt8(SVXProp::LineType, p.lineType);
        // Lines and arcs share this branch, but only an arc has an angular size to keep.
        if (p.graphicType == SVXGraphicKind::Arc) records.WriteInt16(SVXProp::AngularSize, p.angularSize);
        if (p.hasArrowType) {
            records.WriteInt8(SVXProp::ArrowType, p.arrowType);
            records.WriteInt16(SVXProp::HeadSize, p.headSize);
        }
        break;
    default: break;
    }
}

} // namespace

// The bounding box here is not a normalised rectangle. A first point at y 50, x 80 and a second at
// y 20, x 10 give top 50, left 80, bottom 20, right 10; sorting the sides would lose which end is
// first.
void SVXDocumentWriter::WriteGraphic(SVArrow& graphic) {
    records_.BeginObject(SVXObj::Graphic, static_cast<uint32_t>(graphic.ID()));
    WriteDrawingOrder(graphic);
    WriteTypeProperties(records_, graphic.code);
    const struct {
        uint16_t tag;
        int32_t value;
    } polymer[] = {{SVXProp::BracketUsage, graphic.bracketUsage},
                   {SVXProp::PolymerRepeatPattern, graphic.repeatPattern},
                   {SVXProp::PolymerFlipType, graphic.flipType}};
    // Zero values are skipped, so a missing tag stands for zero.
    for (const auto& p : polymer)
        if (p.value != 0) records_.WriteInt8(p.tag, p.value);
    WriteRepresentedProperties(graphic);
    // The two defining points, in the graphic's order: the first carries the head.
    records_.WriteRect(SVXProp::BoundingBox, DRect{graphic.first.y, graphic.first.x, graphic.second.y, graphic.second.x});
    if (graphic.colorIndex != kDefaultColor) records_.WriteInt16(SVXProp::color, graphic.colorIndex);
    WriteCommonProperties(graphic);
    records_.EndObject();
}

// The map is looked up over the whole drawing, while the entries are filtered by the selection
// being written. A symbol without a drawing or a map writes nothing.
void SVXDocumentWriter::WriteRepresentedProperties(SVObject& symbol) {
    SvSelection* all = symbol.GetDrawing() ? Drawing_AllObjects(symbol.GetDrawing(), false) : nullptr;
    const SVChargeSymbolMap* map = all ? Selection_ChargeSymbolMap(*all) : nullptr;
    if (!map) return;
    SvSelection& written = Selection();
    SvStorage& s = records_.Scratch();
    int32_t count = 0;
    for (const SVChargeSymbolEntry* entry : map->EntriesOfSymbol(&symbol)) {
        // Only what the stream holds can be named: an atom written, or one whose label is.
        if (!entry->target || (!written.IsEverything() && !written.Contains(entry->target))) continue;
        // Each entry is a long ID followed by a short property code, with no count in front.
        OSErr_Check(s.WriteLong(entry->target->ID()));
        OSErr_Check(s.WriteShort(static_cast<int16_t>(entry->property)));
        ++count;
    }
    if (count > 0) records_.WriteScratch(SVXProp::RepresentsProperty);
}

void SVXDocumentWriter::WriteCurve(SVSpline& curve) {
    records_.BeginObject(SVXObj::Curve, static_cast<uint32_t>(curve.ID()));
    WriteDrawingOrder(curve);
    records_.WriteInt16(SVXProp::CurveType, curve.style);
    const std::vector<DPoint> points = curve.UsedPoints();
    SvStorage& s = records_.Scratch();
    // Unlike the represented properties, the point list starts with its count, and each point
    // follows as y, then x.
    OSErr_Check(s.WriteShort(static_cast<int16_t>(points.size())));
    for (const DPoint& p : points) {
        OSErr_Check(s.WriteLong(ToSVXCoordinate(p.y)));
        OSErr_Check(s.WriteLong(ToSVXCoordinate(p.x)));
    }
    records_.WriteScratch(SVXProp::CurvePoints);
    if (curve.colorIndex != kDefaultColor) records_.WriteInt16(SVXProp::color, curve.colorIndex);
    WriteCommonProperties(curve);
    records_.EndObject();
}

bool SVXDocumentWriter::WriteGraphicObject(SVObject& object) {
    if (auto* graphic = dynamic_cast<SVArrow*>(&object)) {
        WriteGraphic(*graphic);
        return true;
    }
    if (auto* curve = dynamic_cast<SVSpline*>(&object)) {
        WriteCurve(*curve);
        return true;
    }
    // False tells WriteObject to offer the object to its next writer.
    return false;
}
