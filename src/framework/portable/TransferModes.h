// The transfer modes of ports and of bitmap copies, and the raster operations and line drawing
// modes (the Windows R2_ numbers) they stand for.
#pragma once

#include "framework/portable/Color.h"

#include <cstdint>

// Pen modes of Port_PenMode.
enum PenMode : int32_t {
    kPenCopy = 0,
    kPenOr = 1,
    kPenXor = 2,
    kPenBic = 3,
    kPenNotXor = 6,
    kPenNotBic = 7,
    kPenHighlight = 50,
};

// Line drawing modes, numbered as the system numbers them.
enum LineMode : int32_t {
    kLineXorPen = 7,
    kLineMaskPen = 9,
    kLineNotXorPen = 10,
    kLineMergeNotPen = 12,
    kLineCopyPen = 13,
    kLineMergePen = 15,
};

// Ternary raster operations.
constexpr uint32_t kRopPatCopy = 0xF00021;
constexpr uint32_t kRopPatAndDest = 0xA000C9;
constexpr uint32_t kRopNotPatXorDest = 0xA50065;
constexpr uint32_t kRopDestOrNotPat = 0xAF0229;
constexpr uint32_t kRopPatXorDest = 0x5A0049;
constexpr uint32_t kRopDestOrPat = 0xFA0089;
constexpr uint32_t kRopDstInvert = 0x550009;
constexpr uint32_t kRopSrcCopy = 0xCC0020;
constexpr uint32_t kRopSrcPaint = 0xEE0086;
constexpr uint32_t kRopSrcAnd = 0x8800C6;
constexpr uint32_t kRopNotSrcXorDest = 0x990066;
constexpr uint32_t kRopMergePaint = 0xBB0226;
constexpr uint32_t kRopNotSrcCopy = 0x330008;
constexpr uint32_t kRopSrcInvert = 0x660046;
constexpr uint32_t kRopSrcErase = 0x220326; // destination and not source

// Raster operation and line mode of a pen mode; the xor modes draw lines with the xor pen when
// the fore colour is white, else with the not-xor pen. False for a mode not in the table.
bool PenMode_Lookup(int32_t mode, ColorRef foreColor, uint32_t& rasterOp, int32_t& lineMode);

// Transfer modes of BitMap_CopyBits.
enum CopyMode : int32_t {
    kSrcCopy = 0,
    kSrcOr = 1,
    kSrcXor = 2,
    kSrcBic = 3,
    kNotSrcCopy = 4,
    kNotSrcOr = 5,
    kNotSrcXor = 6,
    kNotSrcBic = 7,
    kMaskAnd = 8,
    kMaskErase = 9,
};

// The raster operation of a copy mode for a plain block transfer (source copy for unknown modes).
// Mode 1 answers source paint for a white fore colour, else source and; mode 3 merge paint.
uint32_t CopyMode_RasterOp(int32_t mode, ColorRef destForeColor);
