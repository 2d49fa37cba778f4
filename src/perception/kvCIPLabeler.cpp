// The CIP descriptor run: candidates, pseudo-centres for axes and Fischer
// crosses, the rule stages in order, and the descriptors read off the trees.
#include "perception/kvCIPLabeler.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvSet.h"
#include "core/kvTimer.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/kvStereo.h"

#include <atomic>
#include <cmath>

namespace {

// Both counters are process-wide and are raised by every labeler. They order no other data, so
// relaxed atomic access is enough.
std::atomic<uint64_t> s_runs{0};
std::atomic<uint64_t> s_nodes{0};

// The hook sits in a function-local static, which is built on first use, so it can be set or read
// from the initialisation of any other static object.
std::function<void()>& TimerStartHook() {
    static std::function<void()> hook;
    return hook;
}

// The test for a negative index has to come before the cast: size_t(-1) would be a huge number. An
// empty table answers false for every index, which is how the queries below work before or without
// a run.
template <typename T>
bool InTable(const std::vector<T>& table, int i) {
    return i >= 0 && size_t(i) < table.size();
}

// Of the parity values, 1 and 2 are the two configurations. Anything else, 0 included, counts as
// unspecified.
bool Defined(int parity) {
    return parity == 1 || parity == 2;
}

// Selection sort of four places into atom-index order; -1 places stay put.
// Answers whether an odd number of exchanges was made.
bool SortPlaces(int16_t places[4]) {
    // The answer is the parity of the permutation. {5, 2, 9, 7} takes two exchanges (5 with 2, 9
    // with 7) and gives false, while {5, 2, 7, 9} takes one and gives true. Callers use it to turn
    // a parity stated in atom-index order into one for the order they hold.
    bool odd = false;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (places[j] != -1 && places[j] < places[i]) {
                std::swap(places[i], places[j]);
                odd = !odd;
            }
    return odd;
}

} // namespace

uint64_t kvCIPLabeler::RunsSoFar() {
    return s_runs.load(std::memory_order_relaxed);
}

uint64_t kvCIPLabeler::NodesSoFar() {
    return s_nodes.load(std::memory_order_relaxed);
}

// The returned id is unique within this labeler and serves as half of a key in m_cache. The
// process-wide counter is statistics and has no part in the id.
uint32_t kvCIPLabeler::NextNodeId() {
    s_nodes.fetch_add(1, std::memory_order_relaxed);
    return m_nextId++;
}

void kvCIPLabeler::SetTimerStartHook(std::function<void()> hook) {
    TimerStartHook() = std::move(hook);
}

// Construction does the whole run. Whatever is thrown, a timeout from Check included, ends here
// and sets m_timedOut. The codes found up to then stay, and entries still at 0 remain 0, because
// the settling at the end of Run was skipped.
kvCIPLabeler::kvCIPLabeler(kvMolecule* molecule, bool reportUnspecified, bool pendingIsOpen)
    : m_molecule(molecule), m_reportUnspecified(reportUnspecified), m_pendingIsOpen(pendingIsOpen) {
    try {
        Run();
    } catch (...) {
        m_timedOut = true;
    }
}

kvCIPLabeler::~kvCIPLabeler() = default;

// Decides whether growing trees can pay off, with the cheap tests first. It reads m_ctab, so Run
// calls it after the null checks on perception and connection table.
bool kvCIPLabeler::AnythingToDo() {
    if (m_reportUnspecified) return true;
    for (int16_t b = 0; b < m_molecule->GetNB(); ++b) {
        const kvBond* bond = m_molecule->GetBond(b);
        if (bond->GetOrder() == 2 || (bond->GetOrder() == 1 && bond->GetGStereo() != 0)) return true;
    }
    // Configurations given as parities alone (from a line notation, a name or
    // a file without a drawing) have neither wedges nor a projection.
    for (int16_t a = 0; a < m_molecule->GetNA(); ++a)
        if (Defined(m_molecule->GetAtom(a)->GetExtSter())) return true;
    int16_t places[4];
    for (int16_t a = 0; a < m_molecule->GetNA(); ++a) {
        if (m_ctab->NumNeighbours(a) != 4) continue;
        // IsFischerCentre fills places as it goes and may give up halfway, and it refuses an arm
        // that is already taken. Without this reset the entries of one atom would make the next
        // one fail.
        std::fill(places, places + 4, int16_t(-1));
        if (IsFischerCentre(a, places)) return true;
    }
    return false;
}

void kvCIPLabeler::Run() {
    s_runs.fetch_add(1, std::memory_order_relaxed);
    m_perception = m_molecule ? m_molecule->Perceive(kvErr_Discard) : nullptr;
    m_ctab = m_perception ? m_molecule->GetCTab(kvErr_Discard) : nullptr;
    // With nothing to do every atom and bond gets code 1 (none). The tree table is left empty, so
    // DigraphOf then answers null. For a null molecule the code tables stay empty too, and
    // AtomCode and BondCode fall back to 1.
    if (!m_perception || !m_ctab || !AnythingToDo()) {
        if (m_molecule) {
            m_atomCodes.assign(size_t(m_molecule->GetNA()), 1);
            m_bondCodes.assign(size_t(m_molecule->GetNB()), 1);
        }
        return;
    }
    // 0 marks an atom or bond as pending. Prepare sets 1 on those that cannot carry a descriptor,
    // and the stages work on what is still 0.
    m_atomCodes.assign(size_t(m_molecule->GetNA()), 0);
    m_bondCodes.assign(size_t(m_molecule->GetNB()), 0);
    m_digraphs.clear();
    m_digraphs.resize(size_t(m_molecule->GetNA()));
    m_deferred.assign(size_t(m_molecule->GetNA()), 0);
    // Processor time, so that a busy machine does not change the labels.
    m_timer = std::make_unique<kvCallbackTimer>(1000, kvTimer_ThrowTimeout, 0, 1);
    // Called once the timer exists and before any tree is grown, so time spent in the hook falls
    // within the timed run.
    if (TimerStartHook()) TimerStartHook()();
    Prepare(m_reportUnspecified);
    RunStages();
    // Without reporting, a code still at 0 becomes none. With reporting, SettleRemaining keeps 0
    // for places whose tie still hangs on other stereo elements.
    if (!m_reportUnspecified) {
        for (int32_t& c : m_atomCodes)
            if (c == 0) c = 1;
        for (int32_t& c : m_bondCodes)
            if (c == 0) c = 1;
    } else {
        SettleRemaining();
    }
}

