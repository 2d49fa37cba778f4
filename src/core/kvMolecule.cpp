/*
 * Holds a molecule's atoms and bonds in numbered slots and builds what is derived from them on
 * demand. Requests run down a chain: PerceiveStereo asks for the candidates, these ask for
 * perception, and perception asks for the connection table; each stage is cached in the molecule.
 * Edits of single slots leave that chain alone, so a caller that edits has to call
 * DiscardPerception before it relies on derived data again, while resizing, compacting and, by
 * default, merging do so themselves. Removal leaves holes, which Compact closes by renumbering
 * every reference to an atom or bond.
 */
#include "core/kvMolecule.h"

#include "core/kvCTab.h"
#include "core/kvDelocAtom.h"
#include "core/kvQueryAtom.h"
#include "core/kvQueryBond.h"
#include "core/kvSuperatom.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {
// Stands in for a length of 0 where there is nothing to measure, so that a caller may divide by
// the result.
constexpr double kTinyLength = 1e-50;
// Start value of the nearest-atom search; a larger distance would be reported as this value.
constexpr double kFarAway = 99999999.0;

// The flags a copy or a takeover never inherits.
void ClearDerivedFlags(kvFlags& flags) {
    flags.SetBit(kvMolFlag::Validated, false);
    flags.SetBit(kvMolFlag::Normalized, false);
    // Perceive refuses at once while this bit is set, so clearing it is what gives a changed
    // molecule another attempt.
    flags.SetBit(kvMolFlag::Unperceivable, false);
}

double Distance(const kvAtom& a, const kvAtom& b, bool use3D) {
    const double dx = a.GetX() - b.GetX();
    const double dy = a.GetY() - b.GetY();
    double sq = dx * dx + dy * dy;
    if (use3D) {
        const double dz = a.GetZ() - b.GetZ();
        sq += dz * dz;
    }
    return std::sqrt(sq);
}

// The new number of an old atom index: through the map inside its range, an
// index beyond the range lowered by the number of removed atoms.
int16_t MapIndex(const std::vector<int16_t>& map, int removedCount, int old) {
    if (old < 0) return static_cast<int16_t>(old);
    // The map holds -1 for a removed atom, and that is passed on. With 5 entries and 2 atoms
    // removed, an old index 7 lies beyond the map and becomes 5.
    if (static_cast<size_t>(old) < map.size()) return map[old];
    return static_cast<int16_t>(old - removedCount);
}

// A stored mapping (index + 1, 0 none) renumbered through an atom map; a
// mapping to a removed atom is cleared.
int16_t RemapMapping(const std::vector<int16_t>& map, int removedCount, int16_t stored) {
    if (stored <= 0) return stored;
    // Stored 4 means atom 3; if atom 3 is now atom 2, the result is 3.
    const int16_t moved = MapIndex(map, removedCount, stored - 1);
    return moved < 0 ? 0 : static_cast<int16_t>(moved + 1);
}
} // namespace

// --- Construction, copy, disposal -------------------------------------------

kvMolecule::kvMolecule() = default;

// Creates empty slots only, to be filled with SetAtom and SetBond. The counts are clamped as in
// SetNumAtoms and SetNumBonds.
kvMolecule::kvMolecule(int nAtoms, int nBonds) {
    SetNumAtoms(nAtoms);
    SetNumBonds(nBonds);
}

kvMolecule::kvMolecule(const kvMolecule& other) : kvObject() {
    *this = other;
}

// Makes a deep copy: each object is cloned into the slot of the same number, and holes stay holes,
// so atom and bond indexes mean the same in both molecules. The caches are not copied; the copy
// builds its own on demand.
kvMolecule& kvMolecule::operator=(const kvMolecule& other) {
    if (&other == this) return *this;
    Clear();
    SetNumAtoms(other.GetNA());
    for (size_t i = 0; i < other.m_atoms.size(); ++i) {
        if (other.m_atoms[i]) m_atoms[i] = other.m_atoms[i]->Clone();
    }
    SetNumBonds(other.GetNB());
    for (size_t i = 0; i < other.m_bonds.size(); ++i) {
        if (other.m_bonds[i]) m_bonds[i] = other.m_bonds[i]->Clone();
    }
    m_name = other.m_name;
    m_molflags = other.m_molflags;
    ClearDerivedFlags(m_molflags);
    return *this;
}

// Clearing here drops the table and the stereo caches while the atoms still exist. Left to member
// destruction, the atoms and bonds would go first, as they are declared last.
kvMolecule::~kvMolecule() {
    Clear();
}

// Returns null when the memory for the object itself is not available; a failed allocation while
// its contents are copied still throws.
std::unique_ptr<kvMolecule> kvMolecule::Clone() const {
    return std::unique_ptr<kvMolecule>(new (std::nothrow) kvMolecule(*this));
}

void kvMolecule::Clear() {
    // The caches go first, so that nothing derived outlives what it describes.
    DiscardPerception(false);
    m_atoms.clear();
    m_bonds.clear();
}

