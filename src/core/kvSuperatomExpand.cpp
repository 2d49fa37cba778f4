// Superatom expansion: placing a superatom's fragment where the superatom
// was, copying it in and re-attaching the outer bonds to its anchors.
#include "core/kvSuperatomExpand.h"

#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvSuperatom.h"
#include "core/kvAngle.h"
#include "core/kvCoordinateSource.h"
#include "core/kvMolGeometry.h"
#include "core/kvNeighbourFan.h"
#include "core/kvRandom.h"

#include <map>
#include <stdexcept>

kvHostLayoutFn kvHost_Layout = nullptr;

namespace {
const char kExpandError[] = "Error expanding superatom";
constexpr double kUsableLength = 2e-50;
constexpr double kTinyFragmentLength = 1e-50;
constexpr double kScatterStep = 100.0;
constexpr int kWavyCut = 9;

// A valid index can still name an empty slot, so the range and the pointer are both tested.
bool HasAtom(const kvMolecule& m, int16_t i) {
    return m.IsValidAtomIndex(i) && m.GetAtom(i) != nullptr;
}
} // namespace

// --- kvBondPairs --------------------------------------------------------------

kvBondPairs::kvBondPairs(const kvMolecule& molecule)
    : m_pairs(static_cast<size_t>(molecule.GetNB()), {-1, -1}),
      m_newBonds(static_cast<size_t>(molecule.GetNB()), -1) {
    for (int16_t b = 0; b < molecule.GetNB(); ++b) {
        if (const kvBond* bond = molecule.GetBond(b)) m_pairs[b] = {bond->GetAtom2(), bond->GetAtom1()};
    }
}

// atomMap runs from old to new atom numbers. With {0, -1, 1} the old pair (2, 0) is looked up as
// (1, 0), while a pair holding atom 1, or the (-1, -1) of an empty slot, gives -1.
void kvBondPairs::Remap(kvMolecule& molecule, const std::vector<int16_t>& atomMap) {
    molecule.GetCTab(kvErr_Discard, kvErr_Discard); // FindBond falls back to a scan without it
    auto renumbered = [&](int16_t a) -> int16_t {
        return a >= 0 && static_cast<size_t>(a) < atomMap.size() ? atomMap[a] : int16_t(-1);
    };
    for (size_t b = 0; b < m_pairs.size(); ++b) {
        const int16_t x = renumbered(m_pairs[b].first), y = renumbered(m_pairs[b].second);
        m_newBonds[b] = x >= 0 && y >= 0 ? molecule.FindBond(x, y) : int16_t(-1);
    }
}

// --- Bond helpers of kvMolecule -------------------------------------------------

int16_t kvMolecule::FindBond(int16_t a, int16_t b) const {
    if (!HasAtom(*this, a) || !HasAtom(*this, b)) return -1;
    // The table is used only when it is sound and covers both atoms; otherwise the bonds are
    // scanned, accepting the pair in either order.
    if (m_ctab && !m_ctab->IsBad() && a < m_ctab->NumAtoms() && b < m_ctab->NumAtoms())
        return m_ctab->BondBetween(a, b);
    for (int16_t i = 0; i < GetNB(); ++i) {
        const kvBond* bond = GetBond(i);
        if (!bond) continue;
        const int16_t x = bond->GetAtom1(), y = bond->GetAtom2();
        if ((x == a && y == b) || (x == b && y == a)) return i;
    }
    return -1;
}

// Moves one end, and leaves the bond as it is when from is at neither end. bond must name an
// existing bond, as the pointer is used untested.
void kvMolecule::ReplaceBondEnd(int16_t bond, int16_t from, int16_t to) {
    kvBond* b = GetBond(bond);
    if (b->GetAtom1() == from)
        b->SetAtom1(to);
    else if (b->GetAtom2() == from)
        b->SetAtom2(to);
}

void kvMolecule::RequestLayout(const kvSet& atoms, int32_t option) {
    if (!kvHost_Layout) return;
    GetCTab(kvErr_Throw, kvErr_Discard);
    int32_t result[2] = {0, 0};
    std::unique_ptr<kvMolecule> laidOut =
        kvHost_Layout(*this, 3, atoms, BondsTouching(atoms), result, option);
    // The laid-out molecule replaces this one whole. ExpandSuperatom goes on using its atom maps
    // afterwards, so a callback has to keep the atom numbering.
    if (laidOut) *this = *laidOut;
}

