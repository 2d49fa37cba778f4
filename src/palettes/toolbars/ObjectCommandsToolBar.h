// The "Object" palette: align, bring to front, send to back, group and ungroup the selection with
// one click. Its items are enabled as the Object menu would enable the same commands.
#pragma once

#include <cstdint>

#include "palettes/toolbars/CommandToolBar.h"

constexpr int32_t kObjectToolBarDialog = 12174;
constexpr int32_t kObjectToolBarCommand = 86;

class ObjectCommandsToolBar : public CommandToolBar {
public:
    explicit ObjectCommandsToolBar(ToolBarCollection* collection);

    // Title "Object", small caption, menu command 86, names and help texts.
    void SetUp();
    void OnIdle() override;
    void ItemChanged(int32_t item) override;
};

// Runs the command of a palette item for the front document: a failure is reported and the menus
// are marked stale.
void CommandPalette_Run(uint16_t command);
