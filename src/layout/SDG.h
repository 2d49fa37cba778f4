// SDG: the structure layout's working object for one run. It holds the
// molecule with its perception, the repaired mode and the time budget, the
// atoms and bonds to place for the whole molecule (_W) and for the fragment
// being worked on (_F), and the per-atom working arrays that the phases of
// the layout share. The phases live in files of their own; the members are
// open to all of them.
#pragma once

#include "core/kvObject.h"
#include "core/kvPoint.h"
#include "core/kvMolecule.h"
#include "core/kvSet.h"
#include "core/kvTimer.h"
#include "layout/CSpiroList.h"
#include "layout/GlobOrganizer.h"
#include "layout/OverlapRecord.h"
#include "layout/RingDesign.h"
#include "core/kvAngle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

class ChainOrganizer;
class kvCTab;
class kvPerception;
class kvRingInfo;
class kvRingTransit;
class kvStereoResult;
struct LayoutOptions;

// A line to reflect atoms across: an origin and a direction vector.
struct SDGMirrorLine {
    kvPoint2 origin;
    kvPoint2 direction;

    // Absolute x plus absolute y of the direction.
    double Size() const;
};

// The number of breadth-first layers the layout's growth and reachability walks may take.
inline constexpr int kMaxLayers = 100000;

// The detail text of the layout error raised when the layout lost stereo
// and the starting molecule was put back.
inline constexpr const char* kStereoRestoredText =
    "Stereo could not be kept: the starting coordinates were restored";

// Angle snapping: to the nearest multiple of step degrees when within tol
// degrees (true), otherwise out = angle (false). SnapAngle tries 30, then 45.
bool SnapAngleToStep(double angle, int step, int tol, double& out);
bool SnapAngle(double angle, int tol, double& out);
// The centre-out order of n positions (5: 2, 1, 3, 0, 4).
std::vector<int> SDG_CentreOutOrder(int n);
// Whether a stretch of a bond stays: the overlap potential must fall below 90 % and by 7 or more.
bool SDG_KeepsStretch(double before, double after);
// The first row (1..8) of the augmentation table that applies to the mode; 0 when none.
int SDG_AugmentRow(uint32_t mode);


// A bond at its positions for the bond-pair term: its first end, its second, the vector between them
// and its squared length.
struct SDGSegment {
    kvPoint2 p, q, d;
    double length2 = 0.0;

    SDGSegment() = default;
    SDGSegment(const kvPoint2& first, const kvPoint2& second)
        : p(first), q(second), d(second - first), length2(d.SquaredLength()) {}
};

// What two bonds without a shared atom add to the bond-pair term: 75 when they cross inside the
// middle four fifths of both; otherwise, with dm their closest squared distance and u = dm / L2,
// 1 / (1 / 80 + u) when that distance falls inside both bonds' ends (then near is u < 0.16) and
// 1 / (1 / 100 + u) at an end (near: u <= 0.36); nothing beyond the reach (dm > reach2).
struct SDGPairTerm {
    double term = 0.0, u = 0.0;
    bool crossed = false, near = false;
};

// A bond as the bond-pair term of the overlap potential compares it with others: its atoms, its box
// widened by the reach, and its directions from each of its atoms (from the molecule's positions,
// kUnknown until first needed). Made once for a set of bonds that stays put, the segments serve
// several sums against bonds that move.
struct SDGBondSegment {
    static constexpr double kUnknown = 1e300;
    int16_t bond, atom1, atom2;
    double left, right, bottom, top;
    double fromAtom1 = kUnknown, fromAtom2 = kUnknown;
};
using SDGBondSegments = std::vector<SDGBondSegment>;

namespace sdg_detail {
// dm made the squared distance of a point from the line of s where that is less and the foot of the
// perpendicular lies on s (a bond shorter than 1e-7 squared has no line to stand on): w2 is the
// square of the point less s's first end, along that vector's product with s's.
inline void FootCloser(double w2, double along, const SDGSegment& s, double& dm) {
    if (s.length2 < 1e-7 || along < 0.0 || along > s.length2) return;
    dm = std::min(dm, std::max(0.0, w2 - along * along / s.length2));
}
} // namespace sdg_detail

