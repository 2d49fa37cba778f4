// The senior ring system, the parent kind and principal chain, and the
// completion of the parent: groups attached, chain-end groups split, chains
// numbered. Structures run through reading, ring and group perception with the
// staged dictionary; the rarer group classes are set up by hand.
#include <gtest/gtest.h>

#include "naming/GroupPerception.h"
#include "naming/MolfileReader.h"
#include "naming/NamingDictionary.h"
#include "naming/ParentSelection.h"
#include "naming/tests/NamingStructures.h"

using namespace tavlex;
using naming_test::Builder;
using naming_test::ClassifyAll;

namespace {

class ParentSelectionTest : public naming_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(OpenDictionaryFile(SKELVANE_NAMING_DICTIONARY));
    }
    void TearDown() override {
        CloseDictionaryFile();
        EngineTest::TearDown();
    }
};

// The driver's steps up to the parent choice.
bool Perceive(const std::string& molfile) {
    EngineState& s = Engine();
    if (!ReadMolfile(molfile) || !PerceiveRingSystems() || !PerceiveCharacteristicGroups()) return false;
    // The driver stores the single positively charged atom of an onium
    // structure before the ring systems are classified.
    if (s.ChargedAtom == 255)
        for (int a = 1; a <= s.AtomCount; ++a)
            if (s.AtomChargeValence[size_t(a)] == kPlusOne) s.ChargedAtom = uint8_t(a);
    if (!ClassifyAll()) return false;
    if (!FindRingAssemblies()) return false;
    if (s.AssemblySetCount) BuildAssemblyParents();
    return true;
}

bool SelectFor(const std::string& molfile) {
    if (!Perceive(molfile)) return false;
    SelectParent();
    return Engine().ErrorFlag == 0;
}

bool Holds(const RingParent* r, int atom) {
    if (!r) return false;
    for (size_t i = 0; i < r->atomList.Size(); ++i)
        if (r->atomList[i] == atom) return true;
    return false;
}

std::vector<int> ChainAtoms() {
    std::vector<int> out;
    if (const ChainCandidate* c = Engine().ChainCandidateList)
        for (size_t i = 0; i < c->atoms.Size(); ++i)
            out.push_back(c->atoms[i]);
    return out;
}

// Ranks the ring parents of the list (in list order); the winner.
const RingParent* Rank(bool& resolved) {
    RingCandidates candidates{}, scratch{};
    int n = 0;
    for (RingParent* r = Engine().RingParentList; r; r = r->next)
        candidates[size_t(n++)] = r;
    resolved = RankRingCandidates(candidates, scratch);
    return resolved && !candidates[1] ? candidates[0] : nullptr;
}

TEST_F(ParentSelectionTest, SeniorRingSystemByTheSeniorityCriteria) {
    // IUPAC rule C-14.11: (a) nitrogenous heterocycle, (b) heterocycle with
    // a senior heteroatom, (c) more rings, (d) larger ring, ... (h) the lower
    // state of hydrogenation, then the more substituted candidate.
    struct Case {
        const char* what;
        std::vector<int> loser, loserCodes, winner, winnerCodes;
        int loserMethyls = 0, winnerMethyls = 0;
    };
    const std::vector<int> aromatic6 = {2, 1, 2, 1, 2, 1}, aromatic5 = {1, 2, 1, 2, 1};
    const Case cases[] = {
        {"pyridine over benzene", {6, 6, 6, 6, 6, 6}, aromatic6, {7, 6, 6, 6, 6, 6}, aromatic6},
        {"pyridine over furan", {8, 6, 6, 6, 6}, aromatic5, {7, 6, 6, 6, 6, 6}, aromatic6},
        {"furan over thiophene", {16, 6, 6, 6, 6}, aromatic5, {8, 6, 6, 6, 6}, aromatic5},
        {"cyclohexane over cyclopentane", {6, 6, 6, 6, 6}, {}, {6, 6, 6, 6, 6, 6}, {}},
        {"benzene over cyclohexene", {6, 6, 6, 6, 6, 6}, {2}, {6, 6, 6, 6, 6, 6}, aromatic6},
        {"more substituted benzene", {6, 6, 6, 6, 6, 6}, aromatic6, {6, 6, 6, 6, 6, 6}, aromatic6, 1, 2},
        // (e) more heteroatoms, (f) more kinds, (g) the senior kind, then
        // lower heteroatom locants.
        {"pyrimidine over pyridine", {7, 6, 6, 6, 6, 6}, aromatic6, {7, 6, 7, 6, 6, 6}, aromatic6},
        {"oxazine over pyrimidine", {7, 6, 7, 6, 6, 6}, aromatic6, {8, 6, 7, 6, 6, 6}, aromatic6},
        {"oxazole over thiazole", {16, 6, 7, 6, 6}, aromatic5, {8, 6, 7, 6, 6}, aromatic5},
        {"pyridazine over pyrimidine", {7, 6, 7, 6, 6, 6}, aromatic6, {7, 7, 6, 6, 6, 6}, aromatic6},
    };
    for (const Case& c : cases) {
        Restart();
        Builder b;
        const std::vector<int> loser = b.Ring(c.loser, c.loserCodes);
        const std::vector<int> winner = b.Ring(c.winner, c.winnerCodes);
        for (int k = 0; k < c.loserMethyls; ++k)
            b.Chain(1, loser[size_t(1 + 2 * k)]);
        for (int k = 0; k < c.winnerMethyls; ++k)
            b.Chain(1, winner[size_t(1 + 2 * k)]);
        naming_test::Classify(b);
        ASSERT_EQ(naming_test::CountList(Engine().RingParentList), 2) << c.what;
        EXPECT_TRUE(Holds(Engine().RingParentList, loser[0])) << c.what << ": loser first in the list";
        bool resolved = false;
        const RingParent* senior = Rank(resolved);
        EXPECT_TRUE(resolved) << c.what;
        EXPECT_TRUE(Holds(senior, winner[0])) << c.what;
    }
}

