// The palettes' way into the command registry, kept apart from the dialog headers (whose edit
// command names the registry declares too).
#pragma once

#include <cstdint>

#include "framework/portable/Status.h"

class Document;

// Runs the menu command for the document (the registry's dispatch).
OSErr Palette_DispatchCommand(uint16_t command, Document* document);
