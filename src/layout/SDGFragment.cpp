// One fragment's layout: the fixed sequence of its phases, the retries with a
// stronger mode when a clean-up must show a change, and the change test.
#include "layout/SDG.h"

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvTimer.h"
#include "layout/ChainOrganizer.h"
#include "layout/SDGModes.h"
#include "layout/SDGTrace.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"

#include <cmath>

namespace {

// remove and add decide whether a row still has something to do; alsoRemove and alsoAdd are
// applied with it but not tested.
struct AugmentRow {
    uint32_t remove;
    uint32_t add;
    uint32_t alsoRemove;
    uint32_t alsoAdd;
};

// The order is the escalation, since the first row with work left wins. A row that adds a ring
// flag also switches kRing_KeepStyles on, so the third row applies on the next call and switches
// it off again: each ring change is tried first with styles kept, then without. Ignoring the
// coordinates comes last.
constexpr AugmentRow kAugmentRows[] = {
    {0, kVertCarbonyl, 0, 0},
    {0, kRing_Dynamic, 0, kRing_KeepStyles},
    {kRing_KeepStyles, 0, 0, 0},
    {0, kSimpleRings, 0, kRing_KeepStyles},
    {0, kComplexRings, 0, kRing_KeepStyles},
    {0, kBigRotationsOK, 0, 0},
    {kPreserveZigZags | kPreserveChainStyle, 0, 0, 0},
    {0, kIgnoreCoordinates, 0, 0},
};

bool TimeUp(const kvCallbackTimer* timer) {
    return timer && timer->IsExpired();
}

} // namespace

// Rows count from 1, so that 0 can mean that no row would change the mode. A row applies if any of
// its remove flags is set or any of its add flags is missing.
int SDG_AugmentRow(uint32_t mode) {
    int row = 0;
    for (const AugmentRow& r : kAugmentRows) {
        ++row;
        if ((mode & r.remove) != 0 || (mode & r.add) != r.add) return row;
    }
    return 0;
}

// First settles flags that cannot matter here, so that no retry is spent on them: without ring
// atoms both ring flags count as set, and without chain atoms there is no chain style to give up.
// These changes stay in m_mode even if the result is false.
bool SDG::AugmentMode() {
    if (!(m_rings->RingAtoms().Intersects(m_asFrag_F))) m_mode |= kSimpleRings | kComplexRings;
    if (!m_chains || m_chains->ChainCoreAtoms().IsEmpty()) m_mode &= ~kPreserveChainStyle;
    const int row = SDG_AugmentRow(m_mode);
    if (row == 0) return false;
    const AugmentRow& r = kAugmentRows[row - 1];
    m_mode = (m_mode & ~(r.remove | r.alsoRemove)) | r.add | r.alsoAdd;
    if (SDG_Tracing())
        kvLog.Printf("AugmentMode: New mode is %d (%s)\n", int(m_mode), SDG_ModeText(m_mode).c_str());
    return true;
}

// saved must be in the set order of atoms. With anchor, the first atom's shift is taken off the
// others, so a drawing moved as a whole by 5 units counts as unchanged, while a turned one does
// not. The tolerance holds for x and y separately.
bool SDG::IsUnchanged(const kvSet& atoms, const std::vector<kvPoint2>& saved, double tol, bool anchor) const {
    size_t k = 0;
    kvPoint2 offset;
    bool first = true;
    for (int16_t a = atoms.FirstMember(); a >= 0 && k < saved.size(); a = atoms.NextMember(a), ++k) {
        const kvPoint2 now = AtomPos(a);
        if (first && anchor) {
            offset = saved[k] - now;
            first = false;
            continue;
        }
        first = false;
        const kvPoint2 d = now - saved[k] + offset;
        if (std::fabs(d.x) > tol || std::fabs(d.y) > tol) return false;
    }
    return true;
}

