/*
 * Prepares one layout run and hands its working memory on to the thread's next run. Construction
 * copies the molecule if it may have to be put back, takes the perception, settles which atoms and
 * bonds to place, and repairs the mode. SelectFragments then widens that choice to whole fragments
 * and fills the per-atom lists, ring sets, bond directions and neighbour orders from the starting
 * coordinates. It has to run before atoms are moved, because the recorded ring senses describe the
 * drawing as it was given.
 */
#include "layout/SDG.h"

#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvTimer.h"
#include "layout/ChainOrganizer.h"
#include "layout/SDGModes.h"
#include "layout/SDGTrace.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/kvStereo.h"

#include <cmath>

namespace {

// The budget of a run that brings no timer of its own.
constexpr int kOwnBudgetMs = 5000;

// The per-atom arrays of the thread's last layout, kept for the next one. Those of a molecule
// larger than this many atoms are not kept.
constexpr int kKeptArraysMaxAtoms = 1024;

// Only the memory is of use between runs; the values left inside are stale. While one SDG holds
// the arrays, a second on the same thread finds empty vectors here and allocates its own.
struct SDGKeptArrays {
    std::vector<int16_t> atomList, atomRankOrder, reflexNbr, placeQueue;
    std::vector<int32_t> atomStereoWanted, bondStereoWanted, atomRank;
    std::vector<int64_t> rankScore, rankNext;
    std::vector<std::vector<int16_t>> nbrOrder;
    std::vector<double> bondDir;
    std::vector<kvAngleArc> cfs, cfsV;
    std::vector<uint8_t> cfsDefined, cfsVDefined;
    std::vector<kvPoint2> vTmpl;
};
thread_local SDGKeptArrays t_sdgKeptArrays;

// A vector that already has memory is left alone, so a repeated call cannot swap a run's working
// array away.
template <class T> void TakeEmpty(std::vector<T>& mine, std::vector<T>& kept) {
    if (mine.capacity() != 0) return;
    mine.swap(kept);
    mine.clear();
}

// A copy of a caller's set without members beyond size, so that no index
// outside the molecule reaches the connection table.
kvSet Clipped(const kvSet& set, int size) {
    kvSet copy(set);
    copy.Resize(size);
    return copy;
}

} // namespace

SDG::SDG(kvMolecule* molecule, uint32_t mode, const kvSet* atoms, const kvSet* bonds, double stdBndLen,
         kvCallbackTimer* timer)
    : m_mol(molecule),
      // The mode's repair below only adds these bits, so the copy is known to be needed here.
      m_molOrig((mode & (kKeepLostStereo | kIgnoreCoordinates)) ? nullptr : std::make_unique<kvMolecule>(*molecule)),
      m_spiros(this), m_globs(this) {
    m_numAtoms = molecule->GetNA();
    m_numBonds = molecule->GetNB();
    TakeKeptArrays(false);
    // Must come before PickSetsToPlace, which asks m_ctab for the bonds of atoms and the atoms of
    // bonds.
    RefreshPerception();
    m_stdBndLen = std::fabs(stdBndLen);
    if (timer) {
        m_timer = timer;
    } else {
        // Processor time, so that a busy machine does not change the layout.
        m_ownTimer = std::make_unique<kvCallbackTimer>(kOwnBudgetMs, kvTimer_ThrowTimeout, 0, 1);
        m_timer = m_ownTimer.get();
        m_ownsTimer = true;
    }
    PickSetsToPlace(atoms, bonds);
    // Placing every atom and bond asks the same of the drawing twice: it is measured once.
    const bool drawn = HasCoordinates(nullptr, nullptr);
    // Both sets are clipped to the molecule, so equal counts mean that they are complete.
    const bool placingAll = m_atomsToPlace_W.Count() == m_numAtoms && m_bondsToPlace_W.Count() == m_numBonds;
    // Measured before the collapse below moves atoms, and for the part to place only, whereas the
    // mode repair is told about the whole molecule.
    m_lacksCoords_W = (mode & kCollapseToPoint) ||
                      !(placingAll ? drawn : HasCoordinates(&m_atomsToPlace_W, &m_bondsToPlace_W));
    m_mode = SDG_RepairMode(mode, drawn);
    // Atoms outside the set keep their positions.
    if (m_mode & kCollapseToPoint) {
        for (int16_t a = m_atomsToPlace_W.FirstMember(); a >= 0; a = m_atomsToPlace_W.NextMember(a))
            SetAtomPos(a, {0.0, 0.0});
    }
    m_asLinear_W = kvSet(m_numAtoms);
    if (SDG_Tracing()) {
        TraceSet(m_atomsToPlace_W, "m_atomsToPlace_W (initial; all frags)");
        TraceSet(m_bondsToPlace_W, "m_bondsToPlace_W (initial; all frags)");
        if (m_lacksCoords_W) kvLog << "Lacks coordinates\n";
    }
}

