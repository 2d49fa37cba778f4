// Graphics and curves from interchange: the type code found from a graphic record's kind and
// style properties, its two points, bracket settings, colour and drawing order; bracket pairs
// split into their two single brackets; curves with their type and control points.
#include "docio/DocumentProperties.h"
#include "docio/SVXReadContext.h"
#include "docio/portable/GraphicTypeTable.h"
#include "document/SVDrawing.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "interchange/SVXTags.h"

namespace {

// Keeps only the low 16 bits and reads them as signed, so a stored 0xFFFF comes back as -1, not
// 65535.
int32_t Int16Of(const CSVXObject& record, uint16_t tag) {
    return static_cast<int16_t>(record.GetPropertyValue(tag));
}

// Collects what GraphicTypeTable_CodeOf needs to pick a type code. Nothing is made in the drawing
// here, so ConvertGraphic can settle the code before it creates the object.
SVXGraphicProperties PropertiesOf(const CSVXObject& record) {
    SVXGraphicProperties p;
    p.graphicType = Int16Of(record, SVXProp::GraphicType);
    p.lineType = static_cast<int32_t>(record.GetPropertyValue(SVXProp::LineType));
    // Presence is kept beside the value, so the table can tell a record that states an arrow type
    // from one that leaves it out.
    p.hasArrowType = record.HasProperty(SVXProp::ArrowType);
    p.arrowType = static_cast<int32_t>(record.GetPropertyValue(SVXProp::ArrowType));
    p.headSize = Int16Of(record, SVXProp::HeadSize);
    p.angularSize = Int16Of(record, SVXProp::AngularSize);
    // The style comes from the one property that belongs to the kind: an oval reads OvalType and
    // ignores a RectangleType in the same record. A kind outside these five keeps the kindType
    // that SVXGraphicProperties starts with.
    switch (p.graphicType) {
    case SVXGraphicKind::Rectangle: p.kindType = Int16Of(record, SVXProp::RectangleType); break;
    case SVXGraphicKind::Oval: p.kindType = Int16Of(record, SVXProp::OvalType); break;
    case SVXGraphicKind::Orbital: p.kindType = Int16Of(record, SVXProp::OrbitalType); break;
    case SVXGraphicKind::Bracket: p.kindType = Int16Of(record, SVXProp::BracketType); break;
    case SVXGraphicKind::Symbol: p.kindType = Int16Of(record, SVXProp::SymbolType); break;
    default: break;
    }
    return p;
}

} // namespace

// Takes the box as two points, values 0 and 1 for the first and 2 and 3 for the second. Without a
// box of exactly four values it returns early and the graphic keeps the points it was created
// with.
void SVXReadContext::ReadGraphicPoints(const CSVXObject& record, SVArrow& graphic, const SVDrawing& drawing) {
    const auto* box = record.FindPropertyAs<CSVXRect>(SVXProp::BoundingBox);
    if (!box || box->Values().size() != 4) return;
    const CSVXValues<int32_t> v = box->Values();
    DPoint first = MapFixedPoint(v[0], v[1], positionTransform, positionIsIdentity);
    DPoint second = MapFixedPoint(v[2], v[3], positionTransform, positionIsIdentity);
    // Only the first point follows the position transform; the extent is the difference of both
    // corners under the size transform, so a shift in that transform cancels out. With corners
    // sized to (10, 10) and (16, 18) and a first point at (100, 50), the second becomes (106, 58).
    if (graphic.Flags() & GraphicFlag::ChargeOrElectron) {
        // A symbol on an atom keeps its size scaled as text.
        const DPoint size = DPoint_Subtract(MapFixedPoint(v[2], v[3], sizeTransform, sizeIsIdentity),
                                            MapFixedPoint(v[0], v[1], sizeTransform, sizeIsIdentity));
        second = DPoint_Add(first, size);
    }
    // A sign stored as a single point would have no extent, so its second point moves by the label
    // size: both at y 50 with a label size of 10 gives 50 and 60. The test follows the symbol
    // branch because it needs the final second point.
    if (first.y == second.y && first.x == second.x && (graphic.Flags() & GraphicFlag::Sign))
        second.y += drawing.Setting(SVXProp::LabelSize).doubleValue;
    graphic.SetPoints(first, second);
}

