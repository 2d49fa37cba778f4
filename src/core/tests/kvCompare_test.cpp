/*
 * Checks Compare on atoms, bonds, molecules and reactions: a result of 0 means equal, otherwise
 * the report in the context names the first difference found. The tests build two matching
 * objects, change a member, and check the result together with the report. Flags and masks in
 * kvCompareContext decide which members count. A context is often reused within a test, so its
 * settings stay in force until they are changed or the context is reset.
 */
#include "core/kvCompare.h"
#include "core/kvMolecule.h"
#include "core/kvQueryAtom.h"
#include "core/kvQueryBond.h"
#include "core/kvReaction.h"
#include "core/kvSuperatom.h"
#include "core/kvDelocAtom.h"
#include "core/kvVarAttachAtom.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Four carbons in a chain, one bond each, bond length 1.
std::unique_ptr<kvMolecule> Chain() {
    auto mol = std::make_unique<kvMolecule>();
    for (int i = 0; i < 4; ++i)
        mol->AddAtom(std::make_unique<kvAtom>(6, double(i), 0.0));
    // Bonds refer to atoms by index, so the atoms are added first. The last bond joins atoms 2 and
    // 3.
    for (int i = 0; i < 3; ++i)
        mol->AddBond(std::make_unique<kvBond>(int16_t(i), int16_t(i + 1), 1));
    return mol;
}

TEST(kvCompare, MoleculesReportTheFirstDifferenceFromTheTop) {
    auto a = Chain(), b = Chain();
    kvCompareContext ctx;
    EXPECT_EQ(a->Compare(*b, ctx), 0);

    // Atoms 3 and 0 both differ. The result 1 is 2 - 1 from atom 3; atom 0 would have given -3.
    a->GetAtom(3)->SetCharge(2);
    b->GetAtom(3)->SetCharge(1);
    a->GetAtom(0)->SetCharge(-3); // lower index: reached only after atom 3
    EXPECT_EQ(a->Compare(*b, ctx), 1);
    EXPECT_EQ(ctx.m_report, "atom 3: m_charge: <2> vs. <1>");
}

TEST(kvCompare, MoleculeMembersAndMasks) {
    auto a = Chain(), b = Chain();
    kvCompareContext ctx;
    b->GetBond(1)->SetOrder(2);
    EXPECT_EQ(a->Compare(*b, ctx), -1);
    EXPECT_EQ(ctx.m_report, "bond 1: m_order: <1> vs. <2>");

    // A fresh chain removes the bond difference, leaving the atom count: 4 - 5 = -1.
    b = Chain();
    b->AddAtom(std::make_unique<kvAtom>(8, 9.0, 9.0));
    EXPECT_EQ(a->Compare(*b, ctx), -1);
    EXPECT_EQ(ctx.m_report, "GetNA(): <4> vs. <5>");

    b = Chain();
    b->SetFlags(0x4); // IsFragment
    // The result is the difference of the flag words, here minus the 0x4 that just b has.
    EXPECT_EQ(a->Compare(*b, ctx), -4);
    EXPECT_EQ(ctx.m_report, "m_molflags: <RC_Extern> vs. <IsFragment,RC_Extern>");
    // The mask names bits to leave out. It stays set for the comparisons that follow.
    ctx.m_molFlagMask = 0x4;
    EXPECT_EQ(a->Compare(*b, ctx), 0) << ctx.m_report;

    b->SetFlags(0x8); // DontNormalize: ignored unless state flags are asked for
    EXPECT_EQ(a->Compare(*b, ctx), 0) << ctx.m_report;
    ctx.m_flags = kvCmp_StateFlags;
    EXPECT_NE(a->Compare(*b, ctx), 0);
    EXPECT_TRUE(a->HasStereoResult() && b->HasStereoResult())
        << "the stereo flags are compared on perceived molecules";
}