inline SDGPairTerm SDG_BondPairTerm(const SDGSegment& b, const SDGSegment& c, double L2, double reach2) {
    SDGPairTerm r;
    // b's ends less c's.
    const kvPoint2 pp = b.p - c.p, pq = b.p - c.q, qp = b.q - c.p, qq = b.q - c.q;
    // b.p + t b.d = c.p + u c.d with t = (e x c.d) / (b.d x c.d) and u = (e x b.d) / (b.d x c.d),
    // e = c.p - b.p; lines nearly parallel never cross.
    double cz = b.d.x * c.d.y - b.d.y * c.d.x;
    if (std::fabs(cz) >= 1e-7) {
        double tn = pp.y * c.d.x - pp.x * c.d.y;
        double un = pp.y * b.d.x - pp.x * b.d.y;
        if (cz < 0.0) {
            cz = -cz;
            tn = -tn;
            un = -un;
        }
        const double lo = 0.1 * cz, hi = 0.9 * cz;
        if (lo <= tn && tn <= hi && lo <= un && un <= hi) {
            r.term = 75.0;
            r.crossed = r.near = true;
            return r;
        }
    }
    const double pp2 = pp.SquaredLength(), pq2 = pq.SquaredLength();
    const double qp2 = qp.SquaredLength(), qq2 = qq.SquaredLength();
    const double de = std::min(std::min(pp2, pq2), std::min(qp2, qq2));
    double dm = de;
    sdg_detail::FootCloser(pp2, pp.x * c.d.x + pp.y * c.d.y, c, dm);
    sdg_detail::FootCloser(qp2, qp.x * c.d.x + qp.y * c.d.y, c, dm);
    sdg_detail::FootCloser(pp2, -(pp.x * b.d.x + pp.y * b.d.y), b, dm);
    sdg_detail::FootCloser(pq2, -(pq.x * b.d.x + pq.y * b.d.y), b, dm);
    if (dm > reach2) return r;
    const bool inside = 0.8 * de > dm && de > 1e-6 * L2;
    r.u = dm / L2;
    r.term = 1.0 / ((inside ? 1.0 / 80.0 : 1.0 / 100.0) + r.u);
    r.near = r.u <= (inside ? 0.16 : 0.36);
    return r;
}

// What two bonds that share an atom add to the bond-pair term, given their directions from it:
// 1 / 75.25 when they leave it less than 20 degrees apart.
double SDG_AdjacentBondsTerm(double directionB, double directionC);

class SDG : public kvObject {
public:
    // Takes the molecule's perception (faults leave as the core's
    // exceptions), picks the atoms and bonds to place from the sets (none:
    // all) and repairs the mode. timer none: the SDG makes its own budget of
    // 5000 ms that raises kvTimer::Timeout.
    SDG(kvMolecule* molecule, uint32_t mode, const kvSet* atoms, const kvSet* bonds, double stdBndLen,
        kvCallbackTimer* timer);
    ~SDG() override;
    SDG(const SDG&) = delete;
    SDG& operator=(const SDG&) = delete;

    // --- State and fragments ------------------------------------------------
    // Fixes m_frags_W and prepares the whole-molecule arrays.
    void SelectFragments();
    void AllocDesignArrays(bool allocate);
    // The per-atom arrays of the thread's last layout become this one's (taken empty, with their
    // memory), and go back when it ends: a layout of a small molecule would otherwise spend a
    // good part of its allocations on them. The design arrays are taken when they are made.
    void TakeKeptArrays(bool designArrays);
    void KeepArrays();
    // The atoms and bonds (none: all; bonds none with atoms: those between
    // them) have usable coordinates.
    bool HasCoordinates(const kvSet* atoms, const kvSet* bonds) const;
    bool ModeHas(uint32_t mask) const { return (m_mode & mask) != 0; }
    // Takes the perception of the molecule again (after it was discarded).
    void RefreshPerception();
    // The ring's first atom turns from its first to its second ring
    // neighbour by less than pi; m_rsOrient_W holds the rings for which this
    // held in the starting coordinates.
    bool RingOrientationHolds(int16_t ring) const;
    void RecordRingOrientation();

    // --- Redraw sets ----------------------------------------------------------
    // Partly placed rings are made whole (kIgnoreCoordinates) or kept whole.
    void AdjustRedrawSets();

