/*
 * Drives StructRecords_CleanUp with a recording layout function, so that the tests can check both
 * what the layout is handed and what comes back into the records. The fixture installs
 * RecordingLayout and resets g_call; Run passes a fixed mode, bond length and angle; the layout
 * copies its arguments into g_call and shifts the atoms; the test then looks at g_call and the
 * records. The installed layout and QuietLevel are shared by the whole process, so SetUp saves
 * them and TearDown puts them back.
 */
#include "core/StructRecords.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvErr.h"
#include "core/kvGlobals.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvSet.h"
#include "core/tests/PeriodicTableEnvironment.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

// Stand-in for the structure layout's failure record.
class sdgException : public std::runtime_error {
public:
    sdgException() : std::runtime_error("No error") {}
    int32_t code = 0;
};

namespace {

// Records what the layout received and does what the test asks.
struct LayoutCall {
    int calls = 0;
    uint32_t mode = 0;
    bool hadAtoms = false;
    bool hadBonds = false;
    std::string atoms;
    std::string bonds;
    double bondLength = 0;
    int32_t chainAngle = 0;
    // The starting values -1 here and in quietLevel, and true in hadTimer, differ from what the
    // tests expect after a call, so a layout that never ran cannot pass for one that received the
    // right values.
    int32_t bondOrderStep = -1;
    size_t sides = 0;
    bool hadTimer = true;
    int32_t quietLevel = -1;
    std::vector<int> atomExtSter;
    std::vector<int> bondExtSter;
    // Fail and Throw stop before the atoms move. BreakMolecule lets the layout report success on a
    // damaged molecule, so the error has to surface after the layout has returned.
    enum Action { Succeed, Fail, Throw, BreakMolecule } action = Succeed;
};

LayoutCall g_call;

// Records the arguments before acting on the action, so g_call is complete even for a call that
// fails or throws. The signature has to match SDG_RunFunction.
bool RecordingLayout(kvMolecule& molecule, uint32_t mode, const kvSet* atoms, const kvSet* bonds,
                     double bondLength, LayoutRequest* request, kvCallbackTimer* timer, sdgException* error)
{
    LayoutCall& c = g_call;
    ++c.calls;
    c.mode = mode;
    c.hadAtoms = atoms != nullptr;
    c.hadBonds = bonds != nullptr;
    // Taken as text during the call, so g_call keeps no pointer to a set owned by the caller. A
    // null set gives an empty text, which is why hadAtoms and hadBonds are recorded separately.
    c.atoms = atoms ? atoms->ToText(false) : "";
    c.bonds = bonds ? bonds->ToText(false) : "";
    c.bondLength = bondLength;
    // -1 marks a null request, which keeps it apart from an angle that was really passed.
    c.chainAngle = request ? request->chainAngle : -1;
    c.bondOrderStep = request ? request->bondOrderStep : -1;
    c.sides = request ? request->bondSides.size() : 0;
    c.hadTimer = timer != nullptr;
    // Read during the call because the tests expect the level to be raised by one while the layout
    // runs and to be back at its old value afterwards.
    c.quietLevel = kvGlobals::Instance().QuietLevel;
    // g_call can outlive several calls in one test. Without clearing, the second run of the stereo
    // test would see six atom codes instead of three.
    c.atomExtSter.clear();
    c.bondExtSter.clear();
    for (int16_t i = 0; i < molecule.GetNA(); ++i)
        c.atomExtSter.push_back(molecule.GetAtom(i)->GetExtSter());
    for (int16_t i = 0; i < molecule.GetNB(); ++i)
        c.bondExtSter.push_back(molecule.GetBond(i)->GetExtSter());
    // Fails without touching error, so a code of 0 stays 0, unlike the Fail action, which sets 2.
    if (molecule.IsEmpty())
        return false;
    switch (c.action) {
    case LayoutCall::Fail:
        if (error)
            error->code = 2;
        return false;
    case LayoutCall::Throw:
        throw std::runtime_error("layout exploded");
    case LayoutCall::BreakMolecule:
        // Propane has atoms 0 to 2, so 99 names no atom. The move below still runs and the layout
        // still returns true.
        molecule.GetBond(0)->SetAtom2(99);
        break;
    default:
        break;
    }
    // A layout moves every atom by (1, 1) in the molecule's coordinates.
    for (int16_t i = 0; i < molecule.GetNA(); ++i)
        molecule.SetAtomPos(i, {molecule.GetAtom(i)->GetX() + 1.0, molecule.GetAtom(i)->GetY() + 1.0});
    return true;
}

// Three carbons at x = 0, 10 and 20 with y = 5, joined by two bonds. The tests mostly check atom
// 2, whose x of 20 becomes 21 after a layout. The 0x02 of the second bond is the style that must
// survive.
StructRecords Propane()
{
    StructRecords records;
    for (int i = 0; i < 3; ++i) {
        AtomRecord atom;
        atom.symbol = "C";
        atom.element = 6;
        atom.x = 10.0 * i;
        atom.y = 5.0;
        records.atoms.push_back(atom);
    }
    records.bonds = {{0, 1, 1, 1}, {1, 2, 2, 0x02}};
    return records;
}

class CleanUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops the action and the recorded values of the test before, which would otherwise leak
        // into this one.
        g_call = LayoutCall();
        m_previous = StructRecords_SetLayout(RecordingLayout);
        m_savedQuiet = kvGlobals::Instance().QuietLevel;
        // A fixed start of 0 makes the expected levels, 1 during the call and 0 after it,
        // independent of what ran earlier.
        kvGlobals::Instance().QuietLevel = 0;
    }
    void TearDown() override
    {
        StructRecords_SetLayout(m_previous);
        kvGlobals::Instance().QuietLevel = m_savedQuiet;
    }
    // The defaults pass null for the selections, the stereo maps and the error, so a test names
    // just what it is about. The 30 and 120 are the bond length and chain angle that the first
    // test reads back from g_call.
    bool Run(StructRecords& records, const std::set<int16_t>* atoms = nullptr,
             const std::set<int16_t>* bonds = nullptr, const std::map<int32_t, int32_t>* atomStereo = nullptr,
             const std::map<int32_t, int32_t>* bondStereo = nullptr, sdgException* error = nullptr)
    {
        return StructRecords_CleanUp(records, 0x205C19, atoms, bonds, 30, 120, atomStereo, bondStereo, error);
    }

    SDG_RunFunction m_previous = nullptr;
    int32_t m_savedQuiet = 0;
};

