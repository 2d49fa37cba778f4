// Encapsulated PostScript of a selection: the structuring comments (title, date, procedure set,
// fonts, bounding box), the objects drawn into a PostScript stream sink, and either the text
// alone or the binary form with its header.
#pragma once

#include <cstdint>
#include <string>

#include "framework/portable/FileType.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class PostScriptStreamSink;
class SvSelection;
class VwStream;

// "%%BoundingBox: " with the bounds (document units) in points: left and top rounded down, right
// and bottom up; `rounded` becomes those points times 20.
std::string EPS_BoundingBoxLine(const DRect& bounds, DRect& rounded);
// Registers a font of the picture with the sink unless one of that id and style (face & 3) is
// there, and names it after a blank on the comment line.
void EPS_AddFont(PostScriptStreamSink& sink, std::string& line, int16_t font, uint8_t face);
// The 32-byte header of the binary form: the PostScript text at 32, the preview after it.
std::string EPS_BinaryHeader(uint32_t textLength, uint32_t previewLength);

// The EPS branch of the export by type code (EPSF, EPSI, EPSP, EPST): the selection drawn at
// view scale 1 into the output stream; the text alone for EPSI and EPST, the binary form for EPSF
// and EPSP. The drawing's scale and the TIFF resolution are as before afterwards.
OSErr Export_WriteEPS(TypeCode code, SvSelection& selection, double resolution, VwStream& out);
