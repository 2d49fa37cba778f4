// Tables of the mouse and keyboard layer that need no device: scroll-bar notification codes to
// part codes, Mac key codes to virtual keys and back, and "CURS" cursor resources to the AND and
// XOR planes of a system cursor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Part codes handed to a scroll bar's action.
enum ControlPart : int16_t {
    kPartLineUp = 20,
    kPartLineDown = 21,
    kPartPageUp = 22,
    kPartPageDown = 23,
    kPartThumb = 129,
};

// What a scroll notification asks: the part code, and where the position goes.
struct ScrollAction {
    enum Position { kKeep, kToMin, kToMax, kToGiven };
    int16_t part = 0;
    Position position = kKeep;
};

// The action of a scroll code (SB_LINEUP 0 ... SB_THUMBTRACK 5, SB_TOP 6, SB_BOTTOM 7); false for
// SB_ENDSCROLL (8) and any other code, which reach no action.
bool ScrollCode_ToAction(int32_t scrollCode, ScrollAction& action);

// Mac key codes and virtual keys; codes not in the table map to themselves.
int32_t Event_VirtualKeyFromKeyCode(int32_t macKeyCode);
int32_t Event_KeyCodeFromVirtualKey(int32_t virtualKey);

// A "CURS" resource: 32 bytes of image, 32 of mask (16 rows of 2 bytes), the hot spot as two
// big-endian 16-bit values, vertical then horizontal.
constexpr size_t kCursResourceSize = 68;

struct CursorPlanes {
    int32_t width = 0, height = 0; // of the system cursor
    int32_t hotH = 0, hotV = 0;
    std::vector<uint8_t> andPlane; // one bit a pixel, rows of width / 8 bytes
    std::vector<uint8_t> xorPlane;
};

// Planes of a system cursor of the given size (at least 16 x 16, width a multiple of 8) from a
// "CURS" resource: mask 1 image 1 black, mask 1 image 0 white, mask 0 image 0 transparent, mask 0
// image 1 inverted; the rest of the cursor transparent. False when the resource is too short or
// the size too small.
bool Cursor_PlanesFromCURS(const uint8_t* resource, size_t size, int32_t width, int32_t height,
                           CursorPlanes& out);
