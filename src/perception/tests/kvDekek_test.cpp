// Bond-order solver: Kekule forms of delocalised systems with their charges,
// failures and the restore of all-or-nothing mode, the step-0 terminal, the
// budget, the delocaliser, mode texts and the state table, and a check of
// our Kekule forms against RDKit's answers.
#include "perception/kvDekek.h"

#include "core/host/host.h"
#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvTimer.h"
#include "perception/kvPerception.h"
#include "perception/tests/kvTestSmiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace kvDekekMode;

namespace {

// The periodic table is a shared instance and is filled on first use, so a test also works when it
// is run alone.
std::unique_ptr<kvMolecule> Mol(const std::string& smiles) {
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    return kvtest::FromSmiles(smiles);
}

// Tests count kvBond_Delocalised with this too: zero means a fully written Kekule form, and the
// starting number means that nothing was written.
int CountOrder(const kvMolecule& mol, int order) {
    int n = 0;
    for (int16_t b = 0; b < mol.GetNB(); ++b)
        n += mol.GetBond(b)->GetOrder() == order;
    return n;
}

// Double bonds at each atom.
std::vector<int> DoublesPerAtom(const kvMolecule& mol) {
    // A delocalised bond adds nothing here, so the atoms of an unsolved ring show 0 until the
    // solver has written its orders.
    std::vector<int> doubles(size_t(mol.GetNA()), 0);
    for (int16_t b = 0; b < mol.GetNB(); ++b) {
        const kvBond& bond = *mol.GetBond(b);
        if (bond.GetOrder() != kvBond_Double) continue;
        ++doubles[size_t(bond.GetAtom1())];
        ++doubles[size_t(bond.GetAtom2())];
    }
    return doubles;
}

// Captures the core log for the length of a scope.
struct LogCapture {
    // Must be declared before redirect: members are destroyed in reverse order, so the buffer
    // outlives the object that was given it.
    std::ostringstream text;
    kvLogRedirect redirect;
    bool wasEnabled;
    // The enabled state is read in the initialiser list, before Enable() changes it, so the
    // destructor can put back what it found.
    LogCapture() : wasEnabled(kvLog.IsEnabled()) {
        kvLog.Enable();
        redirect.Start(text.rdbuf());
    }
    ~LogCapture() {
        redirect.End();
        if (!wasEnabled) kvLog.Disable();
    }
    std::string Text() {
        // Flushed first so that output still held by the log reaches the buffer before it is read.
        kvLog.Flush();
        return text.str();
    }
};

TEST(Dekek, BenzeneAlternatesWithScoreZero) {
    auto mol = Mol("c1ccccc1");
    LogCapture log;
    bool solved = false;
    ASSERT_TRUE(kvDekek_Solve(*mol, nullptr, kDefault, &solved, nullptr, nullptr, true));
    EXPECT_TRUE(solved);
    EXPECT_EQ(CountOrder(*mol, kvBond_Double), 3);
    EXPECT_EQ(CountOrder(*mol, kvBond_Single), 3);
    // Three double bonds alone would also fit a form with two of them on one atom. One at each of
    // the six atoms proves that they alternate.
    for (int d : DoublesPerAtom(*mol))
        EXPECT_EQ(d, 1);
    for (int16_t a = 0; a < mol->GetNA(); ++a)
        EXPECT_EQ(mol->GetAtom(a)->GetCharge(), 0);
    EXPECT_NE(log.Text().find("Found solution to current system (score = 0;"), std::string::npos)
        << log.Text();
    EXPECT_FALSE(mol->HasPerception()) << "the caches are dropped after a solution is written";
}

TEST(Dekek, NoDelocalisedBondsIsTrueAndUnchanged) {
    auto mol = Mol("C1=CC=CC=C1");
    // Starts as true so that the check below proves the solver sets the flag itself. Other tests
    // that expect false do the same.
    bool solved = true;
    EXPECT_TRUE(kvDekek_Solve(*mol, nullptr, kDefault, &solved, nullptr, nullptr, false));
    EXPECT_FALSE(solved);
    EXPECT_EQ(CountOrder(*mol, kvBond_Double), 3);
}

// Bond orders and charges, atom by atom and bond by bond.
std::string OrdersAndCharges(const kvMolecule& mol) {
    // Used just to compare two molecules built from the same SMILES, so the values need no
    // separators. A neutral atom without a radical adds "00", one with charge -1 adds "-10".
    std::string text;
    for (int16_t b = 0; b < mol.GetNB(); ++b)
        text += std::to_string(mol.GetBond(b)->GetOrder());
    text += '/';
    for (int16_t a = 0; a < mol.GetNA(); ++a)
        text += std::to_string(mol.GetAtom(a)->GetCharge()) + std::to_string(mol.GetAtom(a)->GetRadical());
    return text;
}

// With any Kekule form allowed, systems of neutral carbons and of nitrogens
// that need a double bond take the connection table's pairing: each atom gets
// exactly one double bond and nothing stays delocalised. A molecule the
// pairing cannot take (a nitrogen with hydrogen or three ring bonds, a charge,
// an exocyclic double bond, an odd ring) gets the search's answer, the same as
// without the mode bit.
TEST(Dekek, AnyKekuleFormPairsNeutralCarbonSystems) {
    // Keeps the default bans on new charges and radicals, so the zero charges checked below are a
    // condition of the mode as well as a result.
    const uint32_t any = kDefault | kAnyKekuleForm;
    for (const char* smiles : {"c1ccc2ccccc2c1", "c1cc2ccc3cccc4ccc(c1)c2c34",
                               "c1cc2ccc3ccc4ccc5ccc6ccc1c7c2c3c4c5c67", "c1ccc2cccc2cc1",
                               "c1ccc2c(c1)-c1ccccc1-2", "Cc1ccccc1", "c1ccccc1.c1ccccc1", "c1ccncc1",
                               "c1ccccc1.c1ccncc1", "c1ccc2ncncc2c1"}) {
        auto mol = Mol(smiles);
        bool solved = false;
        ASSERT_TRUE(kvDekek_Solve(*mol, nullptr, any, &solved, nullptr, nullptr, false)) << smiles;
        EXPECT_TRUE(solved) << smiles;
        EXPECT_EQ(CountOrder(*mol, kvBond_Delocalised), 0) << smiles;
        const std::vector<int> doubles = DoublesPerAtom(*mol);
        for (int16_t a = 0; a < mol->GetNA(); ++a) {
            // The methyl carbon of toluene is the one atom in this list with a single neighbour.
            // It lies outside the delocalised system and must get no double bond.
            const bool methyl = mol->GetCTab(kvErr_Throw)->NumNeighbours(a) == 1;
            EXPECT_EQ(doubles[size_t(a)], methyl ? 0 : 1) << smiles << " atom " << a;
            EXPECT_EQ(mol->GetAtom(a)->GetCharge(), 0) << smiles;
        }
    }
    for (const char* smiles : {"c1cc[nH]c1", "[cH-]1cccc1", "O=c1ccc(=O)cc1", "c1cccc1", "c1ccn2cccc2c1",
                               "c1ccccc1.c1cc[nH]c1"}) {
        // The solver writes into the molecule it is given, so each mode needs its own copy.
        auto searched = Mol(smiles);
        auto paired = Mol(smiles);
        bool searchedSolved = false, pairedSolved = false;
        // The result is compared, not required to be true: the neutral five-ring in this list has
        // no solution in the default mode, and both runs must then fail alike.
        const bool searchedResult =
            kvDekek_Solve(*searched, nullptr, kDefault, &searchedSolved, nullptr, nullptr, false);
        EXPECT_EQ(kvDekek_Solve(*paired, nullptr, any, &pairedSolved, nullptr, nullptr, false), searchedResult)
            << smiles;
        EXPECT_EQ(pairedSolved, searchedSolved) << smiles;
        EXPECT_EQ(OrdersAndCharges(*paired), OrdersAndCharges(*searched)) << smiles;
    }
    // Nothing delocalised: true, nothing solved, nothing changed.
    auto plain = Mol("C1=CC=CC=C1");
    bool solved = true;
    EXPECT_TRUE(kvDekek_Solve(*plain, nullptr, any, &solved, nullptr, nullptr, false));
    EXPECT_FALSE(solved);
    EXPECT_EQ(CountOrder(*plain, kvBond_Double), 3);
}

// Two double bonds cover four of the five ring atoms and the fifth holds the charge. Which atom
// that is may change, so the test counts charges instead of looking at the drawn position.
TEST(Dekek, CyclopentadienylAnionKeepsOneMinusAtom) {
    auto mol = Mol("[cH-]1cccc1");
    ASSERT_TRUE(kvDekek_Solve(*mol, nullptr, kDefault, nullptr, nullptr, nullptr, false));
    int minus = 0, other = 0;
    for (int16_t a = 0; a < mol->GetNA(); ++a) {
        minus += mol->GetAtom(a)->GetCharge() == -1;
        other += mol->GetAtom(a)->GetCharge() != -1 && mol->GetAtom(a)->GetCharge() != 0;
    }
    EXPECT_EQ(minus, 1);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(CountOrder(*mol, kvBond_Double), 2);
}

TEST(Dekek, PyrroleNitrogenTakesTemplateTwo) {
    auto mol = Mol("c1cc[nH]c1");
    LogCapture log;
    ASSERT_TRUE(kvDekek_Solve(*mol, nullptr, kDefault, nullptr, nullptr, nullptr, true));
    // Atom 3 is the nitrogen, counting from 0 in SMILES order. Its lone pair serves the ring, so
    // it gets no double bond.
    EXPECT_EQ(DoublesPerAtom(*mol)[3], 0);
    EXPECT_NE(log.Text().find("[N--1/2]"), std::string::npos) << log.Text();
}

TEST(Dekek, DativeBondLeavingTheSystemFails) {
    auto mol = Mol("c1ccccc1N");
    // Atoms 0 to 5 are the ring and 6 is the nitrogen, so this is the bond that leaves the system.
    // It is not delocalised itself, yet its order decides whether the ring can be solved.
    const int16_t exo = mol->FindBond(5, 6);
    ASSERT_GE(exo, 0);
    mol->GetBond(exo)->SetOrder(kvBond_Dative);
    LogCapture log;
    bool solved = true;
    EXPECT_FALSE(kvDekek_Solve(*mol, nullptr, kDefault, &solved, nullptr, nullptr, false));
    EXPECT_FALSE(solved);
    EXPECT_NE(log.Text().find("System has illegal external bond type"), std::string::npos) << log.Text();
    EXPECT_EQ(CountOrder(*mol, kvBond_Delocalised), 6);
}

// Benzene (solvable) is met first, the neutral five-ring (no Kekule form
// without a charge) second.
TEST(Dekek, FailWithAllRestoresTheSystemSolvedEarlier) {
    // The two rings have 6 + 5 = 11 delocalised bonds. Keeping the benzene solution leaves the 5
    // of the failed ring; restoring it leaves all 11.
    struct Case {
        const char* name;
        uint32_t mode;
        int delocalisedLeft;
    } cases[] = {
        {"default keeps the benzene solution", kDefault, 5},
        {"fail-with-all restores it", kDefault | kIfFailWithOneSystem_FailWithAll, 11},
    };
    for (const Case& c : cases) {
        auto mol = Mol("c1ccccc1.c1cccc1");
        bool solved = false;
        // The call returns false in both modes, since one system failed. A caller has to look at
        // the solved flag to learn whether the molecule was changed.
        EXPECT_FALSE(kvDekek_Solve(*mol, nullptr, c.mode, &solved, nullptr, nullptr, false)) << c.name;
        EXPECT_EQ(CountOrder(*mol, kvBond_Delocalised), c.delocalisedLeft) << c.name;
        EXPECT_EQ(solved, c.delocalisedLeft == 5) << c.name;
    }
}

// The far atom of the first step is a terminal here (atom 0 of the allyl
// chain, reached from the branched middle atom). Its state is chosen and
// checked like any other terminal, so a neutral allyl has no solution
// without a charge or a radical, and one appears when they are allowed.
TEST(Dekek, FirstStepTerminalIsChosenAndVerified) {
    // Three atoms share two delocalised bonds. One double bond covers two of them, so a terminal
    // is left over, and the default mode allows it neither a new charge nor a radical.
    auto neutral = Mol("C:C(C):C");
    EXPECT_FALSE(kvDekek_Solve(*neutral, nullptr, kDefault, nullptr, nullptr, nullptr, false));

    auto free = Mol("C:C(C):C");
    // Mode 0 lifts both bans, so the terminal left over can take a charge or a radical.
    ASSERT_TRUE(kvDekek_Solve(*free, nullptr, 0, nullptr, nullptr, nullptr, false));
    const std::vector<int> doubles = DoublesPerAtom(*free);
    // Atoms 0 and 3 are the ends of the chain; atom 2 is the methyl branch and is not part of the
    // system.
    for (int16_t a : {int16_t(0), int16_t(3)}) {
        const kvAtom& atom = *free->GetAtom(a);
        EXPECT_TRUE(doubles[size_t(a)] == 1 || atom.GetCharge() != 0 || atom.GetRadical() != 0)
            << "terminal " << a << " has neither a double bond nor a charge or radical";
    }

    // The drawn charge accounts for the third atom, so the default mode succeeds without creating
    // one. The test leaves open which end carries the charge afterwards, but it must not be the
    // middle atom.
    auto cation = Mol("C:C(C):[CH2+]");
    ASSERT_TRUE(kvDekek_Solve(*cation, nullptr, kDefault, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(CountOrder(*cation, kvBond_Double), 1);
    EXPECT_EQ(cation->GetAtom(1)->GetCharge(), 0);
}

// Charges beyond one unit and radical codes 2 and 3 express no state: they
// stay as drawn.
TEST(Dekek, WritingKeepsChargesAndRadicalsNoStateExpresses) {
    auto mol = Mol("c1ccccc1");
    mol->GetAtom(0)->SetCharge(2);
    mol->GetAtom(2)->SetRadical(3);
    // The result is ignored on purpose: the drawn values must survive whether or not a form is
    // found.
    kvDekek_Solve(*mol, nullptr, kDefault, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(mol->GetAtom(0)->GetCharge(), 2);
    EXPECT_EQ(mol->GetAtom(2)->GetRadical(), 3);
}

// The callback is a plain function that receives just the molecule, so its count has to live in a
// global. Each test that uses such a counter resets it before solving.
int g_assignments = 0;
void CountAssignment(kvMolecule* copy) {
    ++g_assignments;
    // An assignment is reported once no bond of the copy is left delocalised, so partial forms of
    // the search must not arrive here.
    EXPECT_EQ(CountOrder(*copy, kvBond_Delocalised), 0);
}

TEST(Dekek, CallbackSeesEveryCompleteAssignment) {
    auto mol = Mol("c1ccc2ccccc2c1");
    g_assignments = 0;
    ASSERT_TRUE(kvDekek_Solve(*mol, nullptr, kDefault, nullptr, nullptr, CountAssignment, false));
    EXPECT_GE(g_assignments, 3) << "naphthalene has three Kekule forms";
    // Ten atoms with one double bond each make five. The callback works on a copy, so the molecule
    // itself must still end up with a single complete form.
    EXPECT_EQ(CountOrder(*mol, kvBond_Double), 5);
}

// Returning false tells the timer's user to stop.
bool BudgetSpent(kvCallbackTimer*) {
    return false;
}

// The first poll (at the first search step) finds the budget spent.
TEST(Dekek, SpentBudgetStopsTheSearch) {
    auto mol = Mol("c1ccccc1");
    kvCallbackTimer spent(0, BudgetSpent);
    bool solved = true;
    EXPECT_FALSE(kvDekek_Solve(*mol, nullptr, kDefault, &solved, &spent, nullptr, false));
    EXPECT_FALSE(solved);
    EXPECT_EQ(CountOrder(*mol, kvBond_Delocalised), 6);
    // Shows that the timer was really polled, so the failure above comes from the budget and not
    // from the molecule, which is plain benzene.
    EXPECT_GE(spent.Firings(), 1);
}

// Every complete assignment moves the fake clock on by two seconds. Without
// a timer the solver's own budget stops the search at the next poll; a
// long budget lets it see more assignments.
int g_seen = 0;
void SpendTwoSeconds(kvMolecule*) {
    ++g_seen;
    // Time moves with the number of assignments and not with the speed of the machine, which makes
    // the cut-off repeatable.
    host::AdvanceFakeClock(2000);
}

TEST(Dekek, WithoutATimerTheSearchHasItsOwnBudget) {
    // Set before the first solve, so that the solver's own budget is measured on the fake clock
    // from its start.
    host::SetFakeClock(5000, 5000);
    // The system has 25 atoms: 12 double bonds cover 24 and one atom is left over. With no perfect
    // form to stop at, the search goes on until it is finished or out of time.
    const char* odd = "c1ccc2cc3cc4cc5cc6cccc6cc5cc4cc3cc2c1"; // an odd five-ring end: no perfect form
    auto bounded = Mol(odd);
    g_seen = 0;
    EXPECT_TRUE(kvDekek_Solve(*bounded, nullptr, 0, nullptr, nullptr, SpendTwoSeconds, false));
    const int seenBounded = g_seen;

    auto longer = Mol(odd);
    // One hour is 3,600,000 ms, which at 2,000 ms per assignment allows about 1,800 of them before
    // this budget runs out.
    kvCallbackTimer hour(3600 * 1000);
    g_seen = 0;
    EXPECT_TRUE(kvDekek_Solve(*longer, nullptr, 0, nullptr, &hour, SpendTwoSeconds, false));
    // The fake clock is global state and must be undone before the test ends. The checks above it
    // are EXPECT, not ASSERT, because a failed ASSERT would return early and leave it set for
    // later tests.
    host::UseRealClock();
    EXPECT_GT(seenBounded, 0);
    EXPECT_LT(seenBounded, g_seen) << "the own budget ended the search early";
    EXPECT_EQ(CountOrder(*bounded, kvBond_Delocalised), 0) << "the best form found is written";
}

TEST(Dekek, DelocaliseMarksAromaticBondsOnce) {
    auto mol = Mol("C1=CC=CC=C1");
    bool changed = false;
    ASSERT_TRUE(kvDekek_Delocalise(*mol, nullptr, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(CountOrder(*mol, kvBond_Delocalised), 6);
    // The flag is still true from the first call, so this also proves that a call with nothing to
    // do resets it. The return value stays true in that case.
    ASSERT_TRUE(kvDekek_Delocalise(*mol, nullptr, &changed));
    EXPECT_FALSE(changed);
}

TEST(Dekek, ModeTextsRoundTrip) {
    struct Case {
        uint32_t mode;
        const char* text;
    } cases[] = {
        {0, ""},
        {kDefault, "kDoNotCreateCharges,kDoNotCreateRadicals"},
        {92,
         "kDoNotCreateCharges,kDoNotCreateRadicals,kConfineChargesToHeteroatoms,kFavorMultiplyBondedHetero"},
        {0x102, "kIfFailWithOneSystem_FailWithAll,kSolutionMustBeFullyAlternating"},
        {0x20c, "kDoNotCreateCharges,kDoNotCreateRadicals,kAnyKekuleForm"},
    };
    for (const Case& c : cases) {
        // The texts are compared exactly, so the order of the names and the comma without a space
        // are part of the format. 0x20c has three bits set and gives three names; 92 is 0x5c, with
        // four bits and four names.
        EXPECT_EQ(kvDekek_FormatMode(c.mode), c.text) << c.mode;
        EXPECT_EQ(kvDekek_ParseMode(c.text), int64_t(c.mode)) << c.text;
    }
    // "kDefault" is accepted when parsing but is not written back: formatting the same value gives
    // the names of its two parts.
    EXPECT_EQ(kvDekek_ParseMode("kDefault"), int64_t(kDefault));
    // The int64_t result leaves room for -1 beside all 32-bit modes, so an unknown name cannot be
    // mistaken for a mode.
    EXPECT_EQ(kvDekek_ParseMode("kNoSuchMode"), -1);
}

TEST(Dekek, StateTableAndTexts) {
    // Called for its side effect: the periodic table must be loaded before the state table is
    // asked for. The molecule is dropped.
    Mol("C");
    const kvDekekStateTable& table = kvDekek_States();
    struct Case {
        int element;
        std::vector<int> templates;
    } cases[] = {
        {5, {1, 7, 16}},
        {6, {3, 8, 12, 15, 18}},
        {7, {2, 7, 14, 21, 22}},
        {8, {0, 19, 20}},
        {16, {0, 11, 19, 20}},
        {15, {2, 7, 9, 14, 21, 22}},
        {53, {2, 5, 6, 9, 10, 20}},
        {83, {1, 7, 16}},
        {1, {}},
    };
    for (const Case& c : cases) {
        // A half-open range of state indices, first to second. A negative first means that the
        // element has no states, as for hydrogen, and the loop then yields an empty list.
        const auto range = table.range[size_t(c.element)];
        std::vector<int> got;
        for (int32_t s = range.first; range.first >= 0 && s < range.second; ++s)
            got.push_back(table.templateOf[size_t(s)]);
        EXPECT_EQ(got, c.templates) << "element " << c.element;
    }
    // Nitrogen's states follow the template list above, 2, 7, 14, 21, 22, so +3 is template 21 and
    // +4 is template 22. Adding a state for nitrogen shifts these offsets.
    const auto nitrogen = table.range[7].first;
    EXPECT_EQ(kvDekek_ESVDText(nitrogen, true), "[N--1/2]");
    // The number after the slash is not the template: this state has template 21 and ends in "/1".
    // With false the element and the slash part are left out.
    EXPECT_EQ(kvDekek_ESVDText(nitrogen + 3, true), "[N-=1(+)/1]");
    EXPECT_EQ(kvDekek_ESVDText(nitrogen + 3, false), "[-=1+]");
    EXPECT_EQ(kvDekek_ESVDText(nitrogen + 4, true), "[N--1(*+)/1]");
    EXPECT_EQ(kvDekek_ESVDText(-1, true), "<undefined>");
}

// --- Against RDKit --------------------------------------------------------

struct DekekReference {
    // The charge is the sum over the molecule, doubles counts the double bonds placed on
    // delocalised bonds, and load has one value per atom in atom order.
    int charge = 0;
    int doubles = 0;
    std::vector<int> load;
};

std::map<std::string, DekekReference> ReadDekekReferences() {
    std::map<std::string, DekekReference> refs;
    // A file that cannot be opened gives an empty map, not an error here; the test then fails at
    // its first fixture lookup.
    std::ifstream in(SKELVANE_PERCEPTION_TEST_DATA "/dekek_rdkit.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, charge, doubles, load;
        std::getline(fields, name, '\t');
        std::getline(fields, charge, '\t');
        std::getline(fields, doubles, '\t');
        std::getline(fields, load, '\t');
        // Names must be unique, because a second line with the same name would append its loads to
        // those of the first.
        DekekReference& r = refs[name];
        // The three numeric fields start with a prefix of 7, 8 and 5 characters, which is cut off.
        // A missing field is empty, so substr throws and the test fails instead of comparing
        // zeros.
        r.charge = std::stoi(charge.substr(7));
        r.doubles = std::stoi(doubles.substr(8));
        std::istringstream values(load.substr(5));
        for (std::string v; std::getline(values, v, ',');)
            r.load.push_back(std::stoi(v));
    }
    return refs;
}

// Where our answer differs from RDKit's, and why.
struct Disagreement {
    // A true flag demands the difference, it does not merely allow it: once the solver or the
    // perception agrees with the reference, the entry has to go.
    const char* name;
    bool load;     // the per-atom double bonds and charges differ
    bool aromatic; // our perception of our Kekule form differs from the drawn form's
    const char* reason;
};
const Disagreement kDisagreements[] = {
    {"azulene", false, true,
     "our aromaticity perception does not call the Kekule five-seven system aromatic (RDKit does); the "
     "bond orders themselves agree"},
    {"pyridone", false, true,
     "our aromaticity perception does not call a ring with an exocyclic C=O aromatic once it is drawn "
     "in Kekule form (RDKit does); the bond orders agree"},
    {"thiazole", true, true,
     "sulfur's two-double state (template 11) sorts first by the choice penalty, and its form C=S=C "
     "scores 0 like the usual one, so the solver keeps the first perfect form it meets"},
};

// The pointer refers to the static table and stays valid; nullptr means that full agreement is
// expected.
const Disagreement* FindDisagreement(const std::string& name) {
    for (const Disagreement& d : kDisagreements)
        if (name == d.name) return &d;
    return nullptr;
}

TEST(DekekReference, KekuleFormsAreValidForRdkit) {
    const std::map<std::string, DekekReference> refs = ReadDekekReferences();
    std::ifstream in(SKELVANE_PERCEPTION_TEST_DATA "/dekek_fixtures.smi");
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::string name = line.substr(0, line.find('\t'));
        const std::string smiles = line.substr(line.find('\t') + 1);
        const auto found = refs.find(name);
        ASSERT_NE(found, refs.end()) << name;
        const DekekReference& ref = found->second;
        auto mol = Mol(smiles);
        const int delocalised = CountOrder(*mol, kvBond_Delocalised);
        // Copied before solving, because the solver drops the perception caches once it writes a
        // solution.
        const kvSet aromaticBefore = mol->PerceiveOrThrow()->aromaticAtoms;
        ASSERT_TRUE(kvDekek_Solve(*mol, nullptr, kDefault, nullptr, nullptr, nullptr, false)) << name;
        int charge = 0;
        std::vector<int> load(size_t(mol->GetNA()), 0);
        for (int16_t a = 0; a < mol->GetNA(); ++a) {
            charge += mol->GetAtom(a)->GetCharge();
            // Load adds charge, radical and new double bonds so that equivalent forms compare
            // equal. Both benzene forms give 1 at all atoms, and in the cyclopentadienyl anion the
            // minus atom gives 1 + 0 and the others 0 + 1, wherever the charge sits.
            load[size_t(a)] =
                std::abs(mol->GetAtom(a)->GetCharge()) + (mol->GetAtom(a)->GetRadical() ? 1 : 0);
        }
        // Doubles that were delocalised: all doubles less those drawn as such.
        auto drawn = Mol(smiles);
        // Read from a fresh molecule because the first one has been changed. A drawn C=O counts 1
        // before and 1 after and so adds 0, while a benzene carbon goes from 0 to 1.
        const std::vector<int> drawnDoubles = DoublesPerAtom(*drawn);
        const std::vector<int> doubles = DoublesPerAtom(*mol);
        for (size_t a = 0; a < load.size(); ++a)
            load[a] += doubles[a] - drawnDoubles[a];
        const Disagreement* known = FindDisagreement(name);
        EXPECT_EQ(charge, ref.charge) << name;
        EXPECT_EQ(CountOrder(*mol, kvBond_Delocalised), 0) << name << " (" << delocalised << " delocalised)";
        // The total of new double bonds is checked as well, since a charge and a double bond weigh
        // the same in the per-atom load.
        const bool sameLoad =
            load == ref.load &&
            CountOrder(*mol, kvBond_Double) - CountOrder(*drawn, kvBond_Double) == ref.doubles;
        // Fails in both directions, for an unlisted difference and for a listed one that is gone.
        // In thiazole the C=S=C form gives sulfur a load of 2, where the usual form gives 0.
        EXPECT_EQ(sameLoad, !(known && known->load)) << name << (known ? known->reason : "");
        // Perceives afresh from the written Kekule form, so this tests whether the aromatic atoms
        // survive the change of bond orders.
        const bool sameAromatic = mol->PerceiveOrThrow()->aromaticAtoms == aromaticBefore;
        EXPECT_EQ(sameAromatic, !(known && known->aromatic)) << name << (known ? known->reason : "");
        ++checked;
    }
    // With the lookup above, this ties the two files together: a fixture without a reference fails
    // there, and a reference without a fixture fails here.
    EXPECT_EQ(checked, int(refs.size()));
    EXPECT_GE(checked, 30);
}

} // namespace
