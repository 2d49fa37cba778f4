// The atom's share of the drawing protocol: the marks of multi-attachment points (a dot),
// variable-attachment points (two strokes away from the steeper bonds) and external connection
// points (a filled square with its attachment number); the label and attached objects go through
// the attached-object path.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class PostScriptSink;
class SVAtom;
class VwPort;

bool Atom_ShowsSelf(const SVAtom& atom);
bool Atom_ShowsAttached(const SVAtom& atom);
void Atom_DrawToPort(SVAtom& atom, VwPort* port, int32_t mask);
void Atom_DrawAttachedToPort(SVAtom& atom, VwPort* port, int32_t mask);
void Atom_EraseFromPort(SVAtom& atom, VwPort* port);
// The marks of the special node types as procedure-set calls in the atom's colour.
void Atom_DrawToPostScript(SVAtom& atom, PostScriptSink* sink);
// The label, or a connection point's number while rank indicators are shown; then the attached
// objects.
void Atom_DrawAttachedToPostScript(SVAtom& atom, PostScriptSink* sink);

// Signed size of the node mark in document units: negative puts a variable-attachment mark above
// the atom.
double Atom_MarkerRadius(const SVAtom& atom);
// 2 x LineWidth + LabelSize: the size of attachment-rank indicators.
double Atom_IndicatorSize(const SVAtom& atom);
// The point where indicator texts and the label sit: the atom's position, or for an atom whose one
// bond is a double bond drawn to one side, that position moved across the bond towards the
// middle of its two lines.
DPoint Atom_IndicatorAnchor(SVAtom& atom);
void Atom_DrawVariableMark(SVAtom& atom, VwPort* port);
// The mark of a multi-centre or variable attachment node (node type 17): a six-armed star of
// three strokes, over a filled disc for a variable attachment.
void Atom_DrawAttachmentNode(SVAtom& atom, VwPort* port);
// The filled square of the size centred on the point, in the atom's colour: the mark of an
// external connection point on the atom, and the rank marker of a bond at a labelled atom.
void Atom_DrawConnectionBox(SVAtom& atom, VwPort* port, double size, const DPoint& centre);
// The number centred on the point (the atom's own number on the atom): nothing while the rank indicators are hidden; in
// mode 1 drawn in the background colour over the box, and not at all in black-and-white output.
void Atom_DrawAttachmentNumber(SVAtom& atom, VwPort* port, const DPoint& centre, int32_t number, int32_t mode);