void kvMolecule::TakeOver(kvMolecule& other) {
    if (&other == this) return;
    Clear();
    // Only the owning pointers move, so the address of each atom and bond stays good after the
    // takeover. The connection table was built with a pointer to its own molecule and therefore is
    // not taken along.
    m_atoms = std::move(other.m_atoms);
    m_bonds = std::move(other.m_bonds);
    other.m_atoms.clear();
    other.m_bonds.clear();
    // The emptied source keeps its flags, but a table of what it held would
    // describe atoms it no longer has.
    other.m_cipLabeler.reset();
    other.m_stereoResult.reset();
    other.m_stereoCandidates.reset();
    other.m_ctab.reset();
    m_name = other.m_name;
    m_molflags = other.m_molflags;
    ClearDerivedFlags(m_molflags);
}

std::unique_ptr<kvMolecule> kvMolecule::Extract() {
    std::unique_ptr<kvMolecule> taken(new (std::nothrow) kvMolecule());
    if (taken) taken->TakeOver(*this);
    return taken;
}

// --- Access -------------------------------------------------------------------

bool kvMolecule::IsValidAtomIndex(int i) const {
    const int16_t index = static_cast<int16_t>(i);
    // An empty slot also has a valid index, so callers still have to test the pointer.
    return index >= 0 && index <= GetNA() - 1;
}

bool kvMolecule::IsValidBondIndex(int i) const {
    const int16_t index = static_cast<int16_t>(i);
    return index >= 0 && index <= GetNB() - 1;
}

// --- Storing and removing -----------------------------------------------------

int16_t kvMolecule::AddAtom(std::unique_ptr<kvAtom> atom) {
    // With at most 32767 slots the highest index is 32766, and the count itself still fits the 16
    // bits of GetNA.
    if (m_atoms.size() >= static_cast<size_t>(kMaxAtoms))
        return -1; // no 16-bit number left; the atom is not taken
    // A null atom is accepted and adds an empty slot, which AppendFrom uses to carry holes over.
    // Adding only raises the query flag; a plain atom never lowers it.
    if (atom && atom->IsQuery()) SetContainsQuery(true);
    m_atoms.push_back(std::move(atom));
    return static_cast<int16_t>(m_atoms.size() - 1);
}

int16_t kvMolecule::AddBond(std::unique_ptr<kvBond> bond) {
    if (m_bonds.size() >= static_cast<size_t>(kMaxBonds))
        return -1; // no 16-bit number left; the bond is not taken
    if (bond && bond->IsQuery()) SetContainsQuery(true);
    m_bonds.push_back(std::move(bond));
    return static_cast<int16_t>(m_bonds.size() - 1);
}

void kvMolecule::SetAtom(int16_t i, std::unique_ptr<kvAtom> atom) {
    if (atom && atom->IsQuery()) SetContainsQuery(true);
    m_atoms[i] = std::move(atom);
}

void kvMolecule::SetBond(int16_t i, std::unique_ptr<kvBond> bond) {
    if (bond && bond->IsQuery()) SetContainsQuery(true);
    m_bonds[i] = std::move(bond);
}

// Leaves a hole, so no other atom changes its number. Bonds that name this atom stay until Compact
// drops them or the caller removes them.
void kvMolecule::RemoveAtom(int16_t i) {
    m_atoms[i].reset();
}

void kvMolecule::RemoveBond(int16_t i) {
    m_bonds[i].reset();
}

// The old atom is deleted here, so whatever is needed from it must be copied first, as the Make
// functions do.
void kvMolecule::ReplaceAtom(int16_t i, std::unique_ptr<kvAtom> atom) {
    RemoveAtom(i);
    SetAtom(i, std::move(atom));
}

void kvMolecule::ReplaceBond(int16_t i, std::unique_ptr<kvBond> bond) {
    RemoveBond(i);
    SetBond(i, std::move(bond));
}

void kvMolecule::SetNumAtoms(int n) {
    n = std::clamp(n, 0, kMaxAtoms);
    if (static_cast<size_t>(n) == m_atoms.size()) return;
    // Growing adds empty slots. Shrinking deletes the atoms at the end but not the bonds that name
    // them, which is one reason why ForEachBond checks the range of both ends.
    m_atoms.resize(n);
    // Unlike the edits of a single slot, a change of size drops the caches at once; asking for the
    // present size returns earlier and keeps them.
    DiscardPerception(false);
}

void kvMolecule::SetNumBonds(int n) {
    n = std::clamp(n, 0, kMaxBonds);
    if (static_cast<size_t>(n) == m_bonds.size()) return;
    m_bonds.resize(n);
    DiscardPerception(false);
}

kvQueryAtom* kvMolecule::MakeQueryAtom(int16_t i) {
    kvAtom* atom = m_atoms[i].get();
    // An atom that is already a query is returned as it is, so repeated calls keep its query
    // settings. The cast relies on IsQuery being true only for kvQueryAtom objects.
    if (atom && atom->IsQuery()) return static_cast<kvQueryAtom*>(atom);
    auto query = std::make_unique<kvQueryAtom>();
    // The qualified call copies just the plain atom part. It must run before ReplaceAtom, which
    // deletes the source.
    if (atom) query->kvAtom::Assign(*atom);
    kvQueryAtom* result = query.get();
    SetContainsQuery(true);
    ReplaceAtom(i, std::move(query));
    return result;
}

