// The CIP priority tree: growing, sorting, the sequence-rule comparison,
// auxiliary descriptors and the centre tests.
#include "perception/kvCIPDigraph.h"

#include "core/host/host.h"
#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvTimer.h"
#include "perception/kvCIPLabeler.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/kvStereo.h"

#include <algorithm>

// Builds a tree of substituents outward from an atom and ranks its branches by the CIP sequence
// rules. Grow adds children, duplicates, hydrogens and phantoms depth first along a shared path;
// SortBranches then orders the branches from lowest to highest and lists the nodes sphere by
// sphere, highest branch first. Compare walks these lists and keeps its answers in the labeler
// under the node ids. AssignAuxiliary works from the tips towards the root and gives inner nodes
// the descriptors that rules 4 and 5 read. The sphere lists hold plain pointers into nodes the
// branches own, so SortBranches has to run again after the branches change.
int32_t kvCIP_DepthLimit = 3;
// Counts calls of AssignAuxiliary, which checks the timer on each 20th one rather than at every
// node.
int32_t kvCIP_AuxCallCount = 0;
// Non-zero while RerootedCopy builds its way back to the root. The sorting done there can reach
// rule 3, which asks for a re-rooted copy itself; with the flag set that inner request gets a
// plain copy, which stops the recursion.
uint8_t kvCIP_Rerooting = 0;

// The index is the code used throughout the tree: 0 undecided, 1 no stereo, 2 and 3 R and S, 4 and
// 5 the pseudoasymmetric r and s. Codes outside 0 to 7 give '?'.
char kvCIP_AtomCodeLetter(int code) {
    static const char letters[] = "U-RSrsxy";
    return code >= 0 && code <= 7 ? letters[code] : '?';
}

// Bond codes are numbered apart from atom codes: here 2 is E and 3 is Z, so a bond code must not
// be passed to the atom version.
char kvCIP_BondCodeLetter(int code) {
    static const char letters[] = "U-EZxyz";
    return code >= 0 && code <= 6 ? letters[code] : '?';
}

