// The grid pane at the top of a template document's window: the cells drawn above a 5-pixel
// splitter with a vertical scroll bar of their own, the current cell highlighted; the pointer
// over it; switching the current cell; and the mouse in it (a click on a cell, drags of the
// splitter and of the grid's corner). Points are window pixels {v, h} unless said otherwise.
#pragma once

#include <cstdint>

#include "framework/Port.h"
#include "framework/portable/Geometry.h"
#include "palettes/templates/portable/TemplatePaneGeometry.h"

class Document;
class VwControl;
class VwPort;

// Origin and clip of a port, put back when the scope ends.
class TemplatePanePortState {
public:
    explicit TemplatePanePortState(VwPort* port) : port_(port), origin_(Port_GetOrigin(port)), clip_(port) {}
    ~TemplatePanePortState() {
        Port_SetOrigin(port_, origin_.h, origin_.v);
        clip_.Restore();
    }
    TemplatePanePortState(const TemplatePanePortState&) = delete;
    TemplatePanePortState& operator=(const TemplatePanePortState&) = delete;

private:
    VwPort* port_;
    Point origin_;
    VwSavedClip clip_;
};

// The window's client rectangle (empty without a window).
Rect TemplateGrid_ClientRect(const VwPort* port);
// The document's grid with its pane height, and the pane's scroll position (0 without a bar).
TemplatePaneGrid TemplateGrid_PaneGrid(Document& document);
int32_t TemplateGrid_ScrollPosition(Document& document);

bool TemplateGrid_HitCorner(Document* document, int32_t v, int32_t h);
// The cursor id over the pane at a window point.
int16_t TemplateGrid_CursorAt(Document* document, Point where);

// While off the pane is not drawn (around a repaint that only scrolls the drawing).
void TemplateGrid_SetPaneDrawing(bool on);
// The cells with the current one highlighted, in the pane above the splitter and left of its bar.
void TemplateGrid_DrawPane(Document* document, VwPort* port);
// The cells highlighted as the pane shows them, without the progress window.
OSErr TemplateGrid_DrawCellsQuietly(Document* document, VwPort* port, int32_t bottom);
// The splitter as a raised bar across the window, solid where it meets the scroll bars.
void TemplateGrid_DrawSplitter(Document* document, VwPort* port);
// The paint of a template document's window after its drawing: the splitter, then the pane.
void TemplateGrid_PaintPane(Document* document, VwPort* port);
// Invalidates the pane above the splitter (without the bar).
void TemplateGrid_InvalidatePane(Document* document);

// The pane's scroll bar: made for a template document's visible window (nothing when it exists,
// for an invisible window or a document without a pane) at the right edge above the splitter,
// with its range, position and page set; the port's origin then puts the drawing below the
// pane. `PlaceScrollBar` keeps it at the right edge; `UpdateScrollBar` after every change of
// rows, cell height or pane height.
void TemplateGrid_CreateScrollBar(Document* document);
void TemplateGrid_PlaceScrollBar(Document* document, int32_t windowWidth);
void TemplateGrid_UpdateScrollBar(Document* document);
// After the pane height changed: its bar, the window's bars and origin, and a repaint.
void TemplateGrid_PaneHeightChanged(Document* document);
// The scroll bar's action: line, page and thumb parts scroll the pane.
void TemplateGrid_ScrollAction(VwControl* control, int16_t part);
// Origin at the pane's scroll position, clipped to the pane.
void TemplateGrid_ClipToPane(Document* document, VwPort* port);

// Makes another cell current: edits end, the selection goes, the pending undo group is closed,
// the new cell's drawing takes the page of the old and the window shows it. Nothing for the
// current index or one out of range.
void TemplateGrid_SelectCell(Document* document, int32_t index);

// A press in the document window: true when it lay in the pane (or on its splitter) and was
// handled there, so that no tool acts.
bool TemplateGrid_MouseDown(Document* document, Point where);
