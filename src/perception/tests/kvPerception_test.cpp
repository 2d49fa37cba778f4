// Perception engine: classification sets, flag resets, fragments,
// delocalised systems and their bad dummy atoms, shortest paths.
#include "perception/kvPerception.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvDelocAtom.h"
#include "core/kvErr.h"
#include "core/kvMolecule.h"
#include "perception/tests/kvTestSmiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects the texts the core reports while it is installed.
struct ReportRecorder {
    // Static because Report is installed as a plain function with no recorder object to reach. The
    // list is therefore shared by successive recorders.
    static inline std::vector<std::string> texts;
    // Handing dflt back lets the reporting code carry on with its default answer, so a report is
    // recorded without stopping the run.
    static int Report(kvErr* err, int, int dflt) {
        texts.push_back(err->Text());
        return dflt;
    }
    ReportRecorder() {
        // Without this, reports from an earlier recorder would still be counted by the next one.
        texts.clear();
        kvHost_ErrorReport = &ReportRecorder::Report;
    }
    // The hook goes back to null, not to whatever was installed before, so recorders must not be
    // nested.
    ~ReportRecorder() { kvHost_ErrorReport = nullptr; }
};

kvSet Bonds(std::initializer_list<int> members) {
    kvSet set(0);
    for (int b : members)
        set.Add(b);
    return set;
}

} // namespace

// The table pins the overlaps between classes: the dative bond 7 also counts as single, and the
// delocalised bond 8 also counts as multiple. Bond 8 is what puts atoms 0 and 8 into
// multipleBondAtoms. No atom here has two multiple bonds, hence the empty cumulatedAtoms.
TEST(kvPerception, BondClassesOfEveryOrder) {
    // Bonds 0, 2, 4, 6 single, 1 double, 3 triple, 5 quadruple, 7 dative,
    // 8 delocalised.
    auto mol = kvtest::FromSmiles("CC=CC#CC$CC");
    mol->AddAtom(kvAtom::Create(7, 0.0, 0.0));
    mol->AddAtom(kvAtom::Create(6, 0.0, 0.0));
    mol->AddBond(kvBond_New(8, 9, kvBond_Dative));
    mol->AddBond(kvBond_New(0, 8, kvBond_Delocalised));
    kvPerception* p = mol->Perceive(kvErr_Throw);
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* name;
        // Refers to the set inside the perception object, so the table is usable only while that
        // object exists.
        const kvSet& set;
        const char* members;
    } cases[] = {
        {"singleBonds", p->singleBonds, "0,2,4,6,7"},   {"doubleBonds", p->doubleBonds, "1"},
        {"tripleBonds", p->tripleBonds, "3"},           {"multipleBonds", p->multipleBonds, "1,3,5,8"},
        {"dativeBonds", p->dativeBonds, "7"},           {"delocalisedBonds", p->delocalisedBonds, "8"},
        {"singleBondAtoms", p->singleBondAtoms, "0-9"}, {"multipleBondAtoms", p->multipleBondAtoms, "0-6,8"},
        {"cumulatedAtoms", p->cumulatedAtoms, ""},
    };
    // Both sides go through ToText, so the expected text need not be written in the same form that
    // ToText produces.
    for (const Case& c : cases)
        EXPECT_EQ(c.set.ToText(), kvSet(c.members).ToText()) << c.name;
}

// An atom is cumulated when two multiple bonds meet at it. In the first chain only atom 1
// qualifies, with bonds 0=1 and 1=2; atoms 2 and 3 have one double bond each and are merely
// conjugated. The second molecule shows that a double plus a triple bond counts as well.
TEST(kvPerception, AlleneCentreIsCumulated) {
    auto mol = kvtest::FromSmiles("C=C=CC=CC#CC");
    kvPerception* p = mol->Perceive(kvErr_Throw);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->cumulatedAtoms.ToText(), "1");
    auto eneyne = kvtest::FromSmiles("C=C#C");
    p = eneyne->Perceive(kvErr_Throw);
    EXPECT_EQ(p->cumulatedAtoms.ToText(), "1");
}

