/*
 * Paints, scrolls and resizes the cell grid at the top of a template document's window, and
 * switches the current cell. A paint runs from the splitter to the pane's cells, with the port's
 * origin moved to the pane's scroll position so that cells are drawn in grid coordinates. The
 * document's pane height and the value of the pane's scroll bar are the shared state: a height of
 * 0 means no pane, and without a bar the pane stands at position 0. After a change of rows, cell
 * height or pane height the bar's range must be set again, because scrolling and clamping rely on
 * it.
 */
#include "palettes/templates/TemplatePane.h"

#include <algorithm>

#include <windows.h>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/WindowFields.h"
#include "framework/Control.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/Window.h"
#include "app/ProgressWindow.h"
#include "palettes/templates/TemplateGrid.h"
#include "app/DocumentWindows.h"
#include "app/DocumentBinding.h"
#include "text/TextEditing.h"

namespace {

// One flag for all documents. It stops only the cells: the splitter is still painted while it is
// off.
bool paneDrawing = true;

VwControl* PaneBar(Document* document) {
    return document ? Document_WindowFields(document)->paneScroll : nullptr;
}

// The pane above the splitter and left of its bar, in the port's coordinates at its origin.
Rect PaneRect(Document& document, VwPort* port) {
    Rect r;
    Port_GetPortRect(port, r);
    // The port's rectangle follows its origin, so set the origin before asking. With the origin at
    // v = 40, a pane height of 105 and a splitter of 5, the pane runs from 40 to 140.
    return Rect{r.top, r.left, r.top + document.Template().paneHeight - kTemplateSplitterBand,
                r.right - kTemplatePaneBarWidth};
}

// True when the paint under way covers part of the window below the pane.
bool PaintReachesDrawing(Document& document, VwPort* port) {
    VwPortDC dc(port);
    // Declared after the DC so that it is destroyed first: origin and clip are put back while the
    // DC is still held.
    TemplatePanePortState keep(port);
    Port_SetOrigin(port, 0, 0);
    // Without the port's own clip, the clip box is that of the paint alone, measured in window
    // pixels from the origin 0, 0.
    Port_ClearClip(port);
    RECT box{};
    // A failing GetClipBox leaves the box all zero, which counts as nothing painted.
    if (!dc.Get() || GetClipBox(dc.Get(), &box) == NULLREGION || box.top >= box.bottom) return false;
    return box.bottom > document.Template().paneHeight;
}

// Turns the cell's grid rectangle into window pixels and cuts it at the splitter. A cell from 80
// to 120 at scroll position 40 invalidates the rows from 40 to 81, one pixel past its edge.
void InvalidateCell(Document& document, SVDrawing* drawing) {
    VwPort* port = document.Port();
    if (!drawing || !port || !port->window) return;
    const Rect cell = TemplateGrid_CellRect(drawing);
    const int32_t scroll = TemplateGrid_ScrollPosition(document);
    const RECT box{cell.left, cell.top - scroll, cell.right + 1,
                   std::min(cell.bottom + 1 - scroll, document.Template().paneHeight - kTemplateSplitterBand)};
    // Nothing is invalidated for a cell scrolled out above the window (bottom at or below 0) or
    // lying wholly under the splitter (bottom not past its top).
    if (box.bottom > std::max<LONG>(box.top, 0)) ::InvalidateRect(port->window, &box, FALSE);
}

} // namespace

Rect TemplateGrid_ClientRect(const VwPort* port) {
    RECT r{};
    if (port && port->window) GetClientRect(port->window, &r);
    return Rect{r.top, r.left, r.bottom, r.right};
}

TemplatePaneGrid TemplateGrid_PaneGrid(Document& document) {
    const TemplateGridCells cells = TemplateGrid_Cells(document);
    TemplatePaneGrid grid;
    grid.paneHeight = document.Template().paneHeight;
    grid.rows = cells.rows;
    grid.columns = cells.columns;
    grid.cellWidth = cells.cellWidth;
    grid.cellHeight = cells.cellHeight;
    return grid;
}

int32_t TemplateGrid_ScrollPosition(Document& document) {
    VwControl* bar = PaneBar(&document);
    return bar && bar->window ? bar->GetValue() : 0;
}

bool TemplateGrid_HitCorner(Document* document, int32_t v, int32_t h) {
    return document && TemplatePane_HitCorner(TemplateGrid_PaneGrid(*document), TemplateGrid_ScrollPosition(*document), v, h);
}

int16_t TemplateGrid_CursorAt(Document* document, Point where) {
    if (!document) return 0;
    return TemplatePane_CursorAt(TemplateGrid_PaneGrid(*document), TemplateGrid_ScrollPosition(*document), where.v,
                                 where.h);
}