// Throws once the time is used up, which unwinds to the constructor. Without a timer it does
// nothing, and GrowDeferred relies on that.
void kvCIPLabeler::Check() {
    if (m_timer) m_timer->Check(false);
}

// Works from cheap to costly: shallow trees under stage 1, deeper trees under stage 1, then stages
// 2 to 5. It returns as soon as no code is 0, and a stage is skipped when the molecule has nothing
// for it to act on. Each stage builds on trees left by the one before, so the order must stay.
void kvCIPLabeler::RunStages() {
    if (!AnyPending()) return;
    Check();
    kvCIP_DepthLimit = 3;
    RunStage(1);
    if (!AnyPending()) return;
    Check();
    kvCIP_DepthLimit = 10;
    // Set before the loop so that a deferred tree grown from here on gets the same NeedsDeeper
    // test in GrowDeferred as the trees tested here.
    m_sentDeeper = true;
    bool deleted = false;
    for (auto& tree : m_digraphs) {
        if (tree && tree->NeedsDeeper()) {
            // A tree is not extended in place. Once dropped, DigraphOf grows it again from its
            // root under the new depth limit of 10.
            tree.reset();
            deleted = true;
        }
    }
    if (deleted) RunStage(1);
    if (!AnyPending()) return;
    Check();
    // One atom with a non-zero mass entry is enough to make stage 2 worth running. Without one the
    // stage is left out.
    bool massAtom = false;
    for (int16_t a = 0; a < m_molecule->GetNA() && !massAtom; ++a)
        massAtom = m_molecule->GetAtom(a)->GetMass() != 0;
    if (massAtom) RunStage(2);
    if (!AnyPending()) return;
    Check();
    // Bonds with code 1 do not count, since they can carry no descriptor. The stage needs at least
    // one double bond that is pending or already labelled.
    int doubleBonds = 0;
    for (int16_t b = 0; b < m_molecule->GetNB() && doubleBonds < 2; ++b)
        if (m_molecule->GetBond(b)->GetOrder() == 2 && m_bondCodes[size_t(b)] != 1) ++doubleBonds;
    if (doubleBonds > 0) RunStage(3);
    if (!AnyPending()) return;
    Check();
    // Candidates whose ties involve no stereo element are set to none first, so stages 4 and 5 run
    // on what is left, and not at all if nothing is.
    if (KeepTiedCandidates()) {
        RunStage(4);
        if (AnyPending()) RunStage(5);
    }
}

// Brings the trees of pending bonds to the stage, reads the bond descriptors, then does the same
// for atoms. A non-zero code is skipped throughout, so a descriptor found at an early stage is
// final. m_stage is set first because DigraphOf grows missing trees at that stage and
// AtomDescriptor chooses its codes by it.
void kvCIPLabeler::RunStage(int stage) {
    m_stage = stage;
    const int16_t nb = m_molecule->GetNB(), na = m_molecule->GetNA();
    // The first pass leaves the trees of a bond that it decides without
    // ranking (each end has one substituent besides the other end) to be
    // grown when something asks for them: in a long polyene or a large ring
    // nothing does.
    const bool firstPass = stage == 1 && !m_sentDeeper;
    // Kept for GrowDeferred, which may run much later, when kvCIP_DepthLimit has moved on to 10.
    if (firstPass) m_deferredDepth = kvCIP_DepthLimit;
    for (int16_t b = 0; b < nb; ++b) {
        if (m_bondCodes[size_t(b)] != 0) continue;
        Check();
        const bool deferrable = firstPass && DecidedWithoutRanking(b);
        for (int16_t end : {BondEnd1(b), BondEnd2(b)}) {
            // An end is put off when it has no tree yet and is not itself a pending centre. A
            // pending atom would have its tree asked for by the atom loop below in any case.
            if (deferrable && InTable(m_digraphs, end) && !m_digraphs[size_t(end)] && m_atomCodes[size_t(end)] != 0) {
                m_deferred[size_t(end)] = 1;
                continue;
            }
            hierarchicalDigraph* tree = DigraphOf(end);
            if (!tree) continue;
            if (stage == 4) tree->AssignAuxiliary(4);
            tree->SetStage(stage);
        }
    }
    for (int16_t b = 0; b < nb; ++b) {
        if (m_bondCodes[size_t(b)] != 0) continue;
        Check();
        // The code is stored at once, so BondCode shows it to the bonds and atoms handled later in
        // the same stage.
        m_bondCodes[size_t(b)] = BondDescriptor(b);
    }
    for (int16_t a = 0; a < na; ++a) {
        if (m_atomCodes[size_t(a)] != 0) continue;
        Check();
        hierarchicalDigraph* tree = DigraphOf(a);
        if (!tree) continue;
        if (stage == 4) {
            tree->AssignAuxiliary(4);
            tree->SetStage(5);
        }
        tree->SetStage(stage);
    }
    for (int16_t a = 0; a < na; ++a) {
        if (m_atomCodes[size_t(a)] != 0) continue;
        Check();
        m_atomCodes[size_t(a)] = DescriptorOfAtom(a);
    }
}

// --- Reading descriptors ---------------------------------------------------------------------

int kvCIPLabeler::AtomDescriptor(hierarchicalDigraph* tree) {
    if (!tree) return 0;
    const int p = AtomParity(tree->m_atom);
    if (tree->AllDistinct()) {
        std::vector<int16_t> atoms = tree->BranchAtoms();
        // Four entries are read without a size check, so this depends on AllDistinct being true
        // just for trees with at least four branches.
        int16_t places[4] = {atoms[0], atoms[1], atoms[2], atoms[3]};
        const bool f = SortPlaces(places);
        // A centre told apart only at stage 5 gets the pseudo codes 4 and 5 in place of 2 and 3.
        // With parity 1 and branches ranked {5, 2, 7, 9}, one exchange makes f true, which gives 3
        // (S) at stages 1 to 4 and 5 (s) at stage 5.
        const int first = m_stage == 5 ? 4 : 2, second = first + 1;
        if (p == 1) return f ? second : first;
        if (p == 2) return f ? first : second;
        // All branches differ but no configuration is given: 6 or 7 states which label parity 2 or
        // parity 1 would not need to be guessed for, by treating the atom as if its parity were 1
        // with the two results exchanged in name only.
        if (m_reportUnspecified) return f ? 7 : 6;
    }
    if (m_stage < 5) return 0;
    return tree->HasUndecidedTie() ? 0 : 1;
}

