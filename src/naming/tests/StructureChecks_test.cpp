// Bond-pattern, element and charge checks; hydrogen and atom removal; charge
// sign; the onium-group check; descriptor marks.
#include <gtest/gtest.h>

#include "naming/StructureChecks.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;
using naming_test::SetStructure;

namespace {
// The tests call the checks either with plain values or on a structure loaded into the engine,
// then read the return value together with the engine's ErrorFlag, ErrorCode and atom arrays.
// Engine state lasts through a test, so Restart stands between cases that would otherwise inherit
// an earlier error or structure. Local arrays and records are not touched by Restart and have to
// be reset by hand.
class StructureChecksTest : public naming_test::EngineTest {};
} // namespace

TEST_F(StructureChecksTest, BondPatternsByElementAndCode) {
    // The element is the atomic number, and s, d and t count single, double and triple bonds, the
    // three digits in the row names. Code 0 is neutral, 1 positive and 2 negative; higher codes
    // here give a valence. Such a code can admit a pattern, as 5 does for carbon with five single
    // bonds, but need not: fluorine with code 3 is still refused two.
    struct Case {
        const char* name;
        uint8_t element, code;
        int s, d, t;
        bool allowed;
    } cases[] = {
        {"C 011", 6, 0, 0, 1, 1, false},
        {"C 020", 6, 0, 0, 2, 0, true},
        {"C 400", 6, 0, 4, 0, 0, true},
        {"C 500", 6, 0, 5, 0, 0, false},
        {"C+ 300", 6, 1, 3, 0, 0, true},
        {"C- 001", 6, 2, 0, 0, 1, true},
        {"C- 400", 6, 2, 4, 0, 0, false},
        {"Si 400", 14, 0, 4, 0, 0, true},
        {"N+ 400", 7, 1, 4, 0, 0, true},
        {"neutral N 400", 7, 0, 4, 0, 0, false}, // refused: no neutral nitrogen has four single bonds
        {"neutral N 310 (drawn N-oxide)", 7, 0, 3, 1, 0, true},
        {"neutral N 120 (drawn nitro)", 7, 0, 1, 2, 0, true},
        {"N- 300", 7, 2, 3, 0, 0, false},
        {"Cl- 100", 17, 2, 1, 0, 0, false},
        {"Cl 400", 17, 0, 4, 0, 0, true},
        {"B 310", 5, 0, 3, 1, 0, true},
        {"B- 400", 5, 2, 4, 0, 0, true},
        {"B+ 300", 5, 1, 3, 0, 0, false},
        {"O 200", 8, 0, 2, 0, 0, true},
        {"O 110", 8, 0, 1, 1, 0, false},
        {"O+ 300", 8, 1, 3, 0, 0, true},
        {"O- 200", 8, 2, 2, 0, 0, false},
        {"F 200", 9, 0, 2, 0, 0, false},
        {"F with valence code 3, 200", 9, 3, 2, 0, 0, false},
        {"P 111", 15, 0, 1, 1, 1, false},
        {"P+ 111", 15, 1, 1, 1, 1, true},
        {"S 030", 16, 0, 0, 3, 0, true},
        {"S+ 600", 16, 1, 6, 0, 0, false},
        {"S- 100", 16, 2, 1, 0, 0, true},
        {"Hg 200", 80, 0, 2, 0, 0, true},
        {"Hg+ 200", 80, 1, 2, 0, 0, false},
        {"isolated atom", 6, 0, 0, 0, 0, true},
        {"element without rules", 11, 0, 9, 0, 0, true},
        {"C with valence code 5, 500", 6, 5, 5, 0, 0, true},
    };
    // All rows share one expectation, so the row name is streamed to tell which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(BondPatternAllowed(c.element, c.code, c.s, c.d, c.t), c.allowed) << c.name;
}

TEST_F(StructureChecksTest, CheckBondPatternsStopsAtTheFirstFailingAtom) {
    // The middle carbon has one double and one triple bond, the refused pattern 011; its
    // neighbours, with 001 and 010, are not the cause.
    SetStructure({6, 6, 6}, {{1, 2, 2}, {2, 3, 3}});
    EXPECT_FALSE(CheckBondPatterns());
    EXPECT_EQ(Engine().ErrorFlag, 1);
    EXPECT_EQ(Engine().ErrorCode, 263);
    Restart();
    SetStructure({6, 6, 8}, {{1, 2, 2}, {2, 3, 2}});
    EXPECT_TRUE(CheckBondPatterns());
    EXPECT_EQ(Engine().ErrorFlag, 0);
}

