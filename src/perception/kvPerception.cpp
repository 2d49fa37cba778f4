// The perception engine: classification of atoms and bonds into sets,
// fragments, rings, delocalised systems and aromaticity, run once per
// connection table.
#include "perception/kvPerception.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvDelocAtom.h"
#include "core/kvGlobals.h"
#include "core/kvMolecule.h"

#include <algorithm>

namespace {

// Molecule flags that survive perception: IsFragment, DontNormalize,
// MstHasAStereo, MstHasBStereo, AutoAaMap, Chiral, the reaction-centre origin
// and InUseAsQuery.
constexpr uint32_t kKeptMoleculeFlags = 0x1DBC;

// Atom and bond flags that survive: Highlighted, Colored and ExtSter.
constexpr uint32_t kKeptAtomFlags = (1u << kvAtomFlag::Highlighted) | (1u << kvAtomFlag::Colored) |
                                    (kvAtomFlag::ExtSterMask << kvAtomFlag::ExtSterShift);
constexpr uint32_t kKeptBondFlags = (1u << kvBondFlag::Highlighted) | (1u << kvBondFlag::Colored) |
                                    (kvBondFlag::ExtSterMask << kvBondFlag::ExtSterShift);

// Atoms whose charge holds this value or the next enter none of cationAtoms, neutralAtoms and
// anionAtoms.
constexpr int kAnyCharge = 4095;
constexpr int kOtherQueryCharge = 4094;
// Longer than a path can be, since atom indices are int16_t and end at 32767, so as a limit it
// never bites.
constexpr int kUnbounded = 100000;

} // namespace

// A unique_ptr holds the result until it is complete, so a failing step cannot leak the partly
// filled object; release then hands it to the caller.
kvPerception* kvPerceiveMolecule(kvCTab* ctab, kvErrDisposition err) {
    std::unique_ptr<kvPerception> perception = std::make_unique<kvPerception>(ctab);
    kvErr* failure = nullptr;
    try {
        perception->Run();
    } catch (const kvErr2& e) {
        failure = e.CloneErr();
        // A null clone would look like success below, where failure doubles as the error flag, so
        // a general error takes its place.
        if (!failure) failure = kvErr::Format("Unknown perception error");
    } catch (...) {
        failure = kvErr::Format("Unknown perception error");
    }
    if (failure) {
        perception.reset();
        kvErr_Deliver(err, failure->PlaceUnder(kvErr::Format("Perception error")));
        return nullptr;
    }
    return perception.release();
}

kvPerception::kvPerception(kvCTab* table)
    : ringInfo(table->NumAtoms(), table->NumBonds(), table), molecule(table->GetMolecule()), ctab(table),
      atomCount(table->NumAtoms()), bondCount(table->NumBonds()) {
    for (kvSet* set :
         {&singleBondAtoms,  &doubleBondAtoms,  &tripleBondAtoms,  &multipleBondAtoms, &aromaticAtoms,
          &atomsDegree1Plus, &atomsDegree2Plus, &atomsDegree3Plus, &atomsDegree4Plus,  &cationAtoms,
          &neutralAtoms,     &anionAtoms,       &radical1Atoms,    &radical23Atoms,    &isotopeAtoms,
          &isolatedAtoms,    &cumulatedAtoms,   &carbonAtoms,      &heteroAtoms,       &nitrogenAtoms,
          &oxygenAtoms,      &hydrogenAtoms,    &boronAtoms,       &metalAtoms,        &pseudoAtoms})
        *set = kvSet(atomCount);
    for (kvSet* set : {&singleBonds, &doubleBonds, &tripleBonds, &multipleBonds, &aromaticBonds,
                       &antiaromaticBonds, &delocalisedBonds, &queryAromaticBonds})
        *set = kvSet(bondCount);
    // Size 0 marks this set as not yet computed; SecondPeriodAtoms fills it on first use.
    secondPeriodAtoms = kvSet(0);
    atomInRing.assign(atomCount, 0);
    bondInRing.assign(bondCount, 0);
    atomDelocalised.assign(atomCount, 0);
    bondDelocalised.assign(bondCount, 0);
}

// Defined here because the header only declares kvDelocAtom, and deleting the owned systems needs
// the complete type.
kvPerception::~kvPerception() {
    delocSystems.clear();
}