// Atoms run in SMILES order: 0 is the deuterium, 1 the carbon with four neighbours, 2 N, 3 O, 4 B,
// 5 Na, 6 the atom numbered 228, 7 Fe and 8 the lone carbon. The classes overlap: metals are also
// hetero atoms, while atom 6 is a pseudo atom and not a hetero atom. Deuterium is found both as
// hydrogen and as isotope.
TEST(kvPerception, AtomClasses) {
    auto mol = kvtest::FromSmiles("[2H]C(N)(O)[B-].[Na+].[#228].[Fe].C");
    // Radicals must be set before Perceive, which fills the sets. Value 2 lands in radical23Atoms,
    // and value 1 on the oxygen in radical1Atoms.
    mol->GetAtom(8)->SetRadical(2);
    mol->GetAtom(3)->SetRadical(1);
    kvPerception* p = mol->Perceive(kvErr_Throw);
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* name;
        const kvSet& set;
        const char* members;
    } cases[] = {
        {"hydrogenAtoms", p->hydrogenAtoms, "0"},     {"carbonAtoms", p->carbonAtoms, "1,8"},
        {"nitrogenAtoms", p->nitrogenAtoms, "2"},     {"oxygenAtoms", p->oxygenAtoms, "3"},
        {"boronAtoms", p->boronAtoms, "4"},           {"metalAtoms", p->metalAtoms, "5,7"},
        {"heteroAtoms", p->heteroAtoms, "2-5,7"},     {"pseudoAtoms", p->pseudoAtoms, "6"},
        {"anionAtoms", p->anionAtoms, "4"},           {"cationAtoms", p->cationAtoms, "5"},
        {"neutralAtoms", p->neutralAtoms, "0-3,6-8"}, {"isotopeAtoms", p->isotopeAtoms, "0"},
        {"radical1Atoms", p->radical1Atoms, "3"},     {"radical23Atoms", p->radical23Atoms, "8"},
        {"isolatedAtoms", p->isolatedAtoms, "5-8"},   {"atomsDegree4Plus", p->atomsDegree4Plus, "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.set.ToText(), kvSet(c.members).ToText()) << c.name;
    EXPECT_EQ(p->TerminalAtoms().ToText(), "0,2-4");
    EXPECT_EQ(p->SecondPeriodAtoms().ToText(), "1-4,8");
}

// The three charge sets need not cover the whole molecule: an atom with one of these two values is
// in none of them, so code must not infer "neutral" from "neither cation nor anion".
TEST(kvPerception, QueryChargesCountAsNoCharge) {
    auto mol = kvtest::FromSmiles("CC");
    mol->GetAtom(0)->SetCharge(4095);
    mol->GetAtom(1)->SetCharge(4094);
    kvPerception* p = mol->Perceive(kvErr_Throw);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE((p->cationAtoms | p->neutralAtoms | p->anionAtoms).IsEmpty());
}

// Perceive drops computed flags but keeps what was entered from outside: highlighting, external
// stereo, bond colouring and the chiral flag. Each bit is set by hand beforehand, so a surviving
// or missing one shows which group it belongs to.
TEST(kvPerception, FlagsAreResetToTheKeptBits) {
    auto mol = kvtest::FromSmiles("CO");
    kvAtom* atom = mol->GetAtom(0);
    atom->SetHighlighted(true);
    atom->SetExtSter(2);
    atom->GetFlags().SetBit(kvAtomFlag::MstRing, true);
    atom->GetFlags().SetBit(kvAtomFlag::EWG, true);
    mol->GetBond(0)->SetColored(true);
    mol->Flags().SetBit(kvMolFlag::Chiral, true);
    // A stale value on purpose: CO holds no query atom, so the flag must be gone afterwards.
    mol->Flags().SetBit(kvMolFlag::ContainsQuery, true);
    mol->Flags().SetBit(20, true);
    ASSERT_NE(mol->Perceive(kvErr_Throw), nullptr);
    EXPECT_TRUE(atom->IsHighlighted());
    EXPECT_EQ(atom->GetExtSter(), 2);
    EXPECT_EQ(atom->GetMstSter(), 0);
    EXPECT_FALSE(atom->GetFlags().TestBit(kvAtomFlag::MstRing));
    EXPECT_FALSE(atom->GetFlags().TestBit(kvAtomFlag::EWG));
    EXPECT_TRUE(mol->GetBond(0)->IsColored());
    EXPECT_EQ(mol->GetBond(0)->GetMstSter(), 0);
    EXPECT_TRUE(mol->Flags().TestBit(kvMolFlag::Chiral));
    EXPECT_FALSE(mol->ContainsQuery());
    EXPECT_FALSE(mol->Flags().TestBit(20));
}

// Counterpart of the stale flag above: here the flag starts unset and must come from the atoms
// themselves.
TEST(kvPerception, QueryAtomSetsTheQueryFlag) {
    auto mol = kvtest::FromSmiles("C[#220]");
    ASSERT_NE(mol->Perceive(kvErr_Throw), nullptr);
    EXPECT_TRUE(mol->ContainsQuery());
}

// The tolerance is compared with the size of z, not its sign. It lies at or above 0.001, which is
// still flat, and below 0.002.
TEST(kvPerception, ZCoordinatesAreNoticedAboveTheTolerance) {
    struct Case {
        double z;
        bool has;
    } cases[] = {{0.0, false}, {0.001, false}, {0.002, true}, {-0.002, true}};
    for (const Case& c : cases) {
        auto mol = kvtest::FromSmiles("CC");
        mol->GetAtom(1)->SetZ(c.z);
        ASSERT_NE(mol->Perceive(kvErr_Throw), nullptr);
        EXPECT_EQ(mol->HasZCoords(), c.has) << "z " << c.z;
    }
}

TEST(kvPerception, FragmentsInOrderOfTheirLowestAtom) {
    auto mol = kvtest::FromSmiles("C.CC.O");
    // Joins two atoms that the SMILES keeps apart. The SMILES already has bond 0 between atoms 1
    // and 2, so this one becomes bond 1, and fragment {0,3} is numbered first because 0 is below
    // 1.
    mol->AddBond(kvBond_New(0, 3, 1));
    kvPerception* p = mol->Perceive(kvErr_Throw);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->NumFragments(), 2);
    EXPECT_EQ(p->Fragment(0).ToText(), "0,3");
    EXPECT_EQ(p->Fragment(1).ToText(), "1-2");
    EXPECT_EQ(p->FragmentBonds(0).ToText(), "1");
    EXPECT_EQ(p->FragmentOfAtom(2), 1);
    EXPECT_EQ(p->FragmentAtomsOfAtom(3).ToText(), "0,3");
}