void TemplateGrid_SetPaneDrawing(bool on) {
    paneDrawing = on;
}

void TemplateGrid_DrawPane(Document* document, VwPort* port) {
    if (!paneDrawing || !document || !port || document->Template().paneHeight == 0) return;
    VwPortDC dc(port);
    TemplatePanePortState keep(port);
    // With the scroll position as origin, grid row 0 lies that many pixels above the window's top,
    // and the cells need no offset of their own.
    Port_SetOrigin(port, 0, TemplateGrid_ScrollPosition(*document));
    const Rect pane = PaneRect(*document, port);
    Port_ClipRect(port, pane);
    Port_SetBackColorIndex(port, 1);
    // Cells may not fill the pane, so the rest is cleared here; the invalidations ask for no
    // background erase.
    Port_EraseRect(port, pane);
    TemplateGrid_DrawCellsQuietly(document, port, pane.bottom);
}

OSErr TemplateGrid_DrawCellsQuietly(Document* document, VwPort* port, int32_t bottom) {
    // A progress window made and gone within a paint leaves the window to paint again, and one
    // within a drag takes the drag's events.
    Progress_Suppress(true);
    // No return may come between the two calls around this one, or the progress window would stay
    // suppressed.
    const OSErr status = TemplateGrid_DrawCells(document, port, bottom, true);
    Progress_Suppress(false);
    return status;
}

void TemplateGrid_DrawSplitter(Document* document, VwPort* port) {
    if (!document || !port || document->Template().paneHeight == 0) return;
    VwPortDC dc(port);
    TemplatePanePortState keep(port);
    // The port's usual origin belongs to the drawing below the pane, while the splitter is placed
    // in window pixels.
    Port_SetOrigin(port, 0, 0);
    Port_ClearClip(port);
    const int32_t bottom = document->Template().paneHeight, right = TemplateGrid_ClientRect(port).right;
    Port_DrawRaisedBox(port, Rect{bottom - kTemplateSplitterBand, -1, bottom, right}, true);
    Port_PenNormal(port);
    Port_PaintRect(port, Rect{bottom - kTemplateSplitterBand, right - kTemplatePaneBarWidth, bottom, right});
}

void TemplateGrid_PaintPane(Document* document, VwPort* port) {
    if (!document || !port || document->Template().paneHeight == 0) return;
    if (App_IsMainWindowHidden() && !document->IsInPlaceActive()) return;
    // Asked before anything is drawn. The cell invalidated at the end lies above the splitter, so
    // a paint of that cell alone answers false here and does not invalidate it again; otherwise
    // painting would never come to rest.
    const bool drawingPainted = PaintReachesDrawing(*document, port);
    TemplateGrid_DrawSplitter(document, port);
    TemplateGrid_DrawPane(document, port);
    // What changed in the drawing shows in its cell too, in a paint of that cell alone.
    if (drawingPainted) InvalidateCell(*document, document->CurrentDrawing());
}

void TemplateGrid_InvalidatePane(Document* document) {
    VwPort* port = document ? document->Port() : nullptr;
    if (!port || !port->window || document->Template().paneHeight == 0) return;
    const RECT pane{0, 0, TemplateGrid_ClientRect(port).right - kTemplatePaneBarWidth,
                    document->Template().paneHeight - kTemplateSplitterBand};
    InvalidateRect(port->window, &pane, FALSE);
}

void TemplateGrid_CreateScrollBar(Document* document) {
    VwPort* port = document ? document->Port() : nullptr;
    if (!port || !port->window || port->windowKind == kWindowInvisible) return;
    DocWindowFields* fields = Document_WindowFields(document);
    if (fields->paneScroll || document->Template().paneHeight == 0) return;
    const int32_t right = TemplateGrid_ClientRect(port).right;
    auto* bar = new VwControl(port, Rect{0, right - kTemplatePaneBarWidth, document->Template().paneHeight - 4, right + 1},
                              true, kControlScrollBarKind, TemplateGrid_ScrollAction, kControlVScrollBar);
    // On failure the field stays null, so the pane is still drawn, at scroll position 0.
    if (!bar->window) {
        delete bar;
        return;
    }
    bar->SetRange(0, 1);
    bar->SetValue(0);
    fields->paneScroll = bar; // a child of the window, disposed of with it
    Port_SetOrigin(port, 0, -document->Template().paneHeight); // the drawing begins below the pane
    // Comes after the field is set, because the bar is looked up through it; the range of 0 to 1
    // above is only a start.
    TemplateGrid_UpdateScrollBar(document);
}

