// The colour bar of the object settings' Drawing page: the "Colors" palette set into the page,
// where it shows the selection's colour and chooses the colour that OK gives the selected
// objects. The palettes are built above this folder, so they fill the maker at start-up
// (ObjSettingsColorBar_Register); without a maker the page shows no bar.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/portable/Color.h"

class SettingsColourBar {
public:
    virtual ~SettingsColourBar() = default;
    // Sets the bar into the dialog's window over the area (client coordinates) and fills it.
    virtual void PlaceIn(HWND dialog, const RECT& area) = 0;
    virtual void SelectColor(const RGBColor& colour) = 0;
    virtual void Deselect() = 0;
    // The chosen colour; false when none is chosen.
    virtual bool ChosenColor(RGBColor& out) const = 0;
};

using SettingsColourBarMaker = std::unique_ptr<SettingsColourBar> (*)();
SettingsColourBarMaker& Settings_ColourBarMaker();