int kvCIPLabeler::DescriptorOfAtom(int16_t atom) {
    return AtomDescriptor(DigraphOf(atom));
}

// Whether the end's first reference atom ranks below its second (flag
// toggled); false on a tie or a missing branch.
bool kvCIPLabeler::BondEndRanks(int16_t end, int16_t ref1, int16_t ref2, bool& flag) {
    hierarchicalDigraph* tree = DigraphOf(end);
    if (!tree) return false;
    hierarchicalDigraph* first = tree->FindBranch(ref1);
    hierarchicalDigraph* second = tree->FindBranch(ref2);
    if (!first || !second) return false;
    if (first->RanksBelow(second)) {
        flag = !flag;
        return true;
    }
    return second->RanksBelow(first);
}

// Whether BondDescriptor decides the bond without ranking the substituents
// of its ends: neither end has two besides the other end.
bool kvCIPLabeler::DecidedWithoutRanking(int16_t bond) const {
    if (BondCode(bond) == 6) return true;
    if (!BondStereoElement(bond)) return false;
    if (m_ctab->NumNeighbours(BondEnd1(bond)) == 3 || m_ctab->NumNeighbours(BondEnd2(bond)) == 3) return false;
    const int p = BondParity(bond);
    return p == 1 || p == 2 || m_reportUnspecified;
}

// Parity 1 means that slots 0 and 2 lie on the same side. If each is the higher reference at its
// end, the bond is 3 (Z). If the reference at one end ranks lower, flag flips and it is 2 (E). If
// both do, the two flips cancel and it is Z again. A tie at an end with two substituents returns
// 0, so a later stage tries again.
int kvCIPLabeler::BondDescriptor(int16_t bond) {
    if (BondCode(bond) == 6) return 3;
    const kvStereo_sp2* element = BondStereoElement(bond);
    if (!element) return 0;
    bool flag = false;
    const int16_t e1 = BondEnd1(bond), e2 = BondEnd2(bond);
    if (m_ctab->NumNeighbours(e1) == 3 && !BondEndRanks(e1, element->slots[0], element->slots[1], flag)) return 0;
    if (m_ctab->NumNeighbours(e2) == 3 && !BondEndRanks(e2, element->slots[2], element->slots[3], flag)) return 0;
    const int p = BondParity(bond);
    if (p == 1) return flag ? 2 : 3;
    if (p == 2) return flag ? 3 : 2;
    if (m_reportUnspecified) return flag ? 4 : 5;
    return 0;
}

bool kvCIPLabeler::Pending(const hierarchicalDigraph* t) const {
    return t && (t->TieThroughStereoBond() || t->HasStereoTie());
}

// Splits what is still pending before stages 4 and 5. An atom stays if its tree has a stereo tie,
// and a bond stays if the tree of at least one of its atoms has one. The others become none. The
// answer says whether anything stayed.
bool kvCIPLabeler::KeepTiedCandidates() {
    bool any = false;
    for (int16_t a = 0; a < m_molecule->GetNA(); ++a) {
        if (m_atomCodes[size_t(a)] != 0) continue;
        hierarchicalDigraph* t = DigraphOf(a);
        if (t && t->HasStereoTie())
            any = true;
        else
            m_atomCodes[size_t(a)] = 1;
    }
    for (int16_t b = 0; b < m_molecule->GetNB(); ++b) {
        if (m_bondCodes[size_t(b)] != 0) continue;
        hierarchicalDigraph* t1 = DigraphOf(m_ctab->BondAtom1(b));
        hierarchicalDigraph* t2 = DigraphOf(m_ctab->BondAtom2(b));
        if ((t1 && t1->HasStereoTie()) || (t2 && t2->HasStereoTie()))
            any = true;
        else
            m_bondCodes[size_t(b)] = 1;
    }
    return any;
}

// Used when unspecified places are reported. A bond keeps 0 just when both of its atoms are still
// pending by their trees, so one settled atom is enough to make it none.
void kvCIPLabeler::SettleRemaining() {
    for (int16_t a = 0; a < m_molecule->GetNA(); ++a)
        if (m_atomCodes[size_t(a)] == 0 && !Pending(DigraphOf(a))) m_atomCodes[size_t(a)] = 1;
    for (int16_t b = 0; b < m_molecule->GetNB(); ++b) {
        if (m_bondCodes[size_t(b)] != 0) continue;
        if (!Pending(DigraphOf(m_ctab->BondAtom1(b))) || !Pending(DigraphOf(m_ctab->BondAtom2(b))))
            m_bondCodes[size_t(b)] = 1;
    }
}

// --- Preparing the run -----------------------------------------------------------------------

void kvCIPLabeler::Prepare(bool reportUnspecified) {
    const size_t na = size_t(m_molecule->GetNA()), nb = size_t(m_molecule->GetNB());
    m_atomParity.assign(na, 0);
    m_bondParity.assign(nb, 0);
    m_implicitH.assign(na, 0);
    m_substituents.assign(na, {});
    m_substituentBonds.assign(na, {});
    m_bondStereo.clear();
    m_bondStereo.resize(nb);
    m_bondEnd1.assign(nb, 0);
    m_bondEnd2.assign(nb, 0);
    // Atoms go before bonds: PrepareBond reads m_atomParity and may overwrite atom codes, and
    // PrepareBiaryl turns an atom that was ruled out back into a candidate.
    for (int16_t a = 0; a < int16_t(na); ++a)
        PrepareAtom(a, reportUnspecified);
    for (int16_t b = 0; b < int16_t(nb); ++b)
        PrepareBond(b, reportUnspecified);
}

