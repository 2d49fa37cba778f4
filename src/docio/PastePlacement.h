// What the readers and the paste paths share: where pasted data goes, reconciling the settings
// of incoming data with an empty target document, and big-endian byte routines.
#pragma once

#include <cstdint>
#include <string>

#include "docio/DocumentProperties.h"
#include "framework/portable/Geometry.h"

class Document;

// The drop location of the current paste, else the centre of the drawing area, in document
// units (vertical, horizontal).
DPoint Document_GetPasteCenter(Document& document);

// Modes of Document_ReconcileSettings.
enum : int { kReconcileNone = 0, kReconcileApply = 1, kReconcileAsk = 4 };

// Whether the document's settings agree with the incoming ones; an empty document takes them
// (mode 1) or asks first (mode 4). Answers false when they differed.
bool Document_ReconcileSettings(Document& document, const DocumentSettingsFields& incoming,
                                const std::string& sourceName, int mode);

// The settings-change dialog of the style-sheet layer: true when the user takes the source's
// settings. Without one the settings are not changed.
using ChangeSettingsAsk = bool (*)(const std::string& documentName, const std::string& sourceName);
ChangeSettingsAsk& Docio_ChangeSettingsDialog();

// The name shown for a source without one.
constexpr const char* kSourceDocumentName = "Source Document";

uint16_t* ByteSwap16(uint16_t* value);
uint32_t* ByteSwap32(uint32_t* value);
void Bytes_PutBigEndian16(uint8_t* buffer, uint32_t value);
void Stream_WriteU32BE(uint8_t* buffer, uint32_t value);