// The order matters: AllocDesignArrays clears m_haveDesignArrays, and KeepArrays would then no
// longer hand back the design arrays.
SDG::~SDG() {
    KeepArrays();
    AllocDesignArrays(false);
}

void SDG::TakeKeptArrays(bool designArrays) {
    SDGKeptArrays& kept = t_sdgKeptArrays;
    if (!designArrays) {
        TakeEmpty(m_atomList_W, kept.atomList);
        TakeEmpty(m_atomRankOrder, kept.atomRankOrder);
        TakeEmpty(m_atomStereoWanted, kept.atomStereoWanted);
        TakeEmpty(m_bondStereoWanted, kept.bondStereoWanted);
        TakeEmpty(m_atomRank, kept.atomRank);
        TakeEmpty(m_rankScore, kept.rankScore);
        TakeEmpty(m_rankNext, kept.rankNext);
        return;
    }
    // Each neighbour order keeps its memory: the outer array is taken whole and the caller assigns
    // every entry before any is read.
    if (m_nbrOrder.capacity() == 0) m_nbrOrder.swap(kept.nbrOrder);
    TakeEmpty(m_bondDir, kept.bondDir);
    TakeEmpty(m_reflexNbr, kept.reflexNbr);
    TakeEmpty(VTmpl, kept.vTmpl);
    TakeEmpty(m_placeQueue, kept.placeQueue);
    TakeEmpty(CFS_defined, kept.cfsDefined);
    TakeEmpty(CFS_V_defined, kept.cfsVDefined);
    TakeEmpty(CFS, kept.cfs);
    TakeEmpty(CFS_V, kept.cfsV);
}

void SDG::KeepArrays() {
    // A run of 1024 atoms hands its arrays back; one of 1025 frees them with itself, including any
    // memory it took from the store, so the next run starts with new allocations.
    if (m_numAtoms > kKeptArraysMaxAtoms) return;
    SDGKeptArrays& kept = t_sdgKeptArrays;
    m_atomList_W.swap(kept.atomList);
    m_atomRankOrder.swap(kept.atomRankOrder);
    m_atomStereoWanted.swap(kept.atomStereoWanted);
    m_bondStereoWanted.swap(kept.bondStereoWanted);
    m_atomRank.swap(kept.atomRank);
    m_rankScore.swap(kept.rankScore);
    m_rankNext.swap(kept.rankNext);
    // Without design arrays of its own, a run would swap empty vectors into the store and lose the
    // memory kept there.
    if (!m_haveDesignArrays) return;
    m_nbrOrder.swap(kept.nbrOrder);
    m_bondDir.swap(kept.bondDir);
    m_reflexNbr.swap(kept.reflexNbr);
    VTmpl.swap(kept.vTmpl);
    m_placeQueue.swap(kept.placeQueue);
    CFS_defined.swap(kept.cfsDefined);
    CFS_V_defined.swap(kept.cfsVDefined);
    CFS.swap(kept.cfs);
    CFS_V.swap(kept.cfsV);
}

// The pointers are renewed together, since m_rings comes out of m_perc. The atom and bond counts
// are not read again and no array is resized, so the molecule must still have the size it had at
// construction.
void SDG::RefreshPerception() {
    m_ctab = m_mol->GetCTab(kvErr_Throw);
    m_perc = m_mol->PerceiveOrThrow();
    m_rings = &m_perc->GetRingInfo();
    m_stereo = m_mol->PerceiveStereo(kvErr_Throw);
    m_numRings = uint32_t(m_rings->AllRings().Count());
}

