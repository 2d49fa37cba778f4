// Names and numberings of carbocyclic monocycles, von Baeyer and spiro
// systems, and the hydrogen-position analysis of partly saturated rings.
// Names follow IUPAC rules A-11 (monocycles), A-31/A-32 (von Baeyer), A-41/A-42
// (spiro) and B-14 (replacement prefixes).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "naming/MolfileReader.h"
#include "naming/RingClassification.h"
#include "naming/RingNaming.h"
#include "naming/tests/NamingStructures.h"

using namespace tavlex;
using naming_test::Builder;
using naming_test::Classify;

namespace {

class RingNamingTest : public naming_test::EngineTest {};

struct Call {
    uint8_t firstPart = 1, bond = 1, attachment = 0, partner = 0, start = 0;
    PrefixList prefixes{};
};

// The locant (position) of an atom in the main numbering, 0 when absent.
int LocantOf(const RingParent& r, int atom, int table = 0) {
    for (size_t k = 0; k < r.atomList.Size(); ++k)
        if (r.numberings[size_t(table)][k].number == atom) return int(k) + 1;
    return 0;
}

int LiveTables(const RingParent& r) {
    int n = 0;
    while (n < kNumberings - 1 && r.numberings[size_t(n)][0].number != 0)
        ++n;
    return n;
}

// Every stored numbering is a permutation of the ring atoms, and all differ.
void ExpectDistinctPermutations(const RingParent& r) {
    std::set<std::vector<int>> seen;
    for (int t = 0; t < LiveTables(r); ++t) {
        std::vector<int> atoms;
        for (size_t k = 0; k < r.atomList.Size(); ++k)
            atoms.push_back(r.numberings[size_t(t)][k].number);
        std::vector<int> sorted = atoms;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> list(r.atomList.bytes.begin(), r.atomList.bytes.begin() + r.atomList.Size());
        std::sort(list.begin(), list.end());
        EXPECT_EQ(sorted, list) << t;
        EXPECT_TRUE(seen.insert(atoms).second) << t;
    }
}

Builder Cyclohexene() {
    return [] {
        Builder b;
        b.Ring({6, 6, 6, 6, 6, 6}, {1, 1, 2, 1, 1, 1});
        return b;
    }();
}

TEST_F(RingNamingTest, CarbocyclesAsParentsAndSubstituents) {
    // rows: ring size, bond codes, substituent bond (0 parent), descriptor, name
    const struct {
        int size;
        std::vector<int> codes;
        int subBond;
        uint8_t descriptor;
        std::string name;
    } cases[] = {
        {6, {}, 0, 0, "cyclohexane"},
        {6, {2, 1, 2, 1, 2, 1}, 0, 0, "benzene"},
        {6, {2, 1, 2, 1, 2, 1}, 1, 0, "phenyl"},
        {8, {2, 1, 2, 1, 2, 1, 2, 1}, 0, 0, "cyclooctatetraene"},
        {8,
         {2, 1, 2, 1, 2, 1, 2, 1},
         1,
         0,
         "\xB0"
         "cyclooctatetraenyl"},
        {6, {1, 1, 2}, 0, 0, "cyclohex-1-ene"},
        {6, {1, 2, 1, 2}, 0, 0, "cyclohexa-1,3-diene"},
        {3, {}, 1, 0, "cyclopropyl"},
        {4, {}, 2, 10, "cyclobut-(\xC0)-ylidene"},
        {12, {1, 1, 1, 1, 3}, 0, 0, "cyclododec-1-yne"},
    };
    for (const auto& c : cases) {
        Restart();
        Builder b;
        const std::vector<int> ring = b.Ring(std::vector<int>(size_t(c.size), 6), c.codes);
        int outside = 0;
        if (c.subBond) {
            outside = b.Atom();
            b.Bond(ring[2], outside, c.subBond);
        }
        RingParent* r = Classify(b);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->ringClass, kCarbocycle);
        Call k;
        if (c.subBond) {
            k.firstPart = 0;
            k.bond = uint8_t(c.subBond);
            k.attachment = uint8_t(ring[2]);
            k.partner = uint8_t(outside);
            Engine().DoubleBondDescriptor[size_t(ring[2])] = c.descriptor;
        }
        NameCarbocycle(*r, k.firstPart, k.bond, k.attachment, k.partner, k.prefixes, 0, k.start, 1);
        EXPECT_EQ(r->name.Str(), c.name) << c.name;
        EXPECT_EQ(Engine().ErrorFlag, 0) << c.name;
        if (c.subBond) {
            EXPECT_EQ(LocantOf(*r, ring[2]), 1) << c.name;
        }
        if (c.descriptor) {
            EXPECT_EQ(Engine().DoubleBondDescriptor[size_t(ring[2])], 100);
        }
        ExpectDistinctPermutations(*r);
    }
}

