// Undo records of the creation of an object, the deletion of atoms and bonds (which own the
// deleted object until they are undone or deleted) and the transfer of an atom label from one
// atom to another. An object's colour has its record with the property changes.
#pragma once

#include <memory>

#include "document/PropertyChanges.h"
#include "document/Undo.h"

class SVObject;
class SVAtom;
class SVBond;

// Code 210 for texts, else 202: an object was created; undoing deletes it again.
class UndoCreateObject : public UndoCommand {
public:
    explicit UndoCreateObject(SVObject* object);
    void Undo() override;
    SVObject* Object() const { return object_; }

private:
    SVObject* object_;
};

// Code 207: an atom's values and node type at its deletion. Owns the atom until undone.
class UndoDeleteAtom : public UndoCommand {
public:
    explicit UndoDeleteAtom(SVAtom* atom);
    ~UndoDeleteAtom() override;
    void Undo() override;

private:
    UndoAtomValues values_;
    int32_t nodeType_;
    bool owns_ = true;
};

// Code 207: a bond's values and atoms at its deletion. Owns the bond until undone.
class UndoDeleteBond : public UndoCommand {
public:
    explicit UndoDeleteBond(SVBond* bond);
    ~UndoDeleteBond() override;
    void Undo() override;

private:
    UndoBondValues values_;
    SVAtom* atom1_;
    SVAtom* atom2_;
    bool owns_ = true;
};

// Code 207: another object taken out of its drawing without a record of its own kind; it owns
// the object and frees it with itself, and its undo puts nothing back.
class UndoDeleteObject : public UndoCommand {
public:
    explicit UndoDeleteObject(SVObject* object);
    ~UndoDeleteObject() override;

private:
    SVObject* object_;
};

// Code 207: the label an atom gave up (its node type became a plain vertex); it owns the label
// and gives it back to the atom. The atom's node-type record, posted before it, sets the type.
class UndoDeleteAtomLabel : public UndoCommand {
public:
    UndoDeleteAtomLabel(SVAtom* atom, SVAtomLabel* label);
    ~UndoDeleteAtomLabel() override;
    void Undo() override;

private:
    SVAtom* atom_;
    std::unique_ptr<SVAtomLabel> label_;
};

// Code 204 "Atom Label Change": the label moves from the holder to the receiver; undoing moves it
// back to the holder.
class UndoTransferLabel : public UndoCommand {
public:
    UndoTransferLabel(SVAtom* holder, SVAtom* receiver);
    void Undo() override;

private:
    SVAtom* holder_;
    SVAtom* receiver_;
};

// The record of a deleted atom, bond or other object; none while recording is suspended (the
// object is then only removed from its drawing). Installed into the document model.
std::unique_ptr<UndoCommand> Editing_DeletionRecord(SVObject* object);
std::unique_ptr<UndoCommand> Editing_CreationRecord(SVObject* object);
