// Raster pictures of a selection: the selected objects drawn into an offscreen bitmap at a view
// scale, read back in the colours drawn as 8-bit pixels with a palette of them; and the PNG file
// of a selection rendered so.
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

// The view scale of a bitmap export at a resolution in pixels per inch: 1440 / resolution, the
// resolution kept within 72 to 1440 (0 takes the bitmap resolution preference).
double Export_BitmapScale(double resolution);

// How a picture's pixels are drawn: as the screen draws them (the smooth drawing switch),
// smoothly (anti-aliased lines, shapes and text, whose edges take grey levels or tints of the
// drawing's colours) or crisp, by GDI alone in the drawing's own colours.
enum class ExportDrawing { AsScreen, Smooth, Crisp };

// Draws the selection at the scale into the bitmap; the drawing's view scale is as before
// afterwards. Its resolution is the scale's, its transparent index the ground's colour (-1 when
// the objects cover it all). A smooth picture of more than 256 colours keeps the ground, the
// inks and blends between them (ExportBitmap_FromSmoothColours). The status of a failed read,
// with no pixels.
OSErr Export_RenderBitmap(SvSelection& selection, ExportBitmap& bitmap, double scale,
                          ExportDrawing drawing = ExportDrawing::AsScreen);

// The selection rendered smoothly at the scale, written as a PNG to the export's current output
// stream, the ground transparent; -50 when the library or a write fails.
OSErr Export_WritePNG(SvSelection& selection, VwStream& stream, double scale);