// m_mode may be strengthened on the way, so the caller's mode is kept and put back on both exits;
// the next fragment must not inherit it.
void SDG::LayoutFragment(int f) {
    const uint32_t mode = m_mode;
    m_frag = f;
    m_asFrag_F = m_perc->Fragment(f);
    m_bsFrag_F = m_perc->FragmentBonds(f);
    std::vector<kvPoint2> saved;
    // Read once, before any retry changes the mode.
    const bool difference = ModeHas(kMakeADifference);
    if (difference) saved = SavePositions(m_asFrag_F);
    // If the ring region is already badly congested, redesigning its rings is allowed from the
    // first pass instead of being reached through AugmentMode.
    if (difference && !ModeHas(kSimpleRings) && !ModeHas(kComplexRings) && m_numAtoms < 500) {
        const kvSet S = m_rings->RingAtoms() & m_asFrag_F & m_atomsToPlace_W;
        if (!S.IsEmpty()) {
            // The typical length of the bonds within the ring region.
            const kvSet bonds = m_ctab->BondsOfAtomSet(S);
            m_bndLen_F = m_mol->MeanBondLength(&bonds);
            // The mean can be zero when atoms coincide or the region has no bonds; the standard
            // length or 1.0 then stands in.
            if (m_bndLen_F < 0.001) m_bndLen_F = m_stdBndLen > 0.001 ? m_stdBndLen : 1.0;
            const double density = Potential(S, S, 3.0, nullptr) / double(S.Count());
            if (density > 10.0) {
                m_mode |= kSimpleRings | kComplexRings;
                if (SDG_Tracing())
                    kvLog.Printf(
                        "Augmenting mode to redesign (simple + complex) rings due to high congestion at "
                        "outset (congest density = %6.3lf)\n",
                        density);
            }
        }
    }
    // Measured before the layout moves anything, so each retry is judged by the same tolerance: a
    // mean length of 1.5 gives 0.045.
    const double reference = m_mol->MeanBondLength(&m_bsFrag_F);
    if (TimeUp(m_timer)) {
        ++m_fragmentsLeftByBudget;
        m_mode = mode;
        return;
    }
    // Ends on bail-out, on expired time, on a visible change, or when AugmentMode has nothing
    // left; without kMakeADifference one pass is enough.
    for (;;) {
        DesignFragment(f);
        if (m_bailout || TimeUp(m_timer)) break;
        if (!difference) break;
        if (!IsUnchanged(m_asFrag_F, saved, 0.03 * reference, true)) break;
        const uint32_t before = m_mode;
        if (!AugmentMode()) {
            if (SDG_Tracing()) kvLog << "\n(No stronger mode available to AugmentMode)\n";
            break;
        }
        if (SDG_Tracing())
            kvLog.Printf("------------------------------\n%s\n%s\n------------------------------\n",
                         SDG_ModeText(before).c_str(), SDG_ModeText(m_mode).c_str());
        // Each retry starts from the incoming drawing, not from the result of the weaker mode.
        RestorePositions(m_asFrag_F, saved);
    }
    m_mode = mode;
}

