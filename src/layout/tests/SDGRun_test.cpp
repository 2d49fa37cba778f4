// Whole-molecule layouts through the entry point, and the small rules of the
// assembly, the overlap repair and the mode augmentation.
#include "layout/SDG_Run.h"
#include "core/StructRecords.h"
#include "core/kvPeriodicTable.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvTimer.h"
#include "layout/LayoutOptions.h"
#include "layout/SDG.h"
#include "layout/SDGModes.h"
#include "layout/SDGTrace.h"
#include "core/kvLog.h"
#include "layout/sdgException.h"
#include "layout/tests/LayoutFixtures.h"
#include "perception/kvPerception.h"
#include "perception/tests/kvTestSmiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// The extremes start out of range so that the first measurement replaces them. A molecule without
// bonds keeps minBond at 1e9 and maxBond at 0, and a single atom keeps closest at 1e9.
struct Shape {
    double minBond = 1e9, maxBond = 0.0, closest = 1e9;
};

// Measures a finished drawing. The closest distance is taken over all atom pairs, bonded ones
// included, so it can never exceed the shortest bond.
Shape Measure(kvMolecule& m) {
    Shape s;
    kvCTab* ctab = m.GetCTab(kvErr_Throw);
    for (int16_t b = 0; b < m.GetNB(); ++b) {
        const kvPoint2 d = m.AtomPos(ctab->BondAtom1(b)) - m.AtomPos(ctab->BondAtom2(b));
        const double len = std::sqrt(d.x * d.x + d.y * d.y);
        s.minBond = std::min(s.minBond, len);
        s.maxBond = std::max(s.maxBond, len);
    }
    // Starting c just above a visits each pair once. The cost grows with the square of the atom
    // count, which is fine for molecules of this size.
    for (int16_t a = 0; a < m.GetNA(); ++a)
        for (int16_t c = int16_t(a + 1); c < m.GetNA(); ++c) {
            const kvPoint2 d = m.AtomPos(a) - m.AtomPos(c);
            s.closest = std::min(s.closest, std::sqrt(d.x * d.x + d.y * d.y));
        }
    return s;
}