void SDG::PickSetsToPlace(const kvSet* atoms, const kvSet* bonds) {
    const bool haveAtoms = atoms != nullptr;
    // An empty bond set beside an atom set counts as not given, and the bonds are derived from the
    // atoms. An empty bond set on its own does count as given and selects no bonds, rather than
    // the whole molecule.
    const bool haveBonds = bonds != nullptr && !(haveAtoms && bonds->IsEmpty());
    if (haveAtoms && !haveBonds) {
        m_atomsToPlace_W = Clipped(*atoms, m_numAtoms);
        m_bondsToPlace_W = m_ctab->BondsOfAtomSet(m_atomsToPlace_W);
    } else if (!haveAtoms && haveBonds) {
        m_bondsToPlace_W = Clipped(*bonds, m_numBonds);
        m_atomsToPlace_W = m_ctab->AtomsOfBonds(m_bondsToPlace_W);
    } else if (haveAtoms) {
        m_atomsToPlace_W = Clipped(*atoms, m_numAtoms);
        m_bondsToPlace_W = Clipped(*bonds, m_numBonds);
    } else {
        m_atomsToPlace_W.Fill(m_numAtoms);
        m_bondsToPlace_W.Fill(m_numBonds);
    }
    m_asFrozenOrig_W = kvSet(m_numAtoms);
    // Atoms are frozen only when the caller named atoms: of six atoms with {0, 1, 2} to place, {3,
    // 4, 5} are frozen. With bonds alone the set stays empty, even if some atoms are not placed.
    if (haveAtoms) {
        m_asFrozenOrig_W.Fill(m_numAtoms);
        m_asFrozenOrig_W.Subtract(m_atomsToPlace_W);
    }
    m_atomsToPlace_W.Resize(m_numAtoms);
    m_bondsToPlace_W.Resize(m_numBonds);
}

bool SDG::HasCoordinates(const kvSet* atoms, const kvSet* bonds) const {
    kvSet atomSet(m_numAtoms);
    if (atoms)
        atomSet = Clipped(*atoms, m_numAtoms);
    else
        atomSet.Fill(m_numAtoms);
    kvSet bondSet(m_numBonds);
    if (bonds)
        bondSet = Clipped(*bonds, m_numBonds);
    else if (!atoms)
        bondSet.Fill(m_numBonds);
    else
        bondSet = m_ctab->BondsOfAtomSet(atomSet);
    double value = 0.0;
    // Without bonds there is no length to measure, so the spacing of the atoms decides; with no
    // atoms either, the answer is false.
    if (bondSet.IsEmpty()) {
        if (atomSet.IsEmpty()) return false;
        value = m_mol->MeanNearestDistance(&atomSet);
    } else {
        value = m_mol->MeanBondLength(&bondSet);
    }
    // The test is on a mean, so a few collapsed bonds do not fail it: lengths 0, 0 and 1.5 give
    // 0.5, which passes.
    return value > 0.01;
}

// Allocating again resets every array to its starting values; releasing twice does nothing the
// second time.
void SDG::AllocDesignArrays(bool allocate) {
    if (!allocate) {
        if (!m_haveDesignArrays) return;
        m_nbrOrder.clear();
        m_bondDir.clear();
        m_reflexNbr.clear();
        VTmpl.clear();
        m_placeQueue.clear();
        CFS_defined.clear();
        CFS_V_defined.clear();
        CFS.clear();
        CFS_V.clear();
        m_chains.reset();
        m_haveDesignArrays = false;
        return;
    }
    TakeKeptArrays(true);
    const size_t na = size_t(m_numAtoms);
    // Entries taken from the store are overwritten with empty lists, which normally leaves them
    // their capacity.
    m_nbrOrder.assign(na, {});
    m_bondDir.assign(size_t(m_numBonds), 0.0);
    m_reflexNbr.assign(na, -1);
    VTmpl.assign(na, kvPoint2());
    m_placeQueue.assign(na, -1);
    m_placeCount = 0;
    CFS_defined.assign(na, 0);
    CFS_V_defined.assign(na, 0);
    CFS.assign(na, kvAngleArc());
    CFS_V.assign(na, kvAngleArc());
    m_chains = std::make_unique<ChainOrganizer>(this);
    m_globs.Reset();
    m_haveDesignArrays = true;
}

