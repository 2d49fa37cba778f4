// The current tool record, the two tables that name tools, and the cursors of a tool.
#include "app/ToolState.h"

#include <cstring>

#include "document/ObjectServices.h"

namespace {

ToolStateRecord gToolState;

// The bond tool's cursor over a bond, by its subtype.
int16_t BondTargetCursor(int16_t subtype) {
    const uint16_t bits = static_cast<uint16_t>(subtype);
    // The multiple-bond subtype 0xF000 is negative as an int16_t. The mask catches it and gives it
    // the same cursor as the solid bond, where the sum below would give a negative id.
    if ((bits & 0xF000) != 0 || (subtype >= 14 && subtype <= 17)) return 200;
    // Subtype 1 gives 200, subtype 2 gives 201 and subtype 10 gives 209.
    return static_cast<int16_t>(199 + subtype);
}

} // namespace

ToolStateRecord& ToolState() { return gToolState; }

// Must follow a change of the record, since the copy does not update itself. bondTool is written
// only for the bond tool, so under another tool it keeps its last value.
void ToolState_MirrorIntoObjects() {
    SVToolState& objects = Objects_ToolState();
    objects.type = gToolState.type;
    objects.variant = gToolState.subtype;
    // A bond under the pointer shows the bond tool's target cursor.
    if (gToolState.type == TypeToolBond) objects.bondTool = BondTargetCursor(gToolState.subtype);
}

void ToolState_Reset() {
    // The defaults in the record's declaration are the start-up state. The mirror must follow at
    // once, or the objects would go on with the old tool.
    gToolState = ToolStateRecord{};
    ToolState_MirrorIntoObjects();
}

// The row without a name ends the search in Tools_FindHotKeyName, so new rows go before it. The
// type and subtype pairs are those of MainToolBarTools, in another order: TOOL_TEXT gives 10 and
// 0, which Tools_FindMainItem turns into item 1071.
const ToolNameRow ToolHotKeyNames[] = {
    {"TOOL_LASSO", 6, 0},
    {"TOOL_MARQUEE", 6, 1},
    {"TOOL_ERASER", 5, 0},
    {"TOOL_TEXT", 10, 0},
    {"TOOL_SOLIDBOND", 3, 1},
    {"TOOL_MULTIBOND", 3, int16_t(0xF000)},
    {"TOOL_DASHEDBOND", 3, 2},
    {"TOOL_PEN", 8, 0},
    {"TOOL_HASHEDBOND", 3, 3},
    {"TOOL_ARROW", 0, -106},
    {"TOOL_HASHEDWEDGEDBOND", 3, 4},
    {"TOOL_ORBITAL", 0, -105},
    {"TOOL_BOLDBOND", 3, 6},
    {"TOOL_DRAWINGELEMENTS", 0, -97},
    {"TOOL_WEDGEDBOND", 3, 7},
    {"TOOL_BRACKET", 0, -104},
    {"TOOL_HOLLOWWEDGEDBOND", 3, 10},
    {"TOOL_CHEMICALSYMBOLS", 0, -98},
    {"TOOL_WAVYBOND", 3, 9},
    {"TOOL_ARC", 0, -100},
    {"TOOL_TABLE", 14, 0},
    {"TOOL_QUERY", 0, -96},
    {"TOOL_ACYCLICCHAIN", 4, 0},
    {"TOOL_TEMPLATE", 9, 0},
    {"TOOL_CYCLOPROPANE", 7, 3},
    {"TOOL_CYCLOBUTANE", 7, 4},
    {"TOOL_CYCLOPENTANE", 7, 5},
    {"TOOL_CYCLOHEXANE", 7, 6},
    {"TOOL_CYCLOHEPTANE", 7, 7},
    {"TOOL_CYCLOOCTANE", 7, 8},
    {"TOOL_CYCLOHEXANECHAIR1", 7, 9},
    {"TOOL_CYCLOHEXANECHAIR2", 7, 10},
    {"TOOL_CYCLOPENTADIENE", 7, 11},
    {"TOOL_BENZENE", 7, 12},
    {nullptr, 0, 0},
};

