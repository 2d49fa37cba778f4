/*
 * Checks ring perception on named sample molecules, hand-written molfiles and generated ladders of
 * squares. A test fills a CDrawAction either with LoadPerceived or with ReadOne followed by
 * Perceive, then reads ring counts, sizes, systems, marks and aromatic atoms from that object.
 * Atoms and rings are numbered from 1, so entry 0 of the ring arrays is skipped. The overflow
 * tests also read the global LastErrorCode and clear it before the run, so that an earlier error
 * cannot satisfy them.
 */
#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"
#include "propengine/tests/MolfileText.h"
#include "propengine/tests/PerceptionFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

using namespace propengine;
using namespace propengine_test;

namespace {

// Sorting makes the comparison independent of the order in which rings were found. ParseList does
// not sort, so the sizes in the answer file must already be ascending.
std::vector<int> RingSizeList(const CDrawAction& m)
{
    std::vector<int> sizes;
    for (int r = 1; r <= m.RingCount; ++r) sizes.push_back(m.RingSizes[r]);
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// A lone "-" stands for an empty list, because the rows are split at blanks and an empty column
// would shift the ones after it. "5,6" gives {5, 6}; an item that does not start with a number
// makes stoi throw.
std::vector<int> ParseList(const std::string& text)
{
    std::vector<int> numbers;
    if (text == "-") return numbers;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) numbers.push_back(std::stoi(item));
    return numbers;
}

// A ladder of n four-membered rings: 2 (n + 1) carbons.
std::string Ladder(int n)
{
    std::vector<AtomLine> atoms;
    std::vector<BondLine> bonds;
    // Rung i joins atoms 2i + 1 and 2i + 2, and from i = 1 on two rails tie it to the rung before.
    // For i = 1 the rung is 3-4 and the rails are 1-3 and 2-4, which closes the first square.
    for (int i = 0; i <= n; ++i) {
        atoms.push_back({"C"});
        atoms.push_back({"C"});
        const int top = 2 * i + 1;
        bonds.push_back({top, top + 1, 1});
        if (i > 0) {
            bonds.push_back({top - 2, top, 1});
            bonds.push_back({top - 1, top + 1, 1});
        }
    }
    return MolfileText(atoms, bonds);
}

} // namespace

TEST(RingPerceptionReference, AgreesWithRDKit)
{
    std::ifstream answers(std::string(SKELVANE_PROPENGINE_TEST_DATA) + "/perception_rdkit.txt");
    ASSERT_TRUE(answers);
    std::string line;
    int compared = 0;
    CDrawAction m;
    // The same molecule object takes every row, so results left over from the previous molecule
    // would show up as a mismatch.
    while (std::getline(answers, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string name, sizes, aromatic;
        int count = 0;
        double chi1 = 0;
        row >> name >> count >> sizes >> aromatic >> chi1;
        ASSERT_TRUE(LoadPerceived(m, name)) << name;
        EXPECT_EQ(m.RingCount, count) << name;
        EXPECT_EQ(RingSizeList(m), ParseList(sizes)) << name;
        std::vector<int> aromaticAtoms;
        // Hydrogens are left out, and atoms are collected in ascending number, the order the
        // answer file has to use.
        for (int a = 1; a <= m.AllocatedAtoms; ++a)
            if (m.Atom(a).AtomicNumber != 1 && m.Atom_is_aromatic(a)) aromaticAtoms.push_back(a);
        EXPECT_EQ(aromaticAtoms, ParseList(aromatic)) << name;
        EXPECT_NEAR(static_cast<double>(m.FIRST_ORDER_CONNECTIVITY_TERM(1).Value()), chi1, 1e-9) << name;
        ++compared;
    }
    // Without this floor an answer file holding only comments would pass with nothing compared.
    EXPECT_GE(compared, 30);
}

TEST(RingPerception, AcyclicMoleculeHasNoRings)
{
    CDrawAction m;
    ASSERT_TRUE(LoadPerceived(m, "ethyl_acetate"));
    EXPECT_EQ(m.RingCount, 0);
    EXPECT_EQ(m.RingSystemCount, 0);
    for (int a = 1; a <= m.AllocatedAtoms; ++a) EXPECT_FALSE(m.Atom_is_aromatic(a)) << a;
}

TEST(RingPerception, MethaneKeepsItsCarbonUnmarked)
{
    CDrawAction m;
    ASSERT_TRUE(ReadOne(m, MolfileText(Atoms({"C", "H", "H", "H", "H"}), {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}})));
    EXPECT_EQ(Perceive(m), 0);
    EXPECT_EQ(m.Atom(1).Mark, 0);
    for (int a = 2; a <= 5; ++a) EXPECT_EQ(m.Atom(a).Mark, 1) << a;
    // RingAtoms keeps the carbon although there is no ring, so membership in that set does not
    // prove that an atom lies in a ring.
    EXPECT_TRUE(m.RingAtoms.Contains(1));
    EXPECT_TRUE(m.RingBonds.Empty());
    EXPECT_EQ(m.RingCount, 0);
}

