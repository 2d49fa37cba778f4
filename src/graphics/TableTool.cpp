// The table tool: a press in the band left of a table or above it selects a row or a column; a
// press anywhere else drags the table's boundaries, edges or corners, or makes a new table whose
// bottom-right corner follows the pointer.
#include "graphics/TableTool.h"

#include <algorithm>
#include <cmath>

#include "document/Document.h"
#include "drawing/HitTesting.h"
#include "drawing/ViewTransform.h"
#include "drawing/DragBuffer.h"
#include "app/PressServices.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "graphics/SVTable.h"
#include "graphics/TableUndo.h"

namespace {

constexpr double kLeast = 200; // the least height and width a drag leaves, and a boundary's gap

// Selects exactly the cells of a row or column, or (extend) toggles them as a group.
void SelectLine(SVTable& table, const std::vector<int32_t>& cells, bool extend) {
    if (!extend) table.SelectedParts().Clear();
    const bool all = std::all_of(cells.begin(), cells.end(), [&](int32_t i) { return table.SelectedParts().parts.count(i); });
    for (int32_t i : cells) {
        if (all)
            table.UnselectPart(i);
        else
            table.SelectPart(i);
    }
    table.InvalidateView();
}

// The cell whose drawing is the innermost one under the press: the press lies inside it and near
// no boundary. -1 elsewhere.
int32_t InnerCellAt(const SVTable& table, const DPoint& press) {
    if (table.NearestRowBoundary(press) >= 0 || table.NearestColumnBoundary(press) >= 0) return -1;
    return table.CellAt(press);
}

// The cell of its table that a cell drawing is, -1 for any other drawing.
int32_t CellOfDrawing(const SVDrawing& drawing, SVTable** owner) {
    *owner = dynamic_cast<SVTable*>(drawing.Owner());
    if (!*owner) return -1;
    for (int32_t i = 0; i < (*owner)->CellCount(); ++i)
        if ((*owner)->Cell(i) == &drawing) return i;
    return -1;
}

std::vector<int32_t> RowCells(const SVTable& table, int32_t row) {
    std::vector<int32_t> cells;
    for (int32_t c = 0; c < table.ColumnCount(); ++c) cells.push_back(row * table.ColumnCount() + c);
    return cells;
}

std::vector<int32_t> ColumnCells(const SVTable& table, int32_t column) {
    std::vector<int32_t> cells;
    for (int32_t r = 0; r < table.RowCount(); ++r) cells.push_back(r * table.ColumnCount() + column);
    return cells;
}

// Which edges of the bounds a drag from the boundaries r and c moves (edge mode).
struct Edges {
    bool top = false, left = false, bottom = false, right = false;
};

Edges EdgesOf(int32_t r, int32_t c, int32_t nrows, int32_t ncols) {
    if (r == 0 && c == 0) return {true, true, false, false};
    if (r == 0 && c == ncols) return {true, false, false, true};
    if (r == nrows && c == ncols) return {false, false, true, true};
    if (r == nrows && c == 0) return {false, true, true, false};
    if (r == 0) return {true, false, false, false};
    if (c == ncols) return {false, false, false, true};
    if (r == nrows) return {false, false, true, false};
    if (c == 0) return {false, true, false, false};
    return {};
}

// The bounds with the chosen edges at the pointer, never less than kLeast across.
DRect Dragged(DRect b, const Edges& e, const DPoint& p) {
    if (e.top) b.top = std::min(p.y, b.bottom - kLeast);
    if (e.bottom) b.bottom = std::max(p.y, b.top + kLeast);
    if (e.left) b.left = std::min(p.x, b.right - kLeast);
    if (e.right) b.right = std::max(p.x, b.left + kLeast);
    return b;
}

// A boundary dragged between its neighbours, kLeast away from each.
void MoveBoundary(std::vector<double>& boundaries, int32_t i, double offset) {
    const double low = std::trunc(boundaries[static_cast<size_t>(i) - 1] + kLeast);
    const double high = std::trunc(boundaries[static_cast<size_t>(i) + 1] - kLeast);
    boundaries[static_cast<size_t>(i)] = std::clamp(offset, low, std::max(low, high));
}

Rect Union(const Rect& a, const Rect& b) {
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}

// Follows the pointer while the button is down: each move changes the table and shows it.
void DragTable(SVDrawing& drawing, SVTable& table, SVDragBuffer& buffer, const DPoint& press) {
    Document& document = *drawing.GetDocument();
    const SVViewTransform& view = *drawing.View();
    const int32_t r = table.NearestRowBoundary(press), c = table.NearestColumnBoundary(press);
    const int32_t nrows = table.RowCount(), ncols = table.ColumnCount();
    const bool inner = (r == -1 || (r > 0 && r < nrows)) && (c == -1 || (c > 0 && c < ncols)) && (r != -1 || c != -1);
    const Edges edges = EdgesOf(r, c, nrows, ncols);
    DPoint last = press;
    while (Event_StillDown()) {
        Point pixel;
        Port_GetMouse(document.Port(), pixel);
        const DPoint p{View_PixelToDocY(view, pixel.v), View_PixelToDocX(view, pixel.h)};
        if (p == last) continue;
        last = p;
        const Rect before = table.GetPixelBounds();
        DRect b;
        table.GetBounds(b);
        if (inner) {
            std::vector<double> rows = table.RowBoundaries(), columns = table.ColumnBoundaries();
            if (r != -1) MoveBoundary(rows, r, p.y - table.Origin().y);
            if (c != -1) MoveBoundary(columns, c, p.x - table.Origin().x);
            table.SetBoundaries(rows, columns);
            table.SetBounds(b);
        } else {
            const DRect moved = Dragged(b, edges, p);
            if (moved == b) continue;
            table.SetBounds(moved);
        }
        buffer.Draw(false);
        table.RenderCells(buffer.Port(), nullptr, 0);
        buffer.Show(Union(before, table.GetPixelBounds()));
    }
}

} // namespace

