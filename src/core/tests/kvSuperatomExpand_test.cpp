/*
 * Builds small molecules in memory, expands the superatoms in them and checks the resulting
 * numbering, positions, old-to-new maps and layout requests. Atom and bond numbers follow the
 * order of adding, and the expectations hard-code them, so reordering a setup line changes the
 * expected maps. The first group of tests expands one chosen atom with ExpandSuperatom; the second
 * runs ExpandAllSuperatoms over a whole molecule. The tests share the periodic table and the
 * kvHost_Layout hook, which a test that sets it clears again.
 */
#include "core/kvSuperatomExpand.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvMoleculeUtils.h"
#include "core/kvPeriodicTable.h"
#include "core/kvSuperatom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int C = 6, N = 7, O = 8, Cl = 17;

// The table is a process-wide instance, so the first test to run fills it and later ones reuse it;
// each test can also run alone.
void LoadTable() {
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
}

int16_t Atom(kvMolecule& m, int type, double x, double y) {
    return m.AddAtom(kvAtom::Create(type, x, y));
}

void Bond(kvMolecule& m, int16_t a, int16_t b) {
    m.AddBond(kvBond_New(a, b, 1));
}

// A link reads {outer atom, placeholder atom in the fragment, anchor atom in the fragment}, with
// -1 for an atom that is not named. For example, {3, 2, 0} joins outer atom 3 to fragment atom 0
// and gives fragment atom 2 as the placeholder.
int16_t Superatom(kvMolecule& m, const kvMolecule& fragment, double x, double y,
                  const std::vector<kvSuperatomLink>& links) {
    auto s = std::make_unique<kvSuperatom>(fragment, -1);
    s->SetPos({x, y});
    for (const kvSuperatomLink& link : links)
        s->AddLink(link);
    return m.AddAtom(std::move(s));
}

// O-C: the fragment of a methoxy group anchored at the oxygen.
kvMolecule Methoxy() {
    kvMolecule f;
    Atom(f, O, 0.0, 0.0);
    // This bond is 1.0 long while the outer bonds in the tests are 1.5, which makes the scaling
    // visible.
    Atom(f, C, 0.0, 1.0);
    Bond(f, 0, 1);
    return f;
}

int CountType(const kvMolecule& m, int type) {
    int n = 0;
    for (int16_t i = 0; i < m.GetNA(); ++i)
        if (m.GetAtom(i) && m.GetAtom(i)->GetType() == type) ++n;
    return n;
}

// Angle in degrees at centre, from the dot product of the two arms. Neither a nor b may lie on
// centre, as a zero length would give NaN. With arms (-1.5, 0) and (0.75, 1.299) the cosine is
// -1.125 / 2.25 = -0.5, hence 120.
double AngleAt(const kvMolecule& m, int16_t a, int16_t centre, int16_t b) {
    const kvPoint2 u = m.AtomPos(a) - m.AtomPos(centre), v = m.AtomPos(b) - m.AtomPos(centre);
    return std::acos((u.x * v.x + u.y * v.y) / (u.Length() * v.Length())) * 180.0 / 3.1415927;
}

TEST(kvSuperatomExpand, OneNeighbourWithUnsetLinkIsPlacedAlongTheOuterBond) {
    LoadTable();
    kvMolecule m;
    Atom(m, C, 0.0, 0.0);
    // The link names no outer atom; the superatom has a single neighbour, atom 0, and that one is
    // used.
    const int16_t s = Superatom(m, Methoxy(), 1.5, 0.0, {{-1, -1, 0}});
    Bond(m, 0, s);
    std::vector<int16_t> fragMap;
    m.ExpandSuperatom(s, nullptr, nullptr, &fragMap);

    ASSERT_EQ(m.GetNA(), 3);
    ASSERT_EQ(m.GetNB(), 2);
    // Three entries for a two-atom fragment: the last belongs to the placeholder that expansion
    // added for the link. Oxygen gets number 1 because, with the superatom removed, just carbon 0
    // comes before it.
    EXPECT_EQ(fragMap, (std::vector<int16_t>{1, 2, -1})) << "the added attachment atom is gone";
    EXPECT_EQ(CountType(m, kvType_Attachment), 0);
    EXPECT_EQ(m.GetAtom(1)->GetType(), O);
    EXPECT_GE(m.FindBond(0, 1), 0) << "the outer bond moved onto the anchor";
    EXPECT_GE(m.FindBond(1, 2), 0);
    EXPECT_NEAR(m.AtomPos(1).x, 1.5, 1e-9) << "the anchor sits where the superatom was";
    EXPECT_NEAR(m.AtomPos(1).y, 0.0, 1e-9);
    EXPECT_NEAR(m.BondLength(m.FindBond(1, 2), false), 1.5, 1e-6) << "scaled to the outer bond length";
    EXPECT_NEAR(AngleAt(m, 0, 1, 2), 120.0, 1e-3);
}