    // --- Stereo keeping -------------------------------------------------------
    void RecordBondSenses(LayoutOptions* options);
    void UpdateBondSenses(LayoutOptions* options);
    void RecordWantedStereo();
    // bond -1: the first double bond at the current seed atom.
    void Sp2StereoFix(int16_t bond);
    // After the fragments are laid out: every double bond still drawn with the wrong
    // configuration gets its smaller side mirrored across it.
    void RepairDrawnDoubleBonds();
    void RestoreSp3Stereo();
    // False when the starting molecule was put back.
    bool CheckStereo();
    // The turn sense of a double bond in the current coordinates; false when
    // it cannot be taken (an end atom with more than three neighbours).
    bool BondSense(int16_t bond, bool& sense) const;

    // --- Overlap potential and crowding ---------------------------------------
    // With withSum false only the list is wanted: the terms that never list a pair (adjacent bonds
    // at a narrow angle) are left out of the returned sum.
    double Potential(const kvSet& a, const kvSet& b, double factor, OverlapList* list, bool withSum = true);
    double PairPotential(const kvSet& a, const kvSet& bondsA, const std::vector<kvPoint2>& posA,
                         const kvSet& b, const kvSet& bondsB, const std::vector<kvPoint2>& posB,
                         double factor, OverlapList* list, bool withSum = true) const;
    double AtomAtomTerm(const kvSet& p, const std::vector<kvPoint2>& posP, const kvSet& q,
                        const std::vector<kvPoint2>& posQ, double factor, OverlapList* list) const;
    double AtomBondTerm(const kvSet& p, const std::vector<kvPoint2>& posP, const kvSet& bonds,
                        const std::vector<kvPoint2>& posB, double factor, OverlapList* list) const;
    double BondBondTerm(const kvSet& x, const std::vector<kvPoint2>& posX, const kvSet& y,
                        const std::vector<kvPoint2>& posY, double factor, OverlapList* list,
                        bool withSum = true) const;
    // The segments of y at posY for BondBondSum, with the reach of the distance factor.
    SDGBondSegments BondSegments(const kvSet& y, const std::vector<kvPoint2>& posY, double factor) const;
    // BondBondTerm of x against the segments made of y (same: x is y, in the same order). The sum
    // stops as soon as it passes cap and answers what it has summed then, which can only grow.
    // first: segments made of x, which keep the directions of x's bonds for later sums.
    double BondBondSum(const kvSet& x, const std::vector<kvPoint2>& posX, SDGBondSegments& second,
                       const std::vector<kvPoint2>& posY, bool same, double factor, OverlapList* list,
                       bool withSum = true, double cap = HUGE_VAL, SDGBondSegments* first = nullptr) const;
    double Crowding(const kvPoint2& point, const kvSet& atoms, double cutoff) const;

    // --- Spiro packets --------------------------------------------------------
    // Records the spiro atoms of a new glob whose rings reach beyond it.
    void CollectSpiros(const kvSet& globAtoms, int globIndex);

    // --- Orderings and geometry -----------------------------------------------
    void SortNeighbours(int16_t atom, bool storedDirections, std::vector<double>* directions = nullptr);
    void FindReflexNeighbours();
    void RankAtoms();

    kvPoint2 AtomPos(int16_t atom) const;
    void SetAtomPos(int16_t atom, const kvPoint2& p);
    double Direction(int16_t from, int16_t to) const;
    double TemplateDirection(int16_t from, int16_t to) const;
    kvPoint2 TemplatePos(int16_t atom) const { return VTmpl[size_t(atom)]; }
    void SetTemplatePos(int16_t atom, const kvPoint2& p) { VTmpl[size_t(atom)] = p; }
    void CopyToTemplates(const kvSet& atoms);
    void TemplatesToAtoms(const kvSet& atoms);
    std::vector<kvPoint2> SavePositions(const kvSet& atoms) const;
    void RestorePositions(const kvSet& atoms, const std::vector<kvPoint2>& saved);
    SDGMirrorLine MirrorLineOfBond(int16_t bond) const;
    SDGMirrorLine MirrorLineOfAtom(int16_t atom, double angle) const;
    // Reflects across the line; the switches say what goes with the position.
    void Reflect(int16_t atom, const SDGMirrorLine& line, bool moveAtom, bool mirrorCfs, bool updateChains,
                 bool reverseNbrOrder);
    void Reflect(const kvSet& atoms, const SDGMirrorLine& line, bool moveAtom, bool mirrorCfs,
                 bool updateChains, bool reverseNbrOrder);
    // m_bondDir of the bond a-b read from a (plus pi from the higher atom).
    double StoredBondDir(int16_t a, int16_t b) const;
    void StoreBondDir(int16_t bond);
    void RotateAtoms(const kvSet& atoms, const kvPoint2& centre, double angle);
    // Smallest and largest x and y of the set's atoms, delocalised pseudo-atoms skipped.
    void BoundingBox(const kvSet& atoms, kvPoint2& min, kvPoint2& max) const;
    void DumpMolecule() const;

