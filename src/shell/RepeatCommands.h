// Repeat (Ctrl+Y) runs the last repeatable command again; the four transformation commands
// repeat the last drag of the selection: its duplicate, its move, its resize, or a rotation.
#pragma once

#include <cstdint>

#include "framework/portable/Status.h"
#include "framework/CommandIds.h"

class Document;


// Dispatches the last repeatable command for the document; its status.
OSErr Repeat_Handle(Document* document);
// True while Repeat dispatches.
bool Repeat_IsRepeating();
// Applies the stored transformation again to the document's selection (704 to 707).
OSErr RepeatTransform_Handle(Document* document, uint16_t id);

// Registers Repeat and the four transformation commands.
void RepeatCommands_Install();
