// The bitmap buttons of a palette: their images, painting and button frames, the mouse tracking
// over them, item hits, and the sub-palettes that pop out beside an item while it is held.
#include <algorithm>

#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/PortCairo.h"
#include "framework/ToolBar.h"

namespace {

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// LineTo leaves out the end point, so callers pass an x1 or y1 one beyond the last pixel wanted.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// A frame of light top-left and dark bottom-right edges (raised), or the reverse (sunken).
void Draw3DFrame(HDC dc, const RECT& r, bool raised) {
    const COLORREF lit = raised ? kPaletteHighlight : kPaletteShadow;
    const COLORREF dark = raised ? kPaletteShadow : kPaletteHighlight;
    // The dark edges start one pixel in, so the top-right and bottom-left corners keep the first
    // colour.
    Line(dc, r.left, r.bottom - 1, r.left, r.top, lit);
    Line(dc, r.left, r.top, r.right, r.top, lit);
    Line(dc, r.right - 1, r.top + 1, r.right - 1, r.bottom, dark);
    Line(dc, r.left + 1, r.bottom - 1, r.right, r.bottom - 1, dark);
}

// The picture the painter draws for an item, read back pixel by pixel with a margin of 2 pixels
// at right and bottom for the pressed shift; light grey becomes the face colour.
ItemImage PaintPicture(ItemPicturePainter painter, int32_t item, int32_t w, int32_t h) {
    ItemImage image;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // A 32-bit image of the port's own, where the painter's shapes are drawn smoothly.
    HBITMAP smooth = PortCairo_NewImage(screen, w, h);
    HBITMAP bitmap = smooth ? smooth : CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF face = Palette_FaceColor();
    const RECT r{0, 0, w, h};
    FillSolid(dc, r, face);
    painter(item, dc, r);
    // GetDIBits needs a bitmap that is selected into no DC, so it is taken out before the picture
    // is read.
    SelectObject(dc, old);
    const ItemImage painted = ItemImage_FromBitmap(screen, bitmap, w, h);
    // The port's record of the image is dropped while the bitmap handle still exists.
    if (smooth) PortCairo_ForgetImage(smooth);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    image.width = w + 2;
    image.height = h + 2;
    image.colours.assign(static_cast<size_t>(image.width) * image.height, face);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            COLORREF c = painted.GetPixel(x, y);
            const int rr = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            // All three channels must lie between 192 and 207: RGB(192, 192, 192) turns into the
            // face colour, RGB(192, 192, 128) stays.
            if (rr >= 192 && rr <= 207 && g >= 192 && g <= 207 && b >= 192 && b <= 207) c = face;
            image.SetPixel(x, y, c);
        }
    // The margin takes the top-left colour because ItemImage::Shift fills with that colour too.
    // Two pixels are enough for the deepest look that MouseMove asks for, latched and pressed at
    // once.
    const COLORREF corner = image.GetPixel(0, 0);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            if (x >= w || y >= h) image.SetPixel(x, y, corner);
    return image;
}

} // namespace

// --- Images --------------------------------------------------------------------------------------------

void VwToolBar::BuildItemImages() {
    // Images are built once; a map that already has entries is left alone, along with the button
    // states kept in it.
    if (!bitmapItems_.empty() || !painter_ || !window_) return;
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int32_t item = GetDlgCtrlID(child);
        if (ItemKind(item) != kItemStatic) continue;
        RECT r{};
        GetClientRect(child, &r);
        if (r.right <= 0 || r.bottom <= 0) continue;
        bitmapItems_[item] = std::make_unique<BitmapItem>(PaintPicture(painter_, item, r.right, r.bottom));
    }
}

// Null for ids without a picture. SetItemDown, SetItemOn and SetItemHover rely on that and ignore
// such ids, so callers may hand them kNoItem or an ordinary control.
BitmapItem* VwToolBar::FindBitmapItem(int32_t item) {
    auto found = bitmapItems_.find(item);
    return found == bitmapItems_.end() ? nullptr : found->second.get();
}

const ItemImage* VwToolBar::ItemImageOf(int32_t item) {
    BitmapItem* bitmap = FindBitmapItem(item);
    return bitmap ? &bitmap->Image() : nullptr;
}

