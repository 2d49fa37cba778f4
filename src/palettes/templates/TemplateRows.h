// The Edit menu's six commands of a template document that change its grid of cells: a row or a
// column of empty cells added before or after the current cell's, or the current cell's row or
// column deleted; each is one undo step, and its redo brings back the same cell drawings.
#pragma once

#include <cstdint>
#include <vector>

#include "document/Undo.h"
#include "framework/CommandIds.h"

class Document;
class SVDrawing;

constexpr int32_t kUndoAddRow = 237, kUndoDeleteRow = 238, kUndoAddColumn = 239, kUndoDeleteColumn = 240;

// The grid to return to: the cells in grid order, the grid size and the current cell when the
// record was made. A record that is not an addition holds cells that are not in the document (a
// deleted row or column, or an added one after its undo) and deletes them with itself.
class UndoTplAddDel : public UndoCommand {
public:
    UndoTplAddDel(Document* document, int32_t code, bool addition, bool row, int32_t index);
    ~UndoTplAddDel() override;
    void Undo() override;
    bool IsTemplatePageChange() const override { return true; }

    const std::vector<SVDrawing*>& Cells() const { return cells_; }
    bool IsAddition() const { return addition_ != 0; }

private:
    std::vector<SVDrawing*> cells_;
    int32_t rows_, columns_, current_;
    uint8_t addition_, row_;
    int32_t index_;
};

// One of the six commands on the document; a deletion that would leave no cells is refused with a
// beep. Nothing for a document without a grid or one that may not be changed.
void TemplateGrid_RowColumnCommand(Document* document, uint16_t command);
// Registers the six commands once.
void TemplateRows_Install();
