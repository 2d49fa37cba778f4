/*
 * Converts atoms, bonds, molecules and reactions to and from a binary stream, mostly with one
 * routine whose call order is the layout for both directions. Molecules split into a writer and a
 * reader, because reading must check counts, create each object from its type byte and validate
 * references afterwards. Superatoms recurse into their fragment's molecule record, with a depth
 * carried along to stop runaway nesting. Writers refuse empty slots before the first byte; readers
 * throw on bad format, but on short input clear the molecule and leave the stream failed.
 */
#include "core/kvStreamRecords.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvDelocAtom.h"
#include "core/kvMolecule.h"
#include "core/kvQueryAtom.h"
#include "core/kvQueryBond.h"
#include "core/kvReaction.h"
#include "core/kvStream.h"
#include "core/kvSuperatom.h"
#include "core/kvVarAttachAtom.h"

#include <stdexcept>

namespace {

// Superatoms nest molecules; a damaged stream must not nest them without end.
constexpr int kMaxNesting = 16;

[[noreturn]] void BadFormat()
{
    throw std::runtime_error("Bad mol format");
}

void TransferFlags(kvStream& stream, kvFlags& flags)
{
    uint32_t word = flags.Word();
    stream.Transfer(word);
    flags = word;
}

void TransferRange(kvStream& stream, kvRange& range)
{
    stream.Transfer(range.low);
    stream.Transfer(range.high);
}

void TransferMoleculeAt(kvStream& stream, kvMolecule& molecule, int depth);

void TransferAtomBase(kvStream& stream, kvAtom& atom)
{
    // The sequence of these calls is the stored layout, so moving, adding or dropping one makes
    // existing records unreadable.
    stream.Transfer(atom.m_type);
    stream.Transfer(atom.m_charge);
    stream.Transfer(atom.m_radical);
    stream.Transfer(atom.m_mass);
    stream.Transfer(atom.m_valence);
    stream.Transfer(atom.m_nImportedHs);
    stream.Transfer(atom.m_mappedAtom);
    TransferFlags(stream, atom.m_atomflags);
    stream.Transfer(atom.m_x);
    stream.Transfer(atom.m_y);
    stream.Transfer(atom.m_z);
    stream.TransferText(atom.m_label);
}

// The ring-bond range of a query atom has no place in the record.
void TransferQueryAtom(kvStream& stream, kvQueryAtom& atom)
{
    atom.m_qTypes.Serialize(stream);
    atom.m_qCharges.Serialize(stream);
    TransferRange(stream, atom.m_qHCountRange);
    TransferRange(stream, atom.m_qSubCountRange);
    stream.Transfer(atom.m_qSubCountMode);
    stream.Transfer(atom.m_qUnsaturation);
}

void TransferLinks(kvStream& stream, kvSuperatom& atom)
{
    uint32_t count = uint32_t(atom.m_links.size());
    stream.Transfer(count);
    stream.Transfer(atom.m_aExternalAnchorAtom);
    if (stream.IsReading()) {
        // Links are added as they arrive, so a damaged count cannot allocate
        // more than the data holds.
        if (count > uint32_t(kvMolecule::kMaxAtoms))
            BadFormat();
        atom.m_links.clear();
        // Stops at the first failed read; the last link added may then hold zeros, which is why
        // callers test the stream before using the links.
        for (uint32_t i = 0; i < count && stream.good(); ++i) {
            kvSuperatomLink link;
            link.aExternalConnectingAtom = 0;
            link.aInternalAnchorAtom = 0;
            // The anchor comes first, unlike in the struct; the writing loop below must keep the
            // same sequence.
            stream.Transfer(link.aInternalAnchorAtom);
            stream.Transfer(link.aExternalConnectingAtom);
            stream.Transfer(link.aInternalConnectingAtom);
            atom.m_links.push_back(link);
        }
        return;
    }
    for (kvSuperatomLink& link : atom.m_links) {
        stream.Transfer(link.aInternalAnchorAtom);
        stream.Transfer(link.aExternalConnectingAtom);
        stream.Transfer(link.aInternalConnectingAtom);
    }
}

// The object must already have the class named by its type byte, because the switch casts on
// ObjectType and adds the class's own part after the base fields.
void TransferAtomAt(kvStream& stream, kvAtom& atom, int depth)
{
    TransferAtomBase(stream, atom);
    switch (atom.ObjectType()) {
    case kvObjType_QueryAtom:
        TransferQueryAtom(stream, static_cast<kvQueryAtom&>(atom));
        break;
    case kvObjType_Superatom: {
        auto& super = static_cast<kvSuperatom&>(atom);
        TransferLinks(stream, super);
        // Each fragment lies one level deeper than its superatom; reading gives up once a fragment
        // would be at depth 17.
        TransferMoleculeAt(stream, super.m_fragment, depth + 1);
        break;
    }
    case kvObjType_DelocAtom:
        static_cast<kvDelocAtom&>(atom).m_bsBonds.Serialize(stream);
        break;
    case kvObjType_VarAttachAtom:
        static_cast<kvVarAttachAtom&>(atom).m_asAtoms.Serialize(stream);
        break;
    default:
        break;
    }
}

std::unique_ptr<kvAtom> NewAtomOfType(uint8_t type)
{
    switch (type) {
    case kvObjType_Atom:
        return std::make_unique<kvAtom>(kvType_Carbon, 0.0, 0.0);
    case kvObjType_QueryAtom:
        return std::make_unique<kvQueryAtom>();
    case kvObjType_Superatom:
        return std::make_unique<kvSuperatom>();
    case kvObjType_DelocAtom:
        return std::make_unique<kvDelocAtom>();
    case kvObjType_VarAttachAtom:
        return std::make_unique<kvVarAttachAtom>();
    default:
        BadFormat();
    }
}

std::unique_ptr<kvBond> NewBondOfType(uint8_t type)
{
    switch (type) {
    case kvObjType_Bond:
        return std::make_unique<kvBond>();
    case kvObjType_QueryBond:
        return std::make_unique<kvQueryBond>();
    default:
        BadFormat();
    }
}

// Every slot filled, also in the fragments of superatoms.
bool HasEmptySlots(const kvMolecule& molecule, int depth)
{
    // Too deep a nesting counts as an empty slot, which ends the recursion and makes RequireFilled
    // refuse a molecule that the reader's own depth limit would reject.
    if (depth > kMaxNesting)
        return true;
    for (int16_t i = 0; i < molecule.GetNA(); ++i) {
        const kvAtom* atom = molecule.GetAtom(i);
        if (!atom)
            return true;
        if (atom->ObjectType() == kvObjType_Superatom &&
            HasEmptySlots(static_cast<const kvSuperatom*>(atom)->m_fragment, depth + 1))
            return true;
    }
    for (int16_t i = 0; i < molecule.GetNB(); ++i)
        if (!molecule.GetBond(i))
            return true;
    return false;
}

bool SetWithin(const kvSet& set, int count)
{
    // The loop takes a negative answer as the end of the set, so an empty set passes.
    for (int16_t i = set.FirstMember(); i >= 0; i = set.NextMember(i))
        if (i >= count)
            return false;
    return true;
}

bool IndexWithin(int index, int count)
{
    // The value -1 stands for no atom and is accepted; with a count of 5 the range is -1 to 4.
    return index >= -1 && index < count;
}

// Tells whether an atom's stored indices stay inside its molecule. External indices are measured
// against the outer atom count, internal ones against the fragment's; indices inside the fragment
// itself were checked when its own record was read.
bool AtomRefsValid(const kvAtom& atom, int nAtoms, int nBonds)
{
    switch (atom.ObjectType()) {
    case kvObjType_DelocAtom:
        return SetWithin(static_cast<const kvDelocAtom&>(atom).m_bsBonds, nBonds);
    case kvObjType_VarAttachAtom:
        return SetWithin(static_cast<const kvVarAttachAtom&>(atom).m_asAtoms, nAtoms);
    case kvObjType_Superatom: {
        const auto& super = static_cast<const kvSuperatom&>(atom);
        const int inner = super.m_fragment.GetNA();
        if (!IndexWithin(super.m_aExternalAnchorAtom, nAtoms))
            return false;
        for (const kvSuperatomLink& link : super.m_links)
            if (!IndexWithin(link.aExternalConnectingAtom, nAtoms) ||
                !IndexWithin(link.aInternalConnectingAtom, inner) ||
                !IndexWithin(link.aInternalAnchorAtom, inner))
                return false;
        return true;
    }
    default:
        return true;
    }
}

// A molecule read from outside refers only to atoms and bonds it holds.
void CheckReadMolecule(const kvMolecule& molecule)
{
    // Slots are dereferenced without a null test, so this may run only once every atom and bond
    // has been read and set.
    const int nAtoms = molecule.GetNA();
    const int nBonds = molecule.GetNB();
    for (int16_t i = 0; i < nAtoms; ++i)
        if (!AtomRefsValid(*molecule.GetAtom(i), nAtoms, nBonds))
            BadFormat();
    for (int16_t i = 0; i < nBonds; ++i) {
        const kvBond& bond = *molecule.GetBond(i);
        // Unlike a superatom link, a bond may not use -1: both ends must name an atom.
        if (bond.m_iatm1 < 0 || bond.m_iatm1 >= nAtoms || bond.m_iatm2 < 0 || bond.m_iatm2 >= nAtoms)
            BadFormat();
    }
}

void WriteMoleculeRecord(kvStream& stream, kvMolecule& molecule, int depth)
{
    uint16_t nAtoms = uint16_t(molecule.GetNA());
    uint16_t nBonds = uint16_t(molecule.GetNB());
    stream.Transfer(nAtoms);
    stream.Transfer(nBonds);
    TransferFlags(stream, molecule.Flags());
    std::string name = molecule.GetName();
    stream.TransferText(name);
    for (int16_t i = 0; i < molecule.GetNA(); ++i) {
        kvAtom& atom = *molecule.GetAtom(i);
        uint8_t type = uint8_t(atom.ObjectType());
        stream.Transfer(type);
        TransferAtomAt(stream, atom, depth);
    }
    for (int16_t i = 0; i < molecule.GetNB(); ++i) {
        kvBond& bond = *molecule.GetBond(i);
        uint8_t type = uint8_t(bond.ObjectType());
        stream.Transfer(type);
        kvTransferBond(stream, bond);
    }
}

void ReadAtomsAndBonds(kvStream& stream, kvMolecule& molecule, uint16_t nAtoms, uint16_t nBonds, int depth);

void ReadMoleculeRecord(kvStream& stream, kvMolecule& molecule, int depth)
{
    // Tested before anything is read at this level, which bounds the recursion a chain of nested
    // superatoms can cause.
    if (depth > kMaxNesting)
        BadFormat();
    molecule.Clear();
    // The head of the record goes into locals first, so nothing is sized or named from it until
    // the limits and the stream state have been checked.
    uint16_t nAtoms = 0;
    uint16_t nBonds = 0;
    kvFlags flags;
    std::string name;
    stream.Transfer(nAtoms);
    stream.Transfer(nBonds);
    TransferFlags(stream, flags);
    stream.TransferText(name);
    if (nAtoms > kvMolecule::kMaxAtoms || nBonds > kvMolecule::kMaxBonds)
        BadFormat();
    if (!stream.good())
        return;
    molecule.SetNumAtoms(nAtoms);
    molecule.SetNumBonds(nBonds);
    molecule.SetFlags(flags.Word());
    molecule.SetName(name);
    // A molecule that fails to read keeps no half-filled slots.
    try {
        ReadAtomsAndBonds(stream, molecule, nAtoms, nBonds, depth);
    } catch (...) {
        // The exception is passed on after clearing, so each enclosing molecule clears itself in
        // turn as it passes.
        molecule.Clear();
        throw;
    }
}

// Slots are filled as records arrive; a short stream leaves the rest empty
// and the molecule is cleared again.
void ReadAtomsAndBonds(kvStream& stream, kvMolecule& molecule, uint16_t nAtoms, uint16_t nBonds, int depth)
{
    for (int16_t i = 0; i < int(nAtoms) && stream.good(); ++i) {
        uint8_t type = 0;
        stream.Transfer(type);
        // A missing type byte reads as 0; without this exit it would be handed to the factory as
        // if it had been stored.
        if (!stream.good())
            break;
        std::unique_ptr<kvAtom> atom = NewAtomOfType(type);
        TransferAtomAt(stream, *atom, depth);
        molecule.SetAtom(i, std::move(atom));
    }
    for (int16_t i = 0; i < int(nBonds) && stream.good(); ++i) {
        uint8_t type = 0;
        stream.Transfer(type);
        if (!stream.good())
            break;
        std::unique_ptr<kvBond> bond = NewBondOfType(type);
        kvTransferBond(stream, *bond);
        molecule.SetBond(i, std::move(bond));
    }
    // A fragment cut short fails the same stream, so every enclosing molecule clears itself here
    // too.
    if (!stream.good()) {
        // Short input: keep no molecule with empty slots.
        molecule.Clear();
        return;
    }
    // Has to follow both loops: atoms may refer to bonds by index, and bonds to atoms.
    CheckReadMolecule(molecule);
}

void TransferMoleculeAt(kvStream& stream, kvMolecule& molecule, int depth)
{
    if (stream.IsReading())
        ReadMoleculeRecord(stream, molecule, depth);
    else
        WriteMoleculeRecord(stream, molecule, depth);
}

// The reaction part after the molecule record: components, their atom sets
// and their roles. Names, mapping and reaction centre are not recorded; a
// reaction read back has one empty name per component.
void TransferReaction(kvStream& stream, kvReaction& reaction)
{
    // On reading this value is dropped: the number of components is taken from the set array, and
    // the length of the roles is compared with that.
    uint32_t count = uint32_t(reaction.NComponents());
    stream.Transfer(count); // the components come with the set array
    reaction.Frags().Serialize(stream);
    std::vector<uint8_t>& roles = reaction.InvolvedAs();
    uint32_t length = uint32_t(roles.size());
    stream.Transfer(length);
    if (stream.IsWriting()) {
        if (length > 0)
            stream.TransferBytes(roles.data(), length);
        return;
    }
    const int components = reaction.Frags().Count();
    // Limits are tested before the roles are allocated, so a stored length sets no more than
    // kMaxComponents bytes aside.
    if (length > uint32_t(kvReaction::kMaxComponents) || components > kvReaction::kMaxComponents)
        BadFormat();
    roles.assign(length, 0);
    if (length > 0)
        stream.TransferBytes(roles.data(), length);
    // Tested before the comparisons below, so running out of data ends as a failed stream and not
    // as a format error.
    if (!stream.good()) {
        reaction.Clear();
        return;
    }
    if (length != uint32_t(components))
        BadFormat();
    for (int i = 0; i < components; ++i)
        if (!SetWithin(reaction.Frags().At(i), reaction.GetNA()))
            BadFormat();
    reaction.ComponentNames().assign(size_t(components), std::string());
}

void RequireFilled(const kvMolecule& molecule)
{
    if (HasEmptySlots(molecule, 0))
        throw std::runtime_error("Molecule has empty atom or bond slots; compact it before writing");
}

void MarkFailure(const kvStream& stream, std::ios& original)
{
    // kvStream shares the buffer but not the error flags, so the failure is copied over. setstate
    // itself throws if the caller enabled exceptions for failbit.
    if (!stream)
        original.setstate(std::ios::failbit);
}

}  // namespace