// Repaints the item at once rather than storing anything: UpdateWindow sends WM_PAINT, which
// ControlProc passes to PaintBitmapItem, and that reads the current image.
void VwToolBar::StoreItemImage(int32_t item) {
    if (HWND w = ItemWindow(item); w && FindBitmapItem(item)) {
        InvalidateRect(w, nullptr, FALSE);
        UpdateWindow(w);
    }
}

void VwToolBar::PaintBitmapItem(HWND window, int32_t item) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // The item must have a picture; ControlProc checks this before calling.
    const ItemImage& image = FindBitmapItem(item)->Image();
    RECT r{};
    GetClientRect(window, &r);
    // The image is normally 2 pixels larger than the window because of its margin, so the smaller
    // of the two sizes is painted.
    const int32_t w = std::min<int32_t>(r.right, image.width), h = std::min<int32_t>(r.bottom, image.height);
    std::vector<uint32_t> rows(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const COLORREF c = image.GetPixel(x, y);
            rows[static_cast<size_t>(x + y * w)] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height makes the first row the top one, matching the order of ItemImage.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, rows.data(), &info, DIB_RGB_COLORS);
    EndPaint(window, &ps);
}

// Latched or pressed wins over hovered: sunken for the first two, raised for hover alone. In the
// plain state nothing is drawn, so an old frame has to be erased first, as RedrawItem does.
void VwToolBar::DrawItemFrame(int32_t item) {
    BitmapItem* bitmap = FindBitmapItem(item);
    if (!bitmap || !window_) return;
    RECT r;
    GetItemRect(r, item);
    const RECT frame{r.left - 1, r.top - 1, r.right, r.bottom};
    HDC dc = GetDC(window_);
    if (bitmap->On() || bitmap->DownCount() != 0)
        Draw3DFrame(dc, frame, false);
    else if (bitmap->Hover())
        Draw3DFrame(dc, frame, true);
    ReleaseDC(window_, dc);
}

void VwToolBar::RedrawItem(int32_t item) {
    HWND w = ItemWindow(item);
    if (!w || !window_) return;
    RECT r;
    GetItemRect(r, item);
    // The frame lies partly outside the item's own window, so the dialog's surface is cleared one
    // pixel beyond the item before the new frame is drawn.
    InflateRect(&r, 1, 1);
    HDC dc = GetDC(window_);
    FillSolid(dc, r, Palette_FaceColor());
    ReleaseDC(window_, dc);
    InvalidateRect(w, nullptr, FALSE);
    DrawItemFrame(item);
}

void VwToolBar::DrawContents() {
    for (auto& [item, bitmap] : bitmapItems_)
        if (bitmap->On() || bitmap->DownCount() != 0) DrawItemFrame(item);
    if (!floating_ && port_ && window_) {
        HDC dc = GetDC(window_);
        DrawDockedFrame(dc);
        ReleaseDC(window_, dc);
    }
}

// One call is one step, not a state: two calls with down true move the picture two pixels. Each
// press has to be matched by a release, or DownCount has to be checked first.
void VwToolBar::SetItemDown(int32_t item, bool down) {
    BitmapItem* bitmap = FindBitmapItem(item);
    if (!bitmap) return;
    bitmap->Press(down);
    StoreItemImage(item);
    RedrawItem(item);
}

void VwToolBar::SetItemOn(int32_t item, bool on) {
    BitmapItem* bitmap = FindBitmapItem(item);
    // Leaving early when nothing changes avoids a needless repaint.
    if (!bitmap || bitmap->On() == on) return;
    bitmap->SetOn(on);
    StoreItemImage(item);
    RedrawItem(item);
}

void VwToolBar::SetItemHover(int32_t item, bool hover) {
    BitmapItem* bitmap = FindBitmapItem(item);
    if (!bitmap || bitmap->Hover() == hover) return;
    bitmap->SetHover(hover);
    StoreItemImage(item);
    RedrawItem(item);
}

void VwToolBar::SetHoverItem(int32_t item) {
    if (item == hoverItem_) return;
    // Only picture items can be hovered; over other controls the previous hover stays.
    if (item != kNoItem && ItemKind(item) != kItemStatic) return;
    SetItemHover(hoverItem_, false);
    VwDialog::SetHoverItem(item);
    SetItemHover(item, true);
}

// Moves one press step from the old item to the new one, which keeps presses and releases in
// balance.
void VwToolBar::SetPressedItem(int32_t item) {
    if (item == pressedItem_) return;
    SetItemDown(pressedItem_, false);
    pressedItem_ = item;
    SetItemDown(item, true);
}

