// Read-only streams over blocks of movable global memory (clipboard and OLE data); the
// block stays locked while the stream lives and stays the caller's.
#pragma once

#include <windows.h>

#include "framework/portable/Stream.h"

class VwInStreamHGLOBAL : public VwInStreamPtr {
public:
    explicit VwInStreamHGLOBAL(HGLOBAL memory);
    ~VwInStreamHGLOBAL() override;
    VwInStreamHGLOBAL(const VwInStreamHGLOBAL&) = delete;
    VwInStreamHGLOBAL& operator=(const VwInStreamHGLOBAL&) = delete;

private:
    HGLOBAL memory_;
    bool locked_ = false;
};

// The same over text: the stream ends at the first zero byte of the block.
class VwInStreamHGLOBALText : public VwInStreamHGLOBAL {
public:
    explicit VwInStreamHGLOBALText(HGLOBAL memory);
};
