// The "Colors" palette: eight fixed colours, up to sixteen colours of the front document's colour
// table and "Other..." for any colour from the system chooser. Picking a colour colours the front
// document's selection; while idle the palette shows the selection's colour. A collection has a
// pop-up copy on the style palette's colour item and a torn-off copy of its own.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "framework/portable/Color.h"
#include "palettes/toolbars/AppDialog.h"

class Document;
struct VwPalette;

constexpr int32_t kColorBarDialog = 12166;
constexpr int32_t kColorBarCommand = 119;
constexpr int32_t kColorBarFirstFixed = 11500;
constexpr int32_t kColorBarFirstSwatch = 11508; // document colour j is item 11508 + j
constexpr int32_t kColorBarLastSwatch = 11523;
constexpr int32_t kColorBarUpperSeparator = 11524;
constexpr int32_t kColorBarLowerSeparator = 11525;
constexpr int32_t kColorBarOther = 11526;
constexpr int32_t kColorBarMaxSwatches = 16;
constexpr int32_t kColorTableLimit = 20; // entries of a document's colour table

// The fixed colour of an item 11500 to 11507; false for every other item.
bool ColorBar_FixedColorOf(int32_t item, RGBColor& colour);
// The item of a fixed colour, or -1.
int32_t ColorBar_FixedItemOf(const RGBColor& colour);
// The entry from 3 on of a colour table that holds the colour; 0 when none does.
int16_t ColorTable_IndexFrom3(const VwPalette* table, const RGBColor& colour);

class ColorBar : public AppDialog {
public:
    // The pop-up copy gets the drag strip, the torn-off copy a caption and menu command 119.
    ColorBar(ToolBarCollection* collection, bool popUp);

    void Show(bool show) override;
    void OnIdle() override;
    void InitItems() override;
    void AfterInit() override;
    void ItemChanged(int32_t item) override;

    void ColorOfChosen(RGBColor& out) const;
    void SelectColor(const RGBColor& colour);
    void SelectColorIfChanged(const RGBColor& colour);
    void Deselect();
    int16_t IndexOfChosen(Document* document) const;
    void Layout();
    void LoadDocumentColours(Document* document);
    const std::vector<RGBColor>& DocumentColours() const { return documentColours_; }
    // Appends a colour to the document colours and lays the palette out again.
    void AddDocumentColour(const RGBColor& colour);

protected:
    // Set: a picked colour colours the front document's selection; idle shows its colour.
    uint8_t apply_ = 1;
    uint8_t follow_ = 1;

private:
    bool PickOtherColour(Document* document);
    void ColourSelection(Document* document, int32_t before);
    void PaintSwatch(int32_t item, const RGBColor& colour);
    ColorBar* Twin() const;

    std::vector<RGBColor> documentColours_;
    std::map<int32_t, RECT> itemRects_;
    bool popUp_;
};
