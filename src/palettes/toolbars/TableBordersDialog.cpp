/*
 * Sets the borders of the selected tables in a modal dialog and supplies the colour palette
 * embedded in it. Opening the dialog gathers the borders into one record for each diagram line.
 * The setting buttons and clicks on the diagram change just these records, taking width, dash
 * style and colour from the dialog's items at that moment, and the diagram is painted from the
 * same records. The tables are written when OK closes the dialog. Borders that differ between
 * cells travel as mixed values, which leave that property alone.
 */
#include "palettes/toolbars/TableBordersDialog.h"

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "document/Document.h"
#include "editing/commands/TableBorders.h"
#include "framework/ColorTable.h"
#include "framework/Dialog.h"
#include "framework/Port.h"
#include "graphics/SVTable.h"
#include "document/selection/SvSelection.h"
#include "app/CommandRegistry.h"
#include "text/LengthField.h"
#include "text/portable/NumberText.h"

namespace {

constexpr int32_t kDialogTableBorders = 319;
constexpr int32_t kItemNone = 4, kItemBox = 5, kItemAll = 6, kItemCustom = 7;
constexpr int32_t kItemDashed = 13, kItemColors = 15, kItemWidth = 17, kItemDiagram = 19;
constexpr int32_t kDiagramInset = 12; // pixels between the item's edge and the outer lines
constexpr int32_t kClickReach = 15;   // a click toggles the lines nearer than this
constexpr int32_t kTickLength = 8;
constexpr int32_t kDashPeriod = 12;
constexpr int32_t kMixedBandWidth = 4;

// A GDI object made for one drawing step and deleted after it.
class GdiObject {
public:
    explicit GdiObject(HGDIOBJ object) : object_(object) {}
    ~GdiObject() {
        // Windows does not delete an object that is still selected into a device context, so users
        // must select the old one back before this runs.
        if (object_) DeleteObject(object_);
    }
    // A copy would delete the same handle a second time.
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    HGDIOBJ Get() const { return object_; }
    HBRUSH Brush() const { return static_cast<HBRUSH>(object_); }

private:
    HGDIOBJ object_;
};

// A monochrome 8 x 8 pattern brush: its 0 bits take the context's text colour, its 1 bits the
// background colour.
class PatternBrush {
public:
    // CreateBitmap wants each row padded to 16 bits, hence a WORD for 8 pixels; the pattern sits
    // in the low byte, which comes first in memory.
    explicit PatternBrush(const std::array<WORD, 8>& rows)
        : bitmap_(CreateBitmap(8, 8, 1, 1, rows.data())),
          brush_(CreatePatternBrush(static_cast<HBITMAP>(bitmap_.Get()))) {}
    HBRUSH Get() const { return brush_.Brush(); }

private:
    // Must be declared before brush_: members are initialised in this order, and the brush is
    // created from the bitmap.
    GdiObject bitmap_;
    GdiObject brush_;
};

constexpr std::array<WORD, 8> kGreyRows{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
constexpr std::array<WORD, 8> kMixedRows{0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33}; // 4 x 4 checks

COLORREF BorderColorRefOf(const RGBColor& c) {
    // Keeps the high byte of each 16-bit component: 0xFFFF becomes 255 and 0x8000 becomes 128.
    return RGB(c.red >> 8, c.green >> 8, c.blue >> 8);
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
    GdiObject brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush.Brush());
}

// Where a line of the diagram lies: horizontal lines at a row from the left to the right edge,
// vertical ones at a column from the top to the bottom edge of the area.
struct DiagramLine {
    bool horizontal;
    LONG at;
};

// Works for any rectangle, so the large diagram and the small button pictures share it. The middle
// is rounded to a whole pixel, and the default case is the right edge.
DiagramLine LineIn(const RECT& area, int32_t line) {
    const LONG middleY = (area.top + area.bottom) / 2, middleX = (area.left + area.right) / 2;
    switch (line) {
    case kOuterTop:
        return {true, area.top};
    case kInnerHorizontal:
        return {true, middleY};
    case kOuterBottom:
        return {true, area.bottom};
    case kOuterLeft:
        return {false, area.left};
    case kInnerVertical:
        return {false, middleX};
    default:
        return {false, area.right};
    }
}

RECT DiagramArea(const RECT& item) {
    RECT area = item;
    InflateRect(&area, -kDiagramInset, -kDiagramInset);
    return area;
}

// The band of a line between two places along it, the given pixels wide and centred on it.
RECT Band(const DiagramLine& line, LONG from, LONG to, LONG width) {
    // A width of 3 at 50 gives 49 to 52, which covers pixels 49, 50 and 51 as the far edge is
    // exclusive. An even width puts its extra pixel on the low side: 4 gives 48 to 52.
    const LONG lo = line.at - width / 2, hi = lo + width;
    return line.horizontal ? RECT{from, lo, to, hi} : RECT{lo, from, hi, to};
}

// The pixel width a border width is shown with: at least one pixel for any visible border.
int32_t PreviewWidth(double width) {
    constexpr double kWidest = 1000; // pixels: wider than any diagram
    // Written as a negated comparison so that NaN counts as no border, like zero and negative
    // widths.
    if (!(width > 0)) return 0;
    // Clamped before the cast, because converting a double too large for int32_t is undefined. 2.9
    // pixels become 2, and 0.4 becomes 0, which the next line raises to 1.
    const auto pixels = static_cast<int32_t>(std::clamp(width / Table_PixelUnit(), 0.0, kWidest));
    return pixels == 0 ? 1 : pixels;
}

// One line of the diagram as its border would be drawn: mixed values as a grey band.
void DrawPreviewLine(HDC dc, const RECT& area, int32_t index, const SVCellBorder& border,
                     Document* document) {
    const int32_t width = PreviewWidth(border.width);
    // An invisible border draws nothing, so the corner ticks and hexagons beneath it stay visible.
    if (width <= 0) return;
    const DiagramLine line = LineIn(area, index);
    const LONG from = line.horizontal ? area.left : area.top, to = line.horizontal ? area.right : area.bottom;
    if (border.colorIndex == kBorderColorMixed || border.lineType == kBorderStyleMixed) {
        // The brush takes its two colours from the device context, so DrawQuarters must have set
        // them before.
        PatternBrush grey(kMixedRows);
        const RECT band = Band(line, from, to, kMixedBandWidth);
        FillRect(dc, &band, grey.Get());
        return;
    }
    RGBColor colour;
    Palette_GetEntry(document && document->Port() ? document->Port()->palette : nullptr, border.colorIndex,
                     colour);
    const int32_t cap = width / 2; // solid lines reach over the corners as far as they are wide
    if (border.lineType != 0) {
        // Both ends are extended to meet the outer sides of the crossing lines. For width 3 from
        // 10 to 110, the cap is 1 and the band runs from 9 to 112, which is just where a crossing
        // line of width 3 at 110 ends.
        FillSolid(dc, Band(line, from - cap, to + width - cap, width), BorderColorRefOf(colour));
        return;
    }
    // Each period is 6 pixels of colour and 6 of gap. A line of 100 pixels has 8 periods covering
    // 96.
    const LONG periods = (to - from) / kDashPeriod;
    for (LONG i = 0; i < periods; ++i) {
        const LONG start = from + i * kDashPeriod;
        FillSolid(dc, Band(line, start, start + kDashPeriod / 2, width), BorderColorRefOf(colour));
    }
    // Fills what is left after the whole periods, 4 pixels in the example of 100, so the dashed
    // line reaches its end. When the length divides evenly this band is empty.
    FillSolid(dc, Band(line, from + periods * kDashPeriod, to, width), BorderColorRefOf(colour));
}

void DrawCornerTicks(HDC dc, const RECT& q, HBRUSH grey) {
    // Two strokes of one pixel for each corner, kept inside the quarter: right and bottom edges
    // are exclusive in FillRect, hence the - 1 there.
    const RECT ticks[] = {
        {q.left, q.top, q.left + kTickLength, q.top + 1},
        {q.left, q.top, q.left + 1, q.top + kTickLength},
        {q.right - kTickLength, q.top, q.right, q.top + 1},
        {q.right - 1, q.top, q.right, q.top + kTickLength},
        {q.left, q.bottom - 1, q.left + kTickLength, q.bottom},
        {q.left, q.bottom - kTickLength, q.left + 1, q.bottom},
        {q.right - kTickLength, q.bottom - 1, q.right, q.bottom},
        {q.right - 1, q.bottom - kTickLength, q.right, q.bottom},
    };
    for (const RECT& tick : ticks)
        FillRect(dc, &tick, grey);
}

void DrawHexagon(HDC dc, const RECT& q, COLORREF ink) {
    const double cx = (q.left + q.right) / 2.0, cy = (q.top + q.bottom) / 2.0;
    const double r = std::min(q.right - q.left, q.bottom - q.top) / 3.0;
    POINT corners[7];
    // Steps of 60 degrees in radians, starting at the right-hand corner. The seventh point repeats
    // the first because Polyline does not close a figure by itself.
    for (int i = 0; i < 7; ++i) {
        const double a = i * 1.0471975511965976;
        corners[i] = POINT{static_cast<LONG>(std::lround(cx + r * std::cos(a))),
                           static_cast<LONG>(std::lround(cy + r * std::sin(a)))};
    }
    GdiObject pen(CreatePen(PS_SOLID, 1, ink));
    const HGDIOBJ old = SelectObject(dc, pen.Get());
    Polyline(dc, corners, 7);
    // Takes the pen out of the context before its destructor deletes it.
    SelectObject(dc, old);
}

// The four quarters of the diagram, marked at their corners, each with a hexagon standing for
// the cell's contents.
void DrawQuarters(HDC dc, const RECT& area, COLORREF ink, COLORREF face) {
    const LONG mx = (area.left + area.right) / 2, my = (area.top + area.bottom) / 2;
    const RECT quarters[] = {{area.left, area.top, mx, my},
                             {mx, area.top, area.right, my},
                             {area.left, my, mx, area.bottom},
                             {mx, my, area.right, area.bottom}};
    PatternBrush grey(kGreyRows);
    // Gives the pattern brushes their colours, ink for 0 bits and face for 1 bits. The colours
    // stay set after the return, and the mixed bands of DrawPreviewLine depend on them.
    SetTextColor(dc, ink);
    SetBkColor(dc, face);
    for (const RECT& q : quarters) {
        DrawCornerTicks(dc, q, grey.Get());
        // One pixel smaller on each side, so clearing the inside leaves the outermost pixels of
        // the ticks standing.
        RECT inside = q;
        InflateRect(&inside, -1, -1);
        FillSolid(dc, inside, face);
        DrawHexagon(dc, q, ink);
    }
}

// The picture of a setting button: a small table with the lines the setting draws in black.
HBITMAP MakeSettingPicture(int32_t item) {
    constexpr int32_t kWidth = 30, kHeight = 24;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen and not with the memory context, which starts out monochrome
    // and would give a bitmap without colours.
    HBITMAP picture = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc, picture);
    FillSolid(dc, RECT{0, 0, kWidth, kHeight}, GetSysColor(COLOR_BTNFACE));
    const RECT area{3, 3, kWidth - 4, kHeight - 4};
    for (int32_t line = 0; line < kTableBorderLines; ++line) {
        const bool inner = line == kInnerHorizontal || line == kInnerVertical;
        const DiagramLine at = LineIn(area, line);
        // All draws every line black, Box the outer ones and Custom the horizontal ones. None
        // matches no case, so its lines are all dotted.
        const bool on =
            item == kItemAll || (item == kItemBox && !inner) || (item == kItemCustom && at.horizontal);
        // The + 1 takes in the pixel at the far edge, so the lines meet in the corner.
        const LONG from = at.horizontal ? area.left : area.top,
                   to = (at.horizontal ? area.right : area.bottom) + 1;
        // Steps of 1 give a solid black line; steps of 2 leave every other pixel out for a grey
        // dotted one.
        for (LONG p = from; p < to; p += on ? 1 : 2) {
            const RECT dot = Band(at, p, p + 1, 1);
            FillSolid(dc, dot, on ? RGB(0, 0, 0) : RGB(128, 128, 128));
        }
    }
    // The bitmap must leave the context before the caller can delete it; the caller owns the
    // returned handle.
    SelectObject(dc, old);
    DeleteDC(dc);
    return picture;
}