TEST_F(RingNamingTest, CarbocycleNumberingGivesMultipleBondsAndPrefixesLowLocants) {
    // Cyclohexene: the double bond takes locants 1 and 2.
    Builder ene = Cyclohexene();
    RingParent* r = Classify(ene);
    ASSERT_NE(r, nullptr);
    Call k;
    NameCarbocycle(*r, k.firstPart, k.bond, k.attachment, k.partner, k.prefixes, 0, k.start, 1);
    std::set<int> first = {r->numberings[0][0].number, r->numberings[0][1].number};
    EXPECT_EQ(first, (std::set<int>{3, 4}));

    // Two identical prefixes on atoms 1 and 4 of cyclohexane: both ways tie.
    Restart();
    Builder b;
    b.Carbocycle(6);
    const int m1 = b.Atom(), m4 = b.Atom();
    b.Bond(1, m1);
    b.Bond(4, m4);
    r = Classify(b);
    ASSERT_NE(r, nullptr);
    GroupRecord g1, g4;
    g1.parentAtom = 1;
    g1.atomCount = 1;
    g1.atoms[0] = uint8_t(m1);
    g4 = g1;
    g4.parentAtom = 4;
    g4.atoms[0] = uint8_t(m4);
    k = Call{};
    k.prefixes[1] = &g1;
    k.prefixes[2] = &g4;
    NameCarbocycle(*r, k.firstPart, k.bond, k.attachment, k.partner, k.prefixes, 0, k.start, 1);
    EXPECT_EQ(r->ambiguous, 1);
    EXPECT_GE(LiveTables(*r), 2);
    for (int t = 0; t < 2; ++t) {
        std::set<int> locants = {LocantOf(*r, 1, t), LocantOf(*r, 4, t)};
        EXPECT_EQ(locants, (std::set<int>{1, 4})) << t;
    }
    EXPECT_EQ(r->name.Str(), "cyclohexane");
    EXPECT_EQ(Engine().HeteroLocantCount, 0);

    // Prefixes at 1 and 3 of cyclohexene (double bond 4-5 in atom numbers):
    // the double bond decides first, so C1 of the ring is a double-bond atom.
    Restart();
    Builder c = Cyclohexene();
    const int x = c.Atom();
    c.Bond(1, x);
    r = Classify(c);
    ASSERT_NE(r, nullptr);
    GroupRecord gx;
    gx.parentAtom = 1;
    gx.atomCount = 1;
    gx.atoms[0] = uint8_t(x);
    k = Call{};
    k.prefixes[1] = &gx;
    NameCarbocycle(*r, k.firstPart, k.bond, k.attachment, k.partner, k.prefixes, 0, k.start, 1);
    // One prefix: it takes locant 1 and the double bond the lower way round.
    EXPECT_EQ(LocantOf(*r, 1), 1);
    EXPECT_EQ(LocantOf(*r, 3), 3);
    EXPECT_EQ(r->name.Str(), "cyclohex-3-ene");
    EXPECT_EQ(r->ambiguous, 0);

    // A 44-membered ring of alternating double bonds: every double-bond atom
    // starts two equal numberings, more than the 44 slots of the table; the
    // table stops full with the candidate note and the name is still made.
    Restart();
    Builder annulene;
    std::vector<int> codes;
    for (int k = 0; k < 44; ++k)
        codes.push_back(k % 2 ? 1 : 2);
    annulene.Ring(std::vector<int>(44, 6), codes);
    r = Classify(annulene);
    ASSERT_NE(r, nullptr);
    k = Call{};
    NameCarbocycle(*r, k.firstPart, k.bond, k.attachment, k.partner, k.prefixes, 0, k.start, 1);
    EXPECT_EQ(Engine().ErrorFlag, 0);
    EXPECT_EQ(Engine().NoteFlags[9], 1);
    EXPECT_EQ(r->name.Str().substr(0, 26), "cyclotetratetracontadocosa");
    ExpectDistinctPermutations(*r);
}

// Norbornane-like systems: a six-ring bridged 1,4 by `bridge` atoms of the
// given elements.
Builder Bridged14(const std::vector<int>& ring, const std::vector<int>& ringCodes,
                  const std::vector<int>& bridge) {
    Builder b;
    b.Ring(ring, ringCodes);
    int previous = 1;
    for (int e : bridge) {
        const int a = b.Atom(e);
        b.Bond(previous, a);
        previous = a;
    }
    b.Bond(previous, 4);
    return b;
}

RingParent* NameBridged(const Builder& b, Call k = {}) {
    RingParent* r = Classify(b);
    if (!r) return nullptr;
    NameVonBaeyerSystem(*r, k.firstPart, k.bond, k.attachment, k.partner, k.prefixes, 0, k.start, 1);
    return r;
}