// Brings a whole radio range in line with one choice: the chosen item is latched and at least one
// step down, and the others are unlatched and raised. With kNoItem as the choice the range ends up
// with nothing latched.
void VwToolBar::ShowChosenItem(int32_t first, int32_t last, int32_t item) {
    for (auto& [id, bitmap] : bitmapItems_) {
        if (id < first || id > last) continue;
        const bool chosen = id == item;
        if (bitmap->On() != chosen) SetItemOn(id, chosen);
        if (chosen && bitmap->DownCount() == 0) SetItemDown(id, true);
        // The item under the mouse button keeps its step, because the tracking takes that one back
        // itself.
        if (!chosen && id != pressedItem_)
            while (bitmap->DownCount() > 0)
                SetItemDown(id, false);
    }
}

// --- Item hits -------------------------------------------------------------------------------------------

void VwToolBar::ItemHit(int32_t item) {
    if (item == kNoItem) return;
    const int32_t role = ItemRole(item);
    RadioBinding* group = nullptr;
    // There is no break, so if ranges overlapped the last binding would win.
    for (RadioBinding& g : boundRadios_)
        if (item >= g.first && item <= g.last) group = &g;
    if (owner_) {
        // In a sub-palette, choosing the current value again clears it: with *group->value at 5, a
        // hit on 5 stores kNoItem, and a hit on 6 stores 6.
        if (role == kItemRadio && group) {
            *group->value = *group->value == item ? kNoItem : item;
            ShowChosenItem(group->first, group->last, *group->value);
        }
        SetHoverItem(kNoItem);
    } else if (role == kItemRadio && group) {
        // In a palette without an owner the former choice is unlatched and raised here, before the
        // new one takes over.
        if (*group->value != kNoItem && *group->value != item) {
            SetItemOn(*group->value, false);
            while (FindBitmapItem(*group->value) && FindBitmapItem(*group->value)->DownCount() > 0)
                SetItemDown(*group->value, false);
        }
        // Only the flags change, since the item is already drawn pressed. Being on and hovered
        // goes with a picture without the checker; the checker appears when the hover ends.
        if (BitmapItem* bitmap = FindBitmapItem(item)) bitmap->SetChosenState();
    } else {
        // An ordinary button comes up before its command is sent, so it does not stay down while
        // the command runs.
        SetItemDown(item, false);
    }
    if (Dialog_Host().helpMode && Dialog_Host().helpMode()) {
        // Help mode lasts for one choice: the item's help instead of its action.
        if (Dialog_Host().leaveHelpMode) Dialog_Host().leaveHelpMode();
        ShowItemHelp(item);
        return;
    }
    SendItemCommand(item);
    NotifyOwnerOfChoice(item);
    // A torn-off copy and its source show the same choice: whichever was hit writes the item into
    // the other's bound variables and refreshes its controls. The command is not sent a second
    // time.
    if (tornOffCopy_) {
        tornOffCopy_->SelectRadio(item);
        for (RadioBinding& g : tornOffCopy_->boundRadios_)
            if (item >= g.first && item <= g.last) *g.value = item;
        tornOffCopy_->WriteBoundItems();
    } else if (tornOffSource_) {
        for (RadioBinding& g : tornOffSource_->boundRadios_)
            if (item >= g.first && item <= g.last) *g.value = item;
        tornOffSource_->WriteBoundItems();
    }
}

// --- Mouse tracking --------------------------------------------------------------------------------------