void kvTransferAtom(kvStream& stream, kvAtom& atom)
{
    if (stream.IsWriting() && atom.ObjectType() == kvObjType_Superatom)
        RequireFilled(static_cast<kvSuperatom&>(atom).m_fragment);
    TransferAtomAt(stream, atom, 0);
    // After short input the links may be incomplete, so they are checked only while the stream is
    // good.
    if (stream.IsReading() && stream.good() && atom.ObjectType() == kvObjType_Superatom) {
        const auto& super = static_cast<const kvSuperatom&>(atom);
        // A lone atom has no outer molecule; only its own fragment is checked.
        for (const kvSuperatomLink& link : super.m_links)
            if (!IndexWithin(link.aInternalConnectingAtom, super.m_fragment.GetNA()) ||
                !IndexWithin(link.aInternalAnchorAtom, super.m_fragment.GetNA()))
                BadFormat();
    }
}

void kvTransferBond(kvStream& stream, kvBond& bond)
{
    stream.Transfer(bond.m_iatm1);
    stream.Transfer(bond.m_iatm2);
    stream.Transfer(bond.m_order);
    stream.Transfer(bond.m_gstereo);
    TransferFlags(stream, bond.m_bondflags);
    stream.Transfer(bond.rxnCtrStatus);
    // A plain bond ends here; the query part follows only for the query class, so the object's
    // class must match its type byte.
    if (bond.ObjectType() != kvObjType_QueryBond)
        return;
    auto& query = static_cast<kvQueryBond&>(bond);
    stream.Transfer(query.m_qBondTopology);
    // The order was transferred above, so reading and writing take the same decision: orders are
    // present only for kvBond_Flex.
    if (query.m_order == kvBond_Flex)
        query.m_qOrders.Serialize(stream);
}