TEST(SDGRun, FreshLayoutsOfWholeMolecules) {
    struct Case {
        const char* name;
        const char* smiles;
    };
    const Case cases[] = {
        {"benzene", "c1ccccc1"},
        {"naphthalene", "c1ccc2ccccc2c1"},
        {"ibuprofen", "CC(C)Cc1ccc(cc1)C(C)C(=O)O"},
        {"spiro", "C1CCC2(CC1)CCCC2"},
        {"two fragments", "CCO.c1ccccc1"},
        {"decane", "CCCCCCCCCC"},
        {"branched", "CC(C)(C)C(C)(C)C"},
        {"biphenyl", "c1ccc(cc1)-c1ccccc1"},
        {"acetylene chain", "CC#CC"},
        {"salt", "[Na+].[Cl-]"},
        {"anthracene", "c1ccc2cc3ccccc3cc2c1"},
        {"pyrene", "c1cc2ccc3cccc4ccc(c1)c2c34"},
        {"cyclododecane", "C1CCCCCCCCCCC1"},
        {"twenty-ring", "C1CCCCCCCCCCCCCCCCCCC1"},
        {"dispiro", "C1CCC2(C1)CCC1(C2)CCCC1"},
        {"trityl", "c1ccc(cc1)C(c1ccccc1)(c1ccccc1)c1ccccc1"},
        {"sulfone", "CS(=O)(=O)c1ccccc1"},
        {"steroid-like", "C1CCC2C(C1)CCC1C2CCC2CCCCC12"},
        {"sugar chain", "OCC(O)C(O)C(O)C(O)CO"},
        {"amino acid", "CC(N)C(=O)O"},
        {"double bond", "CC=CCC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(c.smiles);
        // Each molecule gets its own timer, so a slow one cannot use up the time of those after
        // it.
        kvCallbackTimer timer(5000);
        sdgException error;
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_TRUE(SDG_Run(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, &timer, &error))
            << error.what();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // The clock runs around the whole call and a fifth is allowed on top of the timer's 5000,
        // so the limit checked is 6000 ms.
        EXPECT_LT(ms, 5000.0 * 1.2);
        const Shape s = Measure(*m);
        // The salt has two atoms and no bond. Its maxBond would pass on the starting value alone,
        // so bond lengths are checked only where there are bonds.
        if (m->GetNB() > 0) {
            EXPECT_GT(s.minBond, 0.9);
            EXPECT_LT(s.maxBond, 1.1);
        }
        // Catches atoms drawn on top of each other, including atoms of different fragments, which
        // the bond lengths would not show.
        EXPECT_GT(s.closest, 0.3);
    }
}

TEST(SDGOverlap, AFoldedChainIsOpenedByAMirrorMove) {
    // A chain of eight drawn round a hexagon so that atom 6 lands on atom 0.
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCCCCCC");
    std::vector<kvPoint2> points = sdgtest::Hexagon();
    points.push_back({1.25, -0.1});
    points.push_back({2.2, 0.2});
    sdgtest::SetPositions(*m, points);
    sdgtest::Layout layout(*m, kCleanup);
    // The fragment is prepared by hand here instead of through SDG_Run, so that the overlap repair
    // can be called alone and the potential read on both sides of it.
    layout->RecordWantedStereo();
    sdgtest::BeginFragment(*layout, 0);
    layout->m_bndLen_F = 1.0;
    const double before = layout->Potential(layout->m_asFrag_F, layout->m_asFrag_F, 3.0, nullptr);
    // The return value counts the attempts. It must lie between 1 and 6: the repair has to try
    // something, and it has to stop.
    const int attempts = layout->FixOverlap(-1, layout->m_asFrag_F, false);
    EXPECT_GE(attempts, 1);
    EXPECT_LE(attempts, 6);
    const double after = layout->Potential(layout->m_asFrag_F, layout->m_asFrag_F, 3.0, nullptr);
    // A repair that merely shuffles the clash elsewhere would leave the potential about the same,
    // so a drop of more than a tenth is asked for.
    EXPECT_LT(after, before * 0.9);
    const kvPoint2 d = m->AtomPos(6) - m->AtomPos(0);
    // Atoms 6 and 0 must end more than half a bond length apart; a lower potential alone does not
    // show that this pair was opened.
    EXPECT_GT(std::hypot(d.x, d.y), 0.5);
}

TEST(SDGRun, BridgedRingsAreLaidOutWithoutClashes) {
    // Bridges are drawn across their ring and may stretch bonds. In the propellane three rings
    // share one bond, so the last has no free side: it must not be drawn onto another ring. In
    // artemisinin and morphine an atom with four ring bonds lies in three rings, whose polygons
    // would put two of its neighbours on one spot.
    // In tricyclo[5.4.0.0^2,8]undecane, twistane and iceane a ring peeled first would find no
    // bridge meeting the drawn rings at two atoms: it must be left to later, not given up on.
    for (const char* smiles : {"C1CC2CCC1C2", "C1CC2CCC1CC2", "C1CC23CCCC2(C1)CCC3", "C1CC23CCC2(C1)CC3",
                               "C1CCC2C3CCCC2C3C1", "C1CC2CC3C1CC2C3", "C1C2CC3C4CC2C1C(C4)C3",
                               "CC1CCC2C(C)C(=O)OC3OC4(C)CCC1C32OO4", "CN1CCC23c4c5ccc(O)c4OC2C(O)C=CC3C1C5"}) {
        SCOPED_TRACE(smiles);
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(smiles);
        ASSERT_TRUE(SDG_Run(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr));
        const Shape s = Measure(*m);
        // The bounds are wider than for the plain molecules, 0.5 to 2.0 instead of 0.9 to 1.1,
        // while the closest distance allowed stays the same.
        EXPECT_GT(s.minBond, 0.5);
        EXPECT_LT(s.maxBond, 2.0);
        EXPECT_GT(s.closest, 0.3);
    }
}

// A layout reuses the per-atom arrays of the thread's layout before it: whatever came before
// (a larger molecule, a cage whose design gives up, a salt), every layout must give the
// coordinates a layout on a fresh thread gives.
TEST(SDGRun, ALayoutGivesTheSameCoordinatesWhateverCameBeforeOnItsThread) {
    // The order matters: entry 1 is the cage whose failure is checked by index further down, and
    // the molecules after it run on whatever it left behind.
    const char* const smiles[] = {"CC1CCC2C(C)C(=O)OC3OC4(C)CCC1C32OO4", sdgtest::kBailingCage,
                                  "c1ccc(cc1)C(c1ccccc1)(c1ccccc1)c1ccccc1", "[Na+].[Cl-]",
                                  "C1CC2CCC1C2", "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC", "OC(F)(Cl)Br"};
    using Coordinates = std::vector<kvPoint2>;
    // Lays out one molecule from its text and returns the coordinates even when the run fails, so
    // that a failed layout is compared as strictly as a successful one.
    auto layout = [](const char* text, bool& ok) {
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(text);
        sdgException error;
        ok = SDG_Run(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, &error);
        Coordinates at;
        for (int16_t a = 0; a < m->GetNA(); ++a) at.push_back(m->AtomPos(a));
        return at;
    };
    std::vector<Coordinates> fresh;
    std::vector<bool> freshOk;
    for (const char* text : smiles) {
        bool ok = false;
        // A new thread has no earlier layout to reuse. Joining it at once means the lambda's
        // writes to fresh and ok are complete before they are read, and that only one thread
        // touches them at a time.
        std::thread([&] { fresh.push_back(layout(text, ok)); }).join();
        freshOk.push_back(ok);
    }
    EXPECT_FALSE(freshOk[1]) << "the cage's design gives up";
    // Two rounds on this thread: in the second, the first molecule follows the last one, so each
    // entry is also laid out after the whole list has gone through.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(smiles); ++i) {
            SCOPED_TRACE(smiles[i]);
            bool ok = false;
            const Coordinates at = layout(smiles[i], ok);
            EXPECT_EQ(ok, freshOk[i]);
            ASSERT_EQ(at.size(), fresh[i].size());
            for (size_t a = 0; a < at.size(); ++a) {
                // The comparison is exact. A leftover value that shifted a coordinate only in its
                // last digits would slip through a tolerance.
                EXPECT_EQ(at[a].x, fresh[i][a].x) << a;
                EXPECT_EQ(at[a].y, fresh[i][a].y) << a;
            }
        }
}

