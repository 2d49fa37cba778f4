// Symmetry classes by refinement of atom invariants. Classes are compared
// as exact tuples (class, sorted (neighbour class, code) pairs), so that
// distinct atoms never merge however many classes a molecule has.
#include "perception/kvSymmetry.h"

#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/kvStereo.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>

namespace {

constexpr int16_t kSingleCode = 5;

bool IsSymmetryPlainHydrogen(const kvAtom* a) {
    return a->GetType() == 1 && a->GetMass() == 0 && a->GetCharge() == 0 && a->GetRadical() == 0;
}

// A list in ascending order that does not change when the set does, so a loop over it may remove
// members from the set.
std::vector<int16_t> MemberList(const kvSet& set) {
    std::vector<int16_t> out;
    out.reserve(size_t(set.Count()));
    for (int16_t i = set.FirstMember(); i >= 0; i = set.NextMember(i))
        out.push_back(i);
    return out;
}

kvSetMembers Members(const kvSet& set) { return kvSetMembers(set); }

// A stable sort that orders a short range in place: the standard one takes a buffer from the
// heap first, and most ranges the refinement sorts are a class of a few atoms.
template <class Iterator, class Less>
void SymmetryStableSort(Iterator first, Iterator last, Less less) {
    // Both branches must be stable and give the same order, because the order of equal atoms
    // carries over into later rounds and into the numbering of groups.
    if (last - first > 16) {
        std::stable_sort(first, last, less);
        return;
    }
    if (first == last) return;
    for (Iterator i = first + 1; i != last; ++i) {
        // The value is copied out first, since the shift overwrites its place. The strict
        // comparison stops at an equal element, which keeps the sort stable.
        const auto value = *i;
        Iterator j = i;
        for (; j != first && less(value, *(j - 1)); --j)
            *j = *(j - 1);
        *j = value;
    }
}

// A key of the refinement: a run of the key table's buffer, compared as a sequence.
struct SymmetryKey {
    // Points into the shared buffer and does not own it, so a key is valid only until the buffer
    // grows.
    const int32_t* values;
    uint32_t length;
    bool operator<(const SymmetryKey& other) const {
        // The first differing value decides, and a key that is the beginning of another sorts
        // first: {2, 1, 5} comes before {2, 1, 5, 1, 5}.
        return std::lexicographical_compare(values, values + length, other.values, other.values + other.length);
    }
    bool operator!=(const SymmetryKey& other) const {
        return !std::equal(values, values + length, other.values, other.values + other.length);
    }
};

// The refinement's keys of a round, by atom: each a run of one buffer.
struct SymmetryKeyTable {
    std::vector<int32_t>& data;
    // Offsets, not pointers, because the buffer can move while further keys are appended. The
    // pointer is formed at each access, once the round's keys are complete.
    std::vector<uint32_t>& start;
    std::vector<uint32_t>& length;
    SymmetryKey operator[](size_t a) const { return {data.data() + start[a], length[a]}; }
};

// Sorts the atoms by their keys (stable: equal keys keep their order) and numbers the classes
// from 1 in that order; returns the number of classes.
template <class Keys>
int32_t SymmetryClassesByKey(std::vector<int16_t>& ordered, std::vector<int16_t>& classOf, const Keys& keys) {
    // Keys 7, 3, 7 for atoms 0, 1, 2 give the order 1, 0, 2 and the classes 2, 1, 2. Numbering
    // from 1 leaves 0 for atoms outside the calculation and for empty slots of a centre.
    SymmetryStableSort(ordered.begin(), ordered.end(),
                     [&](int16_t a, int16_t b) { return keys[size_t(a)] < keys[size_t(b)]; });
    int32_t cls = 0;
    for (size_t i = 0; i < ordered.size(); ++i) {
        if (i == 0 || keys[size_t(ordered[i])] != keys[size_t(ordered[i - 1])]) ++cls;
        classOf[size_t(ordered[i])] = int16_t(cls);
    }
    return cls;
}

} // namespace

// Gathers the inputs and sizes the arrays; the classes are computed by Run. A null atom subset
// means the whole molecule, and a null bond subset means the bonds within the chosen atoms. The
// subsets are copied, but the labels are read later through the pointer and must live until then.
kvSymmetry::kvSymmetry(kvMolecule* mol, uint32_t opts, const kvSet* atomSubset, const kvSet* bondSubset,
                       const std::vector<int32_t>* lab, int32_t ext)
    : options(opts), labels(lab), extra(ext), molecule(mol) {
    ctab = mol->GetCTab(kvErr_Discard);
    perception = ctab ? ctab->GetPerception(false) : nullptr;
    if (perception) ringInfo = &perception->GetRingInfo();
    stereo = mol->GetStereoCandidates(kvErr_Discard);
    atomCount = mol->GetNA();
    bondCount = mol->GetNB();
    const size_t na = size_t(atomCount), nb = size_t(bondCount);
    classOfAtom.assign(na, 0);
    savedClassOfAtom.assign(na, 0);
    atomOrbit.assign(na, -1);
    bondOrbit.assign(nb, -1);
    // A value of -1 marks a ring key not yet computed; 0 is a valid key, for an atom in no counted
    // ring.
    ringKey.assign(na, -1);
    graph.entries.assign(na, {});
    userAtoms = atomSubset ? *atomSubset : kvSet(atomCount);
    if (!atomSubset) userAtoms.Fill(atomCount);
    if (bondSubset) {
        userBonds = *bondSubset;
    } else if (!atomSubset) {
        userBonds = kvSet(bondCount);
        userBonds.Fill(bondCount);
    } else {
        userBonds = mol->BondsWithin(*atomSubset);
    }
    ringTieBreak = true;
}

// Computes once and then answers true from the done flag. An exception of any kind becomes false
// and leaves the flag unset, so a later call computes again.
bool kvSymmetry::Run(bool flag) {
    if (done) return true;
    try {
        Compute(flag);
        done = true;
    } catch (...) {
        return false;
    }
    return true;
}

