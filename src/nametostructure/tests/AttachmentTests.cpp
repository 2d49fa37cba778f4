// The builder operations that bond one node's fragment into another's and
// keep its attachment bookkeeping: substituents at sites, locants and
// default atoms, bivalent and bridging groups, radicals, paired and cut-out
// free valences, ring atoms inserted between locants, and the acid-centre
// edits of characteristic groups.
#include <gtest/gtest.h>

#include <string>

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "nametostructure/NameTokens.h"
#include "nametostructure/TokenCodes.h"

namespace {

LigandNode Node(const char* definition, int type = kTypeRoot, int subtype = kSubRoot) {
    return LigandNode("node", type, subtype, definition);
}

int BondOrder(LigandNode& n, int16_t a, int16_t b) {
    const kvCTab* table = n.fragment.GetCTab();
    const int16_t bond = table->BondBetween(a, b);
    return bond < 0 ? 0 : n.BondOrder(bond);
}

std::string ErrorOf(void (*operation)()) {
    try {
        operation();
    } catch (const ChemNameExceptionVerbose& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(Attachment, SubstituentsTakeSitesLocantsAndDefaultAtoms) {
    // A methyl at a locant that is a site uses up one of its two entries.
    LigandNode propane = Node("C,1,C,2@2,C,3");
    LigandNode methyl = Node("C,4@x");
    propane.AttachSubstituent(methyl, "2", false);
    EXPECT_EQ(BondOrder(propane, 1, 3), 1);
    EXPECT_EQ(propane.sites.count(1), 1u);

    // Without a locant, a carbon group with the flag takes the carbon site.
    LigandNode sites = Node("O,1@x,C,1@x");
    LigandNode ethyl = Node("C,4@x,C,x");
    sites.AttachSubstituent(ethyl, "", true);
    EXPECT_EQ(BondOrder(sites, 1, 2), 1);
    EXPECT_EQ(BondOrder(sites, 0, 2), 0);

    // A second group's locant names get primes.
    LigandNode chain = Node("C,1,C,2");
    LigandNode group = Node("C,4@1,C,2");
    chain.AttachSubstituent(group, "1", false);
    ASSERT_TRUE(chain.locants.count("1'") && chain.locants.count("2'"));
    EXPECT_EQ(chain.locants.at("1'"), 2);
    EXPECT_EQ(chain.locants.at("1"), 0);

    // A group that needs a carbon finds none on water.
    EXPECT_EQ(ErrorOf([] {
                  LigandNode water = Node("O,x");
                  LigandNode carbonGroup = Node("C,4@x", kTypeSuffix, kSubReqCarbon);
                  water.AttachSubstituent(carbonGroup, "", false);
              }),
              "Could not identify locant ''");

    // An oxide on a pyridine nitrogen: N+ bonded to O- by a single bond.
    LigandNode pyridine = Node("n1,1,c,2,c,3,c,4,c,5,c1,6");
    LigandNode oxide = Node("O,8@x", kTypeCounterion, kSubOxide);
    pyridine.AttachPrefix(oxide, "1", false);
    EXPECT_EQ(pyridine.AtomCharge(0), 1);
    EXPECT_EQ(pyridine.AtomCharge(6), -1);
    EXPECT_EQ(BondOrder(pyridine, 0, 6), 1);

    // A repeated unit bonds at the first atom with hydrogen (methanol's O).
    LigandNode methanol = Node("O,x,C,x");
    LigandNode unit = Node("C,x");
    methanol.AttachAtFirstHydrogen(unit);
    EXPECT_EQ(BondOrder(methanol, 0, 2), 1);
}

TEST(Attachment, BivalentAndBridgingGroups) {
    // Two free valences of one oxygen close a ring between locants 1 and 3.
    LigandNode propane = Node("C,1,C,2,C,3");
    LigandNode oxygen = Node("O,x", kTypeRoot, kSubBridge);
    oxygen.AddFreeValence(0, 1);
    oxygen.AddFreeValence(0, 1);
    propane.AttachBivalent(oxygen, "1", "3", false);
    EXPECT_EQ(BondOrder(propane, 0, 3), 1);
    EXPECT_EQ(BondOrder(propane, 2, 3), 1);
    // Both ends on the one atom of methane: refused.
    EXPECT_EQ(ErrorOf([] {
                  LigandNode methane = Node("C,x");
                  LigandNode both = Node("O,x", kTypeRoot, kSubBridge);
                  both.AddFreeValence(0, 1);
                  both.AddFreeValence(0, 1);
                  methane.AttachBivalent(both, "", "", false);
              }),
              "Could not identify locant");

    // An imide nitrogen between the two acid carbons of succinic acid.
    LigandNode diacid = Node("C(=O),1,C,2,C,3,C(=O),4");
    LigandNode nitrogen = Node("N,x");
    diacid.BridgeAtoms(nitrogen, 0, 4);
    EXPECT_EQ(BondOrder(diacid, 0, 6), 1);
    EXPECT_EQ(BondOrder(diacid, 4, 6), 1);

    // A ring atom inserted between 1 and 2 takes the name 2; the old 2 is 3.
    LigandNode ring = Node("C1,1,C,2,C,3,C,4,C,5,C1,6");
    LigandNode oxa = Node("O,x");
    ring.InsertBetweenLocants(oxa, "2");
    EXPECT_EQ(ring.locants.at("2"), 6);
    EXPECT_EQ(ring.locants.at("3"), 1);
    EXPECT_EQ(ring.locants.at("7"), 5);
    EXPECT_EQ(BondOrder(ring, 0, 6) + BondOrder(ring, 1, 6), 2);
    EXPECT_EQ(BondOrder(ring, 0, 1), 0);
    EXPECT_EQ(ErrorOf([] {
                  LigandNode six = Node("C1,1,C,2,C,3,C,4,C,5,C1,6");
                  LigandNode atom = Node("O,x");
                  six.InsertBetweenLocants(atom, "1");
              }),
              "Could not identify locant '1'");
}

TEST(Attachment, FreeValenceBookkeeping) {
    // A doublet radical with one more free valence becomes a triplet.
    LigandNode carbon = Node("C,16@x");
    carbon.AddFreeValence(0, 1);
    carbon.MarkRadical(0);
    EXPECT_EQ(carbon.fragment.GetAtom(0)->GetRadical(), 3);
    EXPECT_TRUE(carbon.freeValences.empty());

    // Free valences on the bonded atoms 2 and 3 raise their bond; 5 keeps its.
    LigandNode hexane = Node("C,1,C,2,C,3,C,4,C,5,C,6");
    for (int16_t atom : {2, 3, 5})
        hexane.AddFreeValence(atom, 1);
    hexane.PairFreeValences();
    EXPECT_EQ(BondOrder(hexane, 2, 3), 2);
    ASSERT_EQ(hexane.freeValences.size(), 1u);
    EXPECT_EQ(hexane.FirstFreeValenceAtom(), 5);

    // Cutting out an atom leaves a free valence on each neighbour; its names
    // move to the first neighbour, except those beginning with o, n or s.
    LigandNode ether = Node("C,1,O,2|o,C,3");
    ether.CutAtomToFreeValences(1, false);
    EXPECT_EQ(ether.AtomCount(), 2);
    EXPECT_EQ(ether.freeValences.size(), 2u);
    EXPECT_EQ(ether.locants.at("2"), 0);
    EXPECT_FALSE(ether.locants.count("o"));

    // All free valences of the first atom become one site there.
    LigandNode group = Node("C,x,C,x");
    group.AddFreeValence(1, 1);
    group.AddFreeValence(1, 1);
    group.FreeValenceToSite();
    EXPECT_TRUE(group.freeValences.empty());
    EXPECT_EQ(group.sites.count(1), 1u);
}

TEST(Attachment, DefaultFreeValenceOfARing) {
    // A free valence without a locant takes the first ring atom with hydrogen
    // as the ring is written: not a pyridine-type nitrogen or a fusion carbon,
    // which could bond only by giving up a ring double bond; an NH keeps it.
    const struct {
        const char* ring;
        int16_t atom;
    } cases[] = {
        {"n1,1,c,2,c,3,c,4,c,5,c1,6", 1},                     // pyridine: C2
        {"n1,1,c,2,c,3,c,4,c2,4a,c,5,c,6,c,7,c,8,c12,8a", 1}, // quinoline: C2
        {"n1,1,c,2,n,3,c,4,c,5,c1,6", 1},                     // pyrimidine: C2
        {"n1,1,c,2,c,3,c,4,c1,5", 0},                         // pyrrole: N1
        {"N1,1,C,2,C,3,C,4,C,5,C1,6", 0},                     // piperidine: N1
        {"s1,1,c2,7a,c(,3a,c,3,c1),2,c,4,c,5,c,6,c2,7", 3},   // benzothiophene, fusion atoms first: C3
    };
    for (const auto& c : cases) {
        LigandNode ring = Node(c.ring);
        ring.AddDefaultFreeValence();
        EXPECT_EQ(ring.FirstFreeValenceAtom(), c.atom) << c.ring;
        LigandNode parent = Node(c.ring);
        LigandNode yl = Node("x,x", kTypeSuffix, kSubYl);
        yl.value = 1;
        parent.AddSuffixValence(yl, "");
        EXPECT_EQ(parent.FirstFreeValenceAtom(), c.atom) << c.ring;
    }
    // A charged ring still looks at its charged atom first (pyridinium).
    LigandNode pyridinium = Node("[nH+]1,1,c,2,c,3,c,4,c,5,c1,6");
    pyridinium.AddDefaultFreeValence();
    EXPECT_EQ(pyridinium.FirstFreeValenceAtom(), 0);
}

TEST(CharacteristicGroups, AcidCentresAndTheirGroups) {
    // A ring acid: the ring carbon gets an exocyclic carbon with both oxygens.
    LigandNode benzene = Node("c1,1,c,2,c,3,c,4,c,5,c1,6");
    LigandNode acid = Node("O,4@x,.O,8@x", kTypeSuffix, kSubSuffix);
    const int16_t carbon = benzene.AttachCharacteristicGroup(acid, "1");
    EXPECT_EQ(carbon, 6);
    EXPECT_EQ(BondOrder(benzene, 0, 6), 1);
    EXPECT_EQ(BondOrder(benzene, 6, 7) + BondOrder(benzene, 6, 8), 3);

    // A nitrile on a chain end: a triple bond to its nitrogen, no oxygen.
    LigandNode ethane = Node("C,1,C,2");
    LigandNode nitrile = Node("N,12@x", kTypeSuffix, kSubNitrile);
    const int16_t end = ethane.AttachCharacteristicGroup(nitrile, "");
    ASSERT_GE(end, 0);
    EXPECT_EQ(BondOrder(ethane, end, 2), 3);

    // The ous form of a phosphorus centre loses its doubly bonded oxygen;
    // of an N+ centre, the charged oxygen and the charge.
    LigandNode phosphoric = Node("OP(O)(O)=O,x");
    phosphoric.ReduceAcidCentre(1);
    EXPECT_EQ(phosphoric.AtomCount(), 4);
    EXPECT_EQ(phosphoric.CountBondsOfOrder(1, 2), 0);
    LigandNode nitric = Node("O[N+](=O)[O-],x");
    nitric.ReduceAcidCentre(1);
    EXPECT_EQ(nitric.AtomCount(), 3);
    EXPECT_EQ(nitric.AtomCharge(1), 0);

    // Per and hypo terms add or take one oxo oxygen; a counted term or a
    // carbon centre changes nothing.
    const struct {
        const char* acid;
        int subtype, count;
        bool changed;
        int atoms;
    } oxo[] = {
        {"OCl(=O)=O,x", kSubPeracid, 1, true, 5},
        {"OCl(=O)=O,x", kSubPeracid, 2, false, 4},
        {"OCl(=O)=O,x", kSubHypoacid, 1, true, 3},
        {"OC(=O)C,x", kSubPeracid, 1, false, 4},
    };
    for (const auto& c : oxo) {
        LigandNode parent = Node(c.acid);
        nomToken term("per", kTypeRoot, c.subtype, "x,x");
        term.count = c.count;
        kvSet centres;
        EXPECT_EQ(parent.AdjustOxo(term, centres), c.changed) << c.acid << " " << c.count;
        EXPECT_EQ(parent.AtomCount(), c.atoms) << c.acid << " " << c.count;
    }
}
