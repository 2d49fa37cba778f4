// Ring-system classes, the records they get before naming (fused bicycle
// names and numberings, heteromonocycle keys, junction atoms, pending bridged
// and spiro records) and ring assemblies with their limits.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "naming/MolfileReader.h"
#include "naming/RingClassification.h"
#include "naming/tests/NamingStructures.h"

using namespace tavlex;
using naming_test::Builder;
using naming_test::Classify;
using naming_test::LocantsOf;

namespace {

// Draws small structures, has the engine perceive their rings and compares the class, key,
// numberings and counts of the resulting records. The state they share sits in Engine():
// classification files a record in RingParentList, or in FusedParentList until
// CommitPendingRingParent moves it, and assemblies put their members in AuxParentList. Perception
// comes first, then classification, FindRingAssemblies and BuildAssemblyParents, since each step
// reads what the one before it left in the engine. Restart() separates cases within a test, and
// pointers into the engine's lists have to be fetched again after it.
class RingClassificationTest : public naming_test::EngineTest {};

// Two rings of sizes a and b sharing the bond X-Y (atoms 1 and 2), or only
// the atom X when spiro is set.
Builder FusedPair(int a, int b, bool spiro = false) {
    Builder s;
    const int x = s.Atom();
    // For a spiro pair y is x itself, so the closing bond of each ring leads back to the atom it
    // started from.
    const int y = spiro ? x : s.Atom();
    auto ring = [&](int size) {
        int previous = x;
        // The ring size less the shared atoms: a six-membered ring adds 4 atoms to a fused pair
        // and 5 to a spiro pair.
        const int privateAtoms = spiro ? size - 1 : size - 2;
        for (int k = 0; k < privateAtoms; ++k) {
            const int atom = s.Atom();
            s.Bond(previous, atom);
            previous = atom;
        }
        s.Bond(previous, y);
    };
    // The shared bond is drawn once here and not in the lambda, which runs for both rings and
    // would add it twice.
    if (!spiro) s.Bond(x, y);
    // Ring a gets its atoms before ring b. In a fused 6+6 pair they are 3 to 6 and 7 to 10, and
    // tests that change an element or attach a ring by atom number depend on this.
    ring(a);
    ring(b);
    return s;
}

TEST_F(RingClassificationTest, FusedBicyclesGetTheirHydrocarbonNameAndNumberings) {
    // IUPAC rule: ortho-fused bicycles of equal rings are
    // "-alenes", others are named from their components (benzo, cyclopenta).
    const struct {
        int a, b;
        const char* name;
        // Number of equivalent numberings: two equal rings can be taken in either order and either
        // direction, which makes 4, while unequal rings leave just the 2 directions.
        int numberings;
        std::vector<std::string> locants;
    } cases[] = {
        {6, 6, "naphthalene", 4, {"1", "2", "3", "4", "4a", "5", "6", "7", "8", "8a"}},
        {5, 6, "indene", 2, {"1", "2", "3", "3a", "4", "5", "6", "7", "7a"}},
        {7, 5, "azulene", 2, {"1", "2", "3", "3a", "4", "5", "6", "7", "8", "8a"}},
        {6, 7, "benzocycloheptene", 2, {"1", "2", "3", "4", "4a", "5", "6", "7", "8", "9", "9a"}},
        {5, 5, "pentalene", 4, {"1", "2", "3", "3a", "4", "5", "6", "6a"}},
        {5, 8, "cyclopentacyclooctene", 2, {"1", "2", "3", "3a", "4", "5", "6", "7", "8", "9", "9a"}},
    };
    for (const auto& c : cases) {
        Restart();
        const RingParent* r = Classify(FusedPair(c.a, c.b));
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->ringClass, kFusedBicycle) << c.name;
        EXPECT_EQ(r->name.Str(), c.name);
        EXPECT_EQ(r->alternatives, 1) << c.name;
        EXPECT_EQ(r->mancude, 1) << c.name;
        // Collects the numberings as byte strings in atom order. They use the same locants, so a
        // numbering stored twice would show up only here.
        std::set<std::vector<uint8_t>> distinct;
        for (int t = 0; t < c.numberings; ++t) {
            EXPECT_EQ(LocantsOf(*r, t), c.locants) << c.name << " numbering " << t + 1;
            std::vector<uint8_t> bytes;
            for (size_t i = 0; i < r->atomList.Size(); ++i)
                bytes.push_back(r->numberings[size_t(t)][i].number);
            distinct.insert(bytes);
            // Consecutive locants are bonded: 1-2, ..., and each fusion atom
            // to the peripheral atom of its own number.
            for (size_t i = 0; i < r->atomList.Size(); ++i)
                for (size_t k = 0; k < r->atomList.Size(); ++k) {
                    // Slot i of a numbering belongs to atomList[i], which lets a pair of locants
                    // be turned back into a pair of atoms.
                    const LocantPair p = r->numberings[size_t(t)][i], q = r->numberings[size_t(t)][k];
                    // Numbers n and n + 1 are neighbours unless a fusion atom lies between them.
                    // The smaller ring has min(a, b) - 2 atoms of its own, 3 for the 5+6 pair, so
                    // its last locant 3 is followed by 3a and not by 4, and that pair has to be
                    // left out.
                    if (p.letter == kFusedBlankLetter && q.letter == kFusedBlankLetter &&
                        q.number == p.number + 1 && p.number != c.a - 2 &&
                        p.number != std::min(c.a, c.b) - 2) {
                        EXPECT_NE(Bond(r->atomList[i], r->atomList[k]), 0) << c.name << " " << int(p.number);
                    }
                    // A fusion atom takes the number of the peripheral atom before it, so 4a must
                    // be bonded to 4 and 8a to 8.
                    if (p.letter == kFusionLetter && q.letter == kFusedBlankLetter && q.number == p.number) {
                        EXPECT_NE(Bond(r->atomList[i], r->atomList[k]), 0)
                            << c.name << " " << int(p.number) << "a";
                    }
                }
        }
        EXPECT_EQ(int(distinct.size()), c.numberings) << c.name;
        // A number of 0 in the first place of the next slot ends the list, so no further numbering
        // was stored.
        EXPECT_EQ(r->numberings[size_t(c.numberings)][0].number, 0) << c.name;
    }
}

