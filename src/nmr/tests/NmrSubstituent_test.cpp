// The substituent notation of increment rows and its matching at the
// substitution positions of a match.
#include "NmrTestSupport.h"

#include "nmr/NmrAtomCodes.h"
#include "nmr/NmrSubstituent.h"

using namespace nmrtest;

namespace {

// Runs increment-row notations through the parser and the matcher and compares what comes back
// with tables worked out by hand. The parser tests look at bonds, free valences, classes and ring
// counts, or at the status and pending message of a refusal. The matching tests build a molecule
// from molfile text, type it, and hand its graph to the matcher with a list of atom positions and
// two flag arrays. One array records the positions already matched, the other the atoms that may
// not take part, and both carry state from call to call.
class NmrSubstituentNotation : public ::testing::Test {
protected:
    // Runs once per suite, and again for the derived matching fixture, which inherits it.
    static void SetUpTestSuite() { LoadElements(); }
    void SetUp() override { NMR_ClearMessage(); }
};

// One bond as the parser lists it, with atom indices counted from 0 in reading order. A from of -1
// is the bond to the place of attachment.
struct Edge {
    int16_t order, from, to;
    bool operator==(const Edge&) const = default;
};

// Keeps the order of the parser's list, so the comparison checks the sequence of bonds and their
// direction as well as their presence.
std::vector<Edge> EdgesOf(const NmrSubstituent& s) {
    std::vector<Edge> edges;
    for (int b = 0; b < s.bondCount; ++b)
        edges.push_back({s.bonds[b].order, s.bonds[b].from, s.bonds[b].to});
    return edges;
}

TEST_F(NmrSubstituentNotation, Parses) {
    const struct {
        const char* notation;
        std::vector<Edge> edges;
        // What each atom has left after its bonds, including the one to the attachment. In
        // isobutyl, atom 0 spends two of four and keeps 2, while atom 1 spends three and keeps 1.
        // An aromatic carbon in phenyl spends three on two ring bonds, so atom 0 with its
        // attachment ends at 0.
        std::vector<int16_t> freeValences;
        int16_t rings;
    } cases[] = {
        {"C-C(-C)-C", {{1, -1, 0}, {1, 0, 1}, {1, 1, 2}, {1, 1, 3}}, {2, 1, 3, 3}, 0}, // isobutyl
        {"C=O", {{1, -1, 0}, {2, 0, 1}}, {1, 0}, 0},
        {"C+N", {{1, -1, 0}, {3, 0, 1}}, {0, 0}, 0},                                  // nitrile
        {"C(C)(C)C", {{1, -1, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}}, {0, 3, 3, 3}, 0}, // tert-butyl
        {"1C-C-C-C-C-C-1",
         {{1, -1, 0}, {1, 0, 1}, {1, 1, 2}, {1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 0}},
         {1, 2, 2, 2, 2, 2},
         1}, // cyclohexyl
        {"C1C-C-C-C-C-1",
         {{1, -1, 0}, {1, 0, 1}, {1, 1, 2}, {1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 1}},
         {2, 1, 2, 2, 2, 2},
         1}, // cyclopentylmethyl
        {"1:C*C*C*C*C*C*1",
         {{1, -1, 0}, {4, 0, 1}, {4, 1, 2}, {4, 2, 3}, {4, 3, 4}, {4, 4, 5}, {4, 5, 0}},
         {0, 1, 1, 1, 1, 1},
         1}, // phenyl
        {"Cl", {{1, -1, 0}}, {0}, 0},
        {"R", {{1, -1, 0}}, {5}, 0},
    };
    for (const auto& c : cases) {
        NmrSubstituent s;
        ASSERT_EQ(NMR_ParseSubstituent(c.notation, s), kNmrOk) << c.notation << ": " << NMR_PendingMessage();
        EXPECT_EQ(EdgesOf(s), c.edges) << c.notation;
        // Must stop the test on a mismatch, because the loop below indexes the expected list by
        // the parsed atom count.
        ASSERT_EQ(s.atomCount, int16_t(c.freeValences.size())) << c.notation;
        for (int i = 0; i < s.atomCount; ++i)
            EXPECT_EQ(s.atoms[i].freeValence, c.freeValences[size_t(i)]) << c.notation << " atom " << i;
        EXPECT_EQ(s.ringCount, c.rings) << c.notation;
    }
    NmrSubstituent phenyl;
    // The same ring without the colon after the label is accepted too.
    ASSERT_EQ(NMR_ParseSubstituent("1C*C*C*C*C*C*1", phenyl), kNmrOk);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(phenyl.atoms[i].conjugation, 400);
        EXPECT_EQ(phenyl.atoms[i].smallestRing, 6);
    }
    NmrSubstituent nitrile;
    ASSERT_EQ(NMR_ParseSubstituent("C+N", nitrile), kNmrOk);
    EXPECT_EQ(nitrile.atoms[0].conjugation, 310);
    EXPECT_EQ(nitrile.atoms[1].code, kNmrCodeN);
}