class TableBordersDialog : public VwDialog {
public:
    explicit TableBordersDialog(SvSelection& selection)
        : VwDialog(kDialogTableBorders), selection_(selection), document_(selection.GetDocument()),
          lines_(TableBorders_Gather(selection)) {
        // Takes the line width of the first selected table and stops there; without tables the
        // width stays 0.
        for (SVObject* table : selection.SelectedTables()) {
            fallbackWidth_ = table->GetLineWidth();
            break;
        }
    }
    ~TableBordersDialog() override {
        // The palette is a child window of the dialog and would be destroyed along with it, so its
        // object has to go while its window still exists.
        colours_.reset();
        CloseWindow(); // before the pictures its buttons show go
    }

    void InitItems() override {
        const SVCellBorder common = TableBorders_Common(lines_);
        // Line type 0 means dashed and 1 solid; anything else, such as mixed, shows the third
        // state. Current translates the check back the same way.
        SetItemCheck(kItemDashed, common.lineType == 0   ? BST_CHECKED
                                  : common.lineType == 1 ? BST_UNCHECKED
                                                         : BST_INDETERMINATE);
        // Tables with different widths start with an empty field, which Current reads as leaving
        // the widths alone.
        SetItemText(kItemWidth, common.width == kBorderWidthMixed ? "" : NumberText_Format(common.width));
        for (int32_t item = kItemNone; item <= kItemCustom; ++item) {
            auto& picture = pictures_[static_cast<size_t>(item - kItemNone)];
            // The button does not take over a bitmap given by BM_SETIMAGE, so pictures_ owns it
            // for as long as the dialog exists. Items 4 to 7 use places 0 to 3.
            picture = std::make_unique<GdiObject>(MakeSettingPicture(item));
            SendMessageA(ItemWindow(item), BM_SETIMAGE, IMAGE_BITMAP,
                         reinterpret_cast<LPARAM>(picture->Get()));
        }
        SelectRadioInGroup(kItemNone, kItemCustom, kItemCustom);
        PlaceColours(common.colorIndex);
    }