void kvTransferMolecule(kvStream& stream, kvMolecule& molecule)
{
    if (stream.IsWriting())
        RequireFilled(molecule);
    TransferMoleculeAt(stream, molecule, 0);
    // The class of the object passed in decides whether a reaction part is expected; a caller
    // reading a reaction must pass a kvReaction.
    if (molecule.ObjectType() == kvObjType_Reaction && stream.good())
        TransferReaction(stream, static_cast<kvReaction&>(molecule));
}

std::ostream& kvWriteAtom(std::ostream& out, const kvAtom& atom)
{
    // kvTransferAtom makes this check as well, but only after the header and type byte have gone
    // out.
    if (atom.ObjectType() == kvObjType_Superatom)
        RequireFilled(static_cast<const kvSuperatom&>(atom).m_fragment);
    kvStream stream(out, kvStream::Writing);
    stream.TransferHeader();
    uint8_t type = uint8_t(atom.ObjectType());
    stream.Transfer(type);
    // Writing leaves the atom as it is.
    kvTransferAtom(stream, const_cast<kvAtom&>(atom));
    MarkFailure(stream, out);
    return out;
}

std::ostream& kvWriteBond(std::ostream& out, const kvBond& bond)
{
    kvStream stream(out, kvStream::Writing);
    stream.TransferHeader();
    uint8_t type = uint8_t(bond.ObjectType());
    stream.Transfer(type);
    // The cast is needed because the same routine also reads into the bond. A bond has no slots to
    // check, so writing starts at once.
    kvTransferBond(stream, const_cast<kvBond&>(bond));
    MarkFailure(stream, out);
    return out;
}