// First refines the classes by constitution alone and saves them as the base of the tests. It then
// finds the double bonds and centres whose substituents turn out equal, and refines a last time
// with the handedness of the centres that remain. With flag set, a double bond found false among
// the unspecified ones skips the tests in between.
void kvSymmetry::Compute(bool flag) {
    mvas_Orbits.Clear();
    mvbs_Orbits.Clear();
    AllEquivalentAtoms = kvSet(atomCount);
    AllEquivalentBonds = kvSet(bondCount);
    if (!ctab || !perception) throw std::runtime_error("molecule not perceived");
    Prepare();
    if (atoms.IsEmpty()) {
        numClasses = 0;
        return;
    }
    sameBonds = ctab->BondsOfAtoms(atoms) == bonds;
    ringTieBreak = true;
    atomList = MemberList(atoms);
    bondList = MemberList(bonds);
    FindStereoCandidates();
    AssignInitialClasses();
    ApplyLabels();
    BuildGraph();
    // No centres are passed and the cis/trans entries do not exist yet, so the saved classes
    // depend on neither handedness nor double bond geometry.
    Refine(kvSet(atomCount), false, true);
    SaveState();
    // Must follow SaveState. The entries stay in the graph, which RestoreState does not touch, and
    // so take part in every later refinement.
    AddCisTransEdges();
    kvSet R(bondCount);
    const bool changed = TestEitherDoubleBonds(R);
    if (!changed || !flag) {
        std::vector<int32_t> partners(size_t(atomCount), 0);
        PairUp(eitherDoubleBonds, -1, R, partners);
        // Each centre is tested on its own from the saved classes, so the outcome for one does not
        // pass to the next through the classes.
        for (int16_t c : Members(testCentres)) {
            TestCentre(c);
            RestoreState();
        }
        TestDoubleBonds(partners);
        RestoreState();
        // Renews the split by partners, which restoring the classes has just undone, before the
        // last refinement.
        SplitByPartners(partners);
    }
    // Centres found false keep no handedness: their equal substituents stay equal.
    Refine(candidateCentres - FalseTetrahedralStereoAtoms, true, false);
    SaveState();
    FindOrbits();
}

void kvSymmetry::Prepare() {
    atoms = userAtoms;
    atoms.Resize(atomCount);
    bonds = userBonds;
    bonds.Resize(bondCount);
    aromaticBonds = kvSet(bondCount);
    maskedHydrogens = kvSet(atomCount);
    maskedHydrogenBonds = kvSet(bondCount);
    if (!(options & NoBondOrders)) {
        aromaticBonds = perception->aromaticBonds & bonds;
        for (int16_t b : Members(aromaticBonds)) {
            // A triple bond in an aromatic ring takes the bonds of that ring out of the aromatic
            // set, so BondCode tells them apart by their orders.
            if (molecule->GetBond(b)->GetOrder() != 3) continue;
            const int ring = kvRingInfo::FirstRing(ringInfo->RingsOfBond(b, false) & ringInfo->FundRings());
            if (ring >= 0) aromaticBonds.Subtract(ringInfo->RingBonds(ring));
        }
    }
    // Plain terminal hydrogens are left out together with their bonds. A hydrogen stays if it has
    // no neighbour or several, if it carries a mass that the options do not ignore, or if its
    // neighbour is a hydrogen too, as otherwise H2 would lose both atoms.
    for (int16_t g : Members(perception->hydrogenAtoms & atoms)) {
        if (ctab->NumNeighbours(g) != 1) continue;
        const kvAtom* h = molecule->GetAtom(g);
        if (h->GetMass() != 0 && !(options & NoIsotope)) continue;
        if (molecule->GetAtom(ctab->NeighbourAtom(g, 0))->GetType() == 1) continue;
        atoms.Remove(g);
        bonds.Remove(ctab->NeighbourBond(g, 0));
    }
}

// Sorts the perceived elements into those to be tested and those false from the start. Without
// stereo candidates the sets stay empty.
void kvSymmetry::FindStereoCandidates() {
    FalseStereoDoubleBonds = kvSet(bondCount);
    FalseTetrahedralStereoAtoms = kvSet(atomCount);
    realDoubleBonds = kvSet(bondCount);
    eitherDoubleBonds = kvSet(bondCount);
    Unmasked_U_DoubleBonds = kvSet(bondCount);
    candidateCentres = kvSet(atomCount);
    if (stereo) {
        const kvSet either = stereo->unspecifiedDoubleBonds & bonds;
        const kvSet D = (stereo->definedDoubleBonds | stereo->unspecifiedDoubleBonds) & bonds;
        if (options & NoDoubleBondTests) {
            FalseStereoDoubleBonds = D;
        } else {
            // Collects the atoms whose double bonds cannot be stereo: those outside the second
            // period, except neutral ones with a table valence of at most 4, and those of degree 4
            // or more. A double bond touching one of them is false at once.
            kvSet H = ~perception->SecondPeriodAtoms();
            H.Resize(atomCount);
            for (int16_t a : Members(H)) {
                const int type = molecule->GetAtom(a)->GetType();
                // Pseudo-atoms (delocalised systems, query codes) have no table entry.
                const kvPeriodicTable& table = kvPeriodicTable::Instance();
                if (table.InRange(type) && table.ValenceFor(type, 0) <= 4 &&
                    perception->neutralAtoms.Contains(a))
                    H.Remove(a);
            }
            H.Union(perception->atomsDegree4Plus);
            const kvSet B = ctab->BondsOfAtoms(H);
            realDoubleBonds = D - B;
            FalseStereoDoubleBonds = D & B;
            // A subset of realDoubleBonds, so a bond settled among the unspecified ones has to be
            // removed from both sets.
            eitherDoubleBonds = either & realDoubleBonds;
        }
        const kvSet centres = stereo->definedCentres & atoms;
        if (options & NoCentreTests) {
            // With the centre tests turned off, each defined centre counts as false and none
            // becomes a candidate.
            FalseTetrahedralStereoAtoms = centres;
        } else {
            for (int16_t c : Members(centres)) {
                int heavy = 0, n = 0, notPlainH = 0;
                for (int j = 0; j < ctab->NumNeighbours(c); ++j) {
                    const int16_t w = ctab->NeighbourAtom(c, j);
                    if (!atoms.Contains(w)) continue;
                    ++n;
                    const kvAtom* a = molecule->GetAtom(w);
                    if (a->GetType() != 1) ++heavy;
                    if (!IsSymmetryPlainHydrogen(a)) ++notPlainH;
                }
                // Three heavy neighbours are enough; otherwise three neighbours that are not plain
                // hydrogens are needed. Carbon, oxygen and deuterium pass with heavy 2 and
                // notPlainH 3. Carbon, oxygen and plain hydrogens fail with 2 and 2, and such a
                // centre enters neither the candidates nor the false ones.
                if (heavy < 3 && (n < 3 || notPlainH < 3)) continue;
                candidateCentres.Add(c);
            }
        }
    }
    testCentres = candidateCentres;
}