TEST_F(RingClassificationTest, BridgedSpiroAndMonocycleClasses) {
    // Bicyclo[4.2.0]octane: the four-membered ring has two private atoms, so
    // it is bridged (von Baeyer), not ortho-fused; norbornane shares three.
    const RingParent* r = Classify(FusedPair(6, 4));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ringClass, kBridgedBicycle);
    // Slot 16 holds counts for a two-ring system instead of locants: the shared atoms, then the
    // private atoms of the smaller and of the larger ring. The 6+4 pair shares 2 and keeps 4 - 2 =
    // 2 and 6 - 2 = 4.
    EXPECT_EQ(r->numberings[16][0].number, 2);
    EXPECT_EQ(r->numberings[16][1].number, 2);
    EXPECT_EQ(r->numberings[16][2].number, 4);
    EXPECT_EQ(r->mancude, 0);

    Restart();
    Builder norbornane;
    norbornane.Carbocycle(6);
    // The bridge from atom 1 to atom 4 splits the six-membered ring into two five-membered ones.
    // Both contain atoms 1, 4 and the bridge, hence the count of 3 shared atoms below.
    const int bridge = norbornane.Atom();
    norbornane.Bond(1, bridge);
    norbornane.Bond(4, bridge);
    r = Classify(norbornane);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ringClass, kBridgedBicycle);
    EXPECT_EQ(r->numberings[16][0].number, 3);

    // Spiro[4.5]decane: the spiro atom is the junction; counts 1, 4, 5.
    Restart();
    r = Classify(FusedPair(5, 6, true));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ringClass, kSpiro);
    EXPECT_EQ(r->numberings[16][0].number, 1);
    EXPECT_EQ(r->numberings[16][1].number, 4);
    EXPECT_EQ(r->numberings[16][2].number, 5);
    EXPECT_EQ(r->junctionAtoms.Count(), 1);
    // FusedPair makes the common atom first, so the spiro atom is number 1.
    EXPECT_TRUE(r->junctionAtoms.Has(1));

    // Monocycles: carbocycle, heteromonocycle of 10 and of 11 atoms.
    const struct {
        int size;
        int hetero;
        // The sizes sit on both sides of the limit: a hetero ring of 10 atoms is still small, one
        // of 11 is large.
        uint8_t ringClass;
    } monocycles[] = {{6, 0, kCarbocycle}, {10, 7, kSmallHeteroMonocycle}, {11, 7, kLargeHeteroMonocycle}};
    for (const auto& m : monocycles) {
        Restart();
        std::vector<int> elements(size_t(m.size), 6);
        // One nitrogen is enough to turn the carbon ring into a heteromonocycle; where it sits
        // does not matter for the class.
        if (m.hetero) elements[3] = m.hetero;
        Builder b;
        b.Ring(elements);
        r = Classify(b);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->ringClass, m.ringClass) << m.size;
        EXPECT_EQ(r->singleBonds, m.size) << m.size;
        EXPECT_EQ(r->numberings[0][0].letter, kBlankLetter);
    }
}

