// The template palettes: the grid of cell pictures, the chosen and hovered cell, choosing a cell
// for the template tool, and the two sources (a template file's cache, an open template document).
#include "palettes/templates/GridToolBar.h"

#include <algorithm>

#include <windows.h>

#include "app/BusyCursor.h"
#include "app/DocumentBinding.h"
#include "app/Messages.h"
#include "document/Document.h"
#include "editing/tools/TemplateTool.h"
#include "framework/BitMap.h"
#include "framework/Picture.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "palettes/templates/TemplateCache.h"
#include "palettes/templates/TemplateCacheBuild.h"
#include "palettes/templates/portable/TemplatePaletteGeometry.h"
#include "palettes/templates/portable/TemplatePaneGeometry.h"
#include "palettes/toolbars/MainToolBar.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "app/DocumentWindows.h"

namespace {

// Shows templates as a grid of cells and makes the clicked cell the current template. GridToolBar
// handles layout, drawing and the mouse, and asks its subclass for the cell size, the picture and
// the document behind them. One subclass reads these from a template file's cache, the other from
// an open template document. The picture is rendered once into an offscreen port, which
// GridChanged must discard whenever the picture changes. Cells count from 1, and values below 1
// mean no cell.
constexpr int32_t kOpenInvisible = 2;

// Asking for the cell size can load the cache of a file palette, so the first call may be slow.
TemplatePaletteGrid GeometryOf(GridToolBar& palette) {
    TemplatePaletteGrid grid;
    const Rect& frame = palette.GridFrame();
    grid.width = frame.right - frame.left;
    grid.height = frame.bottom - frame.top;
    grid.cellWidth = palette.CellWidth();
    grid.cellHeight = palette.CellHeight();
    grid.inRows = palette.CellsInRows();
    return grid;
}

// LineTo leaves out its end point, so the second pen, which starts at the top right corner,
// colours that pixel, while the bottom left one keeps the first colour.
void FrameCell(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    HPEN light = CreatePen(PS_SOLID, 1, topLeft), dark = CreatePen(PS_SOLID, 1, bottomRight);
    HGDIOBJ old = SelectObject(dc, light);
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.top);
    SelectObject(dc, dark);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.left, r.bottom - 1);
    // A pen must not be deleted while it is selected into the device context.
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

// An open document of the file, else the file opened into a new invisible window.
Document* OpenTemplateFile(const VwFileSpec& file) {
    // A document already open is reused, so choosing from the same file again opens no second
    // window.
    if (Document* open = Document_FindByFileSpec(file)) return open;
    VwFileSpec spec(file);
    spec.SetTypeCode(TypeCode_Make("SKLT"));
    Document* document = nullptr;
    const OSErr status = DocWindows_OpenFile(document, spec, kOpenInvisible, TypeCode_Make("SKLS"));
    if (status != noErr || !document) {
        // A failed open can still leave a document behind, which is closed here. Success without a
        // document is reported as paramErr.
        if (document) DocWindows_Close(document);
        Err_Alert(1, status != noErr ? status : static_cast<OSErr>(paramErr));
        return nullptr;
    }
    return document;
}

} // namespace

// --- The grid palette -----------------------------------------------------------------------------

GridToolBar::GridToolBar(ToolBarCollection* collection) : AppDialog(collection, kGridToolBarDialog) {
    SetPicturePainter(nullptr); // the grid item draws itself
}

GridToolBar::~GridToolBar() = default;

void GridToolBar::Create(int32_t command) {
    // PaletteName comes from the subclass, so this step cannot be done in the base constructor.
    SetTitle(PaletteName());
    CreateWithCaption();
    SetToggleCommand(command);
}

Rect GridToolBar::WholeGridFrame() {
    VwPict* picture = GridPicture();
    // Without a picture the frame is one cell, at least 16 pixels each way, so the palette never
    // shrinks to nothing.
    return picture ? picture->frame : Rect{0, 0, std::max(CellHeight(), 16), std::max(CellWidth(), 16)};
}

void GridToolBar::Fit() {
    const Rect frame = WholeGridFrame();
    // The frame is moved to the origin: top 10, left 20, bottom 110, right 220 becomes 100 high
    // and 200 wide. It is kept even while there is no window yet.
    gridFrame_ = Rect{0, 0, frame.bottom - frame.top, frame.right - frame.left};
    if (!Window()) return;
    const int32_t strip = StripHeight();
    const RECT item{0, strip, gridFrame_.right, strip + gridFrame_.bottom};
    SetItemRect(kGridItem, item);
    SetSize(gridFrame_.right, strip + gridFrame_.bottom + 3);
}