void TableTool_MouseDown(SVDrawing& drawing, const DPoint& press, bool extend) {
    Document* document = drawing.GetDocument();
    if (!document) return;
    auto* table = static_cast<SVTable*>(Drawing_FindTableAt(drawing, press));
    if (table) {
        if (const int32_t row = table->RowAtMargin(press); row >= 0 && row < table->RowCount())
            return SelectLine(*table, RowCells(*table, row), extend);
        if (const int32_t column = table->ColumnAtMargin(press); column >= 0 && column < table->ColumnCount())
            return SelectLine(*table, ColumnCells(*table, column), extend);
    }
    if (extend) {
        // Shift inside a cell toggles that cell alone.
        SVTable* owner = nullptr;
        int32_t cell = CellOfDrawing(drawing, &owner);
        if (cell < 0 && table) cell = InnerCellAt(*(owner = table), press);
        if (cell >= 0) {
            if (owner->SelectedParts().parts.count(cell))
                owner->UnselectPart(cell);
            else
                owner->SelectPart(cell);
            owner->InvalidateView();
            return;
        }
    }
    SVDragBuffer buffer(document);
    if (!buffer.IsValid()) return;
    const bool made = table == nullptr;
    const bool wasModified = document->IsModified();
    if (made) {
        document->ClearNewSelection();
        table = Drawing_CreateTable(&drawing, -1);
        if (!table) return;
        table->MoveTo(DPoint{press.y - table->RowBoundaries().back(), press.x - table->ColumnBoundaries().back()});
    }
    DRect start;
    table->GetBounds(start);
    // The table as it was, recorded once the drag has changed it (a new table has its creation).
    auto before = made ? nullptr : std::make_unique<UndoTransformTable>(table, UndoCode::Resize);
    const std::vector<double> rowsBefore = table->RowBoundaries(), columnsBefore = table->ColumnBoundaries();
    DragTable(drawing, *table, buffer, press);
    DRect end;
    table->GetBounds(end);
    if (made) {
        if (table->RowBoundaries().back() < kLeast && table->ColumnBoundaries().back() < kLeast) {
            // A click, not a drag: nothing is left behind, and the Insert Table dialog asks for
            // the table to place there.
            table->Delete();
            if (!wasModified) document->ClearModified();
            document->DiscardPendingUndo();
            TableTool_RunInsertDialog(drawing, press);
            return;
        }
        document->AddToNewSelection(table);
    } else {
        if (end.bottom - end.top < kLeast || end.right - end.left < kLeast) table->SetBounds(start);
        table->GetBounds(end);
        const bool changed = !(end == start) || table->RowBoundaries() != rowsBefore ||
                             table->ColumnBoundaries() != columnsBefore;
        if (changed && !table->IsUndoSuspended()) table->PostUndo(std::move(before));
    }
    document->SetModified();
    document->InvalidateRect(Union(table->GetPixelBounds(), drawing.View()->DocRectToPixels(start)));
    drawing.NoteSelectionChanged();
    drawing.NoteTextStyleStale();
}

void TableTool_Install() {
    Tool_PressServices().tablePress = TableTool_MouseDown;
}
