// Adding and deleting rows and columns of a template document's grid, with their undo record.
#include "palettes/templates/TemplateRows.h"

#include <memory>

#include "app/CommandRegistry.h"
#include "app/MenuStateServices.h"
#include "app/PressServices.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/ToolboxShims.h"
#include "palettes/templates/TemplatePane.h"
#include "app/DocumentWindows.h"

namespace {

// A snapshot in grid order, row by row. The pointers own nothing by themselves; who deletes them
// is settled by the undo record.
std::vector<SVDrawing*> CellsOf(Document& document) {
    std::vector<SVDrawing*> cells;
    for (const auto& drawing : document.Drawings()) cells.push_back(drawing.get());
    return cells;
}

// The drawing must already have been released from the document's vector, or it would be deleted
// twice.
void DeleteCell(SVDrawing* drawing) {
    drawing->DeleteAllObjects();
    delete drawing;
}

// The document's cells become the given ones (the vector's unique pointers give theirs up).
void ReplaceCells(Document& document, const std::vector<SVDrawing*>& cells) {
    // Released before the clear, which would otherwise delete drawings that are also in the given
    // list.
    for (auto& drawing : document.Drawings()) drawing.release();
    document.Drawings().clear();
    for (SVDrawing* drawing : cells) document.Drawings().emplace_back(drawing);
}

// The current cell moves to the index without leaving the step the command is part of.
void MoveCurrent(Document& document, int32_t index) {
    // The former flag is put back rather than false, so this also works in the middle of an undo.
    const bool replaying = document.IsReplaying();
    document.SetReplaying(true);
    document.SetCurrentDrawing(index);
    document.SetReplaying(replaying);
}

// After the grid changed: the pictures, the pane's bar, the window and the menus.
void GridChanged(Document& document) {
    document.SetModified();
    // Rows and columns must have their new values by now, as the bar's range is computed from
    // them.
    TemplateGrid_UpdateScrollBar(&document);
    if (SVDrawing* drawing = document.CurrentDrawing()) drawing->SelectionFrameStale() = true;
    if (document.Port() && document.Port()->window) {
        DocWindows_PageChanged(&document);
        Port_InvalAll(document.Port());
    }
    Menus_Invalidate();
}

} // namespace

// Must be made before the grid changes: it keeps the cells, the size and the current index as they
// are at that moment.
UndoTplAddDel::UndoTplAddDel(Document* document, int32_t code, bool addition, bool row, int32_t index)
    : UndoCommand(document, code), cells_(CellsOf(*document)), rows_(document->Template().rows),
      columns_(document->Template().columns), current_(document->CurrentDrawingIndex()), addition_(addition ? 1 : 0),
      row_(row ? 1 : 0), index_(index) {}

// An addition's record owns no cells, since those it lists stay with the document. A deletion's
// record owns the removed row or column and deletes just that. In a grid of 2 rows and 3 columns,
// row 1 is cells 3, 4 and 5, and column 1 is cells 1 and 4.
UndoTplAddDel::~UndoTplAddDel() {
    if (addition_) return;
    const auto size = static_cast<int32_t>(cells_.size());
    if (row_) {
        for (int32_t k = 0; k < columns_; ++k) {
            const int32_t at = index_ * columns_ + k;
            if (at >= 0 && at < size) DeleteCell(cells_[static_cast<size_t>(at)]);
        }
    } else {
        for (int32_t k = 0; k < rows_; ++k) {
            const int32_t at = index_ + k * columns_;
            if (at >= 0 && at < size) DeleteCell(cells_[static_cast<size_t>(at)]);
        }
    }
}

void UndoTplAddDel::Undo() {
    Document& document = *GetDocument();
    // The opposite record takes its snapshot before the cells are replaced. Undoing an addition
    // thus posts a deletion record, which then owns the added cells.
    Post(std::make_unique<UndoTplAddDel>(&document, Code(), !addition_, row_ != 0, index_));
    document.UnselectAllQuietly();
    ReplaceCells(document, cells_);
    // The document owns these cells again; an empty list keeps the destructor from deleting them.
    cells_.clear();
    document.Template().rows = static_cast<int16_t>(rows_);
    document.Template().columns = static_cast<int16_t>(columns_);
    MoveCurrent(document, current_);
    GridChanged(document);
}