TEST_F(NmrSubstituentNotation, RefusesWithItsMessage) {
    const struct {
        const char* notation;
        const char* message;
    } cases[] = {
        {"CH3", "Do not write H atoms in substituents!"},
        {"C(C", "The brackets in the substituent do not make sense: C(C!"},
        {"C)C", "The brackets in the substituent do not make sense: C)C!"},
        {"1C-C", "The ring labels in the substituent do not make sense: 1C-C!"},
        {"C1C-C", "The ring labels in the substituent do not make sense: C1C-C!"},
        {"C12", "The syntax of the substituent is not correct: C12!"},
        {"C:C", "The syntax of the substituent is not correct: C:C!"},
        {"C-", "The syntax of the substituent is not correct: C-!"},
        {"C--C", "The syntax of the substituent is not correct: C--C!"},
        {"C1-1", "The syntax of the substituent is not correct: C1-1!"},
        {"C C", "The syntax of the substituent is not correct: C C!"},
        {"Xq", "Unknown element 'Xq' encountered in substituent Xq!"},
        {"CCCCCCCCCCCCCCCCC", "The substituent contains too many atoms: CCCCCCCCCCCCCCCCC!"},
        {"C(C)(C)(C)(C)(C)(C)(C)", "The syntax of the substituent is not correct: C(C)(C)(C)(C)(C)(C)(C)!"},
    };
    for (const auto& c : cases) {
        // SetUp clears only once per test, so this keeps the message of one case from standing in
        // for that of the next.
        NMR_ClearMessage();
        NmrSubstituent s;
        // The status is the same for all these refusals; only the message tells them apart.
        EXPECT_EQ(NMR_ParseSubstituent(c.notation, s), kNmrIncTextError) << c.notation;
        EXPECT_EQ(NMR_PendingMessage(), c.message) << c.notation;
    }
    // The nucleus passed in selects the file name within the error text.
    EXPECT_EQ(NMR_ErrorString(kNmrIncTextError, kNmrNucleusC13),
              "Error encountered while reading 'increm.c13'");
}

TEST_F(NmrSubstituentNotation, DeepRingsAndTooManyRings) {
    NmrSubstituent s;
    // A ring of 15 atoms needs a path longer than the substituent walk holds.
    EXPECT_EQ(NMR_ParseSubstituent("1C-C-C-C-C-C-C-C-C-C-C-C-C-C-C-1", s), kNmrNotPossible);
    EXPECT_EQ(NMR_PendingMessage(), "For programmer: 'level' in FindXRings exceeds arrays!");
    // A cage of seven atoms as a substituent: more than four rings are dropped.
    NMR_ClearMessage();
    // Six chain bonds and four label closures join seven atoms, which gives four independent rings
    // but more than four in the search. The parse still succeeds: the ring count drops to 0 and
    // the message is left as a warning.
    ASSERT_EQ(NMR_ParseSubstituent("1C-2C-3C-C-1-4C-2-C-3-C-4", s), kNmrOk) << NMR_PendingMessage();
    EXPECT_EQ(s.ringCount, 0);
    EXPECT_EQ(NMR_PendingMessage(), "Too many substituent rings found!");
}