// Stores parity and hydrogen count, rules out atoms that cannot be centres, then reinstates two
// special cases: a carbon drawn as a flat cross and the middle atom of a cumulene. These set the
// code back to 0, because the general tests have usually put it to 1 before.
void kvCIPLabeler::PrepareAtom(int16_t a, bool reportUnspecified) {
    if (m_molecule->IsFragment() && m_ctab->Degree(a) != 4) return;
    kvStereoCandidates* candidates = m_molecule->GetStereoCandidates(kvErr_Throw);
    const kvAtom* atom = m_molecule->GetAtom(a);
    const int p = candidates ? candidates->AtomParity(a) : 0;
    const int h = m_ctab->NumImplicitHydrogens(a);
    const int nn = m_ctab->NumNeighbours(a);
    m_atomParity[size_t(a)] = p;
    m_implicitH[size_t(a)] = h;
    int q = nn + h;
    bool decided = false;
    // A centre of three neighbours whose lone pair is its fourth place: a sulfoxide-like atom
    // (bond-order sum 4) or a trivalent atom of the phosphorus group. Both labelling modes take it:
    // a sulfoxide drawn with its configuration is labelled as well as one left open.
    if (q == 3) {
        const int z = atom->GetType() - atom->GetCharge();
        // The range test keeps the table lookup to real element numbers. Type minus charge picks
        // the element with the same number of electrons: type 16 with charge +1 is looked up as
        // 15.
        const int valenceClass = z >= 1 && z <= 103 ? kvPeriodicTable::Instance().Element(z).ValenceClass() : -1;
        const int type = atom->GetType();
        if ((valenceClass == 0 || valenceClass == 5 || valenceClass == 6) && m_ctab->BondOrderSum(a) == 4)
            q = 4;
        else if (type == 15 || type == 33 || type == 51 || type == 83)
            q = 4;
    }
    // When unspecified centres are reported, an atom without a parity must stay a candidate, so
    // that it can receive code 6 or 7.
    if (reportUnspecified) {
    } else if (!Defined(p)) {
        m_atomCodes[size_t(a)] = 1;
        decided = true;
    }
    // A centre needs four places, and two implicit hydrogens would be alike, so h may be at most
    // 1.
    if (!decided && (q != 4 || h > 1)) m_atomCodes[size_t(a)] = 1;
    int16_t places[4] = {-1, -1, -1, -1};
    if (nn == 4 && !Defined(p) && atom->GetType() == 6) {
        if (IsFischerCentre(a, places)) {
            m_atomCodes[size_t(a)] = 0;
            // The places run left, negative y, right, positive y. An even number of exchanges into
            // index order is parity 2: neighbours 1, 2, 3, 4 on those arms need none and give 2,
            // while swapping any two of them gives 1.
            m_atomParity[size_t(a)] = SortPlaces(places) ? 1 : 2;
        }
        return;
    }
    if (nn != 2 || !IsCumuleneInterior(a)) return;
    int16_t t1 = -1, t2 = -1, c1 = -1, c2 = -1;
    const int16_t n1 = m_ctab->NeighbourAtom(a, 0), n2 = m_ctab->NeighbourAtom(a, 1);
    // The walk succeeds just from the middle of the chain, so one atom of a cumulene becomes the
    // pseudo-centre. On failure the atom keeps the code set above.
    if (!WalkCumulene(n1, a, n2, a, a, t1, t2, c1, c2)) return;
    std::vector<int16_t> subs, bonds;
    const int parity = PseudoCentreParity(a, t1, t2, c1, c2, false, subs, bonds);
    if (!reportUnspecified && !Defined(parity)) return;
    m_atomCodes[size_t(a)] = 0;
    m_atomParity[size_t(a)] = parity;
    m_substituents[size_t(a)] = subs;
    m_substituentBonds[size_t(a)] = bonds;
}

bool kvCIPLabeler::IsCumuleneInterior(int16_t atom) const {
    if (m_ctab->NumNeighbours(atom) != 2) return false;
    for (int j = 0; j < 2; ++j)
        if (m_molecule->GetBond(m_ctab->NeighbourBond(atom, j))->GetOrder() != 2) return false;
    return true;
}

// Moves outward from both sides in lockstep and returns the two chain ends plus the atom before
// each. In a chain of atoms 1 to 5 started at 3, it passes 2 and 4 and returns ends 1 and 5 with
// chain atoms 2 and 4. Started at 2, one side has ended while the other is still inside, so it
// returns false.
bool kvCIPLabeler::WalkCumulene(int16_t cur1, int16_t prev1, int16_t cur2, int16_t prev2, int16_t origin,
                                int16_t& t1, int16_t& t2, int16_t& chain1, int16_t& chain2) const {
    auto step = [this](int16_t& cur, int16_t& prev) {
        const int16_t n0 = m_ctab->NeighbourAtom(cur, 0), n1 = m_ctab->NeighbourAtom(cur, 1);
        const int16_t next = n0 == prev ? n1 : n0;
        prev = cur;
        cur = next;
    };
    // The guard bounds the walk by the number of atoms. Coming back to origin means that the
    // cumulated bonds close a ring, which has no ends.
    for (int guard = 0; guard <= m_molecule->GetNA(); ++guard) {
        if (cur1 == origin || cur2 == origin) return false;
        if (!IsCumuleneInterior(cur1) || !IsCumuleneInterior(cur2)) break;
        step(cur1, prev1);
        step(cur2, prev2);
    }
    if (IsCumuleneInterior(cur1) || IsCumuleneInterior(cur2)) return false;
    // Each end needs a substituent beside the chain and may have at most one implicit hydrogen.
    // Two hydrogens would make its two places alike.
    if (m_ctab->NumNeighbours(cur1) < 2 || m_ctab->NumNeighbours(cur2) < 2) return false;
    if (m_ctab->NumImplicitHydrogens(cur1) > 1 || m_ctab->NumImplicitHydrogens(cur2) > 1) return false;
    t1 = cur1;
    t2 = cur2;
    chain1 = prev1;
    chain2 = prev2;
    return true;
}

