// Reaction assembly and the mapping driver: components are appended, the
// atom-atom mapping is kept or made by the atom mapper, and the reaction
// centre is derived from it as bond statuses and centre sets.
#include "core/kvReaction.h"

#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvTimer.h"
#include "perception/AaMapper.h"
#include "perception/kvPerception.h"
#include "perception/kvSymmetry.h"

#include <memory>

namespace {
// Bits of m_rxnFlags, which MapAtoms clears at the start of its work; they record how the mapping
// and the centre came about.
constexpr uint8_t kRxnMappedByMapper = 0x01;
constexpr uint8_t kRxnCentreForScreening = 0x02;
constexpr uint8_t kRxnUserMapping = 0x04;
constexpr uint8_t kRxnRefinedBySymmetry = 0x08;
constexpr uint8_t kRxnCentreComputed = 0x10;
constexpr uint8_t kRxnExternalStatuses = 0x20;
// Values for the origin of the centre; 0 is left for statuses this code neither computed nor
// refined.
constexpr int kOriginComputed = 1;
constexpr int kOriginRefined = 2;

template <typename F> void ForReactionMembers(const kvSet& set, F&& visit) {
    for (int16_t m = set.FirstMember(); m != -1; m = set.NextMember(m))
        visit(m);
}
} // namespace

// --- Assembly ---------------------------------------------------------------------

bool kvReaction::AddComponent(const kvMolecule& molecule, bool reactant, bool product, bool joined) {
    // A component is merged into the reaction's own atoms and also kept as a clone, with tables
    // linking both numberings. A reaction or an empty molecule is refused before anything is
    // changed.
    if (molecule.IsReaction()) {
        kvLogger.Error("Rxn component is itself a rxn");
        return false;
    }
    if (molecule.GetNA() == 0) {
        kvLogger.Warning("Rxn component is empty");
        return false;
    }
    const int c = NComponents();
    std::vector<int16_t> atomMap;
    MergeMolecule(molecule, &atomMap);
    // Pads the list so that the clone lands at index c even if earlier components have no entry.
    if (m_componentMolecules.size() < size_t(c)) m_componentMolecules.resize(size_t(c));
    m_componentMolecules.push_back(molecule.Clone());

    kvSet members(GetNA());
    for (int16_t i = 0; i < molecule.GetNA(); ++i) {
        const int16_t added = atomMap[size_t(i)];
        if (added < 0) continue;
        members.Add(added);
        m_componentAtomToAtom[ComponentAtom(int16_t(c), i)] = added;
        m_atomToComponentAtom[added] = ComponentAtom(int16_t(c), i);
    }
    m_frags.Resize(c + 1, GetNA());
    m_frags.At(c) = members;
    const uint8_t role = uint8_t((reactant ? kvRxnRole::Reactant : 0) | (product ? kvRxnRole::Product : 0) |
                                 (joined ? kvRxnRole::Joined : 0));
    m_involvedAs.push_back(role);
    m_componentNames.push_back(molecule.GetName());
    SetValidated(false);
    return true;
}

// --- Small queries -------------------------------------------------------------------

uint16_t kvReaction::QuantizeOptions(uint16_t options) {
    // Options fall into three classes: below 23, 23 to 32, and from 33. MapAtoms compares classes,
    // so going from 24 to 30 (both 23) forces no remapping, while going from 24 to 33 does.
    if (options < 23) return 22;
    if (options < 33) return 23;
    return 33;
}

bool kvReaction::HasQueryStatuses() const {
    for (int16_t j = 0; j < GetNB(); ++j) {
        const kvBond* bond = GetBond(j);
        if (!bond) continue;
        const int status = bond->GetRxnCtrStatus();
        if (status == kvRxnCtr_QueryNotInvolved || status == kvRxnCtr_QueryMadeBrokenChanged ||
            status == kvRxnCtr_QueryNotModified)
            return true;
    }
    return false;
}