TEST(SDGRun, CleanupOfChosenAtomsKeepsTheOthers) {
    // Toluene drawn with a regular ring and a misplaced methyl: placing only
    // the methyl's bond leaves the ring where it is and gives the methyl a bond of
    // the ring's length.
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("c1ccccc1C");
    // Six points for seven atoms: the hexagon covers the ring, and the methyl, atom 6, is placed
    // inside it by the next line.
    sdgtest::SetPositions(*m, sdgtest::Hexagon());
    m->SetAtomPos(6, {0.2, 0.3});
    kvSet methyl(m->GetNB());
    // The set holds bond numbers, not atoms, and is sized by the bond count. Its one member is the
    // bond from ring atom 5 to the methyl.
    methyl.Add(m->GetCTab(kvErr_Throw)->BondBetween(5, 6));
    for (uint32_t mode : {kCleanup, kTidy, kCleanup | kReposition, kCollapseToPoint | kDeNovo}) {
        SCOPED_TRACE(mode);
        // Each mode works on its own copy; otherwise the second mode would start from a methyl
        // that has already been put right.
        std::unique_ptr<kvMolecule> copy = m->Clone();
        // The bond length passed is 0.0, so the expected length of 1.0 has to come from the
        // drawing, whose ring bonds are that long.
        ASSERT_TRUE(SDG_Run(copy.get(), mode, nullptr, &methyl, 0.0, nullptr, nullptr, nullptr));
        const std::vector<kvPoint2> ring = sdgtest::Hexagon();
        // With kCollapseToPoint the ring is not expected to keep its place, and only the length of
        // the methyl's bond is checked.
        if (!(mode & kCollapseToPoint))
            for (int16_t a = 0; a < 6; ++a) {
                // Within the rounding of the library's angle arithmetic.
                EXPECT_NEAR(copy->AtomPos(a).x, ring[size_t(a)].x, 1e-5);
                EXPECT_NEAR(copy->AtomPos(a).y, ring[size_t(a)].y, 1e-5);
            }
        const kvPoint2 d = copy->AtomPos(6) - copy->AtomPos(5);
        EXPECT_NEAR(std::hypot(d.x, d.y), 1.0, 0.05);
    }
}

TEST(SDGRun, EntryFailures) {
    kvMolecule empty;
    // The error is filled beforehand so that a write to it would show. An empty molecule only
    // returns false: code and text stay as they were.
    sdgException error(sdgException::kTimeLimit, std::string("untouched"));
    EXPECT_FALSE(SDG_Run(&empty, kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, &error));
    EXPECT_EQ(error.Code(), sdgException::kTimeLimit);
    EXPECT_STREQ(error.what(), "Took too long: untouched");
    // A null molecule is refused in the same way, here with no error object to report to.
    EXPECT_FALSE(SDG_Run(nullptr, kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr));
}

TEST(SDGRun, FailuresComeBackAsLayoutErrorsWithTheStartingCoordinates) {
    // The ring design bails out at a peeled ring.
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(sdgtest::kBailingCage);
    // The atoms are strung along a line that no layout would produce, so finding them there
    // afterwards shows that the coordinates were put back. Whole and half numbers are held
    // exactly, which permits exact comparison.
    for (int16_t a = 0; a < m->GetNA(); ++a)
        m->SetAtomPos(a, {double(a), 0.5 * a});
    sdgException error;
    EXPECT_FALSE(SDG_Run(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, &error));
    EXPECT_EQ(error.Code(), sdgException::kBailout);
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix; the text behind it is left open.
    EXPECT_EQ(std::string(error.what()).rfind("Preemptive bailout to avoid memory corruption: ", 0), 0u)
        << error.what();
    for (int16_t a = 0; a < m->GetNA(); ++a) {
        EXPECT_EQ(m->AtomPos(a).x, double(a));
        EXPECT_EQ(m->AtomPos(a).y, 0.5 * a);
    }
    // Without an error out only false comes back.
    EXPECT_FALSE(SDG_Run(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr));
    // The run sequence hands the bailout to its out, or throws it when there is none.
    sdgException bailout;
    EXPECT_FALSE(SDG_Generate(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, &bailout));
    EXPECT_EQ(bailout.Code(), sdgException::kBailout);
    EXPECT_STREQ(bailout.what(), error.what());
    // This is where the two entry points differ: without an error object SDG_Run returns false,
    // while SDG_Generate lets the exception out. A caller of the latter must pass an object or be
    // ready to catch.
    EXPECT_THROW(SDG_Generate(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr), sdgException);

    // A bond to an atom that is not there: the core's check fails.
    std::unique_ptr<kvMolecule> broken = kvtest::FromSmiles("CC");
    // Ethane has atoms 0 and 1 only, so the end at atom 7 does not exist.
    broken->AddBond(kvBond_New(0, 7, 1));
    sdgException checkError;
    EXPECT_FALSE(SDG_Run(broken.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, &checkError));
    // A failure that did not begin as a layout error still comes back as one, with the code kOther
    // and a message that is not empty.
    EXPECT_EQ(checkError.Code(), sdgException::kOther);
    EXPECT_STRNE(checkError.what(), "");
}

