/*
 * Adds to a molecule an ordered list of components, whose atom sets, roles and names sit in
 * parallel containers under one index. Component molecules are cut out of the whole on demand and
 * cached, so changes to atoms or components must drop them. Separators and stages are worked out
 * from the roles of neighbouring components. Compact renumbers the atom sets after the base class
 * has removed atoms. Validate runs the base checks first, then holds the component data against
 * the atoms and, if asked, patches what doesn't fit.
 */
#include "core/kvReaction.h"

#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvQueryText.h"

#include <algorithm>
#include <new>

namespace {
constexpr uint8_t kMappingFlagBits = 0x0F; // bits 0-3 of m_rxnFlags describe the atom mapping

// Wraps a repaired problem under "Patched" or "Deleted" and hands it to warn
// when warn is an empty out-slot; without repair the problem goes by err.
bool ReportRepair(kvErr* problem, bool deleted, bool repair, kvErrDisposition err, kvErrDisposition warn,
                  uint8_t* changed) {
    // The outcome of the delivery becomes the result, and callers stop validating when it is
    // false.
    if (!repair) return kvErr_Deliver(err, problem);
    kvErr* note = deleted ? kvErr_WrapFormat(problem, "Deleted") : kvErr_WrapFormat(problem, "Patched");
    // The first warning wins: a slot that already holds one isn't overwritten, and the new note is
    // deleted here because nobody takes it.
    if (warn.IsOutSlot() && *warn.SlotAddress() == nullptr)
        kvErr_Deliver(warn, note);
    else
        delete note;
    if (changed) *changed = 1;
    return true;
}
} // namespace

// --- Construction, copy, disposal -------------------------------------------------

kvReaction::kvReaction() {
    InitEmpty();
}

kvReaction::kvReaction(int nAtoms, int nBonds) : kvMolecule(nAtoms, nBonds) {
    InitEmpty();
}

kvReaction::kvReaction(const kvMolecule& molecule, int nComponents, const std::vector<uint8_t>& roles,
                       const kvSetArray& atomSets)
    : kvMolecule(molecule) {
    // Runs after the base has its atoms and bonds, because ResetMapData sizes the partner vectors
    // by their counts.
    InitEmpty();
    InitComponents(nComponents, roles, atomSets);
}

kvReaction::kvReaction(int nAtoms, int nBonds, int nComponents, const std::vector<uint8_t>& roles,
                       const kvSetArray& atomSets)
    : kvMolecule(nAtoms, nBonds) {
    InitEmpty();
    InitComponents(nComponents, roles, atomSets);
}

kvReaction::kvReaction(const kvReaction& other) : kvMolecule() {
    // Flags and mapping record get defined values first; the assignment then does the copying, so
    // both ways of copying share one implementation.
    InitEmpty();
    *this = other;
}

kvReaction& kvReaction::operator=(const kvReaction& other) {
    // Without this test a self-assignment would clear its own components before copying them.
    if (&other == this) return *this;
    ClearComponents();
    kvMolecule::operator=(other);
    CopyReactionData(other);
    // The caches of this reaction described what it held before.
    m_componentAtomToAtom.clear();
    m_atomToComponentAtom.clear();
    // Stages aren't copied, so StageOf gives -1 until BuildStages has run on this object.
    m_stages.clear();
    return *this;
}

kvReaction::~kvReaction() {
    ClearComponents();
}

void kvReaction::InitEmpty() {
    m_rxnFlags = 0;
    m_lastOptions = 0;
    m_centerIsSuitableForScreening = 1;
    ResetMapData();
    m_rcAtoms.Resize(0);
}

void kvReaction::InitComponents(int nComponents, const std::vector<uint8_t>& roles,
                                const kvSetArray& atomSets) {
    m_frags = atomSets;
    // A negative count is taken as zero. The count sizes only the names, while sets and roles are
    // used as passed, so the caller must give matching lengths; Validate answers a mismatch with
    // code 2069.
    m_componentNames.assign(size_t(std::max(nComponents, 0)), std::string());
    m_involvedAs.insert(m_involvedAs.end(), roles.begin(), roles.end());
}