TEST_F(ParentSelectionTest, NaphthaleneOverBenzeneAndOverBiphenyl) {
    for (bool assembly : {false, true}) {
        Restart();
        Builder b;
        const std::vector<int> first = b.Benzene();
        if (assembly) b.Bond(first[0], b.Benzene()[0]);
        // Naphthalene drawn last.
        const std::vector<int> n = b.Ring({6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {2, 1, 2, 1, 2, 1, 2, 1, 2, 1});
        b.Bond(n[4], n[9]);
        naming_test::Classify(b);
        ASSERT_EQ(FindRingAssemblies(), 1);
        if (assembly) BuildAssemblyParents();
        ASSERT_EQ(naming_test::CountList(Engine().RingParentList), 2);
        EXPECT_EQ(Engine().RingParentList->assemblyFlag, assembly ? 0 : 0);
        bool resolved = false;
        const RingParent* senior = Rank(resolved);
        ASSERT_TRUE(resolved) << assembly;
        EXPECT_TRUE(Holds(senior, n[0])) << assembly;
        EXPECT_EQ(senior->assemblyFlag, 0);
    }
}

TEST_F(ParentSelectionTest, TiedRingSystems) {
    // Diphenyl ether and diphenylmethane: the two benzene rings name alike,
    // so the first is taken instead of failing.
    for (bool throughCarbon : {false, true}) {
        Restart();
        Builder b;
        const std::vector<int> r1 = b.Benzene();
        const std::vector<int> r2 = b.Benzene();
        const int link = b.Atom(throughCarbon ? 6 : 8);
        b.Bond(r1[0], link);
        b.Bond(link, r2[0]);
        ASSERT_TRUE(SelectFor(b.Mol())) << Engine().ErrorCode;
        EXPECT_EQ(Engine().ParentKind, kRingWithoutGroup) << throughCarbon;
        EXPECT_TRUE(Holds(Engine().ParentRing, r1[0])) << throughCarbon;
    }
    // Two candidates that tie on every criterion but do not name alike: 265.
    Restart();
    Builder b;
    b.Carbocycle(6);
    b.Carbocycle(6);
    naming_test::Classify(b);
    Engine().RingParentList->name.Assign("a");
    Engine().RingParentList->next->name.Assign("b");
    bool resolved = true;
    Rank(resolved);
    EXPECT_FALSE(resolved);
    EXPECT_STREQ(ErrorMessageText(265),
                 "Senior ring system cannot be selected (implemented only up to IUPAC C.14.11.k1)");
}

TEST_F(ParentSelectionTest, ParentKinds) {
    const int O = 8;
    struct Case {
        const char* what;
        Builder structure;
        int kind;
    };
    std::vector<Case> cases;
    {
        Builder ethanol;
        const std::vector<int> c = ethanol.Chain(2);
        ethanol.Bond(c[1], ethanol.Atom(O));
        cases.push_back({"ethanol", ethanol, kChainWithGroup});
    }
    {
        Builder cyclohexanol;
        const std::vector<int> r = cyclohexanol.Carbocycle(6);
        cyclohexanol.Bond(r[0], cyclohexanol.Atom(O));
        cases.push_back({"cyclohexanol", cyclohexanol, kRingWithGroup});
    }
    {
        Builder toluene;
        toluene.Chain(1, toluene.Benzene()[0]);
        cases.push_back({"toluene", toluene, kRingWithoutGroup});
    }
    {
        Builder diol; // 6-phenylhexane-1,6-diol: both groups on the chain
        const std::vector<int> c = diol.Chain(6);
        diol.Bond(c[0], diol.Atom(O));
        diol.Bond(c[5], diol.Atom(O));
        diol.Bond(c[2], diol.Benzene()[0]);
        cases.push_back({"phenylhexanediol", diol, kChainByGroups});
    }
    {
        Builder phenylethanol; // 2-phenylethanol: the chain carries the group
        const std::vector<int> c = phenylethanol.Chain(2);
        phenylethanol.Bond(c[0], phenylethanol.Atom(O));
        phenylethanol.Bond(c[1], phenylethanol.Benzene()[0]);
        cases.push_back({"phenylethanol", phenylethanol, kChainWithGroup});
    }
    for (const Case& c : cases) {
        Restart();
        ASSERT_TRUE(SelectFor(c.structure.Mol())) << c.what << " " << Engine().ErrorCode;
        EXPECT_EQ(Engine().ParentKind, c.kind) << c.what;
        const bool ring = c.kind == kRingWithGroup || c.kind == kRingWithoutGroup;
        EXPECT_EQ(Engine().ParentRing != nullptr, ring) << c.what;
        EXPECT_EQ(Engine().ChainCandidateList == nullptr, ring) << c.what; // toluene's methyl is no parent
        if (!ring) {
            ASSERT_NE(Engine().ChainCandidateList, nullptr) << c.what;
            EXPECT_EQ(Engine().ChainCandidateList->next, nullptr) << c.what;
        }
    }
    // Ethanimine: the amine group is itself the parent.
    Restart();
    ASSERT_TRUE(SelectFor(naming_test::MolText(naming_test::Atoms({"C", "C", "N"}), {{1, 2, 1}, {2, 3, 2}})));
    EXPECT_EQ(Engine().ParentKind, kGroupAsParent);
    EXPECT_EQ(Engine().NameParts[1], Engine().GroupList);
    EXPECT_EQ(Engine().AssemblyFlags[2], 1);
    // Ethanol: the carbon bearing OH is the principal atom.
    Restart();
    ASSERT_TRUE(SelectFor(cases[0].structure.Mol()));
    EXPECT_EQ(Engine().PrincipalAtoms.Str(), std::string(1, char(2)));
    EXPECT_EQ(ChainAtoms().size(), 2u);
}

TEST_F(ParentSelectionTest, SeveralPrincipalGroupsBetweenRingsAndChains) {
    // IUPAC rule C-13.11 (a): the parent carries the most principal groups;
    // a ring and a chain with equally many take the ring.
    struct Case {
        const char* what;
        Builder structure;
        int kind;
        int ringAtom; // an atom of the expected parent ring (0: chain parent)
    };
    std::vector<Case> cases;
    {
        Builder b; // benzene-1,4-diol
        const std::vector<int> r = b.Benzene();
        b.Bond(r[0], b.Atom(8));
        b.Bond(r[3], b.Atom(8));
        cases.push_back({"benzenediol", b, kRingByGroups, r[0]});
    }
    {
        Builder b; // 4-(2-hydroxyethyl)phenol: one group on each
        const std::vector<int> r = b.Benzene();
        b.Bond(r[0], b.Atom(8));
        const std::vector<int> c = b.Chain(2, r[3]);
        b.Bond(c[1], b.Atom(8));
        cases.push_back({"hydroxyethylphenol", b, kRingByGroups, r[0]});
    }
    {
        Builder b; // 1-(2,3-dihydroxypropyl)-4-hydroxybenzene: the chain has two
        const std::vector<int> r = b.Benzene();
        b.Bond(r[0], b.Atom(8));
        const std::vector<int> c = b.Chain(3, r[3]);
        b.Bond(c[1], b.Atom(8));
        b.Bond(c[2], b.Atom(8));
        cases.push_back({"phenylpropanetriol", b, kChainByGroups, 0});
    }
    {
        Builder b; // a cyclohexanediol and a benzenediol joined by CH2: the benzene
        const std::vector<int> r1 = b.Carbocycle(6);
        b.Bond(r1[1], b.Atom(8));
        b.Bond(r1[2], b.Atom(8));
        const int link = b.Atom();
        b.Bond(r1[0], link);
        const std::vector<int> r2 = b.Benzene();
        b.Bond(link, r2[0]);
        b.Bond(r2[1], b.Atom(8));
        b.Bond(r2[2], b.Atom(8));
        cases.push_back({"two ring diols", b, kRingByGroups, r2[0]});
    }
    for (const Case& c : cases) {
        Restart();
        ASSERT_TRUE(SelectFor(c.structure.Mol())) << c.what << " " << Engine().ErrorCode;
        EXPECT_EQ(Engine().ParentKind, c.kind) << c.what;
        if (c.ringAtom) {
            EXPECT_TRUE(Holds(Engine().ParentRing, c.ringAtom)) << c.what;
        } else {
            ASSERT_NE(Engine().ChainCandidateList, nullptr) << c.what;
            EXPECT_EQ(Engine().ChainCandidateList->score, 2) << c.what;
        }
    }
}

TEST_F(ParentSelectionTest, ChargedRingIsTheParent) {
    // 1-(2-hydroxyethyl)pyridinium: the ring holding the charge wins over the
    // chain that carries the hydroxy group.
    std::vector<naming_test::AtomSpec> atoms =
        naming_test::Atoms({"N", "C", "C", "C", "C", "C", "C", "C", "O"});
    atoms[0].charge = 3;
    ASSERT_TRUE(SelectFor(naming_test::MolText(
        atoms,
        {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {1, 7, 1}, {7, 8, 1}, {8, 9, 1}})))
        << Engine().ErrorCode;
    EXPECT_EQ(Engine().ParentKind, kRingWithoutGroup);
    EXPECT_TRUE(Holds(Engine().ParentRing, 1));
    EXPECT_EQ(Engine().PrincipalChainFlag, 0);
}

TEST_F(ParentSelectionTest, BranchedAlkaneTiesAndTheCandidateLimit) {
    // 2-Methylpropane: three equal paths; the first is taken and the
    // alphabetic-order note is raised.
    Builder isobutane;
    const std::vector<int> c = isobutane.Chain(3);
    isobutane.Chain(1, c[1]);
    ASSERT_TRUE(SelectFor(isobutane.Mol()));
    EXPECT_EQ(Engine().ParentKind, kChainWithoutGroup);
    EXPECT_EQ(ChainAtoms().size(), 3u);
    EXPECT_EQ(Engine().NoteFlags[2], 1);
    EXPECT_EQ(Engine().NoteFlags[1], 0);

    // A centre with three branches of three leaves: 9 ends, 36 end-to-end
    // paths of score 0; 35 enter the table and the note says so. With 8
    // leaves (28 paths) nothing is cut.
    for (int leaves : {9, 8}) {
        Restart();
        Builder star;
        const int centre = star.Atom();
        int made = 0;
        for (int branch = 0; branch < 3; ++branch) {
            const int hub = star.Atom();
            star.Bond(centre, hub);
            for (int k = 0; k < 3 && made < leaves; ++k, ++made)
                star.Bond(hub, star.Atom());
        }
        ASSERT_TRUE(SelectFor(star.Mol())) << leaves;
        EXPECT_EQ(Engine().NoteFlags[1], leaves == 9 ? 1 : 0) << leaves;
        EXPECT_EQ(Engine().ParentKind, kChainWithoutGroup) << leaves;
        EXPECT_EQ(ChainAtoms().size(), 5u) << leaves; // leaf, hub, centre, hub, leaf
    }
}

TEST_F(ParentSelectionTest, LongestChainThenMultipleBonds) {
    // IUPAC rule C-13.11 (b, c): among the longest chains of 3-ethylpent-1-ene
    // the one with the double bond; the saturated path is found first.
    Builder b;
    const std::vector<int> c = b.Chain(5); // C1..C5, saturated
    const int c6 = b.Atom(), c7 = b.Atom();
    b.Bond(c[2], c6);
    b.Bond(c6, c7, 2);
    ASSERT_TRUE(SelectFor(b.Mol()));
    EXPECT_EQ(Engine().ParentKind, kChainWithoutGroup);
    const std::vector<int> chain = ChainAtoms();
    ASSERT_EQ(chain.size(), 5u);
    EXPECT_EQ(std::count(chain.begin(), chain.end(), c7), 1);
    EXPECT_EQ(std::count(chain.begin(), chain.end(), c6), 1);
    // Numbered from the double bond: C7 is locant 1.
    CompleteParent();
    EXPECT_EQ(ChainAtoms().front(), c7);
}

// Hand-made group records on a structure, for classes the dictionary sources
// do not hold.
GroupRecord MakeGroup(int groupClass, std::string_view name, std::initializer_list<int> atoms, int parentAtom,
                      std::initializer_list<int> attachments = {}, int multiplicity = 1) {
    GroupRecord g;
    g.groupClass = uint8_t(groupClass);
    g.multiplicity = uint8_t(multiplicity);
    for (int a : atoms)
        g.atoms[g.atomCount++] = uint8_t(a);
    for (int a : attachments)
        g.attachments[g.attachmentCount++] = uint8_t(a);
    g.parentAtom = uint8_t(parentAtom);
    g.parentAtomCopy = uint8_t(parentAtom);
    g.name.Push(0);
    g.name.Append(name);
    return g;
}

void SetChainParent(int kind, std::initializer_list<int> chain, std::initializer_list<int> principal) {
    EngineState& s = Engine();
    ChainCandidate c;
    for (int a : chain)
        c.atoms.Push(uint8_t(a));
    for (size_t i = 0; i + 1 < c.atoms.Size(); ++i)
        c.bondCodes.Push(Bond(c.atoms[i], c.atoms[i + 1]));
    AppendChainCandidate(s.ChainCandidateList, c);
    s.ParentKind = uint8_t(kind);
    s.PrincipalChainFlag = 1;
    s.PrincipalAtoms.Clear();
    for (int a : principal)
        s.PrincipalAtoms.Push(uint8_t(a));
}

std::vector<std::string> GroupNames() {
    std::vector<std::string> out;
    for (const GroupRecord* g = Engine().GroupList; g; g = g->next)
        out.emplace_back(GroupName(*g));
    return out;
}

TEST_F(ParentSelectionTest, ChainNumberingByLowestLocants) {
    // IUPAC rule C-15.11: principal groups, then multiple bonds, then
    // substituents get the lowest locants. Each structure is drawn so that
    // the first-found direction is the wrong one.
    struct Case {
        const char* what;
        Builder structure;
        int lowAtom; // the atom that must end at the locant given
        size_t locant;
    };
    std::vector<Case> cases;
    {
        Builder butan2ol;
        const std::vector<int> c = butan2ol.Chain(4);
        butan2ol.Bond(c[2], butan2ol.Atom(8));
        cases.push_back({"butan-2-ol", butan2ol, c[2], 2});
    }
    {
        Builder butene;
        const std::vector<int> c = butene.Chain(4);
        butene.bonds[2].code = 2; // C3=C4
        cases.push_back({"but-1-ene", butene, c[3], 1});
    }
    {
        Builder methylpentane; // 2-methylpentane drawn as 4-methyl
        const std::vector<int> c = methylpentane.Chain(5);
        methylpentane.Chain(1, c[3]);
        cases.push_back({"2-methylpentane", methylpentane, c[3], 2});
    }
    {
        Builder pentenol; // pent-4-en-2-ol drawn from the alkene end: OH decides
        const std::vector<int> c = pentenol.Chain(5);
        pentenol.bonds[0].code = 2;
        pentenol.Bond(c[3], pentenol.Atom(8));
        cases.push_back({"pent-4-en-2-ol", pentenol, c[3], 2});
    }
    for (const Case& c : cases) {
        Restart();
        ASSERT_TRUE(SelectFor(c.structure.Mol())) << c.what;
        CompleteParent();
        ASSERT_EQ(Engine().ErrorFlag, 0) << c.what;
        const std::vector<int> chain = ChainAtoms();
        ASSERT_GE(chain.size(), c.locant) << c.what;
        EXPECT_EQ(chain[c.locant - 1], c.lowAtom) << c.what;
        EXPECT_EQ(Engine().ChainCandidateList->numberingTie, 0) << c.what;
        EXPECT_EQ(Engine().PrincipalAtoms.Size(), chain.size()) << c.what;
        EXPECT_EQ(Engine().PrincipalAtoms[0], 1) << c.what;
    }
}

TEST_F(ParentSelectionTest, SymmetricChainTiesEveryCriterion) {
    // Butane-1,4-diol: the two directions are equal; tie and symmetry flags.
    Builder b;
    const std::vector<int> c = b.Chain(4);
    b.Bond(c[0], b.Atom(8));
    b.Bond(c[3], b.Atom(8));
    ASSERT_TRUE(SelectFor(b.Mol()));
    EXPECT_EQ(Engine().ParentKind, kChainByGroups);
    CompleteParent();
    ASSERT_EQ(Engine().ErrorFlag, 0);
    EXPECT_EQ(Engine().ParentKind, kChainByGroups);
    const ChainCandidate& chain = *Engine().ChainCandidateList;
    EXPECT_EQ(chain.numberingTie, 1);
    EXPECT_EQ(chain.score, 1); // symmetry flag
    ASSERT_NE(Engine().NameParts[1], nullptr);
    ASSERT_NE(Engine().NameParts[2], nullptr);
    EXPECT_EQ(Engine().NameParts[3], nullptr);

    // Butan-1-ol: decided by the group, no tie.
    Restart();
    Builder one;
    const std::vector<int> d = one.Chain(4);
    one.Bond(d[0], one.Atom(8));
    ASSERT_TRUE(SelectFor(one.Mol()));
    CompleteParent();
    EXPECT_EQ(Engine().ChainCandidateList->numberingTie, 0);
    EXPECT_EQ(Engine().ChainCandidateList->score, 0);
    EXPECT_EQ(Engine().ParentKind, kChainWithGroup);
}

TEST_F(ParentSelectionTest, SecondMultipleSuffixGroupFails) {
    // Ethane-1,2-diyldihydrazine with both hydrazino groups as principal
    // groups of a multiple-suffix class: 228.
    Builder b;
    b.Chain(2);
    for (int c : {1, 2}) {
        const int n1 = b.Atom(7), n2 = b.Atom(7);
        b.Bond(c, n1);
        b.Bond(n1, n2);
    }
    b.Apply();
    AppendGroup(Engine().GroupList, MakeGroup(166, "hydrazine%hydrazinyl", {3, 4}, 1, {}, 2));
    AppendGroup(Engine().GroupList, MakeGroup(166, "hydrazine%hydrazinyl", {5, 6}, 2));
    SetChainParent(kChainByGroups, {1, 2}, {1, 2});
    CompleteParent();
    EXPECT_EQ(Engine().ErrorFlag, 1);
    EXPECT_EQ(Engine().ErrorCode, 228);
    EXPECT_STREQ(ErrorMessageText(228),
                 "Certain functional suffix groups on parent skeletons are not supported when multiple (e.g. "
                 "hydrazines)");
}

TEST_F(ParentSelectionTest, ChainEndGroupsAreSplit) {
    // HO-C1-C2-C3(=O4)-O5: the class-175 group at the chain end becomes oxo
    // on C3 plus a new hydroxy on O5; the chain keeps C3.
    Builder b;
    b.Chain(3);
    const int o4 = b.Atom(8), o5 = b.Atom(8), o6 = b.Atom(8);
    b.Bond(3, o4, 2);
    b.Bond(3, o5);
    b.Bond(1, o6);
    b.Apply();
    AppendGroup(Engine().GroupList, MakeGroup(183, "ol%hydroxy", {o6}, 1));
    AppendGroup(Engine().GroupList, MakeGroup(175, "oic acid%carboxy", {3, o4, o5}, 2));
    SetChainParent(kChainWithGroup, {1, 2, 3}, {1});
    CompleteParent();
    ASSERT_EQ(Engine().ErrorFlag, 0) << Engine().ErrorCode;
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"ol%hydroxy", "%oxo", "%hydroxy"}));
    const GroupRecord* oxo = Engine().GroupList->next;
    EXPECT_EQ(oxo->parentAtom, 3);
    EXPECT_EQ(oxo->parentAtomCopy, 2);
    EXPECT_EQ(oxo->atomCount, 1);
    EXPECT_EQ(oxo->atoms[0], o4);
    EXPECT_EQ(oxo->groupClass, 0);
    const GroupRecord* hydroxy = oxo->next;
    EXPECT_EQ(hydroxy->parentAtom, 3);
    EXPECT_EQ(hydroxy->atomCount, 1);
    EXPECT_EQ(hydroxy->atoms[0], o5);
    EXPECT_EQ(ChainAtoms(), (std::vector<int>{1, 2, 3}));

    // The same atoms as a class-1 group: not forced, so C3 leaves the chain
    // and the group is cited whole on C2.
    Restart();
    b.Apply();
    AppendGroup(Engine().GroupList, MakeGroup(183, "ol%hydroxy", {o6}, 1));
    AppendGroup(Engine().GroupList, MakeGroup(1, "oic acid%carboxy", {3, o4, o5}, 2));
    SetChainParent(kChainWithGroup, {1, 2, 3}, {1});
    CompleteParent();
    ASSERT_EQ(Engine().ErrorFlag, 0);
    EXPECT_EQ(ChainAtoms(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Engine().ChainCandidateList->substituted[1], 1);
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"ol%hydroxy", "oic acid%carboxy"}));

    // A two-atom group whose carbon ends the chain: oxo on that carbon.
    Restart();
    b.Apply();
    SetBond(3, o5, 0);
    AppendGroup(Engine().GroupList, MakeGroup(183, "ol%hydroxy", {o6}, 1));
    AppendGroup(Engine().GroupList, MakeGroup(3, "al%formyl", {3, o4}, 2));
    SetChainParent(kChainWithGroup, {1, 2, 3}, {1});
    CompleteParent();
    ASSERT_EQ(Engine().ErrorFlag, 0);
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"ol%hydroxy", "%oxo"}));
    EXPECT_EQ(ChainAtoms().size(), 3u);
}

