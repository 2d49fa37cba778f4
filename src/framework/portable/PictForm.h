// The PICT form of a picture, in which the older native document keeps its pictures: a version-2
// picture with the frame, a clip region, a pen size and a framed rectangle, whose metafile bits
// travel as long comments of kind 100 in chunks of at most 32761 bytes, signed "SKLV". Every
// value goes through a storage of the older native format (big-endian when its swap is set).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class SvStorage;

constexpr uint32_t kPictChunkBytes = 32761;

// The bytes PictForm_Write puts out for metafile bits of that many bytes.
uint32_t PictForm_Size(size_t bitCount);

// Writes the PICT of the bits with the frame. A failure before the comments returns at once;
// a failure among them still ends the picture with its end opcode. The first failing status.
OSErr PictForm_Write(SvStorage& storage, const std::string& bits, const Rect& frame);

struct PictFormContents {
    Rect frame;
    std::string bits;     // the metafile bits of the comments, in order
    bool foreign = false; // an opcode, comment or chunk this program does not write: no bits
};

// Reads one PICT of count bytes. A foreign PICT has its remaining bytes read and dropped and
// keeps only its frame. A read error, or a PICT that runs past its count, answers the error.
OSErr PictForm_Read(SvStorage& storage, uint32_t count, PictFormContents& out);
