// Ring walks: the member layout in each direction and mode, the cursor, the
// reversal and restart of a walk with its step vectors, and the dumps.
#include "perception/kvRingWalk.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvAngle.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/tests/kvTestSmiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Pos {
    double x, y;
};

// Atoms and bonds are named in the tests by their place in these lists. Every atom is a carbon and
// each bond a single one, so layouts depend on coordinates and numbering alone.
std::unique_ptr<kvMolecule> Build(const std::vector<Pos>& atoms, const std::vector<std::pair<int, int>>& bonds) {
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    auto mol = std::make_unique<kvMolecule>();
    for (const Pos& p : atoms) mol->AddAtom(kvAtom::Create(6, p.x, p.y));
    for (const auto& b : bonds)
        mol->AddBond(kvBond_New(static_cast<int16_t>(b.first), static_cast<int16_t>(b.second), 1));
    return mol;
}

// Angles run counter-clockwise from the positive x axis: 90 gives the top (0, 1), -90 the bottom
// (0, -1).
Pos OnCircle(double degrees) {
    return {std::cos(kvDegreesToRadians(degrees)), std::sin(kvDegreesToRadians(degrees))};
}

// A regular hexagon with a vertex at the bottom. Clockwise from the bottom the
// vertices are atoms 4, 1, 5, 0, 3, 2; atom 6 hangs off atom 0 outside the ring.
// Bonds 0..5 run 4-1, 1-5, 5-0, 0-3, 3-2, 2-4; bond 6 is 0-6.
std::unique_ptr<kvMolecule> Hexagon() {
    return Build({OnCircle(90), OnCircle(210), OnCircle(-30), OnCircle(30), OnCircle(-90), OnCircle(150), {0, 2}},
                 {{4, 1}, {1, 5}, {5, 0}, {0, 3}, {3, 2}, {2, 4}, {0, 6}});
}

// A square with a flat bottom (atoms 1 and 2 tie for the lowest y):
// 3 (0,1) top-left, 0 (1,1) top-right, 1 (0,0) bottom-left, 2 (1,0) bottom-right.
std::unique_ptr<kvMolecule> Square() {
    return Build({{1, 1}, {0, 0}, {1, 0}, {0, 1}}, {{0, 2}, {2, 1}, {1, 3}, {3, 0}});
}

// Each step vector, bond and angle agrees with the members it joins.
void ExpectStepsMatchMembers(const kvRingTransit_WithAngles& walk, const char* label) {
    // Expected values are worked out afresh from the atom coordinates and the connection table, so
    // the same check serves a walk in either direction and from any start.
    kvMolecule& mol = *walk.Molecule();
    const std::vector<int16_t>& m = walk.Members();
    for (int32_t i = 0; i < walk.Size(); ++i) {
        const int16_t from = m[i];
        const int16_t to = m[(i + 1) % walk.Size()];
        const kvPoint3 expected = kvPoint3::Between(*mol.GetAtom(from), *mol.GetAtom(to));
        EXPECT_NEAR(walk.StepVectors()[i].x, expected.x, 1e-9) << label << " step " << i;
        EXPECT_NEAR(walk.StepVectors()[i].y, expected.y, 1e-9) << label << " step " << i;
        EXPECT_EQ(walk.StepBonds()[i], mol.GetCTab()->BondBetween(from, to)) << label << " step " << i;
        // atan2 gives -180 to 180 degrees, while walk angles are read elsewhere as values such as
        // 330, so the comparison goes through kvAngle.
        EXPECT_TRUE(kvAngle::NearlyEqual(walk.StepAngles()[i], kvAngle(std::atan2(expected.y, expected.x))))
            << label << " step " << i;
    }
}

template <class Walk> std::string DumpOf(Walk& walk) {
    std::stringbuf buffer;
    {
        // The inner block destroys the redirect before the text is read, and buffer is declared
        // outside so that it outlives the redirect.
        kvLogRedirect redirect;
        redirect.Start(&buffer);
        walk.Dump();
    }
    return buffer.str();
}

} // namespace