// --- Classes ------------------------------------------------------------------------------

void kvSymmetry::AssignInitialClasses() {
    orderedAtoms = atomList;
    // Raw bond orders start every atom alike.
    std::vector<std::array<int32_t, 5>> keys(static_cast<size_t>(atomCount), std::array<int32_t, 5>{});
    if (!(options & RawBondOrders)) {
        for (int16_t a : atomList) {
            const kvAtom* atom = molecule->GetAtom(a);
            int32_t degree = 0;
            // Counts only bonds taking part, so the hydrogens removed in Prepare do not raise the
            // degree.
            for (int j = 0; j < ctab->NumNeighbours(a); ++j)
                degree += bonds.Contains(ctab->NeighbourBond(a, j));
            // Element before degree, mass, charge and radical fixes the order of the classes: a
            // carbon {6, 3, 0, 0, 0} comes before an oxygen {8, 1, 0, 0, 0}. An ignored property
            // is 0 for each atom and separates nothing.
            keys[size_t(a)] = {
                options & NoElement ? 0 : atom->GetType(), degree, options & NoIsotope ? 0 : atom->GetMass(),
                options & NoCharge ? 0 : atom->GetCharge(), options & NoRadical ? 0 : atom->GetRadical()};
        }
    }
    numClasses = SymmetryClassesByKey(orderedAtoms, classOfAtom, keys);
}

// Splits the initial classes by the caller's labels and by query features. The label stands first
// in the key, so it also decides the order of the classes.
void kvSymmetry::ApplyLabels() {
    if (!labels && !extra && !(options & QueryMolecule)) return;
    std::vector<int32_t> label(size_t(atomCount), 0);
    // The highest label in use. New labels are taken above it, so they cannot meet one the caller
    // gave.
    int32_t m = 0;
    if (labels) {
        for (size_t i = 0; i < label.size() && i < labels->size(); ++i)
            label[i] = (*labels)[i];
        for (int32_t v : label)
            m = std::max(m, v);
    }
    if (options & QueryMolecule) {
        // Each query atom gets a label of its own and so never shares a class with another atom.
        for (int16_t a : atomList)
            if (molecule->GetAtom(a)->IsQuery()) label[size_t(a)] = ++m;
        for (int16_t b : Members(bonds)) {
            if (!molecule->GetBond(b)->IsQuery()) continue;
            const int16_t x = ctab->BondAtom1(b), y = ctab->BondAtom2(b);
            // Ends with equal labels get one new label and stay comparable. Unequal ends get two
            // new labels in their old order: with m at 4, labels 1 and 3 become 5 and 6.
            if (label[size_t(x)] == label[size_t(y)]) {
                label[size_t(x)] = label[size_t(y)] = ++m;
            } else {
                const bool xLower = label[size_t(x)] < label[size_t(y)];
                label[size_t(xLower ? x : y)] = ++m;
                label[size_t(xLower ? y : x)] = ++m;
            }
        }
    }
    std::vector<std::array<int32_t, 2>> keys(static_cast<size_t>(atomCount), std::array<int32_t, 2>{});
    for (int16_t a : atomList)
        keys[size_t(a)] = {label[size_t(a)], classOfAtom[size_t(a)]};
    numClasses = SymmetryClassesByKey(orderedAtoms, classOfAtom, keys);
}

// With the default options the result lies from 3 to 8: orders 1 to 4 give 5 to 8, aromatic bonds
// and order 6 give 4, and other orders give 3. Cis/trans entries use 0 to 2 and parities 9 to 12,
// so the three kinds cannot be confused in a key.
int kvSymmetry::BondCode(int16_t b) const {
    const int order = molecule->GetBond(b)->GetOrder();
    if (options & RawBondOrders) return order;
    if (options & NoBondOrders) return 1;
    if (aromaticBonds.Contains(b) || order == 6) return 4;
    if (order >= 1 && order <= 4) return order + 4;
    return 3;
}

void kvSymmetry::BuildGraph() {
    // Room for the bonds and a few cis/trans entries, so that an atom's list is allocated once.
    for (int16_t a : atomList)
        graph.entries[size_t(a)].reserve(size_t(ctab->NumNeighbours(a)) + 2);
    for (int16_t b : Members(bonds)) {
        const int16_t x = ctab->BondAtom1(b), y = ctab->BondAtom2(b);
        if (!atoms.Contains(x) || !atoms.Contains(y)) continue;
        const int16_t code = int16_t(BondCode(b));
        // Each bond is entered at both ends, because a parity later recodes one direction alone.
        // The -1 marks a real bond, as opposed to a cis/trans entry that names its double bond.
        graph.entries[size_t(x)].push_back({y, code, -1});
        graph.entries[size_t(y)].push_back({x, code, -1});
    }
}

