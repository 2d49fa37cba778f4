// The colour palette: fixed and document colours, picking a colour for the selection and the
// echo of the selection's colour.
#include "palettes/toolbars/ColorBar.h"

#include <algorithm>

#include "document/Document.h"
#include "framework/ColorTable.h"
#include "framework/Port.h"
#include "framework/Window.h"
#include "palettes/toolbars/CommandPictures.h"
#include "palettes/toolbars/CommandToolBar.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "text/TextStyleSummary.h"
#include "text/TextStyleCommands.h"

namespace {

// Turns a clicked colour item into the colour of the front document's selection, and at idle time
// turns the selection's colour back into a marked item. A click enters at ItemChanged, which
// settles chosenItem_, directly or through the colour chooser, and then has ColourSelection find
// or add the colour in the document's table and apply its index. OnIdle goes the other way, from
// the text style summary to SelectColorIfChanged or Deselect. Both directions share chosenItem_
// and documentColours_, where entry j stands for item 11508 + j. InitItems must have recorded the
// item places before LoadDocumentColours and Layout do any work.
struct FixedColour {
    int32_t item;
    RGBColor colour;
};
// Searched in this order.
constexpr FixedColour kFixedColours[] = {
    {11500, {0, 0, 0}},         {11507, {65535, 65535, 65535}}, {11501, {65535, 0, 0}},
    {11503, {0, 65535, 0}},     {11505, {0, 0, 65535}},         {11502, {65535, 65535, 0}},
    {11504, {0, 65535, 65535}}, {11506, {65535, 0, 65535}},
};
constexpr int32_t kRealizeMode = 0xE000;

// The channels have 16 bits and a COLORREF takes 8, so the high byte is kept: 65535 becomes 255.
COLORREF ColorRefOf(const RGBColor& c) {
    return RGB(c.red >> 8, c.green >> 8, c.blue >> 8);
}

VwPalette* TableOf(Document* document) {
    return document && document->Port() ? document->Port()->palette : nullptr;
}

// The image of a swatch button: the colour inset by 3 pixels, as the button pictures draw it.
ItemImage SwatchImage(int32_t width, int32_t height, const RGBColor& colour) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen, because a new memory context holds a monochrome bitmap and
    // would give a monochrome result.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF face = Palette_FaceColor();
    HBRUSH brush = CreateSolidBrush(face);
    const RECT r{0, 0, width, height};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    CommandPicture_DrawSwatch(dc, RECT{0, 0, width - 2, height - 2}, ColorRefOf(colour));
    // The bitmap has to leave the context first, since GDI does not delete a bitmap that is still
    // selected.
    SelectObject(dc, old);
    ItemImage image = ItemImage_FromBitmap(screen, bitmap, width, height);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return image;
}

} // namespace

// Leaves colour untouched when it returns false; ColorOfChosen relies on that to keep its black
// default.
bool ColorBar_FixedColorOf(int32_t item, RGBColor& colour) {
    for (const FixedColour& fixed : kFixedColours)
        if (fixed.item == item) {
            colour = fixed.colour;
            return true;
        }
    return false;
}

int32_t ColorBar_FixedItemOf(const RGBColor& colour) {
    for (const FixedColour& fixed : kFixedColours)
        if (fixed.colour == colour) return fixed.item;
    return kNoItem;
}

// A colour held only by entries 0 to 2 counts as absent, so 0 can mean "not found" without
// clashing with a real result. A null table also gives 0.
int16_t ColorTable_IndexFrom3(const VwPalette* table, const RGBColor& colour) {
    const int32_t count = table ? Palette_GetCount(table) : 0;
    for (int32_t i = 3; i < count; ++i) {
        RGBColor entry;
        if (Palette_GetEntry(table, i, entry) == colour) return static_cast<int16_t>(i);
    }
    return 0;
}