// Leaves out the component molecules, the two atom-number maps and the stages, which can all be
// derived again from what is copied here.
void kvReaction::CopyReactionData(const kvReaction& other) {
    m_involvedAs = other.m_involvedAs;
    m_frags = other.m_frags;
    m_componentNames = other.m_componentNames;
    m_rxnFlags = other.m_rxnFlags;
    m_lastOptions = other.m_lastOptions;
    m_centerIsSuitableForScreening = other.m_centerIsSuitableForScreening;
    m_mapData = other.m_mapData;
    m_rcAtoms = other.m_rcAtoms;
    m_rcBonds = other.m_rcBonds;
}

std::unique_ptr<kvMolecule> kvReaction::Clone() const {
    return std::unique_ptr<kvMolecule>(new (std::nothrow) kvReaction(*this));
}

std::unique_ptr<kvMolecule> kvReaction::Extract() {
    std::unique_ptr<kvReaction> taken(new (std::nothrow) kvReaction());
    // Checked before anything is taken, so a failed allocation returns null and leaves this
    // reaction as it was.
    if (!taken) return nullptr;
    taken->TakeOver(*this);
    taken->CopyReactionData(*this);
    return taken;
}

void kvReaction::Clear() {
    ClearComponents();
    // Comes before the mapping is reset, so that ResetMapData sizes its record by the counts left
    // after clearing.
    kvMolecule::Clear();
    ClearAtomMapping();
    ClearReactionCenter();
}

void kvReaction::DiscardPerception(bool rebuild) {
    m_componentMolecules.clear();
    ForgetReactionCenter();
    // Only the derived mark is dropped; the partner vectors and mapped sets keep their contents.
    m_mapData.derived = 0;
    kvMolecule::DiscardPerception(rebuild);
}

void kvReaction::ExpandSuperatomAt(int16_t s, std::vector<int16_t>* atomMap, std::vector<int16_t>* fragMap,
                                   std::vector<int16_t>* bondMap, kvSet* newAtoms, kvSet* newBonds,
                                   bool layout, int32_t ignored, bool nested, int32_t layoutOption) {
    (void)ignored;
    std::vector<int16_t> localAtomMap;
    std::vector<int16_t> localFragMap;
    ExpandSuperatom(s, atomMap ? atomMap : &localAtomMap, bondMap, fragMap ? fragMap : &localFragMap,
                    newAtoms, newBonds, layout, 1, nested, layoutOption, nullptr);
}

// --- Mapping record and reaction centre -------------------------------------------

void kvReaction::ResetMapData() {
    m_mapData.derived = 0;
    m_mapData.complete = 0;
    // -1 is no valid index and so marks an atom or bond without a partner.
    m_mapData.atomPartners.assign(size_t(GetNA()), -1);
    m_mapData.bondPartners.assign(size_t(GetNB()), -1);
    m_mapData.mappedAtoms = kvSet(GetNA());
    m_mapData.mappedBonds = kvSet(GetNB());
    m_mapData.unmappedAtoms.Clear();
    m_mapData.unmappedBonds.Clear();
}

void kvReaction::ClearAtomMapping() {
    for (int16_t i = 0; i < GetNA(); ++i) {
        if (kvAtom* atom = GetAtom(i)) atom->SetMappedAtom(0);
    }
    // Clears the low four bits and keeps the rest: 0x35 becomes 0x30.
    m_rxnFlags = static_cast<uint8_t>(m_rxnFlags & ~kMappingFlagBits);
    ResetMapData();
}

void kvReaction::ClearReactionCenter() {
    for (int16_t j = 0; j < GetNB(); ++j) {
        if (kvBond* bond = GetBond(j)) bond->SetRxnCtrStatus(kvRxnCtr_None);
    }
    ForgetReactionCenter();
}

// Looks at the bonds themselves and not at m_rcBonds, so it answers even when the centre sets
// haven't been derived.
bool kvReaction::HasBondStatuses() const {
    for (int16_t j = 0; j < GetNB(); ++j) {
        const kvBond* bond = GetBond(j);
        if (bond && bond->GetRxnCtrStatus() != kvRxnCtr_None) return true;
    }
    return false;
}

int kvReaction::RCOrigin() const {
    return int(Flags().GetField(kvMolFlag::RcOriginShift, kvMolFlag::RcOriginMask));
}