TEST_F(ParentSelectionTest, PseudohalideCarbonylEnds) {
    // HO-C1-C2(=O3)-N4... with attachment N6: a class-127 group is forced to
    // split; the rest is named from the part of the name after "#", and a
    // name the table does not know is an unidentified group, not an empty
    // prefix.
    const struct {
        const char* name;
        const char* prefix; // nullptr: 270
    } cases[] = {
        {"carbonyl azide#azidocarbonyl", "%azido"}, {"x#isothiocyanatothiocarbonyl", "%isothiocyanato"},
        {"x#isocyanocarbonimidoyl", "%isocyano"},   {"x#sulfinylcarbonyl", nullptr},
        {"carbonyl without part", nullptr},
    };
    for (const auto& c : cases) {
        Restart();
        Builder b;
        b.Chain(2);
        const int o3 = b.Atom(8), n4 = b.Atom(7), o5 = b.Atom(8), n6 = b.Atom(7);
        b.Bond(2, o3, 2);
        b.Bond(2, n4);
        b.Bond(n4, n6);
        b.Bond(1, o5);
        b.Apply();
        AppendGroup(Engine().GroupList, MakeGroup(183, "ol%hydroxy", {o5}, 1));
        AppendGroup(Engine().GroupList, MakeGroup(127, c.name, {2, o3, n4, n6}, 1, {n6}));
        SetChainParent(kChainWithGroup, {1, 2}, {1});
        CompleteParent();
        if (!c.prefix) {
            EXPECT_EQ(Engine().ErrorFlag, 1) << c.name;
            EXPECT_EQ(Engine().ErrorCode, 270) << c.name;
            continue;
        }
        ASSERT_EQ(Engine().ErrorFlag, 0) << c.name;
        const std::vector<std::string> names = GroupNames();
        ASSERT_EQ(names.size(), 3u) << c.name;
        EXPECT_EQ(names[1], "%oxo") << c.name;
        EXPECT_EQ(names[2], c.prefix) << c.name;
        EXPECT_EQ(Engine().GroupList->next->next->parentAtom, 2) << c.name;
    }
}

