// The pixel image of a palette's bitmap button and the record that keeps its states: pressed
// (the picture shifted one pixel right and down), latched on (a checker of highlight pixels),
// hovered and disabled (an engraved grey copy).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

struct ItemImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<COLORREF> colours; // row by row

    COLORREF GetPixel(int32_t x, int32_t y) const { return colours[static_cast<size_t>(x + y * width)]; }
    void SetPixel(int32_t x, int32_t y, COLORREF c) { colours[static_cast<size_t>(x + y * width)] = c; }
    // Every pixel takes the colour at (x - dx, y - dy); those from outside take the old top-left colour.
    void Shift(int32_t dx, int32_t dy);
};

// The shared dialog colours as Windows colours.
COLORREF Palette_FaceColor();
constexpr COLORREF kPaletteHighlight = RGB(255, 255, 255);
constexpr COLORREF kPaletteShadow = RGB(144, 144, 144);

// The small black triangle pointing right in the bottom-right corner of an item of w x h.
void ItemImage_DrawMarker(ItemImage& image, int32_t w, int32_t h);
// The pixels of a bitmap of width x height that is selected into no DC, read in one call (a read
// pixel by pixel is a system call each); reference is a DC of the bitmap's kind (the screen's).
ItemImage ItemImage_FromBitmap(HDC reference, HBITMAP bitmap, int32_t width, int32_t height);
// The chosen picture scaled into an owner's picture of its own size.
ItemImage ItemImage_Scale(const ItemImage& source, int32_t width, int32_t height);

class BitmapItem {
public:
    explicit BitmapItem(ItemImage image) : image_(std::move(image)) {}

    void Press(bool down);
    void SetOn(bool on);
    void SetHover(bool hover);
    void ApplyChecker(bool on);
    void SetEnabled(bool enabled);
    void SetImage(const ItemImage& image) { image_ = image; }
    void ResetState();
    void RestoreState(int32_t downCount, bool on, bool hover);

    const ItemImage& Image() const { return image_; }
    ItemImage& Image() { return image_; }
    int32_t DownCount() const { return downCount_; }
    bool On() const { return on_ != 0; }
    bool Hover() const { return hover_ != 0; }
    bool Enabled() const { return enabled_ != 0; }
    // The latched look without redrawing: on, hovered, one step down when it was pressed.
    void SetChosenState() {
        enabled_ = 1;
        on_ = 1;
        hover_ = 1;
        downCount_ = downCount_ != 0 ? 1 : 0;
    }

private:
    uint8_t enabled_ = 1;
    int32_t downCount_ = 0;
    uint8_t on_ = 0;
    uint8_t hover_ = 0;
    ItemImage image_;
    std::unique_ptr<ItemImage> saved_;
};