void VwToolBar::MouseDown(const Point& local) {
    // Capture together with a popped item means that a sub-palette was left open by an earlier
    // click, and this is the next click.
    if (GetCapture() && Dialog_PoppedItem() != kNoItem) {
        // Looked up before ResetTracking, which closes the sub-palette and would leave nothing to
        // find.
        VwToolBar* sub = FindSubPaletteAt(local);
        ReleaseCapture();
        ResetTracking();
        if (!sub) {
            // The click belongs to the window under the point, when that window is one of this
            // thread's: a click made up for another thread or program is never posted.
            ShortPoint screen;
            Port_LocalToGlobal(port_, screen, local);
            POINT p{screen.h, screen.v};
            if (HWND other = WindowFromPoint(p);
                other && GetWindowThreadProcessId(other, nullptr) == GetCurrentThreadId()) {
                // The other window is repainted first, so that it is up to date before it handles
                // the posted click.
                InvalidateRect(other, nullptr, TRUE);
                UpdateWindow(other);
                ScreenToClient(other, &p);
                PostMessageA(other, WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
            }
            return;
        }
    }
    mousePoint_ = local;
    const int32_t item = FindItem(local, true);
    if (item == kNoItem) return;
    tracking_ = 1;
    SetItemDown(item, true);
    // Set directly because the step down was made just above; SetPressedItem would add a second
    // one.
    pressedItem_ = item;
    SetCapture(ItemWindow(item));
    // The popped item selects the mode of the whole gesture: kNoItem is a plain button press,
    // while another value makes MouseMove, MouseUp and MouseRelease work with sub-palettes.
    Dialog_PoppedItem() = GetSubDialog(item) ? item : kNoItem;
    ShowSubPalette(item);
}

void VwToolBar::MouseMove(const Point& local) {
    mousePoint_ = local;
    if (Dialog_PoppedItem() == kNoItem) {
        const int32_t over = FindItem(local, true);
        BitmapItem* pressed = FindBitmapItem(pressedItem_);
        if (GetCapture() && pressed) {
            // The wanted depth is one step for being latched and one for the pointer being over
            // the item: a latched item under the pointer goes to 2, and with the pointer away it
            // returns to 1. Hovering is left alone while a button is held.
            const int32_t wanted = (pressed->On() ? 1 : 0) + (over == pressedItem_ ? 1 : 0);
            if (pressed->DownCount() != wanted) SetItemDown(pressedItem_, pressed->DownCount() < wanted);
            return;
        }
        SetHoverItem(over);
        return;
    }
    if (VwToolBar* sub = FindSubPaletteAt(local)) {
        ShortPoint screen;
        // Points travel between palettes through global coordinates, since each port has an origin
        // of its own.
        Port_LocalToGlobal(port_, screen, local);
        Point inSub;
        Port_GlobalToLocal(sub->port_, inSub, screen);
        sub->SetStripHilite(sub->PointInDragStrip(inSub));
        sub->SetHoverItem(sub->FindItem(inSub, true));
        return;
    }
    const int32_t item = FindItem(local, true);
    // Over no item the open sub-palette stays, so the pointer can cross a gap on its way there.
    if (item == kNoItem) return;
    ShowSubPalette(item);
    // Sliding along the palette while a sub-palette is open switches to the next item's
    // sub-palette. An item without one closes the old one through ShowSubPalette and is only
    // hovered, not pressed.
    if (!GetSubDialog(item)) {
        SetPressedItem(kNoItem);
        SetHoverItem(item);
    } else {
        SetHoverItem(item);
        SetPressedItem(item);
    }
}

void VwToolBar::MouseUp(const Point& local) {
    // MouseRelease takes no point, so the release position is handed over in mousePoint_.
    mousePoint_ = local;
    bool release = Dialog_PoppedItem() == kNoItem;
    if (VwToolBar* sub = release ? nullptr : FindSubPaletteAt(local)) {
        ShortPoint screen;
        Port_LocalToGlobal(port_, screen, local);
        Point inSub;
        Port_GlobalToLocal(sub->port_, inSub, screen);
        // Capture ends only when the release means something in the sub-palette: its drag strip or
        // an item, with no further sub-palette open. Otherwise it is kept, so a short click leaves
        // the sub-palette open and MouseDown handles the next click.
        release = sub->OpenSubPaletteItem() == kNoItem &&
                  (sub->PointInDragStrip(inSub) || sub->FindItem(inSub, true) != kNoItem);
    }
    if (release && GetCapture())
        ReleaseCapture(); // the capture's end runs the release
    else
        MouseRelease();
    tracking_ = 0;
}

void VwToolBar::MouseRelease() {
    tracking_ = 0;
    const Point at = mousePoint_;
    if (Dialog_PoppedItem() == kNoItem) {
        const int32_t pressed = pressedItem_;
        // The press counts only if the button is released over the item it began on.
        if (pressed != kNoItem && FindItem(at, true) == pressed) ItemHit(pressed);
        pressedItem_ = kNoItem; // a hit item keeps its pressed look
        return;
    }
    VwToolBar* sub = FindSubPaletteAt(at);
    if (sub && sub->OpenSubPaletteItem() == kNoItem) {
        ShortPoint screen;
        Port_LocalToGlobal(port_, screen, at);
        Point inSub;
        Port_GlobalToLocal(sub->port_, inSub, screen);
        // Letting go on the drag strip tears the sub-palette off; letting go on an item chooses
        // it. Both then close the tracking.
        if (sub->PointInDragStrip(inSub))
            sub->ShowTornOffCopy();
        else if (const int32_t item = sub->FindItem(inSub, true); item != kNoItem)
            sub->ItemHit(item);
        ResetTracking();
        return;
    }
    const int32_t popped = Dialog_PoppedItem();
    VwToolBar* palette = GetSubDialog(popped);
    // A release over the popped item itself repeats the sub-palette's last choice. This applies
    // only to sub-palettes with bound radios; without an earlier choice the sub-palette stays
    // open.
    if (palette && ItemContainsPoint(at.v, at.h, popped) && !palette->boundRadios_.empty()) {
        const int32_t value = subPalettes_[popped].chosen;
        if (value == kNoItem) return;
        // Cleared before the hit and before ReleaseCapture. The end of capture runs MouseRelease
        // again, which then finds neither a popped nor a pressed item and does nothing.
        Dialog_PoppedItem() = kNoItem;
        palette->ItemHit(value);
        if (palette->tornOffCopy_) palette->tornOffCopy_->WriteBoundItems();
        ResetTracking();
        if (GetCapture()) ReleaseCapture();
    }
}

void VwToolBar::ResetTracking() {
    SetPressedItem(kNoItem);
    ShowSubPalette(kNoItem);
    Dialog_PoppedItem() = kNoItem;
}

// --- Sub-palettes ------------------------------------------------------------------------------------------

void VwToolBar::AttachSubDialog(int32_t item, VwToolBar* palette, bool owned) {
    palette->owner_ = this;
    auto found = subPalettes_.find(item);
    // An owned palette is deleted when another replaces it; attaching the same one again must not
    // delete it. Palettes that are not owned are left to whoever made them.
    if (found != subPalettes_.end() && found->second.owned && found->second.palette != palette)
        delete found->second.palette;
    // The recorded choice starts again from the palette's default item, even when the same palette
    // is attached again.
    subPalettes_[item] = SubPaletteEntry{palette, palette->DefaultSubpaletteItem(), static_cast<uint8_t>(owned)};
}

VwToolBar* VwToolBar::GetSubDialog(int32_t item) {
    auto found = subPalettes_.find(item);
    return found == subPalettes_.end() ? nullptr : found->second.palette;
}

int32_t VwToolBar::GetSubPaletteValue(const VwToolBar* palette) {
    for (auto& [item, entry] : subPalettes_)
        if (entry.palette == palette) return entry.chosen;
    return kNoItem;
}

void VwToolBar::SetSubPaletteValue(const VwToolBar* palette, int32_t value) {
    for (auto& [item, entry] : subPalettes_)
        if (entry.palette == palette) entry.chosen = value;
}

void VwToolBar::ShowSubPalette(int32_t item) {
    // An item without a sub-palette counts as kNoItem, so the call then just closes what is open.
    if (!GetSubDialog(item)) item = kNoItem;
    // Mouse moves call this repeatedly; for the item already open nothing is done.
    if (item == openSubPaletteItem_) return;
    if (VwToolBar* open = GetSubDialog(openSubPaletteItem_)) {
        // Nested sub-palettes close first, from the innermost outwards.
        open->ShowSubPalette(kNoItem);
        open->Show(false);
        if (open->stripHilite_) open->SetStripHilite(false);
    }
    openSubPaletteItem_ = item;
    VwToolBar* palette = GetSubDialog(item);
    if (!palette) return;
    const ShortPoint at = GetSubPaletteOrigin(item, palette);
    // Placed, raised and redrawn while hidden, then shown, so the palette does not appear at its
    // old position first.
    palette->MoveTo(at.v, at.h);
    palette->BringToFront();
    palette->Redraw();
    palette->Show(true);
}

void VwToolBar::BringToFront() {
    HWND raise = IsPalette() ? GetParent(window_) : window_;
    // A sub-palette of a docked palette opens over the frame window that holds its owner; placed
    // only at the top of the ordinary windows it stayed under that frame while the button was held.
    auto* ownerBar = dynamic_cast<VwToolBar*>(owner_);
    const bool topmost = IsPalette() && owner_ && (!owner_->IsPalette() || (ownerBar && !ownerBar->floating_));
    if (raise) SetWindowPos(raise, topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

ShortPoint VwToolBar::GetSubPaletteOrigin(int32_t item, VwToolBar* palette) {
    RECT size{};
    if (palette->frame_) GetWindowRect(palette->frame_, &size);
    // Only the size matters here; PlaceBesideItem replaces the position. The order is top, left,
    // bottom, right, and without a frame the size is zero.
    ShortRect r{0, 0, static_cast<int16_t>(size.bottom - size.top), static_cast<int16_t>(size.right - size.left)};
    PlaceBesideItem(item, r);
    return ShortPoint{r.top, r.left};
}

void VwToolBar::PlaceBesideItem(int32_t item, ShortRect& r) {
    ShortRect area;
    Screen_GetPaletteArea(area, true);
    const int32_t A = area.right, H = area.bottom;
    RECT itemRect{}, dialog{};
    GetWindowRect(ItemWindow(item), &itemRect);
    GetWindowRect(window_, &dialog);
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    int32_t left, top;
    // A palette wider than tall opens its sub-palette below the item, or above if there is no
    // room; a tall one opens it to the right, or to the left. With the dialog's bottom at 700, h
    // at 120 and H at 768, 820 does not fit, so an item at top 680 gets the sub-palette at 560.
    if (dialog.right - dialog.left > dialog.bottom - dialog.top) {
        left = itemRect.left;
        top = dialog.bottom + h < H ? itemRect.bottom : itemRect.top - h;
    } else {
        top = itemRect.top;
        left = dialog.right + w < A ? itemRect.right : itemRect.left - w;
    }
    if (left + w > A) left = A - w;
    if (top + h > H) top = H - 10 - h;
    // The limit at 0 comes last, so a sub-palette larger than the area keeps its top-left corner
    // in view.
    left = std::max(left, 0);
    top = std::max(top, 0);
    r = ShortRect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + h),
                  static_cast<int16_t>(left + w)};
}

VwToolBar* VwToolBar::FindSubPaletteAt(const Point& local) {
    VwToolBar* open = GetSubDialog(openSubPaletteItem_);
    if (!open || !open->port_ || !port_) return nullptr;
    ShortPoint screen;
    Port_LocalToGlobal(port_, screen, local);
    // The nearer palette wins where two overlap; only if it misses the point does the search go on
    // to the one opened from it.
    if (open->ContainsGlobalPoint(screen)) return open;
    Point inOpen;
    Port_GlobalToLocal(open->port_, inOpen, screen);
    return open->FindSubPaletteAt(inOpen);
}

void VwToolBar::NotifyOwnerOfChoice(int32_t item) {
    VwToolBar* self = this;
    VwToolBar* owner = Owner();
    // A torn-off copy without an owner reports in the name of its source, whose entry the owner
    // holds.
    if (!owner && tornOffSource_) {
        self = tornOffSource_;
        owner = tornOffSource_->Owner();
    }
    if (!owner) return;
    for (auto& [ownerItem, entry] : owner->subPalettes_) {
        if (entry.palette != self) continue;
        const int32_t value = ItemValue(item);
        // The picture comes from the palette that was hit, while the entry is matched by self,
        // which may be the source.
        owner->ShowChoiceImage(ownerItem, this, value);
        entry.chosen = value;
        return;
    }
}

void VwToolBar::ShowChoiceImage(int32_t ownerItem, VwToolBar* palette, int32_t value) {
    BitmapItem* target = FindBitmapItem(ownerItem);
    BitmapItem* chosen = palette->FindBitmapItem(value);
    if (!target || !chosen) return;
    const int32_t targetDown = target->DownCount(), chosenDown = chosen->DownCount();
    const bool targetOn = target->On(), targetHover = target->Hover();
    const bool chosenOn = chosen->On(), chosenHover = chosen->Hover();
    // The states are drawn into the pixels, so both pictures go back to plain before copying.
    // Otherwise the chosen item's shift and checker would be copied into the owner's button.
    target->ResetState();
    chosen->ResetState();
    RECT r;
    GetItemRect(r, ownerItem);
    ItemImage image = ItemImage_Scale(chosen->Image(), target->Image().width, target->Image().height);
    // The marker is placed by the item's rectangle rather than the image size, which includes the
    // margin for the pressed shift.
    ItemImage_DrawMarker(image, r.right - r.left, r.bottom - r.top);
    target->SetImage(image);
    target->RestoreState(targetDown, targetOn, targetHover);
    chosen->RestoreState(chosenDown, chosenOn, chosenHover);
    StoreItemImage(ownerItem);
    RedrawItem(ownerItem);
}

void VwToolBar::RefreshOwnerImages() {
    for (auto& [item, entry] : subPalettes_) {
        // The sub-palette has to be set up first: without a picture for the chosen item
        // ShowChoiceImage returns and changes nothing.
        entry.palette->EnsureInitialized();
        if (entry.chosen != kNoItem) ShowChoiceImage(item, entry.palette, entry.chosen);
    }
}

bool VwToolBar::PointInDragStrip(const Point& local) const {
    return mode_ == 2 && local.v >= 0 && local.v < kPaletteStripHeight;
}

void VwToolBar::SetStripHilite(bool on) {
    // Called on mouse moves over the sub-palette, so the strip is redrawn only when its state
    // changes.
    if ((stripHilite_ != 0) == on) return;
    stripHilite_ = on ? 1 : 0;
    AfterRedrawItems();
}

void VwToolBar::AfterRedrawItems() {
    if (!owner_ || !window_ || mode_ != 2) return;
    RECT client{};
    GetClientRect(window_, &client);
    const RECT strip{1, 1, client.right - 2, 9};
    HDC dc = GetDC(window_);
    FillSolid(dc, strip, Palette_FaceColor());
    const COLORREF ink = stripHilite_ ? RGB(0, 0, 128) : kPaletteShadow;
    // The strip covers rows 1 to 8, and the lines fall on rows 2, 4, 6 and 8.
    for (int32_t y = strip.top + 1; y < strip.bottom; y += 2)
        Line(dc, strip.left + 1, y, strip.right - 1, y, ink);
    ReleaseDC(window_, dc);
}

// --- Messages ------------------------------------------------------------------------------------------------

LRESULT VwToolBar::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, ControlHook* hook) {
    const int32_t item = GetDlgCtrlID(window);
    if (message == WM_PAINT && FindBitmapItem(item)) {
        PaintBitmapItem(window, item);
        return 0;
    }
    // The picture covers the background, so reporting it as erased avoids flicker.
    if (message == WM_ERASEBKGND && FindBitmapItem(item)) return 1;
    // A static control normally answers HTTRANSPARENT, which would send the mouse to the window
    // beneath; HTCLIENT keeps the messages at the item.
    if (message == WM_NCHITTEST && FindBitmapItem(item)) return HTCLIENT;
    return VwDialog::ControlProc(window, message, wParam, lParam, hook);
}