// A caller's timer that is spent before a fragment's turn leaves that fragment unplaced: the run
// fails with the time-limit code and the coordinates are the starting ones, in a clean-up and in a
// fresh layout (which would otherwise leave every atom of a fragment on one point).
TEST(SDGRun, BudgetSpentBeforeAFragmentFailsAndKeepsTheCoordinates) {
    for (const uint32_t mode : {kCleanup, kDeNovo, kDeNovo | kCollapseToPoint}) {
        SCOPED_TRACE(SDG_ModeText(mode));
        // Two fragments of four and six atoms; with the budget gone before the first one, neither
        // may be placed.
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCC.c1ccccc1");
        std::vector<kvPoint2> start;
        for (int16_t a = 0; a < m->GetNA(); ++a)
            start.push_back({double(a % 4), double(a / 4)});
        sdgtest::SetPositions(*m, start);
        kvCallbackTimer spent(1);
        // Waits until the timer has really run out. Without the wait the run might still begin
        // within its limit, and the result would depend on the speed of the machine.
        while (!spent.IsExpired()) {
        }
        sdgException error;
        EXPECT_FALSE(SDG_Run(m.get(), mode, nullptr, nullptr, 1.0, nullptr, &spent, &error));
        EXPECT_EQ(error.Code(), sdgException::kTimeLimit);
        for (int16_t a = 0; a < m->GetNA(); ++a) {
            EXPECT_EQ(m->AtomPos(a).x, start[size_t(a)].x) << "atom " << a;
            EXPECT_EQ(m->AtomPos(a).y, start[size_t(a)].y) << "atom " << a;
        }
    }
}

TEST(SDGRun, TheFirstTraceLineNamesTheExactComposite) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCC");
    sdgtest::SetPositions(*m, sdgtest::ZigZag(3));
    std::ostringstream out;
    // The log is shared by the whole program, so its state is noted here and put back below.
    const bool wasEnabled = kvLog.IsEnabled();
    kvLog.Enable();
    {
        // The inner block ends the redirection before the text is read and before the stream it
        // writes to goes away.
        kvLogRedirect redirect(kvLog);
        redirect.Start(out.rdbuf());
        EXPECT_TRUE(
            SDG_Run(m.get(), kCleanup | kTraceDump, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr));
    }
    if (!wasEnabled) kvLog.Disable();
    EXPECT_TRUE(SDG_Tracing()) << "the switch keeps its value until the next run";
    // The tracing switch outlives the run, as the line above checks, so it is cleared by hand to
    // keep later tests from inheriting it.
    SDG_SetTracing(false);
    const std::string trace = out.str();
    // The text is matched to the letter, including the spaces that pad the bond length. Only
    // cleanup may show T, although other flags such as kTraceDump are set in the mode.
    EXPECT_NE(trace.find("deNovo=F; cleanup=T; tidy=F; redraw=F; autoTest=F; stdBndLen =   1.000\n"),
              std::string::npos)
        << trace.substr(0, 200);
    EXPECT_NE(trace.find("\nWorking on fragment #0\n"), std::string::npos);
}

TEST(SDGRun, OptionsRecord) {
    // The chain angle of the options, and both kekulisation requests.
    std::unique_ptr<kvMolecule> chain = kvtest::FromSmiles("CCCCC");
    LayoutOptions options;
    options.chainAngle = 150;
    // One entry for each bond, so the array is sized from the molecule at hand.
    options.bondSides.assign(size_t(chain->GetNB()), 2);
    ASSERT_TRUE(SDG_Run(chain.get(), kDeNovo, nullptr, nullptr, 1.0, &options, nullptr, nullptr));
    const kvPoint2 u = chain->AtomPos(1) - chain->AtomPos(2), v = chain->AtomPos(3) - chain->AtomPos(2);
    // The angle at the middle atom, from the dot product of the bonds to atoms 1 and 3 divided by
    // their lengths, so it does not depend on the bond length.
    const double angle = std::acos((u.x * v.x + u.y * v.y) / (std::hypot(u.x, u.y) * std::hypot(v.x, v.y)));
    EXPECT_NEAR(angle / kvDegToRad, 150.0, 3.5);
    // For both values of bondOrderStep only success is asked for; the bond orders themselves are
    // not looked at.
    for (int32_t step : {1, 2}) {
        std::unique_ptr<kvMolecule> ring = kvtest::FromSmiles("c1ccccc1C");
        LayoutOptions kek;
        kek.bondOrderStep = step;
        kek.bondSides.assign(size_t(ring->GetNB()), 2);
        EXPECT_TRUE(SDG_Run(ring.get(), kDeNovo, nullptr, nullptr, 1.0, &kek, nullptr, nullptr)) << step;
    }
}

TEST(SDGRun, CumulatedAtomsComeOutStraight) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CC=C=CC");
    ASSERT_TRUE(SDG_Run(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr));
    const kvPoint2 u = m->AtomPos(1) - m->AtomPos(2), v = m->AtomPos(3) - m->AtomPos(2);
    // A cross product of zero only says that the three atoms lie on one line. The negative dot
    // product below adds that the neighbours are on opposite sides, not folded onto each other.
    EXPECT_NEAR(u.x * v.y - u.y * v.x, 0.0, 1e-3);
    EXPECT_LT(u.x * v.x + u.y * v.y, 0.0);
}