namespace {

bool InList(int value, std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Codes that carry no configuration in rule 4 and 5 walks.
bool IsVoidCode(int code) {
    // Codes 6 and 7 count as void too, so just R, S, r and s (2 to 5) pass as configurations.
    return InList(code, {0, 1, 6, 7});
}

// Charge shifts the element: a nitrogen with charge +1 counts as 6 and an oxygen with charge -1 as
// 9. Neither is in the lists of IsHeteroBond, so a group drawn with separated charges is not
// matched through those atoms.
int EffectiveElement(const kvAtom* atom) {
    return atom->GetType() - atom->GetCharge();
}

// A multiple bond between hetero atoms that stands for a charge-separated
// single bond (N=O of a nitro group, S=O of a sulfoxide).
bool IsHeteroBond(const kvMolecule* mol, const kvCTab* ctab, int16_t a, int16_t n) {
    // A nitro N=O matches because the nitrogen's bond orders add up to more than 3, and S=O
    // because both atoms are in the chalcogen and partner lists. C=O does not match, since 6 is in
    // none of the lists, and so gets ordinary duplicates.
    const int za = EffectiveElement(mol->GetAtom(a)), zn = EffectiveElement(mol->GetAtom(n));
    static const std::initializer_list<int> pentavalent = {7, 15, 33, 51, 83};
    static const std::initializer_list<int> chalcogens = {8, 16, 34, 52};
    static const std::initializer_list<int> partners = {7, 8, 15, 16, 33, 34, 51, 52, 83};
    return (ctab->BondOrderSum(n) > 3 && InList(zn, pentavalent)) ||
           (ctab->BondOrderSum(a) > 3 && InList(za, pentavalent)) ||
           (InList(za, chalcogens) && InList(zn, partners)) || (InList(zn, chalcogens) && InList(za, partners));
}

// Position 0 is the root, so callers must tell 0 (closure to the root) from -1 (not on the path).
int PathPosition(const hierarchicalDigraph::Path& path, int16_t atom) {
    for (size_t k = 0; k < path.size(); ++k)
        if (path[k]->m_atom == atom) return int(k);
    return -1;
}

} // namespace

// --- Construction --------------------------------------------------------------------------

hierarchicalDigraph::hierarchicalDigraph(kvCIPLabeler* labeler, kvMolecule* molecule, int16_t atom, double value,
                                         hierarchicalDigraph* parent, int stage, int rank, bool firstTerminal)
    : m_atom(atom), m_value(value), m_stage(stage), m_dupRank(rank), m_molecule(molecule),
      m_id(labeler->NextNodeId()), m_labeler(labeler), m_parent(parent), m_firstTerminal(firstTerminal) {
    // Sphere 0 holds the node itself. SortBranches keeps this entry and rebuilds the spheres after
    // it.
    m_spheres.push_back({this});
}

hierarchicalDigraph::hierarchicalDigraph(kvCIPLabeler* labeler, kvMolecule* molecule, int16_t atom, int stage,
                                         bool firstTerminal)
    : hierarchicalDigraph(labeler, molecule, atom, -1.0, nullptr, stage, 0, firstTerminal) {
    // Without an atom (-1) the value stays at -1.0.
    if (atom != -1) m_value = AtomValue(atom);
}

hierarchicalDigraph::hierarchicalDigraph(kvCIPLabeler* labeler, kvMolecule* molecule, int16_t atom, Path& path,
                                         int stage, bool firstTerminal, int16_t alternativeParent)
    : hierarchicalDigraph(labeler, molecule, atom, -1.0, nullptr, stage, 0, firstTerminal) {
    const kvCallbackTimer* timer = labeler->Timer();
    // When time is up the node stays a stub with value -1.0 and no branches, so the recursion
    // unwinds quickly.
    if ((timer && timer->IsDue()) || atom < 0 || atom >= molecule->GetNA()) return;
    m_value = AtomValue(atom);
    // AddBranch turns closures to later path positions into leaves, so a child that gets here
    // closes on position 0.
    if (PathPosition(path, atom) >= 0) {
        // A closure back to the root: the root's duplicate.
        AddDuplicatePhantoms();
        return;
    }
    // The path holds the ancestors, root included. With a limit of 3, nodes up to three bonds from
    // the root are grown; a node four bonds away finds a path of 4 and stays without branches.
    if (int(path.size()) > kvCIP_DepthLimit) {
        // Marks the ancestors, not the cut node itself. The walk may stop at the first marked one,
        // because whoever marked it also marked the nodes above it. NeedsDeeper reads these marks
        // to see whether a tie might be broken by growing further.
        for (auto it = path.rbegin(); it != path.rend() && !(*it)->m_truncated; ++it)
            (*it)->m_truncated = 1;
        return;
    }
    m_parent = path.empty() ? nullptr : path.back();
    path.push_back(this);
    // Takes the node off the shared path even when Grow throws, so the caller's path positions
    // stay right for the next sibling.
    struct PopGuard {
        Path& p;
        ~PopGuard() { p.pop_back(); }
    } guard{path};
    Grow(path, alternativeParent);
}

// The copy shares the child nodes with the original but gets its own id, so cached comparisons of
// the two stay apart. Its sphere 0 still points at the original, which must therefore outlive the
// copy. The truncation mark is not taken over.
hierarchicalDigraph::hierarchicalDigraph(const hierarchicalDigraph& other)
    : m_atom(other.m_atom), m_value(other.m_value), m_stage(other.m_stage), m_dupRank(other.m_dupRank),
      m_molecule(other.m_molecule), m_id(other.m_labeler->NextNodeId()), m_labeler(other.m_labeler),
      m_branches(other.m_branches), m_spheres(other.m_spheres), m_parent(other.m_parent),
      m_firstTerminal(other.m_firstTerminal), m_truncated(0), m_code(other.m_code) {}

hierarchicalDigraph::~hierarchicalDigraph() = default;

digraphLeaf::digraphLeaf(kvCIPLabeler* labeler, kvMolecule* molecule, int16_t atom, double value,
                         hierarchicalDigraph* parent, int stage, int rank, bool firstTerminal)
    : hierarchicalDigraph(labeler, molecule, atom, value, parent, stage, rank, firstTerminal) {}

// Rank 99 marks a hydrogen or a filler. Other ranks belong to duplicates, where a smaller rank
// means closer to the root.
void hierarchicalDigraph::AddLeaf(int16_t atom, double value, int rank, bool firstTerminal) {
    m_branches.push_back(
        std::make_shared<digraphLeaf>(m_labeler, m_molecule, atom, value, this, m_stage, rank, firstTerminal));
    // Hydrogens and phantoms (rank 99, or value 0) end a line; a duplicate stands for an atom.
    if (rank != 99 && value > 0.0) m_branches.back()->AddDuplicatePhantoms();
}

// Fills a duplicate with three empty substituents of value 0. They are built directly, without
// AddLeaf, and get no branches of their own.
void hierarchicalDigraph::AddDuplicatePhantoms() {
    for (int i = 0; i < 3; ++i)
        m_branches.push_back(
            std::make_shared<digraphLeaf>(m_labeler, m_molecule, int16_t(-1), 0.0, this, m_stage, 99, false));
    SortBranches();
}

// Expects this node to be the last entry of path already, so the path length is 1 at the root.
void hierarchicalDigraph::Grow(Path& path, int16_t alternativeParent) {
    const kvCTab* ctab = m_labeler->CTab();
    // The labeler can supply its own substituent list for an atom. Its entries may hang on another
    // atom than this one, which is why the bond is read from a parallel list and both lists must
    // be present.
    const std::vector<int16_t>* subs = m_labeler->SubstituentList(m_atom);
    const std::vector<int16_t>* subBonds = m_labeler->SubstituentBondList(m_atom);
    const bool hasList = subs && subBonds;
    const int count = hasList ? int(subs->size()) : ctab->NumNeighbours(m_atom);
    const int pathLength = int(path.size());
    double delocSum = 0.0;
    int delocCount = 0;
    for (int i = 0; i < count; ++i) {
        const int16_t n = hasList ? (*subs)[size_t(i)] : ctab->NeighbourAtom(m_atom, i);
        const int16_t b = hasList ? (*subBonds)[size_t(i)] : ctab->NeighbourBond(m_atom, i);
        // The first two list entries form one group: CompareCore ranks a flagged child below an
        // unflagged sibling whatever their values.
        const bool firstTerminal = hasList && i < 2;
        // An entry of -1 in the list stands for a hydrogen without an atom of its own; it has no
        // bond to duplicate.
        if (n == -1) {
            AddLeaf(-1, 1.0, 99, i <= 1);
            continue;
        }
        // The atom the substituent really hangs on. The child treats it like its parent and does
        // not grow back to it.
        const int16_t childAlt = hasList && b >= 0 ? ctab->OtherAtom(b, n) : int16_t(-1);
        // The way back gets no branch, but its bond is still passed to AddBondDuplicates: the far
        // atom of a double bond needs its duplicate of the near one.
        const bool back = (m_parent && n == m_parent->m_atom) || n == alternativeParent;
        const int k = PathPosition(path, n);
        // No branch leads back to where the path came from.
        if (!back) AddBranch(n, k, firstTerminal, childAlt, path);
        if (b >= 0) AddBondDuplicates(n, b, back, pathLength, delocSum, delocCount);
    }
    // Delocalised bonds together add one duplicate with the mean value of the neighbours. A ring
    // carbon between a carbon and a nitrogen gets (6 + 7) / 2 = 6.5, whichever way the bonds would
    // be drawn as single and double.
    if (delocCount > 0 && m_branches.size() < 4) AddLeaf(-1, delocSum / delocCount, pathLength, false);
    // With delocalised bonds the hydrogens stop at four branches, as the extra duplicate has
    // already taken a place.
    for (int h = m_labeler->ImplicitHCount(m_atom); h > 0; --h) {
        if (delocCount > 0 && m_branches.size() >= 4) break;
        AddLeaf(-1, 1.0, 99, false);
    }
    // Phantoms bring the node to four substituents, the parent included. A node without branches,
    // such as a chlorine at the end of a chain, is left bare.
    if (!m_branches.empty())
        while (int(m_branches.size()) + (m_parent ? 1 : 0) < 4)
            AddLeaf(-1, 0.0, 99, false);
    SortBranches();
}

// A duplicate for a ring closure to an ancestor, a leaf for a plain hydrogen
// atom, otherwise a grown child (a closure to the root grows no further).
void hierarchicalDigraph::AddBranch(int16_t n, int pathPosition, bool firstTerminal, int16_t alternativeParent,
                                    Path& path) {
    const kvAtom* atom = m_molecule->GetAtom(n);
    // Position 0 is excluded here: a closure to the root goes to the last case, where the
    // constructor recognises it.
    if (pathPosition > 0) {
        AddLeaf(n, AtomValue(n), pathPosition, firstTerminal);
    } else if (m_labeler->CTab()->NumNeighbours(n) == 1 && atom->GetType() == 1 && atom->GetMass() == 0) {
        AddLeaf(n, 1.0, 99, firstTerminal);
    } else {
        m_branches.push_back(std::make_shared<hierarchicalDigraph>(m_labeler, m_molecule, n, path, m_stage,
                                                                   firstTerminal, alternativeParent));
        // The constructor returns before it sets the parent for root closures and cut-off nodes,
        // so the parent is set here for these as well.
        m_branches.back()->m_parent = this;
    }
}

void hierarchicalDigraph::AddBondDuplicates(int16_t n, int16_t b, bool back, int pathLength, double& delocSum,
                                            int& delocCount) {
    // Delocalised bonds only add to the sums; Grow turns them into a single leaf once the
    // neighbours are done.
    if (m_labeler->IsDelocalisedBond(b)) {
        delocSum += AtomValue(n);
        ++delocCount;
        return;
    }
    const int order = m_molecule->GetBond(b)->GetOrder();
    if (order == 1 || order == 5) return;
    if (order == 6) {
        delocSum += AtomValue(n);
        ++delocCount;
        return;
    }
    const kvCTab* ctab = m_labeler->CTab();
    // Duplicates that point back to the parent rank closer to the root. For a double bond at the
    // root the path length is 1, so the root's duplicate gets rank 2; the child sees length 2 and
    // gives its own duplicate rank 1.
    const int rank = back ? pathLength - 1 : pathLength + 1;
    const bool hetero = IsHeteroBond(m_molecule, ctab, m_atom, n);
    // A charge-separated bond counts as single, so no atom is duplicated. An atom with a bond
    // order sum of 4 gets a phantom in that place instead.
    if (hetero) {
        if (ctab->BondOrderSum(m_atom) == 4) AddLeaf(-1, 0.0, rank, false);
        return;
    }
    // One duplicate for each bond order above one: the carbon of a nitrile gets two nitrogen
    // duplicates beside the nitrogen itself.
    const int copies = order == 2 ? 1 : order == 3 ? 2 : order == 4 ? 3 : 0;
    for (int c = 0; c < copies; ++c)
        AddLeaf(n, AtomValue(n), rank, false);
}

// Stage 2 ranks by isotope mass where one is given: a carbon with mass 13 then has value 13, while
// one without a mass keeps its type, 6. The other stages use the type alone.
double hierarchicalDigraph::AtomValue(int16_t atom) const {
    if (atom < 0 || atom >= m_molecule->GetNA()) return -1.0;
    const kvAtom* a = m_molecule->GetAtom(atom);
    if (m_stage == 2 && a->GetMass() != 0) return a->GetMass();
    return a->GetType();
}

// --- Sorting and stages --------------------------------------------------------------------

void hierarchicalDigraph::SortBranches() {
    // Insertion sort: the sequence rules need not give a strict weak order
    // across stages, and a sort that relies on one may run out of range.
    for (size_t i = 1; i < m_branches.size(); ++i)
        for (size_t j = i; j > 0 && m_branches[j]->RanksBelow(m_branches[j - 1].get()); --j)
            std::swap(m_branches[j], m_branches[j - 1]);
    // The spheres are joined from the highest branch to the lowest, so position j in two spheres
    // compares substituents of equal standing. The branches' own spheres must be up to date first,
    // which is why trees are sorted from the tips inwards.
    m_spheres.resize(1);
    for (auto it = m_branches.rbegin(); it != m_branches.rend(); ++it) {
        const hierarchicalDigraph& branch = **it;
        for (size_t k = 0; k < branch.m_spheres.size(); ++k) {
            if (m_spheres.size() <= k + 1) m_spheres.emplace_back();
            const auto& from = branch.m_spheres[k];
            m_spheres[k + 1].insert(m_spheres[k + 1].end(), from.begin(), from.end());
        }
    }
}

// A node already at the stage returns at once and its branches are taken to be there too. The
// branches change before this node is sorted, since its order depends on their new values.
void hierarchicalDigraph::SetStage(int stage) {
    if (m_stage == stage) return;
    m_stage = stage;
    if (m_atom != -1) m_value = AtomValue(m_atom);
    for (const Node& b : m_branches)
        b->SetStage(stage);
    // An atom whose code is settled keeps its branch order; sorting again is for those still
    // undecided.
    if (m_atom != -1 && m_labeler->AtomCode(m_atom) == 0) SortBranches();
}

// --- Comparison ------------------------------------------------------------------------------

namespace {

// Calls visit(x, y) for the entries of the two nodes' spheres in parallel;
// the first non-zero answer is the result.
template <typename F>
int WalkSpheres(const hierarchicalDigraph* a, const hierarchicalDigraph* b, F&& visit) {
    const size_t spheres = std::min(a->m_spheres.size(), b->m_spheres.size());
    for (size_t k = 0; k < spheres; ++k) {
        const auto& sa = a->m_spheres[k];
        const auto& sb = b->m_spheres[k];
        const size_t n = std::min(sa.size(), sb.size());
        for (size_t j = 0; j < n; ++j)
            if (const int r = visit(sa[j], sb[j])) return r;
    }
    return 0;
}

// 1 when a sphere holds an entry of some value from position `from` on, else 0.
int MoreThanPhantoms(const std::vector<hierarchicalDigraph*>& sphere, size_t from) {
    for (size_t j = from; j < sphere.size(); ++j)
        if (sphere[j]->m_value > 0.0) return 1;
    return 0;
}

} // namespace

// Returns 1 when this node ranks higher, -1 when it ranks lower and 0 for a tie. The rule is
// capped by the stage of the node, so asking for rule 5 on a stage 3 tree stops at rule 3.
int hierarchicalDigraph::Compare(const hierarchicalDigraph* other, int rule) const {
    const int eff = std::min(rule, int(m_stage));
    int cached = 0, cachedRule = 0;
    if (m_labeler->LookupResult(m_id, other->m_id, cached, cachedRule)) {
        // A decision found under a lower rule also holds for higher ones, so a -1 cached at rule 2
        // answers a query at rule 5. A cached tie counts for the same rule only, because a higher
        // rule may still break it.
        if ((cachedRule <= eff && cached != 0) || cachedRule == eff) return cached;
    }
    return m_labeler->CacheResult(m_id, other->m_id, CompareCore(other, eff), eff);
}

// Values decide sphere by sphere, nearest first, before a later rule is tried. For CH2OH against
// CH3 sphere 0 ties (6 and 6), then sphere 1 starts with 8 against 1 and the result is 1.
int hierarchicalDigraph::CompareCore(const hierarchicalDigraph* other, int eff) const {
    const size_t spheres = std::min(m_spheres.size(), other->m_spheres.size());
    for (size_t k = 0; k < spheres; ++k) {
        const auto& sa = m_spheres[k];
        const auto& sb = other->m_spheres[k];
        const size_t n = std::min(sa.size(), sb.size());
        for (size_t j = 0; j < n; ++j) {
            const hierarchicalDigraph* x = sa[j];
            const hierarchicalDigraph* y = sb[j];
            int r = 0;
            // The group flag outweighs the values, but just between children of the same node.
            if (x->m_parent && x->m_parent == y->m_parent && x->m_firstTerminal != y->m_firstTerminal)
                r = x->m_firstTerminal ? -1 : 1;
            else if (y->m_value > x->m_value)
                r = -1;
            else if (x->m_value > y->m_value)
                r = 1;
            if (r != 0) {
                // The pair that decided is cached as well, so a later comparison of these two
                // nodes is answered at once.
                m_labeler->CacheResult(x->m_id, y->m_id, r, eff);
                return r;
            }
        }
        // Entries only one sphere has: phantoms (value 0) are nothing, and so weigh as much as
        // the substituents a cut-off branch has not grown yet; a real atom ranks its side higher.
        if (sa.size() != sb.size())
            if (const int r = MoreThanPhantoms(sa, n) - MoreThanPhantoms(sb, n)) return r;
    }
    // Where one tree goes deeper, its extra spheres count only if they hold something other than
    // phantoms.
    for (size_t k = spheres; k < m_spheres.size(); ++k)
        if (MoreThanPhantoms(m_spheres[k], 0)) return 1;
    for (size_t k = spheres; k < other->m_spheres.size(); ++k)
        if (MoreThanPhantoms(other->m_spheres[k], 0)) return -1;
    // With equal values the side whose duplicate has the smaller rank, closer to the root, wins.
    if (const int r = WalkSpheres(this, other, [](const hierarchicalDigraph* x, const hierarchicalDigraph* y) {
            const int rx = x->DuplicateRank(), ry = y->DuplicateRank();
            return rx < ry ? 1 : rx > ry ? -1 : 0;
        }))
        return r;
    if (eff >= 4) {
        // Without looking at which configuration it is, R or S ranks above a node with none. Pairs
        // where both sides carry a configuration are left to CompareRule4.
        if (const int r = WalkSpheres(this, other, [](const hierarchicalDigraph* x, const hierarchicalDigraph* y) {
                if (!IsVoidCode(x->m_code) && !IsVoidCode(y->m_code)) return 0;
                if (x->m_code == 2 || x->m_code == 3) return 1;
                if (y->m_code == 2 || y->m_code == 3) return -1;
                return 0;
            }))
            return r;
    }
    if ((eff == 3 || eff == 4) && m_atom != -1) {
        if (const int r = WalkSpheres(this, other, [this](const hierarchicalDigraph* x, const hierarchicalDigraph* y) {
                return CompareRule3(x, y);
            }))
            return r;
    }
    if (eff >= 4 && m_atom != -1) return CompareRule4(other, eff);
    return 0;
}

// Looks for a pair of double bonds at equal positions, highest branches first. The order is Z,
// then E, then undecided, then a bond that cannot have a configuration (code 1).
int hierarchicalDigraph::CompareRule3(const hierarchicalDigraph* x, const hierarchicalDigraph* y) const {
    if (x->m_atom < 0 || y->m_atom < 0) return 0;
    const kvCTab* ctab = m_labeler->CTab();
    const int16_t xParent = x->m_parent ? x->m_parent->m_atom : int16_t(-1);
    const size_t n = std::min(x->m_branches.size(), y->m_branches.size());
    for (size_t i = 1; i <= n; ++i) {
        const hierarchicalDigraph* xc = x->m_branches[x->m_branches.size() - i].get();
        const hierarchicalDigraph* yc = y->m_branches[y->m_branches.size() - i].get();
        const int16_t r = xc->m_atom >= 0 ? ctab->BondBetween(x->m_atom, xc->m_atom) : int16_t(-1);
        const int16_t s = yc->m_atom >= 0 ? ctab->BondBetween(y->m_atom, yc->m_atom) : int16_t(-1);
        // In a re-rooted tree a branch may lead to the parent atom; its bond is skipped here.
        if (r < 0 || s < 0 || xc->m_atom == xParent) continue;
        if (m_molecule->GetBond(r)->GetOrder() != 2 || m_molecule->GetBond(s)->GetOrder() != 2) continue;
        if (m_labeler->IsDelocalisedBond(r) || m_labeler->IsDelocalisedBond(s)) continue;
        const int codeR = m_labeler->BondCode(r), codeS = m_labeler->BondCode(s);
        if (codeR == 1 && codeS == 1) continue;
        if (codeR == 1) return -1;
        if (codeS == 1) return 1;
        // The configuration is worked out within this tree and not taken from the labeler, as the
        // ranking at the two ends can depend on where the tree starts. Rule 5 stays off, so a bond
        // that needs it counts as undecided (0).
        const int dR = x->BondDescriptorInDigraph(r, const_cast<hierarchicalDigraph*>(x), false);
        const int dS = y->BondDescriptorInDigraph(s, const_cast<hierarchicalDigraph*>(y), false);
        if (dR == dS) continue;
        if (dR == 3 || dR == 6) return 1;
        if (dS == 3 || dS == 6) return -1;
        if (dR == 2) return 1;
        if (dS == 2) return -1;
    }
    return 0;
}

// Compares the highest ranked descriptors of both sides: the side that has them nearer wins, then
// the one with more of them, then like pairs over unlike ones. Rule 5 is tried last, and just at
// stage 5.
int hierarchicalDigraph::CompareRule4(const hierarchicalDigraph* other, int eff) const {
    std::vector<int> e, d;
    const hierarchicalDigraph *startA = this, *startB = other;
    bool seenA = false, seenB = false;
    int p = CollectDescriptors(startA, e, true, seenA, 0);
    int q = other->CollectDescriptors(startB, d, true, seenB, 0);
    // The lists come back sorted, so a first entry of 4 or 5 means they hold no R or S. The search
    // is then repeated for R and S alone, and falls back to the r and s lists when this side has
    // none.
    if (p == q && !e.empty() && e.size() == d.size() && (e[0] == 4 || e[0] == 5) && (d[0] == 4 || d[0] == 5)) {
        e.clear();
        d.clear();
        seenA = seenB = false;
        p = CollectDescriptors(startA, e, false, seenA, 0);
        q = other->CollectDescriptors(startB, d, false, seenB, 0);
        if (e.empty()) {
            d.clear();
            seenA = seenB = false;
            p = CollectDescriptors(startA, e, true, seenA, 0);
            q = other->CollectDescriptors(startB, d, true, seenB, 0);
        }
    }
    // Smaller means nearer: a descriptor one sphere out beats one found two spheres out.
    if (p < q) return 1;
    if (q < p) return -1;
    if (e.empty() || e.size() != d.size()) return e.size() < d.size() ? -1 : e.size() > d.size() ? 1 : 0;
    int result = 0;
    if (LikeUnlike(other, e, d, startA, startB, seenA, result)) return result;
    return eff == 5 ? CompareRule5(other) : 0;
}

// Each reference descriptor in turn is paired with the others, sphere by sphere. With R as
// reference on both sides, a sphere holding R here and S there makes like 1, so this side wins:
// R,R goes before R,S.
bool hierarchicalDigraph::LikeUnlike(const hierarchicalDigraph* other, const std::vector<int>& e,
                                     const std::vector<int>& d, const hierarchicalDigraph* startA,
                                     const hierarchicalDigraph* startB, bool doubleSeen, int& result) const {
    int like = 0, pseudo = 0;
    bool pseudoOpen = true;
    for (size_t k = 0; k < e.size(); ++k) {
        std::vector<std::vector<int>> la(size_t(Depth(0))), lb(size_t(other->Depth(0)));
        DescriptorsBySphere(la, startA, 0, int(k) + 1);
        other->DescriptorsBySphere(lb, startB, 0, int(k) + 1);
        for (size_t lv = 0; lv < std::min(la.size(), lb.size()); ++lv) {
            for (size_t j = 0; j < std::min(la[lv].size(), lb[lv].size()); ++j) {
                const int a = la[lv][j], b = lb[lv][j];
                bool changed = false;
                if (b == d[k] && a != e[k]) {
                    --like;
                    changed = true;
                } else if (a == e[k] && b != d[k]) {
                    ++like;
                    changed = true;
                }
                // Normally the first difference in a sphere settles it. With a stereo double bond
                // seen beside the reference, the differences of the whole sphere are added up.
                if (changed && !doubleSeen) break;
                if (pseudoOpen) {
                    if (a == 5 && b == 4) --pseudo;
                    if (a == 4 && b == 5) ++pseudo;
                }
            }
            // The first sphere where r and s do not balance fixes the pseudoasymmetric count; it
            // matters only when like and unlike pairs leave a tie.
            if (pseudo != 0) pseudoOpen = false;
            if (like != 0) break;
        }
    }
    result = like < 0 ? -1 : like > 0 ? 1 : pseudo < 0 ? -1 : pseudo > 0 ? 1 : 0;
    return result != 0;
}

// Takes the first position where the two sides hold opposite descriptors: R goes before S and r
// before s. A mixed pair such as R against r decides nothing and the walk goes on.
int hierarchicalDigraph::CompareRule5(const hierarchicalDigraph* other) const {
    std::vector<std::vector<int>> la(size_t(Depth(0))), lb(size_t(other->Depth(0)));
    DescriptorsBySphere(la, this, 0, 1);
    other->DescriptorsBySphere(lb, other, 0, 1);
    for (size_t lv = 0; lv < std::min(la.size(), lb.size()); ++lv) {
        for (size_t j = 0; j < std::min(la[lv].size(), lb[lv].size()); ++j) {
            const int a = la[lv][j], b = lb[lv][j];
            if (a == b) continue;
            if (a == 1) return -1;
            if (b == 1) return 1;
            if ((a == 2 && b == 3) || (a == 4 && b == 5)) return 1;
            if ((a == 3 && b == 2) || (a == 5 && b == 4)) return -1;
        }
    }
    return 0;
}

// --- Descriptor lists ------------------------------------------------------------------------

int hierarchicalDigraph::CollectDescriptors(const hierarchicalDigraph*& out, std::vector<int>& list,
                                            bool includePseudo, bool& doubleBondSeen, int depth) const {
    // The caller gets back the node the descriptors were found under, which DescriptorsBySphere
    // later uses as the place to reorder branches.
    out = this;
    const kvCTab* ctab = m_labeler->CTab();
    auto qualifies = [&](int c) { return c == 2 || c == 3 || (includePseudo && (c == 4 || c == 5)); };
    auto scanDoubleBonds = [&](const hierarchicalDigraph* n) {
        if (n->m_atom < 0) return;
        for (const Node& b : n->m_branches) {
            if (doubleBondSeen) break;
            if (b->m_atom < 0) continue;
            const int16_t bond = ctab->BondBetween(n->m_atom, b->m_atom);
            if (bond >= 0 && m_molecule->GetBond(bond)->GetOrder() == 2 && m_labeler->BondCode(bond) != 1)
                doubleBondSeen = true;
        }
    };
    // The node's own descriptor ends the search, so nothing deeper is added to it.
    if (qualifies(m_code)) {
        list.push_back(m_code);
        scanDoubleBonds(this);
        return depth;
    }
    int result = depth + 1;
    for (auto it = m_branches.rbegin(); it != m_branches.rend(); ++it) {
        if (!qualifies((*it)->m_code)) continue;
        list.push_back((*it)->m_code);
        scanDoubleBonds(it->get());
    }
    if (list.empty()) {
        const hierarchicalDigraph* firstOut = nullptr;
        const hierarchicalDigraph* previous = nullptr;
        bool visitedAfter = false;
        for (auto it = m_branches.rbegin(); it != m_branches.rend(); ++it) {
            // Branches that tie up to rule 3 contribute together. Once something is found, the
            // first branch ranking below the one before it ends the search.
            if (!list.empty() && previous && (*it)->Compare(previous, 3) == -1) break;
            const hierarchicalDigraph* o = nullptr;
            result = (*it)->CollectDescriptors(o, list, includePseudo, doubleBondSeen, depth + 1);
            out = o;
            if (!firstOut && !list.empty())
                firstOut = o;
            else if (firstOut)
                visitedAfter = true;
            previous = it->get();
        }
        // Descriptors from several tied branches need one common start, so both nodes climb in
        // step until they meet or one of them is this node.
        if (visitedAfter) {
            const hierarchicalDigraph* a = firstOut;
            const hierarchicalDigraph* c = out;
            while (a && c && a != c && a != this && c != this) {
                a = a->m_parent;
                c = c->m_parent;
            }
            if (c) out = c;
        }
    }
    // Four or more descriptors are given up as a reference set: the list is emptied.
    if (list.size() >= 4) {
        list.clear();
        return depth;
    }
    std::sort(list.begin(), list.end());
    // Three R or S are reduced to their majority: 2, 2, 3 becomes a single 2 and 2, 3, 3 a single
    // 3.
    if (list.size() == 3 && std::none_of(list.begin(), list.end(), [](int c) { return c == 4 || c == 5; })) {
        const auto threes = std::count(list.begin(), list.end(), 3);
        const auto twos = std::count(list.begin(), list.end(), 2);
        list.assign(1, threes >= twos ? 3 : 2);
    }
    return result;
}

// Gives the distance to the deepest node whose code is not 1, or 0 if there is none below the
// start. The comparisons use it as the number of spheres to collect.
int hierarchicalDigraph::Depth(int start) const {
    int deepest = 0;
    for (const Node& b : m_branches)
        deepest = std::max(deepest, b->Depth(start + 1));
    if (deepest == 0) return m_code != 1 ? start : 0;
    return deepest;
}

// Fills levels with the configurations per sphere, higher branches first; spheres beyond the size
// of levels are dropped.
void hierarchicalDigraph::DescriptorsBySphere(std::vector<std::vector<int>>& levels,
                                              const hierarchicalDigraph* start, int level, int ordinal) const {
    if (level < int(levels.size()) && !IsVoidCode(m_code)) levels[size_t(level)].push_back(m_code);
    if (level >= int(levels.size()) || m_branches.empty()) return;
    std::vector<const hierarchicalDigraph*> order;
    for (auto it = m_branches.rbegin(); it != m_branches.rend(); ++it)
        order.push_back(it->get());
    // Brings the chosen reference branch to the front at the start node, counting just branches
    // with a configuration. With R, none, S and ordinal 2, the third branch moves to the front.
    if (this == start && ordinal > 1) {
        int seen = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (IsVoidCode(order[i]->m_code) || ++seen != ordinal) continue;
            const hierarchicalDigraph* first = order[i];
            order.erase(order.begin() + std::ptrdiff_t(i));
            order.insert(order.begin(), first);
            break;
        }
    }
    for (const hierarchicalDigraph* b : order)
        b->DescriptorsBySphere(levels, start, level + 1, ordinal);
}