TEST_F(ParentSelectionTest, TwoSubstitutedAminesOnOneCarbonGetAPseudoCarbon) {
    // C1 carrying N2(-C4) and N3(-C5), both principal amines with an
    // attachment: the second moves to a new carbon, the chain has two atoms.
    Builder b;
    b.Atom();
    const int n2 = b.Atom(7), n3 = b.Atom(7), c4 = b.Atom(), c5 = b.Atom();
    b.Bond(1, n2);
    b.Bond(1, n3);
    b.Bond(n2, c4);
    b.Bond(n3, c5);
    b.Apply();
    AppendGroup(Engine().GroupList, MakeGroup(193, "amine!amino", {n2}, 1, {c4}, 2));
    AppendGroup(Engine().GroupList, MakeGroup(193, "amine!amino", {n3}, 1, {c5}));
    SetChainParent(kChainByGroups, {1}, {1, 1});
    CompleteParent();
    ASSERT_EQ(Engine().ErrorFlag, 0) << Engine().ErrorCode;
    EXPECT_EQ(Engine().AtomCount, 6);
    EXPECT_EQ(Engine().AtomElement[6], 6);
    EXPECT_EQ(ChainAtoms(), (std::vector<int>{1, 6}));
    EXPECT_EQ(Bond(1, n3), 0);
    EXPECT_NE(Bond(6, n3), 0);
    EXPECT_EQ(Engine().GroupList->next->parentAtom, 6);
    EXPECT_EQ(Engine().GroupList->groupClass, 193);
    EXPECT_EQ(Engine().GroupList->next->groupClass, 193);
    EXPECT_EQ(Engine().AssemblyFlags[3], 1);
    EXPECT_EQ(Engine().ChainCandidateList->score, 1); // symmetry flag
    EXPECT_EQ(Engine().ParentKind, kChainByGroups);
}