// An atom without bonds still forms a fragment, so one fragment does not imply that there are
// bonds.
TEST(kvPerception, IsolatedAtomIsOneFragmentWithNothingElse) {
    auto mol = kvtest::FromSmiles("C");
    kvPerception* p = mol->Perceive(kvErr_Throw);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->NumFragments(), 1);
    EXPECT_EQ(p->isolatedAtoms.ToText(), "0");
    EXPECT_EQ(p->GetRingInfo().NumRings(), 0);
    EXPECT_TRUE(p->DelocSystems().empty());
}

// --- Delocalised systems ----------------------------------------------------

TEST(kvPerception, DelocalisedBondsThatMeetFormOneSystem) {
    // Bonds 0 and 1 meet at atom 1; bond 3 is apart.
    auto mol = kvtest::FromSmiles("C:C:CC:C");
    kvPerception* p = mol->Perceive(kvErr_Throw);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->DelocSystems().size(), 2u);
    EXPECT_EQ(p->DelocSystems()[0]->GetBonds().ToText(), "0-1");
    EXPECT_EQ(p->DelocSystems()[1]->GetBonds().ToText(), "3");
    EXPECT_TRUE(p->IsDelocalisedBond(3));
    EXPECT_TRUE(p->IsDelocalisedAtom(4));
    // Both ends of bond 2, atoms 2 and 3, belong to delocalised systems, yet the bond does not:
    // membership goes by the bond itself, not by its atoms.
    EXPECT_FALSE(p->IsDelocalisedBond(2));
}

// Bonds 0 and 1 would form a system even without the dummy. The dummy must take their place rather
// than add a second system over the same bonds, and its charge passes to the system.
TEST(kvPerception, DummyAtomCoveringTheBondsMakesTheOnlySystem) {
    auto mol = kvtest::FromSmiles("C:C:C");
    const int16_t dummy = mol->AddDelocAtom(Bonds({0, 1}), -1, kvErr_Throw);
    kvPerception* p = mol->Perceive(kvErr_Throw);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->DelocSystems().size(), 1u);
    EXPECT_EQ(p->DelocSystems()[0]->GetBonds().ToText(), "0-1");
    EXPECT_EQ(p->DelocSystems()[0]->GetCharge(), -1);
    // The perception holds its own object for the system, distinct from the dummy atom that the
    // molecule owns.
    EXPECT_NE(p->DelocSystems()[0].get(), mol->GetAtom(dummy));
    EXPECT_TRUE(p->pseudoAtoms.Contains(dummy));
}