void GridToolBar::GridChanged() {
    // RenderGrid reuses an existing offscreen port, so without this the old picture would stay on
    // screen.
    offscreen_.reset();
    Fit();
    RedrawGrid();
}

void GridToolBar::AfterInit() {
    AppDialog::AfterInit();
    Fit();
}

void GridToolBar::Show(bool show) {
    if (show) {
        EnsureInitialized();
        // Fitting needs the window and its grid item, hence the initialization before it.
        Fit();
    }
    AppDialog::Show(show);
    if (show) RedrawGrid();
}

void GridToolBar::RedrawGrid() {
    // No background erase is asked for, because DrawItem fills the whole item itself.
    if (HWND item = ItemWindow(kGridItem)) InvalidateRect(item, nullptr, FALSE);
}

int32_t GridToolBar::CellAt(const Point& local) {
    RECT item{};
    GetItemRect(item, kGridItem);
    // The point is relative to the palette window, so the item's corner is subtracted to make it
    // relative to the grid.
    return TemplatePalette_CellAt(GeometryOf(*this), local.v - item.top, local.h - item.left);
}

Rect GridToolBar::CellRect(int32_t n) {
    return TemplatePalette_CellRect(GeometryOf(*this), n);
}

bool GridToolBar::CanStartDragAt(const Point& local) {
    // A press on a cell chooses it, so only the rest of the palette can start a drag.
    return CellAt(local) < 1 && AppDialog::CanStartDragAt(local);
}

bool GridToolBar::RenderGrid() {
    // Rendered once and kept until GridChanged drops it.
    if (offscreen_) return true;
    VwPict* picture = GridPicture();
    // On failure DrawItem shows just the button face, and the next paint tries again.
    if (!picture || !port_ || gridFrame_.right <= 0 || gridFrame_.bottom <= 0) return false;
    offscreen_.reset(BitMap_NewPort(port_, 0, gridFrame_));
    if (!offscreen_) return false;
    VwPort* port = offscreen_.get();
    Port_SetBackColorIndex(port, 1);
    Port_EraseRect(port, gridFrame_);
    Picture_Draw(picture, port, gridFrame_);
    // Separators in white between the cells.
    VwPortDC dc(port);
    HGDIOBJ old = SelectObject(dc.Get(), GetStockObject(WHITE_PEN));
    const TemplatePaletteGrid grid = GeometryOf(*this);
    for (int32_t i = 1; i <= TemplatePalette_Rows(grid); ++i) {
        // The line takes the last pixel row of each cell: with cells 20 high, rows 19, 39 and so
        // on.
        MoveToEx(dc.Get(), 0, i * grid.cellHeight - 1, nullptr);
        LineTo(dc.Get(), gridFrame_.right, i * grid.cellHeight - 1);
    }
    for (int32_t i = 1; i <= TemplatePalette_Columns(grid); ++i) {
        MoveToEx(dc.Get(), i * grid.cellWidth - 1, 0, nullptr);
        LineTo(dc.Get(), i * grid.cellWidth - 1, gridFrame_.bottom);
    }
    // The stock pen is taken out again before the device context goes away.
    SelectObject(dc.Get(), old);
    return true;
}

