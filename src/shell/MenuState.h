// The lazy menu state: every change marks the menus stale, and one pass recomputes the enabled,
// checked and renamed items of the command menus when a menu is about to open, from the front
// document, its selection, the clipboard, the undo stack, the text style and the preferences.
#pragma once

#include <cstdint>
#include <string>

#include "app/MenuStateServices.h"

class Document;
class SvSelection;
class SVAtom;

void Menus_Update(Document* document);
// The document the frame's menus act on: the front document.
Document* Menus_FrontDocument();
void Menus_SetRepeatPrefix(const std::string& prefix);
const std::string& Menus_RepeatPrefix();
uint8_t Menus_SetRepeatEnabled(uint8_t enabled);
uint8_t Menus_RepeatEnabled();
void Menus_SetUndoItemText(Document* document, int16_t stringId, uint16_t commandId, int32_t actionCode);
// Back to the state at start (tests).
void Menus_ResetState();

// The text of item 16 for a last used stationery file name, or for none (empty).
std::string Menus_NewDocumentItemText(const std::string& stationeryName);

// The dynamic colour items and their handlers; a callback applies colour index k + 2 of item k.
using ColorItemCallback = void (*)(Document* document, int16_t colorIndex);
void Menus_SetColorItemCallback(ColorItemCallback callback);
