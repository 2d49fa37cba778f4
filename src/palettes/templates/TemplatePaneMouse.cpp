// What the mouse does in a template document's grid pane: a click on a cell makes it current, a
// drag of the splitter changes the pane's height, a drag of the grid's corner square the cells'
// size. The pane's scroll bar takes its own clicks.
#include "palettes/templates/TemplatePane.h"

#include <algorithm>

#include <windows.h>

#include "document/Document.h"
#include "framework/BitMap.h"
#include "framework/Control.h"
#include "framework/Cursor.h"
#include "framework/Event.h"
#include "framework/PortDraw.h"
#include "framework/ToolboxShims.h"
#include "framework/portable/TransferModes.h"
#include "editing/tools/TemplateTool.h"
#include "palettes/templates/TemplateGrid.h"
#include "palettes/toolbars/InfoDisplay.h"
#include "app/BusyCursor.h"
#include "drawing/WindowFields.h"

namespace {

void ClickCell(Document* document, int32_t v, int32_t h) {
    if (!Document_WindowFields(document)->paneScroll) return;
    const int32_t scroll = TemplateGrid_ScrollPosition(*document);
    const int32_t cell = TemplatePane_CellAt(TemplateGrid_PaneGrid(*document), scroll, v, h);
    if (cell < 0) return Sound_SysBeep(5);
    TemplateGrid_SelectCell(document, cell);
    // The cell clicked is also the one the template tool draws, as if chosen on the document's palette.
    Template_SetCurrent(document, cell);
}

Rect SplitterBand(int32_t paneHeight, int32_t right) {
    return Rect{paneHeight - kTemplateSplitterBand, 0, paneHeight, right - kTemplatePaneBarWidth};
}

// The band follows the pointer (inverted) within its limits; on release the pane takes the
// band's height and the window is laid out and drawn again.
int32_t FollowSplitter(VwPort* port, int32_t pane, int32_t v) {
    TemplatePanePortState keep(port);
    Port_SetOrigin(port, 0, 0);
    const Rect client = TemplateGrid_ClientRect(port);
    Port_ClipRect(port, Rect{client.top, client.left, client.bottom, client.right - kTemplatePaneBarWidth});
    int32_t shown = pane;
    Port_InvertRect(port, SplitterBand(shown, client.right));
    while (Event_StillDown()) {
        Point at;
        Port_GetMouse(port, at);
        const int32_t height = TemplatePane_DraggedPaneHeight(pane, v, at.v, client.top, client.bottom);
        if (height == shown) continue;
        Port_InvertRect(port, SplitterBand(shown, client.right));
        shown = height;
        Port_InvertRect(port, SplitterBand(shown, client.right));
    }
    Port_InvertRect(port, SplitterBand(shown, client.right));
    return shown;
}

void TrackSplitter(Document* document, int32_t v) {
    VwPort* port = document->Port();
    VwPortDC dc(port);
    const int32_t pane = document->Template().paneHeight;
    const int32_t height = FollowSplitter(port, pane, v);
    if (height == pane) return;
    document->Template().paneHeight = static_cast<int16_t>(height);
    TemplateGrid_PaneHeightChanged(document);
    document->ClipToDrawingArea();
}

// The grid drawn once offscreen is stretched to the size the corner is dragged to; on release
// the cells take the new size and the pane is drawn again from the cells.
void TrackCellSize(Document* document, int32_t v, int32_t h) {
    VwPort* port = document->Port();
    VwPortDC dc(port);
    Cursor_Hide();
    {
        TemplatePanePortState keep(port);
        Port_SetOrigin(port, 0, 0);
        const Rect client = TemplateGrid_ClientRect(port);
        const int32_t paneBottom = document->Template().paneHeight - kTemplateSplitterBand;
        const Rect pane{client.top, client.left, paneBottom, client.right - kTemplatePaneBarWidth};
        Port_ClipRect(port, pane);
        Document::TemplateGrid& grid = document->Template();
        const TemplatePaneGrid cells = TemplateGrid_PaneGrid(*document);
        const int32_t scroll = TemplateGrid_ScrollPosition(*document);
        const Rect whole{0, 0, cells.rows * cells.cellHeight, cells.columns * cells.cellWidth};
        const int32_t offsetV = whole.bottom - scroll - v, offsetH = whole.right - h;
        TemplateGridPort image(BitMap_NewPort(port, port->GetDepth(), whole));
        if (image) {
            Port_EraseRect(image.get(), whole);
            TemplateGrid_DrawCellsQuietly(document, image.get(), whole.bottom);
            Port_PenNormal(port);
            Info_ShowSize(grid.cellHeight, grid.cellWidth);
            Rect shown{-scroll, 0, whole.bottom - scroll, whole.right};
            while (Event_StillDown()) {
                Point at;
                Port_GetMouse(port, at);
                at.v = std::clamp(at.v, pane.top, std::max(pane.top, pane.bottom - 1));
                at.h = std::clamp(at.h, pane.left, std::max(pane.left, pane.right - 1));
                const int32_t width = TemplatePane_DraggedCellSize(at.h + offsetH, cells.columns);
                const int32_t height = TemplatePane_DraggedCellSize(at.v + offsetV + scroll, cells.rows);
                if (width == grid.cellWidth && height == grid.cellHeight) continue;
                const Rect next{-scroll, 0, cells.rows * height - scroll, cells.columns * width};
                BitMap_CopyBits(image.get(), port, whole, next, kSrcCopy);
                Port_SetBackColorIndex(port, 1);
                if (next.right < shown.right) Port_EraseRect(port, Rect{pane.top, next.right, pane.bottom, pane.right});
                if (next.bottom < shown.bottom) Port_EraseRect(port, Rect{next.bottom, pane.left, pane.bottom, pane.right});
                shown = next;
                const bool taller = height != grid.cellHeight;
                grid.cellWidth = static_cast<int16_t>(width);
                grid.cellHeight = static_cast<int16_t>(height);
                if (taller) TemplateGrid_UpdateScrollBar(document);
                Info_ShowSize(height, width);
            }
            image.reset();
            TemplateGrid_InvalidatePane(document);
            document->SetModified();
        }
    }
    BusyCursor busy(1.0);
    Cursor_Show();
}

} // namespace

bool TemplateGrid_MouseDown(Document* document, Point where) {
    if (!document || !document->Port()) return false;
    const int32_t pane = document->Template().paneHeight;
    if (pane == 0 || where.v >= pane) return false;
    if (where.v >= pane - kTemplateSplitterBand) {
        TrackSplitter(document, where.v);
    } else if (where.h >= TemplateGrid_ClientRect(document->Port()).right - 16) {
        // the pane's scroll bar: its own window takes the press
    } else if (TemplateGrid_HitCorner(document, where.v, where.h)) {
        TrackCellSize(document, where.v, where.h);
    } else {
        ClickCell(document, where.v, where.h);
    }
    return true;
}