// Mode 0 lists the ring's atoms and mode 1 its bonds; direction 0 orders by index, 1 goes
// clockwise and 2 counter-clockwise. The bond row follows from the counter-clockwise atom row: 4,
// 2, 3, 0, 5, 1 crosses 2-4, 3-2, 0-3, 5-0, 1-5 and 4-1, which are bonds 5, 4, 3, 2, 1, 0.
TEST(kvRingWalk, LayoutByDirectionAndMode) {
    struct Case {
        const char* name;
        bool square;
        int32_t mode;
        int32_t direction;
        std::vector<int16_t> members;
    };
    const Case cases[] = {
        {"hexagon, by index: lowest atom, then its lower neighbour", false, 0, 0, {0, 3, 2, 4, 1, 5}},
        {"hexagon, clockwise: bottom atom, then upper-left", false, 0, 1, {4, 1, 5, 0, 3, 2}},
        {"hexagon, counter-clockwise: bottom atom, then upper-right", false, 0, 2, {4, 2, 3, 0, 5, 1}},
        {"hexagon, bonds counter-clockwise", false, 1, 2, {5, 4, 3, 2, 1, 0}},
        {"square, clockwise: lowest index of the two bottom atoms", true, 0, 1, {1, 3, 0, 2}},
        {"square, counter-clockwise", true, 0, 2, {1, 2, 0, 3}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<kvMolecule> mol = c.square ? Square() : Hexagon();
        std::vector<int16_t> out;
        kvRingOrder(*mol, 0, out, c.mode, c.direction);
        EXPECT_EQ(out, c.members) << c.name;
    }
}

TEST(kvRingWalk, EveryRingOfFusedAndBridgedSystemsIsOneCycle) {
    // These are two fused six-rings, a bicycle with three two-atom bridges, a cube, a spiro pair
    // sharing one atom, and a four-ring fused to a three-ring. Some atoms have three or four ring
    // neighbours, so a walk has to pick those inside its own ring.
    const char* const cases[] = {"C1=CC=C2C=CC=CC2=C1", "C1CC2CCC1CC2", "C12C3C4C1C5C2C3C45", "C1CC11CCC1",
                                 "C1CC2C1C2"};
    for (const char* smiles : cases) {
        std::unique_ptr<kvMolecule> mol = kvtest::FromSmiles(smiles);
        const kvRingInfo& rings = mol->PerceiveOrThrow()->GetRingInfo();
        for (int r = 0; r < rings.NumRings(); ++r) {
            kvRingTransit walk(mol.get(), r, 0, 0);
            kvSet seen;
            for (int i = 0; i < walk.Size(); ++i) {
                // An index of 0 or more means the two atoms are bonded. NextAtom wraps, so the
                // last pass checks the bond that closes the cycle.
                EXPECT_GE(mol->GetCTab()->BondBetween(walk.CurAtom(), walk.NextAtom()), 0)
                    << smiles << " ring " << r << " step " << i;
                seen.Add(walk.CurAtom());
                walk.Advance();
            }
            EXPECT_TRUE(seen == rings.RingAtomsOf(r)) << smiles << " ring " << r;
        }
    }
}

TEST(kvRingWalk, ThreeRingIsLaidOutFromItsEnds) {
    std::unique_ptr<kvMolecule> mol = Build({{0, 1}, {1, 0}, {-1, 0}}, {{0, 1}, {1, 2}, {2, 0}});
    // The tie goes to the lower index, not to the left side: atom 1 is the right-hand corner here
    // but the left-hand one in Square. Going right to left along the bottom and back over the top
    // is clockwise.
    kvRingTransit walk(mol.get(), 0, 0, 1);
    // Atoms 1 and 2 tie at the bottom; from 1, atom 0 lies upper-left, atom 2 to the left.
    EXPECT_EQ(walk.Members(), (std::vector<int16_t>{1, 2, 0}));
}

TEST(kvRingWalk, CursorMovesCyclically) {
    std::unique_ptr<kvMolecule> mol = Hexagon();
    kvRingTransit walk(mol.get(), 0, 0, 1); // 4, 1, 5, 0, 3, 2
    EXPECT_EQ(walk.Size(), 6);
    EXPECT_EQ(walk.PrevAtom(), 2);
    EXPECT_EQ(walk.CurAtom(), 4);
    EXPECT_EQ(walk.NextAtom(), 1);

    walk.Retreat();
    EXPECT_EQ(walk.Position(), 5);
    EXPECT_EQ(walk.PrevAtom(), 3);
    EXPECT_EQ(walk.CurAtom(), 2);
    EXPECT_EQ(walk.NextAtom(), 4);
    walk.Advance();
    walk.Advance();
    EXPECT_EQ(walk.Position(), 1);
    EXPECT_EQ(walk.PrevAtom(), 4);
    EXPECT_EQ(walk.CurAtom(), 1);
    EXPECT_EQ(walk.NextAtom(), 5);

    // MoveTo takes an atom number, not a position: atom 0 is the fourth member, at position 3.
    walk.MoveTo(0);
    EXPECT_EQ(walk.Position(), 3);
    EXPECT_EQ(walk.PrevAtom(), 5);
    EXPECT_EQ(walk.NextAtom(), 3);

    EXPECT_EQ(walk.PositionOf(0), 3) << "the current atom";
    EXPECT_EQ(walk.PositionOf(2), 5);
    // A non-member gets the same answer as member 0 (atom 4), so the return value alone cannot
    // show whether an atom is in the ring.
    EXPECT_EQ(walk.PositionOf(6), 0) << "outside the ring";
    // The arguments are atoms, and steps are counted forwards. Atom 3 stands at position 4 and
    // atom 1 at position 1, so the way is 4, 5, 0, 1: three steps.
    EXPECT_EQ(walk.StepsBetween(3, 1), 3) << "wraps past member 0";
    EXPECT_EQ(walk.StepsBetween(1, 3), 3);
    EXPECT_EQ(walk.StepsBetween(5, 5), 0);
}

TEST(kvRingWalk, BadAtomOrRingThrows) {
    std::unique_ptr<kvMolecule> mol = Hexagon();
    kvRingTransit walk(mol.get(), 0, 0, 1);
    walk.MoveTo(5);
    try {
        walk.MoveTo(6);
        FAIL() << "no error for a non-member";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "kvRT/MT/Bad ring");
    }
    EXPECT_EQ(walk.CurAtom(), 5) << "the cursor stays";
    EXPECT_THROW(walk.StartAt(6), std::runtime_error);
    EXPECT_THROW(kvRingTransit(mol.get(), 1, 0, 1), std::runtime_error) << "ring index out of range";
    EXPECT_THROW(kvRingTransit(mol.get(), -1, 0, 1), std::runtime_error) << "negative ring index";
}

