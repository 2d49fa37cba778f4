// The pointer shapes in the program's resources: every cursor the tools and the pointer tracking
// ask for is there and converts with its hot spot and its clear, black and white pixels; the help
// pointer loads by name.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "framework/Cursor.h"
#include "palettes/selection/ToolCursors.h"
#include "app/ToolState.h"

namespace {

// The list is the two single ids followed by the ranges, both ends included: {128, 130} gives 128,
// 129 and 130, and the whole list has 47 ids. An id added here must have its resource, since the
// first test asks for it.
std::vector<int16_t> ResourceCursorIds() {
    std::vector<int16_t> ids{2, 211};
    const int16_t ranges[][2] = {{128, 130}, {132, 136}, {200, 203}, {205, 206}, {208, 209},
                                 {259, 266}, {273, 278}, {300, 307}, {311, 317}};
    for (const auto& range : ranges)
        for (int16_t id = range[0]; id <= range[1]; ++id)
            ids.push_back(id);
    return ids;
}

// Looks in the running program's own module for a resource of type "CURS". An entry of any length
// other than 68 bytes counts as missing, and the size is asked for only once the entry is found.
bool HasCursorResource(int16_t id) {
    HRSRC found = FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), "CURS");
    return found && SizeofResource(GetModuleHandleA(nullptr), found) == 68;
}

// The AND and XOR bits of a monochrome cursor at a pixel: clear is (1, 0), black (0, 0), white (0, 1).
struct CursorPixel {
    bool andBit;
    bool xorBit;
};

struct CursorImage {
    POINT hotSpot{};
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits; // the mask bitmap: AND rows above XOR rows, top down
    CursorPixel At(int x, int y) const {
        // Rows of a device bitmap are padded to whole 16-bit words, so a width of 16 takes 2 bytes
        // a row and 17 to 32 take 4.
        const int stride = ((width + 15) / 16) * 2;
        // The leftmost pixel is the highest bit of its byte: x = 10 is bit 5 of the row's byte 1.
        // Nothing checks the range, so x and y must lie inside the image.
        auto bit = [&](int row) { return (bits[static_cast<size_t>(row * stride + x / 8)] >> (7 - x % 8)) & 1; };
        return {bit(y) != 0, bit(y + height) != 0};
    }
};

bool ReadCursor(HCURSOR cursor, CursorImage& out) {
    ICONINFO info{};
    if (!cursor || !GetIconInfo(cursor, &info)) return false;
    BITMAP mask{};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    out.hotSpot = {static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
    out.width = mask.bmWidth;
    // Without a colour bitmap the mask holds the AND and XOR halves stacked, so 64 mask rows mean
    // a cursor 32 high.
    out.height = info.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
    out.bits.resize(static_cast<size_t>(mask.bmWidthBytes * mask.bmHeight));
    GetBitmapBits(info.hbmMask, static_cast<LONG>(out.bits.size()), out.bits.data());
    // GetIconInfo hands out new bitmaps that the caller has to delete, or each call would leak GDI
    // objects.
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    // out is filled in before this check, but false is still returned for an icon or for a colour
    // cursor, whose mask has no XOR half for At to read.
    return !info.fIcon && !info.hbmColor;
}

} // namespace

TEST(ToolCursors, EveryCursorOfTheResourcesConverts) {
    for (int16_t id : ResourceCursorIds()) {
        EXPECT_TRUE(HasCursorResource(id)) << "cursor " << id;
        EXPECT_NE(Cursor_Set(id), nullptr) << "cursor " << id;
    }
    for (int16_t id : {kCursorCross, kCursorOpenHand, kCursorOpenHandPlus, kCursorLassoPlus, kCursorMarquee,
                       kCursorMarqueePlus, kCursorRotate, kCursorResize, kCursorFourWay, kCursorLasso,
                       kCursorEraser, kCursorItalicBeam, kCursorTextBeam, kCursorWidth, kCursorPointingHand})
        EXPECT_TRUE(HasCursorResource(id)) << "pointer tracking's cursor " << id;
    EXPECT_FALSE(HasCursorResource(279)) << "there is no target cursor for the chair";
    Cursor_Set(kCursorArrow);
}

TEST(ToolCursors, ConvertedCursorsKeepTheirHotSpotsAndPixels) {
    struct Case {
        int16_t id;
        POINT hotSpot;
        POINT black, white, clear;
    };
    // The cross's centre is its hot spot; the lasso's is the end of its rope, at the bottom left.
    const Case cases[] = {
        {kCursorCross, {7, 7}, {7, 7}, {6, 0}, {0, 0}},
        {kCursorLasso, {2, 15}, {2, 15}, {1, 15}, {15, 15}},
    };
    for (const Case& c : cases) {
        CursorImage image;
        // ASSERT leaves the test here on failure; At would otherwise index into empty bits.
        ASSERT_TRUE(ReadCursor(Cursor_Set(c.id), image)) << c.id;
        EXPECT_EQ(image.hotSpot.x, c.hotSpot.x) << c.id;
        EXPECT_EQ(image.hotSpot.y, c.hotSpot.y) << c.id;
        const CursorPixel black = image.At(c.black.x, c.black.y), white = image.At(c.white.x, c.white.y),
                          clear = image.At(c.clear.x, c.clear.y);
        EXPECT_TRUE(!black.andBit && !black.xorBit) << c.id;
        EXPECT_TRUE(!white.andBit && white.xorBit) << c.id;
        EXPECT_TRUE(clear.andBit && !clear.xorBit) << c.id;
        EXPECT_TRUE(image.At(image.width - 1, image.height - 1).andBit) << "beyond the 16 pixels is clear";
    }
    Cursor_Set(kCursorArrow);
}

TEST(ToolCursors, EveryToolOfTheMainPaletteShowsACursorOfTheResources) {
    for (int32_t row = 0; row < MainToolBarToolCount; ++row) {
        const MainToolRow& tool = MainToolBarTools[row];
        ToolState().type = tool.type;
        ToolState().subtype = tool.subtype;
        // The tool is set straight in the shared state, without a palette click, so this call is
        // what brings the two cursor ids in step with it.
        Tools_UpdateCursors();
        EXPECT_TRUE(HasCursorResource(ToolState().cursorId)) << "item " << tool.item << " cursor " << ToolState().cursorId;
        // The ring tool's target cursor is used only up to eight atoms.
        const bool targetUsed = ToolState().targetCursorId != 0 &&
                                (tool.type != TypeToolRing || ToolState().ringSize <= 8);
        EXPECT_TRUE(!targetUsed || HasCursorResource(ToolState().targetCursorId))
            << "item " << tool.item << " target cursor " << ToolState().targetCursorId;
    }
    // ToolState is shared with the program's other tests, so the last row's tool must not stay
    // behind.
    ToolState_Reset();
}

TEST(ToolCursors, TheHelpPointerLoadsByNameWithItsTipAsHotSpot) {
    CursorImage image;
    ASSERT_TRUE(ReadCursor(LoadCursorA(GetModuleHandleA(nullptr), "HelpCursor"), image));
    EXPECT_EQ(image.hotSpot.x, 0);
    EXPECT_EQ(image.hotSpot.y, 0);
    const CursorPixel tip = image.At(0, 0), inside = image.At(1, 3), clear = image.At(15, 0);
    EXPECT_TRUE(!tip.andBit && !tip.xorBit) << "the tip is black";
    EXPECT_TRUE(!inside.andBit && inside.xorBit) << "the arrow is white inside";
    EXPECT_TRUE(clear.andBit && !clear.xorBit);
    EXPECT_TRUE(image.At(31, 31).andBit);
}