void SDG::SelectFragments() {
    // The arrays must exist before the bond directions and neighbour orders below are stored, and
    // the redraw sets must be adjusted before fragments are chosen by them.
    AllocDesignArrays(true);
    AdjustRedrawSets();
    if (SDG_Tracing()) {
        TraceSet(m_atomsToPlace_W, "m_atomsToPlace_W (not final; all frags)");
        TraceSet(m_bondsToPlace_W, "m_bondsToPlace_W (not final; all frags)");
    }
    const int numFrags = m_perc->NumFragments();
    m_frags_W = kvSet(numFrags);
    kvSet fragAtoms(m_numAtoms);
    kvSet fragBonds(m_numBonds);
    for (int f = 0; f < numFrags; ++f) {
        // One atom or bond to place brings in the whole fragment: a fragment of ten atoms with one
        // selected adds all ten to m_atomList_W.
        if (m_perc->FragmentBonds(f).Intersects(m_bondsToPlace_W) ||
            m_perc->Fragment(f).Intersects(m_atomsToPlace_W)) {
            m_frags_W.Add(f);
            fragAtoms |= m_perc->Fragment(f);
            fragBonds |= m_perc->FragmentBonds(f);
        }
    }
    // The design arrays stay allocated here, but the lists below are not rebuilt.
    if (m_frags_W.IsEmpty()) return;

    m_atomList_W.clear();
    m_atomList_W.reserve(size_t(fragAtoms.Count()));
    for (int16_t a = fragAtoms.FirstMember(); a >= 0; a = fragAtoms.NextMember(a))
        m_atomList_W.push_back(a);
    m_ringsOfAtom_W.Resize(m_numAtoms, int(m_numRings));
    // Cleared first because the loop below only adds.
    for (int16_t a : m_atomList_W)
        m_ringsOfAtom_W.At(a).Clear();
    const kvSet& fund = m_rings->FundRings();
    for (int16_t r = fund.FirstMember(); r >= 0; r = fund.NextMember(r)) {
        const kvSet members = m_rings->RingAtomsOf(r) & fragAtoms;
        for (int16_t a = members.FirstMember(); a >= 0; a = members.NextMember(a))
            m_ringsOfAtom_W.At(a).Add(r);
    }
    if (!ModeHas(kIgnoreCoordinates)) RecordRingOrientation();
    // Stored ahead of the sorting, which is asked to use the stored directions.
    for (int16_t b = fragBonds.FirstMember(); b >= 0; b = fragBonds.NextMember(b))
        StoreBondDir(b);
    for (auto it = m_atomList_W.rbegin(); it != m_atomList_W.rend(); ++it) {
        m_nbrOrder[size_t(*it)].assign(size_t(m_ctab->NumNeighbours(*it)), -1);
        SortNeighbours(*it, true);
    }
    m_bsStereo_W = kvSet(m_numBonds);
    if (!ModeHas(kIgnoreCoordinates)) m_bsStereo_W = m_stereo->TransRingDoubleBonds();
    FindReflexNeighbours();
}

// Takes the angle of p less that of q, brought into one turn. With p at 10 and q at 350 degrees,
// -340 becomes 20 and the answer is true; swapped, 340 gives false. Mirroring the ring turns d
// into 2 pi - d and so flips the answer, while rotating it changes nothing. The neighbours are
// picked by index, not by position, so a later call compares the same pair.
bool SDG::RingOrientationHolds(int16_t ring) const {
    const kvSet& atoms = m_rings->RingAtomsOf(ring);
    const int16_t a = atoms.FirstMember();
    int16_t p = -1, q = -1;
    (m_ctab->NeighbourAtomSet(a) & atoms).FirstTwoMembers(p, q);
    // A ring atom with fewer than two ring neighbours has no sense to report.
    if (p < 0 || q < 0) return false;
    double d = Direction(a, p) - Direction(a, q);
    if (d < 0.0) d += kvTwoPi;
    return d < kvPi;
}

// Covers the rings of the whole molecule, not just those of the chosen fragments. A ring missing
// from the set either turned the other way or had no sense to take.
void SDG::RecordRingOrientation() {
    const kvSet& all = m_rings->AllRings();
    m_rsOrient_W = kvSet(int(m_numRings));
    for (int16_t r = all.FirstMember(); r >= 0; r = all.NextMember(r))
        if (RingOrientationHolds(r)) m_rsOrient_W.Add(r);
}

void SDG::TraceSet(const kvSet& set, const char* label) const {
    set.Dump(label, 40);
}
