// The menu state as the layers below the shell see it: the mark that every change makes stale and
// what the shell's pass over the menus reads of those layers.
#pragma once

#include <cstdint>
#include <string>

class Document;
class Menu;
class SvSelection;
class SVAtom;

// Marks the menus stale: the next pass recomputes them before a menu opens.
void Menus_Invalidate();
bool Menus_IsCurrent();
// Called by the pass once it has brought the menus up to date.
void Menus_MarkCurrent();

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
    // The File menu of a document that a container holds: true when it is held (its Save item
    // then keeps the text given here).
    bool (*adjustFileMenu)(Document* document, Menu* file) = nullptr;
};
MenuStateServices& MenuState_Services();