kvQueryBond* kvMolecule::MakeQueryBond(int16_t i) {
    kvBond* bond = m_bonds[i].get();
    if (bond && bond->IsQuery()) return static_cast<kvQueryBond*>(bond);
    auto query = std::make_unique<kvQueryBond>();
    if (bond) query->kvBond::Assign(*bond);
    kvQueryBond* result = query.get();
    SetContainsQuery(true);
    ReplaceBond(i, std::move(query));
    return result;
}

// Always builds a new object, even when the slot already holds a superatom, so a fragment held
// there is not carried over. The type is set after Assign, which brings the old atom's type with
// it. The returned pointer stays owned by the molecule.
kvSuperatom* kvMolecule::MakeSuperatom(int16_t i) {
    auto super = std::make_unique<kvSuperatom>();
    if (m_atoms[i]) super->kvAtom::Assign(*m_atoms[i]);
    super->SetType(kvType_Superatom);
    kvSuperatom* result = super.get();
    ReplaceAtom(i, std::move(super));
    return result;
}

int16_t kvMolecule::AddDelocAtom(const kvSet& bonds, int charge, kvErrDisposition err) {
    // Only the highest member needs testing against the bond count. A number in range is accepted
    // even if its bond slot is empty.
    if (bonds.IsEmpty() || bonds.LastMember() >= GetNB()) {
        kvErr_DeliverText(err, "Bond list is out of range");
        return -1;
    }
    return AddAtom(std::make_unique<kvDelocAtom>(bonds, charge, 0.0, 0.0));
}

// On false, bonds and charge are left as the caller had them. The set handed out is a copy, so
// changing it does not alter the molecule.
bool kvMolecule::GetDelocSystem(int16_t i, kvSet& bonds, int& charge) const {
    if (!IsValidAtomIndex(i) || !m_atoms[i] || !m_atoms[i]->IsDeloc()) return false;
    const auto& deloc = static_cast<const kvDelocAtom&>(*m_atoms[i]);
    bonds = deloc.GetBonds();
    charge = deloc.GetCharge();
    return true;
}

void kvMolecule::Dequery() {
    // The flag decides, not a scan, so a query object stored while the flag is off stays.
    // Fragments inside superatoms are not visited.
    if (!ContainsQuery()) return;
    // Empty slots are skipped, so query objects after a hole do not survive.
    for (auto& atom : m_atoms) {
        if (!atom || !atom->IsQuery()) continue;
        auto plain = std::make_unique<kvAtom>();
        // The replacement is a plain atom filled from the query, so pointers to the old query
        // object are dead afterwards. Types beyond the last element code become carbon, and the
        // charges 4094 and 4095 become 0.
        plain->Assign(*atom);
        if (plain->GetType() > kvType_LastElementCode) plain->SetType(kvType_Carbon);
        if (plain->GetCharge() == 4094 || plain->GetCharge() == 4095) plain->SetCharge(0);
        atom = std::move(plain);
    }
    for (auto& bond : m_bonds) {
        if (!bond || !bond->IsQuery()) continue;
        auto plain = std::make_unique<kvBond>();
        plain->Assign(*bond);
        if (plain->GetOrder() == kvBond_Any || plain->GetOrder() == kvBond_Flex)
            plain->SetOrder(kvBond_Single);
        bond = std::move(plain);
    }
    SetContainsQuery(false);
}

// --- Compaction -----------------------------------------------------------------

