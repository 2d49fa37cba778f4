// The "Templates" list: the pop-up of the main palette's Templates item, one text entry for each
// template palette, laid out down columns like a menu; choosing an entry shows its palette beside
// the list, where a cell is then chosen for the template tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palettes/templates/GridToolBar.h"
#include "palettes/templates/portable/TemplatePaletteGeometry.h"

class MainToolBar;
struct VwFontRecord;

class GridToolBarFromScratch : public GridToolBar {
public:
    // The palettes: the open template documents' first, then (after a null separator) the
    // template files'. The list measures its entries in the front document window's port when
    // there is one, else in the given port.
    GridToolBarFromScratch(ToolBarCollection* collection, VwPort* port, const std::vector<GridToolBar*>& palettes);
    ~GridToolBarFromScratch() override;

    std::string PaletteName() override { return "Templates"; }
    int32_t CellHeight() override { return rowHeight_; }
    int32_t CellWidth() override { return columnWidth_; }
    VwPict* GridPicture() override { return nullptr; }
    bool CellsInRows() override { return false; }

    const std::vector<std::string>& Entries() const { return entries_; }
    const std::vector<GridToolBar*>& Listed() const { return listed_; }
    int32_t Rows() const { return rows_; }
    int32_t Columns() const { return columns_; }
    // The entry (from 1) under a point of the list, -1 outside.
    int32_t EntryAt(const Point& local) { return CellAt(local); }
    // Shows the palette of entry n beside the entry; a separator or an empty list shows nothing.
    void ChooseEntry(int32_t n);

    void Show(bool show) override;
    // The framework tracks a pop-up by its items; the list's one item is the grid, so the point
    // it asks about tells which entry is meant.
    int32_t FindItem(const Point& local, bool enabledOnly) override;
    void SetHoverItem(int32_t item) override;
    void ItemHit(int32_t item) override;
    void MouseDown(const Point& local) override;
    void MouseUp(const Point& local) override;

protected:
    Rect WholeGridFrame() override { return frame_; }
    int32_t StripHeight() override { return kTemplatePullOutStrip; }
    bool RenderGrid() override;

private:
    int32_t EntryOfChosenCell();

    VwFontRecord* font_ = nullptr;
    std::vector<std::string> entries_;
    std::vector<GridToolBar*> listed_; // not owned; null for a separator
    Rect frame_{};
    int32_t rowHeight_ = 0, columnWidth_ = 0, rows_ = 0, columns_ = 0;
    int32_t ascent_ = 0, descent_ = 0, checkWidth_ = 0;
    Point lastPoint_{};
};

// The main palette's Templates item: a press with the button held brings the menus up to date,
// lists the template palettes and pops the list up from the item; a release chooses the template
// tool when a template cell is chosen.
bool TemplatesList_MainMouseDown(MainToolBar& main, const Point& local);
void TemplatesList_MainMouseUp(MainToolBar& main, const Point& local);

// The menu update that rebuilds the template palettes, installed by the shell.
using TemplatesListMenuUpdate = void (*)();
TemplatesListMenuUpdate& TemplatesList_MenuUpdate();