// The order matters. MarkRings copies what ringInfo.Perceive found, PerceiveDelocalisedSystems
// starts from the delocalisedBonds that ClassifyBonds filled, and MarkDelocalisation merges the
// delocalised and aromatic sets, so it follows both. Classification adds to its sets without
// clearing them, so Run expects a freshly constructed object.
void kvPerception::Run() {
    ResetFlags();
    ClassifyBonds();
    ClassifyAtoms();
    CountNeighbours();
    FindFragments();
    ringInfo.Perceive(this);
    MarkRings();
    // The result is not tested: if a dummy atom is bad and the call returns, the run goes on with
    // the systems gathered up to then.
    PerceiveDelocalisedSystems(kvErr_ReportNow);
    // The number of rings is known only after ringInfo.Perceive, so this set cannot be sized in
    // the constructor.
    aromaticCandidateRings.Resize(ringInfo.NumRings());
    PerceiveAromaticity();
    MarkDelocalisation();
    if (molecule->Has3DCoords()) molecule->SetHasZCoords(true);
}

// Only the masked bits survive, so flags left by an earlier perception cannot leak into this one.
// It has to precede the classification steps, which set ContainsQuery but never clear it.
void kvPerception::ResetFlags() {
    kvFlags& flags = molecule->Flags();
    flags = flags.Word() & kKeptMoleculeFlags;
    for (int16_t a = 0; a < atomCount; ++a) {
        kvFlags& atomFlags = molecule->GetAtom(a)->GetFlags();
        atomFlags = atomFlags.Word() & kKeptAtomFlags;
    }
    for (int16_t b = 0; b < bondCount; ++b) {
        kvFlags& bondFlags = molecule->GetBond(b)->GetFlags();
        bondFlags = bondFlags.Word() & kKeptBondFlags;
    }
}

void kvPerception::ClassifyBonds() {
    for (int16_t b = 0; b < bondCount; ++b) {
        const kvBond* bond = molecule->GetBond(b);
        const int16_t a1 = bond->GetAtom1();
        const int16_t a2 = bond->GetAtom2();
        switch (bond->GetOrder()) {
        case kvBond_Dative:
            // A dative bond is recorded here and, through the fall-through, also as a single bond.
            dativeBonds.Add(b);
            [[fallthrough]];
        case kvBond_Single:
            singleBonds.Add(b);
            singleBondAtoms.Add(a1);
            singleBondAtoms.Add(a2);
            break;
        case kvBond_Double:
        case kvBond_Triple: {
            const bool isDouble = bond->GetOrder() == kvBond_Double;
            (isDouble ? doubleBonds : tripleBonds).Add(b);
            kvSet& atoms = isDouble ? doubleBondAtoms : tripleBondAtoms;
            atoms.Add(a1);
            atoms.Add(a2);
            // Tested before this bond's atoms join multipleBondAtoms; the other way round both
            // would look cumulated. For C=C=C with bonds 0-1 and 1-2, the first bond finds nothing
            // and the second finds atom 1, which becomes cumulated.
            for (int16_t a : {a1, a2})
                if (multipleBondAtoms.Contains(a)) cumulatedAtoms.Add(a);
            multipleBondAtoms.Add(a1);
            multipleBondAtoms.Add(a2);
            multipleBonds.Add(b);
            break;
        }
        case kvBond_Quadruple:
            multipleBondAtoms.Add(a1);
            multipleBondAtoms.Add(a2);
            multipleBonds.Add(b);
            break;
        case kvBond_Delocalised:
            delocalisedBonds.Add(b);
            multipleBonds.Add(b);
            multipleBondAtoms.Add(a1);
            multipleBondAtoms.Add(a2);
            break;
        default:
            break;
        }
        if (bond->IsQuery()) molecule->SetContainsQuery(true);
    }
}

void kvPerception::ClassifyAtoms() {
    const kvSet& metals = kvGlobals::Instance().Metals;
    for (int16_t a = 0; a < atomCount; ++a) {
        const kvAtom* atom = molecule->GetAtom(a);
        const int t = atom->GetType();
        // Types 1 to 103 are treated as elements and larger ones as pseudo atoms; a type below 1
        // enters neither group.
        if (t >= 1 && t <= 103) {
            switch (t) {
            case 1:
                hydrogenAtoms.Add(a);
                break;
            case 5:
                boronAtoms.Add(a);
                break;
            case 6:
                carbonAtoms.Add(a);
                break;
            case 7:
                nitrogenAtoms.Add(a);
                break;
            case 8:
                oxygenAtoms.Add(a);
                break;
            default:
                if (metals.Contains(t)) metalAtoms.Add(a);
                break;
            }
            // Boron and metals count as hetero atoms too, which matters to ExtendReactionCenter in
            // the reaction code, as it spreads along this set.
            if (t != 1 && t != 6) heteroAtoms.Add(a);
        } else if (t > 103) {
            pseudoAtoms.Add(a);
        }
        const int charge = atom->GetCharge();
        if (charge != kAnyCharge && charge != kOtherQueryCharge) {
            if (charge == 0)
                neutralAtoms.Add(a);
            else if (charge < 0)
                anionAtoms.Add(a);
            else
                cationAtoms.Add(a);
        }
        if (atom->GetRadical() == 1)
            radical1Atoms.Add(a);
        else if (atom->GetRadical() == 2 || atom->GetRadical() == 3)
            radical23Atoms.Add(a);
        if (atom->GetMass() != 0) isotopeAtoms.Add(a);
        if (atom->IsQuery()) molecule->SetContainsQuery(true);
    }
}

