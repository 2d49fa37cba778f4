// Connection table: neighbour lists and sets, the valence and hydrogen model,
// dative bonds, build diagnostics and repairs, and the perception guard.
#include "core/kvCTab.h"

#include "core/host/host.h"
#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvDelocAtom.h"
#include "core/kvErr.h"
#include "core/kvMolecule.h"
#include "core/kvPerceptionEngine.h"
#include "core/kvPeriodicTable.h"
#include "core/kvVarAttachAtom.h"
#include "perception/kvPerception.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// One bond of a test molecule. The atom numbers are positions in the type list given to Mol, and
// the place of the entry in the bond list becomes the bond's own number, which the expected values
// below rely on.
struct BondDef {
    int16_t a;
    int16_t b;
    int order;
};

// A molecule of the given atom types and bonds, all atoms at the origin.
std::unique_ptr<kvMolecule> Mol(const std::vector<int>& types, const std::vector<BondDef>& bonds) {
    // The built-in periodic table is loaded when it is still empty, so a test can run alone or
    // after others.
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    auto mol = std::make_unique<kvMolecule>();
    for (int t : types)
        mol->AddAtom(kvAtom::Create(t, 0.0, 0.0));
    // The bonds go in as given. Tests pass bonds from an atom to itself and to atoms that do not
    // exist, and expect GetCTab, not AddBond, to object.
    for (const BondDef& b : bonds)
        mol->AddBond(kvBond_New(b.a, b.b, b.order));
    return mol;
}

// Benzene with delocalised (order 6) bonds, or pyridine with atom 0 as N.
std::unique_ptr<kvMolecule> AromaticSix(int firstType) {
    // Bond i joins atoms i and i + 1, and bond 5 closes the ring back to atom 0, so each ring atom
    // has two delocalised bonds.
    return Mol({firstType, 6, 6, 6, 6, 6},
               {{0, 1, 6}, {1, 2, 6}, {2, 3, 6}, {3, 4, 6}, {4, 5, 6}, {5, 0, 6}});
}

// Joins the texts of an error and its causes with " | ", outermost first. A null error gives an
// empty string, so it can be streamed into a failure message when there was no error.
std::string ChainText(const kvErr* err) {
    std::string text;
    for (const kvErr* e = err; e; e = e->GetCause())
        text += (text.empty() ? "" : " | ") + e->Text();
    return text;
}

// Records every report of the core and answers with a fixed action.
struct ReportRecorder {
    // The state is static because Report is a static function with no object to reach. It follows
    // that two recorders cannot be used side by side: the second would wipe the first one's
    // records.
    static inline std::vector<std::string> texts;
    static inline int answer = kvReport_Ignore;
    static inline std::vector<int> allowed;
    // An action to run from inside the next report, which lets a test call back into the core
    // while a perception is under way. It runs once.
    static inline std::function<void()> during;

    static int Report(kvErr* err, int allowedMask, int) {
        texts.push_back(err->Text());
        allowed.push_back(allowedMask);
        if (during) {
            // The action is moved out and the member cleared before the call. A report raised by
            // the action itself then finds nothing to run and simply returns the answer, so the
            // action cannot start itself again.
            auto action = std::move(during);
            during = nullptr;
            action();
        }
        return answer;
    }

    // Clears what an earlier test left in the static members before it installs the hook. A
    // recorder must therefore exist before the call whose reports it is to catch.
    ReportRecorder(int reply = kvReport_Ignore) {
        texts.clear();
        allowed.clear();
        answer = reply;
        during = nullptr;
        kvHost_ErrorReport = &ReportRecorder::Report;
    }
    // Takes the hook out again for the tests that follow, and drops an unused action, whose lambda
    // may hold references to locals of the test.
    ~ReportRecorder() {
        kvHost_ErrorReport = nullptr;
        during = nullptr;
    }
};

} // namespace

// --- Neighbour lists ------------------------------------------------------

TEST(kvCTabNeighbours, ListIsSortedByNeighbourWithItsBonds) {
    // The neighbours are given in the order 5, 3, 4, so the sorted list 3, 4, 5 must carry the
    // bonds 1, 2, 0. A sort that moved the atoms without their bonds would fail here.
    auto mol = Mol({6, 6, 6, 6, 6, 6}, {{1, 5, 1}, {1, 3, 1}, {1, 4, 1}});
    kvCTab* ctab = mol->GetCTab();
    ASSERT_NE(ctab, nullptr);
    ASSERT_EQ(ctab->NumNeighbours(1), 3);
    const int16_t atoms[] = {3, 4, 5};
    const int16_t bonds[] = {1, 2, 0};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(ctab->NeighbourAtom(1, j), atoms[j]) << "entry " << j;
        EXPECT_EQ(ctab->NeighbourBond(1, j), bonds[j]) << "entry " << j;
    }
    EXPECT_EQ(ctab->BondBetween(1, 4), 2);
    // Atoms 3 and 4 share a neighbour but no bond, and -1 stands for that.
    EXPECT_EQ(ctab->BondBetween(3, 4), -1);
    EXPECT_EQ(ctab->OtherAtom(0, 5), 1);
}