TEST_F(RingNamingTest, VonBaeyerBicycles) {
    const struct {
        Builder structure;
        std::string name;
    } cases[] = {
        {Bridged14({6, 6, 6, 6, 6, 6}, {}, {6}), "bicyclo[2.2.1]heptane"},
        {Bridged14({6, 6, 6, 6, 6, 6}, {}, {6, 6}), "bicyclo[2.2.2]octane"},
        {Bridged14({6, 6, 6, 6, 6, 6}, {1, 2}, {6, 6}), "bicyclo[2.2.2]oct-2-ene"},
        {Bridged14({6, 6, 6, 6, 6, 6}, {}, {8}), "7-oxa-bicyclo[2.2.1]heptane"},
        {[] {
             Builder b; // two three-membered rings on a shared bond
             b.Carbocycle(4);
             b.Bond(1, 3);
             return b;
         }(),
         "bicyclo[1.1.0]butane"},
        {[] {
             Builder b; // bicyclo[3.2.1]octane
             b.Carbocycle(7);
             const int x = b.Atom();
             b.Bond(1, x);
             b.Bond(5, x);
             return b;
         }(),
         "bicyclo[3.2.1]octane"},
    };
    for (const auto& c : cases) {
        Restart();
        RingParent* r = NameBridged(c.structure);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->name.Str(), c.name);
        EXPECT_EQ(Engine().ErrorFlag, 0) << c.name;
        ExpectDistinctPermutations(*r);
    }

    // Norbornane: the one-atom bridge is 7, the bridgeheads 1 and 4.
    Restart();
    RingParent* r = NameBridged(Bridged14({6, 6, 6, 6, 6, 6}, {}, {6}));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(LocantOf(*r, 7), 7);
    EXPECT_EQ(std::set<int>({LocantOf(*r, 1), LocantOf(*r, 4)}), (std::set<int>{1, 4}));
    EXPECT_EQ(r->ambiguous, 1); // symmetric: several numberings remain

    // The oxygen of 7-oxanorbornane decides nothing beyond its bridge; the
    // double bond of the octene gets locant 2 (bridgehead 1, then 2=3).
    Restart();
    r = NameBridged(Bridged14({6, 6, 6, 6, 6, 6}, {1, 2}, {6, 6}));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::set<int>({LocantOf(*r, 2), LocantOf(*r, 3)}), (std::set<int>{2, 3}));
}

Builder Adamantane() {
    Builder b;
    for (int k = 0; k < 10; ++k)
        b.Atom();
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 2},
                                                        {2, 3},
                                                        {3, 4},
                                                        {4, 5},
                                                        {5, 6},
                                                        {6, 1},
                                                        {7, 8},
                                                        {8, 1},
                                                        {7, 9},
                                                        {9, 3},
                                                        {7, 10},
                                                        {10, 5}})
        b.Bond(x, y);
    return b;
}

TEST_F(RingNamingTest, VonBaeyerTricycles) {
    RingParent* r = NameBridged(Adamantane());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name.Str(), "\xB0"
                             "adamantane");
    EXPECT_EQ(r->secondName.Str(), "tricyclo[3.3.1.1\x1F"
                                   "3,7\x22]decane");
    EXPECT_EQ(Engine().SecondNameWanted, 1);
    ExpectDistinctPermutations(*r);

    // Tricyclo[2.2.1.0^2,6]heptane (nortricyclene): a secondary bridge of no
    // atoms between directly bonded bridgeheads.
    Restart();
    Builder n = Bridged14({6, 6, 6, 6, 6, 6}, {}, {6});
    n.Bond(2, 6);
    r = NameBridged(n);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ringClass, kBridgedTricycle);
    EXPECT_EQ(r->name.Str(), "tricyclo[2.2.1.0\x1F"
                             "2,6\x22]heptane");
    ExpectDistinctPermutations(*r);

    // As a substituent adamantane keeps its lead byte and gets its locant.
    Restart();
    Builder sub = Adamantane();
    const int methyl = sub.Atom();
    sub.Bond(2, methyl);
    Call k;
    k.firstPart = 0;
    k.attachment = 2;
    k.partner = uint8_t(methyl);
    r = NameBridged(sub, k);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name.Str(), "\xB0"
                             "adamantan-2-yl");
}

// Two rings of a and b atoms on one spiro atom (atom 1), elements of the
// first ring's private atoms given.
Builder Spiro(int a, int b, const std::vector<int>& firstElements = {}) {
    Builder s;
    const int x = s.Atom();
    auto ring = [&](int size, const std::vector<int>& elements) {
        int previous = x;
        for (int k = 0; k < size - 1; ++k) {
            const int atom = s.Atom(size_t(k) < elements.size() ? elements[size_t(k)] : 6);
            s.Bond(previous, atom);
            previous = atom;
        }
        s.Bond(previous, x);
    };
    ring(a, firstElements);
    ring(b, {});
    return s;
}