TEST(SDGRun, CleanupThatChangesNothingStrengthensTheMode) {
    // A drawn chain that already is a perfect layout: the clean-up retries
    // with stronger modes (the trace names them) and ends with the layout.
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCC");
    sdgtest::SetPositions(*m, sdgtest::ZigZag(4));
    std::ostringstream out;
    const bool wasEnabled = kvLog.IsEnabled();
    kvLog.Enable();
    {
        kvLogRedirect redirect(kvLog);
        redirect.Start(out.rdbuf());
        // Running through the stronger modes without finding a better drawing still counts as
        // success.
        EXPECT_TRUE(
            SDG_Run(m.get(), kCleanup | kTraceDump, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr));
    }
    if (!wasEnabled) kvLog.Disable();
    SDG_SetTracing(false);
    // Since a perfect chain looks the same after the clean-up, the retries can be seen only in the
    // trace.
    EXPECT_NE(out.str().find("AugmentMode: New mode is"), std::string::npos);
    EXPECT_GT(Measure(*m).minBond, 0.9);
}

TEST(SDGRun, ThreeDimensionalFlagEndsWithFlatAtoms) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCO");
    // Both the flag and the heights are set, so the molecule really counts as three-dimensional
    // when the run begins.
    m->SetHasZCoords(true);
    for (int16_t a = 0; a < m->GetNA(); ++a)
        m->GetAtom(a)->SetZ(2.0);
    ASSERT_TRUE(SDG_Run(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr));
    // The heights of 2.0 must be gone: a finished layout is flat.
    for (int16_t a = 0; a < m->GetNA(); ++a)
        EXPECT_EQ(m->AtomPosition3D(a).z, 0.0);
}

TEST(SDGAssembly, FirstBondOfAFreshFragmentPointsAlongX) {
    for (const char* smiles : {"CCO", "CC(C)CC", "CC=CC"}) {
        SCOPED_TRACE(smiles);
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(smiles);
        sdgtest::Layout layout(*m, kDeNovo);
        // The steps of a whole run are called one by one up to the assembly. Later finishing steps
        // may turn the fragment, so the direction of the first bond has to be checked here.
        layout->RecordWantedStereo();
        sdgtest::BeginFragment(*layout, 0);
        layout->FindChains();
        layout->AssemblyPhase();
        ASSERT_GE(layout->m_placeCount, 2);
        // The queue holds the atoms in the order they were placed, so its first two entries are
        // the ends of the first bond.
        const kvPoint2 d = m->AtomPos(layout->m_placeQueue[1]) - m->AtomPos(layout->m_placeQueue[0]);
        EXPECT_NEAR(d.y, 0.0, 1e-9);
        // The sign matters as well: the second atom lies at +1 in x from the first, not at -1.
        EXPECT_NEAR(d.x, 1.0, 1e-9);
        // The assembly must leave no atom of the fragment unplaced.
        EXPECT_EQ(layout->m_asAlreadyPlaced_F.Count(), m->GetNA());
    }
}

TEST(SDGRun, NeighboursOfABranchSpreadEvenly) {
    // Neopentane: the centre's four neighbours 90 degrees apart.
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CC(C)(C)C");
    ASSERT_TRUE(SDG_Run(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr));
    const kvPoint2 c = m->AtomPos(1);
    for (int16_t a : {0, 2, 3, 4})
        for (int16_t b : {0, 2, 3, 4}) {
            // Keeps each pair once, which gives six pairs for the four neighbours.
            if (b <= a) continue;
            const kvPoint2 u = m->AtomPos(a) - c, v = m->AtomPos(b) - c;
            const double cosine = (u.x * v.x + u.y * v.y) /
                                  (std::sqrt(u.x * u.x + u.y * u.y) * std::sqrt(v.x * v.x + v.y * v.y));
            // Four evenly spread neighbours are either next to each other, with cosine 0, or
            // opposite, with cosine -1. Any other angle fails.
            EXPECT_TRUE(std::fabs(cosine) < 1e-6 || std::fabs(cosine + 1.0) < 1e-6) << a << " " << b;
        }
    // Isobutane: the centre's back bond and two new neighbours, 120 degrees apart.
    std::unique_ptr<kvMolecule> three = kvtest::FromSmiles("CC(C)C");
    ASSERT_TRUE(SDG_Run(three.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr));
    const kvPoint2 centre = three->AtomPos(1);
    for (int16_t a : {0, 2, 3})
        for (int16_t b : {0, 2, 3}) {
            if (b <= a) continue;
            const kvPoint2 u = three->AtomPos(a) - centre, v = three->AtomPos(b) - centre;
            const double cosine = (u.x * v.x + u.y * v.y) / (std::hypot(u.x, u.y) * std::hypot(v.x, v.y));
            // The cosine of 120 degrees is -0.5, expected of all three pairs.
            EXPECT_NEAR(cosine, -0.5, 1e-6) << a << " " << b;
        }
}

