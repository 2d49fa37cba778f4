// The Object menu's grouping and drawing-order commands: Group puts the selection's top items
// into a new group, Ungroup takes them out of their groups, Bring to Front and Send to Back
// change where the selection lies in the drawing order.
#pragma once

#include <cstdint>

#include "document/SVObject.h"
#include "framework/portable/Status.h"
#include "framework/CommandIds.h"

class Document;
class SVDrawing;
class SvSelection;


// What the commands work on: a selected member stands for itself when it is a container, has no
// parent or belongs to a user group; an atom or bond of a structure stands for its fragment; and
// a member whose container is marked is represented by that container.
SVObjectSet Selection_TopItems(SvSelection& selection);

// With a group: the top items join it ("Grouping"). Without (Ungroup): the top items leave their
// containers, a non-integral group among them releases its members, and a container left with
// one member releases that one too ("Ungrouping"). 0.
OSErr Document_GroupOrUngroup(Document* document, SVObject* group);
// Brings the drawing's selected objects to the front, or (toBack) every other object, so that
// the selection ends lowest. The unlabelled atoms at the ends of selected bonds go with them. 0.
OSErr Drawing_ReorderSelection(SVDrawing* drawing, bool toBack);

// Registers the four commands once.
void GroupCommands_Install();