// Splits classes by the classes and codes of the neighbours, round by round, until a round adds
// none. Returns true if the number of classes grew, which tells Refine that more centres may have
// become distinct.
bool kvSymmetry::RefineBySums() {
    if (numClasses == int32_t(atomList.size())) return false;
    const int32_t start = numClasses;
    // The keys of a round lie end to end in one buffer, kept with the pair vector for all the
    // rounds and calls: only their contents change.
    SymmetryKeyTable keys{refineKeyData, refineKeyStart, refineKeyLength};
    keys.start.resize(static_cast<size_t>(atomCount));
    keys.length.resize(static_cast<size_t>(atomCount));
    std::vector<std::pair<int32_t, int32_t>>& pairs = refinePairs;
    const auto makeKey = [&](int16_t a) {
        pairs.clear();
        for (const auto& e : graph.entries[size_t(a)]) {
            // Entries of the double bond under test are left out, here as in touch and
            // CompareAtoms, so that its own geometry cannot tell its substituents apart.
            if (e.ctBond >= 0 && e.ctBond == graph.removedBond) continue;
            pairs.emplace_back(classOfAtom[size_t(e.atom)], e.code);
        }
        // Sorting makes the key independent of the order in which neighbours are listed. An atom
        // of class 2 next to class 3 by code 6 and class 1 by code 5 gets {2, 1, 5, 3, 6}.
        std::sort(pairs.begin(), pairs.end());
        keys.start[size_t(a)] = uint32_t(keys.data.size());
        keys.length[size_t(a)] = uint32_t(1 + 2 * pairs.size());
        // The own class comes first, so a round can split classes but never merge them or change
        // their order.
        keys.data.push_back(classOfAtom[size_t(a)]);
        for (const auto& p : pairs) {
            keys.data.push_back(p.first);
            keys.data.push_back(p.second);
        }
    };
    const size_t n = orderedAtoms.size();
    const auto classAt = [&](size_t i) { return classOfAtom[size_t(orderedAtoms[i])]; };
    // Atoms next to an atom whose class split in the last round. A class with
    // no such atom cannot split now: its neighbours' classes were renumbered
    // in order without splitting, so the keys that were equal stay equal.
    std::vector<uint8_t>& touched = refineTouched;
    // Every atom counts as touched at the start, since entry codes or classes may have changed
    // since the last call.
    touched.assign(static_cast<size_t>(atomCount), 1);
    std::vector<int16_t>& split = refineSplit;
    split.clear();
    const auto touch = [&] {
        std::fill(touched.begin(), touched.end(), uint8_t(0));
        for (int16_t a : split)
            for (const auto& e : graph.entries[size_t(a)])
                if (!(e.ctBond >= 0 && e.ctBond == graph.removedBond)) touched[size_t(e.atom)] = 1;
    };
    for (;;) {
        const int32_t before = numClasses;
        // The shorter path below needs the atoms to stand in the order of their classes. If they
        // do not, keys are made for all and the whole list is sorted.
        bool inClassOrder = n == atomList.size();
        for (size_t i = 1; i < n && inClassOrder; ++i)
            inClassOrder = classAt(i - 1) <= classAt(i);
        keys.data.clear();
        if (!inClassOrder) {
            for (int16_t a : atomList)
                makeKey(a);
            numClasses = SymmetryClassesByKey(orderedAtoms, classOfAtom, keys);
            std::fill(touched.begin(), touched.end(), uint8_t(1));
        } else {
            // The atoms stand in the order of their classes, and a key begins with the class: the
            // sort by keys orders each class on its own, and an atom alone in its class, or in a
            // class that cannot split, keeps its place without a key. All keys are made from the
            // old classes before any changes.
            const auto mayChange = [&](size_t begin, size_t end) {
                if (end - begin < 2) return false;
                for (size_t i = begin; i < end; ++i)
                    if (touched[size_t(orderedAtoms[i])]) return true;
                return false;
            };
            // A first pass just makes the keys. Renumbering in the same pass would mix old and new
            // neighbour classes within one round.
            for (size_t begin = 0, end = 0; begin < n; begin = end) {
                for (end = begin + 1; end < n && classAt(end) == classAt(begin);)
                    ++end;
                if (mayChange(begin, end))
                    for (size_t i = begin; i < end; ++i)
                        makeKey(orderedAtoms[i]);
            }
            int32_t cls = 0;
            split.clear();
            // The runs can still be found by class here, because the atoms from begin onwards keep
            // their old numbers until their own run is handled. The touched flags are unchanged,
            // so mayChange answers as in the first pass.
            for (size_t begin = 0, end = 0; begin < n; begin = end) {
                for (end = begin + 1; end < n && classAt(end) == classAt(begin);)
                    ++end;
                const auto first = orderedAtoms.begin() + std::ptrdiff_t(begin),
                           last = orderedAtoms.begin() + std::ptrdiff_t(end);
                if (!mayChange(begin, end)) {
                    // An unsplit class still needs a new number, as an earlier split moves it up:
                    // when the first class of 1, 1, 2, 2 splits, the result is 1, 2, 3, 3.
                    ++cls;
                    for (size_t i = begin; i < end; ++i)
                        classOfAtom[size_t(orderedAtoms[i])] = int16_t(cls);
                    continue;
                }
                SymmetryStableSort(first, last,
                                 [&](int16_t a, int16_t b) { return keys[size_t(a)] < keys[size_t(b)]; });
                const int32_t firstClass = cls + 1;
                for (size_t i = begin; i < end; ++i) {
                    if (i == begin || keys[size_t(orderedAtoms[i])] != keys[size_t(orderedAtoms[i - 1])]) ++cls;
                    classOfAtom[size_t(orderedAtoms[i])] = int16_t(cls);
                }
                // A class that kept one number is not recorded, so its neighbours are not examined
                // again on its account.
                if (cls > firstClass) split.insert(split.end(), first, last);
            }
            numClasses = cls;
            touch();
        }
        if (numClasses <= before) break;
    }
    return numClasses > start;
}