void kvMolecule::Compact(std::vector<int16_t>* atomMap, std::vector<int16_t>* bondMap) {
    // Works in two steps: number the survivors, then pack the vectors and rewrite all references.
    // With atoms 0 and 2 present, slot 1 empty and bonds 0-1 and 0-2, the atom numbers are {0, -1,
    // 1}. The first bond goes, the bond numbers are {-1, 0}, and the remaining bond becomes 0-1.
    const int oldNA = GetNA();
    const int oldNB = GetNB();

    // New numbers of the atoms; bonds at a removed atom go with it.
    std::vector<int16_t> atomNumbers(oldNA, -1);
    int keptAtoms = 0;
    for (int i = 0; i < oldNA; ++i) {
        if (m_atoms[i]) atomNumbers[i] = static_cast<int16_t>(keptAtoms++);
    }
    const int removedAtoms = oldNA - keptAtoms;
    for (auto& bond : m_bonds) {
        if (!bond) continue;
        for (int end : {bond->GetAtom1(), bond->GetAtom2()}) {
            // Only an end that names an existing but empty slot dooms the bond. An end outside the
            // atom range is kept, and MapIndex shifts it later.
            if (end >= 0 && end < oldNA && atomNumbers[end] == -1) {
                bond.reset();
                break;
            }
        }
    }
    // Numbered after the loop above, so bonds that fell with their atoms also get -1.
    std::vector<int16_t> bondNumbers(oldNB, -1);
    int keptBonds = 0;
    for (int j = 0; j < oldNB; ++j) {
        if (m_bonds[j]) bondNumbers[j] = static_cast<int16_t>(keptBonds++);
    }

    if (removedAtoms > 0) {
        std::vector<std::unique_ptr<kvAtom>> atoms;
        atoms.reserve(keptAtoms);
        for (auto& atom : m_atoms) {
            if (atom) atoms.push_back(std::move(atom));
        }
        m_atoms = std::move(atoms);
        for (auto& atom : m_atoms) {
            // Mappings and other atom references are stored as numbers inside the atoms, so they
            // have to be rewritten whenever the atoms move to new slots. The vector is already
            // packed here, which is why no null test is needed.
            atom->SetMappedAtom(RemapMapping(atomNumbers, removedAtoms, atom->GetMappedAtom()));
            atom->RenumberAtomRefs(atomNumbers);
        }
        for (auto& bond : m_bonds) {
            if (!bond) continue;
            bond->SetAtom1(MapIndex(atomNumbers, removedAtoms, bond->GetAtom1()));
            bond->SetAtom2(MapIndex(atomNumbers, removedAtoms, bond->GetAtom2()));
        }
    }
    if (keptBonds < oldNB) {
        std::vector<std::unique_ptr<kvBond>> bonds;
        bonds.reserve(keptBonds);
        for (auto& bond : m_bonds) {
            if (bond) bonds.push_back(std::move(bond));
        }
        m_bonds = std::move(bonds);
        // Delocalised systems lose their removed bonds and follow the rest.
        for (auto& atom : m_atoms) {
            // No null test is needed: either the atoms were packed above, or there was no hole to
            // begin with.
            if (!atom->IsDeloc()) continue;
            kvSet& members = static_cast<kvDelocAtom&>(*atom).GetBonds();
            kvSet renumbered(members.GetSize());
            // A second set collects the new numbers, because changing members during the walk
            // could visit a bond twice or skip one. A removed bond maps to -1, so this relies on
            // Add taking -1 as no member.
            for (int16_t b = members.FirstMember(); b != -1; b = members.NextMember(b))
                renumbered.Add(MapIndex(bondNumbers, oldNB - keptBonds, b));
            members = renumbered;
        }
    }

    // The maps have one entry per old slot and are filled even when nothing was removed, in which
    // case each number maps to itself.
    if (atomMap) *atomMap = atomNumbers;
    if (bondMap) *bondMap = bondNumbers;
    if (keptAtoms < oldNA || keptBonds < oldNB) DiscardPerception(false);
}

void kvMolecule::RemoveAtomsAndBonds(const kvSet& atoms, const kvSet& bonds, bool withTouching, bool compact,
                                     std::vector<int16_t>* atomMap, std::vector<int16_t>* bondMap) {
    kvSet doomedBonds(bonds);
    // The touching bonds must be collected before anything is removed, while the bonds and a
    // table, if there is one, still agree.
    if (withTouching) doomedBonds.Union(BondsTouching(atoms));
    for (int16_t b = doomedBonds.FirstMember(); b != -1; b = doomedBonds.NextMember(b)) {
        if (IsValidBondIndex(b)) RemoveBond(b);
    }
    for (int16_t a = atoms.FirstMember(); a != -1; a = atoms.NextMember(a)) {
        if (!IsValidAtomIndex(a) || !m_atoms[a]) continue;
        // Mappings are stored as index + 1: 5 means atom 4, and 0 gives -1, no partner. A partner
        // that stays behind loses its mapping here, since without compacting it would go on naming
        // an empty slot.
        const int16_t partner = static_cast<int16_t>(m_atoms[a]->GetMappedAtom() - 1);
        if (partner >= 0 && !atoms.Contains(partner) && IsValidAtomIndex(partner) && m_atoms[partner])
            m_atoms[partner]->SetMappedAtom(0);
        RemoveAtom(a);
    }
    // Without compacting, all numbers stay as they are and the maps are not written.
    if (compact)
        Compact(atomMap, bondMap);
    else
        DiscardPerception(false);
}

// --- Merging ----------------------------------------------------------------------

void kvMolecule::AddMolecule(kvMolecule& src, bool move, std::vector<int16_t>* atomMap,
                             std::vector<int16_t>* bondMap, const kvSet* subset, bool discard) {
    // The second argument alone decides between moving and cloning: it is the same molecule as src
    // but writable, or null to clone.
    AppendFrom(src, move ? &src : nullptr, atomMap, bondMap, subset, discard);
}

void kvMolecule::MergeMolecule(const kvMolecule& src, std::vector<int16_t>* atomMap,
                               std::vector<int16_t>* bondMap, const kvSet* subset, bool discard) {
    AppendFrom(src, nullptr, atomMap, bondMap, subset, discard);
}

