// Stereo keeping: what every atom and bond must keep is recorded before the
// layout; double bonds drawn the wrong way are reflected during assembly;
// wedges, side flags and a final check follow the layout.
#include "layout/SDG.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvCompare.h"
#include "core/kvLog.h"
#include "layout/LayoutOptions.h"
#include "layout/SDGModes.h"
#include "layout/SDGTrace.h"
#include "core/kvMolGeometry.h"
#include "core/kvNeighbourFan.h"
#include "core/kvCoordinateSource.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/kvStereo.h"
#include "perception/kvWedges.h"

namespace {

// Carries the stereo of the starting drawing over to the new one. RecordWantedStereo fills
// m_atomStereoWanted and m_bondStereoWanted before atoms move. Sp2StereoFix and
// RepairDrawnDoubleBonds then mirror parts of the drawing to make double bonds agree with them,
// RestoreSp3Stereo places wedges for them, and CheckStereo compares the finished drawing with
// them. RecordBondSenses and UpdateBondSenses do a separate job for the side codes in the caller's
// options: they note how side and drawing relate before the layout and rewrite the codes
// afterwards.
constexpr int32_t kNoSide = 2;
constexpr double kLinearLimit = 11.0 * kvDegToRad;

// Codes 1 and 2 are the pair that mirroring one side of a double bond exchanges; 0 and 3 cannot be
// repaired that way.
bool IsParity(int code) {
    return code == 1 || code == 2;
}

} // namespace

// Tells on which side of the bond a reference neighbour lies, as a yes or no that can be compared
// before and after the layout; starting from the lower atom index keeps the two answers
// comparable. Returns false, with sense unset, when an end has more than three neighbours.
bool SDG::BondSense(int16_t bond, bool& sense) const {
    int16_t x = m_ctab->BondAtom1(bond), y = m_ctab->BondAtom2(bond);
    if (x > y) std::swap(x, y);
    if (m_ctab->NumNeighbours(x) > 3 || m_ctab->NumNeighbours(y) > 3) return false;
    // The reference neighbour needs an end with a further neighbour. If neither end has one, the
    // bond stands alone and the answer is fixed as true.
    if (m_ctab->NumNeighbours(x) <= 1) std::swap(x, y);
    if (m_ctab->NumNeighbours(x) <= 1) {
        sense = true;
        return true;
    }
    int16_t b = -1;
    for (int j = 0; j < m_ctab->NumNeighbours(x) && b < 0; ++j) {
        if (m_ctab->NeighbourAtom(x, j) != y) b = m_ctab->NeighbourAtom(x, j);
    }
    // With three neighbours the clockwise fan is turned so that b comes first; y is then second or
    // third, and second means true. With two, the turn from b over x to y is compared with half a
    // circle.
    if (m_ctab->NumNeighbours(x) == 3) {
        kvCoordinateSource_Mol source(*m_mol, true);
        kvNeighbourFan fan(source, x, kvNeighbourFan::kClockwise);
        fan.Rotate(b, 0);
        sense = fan.AtomAt(1) == y;
    } else {
        sense = kvTurnAngle(*m_mol, b, x, y) < kvPi;
    }
    return true;
}

void SDG::RecordBondSenses(LayoutOptions* options) {
    m_bondAngle = 120.0 * kvDegToRad;
    if (options && options->chainAngle >= 1 && options->chainAngle <= 355)
        m_bondAngle = options->chainAngle * kvDegToRad;
    // Cleared before the early return, so that without side codes UpdateBondSenses finds no bond
    // to rewrite.
    m_bsSenseMatch_W.Clear();
    m_bsSenseMismatch_W.Clear();
    if (!options || options->bondSides.empty()) return;
    m_bsSenseMatch_W = kvSet(m_numBonds);
    m_bsSenseMismatch_W = kvSet(m_numBonds);
    const size_t count = std::min(options->bondSides.size(), size_t(m_numBonds));
    for (size_t i = 0; i < count; ++i) {
        // The side sits in the lowest two bits. A bond goes into the match set when a true sense
        // meets side 1 or a false sense meets another side. Code 5 has side 1, so a true sense
        // matches and a false one does not.
        int32_t& code = options->bondSides[i];
        const int16_t bond = int16_t(i);
        if ((code & 3) == kNoSide || !m_perc->doubleBonds.Contains(bond)) continue;
        bool sense = false;
        // Without a usable starting drawing there is nothing to relate the side to, so the bond
        // gives it up.
        if (m_lacksCoords_W || ModeHas(kIgnoreCoordinates) || !BondSense(bond, sense)) {
            code = kNoSide;
            continue;
        }
        (sense == ((code & 3) == 1) ? m_bsSenseMatch_W : m_bsSenseMismatch_W).Add(bond);
    }
}