TEST(kvSuperatomExpand, LinkToANonNeighbourThrowsBeforeAnythingChanges) {
    LoadTable();
    kvMolecule m;
    Atom(m, C, 0.0, 0.0);
    Atom(m, C, 3.0, 0.0);
    Atom(m, C, 9.0, 9.0);
    // Atom 2 exists but has no bond to the superatom, whose neighbours are 0 and 1.
    const int16_t s = Superatom(m, Methoxy(), 1.5, 0.0, {{2, -1, 0}});
    Bond(m, 0, s);
    Bond(m, s, 1);
    const kvMolecule before(m);
    try {
        m.ExpandSuperatom(s);
        FAIL() << "nothing thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Error expanding superatom");
    }
    ASSERT_EQ(m.GetNA(), before.GetNA());
    ASSERT_EQ(m.GetNB(), before.GetNB());
    const auto& S = static_cast<const kvSuperatom&>(*m.GetAtom(s));
    EXPECT_EQ(S.GetFragment().GetNA(), 2) << "no attachment atom was added";
    EXPECT_EQ(S.GetFragment().AtomPos(1), kvPoint2(0.0, 1.0)) << "the fragment was not moved";
    EXPECT_EQ(S.GetLink(0), (kvSuperatomLink{2, -1, 0}));
    EXPECT_EQ(S.GetExternalAnchor(), -1);
    EXPECT_EQ(m.GetBond(1)->GetAtom1(), s);
}

TEST(kvSuperatomExpand, BadArgumentsThrowTheSameError) {
    LoadTable();
    kvMolecule m;
    Atom(m, C, 0.0, 0.0);
    const int16_t s = Superatom(m, Methoxy(), 1.5, 0.0, {{-1, -1, 5}}); // anchor outside the fragment
    Bond(m, 0, s);
    // One molecule serves all three failing calls; the final count confirms that both atoms are
    // still there.
    EXPECT_THROW(m.ExpandSuperatom(s), std::runtime_error) << "anchor outside the fragment";
    EXPECT_THROW(m.ExpandSuperatom(0), std::runtime_error) << "not a superatom";
    EXPECT_THROW(m.ExpandSuperatom(9), std::runtime_error) << "no such atom";
    EXPECT_EQ(m.GetNA(), 2);
}

// A chain of ten atoms whose atom 4 is a two-atom fragment N-O with links to
// atoms 3 (placeholder given: fragment atom 2) and 5 (placeholder added).
struct Chain {
    kvMolecule m;
    int16_t s = 4;
    Chain() {
        LoadTable();
        kvMolecule f;
        Atom(f, N, 0.0, 0.0);
        Atom(f, O, 1.0, 0.0);
        Atom(f, kvType_Attachment, -1.0, 0.0);
        Bond(f, 0, 1);
        Bond(f, 0, 2);
        for (int16_t i = 0; i < 10; ++i) {
            // The links name atom 5 before it exists; that atom and the bonds must be in place by
            // the time of expansion.
            if (i == s)
                Superatom(m, f, 1.5 * i, 0.0, {{3, 2, 0}, {5, -1, 1}});
            else
                Atom(m, C, 1.5 * i, 0.0);
        }
        // Bond i joins atoms i and i + 1, which lets the tests read bondMap[3] as the old bond
        // 3-4.
        for (int16_t i = 0; i < 9; ++i)
            Bond(m, i, i + 1);
    }
};