RingParent* NameSpiro(const Builder& b, Call k = {}) {
    RingParent* r = Classify(b);
    if (!r) return nullptr;
    NameSpiroSystem(*r, k.firstPart, k.bond, k.attachment, k.partner, k.prefixes, 1);
    return r;
}

TEST_F(RingNamingTest, SpiroSystems) {
    RingParent* r = NameSpiro(Spiro(5, 6));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name.Str(), "spiro[4.5]decane");
    EXPECT_EQ(LocantOf(*r, 1), 5);
    ExpectDistinctPermutations(*r);

    Restart();
    r = NameSpiro(Spiro(6, 6));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name.Str(), "spiro[5.5]undecane");
    EXPECT_EQ(r->ambiguous, 1);
    EXPECT_EQ(LiveTables(*r), 8);
    ExpectDistinctPermutations(*r);

    // 1-Oxaspiro[4.5]decane: the oxygen next to the spiro atom gets locant 1.
    Restart();
    r = NameSpiro(Spiro(5, 6, {8}));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ringClass, kHeteroSpiro);
    // The replacement part keeps its hyphen until the name is rendered.
    EXPECT_EQ(r->name.Str(), "1-oxa-spiro[4.5]decane");
    EXPECT_EQ(LocantOf(*r, 2), 1);
    EXPECT_EQ(LocantOf(*r, 1), 5);
    // The six-membered ring may still run either way.
    EXPECT_EQ(r->ambiguous, 1);
    EXPECT_EQ(LiveTables(*r), 2);

    // Spiro[4.5]dec-6-ene: the double bond in the larger ring next to the spiro atom.
    Restart();
    Builder ene = Spiro(5, 6);
    ene.bonds.erase(std::remove_if(ene.bonds.begin(), ene.bonds.end(),
                                   [](const naming_test::BondSpec& s) { return s.a == 6 && s.b == 7; }),
                    ene.bonds.end());
    ene.Bond(6, 7, 2);
    r = NameSpiro(ene);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name.Str(), "spiro[4.5]dec-6-ene");
    EXPECT_EQ(LocantOf(*r, 6), 6);
    EXPECT_EQ(LocantOf(*r, 7), 7);
    EXPECT_EQ(LiveTables(*r), 2); // the five-membered ring either way

    // Dispiro[4.2.4.2]tetradecane: sixteen equal numberings.
    Restart();
    Builder d;
    const std::vector<int> middle = d.Carbocycle(6);
    for (int head : {middle[0], middle[3]}) {
        int previous = head;
        for (int k = 0; k < 4; ++k) {
            const int a = d.Atom();
            d.Bond(previous, a);
            previous = a;
        }
        d.Bond(previous, head);
    }
    r = NameSpiro(d);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name.Str(), "dispiro[4.2.4.2]tetradecane");
    EXPECT_EQ(LiveTables(*r), 16);
    EXPECT_EQ(r->ambiguous, 1);
    EXPECT_EQ(LocantOf(*r, middle[0]) == 5 || LocantOf(*r, middle[3]) == 5, true);
    ExpectDistinctPermutations(*r);

    // As a substituent: the locant and the lead byte.
    Restart();
    Builder sub = Spiro(5, 6);
    const int methyl = sub.Atom();
    sub.Bond(2, methyl);
    Call k;
    k.firstPart = 0;
    k.attachment = 2;
    k.partner = uint8_t(methyl);
    r = NameSpiro(sub, k);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name.Str(), "\xFC"
                             "spiro[4.5]dec-1-yl");
}