void SDG::UpdateBondSenses(LayoutOptions* options) {
    if (!options) return;
    const kvSet constrained = m_bsSenseMatch_W | m_bsSenseMismatch_W;
    for (int16_t b = constrained.FirstMember(); b >= 0; b = constrained.NextMember(b)) {
        bool sense = false;
        if (size_t(b) >= options->bondSides.size() || !BondSense(b, sense)) continue;
        int32_t& code = options->bondSides[size_t(b)];
        // Applies the recorded relation to the new sense and keeps the higher bits. A matching
        // bond with code 5 stays 5 while its sense is true and becomes 4 when it is now false.
        code = (code & ~3) | (sense == m_bsSenseMatch_W.Contains(b) ? 1 : 0);
    }
}

// Settles the code each atom and bond should end up with. An external code comes first, then the
// choice made for bonds whose coordinates are ignored, and last the stereo perceived from the
// drawing; a later source fills zeros and does not overwrite.
void SDG::RecordWantedStereo() {
    m_atomStereoWanted.assign(size_t(m_numAtoms), 0);
    m_bondStereoWanted.assign(size_t(m_numBonds), 0);
    const bool keepExternal = ModeHas(kKeepExternalStereo);
    for (int16_t a = 0; a < m_numAtoms; ++a) {
        kvAtom* atom = m_mol->GetAtom(a);
        const int e = atom->GetExtSter();
        if (e == 0) continue;
        if (m_stereo->AtomStereo(a) > 0 && e != 3)
            m_atomStereoWanted[size_t(a)] = e;
        else if (!keepExternal)
            atom->SetExtSter(0);
    }
    for (int16_t b = 0; b < m_numBonds; ++b) {
        kvBond* bond = m_mol->GetBond(b);
        const int e = bond->GetExtSter();
        if (e == 0) continue;
        if (m_stereo->BondStereo(b) > 0 && e != 3)
            m_bondStereoWanted[size_t(b)] = e;
        else if (!keepExternal)
            bond->SetExtSter(0);
    }
    // Bonds whose configuration is picked here and was not requested; CheckStereo tolerates
    // another outcome for them.
    m_bsChosenStereo_W = kvSet(m_numBonds);
    if (ModeHas(kIgnoreCoordinates)) {
        bool changed = false;
        for (int16_t b = m_bondsToPlace_W.FirstMember(); b >= 0; b = m_bondsToPlace_W.NextMember(b)) {
            if (m_stereo->BondStereo(b) <= 0 || m_bondStereoWanted[size_t(b)] != 0) continue;
            const bool either = ModeHas(kEitherDbInDeNovo);
            int wanted = either ? 3 : 2;
            int graphic = either ? 3 : 0;
            kvBond* bond = m_mol->GetBond(b);
            if ((ModeHas(kFixSmallRingStereo) || bond->GetExtSter() == 0) && m_perc->IsRingBond(b)) {
                const int ring = kvRingInfo::FirstRing(m_rings->RingsOfBond(b, false));
                // In a ring this small the ring bonds must leave the double bond on the same side.
                // If the frame's first bonds at the two ends are both ring bonds, or both are not,
                // the code is 1; if just one of them is, it is 2.
                if (ring >= 0 && m_rings->RingSize(ring) < 8) {
                    const kvDoubleBondFrame frame(m_mol, b);
                    const kvSet& ringBonds = m_rings->RingBonds(ring);
                    graphic = 0;
                    wanted = ringBonds.Contains(frame.b1[0]) == ringBonds.Contains(frame.b2[0]) ? 1 : 2;
                }
            }
            m_bondStereoWanted[size_t(b)] = wanted;
            if (bond->GetExtSter() == 0) m_bsChosenStereo_W.Add(b);
            bond->SetGStereo(graphic);
            changed = true;
        }
        if (changed && SDG_Tracing()) kvLog << "Modified bond stereo since ignoring coords\n";
    }
    for (int16_t a = 0; a < m_numAtoms; ++a) {
        int32_t& wanted = m_atomStereoWanted[size_t(a)];
        if (wanted == 0) wanted = m_stereo->AtomStereo(a);
        if (wanted != 0 && SDG_Tracing())
            kvLog.Printf("Atom %2d will have stereo %s\n", int(a), kvExtSterName(wanted));
    }
    for (int16_t b = 0; b < m_numBonds; ++b) {
        int32_t& wanted = m_bondStereoWanted[size_t(b)];
        if (wanted == 0) wanted = m_stereo->BondStereo(b);
        if (wanted != 0 && SDG_Tracing())
            kvLog.Printf("Bond %2d will have stereo %s\n", int(b), kvExtSterName(wanted));
    }
    // The search below measures angles in the starting drawing, which is pointless when
    // coordinates are ignored.
    if (ModeHas(kIgnoreCoordinates)) return;
    const kvSet linearCandidates = m_perc->doubleBonds - m_stereo->stereoBonds;
    for (int16_t b = linearCandidates.FirstMember(); b >= 0; b = linearCandidates.NextMember(b)) {
        const kvSet adjacent = m_ctab->BondNeighbourSet(b) & m_perc->singleBonds;
        for (int16_t s = adjacent.FirstMember(); s >= 0; s = adjacent.NextMember(s)) {
            const int16_t b1 = m_ctab->BondAtom1(b), b2 = m_ctab->BondAtom2(b);
            const int16_t shared = m_ctab->BondAtomSet(s).Contains(b1) ? b1 : b2;
            const int16_t far = shared == b1 ? b2 : b1;
            const int16_t beyond = m_ctab->OtherAtom(s, shared);
            // Directions less than 11 degrees apart mean the chain runs straight on through the
            // shared atom. From (0, 0) over (1, 0) to (2, 0.1) the bend is about 6 degrees, so the
            // atom is marked; a bend of 60 degrees is not.
            if (kvSmallerAngle(Direction(far, shared), Direction(shared, beyond)) < kLinearLimit) {
                m_asLinear_W.Add(shared);
                break;
            }
        }
    }
}