// Reduces an axis to a tetrahedral centre: in a copy of the molecule a new carbon x is bonded to
// the substituents of both axis ends, takes over their wedges, and its parity is computed. subs
// and bonds are filled with indexes of the original molecule, which the copy shares because new
// atoms are added after the old ones. 0 means that no parity was found.
int kvCIPLabeler::PseudoCentreParity(int16_t centre, int16_t source1, int16_t source2, int16_t chain1,
                                     int16_t chain2, bool biaryl, std::vector<int16_t>& subs,
                                     std::vector<int16_t>& bonds) const {
    kvMolecule copy(*m_molecule);
    kvPoint2 at = m_molecule->AtomPos(centre);
    if (biaryl) {
        // A biaryl axis has no atom in its middle, so x goes to the midpoint of the two ring
        // atoms: (0, 0) and (2, 0) give (1, 0).
        at = m_molecule->AtomPos(source1) + m_molecule->AtomPos(source2);
        at.ScaleInPlace(0.5);
    }
    const int16_t x = copy.AddAtom(kvAtom::Create(6, at.x, at.y));
    if (x < 0) return 0; // the molecule is full
    const int16_t sources[2] = {source1, source2};
    const int16_t chains[2] = {chain1, chain2};
    for (int s = 0; s < 2; ++s) {
        const int16_t t = sources[s];
        for (int j = 0; j < m_ctab->NumNeighbours(t); ++j) {
            const int16_t n = m_ctab->NeighbourAtom(t, j);
            const int16_t sb = m_ctab->NeighbourBond(t, j);
            if (n == chains[s]) continue;
            const kvBond* source = m_molecule->GetBond(sb);
            // A wedge belongs to the end it starts from. If the bond started at the substituent it
            // still does, otherwise it now starts at x.
            int16_t from = source->GetAtom1() == n ? n : x;
            int code = source->GetOrder() == 1 ? source->GetGStereo() : 0;
            // In a biaryl the wedge may be drawn one bond further out, on a ring neighbour's other
            // single bond. The first such bond lends its code, with the direction reversed: a
            // wedge that starts at n becomes one that starts at x.
            if (biaryl && !(source->GetOrder() == 1 && source->GetGStereo() != 0)) {
                for (int k = 0; k < m_ctab->NumNeighbours(n); ++k) {
                    const kvBond* other = m_molecule->GetBond(m_ctab->NeighbourBond(n, k));
                    if (other == source || other->GetOrder() != 1 || other->GetGStereo() == 0) continue;
                    from = other->GetAtom1() == n ? x : n;
                    code = other->GetGStereo();
                    break;
                }
            }
            // A neighbour shared by both ends of a cumulene is bonded to x just once, although it
            // is listed in subs for each end.
            if (biaryl || s == 0 || copy.FindBond(n, x) < 0) {
                auto bond = kvBond_New(from, from == n ? x : n, 1);
                bond->SetGStereo(code);
                copy.AddBond(std::move(bond));
            }
            if (copy.GetAtom(n)->GetType() == 1) copy.GetAtom(n)->SetType(2);
            subs.push_back(n);
            bonds.push_back(sb);
        }
        // An end with a single substituent gets -1 for its second place, so that each end still
        // supplies two entries: a lone neighbour 7 is listed as 7, -1.
        if (!biaryl && m_ctab->NumNeighbours(t) == 2) {
            subs.push_back(-1);
            bonds.push_back(-1);
        }
    }
    for (int s = 0; s < 2 && !biaryl; ++s) {
        const int16_t t = sources[s];
        if (m_ctab->NumNeighbours(t) != 2 || chains[s] < 0) continue;
        // The missing substituent is drawn opposite the chain so that x has a fourth neighbour
        // with a direction. With the end at (2, 0) and the chain atom at (1, 0) it goes to (3, 0).
        const kvPoint2 mirror = m_molecule->AtomPos(t) + m_molecule->AtomPos(t) - m_molecule->AtomPos(chains[s]);
        const int16_t dummy = copy.AddAtom(kvAtom::Create(2, mirror.x, mirror.y));
        if (dummy < 0) return 0;
        copy.AddBond(kvBond_New(dummy, x, 1));
    }
    // The copy has gained atoms and bonds, so perception has to be computed anew before the parity
    // and the ring information are read.
    copy.DiscardPerception();
    const kvPerception* p = copy.Perceive(kvErr_Discard);
    if (!p) return 0;
    kvStereo_sp3 element(&copy, x, &p->GetRingInfo());
    return element.Parity();
}

// Sorts bonds into delocalised, cumulene, biaryl, plain double bond and none. The order of the
// tests matters: the cumulene and biaryl cases must be taken out before the plain test below gives
// them code 1.
void kvCIPLabeler::PrepareBond(int16_t b, bool reportUnspecified) {
    const int16_t a1 = m_ctab->BondAtom1(b), a2 = m_ctab->BondAtom2(b);
    const int n1 = m_ctab->NumNeighbours(a1), n2 = m_ctab->NumNeighbours(a2);
    const kvBond* bond = m_molecule->GetBond(b);
    kvStereoCandidates* candidates = m_molecule->GetStereoCandidates(kvErr_Throw);
    // The ends start as the bond's own atoms. PrepareCumulene moves them to the ends of the chain,
    // and ranking uses these entries, not the bond's atoms.
    m_bondEnd1[size_t(b)] = a1;
    m_bondEnd2[size_t(b)] = a2;
    m_bondParity[size_t(b)] = candidates ? candidates->BondParity(b) : 0;
    if (bond->GetGStereo() == 3) {
        for (int16_t a : {a1, a2})
            if (!Defined(m_atomParity[size_t(a)])) m_atomCodes[size_t(a)] = 1;
    }
    if (IsDelocalisedBond(b)) {
        m_bondCodes[size_t(b)] = 1;
        return;
    }
    if (bond->GetOrder() == 2 && IsCumuleneInterior(a1) && IsCumuleneInterior(a2)) {
        PrepareCumulene(b, a1, a2, reportUnspecified);
        return;
    }
    if (bond->GetOrder() == 1 && n1 == 3 && n2 == 3 && PrepareBiaryl(b, a1, a2, reportUnspecified)) return;
    if (bond->GetOrder() != 2 || (!reportUnspecified && !Defined(m_bondParity[size_t(b)])) || n1 < 2 || n1 > 3 ||
        n2 < 2 || n2 > 3) {
        m_bondCodes[size_t(b)] = 1;
        return;
    }
    // One end inside a cumulene and the other not means that this is an outer bond of the chain.
    // The descriptor, if there is one, belongs to the chain's middle.
    if ((n1 == 2 && IsCumuleneInterior(a1)) || (n2 == 2 && IsCumuleneInterior(a2))) {
        m_bondCodes[size_t(b)] = 1;
        return;
    }
    if (n1 == 2 && n2 == 2) {
        const kvRingInfo& rings = m_perception->GetRingInfo();
        const kvSet of = rings.RingsOfBond(b, false);
        // In a ring of fewer than seven atoms the ring holds both substituents on the same side.
        // Code 6 records that outcome, so no stage ranks the bond, and BondText shows it as Z.
        for (int16_t r = of.FirstMember(); r >= 0; r = of.NextMember(r))
            if (rings.RingSize(r) < 7) m_bondCodes[size_t(b)] = 6;
    }
    auto element = std::make_unique<kvStereo_sp2>(m_molecule, b, m_bondParity[size_t(b)]);
    // BondDescriptor reads slots 0 and 1 at m_bondEnd1 and slots 2 and 3 at m_bondEnd2. The
    // exchange keeps that pairing when the second atom has the lower index.
    if (a2 < a1) element->SwapSlots(0, 2);
    m_bondStereo[size_t(b)] = std::move(element);
}

