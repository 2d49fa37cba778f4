// Editing a table's grid: rows and columns inserted and deleted with undo, borders set on both
// cells that share them, and the alignment codes of the targeted cells.
#include <algorithm>

#include "document/Document.h"
#include "graphics/SVTable.h"
#include "graphics/TableUndo.h"

namespace {

// The side facing the given one across a boundary.
int32_t Facing(int32_t side) {
    switch (side) {
    case kCellTop: return kCellBottom;
    case kCellBottom: return kCellTop;
    case kCellLeft: return kCellRight;
    case kCellRight: return kCellLeft;
    default: return -1;
    }
}

// Boundaries with a line of the average size inserted at the index.
std::vector<double> WithLineInserted(const std::vector<double>& old, int32_t index) {
    const size_t a = static_cast<size_t>(index);
    // Later boundaries move on by the new line's size: 0, 100, 300 at index 1 has an average of
    // 150 and becomes 0, 100, 250, 450. At least two boundaries are needed; the index of the last
    // one appends a line.
    const double h = (old.back() - old.front()) / static_cast<double>(old.size() - 1);
    std::vector<double> out(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(a) + 1);
    out.push_back(old[a] + h);
    for (size_t i = a + 1; i < old.size(); ++i) out.push_back(old[i] + h);
    return out;
}

// Boundaries with the line at the index taken out; the lines after it move up by its size.
std::vector<double> WithLineRemoved(const std::vector<double>& old, int32_t index) {
    const size_t a = static_cast<size_t>(index);
    const double h = old[a + 1] - old[a];
    std::vector<double> out(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(a) + 1);
    for (size_t i = a + 2; i < old.size(); ++i) out.push_back(old[i] - h);
    return out;
}

} // namespace

void SVTable::RefreshAfterEdit() {
    Invalidate();
    InvalidateView();
    if (SVDrawing* drawing = GetDrawing()) {
        drawing->NoteMembershipChanged();
        drawing->NoteSelectionChanged();
    }
}

