/*
 * Converts between plain atom and bond records and a core molecule, in both directions. Reading
 * builds a core atom or bond from each record and can store the side bits of double bonds in a
 * LayoutRequest. Writing refills the records from the molecule; it can take those side bits back
 * and can use the earlier records to keep details the core bond does not carry. Record and core
 * indices are the same throughout, and y changes sign between the two. Bond direction matters for
 * wedges, so a record that runs against its core bond gets the mirrored style number.
 */
#include "core/StructRecords.h"

#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvErr.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvSet.h"

#include <utility>

namespace {

constexpr int kLastElement = 103;
// Side entry of a bond that is not read as a double bond; also the style DoubleStyleFor starts
// from when there is no earlier record.
constexpr int32_t kNoSide = 2;
// Bits 0 and 1 hold the position and bit 3 is a separate flag; DoubleStyleFor puts the same bits
// back.
constexpr uint8_t kSideBits = 0x0B;
constexpr uint8_t kDoubleEither = 0x20;
// Either bit marks the double bond as delocalised.
constexpr uint8_t kDelocBits = 0x04 | 0x40;

// Single-bond styles: core order, core stereo code, and whether the core
// bond starts at the record's end atom.
struct SingleStyle {
    int style;
    int order;
    int stereo;
    bool reversed;
};

const SingleStyle kSingleStyles[] = {
    {1, kvBond_Single, kvGStereo_None, false},      {2, kvBond_Single, kvGStereo_LineDash, false},
    {3, kvBond_Single, kvGStereo_RectHash, false},  {4, kvBond_Single, kvGStereo_Down, false},
    {5, kvBond_Single, kvGStereo_Down, true},       {6, kvBond_Single, kvGStereo_RectSolid, false},
    {7, kvBond_Single, kvGStereo_Up, false},        {8, kvBond_Single, kvGStereo_Up, true},
    {9, kvBond_Single, kvGStereo_Either, false},    {10, kvBond_Single, kvGStereo_HollowWedge, false},
    {11, kvBond_Single, kvGStereo_HollowWedge, true}, {12, kvBond_Dative, kvGStereo_None, false},
    {13, kvBond_Dative, kvGStereo_None, true},
};

// Null for a style outside the table; BondFromRecord then leaves a plain single bond.
const SingleStyle* FindSingleStyle(int style)
{
    for (const SingleStyle& entry : kSingleStyles)
        if (entry.style == style)
            return &entry;
    return nullptr;
}

std::unique_ptr<kvAtom> AtomFromRecord(const AtomRecord& record)
{
    const bool isElement = record.element >= 1 && record.element <= kLastElement;
    // A record whose element is outside 1 to 103 is created as carbon and then labelled with its
    // symbol.
    std::unique_ptr<kvAtom> atom = kvAtom::Create(isElement ? int(record.element) : int(kvType_Carbon), record.x, -record.y);
    if (!atom)
        throw std::bad_alloc();
    if (!isElement)
        atom->SetLabel(record.symbol);
    atom->SetMass(record.isotope);
    // Record value 2 becomes core value 3, and WriteAtomRecord turns 2 or 3 back into 2, so the
    // record value survives a round trip. Other values set no radical.
    if (record.radical == 1)
        atom->SetRadical(1);
    else if (record.radical == 2)
        atom->SetRadical(3);
    atom->SetCharge(record.charge);
    atom->SetNumImportedHs(record.hydrogens);
    return atom;
}

std::unique_ptr<kvBond> BondFromRecord(const BondRecord& record, int32_t* side)
{
    // A bond with an open end still fills its slot, as a single bond between atoms 0 and 1, so
    // that later bonds keep their indices. It returns before side is written, so the entry keeps
    // kNoSide.
    if (record.begin < 0 || record.end < 0)
        return kvBond_New(0, 1, kvBond_Single);
    std::unique_ptr<kvBond> bond = kvBond_New(record.begin, record.end, kvBond_Single);
    if (!bond)
        throw std::bad_alloc();
    // Taken as unsigned, so that the bit tests and the table search see 0 to 255 and no negative
    // number.
    const uint8_t style = uint8_t(record.style);
    // An order outside 1 to 4 is read as single.
    const int orderClass = record.order >= 1 && record.order <= 4 ? record.order : 1;
    int stereo = kvGStereo_None;
    if (orderClass == 1) {
        if (const SingleStyle* entry = FindSingleStyle(style)) {
            bond->SetOrder(entry->order);
            stereo = entry->stereo;
            // Swapping the atoms lets one stereo code serve both directions: style 8 from 2 to 5
            // becomes an Up bond from 5 to 2.
            if (entry->reversed) {
                bond->SetAtom1(record.end);
                bond->SetAtom2(record.begin);
            }
        }
    } else if (orderClass == 2) {
        bond->SetOrder(kvBond_Double);
        // The either bit is tested first, so a style that also has a delocalised bit stays a
        // double bond.
        if (style & kDoubleEither)
            stereo = kvGStereo_Either;
        else if (style & kDelocBits)
            bond->SetOrder(kvBond_Delocalised);
        if (side)
            *side = style & kSideBits;
    } else {
        bond->SetOrder(orderClass);
    }
    bond->SetGStereo(stereo);
    return bond;
}

// Record begin and end for a core bond, and whether they are turned against
// the core bond's own direction.
struct BondEnds {
    int16_t begin;
    int16_t end;
    bool turned;
};

// An earlier record's direction is kept if it joins the same two atoms: record 5 to 2 over core
// bond 2 to 5 stays 5 to 2, turned. Without an earlier record the lower index comes first, so core
// bond 7 to 3 is written as 3 to 7, turned.
BondEnds EndsOf(const kvBond& bond, const BondRecord* previous)
{
    const int16_t a = bond.GetAtom1();
    const int16_t b = bond.GetAtom2();
    if (previous) {
        const bool turned = previous->begin == b && previous->end == a && a != b;
        return turned ? BondEnds{b, a, true} : BondEnds{a, b, false};
    }
    return a <= b ? BondEnds{a, b, false} : BondEnds{b, a, true};
}

// Several record styles share one core stereo code or lie close to it. The previous style is
// therefore kept while it still fits the code and the direction: for Up and not turned, 6, 7 and
// 10 stay, but 4 becomes 7.
int SingleStyleFor(int stereo, bool turned, int previous)
{
    // Styles 14 to 17 are read as plain single bonds, so the core bond cannot give them back; only
    // the previous record can.
    const bool keptQuery = previous >= 14 && previous <= 17;
    switch (stereo) {
    case kvGStereo_Up:
        if (previous == 6 || previous == (turned ? 8 : 7) || previous == (turned ? 11 : 10))
            return previous;
        return turned ? 8 : 7;
    case kvGStereo_Down:
        if (previous == 2 || previous == 3 || previous == (turned ? 5 : 4))
            return previous;
        return turned ? 5 : 4;
    case kvGStereo_Either:
        return 9;
    case kvGStereo_RectHash:
        return 3;
    case kvGStereo_RectSolid:
        return 6;
    case kvGStereo_HollowWedge:
        return turned ? 11 : 10;
    case kvGStereo_LineDash:
    case kvGStereo_SchematicDash:
    case kvGStereo_WavyCut:
        return 2;
    default:
        return keptQuery ? previous : 1;
    }
}

int DoubleStyleFor(const kvBond& bond, bool turned, const BondRecord* previous, const int32_t* side)
{
    if (bond.GetGStereo() == kvGStereo_Either)
        return 0x22;
    // The core bond is no longer an either bond here, so that bit is removed from the earlier
    // style while its other bits stay.
    int style = previous ? (uint8_t(previous->style) & ~kDoubleEither) : 2;
    if (side) {
        const int low = *side & 0x03;
        const int position = turned ? (low == 0 ? 1 : 0) : low;
        // 0xF4 clears the position bits and bit 3 before the new ones go in. Style 0x42 with side
        // 0x09, not turned, gives 0x40 | 0x08 | 0x01 = 0x49.
        style = (style & 0xF4) | (*side & 0x08) | position;
    }
    return style;
}

BondRecord RecordFromBond(const kvBond& bond, const BondRecord* previous, const int32_t* side)
{
    const BondEnds ends = EndsOf(bond, previous);
    // Starts as a plain single bond, which is also what an order without a case below is written
    // as.
    BondRecord record{ends.begin, ends.end, 1, 1};
    const int previousStyle = previous ? uint8_t(previous->style) : 0;
    switch (bond.GetOrder()) {
    case kvBond_Any:
        record.style = 14;
        break;
    case kvBond_Single:
        record.style = int8_t(SingleStyleFor(bond.GetGStereo(), ends.turned, previousStyle));
        break;
    case kvBond_Double:
        record.order = 2;
        record.style = int8_t(DoubleStyleFor(bond, ends.turned, previous, side));
        break;
    case kvBond_Triple:
    case kvBond_Quadruple:
        record.order = int8_t(bond.GetOrder());
        break;
    case kvBond_Dative:
        record.style = 12;
        break;
    case kvBond_Delocalised:
        record.order = 2;
        // An earlier delocalised style is kept whole, with its position bits; otherwise 0x40 alone
        // marks the bond.
        record.style = int8_t(previous && (previousStyle & kDelocBits) ? previousStyle : 0x40);
        break;
    default:
        break;
    }
    return record;
}

void WriteAtomRecord(const kvAtom& atom, const kvCTab& ctab, int16_t index, bool keepExisting,
                     AtomRecord& record)
{
    // With keepExisting the symbol and element stay as they are. This preserves labels that are
    // not elements, whose core atoms were created as carbon. The fields below are rewritten in
    // either case.
    if (!keepExisting) {
        record.symbol = kvPeriodicTable::Instance().SymbolOf(atom.GetType());
        record.element = int16_t(atom.GetType());
    }
    record.bonds.clear();
    const kvNeighbourList& neighbours = ctab.Neighbours(index);
    for (int j = 0; j < neighbours.Count(); ++j)
        record.bonds.push_back(neighbours.Bond(j));
    record.charge = int8_t(atom.GetCharge());
    record.isotope = int16_t(atom.GetMass());
    record.hydrogens = int16_t(atom.GetNumImportedHs());
    const int radical = atom.GetRadical();
    record.radical = int8_t(radical == 1 ? 1 : (radical == 2 || radical == 3) ? 2 : 0);
}

}  // namespace