TEST_F(RingClassificationTest, HeteromonocycleKeyNumbersTheSeniorHeteroatomFirst) {
    // Oxazole drawn from C4: O gets locant 1, N the lower of 3 and 4 (rule B-1.1).
    Builder b;
    b.Atom(6); // 1: C4
    b.Atom(6); // 2: C5
    b.Atom(8); // 3: O1
    b.Atom(6); // 4: C2
    b.Atom(7); // 5: N3
    // From O as 1, going round through atom 4 reaches the nitrogen at 3, and going through atom 2
    // reaches it at 4. The key must hold the lower one.
    b.Bond(1, 2, 2);
    b.Bond(2, 3, 1);
    b.Bond(3, 4, 1);
    b.Bond(4, 5, 2);
    b.Bond(5, 1, 1);
    const RingParent* r = Classify(b);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ringClass, kSmallHeteroMonocycle);
    // The key contains zero bytes and small numbers, so it is compared as bytes and not as text.
    std::vector<uint8_t> key(r->name.bytes.begin(), r->name.bytes.begin() + r->name.Size());
    // The key starts with 19 counters by kind of atom, and the locants of the heteroatoms follow
    // in the order of those counters: here one O and one N, then 1 and 3.
    std::vector<uint8_t> expected(19, 0);
    expected[4] = 1; // O
    expected[8] = 1; // N
    expected.push_back(1);
    expected.push_back(3);
    EXPECT_EQ(key, expected);
    EXPECT_EQ(r->doubleBonds, 2);

    // 1,3-Dioxolane-like ring with S and O (1,3-oxathiolane): O before S.
    Restart();
    Builder ox;
    // Sulfur is drawn first and oxygen third, so the expected locants 1 for O and 3 for S cannot
    // come from the drawing order.
    ox.Ring({16, 6, 8, 6, 6});
    r = Classify(ox);
    ASSERT_NE(r, nullptr);
    // 19 counters and two locants; the reads at 19 and 20 depend on this size, so the test stops
    // here if it differs.
    ASSERT_EQ(r->name.Size(), 21u);
    EXPECT_EQ(r->name[19], 1); // O
    EXPECT_EQ(r->name[20], 3); // S
}

TEST_F(RingClassificationTest, HeteroBicycleIsLeftToTheDictionaryOrGetsAKey) {
    // Quinoline-sized hetero bicycle (6+6, nitrogen): pending a fusion name.
    Builder b = FusedPair(6, 6);
    // elements counts from 0, so this is atom 5, one of the first ring's own atoms and not a
    // fusion atom.
    b.elements[4] = 7;
    RingParent* r = Classify(b);
    ASSERT_NE(r, nullptr);
    // While the fusion name is pending the record carries the bridged hetero class, and the flag
    // tells it from a system that really is bridged.
    EXPECT_EQ(r->ringClass, kBridgedHeteroBicycle);
    EXPECT_EQ(Engine().HeteroFusionPending, 1);

    // A nitrogen in the larger ring of a 5/11 pair: class 13 with its key
    // "(N, locant, letter) T cyclopentacycloundecene".
    Restart();
    // The second case starts with the flag at 0, whatever the first one left in it.
    Engine().HeteroFusionPending = 0;
    b = FusedPair(5, 11);
    // This is atom 8. The five-membered ring owns atoms 3 to 5, so the larger ring starts at atom
    // 6 and the nitrogen is its third atom. That ring's own locants run from 4 to 12, which puts
    // the nitrogen at 6 from one end and at 10 from the other.
    b.elements[7] = 7;
    r = Classify(b);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ringClass, kFusedHeteroBicycle);
    // Element, number, letter and the mark 'T' take four bytes, and the component name starts at
    // index 4.
    ASSERT_GE(r->name.Size(), 4u);
    EXPECT_EQ(r->name[0], 7);
    EXPECT_EQ(r->name[3], 'T');
    EXPECT_EQ(r->name.View().substr(4), "cyclopentacycloundecene");
    // The nitrogen's locant is the lowest any stored numbering gives it.
    EXPECT_EQ(r->name[1], 6);
    EXPECT_EQ(r->name[2], kFusedBlankLetter);
}

