// AppDialog: the base of every palette of the program, a framework palette that knows the
// palette collection it belongs to, keeps its chosen item and gives each item a help-context id.
#pragma once

#include <cstdint>
#include <string>

#include "framework/ToolBar.h"

class ToolBarCollection;

class AppDialog : public VwToolBar {
public:
    AppDialog(ToolBarCollection* collection, int32_t templateId);

    void Show(bool show) override;
    void ShowItemHelp(int32_t item) override;
    void SetCurrentItem(int32_t item, bool notify) override { SelectItem(item, notify); }
    int32_t GetCurrentItem() override { return chosenItem_; }
    bool CanDock() override { return false; }
    // The help-context id of an item: 0 unless a palette answers.
    virtual int32_t HelpContextId(int32_t item);

    // Binds the items as one group to the chosen item, titles the palette, creates its windows
    // (with a drag strip for pop-up sub-palettes, else with a caption and the menu command) and
    // gives the items their names and help texts.
    void SetUp(int32_t first, int32_t last, const std::string& title, int32_t command, bool dragStrip);
    // Makes an item the chosen one; with notify the linked twin shows the same choice.
    void SelectItem(int32_t item, bool notify);
    int32_t ChosenItem() const { return chosenItem_; }
    ToolBarCollection* Collection() const { return collection_; }

protected:
    int32_t chosenItem_ = -1;
    int32_t firstItem_ = 0;
    int32_t lastItem_ = -1;
    ToolBarCollection* collection_;
};