TEST_F(StructureChecksTest, NotationPatternsCountImplicitHydrogensAndSetValenceCodes) {
    AtomBytes hydrogens, valences;
    hydrogens.fill(99);
    valences.fill(99);
    // C(H2)=C: a carbon of three bonds and two hydrogens breaks the rules.
    SetStructure({6, 6}, {{1, 2, 2}});
    // Hydrogens count as single bonds: three of them and the double bond bring this carbon to a
    // bond sum of 5.
    hydrogens[1] = 3;
    EXPECT_FALSE(CheckNotationPatterns(hydrogens, valences));
    EXPECT_EQ(Engine().ErrorCode, 263);

    Restart();
    // The hydrogen count set for atom 1 would otherwise carry over into the next structure. The
    // valences were not changed, so they need no refill.
    hydrogens.fill(99);
    // C-S(H)(=O)=O: the hydrogen joins the bond sum (6); a P with its valence given keeps it.
    SetStructure({6, 16, 8, 8, 15, 6}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 2}, {5, 6, 1}, {1, 5, 1}});
    // Sulfur's bonds add up to 1 + 2 + 2, and the hydrogen makes 6, which is stored as its valence
    // code. Phosphorus has a bond sum of just 2, yet its given 5 stays.
    hydrogens[2] = 1;
    valences[5] = 5;
    EXPECT_TRUE(CheckNotationPatterns(hydrogens, valences));
    EXPECT_EQ(Engine().AtomChargeValence[2], 6);
    EXPECT_EQ(Engine().AtomChargeValence[5], 5);
}

TEST_F(StructureChecksTest, ElementsAndCharges) {
    // Element 11 is refused here even though BondPatternAllowed accepts it with nine single bonds,
    // so passing the bond rules does not imply passing this check.
    SetStructure({6, 11}, {});
    EXPECT_FALSE(CheckElementsAndCharges());
    EXPECT_EQ(Engine().ErrorCode, 210);

    Restart();
    SetStructure({6, 8}, {{1, 2, 1}});
    Engine().AtomChargeValence[2] = Engine().AtomChargeRead[2] = 11;
    EXPECT_FALSE(CheckElementsAndCharges());
    EXPECT_EQ(Engine().ErrorCode, 214);

    Restart();
    SetStructure({6, 8, 9, 80, 83}, {{1, 2, 1}});
    Engine().PairFlags[0] = 1;
    Engine().ChargedAtom = 255;
    EXPECT_TRUE(CheckElementsAndCharges());
    EXPECT_EQ(Engine().ChargedAtom, 0); // a salt flag without a charged atom
}

TEST_F(StructureChecksTest, RemoveHydrogensAndAComponent) {
    // 1 H, 2 C, 3 O, 4 H, 5 C, 6 C: component {2,3,1,4} and component {5,6}.
    SetStructure({1, 6, 8, 1, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {5, 6, 2}});
    EngineState& s = Engine();
    s.AtomChargeValence[6] = 2;
    s.CentreDescriptor[5] = 1;
    // The set names heavy atoms as well as hydrogens, so a whole component goes and atoms 5 and 6
    // become 1 and 2. Charges, centre marks and bonds have to move with them, while
    // InputAtomNumber keeps the numbers from before.
    AtomSet first;
    for (int k : {1, 2, 3, 4})
        first.Add(k);
    RemoveHydrogens(first);
    EXPECT_EQ(s.AtomCount, 2);
    EXPECT_EQ(s.AtomElement[1], 6);
    EXPECT_EQ(s.AtomElement[2], 6);
    EXPECT_EQ(s.InputAtomNumber[1], 5);
    EXPECT_EQ(s.InputAtomNumber[2], 6);
    EXPECT_EQ(s.AtomChargeValence[2], 2);
    EXPECT_EQ(s.CentreDescriptor[1], 1);
    EXPECT_EQ(Bond(1, 2), 2);
    EXPECT_EQ(Bond(2, 3), 0);
    // The old bond cell must be emptied after the move, or atom numbers beyond the new count would
    // still appear bonded.
    EXPECT_EQ(Bond(5, 6), 0);
    EXPECT_EQ(s.HydrogenTally[1], 0);

    // The reference s is used again after Restart, so this test relies on the engine object
    // staying in place.
    Restart();
    // Hydrogens only: O keeps its number order after C.
    SetStructure({1, 6, 1, 8, 1}, {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {4, 5, 1}});
    // With an empty set just the hydrogens go, and their former neighbours record them: carbon 2
    // loses atoms 1 and 3 and tallies 2, oxygen 4 loses atom 5 and tallies 1.
    RemoveHydrogens(AtomSet{});
    EXPECT_EQ(s.AtomCount, 2);
    EXPECT_EQ(s.InputAtomNumber[1], 2);
    EXPECT_EQ(s.InputAtomNumber[2], 4);
    EXPECT_EQ(s.HydrogenTally[1], 2);
    EXPECT_EQ(s.HydrogenTally[2], 1);
    EXPECT_EQ(Bond(1, 2), 1);
}