TEST(kvCompare, CoordinatesWithinTolerance) {
    struct Case {
        double p, q;
        int want;
    };
    // At a scale of 1 the tolerance lies between 0.0005 and 0.002: the smaller gap counts as
    // equal, the larger gives -1 or 1 depending on which side is greater.
    const Case cases[] = {{1.0, 1.0005, 0}, {1.0, 1.002, -1}, {1.002, 1.0, 1}, {1.0, 1.0, 0}};
    for (const Case& c : cases) {
        kvAtom p(6, c.p, 0.0), q(6, c.q, 0.0);
        kvCompareContext ctx;
        ctx.m_flags = kvCmp_Coords;
        // Single atoms have no bonds to average, so the scale is given by hand.
        ctx.m_coordScale = 1.0;
        EXPECT_EQ(p.Compare(q, ctx), c.want) << c.p << " vs " << c.q;
    }
    kvAtom p(6, 1.0, 0.0), q(6, 1.002, 0.0);
    // The scale is left at its default here, which the report below shows as 1.000000.
    kvCompareContext ctx;
    EXPECT_EQ(p.Compare(q, ctx), 0) << "coordinates are compared only on request";
    ctx.m_flags = kvCmp_Coords;
    p.Compare(q, ctx);
    EXPECT_EQ(ctx.m_report, "[avgBndLen=1.000000]/m_x: <1.000000> vs. <1.002000>");
}

TEST(kvCompare, MoleculeScalesCoordinatesByMeanBondLength) {
    auto a = Chain(), b = Chain();
    // The bonds of b become 1, 1.002 and 0.998 long, so their mean stays at about 1 and the shift
    // remains outside the tolerance.
    b->GetAtom(2)->SetX(2.002); // 0.002 against bond length ~1
    kvCompareContext ctx;
    ctx.m_flags = kvCmp_Coords;
    EXPECT_EQ(a->Compare(*b, ctx), -1);
    EXPECT_EQ(ctx.m_report.rfind("atom 2: [avgBndLen=", 0), 0u) << ctx.m_report;
}

TEST(kvCompare, AtomOptionsAndObjectType) {
    kvAtom a(6, 0, 0), b(6, 0, 0);
    a.SetNumImportedHs(2);
    a.GetFlags().SetBit(kvAtomFlag::Colored, true);
    kvCompareContext ctx;
    EXPECT_EQ(a.Compare(b, ctx), 256);
    EXPECT_EQ(ctx.m_report, "m_atomflags: <Colored> vs. <>");
    // Colored is a bit number while the mask is a word, hence the shift. The 256 above is that
    // same bit.
    ctx.m_atomFlagMask = 1u << kvAtomFlag::Colored;
    EXPECT_EQ(a.Compare(b, ctx), 0) << "hydrogen counts are compared only on request";
    ctx.m_flags = kvCmp_ImportedHs;
    EXPECT_EQ(a.Compare(b, ctx), 3) << "2 against none (-1)";
    // BasicOnly wins over ImportedHs when both are set.
    ctx.m_flags = kvCmp_ImportedHs | kvCmp_BasicOnly;
    EXPECT_EQ(a.Compare(b, ctx), 0) << "basic members only";

    kvQueryAtom q(6, 0, 0);
    // Resets flags, mask and report, so the type check runs under default settings.
    ctx = {};
    EXPECT_EQ(a.Compare(q, ctx), -1);
    EXPECT_EQ(ctx.m_report, "object type: <kvAtom> vs. <kvQueryAtom>");
    ctx.m_flags = kvCmp_BasicOnly;
    EXPECT_EQ(q.Compare(a, ctx), 1) << "a plain atom never passes for a query atom";
    kvQueryAtom r(6, 0, 0);
    EXPECT_EQ(q.Compare(r, ctx), 0) << ctx.m_report;
}

TEST(kvCompare, QueryMembers) {
    kvQueryAtom a(6, 0, 0), b(6, 0, 0);
    // The lower ends agree, so the comparison moves on to the upper ones: 2 - 1 = 1.
    a.SetHCountRange({0, 2});
    b.SetHCountRange({0, 1});
    kvCompareContext ctx;
    EXPECT_EQ(a.Compare(b, ctx), 1);
    EXPECT_EQ(ctx.m_report, "m_qHCountRange.high: <2> vs. <1>");

    kvQueryBond p(0, 1, 7), q(0, 1, 7);
    p.GetOrders().Add(1);
    q.GetOrders().Add(2);
    EXPECT_NE(p.Compare(q, ctx), 0);
    // Just the start of the report is checked, so the test does not depend on how the sets are
    // printed.
    EXPECT_EQ(ctx.m_report.rfind("m_qOrders: <", 0), 0u) << ctx.m_report;
}