// Uses the same test as BondFromRecord, so it counts the records that are read as placeholder
// bonds. A bond open at both ends counts once.
int32_t StructRecords::CountOpenBonds() const
{
    int32_t count = 0;
    for (const BondRecord& bond : bonds)
        if (bond.begin < 0 || bond.end < 0)
            ++count;
    return count;
}

void StructRecords_ToMolecule(const StructRecords& records, kvMolecule& molecule, LayoutRequest* request)
{
    // Checked before the sizes are narrowed to int16_t below.
    if (records.atoms.size() > size_t(kvMolecule::kMaxAtoms) || records.bonds.size() > size_t(kvMolecule::kMaxBonds))
        kvErr_DeliverText(kvErr_Throw, "Too many atoms or bonds in the structure records");
    const int16_t nAtoms = int16_t(records.atoms.size());
    const int16_t nBonds = int16_t(records.bonds.size());
    molecule.SetNumAtoms(nAtoms);
    molecule.SetNumBonds(nBonds);
    // One entry for each bond, reset here, so sides from an earlier conversion do not remain.
    if (request)
        request->bondSides.assign(size_t(nBonds), kNoSide);
    for (int16_t i = 0; i < nAtoms; ++i)
        molecule.SetAtom(i, AtomFromRecord(records.atoms[size_t(i)]));
    for (int16_t i = 0; i < nBonds; ++i) {
        int32_t* side = request ? &request->bondSides[size_t(i)] : nullptr;
        molecule.SetBond(i, BondFromRecord(records.bonds[size_t(i)], side));
    }
}