// Checks one double bond during assembly and mirrors a side if it is drawn the wrong way. A
// negative bond stands for the first double bond at the seed atom. Nothing happens until the
// neighbours tested here are placed.
void SDG::Sp2StereoFix(int16_t bond) {
    int16_t first = -1, second = -1;
    if (bond < 0) {
        if (m_aSeedAtom < 0) return;
        const kvSet doubles = m_ctab->AtomBondSet(m_aSeedAtom) & m_perc->doubleBonds;
        bond = doubles.FirstMember();
        if (bond < 0) return;
        first = m_aSeedAtom;
        second = m_ctab->OtherAtom(bond, first);
        if (!m_asAlreadyPlaced_F.ContainsAll(m_ctab->NeighbourAtomSet(second))) return;
    } else {
        first = m_ctab->BondAtom1(bond);
        second = m_ctab->BondAtom2(bond);
        if (!m_asAlreadyPlaced_F.ContainsAll(m_ctab->NeighbourAtomSet(first) |
                                             m_ctab->NeighbourAtomSet(second)))
            return;
    }
    // Nothing is wanted before the wanted stereo was recorded.
    if (size_t(bond) >= m_bondStereoWanted.size()) return;
    const int c = kvStereo_sp2(m_mol, bond, m_rings).Parity();
    const int w = m_bondStereoWanted[size_t(bond)];
    if (c == w || c == 0) return;
    if (IsParity(w)) {
        if (!IsParity(c)) return;
        if (SDG_Tracing()) kvLog.Printf("Sp2StereoFix: Toggling stereo of bond %d\n", int(bond));
        const kvSet only = kvSet::Singleton(bond);
        // Collects what hangs on first without crossing the bond. Reaching second means the bond
        // lies in a ring, where neither side can be mirrored alone.
        const kvSet side1 = m_ctab->GrowAtomSetByBonds(first, kvEmptySet, only, kMaxLayers);
        if (side1.Contains(second)) return;
        const kvSet side2 = m_ctab->GrowAtomSetByBonds(second, kvEmptySet, only, kMaxLayers);
        // Mirroring either side exchanges the two codes, so the one with fewer atoms moves; on a
        // tie it is side1.
        const kvSet& smaller = side2.Count() < side1.Count() ? side2 : side1;
        Reflect(smaller, MirrorLineOfBond(bond), true, true, true, false);
        return;
    }
    // The wanted code is 0 or 3 here, which mirroring cannot produce, so the bond is marked
    // graphically instead.
    if (m_stereo->stereoBonds.Contains(bond) || m_stereo->unspecifiedBonds.Contains(bond))
        m_mol->GetBond(bond)->SetGStereo(kvGStereo_Either);
}