ColorBar::ColorBar(ToolBarCollection* collection, bool popUp) : AppDialog(collection, kColorBarDialog), popUp_(popUp) {
    SetPicturePainter(CommandPicture_Draw);
    chosenItem_ = kColorBarFirstFixed;
    SetUp(kColorBarFirstFixed, kColorBarLastSwatch, "Colors", popUp ? 0 : kColorBarCommand, popUp);
    // The swatches are static items: the palette marks the chosen one itself, and a bound group
    // would read "none chosen" back from them at every command of the "Other..." button.
    boundRadios_.clear();
}

// Works from either side of the pair: the source gets its torn-off copy, the copy gets its source.
// Null when there is no counterpart.
ColorBar* ColorBar::Twin() const {
    return dynamic_cast<ColorBar*>(TornOffCopy() ? TornOffCopy() : TornOffSource());
}

// --- Colours ----------------------------------------------------------------------------------------

void ColorBar::ColorOfChosen(RGBColor& out) const {
    // Black is the answer when nothing is chosen or the chosen swatch has no colour behind it, so
    // callers that care must test chosenItem_ as well.
    out = RGBColor{};
    if (ColorBar_FixedColorOf(chosenItem_, out)) return;
    const int32_t j = chosenItem_ - kColorBarFirstSwatch;
    if (chosenItem_ >= kColorBarFirstSwatch && j < static_cast<int32_t>(documentColours_.size()))
        out = documentColours_[static_cast<size_t>(j)];
}

void ColorBar::SelectColor(const RGBColor& colour) {
    const auto findSwatch = [&] {
        auto found = std::find(documentColours_.begin(), documentColours_.end(), colour);
        const auto j = found - documentColours_.begin();
        // A colour past the first sixteen has no item to mark and is treated as not found.
        return found == documentColours_.end() || j >= kColorBarMaxSwatches ? kNoItem
                                                                            : kColorBarFirstSwatch + int32_t(j);
    };
    int32_t item = ColorBar_FixedItemOf(colour);
    if (item == kNoItem) item = findSwatch();
    if (item == kNoItem) {
        // The colour may have entered the table since the last load, so the list is read again and
        // searched once more. Initialization comes first because loading does nothing while
        // itemRects_ is empty.
        EnsureInitialized();
        LoadDocumentColours(Palette_FrontDocument());
        item = findSwatch();
    }
    // A colour without an item leaves the present choice as it was.
    if (item == kNoItem) return;
    chosenItem_ = kNoItem;
    SelectItem(item, false);
}

void ColorBar::SelectColorIfChanged(const RGBColor& colour) {
    RGBColor shown;
    ColorOfChosen(shown);
    // Without the test for no choice, a black selection after Deselect would match the black
    // default of ColorOfChosen and item 11500 would stay unmarked.
    if (chosenItem_ != kNoItem && shown == colour) return;
    SelectColor(colour);
}

void ColorBar::Deselect() {
    if (chosenItem_ == kNoItem) return;
    if (!Window() && Twin()) {
        Twin()->Deselect();
        chosenItem_ = kNoItem;
        return;
    }
    SelectItem(kNoItem, false);
}

int16_t ColorBar::IndexOfChosen(Document* document) const {
    RGBColor colour;
    ColorOfChosen(colour);
    return ColorTable_IndexFrom3(TableOf(document), colour);
}

// Without recorded places or a document the old list stays. Fixed colours are left out, so a
// swatch number is no table index: in a table of white, black and one other colour, entry 2
// becomes swatch 0. That is why indexes are looked up by colour.
void ColorBar::LoadDocumentColours(Document* document) {
    if (itemRects_.empty() || !document) return;
    documentColours_.clear();
    const VwPalette* table = TableOf(document);
    const int32_t count = table ? Palette_GetCount(table) : 0;
    for (int32_t i = 0; i < count; ++i) {
        RGBColor entry;
        Palette_GetEntry(table, i, entry);
        if (ColorBar_FixedItemOf(entry) == kNoItem) documentColours_.push_back(entry);
    }
    Layout();
}

void ColorBar::AddDocumentColour(const RGBColor& colour) {
    documentColours_.push_back(colour);
    Layout();
}