TEST_F(RingClassificationTest, PendingHeteroFusionDoesNotHoldBackALaterSystem) {
    // A quinoline-like system, then a naphthalene-like one in the same
    // structure, the driver's flag not yet cleared in between.
    Builder b = FusedPair(6, 6);
    b.elements[4] = 7;
    const Builder other = FusedPair(6, 6);
    // Atom numbers start at 1, so adding the 10 atoms already present moves atom 1 of the second
    // system to 11. The offset has to be taken before the loop below lengthens the element list.
    const int offset = int(b.elements.size());
    for (int e : other.elements)
        b.elements.push_back(e);
    for (const naming_test::BondSpec& bond : other.bonds)
        b.Bond(bond.a + offset, bond.b + offset, bond.code);
    naming_test::Classify(b);
    EXPECT_EQ(Engine().HeteroFusionPending, 1);
    std::vector<int> classes;
    for (const RingParent* r = Engine().RingParentList; r; r = r->next)
        classes.push_back(r->ringClass);
    // Sorting makes the comparison independent of the order in which the two systems were filed;
    // the expected list must then be in rising order of the class values.
    std::sort(classes.begin(), classes.end());
    EXPECT_EQ(classes, (std::vector<int>{kBridgedHeteroBicycle, kFusedBicycle}));
}

TEST_F(RingClassificationTest, ThreeAndFourRingSystems) {
    // Adamantane: bridged tricycle, four bridgeheads.
    Builder adamantane;
    for (int k = 0; k < 10; ++k)
        adamantane.Atom();
    // Atoms 1, 3, 5 and 8 each get three neighbours from these bonds and the others two, which
    // gives the four junction atoms expected below.
    for (auto [a, b] : std::vector<std::pair<int, int>>{{1, 2},
                                                        {2, 3},
                                                        {3, 4},
                                                        {4, 5},
                                                        {5, 6},
                                                        {6, 1},
                                                        {1, 7},
                                                        {7, 8},
                                                        {8, 3},
                                                        {8, 9},
                                                        {9, 10},
                                                        {10, 5}})
        adamantane.Bond(a, b);
    const RingParent* r = Classify(adamantane);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ringClass, kBridgedTricycle);
    EXPECT_EQ(r->junctionAtoms.Count(), 4);

    // Dispiro: cyclopentane-spiro-cyclohexane-spiro-cyclopentane.
    Restart();
    Builder dispiro;
    const std::vector<int> middle = dispiro.Carbocycle(6);
    // The two heads lie opposite each other in the middle ring. Each becomes a spiro atom, as four
    // new atoms and the head close a five-membered ring on it.
    for (int head : {middle[0], middle[3]}) {
        int previous = head;
        for (int k = 0; k < 4; ++k) {
            const int a = dispiro.Atom();
            dispiro.Bond(previous, a);
            previous = a;
        }
        dispiro.Bond(previous, head);
    }
    r = Classify(dispiro);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ringClass, kDispiro);
    EXPECT_EQ(r->junctionAtoms.Count(), 2);

    // A spiro atom on a fused pair: 240; four fused rings: 250. Nothing filed.
    Restart();
    Builder mixed = FusedPair(6, 6);
    // Atom 3 belongs to the first ring alone. The ring added there turns it into a spiro atom next
    // to the fused bond, the mixture that has to be refused.
    int previous = 3;
    for (int k = 0; k < 4; ++k) {
        const int a = mixed.Atom();
        mixed.Bond(previous, a);
        previous = a;
    }
    mixed.Bond(previous, 3);
    mixed.Apply();
    ASSERT_TRUE(PerceiveRingSystems());
    const RingSystemDescriptor* d = Engine().RingSystemList;
    // Called directly instead of through Classify, because the status itself is under test: 0
    // means the system was refused.
    EXPECT_EQ(ClassifyRingSystem(*d, *Engine().RingSystems[d->system], d->system, Engine().Rings), 0);
    EXPECT_EQ(Engine().ErrorCode, 240);
    // The refusal leaves its reason in ErrorCode and does not raise ErrorFlag.
    EXPECT_EQ(Engine().ErrorFlag, 0);
    EXPECT_EQ(Engine().RingParentList, nullptr);
    EXPECT_STREQ(
        ErrorMessageText(240),
        "Combinations of fused and spiro elements in a single ring system are sometimes complex for current "
        "version");

    Restart();
    Builder four = FusedPair(6, 6);
    // The bonds lie in different rings of the pair, 3-4 in the first and 9-10 in the second. Four
    // new atoms and the two ends of such a bond make another six-membered ring.
    for (int pair : {0, 1}) {
        // Two more rings fused on the bonds 3-4 and 9-10 (perhydro tetracyclic).
        const int a = pair ? 9 : 3, c = pair ? 10 : 4;
        int last = a;
        for (int k = 0; k < 4; ++k) {
            const int x = four.Atom();
            four.Bond(last, x);
            last = x;
        }
        four.Bond(last, c);
    }
    four.Apply();
    ASSERT_TRUE(PerceiveRingSystems());
    // The descriptor read earlier belongs to the list from before Restart(), so it is fetched
    // again.
    d = Engine().RingSystemList;
    // Byte 0 of the key is the number of rings; this makes sure the drawing really gave one system
    // of four rings before the refusal is checked.
    EXPECT_EQ(d->key.bytes[0], 4);
    EXPECT_EQ(ClassifyRingSystem(*d, *Engine().RingSystems[d->system], d->system, Engine().Rings), 0);
    EXPECT_EQ(Engine().ErrorCode, 250);
    EXPECT_EQ(Engine().RingParentList, nullptr);
}