INT_PTR VwToolBar::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // A bitmap button's command: the palette's item hit, without reading back the radio
        // states of the buttons (the bound variables hold the choice).
        if (FindBitmapItem(LOWORD(wParam))) {
            hitItem_ = static_cast<int16_t>(LOWORD(wParam));
            ItemChanged(LOWORD(wParam));
            return TRUE;
        }
        break;
    case WM_SETCURSOR:
        if (Dialog_Host().helpMode && Dialog_Host().helpMode())
            SetCursor(LoadCursorA(nullptr, IDC_HELP));
        else
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
    case WM_MOUSEMOVE:
        // A drag begun on the palette's own surface runs through these cases: the press captures
        // window_, moves track the outline, and the release just gives up capture.
        if (Palette_DragInProgress()) TrackDrag();
        return TRUE;
    case WM_LBUTTONDOWN:
        if (port_) {
            Point mouse;
            Port_GetMouse(port_, mouse);
            SetCapture(window_);
            if (CanStartDragAt(mouse)) BeginDrag();
        }
        return TRUE;
    case WM_LBUTTONUP:
        if (GetCapture() == window_) ReleaseCapture();
        return TRUE;
    case WM_CAPTURECHANGED:
        // The drag ends here and not at WM_LBUTTONUP, so it also ends, and its outline is erased,
        // when another window takes the capture.
        if (Palette_DragInProgress()) EndDrag();
        return TRUE;
    case WM_RBUTTONDOWN: {
        VwPortDC dc(port_);
        Dialog_RightPressContextMenu(
            window_, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return TRUE;
    }
    case WM_USER:
        // Redraws the visible picture items with their frames, then the drag strip, which lies
        // outside the items.
        for (auto& [item, bitmap] : bitmapItems_)
            if (IsWindowVisible(ItemWindow(item))) RedrawItem(item);
        AfterRedrawItems();
        return TRUE;
    default:
        break;
    }
    return VwDialog::DialogProc(message, wParam, lParam);
}