TEST_F(CleanUp, LaysOutAndWritesCoordinatesBack)
{
    StructRecords records = Propane();
    sdgException error;
    ASSERT_TRUE(Run(records, nullptr, nullptr, nullptr, nullptr, &error));
    EXPECT_EQ(g_call.mode, 0x205C19u);
    EXPECT_FALSE(g_call.hadAtoms);
    EXPECT_FALSE(g_call.hadBonds);
    EXPECT_EQ(g_call.bondLength, 30.0);
    EXPECT_EQ(g_call.chainAngle, 120);
    EXPECT_EQ(g_call.bondOrderStep, 0);
    EXPECT_EQ(g_call.sides, 2u);
    EXPECT_FALSE(g_call.hadTimer);
    EXPECT_EQ(g_call.quietLevel, 1);
    EXPECT_EQ(kvGlobals::Instance().QuietLevel, 0);
    EXPECT_EQ(records.atoms[2].x, 21.0);
    // The y axes run in opposite directions, so the layout's +1 arrives as -1: 5 becomes 4, while
    // x goes from 20 to 21.
    EXPECT_EQ(records.atoms[2].y, 4.0) << "up in the molecule is down in the records";
    EXPECT_EQ(records.bonds[1].style, 0x02) << "display kept";
    EXPECT_EQ(error.code, 0);
}