    // --- Chains ---------------------------------------------------------------
    void FindChains();

    // --- Globs and rings kept as drawn ------------------------------------------
    // Rings keep their drawn shape: VTmpl from the coordinates, CFS_V from
    // the drawing, met with what the atoms already have.
    void RD_DesignTough(const kvSet& rings);
    void FrozenGlobCfs(const kvSet& atoms, const kvSet& bonds);
    void FrozenSubstituentCfs(const kvSet& atoms, int16_t ring);
    // Turns each connected part of the frozen bonds outside the globs into a glob.
    void MakeFrozenGlobs();

    // --- Ring sectors from a drawing ------------------------------------------
    // Per atom of the ring, in walk order, the free sector read from the
    // drawing (bits kSectorsRepairCrossings, kSectorsForceOutside); S holds
    // the atoms with a sector below pi, T the others, Bd the bonds where the
    // turning sense changes.
    void RD_RingSectorsFromDrawing(uint32_t bits, int32_t ring, int32_t orientation,
                                   std::vector<int16_t>& atoms, std::vector<kvAngleArc>& sectors, kvSet& S,
                                   kvSet& T, kvSet& Bd);
    kvSet CrossingBonds(const kvSet& bonds) const;
    // The gaps between the neighbour directions of the atom (only neighbours
    // in the restriction when given), widest first; answers their count.
    int AngularGaps(int16_t atom, const kvSet* restriction, std::vector<kvAngleArc>& gaps) const;

    // --- Ring design units and strategies ---------------------------------------
    void AnalyseRings();
    void DesignRings();
    void BuildRdu(int16_t seed);
    void PeelRings(int32_t rdu);
    void AssignStrategy(kvSet rings, int32_t rdu, uint32_t strategy);
    int16_t ChooseSeedRing(const kvSet& candidates) const;
    bool IsSimpleRingSet(bool checkBonds, const kvSet& rings, const kvSet& atoms, const kvSet& bonds) const;
    // Whether the ring, peeled off the other open and kept rings, is a bridge of its own atoms
    // that meets them at exactly two atoms.
    bool PeelLeavesABridge(int16_t ring) const;
    void DumpRdu(int32_t rdu, bool designed, bool applySpiros);

    // --- Ring polygons, fused rings and bridges -----------------------------------
    void RD_RegularPolygon(int16_t ring, const kvPoint2& P, const kvPoint2& Q, std::vector<kvPoint2>& points,
                           std::vector<kvAngleArc>* sectors) const;
    void RD_DesignPolygon(int16_t ring);
    void RD_AttachSimpleRing(int16_t ring);
    bool BothSidesOfAttachmentTaken(int16_t ring) const;
    void AttachSimpleRingOrBridge(int16_t ring);
    // arc: the points RD_ArcPolygon gave for the same ends, count and edge, when already fitted.
    void RD_IrregularPolygon(int16_t ring, int16_t X, int16_t Y, kvRingTransit& walk, int16_t outerX,
                             int16_t outerY, int count, double edge, bool asArc = false,
                             const std::vector<kvPoint2>* arc = nullptr);
    void RD_AttachPeeledBridge(int16_t ring);

    // --- Ring dynamics --------------------------------------------------------------
    void RD_DesignDynamic(const kvSet& rings);

