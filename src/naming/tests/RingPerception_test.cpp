// Ring perception: the smallest rings, ring systems and their keys, the
// limits of the tables, the ring nitrogen check and the RDKit reference rings
// of the fixture molfiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "naming/MolfileReader.h"
#include "naming/RingPerception.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;
using naming_test::BondSpec;
using naming_test::SetStructure;

namespace {

// The tests build a structure in the shared engine, run PerceiveRingSystems on it and read the
// result back from the same engine: the ring and ring system tables, the linked list of
// descriptors and, when the call returns false, ErrorCode. Nothing is handed over by argument, so
// a test that uses several structures calls Restart before each new one. The helpers sort the
// sizes they read, which leaves the tests free of the order in which rings are found.
class RingPerceptionTest : public naming_test::EngineTest {};

// A ring of n carbons 1..n.
void SetRing(int n) {
    // The chain already bonds each atom to the next, so one bond from n back to 1 closes the ring.
    // n must be at least 3: with 2 this would name the bond the chain has already set.
    naming_test::SetChain(n);
    SetBond(n, 1, 1);
}

// Entries are numbered from 1, so the loop runs up to and including RingCount and leaves slot 0
// alone.
std::vector<int> RingSizes() {
    const EngineState& s = Engine();
    std::vector<int> sizes;
    for (int k = 1; k <= s.RingCount; ++k)
        sizes.push_back(s.Rings[size_t(k)]->first.Count());
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// The count is of atoms, not bonds: cubane has 12 bonds but is expected to give 8. An atom shared
// by several rings of a system counts once, so naphthalene gives 10 and not 12.
std::vector<int> SystemSizes() {
    const EngineState& s = Engine();
    std::vector<int> sizes;
    for (int k = 1; k <= s.RingSystemCount; ++k)
        sizes.push_back(s.RingSystems[size_t(k)]->first.Count());
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// An empty list gives an empty vector, so a comparison with an 18 byte key fails as an ordinary
// test failure and no null pointer is followed.
std::vector<uint8_t> FirstKey() {
    const RingSystemDescriptor* d = Engine().RingSystemList;
    if (!d) return {};
    return std::vector<uint8_t>(d->key.bytes.begin(), d->key.bytes.end());
}

// Naphthalene: 1..10 around the perimeter, 5-10 the fusion bond.
void SetNaphthalene() {
    // Bond codes alternate 2 and 1 around the perimeter, so each atom has exactly one double bond,
    // the fusion atoms 5 and 10 included. The fusion bond splits the ten-membered perimeter into
    // 10-1-2-3-4-5 and 5-6-7-8-9-10.
    SetStructure({6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {{1, 2, 2},
                                                  {2, 3, 1},
                                                  {3, 4, 2},
                                                  {4, 5, 1},
                                                  {5, 6, 2},
                                                  {6, 7, 1},
                                                  {7, 8, 2},
                                                  {8, 9, 1},
                                                  {9, 10, 2},
                                                  {10, 1, 1},
                                                  {5, 10, 1}});
}

TEST_F(RingPerceptionTest, SmallStructuresHaveNoRings) {
    // One atom has no bond at all, two atoms have a single bond, and six atoms match benzene in
    // number but stay open.
    for (int n : {1, 2, 6}) {
        Restart();
        naming_test::SetChain(n);
        // A structure without rings is a success with empty tables, not an error.
        ASSERT_TRUE(PerceiveRingSystems()) << n << " atoms";
        EXPECT_EQ(Engine().RingCount, 0) << n;
        EXPECT_EQ(Engine().RingSystemCount, 0) << n;
        EXPECT_TRUE(Engine().RingAtoms.Empty()) << n;
        EXPECT_EQ(Engine().RingSystemList, nullptr) << n;
    }
}

TEST_F(RingPerceptionTest, BenzeneKeyAndPyridineKey) {
    SetStructure({6, 6, 6, 6, 6, 6}, {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}});
    ASSERT_TRUE(PerceiveRingSystems());
    // Byte 0 is the number of rings, byte 1 the ring atoms and byte 2 the carbons among them.
    // Naphthalene gives 2, 10, 10 by the same layout.
    std::vector<uint8_t> key(18, 0);
    key[0] = 1, key[1] = 6, key[2] = 6;
    EXPECT_EQ(FirstKey(), key);
    // The descriptor refers to its system by the index from 1 that RingSystems uses.
    EXPECT_EQ(Engine().RingSystemList->system, 1);

    Restart();
    SetStructure({7, 6, 6, 6, 6, 6, 16},
                 {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {3, 7, 1}});
    ASSERT_TRUE(PerceiveRingSystems());
    // The key of benzene is reused. Bytes 0 and 1 stay 1 and 6 because swapping a carbon for
    // nitrogen changes neither the rings nor the ring atoms; the carbons fall to 5, and 5 + 1
    // makes up the 6 atoms.
    key[2] = 5;
    key[7] = 1; // nitrogen; the sulfur outside the ring is not counted
    EXPECT_EQ(FirstKey(), key);
}

TEST_F(RingPerceptionTest, NaphthaleneHasTwoSixRingsInOneSystem) {
    SetNaphthalene();
    ASSERT_TRUE(PerceiveRingSystems());
    // The perimeter is a cycle of ten as well, but it must not be reported: only the two smallest
    // rings count.
    EXPECT_EQ(RingSizes(), (std::vector<int>{6, 6}));
    ASSERT_EQ(Engine().RingSystemCount, 1);
    const std::vector<uint8_t> key = FirstKey();
    EXPECT_EQ(key[0], 2);
    EXPECT_EQ(key[1], 10);
    EXPECT_EQ(key[2], 10);
    // The second set of a system has one entry for each of its rings, here two, while the first
    // holds its atoms.
    EXPECT_EQ(Engine().RingSystems[1]->second.Count(), 2);
}

TEST_F(RingPerceptionTest, CubaneSpiroAndSeparateSystems) {
    // Cubane: two squares 1-2-3-4 and 5-6-7-8 joined 1-5, 2-6, 3-7, 4-8.
    SetStructure({6, 6, 6, 6, 6, 6, 6, 6}, {{1, 2, 1},
                                            {2, 3, 1},
                                            {3, 4, 1},
                                            {4, 1, 1},
                                            {5, 6, 1},
                                            {6, 7, 1},
                                            {7, 8, 1},
                                            {8, 5, 1},
                                            {1, 5, 1},
                                            {2, 6, 1},
                                            {3, 7, 1},
                                            {4, 8, 1}});
    ASSERT_TRUE(PerceiveRingSystems());
    // A cube has six square faces, but only 12 bonds - 8 atoms + 1 = 5 of them are independent,
    // and the sixth follows from the others. Five is therefore the right count.
    EXPECT_EQ(RingSizes(), (std::vector<int>{4, 4, 4, 4, 4}));
    EXPECT_EQ(SystemSizes(), (std::vector<int>{8}));

    // Spiro[4.5]decane: atom 1 in both rings.
    Restart();
    SetStructure({6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {{1, 2, 1},
                                                  {2, 3, 1},
                                                  {3, 4, 1},
                                                  {4, 5, 1},
                                                  {5, 1, 1},
                                                  {1, 6, 1},
                                                  {6, 7, 1},
                                                  {7, 8, 1},
                                                  {8, 9, 1},
                                                  {9, 10, 1},
                                                  {10, 1, 1}});
    ASSERT_TRUE(PerceiveRingSystems());
    EXPECT_EQ(RingSizes(), (std::vector<int>{5, 6}));
    // One shared atom is enough to join two rings into one system. The rings have 5 + 6 atoms, and
    // atom 1 counts once, which makes 10.
    EXPECT_EQ(SystemSizes(), (std::vector<int>{10}));
    EXPECT_EQ(FirstKey()[0], 2);

    // Two cyclopropanes joined by a chain: two systems, two descriptors.
    Restart();
    SetStructure({6, 6, 6, 6, 6, 6, 6},
                 {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 7, 1}, {7, 5, 1}});
    ASSERT_TRUE(PerceiveRingSystems());
    // Atom 4 and its bonds lie in no ring, so they neither join the two systems nor count in them:
    // 3 + 3 covers six of the seven atoms.
    EXPECT_EQ(SystemSizes(), (std::vector<int>{3, 3}));
    ASSERT_NE(Engine().RingSystemList, nullptr);
    ASSERT_NE(Engine().RingSystemList->next, nullptr);
    // Two rings alike in size and elements still get a descriptor each, in the order of their
    // systems.
    EXPECT_EQ(Engine().RingSystemList->next->system, 2);
}

TEST_F(RingPerceptionTest, RingSystemOfMoreThan44AtomsIsRefused) {
    // 44 and 45 lie on either side of the limit, so a change of the comparison by one breaks one
    // half of this test.
    SetRing(44);
    EXPECT_TRUE(PerceiveRingSystems());
    Restart();
    SetRing(45);
    EXPECT_FALSE(PerceiveRingSystems());
    EXPECT_EQ(Engine().ErrorCode, 224);
}

// Separate cyclopropanes: 32 fill the tables, 33 are refused.
TEST_F(RingPerceptionTest, MoreThan32RingsAreRefusedBeforeTheTables) {
    for (int rings : {32, 33}) {
        Restart();
        // 33 rings take 99 atoms, below the 125 atoms that error 212 names, so the number of rings
        // is the limit that is met.
        std::vector<int> elements(size_t(rings) * 3, 6);
        AllocateBondMatrix();
        Engine().AtomCount = uint8_t(elements.size());
        for (int k = 1; k <= int(elements.size()); ++k)
            Engine().AtomElement[size_t(k)] = 6;
        for (int r = 0; r < rings; ++r) {
            // Ring r takes three consecutive atoms: r = 0 gives 1, 2, 3 and r = 32 gives 97, 98,
            // 99. No bond links two rings, so each is a system of its own.
            const int a = 3 * r + 1;
            SetBond(a, a + 1, 1);
            SetBond(a + 1, a + 2, 1);
            SetBond(a + 2, a, 1);
        }
        const bool ok = PerceiveRingSystems();
        if (rings == 32) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(Engine().RingCount, 32);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(Engine().ErrorCode, 216);
            // The refusal must come before anything is stored. A count of 0 and an empty last slot
            // show that the first 32 rings were not entered on the way to the failure.
            EXPECT_EQ(Engine().RingCount, 0);
            EXPECT_EQ(Engine().Rings[32], nullptr);
        }
    }
}

TEST_F(RingPerceptionTest, AtomOfMoreThanSevenNeighboursIsRefused) {
    // A centre bonded to eight atoms, two of them closing a ring.
    SetStructure(
        {6, 6, 6, 6, 6, 6, 6, 6, 6},
        {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {1, 6, 1}, {1, 7, 1}, {1, 8, 1}, {1, 9, 1}, {2, 3, 1}});
    EXPECT_FALSE(PerceiveRingSystems());
    // The ring 1-2-3 is far from the limits on ring size and ring count, so the eight neighbours
    // of atom 1 cause the refusal. Code 216 is shared with the limit of 32 rings.
    EXPECT_EQ(Engine().ErrorCode, 216);
}

TEST_F(RingPerceptionTest, RingNitrogenValenceCheck) {
    struct Case {
        const char* what;
        // This is the code of the bond between the ring nitrogen, atom 1, and the added atom 7.
        int exoCode;
        int exoElement;
        bool ok;
    };
    // Pyridine (N 2 1 in ring) with one more bond on N.
    const Case cases[] = {
        {"N-oxide drawn N=O", 2, 8, true},
        {"N=C exocyclic, five bonds", 2, 6, false},
        {"N-methyl, four bonds", 1, 6, true},
    };
    for (const Case& c : cases) {
        Restart();
        // The ring bonds give nitrogen 2 + 1 = 3. A double bond makes 5, accepted towards oxygen
        // but refused towards carbon, and a single bond makes 4, accepted without a charge. The
        // sum alone does not decide; the neighbour does too.
        SetStructure({7, 6, 6, 6, 6, 6, c.exoElement},
                     {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {1, 7, c.exoCode}});
        EXPECT_EQ(PerceiveRingSystems(), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_EQ(Engine().ErrorCode, 263) << c.what;
        }
    }
    // A charged ring nitrogen is not checked; a chalcogen outside rings loses
    // its explicit valence of six.
    Restart();
    SetStructure({7, 6, 6, 6, 6, 6, 6, 16},
                 {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {1, 7, 2}, {3, 8, 1}});
    // The nitrogen has the same exocyclic N=C that gave 263 above, so the charge alone makes the
    // difference.
    Engine().AtomChargeValence[1] = kPlusOne;
    Engine().AtomChargeValence[8] = 6;
    EXPECT_TRUE(PerceiveRingSystems());
    // Perception also writes to its input: this field goes from 6 to 0, so code that runs later no
    // longer sees the drawn valence.
    EXPECT_EQ(Engine().AtomChargeValence[8], 0);
}

// A file that cannot be opened gives an empty string and no error. For the index file this means
// no rows, which the count at the end of the fixture test catches.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The result has no spaces and is never empty, so it compares directly with one blank-separated
// column: {5, 6} gives "5,6" and no rings give "-".
std::string Join(const std::vector<int>& v) {
    std::string out;
    for (int x : v)
        out += (out.empty() ? "" : ",") + std::to_string(x);
    return out.empty() ? "-" : out;
}

TEST_F(RingPerceptionTest, FixturesMatchRDKit) {
    const std::string dir = std::string(SKELVANE_NAMING_TEST_DATA) + "/rings/";
    std::istringstream lines(ReadFile(dir + "rings_rdkit.txt"));
    int checked = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string file, rings, systems;
        // A row holds a file name, the ring sizes and the system sizes. Both lists must be in
        // ascending order, because the helpers sort theirs.
        fields >> file >> rings >> systems;
        Restart();
        // A file that cannot be read or perceived ends the whole test, while a mismatch in sizes
        // below is reported and the loop goes on.
        ASSERT_TRUE(ReadMolfile(ReadFile(dir + file))) << file << " code " << Engine().ErrorCode;
        ASSERT_TRUE(PerceiveRingSystems()) << file << " code " << Engine().ErrorCode;
        EXPECT_EQ(Join(RingSizes()), rings) << file;
        EXPECT_EQ(Join(SystemSizes()), systems) << file;
        ++checked;
    }
    // Without this floor an absent or empty index would pass with nothing compared.
    EXPECT_GE(checked, 10);
}

} // namespace