TEST_F(StructureChecksTest, ChargeSignOfTheFirstChargedAtom) {
    struct Case {
        std::initializer_list<uint8_t> codes;
        uint8_t sign;
    } cases[] = {
        {{0, 2, 1}, 2}, {{0, 1, 2}, 1}, {{0, 0}, 0}, {{8}, 1}, {{14, 1}, 2}, {{5, 2}, 2},
    };
    for (const Case& c : cases) {
        EngineState& s = Engine();
        // Codes from earlier rows stay in the array, so the count must bound the scan: when {0, 0}
        // runs, atom 3 still holds 2 from the row before, yet the sign is 0.
        s.AtomCount = uint8_t(c.codes.size());
        int k = 1;
        for (uint8_t code : c.codes)
            s.AtomChargeValence[size_t(k++)] = code;
        // Code 5 carries no sign and is passed over, so {5, 2} gives 2. Code 14 does count, so
        // {14, 1} gives 2 and not 1.
        EXPECT_EQ(ComputeChargeSign(), c.sign);
    }
}

TEST_F(StructureChecksTest, OniumGroupWithAnUnidentifiedDoubleBondedNeighbour) {
    // 1 O (group), 2 C (attachment), 3 O double-bonded to 2, 4 C.
    SetStructure({8, 6, 8, 6}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
    GroupRecord g;
    g.groupClass = 2;
    g.atomCount = 1;
    g.atoms[0] = 1;
    g.attachmentCount = 1;
    g.attachments[0] = 2;
    // True means that the error was raised here, the reverse of CheckBondPatterns and
    // CheckElementsAndCharges, where false reports failure.
    EXPECT_TRUE(CheckOniumGroup(g));
    EXPECT_EQ(Engine().ErrorCode, 270);

    Restart();
    SetStructure({8, 6, 8, 6}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
    Engine().RingAtoms.Add(3); // the double-bonded partner lies in a ring
    EXPECT_FALSE(CheckOniumGroup(g));
    g.groupClass = 3;
    // The ring set is emptied again so that the group class alone accounts for the second false
    // result.
    Engine().RingAtoms.Clear();
    EXPECT_FALSE(CheckOniumGroup(g));
    EXPECT_EQ(Engine().ErrorFlag, 0);
}

TEST_F(StructureChecksTest, DescriptorMarksBecomeWritableAgain) {
    AtomBytes centres{}, doubles{};
    centres[1] = 11;
    centres[2] = 22;
    centres[125] = 1;
    doubles[3] = 100;
    doubles[125] = 180;
    doubles[4] = 18;
    // This undoes the marking done when descriptors are cited: 11 and 22 return to 1 and 2, 100
    // and 180 to 10 and 18. Codes not yet cited, such as 1 and 18, pass through unchanged.
    ResetDescriptorMarks(centres, doubles);
    EXPECT_EQ(centres[1], 1);
    EXPECT_EQ(centres[2], 2);
    EXPECT_EQ(centres[125], 1);
    EXPECT_EQ(doubles[3], 10);
    EXPECT_EQ(doubles[125], 18);
    EXPECT_EQ(doubles[4], 18);
}
