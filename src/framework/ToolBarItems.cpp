// Pictures of bitmap buttons and their states.
#include "framework/ToolBarItems.h"

#include <cstdlib>

#include "framework/Dialog.h"

// The host's hook decides when it is set; the system's button colour is the fallback.
COLORREF Palette_FaceColor() {
    return Dialog_Host().faceColor ? Dialog_Host().faceColor() : GetSysColor(COLOR_BTNFACE);
}

void ItemImage::Shift(int32_t dx, int32_t dy) {
    if (colours.empty()) return;
    const COLORREF fill = colours[0];
    // A separate target array keeps source pixels from being overwritten before they are read.
    // Pixels pushed over the edge are lost, so shifting back restores a picture only if its last
    // rows and columns have the fill colour, as the margin made by PaintPicture has.
    std::vector<COLORREF> shifted(colours.size(), fill);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int32_t sx = x - dx, sy = y - dy;
            if (sx >= 0 && sx < width && sy >= 0 && sy < height) shifted[static_cast<size_t>(x + y * width)] = GetPixel(sx, sy);
        }
    colours.swap(shifted);
}

void ItemImage_DrawMarker(ItemImage& image, int32_t w, int32_t h) {
    const COLORREF face = Palette_FaceColor();
    auto set = [&](int32_t x, int32_t y, COLORREF c) {
        if (x >= 0 && y >= 0 && x < image.width && y < image.height) image.SetPixel(x, y, c);
    };
    for (int32_t y = h - 9; y <= h - 1; ++y)
        for (int32_t x = w - 5; x <= w - 1; ++x)
            set(x, y, face);
    // The widest row is h - 4 with 4 pixels. Rows h - 7 to h - 1 have 1, 2, 3, 4, 3, 2 and 1, and
    // row h - 8 has none.
    for (int32_t y = h - 8; y <= h - 1; ++y)
        for (int32_t x = w - 4; x < w - std::abs(y - (h - 4)); ++x)
            set(x, y, RGB(0, 0, 0));
}

ItemImage ItemImage_FromBitmap(HDC reference, HBITMAP bitmap, int32_t width, int32_t height) {
    ItemImage image;
    image.width = width;
    image.height = height;
    image.colours.assign(static_cast<size_t>(width) * height, 0);
    if (width <= 0 || height <= 0) return image;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> rows(image.colours.size());
    // GetDIBits returns the number of rows read; if that is not all of them, the image stays black
    // at the requested size.
    if (GetDIBits(reference, bitmap, 0, static_cast<UINT>(height), rows.data(), &info, DIB_RGB_COLORS) != height)
        return image;
    for (size_t i = 0; i < rows.size(); ++i) {
        const uint32_t c = rows[i]; // 0x00RRGGBB
        // A COLORREF keeps red in the low byte and a DIB pixel keeps blue there, so the channels
        // are taken apart and put together again.
        image.colours[i] = RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    }
    return image;
}

// Shrinking in both directions copies just the pixels that differ from the bottom-right one, so
// thin lines are not skipped. From 32 to 20 wide, x 31 lands on 17 * 31 / 32 = 16, which leaves
// the last 3 columns free. Other sizes take the nearest source pixel: from 10 to 20 wide, i 19
// reads column 9.
ItemImage ItemImage_Scale(const ItemImage& s, int32_t W, int32_t H) {
    if (s.width == W && s.height == H) return s;
    ItemImage out;
    out.width = W;
    out.height = H;
    out.colours.assign(static_cast<size_t>(W) * H, 0);
    if (s.colours.empty()) return out;
    if (W < s.width && H < s.height) {
        const COLORREF background = s.GetPixel(s.width - 1, s.height - 1);
        out.colours.assign(out.colours.size(), background);
        for (int32_t y = 0; y < s.height; ++y)
            for (int32_t x = 0; x < s.width; ++x)
                if (s.GetPixel(x, y) != background)
                    out.SetPixel(static_cast<int32_t>(double(W - 3) * x / s.width),
                                 static_cast<int32_t>(double(H - 3) * y / s.height), s.GetPixel(x, y));
        return out;
    }
    for (int32_t j = 0; j < H; ++j)
        for (int32_t i = 0; i < W; ++i)
            out.SetPixel(i, j, s.GetPixel(s.width * i / W, s.height * j / H));
    return out;
}

void BitmapItem::Press(bool down) {
    const int32_t step = down ? 1 : -1;
    image_.Shift(step, step);
    downCount_ += step;
}

void BitmapItem::ApplyChecker(bool on) {
    const COLORREF face = Palette_FaceColor();
    ItemImage& im = image_;
    std::vector<std::pair<int32_t, int32_t>> change;
    for (int32_t y = 0; y < im.height; ++y)
        for (int32_t x = 0; x < im.width; ++x) {
            // Only pixels with x + y odd change, and their four neighbours have an even sum, so
            // the checker does not alter its own neighbour counts. Press moves the picture by one
            // in both directions, which keeps the parity.
            if (((x + y) & 1) == 0) continue;
            const COLORREF c = im.GetPixel(x, y);
            if (c != (on ? face : kPaletteHighlight)) continue;
            int32_t faces = 0;
            if (x > 0) faces += im.GetPixel(x - 1, y) == face;
            if (y > 0) faces += im.GetPixel(x, y - 1) == face;
            if (x + 1 < im.width) faces += im.GetPixel(x + 1, y) == face;
            if (y + 1 < im.height) faces += im.GetPixel(x, y + 1) == face;
            if (faces >= 2) change.emplace_back(x, y);
        }
    for (auto [x, y] : change)
        im.SetPixel(x, y, on ? kPaletteHighlight : face);
}

void BitmapItem::SetOn(bool on) {
    if ((on_ != 0) == on) return;
    ApplyChecker(on);
    on_ = on ? 1 : 0;
}

void BitmapItem::SetHover(bool hover) {
    if ((hover_ != 0) == hover) return;
    // Hovering takes the checker off a latched item and leaving puts it back.
    if (on_) ApplyChecker(!hover);
    hover_ = hover ? 1 : 0;
}

void BitmapItem::SetEnabled(bool enabled) {
    if ((enabled_ != 0) == enabled || image_.colours.empty()) return;
    enabled_ = enabled ? 1 : 0;
    if (enabled) {
        if (saved_) image_ = *saved_;
        saved_.reset();
        return;
    }
    // Greying loses the colours, so the copy kept here is what enabling brings back.
    saved_ = std::make_unique<ItemImage>(image_);
    const COLORREF face = Palette_FaceColor();
    for (int32_t x = 0; x < image_.width; ++x)
        for (int32_t y = 0; y < image_.height; ++y) {
            const COLORREF c = image_.GetPixel(x, y);
            if (c != face) {
                image_.SetPixel(x, y, kPaletteShadow);
            } else if ((x > 0 && image_.GetPixel(x - 1, y) == kPaletteShadow) ||
                       (y > 0 && image_.GetPixel(x, y - 1) == kPaletteShadow)) {
                image_.SetPixel(x, y, kPaletteHighlight);
            }
        }
}

// Meant for a picture in its plain state, as ResetState leaves it: the pixels are shifted and
// checkered again along with the flags.
void BitmapItem::RestoreState(int32_t downCount, bool on, bool hover) {
    while (downCount_ < downCount)
        Press(true);
    while (downCount_ > downCount)
        Press(false);
    SetHover(hover);
    SetOn(on);
}

void BitmapItem::ResetState() {
    while (downCount_ > 0)
        Press(false);
    SetHover(false);
    SetOn(false);
}