// Treats the middle bond of an odd run of double bonds as one long double bond. In a copy, two new
// carbons at the chain ends are joined by a double bond and take the substituents, and the stereo
// element built there is stored for bond b with the chain ends as its ends.
void kvCIPLabeler::PrepareCumulene(int16_t b, int16_t a1, int16_t a2, bool reportUnspecified) {
    int16_t t1 = -1, t2 = -1, chain1 = -1, chain2 = -1;
    const int16_t out1 = m_ctab->NeighbourAtom(a1, 0) == a2 ? m_ctab->NeighbourAtom(a1, 1) : m_ctab->NeighbourAtom(a1, 0);
    const int16_t out2 = m_ctab->NeighbourAtom(a2, 0) == a1 ? m_ctab->NeighbourAtom(a2, 1) : m_ctab->NeighbourAtom(a2, 0);
    // As the walk is in lockstep, bond 2-3 of a chain 1 to 4 succeeds with ends 1 and 4. An end
    // that equals the opposite starting atom means that the chain ran round a ring.
    if (!WalkCumulene(out1, a1, out2, a2, a1, t1, t2, chain1, chain2) || t1 == a2 || t2 == a1) {
        m_bondCodes[size_t(b)] = 1;
        return;
    }
    kvMolecule copy(*m_molecule);
    const kvPoint2 p1 = m_molecule->AtomPos(t1), p2 = m_molecule->AtomPos(t2);
    const int16_t c1 = copy.AddAtom(kvAtom::Create(6, p1.x, p1.y));
    const int16_t c2 = copy.AddAtom(kvAtom::Create(6, p2.x, p2.y));
    if (c1 < 0 || c2 < 0) return; // the molecule is full
    const bool startsAtC1 = a1 < a2;
    const int16_t nb = copy.AddBond(startsAtC1 ? kvBond_New(c1, c2, 2) : kvBond_New(c2, c1, 2));
    // Each terminal's substituents go to the new carbon drawn at its place.
    const int16_t terminals[2] = {t1, t2}, carbons[2] = {c1, c2}, chains[2] = {chain1, chain2};
    for (int s = 0; s < 2; ++s) {
        const int16_t chain = chains[s];
        for (int j = 0; j < m_ctab->NumNeighbours(terminals[s]); ++j) {
            // The chain neighbour is left out because the new double bond stands in its place.
            const int16_t n = m_ctab->NeighbourAtom(terminals[s], j);
            if (n != chain) copy.AddBond(kvBond_New(carbons[s], n, 1));
        }
    }
    copy.DiscardPerception();
    if (!copy.GetCTab(kvErr_Discard)) return;
    auto element = std::make_unique<kvStereo_sp2>(&copy, nb, nullptr);
    const int q = element->Parity();
    if (!reportUnspecified && !Defined(q)) return;
    if (!startsAtC1) element->SwapSlots(0, 2);
    // copy is destroyed on return, so the element must point to the real molecule and let go of
    // the copy's ring information before it is stored.
    element->molecule = m_molecule;
    element->ringInfo = nullptr;
    m_bondCodes[size_t(b)] = 0;
    m_bondParity[size_t(b)] = element->Parity();
    m_bondStereo[size_t(b)] = std::move(element);
    m_bondEnd1[size_t(b)] = t1;
    m_bondEnd2[size_t(b)] = t2;
}

// Handles a single bond between two three-connected atoms with delocalised bonds. False hands the
// bond back to the general test in PrepareBond, and true ends its preparation. The axis is
// recorded as a pseudo-centre on a1, with the substituents of both ring atoms as its four places.
bool kvCIPLabeler::PrepareBiaryl(int16_t b, int16_t a1, int16_t a2, bool reportUnspecified) {
    auto delocalisedStart = [this](int16_t a) {
        // Two of the three bonds are enough to look at, since at least one of them is not the bond
        // between the rings.
        for (int j = 0; j < 2 && j < m_ctab->NumNeighbours(a); ++j)
            if (IsDelocalisedBond(m_ctab->NeighbourBond(a, j))) return true;
        return false;
    };
    if (!delocalisedStart(a1) || !delocalisedStart(a2)) return false;
    const kvRingInfo& rings = m_perception->GetRingInfo();
    const kvSet of = rings.RingsOfBond(b, false);
    // If the connecting bond is itself in a ring, it is taken as an axis when the first ring found
    // has seven atoms, and otherwise no centre is recorded.
    if (!of.IsEmpty() && rings.RingSize(of.FirstMember()) != 7) return true;
    std::vector<int16_t> subs, bonds;
    // The chain arguments are crossed: from a1 the neighbour to leave out is a2, and from a2 it is
    // a1.
    const int q = PseudoCentreParity(a1, a1, a2, a2, a1, true, subs, bonds);
    if (reportUnspecified || Defined(q)) {
        m_atomCodes[size_t(a1)] = 0;
        m_atomParity[size_t(a1)] = q;
        m_substituents[size_t(a1)] = subs;
        m_substituentBonds[size_t(a1)] = bonds;
    }
    return true;
}

// Tests for a cross drawn without wedges and writes the neighbour on each arm to places, which
// must be all -1 on entry. places may be partly filled when the answer is false.
bool kvCIPLabeler::IsFischerCentre(int16_t atom, int16_t places[4]) const {
    const kvPoint2 c = m_molecule->AtomPos(atom);
    for (int j = 0; j < m_ctab->NumNeighbours(atom); ++j) {
        if (m_molecule->GetBond(m_ctab->NeighbourBond(atom, j))->GetGStereo() != 0) return false;
        const int16_t n = m_ctab->NeighbourAtom(atom, j);
        const kvPoint2 p = m_molecule->AtomPos(n);
        const double dx = p.x - c.x, dy = p.y - c.y;
        // The tolerance grows with the bond length and allows about 3 degrees off an axis. For dx
        // = 1, dy = 0.03 it is 0.0515, so the bond counts as horizontal. For dx = 1, dy = 0.1 it
        // is 0.055 and both parts exceed it, so there is no cross. A neighbour at the centre's own
        // position gives 0 and is refused too.
        const double t = 0.05 * (std::fabs(dx) + std::fabs(dy));
        int place = -1;
        if (std::fabs(dx) >= t) {
            if (std::fabs(dy) >= t) return false;
            place = dx > t ? 2 : dx < -t ? 0 : -1;
        } else {
            place = dy > t ? 3 : dy < -t ? 1 : -1;
        }
        // A cross has one neighbour on each arm.
        if (place < 0 || places[place] != -1) return false;
        places[place] = n;
    }
    if (!m_perception) return true;
    const kvRingInfo& rings = m_perception->GetRingInfo();
    const kvSet of = rings.RingsOfAtom(atom, false);
    if (of.IsEmpty()) return true;
    // A ring atom passes if at least one of its rings has more than five atoms: membership in a
    // five-ring and a six-ring passes, in a five-ring alone does not.
    for (int16_t r = of.FirstMember(); r >= 0; r = of.NextMember(r))
        if (rings.RingSize(r) > 5) return true;
    return false;
}

