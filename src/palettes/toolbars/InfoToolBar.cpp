// The info palette.
#include "palettes/toolbars/InfoToolBar.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/ToolInfo.h"
#include "core/host/host.h"
#include "framework/Event.h"
#include "framework/TestSeams.h"
#include "text/portable/NumberText.h"

namespace {

constexpr int32_t kTextItems = 11;
constexpr int32_t kSelector = 12;
// File times count 100-ns units, so 20,000,000 of them make two seconds.
constexpr uint64_t kForcedHold = 20000000; // two seconds in 100-ns units
constexpr double kDegreesPerRadian = 57.29577951308232;

// Shared by the palette object and the free functions. The texts live here rather than in the
// window, so InitItems can fill a new window with them. The bounds are kept so that choosing
// another reference point can work out the position again, and a lastForced of 0 means that
// nothing has been held yet.
struct InfoState {
    std::array<std::string, kTextItems> texts;
    DRect bounds;
    int32_t referencePoint = 0;
    uint64_t lastForced = 0;
    InfoToolBar* palette = nullptr;
};
InfoState& State() {
    static InfoState state;
    return state;
}

// Null when there is no palette or it is not active. The functions that show values return early
// on null and leave the stored texts as they were.
InfoToolBar* VisiblePalette() {
    InfoToolBar* palette = State().palette;
    return palette && palette->IsActive() ? palette : nullptr;
}

// Items count from 1 and the array from 0, so the item must be 1 to 11.
void SetText(int32_t item, const std::string& text) { State().texts[static_cast<size_t>(item - 1)] = text; }
void ClearTexts() {
    for (std::string& text : State().texts) text.clear();
}
std::string Length(double value) { return NumberText_Format(value); }
// The value arrives in radians: pi / 2 is shown as 90 degrees. The byte B0 is the degree sign in
// the Windows Western code page.
std::string Degrees(double radians) { return NumberText_FormatFixed(1, radians * kDegreesPerRadian) + "\xB0"; }
std::string Percent(double value) { return NumberText_FormatFixed(1, value) + "%"; }
double Distance(const DPoint& a, const DPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The selector's square of a reference point within the item's client rectangle.
RECT SquareOf(const RECT& item, int32_t point) {
    // Drawing and hit testing both use this function, so the squares seen are the squares hit. In
    // an item 40 pixels wide the frame runs from 3 to 37, and the columns start at 3, 17 and 31,
    // each 6 pixels wide.
    const RECT frame{item.left + 3, item.top + 3, item.right - 3, item.bottom - 3};
    const int32_t row = point / 3, column = point % 3;
    const auto place = [](int32_t from, int32_t to, int32_t at) {
        if (at == 0) return from;
        if (at == 1) return (from + to) / 2 - 3;
        return to - 6;
    };
    const int32_t left = place(frame.left, frame.right, column), top = place(frame.top, frame.bottom, row);
    return RECT{left, top, left + 6, top + 6};
}

} // namespace

InfoToolBar::InfoToolBar(ToolBarCollection* collection) : AppDialog(collection, kInfoToolBarDialog) {
    // Its statics are texts and a drawn selector, not tool pictures.
    SetPicturePainter(nullptr);
    State().palette = this;
    // These hooks are free functions that look up the palette on each call, so they may stay
    // installed after it is destroyed: they then find none and return.
    ToolInfo_Services().showGeometry = InfoBar_ShowGeometry;
    ToolInfo_Services().showAngle = Info_ShowAngle;
}

InfoToolBar::~InfoToolBar() {
    // If a newer palette has already taken the place, destroying this one must not disconnect it.
    if (State().palette == this) State().palette = nullptr;
}

void InfoToolBar::InitItems() {
    AppDialog::InitItems();
    WriteTexts();
}

void InfoToolBar::WriteTexts() {
    for (int32_t item = 1; item <= kTextItems; ++item) SetItemText(item, Info_Text(item));
}

int32_t InfoToolBar::ReferencePointAt(POINT p) const {
    HWND selector = ItemWindow(kSelector);
    if (!selector) return -1;
    RECT client{};
    GetClientRect(selector, &client);
    for (int32_t point = 0; point < 9; ++point) {
        const RECT square = SquareOf(client, point);
        // PtInRect leaves out the right and bottom edges. A point in the gaps between squares
        // falls through to -1.
        if (PtInRect(&square, p)) return point;
    }
    return -1;
}

void InfoToolBar::ItemChanged(int32_t item) {
    if (item != kSelector) {
        AppDialog::ItemChanged(item);
        return;
    }
    HWND selector = ItemWindow(kSelector);
    // The cursor comes in screen coordinates, while ReferencePointAt expects the selector's client
    // pixels.
    POINT p = Event_Source().CursorPos();
    ScreenToClient(selector, &p);
    const int32_t point = ReferencePointAt(p);
    if (point < 0) return;
    // The new point must be stored before Info_ShowSelectionBounds reads it. That function only
    // sets texts, so Info_Refresh has to follow to put them in the window.
    State().referencePoint = point;
    InvalidateRect(selector, nullptr, TRUE);
    Info_ShowSelectionBounds(State().bounds);
    Info_Refresh();
}

void InfoToolBar::DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) {
    if (item != kSelector || !draw) return;
    HDC dc = draw->hDC;
    const RECT r = draw->rcItem;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    const bool enabled = !(draw->itemState & ODS_DISABLED);
    HBRUSH ink = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    const RECT frame{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
    FrameRect(dc, &frame, ink);
    for (int32_t point = 0; point < 9; ++point) {
        const RECT square = SquareOf(r, point);
        // Filling with the face colour first wipes out the part of the large frame that runs
        // through the square; the chosen square is then filled with ink.
        FillRect(dc, &square, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(dc, &square, ink);
        if (point == State().referencePoint) FillRect(dc, &square, ink);
    }
}

const std::string& Info_Text(int32_t item) { return State().texts[static_cast<size_t>(item - 1)]; }

int32_t& Info_ReferencePoint() { return State().referencePoint; }

void Info_Refresh() {
    if (InfoToolBar* palette = VisiblePalette()) palette->WriteTexts();
}

void Info_Clear(bool refresh) {
    // Only the texts go. The stored bounds and reference point remain, so a click on the selector
    // fills items 5 to 8 again.
    ClearTexts();
    if (refresh) Info_Refresh();
}

void Info_ShowSelectionBounds(const DRect& bounds) {
    if (!VisiblePalette()) return;
    InfoState& state = State();
    state.bounds = bounds;
    // A rectangle of four zeros stands for no selection and blanks the position and size. It has
    // been stored already, so a later change of reference point keeps them blank.
    if (bounds.top == 0.0 && bounds.left == 0.0 && bounds.bottom == 0.0 && bounds.right == 0.0) {
        for (int32_t item = 5; item <= 8; ++item) SetText(item, "");
        return;
    }
    // Point 5 is row 1, column 2: for bounds with left 10, right 30, top 0 and bottom 20 it shows
    // x 30 and y 10, with width 20 and height 20. The width and height do not depend on the point.
    const int32_t row = state.referencePoint / 3, column = state.referencePoint % 3;
    const double x = column == 0 ? bounds.left : column == 1 ? (bounds.left + bounds.right) / 2 : bounds.right;
    const double y = row == 0 ? bounds.top : row == 1 ? (bounds.top + bounds.bottom) / 2 : bounds.bottom;
    SetText(5, Length(x));
    SetText(6, Length(y));
    SetText(7, Length(bounds.right - bounds.left));
    SetText(8, Length(bounds.bottom - bounds.top));
}

void Info_Show(const InfoLine& line, const InfoLine& reference, const DRect& bounds, int32_t flags, bool force) {
    if (!VisiblePalette()) return;
    const uint64_t now = host::FileTimeNow();
    // A forced call stamps the time, and unforced calls in the next two seconds are dropped, so
    // its values stay readable. If the clock is set back, the unsigned difference becomes huge and
    // the hold ends.
    if (force) State().lastForced = now;
    else if (State().lastForced != 0 && now - State().lastForced < kForcedHold) return;
    const DPoint& a = line.first;
    const DPoint& b = line.second;
    SetText(1, (flags & InfoShow::Pointer) ? Length(a.x) : "");
    SetText(2, (flags & InfoShow::Pointer) ? Length(a.y) : "");
    SetText(3, (flags & InfoShow::Movement) ? Length(b.x - a.x) : "");
    SetText(4, (flags & InfoShow::Movement) ? Length(b.y - a.y) : "");
    Info_ShowSelectionBounds(bounds);
    SetText(9, (flags & InfoShow::Angle) ? Degrees(std::atan2(b.y - a.y, b.x - a.x)) : "");
    SetText(10, (flags & InfoShow::Distance) ? Length(Distance(a, b)) : "");
    const double length = Distance(a, b);
    // A reference of length 30 against a line of length 20 shows 150 percent. A line of no length
    // leaves the item blank instead of dividing by zero.
    SetText(11, (flags & InfoShow::Percentage) && length > 0.0
                    ? Percent(Distance(reference.first, reference.second) / length * 100.0)
                    : "");
    Info_Refresh();
}

void InfoBar_ShowGeometry(const DPoint& from, const DPoint& to) {
    if (!VisiblePalette()) return;
    ClearTexts();
    SetText(9, Degrees(std::atan2(to.y - from.y, to.x - from.x)));
    SetText(10, Length(Distance(from, to)));
    // Counts as a forced display, so unforced Info_Show calls cannot replace the angle and
    // distance for two seconds. Info_ShowScale, Info_ShowAngle and Info_ShowSize start no such
    // hold.
    State().lastForced = host::FileTimeNow();
    Info_Refresh();
}

void Info_ShowScale(double factor) {
    if (!VisiblePalette()) return;
    ClearTexts();
    // The factor is a ratio: 1.5 shows 150 percent.
    SetText(11, Percent(factor * 100.0));
    Info_Refresh();
}

void Info_ShowAngle(double radians) {
    if (!VisiblePalette()) return;
    ClearTexts();
    SetText(9, Degrees(radians));
    Info_Refresh();
}

void Info_ShowSize(int32_t height, int32_t width) {
    if (!VisiblePalette()) return;
    ClearTexts();
    // The sizes are written as plain integers, without the number formatting used for document
    // lengths.
    SetText(8, std::to_string(height));
    SetText(7, std::to_string(width));
    Info_Refresh();
}