// Has no end row, unlike the table above: loops outside this file need MainToolBarToolCount.
const MainToolRow MainToolBarTools[] = {
    {1066, "Lasso", 6, 0, 8192},
    {1067, "Marquee", 6, 1, 8193},
    {1068, "Solid Bond", 3, 1, 8194},
    {1069, "Eraser", 5, 0, 8195},
    {1070, "Multiple Bonds", 3, int16_t(0xF000), 8194},
    {1071, "Text", 10, 0, 8197},
    {1072, "Dashed Bond", 3, 2, 8196},
    {1073, "Pen", 8, 0, 8199},
    {1074, "Hashed Bond", 3, 3, 8198},
    {1075, "Arrows", 0, -106, 8201},
    {1076, "Hashed Wedged Bond", 3, 4, 8200},
    {1077, "Orbitals", 0, -105, 8203},
    {1078, "Bold Bond", 3, 6, 8202},
    {1079, "Drawing Elements", 0, -97, 8205},
    {1080, "Wedged Bond", 3, 7, 8204},
    {1081, "Brackets", 0, -104, 8228},
    {1082, "Hollow Wedged Bond", 3, 10, 8206},
    {1083, "Chemical Symbols", 0, -98, 8207},
    {1084, "Wavy Bond", 3, 9, 8210},
    {1085, "Arcs", 0, -100, 8209},
    {1086, "Table", 14, 0, 8227},
    {1087, "Query Tools", 0, -96, 8230},
    {1088, "Acyclic Chain", 4, 0, 8214},
    {1089, "Templates", 9, 0, 8215},
    {1090, "Cyclopropane Ring", 7, 3, 8216},
    {1091, "Cyclobutane Ring", 7, 4, 8217},
    {1092, "Cyclopentane Ring", 7, 5, 8218},
    {1093, "Cyclohexane Ring", 7, 6, 8219},
    {1094, "Cycloheptane Ring", 7, 7, 8220},
    {1095, "Cyclooctane Ring", 7, 8, 8221},
    {1096, "Chair Cyclohexane Ring", 7, 9, 8222},
    {1097, "Chair Cyclohexane Ring", 7, 10, 8223},
    {1098, "Cyclopentadiene Ring", 7, 11, 8224},
    {1099, "Benzene Ring", 7, 12, 8225},
};

// Computed here, where the array's size is known; the header declares the array without a bound,
// so sizeof does not work there.
const int32_t MainToolBarToolCount = static_cast<int32_t>(sizeof MainToolBarTools / sizeof MainToolBarTools[0]);

// The row belongs to the static table: callers may keep the pointer and must not free it.
const ToolNameRow* Tools_FindHotKeyName(const char* name) {
    if (!name) return nullptr;
    for (const ToolNameRow* row = ToolHotKeyNames; row->name; ++row)
        if (std::strcmp(row->name, name) == 0) return row;
    return nullptr;
}

const MainToolRow* Tools_FindMainItem(int32_t type, int16_t subtype) {
    for (const MainToolRow& row : MainToolBarTools)
        if (row.type == type && row.subtype == subtype) return &row;
    return nullptr;
}

namespace {

// The default, 2, also serves the bond tool, whose own cursor is the one over a target.
int16_t PlainCursor(int32_t type) {
    switch (type) {
    case TypeToolChain: return 302;
    case TypeToolDelete: return 301;
    case TypeToolLasso: return 300;
    case TypeToolText: return 304;
    default: return 2;
    }
}

} // namespace

// Works from type and subtype alone, so it must run after they change. Tools other than the ring
// leave ringSize and ringUnsaturated as they were.
void Tools_UpdateCursors() {
    ToolStateRecord& tool = gToolState;
    if (tool.type == TypeToolRing) {
        const int16_t n = tool.subtype;
        // Subtypes up to 10 are used as the size unchanged; 11 and 12 stand for the unsaturated
        // rings of 5 and 6. Benzene, 12, gets size 6, cursor 262 and target cursor 276, the same
        // as cyclohexane, 6, and only ringUnsaturated tells them apart.
        tool.ringUnsaturated = n <= 10 ? 0 : 1;
        tool.ringSize = n <= 10 ? n : static_cast<int16_t>(n - 6);
        tool.cursorId = static_cast<int16_t>(tool.ringSize + 256);
        tool.targetCursorId = static_cast<int16_t>(tool.ringSize + 270);
        return;
    }
    // Outside the ring branch only the bond tool has a target cursor; 0 means none.
    tool.targetCursorId = tool.type == TypeToolBond ? BondTargetCursor(tool.subtype) : 0;
    tool.cursorId = PlainCursor(tool.type);
}

// Entries start out null, so callers test each one before calling it.
ToolServices& Tool_Services() {
    static ToolServices services;
    return services;
}