bool kvReaction::HasAtomMapping() const {
    for (int16_t i = 0; i < GetNA(); ++i) {
        if (GetAtom(i) && GetAtom(i)->GetMappedAtom() != 0) return true;
    }
    return false;
}

int16_t kvReaction::MappedAtomOf(int16_t atom) const {
    return IsValidAtomIndex(atom) && GetAtom(atom) ? GetAtom(atom)->GetMappedAtom() : int16_t(0);
}

void kvReaction::SetMappedAtomOf(int16_t atom, int16_t value) {
    if (IsValidAtomIndex(atom) && GetAtom(atom)) GetAtom(atom)->SetMappedAtom(value);
}

int16_t kvReaction::AtomWithMapNumber(int16_t number, int side) const {
    const kvSet atoms = SideAtoms(side);
    for (int16_t a = atoms.FirstMember(); a != -1 && a < GetNA(); a = atoms.NextMember(a)) {
        if (MappedAtomOf(a) == number) return a;
    }
    return -1;
}

void kvReaction::ConvertMapping(bool toPartners) {
    // New numbers are gathered in v and written at the end, since the lookups need the old ones.
    // Towards partners, reactant atom 2 and product atom 7 sharing number 5 become 8 and 3, each
    // the partner's index plus one; back again, both become 3, the reactant's index plus one.
    // Towards partners, a number found on one side only becomes 0.
    std::vector<int16_t> v(size_t(GetNA()), 0);
    const kvSet reactants = SideAtoms(0);
    for (int16_t a = reactants.FirstMember(); a != -1 && a < GetNA(); a = reactants.NextMember(a)) {
        const int16_t n = MappedAtomOf(a);
        if (n == 0) continue;
        int16_t q = -1;
        if (toPartners) {
            q = AtomWithMapNumber(n, 1);
            v[size_t(a)] = int16_t(q + 1);
        } else {
            q = int16_t(n - 1);
            v[size_t(a)] = int16_t(a + 1);
        }
        if (q >= 0 && q < GetNA()) v[size_t(q)] = int16_t(a + 1);
    }
    for (int16_t i = 0; i < GetNA(); ++i)
        SetMappedAtomOf(i, v[size_t(i)]);
}

void kvReaction::SetReactionCenter(const kvSet& atoms, const kvSet& bonds) {
    m_rcAtoms = atoms;
    m_rcBonds = bonds;
}

kvSet kvReaction::ReactionCenterAtoms(int side) {
    // Made on first demand. Options 0 is read as 33, so statuses of origin 0 may be refined on the
    // way.
    if (!HasReactionCenter()) ComputeReactionCenter(0, 0, nullptr);
    if (side == 0) return m_rcAtoms & m_mapData.reactantAtoms;
    if (side == 1) return m_rcAtoms & m_mapData.productAtoms;
    return m_rcAtoms;
}

kvSet kvReaction::ReactionCenterBonds(int side) {
    if (!HasReactionCenter()) ComputeReactionCenter(0, 0, nullptr);
    if (side == 0) return m_rcBonds & m_mapData.reactantBonds;
    if (side == 1) return m_rcBonds & m_mapData.productBonds;
    return m_rcBonds;
}

void kvReaction::ReactionCenterPieces(int side, std::vector<kvSet>& atomPieces, std::vector<kvSet>& bondPieces) {
    const kvSet atoms = ReactionCenterAtoms(side);
    const kvSet bonds = ReactionCenterBonds(side);
    const kvCTab& table = *GetCTab(kvErr_Throw);
    kvSet remaining = atoms;
    while (!remaining.IsEmpty()) {
        const kvSet pieceAtoms = table.AtomsConnectedByBonds(remaining.FirstMember(), bonds) & atoms;
        atomPieces.push_back(pieceAtoms);
        bondPieces.push_back(table.BondsOfAtoms(pieceAtoms) & bonds);
        remaining.Subtract(pieceAtoms);
    }
}

// --- Mapping -----------------------------------------------------------------------------

