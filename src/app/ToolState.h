// The one current drawing tool of the process (type and subtype), the last drawing tool, the
// remembered selection subtype and the cursors derived from the tool; the tables that name tools
// (hot-key names, the main palette's items); and the operations that change the tool.
#pragma once

#include <cstdint>
#include <set>

class Document;
class SVObject;

// Tool types, by their automation names.
enum SVToolType : int32_t {
    TypeToolPopup = 0,
    TypeToolArrow = 1,
    TypeToolAtom = 2,
    TypeToolBond = 3,
    TypeToolChain = 4,
    TypeToolDelete = 5,
    TypeToolLasso = 6,
    TypeToolRing = 7,
    TypeToolSpline = 8,
    TypeToolTemplate = 9,
    TypeToolText = 10,
    TypeToolAltGroup = 11,
    TypeToolRxnMap = 12,
    TypeToolFreeSite = 13,
    TypeToolTable = 14,
};

struct ToolStateRecord {
    int32_t type = TypeToolBond;
    int16_t subtype = 1;
    int32_t lastType = TypeToolBond;
    int16_t lastSubtype = 1;
    int8_t selectionSubtype = 0; // 0 lasso, 1 marquee
    int16_t cursorId = 2;
    int16_t targetCursorId = 0;
    int16_t ringSize = 0;
    uint8_t ringUnsaturated = 0;
};

// The process-wide current tool; readers read its fields directly.
ToolStateRecord& ToolState();
// Puts the tool back to its state at start-up (solid bond, lasso remembered, cursor 2).
void ToolState_Reset();
// Copies the current tool into the document model's record of it, which the objects read.
void ToolState_MirrorIntoObjects();

// One row of a tool-naming table.
struct ToolNameRow {
    const char* name;
    int32_t type;
    int16_t subtype;
};
struct MainToolRow {
    int16_t item;
    const char* name;
    int32_t type;
    int16_t subtype;
    int32_t help;
};
// The 34 hot-key tool names ended by a row {none, 0, 0}, and the main palette's 34 items.
extern const ToolNameRow ToolHotKeyNames[];
extern const MainToolRow MainToolBarTools[];
extern const int32_t MainToolBarToolCount;
// The hot-key row of a name (exact, case-sensitive), or none.
const ToolNameRow* Tools_FindHotKeyName(const char* name);
// The first main palette row with this type and subtype, or none.
const MainToolRow* Tools_FindMainItem(int32_t type, int16_t subtype);

// Recomputes the cursor ids and the ring size from the current tool.
void Tools_UpdateCursors();
// Makes a tool current by code (hot keys, activation, commands); type 6 with subtype -1 means the
// remembered selection subtype. Nothing without a document.
void Document_SetTool(Document* document, int32_t type, int32_t subtype);
// A palette's choice of a tool, for the front document (which may be absent).
void Tools_ChooseFromPalette(int32_t type, int32_t subtype);
// Control+Tab: between the selection tool and the last drawing tool.
void Document_ToggleSelectionTool(Document* document);
// Selects a set of objects (or the groups they belong to) as the automatic lasso does.
void Document_AutoLassoNewObjects(Document* document, const std::set<SVObject*>* objects);
// Sets the last drawing tool from an object's remember-tool operation.
void Tools_RememberToolOf(SVObject* object);

// What the current tool needs of the layers around it. Entries left empty are skipped.
struct ToolServices {
    Document* (*frontDocument)() = nullptr;
    bool (*isMinimised)(Document* document) = nullptr;
    void (*invalidateMenus)() = nullptr;
    // Ends text editing in every drawing of the document; ends curve editing, selecting the curve.
    void (*endTextEditing)(Document* document) = nullptr;
    void (*endCurveEditing)(Document* document) = nullptr;
    // Switches the reaction-map display of every drawing of the document on or off.
    void (*showReactionMap)(Document* document, bool on) = nullptr;
    // Opens an atom's label for editing at the atom.
    void (*editAtomLabel)(SVObject* atom) = nullptr;
    // The main palette's item hit on the hosting frame's palette collection; false when there
    // is no collection (then nothing is highlighted).
    bool (*paletteItemHit)(int16_t item) = nullptr;
    // The preference "Automatic Lasso".
    bool (*automaticLasso)() = nullptr;
};
ToolServices& Tool_Services();