TEST_F(RingNamingTest, RingHydrogenPositions) {
    // An allene inside a ring has no saturated-position answer: 264.
    Builder allene;
    allene.Ring({6, 6, 6, 6, 6, 6, 6, 6}, {2, 2});
    RingParent* r = Classify(allene);
    ASSERT_NE(r, nullptr);
    AtomSet ring, none, result;
    for (size_t i = 0; i < r->atomList.Size(); ++i)
        ring.Add(r->atomList[i]);
    EXPECT_FALSE(SaturatedPositions(*r, ring, none, result, none, 0, none, none));
    EXPECT_EQ(Engine().ErrorCode, 264);
    EXPECT_EQ(Engine().ErrorFlag, 1);

    // Naphthalene: the branch atoms are the two fusion atoms.
    Restart();
    Builder n;
    n.Ring({6, 6, 6, 6, 6, 6, 6, 6, 6, 6});
    n.Bond(1, 6);
    n.Apply();
    AtomSet all, branch;
    for (int a = 1; a <= 10; ++a)
        all.Add(a);
    BranchAtoms(branch, all);
    EXPECT_EQ(branch.Count(), 2);
    EXPECT_TRUE(branch.Has(1) && branch.Has(6));

    // 3,4-Dihydro-2H-pyran (O1, C5=C6): saturated positions 2, 3, 4 and the
    // NH-free ring oxygen is no candidate; the ring holds two double bonds at most.
    Restart();
    Builder pyran;
    const std::vector<int> atoms = pyran.Ring({8, 6, 6, 6, 6, 6}, {1, 1, 1, 1, 2, 1});
    r = Classify(pyran);
    ASSERT_NE(r, nullptr);
    ring.Clear();
    for (int a : atoms)
        ring.Add(a);
    ASSERT_TRUE(SaturatedPositions(*r, ring, none, result, none, 0, none, none));
    EXPECT_EQ(result, [] {
        AtomSet s;
        s.Add(2);
        s.Add(3);
        s.Add(4);
        return s;
    }());
    AtomSet oxygen;
    oxygen.Add(1);
    int k = 0;
    MancudeCountOutside(*r, oxygen, ring, k);
    EXPECT_EQ(k, 2);
    MancudeCountOutside(*r, none, ring, k);
    EXPECT_EQ(k, 3);

    // Piperidine NH (code 0, two ring bonds) is a saturated position; so is
    // every carbon; a marked double bond (code 8) is no double bond.
    Restart();
    Builder pip;
    pip.Ring({7, 6, 6, 6, 6, 6});
    r = Classify(pip);
    ASSERT_NE(r, nullptr);
    ring.Clear();
    for (int a = 1; a <= 6; ++a)
        ring.Add(a);
    ASSERT_TRUE(SaturatedPositions(*r, ring, none, result, none, 0, none, none));
    EXPECT_EQ(result.Count(), 6);
    SetBond(2, 3, 8);
    EXPECT_FALSE(HasDoubleBondInto(2, ring));
    SetBond(2, 3, 2);
    EXPECT_TRUE(HasDoubleBondInto(2, ring));
    int v = 4;
    SubtractBondsInto(v, 2, ring);
    EXPECT_EQ(v, 1);

    // Added hydrogen of a heteromonocycle: the ring oxygen of tetrahydropyran,
    // and the atoms between two such positions.
    Restart();
    Builder thp;
    thp.Ring({8, 6, 6, 6, 6, 6});
    r = Classify(thp);
    ASSERT_NE(r, nullptr);
    ring.Clear();
    for (int a = 1; a <= 6; ++a)
        ring.Add(a);
    AtomSet extra, added;
    Engine().FusedResultKind = 11;
    AddedHydrogenPositions(*r, 0, 0, extra, added, none, none, none, none, ring, false, true, 0);
    EXPECT_TRUE(added.Has(1));
    EXPECT_FALSE(added.Has(4));
}

struct HeteroResult {
    std::string first, second;
    RingParent* ring = nullptr;
};

// Names the single heteromonocycle of the structure standalone; a substituent
// when attachment is set (its partner the next atom outside).
HeteroResult NameHetero(const Builder& b, int attachment = 0, int partner = 0, int bond = 1,
                        const PrefixList& prefixes = {}) {
    HeteroResult out;
    out.ring = Classify(b);
    if (!out.ring) return out;
    Call k;
    k.prefixes = prefixes;
    if (attachment) {
        k.firstPart = 0;
        k.attachment = uint8_t(attachment);
        k.partner = uint8_t(partner);
        k.bond = uint8_t(bond);
    }
    AtomSet usedB, usedA, saturated, excluded, added;
    NameHeteroMonocycle(*out.ring, k.firstPart, k.bond, k.attachment, k.partner, k.prefixes, 0, k.start, 1,
                        usedB, usedA, 0, saturated, excluded, added);
    out.first = out.ring->name.Str();
    out.second = out.ring->secondName.Str();
    return out;
}