int16_t kvReaction::MapAtoms(uint32_t flags, uint16_t options, kvCallbackTimer* timer) {
    // Both fall back to 33, so a first call with default options sees no change of class.
    if (m_lastOptions == 0) m_lastOptions = 33;
    if (options == 0) options = 33;
    // An automatic mapping whose statuses have origin 0 and stem from options up to 24 is taken as
    // computed here, so RecenterOwn can replace its centre.
    if (m_lastOptions <= 24 && HasAtomMapping() && IsAutoAaMap() && HasBondStatuses() && !HasQueryStatuses() &&
        RCOrigin() == 0)
        SetRCOrigin(kOriginComputed);
    // A change of class redoes only an automatic mapping and a computed centre; a user's mapping
    // and outside statuses need the caller's own flags.
    if (QuantizeOptions(options) != QuantizeOptions(m_lastOptions)) flags |= RemapAuto | RecenterOwn;
    m_rxnFlags = 0;
    // Recorded before the two calls below, which can change the mapping and the origin tested
    // here.
    if (!IsAutoAaMap() && HasAtomMapping()) m_rxnFlags |= kRxnUserMapping;
    if (RCOrigin() != kOriginComputed && HasBondStatuses()) m_rxnFlags |= kRxnExternalStatuses;
    AutoMapAtoms(flags, options, timer);
    const bool answer = ComputeReactionCenter(flags, options, timer);
    m_lastOptions = options;
    return answer ? 1 : 0;
}

bool kvReaction::IsSideMissing() const {
    return LeadingReactants().IsEmpty() || TrailingProducts().IsEmpty();
}

// The side sets of the record: atoms of one side only, and the bonds among them.
void kvReaction::FillSideSets(const kvCTab& table) {
    const kvSet side0 = SideAtoms(0);
    const kvSet side1 = SideAtoms(1);
    m_mapData.reactantAtoms = side0 - side1;
    m_mapData.productAtoms = side1 - side0;
    m_mapData.reactantBonds = table.BondsOfAtomSet(m_mapData.reactantAtoms);
    m_mapData.productBonds = table.BondsOfAtomSet(m_mapData.productAtoms);
}

// Has to come last: the unmapped sets are what remains once the mapped ones are full, and derived
// = 1 declares the record ready.
void kvReaction::FinishMapRecord() {
    m_mapData.unmappedAtoms = (m_mapData.reactantAtoms | m_mapData.productAtoms) - m_mapData.mappedAtoms;
    m_mapData.unmappedBonds = (m_mapData.reactantBonds | m_mapData.productBonds) - m_mapData.mappedBonds;
    m_mapData.derived = 1;
}

bool kvReaction::AutoMapAtoms(uint32_t flags, uint16_t options, kvCallbackTimer* timer) {
    // A missing side counts as mapped, as there is nothing to pair; the mapper then runs only when
    // a flag asks for it.
    const bool had = HasAtomMapping() || IsSideMissing();
    const bool remap =
        (flags & MapAgain) || ((flags & RemapAuto) && IsAutoAaMap()) || ((flags & RemapUser) && !IsAutoAaMap());
    if (had && !remap) {
        if (IsMapDataDerived()) return false;
        m_mapData.complete = 0;
        DeriveMapData();
        return true;
    }
    if (!(flags & MapAgain)) ClearAtomMapping();

    AaMapper mapper(this, options);
    mapper.Run(timer, 16, 0);
    ResetMapData();
    const kvCTab& table = *GetCTab(kvErr_Throw);
    FillSideSets(table);
    m_mapData.complete = mapper.IsComplete() ? 1 : 0;
    // Map numbers hold the partner's index plus one because 0 means unmapped, while atomPartners
    // holds the index itself: the pair (2, 7) gives numbers 8 and 3 but partners 7 and 2.
    for (const auto& [a, b] : mapper.AtomPairs()) {
        SetMappedAtomOf(a, int16_t(b + 1));
        SetMappedAtomOf(b, int16_t(a + 1));
        m_mapData.atomPartners[size_t(a)] = b;
        m_mapData.atomPartners[size_t(b)] = a;
        m_mapData.mappedAtoms.Add(a);
        m_mapData.mappedAtoms.Add(b);
    }
    for (const auto& [x, y] : mapper.BondPairs()) {
        m_mapData.bondPartners[size_t(x)] = y;
        m_mapData.bondPartners[size_t(y)] = x;
        m_mapData.mappedBonds.Add(x);
        m_mapData.mappedBonds.Add(y);
    }
    FinishMapRecord();
    // A repeat with MapAgain over an existing mapping keeps its user or automatic standing.
    // Otherwise it becomes automatic, and the mask 0x0E drops the screening, user and symmetry
    // bits before the mapper bit is set.
    if (!(had && (flags & MapAgain))) {
        SetAutoAaMap(true);
        m_rxnFlags = uint8_t((m_rxnFlags & ~0x0E) | kRxnMappedByMapper);
    }
    return true;
}

