// The "Style" palette: the font, size, justification, faces and colour of the selected or edited
// text. Every change is the Text menu's command for the same thing, dispatched for the front
// document; while idle the palette shows the style of the selection.
#pragma once

#include <cstdint>
#include <string>

#include "palettes/toolbars/CommandToolBar.h"
#include "framework/CommandIds.h"

class ColorBar;

constexpr int32_t kStyleToolBarDialog = 12150;
constexpr int32_t kStyleToolBarCommand = 85;
constexpr int32_t kStyleFontName = 12152;
constexpr int32_t kStyleFontSize = 12153;
constexpr int32_t kStyleColorItem = 12164; // carries the pop-up colour palette

class StyleToolBar : public CommandToolBar {
public:
    explicit StyleToolBar(ToolBarCollection* collection);

    using AppDialog::SetUp;
    // Title "Style", small caption, menu command 85, names and help texts, the combo lists.
    void SetUp();
    void InitItems() override;
    void OnIdle() override;
    void ItemChanged(int32_t item) override;

    ColorBar* ColourPopUp();
    const std::string& FontName() const { return fontName_; }
    double FontSize() const { return fontSize_; }
    int32_t Justification() const { return justification_; }
    // The face flags in the order bold, italic, underline, subscript, superscript, formula.
    bool Face(int32_t item) const;

private:
    void FillComboLists();
    void ApplyFontName(Document* document);
    void ApplyFontSize(Document* document);
    void ShowStyleOff();
    void ShowSummary(Document* document);
    void ShowFaces();
    void TrackColour(Document* document, bool enabled);

    std::string fontName_;
    double fontSize_ = 0.0;
    int32_t justification_ = -1;
    uint8_t faces_[6] = {};
    bool colourEnabled_ = false;
};