    // --- Assembly ---------------------------------------------------------------
    // Grows the fragment breadth-first from its best-ranked seed.
    void AssemblyPhase();
    // The first n members of atoms in rank order; count gets n, or |atoms| when fewer.
    void FirstSeeds(int n, const kvSet& atoms, std::vector<int16_t>& out, int& count) const;
    void PlaceAroundRingSeed();
    void PlaceAroundChainSeed();
    void PlaceAroundSeed();
    void OrderNeighbours(int16_t seed, std::vector<int16_t>& list, double& step);
    double NeighbourIncrement(int16_t atom);
    // The member with the largest m_atomRank (the first on ties); -1 when empty.
    int16_t LowestRankedAtom(const kvSet& atoms) const;
    void PlaceOneAtom(int16_t atom);
    void PlaceGlob(int16_t bond, int16_t seed, int16_t atom);

    // --- Overlap repair -------------------------------------------------------
    // The worst pair between A and B (distance factor 3), frozen pairs and
    // pairs within the exclusion left out; without the atom outputs only
    // whether any close pair exists.
    // Whether FindOverlap({atom}, others) finds a close pair, without building bond sets (the layout
    // asks it for every atom it places).
    bool AtomCrowdsOthers(int16_t atom, const kvSet& others);
    bool FindOverlap(const kvSet& A, const kvSet& B, const kvSet* exclusion, double* potential,
                     int16_t* atom1, int16_t* atom2);
    // The pairs FindOverlap(A, B) without the potential chooses from, worst first.
    OverlapList CloseOverlaps(const kvSet& A, const kvSet& B);
    void SortOverlaps(OverlapList& list) const;
    // The first pair of the sorted list that FindOverlap would name (its records become atom pairs
    // as they are read, which a second reading leaves as they are).
    bool PickOverlap(OverlapList& list, const kvSet* exclusion, int16_t* atom1, int16_t* atom2) const;
    // Repairs overlaps of the atom (or of all pairs, atom -1) within atoms;
    // answers the number of attempts made (at most six).
    int FixOverlap(int16_t atom, const kvSet& atoms, bool fromAssembly);

    // --- Fragment sequence and mode augmentation --------------------------------
    void LayoutFragment(int fragment);
    void DesignFragment(int fragment);
    bool AugmentMode();
    bool IsUnchanged(const kvSet& atoms, const std::vector<kvPoint2>& saved, double tol, bool anchor) const;

    // --- Orientation memory and finishing ---------------------------------------
    // The reference atoms and bonds of a fragment and their centre before
    // its layout, to turn and move it back afterwards.
    class PMM : public kvObject {
    public:
        explicit PMM(SDG* owner);
        void RestoreRotation();
        void Recenter();

        kvPoint2 PMM_Avg;
        kvSet PMM_Ats;
        kvSet PMM_Bds;
        bool chaos = false;
        SDG* owner;
    };
    // Mirrors the fragment back when most of its rings changed their sense.
    void MirrorTest(const PMM& pmm);
    bool OptimizeRotation(const PMM& pmm);
    bool FrgMaxAlign(const kvSet& bonds, const kvSet& atoms, int maxRot, int minGain, double weight);
    bool FrgHorizAlign(const kvSet& atoms);
    void FrgBndAlign(const kvSet& bonds, int unused, const kvSet* fixed);
    void VertCarbonyl(const kvSet& atomsToPlace, const kvSet& bondsToPlace, const kvSet& fragAtoms);
    void MakeSulfonesOppose(const kvSet& atomsToPlace, const kvSet& bondsToPlace, const kvSet& fragAtoms);

    // --- Repositioning -------------------------------------------------------
    void RepositionFragments();
    void Reposition_Analytic();
    void KeepClearOfFixedFragments(double bondLength);
    // Moves each laid-out fragment's lower-left corner to (0, 0).
    void TranslateFragmentsToOrigin();