TEST(SDGRun, WithoutATimerTheLayoutTakesItsOwnBudget) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCO");
    // With a null timer the layout makes one of its own, with a limit of 5000.
    SDG own(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr);
    ASSERT_NE(own.m_timer, nullptr);
    EXPECT_EQ(own.m_timer->Limit(), 5000u);
    kvCallbackTimer given(750);
    SDG caller(m.get(), kDeNovo, nullptr, nullptr, 1.0, &given);
    // A caller's timer is used by its address and not copied, so time already spent on it counts,
    // and it must stay alive while the layout uses it.
    EXPECT_EQ(caller.m_timer, &given);
}

TEST(SDGRun, TranslateToOriginPutsEachFragmentAtTheCorner) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCO.CCCC");
    ASSERT_TRUE(
        SDG_Run(m.get(), kDeNovo | kTranslateToOrigin, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr));
    kvPerception* perc = m->PerceiveOrThrow();
    for (int f = 0; f < perc->NumFragments(); ++f) {
        // Starts afresh for each fragment, since the corner is checked per fragment. All fragments
        // share the origin as their corner, so with this flag they may lie over one another.
        double lx = 1e9, ly = 1e9;
        const kvSet& atoms = perc->Fragment(f);
        // Walks the members in order until a negative number marks the end of the set.
        for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a)) {
            lx = std::min(lx, m->AtomPos(a).x);
            ly = std::min(ly, m->AtomPos(a).y);
        }
        EXPECT_NEAR(lx, 0.0, 1e-9);
        EXPECT_NEAR(ly, 0.0, 1e-9);
    }
}

TEST(SDGRun, TwoFragmentsArePackedApart) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("c1ccccc1.c1ccccc1");
    ASSERT_TRUE(SDG_Run(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr));
    // Atoms within a ring are about 1 apart, so a closest distance above 0.9 can fail only if the
    // two rings come too near each other or a ring is squeezed.
    EXPECT_GT(Measure(*m).closest, 0.9);
}

// The core's clean-up of structure records runs the layout once it is installed.
TEST(SDGRun, StructureRecordsAreLaidOutThroughTheInstalledLayout) {
    // The table of elements is shared by the whole program and is filled only if no earlier test
    // has done so.
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    StructRecords records;
    for (int i = 0; i < 4; ++i)
        records.atoms.push_back(AtomRecord{"C", 6, 0.0, 0.0, {}, 0, 0, 0, 0});
    for (int16_t i = 0; i < 3; ++i) {
        records.bonds.push_back(BondRecord{i, int16_t(i + 1), 1, 1});
        // Each bond is entered with both of its atoms, so the records are linked in both
        // directions: atom 1 lists bonds 0 and 1, while atom 0 lists only bond 0.
        records.atoms[size_t(i)].bonds.push_back(i);
        records.atoms[size_t(i) + 1].bonds.push_back(i);
    }
    // Removing the installed function hands back the one that was there, which is kept so that it
    // can be put back at the end.
    const SDG_RunFunction previous = StructRecords_SetLayout(nullptr);
    // Without an installed layout the clean-up reports failure instead of calling a null function.
    EXPECT_FALSE(
        StructRecords_CleanUp(records, kDeNovo, nullptr, nullptr, 300, 120, nullptr, nullptr, nullptr));
    SDG_InstallForStructRecords();
    sdgException error;
    ASSERT_TRUE(StructRecords_CleanUp(records, kDeNovo, nullptr, nullptr, 300, 120, nullptr, nullptr, &error))
        << error.Message();
    for (size_t i = 0; i + 1 < records.atoms.size(); ++i) {
        const double d = std::hypot(records.atoms[i].x - records.atoms[i + 1].x,
                                    records.atoms[i].y - records.atoms[i + 1].y);
        // The records use their own scale: the 300 passed above comes out as the distance between
        // neighbours, within one per cent.
        EXPECT_NEAR(d, 300, 3) << i;
    }
    StructRecords_SetLayout(previous);
}

// A fragment that is not laid out keeps its place, and the packed ones keep clear of it.
TEST(SDGRun, RepositionedFragmentsKeepClearOfTheOthers) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("c1ccccc1.CCCCCC");
    const std::vector<kvPoint2> ring = sdgtest::Hexagon();
    // The ring gets its regular shape, while the chain is crammed onto a short line from (0.6,
    // 0.3) to (1.1, 0.55), where it has to be laid out anew.
    for (int16_t a = 0; a < m->GetNA(); ++a)
        m->SetAtomPos(a, a < 6 ? ring[size_t(a)] : kvPoint2{0.1 * a, 0.05 * a});
    // Only the chain's atoms are handed over, which is what makes the ring the fragment that is
    // not laid out.
    kvSet chain(m->GetNA());
    for (int16_t a = 6; a < 12; ++a)
        chain.Add(a);
    ASSERT_TRUE(SDG_Run(m.get(), kDeNovo | kReposition, &chain, nullptr, 1.0, nullptr, nullptr, nullptr));
    // Top is the smallest y and bottom the largest, so y is read as growing downwards. Each
    // extreme starts on the far side so that the first atom replaces it.
    double ringRight = -1e9, chainLeft = 1e9, ringTop = 1e9, ringBottom = -1e9, chainTop = 1e9,
           chainBottom = -1e9;
    for (int16_t a = 0; a < 6; ++a) {
        // The ring must not move at all, neither through the layout nor through the packing that
        // follows it.
        EXPECT_NEAR(m->AtomPos(a).x, ring[size_t(a)].x, 1e-9) << a;
        EXPECT_NEAR(m->AtomPos(a).y, ring[size_t(a)].y, 1e-9) << a;
        ringRight = std::max(ringRight, m->AtomPos(a).x);
        ringTop = std::min(ringTop, m->AtomPos(a).y);
        ringBottom = std::max(ringBottom, m->AtomPos(a).y);
    }
    for (int16_t a = 6; a < 12; ++a) {
        chainLeft = std::min(chainLeft, m->AtomPos(a).x);
        chainTop = std::min(chainTop, m->AtomPos(a).y);
        chainBottom = std::max(chainBottom, m->AtomPos(a).y);
    }
    const bool apartInX = chainLeft > ringRight;
    // The boxes may overlap along one axis as long as the other separates them. The chain can thus
    // lie to the right of the ring, above it or below it.
    const bool apartInY = chainTop > ringBottom || chainBottom < ringTop;
    EXPECT_TRUE(apartInX || apartInY) << "chain from x " << chainLeft << ", ring to x " << ringRight;
}