// --- Re-rooting and auxiliary descriptors -----------------------------------------------------

hierarchicalDigraph::Node hierarchicalDigraph::Reroot(hierarchicalDigraph* from) {
    auto copy = std::make_shared<hierarchicalDigraph>(*this);
    auto& br = copy->m_branches;
    const auto it = std::find_if(br.begin(), br.end(), [from](const Node& b) { return b->m_atom == from->m_atom; });
    if (it != br.end()) br.erase(it);
    if (m_parent) br.push_back(m_parent->Reroot(this));
    copy->SortBranches();
    copy->m_parent = from;
    return copy;
}

namespace {

// Sets the re-rooting flag for the life of the scope when it was clear.
struct RerootScope {
    bool owns;
    RerootScope() : owns(!kvCIP_Rerooting) { kvCIP_Rerooting = 1; }
    ~RerootScope() {
        if (owns) kvCIP_Rerooting = 0;
    }
};

// A working copy of node with the path back to the root added as a branch.
hierarchicalDigraph::Node RerootedCopy(hierarchicalDigraph* node) {
    auto copy = std::make_shared<hierarchicalDigraph>(*node);
    // Inside another re-rooting the plain copy is returned, without the side towards the root.
    if (node->m_parent && !kvCIP_Rerooting) {
        RerootScope scope;
        copy->m_branches.push_back(node->m_parent->Reroot(node));
        copy->SortBranches();
    }
    return copy;
}

} // namespace