// Goes over the assembled molecule and applies the mirroring of Sp2StereoFix without asking which
// atoms are placed. It has to run before RestoreSp3Stereo, since moving atoms can change what a
// wedge says.
void SDG::RepairDrawnDoubleBonds() {
    bool moved = false;
    for (int16_t bond = 0; bond < m_numBonds && size_t(bond) < m_bondStereoWanted.size(); ++bond) {
        const int wanted = m_bondStereoWanted[size_t(bond)];
        if (!IsParity(wanted) || !m_perc->doubleBonds.Contains(bond)) continue;
        const int drawn = kvStereo_sp2(m_mol, bond, m_rings).Parity();
        if (!IsParity(drawn) || drawn == wanted) continue;
        const int16_t first = m_ctab->BondAtom1(bond), second = m_ctab->BondAtom2(bond);
        const kvSet only = kvSet::Singleton(bond);
        const kvSet side1 = m_ctab->GrowAtomSetByBonds(first, kvEmptySet, only, kMaxLayers);
        if (side1.Contains(second)) continue; // in a ring: no side to mirror
        const kvSet side2 = m_ctab->GrowAtomSetByBonds(second, kvEmptySet, only, kMaxLayers);
        if (SDG_Tracing()) kvLog.Printf("RepairDrawnDoubleBonds: mirroring a side of bond %d\n", int(bond));
        Reflect(side2.Count() < side1.Count() ? side2 : side1, MirrorLineOfBond(bond), true, true, true, false);
        moved = true;
    }
    if (moved) {
        // Cached perception describes the positions before the mirroring; one refresh after the
        // loop covers every bond changed.
        m_mol->DiscardPerception();
        RefreshPerception();
    }
}

void SDG::RestoreSp3Stereo() {
    std::unique_ptr<kvMolecule> before;
    if (SDG_Tracing()) before = m_mol->Clone();
    // kPreserveChainStyle takes precedence over kIgnoreCoordinates when both are set.
    const uint32_t option = ModeHas(kPreserveChainStyle) ? 6 : ModeHas(kIgnoreCoordinates) ? 2 : 10;
    kvPlaceWedges(m_mol, nullptr, option, &m_atomStereoWanted);
    if (before) {
        kvCompareContext context;
        if (m_mol->Compare(*before, context) != 0) {
            kvLog << "ApplySp3Stereochem gave:";
            DumpMolecule();
        }
    }
}