TEST_F(ParentSelectionTest, RetainedAcidParents) {
    // A saturated three-carbon chain with one amide-type principal group
    // (class 144) on C1 and a methyl on C2: the retained acid case, and the
    // isolated methyl is detached (isobutyramide-like).
    Builder b;
    b.Chain(3);
    b.Chain(1, 2);                          // C4 on C2
    const int o = b.Atom(8), n = b.Atom(7); // C1(=O)N
    b.Bond(1, o, 2);
    b.Bond(1, n);
    b.Apply();
    AppendGroup(Engine().GroupList, MakeGroup(144, "amide%carbamoyl", {o, n}, 1));
    SetChainParent(kChainWithGroup, {3, 2, 1}, {1});
    CompleteParent();
    ASSERT_EQ(Engine().ErrorFlag, 0) << Engine().ErrorCode;
    EXPECT_EQ(Engine().AssemblyState, 1);
    EXPECT_EQ(Engine().AssemblyFlags[1], 1);
    EXPECT_EQ(Bond(2, 4), 0);
    EXPECT_EQ(ChainAtoms(), (std::vector<int>{1, 2, 3}));

    // A two-carbon acid chain whose other end carries the amide (class 1
    // principal, class 144 beside it): the amide nitrogen extends the chain
    // and the amide group leaves the list.
    Restart();
    Builder acid;
    acid.Chain(2);
    const int o1 = acid.Atom(8), o2 = acid.Atom(8), o3 = acid.Atom(8), n4 = acid.Atom(7);
    acid.Bond(1, o1, 2);
    acid.Bond(1, o2);
    acid.Bond(2, o3, 2);
    acid.Bond(2, n4);
    acid.Apply();
    AppendGroup(Engine().GroupList, MakeGroup(1, "oic acid%carboxy", {o1, o2}, 1));
    AppendGroup(Engine().GroupList, MakeGroup(144, "amide%carbamoyl", {o3, n4}, 2));
    SetChainParent(kChainWithGroup, {1, 2}, {1});
    CompleteParent();
    ASSERT_EQ(Engine().ErrorFlag, 0) << Engine().ErrorCode;
    EXPECT_EQ(Engine().AssemblyState, 2);
    EXPECT_EQ(ChainAtoms(), (std::vector<int>{1, 2, n4}));
    EXPECT_EQ(Engine().PrincipalAtoms.Size(), 3u);
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"oic acid%carboxy"}));
    EXPECT_EQ(Engine().NameParts[1], Engine().GroupList);
    EXPECT_EQ(Bond(n4, o3), 0);
    EXPECT_EQ(Engine().AtomElement[size_t(o3)], 1);
}