TEST(kvSuperatomExpand, MapsFollowTheRenumbering) {
    Chain c;
    std::vector<int16_t> atomMap, bondMap, fragMap;
    kvSet newAtoms, newBonds;
    c.m.ExpandSuperatom(c.s, &atomMap, &bondMap, &fragMap, &newAtoms, &newBonds);

    // Indexed by old number, holding the new one: the expanded atom gets -1 and the atoms above it
    // drop by one, so 5 becomes 4.
    EXPECT_EQ(atomMap, (std::vector<int16_t>{0, 1, 2, 3, -1, 4, 5, 6, 7, 8}));
    // Nine chain atoms remain as 0 to 8, so N and O are appended as 9 and 10; both placeholders
    // get -1.
    EXPECT_EQ(fragMap, (std::vector<int16_t>{9, 10, -1, -1}));
    ASSERT_EQ(c.m.GetNA(), 11);
    EXPECT_EQ(CountType(c.m, kvType_Attachment), 0) << "given and added placeholders removed";
    EXPECT_EQ(c.m.GetNB(), 10);
    EXPECT_EQ(newAtoms.ToText(), "9-10");
    const int16_t nn = c.m.FindBond(9, 10);
    EXPECT_EQ(newBonds.ToText(), std::to_string(nn)) << "only the fragment's own bond is new";

    ASSERT_EQ(bondMap.size(), 9u);
    EXPECT_EQ(bondMap[3], c.m.FindBond(3, 9)) << "outer bond 3-4 now joins 3 and N";
    EXPECT_EQ(bondMap[4], c.m.FindBond(4, 10)) << "outer bond 4-5 now joins old atom 5 and O";
    // Two failed lookups could compare equal above, so the bond numbers must also be real ones.
    EXPECT_GE(bondMap[3], 0);
    EXPECT_GE(bondMap[4], 0);
    EXPECT_EQ(bondMap[0], c.m.FindBond(0, 1));
    EXPECT_EQ(bondMap[8], c.m.FindBond(7, 8));
}

TEST(kvSuperatomExpand, BondlessFragmentIsScatteredTheSameWayEveryTime) {
    LoadTable();
    kvMolecule f;
    Atom(f, N, 0.0, 0.0);
    Atom(f, Cl, 0.0, 0.0);
    kvMolecule m;
    Superatom(m, f, 5.0, 5.0, {});
    kvMolecule again(m);
    m.ExpandSuperatom(0);
    again.ExpandSuperatom(0);
    ASSERT_EQ(m.GetNA(), 2);
    // The generator's first numbers for range 0..20 are 0, 11, 4, 16.
    EXPECT_EQ(m.AtomPos(0), kvPoint2(0.0, 11.0));
    // The second atom takes the next pair, 4 and 16, with 100 added to each coordinate.
    EXPECT_EQ(m.AtomPos(1), kvPoint2(104.0, 116.0));
    EXPECT_EQ(again.AtomPos(1), m.AtomPos(1));
}

TEST(kvSuperatomExpand, LayoutCallbackGetsTheNewAtomsButTheAnchor) {
    Chain c;
    // Static, so that the lambda can reach them without a capture.
    static kvSet seen;
    static int calls = 0;
    kvHost_Layout = [](kvMolecule&, int32_t mode, const kvSet& atoms, const kvSet&, int32_t result[2],
                       int32_t option) -> std::unique_ptr<kvMolecule> {
        ++calls;
        seen = atoms;
        EXPECT_EQ(mode, 3);
        EXPECT_EQ(option, 42);
        EXPECT_EQ(result[0] | result[1], 0);
        return nullptr;
    };
    c.m.ExpandSuperatom(c.s, nullptr, nullptr, nullptr, nullptr, nullptr, true, 0, false, 42);
    // The hook is global: left set, it would apply this lambda's checks for mode 3 and option 42
    // to layout requests from later tests.
    kvHost_Layout = nullptr;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.ToText(), "10") << "the first link's anchor (N, atom 9) stays put";
}

// Eight carbons in a chain, atoms 2 and 5 methoxy superatoms linked to both neighbours.
kvMolecule TwoSuperatoms() {
    LoadTable();
    kvMolecule m;
    for (int16_t i = 0; i < 8; ++i) {
        if (i == 2 || i == 5)
            Superatom(m, Methoxy(), 1.5 * i, 0.0, {{-1, -1, 0}, {-1, -1, 0}});
        else
            Atom(m, C, 1.5 * i, 0.0);
    }
    for (int16_t i = 0; i < 7; ++i)
        Bond(m, i, i + 1);
    // Each superatom has two neighbours; name them in its links.
    auto& s2 = static_cast<kvSuperatom&>(*m.GetAtom(2));
    s2.GetLink(0).aExternalConnectingAtom = 1;
    s2.GetLink(1).aExternalConnectingAtom = 3;
    auto& s5 = static_cast<kvSuperatom&>(*m.GetAtom(5));
    // These are numbers of the unexpanded chain; once atom 2 has been expanded, the same two
    // neighbours are atoms 3 and 5.
    s5.GetLink(0).aExternalConnectingAtom = 4;
    s5.GetLink(1).aExternalConnectingAtom = 6;
    return m;
}