// Can run several times for one fragment, so the placed sets, globs, spiros and arc flags are
// cleared first. It works on the fragment that LayoutFragment stored in the members, not on f.
void SDG::DesignFragment(int f) {
    if (SDG_Tracing()) kvLog.Printf("\nWorking on fragment #%d\n", m_frag);
    (void)f;
    m_asAlreadyPlaced_F = kvSet(m_numAtoms);
    m_bsAlreadyPlaced_F = kvSet(m_numBonds);
    m_globs.Reset();
    m_spiros.Reset();
    m_bondsToPlace_F = m_bondsToPlace_W & m_bsFrag_F;
    m_ignoreCoords_F = ModeHas(kIgnoreCoordinates) || m_lacksCoords_W;
    for (int16_t a = m_asFrag_F.FirstMember(); a >= 0; a = m_asFrag_F.NextMember(a)) {
        CFS_defined[size_t(a)] = 0;
        CFS_V_defined[size_t(a)] = 0;
    }
    AnalyseRings();
    m_atomsToPlace_F = m_ctab->AtomsOfBonds(m_bondsToPlace_F);
    if (m_atomsToPlace_F.IsEmpty()) return;
    // Atoms touching no bond to place are frozen; fringe atoms touch both kinds of bond. If only
    // 3-4 is to be placed in 1-2-3-4, atoms 1 and 2 are frozen and 3 is fringe.
    m_asFrozen_F = m_asFrag_F - m_atomsToPlace_F;
    m_bsFrozen_F = m_bsFrag_F - m_bondsToPlace_F;
    m_asFringe_F = m_ctab->AtomsOfBonds(m_bsFrozen_F) & m_atomsToPlace_F;
    // The length comes from the standard, else from the frozen bonds so that new parts match them,
    // else from the bonds to place, and 10.0 as a last resort.
    m_bndLen_F = m_stdBndLen;
    if (m_bndLen_F < 0.001) {
        m_bndLen_F = m_mol->MeanBondLength(m_bsFrozen_F.IsEmpty() ? &m_bondsToPlace_F : &m_bsFrozen_F);
        if (m_bndLen_F < 0.001) {
            m_bndLen_F = 10.0;
            if (SDG_Tracing()) kvLog << "Warning: No bond length supplied.\n";
        }
    }
    m_isRooted_F =
        !m_asFrozen_F.IsEmpty() || m_asFrozenOrig_W.Intersects(m_asFrag_F) || !m_bsFrozen_F.IsEmpty();
    m_isFloating_F = !m_isRooted_F && m_ignoreCoords_F;
    if (SDG_Tracing()) {
        m_atomsToPlace_F.Dump("m_atomsToPlace_F (final)", 40);
        m_bondsToPlace_F.Dump("m_bondsToPlace_F (final)", 40);
        m_asFrozen_F.Dump("m_asFrozen_F (final for this frag)", 40);
        m_bsFrozen_F.Dump("m_bsFrozen_F (final for this frag)", 40);
        m_asFringe_F.Dump("m_asFringe_F (final for this frag)", 40);
        if (m_isRooted_F && m_asFrozen_F.IsEmpty()) m_asFrozenOrig_W.Dump("m_asFrozenOrig_W", 40);
        kvLog.Printf("m_bndLen_F = %6.2lf;  m_isRooted_F = %c;  m_isFloating_F = %c\n", m_bndLen_F,
                     m_isRooted_F ? 'T' : 'F', m_isFloating_F ? 'T' : 'F');
    }
    RankAtoms();
    // Must be created before DesignRings and AssemblyPhase move atoms, because the mirror,
    // rotation and centring steps at the end work with it.
    PMM pmm(this);
    DesignRings();
    if (m_bailout) return;
    FindChains();
    if (SDG_Tracing() && m_chains) m_chains->Dump();
    // Chains and globs must both exist before AssemblyPhase, which looks them up for each
    // neighbour it places.
    MakeFrozenGlobs();
    if (SDG_Tracing()) {
        m_globs.Dump();
        if (!m_rings->SpiroAtoms().IsEmpty()) m_spiros.Dump();
    }
    AssemblyPhase();
    // The final repair over the whole fragment is skipped once 90 percent of a set time limit is
    // used; with no timer or a limit of 0 it runs.
    if (!(m_timer && m_timer->Limit() != 0 && m_timer->FractionUsed() >= 0.9))
        FixOverlap(-1, m_asFrag_F, false);
    if (!m_ignoreCoords_F) MirrorTest(pmm);
    pmm.RestoreRotation();
    OptimizeRotation(pmm);
    VertCarbonyl(m_atomsToPlace_F, m_bondsToPlace_F, m_asFrag_F);
    MakeSulfonesOppose(m_atomsToPlace_F, m_bondsToPlace_F, m_asFrag_F);
    // Atoms outside the bonds to place keep their place: they are fixed.
    FrgBndAlign(m_bondsToPlace_F, 2, &m_asFrozen_F);
    pmm.Recenter();
    // The new layout is flat, so old depths are cleared for the whole fragment, frozen atoms
    // included.
    if (m_mol->HasZCoords()) {
        for (int16_t a = m_asFrag_F.FirstMember(); a >= 0; a = m_asFrag_F.NextMember(a)) {
            m_mol->GetAtom(a)->SetZ(0.0);
        }
    }
}
