/*
 * Carries out the row, column and fitting commands of a table popup and decides which of its items
 * are enabled. Both sides accept the same single selected table and turn a point into a row or
 * column with the same range tests; enabling is given the click, while a command reads the mouse
 * point when it runs. Row and column edits go to the table's own methods, whereas fitting measures
 * the cells here and hands the table new boundaries.
 */
#include "graphics/TableCommands.h"

#include <algorithm>
#include <vector>

#include "document/Document.h"

#include "graphics/SVTable.h"
#include "document/selection/SvSelection.h"
#include "app/CommandRegistry.h"
#include "app/ContextClick.h"

namespace {

enum : uint16_t {
    kAddRowBefore = 1040, kAddRowAfter = 1041, kAddColumnBefore = 1042, kAddColumnAfter = 1043,
    kDeleteRow = 1044, kDeleteColumn = 1045, kSizeToFit = 1046, kBorders = 1047
};

// The selection's only member when it is a table with selected cells (or selected whole).
SVTable* SelectedTable(SvSelection* selection) {
    if (!selection) return nullptr;
    const SVObjectSet& members = selection->GetMemberSet();
    if (members.size() != 1 || (*members.begin())->Kind() != SVObjectKind::Table) return nullptr;
    auto* table = static_cast<SVTable*>(*members.begin());
    return table->SelectedParts().IsEmpty() ? nullptr : table;
}

// The room a cell asks for along one axis: its content's size with the margin of its alignment
// (100 at the near edge, 200 when centred), or its extent's size.
double NeededSize(int32_t alignment, int32_t nearCode, double content, double extent) {
    if (alignment == nearCode) return content + 100;
    if (alignment == nearCode + 1) return content + 200;
    if (alignment == nearCode + 2) return extent + 100;
    return extent;
}

// Centres the targeted cells and gives every row and column the room its largest cell asks for.
void SizeToFit(SVTable& table) {
    // Each call sets one axis and keeps the other, hence two calls. They come before the measuring
    // because NeededSize works from the alignment codes.
    table.SetCellAlignment(kAlignCentre);
    table.SetCellAlignment(kAlignMiddle);
    const int32_t rows = table.RowCount(), columns = table.ColumnCount();
    if (rows <= 0 || columns <= 0) return;
    const SVPartSet& parts = table.SelectedParts();
    const bool whole = parts.IsEmpty() || parts.all;
    std::vector<double> heights(static_cast<size_t>(rows), 0.0), widths(static_cast<size_t>(columns), 0.0);
    for (int32_t i = 0; i < table.CellCount() && i < rows * columns; ++i) {
        const SVDrawing* cell = table.Cell(i);
        if (!cell) continue;
        const DRect& extent = cell->Extent();
        double height = extent.bottom - extent.top, width = extent.right - extent.left;
        // Only targeted cells are measured by content; another cell asks for its present extent,
        // so its row and column cannot become smaller than it.
        if (whole || table.IsCellSelected(i)) {
            const DRect box = cell->ObjectsBounds();
            height = NeededSize(cell->VerticalAlignment(), kAlignTop, box.bottom - box.top, height);
            width = NeededSize(cell->HorizontalAlignment(), kAlignLeft, box.right - box.left, width);
        }
        // Cells are stored row by row: with 3 columns, cell 7 is in row 2, column 1.
        double& rowHeight = heights[static_cast<size_t>(i / columns)];
        double& columnWidth = widths[static_cast<size_t>(i % columns)];
        rowHeight = std::max(rowHeight, height);
        columnWidth = std::max(columnWidth, width);
    }
    // Boundaries are running sums from the old first one, which keeps the table's top left corner
    // in place: a first boundary of 100 with heights 300 and 200 gives 100, 400, 600.
    std::vector<double> rowBounds{table.RowBoundaries().front()}, columnBounds{table.ColumnBoundaries().front()};
    for (double h : heights)
        rowBounds.push_back(rowBounds.back() + h);
    for (double w : widths)
        columnBounds.push_back(columnBounds.back() + w);
    table.SetBoundaries(std::move(rowBounds), std::move(columnBounds));
    table.Layout();
    table.RefreshAfterEdit();
    if (SVDrawing* drawing = table.GetDrawing())
        if (Document* document = drawing->GetDocument()) document->SetModified();
}

void TableCmd(SvSelection* selection, CommandId id) {
    SVTable* table = SelectedTable(selection);
    if (!table) return;
    DPoint click;
    Mouse_GetDocPoint(click);
    const int32_t r = table->RowAtMargin(click), c = table->ColumnAtMargin(click);
    const bool row = r >= 0 && r < table->RowCount(), column = c >= 0 && c < table->ColumnCount();
    switch (id) {
    // The first argument is the place of the new line, the second the line whose borders it
    // copies, counted after the insertion. Both variants copy the clicked one: before row 2 means
    // AddRow(2, 3), after it AddRow(3, 2).
    case kAddRowBefore: if (row) table->AddRow(r, r + 1); break;
    case kAddRowAfter: if (row) table->AddRow(r + 1, r); break;
    case kAddColumnBefore: if (column) table->AddColumn(c, c + 1); break;
    case kAddColumnAfter: if (column) table->AddColumn(c + 1, c); break;
    case kDeleteRow: if (row) table->DeleteRow(r); break;
    case kDeleteColumn: if (column) table->DeleteColumn(c); break;
    case kSizeToFit: SizeToFit(*table); break;
    default: break;
    }
}

} // namespace

std::vector<uint16_t> TablePopup_EnabledItems(SvSelection* selection, const DPoint& click) {
    std::vector<uint16_t> enabled;
    // Borders needs only some table in the selection, so it can be offered even where
    // SelectedTable finds no single one.
    if (selection && !selection->SelectedTables().empty()) enabled.push_back(kBorders);
    SVTable* table = SelectedTable(selection);
    if (!table) return enabled;
    const int32_t r = table->RowAtMargin(click), c = table->ColumnAtMargin(click);
    const bool row = r >= 0 && r < table->RowCount(), column = c >= 0 && c < table->ColumnCount();
    if (row) {
        enabled.push_back(kAddRowBefore);
        enabled.push_back(kAddRowAfter);
        if (table->RowCount() > 1) enabled.push_back(kDeleteRow);
    }
    if (column) {
        enabled.push_back(kAddColumnBefore);
        enabled.push_back(kAddColumnAfter);
        if (table->ColumnCount() > 1) enabled.push_back(kDeleteColumn);
    }
    enabled.push_back(kSizeToFit);
    return enabled;
}

void TableCommands_Register() {
    static bool done = false;
    if (done) return;
    done = true;
    // The ids must stay consecutive for this loop; kBorders, 1047, lies past its end and gets no
    // handler here.
    for (uint16_t id = kAddRowBefore; id <= kSizeToFit; ++id) (new VoidCommandHandlerWhichobjCmd(id, TableCmd))->SetOwned(true);
}
