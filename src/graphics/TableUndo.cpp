/*
 * Puts a table back as it was before an edit. The records for size, alignment and borders hold a
 * copy of the old state and, on undo, first post a new record of their own class, so one Undo
 * serves both directions. The records of deleted things own them until Undo hands them back to the
 * drawing or the table. The others call the table's editing methods with a saved index or
 * direction.
 */
#include "graphics/TableUndo.h"

#include "document/Document.h"
#include "document/ObjectServices.h"
#include "document/SVDrawing.h"
#include "graphics/SVTable.h"

namespace {
constexpr int32_t kUndoSelectionTool = 6;
}

// Reads the live table, so it has to be built before the change it is to reverse.
UndoTransformTable::UndoTransformTable(SVTable* table, int32_t code)
    : UndoCommand(table->GetDocument(), code), table_(table), columns_(table->ColumnBoundaries()),
      rows_(table->RowBoundaries()), code_(code) {
    table->GetBounds(bounds_);
}

void UndoTransformTable::Undo() {
    // Posted first, because the new record copies the table's present state, which the next calls
    // overwrite. The view is invalidated on both sides of the change to cover the old place and
    // the new one.
    Post(std::make_unique<UndoTransformTable>(table_, code_));
    table_->InvalidateView();
    table_->SetBoundaries(rows_, columns_);
    table_->SetBounds(bounds_);
    table_->InvalidateView();
}

UndoDeleteSVTable::UndoDeleteSVTable(SVTable* table)
    : UndoCommand(table->GetDocument(), TableUndoCode::DeleteTable), table_(table), drawing_(table->GetDrawing()) {}

// Undo empties table_, so a record that has been undone deletes nothing here.
UndoDeleteSVTable::~UndoDeleteSVTable() { delete table_; }

void UndoDeleteSVTable::Undo() {
    SVTable* table = table_;
    // Ownership leaves the record before the table goes back, or the destructor would delete a
    // table that the drawing holds.
    table_ = nullptr;
    if (!table || !drawing_) return;
    if (auto record = SVDrawing::CreationRecord()) Post(record(table));
    table->ClearDeleted();
    drawing_->AddObject(table);
    if (Objects_ToolState().type == kUndoSelectionTool) table->SetSelected(true);
    if (Document* document = GetDocument()) document->AddToNewSelection(table);
    table->Invalidate();
    table->InvalidateView();
}

UndoAddTableLine::UndoAddTableLine(SVTable* table, int32_t index, bool row)
    : UndoCommand(table->GetDocument(), row ? TableUndoCode::AddRow : TableUndoCode::AddColumn), table_(table),
      index_(index), row_(row) {}

void UndoAddTableLine::Undo() {
    if (row_)
        table_->DeleteRow(index_);
    else
        table_->DeleteColumn(index_);
}

UndoDeleteTableLine::UndoDeleteTableLine(SVTable* table, int32_t index, bool row,
                                         std::vector<std::unique_ptr<SVDrawing>> cells, std::vector<double> boundaries)
    : UndoCommand(table->GetDocument(), row ? TableUndoCode::DeleteRow : TableUndoCode::DeleteColumn), table_(table),
      index_(index), row_(row), cells_(std::move(cells)), boundaries_(std::move(boundaries)) {}

UndoDeleteTableLine::~UndoDeleteTableLine() {
    // Cells that Undo has not given back are emptied here; the unique_ptrs then delete the cell
    // drawings themselves.
    for (auto& cell : cells_)
        if (cell) cell->DeleteAllObjects();
}

void UndoDeleteTableLine::Undo() {
    if (row_)
        table_->AddRow(index_, -1);
    else
        table_->AddColumn(index_, -1);
    // Read after the insertion, since a restored column counts in the row stride. With 3 columns
    // again and index_ 1, the cell of row 2 goes to 2 * 3 + 1 = 7.
    const int32_t ncols = table_->ColumnCount();
    for (size_t k = 0; k < cells_.size(); ++k) {
        const int32_t i = static_cast<int32_t>(k);
        const int32_t index = row_ ? index_ * ncols + i : i * ncols + index_;
        table_->PutCell(index, std::move(cells_[k])); // the fresh cell goes
    }
    cells_.clear();
    // The line comes back at its own size, not the average one it was inserted with.
    if (boundaries_.size() == static_cast<size_t>(row_ ? table_->RowCount() : table_->ColumnCount()) + 1) {
        // A list of n + 1 boundaries fits n lines; with any other length the inserted sizes stay.
        // The other axis is passed back unchanged.
        if (row_)
            table_->SetBoundaries(boundaries_, table_->ColumnBoundaries());
        else
            table_->SetBoundaries(table_->RowBoundaries(), boundaries_);
    }
    table_->Layout();
    table_->Invalidate();
    table_->InvalidateView();
}

UndoAlignTable::UndoAlignTable(SVTable* table)
    : UndoCommand(table->GetDocument(), TableUndoCode::Alignment), table_(table) {
    for (SVDrawing* cell : table->CellDrawings()) {
        vertical_.push_back(cell->VerticalAlignment());
        horizontal_.push_back(cell->HorizontalAlignment());
    }
}

void UndoAlignTable::Undo() {
    Post(std::make_unique<UndoAlignTable>(table_));
    const std::vector<SVDrawing*> cells = table_->CellDrawings();
    // Values are matched to cells by position, and the double bound stops at the shorter list
    // should the number of cells differ.
    for (size_t i = 0; i < cells.size() && i < vertical_.size(); ++i)
        cells[i]->SetAlignment(horizontal_[i], vertical_[i]);
    table_->AlignCellContents();
    table_->InvalidateView();
}

UndoTableBorders::UndoTableBorders(SVTable* table)
    : UndoCommand(table->GetDocument(), UndoCode::StyleChange), table_(table) {
    for (SVDrawing* cell : table->CellDrawings()) borders_.push_back(cell->Borders());
}

void UndoTableBorders::Undo() {
    Post(std::make_unique<UndoTableBorders>(table_));
    table_->InvalidateView(); // the lines may get thinner
    const std::vector<SVDrawing*> cells = table_->CellDrawings();
    for (size_t i = 0; i < cells.size() && i < borders_.size(); ++i) cells[i]->Borders() = borders_[i];
    table_->RefreshAfterEdit();
}

UndoFlipTable::UndoFlipTable(SVTable* table, bool horizontal)
    : UndoCommand(table->GetDocument(), TableUndoCode::Flip), table_(table), horizontal_(horizontal) {}

void UndoFlipTable::Undo() {
    // A flip is its own inverse, so the direction is all the state needed.
    table_->Flip(horizontal_); // posts the redo
}
