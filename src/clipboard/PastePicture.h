// A picture pasted or opened into a drawing: the structures it carries in its comments are
// inserted as chemistry, and a picture without them becomes a picture object.
#pragma once

#include <string>

#include "framework/portable/Status.h"

class SVDrawing;
class VwFileSpec;
struct VwPict;

// Takes over the picture and inserts what its comments carry (mode as the clipboard's inserts
// take it); a picture without such comments is placed itself, as a picture object whose frame is
// the picture's (twips divided by scale / 20). True when something was inserted.
bool Document_PastePicture(SVDrawing* drawing, VwPict* picture, int16_t mode, int32_t scale);

// Metafile bytes (with or without the placeable header) as a picture pasted into the drawing,
// undo suspended; unless select, nothing stays selected. Memory errors and unreadable headers are
// returned as they are; 536 when nothing could be inserted.
OSErr Document_ImportMetafilePicture(SVDrawing* drawing, const std::string& bytes, bool select, int16_t mode);

// The metafile file opened into the drawing, the structures where the file put them; -39 for a
// file of 32 bytes or less.
OSErr Document_OpenMetafile(SVDrawing* drawing, const VwFileSpec& spec);