// A full list grows by half its capacity, rounded down: 4 to 6, 6 to 9, 9 to 13. Four neighbours
// still fit without the heap and the fifth moves the list there. The cases sit on both sides of
// these steps.
TEST(kvCTabNeighbours, FullListsGrowByHalf) {
    struct Case {
        int neighbours;
        int capacity;
        bool onHeap;
    } cases[] = {{4, 4, false}, {5, 6, true}, {9, 9, true}, {10, 13, true}};
    for (const Case& c : cases) {
        // Atom 0 is the centre and atoms 1 to c.neighbours surround it, so entry j of its list
        // must be atom j + 1, also after the list has been moved to a larger block.
        std::vector<int> types(c.neighbours + 1, 6);
        std::vector<BondDef> bonds;
        for (int i = 1; i <= c.neighbours; ++i)
            bonds.push_back({0, static_cast<int16_t>(i), 1});
        auto mol = Mol(types, bonds);
        kvCTab* ctab = mol->GetCTab();
        const kvNeighbourList& list = ctab->Neighbours(0);
        EXPECT_EQ(list.Capacity(), c.capacity) << c.neighbours << " neighbours";
        EXPECT_EQ(ctab->ListsOnHeap(), c.onHeap) << c.neighbours << " neighbours";
        for (int j = 0; j < c.neighbours; ++j)
            EXPECT_EQ(list.Atom(j), j + 1) << c.neighbours << " neighbours, entry " << j;
    }
}

TEST(kvCTabNeighbours, IsolatedAtomHasNothing) {
    auto mol = Mol({6}, {});
    kvCTab* ctab = mol->GetCTab();
    EXPECT_EQ(ctab->NumNeighbours(0), 0);
    EXPECT_TRUE(ctab->NeighbourAtomSet(0).IsEmpty());
    EXPECT_TRUE(ctab->AtomBondSet(0).IsEmpty());
    EXPECT_EQ(ctab->BondOrderSum(0), 0);
}

// --- Valence and hydrogens ------------------------------------------------

TEST(kvCTabValence, ValenceAndHydrogenTable) {
    // In each row the implicit hydrogens are the valence less the bond order sum. For the benzene
    // carbon two delocalised bonds sum to 3, and 4 - 3 leaves 1; for the methylammonium nitrogen 4
    // - 1 leaves 3.
    struct Case {
        const char* name;
        std::unique_ptr<kvMolecule> mol;
        int16_t atom;
        int sum;
        int valence;
        int implicitH;
    };
    // The charge shifts the valence by one: -1 takes carbon from 4 to 3, and +1 takes nitrogen
    // from 3 to 4. The two molecules are made ahead of the table because their charges have to be
    // set before GetCTab is called.
    auto anion = Mol({6}, {});
    anion->GetAtom(0)->SetCharge(-1);
    auto nitrogenCation = Mol({7, 6}, {{0, 1, 1}});
    nitrogenCation->GetAtom(0)->SetCharge(1);
    Case cases[] = {
        {"isolated carbon", Mol({6}, {}), 0, 0, 4, 4},
        {"benzene carbon", AromaticSix(6), 0, 3, 4, 1},
        {"pyridine nitrogen", AromaticSix(7), 0, 3, 3, 0},
        {"carbanion", std::move(anion), 0, 0, 3, 3},
        {"methylammonium nitrogen", std::move(nitrogenCation), 0, 1, 4, 3},
        {"ketone oxygen", Mol({6, 8}, {{0, 1, 2}}), 1, 2, 2, 0},
        {"nitrile carbon", Mol({6, 7}, {{0, 1, 3}}), 0, 3, 4, 1},
        {"chlorine of Cl-C", Mol({17, 6}, {{0, 1, 1}}), 0, 1, 1, 0},
    };
    for (Case& c : cases) {
        kvCTab* ctab = c.mol->GetCTab();
        ASSERT_NE(ctab, nullptr) << c.name;
        EXPECT_EQ(ctab->BondOrderSum(c.atom), c.sum) << c.name;
        EXPECT_EQ(ctab->Valence(c.atom, true), c.valence) << c.name;
        EXPECT_EQ(ctab->NumImplicitHydrogens(c.atom), c.implicitH) << c.name;
    }
}

TEST(kvCTabValence, DeuteriumBecomesHydrogenOfMassTwo) {
    auto mol = Mol({kvType_Deuterium, 6}, {{0, 1, 1}});
    // Building the table changes the molecule itself: the deuterium atom is rewritten as hydrogen
    // with mass 2. The checks on the atom hold only after this call.
    kvCTab* ctab = mol->GetCTab();
    EXPECT_EQ(mol->GetAtom(0)->GetType(), kvType_Hydrogen);
    EXPECT_EQ(mol->GetAtom(0)->GetMass(), 2);
    EXPECT_TRUE(ctab->HydrogenAtoms().Contains(0));
    EXPECT_TRUE(ctab->HydrogenBonds().Contains(0));
    EXPECT_EQ(ctab->NumExplicitHydrogens(1), 1);
    // The former deuterium uses one of the carbon's four valences, so 4 - 1 = 3 hydrogens remain
    // implicit.
    EXPECT_EQ(ctab->NumImplicitHydrogens(1), 3);
    EXPECT_FALSE(ctab->HeavyNeighbourSet(1).Contains(0));
}