TEST_F(RingClassificationTest, BridgedSystemBesideAnotherIsPendingUntilCommitted) {
    Builder b = FusedPair(5, 6, true); // spiro[4.5]decane
    const std::vector<int> benzene = b.Benzene();
    // A single bond between the rings leaves them two ring systems of one structure, so the spiro
    // system is not alone and its record has to wait.
    b.Bond(3, benzene[0]);
    b.Apply();
    ASSERT_TRUE(PerceiveRingSystems());
    EngineState& s = Engine();
    ASSERT_EQ(s.RingSystemCount, 2);
    const RingSystemDescriptor* spiro = s.RingSystemList;
    // Picks the system by its ring count, 2 for the spiro pair against 1 for benzene, because the
    // order of the list is not to be relied on.
    while (spiro && spiro->key.bytes[0] != 2)
        spiro = spiro->next;
    ASSERT_NE(spiro, nullptr);
    // A value other than 0, so that the check below proves that classification clears the flag.
    s.NamePartFlag = 7;
    ASSERT_EQ(ClassifyRingSystem(*spiro, *s.RingSystems[spiro->system], spiro->system, s.Rings), 1);
    EXPECT_EQ(s.RingParentList, nullptr);
    ASSERT_NE(s.FusedParentList, nullptr);
    EXPECT_EQ(s.NamePartFlag, 0);
    // The bonds are counted on commit: the pending record has none, the committed one has 5 + 6 =
    // 11 single bonds.
    EXPECT_EQ(s.FusedParentList->singleBonds + s.FusedParentList->doubleBonds, 0);
    // These two values stand for leftovers in the pending record. The commit has to put back the
    // blank letter and zero alternatives, or they would pass into the filed record.
    s.FusedParentList->numberings[0][0].letter = 14; // as a naming step may leave it
    s.FusedParentList->alternatives = 1;
    CommitPendingRingParent();
    EXPECT_EQ(s.FusedParentList, nullptr);
    ASSERT_NE(s.RingParentList, nullptr);
    EXPECT_EQ(s.RingParentList->ringClass, kSpiro);
    EXPECT_EQ(s.RingParentList->singleBonds, 11);
    EXPECT_EQ(s.RingParentList->numberings[0][0].letter, kBlankLetter);
    EXPECT_EQ(s.RingParentList->alternatives, 0);
}

// Benzene rings joined in a row by single bonds (the first ring's atom 4 to
// the next ring's atom 1), plus extra phenyls on the first ring's atoms.
Builder Polyphenyl(int rings, int branches = 0) {
    Builder b;
    std::vector<int> previous;
    for (int k = 0; k < rings; ++k) {
        const std::vector<int> ring = b.Benzene();
        // Atoms 4 and 1 lie opposite in their rings, so the chain stays straight and an inner ring
        // has two different attachment atoms.
        if (!previous.empty()) b.Bond(previous[3], ring[0]);
        previous = ring;
    }
    for (int k = 0; k < branches; ++k) {
        const std::vector<int> ring = b.Benzene();
        // The branches go to atoms 2, 4 and 6 of the first ring, so there may be at most three of
        // them; in a longer chain atom 4 already holds the link to the next ring.
        b.Bond(2 + 2 * k, ring[0]);
    }
    return b;
}