TEST_F(RingNamingTest, HeteromonocycleNames) {
    // Hantzsch-Widman names (IUPAC B-1) with retained names (B-2.11); the
    // second name is the older style.
    const struct {
        std::vector<int> elements, codes;
        std::string first, second;
    } cases[] = {
        {{7, 6, 6, 6, 6, 6}, {2, 1, 2, 1, 2, 1}, "pyridine", "pyridine"},
        {{8, 6, 7, 6, 6}, {1, 2, 1, 2, 1}, "oxazole", "1,3-oxazole"},
        {{8, 6, 6, 7, 6, 6}, {}, "morpholine", "perhydro-1,4-oxazine"},
        {{8, 6, 6, 6, 6}, {}, "tetrahydro-furan", "tetrahydro-furan"},
        {{8, 6, 6, 6, 6, 6}, {1, 1, 1, 1, 2, 1}, "3,4-dihydro-2*-pyran", "3,4-dihydro-2*-pyran"},
        {{8, 6, 6, 6, 6, 6}, {1, 2, 1, 2, 1, 1}, "2*-pyran", "2*-pyran"},
        {{8, 6, 6}, {}, "oxirane", "oxirane"},
        {{16, 6, 6, 6, 6}, {1, 2, 1, 2, 1}, "thiophene", "thiophene"},
        // The NH is the indicated hydrogen; the older name keeps its locants.
        {{7, 6, 7, 6, 6}, {2, 1, 1, 2, 1}, "1*-imidazole", "1*-1,3-diazole"},
        {{7, 6, 6, 6, 6, 6}, {}, "piperidine", "perhydro-pyridine"},
        {{7, 6, 6, 6, 6}, {1, 2, 1, 2, 1}, "1*-pyrrole", "1*-pyrrole"},
        {{8, 6, 6, 8, 6, 6}, {}, "[1,4]dioxane", "1,4-dioxinane"},
        {{8, 6, 6, 8, 6, 6, 8, 6, 6, 8, 6, 6}, {}, "1,4,7,10-tetraoxacyclododecane", ""},
    };
    for (const auto& c : cases) {
        Restart();
        Builder b;
        b.Ring(c.elements, c.codes);
        const HeteroResult r = NameHetero(b);
        ASSERT_NE(r.ring, nullptr) << c.first;
        EXPECT_EQ(Engine().ErrorFlag, 0) << c.first << " " << Engine().ErrorCode;
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.second, c.second) << c.first;
        ExpectDistinctPermutations(*r.ring);
        // The senior heteroatom is 1.
        EXPECT_TRUE(Engine().AtomElement[r.ring->numberings[0][0].number] != 6) << c.first;
    }
}

TEST_F(RingNamingTest, HeteromonocycleSubstituentsAndFailures) {
    // Pyridin-2-yl: the retained name leads with 0xB0.
    Builder py;
    py.Ring({7, 6, 6, 6, 6, 6}, {2, 1, 2, 1, 2, 1});
    const int x = py.Atom();
    py.Bond(2, x);
    HeteroResult r = NameHetero(py, 2, x);
    EXPECT_EQ(r.first, "\xB0"
                       "pyridin-2-yl");

    // Oxiranyl: no locant.
    Restart();
    Builder ox;
    ox.Ring({8, 6, 6});
    const int y = ox.Atom();
    ox.Bond(2, y);
    r = NameHetero(ox, 2, y);
    EXPECT_EQ(r.first, "\xFC"
                       "oxiranyl");

    // 1,4-Dioxane is symmetric: the ambiguity mark.
    Restart();
    Builder dx;
    dx.Ring({8, 6, 6, 8, 6, 6});
    r = NameHetero(dx);
    EXPECT_EQ(r.ring->ambiguous, 1);

    // A triple bond in a small heteroring: 220; nothing named.
    Restart();
    Builder yne;
    yne.Ring({7, 6, 6, 6, 6, 6, 6, 6}, {1, 1, 3});
    r = NameHetero(yne);
    EXPECT_EQ(Engine().ErrorCode, 220);
    EXPECT_EQ(Engine().ErrorFlag, 1);
    EXPECT_STREQ(ErrorMessageText(220), "Triple bond(s) in a ring system with partial hydrogenation are too "
                                        "complex for this current version");

    // 3,4-Dihydro-2H-pyran whose prefix list holds methyls on C2 and C3 but
    // not the ring atoms they sit on: those two atoms are neither hydro nor
    // added-hydrogen positions, one short of the two double bonds the mancude
    // ring lacks. Refused with its own code instead of a name with a wrong hydro prefix.
    Restart();
    Builder tm;
    tm.Ring({8, 6, 6, 6, 6, 6}, {1, 1, 1, 1, 2, 1});
    std::array<GroupRecord, 2> methyls{};
    PrefixList groups{};
    for (size_t i = 0; i < methyls.size(); ++i) {
        methyls[i].atomCount = 1;
        methyls[i].atoms[0] = uint8_t(tm.Atom());
        tm.Bond(int(2 + i), methyls[i].atoms[0]);
        groups[i + 1] = &methyls[i];
    }
    r = NameHetero(tm, 0, 0, 1, groups);
    EXPECT_EQ(Engine().ErrorFlag, 1);
    EXPECT_EQ(Engine().ErrorCode, kHydroPositionsError);
    EXPECT_NE(ErrorMessageText(kHydroPositionsError), nullptr);

    // A 44-membered ring of alternating N and C: every nitrogen starts two
    // equal numberings; the table stops past 36 with the candidate note and
    // the name is still made from the candidates found.
    Restart();
    Builder big;
    std::vector<int> alternating;
    for (int k = 0; k < 44; ++k)
        alternating.push_back(k % 2 ? 6 : 7);
    big.Ring(alternating);
    r = NameHetero(big);
    ASSERT_NE(r.ring, nullptr);
    EXPECT_EQ(r.ring->ringClass, kLargeHeteroMonocycle);
    EXPECT_EQ(Engine().NoteFlags[9], 1);
    EXPECT_EQ(Engine().ErrorFlag, 0);
    EXPECT_EQ(r.first.substr(0, 8), "1,3,5,7,");
    EXPECT_NE(r.first.find("docosaaza"), std::string::npos) << r.first;

    // A hexavalent ring silicon: the lambda valence leads the first name once
    // and stands after the locant of the replacement second name, not twice.
    Restart();
    Builder si;
    si.Ring({14, 6, 6, 6, 6, 6});
    RingParent* ring = Classify(si);
    ASSERT_NE(ring, nullptr);
    Engine().AtomChargeValence[1] = 6;
    {
        Call k;
        AtomSet usedB, usedA, saturated, excluded, added;
        NameHeteroMonocycle(*ring, k.firstPart, k.bond, k.attachment, k.partner, k.prefixes, 0, k.start, 1,
                            usedB, usedA, 0, saturated, excluded, added);
    }
    EXPECT_EQ(ring->name.Str(), "1\xE0\x1F"
                                "6\x22-silinane");
    EXPECT_EQ(ring->secondName.Str(), "1\xE0\x1F"
                                      "6\x22-silacyclohexane");

    // Retained names: borazine is the unsaturated ring, the borazane the saturated one.
    uint8_t hydro = 0, retained = 0;
    NamePart n("[1,3,5,2,4,6]triazatriborinine");
    EXPECT_TRUE(ApplyRetainedHeteroName(n, hydro, retained));
    EXPECT_EQ(n.Str(), "borazine");
    n.Assign("[1,3,5,2,4,6]triazatriborinane");
    EXPECT_TRUE(ApplyRetainedHeteroName(n, hydro, retained));
    EXPECT_EQ(n.Str(), "cyclotriborazane");
    n.Assign("oxolane");
    EXPECT_TRUE(ApplyRetainedHeteroName(n, hydro, retained));
    EXPECT_EQ(n.Str(), "furan");
    EXPECT_EQ(hydro, 1);
    n.Assign("[1,2,4]triazole");
    EXPECT_FALSE(ApplyRetainedHeteroName(n, hydro, retained));
    EXPECT_EQ(hydro, 0);
}

} // namespace

