// Undo records of atom and bond property changes: the node type, snapshots of an atom's
// chemical values and of a bond's values; and of any object's colour.
#pragma once

#include <cstdint>
#include <memory>

#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/Undo.h"

// Action code of the atom property steps ("Atom Properties"); bond removal ("Remove") is one of
// the shared codes.
namespace UndoCode {
constexpr int32_t AtomProperties = 213;
constexpr int32_t ColorChangeOfObject = 222;
} // namespace UndoCode

// An atom's values as the property records keep them. A snapshot that takes the attachment
// record (the atom stops being an attachment point, or is deleted) leaves the atom without one
// until restored; any other snapshot keeps a copy and leaves the atom's record in place.
struct UndoAtomValues {
    explicit UndoAtomValues(SVAtom* atom, bool takeAttachment = true);
    void Restore();

    SVAtom* atom;
    int16_t colorIndex;
    DPoint position;
    int16_t isotope;
    int16_t hydrogenMode;
    int8_t charge;
    int8_t radical;
    int32_t substituentMode;
    int8_t bytes[9]; // substituentCount through connectionNumber
    SVAltGroup* altGroup;
    int32_t stereoDescriptor;
    std::unique_ptr<SVAttachmentRecord> attachment;
    bool tookAttachment;
};

// A bond's values as the property records keep them.
struct UndoBondValues {
    explicit UndoBondValues(SVBond* bond);
    void Restore();

    SVBond* bond;
    int16_t colorIndex;
    int8_t displayType;
    int8_t order;
    SVAtom* atom1;
    SVAtom* atom2;
    int8_t labelIndex1;
    int8_t labelIndex2;
    int32_t stereoDescriptor;
    int8_t topology;
    int8_t reactionParticipation;
};

// Code 213: the atom's node type before a change.
class UndoChangeAtomType : public UndoCommand {
public:
    UndoChangeAtomType(SVAtom* atom, int32_t previous);
    void Undo() override;

private:
    SVAtom* atom_;
    int32_t previous_;
};

// Code 207: the atom's values and node type before it stopped being an attachment point.
class UndoAtomType : public UndoCommand {
public:
    UndoAtomType(SVAtom* atom, int32_t previous);
    void Undo() override;

private:
    UndoAtomValues values_;
    int32_t previous_;
};

// Code 213: the atom's values before a change.
class UndoAtomProperties : public UndoCommand {
public:
    explicit UndoAtomProperties(SVAtom* atom);
    void Undo() override;

private:
    UndoAtomValues values_;
};

// Code 206: the bond's values before a change.
class UndoBondProperties : public UndoCommand {
public:
    explicit UndoBondProperties(SVBond* bond);
    void Undo() override;

private:
    UndoBondValues values_;
};

// Code 222 "Color Change": an object's colour index.
class UndoColorObject : public UndoCommand {
public:
    explicit UndoColorObject(SVObject* object);
    void Undo() override;

private:
    SVObject* object_;
    int16_t color_;
};

// Whether the document is bound to a conversation that switched hydrogen rewriting off; the
// automation layer installs the test. None: rewriting is on.
using HydrogenRewriteCheck = bool (*)(const Document* document);
HydrogenRewriteCheck& Objects_HydrogenRewriteOff();
// Number of document conversions in progress (the file layer raises it while converting).
int16_t& Objects_ConversionDepth();