TEST(SDGRun, CleanupOfADrawnZigZagKeepsItsSense) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCCC");
    // The factor -1 mirrors the zigzag, so the odd atoms lie below the even ones. A layout that
    // started from its own default could turn this round.
    sdgtest::SetPositions(*m, sdgtest::ZigZag(5, -1.0));
    ASSERT_TRUE(SDG_Run(m.get(), kTidy, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr));
    EXPECT_LT(m->AtomPos(1).y, m->AtomPos(0).y);
    EXPECT_LT(m->AtomPos(3).y, m->AtomPos(2).y);
}

TEST(SDGAssembly, AngleSnapping) {
    struct Case {
        double degrees;
        int tol;
        bool changed;
        double result;
    };
    // With tolerance 10 the angle 52 goes to 60 although 45 is nearer, so 45 is a target only for
    // the fine tolerance, as the 47 row shows. 358 snaps across the full turn and comes out as 0,
    // not 360.
    const Case cases[] = {
        // 27 is three degrees off 30 and snaps; 26 is four off and stays.
        {31.5, 3, true, 30.0}, {27.0, 3, true, 30.0},  {26.0, 3, false, 26.0},  {47.0, 3, true, 45.0},
        {358.0, 3, true, 0.0}, {52.0, 10, true, 60.0}, {15.0, 10, false, 15.0},
    };
    for (const Case& c : cases) {
        double out = 0.0;
        EXPECT_EQ(SnapAngle(c.degrees * kvDegToRad, c.tol, out), c.changed) << c.degrees;
        // The result is written even when nothing changed: 26 returns false and still hands back
        // 26, so a caller may use it without looking at the return value.
        EXPECT_NEAR(out / kvDegToRad, c.result, 1e-6) << c.degrees;
    }
}

TEST(SDGOverlap, CentreOutOrder) {
    // The order starts in the middle and works outwards, trying the lower neighbour first for an
    // odd count. An even count has no single middle: it starts at the lower of the two and goes to
    // the upper one first.
    EXPECT_EQ(SDG_CentreOutOrder(5), (std::vector<int>{2, 1, 3, 0, 4}));
    EXPECT_EQ(SDG_CentreOutOrder(4), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(SDG_CentreOutOrder(1), (std::vector<int>{0}));
    EXPECT_TRUE(SDG_CentreOutOrder(0).empty());
}

// A stretch stays only when it lowers the potential by more than a tenth and by at least 7.
TEST(SDGOverlap, StretchesThatGainTooLittleAreRefused) {
    struct Case {
        double before, after;
        bool kept;
    } cases[] = {
        {100.0, 89.0, true},  // 11 %, 11
        {50.0, 44.0, false},  // 12 %, but only 6
        {100.0, 91.0, false}, // 9, but under a tenth
        {8.0, 0.5, true},     // 94 %, 7.5
        {7.0, 0.0, true},     // exactly 7
        {6.9, 0.0, false},
    };
    // The share is measured against the value before. Going from 6.9 to 0 gains all there is and
    // is still refused, because the gain must reach 7 as well.
    for (const Case& c : cases)
        EXPECT_EQ(SDG_KeepsStretch(c.before, c.after), c.kept) << c.before << " -> " << c.after;
}

TEST(SDGOverlap, NothingMovesOnceTheBudgetIsSpent) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCCCC");
    std::vector<kvPoint2> points = sdgtest::ZigZag(6);
    // Atom 5 is put exactly onto atom 0, so there is a clash to repair and an answer of zero
    // attempts can come only from the spent timer.
    points[5] = points[0];
    sdgtest::SetPositions(*m, points);
    kvCallbackTimer spent(1);
    while (!spent.IsExpired()) {
    }
    // The layout is built directly here so that it takes the spent timer.
    SDG s(m.get(), kCleanup, nullptr, nullptr, 1.0, &spent);
    sdgtest::BeginFragment(s, 0);
    EXPECT_EQ(s.FixOverlap(-1, s.m_asFrag_F, false), 0);
    EXPECT_EQ(m->AtomPos(5).x, points[0].x);
    // The same clash with a fresh budget. The number of attempts stays bounded at six even when
    // time is not the limit.
    sdgtest::Layout fresh(*m, kCleanup);
    sdgtest::BeginFragment(*fresh, 0);
    EXPECT_LE(fresh->FixOverlap(-1, fresh->m_asFrag_F, false), 6);
}