// Branches are settled before the node itself, since its own ranking under rules 4 and 5 reads
// their codes. The root gets no code here and returns 0.
int hierarchicalDigraph::AssignAuxiliary(int stage) {
    if (m_branches.empty()) return m_code;
    if (++kvCIP_AuxCallCount % 20 == 0 && m_labeler->Timer()) m_labeler->Timer()->Check(false);
    m_stage = stage;
    for (auto it = m_branches.rbegin(); it != m_branches.rend(); ++it)
        (*it)->AssignAuxiliary(stage);
    if (!m_parent) return 0;
    const kvCTab* ctab = m_labeler->CTab();
    int e = 0;
    int16_t remembered = -1;
    for (auto it = m_branches.rbegin(); it != m_branches.rend() && m_atom >= 0; ++it) {
        const hierarchicalDigraph* b = it->get();
        if (b->m_atom < 0) continue;
        const int16_t bond = ctab->BondBetween(m_atom, b->m_atom);
        if (bond < 0 || b->m_atom == m_parent->m_atom) continue;
        if (m_molecule->GetBond(bond)->GetOrder() != 2) {
            remembered = -1;
            continue;
        }
        remembered = bond;
        if (m_labeler->IsDelocalisedBond(bond)) continue;
        // The substituents at the far end of the double bond, leaving out this atom and duplicates
        // of it. The bond is followed up only if there are two and they tie up to rule 3.
        std::vector<const hierarchicalDigraph*> far;
        for (const Node& g : b->m_branches)
            if (g->m_atom != m_atom) far.push_back(g.get());
        if (far.size() == 2 && far[0]->Compare(far[1], 3) == 0) {
            e = BondDescriptorInDigraph(bond, this, true);
            break;
        }
    }
    if (m_code != 0) return m_code;
    // The bond result uses bond codes (2 for E, 3 for Z) and is mapped onto atom codes: E gives S
    // (3) and Z gives R (2).
    if (e == 2) {
        m_code = 3;
    } else if (e == 3 || e == 6) {
        m_code = 2;
    } else if (remembered == -1) {
        // The descriptor needs the side towards the root as a substituent too, which only the
        // re-rooted copy has.
        Node copy = RerootedCopy(this);
        SortBranches();
        m_code = m_labeler->AtomDescriptor(copy.get());
        // Still undecided with a stereo tie below: the subtree is done again at stage 5. That call
        // cannot repeat itself, because the stage is then no longer below 5. The labeler's rule
        // stage is put back afterwards.
        if (stage < 5 && m_code == 0 && HasStereoTie()) {
            const int saved = m_labeler->RuleStage();
            m_labeler->SetRuleStage(5);
            AssignAuxiliary(5);
            m_labeler->SetRuleStage(saved);
        }
    }
    return m_code;
}

