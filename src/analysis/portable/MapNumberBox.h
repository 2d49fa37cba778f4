// Where a mapped atom's map number goes: beside the atom's shown attached object (a charge sign,
// one pixel unit G beyond it), or beside the place a one-character label would take, centred
// vertically on that box, with a frame 3G around the text. Document coordinates, y downward.
#pragma once

#include "framework/portable/Geometry.h"

struct MapNumberPlace {
    DRect atomBox;      // the atom's own box (its label's bounds, or a small box at its position)
    DRect reference;    // the shown attached object's bounds, else the box of a label "2"
    bool attached = false; // reference is a shown attached object
    double textWidth = 0.0, lineHeight = 0.0;
    double pixelUnit = 0.0; // G
};

DRect MapNumber_Box(const MapNumberPlace& place);
