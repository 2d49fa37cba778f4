/*
 * Translates scroll and key codes through small constant tables searched from the top, and lays a
 * 16 x 16 cursor image into the planes of a system cursor. Nothing is kept between calls. One key
 * table serves both directions, and a second one adds the left and right modifiers when going from
 * virtual key to key code.
 */
#include "framework/portable/InputCodes.h"

namespace {

struct ScrollRow {
    int32_t code;
    int16_t part;
    ScrollAction::Position position;
};

const ScrollRow kScrollCodes[] = {
    {0, kPartLineUp, ScrollAction::kKeep},   {1, kPartLineDown, ScrollAction::kKeep},
    {2, kPartPageUp, ScrollAction::kKeep},   {3, kPartPageDown, ScrollAction::kKeep},
    {4, kPartThumb, ScrollAction::kToGiven}, {5, kPartThumb, ScrollAction::kToGiven},
    {6, kPartThumb, ScrollAction::kToMin},   {7, kPartThumb, ScrollAction::kToMax},
};

struct KeyRow {
    int32_t macCode;
    int32_t virtualKey;
};

// Each number occurs once in its column, so the table can be read either way without ambiguity.
const KeyRow kKeys[] = {
    {8, 8},   {9, 9},   {11, 18}, {13, 13}, {18, 17}, {19, 16}, {21, 33}, {22, 34}, {23, 35},
    {24, 36}, {25, 45}, {26, 27}, {27, 12}, {28, 37}, {29, 39}, {30, 38}, {31, 40}, {127, 46},
};

// Left and right forms of the modifier keys.
const KeyRow kSidedModifiers[] = {{11, 164}, {11, 165}, {18, 162}, {18, 163}, {19, 160}, {19, 161}};

} // namespace

// Leaves action untouched when it answers false.
bool ScrollCode_ToAction(int32_t scrollCode, ScrollAction& action) {
    for (const auto& row : kScrollCodes) {
        if (row.code != scrollCode) continue;
        action.part = row.part;
        action.position = row.position;
        return true;
    }
    return false;
}

int32_t Event_VirtualKeyFromKeyCode(int32_t macKeyCode) {
    for (const auto& row : kKeys)
        if (row.macCode == macKeyCode) return row.virtualKey;
    return macKeyCode;
}

// Sided modifiers lose their side: 164 gives 11, which Event_VirtualKeyFromKeyCode turns into 18.
int32_t Event_KeyCodeFromVirtualKey(int32_t virtualKey) {
    for (const auto& row : kKeys)
        if (row.virtualKey == virtualKey) return row.macCode;
    for (const auto& row : kSidedModifiers)
        if (row.virtualKey == virtualKey) return row.macCode;
    return virtualKey;
}

bool Cursor_PlanesFromCURS(const uint8_t* resource, size_t size, int32_t width, int32_t height,
                           CursorPlanes& out) {
    // All checks come before out is changed; the size test also covers the hot-spot bytes at 65
    // and 67.
    if (!resource || size < kCursResourceSize || width < 16 || height < 16 || width % 8 != 0) return false;
    const int32_t stride = width / 8;
    out.width = width;
    out.height = height;
    // AND 1 with XOR 0 leaves the screen as it is, so whatever the image does not cover stays
    // transparent.
    out.andPlane.assign(static_cast<size_t>(stride * height), 0xFF);
    out.xorPlane.assign(static_cast<size_t>(stride * height), 0x00);
    const uint8_t* image = resource;
    const uint8_t* mask = resource + 32;
    for (int32_t r = 0; r < 16; ++r) {
        for (int32_t b = 0; b < 2; ++b) {
            // The image goes into the top left corner, so the hot spot needs no offset. At width
            // 32 the stride is 4 and the second row starts at byte 4.
            const size_t at = static_cast<size_t>(r * stride + b);
            const uint8_t m = mask[r * 2 + b], i = image[r * 2 + b];
            out.andPlane[at] = static_cast<uint8_t>(~m);
            out.xorPlane[at] = static_cast<uint8_t>(i ^ m);
        }
    }
    // Each hot-spot coordinate is the low byte of its big-endian value.
    out.hotV = resource[65];
    out.hotH = resource[67];
    return true;
}
