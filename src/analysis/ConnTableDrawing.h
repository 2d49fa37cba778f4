// Turning a connection table into drawn atoms and bonds: one drawing atom per atom record and
// one drawing bond per bond record, with the labels the records call for (element, isotope,
// charge, radical, hydrogens). A table that expands a labelled atom grows out of that atom: its
// attachment atom takes the atom's place and the atom's bond moves over to it.
#pragma once

#include <cstdint>

#include "analysis/portable/ConnTable.h"
#include "document/SVObject.h"

class SVAtom;
class SVDrawing;

// Adds the table's atoms and bonds to the drawing; every object created (and the anchor's moved
// bond) goes into created. With an anchor the new atoms take its colour, parent and settings and
// the attachment atom lands on the anchor's position. Answers 0, or -108 when a label cannot be
// made (what was created stays, in created).
int16_t ConnTable_AddToDrawing(SVDrawing& drawing, const ConnTable& table, SVAtom* anchor, SVObjectSet& created,
                               SVAtom** attachment);