TEST(kvExpandAllSuperatoms, RecordsAndMapsFollowTheWholeRun) {
    kvMolecule m = TwoSuperatoms();
    std::vector<int16_t> atomMap, bondMap;
    kvSet atomSet = kvSet::Of(0, 7);
    std::vector<kvExpansionRecord> records;
    ASSERT_TRUE(m.ExpandAllSuperatoms(&atomMap, &bondMap, &atomSet, nullptr, &records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].m_atom, 2);
    EXPECT_EQ(records[1].m_atom, 5) << "found through the map after atom 5 moved down";
    EXPECT_EQ(atomMap, (std::vector<int16_t>{0, 1, -1, 2, 3, -1, 4, 5}));
    // The first expansion creates atoms 7 and 8; removing the second superatom, by then atom 4,
    // shifts them to 6 and 7.
    EXPECT_EQ(records[0].m_newAtoms.ToText(), "6-7") << "renumbered by the second expansion";
    EXPECT_EQ(records[1].m_newAtoms.ToText(), "8-9");
    // Input member 0 keeps its number, 7 becomes 5, and the four new atoms 6 to 9 join the set.
    EXPECT_EQ(atomSet.ToText(), "0,5-9");
    EXPECT_EQ(bondMap.size(), 7u);
    EXPECT_EQ(bondMap[1], m.FindBond(1, 6)) << "bond 1-2 ends at the first oxygen";
    EXPECT_EQ(CountType(m, kvType_Superatom), 0);
}

TEST(kvExpandAllSuperatoms, OneLayoutRequestInTheFinalNumbering) {
    kvMolecule m = TwoSuperatoms();
    static kvSet seen;
    static int calls = 0;
    kvHost_Layout = [](kvMolecule&, int32_t, const kvSet& atoms, const kvSet&, int32_t*,
                       int32_t) -> std::unique_ptr<kvMolecule> {
        ++calls;
        seen = atoms;
        return nullptr;
    };
    m.ExpandAllSuperatoms(nullptr, nullptr, nullptr, nullptr, nullptr, true);
    kvHost_Layout = nullptr;
    EXPECT_EQ(calls, 1);
    // The first methyl carbon is created as atom 8 but reported as 7, so the request has to wait
    // until the last expansion is done.
    EXPECT_EQ(seen.ToText(), "7,9") << "the two methyl carbons; the oxygens are anchors";
}

TEST(kvExpandAllSuperatoms, NestedFragmentsExpandInOneStep) {
    LoadTable();
    // Inner: a methoxy superatom bonded to N; the outer link anchors at N,
    // which moves from fragment atom 1 to atom 0 when the inner one expands.
    kvMolecule inner;
    Superatom(inner, Methoxy(), 0.0, 0.0, {{1, -1, 0}});
    Atom(inner, N, 1.5, 0.0);
    Bond(inner, 0, 1);
    kvMolecule m;
    Atom(m, C, 0.0, 0.0);
    Superatom(m, inner, 1.5, 0.0, {{-1, -1, 1}});
    Bond(m, 0, 1);
    std::vector<kvExpansionRecord> records;
    ASSERT_TRUE(m.ExpandAllSuperatoms(nullptr, nullptr, nullptr, nullptr, &records));
    // The top-level superatom gets a record; the one inside its fragment leaves none.
    EXPECT_EQ(records.size(), 1u);
    ASSERT_EQ(m.GetNA(), 4);
    EXPECT_EQ(CountType(m, kvType_Superatom), 0);
    const kvCTab* t = m.GetCTab();
    ASSERT_EQ(t->NumNeighbours(0), 1);
    // The expanded inner fragment is N, O, C, so an anchor left at 1 would bond the outer carbon
    // to oxygen.
    EXPECT_EQ(m.GetAtom(t->NeighbourAtom(0, 0))->GetType(), N)
        << "the outer carbon is bonded to the nitrogen";
}

TEST(kvExpandAllSuperatoms, NothingToExpandLeavesEverythingAlone) {
    LoadTable();
    kvMolecule m;
    Atom(m, C, 0.0, 0.0);
    // The containers start with recognisable content, so clearing or refilling them would show up
    // below.
    std::vector<int16_t> atomMap{7};
    kvSet atomSet = kvSet::Of(0, 3);
    std::vector<kvExpansionRecord> records(1);
    static int calls = 0;
    kvHost_Layout = [](kvMolecule&, int32_t, const kvSet&, const kvSet&, int32_t*,
                       int32_t) -> std::unique_ptr<kvMolecule> {
        ++calls;
        return nullptr;
    };
    EXPECT_FALSE(m.ExpandAllSuperatoms(&atomMap, nullptr, &atomSet, nullptr, &records, true));
    kvHost_Layout = nullptr;
    EXPECT_EQ(atomMap, (std::vector<int16_t>{7}));
    EXPECT_EQ(atomSet.ToText(), "0,3");
    EXPECT_EQ(records.size(), 1u);
    EXPECT_EQ(calls, 0);
}
} // namespace
