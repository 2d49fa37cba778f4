// The "Colors" palette of the object settings' Drawing page: the palette as the table borders set
// it into their dialog (it chooses and leaves the selection alone), answering the page through
// the settings' colour bar interface.
#pragma once

#include "palettes/toolbars/TableBordersDialog.h"
#include "settings/SettingsColourBar.h"

class ObjSettingsColorBar : public TableBordersColorBar, public SettingsColourBar {
public:
    void PlaceIn(HWND dialog, const RECT& area) override { TableBordersColorBar::PlaceIn(dialog, area); }
    void SelectColor(const RGBColor& colour) override { ColorBar::SelectColor(colour); }
    void Deselect() override { ColorBar::Deselect(); }
    bool ChosenColor(RGBColor& out) const override;
};

// Fills the settings' colour bar maker (at start-up).
void ObjSettingsColorBar_Register();
