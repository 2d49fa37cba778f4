// CommandToolBar: the base of the dockable palettes whose items stand for menu commands (the
// style palette and the two command palettes): the map from item to command, which is also the
// item's help-context id, the dispatch for the front document, the row layout of the items and
// the enabled look of their buttons.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "palettes/toolbars/AppDialog.h"

class Document;

// The document the palettes act for: the one in the front document window, or none.
Document* Palette_FrontDocument();

class CommandToolBar : public AppDialog {
public:
    struct ItemCommand {
        int32_t item;
        uint16_t command;
    };

    // The items in the order the row lays them out from left to right, the first one staying
    // where the template puts it.
    CommandToolBar(ToolBarCollection* collection, int32_t templateId, const std::vector<ItemCommand>& commands,
                   std::vector<int32_t> rowOrder);

    bool CanDock() override { return true; }
    int32_t HelpContextId(int32_t item) override;
    void AfterInit() override;
    // A restored placement chooses no item: the items are commands, not a choice.
    void RestorePlacement(const char* name, const PalettePlacement& record) override;

    // The framework set-up without a bound group: names and help texts from the first item on.
    void SetUpCommands(int32_t firstItem, const std::string& title, int32_t command);
    uint16_t CommandOf(int32_t item) const;
    // Enables or disables an item, with the grey look of a disabled button; nothing when it
    // already is so.
    void SetItemEnabled(int32_t item, bool enabled);
    bool ItemEnabled(int32_t item);

protected:
    // Lays the items out in one row and sizes the palette to them.
    void LayOutRow();
    // While a placement is restored or an item is enabled or disabled (a static item tells its
    // palette of that by the command message of a click), no item is hit.
    bool IgnoringHits() const { return ignoringHits_; }

private:
    std::map<int32_t, uint16_t> commands_;
    std::vector<int32_t> rowOrder_;
    bool ignoringHits_ = false;
};
