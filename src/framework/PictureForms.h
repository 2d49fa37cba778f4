// The forms in which a picture leaves and enters the program through the clipboard: the
// metafile-picture block and the enhanced metafile.
#pragma once

#include <windows.h>

#include <string>

#include "framework/FileSpec.h"
#include "framework/Picture.h"

// A movable global block holding the clipboard's metafile-picture record (anisotropic, extents in
// hundredths of a millimetre, a copy of the metafile); none on failure.
HGLOBAL Picture_ToMetaFilePict(const VwPict* picture);
// The picture as an enhanced metafile of its size; none on failure.
HENHMETAFILE Picture_ToEnhMetaFile(const VwPict* picture);
// A new picture with a copy of the block's metafile and its frame in pixels; none on failure.
VwPict* Clipboard_GetPicture(VwPort* port, HGLOBAL block);
// A new picture whose metafile draws the device-independent bitmap (a BITMAPINFOHEADER, its
// colour table or masks, then its rows; uncompressed or bit fields) over a frame of its pixels;
// none for bytes that do not hold one.
VwPict* Picture_FromDIB(const void* bytes, size_t size);
// The same for a device-dependent bitmap, taken through its 32-bit rows; none on failure.
VwPict* Picture_FromBitmap(HBITMAP bitmap);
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

// The program's picture file at the open file's position: the frame as four signed 16-bit values
// (top, left, bottom, right), the metafile's byte count n and its n bytes, least significant
// byte first. Writing answers the first failing status. Reading answers a new picture, or none
// when a read fails, n runs past the end of the file, or no metafile can be made of the bytes.
OSErr Picture_WriteFile(VwFileSpec& file, const VwPict* picture);
VwPict* Picture_ReadFile(VwFileSpec& file);

// The PICT form, in which the older native document keeps its pictures, written to and read from
// that format's storage (NativeStorage). The bytes Picture_WritePICT writes for the picture.
uint32_t Picture_GetPICTSize(const VwPict* picture);
// Writes the picture's metafile bits wrapped in a PICT with its frame; the first failing status.
OSErr Picture_WritePICT(const VwPict* picture);
// Reads a PICT of count bytes into a new picture: its metafile with its frame, or, for a PICT
// this program did not write, an empty picture with its frame (recorded and closed on the port).
// A read error gives none and the error.
OSErr Picture_ReadPICT(VwPort* port, VwPict*& out, uint32_t count);