// --- Placing the fragment -------------------------------------------------------

void kvSuperatom::AddAttachmentAtoms(kvMolecule& outer) {
    (void)outer;
    for (kvSuperatomLink& link : m_links) {
        const int16_t anchor = link.aInternalAnchorAtom;
        if (link.aInternalConnectingAtom != -1 || !HasAtom(m_fragment, anchor)) continue;
        kvCoordinateSource_Mol source(m_fragment);
        // Source and fan are built anew for each link, after earlier placeholders have joined the
        // fragment, so links sharing an anchor do not work from an outdated fan.
        kvNeighbourFan fan(source, anchor, kvNeighbourFan::kClockwise);
        const kvPoint2 at = m_fragment.AtomPos(anchor) + fan.OffsetAt(fan.AddVirtual(-1));
        const int16_t placeholder = m_fragment.AddAtom(kvAtom::Create(kvType_Attachment, at.x, at.y));
        if (placeholder < 0) continue;
        link.aInternalConnectingAtom = placeholder;
        std::unique_ptr<kvBond> bond = kvBond_New(placeholder, anchor, 1);
        bond->SetGStereo(kWavyCut, -1);
        m_fragment.AddBond(std::move(bond));
        m_fragment.DiscardPerception(false);
    }
}

// The order matters: placeholders come first, since their bonds count in the mean length and the
// first link's placeholder gives the direction to turn. Scaling, shifting and turning follow. Only
// the first link decides position and direction.
void kvSuperatom::PlaceFragment(kvMolecule& outer) {
    AddAttachmentAtoms(outer);
    const double molLen = outer.MeanBondLength(nullptr, false);
    double fragLen = m_fragment.MeanBondLength(nullptr, false);
    // The negated comparison also catches a NaN length.
    if (!(fragLen > kUsableLength)) {
        // No usable bonds: spread the atoms out so that they do not coincide.
        kvRandom random(0, 20, kvSuperatomScatterSeed);
        double sign = -1.0;
        // The sign alternates, so before the random offsets atom 1 lies at (100, 100) and atom 2
        // at (-200, 200). It flips on empty slots too.
        for (int16_t i = 0; i < m_fragment.GetNA(); ++i, sign = -sign) {
            if (!m_fragment.GetAtom(i)) continue;
            const double r1 = random.Next(), r2 = random.Next();
            m_fragment.SetAtomPos(i, {r1 + i * sign * kScatterStep, r2 + i * kScatterStep});
        }
        // The scatter step now stands for the bond length: with a molLen of 30 the scale is 0.3
        // and each step of 100 shrinks to 30.
        fragLen = kScatterStep;
    }
    if (!(molLen > kTinyFragmentLength && fragLen > kTinyFragmentLength)) return;
    m_fragment.ScaleAtoms(molLen / fragLen);
    if (m_links.empty()) return;
    const kvSuperatomLink& link = m_links.front();
    const int16_t e = link.aExternalConnectingAtom, c = link.aInternalConnectingAtom,
                  a = link.aInternalAnchorAtom;
    const int16_t self = m_aExternalAnchorAtom;
    if (!HasAtom(outer, self) || !HasAtom(m_fragment, a)) return;
    const kvPoint2 shift = outer.AtomPos(self) - m_fragment.AtomPos(a);
    m_fragment.TranslateAtoms(shift.x, shift.y, 0.0);
    if (!HasAtom(m_fragment, c) || !HasAtom(outer, e)) return;
    const double turn =
        kvAngle::Difference(kvBondDirection(outer, self, e), kvBondDirection(m_fragment, a, c));
    // The centre is read after the shift, so the anchor stays on the superatom's position while
    // its placeholder swings towards the outer atom.
    m_fragment.RotateAtoms(m_fragment.AtomPos(a), turn);
}

// --- Expansion -------------------------------------------------------------------

