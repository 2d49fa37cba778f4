#include "framework/portable/TransferModes.h"

namespace {

struct PenModeRow {
    int32_t mode;
    uint32_t rasterOp;
    int32_t lineMode; // 0: xor pen on white, else not-xor pen
};

const PenModeRow kPenModes[] = {
    {kPenCopy, kRopPatCopy, kLineCopyPen},     {kPenOr, kRopPatAndDest, kLineMaskPen},
    {kPenXor, kRopNotPatXorDest, 0},           {kPenBic, kRopDestOrNotPat, kLineMergeNotPen},
    {kPenNotXor, kRopPatXorDest, kLineXorPen}, {kPenNotBic, kRopDestOrPat, kLineMergePen},
    {kPenHighlight, kRopNotPatXorDest, 0},
};

struct CopyModeRow {
    int32_t mode;
    uint32_t rasterOp;
};

const CopyModeRow kCopyModes[] = {
    {kSrcCopy, kRopSrcCopy},       {kSrcXor, kRopNotSrcXorDest}, {kSrcBic, kRopMergePaint},
    {kNotSrcCopy, kRopNotSrcCopy}, {kNotSrcOr, kRopMergePaint},  {kNotSrcXor, kRopSrcInvert},
    {kNotSrcBic, kRopSrcPaint},    {kMaskAnd, kRopSrcAnd},       {kMaskErase, kRopSrcErase},
};

} // namespace

bool PenMode_Lookup(int32_t mode, ColorRef foreColor, uint32_t& rasterOp, int32_t& lineMode) {
    for (const auto& row : kPenModes) {
        if (row.mode != mode) continue;
        rasterOp = row.rasterOp;
        lineMode = row.lineMode ? row.lineMode : (foreColor == kColorRefWhite ? kLineXorPen : kLineNotXorPen);
        return true;
    }
    return false;
}

uint32_t CopyMode_RasterOp(int32_t mode, ColorRef destForeColor) {
    if (mode == kSrcOr) return destForeColor == kColorRefWhite ? kRopSrcPaint : kRopSrcAnd;
    for (const auto& row : kCopyModes)
        if (row.mode == mode) return row.rasterOp;
    return kRopSrcCopy;
}