void StructRecords_FromMolecule(kvMolecule& molecule, StructRecords& records, const LayoutRequest* request,
                                bool keepExisting, const double* scale, const double* originXY)
{
    kvCTab* ctab = molecule.GetCTab(kvErr_Throw);
    // Each bond record is read as it was just before it is written, so no copy of them is kept.
    const size_t previousBonds = records.bonds.size();
    const int16_t nAtoms = molecule.GetNA();
    const int16_t nBonds = molecule.GetNB();
    records.atoms.resize(size_t(nAtoms));
    records.bonds.resize(size_t(nBonds));

    const double factor = scale ? *scale : 1.0;
    // With scale 2 and origin (10, 20), an atom at (3, 4) gets x = 3 * 2 + 10 = 16 and y = 20 - 4
    // * 2 = 12. Without an origin and at factor 1 only the sign of y changes.
    const bool transform = originXY || factor != 1.0;
    const double ox = originXY ? originXY[0] : 0.0;
    const double oy = originXY ? originXY[1] : 0.0;
    for (int16_t i = 0; i < nAtoms; ++i) {
        const kvAtom& atom = *molecule.GetAtom(i);
        AtomRecord& record = records.atoms[size_t(i)];
        record.x = transform ? atom.GetX() * factor + ox : atom.GetX();
        record.y = transform ? oy - atom.GetY() * factor : -atom.GetY();
        WriteAtomRecord(atom, *ctab, i, keepExisting, record);
    }
    for (int16_t i = 0; i < nBonds; ++i) {
        const bool kept = keepExisting && size_t(i) < previousBonds;
        const BondRecord old = kept ? records.bonds[size_t(i)] : BondRecord();
        // A bond beyond the stored sides gets null, and its double-bond style then comes from the
        // earlier record or the default.
        const int32_t* side = request && size_t(i) < request->bondSides.size() ? &request->bondSides[size_t(i)] : nullptr;
        records.bonds[size_t(i)] = RecordFromBond(*molecule.GetBond(i), kept ? &old : nullptr, side);
    }
}

kvSet IndexSet_ToKvSet(const std::set<int16_t>& indices)
{
    // A std::set holds no duplicates, so its size is the exact number of members set below.
    kvSet set(int(indices.size()));
    for (int16_t index : indices)
        set.SetMember(index, true);
    return set;
}