// The new row takes index a, and a equal to the row count appends. Index b names the row to copy
// borders from, counted after the insertion; a value out of range, such as -1, copies none.
void SVTable::AddRow(int32_t a, int32_t b) {
    const int32_t nrows = RowCount(), ncols = ColumnCount();
    if (a < 0 || a > nrows || ncols <= 0) return;
    if (!IsUndoSuspended()) PostUndo(std::make_unique<UndoAddTableLine>(this, a, true));
    InvalidateView();
    auto at = cells_.begin() + static_cast<std::ptrdiff_t>(a) * ncols;
    std::vector<std::unique_ptr<SVDrawing>> fresh;
    for (int32_t k = 0; k < ncols; ++k) fresh.push_back(NewCell());
    cells_.insert(at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    rows_ = WithLineInserted(rows_, a);
    Layout();
    if (b >= 0 && b <= nrows) {
        // SetCellBorder also writes the facing side of the neighbour, which is the source row when
        // b is next to a. The side touching the source therefore comes last: with the source
        // below, copying the bottom first would overwrite the source's top before it is read.
        const int32_t order[2] = {b > a ? kCellTop : kCellBottom, b > a ? kCellBottom : kCellTop};
        for (int32_t k = 0; k < ncols; ++k) {
            const int32_t target = a * ncols + k, source = b * ncols + k;
            for (int32_t side : {static_cast<int32_t>(kCellLeft), static_cast<int32_t>(kCellRight), order[0], order[1]})
                SetCellBorder(target, side, GetCellBorder(source, side));
        }
    }
    RefreshAfterEdit();
}

void SVTable::AddColumn(int32_t a, int32_t b) {
    const int32_t nrows = RowCount(), ncols = ColumnCount();
    if (a < 0 || a > ncols || nrows <= 0) return;
    if (!IsUndoSuspended()) PostUndo(std::make_unique<UndoAddTableLine>(this, a, false));
    InvalidateView();
    std::vector<std::unique_ptr<SVDrawing>> rebuilt;
    for (int32_t r = 0; r < nrows; ++r)
        for (int32_t c = 0; c <= ncols; ++c) {
            // A new column adds one cell to each row, so the list is rebuilt: cells 0 to 5 in 2
            // rows of 3 with a = 1 become 0, new, 1, 2, 3, new, 4, 5. Running c up to ncols lets a
            // = ncols append.
            if (c == a) rebuilt.push_back(NewCell());
            if (c < ncols) rebuilt.push_back(std::move(cells_[static_cast<size_t>(r * ncols + c)]));
        }
    cells_ = std::move(rebuilt);
    columns_ = WithLineInserted(columns_, a);
    Layout();
    // From here the rows are ncols + 1 cells wide, so cell indices have to use the new width.
    const int32_t wide = ncols + 1;
    if (b >= 0 && b <= ncols) {
        const int32_t order[2] = {b > a ? kCellLeft : kCellRight, b > a ? kCellRight : kCellLeft};
        for (int32_t r = 0; r < nrows; ++r) {
            const int32_t target = r * wide + a, source = r * wide + b;
            for (int32_t side : {static_cast<int32_t>(kCellTop), static_cast<int32_t>(kCellBottom), order[0], order[1]})
                SetCellBorder(target, side, GetCellBorder(source, side));
        }
    }
    RefreshAfterEdit();
}

void SVTable::DeleteRow(int32_t a) {
    const int32_t nrows = RowCount(), ncols = ColumnCount();
    if (a < 0 || a >= nrows || nrows <= 1) return; // a table keeps at least one row
    InvalidateView();
    const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(a) * ncols;
    std::vector<std::unique_ptr<SVDrawing>> taken(std::make_move_iterator(first), std::make_move_iterator(first + ncols));
    cells_.erase(first, first + ncols);
    // The undo record takes over the removed cells and is given the boundaries while they still
    // include the row, so it is made before rows_ changes. With undo suspended, the cells are
    // emptied and end with the local vector.
    if (!IsUndoSuspended())
        PostUndo(std::make_unique<UndoDeleteTableLine>(this, a, true, std::move(taken), rows_));
    else
        for (auto& cell : taken) cell->DeleteAllObjects();
    SetSelected(false);
    UnselectAllCells();
    rows_ = WithLineRemoved(rows_, a);
    Layout();
    RefreshAfterEdit();
}

void SVTable::DeleteColumn(int32_t a) {
    const int32_t ncols = ColumnCount();
    if (a < 0 || a >= ncols || ncols <= 1) return; // a table keeps at least one column
    InvalidateView();
    std::vector<std::unique_ptr<SVDrawing>> taken, kept;
    // The index modulo the column count is the cell's column: with 3 columns and a = 1, cells 1, 4
    // and so on are taken. Those kept stay in row order for the narrower grid.
    for (int32_t i = 0; i < CellCount(); ++i)
        (i % ncols == a ? taken : kept).push_back(std::move(cells_[static_cast<size_t>(i)]));
    cells_ = std::move(kept);
    if (!IsUndoSuspended())
        PostUndo(std::make_unique<UndoDeleteTableLine>(this, a, false, std::move(taken), columns_));
    else
        for (auto& cell : taken) cell->DeleteAllObjects();
    SetSelected(false);
    UnselectAllCells();
    columns_ = WithLineRemoved(columns_, a);
    Layout();
    RefreshAfterEdit();
}

void SVTable::SetCellBorder(int32_t cell, int32_t side, const SVCellBorder& border) {
    SVDrawing* drawing = Cell(cell);
    const int32_t slot = CellBorder_Slot(side);
    if (!drawing || slot < 0 || ColumnCount() <= 0) return;
    CellBorder_Apply(drawing->Borders()[static_cast<size_t>(slot)], border);
    // A border between two cells is stored in both, so the facing side is written too; without a
    // neighbour only this cell changes.
    const int32_t neighbour = NeighbourCell(cell / ColumnCount(), cell % ColumnCount(), side);
    if (SVDrawing* other = Cell(neighbour))
        CellBorder_Apply(other->Borders()[static_cast<size_t>(CellBorder_Slot(Facing(side)))], border);
}

// SetCellBorder posts no undo of its own, so this has to be called ahead of border changes that
// are to be undoable.
void SVTable::PostBordersUndo() {
    if (!IsUndoSuspended()) PostUndo(std::make_unique<UndoTableBorders>(this));
}

void SVTable::Flip(bool horizontal) {
    if (!IsUndoSuspended()) PostUndo(std::make_unique<UndoFlipTable>(this, horizontal));
    OnFlip(horizontal);
}

void SVTable::SetCellAlignment(int32_t code) {
    if (!IsUndoSuspended()) PostUndo(std::make_unique<UndoAlignTable>(this));
    // A code from left to right changes only the horizontal axis, one from top to bottom only the
    // vertical, and 0 both; an axis not addressed is given its present value back.
    const bool horizontal = code == 0 || (code >= kAlignLeft && code <= kAlignRight);
    const bool vertical = code == 0 || (code >= kAlignTop && code <= kAlignBottom);
    for (int32_t i : TargetedCells()) {
        SVDrawing* cell = Cell(i);
        cell->SetAlignment(horizontal ? code : cell->HorizontalAlignment(), vertical ? code : cell->VerticalAlignment());
    }
}