// Matching at the positions around a ring carbon.
class NmrSubstituentMatch : public NmrSubstituentNotation {
protected:
    // Returns the number of positions newly matched and leaves the flags in the caller's arrays.
    // The matched array needs an entry for each position, since only its data pointer is passed
    // on.
    int Match(const Typed& t, const char* notation, std::vector<int16_t> positions,
              std::vector<uint8_t>& matched, std::vector<uint8_t>& unusable, bool alphaDelta = false) {
        NmrSubstituent s;
        EXPECT_EQ(NMR_ParseSubstituent(notation, s), kNmrOk) << notation;
        return NMR_MatchSubstituent(t.graph, s, positions.data(), matched.data(), int(positions.size()),
                                    unusable, alphaDelta);
    }
};

TEST_F(NmrSubstituentMatch, RowsMatchByCodeClassHydrogensAndRings) {
    // Benzene carbon 1 carries isobutyl; carbon 4 carries a nitrile; carbon 3 a cyclohexyl.
    std::vector<MolAtom> atoms = Polygon({"C", "C", "C", "C", "C", "C"});
    for (const char* label : {"C", "C", "C", "C", "C", "N", "C", "C", "C", "C", "C", "C"})
        atoms.push_back({label, 5, 5});
    std::vector<MolBond> bonds = RingBonds({4, 4, 4, 4, 4, 4});
    // Bonds use the molfile's numbering from 1, while positions and flags below count from 0:
    // molfile atom 7 is position 6.
    const std::vector<MolBond> more = {{1, 7, 1},   {7, 8, 1},   {8, 9, 1},   {8, 10, 1},  {4, 11, 1},
                                       {11, 12, 3}, {3, 13, 1},  {13, 14, 1}, {14, 15, 1}, {15, 16, 1},
                                       {16, 17, 1}, {17, 18, 1}, {18, 13, 1}};
    bonds.insert(bonds.end(), more.begin(), more.end());
    Typed t = Type(Molfile(atoms, bonds));
    ASSERT_EQ(t.status, kNmrOk);
    const std::vector<int16_t> positions = {6, 10, 12}; // isobutyl CH2, nitrile C, cyclohexyl CH
    // Shared by all the cases below, which works because matching without the alpha-delta form
    // does not use atoms up. Otherwise the later rows C and R could not match the isobutyl carbon
    // again.
    std::vector<uint8_t> unusable(size_t(t.graph.AtomCount()), 0);
    for (int16_t a = 0; a < 6; ++a)
        unusable[size_t(a)] = 1; // the benzene match

    const struct {
        const char* notation;
        std::vector<uint8_t> matched;
    } cases[] = {
        {"C-C(-C)-C", {1, 0, 0}},
        {"C+N", {0, 1, 0}},
        {"1C-C-C-C-C-C-1", {0, 0, 1}},
        {"C1C-C-C-C-C-1", {0, 0, 0}}, // cyclopentylmethyl fits none
        {"C=O", {0, 0, 0}},
        {"C", {1, 0, 1}}, // any sp3 carbon with three hydrogens or fewer
        {"R", {1, 1, 1}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> matched(3, 0);
        const int n = Match(t, c.notation, positions, matched, unusable);
        EXPECT_EQ(matched, c.matched) << c.notation;
        // The return value has to agree with the flags set, as each case starts with none.
        EXPECT_EQ(n, int(std::count(c.matched.begin(), c.matched.end(), 1))) << c.notation;
    }

    // Matched positions are skipped; atoms of the current match take no part.
    std::vector<uint8_t> matched = {1, 0, 0};
    EXPECT_EQ(Match(t, "C-C(-C)-C", positions, matched, unusable), 0);
    std::vector<uint8_t> none(3, 0), blocked = unusable;
    // Atom 8 is one of the two isobutyl methyls. The row needs all four carbons, 6 to 9, so
    // blocking one end atom is enough to lose the match.
    blocked[8] = 1;
    EXPECT_EQ(Match(t, "C-C(-C)-C", positions, none, blocked), 0);
}

TEST_F(NmrSubstituentMatch, DoubleBondClassesMatchByTheirHundred) {
    // Benzaldehyde: the formyl carbon (class 213) at the position of ring carbon 0.
    std::vector<MolAtom> atoms = Polygon({"C", "C", "C", "C", "C", "C"});
    atoms.push_back({"C", 2, 0});
    atoms.push_back({"O", 3, 0});
    std::vector<MolBond> bonds = RingBonds({2, 1, 2, 1, 2, 1});
    bonds.push_back({1, 7, 1});
    bonds.push_back({7, 8, 2});
    Typed t = Type(Molfile(atoms, bonds));
    ASSERT_EQ(t.status, kNmrOk);
    // The expected matches below rest on this class, so the test stops if typing gives another.
    ASSERT_EQ(t.graph.atoms[6].conjugation, 213);
    std::vector<uint8_t> unusable(size_t(t.graph.AtomCount()), 0);
    for (int16_t a = 0; a < 6; ++a)
        unusable[size_t(a)] = 1;
    const struct {
        const char* notation;
        int matches;
    } cases[] = {
        {"C=O", 1}, {"C=C", 0}, {"C(=O)-C", 0}, {"C=O-C", 0},
        {"C", 0},   {"R=O", 1}, {"C=R", 0}, // the atom at the position must have its class exactly
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> matched(1, 0);
        EXPECT_EQ(Match(t, c.notation, {6}, matched, unusable), c.matches) << c.notation;
    }
    // Further atoms of class 200 take any double bond to carbon, oxygen and so on.
    Typed propanal = Type(Molfile({{"C"}, {"C"}, {"C"}, {"O"}}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}}));
    ASSERT_EQ(propanal.status, kNmrOk);
    std::vector<uint8_t> none(4, 0);
    // Seen from atom 1, the chain runs over atoms 2 and 3. The double bond now sits on the second
    // row atom, so R is accepted as its partner, though C=R failed at the position itself.
    for (const auto& [notation, matches] :
         {std::pair{"C-C=R", 1}, std::pair{"C-C=C", 0}, std::pair{"C-C=O", 1}}) {
        std::vector<uint8_t> matched(1, 0);
        EXPECT_EQ(Match(propanal, notation, {1}, matched, none), matches) << notation;
    }
}

TEST_F(NmrSubstituentMatch, AlphaDeltaFormUsesAtomsUp) {
    // Pentane seen from carbon 0: the row C matches carbon 1 and uses it up.
    Typed t = Type(Molfile({{"C"}, {"C"}, {"C"}, {"C"}, {"C"}}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}}),
                   kNmrNucleusC13);
    ASSERT_EQ(t.status, kNmrOk);
    std::vector<uint8_t> unusable(5, 0);
    unusable[0] = 1;
    std::vector<uint8_t> matched(1, 0);
    // The row covers atoms 1 and 2, so both are flagged in the array next to atom 0, which was set
    // beforehand.
    EXPECT_EQ(Match(t, "C-C", {1}, matched, unusable, true), 1);
    EXPECT_EQ(unusable, (std::vector<uint8_t>{1, 1, 1, 0, 0}));
    std::vector<uint8_t> again(1, 0);
    // Depends on the call before it: atom 2 is already used up, and the fresh matched array rules
    // out an earlier match as the cause of the 0.
    EXPECT_EQ(Match(t, "C", {2}, again, unusable, true), 0);
}

} // namespace
