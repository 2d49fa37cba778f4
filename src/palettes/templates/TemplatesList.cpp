// The "Templates" list of the main palette's Templates item: its entries measured and drawn once
// into an offscreen grid, the entry under the pointer while the framework tracks the pop-up, and
// choosing an entry, which shows that template palette beside it.
#include "palettes/templates/TemplatesList.h"

#include <algorithm>

#include <windows.h>

#include "app/FrontWindow.h"
#include "editing/tools/TemplateTool.h"
#include "framework/BitMap.h"
#include "framework/Event.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "palettes/toolbars/MainToolBar.h"
#include "palettes/toolbars/ToolBarCollection.h"

namespace {

constexpr int16_t kStrNoTemplateDocuments = 9;

// The port the entries are measured in: the front document window's, else the one given.
VwPort* MeasuringPort(VwPort* given) {
    VwPort* front = Doc_GetFrontWindow();
    return front ? front : given;
}

// The number of rows that fit in the front document window, or on the screen without one.
int32_t RoomHeight() {
    RECT client{};
    VwPort* front = Doc_GetFrontWindow();
    // The result is in pixels; the constructor divides it by the row height to get rows.
    if (front && front->window && GetClientRect(front->window, &client)) return client.bottom - client.top;
    return GetSystemMetrics(SM_CYSCREEN);
}

} // namespace

// The first entry whose palette has a chosen cell (from 1), -1 when none has. A menu update
// while the list is up may have destroyed a palette: only those still in the collection count.
int32_t GridToolBarFromScratch::EntryOfChosenCell() {
    const std::vector<GridToolBar*> live = Palettes_TemplatePalettes(collection_);
    for (size_t i = 0; i < listed_.size(); ++i)
        if (std::find(live.begin(), live.end(), listed_[i]) != live.end() && listed_[i]->ChosenCell() > 0)
            return static_cast<int32_t>(i) + 1;
    return -1;
}

// The order is fixed: entries, text metrics, row and column sizes, layout, then frame_.
// WholeGridFrame(), CellHeight() and CellWidth() hand these values to the base class, so
// CreateWithDragStrip() is called only once they are set.
GridToolBarFromScratch::GridToolBarFromScratch(ToolBarCollection* collection, VwPort* port,
                                               const std::vector<GridToolBar*>& palettes)
    : GridToolBar(collection) {
    SetTitle(PaletteName());
    font_ = Font_GetSystemFont();
    // A null palette, the separator, becomes an empty string at the same index, so entry n is
    // entries_[n - 1] and listed_[n - 1] alike.
    for (GridToolBar* palette : palettes) entries_.push_back(palette ? "  " + palette->PaletteName() + "  " : "");
    listed_ = palettes;
    // With nothing to list, the message text is the one entry; its null partner in listed_ makes
    // ChooseEntry ignore a click on it.
    if (entries_.empty()) {
        std::string none;
        entries_.push_back(Rsrc_GetString(none, kStrNoTemplateDocuments));
        listed_.push_back(nullptr);
        Template_SetToolMessage(kMsgNoTemplateDocuments);
    }

    checkWidth_ = GetSystemMetrics(SM_CXMENUCHECK);
    int32_t widest = 0;
    if (VwPort* measure = MeasuringPort(port)) {
        VwFontRecord* before = Port_SetFontRecord(measure, font_);
        for (const std::string& entry : entries_) widest = std::max(widest, Port_StringWidth(measure, entry));
        ascent_ = static_cast<int32_t>(Port_GetFontAscent(measure));
        descent_ = static_cast<int32_t>(Port_GetFontDescent(measure));
        rowHeight_ = static_cast<int32_t>(Port_GetFontLeading(measure)) + descent_ + ascent_ + 4;
        if (before) Port_SetFontRecord(measure, before);
    }
    // Reached without a port to measure in, or when the font metrics add up to nothing: 13 + 3 + 4
    // gives rows of 20 pixels, and the division by rowHeight_ below does not meet zero.
    if (rowHeight_ <= 4) {
        ascent_ = 13;
        descent_ = 3;
        rowHeight_ = ascent_ + descent_ + 4;
    }
    columnWidth_ = widest + 2 * checkWidth_ + 2;
    // For example, a window 600 pixels high and rows of 20 give room for 30; 40 entries then make
    // two columns of 20 rows, a frame 400 pixels high.
    const TemplatesListLayout layout = TemplatesList_Layout(static_cast<int32_t>(entries_.size()), RoomHeight() / rowHeight_);
    rows_ = layout.rows;
    columns_ = layout.columns;
    frame_ = Rect{0, 0, rows_ * rowHeight_, columns_ * columnWidth_};

    if (collection) collection->HandContext(this);
    CreateWithDragStrip();

    if (const int32_t chosen = EntryOfChosenCell(); chosen >= 1) SetChosenCell(chosen);
}