// Returns 3 for Z, 2 for E and 0 when undecided. With useRule5 set, a bond that rules up to 4
// decide alone also gives 0, so the caller learns just of those that needed rule 5.
int hierarchicalDigraph::BondDescriptorInDigraph(int16_t bond, hierarchicalDigraph* tree, bool useRule5) const {
    if (m_labeler->BondCode(bond) == 6) return 3;
    const kvStereo_sp2* element = m_labeler->BondStereoElement(bond);
    if (!element) return 0;
    // The copy includes the way back to the root, so substituents on that side can be found and
    // ranked as well.
    Node copy = RerootedCopy(tree);
    const kvCTab* ctab = m_labeler->CTab();
    bool flag = false, usedRule5 = false;
    for (int end = 0; end < 2; ++end) {
        const int16_t endAtom = end == 0 ? m_labeler->BondEnd1(bond) : m_labeler->BondEnd2(bond);
        // An end without three neighbours has no pair to rank and leaves the flag as it is.
        if (endAtom < 0 || ctab->NumNeighbours(endAtom) != 3) continue;
        hierarchicalDigraph* node = endAtom == tree->m_atom ? copy.get() : copy->FindBranch(endAtom);
        if (!node) return 0;
        hierarchicalDigraph* first = node->FindBranch(element->slots[2 * end]);
        hierarchicalDigraph* second = node->FindBranch(element->slots[2 * end + 1]);
        if (!first || !second) return 0;
        const int c = first->Compare(second, 4);
        // Each end whose first slot ranks lower turns the result over. With parity 1 none turned
        // gives Z, one gives E, and two cancel out to Z again.
        if (c < 0) flag = !flag;
        if (c != 0) continue;
        if (!useRule5) return 0;
        // The stage is raised for this one test and then lowered again, so the branches go back to
        // the stage of their node.
        first->SetStage(5);
        second->SetStage(5);
        const bool below = first->RanksBelow(second), above = second->RanksBelow(first);
        first->SetStage(node->m_stage);
        second->SetStage(node->m_stage);
        if (!below && !above) return 0;
        if (below) flag = !flag;
        usedRule5 = true;
    }
    if (useRule5 && !usedRule5) return 0;
    const int parity = m_labeler->BondParity(bond);
    if (parity == 1) return flag ? 2 : 3;
    if (parity == 2) return flag ? 3 : 2;
    return 0;
}