// Orders two atoms by class, then by the number of entries, then by the sorted entries, where the
// code counts before the neighbour's class. Returns 0 if no difference is found. The two member
// buffers are separate because both lists are held by reference at once.
int kvSymmetry::CompareAtoms(int16_t x, int16_t y) const {
    auto sorted = [&](int16_t a, std::vector<std::pair<int32_t, int32_t>>& v) -> const auto& {
        v.clear();
        for (const auto& e : graph.entries[size_t(a)])
            if (!(e.ctBond >= 0 && e.ctBond == graph.removedBond))
                v.emplace_back(classOfAtom[size_t(e.atom)], e.code);
        std::sort(v.begin(), v.end());
        return v;
    };
    if (classOfAtom[size_t(x)] != classOfAtom[size_t(y)])
        return classOfAtom[size_t(x)] < classOfAtom[size_t(y)] ? -1 : 1;
    const auto& ex = sorted(x, compareX);
    const auto& ey = sorted(y, compareY);
    if (ex.size() != ey.size()) return ex.size() < ey.size() ? -1 : 1;
    for (size_t i = 0; i < ex.size(); ++i) {
        if (ex[i].second != ey[i].second) return ex[i].second < ey[i].second ? -1 : 1;
        if (ex[i].first != ey[i].first) return ex[i].first < ey[i].first ? -1 : 1;
    }
    return 0;
}

// Adds 8 to the power of the ring size for each ring whose bonds all take part. A five-ring gives
// 32768, a six-ring 262144, and an atom shared by two six-rings 524288. Sizes above 9 count as 9,
// and the 64-bit sum is cut to INT32_MAX, which sixteen rings of that size would exceed.
int kvSymmetry::RingKeyOf(int16_t a) {
    if (ringKey[size_t(a)] >= 0) return ringKey[size_t(a)];
    int64_t sum = 0;
    const kvSet rings = ringInfo->RingsOfAtom(a, true);
    for (int16_t r = rings.FirstMember(); r >= 0; r = rings.NextMember(r)) {
        if (!bonds.ContainsAll(ringInfo->RingBonds(r))) continue;
        int64_t v = 1;
        for (int k = 0; k < std::min(ringInfo->RingSize(r), 9); ++k)
            v *= 8;
        sum += v;
    }
    ringKey[size_t(a)] = int32_t(std::min<int64_t>(sum, INT32_MAX));
    return ringKey[size_t(a)];
}

// Raises every atom from the position on by one class, so the numbers stay in step with the order
// of the atoms: 1, 2, 2, 3 split at position 2 becomes 1, 2, 3, 4.
void kvSymmetry::SplitClassAt(size_t position) {
    for (size_t i = position; i < orderedAtoms.size(); ++i)
        ++classOfAtom[size_t(orderedAtoms[i])];
    ++numClasses;
}

// Breaks ties inside a class by CompareAtoms and, if that finds no difference and ringTieBreak is
// set, by ring keys. In both cases the larger one comes first and gets the lower class.
bool kvSymmetry::SplitTies() {
    if (numClasses >= int32_t(atomList.size())) return false;
    bool split = false;
    size_t end = orderedAtoms.size();
    // Runs from the last class to the first, because a split raises the numbers of everything
    // behind it and must not disturb the classes still to be visited.
    while (end > 0) {
        size_t begin = end - 1;
        const int16_t cls = classOfAtom[size_t(orderedAtoms[begin])];
        while (begin > 0 && classOfAtom[size_t(orderedAtoms[begin - 1])] == cls)
            --begin;
        if (end - begin > 1) {
            auto first = orderedAtoms.begin() + std::ptrdiff_t(begin),
                 last = orderedAtoms.begin() + std::ptrdiff_t(end);
            SymmetryStableSort(first, last, [&](int16_t x, int16_t y) { return CompareAtoms(x, y) > 0; });
            bool differ = false;
            for (size_t i = begin + 1; i < end; ++i)
                differ |= CompareAtoms(orderedAtoms[i - 1], orderedAtoms[i]) != 0;
            auto differs = [&](size_t i) { return CompareAtoms(orderedAtoms[i - 1], orderedAtoms[i]) != 0; };
            if (!differ && ringTieBreak) {
                SymmetryStableSort(first, last,
                                 [&](int16_t x, int16_t y) { return RingKeyOf(x) > RingKeyOf(y); });
                for (size_t i = begin + 1; i < end; ++i) {
                    if (RingKeyOf(orderedAtoms[i - 1]) != RingKeyOf(orderedAtoms[i])) differ = true;
                }
                if (differ) {
                    // Split points are taken from the back too, so the atoms in front of each one
                    // still share the old class.
                    for (size_t i = end - 1; i > begin; --i)
                        if (RingKeyOf(orderedAtoms[i - 1]) != RingKeyOf(orderedAtoms[i])) SplitClassAt(i);
                    split = true;
                }
            } else if (differ) {
                for (size_t i = end - 1; i > begin; --i)
                    if (differs(i)) SplitClassAt(i);
                split = true;
            }
        }
        end = begin;
    }
    return split;
}

// --- Centres --------------------------------------------------------------------------------