// --- Layout ---------------------------------------------------------------------------------------------

void ColorBar::PaintSwatch(int32_t item, const RGBColor& colour) {
    BitmapItem* bitmap = FindBitmapItem(item);
    if (!bitmap) return;
    // The button's state is read before ResetState and put back once the new image is in, so a
    // repaint does not lose a pressed, chosen or hovered look.
    const int32_t down = bitmap->DownCount();
    const bool on = bitmap->On(), hover = bitmap->Hover();
    bitmap->ResetState();
    bitmap->SetImage(SwatchImage(bitmap->Image().width, bitmap->Image().height, colour));
    bitmap->RestoreState(down, on, hover);
    StoreItemImage(item);
}

void ColorBar::Layout() {
    if (itemRects_.empty() || !Window()) return;
    // The recorded places are the template's; a drag strip moved every item down since.
    RECT now{};
    GetItemRect(now, kColorBarFirstFixed);
    const int32_t dy = now.top - itemRects_[kColorBarFirstFixed].top;
    // Places are computed from the recorded rectangles and not from the current ones, so repeated
    // layouts do not add up their shifts.
    const auto placed = [&](int32_t item, int32_t up) {
        RECT r = itemRects_[item];
        OffsetRect(&r, 0, dy - up);
        return r;
    };
    const int32_t n = std::min<int32_t>(static_cast<int32_t>(documentColours_.size()), kColorBarMaxSwatches);
    // Runs over all sixteen swatches, so that those left from a longer list are hidden.
    for (int32_t j = 0; j < kColorBarMaxSwatches; ++j) {
        const int32_t item = kColorBarFirstSwatch + j;
        if (j < n) {
            SetItemRect(item, placed(item, 0));
            PaintSwatch(item, documentColours_[static_cast<size_t>(j)]);
        }
        ShowItem(item, j < n);
    }
    // Swatches stand four to a row. With n = 6 the last used row starts at 5 / 4 * 4 = 4, item
    // 11512, and the lower part moves up by the distance from there to item 11520. With n = 16
    // both are the same row and nothing moves. With n = 0 the lower separator lands on the upper
    // one.
    const int32_t lastRow = kColorBarFirstSwatch + (n - 1) / 4 * 4;
    const int32_t up = n > 0 ? itemRects_[kColorBarFirstSwatch + 12].top - itemRects_[lastRow].top
                             : itemRects_[kColorBarLowerSeparator].top - itemRects_[kColorBarUpperSeparator].top;
    SetItemRect(kColorBarLowerSeparator, placed(kColorBarLowerSeparator, up));
    const RECT other = placed(kColorBarOther, up);
    SetItemRect(kColorBarOther, other);
    RECT client{};
    GetClientRect(Window(), &client);
    SetSize(client.right, other.bottom + 6);
    InvalidateRect(Window(), nullptr, TRUE);
}

void ColorBar::InitItems() {
    AppDialog::InitItems();
    // Recorded once only: after Layout has moved items, their rectangles are no longer the
    // template's.
    if (!itemRects_.empty()) return;
    std::vector<int32_t> items;
    GetItemIds(items);
    for (int32_t item : items) {
        RECT r{};
        itemRects_[item] = GetItemRect(r, item);
    }
}

void ColorBar::AfterInit() {
    AppDialog::AfterInit();
    if (Document* front = Palette_FrontDocument()) LoadDocumentColours(front);
    Layout();
    ShowChosenItem(firstItem_, lastItem_, chosenItem_);
}

void ColorBar::Show(bool show) {
    // The colours are read again just before a hidden palette appears, as the front document or
    // its table may have changed meanwhile.
    if (show && !IsActive() && Window()) LoadDocumentColours(Palette_FrontDocument());
    AppDialog::Show(show);
}

// --- Picking a colour ------------------------------------------------------------------------------