// The molecule has four atoms and bonds 0 to 2, so the dummy becomes atom 4 and bond index 3 is
// the first one out of range. Bonds 0 (atoms 0-1) and 2 (atoms 2-3) both exist but have no common
// atom.
TEST(kvPerception, BadDummyAtomsAreReportedAndPerceptionGoesOn) {
    struct Case {
        const char* name;
        std::initializer_list<int> bonds;
        const char* report;
    } cases[] = {
        {"bond equal to the count",
         {0, 3},
         "Delocalized system characterized by dummy atom 4 contains non-existent atoms/bonds"},
        {"bonds that share no atom",
         {0, 2},
         "Delocalized system characterized by dummy atom 4 contains disjoint bonds"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, before Perceive, so that exactly one report is expected each
        // time.
        ReportRecorder recorder;
        auto mol = kvtest::FromSmiles("C:C:CC");
        mol->AddAtom(std::make_unique<kvDelocAtom>(Bonds(c.bonds), 0, 0.0, 0.0));
        kvPerception* p = mol->Perceive(kvErr_Throw);
        ASSERT_NE(p, nullptr) << c.name;
        ASSERT_EQ(recorder.texts.size(), 1u) << c.name;
        EXPECT_EQ(recorder.texts[0], c.report) << c.name;
        // The rejected dummy leaves no system at all, although bonds 0 and 1 meet and remain
        // classed as delocalised.
        EXPECT_TRUE(p->DelocSystems().empty()) << c.name;
        EXPECT_EQ(p->delocalisedBonds.ToText(), "0-1") << c.name;
    }
}

// --- Shortest paths ---------------------------------------------------------

TEST(kvPerception, ShortestPathTakesTheLowestAtomsOfEachLayer) {
    // A six-ring 0..5 with a tail 6 on atom 3: from 0 to 6 both ways round
    // are equally long; the path goes by the lower atoms.
    auto mol = kvtest::FromSmiles("C1CCC(C)CC1");
    kvPerception* p = mol->Perceive(kvErr_Throw);
    ASSERT_NE(p, nullptr);
    // Deliberately the wrong size: ShortestPath has to resize the set to the atom count, 7 here.
    kvSet onPath(3);
    // By SMILES numbering the ring is 0,1,2,3,5,6 and the tail is atom 4 on atom 3. The rival
    // route 0,6,5,3,4 is just as long.
    const std::vector<int16_t> path = p->ShortestPath(0, 4, &onPath);
    EXPECT_EQ(path, (std::vector<int16_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(onPath.ToText(), "0-4");
    EXPECT_EQ(onPath.GetSize(), mol->GetNA());
    // The tie is settled from the far end backwards. Atom 1 can be reached from 0 or 2, and the
    // lower one, 0, leads back through 6. Choosing forwards from 5 would have taken atom 3 first.
    EXPECT_EQ(p->ShortestPath(5, 1), (std::vector<int16_t>{5, 6, 0, 1}));
}

TEST(kvPerception, ShortestPathAcrossFragmentsIsEmpty) {
    auto mol = kvtest::FromSmiles("CC.CC");
    kvPerception* p = mol->Perceive(kvErr_Throw);
    ASSERT_NE(p, nullptr);
    kvSet onPath(0);
    // A leftover member, which the call must clear even though it finds no path.
    onPath.Add(1);
    EXPECT_TRUE(p->ShortestPath(0, 3, &onPath).empty());
    EXPECT_TRUE(onPath.IsEmpty());
    // A path from an atom to itself is empty too, so an empty result does not prove that the atoms
    // lie in different fragments.
    EXPECT_TRUE(p->ShortestPath(2, 2).empty());
    EXPECT_EQ(p->ShortestPath(2, 3).size(), 2u);
}

// Having no atoms is not a failure: Perceive still returns an object, and asking for the fragment
// of an atom that does not exist gives -1.
TEST(kvPerception, EmptyMoleculeHasNoFragmentsAndNoRings) {
    kvMolecule mol;
    kvPerception* p = mol.Perceive(kvErr_Throw);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->NumFragments(), 0);
    EXPECT_EQ(p->GetRingInfo().NumRings(), 0);
    EXPECT_EQ(p->FragmentOfAtom(0), -1);
}