TEST_F(ParentSelectionTest, CompletionMayMakeTheGroupTheParent) {
    // A formamide-type group (marker "F") whose attachment is the one-atom
    // chain: the group names the structure (N-methylformamide).
    Builder b;
    b.Atom();
    const int c2 = b.Atom(), o3 = b.Atom(8), n4 = b.Atom(7);
    b.Bond(c2, o3, 2);
    b.Bond(c2, n4);
    b.Bond(n4, 1);
    b.Apply();
    GroupRecord formamide = MakeGroup(154, "formamide%formylamino", {c2, o3, n4}, 0, {1});
    formamide.marker = 'F';
    AppendGroup(Engine().GroupList, formamide);
    SetChainParent(kChainWithGroup, {1}, {1});
    Engine().NoteFlags[1] = Engine().NoteFlags[2] = 1;
    CompleteParent();
    EXPECT_EQ(Engine().ErrorFlag, 0);
    EXPECT_EQ(Engine().ParentKind, kGroupAsParent);
    ASSERT_EQ(Engine().NameParts[1], Engine().GroupList);
    EXPECT_EQ(Engine().GroupList->marker, 'Y');
    EXPECT_EQ(Engine().NoteFlags[1] + Engine().NoteFlags[2], 0);

    // A multiplied cyanamide on a two-atom chain cannot be the parent: 228.
    Restart();
    Builder m;
    m.Chain(2);
    for (int c : {1, 2}) {
        const int n = m.Atom(7), cn = m.Atom(), n2 = m.Atom(7);
        m.Bond(c, n);
        m.Bond(n, cn);
        m.Bond(cn, n2, 3);
    }
    m.Apply();
    GroupRecord g1 = MakeGroup(0,
                               "cyanamide%\xFC"
                               "cyanoamino",
                               {3, 4, 5}, 1, {}, 2);
    GroupRecord g2 = MakeGroup(0,
                               "cyanamide%\xFC"
                               "cyanoamino",
                               {6, 7, 8}, 2);
    g1.marker = g2.marker = 'M';
    AppendGroup(Engine().GroupList, g1);
    AppendGroup(Engine().GroupList, g2);
    SetChainParent(kChainByGroups, {1, 2}, {1, 2});
    CompleteParent();
    EXPECT_EQ(Engine().ErrorFlag, 1);
    EXPECT_EQ(Engine().ErrorCode, 228);
}

