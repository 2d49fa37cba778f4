// Raster pictures of a selection: the selected objects drawn into an offscreen bitmap at a view
// scale, optionally four times finer and reduced with halftoning, read back as 8-bit pixels with
// a compact palette; and the PNG file of a selection rendered so.
#pragma once

#include <array>
#include <vector>

#include "clipboard/portable/ExportBitmap.h"
#include "framework/portable/Color.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class SVDrawing;
class SvSelection;

// The selection's device rectangle at the drawing's view scale, widened by the line width so
// that strokes on its edge are whole, and at least one pixel each way.
Rect Export_PictureBounds(SvSelection& selection, SVDrawing& drawing);

// A colour table read from a bitmap (16 bits a channel) as a picture palette (8 bits a channel).
std::array<ExportRGB, 256> Export_Palette(const std::vector<RGBColor>& colours);

// Draws the selection at the scale (a quarter of it with supersampling) into the bitmap; the
// drawing's view scale is as before afterwards. Its transparent index is the ground's colour (-1
// when the objects cover it all). The status of a failed read, with no pixels.
OSErr Export_RenderBitmap(SvSelection& selection, ExportBitmap& bitmap, double scale, bool supersample);

// The selection rendered at the scale, written as a PNG to the export's current output stream,
// the ground transparent; -50 when the library or a write fails.
OSErr Export_WritePNG(SvSelection& selection, double scale);