void kvReaction::SetRCOrigin(int origin) {
    // The origin is masked first, so a value too large for the field loses its high bits and
    // doesn't spill into neighbouring flags.
    Flags().SetField(kvMolFlag::RcOriginShift, uint32_t(origin) & kvMolFlag::RcOriginMask,
                     kvMolFlag::RcOriginMask);
}

// The statuses for not involved, not modified, unmapped and none all answer false.
bool kvReaction::IsRCStatus(int status) {
    return status == kvRxnCtr_Involved || status == kvRxnCtr_MadeBroken || status == kvRxnCtr_Changed ||
           status == kvRxnCtr_QueryMadeBrokenChanged;
}

// --- Components -------------------------------------------------------------------

int kvReaction::CountComponents(uint8_t mask) const {
    // All bits of mask must be present: role 3 counts for masks 1, 2 and 3, and mask 0 counts
    // every component.
    return int(std::count_if(m_involvedAs.begin(), m_involvedAs.end(),
                             [mask](uint8_t role) { return (role & mask) == mask; }));
}

// Here i runs from 0 to the component count, the last value asking what follows the final
// component. A lone product has an arrow at 0, as in "-> P", and a lone reactant one at 1, as in
// "R ->".
int kvReaction::SeparatorBefore(int i) const {
    const int count = NComponents();
    if (count == 0 || i < 0 || i > count) return kvRxnSep_None;
    if (i == 0) return IsProduct(0) ? kvRxnSep_Arrow : kvRxnSep_None;
    if (i == count) return IsReactant(count - 1) ? kvRxnSep_Arrow : kvRxnSep_None;
    return IsJoinedToPrevious(i) ? kvRxnSep_Plus : kvRxnSep_Arrow;
}

// Returns the first match, which is the only one as long as the components are disjoint, as
// CheckCoverage demands. -1 means no component holds the atom.
int kvReaction::ComponentOfAtom(int16_t atom) const {
    for (int c = 0; c < NComponents(); ++c) {
        if (m_frags.At(c).Contains(atom)) return c;
    }
    return -1;
}

kvSet kvReaction::SideAtoms(int side) const {
    kvSet atoms(GetNA());
    for (int c = 0; c < NComponents(); ++c) {
        if ((side == 0 && IsReactant(c)) || (side == 1 && IsProduct(c))) atoms.Union(m_frags.At(c));
    }
    // Brings the result to the current atom count, whatever width the united component sets had.
    atoms.Resize(GetNA());
    return atoms;
}

kvSet kvReaction::SideBonds(int side) const {
    return BondsWithin(SideAtoms(side));
}

// Stops at the first component of another kind: for the roles R R I P P this gives 0 and 1, and
// TrailingProducts, walking back from the end, gives 3 and 4.
kvSet kvReaction::LeadingReactants() const {
    kvSet leading(NComponents());
    for (int c = 0; c < NComponents() && !IsIntermediate(c) && !IsProduct(c); ++c)
        leading.Add(c);
    return leading;
}

kvSet kvReaction::TrailingProducts() const {
    kvSet trailing(NComponents());
    for (int c = NComponents() - 1; c >= 0 && !IsIntermediate(c) && !IsReactant(c); --c)
        trailing.Add(c);
    return trailing;
}

// The cache grows only as far as the highest component asked for, so it can be shorter than the
// component list and hold null slots.
bool kvReaction::IsComponentCached(int i) const {
    return i >= 0 && size_t(i) < m_componentMolecules.size() && m_componentMolecules[size_t(i)] != nullptr;
}