// --- Branch queries and centre tests ----------------------------------------------------------

hierarchicalDigraph* hierarchicalDigraph::FindBranch(int16_t atom) const {
    hierarchicalDigraph* leaf = nullptr;
    for (const Node& b : m_branches) {
        if (b->m_atom != atom) continue;
        if (b->m_dupRank == 0) return b.get(); // the atom itself before a duplicate of it
        leaf = b.get();
    }
    return leaf;
}

// Highest branch first, the reverse of the storage order; hydrogens without an atom and phantoms
// appear as -1.
std::vector<int16_t> hierarchicalDigraph::BranchAtoms() const {
    std::vector<int16_t> atoms;
    for (auto it = m_branches.rbegin(); it != m_branches.rend(); ++it)
        atoms.push_back((*it)->m_atom);
    return atoms;
}

bool hierarchicalDigraph::Ties(int i, int j) const {
    return m_branches[size_t(i)]->Compare(m_branches[size_t(j)].get(), 5) == 0;
}

// May reorder the branches, so read their order after this call.
bool hierarchicalDigraph::AllDistinct() {
    if (m_branches.size() != 4) return false;
    bool distinct = true;
    for (size_t i = 0; i + 1 < 4 && distinct; ++i)
        distinct = m_branches[i]->RanksBelow(m_branches[i + 1].get());
    if (distinct) return true;
    const kvPerception* p = m_labeler->Perception();
    // A spiro atom can be a centre although its branches tie in pairs: 0 with 1 and 2 with 3,
    // while the pairs themselves differ.
    if (!p || m_atom < 0 || !p->GetRingInfo().SpiroAtoms().Contains(m_atom)) return false;
    if (!Ties(0, 1) || !Ties(2, 3) || Ties(1, 2)) return false;
    const kvRingInfo& rings = p->GetRingInfo();
    // Puts the ring partner of branch 0 at index 2, which gives the tied upper pair a definite
    // order.
    if (m_branches[0]->m_atom >= 0 && m_branches[3]->m_atom >= 0 &&
        rings.AtomsShareRing(m_branches[0]->m_atom, m_branches[3]->m_atom))
        std::swap(m_branches[2], m_branches[3]);
    return true;
}

