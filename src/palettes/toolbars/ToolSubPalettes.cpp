// The tool sub-palettes: their item tables and the item hit that makes the chosen variant the
// current tool and highlights the main palette's item that carries the palette.
#include "palettes/toolbars/ToolSubPalettes.h"

#include <iterator>

#include "palettes/toolbars/MainToolBar.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "app/ToolState.h"

namespace {

// Brings a 16-bit pattern above 0x7FFF into the signed subtype field. 0xF200 is 61952, which does
// not fit int16_t, and the table's braces would reject it as a narrowing conversion; the cast
// keeps the bits and gives 61952 - 65536 = -3584.
constexpr int16_t S(int32_t value) { return static_cast<int16_t>(value); }

// The rows mix types, so kQueryKind has type -1 and ItemChanged takes the type from the row. The
// three arrow rows differ only in subtype.
constexpr SubPaletteTool kQuery[] = {
    {5301, TypeToolAltGroup, 0}, {5302, TypeToolAtom, 16},  {5303, TypeToolRxnMap, 0}, {5304, TypeToolFreeSite, 0},
    {5305, TypeToolArrow, 99},   {5306, TypeToolArrow, 98}, {5307, TypeToolArrow, 100},
};
// kDrawing repeats these eight rows with the same item numbers and subtypes, so a change to an arc
// belongs in both tables.
constexpr SubPaletteTool kArcs[] = {
    {4025, 1, 35}, {4026, 1, 36}, {4027, 1, 37}, {4028, 1, 38}, {4029, 1, 105}, {4030, 1, 106}, {4031, 1, 107}, {4032, 1, 108},
};
constexpr SubPaletteTool kMultiBonds[] = {
    {6001, 3, S(0xF200)}, {6002, 3, S(0xF210)}, {6003, 3, S(0xF204)}, {6004, 3, S(0xF240)},
    {6005, 3, S(0xF220)}, {6006, 3, 12},        {6007, 3, S(0xF300)}, {6008, 3, S(0xF400)},
    {6009, 3, 14},        {6010, 3, 15},        {6011, 3, 17},        {6012, 3, 16},
};
constexpr SubPaletteTool kOrbitals[] = {
    {12036, 1, 92}, {12037, 1, 93}, {12038, 1, 94}, {12039, 1, 52}, {12040, 1, 91}, {12041, 1, 55}, {12042, 1, 85},
    {12043, 1, 95}, {12044, 1, 96}, {12045, 1, 97}, {12046, 1, 53}, {12047, 1, 89}, {12048, 1, 57}, {12049, 1, 86},
    {12050, 1, 50}, {12051, 1, 51}, {12052, 1, 90}, {12053, 1, 54}, {12054, 1, 88}, {12055, 1, 56}, {12056, 1, 87},
};
// Subtypes do not follow item order (12072 gives 2, 12073 gives 17), so they have to be looked up
// and cannot be computed from the item number.
constexpr SubPaletteTool kArrows[] = {
    {12070, 1, 0},  {12071, 1, 1},  {12072, 1, 2},  {12073, 1, 17}, {12074, 1, 11}, {12075, 1, 16}, {12076, 1, 10},
    {12077, 1, 3},  {12078, 1, 4},  {12079, 1, 5},  {12080, 1, 6},  {12081, 1, 7},  {12082, 1, 8},  {12083, 1, 9},
    {12084, 1, 18}, {12085, 1, 19}, {12086, 1, 20}, {12087, 1, 12}, {12088, 1, 13}, {12089, 1, 14}, {12090, 1, 15},
    {12091, 1, 21}, {12092, 1, 22}, {12093, 1, 23}, {12094, 1, 27}, {12095, 1, 28}, {12096, 1, 29}, {12097, 1, 30},
    {12098, 1, 24}, {12099, 1, 25}, {12100, 1, 26}, {12101, 1, 31}, {12102, 1, 32}, {12103, 1, 33}, {12104, 1, 34},
    {12105, 1, 68}, {12106, 1, 69}, {12107, 1, 70}, {12108, 1, 71}, {12109, 1, 72}, {12110, 1, 73},
};
// H Dot and H Dash (5009, 5010) mark atoms; their rows hold -1.
constexpr SubPaletteTool kSymbols[] = {
    {5001, 1, 66}, {5002, 1, 67}, {5003, 1, 77}, {5004, 1, 78}, {5005, 1, 64},
    {5006, 1, 65}, {5007, 1, 62}, {5008, 1, 63}, {5009, 1, -1}, {5010, 1, -1},
};
constexpr SubPaletteTool kDrawing[] = {
    {4001, 1, 59},  {4002, 1, 101}, {4003, 1, 60},  {4004, 1, 102}, {4005, 1, 104}, {4006, 1, 103}, {4007, 1, 47},
    {4008, 1, 49},  {4009, 1, 79},  {4010, 1, 80},  {4011, 1, 126}, {4012, 1, 127}, {4013, 1, 43},  {4014, 1, 45},
    {4015, 1, 83},  {4016, 1, 58},  {4017, 1, 84},  {4018, 1, 81},  {4019, 1, 82},  {4020, 1, 46},  {4021, 1, 48},
    {4022, 1, 42},  {4023, 1, 44},  {4024, 1, 128}, {4025, 1, 35},  {4026, 1, 36},  {4027, 1, 37},  {4028, 1, 38},
    {4029, 1, 105}, {4030, 1, 106}, {4031, 1, 107}, {4032, 1, 108},
};
constexpr SubPaletteTool kBrackets[] = {
    {6101, 1, 39}, {6102, 1, 41}, {6103, 1, 40}, {6104, 1, 76}, {6105, 1, 74}, {6106, 1, 125}, {6107, 1, 61}, {6108, 1, 75},
};

// Expands to the last two initialisers of a kind, the table and its row count. A new row is
// counted by itself, but the first and last item in the kind must be adjusted by hand.
#define TOOLS(table) table, static_cast<int32_t>(std::size(table))
// dialog, items, title, command, main item, type, help id, default item, tools
const SubPaletteKind kMultiBondKind{12124, 6001, 6012, "Multiple Bonds", 112, 1070, 3, 8229, 6001, TOOLS(kMultiBonds)};
const SubPaletteKind kQueryKind{12160, 5301, 5307, "Query", 83, 1087, -1, 8230, 5303, TOOLS(kQuery)};
const SubPaletteKind kArcKind{12123, 4025, 4032, "Arcs", 118, 1085, 1, 8209, 4025, TOOLS(kArcs)};
const SubPaletteKind kOrbitalKind{12121, 12036, 12056, "Orbitals", 114, 1077, 1, 8203, 12039, TOOLS(kOrbitals)};
const SubPaletteKind kArrowKind{12120, 12070, 12110, "Arrows", 113, 1075, 1, 8201, 12071, TOOLS(kArrows)};
const SubPaletteKind kSymbolKind{12130, 5001, 5010, "Symbols", 117, 1083, 1, 8207, -1, TOOLS(kSymbols)};
const SubPaletteKind kDrawKind{12131, 4001, 4032, "Drawing Elements", 115, 1079, 1, 8205, 4022, TOOLS(kDrawing)};
const SubPaletteKind kBracketKind{12125, 6101, 6108, "Brackets", 116, 1081, 1, 8228, 6101, TOOLS(kBrackets)};
#undef TOOLS

// Returns the first row for the item, or null if there is none. The pointer leads into a static
// table, so it stays valid and is not to be freed.
const SubPaletteTool* FindTool(const SubPaletteKind& kind, int32_t item) {
    for (int32_t n = 0; n < kind.toolCount; ++n)
        if (kind.tools[n].item == item) return &kind.tools[n];
    return nullptr;
}

} // namespace

