// Mac-style resources kept in the program's executable by four-character type (icons are of
// type "ICN" and patterns of type "PAT"): the generic
// loader that wraps a resource in a handle, colour tables, cached icons and patterns.
#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/Handle.h"
#include "framework/PortDraw.h"
#include "framework/portable/FileType.h"

// A handle over the loaded resource, shared by every caller of the same resource; none when it
// is missing (the resource error is then the system error, except for "STRI") or not loadable.
// Holders lock and unlock it; nobody frees it.
VwHandle* Rsrc_Get(TypeCode type, int16_t id);
VwHandle* Rsrc_GetColorTable(int16_t id);
// A 32 x 32 icon of an "ICN" resource: set bits black, clear bits transparent; cached.
HICON Rsrc_GetIcon(int16_t id);
// The 8 x 8 pattern of a "PAT" resource; cached.
VwPattern Rsrc_GetPattern(int16_t id);
// Destroys the cached icons and patterns (an exit procedure).
void Rsrc_ReleaseCaches();
