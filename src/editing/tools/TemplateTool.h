// The template tool: copies the drawing of the chosen template cell into a document. A drag from
// an atom lays the template's attachment segment from the atom to the pointer with a live
// preview; a click on a bond fuses the template onto the bond; a click on an atom attaches it
// there, turned away from the atom's bonds; a click on empty paper centres it on the click.
// The template palettes choose the template document and its cell.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class Document;
class SVAtom;
class SVBond;
class SVDrawing;

constexpr int16_t kMsgChooseTemplate = 666; // choose a template, then click or drag
constexpr int16_t kMsgNoTemplateDocuments = 667;
constexpr int16_t kAlertTemplateWithoutBonds = 665;

// The template the tool draws: a document whose drawings are the cells, and the 0-based cell
// (negative: none). A document that has closed since counts as none.
void Template_SetCurrent(Document* document, int32_t cell);
Document* Template_CurrentDocument();
int32_t Template_CurrentCell();
// The drawing of the current cell, or none.
SVDrawing* Template_CurrentDrawing();

// The message the tool shows while no template is chosen (666 or 667).
void Template_SetToolMessage(int16_t id);
int16_t Template_ToolMessage();

// The first atom of the template, replaced by every later bonded atom further left (or as far
// left and higher up); none without atoms.
SVAtom* Template_AnchorAtom(SVDrawing* templateDrawing);
// The attachment segment a (the anchor) to b of the template; false without objects.
bool Template_AttachmentPoints(SVDrawing* templateDrawing, DPoint& a, DPoint& b);
// How crowded the side of the bond atom-other is that the template would take.
int32_t Template_SideScore(const SVAtom* atom, const SVAtom* other);
// The median bond length of the template, else its document's bond length.
double Template_ReferenceBondLength(SVDrawing* templateDrawing);

// Copies the template's objects into the drawing through the transform and joins its atoms onto
// the atoms they land on. 0, 601 when nothing new was made, or the read's status.
OSErr Template_Insert(SVDrawing* drawing, SVDrawing* templateDrawing, const VwTransform& transform, bool control);

void Tool_ClickTemplateOnBond(SVBond* bond, bool control);
void Tool_ClickTemplate(SVDrawing* drawing, const DPoint& point, bool control);
void Tool_TrackTemplate(SVAtom* atom);