void kvMolecule::AppendFrom(const kvMolecule& src, kvMolecule* movable, std::vector<int16_t>* atomMap,
                            std::vector<int16_t>* bondMap, const kvSet* subset, bool discard) {
    if (&src == this) {
        // Appending a molecule to itself: copy it first.
        const kvMolecule copy(src);
        // The copy is needed because the loops below would otherwise read the vectors they are
        // extending. A move request turns into cloning here, so the molecule ends up with its
        // contents twice.
        AppendFrom(copy, nullptr, atomMap, bondMap, subset, discard);
        return;
    }
    const int srcNA = src.GetNA();
    const int srcNB = src.GetNB();
    const int base = GetNA();
    const bool all = subset == nullptr;
    // With a subset, a bond is taken only if both of its ends are in it. Without one, every bond
    // slot is taken, holes included, so the appended block mirrors the source. The choice is made
    // now, before any atom is moved out of the source.
    kvSet takenBonds = all ? kvSet(srcNB) : src.BondsWithin(*subset);
    if (all) takenBonds.Fill(srcNB);

    // New number of every source atom here; -1 for one that is not taken.
    std::vector<int16_t> newAtom(srcNA, -1);
    std::vector<int16_t> newBond(srcNB, -1);
    bool anyQuery = false;
    std::vector<int16_t> appended;
    for (int a = 0; a < srcNA; ++a) {
        if (!all && !subset->Contains(static_cast<int16_t>(a))) continue;
        std::unique_ptr<kvAtom> atom;
        if (movable)
            atom = std::move(movable->m_atoms[a]);
        else if (src.m_atoms[a])
            atom = src.m_atoms[a]->Clone();
        anyQuery = anyQuery || (atom && atom->IsQuery());
        newAtom[a] = AddAtom(std::move(atom));
        appended.push_back(newAtom[a]);
    }
    for (int b = 0; b < srcNB; ++b) {
        if (!takenBonds.Contains(static_cast<int16_t>(b))) continue;
        std::unique_ptr<kvBond> bond;
        if (movable)
            bond = std::move(movable->m_bonds[b]);
        else if (src.m_bonds[b])
            bond = src.m_bonds[b]->Clone();
        if (bond) {
            anyQuery = anyQuery || bond->IsQuery();
            const int16_t a1 = bond->GetAtom1();
            const int16_t a2 = bond->GetAtom2();
            // With 10 atoms here and source atoms 0 and 2 taken out of 3, newAtom is {10, -1, 11},
            // so a source bond 0-2 becomes 10-11.
            bond->SetAtom1(a1 >= 0 && a1 < srcNA ? newAtom[a1] : static_cast<int16_t>(base + a1));
            bond->SetAtom2(a2 >= 0 && a2 < srcNA ? newAtom[a2] : static_cast<int16_t>(base + a2));
        }
        newBond[b] = AddBond(std::move(bond));
    }

    // References held by the appended atoms follow them into this numbering.
    for (int16_t i : appended) {
        // This needs a pass of its own: a mapping may point to an atom appended later, and
        // delocalised systems need the new bond numbers. With newAtom {10, -1, 11}, a stored
        // mapping of 3 (atom 2) becomes 12, and a mapping to the untaken atom 1 becomes 0.
        kvAtom* atom = m_atoms[i].get();
        if (!atom) continue;
        const int16_t mapped = atom->GetMappedAtom();
        if (mapped > 0)
            atom->SetMappedAtom(mapped - 1 < srcNA && newAtom[mapped - 1] >= 0
                                    ? static_cast<int16_t>(newAtom[mapped - 1] + 1)
                                    : 0);
        atom->RenumberAtomRefs(newAtom);
        if (atom->IsDeloc()) {
            kvSet& members = static_cast<kvDelocAtom&>(*atom).GetBonds();
            kvSet renumbered(GetNB());
            for (int16_t b = members.FirstMember(); b != -1; b = members.NextMember(b))
                renumbered.Add(b < srcNB ? newBond[b] : static_cast<int16_t>(-1));
            members = renumbered;
        }
    }

    if (atomMap) {
        // With a subset, the entry of an atom that was not taken stays -1.
        atomMap->assign(srcNA, all ? 0 : -1);
        for (int a = 0; a < srcNA; ++a) {
            if (newAtom[a] >= 0) (*atomMap)[a] = newAtom[a];
        }
    }
    if (bondMap) {
        bondMap->assign(srcNB, all ? 0 : -1);
        for (int b = 0; b < srcNB; ++b) {
            if (newBond[b] >= 0) (*bondMap)[b] = newBond[b];
        }
    }
    if (movable) {
        if (all) {
            movable->m_atoms.clear();
            movable->m_bonds.clear();
            movable->DiscardPerception(false);
        } else {
            // The moved atoms left holes in the source. Compacting renumbers what remains and
            // drops the bonds between moved and remaining atoms, so such bonds end up in neither
            // molecule.
            movable->Compact();
        }
    }
    if (anyQuery) SetContainsQuery(true);
    // With discard off, a table built before the merge stays in place. The selections below read
    // that table, so the caller has to discard it before asking about the new atoms.
    if (discard) DiscardPerception(false);
}

// --- Selections ---------------------------------------------------------------------

kvSet kvMolecule::NeighbourAtoms(int16_t i) const {
    // An existing table answers instead of the bond list, so it must be up to date. After SetBond
    // or RemoveBond without a discard, the answer still describes the old connections. The same
    // holds for the next three selections.
    if (m_ctab) return m_ctab->NeighbourAtomSet(i);
    kvSet result(GetNA());
    for (const auto& bond : m_bonds) {
        if (!bond) continue;
        if (bond->GetAtom1() == i) result.Add(bond->GetAtom2());
        if (bond->GetAtom2() == i) result.Add(bond->GetAtom1());
    }
    return result;
}