TEST_F(RingClassificationTest, AssembliesOfIdenticalRings) {
    // Biphenyl: positions 1 and 2, both terminal, each attachment field its
    // own atom of the inter-ring bond.
    Classify(Polyphenyl(2));
    EngineState& s = Engine();
    // The result is a status and not a number of assemblies, which is kept in AssemblySetCount.
    ASSERT_EQ(FindRingAssemblies(), 1);
    ASSERT_EQ(s.AssemblySetCount, 1);
    BuildAssemblyParents();
    ASSERT_NE(s.RingParentList, nullptr);
    EXPECT_EQ(naming_test::CountList(s.RingParentList), 1);
    const RingParent& assembly = *s.RingParentList;
    EXPECT_EQ(assembly.assemblyFlag, 1);
    // In the record of the assembly this field holds the number of members, 2 here and 3 for the
    // terphenyl; in a member's record it is the place in the chain.
    EXPECT_EQ(assembly.assemblyPosition, 2);
    EXPECT_EQ(assembly.atomList.Size(), 12u);
    EXPECT_EQ(assembly.doubleBonds, 6);
    ASSERT_EQ(naming_test::CountList(s.AuxParentList), 2);
    const RingParent& m1 = *s.AuxParentList;
    const RingParent& m2 = *s.AuxParentList->next;
    // The sum holds for places 1 and 2 in whichever order the members are listed.
    EXPECT_EQ(m1.assemblyPosition + m2.assemblyPosition, 3);
    EXPECT_EQ(m1.assemblyFlag, 0);
    EXPECT_EQ(m2.assemblyFlag, 0);
    // A terminal member has one link, so both attachment fields name the same atom. An inner
    // member uses them for its two link atoms, which is why they differ in the terphenyl.
    EXPECT_EQ(m1.chargedAtom, m1.attachmentAtom);
    EXPECT_EQ(m2.chargedAtom, m2.attachmentAtom);
    EXPECT_NE(Bond(m1.attachmentAtom, m2.attachmentAtom), 0);

    // p-Terphenyl: the middle member is inner, position 2, two attachments.
    Restart();
    Classify(Polyphenyl(3));
    ASSERT_EQ(FindRingAssemblies(), 1);
    BuildAssemblyParents();
    const RingParent* middle = nullptr;
    // Among the members the flag marks the inner ones, as the terminal members of biphenyl have it
    // at 0.
    for (const RingParent* m = s.AuxParentList; m; m = m->next)
        if (m->assemblyFlag) middle = m;
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->assemblyPosition, 2);
    EXPECT_NE(middle->chargedAtom, middle->attachmentAtom);
    EXPECT_EQ(s.RingParentList->assemblyPosition, 3);

    // Limits: branching, 9 rings, 8 rings of 48 atoms; 7 pass.
    const struct {
        // Nine rings would also break the limit of 44 atoms, so code 261 shows that rings are
        // counted first. Eight rings pass that count and fail with 8 * 6 = 48 atoms, and seven
        // pass both with 42.
        int rings, branches;
        int status, code, members;
    } limits[] = {{1, 3, 0, 260, 0}, {9, 0, 0, 261, 0}, {8, 0, 0, 225, 0}, {7, 0, 1, 0, 7}};
    for (const auto& l : limits) {
        Restart();
        Classify(Polyphenyl(l.rings, l.branches));
        EXPECT_EQ(FindRingAssemblies(), l.status) << l.rings;
        EXPECT_EQ(s.ErrorCode, l.code) << l.rings;
        if (l.status) {
            ASSERT_EQ(s.AssemblySetCount, 1);
            // The sets are counted from 1, and the second part of a set holds its members.
            EXPECT_EQ(s.AssemblySets[1]->second.Count(), l.members);
        }
    }
    EXPECT_STREQ(ErrorMessageText(260), "Branching ring assembly: currently only linear assemblies allowed");
    EXPECT_STREQ(ErrorMessageText(261), "Ring assembly contains too many rings: currently up to 8 allowed");
    EXPECT_STREQ(ErrorMessageText(225), "Too many atoms in a ring assembly: currently up to 44 allowed");
}

