// The base of the command palettes: item commands, row layout and enabled looks.
#include "palettes/toolbars/CommandToolBar.h"

#include <algorithm>

#include "palettes/toolbars/CommandPictures.h"
#include "app/FrontWindow.h"
#include "app/DocumentBinding.h"

// Gives the command palettes their map from item to menu command, their row layout and their
// enabled looks, and finds the document they act for. The constructor fills the map and the row
// order, SetUpCommands then sets the palette up without a bound group, and AfterInit lays out the
// row once the items exist. RestorePlacement and SetItemEnabled raise ignoringHits_ around
// framework calls that could look like clicks.
Document* Palette_FrontDocument() {
    return Document_FindByWindow(Doc_GetFrontWindow());
}

CommandToolBar::CommandToolBar(ToolBarCollection* collection, int32_t templateId,
                               const std::vector<ItemCommand>& commands, std::vector<int32_t> rowOrder)
    : AppDialog(collection, templateId), rowOrder_(std::move(rowOrder)) {
    SetPicturePainter(CommandPicture_Draw);
    for (const ItemCommand& entry : commands) commands_[entry.item] = entry.command;
}

void CommandToolBar::SetUpCommands(int32_t firstItem, const std::string& title, int32_t command) {
    // A last item below the first makes the group empty.
    SetUp(firstItem, firstItem - 1, title, command, false);
    boundRadios_.clear();
}

uint16_t CommandToolBar::CommandOf(int32_t item) const {
    auto found = commands_.find(item);
    // 0 means the item has no command.
    return found == commands_.end() ? 0 : found->second;
}

int32_t CommandToolBar::HelpContextId(int32_t item) {
    return CommandOf(item);
}

void CommandToolBar::RestorePlacement(const char* name, const PalettePlacement& record) {
    ignoringHits_ = true;
    AppDialog::RestorePlacement(name, record);
    ignoringHits_ = false;
}

void CommandToolBar::AfterInit() {
    AppDialog::AfterInit();
    LayOutRow();
}

void CommandToolBar::LayOutRow() {
    // The first item anchors the row, so without its window nothing is laid out.
    if (rowOrder_.empty() || !ItemWindow(rowOrder_.front())) return;
    RECT r{};
    GetItemRect(r, rowOrder_.front());
    int32_t right = r.right, bottom = r.bottom;
    for (size_t n = 1; n < rowOrder_.size(); ++n) {
        const int32_t item = rowOrder_[n];
        if (!ItemWindow(item)) continue;
        GetItemRect(r, item);
        const int32_t width = r.right - r.left;
        // Items stand one pixel apart: after a right edge of 30, a 20-pixel item takes 31 to 51.
        SetItemRect(item, RECT{right + 1, r.top, right + 1 + width, r.bottom});
        right += 1 + width;
        bottom = std::max<int32_t>(bottom, r.bottom);
    }
    SetSize(right + 3, bottom + 6);
}

bool CommandToolBar::ItemEnabled(int32_t item) {
    HWND w = ItemWindow(item);
    return w && IsWindowEnabled(w);
}

void CommandToolBar::SetItemEnabled(int32_t item, bool enabled) {
    HWND w = ItemWindow(item);
    // IsWindowEnabled may return any nonzero value, so it is made a bool before comparing.
    if (!w || (IsWindowEnabled(w) != 0) == enabled) return;
    ignoringHits_ = true;
    EnableItem(item, enabled);
    ignoringHits_ = false;
    if (BitmapItem* bitmap = FindBitmapItem(item)) {
        bitmap->SetEnabled(enabled);
        StoreItemImage(item);
        RedrawItem(item);
    }
}
