// The tables of a stream write: each cell drawing as a page inside the table's record, with its
// place in the table's drawing and the borders that differ from a new cell's.
#include "docio/DocumentWriting.h"
#include "document/SVDrawing.h"
#include "graphics/SVTable.h"
#include "interchange/SVXTags.h"
#include "document/selection/DrawingSelections.h"

namespace {

// What a border shows; the mark an edit leaves on it is not kept in a stream (a reopened cell
// has none), so that saving a reopened table writes what the first save wrote.
bool SameBorder(const SVCellBorder& a, const SVCellBorder& b) {
    return a.lineType == b.lineType && a.width == b.width && a.colorIndex == b.colorIndex;
}

} // namespace

bool SVXDocumentWriter::WriteTableObject(SVObject& object) {
    if (object.Kind() != SVObjectKind::Table) return false;
    auto* table = dynamic_cast<SVTable*>(&object);
    if (!table) return false;
    WriteTable(*table);
    return true;
}

void SVXDocumentWriter::WriteTable(SVTable& table) {
    records_.BeginObject(SVXObj::Table, static_cast<uint32_t>(table.ID()));
    WriteDrawingOrder(table);
    // A cell page starts a page of its own; the enclosing page's stream IDs and label objects
    // are kept aside meanwhile.
    const std::map<const void*, int32_t> pageIDs = pageIDs_;
    const std::set<const SVObject*> labels = labelObjects_;
    for (SVDrawing* cell : table.CellDrawings()) {
        SvAllObjects* all = Drawing_AllObjects(cell, false);
        if (!all) OSErr_Check(paramErr);
        const DRect extent = cell->Extent();
        WritePage(*all, TakeNextID(), &extent);
    }
    pageIDs_ = pageIDs;
    labelObjects_ = labels;
    WriteCommonProperties(table);
    records_.EndObject();
}

void SVXDocumentWriter::WriteCellBorders(SVDrawing& cell) {
    // Slots left, top, right, bottom; written left, top, bottom, right with the stream's sides.
    static constexpr struct {
        size_t slot;
        int16_t side;
    } kOrder[] = {{0, 2}, {1, 1}, {3, 3}, {2, 4}};
    const SVCellBorder standard = CellBorder_Init(cell);
    for (const auto& entry : kOrder) {
        const SVCellBorder& border = cell.Borders()[entry.slot];
        if (SameBorder(border, standard)) continue;
        records_.BeginObject(SVXObj::Border, static_cast<uint32_t>(TakeNextID()));
        if (border.lineType == 0) records_.WriteInt8(SVXProp::LineType, 1);
        records_.WriteInt32(SVXProp::LineWidth, ToSVXCoordinate(border.width));
        if (border.colorIndex != 3) records_.WriteInt16(SVXProp::color, border.colorIndex);
        records_.WriteInt16(SVXProp::Side, entry.side);
        records_.EndObject();
    }
}