namespace {
// The outer bond of every link; throws (leaving the superatom as it was)
// when a link does not fit the molecule or its fragment.
std::vector<int16_t> LinkBonds(kvCTab& table, int16_t s, const kvSuperatom& S, bool nested) {
    std::vector<int16_t> bonds;
    const kvMolecule& F = S.GetFragment();
    for (const kvSuperatomLink& link : S.m_links) {
        const int16_t e = link.aExternalConnectingAtom;
        const bool outerOk = e >= 0 && e < table.NumAtoms() && e != s;
        const int16_t bond = outerOk ? table.BondBetween(s, e) : int16_t(-1);
        // An anchor that a nested expansion would replace cannot take the bond.
        const bool anchorOk = HasAtom(F, link.aInternalAnchorAtom) &&
                              !(nested && F.GetAtom(link.aInternalAnchorAtom)->IsSuperatom());
        const int16_t c = link.aInternalConnectingAtom;
        // A connecting atom of -1 is accepted because PlaceFragment tries to add the placeholder
        // later.
        const bool placeholderOk = c == -1 || (HasAtom(F, c) && c != link.aInternalAnchorAtom);
        if (bond < 0 || !anchorOk || !placeholderOk) throw std::runtime_error(kExpandError);
        // One bond per link, in link order: ExpandSuperatom pairs linkBonds[k] with links[k].
        bonds.push_back(bond);
    }
    return bonds;
}

// Follows the links through the renumbering of a nested expansion of the fragment.
void RenumberLinks(kvSuperatom& S, const std::vector<int16_t>& map) {
    // An absent connecting atom stays -1, and one that the nested expansion dropped becomes -1, so
    // AddAttachmentAtoms then makes a new placeholder for it.
    auto renumber = [&](int16_t a) -> int16_t {
        return a >= 0 && static_cast<size_t>(a) < map.size() ? map[a] : int16_t(-1);
    };
    for (kvSuperatomLink& link : S.m_links) {
        link.aInternalAnchorAtom = renumber(link.aInternalAnchorAtom);
        link.aInternalConnectingAtom = renumber(link.aInternalConnectingAtom);
    }
}

kvSet MappedAtoms(const std::vector<int16_t>& fragMap, int size) {
    kvSet atoms(size);
    for (int16_t a : fragMap)
        if (a >= 0) atoms.Add(a);
    atoms.Resize(size);
    return atoms;
}
} // namespace

