// Aromaticity: the Hueckel count over drawn bond orders, its blocking rules
// (radicals, exocyclic double bonds, interrupting atoms), delocalised rings,
// query rings and four-connected boron.
#include "perception/kvPerception.h"

#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvQueryAtom.h"
#include "perception/tests/kvTestSmiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

enum Verdict { Aromatic, Antiaromatic, Neither, QueryAromatic };

// Verdicts are compared as text so that a failing row prints words instead of enum numbers.
const char* Name(Verdict v) {
    switch (v) {
    case Aromatic:
        return "aromatic";
    case Antiaromatic:
        return "antiaromatic";
    case QueryAromatic:
        return "query-aromatic";
    default:
        return "neither";
    }
}

// The verdict on ring 0 of a perceived molecule.
Verdict VerdictOfFirstRing(const kvPerception& p) {
    // Needs a ring 0, so callers assert the ring count first. The aromatic set is tested before
    // the others and wins if a ring were in several. The ring's own flag must agree with the bond
    // set, which suits the one-ring molecules passed here.
    const kvSet& bonds = p.GetRingInfo().RingBonds(0);
    const bool aromatic = p.aromaticBonds.ContainsAll(bonds);
    EXPECT_EQ(aromatic, p.GetRingInfo().Ring(0).aromatic);
    if (aromatic) return Aromatic;
    if (p.antiaromaticBonds.ContainsAll(bonds)) return Antiaromatic;
    if (p.queryAromaticBonds.ContainsAll(bonds)) return QueryAromatic;
    return Neither;
}

} // namespace

// Verdict and candidate flag are separate answers: the quinone methide is a candidate yet neither
// aromatic nor antiaromatic, and the query rings get a verdict without being candidates. By the
// Hueckel rule benzene has 6 = 4*1 + 2 electrons, the cyclopropenyl cation 2 = 4*0 + 2, and
// cyclobutadiene 4 = 4*1, which makes it antiaromatic.
TEST(kvAromaticity, MonocycleTable) {
    struct Case {
        const char* name;
        const char* smiles;
        Verdict verdict;
        bool candidate;
    } cases[] = {
        {"benzene", "C1=CC=CC=C1", Aromatic, true},
        {"pyrrole", "C1=CNC=C1", Aromatic, true},
        {"furan", "C1=COC=C1", Aromatic, true},
        {"thiophene", "C1=CSC=C1", Aromatic, true},
        {"pyridine", "C1=CC=NC=C1", Aromatic, true},
        {"cyclopentadienide", "[CH-]1C=CC=C1", Aromatic, true},
        {"tropylium", "[CH+]1C=CC=CC=C1", Aromatic, true},
        {"cyclopropenyl cation", "[CH+]1C=C1", Aromatic, true},
        {"cyclobutadiene", "C1=CC=C1", Antiaromatic, true},
        {"borole", "B1C=CC=C1", Antiaromatic, true},
        {"cyclopentadiene", "C1=CCC=C1", Neither, false},
        {"cyclohexa-2,5-dienone", "O=C1C=CCC=C1", Neither, false},
        {"quinone methide blocked by its exocyclic bond", "C=C1C=CC(=O)C=C1", Neither, true},
        {"delocalised ring", "c1ccccc1", Aromatic, true},
        {"delocalised ring of any atoms", "c1cc[si]cc1", Aromatic, true},
        {"query atom in a five-ring", "C1=CC=C[#220]1", QueryAromatic, false},
        {"element-list atom in a five-ring", "C1=CC=C[#221]1", QueryAromatic, false},
        {"cyclohexane", "C1CCCCC1", Neither, false},
    };
    for (const Case& c : cases) {
        auto mol = kvtest::FromSmiles(c.smiles);
        // The SMILES gives only the atom's type, so its element list is filled here, before
        // perception reads it. The row is found by its name: renaming it in the table without
        // changing this string leaves the list empty. Atom 4 is the bracketed atom, and the cast
        // relies on that.
        if (std::string(c.name) == "element-list atom in a five-ring") {
            kvQueryAtom* list = static_cast<kvQueryAtom*>(mol->GetAtom(4));
            list->GetTypes().Add(7);
            list->GetTypes().Add(8);
        }
        kvPerception* p = mol->Perceive(kvErr_Throw);
        ASSERT_NE(p, nullptr) << c.name;
        ASSERT_EQ(p->GetRingInfo().NumRings(), 1) << c.name;
        EXPECT_STREQ(Name(VerdictOfFirstRing(*p)), Name(c.verdict)) << c.name;
        EXPECT_EQ(p->aromaticCandidateRings.Contains(0), c.candidate) << c.name;
    }
}

// Only one ring has three double bonds drawn inside it. The other, atoms 3 to 8, has two, and its
// fusion atoms 3 and 8 have their double bonds in the neighbouring ring; those must not block it
// as exocyclic ones would. The shared bond and its two atoms count once: 6 + 6 - 1 = 11 bonds, 6 +
// 6 - 2 = 10 atoms.
TEST(kvAromaticity, KekuleNaphthaleneHasBothRingsAromatic) {
    auto mol = kvtest::FromSmiles("C1=CC=C2C=CC=CC2=C1");
    kvPerception* p = mol->Perceive(kvErr_Throw);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->GetRingInfo().Ring(0).aromatic);
    EXPECT_TRUE(p->GetRingInfo().Ring(1).aromatic);
    EXPECT_EQ(p->aromaticBonds.Count(), 11);
    EXPECT_EQ(p->aromaticAtoms.Count(), 10);
    EXPECT_TRUE(p->IsDelocalisedAtom(3));
    EXPECT_TRUE(p->IsDelocalisedBond(0));
}

TEST(kvAromaticity, RadicalOfCodeTwoOnlyKeepsTheRingOutOfTheCandidates) {
    auto mol = kvtest::FromSmiles("C1=CC=CC=C1");
    mol->GetAtom(0)->SetRadical(2);
    kvPerception* p = mol->Perceive(kvErr_Throw);
    ASSERT_NE(p, nullptr);
    // Candidate membership is no precondition for the aromatic flag, so neither can stand in for
    // the other.
    EXPECT_FALSE(p->aromaticCandidateRings.Contains(0));
    // The atom still lies on a double bond, so the count still holds.
    EXPECT_TRUE(p->GetRingInfo().Ring(0).aromatic);
}

TEST(kvAromaticity, FourConnectedBoronIsNeverCounted) {
    // A borole whose boron carries two substituents (a borate): the ring is
    // not aromatic, and it is no antiaromatic ring either.
    auto mol = kvtest::FromSmiles("C[B-]1(C)C=CC=C1");
    kvPerception* p = mol->Perceive(kvErr_Throw);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetRingInfo().NumRings(), 1);
    // Confirms that the SMILES really gave boron four neighbours. Otherwise the verdict below
    // would not test this rule, since the plain borole in the table has the same two ring double
    // bonds and is antiaromatic.
    EXPECT_EQ(mol->GetCTab()->Degree(1), 4);
    EXPECT_STREQ(Name(VerdictOfFirstRing(*p)), Name(Neither));
}