TEST_F(RingClassificationTest, AssemblyIdentityOfSixRings) {
    // A benzene ring joins only benzene rings; a cyclohexane ring joins
    // cyclohexene rings; rings through a CH2 are no assembly.
    const struct {
        const char* what;
        // Passed to Ring() as it stands: alternating 2 and 1 draws a benzene ring, 1 throughout a
        // cyclohexane.
        std::vector<int> second; // bond codes of the second ring
        bool throughCarbon;
        int assemblies;
    } cases[] = {
        {"cyclohexylbenzene", {1, 1, 1, 1, 1, 1}, false, 0},
        {"biphenyl", {2, 1, 2, 1, 2, 1}, false, 1},
        {"diphenylmethane", {2, 1, 2, 1, 2, 1}, true, 0},
    };
    for (const auto& c : cases) {
        Restart();
        Builder b;
        const std::vector<int> first = b.Benzene();
        const std::vector<int> second = b.Ring({6, 6, 6, 6, 6, 6}, c.second);
        if (c.throughCarbon) {
            // The extra carbon separates two benzene rings that would otherwise pair up, so just
            // the missing direct bond decides this case.
            const int ch2 = b.Atom();
            b.Bond(first[0], ch2);
            b.Bond(ch2, second[0]);
        } else {
            b.Bond(first[0], second[0]);
        }
        Classify(b);
        // Finding no assembly is no error: the status is 1 in the rows that expect none as well.
        ASSERT_EQ(FindRingAssemblies(), 1) << c.what;
        EXPECT_EQ(Engine().AssemblySetCount, c.assemblies) << c.what;
    }
    // Cyclohexylcyclohexene.
    Restart();
    Builder b;
    const std::vector<int> first = b.Carbocycle(6);
    // One bond code for six bonds: the rest keep the default single bond, which makes the ring a
    // cyclohexene.
    const std::vector<int> second = b.Ring({6, 6, 6, 6, 6, 6}, {2});
    b.Bond(first[0], second[3]);
    Classify(b);
    ASSERT_EQ(FindRingAssemblies(), 1);
    EXPECT_EQ(Engine().AssemblySetCount, 1);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // A file that cannot be opened gives an empty string; for the list of ring facts the minimum
    // count at the end of the test then fails.
    out << in.rdbuf();
    return out.str();
}