// Returns null for an index out of range. The molecule stays owned by the cache, so the pointer is
// valid only until that component is dropped, removed or cleared, which DiscardPerception does for
// all of them.
kvMolecule* kvReaction::GetComponentMolecule(int i) {
    if (i < 0 || i >= NComponents()) return nullptr;
    if (IsComponentCached(i)) return m_componentMolecules[size_t(i)].get();

    const kvSet& members = m_frags.At(i);
    // The cast picks the base copy constructor, so the component is a plain molecule without
    // reaction data. It starts as a full copy and then loses every atom outside its set.
    auto component = std::make_unique<kvMolecule>(static_cast<const kvMolecule&>(*this));
    kvSet others(GetNA());
    others.Fill(GetNA());
    others.Subtract(members);
    component->RemoveAtomsAndBonds(others, component->BondsWithin(others), true, true);
    if (size_t(i) < m_componentNames.size()) component->SetName(m_componentNames[size_t(i)]);
    if (m_componentMolecules.size() <= size_t(i)) m_componentMolecules.resize(size_t(i) + 1);
    m_componentMolecules[size_t(i)] = std::move(component);

    // Atoms are numbered by their place in the set: for component 2 with atoms 4, 7 and 9, the
    // pair (2, 1) stands for atom 7. This relies on the removal keeping the order of the remaining
    // atoms.
    int16_t number = 0;
    for (int16_t a = members.FirstMember(); a != -1 && a < GetNA(); a = members.NextMember(a), ++number) {
        const ComponentAtom key(static_cast<int16_t>(i), number);
        m_componentAtomToAtom[key] = a;
        m_atomToComponentAtom[a] = key;
    }
    return m_componentMolecules[size_t(i)].get();
}

void kvReaction::DropCachedComponent(int i) {
    if (i >= 0 && size_t(i) < m_componentMolecules.size()) m_componentMolecules[size_t(i)].reset();
}

// Later components move down by one index, so callers removing several must go from the highest
// down or stay at the same index.
void kvReaction::RemoveComponent(int i) {
    if (i < 0 || i >= NComponents()) return;
    const auto at = [i](auto& vector) {
        // The size test is needed because the molecule cache may end before component i.
        if (size_t(i) < vector.size()) vector.erase(vector.begin() + i);
    };
    at(m_componentMolecules);
    m_frags.Erase(i);
    at(m_involvedAs);
    at(m_componentNames);
}

void kvReaction::ClearComponents() {
    m_componentMolecules.clear();
    m_frags.Resize(0);
    m_involvedAs.clear();
    m_componentNames.clear();
    m_componentAtomToAtom.clear();
    m_atomToComponentAtom.clear();
}

void kvReaction::BuildStages() {
    m_stages.clear();
    int32_t start = 0;
    for (int i = 0; i < NComponents(); ++i) {
        if (SeparatorBefore(i) != kvRxnSep_Arrow) continue;
        // With an arrow before component 2 of four, the stages are 0 to 1 and 2 to 3. If the first
        // component is a product, the arrow at 0 adds the empty stage 0 to -1, so products are in
        // stage 1 even without reactants.
        m_stages.emplace_back(start, i - 1);
        start = i;
    }
    m_stages.emplace_back(start, NComponents() - 1);
}

// Reads what BuildStages stored last, so that must run again after components change.
int kvReaction::StageOf(int component) const {
    for (size_t s = 0; s < m_stages.size(); ++s) {
        if (m_stages[s].first <= component && component <= m_stages[s].second) return int(s);
    }
    return -1;
}

// --- Compaction -------------------------------------------------------------------

void kvReaction::Compact(std::vector<int16_t>* atomMap, std::vector<int16_t>* bondMap) {
    // The atom map is needed below even when the caller doesn't ask for it.
    std::vector<int16_t> localMap;
    std::vector<int16_t>& map = atomMap ? *atomMap : localMap;
    kvMolecule::Compact(&map, bondMap);

    std::vector<int> emptied;
    // The map gives the new number of each old atom, -1 for a removed one. Going from the top down
    // keeps the old numbers below n valid while those above shift. The first atom that kept its
    // number ends the loop, since nothing below it was removed.
    for (int n = int(map.size()) - 1; n >= 0 && map[size_t(n)] != n; --n) {
        if (map[size_t(n)] != -1) continue;
        for (int c = 0; c < NComponents(); ++c) {
            kvSet& members = m_frags.At(c);
            // All atoms of this component lie below n, so their numbers don't move.
            if (members.LastMember() < n) continue;
            members.Remove(n);
            // Closes the gap left by atom n. If atoms 1 and 3 of five are removed, a component of
            // atoms 1 and 4 becomes 1 and 3 at n = 3, then just 2 at n = 1, which is the new
            // number of atom 4.
            members.Shift(n + 1, 1);
            DropCachedComponent(c);
            if (members.IsEmpty() && std::find(emptied.begin(), emptied.end(), c) == emptied.end())
                emptied.push_back(c);
        }
    }
    std::sort(emptied.begin(), emptied.end());
    // Highest index first, because each removal moves the later components down.
    for (auto c = emptied.rbegin(); c != emptied.rend(); ++c)
        RemoveComponent(*c);
    m_frags.Resize(NComponents(), GetNA());
    DiscardPerception(false);
}