void kvPerception::CountNeighbours() {
    for (int16_t a = 0; a < atomCount; ++a) {
        const int n = ctab->NumNeighbours(a);
        if (n == 0) isolatedAtoms.Add(a);
        // The sets are nested: an atom with three neighbours is in the first three. The header
        // relies on this and takes exact degrees as differences, such as atomsDegree2Plus -
        // atomsDegree3Plus for degree 2.
        if (n >= 1) atomsDegree1Plus.Add(a);
        if (n >= 2) atomsDegree2Plus.Add(a);
        if (n >= 3) atomsDegree3Plus.Add(a);
        if (n >= 4) atomsDegree4Plus.Add(a);
    }
}

// Takes the first unassigned atom, collects what is reachable from it and repeats, so fragments
// are numbered by their first atom: bonds 0-2 and 1-3 give {0,2} as fragment 0 and {1,3} as
// fragment 1. The loop ends only because a fragment contains its start atom, which makes remaining
// shrink.
void kvPerception::FindFragments() {
    numFragments = 0;
    kvSet remaining(atomCount);
    remaining.Fill();
    std::vector<kvSet> found;
    while (!remaining.IsEmpty()) {
        const kvSet fragment = ctab->AtomsWithin(remaining.FirstMember(), kUnbounded);
        found.push_back(fragment);
        remaining.Subtract(fragment);
        ++numFragments;
    }
    fragmentAtoms.Resize(numFragments, atomCount);
    fragmentBonds.Resize(numFragments, bondCount);
    for (int i = 0; i < numFragments; ++i) {
        fragmentAtoms.At(i) = found[i];
        fragmentBonds.At(i) = ctab->BondsOfAtoms(found[i]);
    }
}

void kvPerception::MarkRings() {
    const kvSet& atoms = ringInfo.RingAtoms();
    for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a))
        atomInRing[a] = 1;
    const kvSet& bonds = ringInfo.AllRingBonds();
    for (int16_t b = bonds.FirstMember(); b >= 0; b = bonds.NextMember(b))
        bondInRing[b] = 1;
}

// Systems come from two sources: dummy atoms that carry a bond set, and the delocalised bonds left
// over, which are grouped by connection.
bool kvPerception::PerceiveDelocalisedSystems(kvErrDisposition err) {
    delocSystems.clear();
    kvSet remaining = delocalisedBonds;
    for (int16_t a = 0; a < atomCount; ++a) {
        const kvAtom* atom = molecule->GetAtom(a);
        if (!atom->IsDeloc()) continue;
        const kvSet& bonds = static_cast<const kvDelocAtom*>(atom)->GetBonds();
        // The range is checked before the connectivity test, which works on the same bond indices.
        // After either failure the systems already collected stay in delocSystems.
        if (bonds.LastMember() >= bondCount)
            return kvErr_Deliver(err, kvErr::Format("Delocalized system characterized by dummy atom "
                                                    "%d contains non-existent atoms/bonds",
                                                    static_cast<int>(a)));
        if (ctab->IsBondSetDisconnected(bonds))
            return kvErr_Deliver(err, kvErr::Format("Delocalized system characterized by dummy atom "
                                                    "%d contains disjoint bonds",
                                                    static_cast<int>(a)));
        // The list owns a copy, separate from the molecule's atom; the downcast relies on the
        // IsDeloc test above.
        std::unique_ptr<kvAtom> clone = atom->Clone();
        delocSystems.emplace_back(static_cast<kvDelocAtom*>(clone.release()));
        remaining.Subtract(bonds);
        // Bonds of a dummy atom count as delocalised whatever their own order, so
        // MarkDelocalisation marks them too.
        delocalisedBonds |= bonds;
    }
    // Taken only now, when the dummy atoms' bonds have joined the set; an earlier complement would
    // count them as outside.
    const kvSet outside = ~delocalisedBonds;
    while (!remaining.IsEmpty()) {
        const kvSet system = ctab->GrowBondSet(remaining.FirstMember(), outside, kUnbounded);
        delocSystems.push_back(std::make_unique<kvDelocAtom>(system, 0, 0.0, 0.0));
        remaining.Subtract(system);
    }
    return true;
}