TEST(RingPerception, RingSystems)
{
    // The ring count is the number of independent cycles, bonds - atoms + 1 for a connected
    // skeleton. Cubane gives 12 - 8 + 1 = 5 although it has six faces, and adamantane gives 12 -
    // 10 + 1 = 3.
    struct Case {
        const char* name;
        int rings;
        int systems;
    } cases[] = {// Systems share bonds: the two rings of a spiro compound are two systems.
                 {"benzene", 1, 1}, {"naphthalene", 2, 1}, {"biphenyl", 2, 2}, {"cubane", 5, 1},
                 {"spirodecane", 2, 2}, {"adamantane", 3, 1}};
    for (const Case& c : cases) {
        CDrawAction m;
        ASSERT_TRUE(LoadPerceived(m, c.name)) << c.name;
        EXPECT_EQ(m.RingCount, c.rings) << c.name;
        EXPECT_EQ(m.RingSystemCount, c.systems) << c.name;
    }
}

TEST(RingPerception, BondBetweenTwoRingsBelongsToNoRing)
{
    CDrawAction m;
    ASSERT_TRUE(LoadPerceived(m, "biphenyl"));
    // c1ccc(cc1)-c1ccccc1: atoms 4 and 7 carry the bond between the rings.
    EXPECT_EQ(m.Atom(4).Mark, 0);
    EXPECT_EQ(m.Atom(7).Mark, 0);
    // 13 is the 6 + 6 bonds of the two rings plus the one between them, so RingBonds alone does
    // not tell the link from a ring bond; the check on Rings below does.
    EXPECT_EQ(m.CountElements(m.RingBonds, 255), 13);
    EXPECT_EQ(BondCode(m, 4, 7), 1);
    for (int r = 1; r <= 2; ++r) EXPECT_FALSE(m.Rings[r].Contains(4) && m.Rings[r].Contains(7)) << r;
}

TEST(RingPerception, SecondRunGivesTheSameNumbering)
{
    CDrawAction m;
    ASSERT_TRUE(LoadPerceived(m, "phenanthrene"));
    // Copies are needed because the second run works on the same object. The vector starts at
    // Rings[1], hence rings[r - 1] in the comparison.
    const ByteSet bonds = m.RingBonds;
    std::vector<ByteSet> rings(m.Rings.get() + 1, m.Rings.get() + 1 + m.RingCount);
    const uint8_t count = m.RingCount;
    EXPECT_EQ(Perceive(m), 0);
    EXPECT_EQ(m.RingCount, count);
    EXPECT_TRUE(m.RingBonds == bonds);
    for (int r = 1; r <= count; ++r) EXPECT_TRUE(m.Rings[r] == rings[r - 1]) << r;
}

TEST(RingPerception, TooManyRingsOverflow)
{
    struct Case {
        int squares;
        uint8_t overflow;
    } cases[] = {{20, 0}, {21, 1}, {41, 1}};
    // Twenty squares are the most that pass and 21 the first that fail. Ladder(41) has 84 atoms,
    // still under the hundred-atom limit, so the ring count is what stops it.
    for (const Case& c : cases) {
        CDrawAction m;
        ASSERT_TRUE(ReadOne(m, Ladder(c.squares))) << c.squares;
        LastErrorCode = 0;
        EXPECT_EQ(Perceive(m, 0, false), c.overflow) << c.squares;
        if (c.overflow == 0) {
            EXPECT_EQ(m.RingCount, c.squares);
            EXPECT_EQ(LastErrorCode, 0);
            continue;
        }
        EXPECT_EQ(LastErrorCode, 12) << c.squares;
        // A refused molecule must not keep marks from the unfinished run. ASSERT stops at the
        // first marked atom instead of reporting each one.
        for (int a = 1; a <= m.AllocatedAtoms; ++a) ASSERT_EQ(m.Atom(a).Mark, 0) << c.squares << " atom " << a;
    }
}

TEST(RingPerception, FullCycleTableOverflows)
{
    // Every combination of twelve fused rings is a cycle: more than the table holds.
    CDrawAction m;
    // Twelve squares are fewer than the 20 accepted in TooManyRingsOverflow, so the number of
    // rings is not what fails here. That test passes false as third argument, while this one
    // relies on the defaults.
    ASSERT_TRUE(ReadOne(m, Ladder(12)));
    LastErrorCode = 0;
    EXPECT_EQ(Perceive(m), 1);
    EXPECT_EQ(LastErrorCode, 12);
}

TEST(RingPerception, MoleculeOfMoreThanHundredAtomsIsRefused)
{
    CDrawAction m;
    ASSERT_TRUE(ReadOne(m, Ladder(50))); // 102 atoms
    EXPECT_EQ(Perceive(m, 0, false), 1);
    for (int a = 1; a <= m.AllocatedAtoms; ++a) ASSERT_EQ(m.Atom(a).Mark, 0) << a;
}
