// The older native binary document (the version-3.5 layout, big-endian): the template grid, the
// objects of the drawing in lists that refer to one another by index, the fonts, the page setup,
// the pictures, the colour table and the drawing's settings.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Status.h"

class SVDrawing;
class SvStorage;
class VwStream;

constexpr int16_t kOldFormatVersion = 22113;      // with the query records
constexpr int16_t kOldFormatPlainVersion = 22105; // a drawing without query properties

// Writes the drawing (every drawing of a template document, unless the drawing is a table's cell)
// to the stream: in the later version, with its atom and bond query records, when an atom or a
// bond carries query values, else in the plain version. Query values asked to be written in an
// earlier version: 536, and nothing written. The output storage writes big-endian meanwhile and has its earlier stream and
// byte order back afterwards. -50 without a stream or drawing; else the first failing write's
// status.
OSErr OldFormat_WriteDocument(SVDrawing* drawing, VwStream* stream, int16_t version);

// The graphic type written for a graphic type code: the older codes of the styled shapes, -1 for
// a shape the older format has not (versions before the interchange colour table only).
int32_t OldFormat_MapGraphicType(int32_t typeCode, int32_t version);

// The pairs (colour before, index of the first object of the next colour) where the colour
// changes along a list, ended by (last colour, -1); nothing for an empty list.
std::vector<int16_t> OldFormat_ColorRuns(const std::vector<int16_t>& colors, const std::vector<int16_t>& indexes);