kvSet kvMolecule::AtomsOfBonds(const kvSet& bonds) const {
    if (m_ctab) return m_ctab->AtomsOfBonds(bonds);
    kvSet result(GetNA());
    for (int16_t b = bonds.FirstMember(); b != -1; b = bonds.NextMember(b)) {
        if (!IsValidBondIndex(b) || !m_bonds[b]) continue;
        result.Add(m_bonds[b]->GetAtom1());
        result.Add(m_bonds[b]->GetAtom2());
    }
    return result;
}

kvSet kvMolecule::BondsTouching(const kvSet& atoms) const {
    if (m_ctab) return m_ctab->BondsOfAtoms(atoms);
    kvSet result(GetNB());
    for (size_t j = 0; j < m_bonds.size(); ++j) {
        const kvBond* bond = m_bonds[j].get();
        if (bond && (atoms.Contains(bond->GetAtom1()) || atoms.Contains(bond->GetAtom2())))
            result.Add(static_cast<int16_t>(j));
    }
    return result;
}

kvSet kvMolecule::BondsWithin(const kvSet& atoms) const {
    if (m_ctab) return m_ctab->BondsOfAtomSet(atoms);
    kvSet result(GetNB());
    for (size_t j = 0; j < m_bonds.size(); ++j) {
        const kvBond* bond = m_bonds[j].get();
        if (bond && atoms.Contains(bond->GetAtom1()) && atoms.Contains(bond->GetAtom2()))
            result.Add(static_cast<int16_t>(j));
    }
    return result;
}

kvSet kvMolecule::AtomsOfType(int type, bool intoSuperatoms) const {
    kvSet types(-1);
    types.Add(static_cast<int16_t>(type));
    return AtomsOfTypes(types, intoSuperatoms);
}

kvSet kvMolecule::AtomsOfTypes(const kvSet& types, bool intoSuperatoms) const {
    kvSet result(GetNA());
    for (size_t i = 0; i < m_atoms.size(); ++i) {
        const kvAtom* atom = m_atoms[i].get();
        if (!atom) continue;
        bool hit = types.Contains(static_cast<int16_t>(atom->GetType()));
        // An element list matches as soon as it shares one type with the requested set.
        if (!hit && atom->GetType() == kvType_ElementList && atom->IsQuery())
            hit = static_cast<const kvQueryAtom*>(atom)->GetTypes().Intersects(types);
        if (!hit && intoSuperatoms && atom->IsSuperatom()) {
            // The search goes down through nested superatoms, but the index reported is that of
            // the outer superatom, not of the atom found inside it.
            const kvMolecule& fragment = static_cast<const kvSuperatom*>(atom)->GetFragment();
            hit = !fragment.AtomsOfTypes(types, true).IsEmpty();
        }
        if (hit) result.Add(static_cast<int16_t>(i));
    }
    return result;
}

// --- Perception and caches -----------------------------------------------------------

kvCTab* kvMolecule::GetCTab(kvErrDisposition err, kvErrDisposition warn, bool option, uint8_t* changed) {
    // An existing table is returned whatever option says, and changed is not written. To have
    // repairs made, the caller must discard the table first.
    if (m_ctab) return m_ctab.get();
    kvErr* error = nullptr;
    kvErr* warning = nullptr;
    std::unique_ptr<kvCTab> table;
    try {
        table.reset(new kvCTab(this, &error, &warning, option, changed));
    } catch (...) {
        table.reset();
        error = kvErr_WrapFormat(error, ".e.Bad connection table");
    }
    if (error) {
        // Delivery may throw, so the table and the warning are released before it.
        table.reset();
        delete warning;
        kvErr_Deliver(err, kvErr_Wrap(error, 2016));
        return nullptr;
    }
    // Stored before the warning is delivered, so the table is kept even if that delivery throws.
    m_ctab = std::move(table);
    if (warning) kvErr_Deliver(warn, warning);
    return m_ctab.get();
}

kvPerception* kvMolecule::Perceive(kvErrDisposition err) {
    // A failure is remembered: later calls stop here without another attempt until
    // DiscardPerception clears the flag.
    if (IsUnperceivable()) {
        kvErr_DeliverText(err, "Unperceivable structure");
        return nullptr;
    }
    kvCTab* table = GetCTab(err, kvErr_Discard, false, nullptr);
    if (!table || table->IsBad()) return nullptr;
    kvErr* error = nullptr;
    // Has to be read before the call below. Busy at this point means an outer Perceive on the same
    // table is still running.
    const bool reentered = table->IsBusy();
    const bool perceived = table->Perceive(&error);
    // Only the outermost call may free the retired tables, because an inner one would delete a
    // table that the outer perception is still reading.
    if (!reentered) m_retiredCTabs.clear();
    // A callback may have dropped the table while it ran, and the line above may then have freed
    // it. The pointer is therefore compared first and used only if it is still the current table.
    if (perceived && m_ctab.get() == table) return table->GetPerception(false);
    if (perceived) {
        kvErr_DeliverText(err, "Perception was discarded while it ran");
        return nullptr;
    }
    // A re-entrant request fails without judging the structure: the outer
    // perception is still running and may well succeed.
    if (!perceived && !reentered) SetUnperceivable(true);
    if (error) kvErr_Deliver(err, error);
    return nullptr;
}

