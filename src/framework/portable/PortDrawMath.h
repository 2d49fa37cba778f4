// Arithmetic of the port drawing primitives that needs no device: points on arcs, the strips a
// scroll exposes, and the row layout of 8 x 8 pattern bitmaps.
#pragma once

#include "framework/portable/Geometry.h"

#include <cstdint>

// Point of an angle on the oval of a rectangle: degrees, 0 at twelve o'clock, clockwise.
Point Port_ArcPoint(int16_t angle, const Rect& r);
// An angle brought into 0..359.
int32_t Port_NormalizeAngle(int32_t angle);

// The strips of the port rectangle a scroll by (dh, dv) exposes: a horizontal band of height |dv|
// (bottom for dv < 0, top for dv > 0) and a vertical band of width |dh| (right for dh < 0, left
// for dh > 0). Answers how many strips were written (0 to 2), vertical scroll first.
int32_t Port_ScrollStrips(const Rect& portRect, int32_t dh, int32_t dv, Rect strips[2]);

// Pattern bitmap rows (16 bytes: 8 rows of 2 bytes) from the 8 pattern bytes: each byte
// complemented into the first byte of its row, the second byte 0.
void Pattern_RowsFromBytes(const uint8_t bytes[8], uint8_t rows[16]);
// The first byte of each row, as stored.
void Pattern_BytesFromRows(const uint8_t* rows, int32_t rowBytes, uint8_t bytes[8]);

// The three standard patterns.
extern const uint8_t kPatternGray[8];      // AA 55 ...
extern const uint8_t kPatternLightGray[8]; // 88 22 ...
extern const uint8_t kPatternDarkGray[8];  // 77 DD ...
