// The cell grid of a template document: each drawing is a cell, row by row, shown as a small
// monochrome picture of its drawing; the picture of the whole grid with its lines is what the
// template cache beside a template file holds.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class Document;
class SVDrawing;
class VwPort;
struct VwPict;

struct TemplateGridPortDisposer {
    void operator()(VwPort* port) const;
};
using TemplateGridPort = std::unique_ptr<VwPort, TemplateGridPortDisposer>;

// A cell's picture: its drawing drawn in black and white at the scale that fits the cell, in a
// 1-bit offscreen port one cell large, and that port's rectangle.
struct TemplateCellPicture {
    TemplateGridPort port;
    Rect rect;
};

// The cell's rectangle of the drawing in grid pixels (the first cell's when the drawing is not
// one of the document's).
Rect TemplateGrid_CellRect(SVDrawing* drawing);
// Draws the drawing's cell picture; the drawing keeps its scale. -50 without a grid of usable
// cells, -108 when no port can be made, else the drawing's status.
OSErr TemplateGrid_MakeCellPicture(SVDrawing* drawing, VwPort* port, TemplateCellPicture& picture);
// Copies every cell's picture into its rectangle of the port (rows from the given bottom on are
// cut), "Updating..." in the progress window meanwhile; with highlight the current cell is
// highlighted; then, when all went well, the grid lines (with the corner box when highlighting).
// The status of the last cell.
OSErr TemplateGrid_DrawCells(Document* document, VwPort* port, int32_t bottom, bool highlight = false);
// The grid lines in black: the bottom and right pixel rows of every cell; with the corner box
// the 4 x 4 square inside the grid's bottom-right corner inverted.
void TemplateGrid_DrawLines(Document* document, VwPort* port, bool cornerBox);
// The picture of the whole grid, all cells with the grid lines, recorded 1 : 1 into a new
// picture with the frame {0, 0, rows x cell height, columns x cell width}. -50 without a grid of
// usable cells.
OSErr TemplateGrid_MakePicture(Document* document, VwPort* port, std::unique_ptr<VwPict, void (*)(VwPict*)>& picture);

// The grid's cell size in pixels, and whether the grid has cells large enough to show.
struct TemplateGridCells {
    int32_t rows = 0, columns = 0, cellWidth = 0, cellHeight = 0;
    bool Usable() const { return rows > 0 && columns > 0 && cellWidth > 4 && cellHeight > 4; }
};
TemplateGridCells TemplateGrid_Cells(Document& document);