// --- Table queries ---------------------------------------------------------------------------

int kvCIPLabeler::AtomCode(int16_t atom) const {
    return InTable(m_atomCodes, atom) ? m_atomCodes[size_t(atom)] : 1;
}

int kvCIPLabeler::BondCode(int16_t bond) const {
    return InTable(m_bondCodes, bond) ? m_bondCodes[size_t(bond)] : 1;
}

int kvCIPLabeler::AtomParity(int16_t atom) const {
    return InTable(m_atomParity, atom) ? m_atomParity[size_t(atom)] : 0;
}

int kvCIPLabeler::BondParity(int16_t bond) const {
    return InTable(m_bondParity, bond) ? m_bondParity[size_t(bond)] : 0;
}

int kvCIPLabeler::ImplicitHCount(int16_t atom) const {
    return InTable(m_implicitH, atom) ? m_implicitH[size_t(atom)] : 0;
}

// Null stands for an atom without a pseudo-centre list. Entries of -1 in a list mark a place
// without an atom.
const std::vector<int16_t>* kvCIPLabeler::SubstituentList(int16_t atom) const {
    return InTable(m_substituents, atom) && !m_substituents[size_t(atom)].empty() ? &m_substituents[size_t(atom)]
                                                                                 : nullptr;
}

const std::vector<int16_t>* kvCIPLabeler::SubstituentBondList(int16_t atom) const {
    return InTable(m_substituentBonds, atom) && !m_substituentBonds[size_t(atom)].empty()
               ? &m_substituentBonds[size_t(atom)]
               : nullptr;
}

int16_t kvCIPLabeler::BondEnd1(int16_t bond) const {
    return InTable(m_bondEnd1, bond) ? m_bondEnd1[size_t(bond)] : int16_t(-1);
}

int16_t kvCIPLabeler::BondEnd2(int16_t bond) const {
    return InTable(m_bondEnd2, bond) ? m_bondEnd2[size_t(bond)] : int16_t(-1);
}

kvStereo_sp2* kvCIPLabeler::BondStereoElement(int16_t bond) const {
    return InTable(m_bondStereo, bond) ? m_bondStereo[size_t(bond)].get() : nullptr;
}

// A single 0 in either table keeps the stages going, so a place that can never be decided should
// be given code 1 early.
bool kvCIPLabeler::AnyPending() const {
    for (int32_t c : m_atomCodes)
        if (c == 0) return true;
    for (int32_t c : m_bondCodes)
        if (c == 0) return true;
    return false;
}

// The key is the ordered pair of node ids, with a in the upper 32 bits. result and rule are left
// untouched on a miss.
bool kvCIPLabeler::LookupResult(uint32_t a, uint32_t b, int& result, int& rule) const {
    const auto it = m_cache.find(uint64_t(a) << 32 | b);
    if (it == m_cache.end()) return false;
    result = it->second.first;
    rule = it->second.second;
    return true;
}

int kvCIPLabeler::CacheResult(uint32_t a, uint32_t b, int result, int rule) {
    // Results of rules 4 and 5 are not kept. The others are stored in both directions with the
    // sign turned: +1 for nodes 5 and 9 also stores -1 for 9 and 5, so a lookup works either way
    // round.
    if (rule <= 3) {
        m_cache[uint64_t(a) << 32 | b] = {result, rule};
        m_cache[uint64_t(b) << 32 | a] = {-result, rule};
    }
    return result;
}

bool kvCIPLabeler::IsDelocalisedBond(int16_t bond) const {
    return m_perception && bond >= 0 && bond < m_molecule->GetNB() && m_perception->IsDelocalisedBond(bond);
}

// The tree of a deferred atom as the first pass would have grown it (its
// depth and stage, before the clock ran down); dropped when the pass that
// sends trees deeper would have dropped it.
std::unique_ptr<hierarchicalDigraph> kvCIPLabeler::GrowDeferred(int16_t atom) {
    m_deferred[size_t(atom)] = 0;
    const int32_t depth = kvCIP_DepthLimit;
    kvCIP_DepthLimit = m_deferredDepth;
    // Taking the timer away makes Check do nothing while the tree grows, so a query made long
    // after the run cannot time out here. Timer and depth limit are put back afterwards, since the
    // limit is shared by the whole process.
    std::unique_ptr<kvCallbackTimer> timer = std::move(m_timer);
    hierarchicalDigraph::Path path;
    auto tree = std::make_unique<hierarchicalDigraph>(this, m_molecule, atom, path, 1, false, int16_t(-1));
    m_timer = std::move(timer);
    kvCIP_DepthLimit = depth;
    if (m_sentDeeper && tree->NeedsDeeper()) tree.reset();
    return tree;
}

// The one way to reach a tree, growing it on demand. A deferred atom is tried at the first pass's
// depth, and if that tree is dropped, or the atom was not deferred, a new one is grown at the
// current depth and stage. The labeler owns the tree, and the pointer is valid until the entry is
// reset. Null means that the atom is out of range or no trees were set up.
hierarchicalDigraph* kvCIPLabeler::DigraphOf(int16_t atom) {
    if (!InTable(m_digraphs, atom) || !m_ctab) return nullptr;
    auto& tree = m_digraphs[size_t(atom)];
    if (!tree && InTable(m_deferred, atom) && m_deferred[size_t(atom)]) tree = GrowDeferred(atom);
    if (!tree) {
        hierarchicalDigraph::Path path;
        tree = std::make_unique<hierarchicalDigraph>(this, m_molecule, atom, path, m_stage, false, int16_t(-1));
    }
    return tree.get();
}

