// The records of a Windows metafile read from its bits, without the system: the picture comments
// (pass-through escapes) that the program hides in its pictures are found by walking them. Bits
// from outside the program are taken as they come; a record that runs past the end or has no
// length ends the walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

constexpr uint16_t kMetaEscape = 0x0626;
constexpr uint16_t kEscapePassThrough = 15;
constexpr size_t kMetaHeaderBytes = 18;

// Calls comment (count, bytes) for every pass-through escape with a positive byte count, in
// order. 0 for a complete metafile; -50 when the bits are not a metafile or end inside a record
// (the comments before that point have been reported).
OSErr Metafile_ForEachComment(const uint8_t* bits, size_t size,
                              const std::function<void(int32_t count, const uint8_t* bytes)>& comment);

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderBytes = 22;

// The standard placeable header in front of metafile bits: 1 when the bits open with one whose
// checksum holds (frame and units per inch set from it), 0 when they do not open with the key,
// -50 when the key is there and the header is short or its checksum fails.
int Placeable_ReadHeader(const uint8_t* bits, size_t size, Rect& frame, int32_t& unitsPerInch);