void kvMolecule::ExpandSuperatom(int16_t s, std::vector<int16_t>* atomMap, std::vector<int16_t>* bondMap,
                                 std::vector<int16_t>* fragMap, kvSet* newAtoms, kvSet* newBonds, bool layout,
                                 int32_t reserved, bool nested, int32_t layoutOption, kvSet* layoutSet) {
    (void)reserved;
    if (!HasAtom(*this, s) || !GetAtom(s)->IsSuperatom()) throw std::runtime_error(kExpandError);
    kvSuperatom& S = static_cast<kvSuperatom&>(*GetAtom(s));

    // Check every link before anything changes; the links and the anchor are
    // restored when one does not fit.
    const std::vector<kvSuperatomLink> savedLinks = S.m_links;
    // Saved before SetExternalAnchor, which works on the superatom itself, so that the catch below
    // can undo it.
    const int16_t savedAnchor = S.m_aExternalAnchorAtom;
    std::vector<int16_t> linkBonds;
    try {
        S.SetExternalAnchor(*this, s);
        linkBonds = LinkBonds(*GetCTab(kvErr_Throw, kvErr_Discard), s, S, nested);
    } catch (...) {
        S.m_links = savedLinks;
        S.m_aExternalAnchorAtom = savedAnchor;
        throw;
    }
    kvMolecule& F = S.GetFragment();
    const int16_t oldCount = GetNA();

    std::vector<int16_t> localAtomMap, localFragMap;
    kvSet localNewAtoms;
    if (!atomMap) atomMap = &localAtomMap;
    if (!fragMap) fragMap = &localFragMap;
    // The new bonds are found from the new atoms, so that set is needed even if the caller did not
    // ask for it.
    if (newBonds && !newAtoms) newAtoms = &localNewAtoms;
    atomMap->clear();
    if (newAtoms) newAtoms->Clear();
    std::unique_ptr<kvBondPairs> pairs;
    if (bondMap) {
        bondMap->clear();
        // The snapshot has to precede any change to the bonds, because Remap translates pairs of
        // old atom numbers.
        pairs = std::make_unique<kvBondPairs>(*this);
    }

    if (nested) {
        // On a copy, so that a failing inner expansion leaves the fragment whole.
        kvMolecule expanded(F);
        std::vector<int16_t> fragmentMap;
        if (expanded.ExpandAllSuperatoms(&fragmentMap, nullptr, nullptr, nullptr, nullptr, layout)) {
            // The links still hold the old fragment numbers at this point and must be renumbered
            // before PlaceFragment reads them.
            F = expanded;
            RenumberLinks(S, fragmentMap);
        }
    }
    S.PlaceFragment(*this);

    // A copy, taken after PlaceFragment has filled in the placeholders; it is still read below
    // when the superatom itself has been removed.
    const std::vector<kvSuperatomLink> links = S.m_links;
    const int16_t firstAnchor = links.empty() ? int16_t(-1) : links.front().aInternalAnchorAtom;

    AddMolecule(F, false, fragMap, nullptr, nullptr, true);
    kvSet placeholders(GetNA());
    for (size_t k = 0; k < links.size(); ++k) {
        const kvSuperatomLink& link = links[k];
        const int16_t anchor = (*fragMap)[link.aInternalAnchorAtom];
        // The bond is moved from s to the anchor before RemoveAtom(s), so that it no longer ends
        // at the atom being removed. The same bond slot is kept, which linkBonds relies on.
        ReplaceBondEnd(linkBonds[k], s, anchor);
        GetAtom(link.aExternalConnectingAtom)->RemapAtomRefs(std::map<int16_t, int16_t>{{s, anchor}});
        if (link.aInternalConnectingAtom >= 0) placeholders.Add((*fragMap)[link.aInternalConnectingAtom]);
    }
    RemoveAtom(s);
    if (!placeholders.IsEmpty()) RemoveAtomsAndBonds(placeholders, kvEmptySet, true, false);

    // Until here fragMap holds the numbers from before compaction. If atomMap comes out as {0, -1,
    // 1, 2, -1}, a fragMap of {3, 4} becomes {2, -1}: the anchor is atom 2 and the placeholder is
    // gone.
    Compact(atomMap, nullptr);
    for (int16_t& e : *fragMap)
        if (e >= 0) e = (*atomMap)[e];

    if ((layout || layoutSet) && kvHost_Layout) {
        kvSet toLayOut = MappedAtoms(*fragMap, GetNA());
        // The first anchor is left out of the set to lay out, as it marks the place where the
        // superatom was.
        if (firstAnchor >= 0) toLayOut.Remove((*fragMap)[firstAnchor]);
        // With a layoutSet the atoms are only collected, added to those already there, and the
        // caller does the layout; otherwise it is requested at once.
        if (layoutSet)
            layoutSet->Union(toLayOut);
        else
            RequestLayout(toLayOut, layoutOption);
    }
    if (newAtoms) *newAtoms = MappedAtoms(*fragMap, GetNA());
    if (newBonds) *newBonds = BondsTouching(*newAtoms);
    // Cuts off the entries of the appended fragment atoms, leaving one for each atom slot the
    // molecule had at the start.
    atomMap->resize(static_cast<size_t>(oldCount));
    if (bondMap) {
        pairs->Remap(*this, *atomMap);
        *bondMap = pairs->NewBonds();
    }
    if (!bondMap && !newBonds) return;
    // Remap cannot follow the link bonds, since their old end s has no new number. They are looked
    // up between the outer atom and the anchor instead, and taken out of newBonds because they
    // existed before.
    for (size_t k = 0; k < links.size(); ++k) {
        const int16_t outerBond =
            FindBond((*atomMap)[links[k].aExternalConnectingAtom], (*fragMap)[links[k].aInternalAnchorAtom]);
        if (bondMap) (*bondMap)[linkBonds[k]] = outerBond;
        if (newBonds && outerBond >= 0) newBonds->Remove(outerBond);
    }
}