    void ItemChanged(int32_t item) override {
        // Choosing Custom changes no lines by itself; it stands for whatever the diagram holds.
        if (item != kItemNone && item != kItemBox && item != kItemAll) return;
        TableBorders_ApplySetting(lines_, item, Current());
        InvalidateDiagram();
    }

    bool Validate(bool report) override {
        if (WidthReads()) return true;
        if (report) LengthField_ReportInvalid(*this, kItemWidth, GetItemText(kItemWidth));
        return false;
    }

    bool TryClose(int32_t item) override {
        // The base class decides first whether the dialog may close, so a refused close writes
        // nothing to the tables.
        if (!VwDialog::TryClose(item)) return false;
        if (item == kItemOK) TableBorders_Apply(selection_, lines_);
        return true;
    }

    void DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) override {
        if (item != kItemDiagram || !draw) return VwDialog::DrawItem(item, draw);
        const bool enabled = !(draw->itemState & ODS_DISABLED);
        const COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        FillSolid(draw->hDC, draw->rcItem, face);
        const RECT area = DiagramArea(draw->rcItem);
        // Has to come before the lines: it clears the insides of the quarters and would paint over
        // them, and it sets the colours for mixed bands.
        DrawQuarters(draw->hDC, area, ink, face);
        for (int32_t line = 0; line < kTableBorderLines; ++line)
            DrawPreviewLine(draw->hDC, area, line, lines_[static_cast<size_t>(line)].border, document_);
    }

    LRESULT ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, ControlHook* hook) override {
        // Windows sends a double-click message in place of the second press, so handling both lets
        // two quick clicks toggle twice. Other messages go on to the base class.
        if ((message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) &&
            GetDlgCtrlID(window) == kItemDiagram) {
            ClickDiagram(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        }
        return VwDialog::ControlProc(window, message, wParam, lParam, hook);
    }

private:
    // The width, style and colour the setting buttons and the diagram give: an empty width
    // leaves the widths alone, an unreadable one stands for the table's line width.
    SVCellBorder Current() {
        SVCellBorder value;
        value.width = ChosenWidth();
        const int32_t check = GetItemCheck(kItemDashed);
        // The third state stays mixed, so the tables keep their own line types.
        value.lineType = check == BST_CHECKED ? 0 : check == BST_INDETERMINATE ? kBorderStyleMixed : 1;
        value.colorIndex = colours_ ? colours_->ChosenIndex(document_) : kBorderColorMixed;
        value.value = 0;
        return value;
    }

    // An empty width field, or a number with a unit the program reads.
    bool WidthReads() {
        const std::string text = GetItemText(kItemWidth);
        double width = 0;
        return text.empty() || NumberText_Parse(text, NumberText_Units(), width);
    }

    double ChosenWidth() {
        const std::string text = GetItemText(kItemWidth);
        double width = 0;
        if (text.empty()) return kBorderWidthMixed;
        // The fallback matters for the setting buttons, which do not check the field first as
        // ClickDiagram does.
        return NumberText_Parse(text, NumberText_Units(), width) ? width : fallbackWidth_;
    }

    void PlaceColours(int32_t colorIndex) {
        RECT area{};
        GetItemRect(area, kItemColors);
        // The item merely marks the place in the dialog; the palette window is shown there in its
        // stead.
        ShowItem(kItemColors, false);
        colours_ = std::make_unique<TableBordersColorBar>();
        // Comes before the colour is selected because PlaceIn also makes sure the palette is
        // initialised.
        colours_->PlaceIn(Window(), area);
        RGBColor colour;
        if (colorIndex != kBorderColorMixed && document_ && document_->Port())
            colours_->SelectColor(Palette_GetEntry(document_->Port()->palette, colorIndex, colour));
        else
            colours_->Deselect();
    }

    void ClickDiagram(HWND item, const POINT& at) {
        // Refuses the click before any line changes, so an unreadable width cannot end up in the
        // diagram.
        if (!WidthReads()) {
            LengthField_ReportInvalid(*this, kItemWidth, GetItemText(kItemWidth));
            return;
        }
        RECT bounds{};
        GetClientRect(item, &bounds);
        const RECT area = DiagramArea(bounds);
        const SVCellBorder value = Current();
        bool toggled = false;
        for (int32_t line = 0; line < kTableBorderLines; ++line) {
            const DiagramLine where = LineIn(area, line);
            // Measures across the line alone, and the loop goes on after a hit, so one click can
            // toggle two lines. In an area from 0 to 100, a click at (5, 5) toggles the top and
            // the left line, while (50, 14) toggles the top and the inner vertical one. A distance
            // of exactly 15 misses.
            if (std::abs((where.horizontal ? at.y : at.x) - where.at) >= kClickReach) continue;
            TableBorders_Toggle(lines_[static_cast<size_t>(line)], value);
            toggled = true;
        }
        if (!toggled) return;
        InvalidateDiagram();
        // A line toggled by hand no longer matches a preset, so the radio group moves to Custom.
        SelectRadioInGroup(kItemNone, kItemCustom, kItemCustom);
    }

    // No erasing is asked for, as DrawItem fills the whole item itself, which avoids flicker.
    void InvalidateDiagram() { InvalidateRect(ItemWindow(kItemDiagram), nullptr, FALSE); }

    // A reference, so the selection must outlive the dialog; TableBorders_Command ensures this by
    // running it modally.
    SvSelection& selection_;
    Document* document_;
    TableBorderLines lines_;
    double fallbackWidth_ = 0;
    std::unique_ptr<TableBordersColorBar> colours_;
    std::array<std::unique_ptr<GdiObject>, 4> pictures_;
};

} // namespace