// The per-atom and per-bond sets are made on first use: before the hydrogens are known when the
// Kekule forms of a delocalised system need them, after the build otherwise. Either way they agree
// with the neighbour lists and leave the hydrogens out of the heavy neighbours.
TEST(kvCTabSets, SetsMadeLateAgreeWithTheNeighbourLists) {
    // Benzene with a hydrogen on atom 0, and ethanol's C-C-O with a hydrogen on the oxygen.
    auto benzene = Mol({6, 6, 6, 6, 6, 6, 1}, {{0, 1, 6}, {1, 2, 6}, {2, 3, 6}, {3, 4, 6}, {4, 5, 6}, {5, 0, 6},
                                               {0, 6, 1}});
    auto ethanol = Mol({6, 6, 8, 1}, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}});
    for (kvMolecule* mol : {benzene.get(), ethanol.get()}) {
        kvCTab* ctab = mol->GetCTab();
        ASSERT_NE(ctab, nullptr);
        for (int16_t a = 0; a < ctab->NumAtoms(); ++a) {
            // The expected sets are put together from the neighbour lists alone, so the sets of
            // the table are checked against a second source rather than against each other.
            kvSet neighbours(int16_t(ctab->NumAtoms())), bonds(int16_t(ctab->NumBonds()));
            kvSet heavy(int16_t(ctab->NumAtoms()));
            for (int j = 0; j < ctab->NumNeighbours(a); ++j) {
                neighbours.Add(ctab->NeighbourAtom(a, j));
                bonds.Add(ctab->NeighbourBond(a, j));
                if (mol->GetAtom(ctab->NeighbourAtom(a, j))->GetType() != kvType_Hydrogen)
                    heavy.Add(ctab->NeighbourAtom(a, j));
            }
            EXPECT_EQ(ctab->NeighbourAtomSet(a), neighbours) << "atom " << a;
            EXPECT_EQ(ctab->AtomBondSet(a), bonds) << "atom " << a;
            EXPECT_EQ(ctab->HeavyNeighbourSet(a), heavy) << "atom " << a;
        }
        for (int16_t b = 0; b < ctab->NumBonds(); ++b) {
            const kvSet& ends = ctab->BondAtomSet(b);
            EXPECT_EQ(ends.Count(), 2);
            EXPECT_TRUE(ends.Contains(ctab->BondAtom1(b)) && ends.Contains(ctab->BondAtom2(b)));
            // The neighbours of a bond are the bonds at either end without the bond itself. For
            // bond 1 of ethanol the ends hold {0, 1} and {1, 2}; the union less bond 1 is {0, 2}.
            kvSet around = ctab->AtomBondSet(ctab->BondAtom1(b)) | ctab->AtomBondSet(ctab->BondAtom2(b));
            around.Remove(b);
            EXPECT_EQ(ctab->BondNeighbourSet(b), around) << "bond " << b;
        }
    }
    EXPECT_EQ(ethanol->GetCTab()->HydrogenBonds().Count(), 1);
    EXPECT_TRUE(ethanol->GetCTab()->HydrogenBonds().Contains(2));
}

TEST(kvCTabValence, AmineBoraneBondBecomesDative) {
    // N(C)(C)(C)-B(F)(F)F: N with four single bonds, B with a sum of 4.
    auto mol = Mol({7, 6, 6, 6, 5, 9, 9, 9},
                   {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {4, 5, 1}, {4, 6, 1}, {4, 7, 1}});
    kvCTab* ctab = mol->GetCTab();
    ASSERT_NE(ctab, nullptr);
    // Bond 3 joins nitrogen 0 and boron 4. It went in as a plain single bond, and the build turns
    // it into a dative one with the nitrogen as donor.
    EXPECT_TRUE(ctab->DativeBonds().Contains(3));
    ASSERT_EQ(ctab->DativeLinks().size(), 1u);
    EXPECT_EQ(ctab->DativeLinks()[0].m_donor, 0);
    EXPECT_EQ(ctab->DativeLinks()[0].m_acceptor, 4);
    // The donor's valence rises to 4, which its four bonds fill, so it gets no hydrogens and is
    // not marked. The acceptor also reports 4 but stays among the abnormal atoms.
    EXPECT_EQ(ctab->Valence(0, true), 4);
    EXPECT_EQ(ctab->NumImplicitHydrogens(0), 0);
    EXPECT_FALSE(ctab->AbnormalValenceAtoms().Contains(0));
    EXPECT_EQ(ctab->Valence(4, true), 4);
    EXPECT_TRUE(ctab->AbnormalValenceAtoms().Contains(4));
    EXPECT_EQ(ctab->DativeDonorCount(0), 1);
    EXPECT_EQ(ctab->DativeAcceptorCount(4), 1);
}

TEST(kvCTabValence, LargeHydrogenCountsKeepTheirOwnFields) {
    // An imported count of 20 and 17 explicit hydrogen neighbours each keep
    // their value; neither spills into the other.
    std::vector<int> types(18, 1);
    // Atom 0 is the carbon and the other 17 atoms are hydrogens, far more than its valence takes.
    // The implicit count must then stop at 0 and not go negative.
    types[0] = 6;
    std::vector<BondDef> bonds;
    for (int16_t i = 1; i < 18; ++i)
        bonds.push_back({0, i, 1});
    auto crowded = Mol(types, bonds);
    kvCTab* ctab = crowded->GetCTab();
    EXPECT_EQ(ctab->NumExplicitHydrogens(0), 17);
    EXPECT_EQ(ctab->NumImplicitHydrogens(0), 0);

    auto imported = Mol({6}, {});
    // An imported count replaces the one worked out from the valence. It is kept at 20 even though
    // carbon takes 4, and the atom is marked as abnormal instead.
    imported->GetAtom(0)->SetNumImportedHs(20);
    ctab = imported->GetCTab();
    EXPECT_EQ(ctab->NumImplicitHydrogens(0), 20);
    EXPECT_EQ(ctab->NumExplicitHydrogens(0), 0);
    EXPECT_TRUE(ctab->AbnormalValenceAtoms().Contains(0));

    auto absurd = Mol({6, 6}, {{0, 1, 1}});
    // A count that does not fit is cut to 32767, the largest 16-bit signed value, and does not
    // wrap. The neighbouring atom must still get its usual 4 - 1 = 3.
    absurd->GetAtom(0)->SetNumImportedHs(INT_MAX);
    ctab = absurd->GetCTab();
    EXPECT_EQ(ctab->NumImplicitHydrogens(0), 32767);
    EXPECT_EQ(ctab->NumImplicitHydrogens(1), 3);
}

