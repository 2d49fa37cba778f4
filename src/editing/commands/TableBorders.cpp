/*
 * Sorts each side of each selected table cell into one of six border lines, and reads and writes
 * the cells through that sorting. TableBorders_Gather and TableBorders_Apply walk the same tables,
 * cells and sides and both ask TableBorders_LineOf, so a side gets back the line it was read into
 * as long as the selection stays the same between the two calls. TableBorders_ApplySetting and
 * TableBorders_Toggle change only the caller's lines in between; no table changes before
 * TableBorders_Apply.
 */
#include "editing/commands/TableBorders.h"

#include <vector>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "graphics/SVTable.h"
#include "document/selection/SvSelection.h"

namespace {

constexpr CellSide kSides[] = {kCellTop, kCellLeft, kCellBottom, kCellRight};

// The cells the dialog works on: every cell of a table selected whole, else the selected ones.
std::vector<int32_t> SelectedCells(const SVTable& table) {
    std::vector<int32_t> cells;
    for (int32_t i = 0; i < table.CellCount(); ++i)
        if (table.IsCellSelected(i)) cells.push_back(i);
    return cells;
}

// The kind check makes the static_cast valid; objects of another kind are left out.
std::vector<SVTable*> SelectedTables(SvSelection& selection) {
    std::vector<SVTable*> tables;
    for (SVObject* object : selection.SelectedTables())
        if (object->Kind() == SVObjectKind::Table) tables.push_back(static_cast<SVTable*>(object));
    return tables;
}

// The set is keyed by non-const pointers, so the const_cast serves the lookup only; the table is
// not changed.
bool SelectionHolds(SvSelection& selection, const SVTable& table) {
    const SVObjectSet& tables = selection.SelectedTables();
    return tables.count(const_cast<SVTable*>(&table)) != 0;
}

SVCellBorder DefaultLine(SvSelection& selection) {
    SVDrawing* drawing = selection.OwnDrawing();
    return drawing ? CellBorder_Init(*drawing) : SVCellBorder{};
}

} // namespace

bool TableBorders_IsOuterEdge(SvSelection& selection, const SVTable& table, int32_t cell, int32_t side) {
    const int32_t columns = table.ColumnCount();
    // The column test must come before the division and remainder below.
    if (!SelectionHolds(selection, table) || columns <= 0) return false;
    const bool partly = !table.SelectedParts().all;
    if (partly && !table.IsCellSelected(cell)) return false;
    // Cells are numbered row by row: with 3 columns, cell 7 is row 2, column 1. A negative
    // neighbour means that the table ends on this side.
    const int32_t neighbour = table.NeighbourCell(cell / columns, cell % columns, side);
    if (neighbour < 0) return true;
    return partly && !table.IsCellSelected(neighbour);
}

// The bottom of one selected cell and the top of the selected cell under it both give
// kInnerHorizontal. An unselected cell is never outer, so its sides would count as inner lines;
// both callers pass selected cells only.
TableBorderLine TableBorders_LineOf(SvSelection& selection, const SVTable& table, int32_t cell,
                                    int32_t side) {
    const bool outer = TableBorders_IsOuterEdge(selection, table, cell, side);
    switch (side) {
    case kCellTop:
        return outer ? kOuterTop : kInnerHorizontal;
    case kCellLeft:
        return outer ? kOuterLeft : kInnerVertical;
    case kCellBottom:
        return outer ? kOuterBottom : kInnerHorizontal;
    default:
        return outer ? kOuterRight : kInnerVertical;
    }
}

TableBorderLines TableBorders_Gather(SvSelection& selection) {
    TableBorderLines lines;
    // The defaults go in before the merging. With a single cell selected its four sides fill the
    // outer lines, and the two inner lines keep the default.
    for (CellBorderAccumulator& line : lines)
        line.border = DefaultLine(selection);
    for (SVTable* table : SelectedTables(selection))
        for (int32_t cell : SelectedCells(*table))
            for (CellSide side : kSides)
                CellBorder_Merge(lines[TableBorders_LineOf(selection, *table, cell, side)],
                                 table->GetCellBorder(cell, side));
    return lines;
}

SVCellBorder TableBorders_Common(const TableBorderLines& lines) {
    CellBorderAccumulator common;
    for (TableBorderLine line :
         {kOuterTop, kOuterBottom, kOuterRight, kOuterLeft, kInnerHorizontal, kInnerVertical})
        CellBorder_Merge(common, lines[line].border);
    return common.border;
}

void TableBorders_ApplySetting(TableBorderLines& lines, int32_t item, const SVCellBorder& value) {
    constexpr int32_t kNone = 4, kBox = 5, kAll = 6;
    for (int32_t line = 0; line < kTableBorderLines; ++line) {
        SVCellBorder& border = lines[static_cast<size_t>(line)].border;
        const bool inner = line == kInnerHorizontal || line == kInnerVertical;
        if (item == kNone) {
            // Only the width changes, so the line type and colour survive.
            border.width = 0;
        } else if (item == kAll || (item == kBox && !inner)) {
            border.width = value.width;
            border.lineType = value.lineType;
            border.colorIndex = value.colorIndex;
        }
    }
}

void TableBorders_Toggle(CellBorderAccumulator& line, const SVCellBorder& value) {
    SVCellBorder& border = line.border;
    // The width test keeps a line that is already off out of this branch, even when the value's
    // width is 0 too.
    if (border.width > 0 && border.width == value.width && border.lineType == value.lineType &&
        border.colorIndex == value.colorIndex) {
        border.width = 0;
    } else {
        border.width = value.width;
        border.lineType = value.lineType;
        if (value.colorIndex != kBorderColorMixed) border.colorIndex = value.colorIndex;
    }
    border.value = 1;
}

void TableBorders_Apply(SvSelection& selection, const TableBorderLines& lines) {
    for (SVTable* table : SelectedTables(selection)) {
        // This has to precede the border changes, while the table still has its old, perhaps
        // wider, lines.
        table->InvalidateView(); // the lines may get thinner
        table->PostBordersUndo();
        for (int32_t cell : SelectedCells(*table))
            for (CellSide side : kSides)
                table->SetCellBorder(cell, side,
                                     lines[TableBorders_LineOf(selection, *table, cell, side)].border);
        // Runs once per table, after its last cell has its borders.
        table->RefreshAfterEdit();
        if (Document* document = table->GetDocument()) document->SetModified();
    }
}