TEST(kvRingWalk, ReverseAndStartAt) {
    std::unique_ptr<kvMolecule> mol = Hexagon();
    kvRingTransit walk(mol.get(), 0, 0, 1); // 4, 1, 5, 0, 3, 2
    walk.MoveTo(5);
    // Reversal keeps the current atom and moves its position from p to n - 1 - p: atom 5 goes from
    // 2 to 6 - 1 - 2 = 3. Its neighbours trade places, so the former next atom 0 becomes the
    // previous one.
    walk.Reverse();
    EXPECT_EQ(walk.Members(), (std::vector<int16_t>{2, 3, 0, 5, 1, 4}));
    EXPECT_EQ(walk.Direction(), 2);
    EXPECT_EQ(walk.Position(), 3);
    EXPECT_EQ(walk.PrevAtom(), 0);
    EXPECT_EQ(walk.CurAtom(), 5);
    EXPECT_EQ(walk.NextAtom(), 1);
    walk.Reverse();
    EXPECT_EQ(walk.Direction(), 1);

    kvRingTransit byIndex(mol.get(), 0, 0, 0);
    byIndex.Reverse();
    EXPECT_EQ(byIndex.Direction(), 0) << "direction 0 has no sense to flip";

    // StartAt rotates the list without changing its sense and puts the cursor on the new member 0.
    // Atom 0 was at position 3.
    walk.StartAt(0);
    EXPECT_EQ(walk.Members(), (std::vector<int16_t>{0, 3, 2, 4, 1, 5}));
    EXPECT_EQ(walk.Position(), 0);
    EXPECT_EQ(walk.PrevAtom(), 5);
    EXPECT_EQ(walk.CurAtom(), 0);
    EXPECT_EQ(walk.NextAtom(), 3);
}

TEST(kvRingWalk, AnglesFollowTheCursor) {
    std::unique_ptr<kvMolecule> mol = Hexagon();
    kvRingTransit_WithAngles walk(mol.get(), 0, 1); // 4, 1, 5, 0, 3, 2
    EXPECT_EQ(walk.Mode(), 0);
    ExpectStepsMatchMembers(walk, "set up");
    EXPECT_EQ(walk.NextBond(), 0) << "4-1";
    EXPECT_EQ(walk.PrevBond(), 5) << "2-4";
    // Both angles point outward from the current atom, so PrevAngle is the incoming step turned by
    // 180 degrees. After the advance, the step of 150 from atom 4 to atom 1 reads 330 looking
    // back.
    EXPECT_EQ(kvRadToDegRounded(walk.NextAngle().Value()), 150) << "bottom to upper-left";
    EXPECT_EQ(kvRadToDegRounded(walk.PrevAngle().Value()), 30) << "bottom back to upper-right";
    walk.Advance();
    EXPECT_EQ(walk.NextBond(), 1);
    EXPECT_EQ(kvRadToDegRounded(walk.NextAngle().Value()), 90);
    EXPECT_EQ(kvRadToDegRounded(walk.PrevAngle().Value()), 330);
}

