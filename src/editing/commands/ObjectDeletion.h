// How atoms and bonds leave a drawing: a bond's deletion takes the unlabelled atoms it leaves
// alone with it and splits the structure when it falls apart; the eraser's milder rule lowers a
// multiple bond and takes the label off a bonded atom; the deletion of a selection's members.
#pragma once

#include <cstdint>

class SVAtom;
class SVBond;
class SVObject;
class SvSelection;

// Deletes the bond with undo; an end atom left without bonds, label or attachment role goes too.
// With update the remaining end atoms re-read their labels.
void Bond_DeleteWithAtoms(SVBond* bond, bool update);
// Removes the atom object itself (its bonds are gone already).
void Atom_DeleteObject(SVAtom* atom);
// Deletes an atom with its bonds; a lone, labelled or attachment atom goes itself as well.
void Atom_Delete(SVAtom* atom);
// Deletes one object; with the eraser current and plain false it may only be reduced.
void Object_DeleteOrReduce(SVObject* object, bool plain, bool update);
// Deletes the members of a selection with undo (the Clear command and the eraser on groups).
void Selection_DeleteMembers(SvSelection& selection, int32_t update);