void kvReaction::DeriveMapData() {
    ResetMapData();
    const kvCTab& table = *GetCTab(kvErr_Throw);
    FillSideSets(table);
    const int16_t n = GetNA();
    for (int16_t a = 0; a < n; ++a) {
        const int p = MappedAtomOf(a) - 1;
        // Drops unmapped atoms, whose p is -1, and the second half of a pair already stored: with
        // number 8 on atom 2 and 3 on atom 7, atom 2 records both and atom 7 is passed over.
        if (p < a || p >= n) continue;
        m_mapData.atomPartners[size_t(a)] = int16_t(p);
        m_mapData.atomPartners[size_t(p)] = a;
        m_mapData.mappedAtoms.Add(a);
        m_mapData.mappedAtoms.Add(p);
    }
    ForReactionMembers(m_mapData.mappedAtoms, [&](int16_t w) {
        if (w >= n) return;
        for (int k = 0; k < table.NumNeighbours(w); ++k) {
            const int16_t nb = table.NeighbourAtom(w, k);
            if (nb < w || !m_mapData.mappedAtoms.Contains(nb)) continue;
            // The counterpart is the bond between the partners of both ends. When there is none,
            // the bond was made or broken and stays unmapped.
            const int16_t partnerBond =
                table.BondBetween(m_mapData.atomPartners[size_t(w)], m_mapData.atomPartners[size_t(nb)]);
            if (partnerBond == -1) continue;
            const int16_t bond = table.NeighbourBond(w, k);
            m_mapData.bondPartners[size_t(bond)] = partnerBond;
            m_mapData.bondPartners[size_t(partnerBond)] = bond;
            m_mapData.mappedBonds.Add(bond);
            m_mapData.mappedBonds.Add(partnerBond);
        }
    });
    FinishMapRecord();
}

// --- Reaction centre -------------------------------------------------------------------

bool kvReaction::ComputeReactionCenter(uint32_t flags, uint16_t options, kvCallbackTimer* timer) {
    if (options == 0) options = 33;
    // Flags 0 leave an existing mapping as it is and only derive the record; the mapper runs if
    // there is none and both sides are present.
    if (!IsMapDataDerived()) AutoMapAtoms(0, options, timer);
    const bool emptySide = m_mapData.reactantAtoms.IsEmpty() || m_mapData.productAtoms.IsEmpty();
    const int origin = RCOrigin();
    // Missing statuses are computed when both sides have atoms; otherwise a flag for the current
    // origin has to ask. RecenterOther covers origins 0 and 2, RecenterRefined 2 alone.
    const bool recompute = (!HasBondStatuses() && !emptySide) || ((flags & RecenterOwn) && origin == 1) ||
                           ((flags & RecenterOther) && origin != 1) || ((flags & RecenterRefined) && origin == 2);
    if (!recompute) {
        // Refinement is for statuses of origin 0 and leaves origin 2 behind when it takes over a
        // centre, so it is not repeated. When it takes none, the sets are read from the statuses
        // below.
        if (options >= 27 && !(flags & NoRefinement) && origin == 0 && !HasQueryStatuses() && !IsInUseAsQuery() &&
            !DontNormalize())
            RefineReactionCenter(options, timer);
        if (!HasReactionCenter()) ReactionCenterFromStatuses();
        return false;
    }
    RecomputeReactionCenter(options);
    return true;
}