// The kind is held by reference and must outlive the palette; the constants above do, a temporary
// would not.
ToolSubPalette::ToolSubPalette(ToolBarCollection* collection, const SubPaletteKind& kind)
    : AppDialog(collection, kind.dialog), kind_(kind) {
    DefaultPlacement().subpaletteItem = kind.defaultItem;
}

void ToolSubPalette::SetUpAs(bool popUp) {
    SetUp(kind_.first, kind_.last, kind_.title, popUp ? 0 : kind_.command, popUp);
}

// The highlights change before the tool is resolved. A kind's own type wins over the row's, while
// the subtype comes from the row: item 6006 chooses type 3, subtype 12. Without a row, a kind with
// a fixed type still chooses it, with subtype -1.
void ToolSubPalette::ItemChanged(int32_t item) {
    SelectItem(item, true);
    if (collection_ && collection_->Main()) collection_->Main()->ItemChanged(kind_.mainItem);
    const SubPaletteTool* tool = FindTool(kind_, item);
    const int32_t type = kind_.type >= 0 ? kind_.type : tool ? tool->type : -1;
    // Reached with a negative type when the kind has none and the item has no row; both highlights
    // have moved by then.
    if (type < 0) return;
    Tools_ChooseFromPalette(type, tool ? tool->subtype : -1);
}

