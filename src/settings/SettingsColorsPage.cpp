// The Colors page of the document settings dialog: the document's colour table (entry 2 the
// background, 3 the foreground, 4 and up further colours), edited on a copy and put into the
// document at OK with undo; objects of removed colours take the colours' new places.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "document/PropertyChanges.h"
#include "framework/ColorTable.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "framework/ToolboxShims.h"
#include "framework/Window.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "settings/SettingsDialog.h"
#include "text/SVText.h"
#include "text/TextUndo.h"

namespace {

// A swatch's item number is its table entry plus 602, so items 604 to 625 stand for entries 2 to
// 23. Entries 0 and 1 have no swatch; DrawItem uses them for the frames.
constexpr int32_t kFirstSwatch = 604, kLastSwatch = 625;
constexpr int32_t kNewColor = 601, kRemoveColor = 602, kSetColor = 603;
constexpr int32_t kShownLimit = 24;   // entries the swatches can show
constexpr int32_t kTableLimit = 27;   // entries the table may hold
constexpr int16_t kSetColorTexts = 7; // string list of the Set button's texts
constexpr int32_t kForeground = 3;

// A missing table or an index outside it gives black, so callers need no check of their own.
COLORREF EntryColor(VwColorTable table, int32_t index) {
    RGBColor color;
    if (!table || index < 0 || index >= ColorTable_GetCount(table)) return RGB(0, 0, 0);
    ColorTable_GetEntry(table, index, color);
    return Color_ToColorRef(color);
}

// Draws nested one-pixel frames inwards and stops when the rectangle is used up. The rectangle is
// a copy, so the caller must shrink its own by the width afterwards.
void Frame(HDC dc, RECT r, int width, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    for (int i = 0; i < width && r.right > r.left && r.bottom > r.top; ++i) {
        FrameRect(dc, &r, brush);
        InflateRect(&r, -1, -1);
    }
    DeleteObject(brush);
}

} // namespace

// The page edits its own table and palette, so the document's stay untouched until Apply. Without
// a document palette there is no working table, and the page then only disables its buttons.
SettingsColorsDialog::SettingsColorsDialog(bool isObjectVariant, Document* document, int32_t itemOffset)
    : VwDialog(312), document_(document), isObjectVariant_(isObjectVariant), itemOffset_(itemOffset) {
    documentPalette_ = document->Port() ? document->Port()->palette : nullptr;
    if (documentPalette_) {
        startCount_ = Palette_GetCount(documentPalette_);
        workingTable_ = ColorTable_New(startCount_);
        if (workingTable_) {
            Palette_GetColorTable(documentPalette_, workingTable_);
            workingPalette_ = Palette_New(ColorTable_GetCount(workingTable_), workingTable_);
        }
    }
    // Maps each colour index the document had at opening to its present place in the working
    // table. It starts as the identity; colours added later are not in it, since no object can use
    // them yet.
    indexMap_.resize(static_cast<size_t>(std::max(startCount_, 0)));
    for (size_t i = 0; i < indexMap_.size(); ++i)
        indexMap_[i] = static_cast<uint8_t>(i);
}

SettingsColorsDialog::~SettingsColorsDialog() {
    // The port must let go of the working palette before it is disposed, or it would keep a
    // dangling pointer. The document's palette is not owned here and is left alone.
    if (GetPort() && GetPort()->palette == workingPalette_) GetPort()->palette = nullptr;
    if (workingTable_) ColorTable_Dispose(workingTable_);
    if (workingPalette_) Palette_Dispose(workingPalette_);
}

int32_t SettingsColorsDialog::Count() const { return workingTable_ ? ColorTable_GetCount(workingTable_) : 0; }

void SettingsColorsDialog::InitItems() {
    if (!workingTable_) {
        for (int32_t item : {kNewColor, kRemoveColor, kSetColor})
            EnableItem(item + itemOffset_, false);
        return;
    }
    if (GetPort()) {
        Port_SetPalette(GetPort(), workingPalette_, 0);
        Port_RealizePalette(GetPort());
    }
    // Comes before the two calls below, because the Remove button depends on the selected entry.
    SelectColor(2);
    EnableItem(kRemoveColor + itemOffset_, selected_ > 3);
    EnableItem(kNewColor + itemOffset_, Count() < kShownLimit);
}

// An index outside the table leaves the selection as it is but still refreshes the button. Both
// the old and the new swatch are invalidated, because the chosen one has a thicker frame.
void SettingsColorsDialog::SelectColor(int32_t index) {
    if (index >= 2 && index < Count()) {
        for (int32_t entry : {selected_, index})
            if (HWND swatch = ItemWindow(entry + 602 + itemOffset_)) InvalidateRect(swatch, nullptr, TRUE);
        selected_ = index;
    }
    std::string text;
    Rsrc_GetIndString(text, kSetColorTexts, static_cast<int16_t>(selected_ == 2 ? 1 : selected_ == 3 ? 2 : 3));
    // Further colours are numbered from 1: entry 5 puts 2 in place of the last '#' in the text.
    if (selected_ > 3)
        if (const size_t hash = text.rfind('#'); hash != std::string::npos)
            text.replace(hash, 1, std::to_string(selected_ - 3));
    SetItemText(kSetColor + itemOffset_, text);
    // With a nonzero pane height the Set button works only for entries above 3, so background and
    // foreground keep their colours; otherwise its state is not touched here.
    if (document_->Template().paneHeight != 0) EnableItem(kSetColor + itemOffset_, selected_ > 3);
}