// --- Dump ---------------------------------------------------------------------------

kvSet kvReaction::SideOfReactionCenter(const kvSet& centre, int side, bool bonds) const {
    const kvSet& sideSet = bonds ? (side == 0 ? m_mapData.reactantBonds : m_mapData.productBonds)
                                 : (side == 0 ? m_mapData.reactantAtoms : m_mapData.productAtoms);
    // The side sets come from the mapping record, so the split is only as current as that record.
    // Any side other than 0 means products.
    return centre & sideSet;
}

void kvReaction::DumpReaction() const {
    kvLog << "---------------------------------";
    kvLog.EndLine();
    kvLog << "$Start_Reaction_Dump"
          << " (version " << 1 << ")";
    kvLog.EndLine();
    kvLog << "Rxn Structure: " << NComponents() << " comps, (" << NReactants() << " react, " << NProducts()
          << " prod) [";
    for (uint8_t role : m_involvedAs)
        kvLog << int(role);
    kvLog << "]";
    kvLog.EndLine();
    const auto separatorLine = [this](int i) {
        const int separator = SeparatorBefore(i);
        if (separator == kvRxnSep_None) return;
        kvLog << (separator == kvRxnSep_Plus ? "+" : "->");
        kvLog.EndLine();
    };
    for (int c = 0; c < NComponents(); ++c) {
        separatorLine(c);
        // Intermediate is tested first, so 'I' wins even where one of the other role tests also
        // holds.
        const char letter = IsIntermediate(c) ? 'I' : IsReactant(c) ? 'R' : IsProduct(c) ? 'P' : '?';
        kvLog.Printf("Comp%3d (%c): ", c, letter);
        m_frags.At(c).DumpPlain();
    }
    // The loop prints what stands before each component, which leaves only a closing arrow after
    // the last one, as for a reaction without products.
    if (SeparatorBefore(NComponents()) == kvRxnSep_Arrow) separatorLine(NComponents());
    if (HasReactionCenter()) {
        SideOfReactionCenter(m_rcAtoms, 0, false).Dump("Atoms in reactant's rxn center", -1);
        SideOfReactionCenter(m_rcAtoms, 1, false).Dump("Atoms in product 's rxn center", -1);
        SideOfReactionCenter(m_rcBonds, 0, true).Dump("Bonds in reactant's rxn center", -1);
        SideOfReactionCenter(m_rcBonds, 1, true).Dump("Bonds in product 's rxn center", -1);
    }
    kvLog << "m_centerIsSuitableForScreening = " << (m_centerIsSuitableForScreening ? "T" : "F")
          << "; flags = " << int(m_rxnFlags);
    kvLog.EndLine();
    if (HasBondStatuses()) {
        kvLog << "Reaction center origin = " << kvRxnCenterOriginText(*this);
        kvLog.EndLine();
    }
    kvLog << " - - - - - - - -";
    kvLog.EndLine();
}

void kvReaction::Dump(int layout, bool explain, bool hash) {
    DumpReaction();
    kvMolecule::Dump(layout, explain, hash);
}

// --- Validation and repair ----------------------------------------------------------