// Builds the centre from differences between paired atoms and bonds plus the bonds without a
// partner, then writes the bond statuses. Options below 23 give a wide centre, spread over
// adjoining hetero atoms, unless the molecule is a fragment; otherwise it keeps to changed bonds
// and loose ones at mapped atoms.
void kvReaction::RecomputeReactionCenter(uint16_t options) {
    ClearReactionCenter();
    const kvCTab& table = *GetCTab(kvErr_Throw);
    const kvPerception& perception = *PerceiveOrThrow();
    const bool emptySide = m_mapData.reactantAtoms.IsEmpty() || m_mapData.productAtoms.IsEmpty();
    std::vector<int> status(size_t(GetNB()), kvRxnCtr_None);
    const kvSet& mappedAtoms = m_mapData.mappedAtoms;

    const kvSet hydrogens = (m_mapData.unmappedAtoms & perception.hydrogenAtoms) - perception.atomsDegree2Plus;
    kvSet ha(GetNA());
    kvSet hb(GetNB());
    AccountHydrogens(hydrogens, ha, hb);
    const kvSet looseAtoms = m_mapData.unmappedAtoms - ha;
    const kvSet looseBonds = m_mapData.unmappedBonds - hb;

    kvSet changed(GetNB());
    ForReactionMembers(m_mapData.mappedBonds, [&](int16_t x) {
        const int16_t y = m_mapData.bondPartners[size_t(x)];
        // A pair is compared once, from its lower bond, and both bonds get the same status.
        if (y < x) return;
        const bool same = SameBondOrder(x, y);
        if (!same) {
            changed.Add(x);
            changed.Add(y);
        }
        status[size_t(x)] = status[size_t(y)] = same ? kvRxnCtr_None : kvRxnCtr_Changed;
    });
    kvSet changedAtoms(GetNA());
    ForReactionMembers(mappedAtoms, [&](int16_t a) {
        const int16_t p = m_mapData.atomPartners[size_t(a)];
        if (p < 0) return;
        const kvAtom& x = *GetAtom(a);
        const kvAtom& y = *GetAtom(p);
        if (x.GetCharge() != y.GetCharge() || x.GetRadical() != y.GetRadical()) {
            changedAtoms.Add(a);
            changedAtoms.Add(p);
        }
    });
    // Mapped ends of changed or loose bonds belong to the centre, and so do their partners, so
    // that it covers both sides: when C-Br loses an unmapped Br, the C of either side enters.
    const kvSet touched = table.AtomsOfBonds(changed | looseBonds) & mappedAtoms;
    kvSet partners(GetNA());
    ForReactionMembers(touched, [&](int16_t a) { partners.Add(m_mapData.atomPartners[size_t(a)]); });
    m_rcAtoms = changedAtoms | touched | partners;
    m_rcAtoms.Resize(GetNA());
    m_rcBonds = changed;

    if (options < 23 && !IsFragment()) {
        // With a side empty nothing can be paired, and the loose sets would pull the whole other
        // side into the centre.
        if (!emptySide) {
            m_rcAtoms.Union(looseAtoms);
            m_rcBonds.Union(looseBonds);
        }
        kvSet outAtoms(GetNA());
        kvSet outBonds(GetNB());
        ExtendReactionCenter(outAtoms, outBonds, m_rcAtoms, m_rcBonds);
        ForReactionMembers(m_rcBonds - changed, [&](int16_t b) {
            status[size_t(b)] = looseBonds.Contains(b) ? kvRxnCtr_MadeBroken : kvRxnCtr_Involved;
        });
        ForReactionMembers(hb, [&](int16_t b) { status[size_t(b)] = kvRxnCtr_None; });
    } else {
        const kvSet touching = looseBonds & table.BondsOfAtoms(mappedAtoms);
        m_rcAtoms.Union(table.AtomsOfBonds(touching));
        m_rcBonds.Union(touching);
        ForReactionMembers(m_mapData.unmappedBonds, [&](int16_t b) { status[size_t(b)] = kvRxnCtr_Unmapped; });
        // Must follow the Unmapped pass, as these bonds are among those it sets: a bond from a
        // mapped atom to a lost group ends as MadeBroken, those inside the group stay Unmapped.
        ForReactionMembers(touching, [&](int16_t b) { status[size_t(b)] = kvRxnCtr_MadeBroken; });
    }
    for (int16_t b = int16_t(GetNB() - 1); b >= 0; --b) {
        if (GetBond(b)) GetBond(b)->SetRxnCtrStatus(status[size_t(b)]);
    }
    // Marks the statuses as this code's own, so later calls do not refine them and replace them
    // only under RecenterOwn.
    SetRCOrigin(kOriginComputed);
    m_rxnFlags |= kRxnCentreComputed;
    m_centerIsSuitableForScreening = 1;
    m_rxnFlags |= kRxnCentreForScreening;
}