// An empty set is expected to count as no selection: the layout gets null for it, just as for an
// absent one.
TEST_F(CleanUp, SelectionsReachTheLayoutOnlyWhenTheyHaveMembers)
{
    struct Case {
        const char* name;
        std::set<int16_t> atoms;
        std::set<int16_t> bonds;
        bool giveAtoms;
        bool giveBonds;
        bool expectAtoms;
        bool expectBonds;
    };
    const Case cases[] = {
        {"both absent", {}, {}, false, false, false, false},
        {"both empty", {}, {}, true, true, false, false},
        {"atoms only", {0, 2}, {}, true, false, true, false},
        {"bonds only", {}, {1}, false, true, false, true},
        {"atoms and empty bonds", {1}, {}, true, true, true, false},
    };
    for (const Case& c : cases) {
        StructRecords records = Propane();
        ASSERT_TRUE(Run(records, c.giveAtoms ? &c.atoms : nullptr, c.giveBonds ? &c.bonds : nullptr)) << c.name;
        EXPECT_EQ(g_call.hadAtoms, c.expectAtoms) << c.name;
        EXPECT_EQ(g_call.hadBonds, c.expectBonds) << c.name;
    }
    StructRecords records = Propane();
    const std::set<int16_t> atoms{0, 2};
    Run(records, &atoms);
    EXPECT_EQ(g_call.atoms, "0,2");
}

TEST_F(CleanUp, StereoMapsSetExternalCodes)
{
    StructRecords records = Propane();
    const std::map<int32_t, int32_t> atomStereo{{1, 2}, {2, 3}};
    const std::map<int32_t, int32_t> bondStereo{{1, 1}};
    ASSERT_TRUE(Run(records, nullptr, nullptr, &atomStereo, &bondStereo));
    EXPECT_EQ(g_call.atomExtSter, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(g_call.bondExtSter, (std::vector<int>{0, 1}));

    // Runs again on the same records. The zeros show that the codes of the first run were not
    // stored in them.
    const std::map<int32_t, int32_t> empty;
    ASSERT_TRUE(Run(records, nullptr, nullptr, &empty, &empty));
    EXPECT_EQ(g_call.atomExtSter, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(g_call.bondExtSter, (std::vector<int>{0, 0}));
}

TEST_F(CleanUp, FailingLayoutLeavesRecordsAndSetsTheCode)
{
    g_call.action = LayoutCall::Fail;
    StructRecords records = Propane();
    sdgException error;
    EXPECT_FALSE(Run(records, nullptr, nullptr, nullptr, nullptr, &error));
    EXPECT_EQ(error.code, 2);
    EXPECT_EQ(records.atoms[2].x, 20.0);
    EXPECT_EQ(records.atoms[2].y, 5.0);
    EXPECT_EQ(kvGlobals::Instance().QuietLevel, 0);
}

TEST_F(CleanUp, NoAtomRecordsGiveFalseWithCodeZero)
{
    StructRecords records;
    sdgException error;
    EXPECT_FALSE(Run(records, nullptr, nullptr, nullptr, nullptr, &error));
    EXPECT_EQ(error.code, 0);
}

// Starting from 1 in the first case shows that the old value is restored rather than a plain 0: 1
// goes to 2 and back to 1.
TEST_F(CleanUp, QuietLevelIsRestoredOnEveryPath)
{
    struct Case {
        const char* name;
        LayoutCall::Action action;
        int32_t before;
        bool throws;
    };
    const Case cases[] = {
        {"success from 1", LayoutCall::Succeed, 1, false},
        {"failure", LayoutCall::Fail, 0, false},
        {"layout throws", LayoutCall::Throw, 0, true},
        {"write-back throws", LayoutCall::BreakMolecule, 0, true},
    };
    for (const Case& c : cases) {
        g_call.action = c.action;
        kvGlobals::Instance().QuietLevel = c.before;
        StructRecords records = Propane();
        if (c.throws)
            EXPECT_ANY_THROW(Run(records)) << c.name;
        else
            Run(records);
        EXPECT_EQ(g_call.quietLevel, c.before + 1) << c.name;
        EXPECT_EQ(kvGlobals::Instance().QuietLevel, c.before) << c.name;
        // In the BreakMolecule case the molecule's atoms have already moved, so 20 here means that
        // the write-back threw before it changed this atom's record.
        EXPECT_EQ(records.atoms[2].x, c.action == LayoutCall::Succeed ? 21.0 : 20.0) << c.name;
    }
}

TEST_F(CleanUp, WithoutLayoutNothingChanges)
{
    // TearDown still puts the right layout back, because m_previous was saved in SetUp.
    StructRecords_SetLayout(nullptr);
    StructRecords records = Propane();
    EXPECT_FALSE(Run(records));
    EXPECT_EQ(records.atoms[2].x, 20.0);
}

}  // namespace
