/*
 * Gives text tests a fixed world by swapping the hooks through which the text object reaches
 * layout, measuring and undo records. Scope resets the shared Layout and installs LayoutPass,
 * which copies that geometry into the text it is given. MeasuringScope installs Text_GeometryPass
 * with a fixed measurer instead, and puts LayoutPass back when it ends, so it belongs inside a
 * Scope.
 */
#include "text/tests/TextStandIns.h"

#include "document/SVDrawing.h"
#include "framework/portable/BitMapRecord.h"

namespace textstandin {

Layout& TheLayout() {
    static Layout layout;
    return layout;
}

void LayoutPass(SVText* text, VwPort*, bool) {
    Layout& layout = TheLayout();
    ++layout.passes;
    const DPoint& at = text->Position();
    text->FrameBox() = DRect{at.y + layout.frame.top, at.x + layout.frame.left, at.y + layout.frame.bottom,
                             at.x + layout.frame.right};
    text->CharBoxes() = layout.boxes;
    const Rect pixels = text->View()->DocRectToPixels(text->FrameBox());
    VwBitMap bitmap;
    BitMap_SetBounds(bitmap, Rect{0, 0, pixels.bottom - pixels.top, pixels.right - pixels.left});
    const int32_t size = BitMap_ComputeRowBytes(bitmap);
    text->HitMask().assign(static_cast<size_t>(size), 0);
    text->HitMaskRows() = pixels.bottom - pixels.top;
    // The leftmost pixel is the top bit of its byte: ink at h 40 sets 0x80 in byte 5 of its row.
    for (const Point& p : layout.ink)
        text->HitMask()[static_cast<size_t>(p.v * bitmap.rowBytes + p.h / 8)] |= static_cast<uint8_t>(0x80 >> (p.h % 8));
}

bool FixedMeasurer::GlyphExtents(const TextFontKey& key, const char* text, int32_t length, double& top,
                                 double& bottom) {
    top = 0.7 * key.size;
    bottom = 0.0;
    for (int32_t i = 0; i < length; ++i)
        if (text[i] == 'p' || text[i] == 'g' || text[i] == 'y') bottom = -0.2 * key.size;
    return true;
}

MeasuringScope::MeasuringScope() {
    // Widths cached under another measurer must not be used here, nor these outlive the scope.
    Text_WidthCache().clear();
    Text_Measurer() = &measurer;
    Text_LayoutPass() = Text_GeometryPass;
}

MeasuringScope::~MeasuringScope() {
    Text_Measurer() = nullptr;
    Text_WidthCache().clear();
    Text_LayoutPass() = LayoutPass;
}

Scope::Scope() {
    TheLayout() = Layout{};
    Text_LayoutPass() = LayoutPass;
    Text_WidthRecord() = WidthRecord;
    Text_LineHeightRecord() = LineHeightRecord;
}

Scope::~Scope() {
    Text_LayoutPass() = nullptr;
    Text_WidthRecord() = nullptr;
    Text_LineHeightRecord() = nullptr;
}

} // namespace textstandin