TEST(kvCompare, BondOptions) {
    kvBond a(0, 1, 1), b(0, 1, 1);
    a.SetGStereo(1, -1);
    a.SetRxnCtrStatus(2);
    kvCompareContext ctx;
    EXPECT_EQ(a.Compare(b, ctx), 1);
    EXPECT_EQ(ctx.m_report, "m_gstereo: <1> vs. <0>");
    // Skipping the first difference lets the comparison reach the reaction centre, where 2 - 0 =
    // 2.
    ctx.m_flags = kvCmp_NoGStereo;
    EXPECT_EQ(a.Compare(b, ctx), 2);
    EXPECT_EQ(ctx.m_report, "rxnCtrStatus: <made/broken> vs. <<none>>");
    ctx.m_flags = kvCmp_NoGStereo | kvCmp_NoRxnCenter;
    EXPECT_EQ(a.Compare(b, ctx), 0) << ctx.m_report;
}

} // namespace

namespace {

kvSet SetOf(std::initializer_list<int> members) {
    kvSet set;
    for (int m : members) set.Add(m);
    return set;
}

} // namespace

TEST(kvCompare, ClassSpecificMembersComeBeforeTheAtomMembers) {
    kvCompareContext ctx;
    // The context is shared by the three parts of this test and keeps its default flags
    // throughout.
    kvDelocAtom d1(SetOf({0, 1}), -1, 0, 0), d2(SetOf({0, 2}), -1, 0, 0);
    d1.SetCharge(2); // later member: the bond set is reported first
    EXPECT_NE(d1.Compare(d2, ctx), 0);
    EXPECT_EQ(ctx.m_report.rfind("m_bsBonds: <", 0), 0u) << ctx.m_report;

    kvVarAttachAtom v1(SetOf({1, 2}), 0, 0), v2(SetOf({1, 2}), 0, 0);
    EXPECT_EQ(v1.Compare(v2, ctx), 0) << ctx.m_report;
    v2.GetAtoms().Add(3);
    EXPECT_NE(v1.Compare(v2, ctx), 0);
    EXPECT_EQ(ctx.m_report.rfind("m_asAtoms: <", 0), 0u) << ctx.m_report;

    // The chains are temporaries that are gone after this statement, so the superatoms need
    // fragments of their own. The test also relies on the two being separate: a change in s2 must
    // not show in s1.
    kvSuperatom s1(*Chain(), 0), s2(*Chain(), 0);
    EXPECT_EQ(s1.Compare(s2, ctx), 0) << ctx.m_report;
    s2.GetFragment().GetAtom(2)->SetCharge(1);
    EXPECT_EQ(s1.Compare(s2, ctx), -1);
    EXPECT_EQ(ctx.m_report, "atom 2: m_charge: <0> vs. <1>") << "the fragment's report ends the comparison";
    // Puts the charge back so that the number of links is the first difference left: 0 - 1 = -1.
    s2.GetFragment().GetAtom(2)->SetCharge(0);
    s2.AddLink(kvSuperatomLink{});
    EXPECT_EQ(s1.Compare(s2, ctx), -1);
    EXPECT_EQ(ctx.m_report, "NumLinks(): <0> vs. <1>");
}

TEST(kvCompare, ReactionsCompareRolesThenComponentsThenMolecule) {
    auto reactant = Chain();
    kvReaction a, b;
    // The same molecule is used for the components, so just their number and roles can differ.
    ASSERT_TRUE(a.AddComponent(*reactant, true, false, false));
    ASSERT_TRUE(a.AddComponent(*reactant, false, true, false));
    ASSERT_TRUE(b.AddComponent(*reactant, true, false, false));
    kvCompareContext ctx;
    EXPECT_EQ(a.Compare(b, ctx), 1);
    EXPECT_EQ(ctx.m_report, "NComponents(): <2> vs. <1>");
    // Makes the counts equal but gives component 1 of b a different role from that in a, so the
    // report moves on to index 1.
    ASSERT_TRUE(b.AddComponent(*reactant, true, false, false));
    EXPECT_NE(a.Compare(b, ctx), 0);
    EXPECT_EQ(ctx.m_report.rfind("m_involvedAs [1]: <", 0), 0u) << ctx.m_report;

    // Comparing with a plain molecule stops at the object type, before any components are looked
    // at.
    kvMolecule plain;
    EXPECT_NE(a.Compare(plain, ctx), 0);
    EXPECT_EQ(ctx.m_report, "object type: <kvReaction> vs. <kvMolecule>");
}
