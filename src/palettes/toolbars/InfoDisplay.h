// What the program shows on its current info palette (the one made last): the pointer and the
// movement, the selection's position and size, an angle, a distance and a percentage. Nothing
// changes while the palette is hidden. Kept apart from the palette's class, so that the callers
// need no dialog headers.
#pragma once

#include <cstdint>
#include <string>

#include "framework/portable/Geometry.h"

// A line from first to second, in document coordinates.
struct InfoLine {
    DPoint first;
    DPoint second;
};

// What Info_Show fills besides the selection: the pointer, the movement, the angle, the
// distance and the percentage of the reference line's length to the line's.
namespace InfoShow {
constexpr int32_t Pointer = 1;
constexpr int32_t Movement = 2;
constexpr int32_t Angle = 4;
constexpr int32_t Distance = 8;
constexpr int32_t Percentage = 16;
} // namespace InfoShow

// The texts of items 1 to 11 (index 0 is item 1).
const std::string& Info_Text(int32_t item);
// The reference point of the selection fields: row = point / 3 (top, middle, bottom), column =
// point % 3 (left, centre, right).
int32_t& Info_ReferencePoint();

void Info_Clear(bool refresh);
void Info_ShowSelectionBounds(const DRect& bounds);
void Info_Show(const InfoLine& line, const InfoLine& reference, const DRect& bounds, int32_t flags, bool force);
void InfoBar_ShowGeometry(const DPoint& from, const DPoint& to);
void Info_ShowScale(double factor);
void Info_ShowAngle(double radians);
void Info_ShowSize(int32_t height, int32_t width);
void Info_Refresh();