    // --- Members --------------------------------------------------------------
    bool m_haveDesignArrays = false;
    int32_t m_numAtoms = 0;
    int32_t m_numBonds = 0;
    uint32_t m_numRings = 0;
    kvMolecule* m_mol = nullptr;
    kvCTab* m_ctab = nullptr;
    kvPerception* m_perc = nullptr;
    kvRingInfo* m_rings = nullptr;
    kvStereoResult* m_stereo = nullptr;
    // The stereo result from before the layout, kept by the stereo check when the drawing still
    // reads the same.
    std::unique_ptr<kvStereoResult, kvStereoResultDeleter> m_keptStereo;
    uint32_t m_mode = 0;
    double m_stdBndLen = 0.0;
    double m_bndLen_F = 0.0;
    bool m_lacksCoords_W = false;
    bool m_ignoreCoords_F = false;
    kvCallbackTimer* m_timer = nullptr;
    bool m_ownsTimer = false;
    // Fragments whose turn came after the budget was spent: they were not laid out.
    int m_fragmentsLeftByBudget = 0;
    // The ring step that gave up on a design it cannot make (a bailout), when one did: the run
    // stops there and fails without unwinding through the design.
    const char* m_bailout = nullptr;
    // The starting molecule, which the stereo check puts back when the layout lost a configuration;
    // a mode that keeps lost stereo or ignores the coordinates never puts it back, and keeps none.
    std::unique_ptr<kvMolecule> m_molOrig;
    kvSet m_frags_W;
    kvSet m_atomsToPlace_W;
    kvSet m_bondsToPlace_W;
    kvSet m_asFrozenOrig_W;
    std::vector<int16_t> m_atomList_W;
    kvSetArray m_ringsOfAtom_W;
    kvSet m_rsOrient_W;
    kvSet m_asLinear_W;
    // Double bonds the caller left unconfigured whose wanted code a fresh layout chose itself
    // (trans outside small rings): a preference of the drawing, not a configuration to keep.
    kvSet m_bsChosenStereo_W;
    std::vector<int32_t> m_atomStereoWanted;
    std::vector<int32_t> m_bondStereoWanted;
    std::vector<int16_t> m_atomRankOrder;
    std::vector<int32_t> m_atomRank;
    std::vector<int64_t> m_rankScore, m_rankNext;
    std::vector<std::vector<int16_t>> m_nbrOrder;
    std::vector<double> m_bondDir;
    std::vector<int16_t> m_reflexNbr;
    kvSet m_bsStereo_W;
    kvSet m_bsSenseMatch_W;
    kvSet m_bsSenseMismatch_W;
    double m_bondAngle = 120.0 * kvDegToRad;
    std::unique_ptr<ChainOrganizer> m_chains;
    std::vector<kvAngleArc> CFS;
    std::vector<kvAngleArc> CFS_V;
    std::vector<uint8_t> CFS_defined;
    std::vector<uint8_t> CFS_V_defined;
    std::vector<int16_t> m_placeQueue;
    int32_t m_placeCount = 0;
    std::vector<kvPoint2> VTmpl;
    kvSet m_asFrag_F;
    kvSet m_bsFrag_F;
    kvSet m_atomsToPlace_F;
    kvSet m_bondsToPlace_F;
    kvSet m_asFrozen_F;
    kvSet m_bsFrozen_F;
    kvSet m_asFringe_F;
    kvSet m_asAlreadyPlaced_F;
    kvSet m_bsAlreadyPlaced_F;
    bool m_isRooted_F = false;
    bool m_isFloating_F = false;
    int16_t m_aSeedAtom = -1;
    kvPoint2 m_seedPos;
    bool m_firstPlacementPending = false;
    int32_t m_frag = -1;
    kvSet m_asOverlapCandidates;
    kvSet m_asExamined;
    bool m_stopOverlapRepair = false;
    CSpiroList m_spiros;
    GlobOrganizer m_globs;

    // Ring design (per fragment): the units, and ring, atom and bond sets of
    // the analysis and the design loop.
    std::vector<RDU> m_rdus;
    kvSet m_rsToDesign_F;
    kvSet m_rsAssigned;
    kvSet m_rsAssignedInRdu;
    kvSet m_rsSystem;
    kvSet m_rsSystemOpen;
    kvSet m_rsSystemKept;
    kvSet m_rsTough;
    kvSet m_rsDesigned;
    kvSet m_asSystemPlaced;

private:
    std::unique_ptr<kvCallbackTimer> m_ownTimer;

    void PickSetsToPlace(const kvSet* atoms, const kvSet* bonds);
    void TraceSet(const kvSet& set, const char* label) const;
};