void GridToolBar::DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) {
    if (item != kGridItem || !draw) return;
    HDC dc = draw->hDC;
    FillRect(dc, &draw->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    if (!RenderGrid()) return;
    VwPortDC source(offscreen_.get());
    BitBlt(dc, 0, 0, gridFrame_.right, gridFrame_.bottom, source.Get(), 0, 0, SRCCOPY);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    if (chosenCell_ >= 1) {
        const Rect c = CellRect(chosenCell_);
        // One pixel is added right and below, so the frame also covers the separator of the next
        // cell.
        const RECT r{c.left, c.top, c.right + 1, c.bottom + 1};
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        const int32_t shift = pressed_ ? 2 : 1;
        // ANDing lets white picture pixels take the highlight colour while black ones stay black.
        // The picture moves by 1 pixel, or 2 while pressed, and the copy shrinks by as much to
        // stay inside the cell: a 41 pixel wide cell copies 39 when pressed.
        BitBlt(dc, r.left + shift, r.top + shift, r.right - r.left - shift, r.bottom - r.top - shift, source.Get(),
               r.left, r.top, SRCAND);
        // Dark above and light below makes the cell look sunken; the hovered cell below swaps the
        // colours and looks raised.
        FrameCell(dc, r, shadow, highlight);
    }
    if (hoveredCell_ >= 1 && hoveredCell_ != chosenCell_) {
        const Rect c = CellRect(hoveredCell_);
        FrameCell(dc, RECT{c.left, c.top, c.right + 1, c.bottom + 1}, highlight, shadow);
    }
}

void GridToolBar::MouseDown(const Point& local) {
    const int32_t n = CellAt(local);
    if (n < 1) return;
    pressed_ = true;
    chosenCell_ = n;
    // With the capture, moves and the release still arrive when the pointer leaves the item.
    if (HWND item = ItemWindow(kGridItem)) SetCapture(item);
    RedrawGrid();
}

void GridToolBar::MouseMove(const Point& local) {
    const int32_t n = CellAt(local);
    if (pressed_) {
        // While the button is down the marked cell follows the pointer, and off the cells the last
        // one stays marked. The current template is set only in MouseUp.
        if (n >= 1 && n != chosenCell_) {
            chosenCell_ = n;
            RedrawGrid();
        }
        return;
    }
    if (n != hoveredCell_) {
        hoveredCell_ = n;
        RedrawGrid();
    }
}

void GridToolBar::MouseUp(const Point& local) {
    if (!pressed_) return;
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED
    // before it returns.
    pressed_ = false;
    if (GetCapture()) ReleaseCapture();
    const int32_t n = CellAt(local);
    if (n >= 1) ChooseCell(n);
    RedrawGrid();
}

// Ends a press without choosing a cell, unlike MouseUp.
void GridToolBar::MouseRelease() {
    pressed_ = false;
}

void GridToolBar::SetHoveredCell(int32_t n) {
    if (n == hoveredCell_) return;
    hoveredCell_ = n;
    RedrawGrid();
}

void GridToolBar::SetChosenCell(int32_t n) {
    if (n == chosenCell_) return;
    chosenCell_ = n;
    RedrawGrid();
}

void GridToolBar::ClearChoice() {
    // A palette with nothing chosen is not repainted, which matters as ChooseCell calls this on
    // every other palette.
    if (chosenCell_ < 0) return;
    chosenCell_ = -1;
    RedrawGrid();
}

void GridToolBar::ChooseCell(int32_t n) {
    if (collection_ && collection_->Main()) collection_->Main()->ItemChanged(kMainTemplatesItem);
    Document* document = TemplateDocument();
    // A file palette opens its template only when a cell is chosen; showing the grid needs just
    // the cache.
    if (!document && TemplateFile()) document = OpenTemplateFile(*TemplateFile());
    // A cell beyond the document's drawings (a cache older than its template) chooses nothing.
    if (document && n - 1 < static_cast<int32_t>(document->Drawings().size()))
        Template_SetCurrent(document, n - 1);
    else
        Template_SetCurrent(nullptr, -1);
    chosenCell_ = n;
    // There is one current template for all palettes, so the others give up their marked cell.
    for (GridToolBar* other : Palettes_TemplatePalettes(collection_))
        if (other != this) other->ClearChoice();
    RedrawGrid();
}

// --- A template file, shown from its cache -------------------------------------------------------------

GridToolBarFromFile::GridToolBarFromFile(ToolBarCollection* collection, const VwFileSpec& file)
    : GridToolBar(collection), file_(file) {}

GridToolBarFromFile::~GridToolBarFromFile() {
    if (picture_) Picture_Dispose(picture_);
}

std::string GridToolBarFromFile::PaletteName() {
    const std::string name = file_.GetFileName();
    // Only the last extension goes: "rings.v2.abc" becomes "rings.v2", and a name without a dot
    // stays whole.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void GridToolBarFromFile::LoadCache() {
    if (loaded_ || tried_) return;
    // Set before the work, so a file that fails is not read and rebuilt again on each request for
    // a cell size or picture.
    tried_ = true;
    const BusyCursor busy(1.0);
    // Fills the picture and both cell sizes together or leaves them untouched, so a failed first
    // read cannot mix with the second.
    const auto read = [&]() {
        VwFileSpec cache;
        if (TemplateCache_Open(file_, cache, false) != noErr) return false;
        auto* picture = new VwPict;
        TemplateCacheHeader header;
        OSErr status = TemplateCache_ReadHeader(cache, picture, header);
        // Closed before the checks, so the retry below can delete the file.
        cache.Close();
        // A cell size that the grid cannot hold (or divides by) is as damaged as a wrong mark.
        const int32_t frameHeight = header.frame[2] - header.frame[0], frameWidth = header.frame[3] - header.frame[1];
        if (status == noErr && (header.cellHeight < kTemplateSmallestCell || header.cellWidth < kTemplateSmallestCell ||
                                header.cellHeight > frameHeight || header.cellWidth > frameWidth || !picture->metafile))
            status = paramErr;
        if (status != noErr) {
            Picture_Dispose(picture);
            return false;
        }
        // From here the palette owns the picture, and its destructor disposes of it.
        picture_ = picture;
        cellHeight_ = header.cellHeight;
        cellWidth_ = header.cellWidth;
        return true;
    };
    if (!read()) {
        // A missing or unreadable cache is built once.
        VwFileSpec cache;
        TemplateCache_Spec(file_, cache);
        // A damaged cache is removed first, so the build starts without it.
        if (cache.Exists() == noErr) cache.Delete();
        TemplateCache_Build(file_);
        TemplateCache_EndBuilding();
        // After a second failure loaded_ stays false, and tried_ prevents another attempt.
        if (!read()) return;
    }
    loaded_ = true;
}

int32_t GridToolBarFromFile::CellHeight() {
    LoadCache();
    return cellHeight_;
}

int32_t GridToolBarFromFile::CellWidth() {
    LoadCache();
    return cellWidth_;
}

VwPict* GridToolBarFromFile::GridPicture() {
    LoadCache();
    // The palette keeps ownership, and callers must handle null when no cache could be read or
    // built.
    return picture_;
}

// --- An open template document --------------------------------------------------------------------

GridToolBarFromDocument::GridToolBarFromDocument(ToolBarCollection* collection, Document* document)
    : GridToolBar(collection), document_(document) {}

GridToolBarFromDocument::~GridToolBarFromDocument() {
    if (picture_) Picture_Dispose(picture_);
}

// The document closes before the next menu update takes its palette away: until then the palette
// shows what it last had.
std::string GridToolBarFromDocument::PaletteName() {
    return Document_IsOpen(document_) ? document_->GetTitle() : std::string();
}

int32_t GridToolBarFromDocument::CellHeight() {
    // A closed document gives 0, which WholeGridFrame raises to its minimum when there is no
    // picture either.
    return Document_IsOpen(document_) ? document_->Template().cellHeight : 0;
}

int32_t GridToolBarFromDocument::CellWidth() {
    return Document_IsOpen(document_) ? document_->Template().cellWidth : 0;
}

// Rebuilds the picture when the document's modification time has changed. That disposes of the old
// picture, so callers must not keep the pointer across calls.
VwPict* GridToolBarFromDocument::GridPicture() {
    if (!Document_IsOpen(document_)) return picture_;
    if (picture_ && pictureTime_ == document_->ModificationTime()) return picture_;
    if (picture_) Picture_Dispose(picture_);
    picture_ = nullptr;
    std::unique_ptr<VwPict, void (*)(VwPict*)> made(nullptr, Picture_Dispose);
    // release hands the picture to the palette; otherwise the smart pointer would dispose of it on
    // return.
    if (TemplateGrid_MakePicture(document_, document_->Port(), made) == noErr) picture_ = made.release();
    // Recorded even when making the picture failed, so OnIdle does not ask for a new grid on every
    // pass.
    pictureTime_ = document_->ModificationTime();
    return picture_;
}

void GridToolBarFromDocument::OnIdle() {
    GridToolBar::OnIdle();
    // An edit of the template document shows in the palette.
    if (IsActive() && Document_IsOpen(document_) && pictureTime_ != document_->ModificationTime()) GridChanged();
}

Document* GridToolBarFromDocument::TemplateDocument() {
    // The pointer is handed out only while the document is open, so ChooseCell never works on a
    // closed one.
    return Document_IsOpen(document_) ? document_ : nullptr;
}