void SettingsColorsDialog::DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) {
    const int32_t own = item - itemOffset_;
    if (own < kFirstSwatch || own > kLastSwatch) return VwDialog::DrawItem(item, draw);
    if (!draw) return;
    RECT r = draw->rcItem;
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    // The whole item is cleared first, so that the thick frame of a swatch no longer chosen, or
    // the swatch of a removed entry, disappears.
    FillRect(draw->hDC, &r, face);
    const int32_t entry = own - 602;
    // Only the swatches of existing entries show.
    if (!workingTable_ || own > 601 + std::min(Count(), kShownLimit)) return;
    const bool chosen = entry == selected_;
    // The chosen swatch is inset by 2 with a frame of 3, the others by 1 with a frame of 1. With
    // the inner one-pixel ring the fill begins 6 or 3 pixels from the edge.
    InflateRect(&r, chosen ? -2 : -1, chosen ? -2 : -1);
    const int width = chosen ? 3 : 1;
    Frame(draw->hDC, r, width, EntryColor(workingTable_, 0));
    InflateRect(&r, -width, -width);
    Frame(draw->hDC, r, 1, EntryColor(workingTable_, 1));
    InflateRect(&r, -1, -1);
    HBRUSH fill = CreateSolidBrush(EntryColor(workingTable_, entry));
    FillRect(draw->hDC, &r, fill);
    DeleteObject(fill);
}