GridToolBarFromScratch::~GridToolBarFromScratch() = default;

// Draws the entries once; offscreen_ then stays, and later calls return at once. False means there
// was nothing to draw on: no port, an empty frame or no offscreen port.
bool GridToolBarFromScratch::RenderGrid() {
    if (offscreen_) return true;
    if (!port_ || frame_.right <= 0 || frame_.bottom <= 0) return false;
    offscreen_.reset(BitMap_NewPort(port_, 0, frame_));
    if (!offscreen_) return false;
    VwPortDC dc(offscreen_.get());
    HDC hdc = dc.Get();
    const RECT all{0, 0, frame_.right, frame_.bottom};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HFONT font = Font_HandleOf(font_);
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkMode(hdc, TRANSPARENT);
    SetTextAlign(hdc, TA_BASELINE | TA_LEFT);
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Entries run down the columns: with 20 rows, index 25 lies in row 5 of column 1, both
        // from 0.
        const int32_t row = static_cast<int32_t>(i) % rows_, column = static_cast<int32_t>(i) / rows_;
        const int32_t left = column * columnWidth_, top = row * rowHeight_;
        if (entries_[i].empty()) {
            MoveToEx(hdc, left, top + rowHeight_ / 2, nullptr);
            LineTo(hdc, left + columnWidth_, top + rowHeight_ / 2);
            continue;
        }
        // The text is centred by its ascent and descent, and TA_BASELINE wants the baseline: a row
        // of 20 with ascent 13 and descent 3 puts it 2 + 13 = 15 pixels below the top.
        const int32_t baseline = top + (rowHeight_ - (ascent_ + descent_)) / 2 + ascent_;
        TextOutA(hdc, left + checkWidth_, baseline, entries_[i].c_str(), static_cast<int>(entries_[i].size()));
        // The pointer to the entry's palette at the right end of its own cell.
        const int32_t R = left + columnWidth_, T = baseline - rowHeight_ / 2 - 1;
        const POINT corners[3] = {{R - 10, T}, {R - 10, T + 8}, {R - 6, T + 4}};
        Polygon(hdc, corners, 3);
    }
    // The old objects go back in before dc goes out of scope, so the device context is not left
    // holding the list's font.
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    if (oldFont) SelectObject(hdc, oldFont);
    return true;
}

void GridToolBarFromScratch::Show(bool show) {
    GridToolBar::Show(show);
    if (!show) return;
    if (const int32_t chosen = EntryOfChosenCell(); chosen >= 1) SetChosenCell(chosen);
}

int32_t GridToolBarFromScratch::FindItem(const Point& local, bool) {
    // SetHoverItem and ItemHit receive only an item number, so the point is kept here for them to
    // work out the entry.
    lastPoint_ = local;
    return EntryAt(local) >= 1 ? kGridItem : kNoItem;
}

void GridToolBarFromScratch::SetHoverItem(int32_t item) {
    SetHoveredCell(item == kGridItem ? EntryAt(lastPoint_) : -1);
}

void GridToolBarFromScratch::ItemHit(int32_t item) {
    if (item == kGridItem) ChooseEntry(EntryAt(lastPoint_));
}

void GridToolBarFromScratch::MouseDown(const Point& local) {
    lastPoint_ = local;
    SetHoveredCell(EntryAt(local));
}

void GridToolBarFromScratch::MouseUp(const Point& local) {
    ChooseEntry(EntryAt(local));
}