// Returns false solely when the starting molecule was put back. True can also mean that some
// stereo did not come out as wanted and is carried as an external code.
bool SDG::CheckStereo() {
    const bool restore = m_molOrig && !ModeHas(kKeepLostStereo | kIgnoreCoordinates);
    const bool clearExternal = !ModeHas(kKeepExternalStereo);
    // The layout moved atoms and placed wedges but changed no connection, so the table and its ring
    // perception still hold; only the stereo is read anew. A table with dative bonds chose them by
    // the drawn bond styles, which the layout may have changed, so it is built again.
    if (m_ctab->DativeBonds().IsEmpty()) {
        // The stereo result is the symmetry's verdict on the candidates read from the drawing: when
        // the new drawing gives candidates with the same codes (the placed wedges start at other
        // atoms, say), the verdict from before the layout stands.
        // The molecule hands over its caches rather than copies of them.
        std::unique_ptr<kvStereoCandidates, kvStereoCandidatesDeleter> before;
        std::unique_ptr<kvStereoResult, kvStereoResultDeleter> verdict;
        // The old verdict is reusable only if m_stereo is still the molecule's own result and its
        // candidates exist. This has to be asked before the next step takes the caches out of the
        // molecule.
        const bool current = m_mol->HasStereoResult() && m_mol->PerceiveStereo(kvErr_Discard) == m_stereo &&
                             m_mol->GetStereoCandidates(kvErr_Discard) != nullptr;
        m_mol->TakeStereoPerception(before, verdict);
        if (!current) {
            before.reset();
            verdict.reset();
        }
        const kvStereoCandidates* now = m_mol->GetStereoCandidates(kvErr_Throw);
        if (before && verdict && now && now->GiveSameResultAs(*before)) {
            // The molecule has handed this result over, so m_keptStereo must own it; m_stereo is a
            // bare pointer and would dangle once verdict goes out of scope.
            m_keptStereo = std::move(verdict);
            m_stereo = m_keptStereo.get();
        } else {
            m_stereo = m_mol->PerceiveStereo(kvErr_Throw);
        }
    } else {
        m_mol->DiscardPerception();
        RefreshPerception();
    }
    for (int16_t a = 0; a < m_numAtoms; ++a) {
        const int now = m_stereo->AtomStereo(a);
        const int expected = m_atomStereoWanted[size_t(a)];
        kvAtom* atom = m_mol->GetAtom(a);
        if (now != expected) {
            kvLog.Printf("SDG corrupted stereo at atom %2d (old = %s; new = %s)", int(a),
                         kvExtSterName(expected), kvExtSterName(now));
            kvLog.EndLine();
            // Tries to set the centre right by its wedge first. If that works, control runs on to
            // the clearing below; if not, the starting molecule comes back whole or the expected
            // code is stored on the atom.
            if (!kvFlipCentreWedge(m_mol, a)) {
                if (restore) {
                    *m_mol = *m_molOrig;
                    RefreshPerception();
                    return false;
                }
                atom->SetExtSter(expected);
                // Skips the clearing below, which could wipe the code just stored.
                continue;
            }
        }
        if (clearExternal && expected != 0) atom->SetExtSter(0);
    }
    for (int16_t b = 0; b < m_numBonds; ++b) {
        const int now = m_stereo->BondStereo(b);
        const int expected = m_bondStereoWanted[size_t(b)];
        kvBond* bond = m_mol->GetBond(b);
        if (now != expected) {
            kvLog.Printf("SDG corrupted stereo at bond %2d (old = %s; new = %s)\n", int(b),
                         kvExtSterName(expected), kvExtSterName(now));
            // A bond the caller left open that came out otherwise than the layout preferred (a
            // large ring drawn cis) is drawn as it stands: marking it with the preference would
            // give it a configuration that nobody asked for and that the drawing contradicts.
            if (m_bsChosenStereo_W.Contains(b)) continue;
            // There is no wedge to flip for a bond, so a mismatch leads straight to the restore or
            // to an external code.
            if (restore) {
                *m_mol = *m_molOrig;
                RefreshPerception();
                return false;
            }
            bond->SetExtSter(expected);
            continue;
        }
        if (clearExternal && expected != 0) bond->SetExtSter(0);
    }
    return true;
}