kvSymmetry::CentreOrder kvSymmetry::EvaluateCentre(int16_t c) const {
    // Without stereo candidates the centre is given code 1.
    kvStereo_sp3 element(molecule, c, stereo ? stereo->AtomParity(c) : 1);
    CentreOrder out{};
    for (int i = 0; i < 4; ++i)
        out.atoms[i] = element.Slot(i);
    bool odd = element.Parity() == 2;
    // A neighbour outside the calculation, such as a removed hydrogen, becomes an empty slot of
    // class 0 and sorts to the end.
    for (int i = 0; i < 4; ++i)
        if (out.atoms[i] >= 0 && !atoms.Contains(out.atoms[i])) out.atoms[i] = -1;
    auto cls = [&](int16_t a) { return a < 0 ? 0 : int(classOfAtom[size_t(a)]); };
    // Sorts the slots by falling class and flips odd with each exchange; a centre of code 2 starts
    // odd. Classes 1, 3, 2, 0 need two exchanges to reach 3, 2, 1, 0. With code 1 that order
    // stands, and with code 2 the last two slots are exchanged, giving 3, 2, 0, 1.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3 - i; ++j) {
            if (cls(out.atoms[j]) < cls(out.atoms[j + 1])) {
                std::swap(out.atoms[j], out.atoms[j + 1]);
                odd = !odd;
            }
        }
    }
    // Counts equal neighbours in the sorted order, not atoms: classes 3, 3, 2, 0 give 1, while 3,
    // 3, 3, 0 and 3, 3, 2, 2 both give 2.
    out.duplicates = 0;
    int equalAt = -1;
    for (int i = 0; i < 3; ++i) {
        if (cls(out.atoms[i]) == cls(out.atoms[i + 1])) {
            ++out.duplicates;
            equalAt = i;
        }
    }
    // The order must keep the handedness: an odd permutation is mended by
    // exchanging two equal neighbours, or else the last two.
    if (odd) {
        const int k = equalAt >= 0 ? equalAt : 2;
        std::swap(out.atoms[k], out.atoms[k + 1]);
    }
    return out;
}

void kvSymmetry::SetEntryCode(int16_t from, int16_t to, int16_t code) {
    // Leaves cis/trans entries to the same atom alone, and changes just the direction seen from
    // the first atom.
    for (auto& e : graph.entries[size_t(from)])
        if (e.atom == to && e.ctBond < 0) e.code = code;
}

// Writes the handedness of each usable centre into the graph: the neighbour in position i sees the
// centre with code 9 + i. The classes do not change here, so the order of the centres within a
// call does not matter.
bool kvSymmetry::ApplyParities(kvSet& centres, std::vector<int16_t>& applied) {
    bool any = false;
    for (int16_t c : Members(centres)) {
        const CentreOrder order = EvaluateCentre(c);
        // One equal pair is allowed. Its two atoms then get different codes, which separates them
        // in the next refinement. With more duplicates the centre waits until the classes are
        // finer.
        if (order.duplicates > 1) continue;
        for (int i = 0; i < 4; ++i)
            if (order.atoms[i] >= 0) SetEntryCode(order.atoms[i], c, int16_t(9 + i));
        centres.Remove(c);
        applied.push_back(c);
        any = true;
    }
    return any;
}

// Gives the neighbours' entries to the centre their plain bond code again.
void kvSymmetry::ResetCentre(int16_t c) {
    for (int j = 0; j < ctab->NumNeighbours(c); ++j) {
        const int16_t w = ctab->NeighbourAtom(c, j);
        if (atoms.Contains(w)) SetEntryCode(w, c, int16_t(BondCode(ctab->NeighbourBond(c, j))));
    }
}

// Refines, applies the centres that have become distinct enough, and repeats until nothing grows
// or no centre is left to apply. The set is taken by value because ApplyParities removes what it
// has used.
void kvSymmetry::Refine(kvSet centres, bool keepParities, bool sumsOnly) {
    std::vector<int16_t> applied;
    auto refine = [&] {
        if (sumsOnly) return RefineBySums();
        bool any = false;
        for (;;) {
            // Both steps run in each turn, since a tie split gives the sums new classes to spread,
            // and the other way round.
            const bool a = RefineBySums();
            const bool b = SplitTies();
            if (!a && !b) break;
            any = true;
        }
        return any;
    };
    ApplyParities(centres, applied);
    bool grew = refine();
    while (grew) {
        if (!ApplyParities(centres, applied)) break;
        grew = refine();
    }
    // Takes back the codes but not the classes; a caller that wants the old classes must call
    // RestoreState.
    if (!keepParities)
        for (int16_t c : applied)
            ResetCentre(c);
}

void kvSymmetry::TestCentre(int16_t c) {
    CentreOrder order = EvaluateCentre(c);
    // Four different neighbours already make a true centre, so no refinement is needed.
    if (order.duplicates == 0) return;
    kvSet others = candidateCentres;
    // The centre must not take part in its own test: its parity would separate the very neighbours
    // whose equality is in question.
    others.Remove(c);
    Refine(others, false, true);
    order = EvaluateCentre(c);
    // Any equal pair left makes the centre false. A spiro atom is excused up to two duplicates, as
    // with classes 5, 5, 3, 3, and is false when all four are equal.
    if (order.duplicates > 0 && (!ringInfo->SpiroAtoms().Contains(c) || order.duplicates > 2))
        FalseTetrahedralStereoAtoms.Add(c);
}

// --- Double bonds ----------------------------------------------------------------------------

void kvSymmetry::Substituents(int16_t end, int16_t far, int16_t out[2]) const {
    // Takes at most two neighbours from the calculation; an unused place stays -1, so callers can
    // count the substituents by sign.
    out[0] = out[1] = -1;
    int k = 0;
    for (int j = 0; j < ctab->NumNeighbours(end) && k < 2; ++j) {
        const int16_t w = ctab->NeighbourAtom(end, j);
        if (w != far && atoms.Contains(w)) out[k++] = w;
    }
}

void kvSymmetry::AddCisTransEdges() {
    if (options & NoDoubleBondTests || !stereo) return;
    for (int16_t b : Members(perception->doubleBonds & bonds)) {
        const int code = stereo->BondParity(b);
        // Codes 0 and 4 say nothing about a configuration and get no entries, while code 3 gets
        // entries marked as unspecified.
        if (code == 0 || code == 4) continue;
        SetCisTransCodes(b, -1);
    }
}