void SettingsColorsDialog::Repaint() {
    // RDW_ALLCHILDREN is needed because the swatches are child windows of the page.
    if (Window()) RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

int32_t SettingsColorsDialog::SwatchAt(const Point& local) {
    // The same bound as in DrawItem, so swatches that are not drawn cannot be hit: with 6 entries
    // the last item is 607, entry 5.
    const int32_t last = std::min(kLastSwatch, 601 + std::min(Count(), kShownLimit));
    for (int32_t item = kFirstSwatch; item <= last; ++item) {
        RECT r;
        GetItemRect(r, item + itemOffset_);
        if (local.h >= r.left && local.h < r.right && local.v >= r.top && local.v < r.bottom) return item + itemOffset_;
    }
    return kNoItem;
}

void SettingsColorsDialog::MouseDown(const Point& local) {
    VwDialog::MouseDown(local);
    if (const int32_t swatch = SwatchAt(local); swatch != kNoItem) ItemChanged(swatch);
}

// Selects the swatch and then takes the path of the Set button, so the picker opens on the colour
// under the pointer.
void SettingsColorsDialog::DoubleClick(const Point& local) {
    if (const int32_t swatch = SwatchAt(local); swatch != kNoItem) {
        SelectColor(swatch - itemOffset_ - 602);
        ItemChanged(kSetColor + itemOffset_);
    }
}

// Serves both New and Set. New first appends a red entry and selects it, so the picker works on
// the selected entry in both cases; the entry is taken away again when no colour is accepted.
void SettingsColorsDialog::PickColor(int32_t pressed) {
    const int32_t before = selected_;
    if (pressed == kNewColor) {
        const int32_t count = Count();
        ColorTable_SetCount(workingTable_, count + 1);
        ColorTable_SetEntry(workingTable_, count, RGBColor{65535, 0, 0});
        Palette_SetColorTable(workingTable_, workingPalette_);
        SelectColor(count);
    }
    RGBColor initial, chosen;
    ColorTable_GetEntry(workingTable_, selected_, initial);
    bool accepted = Color_Pick(GetPort(), initial, chosen);
    int32_t duplicate = -1;
    // The search starts at the foreground, so a colour equal to the background is allowed. The
    // entry being edited is skipped, so confirming its old colour is no duplicate.
    if (accepted && Count() >= 4)
        for (int32_t i = kForeground; i < Count() && duplicate < 0; ++i) {
            RGBColor entry;
            if (i != selected_ && ColorTable_GetEntry(workingTable_, i, entry) == chosen) duplicate = i;
        }
    if (duplicate >= 0) {
        Sound_SysBeep(5);
        accepted = false;
    }
    if (accepted) {
        ColorTable_SetEntry(workingTable_, selected_, chosen);
        Repaint();
        changed_ = true;
    }
    if (pressed == kNewColor && !accepted) {
        ColorTable_SetCount(workingTable_, Count() - 1);
        // The selection still points at the entry just dropped and must be back in range before
        // SelectColor uses it. A duplicate selects the entry that already has the colour; a
        // cancelled choice returns to the earlier one. AfterItem then brings the palette in line
        // with the shortened table.
        selected_ = std::min(selected_, Count() - 1);
        SelectColor(duplicate >= 0 ? duplicate : before);
        Repaint();
    } else if (pressed == kNewColor) {
        changed_ = true;
    }
}

void SettingsColorsDialog::ItemChanged(int32_t item) {
    if (!workingTable_) return;
    const int32_t own = item - itemOffset_;
    if (own == 604) SelectColor(2);
    else if (own == 605) SelectColor(3);
    else if (own >= 606 && own <= kLastSwatch) SelectColor(own - 602);
    else if (own == kRemoveColor) {
        if (selected_ > 3) {
            // Must run while selected_ still names the entry to be removed. Of 8 entries, removing
            // 5 turns 5 into 3, 6 into 5 and 7 into 6. The map holds present places, so a second
            // removal of entry 5 correctly hits the colour that was 6.
            for (uint8_t& index : indexMap_)
                if (index == selected_) index = kForeground;
                else if (index > selected_) --index;
            // Asked before the deletion changes the count. Removing the last entry moves the
            // selection down by one; otherwise the index stays and now names the next colour.
            const bool wasLast = selected_ == Count() - 1;
            ColorTable_DeleteEntry(workingTable_, selected_);
            if (wasLast) selected_ = Count() - 1;
            SelectColor(selected_);
            Repaint();
            changed_ = true;
        } else {
            Sound_SysBeep(5);
        }
    } else if (own == kNewColor) {
        if (Count() < kTableLimit) PickColor(kNewColor);
    } else if (own == kSetColor) {
        PickColor(kSetColor);
    } else {
        return;
    }
    AfterItem();
}

// The working table leads: each handled item ends here, where the palette is filled from it and
// realized again, and the buttons follow the new count and selection.
void SettingsColorsDialog::AfterItem() {
    Palette_SetColorTable(workingTable_, workingPalette_);
    if (GetPort()) {
        Port_SetPalette(GetPort(), workingPalette_, 0);
        Port_RealizePalette(GetPort());
    }
    EnableItem(kRemoveColor + itemOffset_, selected_ > 3);
    EnableItem(kNewColor + itemOffset_, Count() < kShownLimit);
}

// Called at OK. The undo record is posted first, while the document's palette still holds the old
// colours.
void SettingsColorsDialog::Apply() {
    if (!documentPalette_ || !workingTable_) return;
    document_->PostColorTableUndo();
    Palette_SetColorTable(workingTable_, documentPalette_);
    if (VwPort* port = document_->Port()) {
        Port_SetPalette(port, documentPalette_, 0);
        Port_RealizePalette(port);
    }
    document_->SyncOffscreenPalette();
    document_->RedrawSelection();
    // Adding or changing a colour moves no entry, so the objects need new indices only when the
    // map is no longer the identity.
    bool removed = false;
    for (size_t i = 0; i < indexMap_.size(); ++i)
        removed = removed || indexMap_[i] != i;
    if (removed) {
        // Every drawing of the document follows, not only the current one, and each change is
        // recorded in the same undo group as the table, so that Undo gives back both.
        const auto mapped = [&](int16_t c) {
            // An index outside the map, negative ones included, passes through unchanged.
            return c >= 0 && size_t(c) < indexMap_.size() ? int16_t(indexMap_[size_t(c)]) : c;
        };
        for (const std::unique_ptr<SVDrawing>& drawing : document_->Drawings()) {
            SvAllObjects* all = Drawing_AllObjects(drawing.get(), true);
            if (!all) continue;
            // A set, because an attached object can be reached more than once and must be mapped
            // only once: with entry 5 of 8 removed, 7 becomes 6, and a second pass would make it
            // 5.
            std::set<SVObject*> objects(all->AllMembers().begin(), all->AllMembers().end());
            for (SVObject* object : all->AllMembers())
                for (SVObject* attached : object->Attached()) objects.insert(attached);
            for (SVObject* object : objects) {
                if (auto* text = dynamic_cast<SVText*>(object)) {
                    // Works on a copy of the runs, so the undo command is made while the text
                    // still has its old ones, and a text whose runs need no change gets no record.
                    std::vector<TextStyleRun> runs = text->StyleRuns();
                    bool any = false;
                    for (TextStyleRun& run : runs)
                        if (mapped(run.color) != run.color) run.color = mapped(run.color), any = true;
                    if (any) {
                        document_->AddUndoCommand(std::make_unique<UndoTitleStyle>(text));
                        text->SetStyleRuns(runs);
                        text->MarkChanged();
                    }
                }
                // Texts come here too, since an object's own colour is separate from that of its
                // style runs.
                if (const int16_t c = object->GetColor(); mapped(c) != c) {
                    document_->AddUndoCommand(std::make_unique<UndoColorObject>(object));
                    object->SetColor(mapped(c));
                }
            }
        }
    }
    if (changed_) document_->InvalidateRect(document_->GetDrawingAreaInWindow());
}