void TemplateGrid_PlaceScrollBar(Document* document, int32_t windowWidth) {
    VwControl* bar = PaneBar(document);
    if (!bar || !bar->window) return;
    const int32_t height = std::max(document->Template().paneHeight - 4, 0);
    const Rect now = bar->GetBounds();
    // Leaves a bar that already fits alone, which spares the window a needless move and repaint.
    if (now.left == windowWidth - kTemplatePaneBarWidth && now.top == 0 && now.bottom == height) return;
    SetWindowPos(bar->window, nullptr, windowWidth - kTemplatePaneBarWidth, 0, kTemplatePaneBarWidth + 1, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TemplateGrid_PaneHeightChanged(Document* document) {
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!drawing || !document->Port()) return;
    // The caller has already stored the new height. The bar goes first, as a taller pane can lower
    // the highest position and pull the value back.
    TemplateGrid_UpdateScrollBar(document);
    // The drawing keeps its scroll position below the pane's new edge.
    const Point origin = DocWindow_GetScrollOrigin(drawing);
    Port_SetOrigin(document->Port(), origin.h, origin.v);
    DocWindows_UpdateScrollBars(document);
    document->DropOffscreenPort();
    Port_InvalAll(document->Port());
}

void TemplateGrid_UpdateScrollBar(Document* document) {
    VwControl* bar = PaneBar(document);
    if (!bar || !bar->window) return;
    const TemplatePaneGrid grid = TemplateGrid_PaneGrid(*document);
    const int32_t highest = TemplatePane_ScrollMaximum(grid), page = std::max(grid.cellHeight, 1);
    // The system's range ends a page past the highest position.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // Windows lets the thumb go no further than nMax - nPage + 1. With a highest position of 60
    // and a page of 40, nMax is 99 and the thumb stops at 60. When everything fits, the range is
    // just one page and the bar is shown disabled.
    info.nMax = highest + page - 1;
    info.nPage = static_cast<UINT>(page);
    // Fewer rows or smaller cells can leave the old value past the new end.
    info.nPos = std::clamp(bar->GetValue(), 0, highest);
    SetScrollInfo(bar->window, SB_CTL, &info, TRUE);
}

// Thumb parts leave the step at 0 and only cause the repaint. With cells 40 high, a value of 50
// and a maximum of 60, a line down gives 90, cut to 60.
void TemplateGrid_ScrollAction(VwControl* control, int16_t part) {
    if (!control || !control->window || part == 0) return;
    Document* document = Document_FindByWindow(Port_FromWindow(GetParent(control->window)));
    if (!document) return;
    const TemplatePaneGrid grid = TemplateGrid_PaneGrid(*document);
    int32_t step = 0;
    if (part == kPartLineUp || part == kPartLineDown) step = grid.cellHeight;
    if (part == kPartPageUp || part == kPartPageDown) step = TemplatePane_PageStep(grid);
    if (part == kPartLineUp || part == kPartPageUp) step = -step;
    const int32_t before = control->GetValue();
    const int32_t after = std::clamp(before + step, 0, TemplatePane_ScrollMaximum(grid));
    if (after != before) control->SetValue(after);
    TemplateGrid_InvalidatePane(document); // the thumb has moved before this is called
}

// Leaves the port's origin and clip changed; a caller that needs the old ones must keep them
// itself, for example with TemplatePanePortState.
void TemplateGrid_ClipToPane(Document* document, VwPort* port) {
    if (!document || !port) return;
    Port_SetOrigin(port, 0, TemplateGrid_ScrollPosition(*document));
    Port_ClipRect(port, PaneRect(*document, port));
}

void TemplateGrid_SelectCell(Document* document, int32_t index) {
    if (!document || index < 0 || index >= static_cast<int32_t>(document->Drawings().size()) ||
        index == document->CurrentDrawingIndex())
        return;
    // Taken before the switch, since its extent is needed below. Text editing and selection are
    // ended while the old cell is still current.
    SVDrawing* old = document->CurrentDrawing();
    Document_EndTextEditing(document);
    document->UnselectAllQuietly();
    // During a replay the undo machinery is already at work on a step, so no group is closed then.
    if (!document->IsReplaying()) document->CommitPendingUndo();
    document->ClearNewSelection();
    SVDrawing* next = document->Drawings()[static_cast<size_t>(index)].get();
    if (old) next->SetExtent(old->Extent());
    document->SetCurrentDrawing(index);
    if (document->Port() && document->Port()->window) {
        DocWindows_PageChanged(document);
        InvalidateRect(document->Port()->window, nullptr, FALSE);
    }
}