// Unmapped terminal hydrogens explained by a change of the partner's
// implicit hydrogen count.
void kvReaction::AccountHydrogens(const kvSet& hydrogens, kvSet& atoms, kvSet& bonds) {
    if (hydrogens.IsEmpty()) return;
    const kvCTab& table = *GetCTab(kvErr_Throw);
    ForReactionMembers(table.NeighbourAtomsOf(hydrogens), [&](int16_t a) {
        const int16_t p = m_mapData.atomPartners[size_t(a)];
        if (p < 0) return;
        // k is how many more implicit hydrogens the partner has. With two drawn hydrogens and none
        // implicit on a, and one implicit on the partner, k is 1: one hydrogen is explained and
        // the other stays loose.
        int k = table.NumImplicitHydrogens(p) - table.NumImplicitHydrogens(a);
        const kvSet candidates = table.NeighbourAtomSet(a) & hydrogens;
        for (int16_t h = candidates.FirstMember(); h != -1 && k > 0; h = candidates.NextMember(h), --k) {
            atoms.Add(h);
            bonds.Add(table.BondBetween(a, h));
        }
    });
}

bool kvReaction::SameBondOrder(int16_t x, int16_t y) {
    const kvPerception& perception = *PerceiveOrThrow();
    // Delocalised bonds match whatever their drawn orders, since single and double bonds may
    // alternate differently in two drawings of the same ring; a delocalised bond never equals a
    // localised one.
    const bool dx = perception.IsDelocalisedBond(x);
    const bool dy = perception.IsDelocalisedBond(y);
    if (dx || dy) return dx && dy;
    return GetBond(x)->GetOrder() == GetBond(y)->GetOrder();
}

void kvReaction::ExtendReactionCenter(kvSet& outAtoms, kvSet& outBonds, kvSet& centreAtoms, kvSet& centreBonds) {
    const kvCTab& table = *GetCTab(kvErr_Throw);
    const kvSet& hetero = PerceiveOrThrow()->heteroAtoms;
    // Spreads along chains of hetero atoms. From the first C of C-O-N-C, w is O, then N, then
    // empty as the last C is no hetero atom. Subtracting outAtoms leaves only new atoms in w, so
    // the loop also ends on rings.
    kvSet w = (table.NeighbourAtomsOf(centreAtoms) & hetero) - centreAtoms;
    while (!w.IsEmpty()) {
        outAtoms.Union(w);
        centreAtoms.Union(w);
        w = (table.NeighbourAtomsOf(w) & hetero) - outAtoms;
    }
    // Centre atoms next to the extension are added so that the bonds linking the two are found, in
    // that example C-O besides O-N.
    const kvSet t = outAtoms | (table.NeighbourAtomsOf(outAtoms) & centreAtoms);
    outBonds = table.BondsOfAtomSet(t) - centreBonds;
    centreBonds.Union(outBonds);
}