TEST(kvRingWalk, AnglesSurviveReverseAndStartAt) {
    std::unique_ptr<kvMolecule> mol = Hexagon();
    kvRingTransit_WithAngles walk(mol.get(), 0, 1);
    const kvRingTransit_WithAngles original = walk;

    walk.StartAt(4);
    EXPECT_EQ(walk.StepBonds(), original.StepBonds()) << "member 0 changes nothing";

    walk.StartAt(walk.Members()[3]);
    EXPECT_EQ(walk.CurAtom(), 0);
    EXPECT_EQ(walk.Members(), (std::vector<int16_t>{0, 3, 2, 4, 1, 5}));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(walk.StepBonds()[i], original.StepBonds()[(i + 3) % 6]) << "bond " << i;
        EXPECT_EQ(walk.StepVectors()[i], original.StepVectors()[(i + 3) % 6]) << "vector " << i;
    }
    ExpectStepsMatchMembers(walk, "started at member 3");

    walk.MoveTo(2);
    // The members 0, 3, 2, 4, 1, 5 become 5, 1, 4, 2, 3, 0, so the bonds 3, 4, 5, 0, 1, 2 must
    // become 1, 0, 5, 4, 3, 2. The closing bond stays last and only the others swap ends;
    // reversing the whole bond list would leave it one place off. Each vector also has to change
    // sign.
    walk.Reverse();
    EXPECT_EQ(walk.Direction(), 2);
    EXPECT_EQ(walk.CurAtom(), 2);
    ExpectStepsMatchMembers(walk, "reversed");
    EXPECT_EQ(walk.NextBond(), mol->GetCTab()->BondBetween(2, 3));
    EXPECT_EQ(walk.PrevBond(), mol->GetCTab()->BondBetween(2, 4));

    kvRingTransit_WithAngles counter(mol.get(), 0, 2);
    counter.Reverse();
    ExpectStepsMatchMembers(counter, "reversed counter-clockwise");
    counter.StartAt(4);
    EXPECT_EQ(counter.Members(), original.Members()) << "reversed counter-clockwise walk is the clockwise one";
    EXPECT_EQ(counter.StepBonds(), original.StepBonds());
}

TEST(kvRingWalk, ReverseOfAnOddRing) {
    std::unique_ptr<kvMolecule> mol =
        Build({OnCircle(90), OnCircle(162), OnCircle(234), OnCircle(306), OnCircle(18)},
              {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}});
    // With five members the middle member keeps its place on reversal and the four steps before
    // the closing one swap in pairs. With six, it is a middle step that stays, so both cases are
    // tried.
    kvRingTransit_WithAngles walk(mol.get(), 0, 1);
    walk.Advance();
    walk.Reverse();
    ExpectStepsMatchMembers(walk, "five-ring reversed");
    walk.StartAt(walk.Members()[2]);
    ExpectStepsMatchMembers(walk, "five-ring restarted");
}

TEST(kvRingWalk, DumpsListEveryStepAndKeepTheCursor) {
    std::unique_ptr<kvMolecule> mol = Square();
    kvRingTransit walk(mol.get(), 0, 0, 1); // 1, 3, 0, 2
    // With the cursor on position 2, the rows below show that a dump starts at member 0 and not at
    // the cursor, and the check after them that the cursor is restored.
    walk.MoveTo(0);
    EXPECT_EQ(DumpOf(walk), "Index   Prev  Cur  Next\n"
                            "   0      2     1    3\n"
                            "   1      1     3    0\n"
                            "   2      3     0    2\n"
                            "   3      0     2    1\n");
    EXPECT_EQ(walk.CurAtom(), 0);

    kvRingTransit_WithAngles angles(mol.get(), 0, 1);
    angles.MoveTo(2);
    const std::string dump = DumpOf(angles);
    std::istringstream lines(dump);
    std::string header, first, second;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(header, "Index    PrevAt  CurAt  NextAt   PrevBd  NextBd    PrevAng  NextAng");
    // At atom 1 the walk leaves for 3 (bond 2, 90 degrees); at atom 3 it looks
    // back down to 1 (bond 2, 270) and leaves for 0 (bond 3, 0).
    EXPECT_EQ(first.substr(0, 4), "   0");
    // The last eight characters hold the NextAng value. On a shorter line the subtraction would
    // wrap and substr would throw.
    EXPECT_EQ(first.substr(first.size() - 8), "      90");
    EXPECT_EQ(second, "   1        1       3      0       2        3        270        0");
    EXPECT_EQ(angles.CurAtom(), 2);
}
