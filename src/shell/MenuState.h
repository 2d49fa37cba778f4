// The lazy menu state: every change marks the menus stale, and one pass recomputes the enabled,
// checked and renamed items of the command menus when a menu is about to open, from the front
// document, its selection, the clipboard, the undo stack, the text style and the preferences.
#pragma once

#include <cstdint>
#include <string>

class Document;
class SvSelection;
class SVAtom;

void Menus_Invalidate();
bool Menus_IsCurrent();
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

// What the pass reads of layers that are not built into it; an entry left empty answers false,
// none or 0.
struct MenuStateServices {
    bool (*canPaste)() = nullptr;                 // any format of the paste list on the clipboard
    bool (*clipboardHasText)() = nullptr;         // "TEXT" on the clipboard
    bool (*nameLexiconExists)() = nullptr;        // "NameToStructure.dat" in the data folder
    bool (*namingAvailable)() = nullptr;          // the structure-to-name library can be loaded
    std::string (*lastUsedStationery)() = nullptr; // file name of the last used stationery that exists
    Document* (*frontDocument)() = nullptr;       // none: the document of the front window
    bool (*documentWindowMinimized)(Document* document) = nullptr;
    bool (*frameUnusable)() = nullptr;            // no frame, or hidden or minimised
    // The colour table of the document's window and its pixel depth; none: the window port's.
    int32_t (*colorCount)(Document* document) = nullptr;
    bool (*colorEntry)(Document* document, int32_t index, uint16_t rgb[3]) = nullptr;
    int32_t (*pixelDepth)(Document* document) = nullptr;
    int32_t (*currentToolType)() = nullptr;       // 8 for the curve tool
    // The spectrum-structure assignment item: 0 disabled, else the string id of its text.
    int16_t (*spectrumAssignmentText)(SvSelection* selection) = nullptr;
    void (*updateCurvesMenu)(Document* document) = nullptr; // the Curves menu's marks and items
    int32_t (*atomMapNumber)(const SVAtom& atom) = nullptr; // reaction map number, 0 without a map
    int32_t (*openCurveCount)(SvSelection* selection) = nullptr; // selected curves neither closed nor shaded
};
MenuStateServices& MenuState_Services();

// The dynamic colour items and their handlers; a callback applies colour index k + 2 of item k.
using ColorItemCallback = void (*)(Document* document, int16_t colorIndex);
void Menus_SetColorItemCallback(ColorItemCallback callback);
