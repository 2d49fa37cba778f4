// The commands that apply settings from a file or from the document itself: Object > Apply Object
// Settings from > Other... and Current Document (the selected objects, and the document's defaults
// when the user agrees), and File > Apply Document Settings from > Other... (the document's
// defaults alone: the selection is set aside meanwhile). Each is one undo step.
#pragma once

#include <cstdint>

#include "framework/portable/Status.h"
#include "framework/CommandIds.h"

class Document;
struct SettingsRecord;

// "Set defaults for "^0"?" with the buttons "Set defaults" and "Don't set defaults".
constexpr int16_t kMsgSetDefaultsFor = 645;

// 0 when the document may not change; -128 when the file dialog was cancelled; else the status
// of the read or the apply (a bad file changes nothing).
OSErr ApplyObjectSettings_Handle(Document* document, uint16_t commandId);
OSErr ApplyDocumentSettings_Handle(Document* document, uint16_t commandId);

// Fills the record from the style sheet of an Apply menu item (listed from the items folder),
// without the settings that say how the document shows query, stereo and number marks; -50 for an
// id that lists no file, else the status of the read.
OSErr ApplySettings_ReadItem(uint16_t commandId, SettingsRecord& record);

// Registers the three commands.
void ApplySettingsCommands_Install();