// Makes (p -1: from the cache's relation) or recodes the cis/trans entries of a bond.
void kvSymmetry::SetCisTransCodes(int16_t b, int p) {
    const int16_t x = ctab->BondAtom1(b), y = ctab->BondAtom2(b);
    std::vector<int16_t> X, Y;
    for (int j = 0; j < ctab->NumNeighbours(x); ++j)
        if (ctab->NeighbourAtom(x, j) != y && atoms.Contains(ctab->NeighbourAtom(x, j)))
            X.push_back(ctab->NeighbourAtom(x, j));
    for (int j = 0; j < ctab->NumNeighbours(y); ++j)
        if (ctab->NeighbourAtom(y, j) != x && atoms.Contains(ctab->NeighbourAtom(y, j)))
            Y.push_back(ctab->NeighbourAtom(y, j));
    // An atom bound to both ends, as in a three-membered ring, lies on neither side and is taken
    // out of both lists.
    std::vector<int16_t> common;
    for (int16_t s : X)
        if (std::find(Y.begin(), Y.end(), s) != Y.end()) common.push_back(s);
    for (int16_t s : common) {
        X.erase(std::remove(X.begin(), X.end(), s), X.end());
        Y.erase(std::remove(Y.begin(), Y.end(), s), Y.end());
    }
    const bool create = p < 0;
    if (create) {
        // One substituent at each end leaves no pair to compare, so the bond needs no test and
        // stays true.
        if (X.size() == 1 && Y.size() == 1) realDoubleBonds.Remove(b);
        p = 1;
        if (!X.empty() && !Y.empty()) {
            const int rel = stereo->DoubleBondRelation(b, X[0], Y[0]);
            // The relation of the first substituents becomes 0 for unknown, 1 for the same side
            // and 2 for opposite sides.
            p = rel == 0 ? 0 : rel == kvStereo_OppositeSides ? 2 : 1;
        }
    }
    for (size_t k = 0; k < X.size(); ++k) {
        for (size_t j = 0; j < Y.size(); ++j) {
            // The entry code is 0 for atoms on the same side, 1 for opposite sides and 2 for
            // unknown. For p = 2 the first atoms of both ends get 1, while the first of one and
            // the second of the other get 0.
            const int16_t code = int16_t(p == 0 ? 2 : j == k ? p - 1 : 2 - p);
            if (create) {
                graph.entries[size_t(X[k])].push_back({Y[j], code, b});
                graph.entries[size_t(Y[j])].push_back({X[k], code, b});
                continue;
            }
            for (auto& e : graph.entries[size_t(X[k])])
                if (e.atom == Y[j] && e.ctBond == b) e.code = code;
            for (auto& e : graph.entries[size_t(Y[j])])
                if (e.atom == X[k] && e.ctBond == b) e.code = code;
        }
    }
}

// Decides whether an end cannot carry a configuration. Two substituents must differ in class. A
// single one must not be doubly bound itself. A bare end counts as equivalent unless it is a
// radical or an anion.
kvSymmetry::EndInfo kvSymmetry::EvaluateEnd(int16_t end, int16_t far,
                                            const std::vector<int16_t>& classes) const {
    int16_t s[2];
    Substituents(end, far, s);
    EndInfo info{false, (s[0] >= 0) + (s[1] >= 0), false};
    if (info.substituents == 2) {
        info.equalPair = classes[size_t(s[0])] == classes[size_t(s[1])];
        info.equivalent = info.equalPair;
    } else if (info.substituents == 1) {
        info.equivalent = molecule->GetBond(ctab->BondBetween(end, s[0]))->GetOrder() == 2;
    } else {
        info.equivalent = !perception->radical1Atoms.Contains(end) && !perception->anionAtoms.Contains(end);
    }
    return info;
}

bool kvSymmetry::BondEndEquivalent(int16_t b, const std::vector<int16_t>& classes, bool* mirror) const {
    const int16_t x = ctab->BondAtom1(b), y = ctab->BondAtom2(b);
    const EndInfo ex = EvaluateEnd(x, y, classes), ey = EvaluateEnd(y, x, classes);
    // The mirror answer tells whether the two ends match each other although neither has equal
    // substituents: classes 4, 7 at one end and 7, 4 at the other match crosswise. A caller that
    // does not need it passes null.
    if (mirror) {
        int16_t sx[2], sy[2];
        Substituents(x, y, sx);
        Substituents(y, x, sy);
        bool m = false;
        if (ex.substituents == 2 && ey.substituents == 2) {
            const bool cross = classes[size_t(sx[0])] == classes[size_t(sy[1])] &&
                               classes[size_t(sx[1])] == classes[size_t(sy[0])];
            m = (ex.equalPair && ey.equalPair) || cross;
        } else if (ex.substituents == 2 && ex.equalPair && ey.substituents == 0) {
            m = true;
        } else if (ex.substituents == 0 && (ey.substituents == 0 || ey.substituents == 2)) {
            m = true;
        }
        if (ex.substituents == 1 || ey.substituents == 1) m = false;
        *mirror = m;
    }
    return ex.equivalent || ey.equivalent;
}

void kvSymmetry::PairUp(const kvSet& set, int16_t excluded, const kvSet& R,
                        std::vector<int32_t>& partners) const {
    // For each atom, -1 means unmarked, -2 means next to an end of a listed bond, and a value from
    // 0 up is the partner at the other end of a bond in R. The excluded bond leaves no marks, so
    // it cannot influence its own test.
    partners.assign(size_t(atomCount), -1);
    for (int16_t b : Members(set)) {
        if (b == excluded) continue;
        const int16_t x = ctab->BondAtom1(b), y = ctab->BondAtom2(b);
        if (R.Contains(b)) {
            partners[size_t(x)] = y;
            partners[size_t(y)] = x;
            continue;
        }
        for (int16_t end : {x, y})
            for (int j = 0; j < ctab->NumNeighbours(end); ++j) {
                const int16_t w = ctab->NeighbourAtom(end, j);
                if (w != x && w != y) partners[size_t(w)] = -2;
            }
    }
}

