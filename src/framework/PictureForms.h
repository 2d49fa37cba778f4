// The forms in which a picture leaves and enters the program through the clipboard: the
// metafile-picture block and the enhanced metafile.
#pragma once

#include <windows.h>

#include <string>

#include "framework/Picture.h"

// A movable global block holding the clipboard's metafile-picture record (anisotropic, extents in
// hundredths of a millimetre, a copy of the metafile); none on failure.
HGLOBAL Picture_ToMetaFilePict(const VwPict* picture);
// The picture as an enhanced metafile of its size; none on failure.
HENHMETAFILE Picture_ToEnhMetaFile(const VwPict* picture);
// A new picture with a copy of the block's metafile and its frame in pixels; none on failure.
VwPict* Clipboard_GetPicture(VwPort* port, HGLOBAL block);
// The frame size in pixels of a metafile-picture record's map mode and extents; false for a map
// mode that has none.
bool Picture_FrameOfExtents(int32_t mapMode, int32_t x, int32_t y, int32_t& width, int32_t& height);
// The metafile's bits, after the standard 22-byte placeable header (frame as bounding box, the
// units per inch, checksum) when asked for it; -50 without metafile bits.
OSErr Picture_GetPlaceableBits(const VwPict* picture, int32_t unitsPerInch, std::string& out, bool header);
// Metafile bits with or without the placeable header: with a sound header the frame and units
// come from it; without the key the bits are taken whole with the frame {d, d, 5d, 5d} and units
// d, the screen's pixels per inch. -50 for a key whose header fails its checksum (nothing made).
OSErr Picture_SetPlaceableBits(VwPict* picture, const std::string& bytes, int32_t& unitsPerInch);