// --- Build diagnostics ----------------------------------------------------

TEST(kvCTabDiagnostics, BondToMissingAtomCannotBeBuilt) {
    // There are atoms 0 to 4, so bond 1 points past the end at atom 7. No table can be made, and
    // the call returns null with an error in two layers: the general one outside and the
    // particular bond as its cause.
    auto mol = Mol({6, 6, 6, 6, 6}, {{0, 1, 1}, {1, 7, 1}});
    kvErr* err = nullptr;
    EXPECT_EQ(mol->GetCTab(&err), nullptr);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->Code(), 2016);
    EXPECT_EQ(err->Text(), "Could not make sense of molecule.");
    ASSERT_NE(err->GetCause(), nullptr);
    EXPECT_EQ(err->GetCause()->Code(), 2011);
    EXPECT_EQ(err->GetCause()->Text(), "Bond 1 attached to nonsensical atom number (7).");
    // The error handed out through the pointer belongs to the caller, who has to delete it.
    delete err;
}

TEST(kvCTabDiagnostics, SelfBondMarksTheTableBad) {
    auto mol = Mol({6, 6}, {{0, 1, 1}, {1, 1, 1}});
    kvErr* warn = nullptr;
    // The first argument receives errors and the second warnings. A self bond is only a warning,
    // so a table does come back, though marked bad.
    kvCTab* ctab = mol->GetCTab(kvErr_Throw, &warn);
    ASSERT_NE(ctab, nullptr);
    EXPECT_TRUE(ctab->IsBad());
    ASSERT_NE(warn, nullptr);
    EXPECT_EQ(warn->Text(), "Atom 1 is bonded to itself (via bond 1)");
    EXPECT_EQ(warn->Severity(), kvErr::Warning);
    delete warn;
    // The self bond adds a single entry to the list of atom 1, next to the one for atom 0. Its set
    // of end atoms has one member because both ends are the same atom.
    EXPECT_EQ(ctab->NumNeighbours(1), 2);
    EXPECT_TRUE(ctab->NeighbourAtomSet(1).Contains(1));
    EXPECT_EQ(ctab->BondAtomSet(1).Count(), 1);
    // A bad table can still be read, but the molecule refuses to perceive it.
    EXPECT_EQ(mol->Perceive(kvErr_Discard), nullptr);
}

TEST(kvCTabDiagnostics, DoubledBondNamesTheEarlierBondFirst) {
    // Bonds 1 and 2 name the same pair with the ends swapped, so the check must not depend on the
    // direction of a bond.
    auto mol = Mol({6, 6, 6}, {{0, 1, 1}, {2, 1, 1}, {1, 2, 2}});
    kvErr* warn = nullptr;
    kvCTab* ctab = mol->GetCTab(kvErr_Throw, &warn);
    ASSERT_NE(ctab, nullptr);
    ASSERT_NE(warn, nullptr);
    EXPECT_EQ(warn->Code(), 2017);
    EXPECT_EQ(warn->Text(), "Bonds 1 and 2 both conect atoms 1 and 2");
    delete warn;
    EXPECT_TRUE(ctab->IsBad());
    // The earlier of the two bonds answers for the pair, while both keep their entry in the
    // neighbour list, which gives atom 2 a count of 2 with one real neighbour.
    EXPECT_EQ(ctab->BondBetween(1, 2), 1);
    EXPECT_EQ(ctab->NumNeighbours(2), 2);
}

TEST(kvCTabDiagnostics, OnlyTheFirstWarningIsKept) {
    // Both atoms are bonded to themselves. ChainText would also show a second warning hung on as a
    // cause, so the exact match proves that it was dropped.
    auto mol = Mol({6, 6}, {{0, 0, 1}, {1, 1, 1}});
    kvErr* warn = nullptr;
    mol->GetCTab(kvErr_Throw, &warn);
    ASSERT_NE(warn, nullptr);
    EXPECT_EQ(ChainText(warn), "Atom 0 is bonded to itself (via bond 0)");
    delete warn;
}

TEST(kvCTabDiagnostics, UnknownTypeWithoutRepairIsFatal) {
    auto mol = Mol({6, 300}, {{0, 1, 1}});
    kvErr* err = nullptr;
    EXPECT_EQ(mol->GetCTab(&err), nullptr);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(ChainText(err), "Could not make sense of molecule. | Atom 1 has unrecognized type 300");
    delete err;
}

