// The chain tool: a zig-zag chain of single bonds dragged out from an atom, with its atom count
// beside its end; and a click that asks for a number of atoms (or, with Alt, repeats the last)
// and adds a chain of that many at the click.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class SVAtom;
class SVDrawing;

// The number of the last chain: initially 5, typed into the dialog or stored by a chain drag.
int32_t& Tool_ChainLength();
// The longest chain the dialog accepts.
constexpr int32_t kChainLengthMax = 999;

// The drag of a chain from the atom; created is true when the press made the atom.
void Tool_TrackChain(SVAtom* atom, const DPoint& point, bool created);
// The number the last step of a chain drag showed beside the chain's end (0 before any).
int32_t Tool_ChainCountShown();
// A click with the chain tool: with option the chain is added at once, else the dialog asks.
void Tool_ClickChain(SVDrawing* drawing, const DPoint& point, bool option);
// Adds a chain of the stored length at the point (an atom there is its first atom).
void Tool_AddChain(SVDrawing* drawing, const DPoint& point);

// The chain a drag shows for a pointer at (dx, dy) from the start (document units): its
// direction (radians), bond length or zig-zag height, bond count and side. tolerance is the hit
// tolerance in document units, halfTurn the half turn of the chain angle (radians).
struct ChainShape {
    double direction = 0.0;
    double length = 0.0;
    int32_t count = 0;
    bool side = false;
};
ChainShape Chain_Shape(double dx, double dy, double tolerance, double halfTurn, double bondLength,
                       bool fixedLengths, bool fixedAngles);

// Reads a chain length typed by the user: true with the number when the text is a decimal
// integer from 0 to kChainLengthMax (blanks around it allowed).
bool Chain_ParseLength(const char* text, int32_t& length);
