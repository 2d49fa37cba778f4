// Scroll codes, key codes and "CURS" cursor planes.
#include "framework/portable/InputCodes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Runs tables of input through the scroll, key and cursor conversions and compares the answers
// with fixed values. A failing row adds its code or name to the message. The tests share no state,
// so a new row or test can go anywhere.
TEST(ScrollCodeToAction, NotificationCodesGiveMacParts) {
    struct Case {
        int32_t code;
        bool acts;
        int16_t part;
        ScrollAction::Position position;
    } cases[] = {
        {0, true, 20, ScrollAction::kKeep},     {1, true, 21, ScrollAction::kKeep},
        {2, true, 22, ScrollAction::kKeep},     {3, true, 23, ScrollAction::kKeep},
        {4, true, 129, ScrollAction::kToGiven}, {5, true, 129, ScrollAction::kToGiven},
        {6, true, 129, ScrollAction::kToMin},   {7, true, 129, ScrollAction::kToMax},
        {8, false, 0, ScrollAction::kKeep},     {-1, false, 0, ScrollAction::kKeep},
    };
    for (const auto& c : cases) {
        ScrollAction a;
        EXPECT_EQ(ScrollCode_ToAction(c.code, a), c.acts) << "code " << c.code;
        // For codes 8 and -1 just the false answer is checked, so a caller has no promise about
        // what the action then holds.
        if (!c.acts) continue;
        EXPECT_EQ(a.part, c.part) << "code " << c.code;
        EXPECT_EQ(a.position, c.position) << "code " << c.code;
    }
}

TEST(KeyCodes, BothDirectionsAndSidedModifiers) {
    struct Case {
        // Rows are checked in both directions, so a mac code or a virtual key may stand in one row
        // at most.
        int32_t mac, vk;
    } pairs[] = {{11, 18}, {18, 17}, {19, 16}, {26, 27}, {27, 12}, {28, 37}, {31, 40}, {127, 46}, {65, 65}};
    for (const auto& c : pairs) {
        EXPECT_EQ(Event_VirtualKeyFromKeyCode(c.mac), c.vk) << "mac " << c.mac;
        EXPECT_EQ(Event_KeyCodeFromVirtualKey(c.vk), c.mac) << "vk " << c.vk;
    }
    // These go one way: 160 and 161 both give 19, while 19 gives back 16 in the table above.
    const struct {
        int32_t vk, mac;
    } sided[] = {{160, 19}, {161, 19}, {162, 18}, {163, 18}, {164, 11}, {165, 11}};
    for (const auto& c : sided)
        EXPECT_EQ(Event_KeyCodeFromVirtualKey(c.vk), c.mac) << "vk " << c.vk;
}

TEST(CursorPlanesFromCURS, TruthTableAndHotSpot) {
    std::array<uint8_t, kCursResourceSize> curs{};
    // Row 0, first byte: pixels 0..3 = (mask, image) (1,1) (1,0) (0,0) (0,1).
    curs[0] = 0b1001'0000;  // image
    curs[32] = 0b1100'0000; // mask
    // Read as a whole, 0x01 0x05 would be 261; the expected 5 comes from the low byte alone.
    curs[64] = 0x01;        // hot spot v: high byte ignored
    curs[65] = 0x05;
    curs[66] = 0x00;
    curs[67] = 0x07;
    CursorPlanes p;
    ASSERT_TRUE(Cursor_PlanesFromCURS(curs.data(), curs.size(), 32, 32, p));
    struct Pixel {
        const char* name;
        int bit;
        int andBit, xorBit;
    } pixels[] = {{"black", 0, 0, 0}, {"white", 1, 0, 1}, {"transparent", 2, 1, 0}, {"inverted", 3, 1, 1}};
    for (const auto& px : pixels) {
        // Pixel 0 is the top bit. The AND bit is the inverted mask and the XOR bit is image ^
        // mask, so pixel 3 (mask 0, image 1) gives 1 and 1.
        EXPECT_EQ((p.andPlane[0] >> (7 - px.bit)) & 1, px.andBit) << px.name;
        EXPECT_EQ((p.xorPlane[0] >> (7 - px.bit)) & 1, px.xorBit) << px.name;
    }
    // A row of 32 pixels takes 4 bytes, so this is the start of row 20; byte 2 below holds columns
    // 16 to 23 of row 0.
    EXPECT_EQ(p.andPlane[4 * 20], 0xFF) << "beyond the 16 rows: transparent";
    EXPECT_EQ(p.andPlane[2], 0xFF) << "beyond the 16 columns: transparent";
    EXPECT_EQ(p.hotV, 5);
    EXPECT_EQ(p.hotH, 7);
    EXPECT_FALSE(Cursor_PlanesFromCURS(curs.data(), 67, 32, 32, p)) << "short resource";
}

} // namespace