TEST(kvCTabDiagnostics, RepairAsksTheHostAboutAnUnknownType) {
    // Answering Ignore accepts the change that the report proposes; the next test answers Abort
    // and refuses it.
    ReportRecorder recorder(kvReport_Ignore);
    auto mol = Mol({6, 300}, {{0, 1, 1}});
    uint8_t changed = 0;
    kvErr* err = nullptr;
    kvCTab* ctab = mol->GetCTab(&err, kvErr_Throw, true, &changed);
    ASSERT_NE(ctab, nullptr);
    EXPECT_EQ(err, nullptr);
    EXPECT_FALSE(ctab->IsBad());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(mol->GetAtom(1)->GetType(), 6);
    // The atom had no label, so its old type number is kept as the label "?300?" once the type has
    // become carbon. An atom that already has a label keeps its own, as "R1" does further down.
    EXPECT_EQ(mol->GetAtom(1)->GetLabel(), "?300?");
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(recorder.texts[0], "Atom 1 has unrecognized type 300.  Change it to carbon?");
    EXPECT_EQ(recorder.allowed[0], kvReport_Abort | kvReport_Ignore);
}

TEST(kvCTabDiagnostics, RefusedRepairIsFatal) {
    ReportRecorder recorder(kvReport_Abort);
    auto mol = Mol({6, 300}, {{0, 1, 1}});
    mol->GetAtom(1)->SetLabel("X");
    kvErr* err = nullptr;
    EXPECT_EQ(mol->GetCTab(&err, kvErr_Throw, true), nullptr);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->GetCause()->Code(), 2014);
    delete err;
    // A refused repair must leave the atom as it was, both type and label.
    EXPECT_EQ(mol->GetAtom(1)->GetType(), 300);
    EXPECT_EQ(mol->GetAtom(1)->GetLabel(), "X");
}

TEST(kvCTabDiagnostics, RepairWithoutHostDecisionShowsNoBox) {
    static int boxes = 0;
    boxes = 0;
    // With no report hook there is nobody to decide. The repair then goes ahead as if accepted,
    // and the counting message box shows that the user is not asked in another way.
    kvHost_ErrorReport = nullptr;
    kvHost_MessageBox = [](const char*, const char*) { ++boxes; };
    auto mol = Mol({300}, {});
    mol->GetAtom(0)->SetLabel("R1");
    kvCTab* ctab = mol->GetCTab(kvErr_Throw, kvErr_Throw, true);
    // The hook is removed before the first ASSERT, which leaves the test on failure and would
    // otherwise pass the hook on to later tests.
    kvHost_MessageBox = nullptr;
    ASSERT_NE(ctab, nullptr);
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(mol->GetAtom(0)->GetType(), 6);
    EXPECT_EQ(mol->GetAtom(0)->GetLabel(), "R1");
}

TEST(kvCTabDiagnostics, UndefinedAtomIsRepairedAsCarbonWithAWarning) {
    auto mol = Mol({6, 6}, {{0, 1, 1}});
    // Removing the atom leaves its place empty without renumbering, so bond 0 still points at atom
    // 1, which is now undefined.
    mol->RemoveAtom(1);
    kvErr* err = nullptr;
    EXPECT_EQ(mol->GetCTab(&err), nullptr);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->GetCause()->Text(), "Atom 1 is undefined");
    delete err;

    kvErr* warn = nullptr;
    uint8_t changed = 0;
    // The same molecule is tried again, now with repair. Unlike the repair of an unknown type,
    // this one comes with a warning and leaves the table marked bad, because the carbon put in
    // stands for an atom that was lost.
    kvCTab* ctab = mol->GetCTab(kvErr_Throw, &warn, true, &changed);
    ASSERT_NE(ctab, nullptr);
    ASSERT_NE(warn, nullptr);
    EXPECT_EQ(warn->Text(), "Atom 1 is undefined");
    delete warn;
    EXPECT_TRUE(ctab->IsBad());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(mol->GetAtom(1)->GetType(), 6);
}

TEST(kvCTabDiagnostics, CoreSpecialTypesAreValidWithoutRepair) {
    const int types[] = {kvType_QueryAny, kvType_ElementList, kvType_Halogen,    kvType_QueryOther,
                         kvType_Metal,    kvType_Superatom,   kvType_Attachment, kvType_VarAttach};
    ReportRecorder recorder;
    for (int type : types) {
        // Repair is tried both ways because it is the mode that rewrites unknown types. These
        // types must come through with type and label untouched and without a single report to the
        // host.
        for (bool repair : {false, true}) {
            auto mol = Mol({6, type}, {{0, 1, 1}});
            kvErr* err = nullptr;
            kvCTab* ctab = mol->GetCTab(&err, kvErr_Throw, repair);
            EXPECT_NE(ctab, nullptr) << "type " << type << ", repair " << repair;
            EXPECT_EQ(err, nullptr) << "type " << type << ": " << ChainText(err);
            delete err;
            EXPECT_EQ(mol->GetAtom(1)->GetType(), type) << "type " << type << ", repair " << repair;
            EXPECT_TRUE(mol->GetAtom(1)->GetLabel().empty()) << "type " << type;
        }
    }
    EXPECT_TRUE(recorder.texts.empty());
    auto super = Mol({6, 6}, {{0, 1, 1}});
    super->MakeSuperatom(1);
    EXPECT_NE(super->GetCTab(kvErr_Throw), nullptr);
    auto deloc = Mol({6, 6}, {{0, 1, 6}});
    kvSet bonds(1);
    bonds.Add(0);
    deloc->AddDelocAtom(bonds, 0, kvErr_Throw);
    kvCTab* ctab = deloc->GetCTab();
    ASSERT_NE(ctab, nullptr);
    // The delocalisation atom is appended after the two carbons and so has number 2.
    EXPECT_TRUE(ctab->DelocAtoms().Contains(2));
}