kvPerception* kvMolecule::PerceiveOrThrow() {
    return Perceive(kvErr_Throw);
}

bool kvMolecule::HasPerception() const {
    return m_ctab && m_ctab->IsPerceived();
}

void kvMolecule::DiscardPerception(bool rebuild) {
    ClearDerivedFlags(m_molflags);
    DropCTab();
    // Rebuilds only the connection table, not the perception, and throws if that fails.
    if (rebuild) GetCTab(kvErr_Throw, kvErr_Discard, false, nullptr);
}

void kvMolecule::DiscardStereoPerception() {
    m_cipLabeler.reset();
    // The result was made from the candidates, so it is released before them.
    m_stereoResult.reset();
    m_stereoCandidates.reset();
}

void kvMolecule::TakeStereoPerception(std::unique_ptr<kvStereoCandidates, kvStereoCandidatesDeleter>& candidates,
                                      std::unique_ptr<kvStereoResult, kvStereoResultDeleter>& result) {
    m_cipLabeler.reset();
    result = std::move(m_stereoResult);
    candidates = std::move(m_stereoCandidates);
}

void kvMolecule::DropCTab() {
    // The stereo caches and descriptors were made from the table, so they go with it.
    DiscardStereoPerception();
    if (m_ctab && m_ctab->IsBusy()) {
        // Dropped from inside its own perception (a host callback): the
        // running perception still reads the table, so free it afterwards.
        m_retiredCTabs.push_back(std::move(m_ctab));
    }
    m_ctab.reset();
}

kvStereoCandidates* kvMolecule::GetStereoCandidates(kvErrDisposition err) {
    // Caches made from a table that has since been dropped describe nothing.
    if (m_stereoCandidates && kvPerceptionEngine_Required().candidatesTable(*m_stereoCandidates) != m_ctab.get()) {
        m_stereoResult.reset();
        m_stereoCandidates.reset();
    }
    if (m_stereoCandidates) return m_stereoCandidates.get();
    if (!Perceive(err)) return nullptr;
    m_stereoCandidates.reset(kvPerceptionEngine_Required().newStereoCandidates(this));
    return m_stereoCandidates.get();
}

kvCIPLabeler* kvMolecule::GetCIPLabeler() {
    if (!m_cipLabeler) {
        const kvPerceptionEngine* engine = &kvPerceptionEngine_Required();
        // The labeler may perceive this molecule while it runs; it is kept only
        // once it is complete, so a drop during its run leaves nothing stale.
        std::unique_ptr<kvCIPLabeler, kvCIPLabelerDeleter> labeler(engine->newCIPLabeler(this));
        m_cipLabeler = std::move(labeler);
    }
    return m_cipLabeler.get();
}

kvStereoResult* kvMolecule::PerceiveStereo(kvErrDisposition err) {
    // Checked before the cached result is returned, so a result from a dropped table is never
    // handed out.
    if (m_stereoResult && kvPerceptionEngine_Required().resultTable(*m_stereoResult) != m_ctab.get()) {
        m_stereoResult.reset();
        m_stereoCandidates.reset();
    }
    if (m_stereoResult) return m_stereoResult.get();
    if (m_stereoBusy) {
        kvErr_DeliverCode(err, 2020, "stereo");
        return nullptr;
    }
    m_stereoBusy = true;
    try {
        if (kvStereoCandidates* candidates = GetStereoCandidates(err))
            m_stereoResult.reset(kvPerceptionEngine_Required().newStereoResult(this, *candidates));
    } catch (...) {
        // Without this reset, one exception would leave the flag set and every later request would
        // be refused as re-entrant.
        m_stereoBusy = false;
        throw;
    }
    m_stereoBusy = false;
    return m_stereoResult.get();
}

// --- Geometry -------------------------------------------------------------------------

template <typename F> void kvMolecule::ForEachAtom(const kvSet* atoms, F&& visit) const {
    // Empty slots are skipped, and so are set members outside the atom range, so the visitors get
    // only existing atoms.
    if (!atoms) {
        for (const auto& atom : m_atoms) {
            if (atom) visit(*atom);
        }
        return;
    }
    for (int16_t i = atoms->FirstMember(); i != -1; i = atoms->NextMember(i)) {
        if (IsValidAtomIndex(i) && m_atoms[i]) visit(*m_atoms[i]);
    }
}

template <typename F> void kvMolecule::ForEachBond(const kvSet* bonds, F&& visit) const {
    const int na = GetNA();
    auto usable = [na](const kvBond& b) {
        return b.GetAtom1() >= 0 && b.GetAtom1() < na && b.GetAtom2() >= 0 && b.GetAtom2() < na;
    };
    auto consider = [&](const kvBond* bond) {
        // The range of both ends is tested before they are used as indexes. The measuring visitors
        // can therefore dereference both atoms without checks.
        if (bond && usable(*bond) && m_atoms[bond->GetAtom1()] && m_atoms[bond->GetAtom2()]) visit(*bond);
    };
    if (!bonds) {
        for (const auto& bond : m_bonds)
            consider(bond.get());
        return;
    }
    for (int16_t j = bonds->FirstMember(); j != -1; j = bonds->NextMember(j)) {
        if (IsValidBondIndex(j)) consider(m_bonds[j].get());
    }
}