TableBordersColorBar::TableBordersColorBar() : ColorBar(nullptr, true) {
    // Cleared so that a hit just chooses a colour here; the dialog reads the choice through
    // ChosenIndex.
    apply_ = 0;
    follow_ = 0;
}

void TableBordersColorBar::PlaceIn(HWND dialog, const RECT& area) {
    HWND palette = Window();
    if (!palette || !dialog) return;
    // Moves the palette into the dialog before its old frame is destroyed, since DestroyWindow
    // takes the child windows along.
    SetParent(palette, dialog);
    if (frame_) {
        // Cleared first, so messages sent to the frame during its destruction find no pointer
        // there.
        SetWindowLongPtrA(frame_, GWLP_USERDATA, 0);
        DestroyWindow(frame_);
        frame_ = nullptr;
    }
    floating_ = 0;
    MoveWindow(palette, area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
    EnsureInitialized();
    // Shows the palette without activating it.
    ShowWindow(palette, SW_SHOWNA);
}

int16_t TableBordersColorBar::ChosenIndex(Document* document) const {
    if (ChosenItem() == kNoItem) return static_cast<int16_t>(kBorderColorMixed);
    const int16_t index = IndexOfChosen(document);
    // Indexes of 0 and below are reported as mixed, as is having no choice, so the borders keep
    // their colours.
    return index > 0 ? index : static_cast<int16_t>(kBorderColorMixed);
}

void TableBordersColorBar::ItemChanged(int32_t item) {
    ColorBar::ItemChanged(item);
    if (item == kColorBarOther) Layout();
}

void TableBorders_Command(SvSelection* selection) {
    // Without a selected table there is nothing to gather or write, so no dialog appears.
    if (!selection || selection->SelectedTables().empty()) return;
    TableBordersDialog dialog(*selection);
    dialog.RunModal(false, 0);
}

void TableBorders_Register() {
    // Keeps a repeated call from registering a second handler for the same command.
    static bool done = false;
    if (done) return;
    done = true;
    (new VoidCommandHandlerWhichobj(kCmdTableBorders, TableBorders_Command))->SetOwned(true);
}