// Growing further can help only where a tied branch was cut off; a tie between completely grown
// branches stays one.
bool hierarchicalDigraph::NeedsDeeper() {
    if (m_branches.size() != 4 || AllDistinct()) return false;
    for (int i = 0; i < 3; ++i)
        if (Ties(i, i + 1) && (m_branches[size_t(i)]->m_truncated || m_branches[size_t(i) + 1]->m_truncated))
            return true;
    return false;
}

bool hierarchicalDigraph::HasStereoBelow(const hierarchicalDigraph* node) {
    if (!node || node->m_atom < 0) return false;
    // Anything but code 1 counts, including an undecided centre (0).
    if (node->m_labeler->AtomCode(node->m_atom) != 1) return true;
    return std::any_of(node->m_branches.begin(), node->m_branches.end(),
                       [](const Node& b) { return HasStereoBelow(b.get()); });
}

// Looks at the lowest tied pair. When the upper two of four branches tie as well, it is the
// highest branch that decides.
bool hierarchicalDigraph::HasStereoTie() const {
    const int n = int(m_branches.size());
    for (int i = 0; i + 1 < n; ++i) {
        if (!Ties(i, i + 1)) continue;
        const hierarchicalDigraph* lower = m_branches[size_t(i)].get();
        const hierarchicalDigraph* upper = m_branches[size_t(i) + 1].get();
        if (!HasStereoBelow(lower)) return HasStereoBelow(upper);
        if (i == 0 && n == 4 && Ties(2, 3)) return HasStereoBelow(m_branches[3].get());
        return true;
    }
    return false;
}