void GridToolBarFromScratch::ChooseEntry(int32_t n) {
    if (n < 1 || n > static_cast<int32_t>(listed_.size()) || !listed_[n - 1]) return;
    GridToolBar* palette = listed_[n - 1];
    // The palette may have been destroyed since the list was built, so its pointer is only
    // compared here and not used before it is found.
    const std::vector<GridToolBar*> live = Palettes_TemplatePalettes(collection_);
    if (std::find(live.begin(), live.end(), palette) == live.end()) return;
    SetChosenCell(n);
    // Beside the entry, on the right of the list.
    RECT entry{};
    if (HWND item = ItemWindow(kGridItem)) {
        const Rect cell = CellRect(n);
        // The right edge is the first pixel past the column, where the palette's left edge goes.
        // Without an item window entry stays zero and the palette lands at the top left.
        entry = RECT{cell.left, cell.top, cell.left + columnWidth_, cell.bottom};
        MapWindowPoints(item, nullptr, reinterpret_cast<POINT*>(&entry), 2);
    }
    if (!palette->IsActive()) palette->Show(true);
    // On the right of the list, or on its left where the screen ends first.
    RECT size{};
    GetWindowRect(palette->FrameWindow() ? palette->FrameWindow() : palette->Window(), &size);
    const int32_t width = size.right - size.left, height = size.bottom - size.top;
    RECT list{};
    GetWindowRect(FrameWindow() ? FrameWindow() : Window(), &list);
    int32_t left = entry.right, top = entry.top;
    // With a list from 1000 to 1200, a palette 300 wide and a screen of 1400, 1200 + 300 is too
    // far, so the palette starts at 700.
    if (left + width > GetSystemMetrics(SM_CXSCREEN)) left = list.left - width;
    // The inner min keeps the bottom on the screen; the outer max wins for a palette taller than
    // the screen, so its top stays in view.
    top = std::max(0, std::min(top, static_cast<int32_t>(GetSystemMetrics(SM_CYSCREEN)) - height));
    palette->MoveTo(static_cast<int16_t>(top), static_cast<int16_t>(std::max(0, left)));
    Palettes_UpdateMenuChecks(nullptr);
}

// --- The main palette's Templates item ------------------------------------------------------------

TemplatesListMenuUpdate& TemplatesList_MenuUpdate() {
    static TemplatesListMenuUpdate update = nullptr;
    return update;
}

bool TemplatesList_MainMouseDown(MainToolBar& main, const Point& local) {
    if (Dialog_Host().helpMode && Dialog_Host().helpMode()) return false;
    if (main.FindItem(local, true) != kMainTemplatesItem || !Event_Button()) return false;
    // Runs before the palettes are collected, since the update may rebuild them and leave older
    // pointers dangling.
    if (TemplatesList_MenuUpdate()) TemplatesList_MenuUpdate()();
    // The document palettes, a separator, then the file palettes.
    std::vector<GridToolBar*> listed;
    bool afterDocument = false;
    for (GridToolBar* palette : Palettes_TemplatePalettes(main.Collection())) {
        const bool document = palette->TemplateDocument() != nullptr;
        // A separator goes in only where a file palette follows a document palette: two of each
        // give five entries with the null in the middle, and file palettes alone get none.
        if (!document && afterDocument) listed.push_back(nullptr);
        afterDocument = document;
        listed.push_back(palette);
    }
    Template_SetToolMessage(kMsgChooseTemplate);
    main.ShowSubPalette(kNoItem);
    main.AttachSubDialog(kMainTemplatesItem, new GridToolBarFromScratch(main.Collection(), main.GetPort(), listed), true);
    const Rect item = main.GetItemBounds(kMainTemplatesItem);
    // The qualified call goes straight to VwToolBar's handling, not back to an override in
    // MainToolBar, and the press is passed as the centre of the item.
    main.VwToolBar::MouseDown(Point{(item.top + item.bottom) / 2, (item.left + item.right) / 2});
    return true;
}

void TemplatesList_MainMouseUp(MainToolBar& main, const Point& local) {
    if (main.FindItem(local, true) != kMainTemplatesItem) return;
    for (GridToolBar* palette : Palettes_TemplatePalettes(main.Collection()))
        if (palette->ChosenCell() > 0) {
            if (GetCapture()) ReleaseCapture();
            main.ItemChanged(kMainTemplatesItem);
            main.ResetTracking();
            return;
        }
    Template_SetToolMessage(kMsgChooseTemplate);
}