// Works in a fixed order: create, place, join the container, set bracket values, then tags and
// common properties, all on the one graphic. Drawing order and colour come last because a bracket
// pair may by then have become two objects.
void SVXReadContext::ConvertGraphic(const CSVXObject& record, SVDrawing& drawing) {
    const int32_t code = GraphicTypeTable_CodeOf(PropertiesOf(record));
    SVArrow* graphic = Drawing_CreateGraphic(&drawing, code, record.ID());
    if (!graphic) throw static_cast<OSErr>(memFullErr);
    ReadGraphicPoints(record, *graphic, drawing);
    JoinTopContainer(graphic);
    // This and the next two values are assigned only when stored, so an absent property leaves
    // what the graphic was created with.
    if (record.HasProperty(SVXProp::BracketUsage))
        graphic->bracketUsage = static_cast<int32_t>(record.GetPropertyValue(SVXProp::BracketUsage));
    if (record.HasProperty(SVXProp::PolymerRepeatPattern))
        graphic->repeatPattern = static_cast<int32_t>(record.GetPropertyValue(SVXProp::PolymerRepeatPattern));
    if (record.HasProperty(SVXProp::PolymerFlipType))
        graphic->flipType = static_cast<int32_t>(record.GetPropertyValue(SVXProp::PolymerFlipType));
    ConvertTags(record, graphic, drawing);
    ApplyObjectProperties(graphic, record);

    std::vector<SVArrow*> made{graphic};
    SVArrow* left = nullptr;
    SVArrow* right = nullptr;
    // After a split the list holds the two halves alone, and the pointer to the pair is not used
    // again.
    if (graphic->SplitBracketPair(&left, &right)) made = {left, right};
    for (SVArrow* g : made) {
        if (!g) continue;
        // Both halves of a pair are noted with the same stored order value; a record without one
        // notes nothing.
        if (record.HasProperty(SVXProp::Z))
            NoteDrawingOrder(g, static_cast<int32_t>(record.GetPropertyValue(SVXProp::Z)));
        if (record.HasProperty(SVXProp::color)) g->SetColor(MapColor(Int16Of(record, SVXProp::color)));
    }
}

void SVXReadContext::ConvertCurve(const CSVXObject& record, SVDrawing& drawing) {
    const auto* stored = record.FindPropertyAs<CSVXSplinePoints>(SVXProp::CurvePoints);
    // Raised before the curve is created, so a record without points leaves no empty curve in the
    // drawing. The cast matters because handlers match the thrown type without integer conversion.
    if (!stored) throw static_cast<OSErr>(-50);
    SVSpline* curve = Drawing_CreateSpline(&drawing, record.ID());
    if (!curve) throw static_cast<OSErr>(memFullErr);
    curve->style = CurveType_FromInterchange(static_cast<int32_t>(record.GetPropertyValue(SVXProp::CurveType)));
    JoinTopContainer(curve);
    const CSVXValues<int32_t> v = stored->Values();
    std::vector<DPoint> points;
    // Values are taken in pairs and an odd last one is dropped: seven values give three points.
    // Writing i + 1 < size, not i < size - 1, keeps an empty list from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < v.size(); i += 2)
        points.push_back(MapFixedPoint(v[i], v[i + 1], positionTransform, positionIsIdentity));
    curve->SetPoints(points);
    if (record.HasProperty(SVXProp::color)) curve->SetColor(MapColor(Int16Of(record, SVXProp::color)));
    if (record.HasProperty(SVXProp::Z))
        NoteDrawingOrder(curve, static_cast<int32_t>(record.GetPropertyValue(SVXProp::Z)));
    ConvertTags(record, curve, drawing);
    ApplyObjectProperties(curve, record);
}

// Sends a drawn record to its converter by tag. A tag that matches no branch is passed over
// without an error.
void SVXReadContext::ConvertDrawn(const CSVXObject& record, SVDrawing& drawing) {
    const auto& drawn = Docio_ReadServices().drawn;
    const auto converter = drawn.find(record.Tag());
    // An installed converter comes before the built-in one for the same tag; an empty entry falls
    // through to the built-in branches.
    if (converter != drawn.end() && converter->second)
        converter->second(*this, record, drawing);
    else if (record.Tag() == SVXObj::Graphic)
        ConvertGraphic(record, drawing);
    else if (record.Tag() == SVXObj::Curve)
        ConvertCurve(record, drawing);
    else if (record.Tag() == SVXObj::Spectrum)
        ConvertSpectrum(record, drawing);
    else if (record.Tag() == SVXObj::EmbeddedObject)
        ConvertEmbeddedObject(record, drawing);
    else if (record.Tag() == SVXObj::NamedAlternativeGroup)
        ConvertAltGroup(record, drawing);
    else if (record.Tag() == SVXObj::Sequence)
        ConvertSequence(record, drawing);
    else if (record.Tag() == SVXObj::CrossReference)
        ConvertCrossReference(record, drawing);
    else if (record.Tag() == SVXObj::Table)
        ConvertTable(record, drawing);
    else if (record.Tag() == SVXObj::Border)
        ConvertBorder(record, drawing);
}