bool kvReaction::Validate(uint32_t options, kvErrDisposition err, kvErrDisposition warn, uint8_t* changed) {
    if (!kvMolecule::Validate(options, err, warn, changed)) return false;
    // CheckCoverage needs this table, so a failure to get it is reported through err here.
    if (!GetCTab(err)) return false;

    const int count = NComponents();
    // These mismatches fail even under repair. The cache may be shorter than the component list
    // but not longer, and a reaction with atoms needs at least one component.
    const bool corrupt = m_involvedAs.size() != size_t(count) || m_componentNames.size() != size_t(count) ||
                         m_componentMolecules.size() > size_t(count) || count < 0 || count > kMaxComponents ||
                         (GetNA() > 0 && count == 0);
    if (corrupt) return kvErr_DeliverCode(err, 2069);

    const bool repair = (options & 8) != 0;
    if (count > 0 && m_frags.SizeOfSets() != GetNA()) {
        kvErr* problem = kvErr::Format("Reaction frags were %d atoms wide, but there are %d atoms",
                                       m_frags.SizeOfSets(), int(GetNA()));
        if (!ReportRepair(problem, false, repair, err, warn, changed)) return false;
        m_frags.Resize(count, GetNA());
    }
    if (HasReactionCenter()) {
        // Both ends of every reaction-centre bond must belong to the centre atoms; missing ones
        // are added under repair.
        const kvSet ends = AtomsOfBonds(m_rcBonds);
        if (!m_rcAtoms.ContainsAll(ends)) {
            kvErr* problem = kvErr::Format("Atoms adjacent to reaction center (RC) bonds added to RC atoms");
            if (!ReportRepair(problem, false, repair, err, warn, changed)) return false;
            m_rcAtoms.Union(ends);
        }
    }
    if (!ValidateComponents(repair, err, warn, changed)) return false;
    if (!CheckCoverage(repair, err, warn, changed)) return false;
    // The unions made during repair may have changed the width of the sets, so it is set to the
    // atom count again.
    if (m_frags.SizeOfSets() != GetNA()) m_frags.Resize(NComponents(), GetNA());
    return true;
}

// Empty components (deleted under repair) and cached molecules that no longer
// match their atom sets.
bool kvReaction::ValidateComponents(bool repair, kvErrDisposition err, kvErrDisposition warn,
                                    uint8_t* changed) {
    bool removed = false;
    // The index advances only when the component stays, because a removal moves the next one into
    // slot c.
    for (int c = 0; c < NComponents();) {
        if (m_frags.At(c).IsEmpty() && repair) {
            ReportRepair(kvErr::Format("Reaction contained empty component"), true, repair, err, warn,
                         changed);
            RemoveComponent(c);
            removed = true;
            continue;
        }
        if (IsComponentCached(c) && m_frags.At(c).Count() != m_componentMolecules[size_t(c)]->GetNA())
            return kvErr_DeliverCode(err, 2069);
        ++c;
    }
    if (removed && warn.IsOutSlot() && *warn.SlotAddress() == nullptr) kvErr_DeliverCode(warn, 2070);
    return true;
}

// Components must be disjoint, closed under bonds and together cover every atom.
bool kvReaction::CheckCoverage(bool repair, kvErrDisposition err, kvErrDisposition warn, uint8_t* changed) {
    const kvCTab& table = *GetCTab(kvErr_Throw);
    kvSet covered(GetNA());
    for (int c = 0; c < NComponents(); ++c) {
        kvSet& members = m_frags.At(c);
        // An atom in two components is refused even under repair, as nothing here tells which of
        // them should keep it.
        if (members.Intersects(covered)) return kvErr_DeliverCode(err, 2069);
        const kvSet neighbours = table.NeighbourAtomsOf(members);
        if (!members.ContainsAll(neighbours)) {
            if (!ReportRepair(kvErr::Format("Reaction is leaking atoms"), false, repair, err, warn, changed))
                return false;
            // If the added neighbour also belongs to a later component, that one then meets
            // covered and fails: for bonded atoms 0 and 1 in separate components, the first grows
            // to both and the second gives 2069.
            members.Union(neighbours);
        }
        covered.Union(members);
    }
    kvSet uncovered(GetNA());
    uncovered.Fill(GetNA());
    uncovered.Subtract(covered);
    if (uncovered.IsEmpty()) return true;
    // Leftover atoms go to component 0, so without components there is nowhere to put them and the
    // problem is reported as an error.
    const bool canRepair = repair && NComponents() > 0;
    if (!ReportRepair(kvErr::Format("Reaction corrupt"), false, canRepair, err, warn, changed)) return false;
    m_frags.At(0).Union(uncovered);
    return true;
}