void kvReaction::ReactionCenterFromStatuses() {
    if (!IsMapDataDerived()) DeriveMapData();
    const kvCTab& table = *GetCTab(kvErr_Throw);
    kvSet bonds(GetNB());
    for (int16_t b = 0; b < GetNB(); ++b) {
        if (GetBond(b) && IsRCStatus(GetBond(b)->GetRxnCtrStatus())) bonds.Add(b);
    }
    kvSet atoms = table.AtomsOfBonds(bonds);
    // Walks a fresh result rather than atoms, which grows in the callback. Adding partners covers
    // both sides even when only one carries statuses.
    ForReactionMembers(table.AtomsOfBonds(bonds), [&](int16_t a) {
        const int16_t partner = MappedAtomOf(a);
        if (partner != 0) atoms.Add(partner - 1);
    });
    atoms.Resize(GetNA());
    m_rcAtoms = atoms;
    m_rcBonds = bonds;
}

// A fresh mapping of a copy replaces the external centre when this mapping
// was made by the mapper, or when it agrees with the copy's up to symmetry.
void kvReaction::RefineReactionCenter(uint16_t options, kvCallbackTimer* timer) {
    m_centerIsSuitableForScreening = 1;
    // The mapping is tried on a copy so that it can be rejected. The three Recenter flags cover
    // each origin, so the copy recomputes its centre and does not come back into this method.
    kvReaction copy(*this);
    copy.MapAtoms(RemapAuto | RemapUser | RecenterOwn | RecenterOther | RecenterRefined, options, timer);
    if (IsSideMissing() && HasBondStatuses()) return;
    bool take = IsAutoAaMap() || !HasPerception();
    if (!take) {
        kvSymmetry symmetry(this, 0);
        take = symmetry.Run(false);
        for (int16_t a = 0; a < GetNA() && take; ++a) {
            const int16_t mine = MappedAtomOf(a);
            const int16_t theirs = copy.MappedAtomOf(a);
            if (mine == theirs) continue;
            // Differing partners are accepted only if symmetry makes them equivalent: numbers 8
            // and 9 need atoms 7 and 8 in one orbit. An atom mapped in just one of the two
            // reactions rejects the new centre.
            take = mine != 0 && theirs != 0 && symmetry.AtomOrbit(int16_t(mine - 1)).Contains(theirs - 1);
        }
        if (take) m_rxnFlags |= kRxnRefinedBySymmetry;
    }
    if (!take) return;
    // Only statuses and centre sets are taken over; this reaction keeps its own map numbers.
    for (int16_t b = 0; b < GetNB() && b < copy.GetNB(); ++b) {
        if (GetBond(b) && copy.GetBond(b)) GetBond(b)->SetRxnCtrStatus(copy.GetBond(b)->GetRxnCtrStatus());
    }
    m_rcAtoms = copy.m_rcAtoms;
    m_rcBonds = copy.m_rcBonds;
    m_lastOptions = QuantizeOptions(options);
    m_centerIsSuitableForScreening = 1;
    SetRCOrigin(kOriginRefined);
}

void kvReaction::RestoreStatusesOutside(const kvSet& atoms) {
    if (!HasAtomMapping()) return;
    kvReaction copy(*this);
    copy.MapAtoms(MapAgain | RecenterOwn | RecenterOther | RecenterRefined, 0, nullptr);
    if (!copy.HasBondStatuses() || copy.RCOrigin() == kOriginComputed) return;
    const kvSet inside = GetCTab(kvErr_Throw)->BondsOfAtomSet(atoms);
    for (int16_t b = 0; b < GetNB() && b < copy.GetNB(); ++b) {
        if (!inside.Contains(b) && GetBond(b) && copy.GetBond(b))
            GetBond(b)->SetRxnCtrStatus(copy.GetBond(b)->GetRxnCtrStatus());
    }
}