TEST(kvCTabDiagnostics, DummyTypeOnAPlainAtomBecomesCarbon) {
    auto mol = Mol({kvType_DelocDummy}, {});
    // Here the type is changed without repair being asked for and without an error, unlike the
    // unknown type 300.
    ASSERT_NE(mol->GetCTab(), nullptr);
    EXPECT_EQ(mol->GetAtom(0)->GetType(), 6);
}

// --- Set queries ------------------------------------------------------------

TEST(kvCTabSets, GrowthAndSpheres) {
    // A chain 0-1-2-3-4 and a separate atom 5.
    auto mol = Mol({6, 6, 6, 6, 6, 6}, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
    kvCTab* ctab = mol->GetCTab();
    // Bond i joins atoms i and i + 1. ToText writes runs with a dash and gaps with a comma.
    // AtomsWithin takes in the atoms up to the given distance, AtomSphere only those exactly at
    // it: from atom 2 at distance 2 these are 0 and 4.
    EXPECT_EQ(ctab->AtomsWithin(0, 2).ToText(), "0-2");
    EXPECT_EQ(ctab->AtomsWithin(0, 100000).ToText(), "0-4");
    EXPECT_EQ(ctab->AtomSphere(2, 2, kvEmptySet).ToText(), "0,4");
    EXPECT_EQ(ctab->AtomSphere(2, 0, kvEmptySet).ToText(), "2");
    kvSet blocked(6);
    blocked.Add(3);
    // Growth from atom 1 stops at the blocked atom 3, so atom 4 behind it is not reached either.
    EXPECT_EQ(ctab->GrowAtomSet(1, blocked, 100000).ToText(), "0-2");
    // Growth without a binding limit walks the lists; with one it goes layer by layer. An excluded
    // start is still the start.
    EXPECT_EQ(ctab->GrowAtomSet(3, blocked, 100000).ToText(), "0-4");
    EXPECT_EQ(ctab->GrowAtomSet(5, kvEmptySet, 100000).ToText(), "5");
    EXPECT_EQ(ctab->GrowAtomSet(0, kvEmptySet, 2).ToText(), "0-2");
    EXPECT_EQ(ctab->GrowAtomSet(4, blocked, 6).ToText(), "4");
    // The bond versions start from a bond and step to bonds that share an atom with it: from bond
    // 3, two steps give bonds 2 and 1.
    EXPECT_EQ(ctab->BondsWithin(0, 1).ToText(), "0-1");
    EXPECT_EQ(ctab->GrowBondSet(0, kvSet::Singleton(2), 100000).ToText(), "0-1");
    EXPECT_EQ(ctab->GrowBondSet(3, kvEmptySet, 2).ToText(), "1-3");
    // The second shell of a bond reaches back to the bond itself.
    EXPECT_EQ(ctab->SecondShellBonds(kvSet::Singleton(0)).ToText(), "0,2");
    // A bond counts only with both ends in the set. Atoms 1 and 2 give bond 1; atom 4 is there
    // without atom 3, so bond 3 is left out.
    EXPECT_EQ(ctab->BondsOfAtomSet(kvSet::Of(1, 2, 4)).ToText(), "1");
    EXPECT_TRUE(ctab->IsAtomSetDisconnected(kvSet::Of(0, 2)));
    EXPECT_FALSE(ctab->IsAtomSetDisconnected(kvSet::Of(1, 2)));
    EXPECT_TRUE(ctab->IsBondSetDisconnected(kvSet::Of(0, 2)));
    EXPECT_FALSE(ctab->IsBondSetDisconnected(kvSet::Of(0, 1)));
    // Bond 1 runs from atom 1 to atom 2, which is not in the set.
    EXPECT_TRUE(ctab->BondsLeaveAtomSet(kvSet::Of(0, 1), kvSet::Of(0, 1)));
    EXPECT_EQ(ctab->AtomsConnectedByBonds(1, kvSet::Of(1, 2, 3)).ToText(), "1-4");
}

TEST(kvCTabSets, CyclicBondsAreTheRingSearchsRingBonds) {
    struct Case {
        std::vector<int> types;
        std::vector<BondDef> bonds;
        const char* cyclic;
        const char* what;
    } cases[] = {
        {{6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
         {{0, 1, 1}, {1, 2, 1}, {2, 0, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 4, 1}, {8, 9, 1}},
         "0-2,5-7",
         "two rings joined by a chain, a lone atom and a lone bond"},
        {{6, 6, 6, 6, 6}, {{0, 1, 1}, {1, 2, 1}, {2, 0, 1}, {0, 3, 1}, {3, 4, 1}, {4, 0, 1}}, "0-5", "spiro"},
        {{6, 6, 6, 6, 6, 6, 6},
         {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 0, 1}, {0, 3, 1}, {5, 6, 1}},
         "0-6",
         "bicycle with a tail"},
        {{6, 6, 6}, {{0, 1, 1}, {1, 2, 1}}, "", "chain"},
    };
    for (const Case& c : cases) {
        auto mol = Mol(c.types, c.bonds);
        // Read before Perceive is called, so the answer comes from the connection table alone. The
        // ring search is then asked for the same set, and the two must agree.
        const kvSet cyclic = mol->GetCTab()->CyclicBonds();
        EXPECT_EQ(cyclic.ToText(), c.cyclic) << c.what;
        kvPerception* perception = mol->Perceive(kvErr_Discard);
        ASSERT_NE(perception, nullptr) << c.what;
        EXPECT_EQ(perception->GetRingInfo().AllRingBonds().ToText(), c.cyclic) << c.what;
    }

    // A ring of 20,000 atoms with a tail: the walk goes 20,000 deep.
    const int n = 20000;
    // The 20,001 atoms still fit the 16-bit atom numbers, whose limit is 32,767. The modulo in the
    // loop closes the ring: bond 19,999 joins atom 19,999 to atom 0. Bond n is the tail and must
    // not count as cyclic.
    std::vector<int> types(size_t(n + 1), 6);
    std::vector<BondDef> bonds;
    for (int i = 0; i < n; ++i)
        bonds.push_back({int16_t(i), int16_t((i + 1) % n), 1});
    bonds.push_back({0, int16_t(n), 1});
    auto ring = Mol(types, bonds);
    const kvSet cyclic = ring->GetCTab()->CyclicBonds();
    EXPECT_EQ(cyclic.Count(), n);
    EXPECT_FALSE(cyclic.Contains(int16_t(n)));
}

TEST(kvCTabSets, FragmentFollowsVariableAttachment) {
    // Ring atoms 0-1-2, a separate chain 3-4 with the variable-attachment atom
    // 3 naming atoms 0 and 1 as its candidates.
    auto mol = Mol({6, 6, 6, 6, 6}, {{0, 1, 1}, {1, 2, 1}, {2, 0, 1}, {3, 4, 1}});
    kvSet candidates(5);
    candidates.Add(0);
    candidates.Add(1);
    // The new atom takes over place 3, so the bond between 3 and 4 now belongs to it.
    mol->SetAtom(3, std::make_unique<kvVarAttachAtom>(candidates, 0.0, 0.0));
    kvCTab* ctab = mol->GetCTab();
    ASSERT_NE(ctab, nullptr);
    // From the attachment side only the candidates join; from the ring side
    // the attachment atom's whole fragment does.
    EXPECT_EQ(ctab->FragmentOfAtom(4).ToText(), "0-1,3-4");
    // The two answers differ by atom 2, which is in the ring but is not a candidate: starting from
    // 4 leaves it out, starting from 0 includes it.
    EXPECT_EQ(ctab->FragmentOfAtom(0).ToText(), "0-4");
}

TEST(kvCTabSets, CumulatedAtomsBeforeAndAfterPerception) {
    // C=C=C-C=C#C: the allene centre counts always, the ene-yne carbon only
    // once the molecule is perceived.
    auto mol = Mol({6, 6, 6, 6, 6, 6}, {{0, 1, 2}, {1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 3}});
    kvCTab* ctab = mol->GetCTab();
    // Atom 1 has two double bonds. Atom 4 has a double and a triple bond and is left out until
    // perception has run.
    EXPECT_EQ(ctab->CumulatedAtoms().ToText(), "1");
    ASSERT_NE(mol->Perceive(kvErr_Throw), nullptr);
    EXPECT_EQ(mol->GetCTab()->CumulatedAtoms().ToText(), "1,4");
}

// --- The perception guard -------------------------------------------------

namespace {

// A molecule whose dummy atom names a missing bond: its perception reports
// once through the host and goes on, which lets a test act from inside it.
std::unique_ptr<kvMolecule> MolReportingDuringPerception() {
    auto mol = Mol({6, 6}, {{0, 1, 6}});
    // The molecule has bond 0 only, so bond 5 is missing. GetCTab accepts this; the report comes
    // when perception runs, which is why the tests can fetch the table first and set their action
    // afterwards.
    kvSet bonds(10);
    bonds.Add(5);
    mol->AddAtom(std::make_unique<kvDelocAtom>(bonds, 0, 0.0, 0.0));
    return mol;
}

} // namespace

TEST(kvCTabPerceive, ReentryOnTheSameThreadFailsAtOnce) {
    // Sleeping is faked and counted, and the sleep hook is cleared, so a wait in the inner call
    // would show as a changed total. The same thread could never be released by waiting for
    // itself.
    host::SetFakeSleep(true);
    const uint64_t sleptBefore = host::FakeSleptMilliseconds();
    kvHost_Sleep = nullptr;
    ReportRecorder recorder;
    auto mol = MolReportingDuringPerception();
    kvCTab* ctab = mol->GetCTab();
    kvErr* inner = nullptr;
    // Starts as true, so that false afterwards proves that the inner call took place and was
    // refused.
    bool innerResult = true;
    recorder.during = [&] { innerResult = ctab->Perceive(&inner); };
    EXPECT_TRUE(ctab->Perceive(kvErr_Throw));
    EXPECT_FALSE(innerResult);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Code(), 2020);
    EXPECT_EQ(inner->Text(), "Recursing in perception");
    delete inner;
    EXPECT_EQ(host::FakeSleptMilliseconds(), sleptBefore);
    // The refused inner call must not disturb the guard of the outer one, and the outer one must
    // release it at its end.
    EXPECT_FALSE(ctab->IsBusy());
    host::SetFakeSleep(false);
}