TEST(SDGFragment, CleanupRetriesFollowTheTable) {
    // Rows in turn for a clean-up mode whose layout never changes anything.
    uint32_t mode = kCleanup;
    std::vector<int> rows;
    // The count only guards the test against looping for ever if the table never reached row 0;
    // the expected sequence has ten rows.
    for (int guard = 0; guard < 20; ++guard) {
        const int row = SDG_AugmentRow(mode);
        if (row == 0) break;
        rows.push_back(row);
        // What each row adds to the mode and, below, what it removes, indexed by the row number
        // less one.
        const uint32_t adds[] = {kVertCarbonyl,
                                 kRing_Dynamic | kRing_KeepStyles,
                                 0,
                                 kSimpleRings | kRing_KeepStyles,
                                 kComplexRings | kRing_KeepStyles,
                                 kBigRotationsOK,
                                 0,
                                 kIgnoreCoordinates};
        const uint32_t removes[] = {0, 0, kRing_KeepStyles, 0, 0, 0, kPreserveZigZags | kPreserveChainStyle,
                                    0};
        // The bits are removed before the new ones are added, and the result decides the next row.
        mode = (mode & ~removes[row - 1]) | adds[row - 1];
    }
    // Row 3 comes up three times because rows 2, 4 and 5 each set kRing_KeepStyles and row 3 is
    // the one that takes it away again.
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4, 3, 5, 3, 6, 7, 8}));
}

TEST(SDGFragment, IsUnchangedWithAndWithoutAnchor) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCC");
    sdgtest::SetPositions(*m, sdgtest::ZigZag(3));
    sdgtest::Layout layout(*m, kCleanup);
    kvSet all(3);
    all.Fill(3);
    const std::vector<kvPoint2> saved = layout->SavePositions(all);
    // The whole molecule is shifted by half a bond length without changing its shape. With the
    // anchor the common shift is discounted and the shape counts as unchanged; without it each
    // atom is 0.5 off, far over the tolerance of 0.03.
    m->TranslateAtoms(0.5, 0.0, 0.0, nullptr);
    EXPECT_TRUE(layout->IsUnchanged(all, saved, 0.03, true));
    EXPECT_FALSE(layout->IsUnchanged(all, saved, 0.03, false));
}

} // namespace

// Two methyls of a cyclopropane bent towards each other: the ring bond between them cannot be
// mirrored and their frozen bonds cannot be stretched, so a bend at the ring atom C1 opens them.
// C1's other methyl turns half as far as the bent one, so it stays between the branches.
TEST(SDGOverlap, ABendTakesTheOtherSubstituentHalfWay) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CC1(C)CC1C");
    // The point at distance 1 from a given atom in a given direction, so each methyl bond starts
    // with the standard length.
    const auto at = [](double degrees, kvPoint2 from) {
        return kvPoint2{from.x + std::cos(degrees * kvDegToRad), from.y + std::sin(degrees * kvDegToRad)};
    };
    // Atom 0 leaves C1 at 62 degrees and atom 5 leaves C4 at 118, so they lean together: their x
    // values are 0.469 and 0.531 at equal height, a gap of about 0.06.
    sdgtest::SetPositions(*m, {at(62, {0, 0}), {0, 0}, at(180, {0, 0}), {0.5, -0.866}, {1, 0}, at(118, {1, 0})});
    SDG s(m.get(), kCleanup, nullptr, nullptr, 1.0, nullptr);
    sdgtest::BeginFragment(s, 0);
    kvCTab* ctab = m->GetCTab(kvErr_Throw);
    s.m_bsFrozen_F.Add(ctab->BondBetween(0, 1));
    s.m_bsFrozen_F.Add(ctab->BondBetween(4, 5));
    EXPECT_GT(s.FixOverlap(-1, s.m_asFrag_F, false), 0);
    // Angles below -90 are lifted by a full turn, giving a range from -90 to 270. Atom 2 starts at
    // 180, where atan2 jumps from 180 to -180, so a turn to 185 would otherwise read as -175.
    const auto deg = [&](int16_t a, int16_t centre) {
        const kvPoint2 d = m->AtomPos(a) - m->AtomPos(centre);
        const double angle = std::atan2(d.y, d.x) / kvDegToRad;
        return angle < -90.0 ? angle + 360.0 : angle;
    };
    const double bent = deg(0, 1) - 62.0;
    // The sense of the bend is left open and only its size is fixed. If atom 0 goes from 62 to 72
    // degrees, atom 2 must go from 180 to 185.
    EXPECT_NEAR(std::fabs(bent), 10.0, 1e-4);
    EXPECT_NEAR(deg(2, 1) - 180.0, bent / 2.0, 1e-4);
    // The methyls started about 0.06 apart, so the bend must have widened the gap.
    EXPECT_GT(std::hypot(m->AtomPos(0).x - m->AtomPos(5).x, m->AtomPos(0).y - m->AtomPos(5).y), 0.1);
}
