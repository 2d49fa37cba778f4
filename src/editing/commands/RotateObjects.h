// Turning the objects of a selection by an angle about a centre chosen from the selection: a lone
// labelled atom turns about itself, a substituent joined to the rest at one atom about that atom,
// anything else about the centre of the selection frame. Texts keep their own angle; atom labels
// turn only when asked or when a bond attaches inside the label. One undo step "Rotate".
#pragma once

#include <cstdint>

#include "document/Undo.h"

class SvSelection;
class SVText;

// Positive degrees turn clockwise on the screen (document y grows downwards). The caller redraws.
void RotateSelection(SvSelection* selection, double degrees, bool aboutCentre, bool rotateLabels);

// A text angle in whole degrees brought into -180 .. 180.
int32_t Rotation_Normalise(int32_t degrees);

// Code 219 "Rotate": a text's rotation angle before a rotation changed it.
class UndoRotateText : public UndoCommand {
public:
    explicit UndoRotateText(SVText* text);
    void Undo() override;

private:
    SVText* text_;
    int32_t angle_;
};