// Follows ties downwards, taking the lower branch of each pair, until a node hangs on its parent
// by a double bond that may have a configuration.
bool hierarchicalDigraph::TieThroughStereoBond() const {
    if (m_atom >= 0 && m_parent && m_parent->m_atom >= 0) {
        const int16_t bond = m_labeler->CTab()->BondBetween(m_atom, m_parent->m_atom);
        if (bond >= 0 && m_molecule->GetBond(bond)->GetOrder() == 2 && m_labeler->BondCode(bond) != 1) return true;
    }
    for (size_t i = 0; i + 1 < m_branches.size(); ++i)
        if (Ties(int(i), int(i) + 1) && m_branches[i]->TieThroughStereoBond()) return true;
    return false;
}

bool hierarchicalDigraph::HasUndecidedTie() const {
    if (m_atom < 0) return false;
    for (size_t i = 0; i + 1 < m_branches.size(); ++i) {
        if (!Ties(int(i), int(i) + 1)) continue;
        const hierarchicalDigraph* lower = m_branches[i].get();
        // Phantoms, duplicates and atoms with a known parity do not make a tie undecided.
        if (lower->m_atom < 0 || lower->m_dupRank != 0 || m_labeler->AtomParity(lower->m_atom) > 0) continue;
        const int code = m_labeler->AtomCode(lower->m_atom);
        if (code == 6 || code == 7 || (code == 0 && m_labeler->PendingIsOpen())) return true;
    }
    for (const Node& b : m_branches)
        if (b->HasUndecidedTie()) return true;
    return m_labeler->PendingIsOpen() && m_labeler->AtomCode(m_atom) == 0;
}

// Needs exactly the two lowest branches to have value 1. Their order must then come from something
// other than the value, such as the group flag.
bool hierarchicalDigraph::TwoHydrogensDiffer() const {
    if (m_branches.size() != 4) return false;
    if (m_branches[0]->m_value != 1.0 || m_branches[1]->m_value != 1.0 || m_branches[2]->m_value == 1.0)
        return false;
    return m_branches[0]->RanksBelow(m_branches[1].get());
}

// --- Dump ----------------------------------------------------------------------------------------

void hierarchicalDigraph::Dump(const std::string& prefix) const {
    // Each level adds five characters to the prefix; the last five are replaced by the connector
    // to this node. The root has a short prefix and gets none.
    std::string line = prefix.size() > 4 ? prefix.substr(0, prefix.size() - 5) : prefix;
    if (prefix.size() > 4) line.append("+----");
    if (m_atom >= 0 && m_atom < m_molecule->GetNA())
        line += kvPeriodicTable::Instance().SymbolOf(m_molecule->GetAtom(m_atom)->GetType());
    else
        line += m_value != 0.0 ? "[H]" : "(empty)";
    line.append("(").append(std::to_string(m_atom)).append(")");
    static const char* const codeTexts[] = {"{R}", "{S}", "{r}", "{s}", "{R?}", "{S?}"};
    if (m_code >= 2 && m_code <= 7) line += codeTexts[m_code - 2];
    line += "\n";
    host::DebugOutput(line.c_str());
    for (auto it = m_branches.rbegin(); it != m_branches.rend(); ++it) {
        // Below the last branch the vertical bar is left out, as no sibling follows.
        const bool last = std::next(it) == m_branches.rend();
        (*it)->Dump(prefix + (last ? "     " : "|    "));
    }
}
