// Carrying a settings record into an open document: optionally the document's own settings,
// page margins and colours, and in every case the selected objects or the text being edited,
// as one undo group named "Settings Change".
#pragma once

#include <cstdint>

#include "framework/portable/Status.h"

class Document;
class VwPort;
struct SettingsRecord;
using VwColorTable = struct VwHandle*;

// The message shown when the scaled selection is larger than the page area.
constexpr int16_t kObjectsLargerThanPageStringId = 671;

// Always 0. The face masks name the bits of the label and caption faces that each text keeps
// from its own runs.
OSErr Document_ApplySettings(Document* document, SettingsRecord& record, bool changeDocument,
                             bool applyColors, uint8_t labelFaceMask, uint8_t captionFaceMask);

// Raised while a settings change transforms the selection.
int32_t& Transform_RunningCount();

// The port's colour table, only when the port has more than one bit per pixel; none otherwise.
VwColorTable Port_GetColorTable(VwPort* port);
