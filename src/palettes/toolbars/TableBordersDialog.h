// The Table Borders dialog of the Table menu's Borders command: the borders of the selected cells
// as a diagram of six lines, set by the None, Box and All buttons or line by line with a click in
// the diagram, in the style, colour and width chosen above it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "palettes/toolbars/ColorBar.h"
#include "framework/CommandIds.h"

class Document;
class SvSelection;


// The "Colors" palette inside the dialog: it chooses the borders' colour and leaves the selection
// alone (a colour picked there joins the document's colour table, so that borders can use it).
class TableBordersColorBar : public ColorBar {
public:
    TableBordersColorBar();
    // Moves the palette into the dialog's window over the area (client coordinates) and fills it.
    void PlaceIn(HWND dialog, const RECT& area);
    // The chosen colour as an index of the document's colour table; -1 when none is chosen.
    int16_t ChosenIndex(Document* document) const;
    void ItemChanged(int32_t item) override;
    bool CanStartDragAt(const Point&) override { return false; }
};

// Command 1047: runs the dialog for the selection when it holds a table; OK sets the borders.
void TableBorders_Command(SvSelection* selection);
// Registers the command (at start-up).
void TableBorders_Register();