void kvPerception::MarkDelocalisation() {
    if (!aromaticAtoms.IsEmpty()) {
        for (int16_t a = aromaticAtoms.FirstMember(); a >= 0; a = aromaticAtoms.NextMember(a))
            atomDelocalised[a] = 1;
        for (int16_t b = aromaticBonds.FirstMember(); b >= 0; b = aromaticBonds.NextMember(b))
            bondDelocalised[b] = 1;
    }
    // These marks add to the aromatic ones, so IsDelocalisedBond is true for either kind;
    // SameBondOrder in the reaction code depends on that union.
    if (!delocalisedBonds.IsEmpty()) {
        for (int16_t b = delocalisedBonds.FirstMember(); b >= 0; b = delocalisedBonds.NextMember(b)) {
            bondDelocalised[b] = 1;
            atomDelocalised[molecule->GetBond(b)->GetAtom1()] = 1;
            atomDelocalised[molecule->GetBond(b)->GetAtom2()] = 1;
        }
    }
}

// --- Accessors ----------------------------------------------------------

int kvPerception::FragmentOfAtom(int16_t a) const {
    // The search goes fragment by fragment, so its cost grows with their number; before Run there
    // are none and the answer is -1.
    for (int i = 0; i < numFragments; ++i)
        if (fragmentAtoms.At(i).Contains(a)) return i;
    return -1;
}

kvSet kvPerception::FragmentAtomsOfAtom(int16_t a) const {
    const int f = FragmentOfAtom(a);
    return f >= 0 ? fragmentAtoms.At(f) : kvSet(atomCount);
}

kvSet kvPerception::AtomsOfType(int type, bool intoSuperatoms) const {
    return molecule->AtomsOfType(type, intoSuperatoms);
}

kvSet kvPerception::AtomsOfTypes(const kvSet& types, bool intoSuperatoms) const {
    return molecule->AtomsOfTypes(types, intoSuperatoms);
}

// Computed on the first call and kept, which is why the method is not const. Types 3 to 10 are
// lithium to neon.
kvSet kvPerception::SecondPeriodAtoms() {
    if (secondPeriodAtoms.GetSize() == 0) {
        secondPeriodAtoms.Resize(atomCount);
        for (int16_t a = 0; a < atomCount; ++a) {
            const int t = molecule->GetAtom(a)->GetType();
            if (t >= 3 && t <= 10) secondPeriodAtoms.Add(a);
        }
    }
    return secondPeriodAtoms;
}

int kvPerception::TotalHydrogens(int16_t a) const {
    return ctab->TotalHydrogens(a);
}

std::vector<int16_t> kvPerception::ShortestPath(int16_t a, int16_t b, kvSet* pathSet) const {
    // Prepared ahead of the early returns, so a caller gets an empty set of the right size when
    // there is no path.
    if (pathSet) {
        pathSet->Resize(atomCount);
        pathSet->Clear();
    }
    std::vector<int16_t> path;
    const int f = FragmentOfAtom(a);
    if (f < 0 || a == b || !fragmentAtoms.At(f).Contains(b)) return path;
    // Breadth-first layers from a, each atom's layer kept by atom (on the stack for a common
    // molecule); the path walks back from b to the lowest-numbered neighbour one layer nearer a.
    constexpr int kOnStack = 256;
    int16_t layerOnStack[kOnStack];
    std::vector<int16_t> layerOnHeap;
    int16_t* layer = layerOnStack;
    if (atomCount > kOnStack) {
        layerOnHeap.resize(size_t(atomCount));
        layer = layerOnHeap.data();
    }
    std::fill(layer, layer + atomCount, int16_t(-1));
    layer[a] = 0;
    kvSet front(atomCount);
    front.Add(a);
    kvSet seen = front;
    int16_t depth = 0;
    while (!front.Contains(b)) {
        kvSet next = ctab->NeighbourAtomsOf(front);
        // Dropping atoms already seen gives an atom its layer once, at its smallest distance from
        // a.
        next.Subtract(seen);
        if (next.IsEmpty()) return path;
        seen |= next;
        ++depth;
        for (int16_t x = next.FirstMember(); x >= 0 && x < atomCount; x = next.NextMember(x)) layer[x] = depth;
        front = next;
    }
    const size_t length = size_t(depth) + 1;
    path.assign(length, -1);
    path[0] = a;
    path[length - 1] = b;
    // As a and b differ, depth is at least 1 and length at least 2, so k cannot wrap below zero.
    // In a ring 0-1-2-3 from 0 to 2, atoms 1 and 3 are both in layer 1; the lower is taken, giving
    // 0, 1, 2.
    for (size_t k = length - 2; k >= 1; --k) {
        const kvSet& around = ctab->NeighbourAtomSet(path[k + 1]);
        for (int16_t x = around.FirstMember(); x >= 0 && x < atomCount; x = around.NextMember(x))
            if (layer[x] == int16_t(k)) {
                path[k] = x;
                break;
            }
    }
    if (pathSet)
        for (int16_t atom : path)
            pathSet->Add(atom);
    return path;
}