TEST_F(ParentSelectionTest, RingNitrogenOxideBecomesTheRingsPrincipalGroup) {
    // Pyridine N-oxide: the oxide on the ring nitrogen makes the ring parent
    // one with its principal group.
    Builder b;
    const std::vector<int> r = b.Ring({7, 6, 6, 6, 6, 6}, {2, 1, 2, 1, 2, 1});
    const int o = b.Atom(8);
    b.Bond(r[0], o);
    naming_test::Classify(b);
    EngineState& s = Engine();
    AppendGroup(s.GroupList, MakeGroup(198, "oxide%oxido", {o}, r[0]));
    s.GroupFlag = 1;
    s.ParentKind = kRingWithoutGroup;
    s.ParentRing = s.RingParentList;
    CompleteParent();
    EXPECT_EQ(s.ErrorFlag, 0);
    EXPECT_EQ(s.ParentKind, kRingWithGroup);
    EXPECT_EQ(s.NameParts[1], s.GroupList);
    EXPECT_EQ(s.GroupList->parentAtom, r[0]);
}

TEST_F(ParentSelectionTest, ParentlessStructuresFail) {
    // Nothing to name on: no ring, no acyclic carbon, no principal group.
    Builder b;
    b.Atom(8);
    b.Apply();
    SelectParent();
    EXPECT_EQ(Engine().ErrorFlag, 1);
    EXPECT_EQ(Engine().ErrorCode, 270);
    EXPECT_EQ(Engine().ChainCandidateList, nullptr);
}

} // namespace
