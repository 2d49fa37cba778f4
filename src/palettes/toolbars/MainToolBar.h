// MainToolBar: the palette titled "Tools" through which the user picks the current tool, one
// item for each row of the main palette's item table; eight items carry a pop-up sub-palette.
#pragma once

#include "palettes/toolbars/AppDialog.h"

constexpr int32_t kMainToolBarDialog = 12122;
constexpr int32_t kMainToolBarFirst = 1066;
constexpr int32_t kMainToolBarLast = 1099;

class MainToolBar : public AppDialog {
public:
    explicit MainToolBar(ToolBarCollection* collection) : AppDialog(collection, kMainToolBarDialog) {}

    void InitItems() override;             // two columns, rows 24 pixels apart
    void ItemChanged(int32_t item) override; // the item hit
    bool CanDock() override { return true; }
    int32_t HelpContextId(int32_t item) override;
    // A held press on Templates pops up the list of template palettes.
    void MouseDown(const Point& local) override;
    void MouseUp(const Point& local) override;
    // The tool of the item's row becomes current; the other sub-palettes lose their choice.
    void ChooseToolOfItem(int32_t item);
    virtual void ChooseTool(int32_t type, int32_t subtype);
};