// The check comes before the base call because the base would move the highlights even for an item
// without a row.
void QueryToolBar::ItemChanged(int32_t item) {
    if (!FindTool(kind_, item)) return; // an item without a row chooses nothing here
    ToolSubPalette::ItemChanged(item);
}

// Items 5009 and 5010 bypass the base, which would choose the kind's type 1 with their row's -1.
// They repeat its two highlight steps and then choose the atom tool, with 10 for 5009 and 11 for
// 5010.
void SymbolToolBar::ItemChanged(int32_t item) {
    if (item != 5009 && item != 5010) {
        ToolSubPalette::ItemChanged(item);
        return;
    }
    SelectItem(item, true);
    if (collection_ && collection_->Main()) collection_->Main()->ItemChanged(kind_.mainItem);
    Tools_ChooseFromPalette(TypeToolAtom, item == 5009 ? 10 : 11);
}

void DrawToolBar::InitItems() {
    // Both bounds are read before the arcs are hidden, so the measurement does not depend on what
    // hiding does to them.
    const Rect last = GetItemBounds(4032), line = GetItemBounds(4024);
    for (int32_t item = 4025; item <= 4032; ++item)
        ShowItem(item, false);
    int32_t width = 0, height = 0;
    RECT r{};
    GetClientRect(Window(), &r);
    // Takes off the distance between the right edges of items 4032 and 4024, which keeps the right
    // margin. With edges at 200 and 120 in a client area 210 wide, the new width is 210 - 80 =
    // 130, leaving the same 10 beyond item 4024. The height stays as it was.
    width = r.right - (last.right - line.right);
    height = r.bottom;
    SetSize(width, height);
}

QueryToolBar::QueryToolBar(ToolBarCollection* c) : ToolSubPalette(c, kQueryKind) {}
ArcToolBar::ArcToolBar(ToolBarCollection* c) : ToolSubPalette(c, kArcKind) {}
MultiBondToolBar::MultiBondToolBar(ToolBarCollection* c) : ToolSubPalette(c, kMultiBondKind) {}
OrbitalToolBar::OrbitalToolBar(ToolBarCollection* c) : ToolSubPalette(c, kOrbitalKind) {}
ArrowToolBar::ArrowToolBar(ToolBarCollection* c) : ToolSubPalette(c, kArrowKind) {}
SymbolToolBar::SymbolToolBar(ToolBarCollection* c) : ToolSubPalette(c, kSymbolKind) {}
DrawToolBar::DrawToolBar(ToolBarCollection* c) : ToolSubPalette(c, kDrawKind) {}
BracketToolBar::BracketToolBar(ToolBarCollection* c) : ToolSubPalette(c, kBracketKind) {}

// Gives a newly allocated palette for indices 0 to 7 and null for others. The cases must stay in
// step with kSubPaletteCount: a ninth palette needs a case here and a higher count.
ToolSubPalette* SubPalette_Make(int32_t index, ToolBarCollection* c) {
    switch (index) {
    case 0: return new MultiBondToolBar(c);
    case 1: return new QueryToolBar(c);
    case 2: return new ArcToolBar(c);
    case 3: return new OrbitalToolBar(c);
    case 4: return new ArrowToolBar(c);
    case 5: return new SymbolToolBar(c);
    case 6: return new DrawToolBar(c);
    case 7: return new BracketToolBar(c);
    default: return nullptr;
    }
}