// Splits each class into groups: a marked atom opens a group, a partner of the same class joins
// it, and unmarked atoms stay together at the end. In a class where a and b are partners, c has -2
// and d has -1, the groups are 0, 0, 1 and INT32_MAX, which makes three classes.
void kvSymmetry::SplitByPartners(const std::vector<int32_t>& partners) {
    std::vector<std::array<int32_t, 2>> keys(static_cast<size_t>(atomCount), std::array<int32_t, 2>{});
    // The group of each atom of the class at hand (INT32_MAX: none), numbered in the class's order;
    // an atom's partner of the same class joins its group.
    std::vector<int32_t> group(static_cast<size_t>(atomCount), INT32_MAX);
    size_t begin = 0;
    while (begin < orderedAtoms.size()) {
        size_t end = begin;
        const int16_t cls = classOfAtom[size_t(orderedAtoms[begin])];
        while (end < orderedAtoms.size() && classOfAtom[size_t(orderedAtoms[end])] == cls)
            ++end;
        int32_t next = 0;
        for (size_t i = begin; i < end; ++i) {
            const int16_t a = orderedAtoms[i];
            if (partners[size_t(a)] == -1 || group[size_t(a)] != INT32_MAX) continue;
            group[size_t(a)] = next;
            const int32_t p = partners[size_t(a)];
            if (p >= 0 && classOfAtom[size_t(p)] == cls && group[size_t(p)] == INT32_MAX) group[size_t(p)] = next;
            ++next;
        }
        for (size_t i = begin; i < end; ++i) {
            const int16_t a = orderedAtoms[i];
            keys[size_t(a)] = {cls, group[size_t(a)]};
        }
        // Cleared for the next class, whose groups are numbered from 0 again. A partner joins only
        // within the class, so this range covers all that was set.
        for (size_t i = begin; i < end; ++i)
            group[size_t(orderedAtoms[i])] = INT32_MAX;
        begin = end;
    }
    numClasses = SymmetryClassesByKey(orderedAtoms, classOfAtom, keys);
}

bool kvSymmetry::TestEitherDoubleBonds(kvSet& R) {
    if (eitherDoubleBonds.IsEmpty()) return false;
    const int before = FalseStereoDoubleBonds.Count();
    for (int16_t b : Members(eitherDoubleBonds)) {
        bool mirror = false;
        // Ends that differ by constitution and do not mirror each other cannot become equal by
        // refinement, so the bond needs no further test and is not false.
        if (!BondEndEquivalent(b, savedClassOfAtom, &mirror) && !mirror) {
            realDoubleBonds.Remove(b);
            eitherDoubleBonds.Remove(b);
        }
    }
    // A fixed list, because bonds leave the set while the passes run.
    const std::vector<int16_t> pending = MemberList(eitherDoubleBonds);
    int16_t lastChange = -1;
    bool firstPass = true;
    std::vector<int32_t> partners;
    for (int guard = 0; guard <= int(pending.size()) + 1; ++guard) {
        bool changedThisPass = false;
        for (int16_t b : pending) {
            // Coming round to the last bond that changed something, with no change since, means
            // the other bonds have been tried without effect, so the passes can end.
            if (!firstPass && b == lastChange && !changedThisPass)
                return FalseStereoDoubleBonds.Count() > before;
            if (!eitherDoubleBonds.Contains(b)) continue;
            // Each bond is tested from the saved classes, with the marks of the other unspecified
            // bonds and the parities of the centres taken into account.
            RestoreState();
            PairUp(eitherDoubleBonds, b, R, partners);
            SplitByPartners(partners);
            Refine(candidateCentres, false, true);
            bool mirror = false;
            const int16_t x = ctab->BondAtom1(b), y = ctab->BondAtom2(b);
            if (BondEndEquivalent(b, classOfAtom, &mirror)) {
                // A false bond no longer counts as unspecified: its entries change from code 2 to
                // those of a fixed side, so that it stops acting as a source of difference.
                SetCisTransCodes(b, stereo->BondParity(b) == 2 ? 2 : 1);
                realDoubleBonds.Remove(b);
                eitherDoubleBonds.Remove(b);
                FalseStereoDoubleBonds.Add(b);
                Unmasked_U_DoubleBonds.Add(b);
                if (EvaluateEnd(x, y, classOfAtom).substituents == 2) {
                    changedThisPass = true;
                    lastChange = b;
                }
            } else if (mirror && !R.Contains(b)) {
                // Bonds with matching ends are remembered, and PairUp then treats their ends as
                // partners. This can change the result for bonds tested earlier, so another pass
                // is needed.
                R.Add(b);
                changedThisPass = true;
                lastChange = b;
            }
        }
        if (!changedThisPass) break;
        firstPass = false;
    }
    RestoreState();
    return FalseStereoDoubleBonds.Count() > before;
}

void kvSymmetry::TestDoubleBonds(const std::vector<int32_t>& partners) {
    for (int16_t b : Members(realDoubleBonds - eitherDoubleBonds)) {
        // Substituents that differ by constitution alone cannot become equal through refinement,
        // so such a bond stays true without a test.
        if (!BondEndEquivalent(b, savedClassOfAtom, nullptr)) continue;
        // Hides the bond's own cis/trans entries during the refinement. It must be set back to -1
        // before the next one, or the bond would be missing from later classes too.
        graph.removedBond = b;
        RestoreState();
        SplitByPartners(partners);
        Refine(candidateCentres, false, true);
        graph.removedBond = -1;
        // If an end is still equivalent when the rest of the molecule's stereo is counted, the
        // bond is false.
        if (BondEndEquivalent(b, classOfAtom, nullptr)) {
            realDoubleBonds.Remove(b);
            FalseStereoDoubleBonds.Add(b);
        }
    }
}

// Saves the classes, their number and the order of the atoms, which must always change together.
// The graph is not included, so codes written by ApplyParities have to be undone by Refine itself.
void kvSymmetry::SaveState() {
    savedClassOfAtom = classOfAtom;
    savedNumClasses = numClasses;
    savedOrderedAtoms = orderedAtoms;
}

void kvSymmetry::RestoreState() {
    classOfAtom = savedClassOfAtom;
    numClasses = savedNumClasses;
    orderedAtoms = savedOrderedAtoms;
}