TEST_F(RingNamingTest, HeteromonocycleMembersOfAnAssembly) {
    // Bipyridines: each member is named in assembly mode, numbered from its
    // nitrogen with the link atom as low as it can be; no hydro texts. The
    // 4,4' link leaves both directions equal: the ambiguity mark.
    const struct {
        int link; // ring position of the link atom, nitrogen at 0
        int locant;
        uint8_t ambiguous;
    } cases[] = {{1, 2, 0}, {2, 3, 0}, {3, 4, 1}};
    for (const auto& c : cases) {
        Restart();
        Builder b;
        const std::vector<int> r1 = b.Ring({7, 6, 6, 6, 6, 6}, {2, 1, 2, 1, 2, 1});
        const std::vector<int> r2 = b.Ring({7, 6, 6, 6, 6, 6}, {2, 1, 2, 1, 2, 1});
        b.Bond(r1[size_t(c.link)], r2[size_t(c.link)]);
        Classify(b);
        EngineState& s = Engine();
        ASSERT_EQ(FindRingAssemblies(), 1) << c.link;
        BuildAssemblyParents();
        ASSERT_NE(s.RingParentList, nullptr);
        const uint8_t doubleBonds = s.RingParentList->doubleBonds;
        EXPECT_EQ(doubleBonds, 6);
        int members = 0;
        for (RingParent* m = s.AuxParentList; m; m = m->next, ++members) {
            Call k;
            AtomSet usedB, usedA, saturated, excluded, added;
            NameHeteroMonocycle(*m, k.firstPart, k.bond, k.attachment, k.partner, k.prefixes, 0, k.start, 0,
                                usedB, usedA, doubleBonds, saturated, excluded, added);
            EXPECT_EQ(s.ErrorFlag, 0) << c.link;
            EXPECT_EQ(m->name.Str(), "pyridine") << c.link;
            EXPECT_EQ(s.AtomElement[m->numberings[0][0].number], 7) << c.link;
            EXPECT_EQ(LocantOf(*m, m->attachmentAtom), c.locant) << c.link;
            EXPECT_EQ(m->ambiguous, c.ambiguous) << c.link;
        }
        EXPECT_EQ(members, 2) << c.link;
    }
}