TEST(kvCTabPerceive, MoleculeReentryDoesNotMarkTheStructureUnperceivable) {
    ReportRecorder recorder;
    auto mol = MolReportingDuringPerception();
    kvErr* inner = nullptr;
    recorder.during = [&] { EXPECT_EQ(mol->Perceive(&inner), nullptr); };
    EXPECT_NE(mol->Perceive(kvErr_Throw), nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Code(), 2020);
    delete inner;
    // The inner failure means only that the table was busy. Had it been remembered as a property
    // of the structure, later perceptions would be refused as well.
    EXPECT_FALSE(mol->IsUnperceivable());
    EXPECT_NE(mol->Perceive(kvErr_Throw), nullptr);
}

TEST(kvCTabPerceive, DiscardingFromInsideThePerceptionKeepsTheRunningTableAlive) {
    ReportRecorder recorder;
    auto mol = MolReportingDuringPerception();
    // The discard comes while Perceive of that table is still running. The table has to live until
    // that call returns, and its result is then given up with an error.
    recorder.during = [&] { mol->DiscardPerception(false); };
    kvErr* error = nullptr;
    EXPECT_EQ(mol->Perceive(&error), nullptr) << "the result belonged to a discarded table";
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), "Perception was discarded while it ran");
    delete error;
    recorder.during = nullptr;
    EXPECT_NE(mol->Perceive(kvErr_Throw), nullptr) << "a fresh table perceives normally";
}