std::ostream& kvWriteMolecule(std::ostream& out, const kvMolecule& molecule)
{
    RequireFilled(molecule);
    kvStream stream(out, kvStream::Writing);
    stream.TransferHeader();
    uint8_t type = uint8_t(molecule.ObjectType());
    stream.Transfer(type);
    kvTransferMolecule(stream, const_cast<kvMolecule&>(molecule));
    MarkFailure(stream, out);
    return out;
}

// Reads the header and the object-type byte that start every record; false
// (with the caller's stream marked failed) when they are not there.
static bool ReadRecordStart(kvStream& stream, std::istream& in, uint8_t& type)
{
    // A header cut short throws, since the missing bytes read as 0; a missing type byte only fails
    // the stream and ends in false.
    stream.TransferHeader();
    stream.Transfer(type);
    if (stream.good()) return true;
    MarkFailure(stream, in);
    return false;
}

std::istream& kvReadAtom(std::istream& in, std::unique_ptr<kvAtom>& atom)
{
    kvStream stream(in, kvStream::Reading);
    uint8_t type = 0;
    if (!ReadRecordStart(stream, in, type)) return in;
    // An unknown type throws before the assignment, so the caller keeps the atom it had.
    atom = NewAtomOfType(type);
    kvTransferAtom(stream, *atom);
    MarkFailure(stream, in);
    return in;
}

std::istream& kvReadBond(std::istream& in, std::unique_ptr<kvBond>& bond)
{
    kvStream stream(in, kvStream::Reading);
    uint8_t type = 0;
    if (!ReadRecordStart(stream, in, type)) return in;
    // The new bond replaces the caller's before its record is read; a failure afterwards does not
    // bring the old one back.
    bond = NewBondOfType(type);
    kvTransferBond(stream, *bond);
    MarkFailure(stream, in);
    return in;
}

std::istream& kvReadMolecule(std::istream& in, std::unique_ptr<kvMolecule>& molecule)
{
    kvStream stream(in, kvStream::Reading);
    uint8_t type = 0;
    if (!ReadRecordStart(stream, in, type)) return in;
    if (type == kvObjType_Molecule)
        molecule = std::make_unique<kvMolecule>();
    else if (type == kvObjType_Reaction)
        molecule = std::make_unique<kvReaction>();
    else
        BadFormat();
    kvTransferMolecule(stream, *molecule);
    MarkFailure(stream, in);
    return in;
}