std::string kvCIPLabeler::AtomText(int16_t atom) const {
    static const char* const texts[] = {"(R)", "(S)", "(r)", "(s)"};
    const int c = AtomCode(atom);
    // Pending, none and the codes 6 and 7 have no text, so a centre without a configuration shows
    // nothing.
    return c >= 2 && c <= 5 ? texts[c - 2] : "";
}

std::string kvCIPLabeler::BondText(int16_t bond) const {
    const int c = BondCode(bond);
    return c == 2 ? "(E)" : c == 3 || c == 6 ? "(Z)" : "";
}

// --- Queries for name conversion -------------------------------------------------------------

bool kvCIPLabeler::HydrogensDiffer(int16_t atom) {
    hierarchicalDigraph* t = DigraphOf(atom);
    return t && t->TwoHydrogensDiffer();
}

// A missing tree or branch counts as different, so true means that both branches exist and tie
// under all five rules.
bool kvCIPLabeler::SameBranch(hierarchicalDigraph* t, int16_t a, hierarchicalDigraph* u, int16_t b) {
    hierarchicalDigraph* x = t ? t->FindBranch(a) : nullptr;
    hierarchicalDigraph* y = u ? u->FindBranch(b) : nullptr;
    return x && y && x->Compare(y, 5) == 0;
}

// Looks for equal substituents across a double bond. 1 means the match is between slots in the
// same position (0 with 2, or 1 with 3), 2 means it is crosswise, and 0 means there is none. The
// pairs are tried in a fixed order and the first match wins.
int kvCIPLabeler::BondReferencePair(int16_t bond) {
    if (!m_ctab || bond < 0 || bond >= m_molecule->GetNB()) return 0;
    const int16_t a1 = m_ctab->BondAtom1(bond), a2 = m_ctab->BondAtom2(bond);
    const int n1 = m_ctab->NumNeighbours(a1), n2 = m_ctab->NumNeighbours(a2);
    const kvStereo_sp2* element = BondStereoElement(bond);
    if (n1 < 2 || n1 > 3 || n2 < 2 || n2 > 3 || m_molecule->GetBond(bond)->GetOrder() != 2 || !element) return 0;
    const int16_t r1 = element->slots[0], r2 = element->slots[1], s1 = element->slots[2], s2 = element->slots[3];
    hierarchicalDigraph* t = DigraphOf(BondEnd1(bond));
    hierarchicalDigraph* u = DigraphOf(BondEnd2(bond));
    // A carbon with no further neighbour is not accepted as a match. A negative slot holds no
    // atom, and the tests on r2 and s2 keep such slots out of the comparison.
    auto terminalCarbon = [this](int16_t a) {
        return a >= 0 && m_ctab->NumNeighbours(a) == 1 && m_molecule->GetAtom(a)->GetType() == 6;
    };
    if (!terminalCarbon(r1) && SameBranch(t, r1, u, s1)) return 1;
    if (!terminalCarbon(s1) && r2 >= 0 && SameBranch(t, r2, u, s1)) return 2;
    if (!terminalCarbon(r1) && s2 >= 0 && SameBranch(t, r1, u, s2)) return 2;
    if (r2 >= 0 && s2 >= 0 && !terminalCarbon(r2) && SameBranch(t, r2, u, s2)) return 1;
    return 0;
}

// Picks the highest-ranked atom of the set with code 6 or 7, or -1 if it has none. A later atom
// replaces the choice only when it ranks strictly higher, so among equals the first in set order
// stays.
int16_t kvCIPLabeler::TopUnspecifiedCentre(const kvSet& atoms) {
    int16_t choice = -1;
    for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a)) {
        const int c = AtomCode(a);
        if (c != 6 && c != 7) continue;
        hierarchicalDigraph* current = choice >= 0 ? DigraphOf(choice) : nullptr;
        hierarchicalDigraph* later = DigraphOf(a);
        if (choice < 0 || (current && later && current->RanksBelow(later))) choice = a;
    }
    return choice;
}

// Prefers a bond outside all rings. At a four-connected bridgehead, the bond common to the atom's
// first two rings is accepted as well. A single candidate is returned without growing a tree, and
// -1 means that no bond was chosen.
int16_t kvCIPLabeler::WedgeBondFor(int16_t atom) {
    if (!m_ctab || !m_perception || atom < 0 || atom >= m_molecule->GetNA()) return -1;
    const kvRingInfo& rings = m_perception->GetRingInfo();
    const int nn = m_ctab->NumNeighbours(atom);
    int16_t shared = -1;
    if (nn == 4 && rings.BridgeheadAtoms().Contains(atom)) {
        const kvSet of = rings.RingsOfAtom(atom, false);
        const int16_t r0 = of.FirstMember(), r1 = r0 >= 0 ? of.NextMember(r0) : int16_t(-1);
        for (int j = 0; j < nn && r1 >= 0 && shared < 0; ++j) {
            const int16_t n = m_ctab->NeighbourAtom(atom, j);
            if (rings.RingAtomsOf(r0).Contains(n) && rings.RingAtomsOf(r1).Contains(n))
                shared = m_ctab->NeighbourBond(atom, j);
        }
    }
    std::vector<int> candidates;
    for (int j = 0; j < nn; ++j) {
        const int16_t bond = m_ctab->NeighbourBond(atom, j);
        if (bond == shared || rings.RingsOfBond(bond, false).IsEmpty()) candidates.push_back(j);
    }
    if (candidates.size() == 1) return m_ctab->NeighbourBond(atom, candidates[0]);
    hierarchicalDigraph* tree = DigraphOf(atom);
    auto branchOf = [&](int j) { return tree ? tree->FindBranch(m_ctab->NeighbourAtom(atom, j)) : nullptr; };
    if (candidates.size() == 2) {
        // The wedge goes to the lower-ranked of the two.
        hierarchicalDigraph* x = branchOf(candidates[0]);
        hierarchicalDigraph* y = branchOf(candidates[1]);
        // On a tie, or when a branch is not found, the first candidate is taken.
        const int pick = x && y && y->RanksBelow(x) ? candidates[1] : candidates[0];
        return m_ctab->NeighbourBond(atom, pick);
    }
    if (!candidates.empty() || nn != 4) return -1;
    hierarchicalDigraph* two = branchOf(2);
    hierarchicalDigraph* three = branchOf(3);
    return m_ctab->NeighbourBond(atom, two && three && two->RanksBelow(three) ? 3 : 2);
}
