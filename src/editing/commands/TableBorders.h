// The borders of the selected cells of tables seen as six lines, as the Table Borders dialog shows
// and sets them: the outer edges of each table's selected part and the lines between its selected
// cells. The dialog itself is palettes/toolbars/TableBordersDialog.h.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/CellBorder.h"

class SvSelection;
class SVTable;

// The six lines, in the dialog's order.
enum TableBorderLine : int32_t {
    kOuterTop,
    kInnerHorizontal,
    kOuterBottom,
    kOuterLeft,
    kInnerVertical,
    kOuterRight,
    kTableBorderLines
};
using TableBorderLines = std::array<CellBorderAccumulator, kTableBorderLines>;

// Whether the side of the cell is an outer edge of what is selected of the table: the table's
// own edge, or a side facing an unselected cell of a partly selected table. False for a table the
// selection does not hold and for an unselected cell of a partly selected table.
bool TableBorders_IsOuterEdge(SvSelection& selection, const SVTable& table, int32_t cell, int32_t side);

// The line that a side of a cell of a selected table belongs to.
TableBorderLine TableBorders_LineOf(SvSelection& selection, const SVTable& table, int32_t cell, int32_t side);

// The borders of the selected cells (every cell of a table selected whole) merged per line; a line
// that gets no border keeps the default of the selection's drawing (solid, its line width, colour 3).
TableBorderLines TableBorders_Gather(SvSelection& selection);

// The six lines seen as one value: a field on which they differ is "mixed".
SVCellBorder TableBorders_Common(const TableBorderLines& lines);

// The setting buttons: 4 None (every line's width 0), 5 Box (the outer four take the value),
// 6 All (all six take it). Other items change nothing.
void TableBorders_ApplySetting(TableBorderLines& lines, int32_t item, const SVCellBorder& value);

// A click on a line of the diagram: a line drawn with exactly the value goes off (width 0),
// any other takes the value (its colour only when the value's is not mixed).
void TableBorders_Toggle(CellBorderAccumulator& line, const SVCellBorder& value);

// Gives every side of the selected cells the border of its line; mixed fields change nothing.
// The tables are redrawn and the document is marked modified (border changes keep no undo).
void TableBorders_Apply(SvSelection& selection, const TableBorderLines& lines);
