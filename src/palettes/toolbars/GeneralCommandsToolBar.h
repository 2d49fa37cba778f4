// The "General" palette: new, open, save, print, help, undo, redo, cut, copy, paste, magnify,
// reduce, a magnification box, clean up and check structure with one click. Its items are
// enabled as the menus would enable the same commands; the box shows the front document's
// magnification and sets a typed or chosen one.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "palettes/toolbars/CommandToolBar.h"

constexpr int32_t kGeneralToolBarDialog = 12175;
constexpr int32_t kGeneralToolBarCommand = 84;
constexpr int32_t kGeneralMagnification = 5212;

class GeneralCommandsToolBar : public CommandToolBar {
public:
    explicit GeneralCommandsToolBar(ToolBarCollection* collection);

    // Title "General", small caption, menu command 84, names and help texts.
    void SetUp();
    void InitItems() override;
    void OnIdle() override;
    void ItemChanged(int32_t item) override;

private:
    void Print(Document* document);
    void ApplyMagnification(Document* document);
    void ShowMagnification(Document* document);

    int32_t shownPercent_ = -1;
    HWND shownIn_ = nullptr;
};

// The percentage of the front drawing's view, cut to an integer (rounded when round is set);
// 0 without a viewed drawing.
int32_t Magnification_PercentOf(Document* document, bool round);
