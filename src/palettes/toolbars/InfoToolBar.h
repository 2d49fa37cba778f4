// The "Info" palette: the pointer position and the last movement, the position and size of the
// selection at a chosen reference point, and an angle, a distance and a percentage while objects
// are dragged, rotated or resized (the free functions of InfoDisplay.h fill it).
#pragma once

#include <cstdint>
#include <string>

#include "palettes/toolbars/AppDialog.h"
#include "palettes/toolbars/InfoDisplay.h"

constexpr int32_t kInfoToolBarDialog = 12200;
constexpr int32_t kInfoToolBarCommand = 89;

class InfoToolBar : public AppDialog {
public:
    explicit InfoToolBar(ToolBarCollection* collection);
    ~InfoToolBar() override;

    void InitItems() override;
    void ItemChanged(int32_t item) override;
    void DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) override;

    // Writes the texts into the items.
    void WriteTexts();
    // The reference point under a point of the selector item (its client pixels); -1 for none.
    int32_t ReferencePointAt(POINT p) const;
};