TEST_F(RingClassificationTest, RingFactsMatchRDKit) {
    // tools/refs/naming_ringclass_rdkit.py: per ring system the atoms, rings,
    // shared and private atoms of a two-ring system, atoms of three and of
    // four neighbours in the system, hetero. The class each calls for, and
    // the counts the record keeps, must agree.
    const std::string dir = std::string(SKELVANE_NAMING_TEST_DATA) + "/ringclass/";
    std::istringstream lines(ReadFile(dir + "ringclass_rdkit.txt"));
    int checked = 0;
    std::string previousFile;
    int systemIndex = 0;
    std::vector<const RingSystemDescriptor*> descriptors;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        // These three stay text because the list has "-" where a system does not consist of two
        // rings.
        std::string file, shared, smaller, larger;
        int atoms = 0, rings = 0, three = 0, four = 0, hetero = 0;
        fields >> file >> atoms >> rings >> shared >> smaller >> larger >> three >> four >> hetero;
        EngineState& s = Engine();
        // Several lines may describe one file, a line for each ring system. They have to follow
        // each other, as the structure is read and perceived once and systemIndex walks through
        // its systems.
        if (file != previousFile) {
            Restart();
            ASSERT_TRUE(ReadMolfile(ReadFile(dir + file))) << file;
            ASSERT_TRUE(PerceiveRingSystems()) << file;
            // The systems in the order of the reference lines: by atom count, then rings.
            descriptors.clear();
            for (const RingSystemDescriptor* d = s.RingSystemList; d; d = d->next)
                descriptors.push_back(d);
            // Key byte 1 is the atom count and byte 0 the ring count. Systems equal in both keep
            // their list order.
            std::stable_sort(descriptors.begin(), descriptors.end(), [](auto* a, auto* b) {
                return std::make_pair(a->key.bytes[1], a->key.bytes[0]) <
                       std::make_pair(b->key.bytes[1], b->key.bytes[0]);
            });
            previousFile = file;
            systemIndex = 0;
        }
        ASSERT_LT(systemIndex, int(descriptors.size())) << file;
        const RingSystemDescriptor& d = *descriptors[size_t(systemIndex++)];
        EXPECT_EQ(d.key.bytes[1], atoms) << file;
        EXPECT_EQ(d.key.bytes[0], rings) << file;
        // Expected class from the facts.
        int expected = -1, code = 0;
        // Private atoms of the smaller ring. Two shared atoms make an ortho-fused pair only if
        // this is above 2, so a 6+4 pair with 2 counts as bridged and a 6+5 pair with 3 as fused.
        const int j = smaller == "-" ? 0 : std::stoi(smaller);
        if (rings == 1) {
            expected = hetero ? (atoms > 10 ? kLargeHeteroMonocycle : kSmallHeteroMonocycle) : kCarbocycle;
        } else if (rings == 2) {
            if (shared == "1")
                expected = hetero ? kHeteroSpiro : kSpiro;
            else if (shared == "2" && j > 2)
                expected = hetero ? -2 : kFusedBicycle; // hetero: pending (2) or keyed (13)
            else
                expected = hetero ? kBridgedHeteroBicycle : kBridgedBicycle;
        } else if (rings == 3) {
            // Atoms with four ring neighbours are spiro atoms. Two of them make a dispiro system
            // and none a bridged one, while a single one means spiro and shared-bond rings
            // together, which is refused with 240.
            if (four == 2)
                expected = hetero ? kHeteroDispiro : kDispiro;
            else if (four == 0)
                expected = hetero ? kBridgedHeteroTricycle : kBridgedTricycle;
            else
                code = 240;
        } else {
            code = 250;
        }
        // Cleared for each system, because the check of the flag further down must see what this
        // call set and not a neighbour system's value.
        s.HeteroFusionPending = 0;
        RingParent* before = s.RingParentList;
        // Remembers the end of the list, since new records are appended; the one after it is then
        // the record of this system.
        while (before && before->next)
            before = before->next;
        const uint8_t status = ClassifyRingSystem(d, *s.RingSystems[d.system], d.system, s.Rings);
        if (code) {
            EXPECT_EQ(status, 0) << file;
            EXPECT_EQ(s.ErrorCode, code) << file;
            // The next line may be another system of the same structure without a Restart(), so
            // the code must not carry over.
            s.ErrorCode = 0;
            ++checked;
            continue;
        }
        ASSERT_EQ(status, 1) << file << " code " << s.ErrorCode;
        // In a structure with several systems the record may still be pending. It has to be
        // committed before the list is searched, or the new record would not be found there.
        if (s.FusedParentList) CommitPendingRingParent();
        RingParent* r = before ? before->next : s.RingParentList;
        ASSERT_NE(r, nullptr) << file;
        if (expected == -2) {
            EXPECT_TRUE(r->ringClass == kBridgedHeteroBicycle || r->ringClass == kFusedHeteroBicycle) << file;
            // The flag must be set exactly when the fused hetero system got the bridged class for
            // want of a name, and stay 0 when it got a key.
            EXPECT_EQ(r->ringClass == kBridgedHeteroBicycle, s.HeteroFusionPending == 1) << file;
        } else {
            EXPECT_EQ(r->ringClass, expected) << file;
        }
        if (r->ringClass == kBridgedBicycle || r->ringClass == kSpiro ||
            r->ringClass == kBridgedHeteroBicycle || r->ringClass == kHeteroSpiro) {
            EXPECT_EQ(std::to_string(r->numberings[16][0].number), shared) << file;
            EXPECT_EQ(std::to_string(r->numberings[16][1].number), smaller) << file;
            EXPECT_EQ(std::to_string(r->numberings[16][2].number), larger) << file;
        }
        // In a bridged tricycle the junction atoms are those with three ring neighbours; in the
        // spiro classes below they are those with four.
        if (r->ringClass == kBridgedTricycle || r->ringClass == kBridgedHeteroTricycle) {
            EXPECT_EQ(r->junctionAtoms.Count(), three) << file;
        }
        if (r->ringClass == kDispiro || r->ringClass == kHeteroDispiro || r->ringClass == kSpiro ||
            r->ringClass == kHeteroSpiro) {
            EXPECT_EQ(r->junctionAtoms.Count(), four) << file;
        }
        EXPECT_EQ(int(r->atomList.Size()), atoms) << file;
        ++checked;
    }
    // Keeps the test from passing on an empty or shortened list of facts.
    EXPECT_GE(checked, 20);
}

} // namespace