TEST_F(RingNamingTest, CarbocycleMembersOfAnAssembly) {
    // In assembly mode the link atom is 1 and the name text keeps only the
    // "ene" part: nothing for a benzene ring of biphenyl, the double bond
    // lowest for the cyclohexene of 1-cyclohexylcyclohexene.
    for (bool ene : {false, true}) {
        Restart();
        Builder b;
        const std::vector<int> r1 = ene ? b.Carbocycle(6) : b.Benzene();
        const std::vector<int> r2 = ene ? b.Ring({6, 6, 6, 6, 6, 6}, {2}) : b.Benzene();
        b.Bond(r1[0], r2[0]);
        Classify(b);
        EngineState& s = Engine();
        ASSERT_EQ(FindRingAssemblies(), 1) << ene;
        BuildAssemblyParents();
        int members = 0, unsaturated = 0;
        for (RingParent* m = s.AuxParentList; m; m = m->next, ++members) {
            Call k;
            NameCarbocycle(*m, k.firstPart, k.bond, k.attachment, k.partner, k.prefixes, 0, k.start, 0);
            EXPECT_EQ(s.ErrorFlag, 0) << ene;
            EXPECT_EQ(LocantOf(*m, m->attachmentAtom), 1) << ene;
            const std::string name = m->name.Str();
            EXPECT_EQ(name.find("cyclo"), std::string::npos) << name;
            const bool unsaturatedMember = ene && m->attachmentAtom == r2[0];
            if (unsaturatedMember) {
                ++unsaturated;
                EXPECT_EQ(LocantOf(*m, r2[1]), 2) << name;
                EXPECT_NE(name.find("1"), std::string::npos) << name;
                EXPECT_NE(name.find("ene"), std::string::npos) << name;
            } else if (!ene) {
                EXPECT_EQ(name, "") << name;
            }
        }
        EXPECT_EQ(members, 2) << ene;
        EXPECT_EQ(unsaturated, ene ? 1 : 0);
    }
}

// The name text as the reference converter reads it: locant letter H for
// "*" and "~", superscript digits after "^", lambda spelt out, the
// structural marks dropped.
std::string RenderForReference(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        const auto c = uint8_t(ch);
        if (c == '*' || c == '~')
            out += 'H';
        else if (c == 0x1F)
            out += '^';
        else if (c == 0xE0)
            out += "lambda";
        else if (c >= 0x20 && c < 0x7F && c != 0x22)
            out += ch;
    }
    return out;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST_F(RingNamingTest, NamesParseBackToTheRing) {
    // tools/refs/naming_ring_names_opsin.py: each name below was parsed back
    // by the reference name-to-structure converter and its structure
    // compared with the input ring's.
    const std::string dir = std::string(SKELVANE_NAMING_TEST_DATA) + "/ringnames/";
    std::istringstream lines(ReadText(dir + "ring_names_opsin.txt"));
    int checked = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        ASSERT_EQ(f.size(), 5u) << line;
        const std::string &key = f[0], &which = f[1], &name = f[2];
        EXPECT_EQ(f[3], f[4]) << name << " does not parse back to the ring of " << key;
        Restart();
        ASSERT_TRUE(ReadMolfile(ReadText(dir + key + ".mol"))) << key;
        ASSERT_TRUE(PerceiveRingSystems()) << key;
        ASSERT_TRUE(naming_test::ClassifyAll()) << key;
        RingParent* r = Engine().RingParentList;
        ASSERT_NE(r, nullptr) << key;
        Call k;
        switch (r->ringClass) {
        case kCarbocycle:
            NameCarbocycle(*r, k.firstPart, k.bond, k.attachment, k.partner, k.prefixes, 0, k.start, 1);
            break;
        case kBridgedBicycle:
        case kBridgedHeteroBicycle:
        case kBridgedTricycle:
        case kBridgedHeteroTricycle:
            NameVonBaeyerSystem(*r, k.firstPart, k.bond, k.attachment, k.partner, k.prefixes, 0, k.start, 1);
            break;
        case kSpiro:
        case kHeteroSpiro:
        case kDispiro:
        case kHeteroDispiro:
            NameSpiroSystem(*r, k.firstPart, k.bond, k.attachment, k.partner, k.prefixes, 1);
            break;
        default: {
            AtomSet usedB, usedA, saturated, excluded, added;
            NameHeteroMonocycle(*r, k.firstPart, k.bond, k.attachment, k.partner, k.prefixes, 0, k.start, 1,
                                usedB, usedA, 0, saturated, excluded, added);
        }
        }
        EXPECT_EQ(Engine().ErrorFlag, 0) << key << " " << Engine().ErrorCode;
        const std::string text = which == "first" ? r->name.Str() : r->secondName.Str();
        EXPECT_EQ(RenderForReference(text), name) << key;
        ++checked;
    }
    EXPECT_GE(checked, 40);
}