TEST(kvCTabPerceive, AnotherThreadWaitsTwoSecondsThenFails) {
    // Static, since the hook below is a lambda without captures. The counters are reset because
    // they outlive a single run of the test.
    static int sleeps = 0;
    static int slept = 0;
    sleeps = slept = 0;
    kvHost_Sleep = [](int ms) {
        ++sleeps;
        slept += ms;
    };
    ReportRecorder recorder;
    auto mol = MolReportingDuringPerception();
    kvCTab* ctab = mol->GetCTab();
    kvErr* other = nullptr;
    bool otherResult = true;
    recorder.during = [&] {
        // The second thread is started and joined inside the report, so the first one holds the
        // guard for the whole wait. The second has to give up by itself or the join would never
        // return.
        std::thread second([&] { otherResult = ctab->Perceive(&other); });
        second.join();
    };
    EXPECT_TRUE(ctab->Perceive(kvErr_Throw));
    kvHost_Sleep = nullptr;
    EXPECT_FALSE(otherResult);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Text(), "Recursing in perception");
    delete other;
    // Ten sleeps add up to 2000 milliseconds. The hook only counts them, so the test itself does
    // not take that long.
    EXPECT_EQ(sleeps, 10);
    EXPECT_EQ(slept, 2000);
}

TEST(kvCTabPerceive, GetPerceptionAsksTheMoleculeWhenAsked) {
    auto mol = Mol({6, 6}, {{0, 1, 1}});
    kvCTab* ctab = mol->GetCTab();
    // With false the call returns only a perception that already exists, here null, and starts
    // nothing. With true it has the molecule perceived first.
    EXPECT_EQ(ctab->GetPerception(false), nullptr);
    EXPECT_FALSE(ctab->IsPerceived());
    kvPerception* perception = ctab->GetPerception(true);
    ASSERT_NE(perception, nullptr);
    EXPECT_TRUE(ctab->IsPerceived());
    EXPECT_EQ(perception->NumFragments(), 1);
}

TEST(kvCTabPerceive, TheEngineIsInstalledBeforeAnyTestRuns) {
    // The test programs' main installs the perception library's engine, as the program's
    // start-up does.
    ASSERT_NE(kvPerceptionEngine_Get(), nullptr);
    auto mol = AromaticSix(6);
    ASSERT_NE(mol->Perceive(kvErr_Throw), nullptr);
    EXPECT_EQ(mol->GetCTab()->CumulatedAtoms().Count(), 0);
}

TEST(kvCTabPerceive, WithoutAnEngineEveryPerceivingCallIsAHardError) {
    const kvPerceptionEngine* engine = kvPerceptionEngine_Get();
    auto mol = Mol({6, 6}, {{0, 1, 1}});
    // From here until the engine is put back there are only EXPECT checks. An ASSERT could leave
    // the test early and let the later tests run without an engine.
    kvPerceptionEngine_Install(nullptr);
    // Whatever the caller asks done with errors: a program linked without the engine must not
    // go on as if the molecule had no rings and no stereo.
    kvErr* error = nullptr;
    EXPECT_THROW(mol->Perceive(&error), kvErr2);
    EXPECT_THROW(mol->Perceive(kvErr_Discard), kvErr2);
    EXPECT_THROW(mol->GetStereoCandidates(kvErr_Discard), kvErr2);
    EXPECT_THROW(mol->GetCIPLabeler(), kvErr2);
    // Stays empty if PerceiveStereo does not throw, and the search for the text below then fails.
    std::string message;
    try {
        mol->PerceiveStereo(kvErr_Discard);
    } catch (const kvErr2& e) {
        message = e.what();
    }
    kvPerceptionEngine_Install(engine);
    EXPECT_NE(message.find("No perception engine is installed"), std::string::npos) << message;
    // The failure is thrown and not also stored in the caller's pointer. Nothing half made stays
    // behind either, so the same molecule perceives normally once the engine is back.
    EXPECT_EQ(error, nullptr);
    EXPECT_FALSE(mol->HasPerception());
    EXPECT_NE(mol->Perceive(kvErr_Throw), nullptr);
}
