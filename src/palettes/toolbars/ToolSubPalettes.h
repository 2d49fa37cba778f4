// The eight palettes of tool variants that the main palette shows as one item each: query
// tools, arcs, multiple bonds, orbitals, arrows, chemical symbols, drawing elements and brackets.
// Each exists twice in a collection: as a pop-up on its main item and as a torn-off palette.
#pragma once

#include <cstdint>

#include "palettes/toolbars/AppDialog.h"

// One item of a sub-palette: the tool its choice makes current.
struct SubPaletteTool {
    int32_t item;
    int32_t type;
    int16_t subtype;
};

// What distinguishes one sub-palette from another.
struct SubPaletteKind {
    int32_t dialog;
    int32_t first, last;
    const char* title;
    int32_t command;
    int32_t mainItem;
    int32_t type; // -1: each row carries its type
    int32_t help;
    int32_t defaultItem;
    const SubPaletteTool* tools;
    int32_t toolCount;
};

class ToolSubPalette : public AppDialog {
public:
    ToolSubPalette(ToolBarCollection* collection, const SubPaletteKind& kind);

    void ItemChanged(int32_t item) override; // the item hit
    int32_t HelpContextId(int32_t) override { return kind_.help; }
    const SubPaletteKind& Kind() const { return kind_; }
    // Sets the palette up as a pop-up (drag strip, no command) or as a torn-off copy.
    void SetUpAs(bool popUp);

protected:
    const SubPaletteKind& kind_;
};

class QueryToolBar : public ToolSubPalette {
public:
    explicit QueryToolBar(ToolBarCollection* collection);
    void ItemChanged(int32_t item) override;
};
class ArcToolBar : public ToolSubPalette {
public:
    explicit ArcToolBar(ToolBarCollection* collection);
};
class MultiBondToolBar : public ToolSubPalette {
public:
    explicit MultiBondToolBar(ToolBarCollection* collection);
};
class OrbitalToolBar : public ToolSubPalette {
public:
    explicit OrbitalToolBar(ToolBarCollection* collection);
};
class ArrowToolBar : public ToolSubPalette {
public:
    explicit ArrowToolBar(ToolBarCollection* collection);
};
class SymbolToolBar : public ToolSubPalette {
public:
    explicit SymbolToolBar(ToolBarCollection* collection);
    void ItemChanged(int32_t item) override;
};
class DrawToolBar : public ToolSubPalette {
public:
    explicit DrawToolBar(ToolBarCollection* collection);
    void InitItems() override; // hides the arc items and narrows the palette
};
class BracketToolBar : public ToolSubPalette {
public:
    explicit BracketToolBar(ToolBarCollection* collection);
};

// The sub-palettes in the order a collection builds them.
ToolSubPalette* SubPalette_Make(int32_t index, ToolBarCollection* collection);
constexpr int32_t kSubPaletteCount = 8;