bool ColorBar::PickOtherColour(Document* document) {
    // The start colour and the earlier item are taken before the choice moves to item 11500; a
    // cancelled chooser restores the earlier item.
    RGBColor start;
    ColorOfChosen(start);
    const int32_t earlier = chosenItem_;
    chosenItem_ = kNoItem;
    SelectItem(kColorBarFirstFixed, false);
    // With the timer running, OnIdle could change the choice while the chooser is open.
    StopIdleTimer();
    if (popUp_) Show(false);
    RGBColor picked;
    const bool ok = Color_Pick(document->Port(), start, picked);
    StartIdleTimer();
    if (!ok) {
        SelectItem(earlier, false);
        return false;
    }
    // The search covers the colours that have a swatch, at most the first sixteen.
    const auto shown = documentColours_.begin() +
                       std::min<ptrdiff_t>(static_cast<ptrdiff_t>(documentColours_.size()), kColorBarMaxSwatches);
    if (ColorBar_FixedItemOf(picked) == kNoItem && std::find(documentColours_.begin(), shown, picked) == shown) {
        if (VwPalette* table = TableOf(document)) {
            const int32_t count = Palette_GetCount(table);
            Palette_Resize(table, count + 1);
            Palette_SetEntry(table, count, picked);
        }
        AddDocumentColour(picked);
        // The twin keeps its own list, so it is given the new colour too.
        if (ColorBar* twin = Twin()) twin->AddDocumentColour(picked);
    }
    chosenItem_ = kNoItem;
    SelectColor(picked);
    return true;
}

void ColorBar::ColourSelection(Document* document, int32_t before) {
    VwPalette* table = TableOf(document);
    RGBColor colour;
    ColorOfChosen(colour);
    // Adds a colour missing from entry 3 on while there is room: with 19 entries it becomes entry
    // 19 and the table is full at 20.
    if (table && ColorTable_IndexFrom3(table, colour) == 0 && Palette_GetCount(table) < kColorTableLimit) {
        const int32_t count = Palette_GetCount(table);
        Palette_Resize(table, count + 1);
        Palette_SetEntry(table, count, colour);
        Port_SetPalette(document->Port(), table, kRealizeMode);
        Port_RealizePalette(document->Port());
    }
    if (!apply_) return;
    // Looked up again because the entry may just have been added. In a full table the colour can
    // still be missing; index 0 then returns the choice to the earlier item, on the twin as well.
    const int16_t index = ColorTable_IndexFrom3(table, colour);
    if (index > 0)
        Document_SetColor(document, index);
    else
        SelectItem(before, true);
}

void ColorBar::ItemChanged(int32_t item) {
    Document* document = Palette_FrontDocument();
    if (!document) return;
    VwPortDC held(document->Port());
    const int32_t before = chosenItem_;
    if (item == kColorBarOther) {
        // A cancelled chooser ends here, leaving the selection's colour alone.
        if (!PickOtherColour(document)) return;
    } else if (item >= kColorBarFirstFixed && item <= kColorBarLastSwatch) {
        chosenItem_ = kNoItem; // a pop-up's click has already toggled the bound value
        SelectItem(item, true);
    } else {
        return;
    }
    ColourSelection(document, before);
}

// --- Idle ---------------------------------------------------------------------------------------------

void ColorBar::OnIdle() {
    AppDialog::OnIdle();
    if (!follow_) return;
    // A seventeenth document colour would have no swatch, so "Other..." is disabled at sixteen.
    EnableItem(kColorBarOther, documentColours_.size() < static_cast<size_t>(kColorBarMaxSwatches));
    Document* document = Palette_FrontDocument();
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    TextStyleSummary* summary = drawing ? TextStyleSummary_Of(drawing, true) : nullptr;
    if (!summary) return;
    summary->Clear();
    summary->Compute();
    // The summary holds table indexes, translated to a colour through the table. One index marks
    // that colour, several clear the choice, and none leaves it unchanged.
    if (summary->colors->size() == 1) {
        RGBColor colour;
        Palette_GetEntry(TableOf(document), *summary->colors->begin(), colour);
        SelectColorIfChanged(colour);
    } else if (summary->colors->size() > 1) {
        Deselect();
    }
}