void TemplateGrid_RowColumnCommand(Document* document, uint16_t command) {
    if (!document || document->Template().paneHeight == 0) return;
    Document::TemplateGrid& grid = document->Template();
    const int32_t columns = grid.columns, rows = grid.rows;
    if (columns < 1 || rows < 1) return;
    const bool deletion = command == kCmdDeleteRow || command == kCmdDeleteColumn;
    // A grid without cells would leave the current cell pointing nowhere.
    if ((command == kCmdDeleteRow && rows <= 1) || (command == kCmdDeleteColumn && columns <= 1)) {
        Sound_SysBeep(5);
        return;
    }
    if (auto confirm = Tool_PressServices().confirmEditable; confirm && !confirm(*document)) return;
    // Also decides who owns removed cells: the record if there is one, otherwise they are deleted
    // on removal.
    const bool recording = !document->IsUndoSuspended();
    const int32_t current = document->CurrentDrawingIndex();
    const bool row = command == kCmdAddRowBefore || command == kCmdAddRowAfter || command == kCmdDeleteRow;
    // With 3 columns and current cell 4, the row is 1 and the column is 1; adding after gives 2 in
    // either case.
    const int32_t index = row ? current / columns + (command == kCmdAddRowAfter ? 1 : 0)
                              : current % columns + (command == kCmdAddColumnAfter ? 1 : 0);
    const int32_t code = deletion ? (row ? kUndoDeleteRow : kUndoDeleteColumn) : (row ? kUndoAddRow : kUndoAddColumn);
    if (recording) {
        document->SetUndoCode(code);
        // Recorded while the cells to be removed are still in the vector, so that the snapshot
        // includes them.
        document->AddUndoCommand(std::make_unique<UndoTplAddDel>(document, code, !deletion, row, index));
    }
    auto& drawings = document->Drawings();
    // New cells get the current cell's extent, copied before that cell can be deleted.
    const DRect extent = document->CurrentDrawing()->Extent();
    const auto fresh = [&]() {
        auto drawing = std::make_unique<SVDrawing>(document, nullptr);
        drawing->SetExtent(extent);
        return drawing;
    };
    document->UnselectAllQuietly();
    // The removed cells: kept by the record, or deleted at once when nothing records.
    const auto take = [&](size_t at) {
        SVDrawing* drawing = drawings[at].release();
        drawings.erase(drawings.begin() + static_cast<ptrdiff_t>(at));
        if (!recording) DeleteCell(drawing);
    };
    // The local rows and columns keep the old size throughout, even after the grid's own fields
    // change.
    int32_t next = current;
    if (command == kCmdAddRowBefore || command == kCmdAddRowAfter) {
        for (int32_t k = 0; k < columns; ++k)
            drawings.insert(drawings.begin() + index * columns, fresh());
        grid.rows = static_cast<int16_t>(rows + 1);
        // A row put before the current one pushes it down by a whole row: cell 4 of 3 columns
        // becomes 7.
        if (command == kCmdAddRowBefore) next += columns;
    } else if (command == kCmdAddColumnBefore || command == kCmdAddColumnAfter) {
        // From the last row up, so that the positions of the rows above still hold: with 3
        // columns, 2 rows and index 1, it inserts at 4, then at 1.
        for (int32_t r = rows - 1; r >= 0; --r)
            drawings.insert(drawings.begin() + r * columns + index, fresh());
        // Each row above gained one cell, so cell 4 of 3 columns becomes 5, or 6 when the new
        // column comes before it.
        next += current / columns;
        grid.columns = static_cast<int16_t>(columns + 1);
        if (command == kCmdAddColumnBefore) next += 1;
    } else if (command == kCmdDeleteRow) {
        // Backwards, so that each removal leaves the lower positions as they were.
        for (int32_t k = columns - 1; k >= 0; --k) take(static_cast<size_t>(index * columns + k));
        grid.rows = static_cast<int16_t>(rows - 1);
        // The current cell becomes the one above; from the top row the index stays and names the
        // cell that moved up.
        if (current >= columns) next -= columns;
    } else {
        for (int32_t r = rows - 1; r >= 0; --r) take(static_cast<size_t>(r * columns + index));
        grid.columns = static_cast<int16_t>(columns - 1);
        // Deleting the last column moves to the left neighbour; then one is taken off for each row
        // above. Of 3 columns, cell 5 goes to 4 and then 3, the end of row 1 in the narrower grid.
        if (index == columns - 1) next -= 1;
        next -= next / columns;
    }
    if (next >= static_cast<int32_t>(drawings.size())) next = static_cast<int32_t>(drawings.size()) - 1;
    // The index into the new vector; the drawing it names may be another than before.
    MoveCurrent(*document, next);
    GridChanged(*document);
}

void TemplateRows_Install() {
    // A second call must not register the handlers again.
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Relies on the command ids being one unbroken run from the first to the last.
    for (uint16_t command = kCmdAddRowBefore; command <= kCmdDeleteColumn; ++command)
        new VoidCommandHandlerDocCmd(command, TemplateGrid_RowColumnCommand);
}
