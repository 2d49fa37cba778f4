// What a bond tool does on a click without a drag: a new bond of standard length in a free
// direction on empty space or an atom, and the fixed rules that change a clicked bond's type,
// order or double-bond position; clicks that change nothing beep once, then alert.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class SVAtom;
class SVBond;
class SVDrawing;

// Where a click bond goes: its two atoms (both none on failure) and the label character of each
// at which it attaches (-1 the atom itself).
struct ClickBondPlace {
    SVAtom* first = nullptr;
    SVAtom* second = nullptr;
    int8_t firstChar = -1;
    int8_t secondChar = -1;
    bool secondIsNew = false; // the second atom was made for this bond
};

// Places a click bond at the point, creating the atoms it needs.
ClickBondPlace Tool_PlaceClickBond(SVDrawing* drawing, const DPoint& point);
// Places, creates, redraws and shows a click bond; the new bond or none.
SVBond* Tool_ClickNewBond(SVDrawing* drawing, const DPoint& point);
// Changes the clicked bond by the current bond tool's rules, or beeps and alerts.
void Tool_ClickBond(SVBond* bond, const DPoint& point);
// Brings the bond and its atoms to the front and redraws the bonds it crosses.
void Tool_RaiseBond(SVBond* bond);
// The count of clicks on bonds that changed nothing.
void Tool_ResetBondClickCount();
int32_t Tool_BondClickCount();

// The position cycle of a double bond's display byte drawn between the two atoms.
int32_t Bond_CyclePosition(int32_t type, const SVAtom* a1, const SVAtom* a2);
// The median length of the atom's bonds (squared lengths sorted, the one at count / 2).
double Atom_MedianBondLength(const SVAtom* atom);