double kvMolecule::BondLength(int16_t bond, bool use3D) const {
    // Checks nothing, unlike the averages below: the bond and both of its atoms must exist.
    const kvBond& b = *m_bonds[bond];
    return Distance(*m_atoms[b.GetAtom1()], *m_atoms[b.GetAtom2()], use3D);
}

double kvMolecule::MeanBondLength(const kvSet* bonds, bool use3D) const {
    // Starting from a tiny value keeps the mean above 0 when all bonds have length 0. Ordinary
    // lengths are not affected: 1.0 and 2.0 still give 1.5.
    double sum = kTinyLength;
    int count = 0;
    ForEachBond(bonds, [&](const kvBond& b) {
        sum += Distance(*m_atoms[b.GetAtom1()], *m_atoms[b.GetAtom2()], use3D);
        ++count;
    });
    return count == 0 ? kTinyLength : sum / count;
}

double kvMolecule::MedianBondLength(const kvSet* bonds, bool use3D) const {
    std::vector<double> squares;
    ForEachBond(bonds, [&](const kvBond& b) {
        const double d = Distance(*m_atoms[b.GetAtom1()], *m_atoms[b.GetAtom2()], use3D);
        squares.push_back(d * d);
    });
    if (squares.empty()) return MeanNearestDistance(nullptr, use3D);
    // For an even count this picks the upper of the two middle values: lengths 1, 2, 3 and 4 give
    // rank 2, hence 3. Squaring keeps the order of lengths, so the root is needed only for the
    // chosen one. Without usable bonds, atom spacing over the whole molecule is used instead.
    const size_t rank = squares.size() / 2;
    std::nth_element(squares.begin(), squares.begin() + rank, squares.end());
    const double median = std::sqrt(squares[rank]);
    return median > kTinyLength ? median : MeanBondLength(bonds, use3D);
}

double kvMolecule::MeanNearestDistance(const kvSet* atoms, bool use3D) const {
    std::vector<const kvAtom*> members;
    ForEachAtom(atoms, [&](const kvAtom& a) { members.push_back(&a); });
    if (members.size() < 2) return kTinyLength;
    double sum = 0.0;
    for (size_t i = 0; i + 1 < members.size(); ++i) {
        double nearest = kFarAway;
        // Each atom is compared only with the ones after it, so the last has no turn and the sum
        // is divided by count - 1. Atoms at x = 0, 1 and 5 give 1 and 4, mean 2.5.
        for (size_t j = i + 1; j < members.size(); ++j)
            nearest = std::min(nearest, Distance(*members[i], *members[j], use3D));
        sum += nearest;
    }
    return sum / static_cast<double>(members.size() - 1);
}

void kvMolecule::ScaleAtoms(double factor, const kvSet* atoms) {
    for (size_t i = 0; i < m_atoms.size(); ++i) {
        kvAtom* atom = m_atoms[i].get();
        if (!atom || (atoms && !atoms->Contains(static_cast<int16_t>(i)))) continue;
        // Scales about the origin, not about the centre of the atoms, so the drawing also shifts
        // unless it is centred there. The stereo caches are not dropped.
        atom->SetPosition3D({atom->GetX() * factor, atom->GetY() * factor, atom->GetZ() * factor});
    }
}

void kvMolecule::BoundingBox(kvPoint3& min, kvPoint3& max, const kvSet* atoms) const {
    bool any = false;
    ForEachAtom(atoms, [&](const kvAtom& a) {
        if (a.IsDeloc()) return;
        const kvPoint3 p = a.GetPosition3D();
        if (!any) {
            // The first atom sets both corners, so the box does not stretch to the origin.
            // Delocalised atoms do not count, and if nothing else is left both corners are zero.
            min = max = p;
            any = true;
            return;
        }
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    });
    if (!any) min = max = kvPoint3();
}

void kvMolecule::BoundingBox2D(kvPoint2& min, kvPoint2& max, const kvSet* atoms) const {
    kvPoint3 lo, hi;
    BoundingBox(lo, hi, atoms);
    min = {lo.x, lo.y};
    max = {hi.x, hi.y};
}

void kvMolecule::Extent(double& width, double& height, const kvSet* atoms) const {
    width = height = 0.0;
    if (atoms && atoms->IsEmpty()) return;
    kvPoint2 lo, hi;
    BoundingBox2D(lo, hi, atoms);
    width = hi.x - lo.x;
    height = hi.y - lo.y;
}

bool kvMolecule::Has3DCoords() const {
    // Empty slots are skipped rather than ending the scan.
    for (const auto& atom : m_atoms) {
        // Judges by the coordinates, not by the HasZCoords flag. A z from -0.001 to 0.001 counts
        // as flat.
        if (atom && (atom->GetZ() < -0.001 || atom->GetZ() > 0.001)) return true;
    }
    return false;
}

bool kvMolecule::HasExternalStereo() const {
    for (const auto& atom : m_atoms) {
        // Reads the value stored on the atom, so no perception is needed.
        if (atom && atom->GetExtSter() != 0) return true;
    }
    return false;
}
