// Ring assemblies of identical monocycles named as parents: the two name
// texts (bracketed and hyphenated locant sets) and the numberings kept for
// the prefixes.
#include <gtest/gtest.h>

#include <string>

#include "naming/AssemblyHydroPrefixes.h"
#include "naming/FusedRings.h"
#include "naming/MolfileReader.h"
#include "naming/NamingCall.h"
#include "naming/NamingDictionary.h"
#include "naming/RingNaming.h"
#include "naming/StructureChecks.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;

namespace {

class RingAssemblyNamesTest : public naming_test::EngineTest {
protected:
    void TearDown() override {
        CloseDictionaryFile();
        EngineTest::TearDown();
    }

    struct NameCase {
        const char* key;
        const char* first;
        const char* second;
    };
    // Each corpus structure's assembly named as a parent: both name texts.
    void ExpectParentNames(std::initializer_list<NameCase> cases) {
        for (const NameCase& c : cases) {
            Restart();
            RingParent* r = Assembly(c.key);
            ASSERT_TRUE(r) << c.key;
            NameParentRing(*r);
            ASSERT_FALSE(Engine().ErrorFlag) << c.key << " " << Engine().ErrorCode;
            EXPECT_EQ(r->name.Str(), c.first) << c.key;
            EXPECT_EQ(r->secondName.Str(), c.second) << c.key;
        }
    }

    // The assembly record of a stored corpus structure.
    RingParent* Assembly(const std::string& key) {
        const std::string molfile =
            naming_test::ReadFile(std::string(SKELVANE_NAMING_TEST_DATA) + "/names/" + key + ".mol");
        EXPECT_TRUE(OpenDictionaryFile(SKELVANE_NAMING_DICTIONARY));
        EXPECT_TRUE(ReadMolfile(molfile.c_str())) << key;
        EXPECT_TRUE(CheckElementsAndCharges() && PerceiveComponentParent()) << key << " " << Engine().ErrorCode;
        for (RingParent* r = Engine().RingParentList; r; r = r->next)
            if (r->assemblyFlag) return r;
        return nullptr;
    }
};

TEST_F(RingAssemblyNamesTest, NamesOfAssembliesOfIdenticalMonocycles) {
    ExpectParentNames({
        // The locant set [1,1'] of carbocycles is left out.
        {"biphenyl", "biphenyl", "biphenyl"},
        {"bicyclohexyl", "bicyclohexyl", "bicyclohexyl"},
        {"bipyridine22", "[2,2']bipyridinyl", "2,2'-bipyridinyl"},
        {"bipyridine24", "[2,4']bipyridinyl", "2,4'-bipyridinyl"},
        // Three members: junctions separated by ";", primes by member.
        {"tercyclohexane", "[1,1';4',1'']tercyclohexane", "1,1';4',1''-tercyclohexane"},
        {"terpyridine", "[2,2';6',2'']terpyridine", "2,2';6',2''-terpyridine"},
        // Two members joined by a double bond; bridged members.
        {"bicyclohexylidene", "bicyclohexylidene", "bicyclohexylidene"},
        {"binorbornyl", "[2,2']bi[bicyclo[2.2.1]heptyl]", "2,2'-bi[bicyclo[2.2.1]heptyl]"},
        {"biadamantyl", "[1,1']biadamantyl", "1,1'-biadamantyl"},
        // Spiro members; members with heteroatoms by their own names.
        {"bispirodecyl", "[2,2']bi[spiro[4.5]decyl]", "2,2'-bi[spiro[4.5]decyl]"},
        {"bioxanorbornyl", "[2,2']bi[7-oxa-bicyclo[2.2.1]heptyl]", "2,2'-bi[7-oxa-bicyclo[2.2.1]heptyl]"},
        {"bioxaspirodecyl", "[8,8']bi[1-oxa-spiro[4.5]decyl]", "8,8'-bi[1-oxa-spiro[4.5]decyl]"},
        // A member name with its own locants is bracketed; lambda locants
        // move in front of the assembly's, primed by member.
        {"bidioxanyl22", "[2,2']bi[[1,3]dioxanyl]", "2,2'-bi[[1,3]dioxanyl]"},
        {"bisulfolanyl33",
         "octahydro-1*,1'*-1\xE0\x1F" "6\x22,1'\xE0\x1F" "6\x22-[3,3']bithiophenyl",
         "octahydro-1*,1'*-1\xE0\x1F" "6\x22,1'\xE0\x1F" "6\x22-3,3'-bithiophenyl"},
        // Fused members: their own locants (with the blank letter mark 0x0E),
        // primed by member.
        {"binaphthyl11", "[1\x0E,1\x0E']binaphthalenyl", "1\x0E,1\x0E'-binaphthalenyl"},
        {"biquinolinyl", "[2\x0E,2\x0E']biquinolinyl", "2\x0E,2\x0E'-biquinolinyl"},
        {"ternaphthalene", "[2\x0E,2\x0E';6\x0E',2\x0E'']ternaphthalene",
         "2\x0E,2\x0E';6\x0E',2\x0E''-ternaphthalene"},
        // Fully saturated fused members: one hydro prefix, no locants.
        {"icosahydrobinaphthyl", "icosahydro-[2\x0E,2\x0E']binaphthalenyl",
         "icosahydro-2\x0E,2\x0E'-binaphthalenyl"},
    });
}

TEST_F(RingAssemblyNamesTest, SaturatedPositionsOfMembersBecomeHydroPrefixes) {
    // Each member's positions against its mancude form, member by member
    // with its primes: indicated hydrogen ("*"), hydro locants, or one
    // prefix without locants when the assembly has no double bond.
    ExpectParentNames({
        {"bipyrrolyl", "1*,1'*-[2,2']bipyrrolyl", "1*,1'*-2,2'-bipyrrolyl"},
        // Linked through the nitrogens: no hydrogen to cite.
        {"bipyrrolyl11", "[1,1']bipyrrolyl", "1,1'-bipyrrolyl"},
        {"biindolyl33", "1\x0E*,1\x0E'*-[3\x0E,3\x0E']biindolyl", "1\x0E*,1\x0E'*-3\x0E,3\x0E'-biindolyl"},
        {"octahydrobinaphthyl22",
         "5\x0E,6\x0E,7\x0E,8\x0E,5\x0E',6\x0E',7\x0E',8\x0E'-octahydro-[2\x0E,2\x0E']binaphthalenyl",
         "5\x0E,6\x0E,7\x0E,8\x0E,5\x0E',6\x0E',7\x0E',8\x0E'-octahydro-2\x0E,2\x0E'-binaphthalenyl"},
        // The saturated member takes the unprimed locants.
        {"tetrahydrobinaphthyl11", "5\x0E,6\x0E,7\x0E,8\x0E-tetrahydro-[1\x0E,1\x0E']binaphthalenyl",
         "5\x0E,6\x0E,7\x0E,8\x0E-tetrahydro-1\x0E,1\x0E'-binaphthalenyl"},
        {"biindenyl22", "1\x0E*,1\x0E'*-[2\x0E,2\x0E']biindenyl", "1\x0E*,1\x0E'*-2\x0E,2\x0E'-biindenyl"},
        {"bitetrahydrofuranyl", "octahydro-[2,2']bifuranyl", "octahydro-2,2'-bifuranyl"},
        // Saturated members whose mancude form holds one atom too many for
        // its double bonds keep their indicated hydrogen.
        {"bioxanyl44", "octahydro-2*,2'*-[4,4']bipyranyl", "octahydro-2*,2'*-4,4'-bipyranyl"},
        {"tetrahydrobifuranyl", "2,3,4,5-tetrahydro-[2,2']bifuranyl", "2,3,4,5-tetrahydro-2,2'-bifuranyl"},
    });
}

TEST_F(RingAssemblyNamesTest, CarbocycleAndBridgedMembersCiteTheirDoubleBonds) {
    // A cyclohexane joins a cyclohexene; the members' double bonds follow
    // the name, each member's with its primes, "e" of "ane" dropped before
    // one; the links are numbered first, then the double bonds.
    ExpectParentNames({
        {"cyclohexylcyclohexene", "bicyclohexyl-1-ene", "bicyclohexyl-1-ene"},
        {"cyclohexenylcyclohexene", "bicyclohexyl-1,1'-diene", "bicyclohexyl-1,1'-diene"},
        {"cyclopentylcyclopentene", "bicyclopentyl-2-ene", "bicyclopentyl-2-ene"},
        {"tercyclohexene", "[1,1';4',1'']tercyclohexan-1-ene", "1,1';4',1''-tercyclohexan-1-ene"},
        // Not 5,5' for the links with the double bonds at 2,2'.
        {"binorbornenyl", "[2,2']bi[bicyclo[2.2.1]heptyl]-5,5'-diene", "2,2'-bi[bicyclo[2.2.1]heptyl]-5,5'-diene"},
        {"bispirodecenyl", "[2,2']bi[spiro[4.5]decyl]-2,2'-diene", "2,2'-bi[spiro[4.5]decyl]-2,2'-diene"},
        // The double bond before the outer bonds: the methyl's member second.
        {"methylbicyclohexenyl", "bicyclohexyl-1-ene", "bicyclohexyl-1-ene"},
    });
    // The principal group before the double bond: its member numbered
    // toward it, the bond from the last position to the first "1(6)".
    Restart();
    RingParent* r = Assembly("bicyclohexenylcarboxylicacid");
    ASSERT_TRUE(r);
    AtomSet principal;
    for (int a = 1; a <= Engine().AtomCount; ++a)
        for (int b = 1; b <= Engine().AtomCount; ++b)
            if (Engine().AtomElement[size_t(b)] == 6 && AtomSetOf(r->atomList).Has(a) &&
                !AtomSetOf(r->atomList).Has(b) && Bond(a, b))
                principal.Add(a);
    ASSERT_TRUE(NameRingAssembly(*r, &principal));
    EXPECT_EQ(r->name.Str(), "bicyclohexyl-1\xC8" "6\xC9-ene");
}

TEST_F(RingAssemblyNamesTest, HydroPrefixTooLongForTheNameFails) {
    std::string first = "[1,1']binaphthalenyl", second = "1,1'-binaphthalenyl";
    ASSERT_TRUE(JoinAssemblyHydroPrefix("5,6,7,8-tetrahydro-", first, second));
    EXPECT_EQ(first, "5,6,7,8-tetrahydro-[1,1']binaphthalenyl");
    EXPECT_EQ(second, "5,6,7,8-tetrahydro-1,1'-binaphthalenyl");
    // 180 characters of primed locants and the name reach 200.
    first = "[1,1']binaphthalenyl";
    const std::string hydro(180, '\'');
    EXPECT_FALSE(JoinAssemblyHydroPrefix(hydro, first, second));
    EXPECT_EQ(Engine().ErrorCode, 227);
    EXPECT_EQ(first, "[1,1']binaphthalenyl");
}

TEST_F(RingAssemblyNamesTest, AssembliesNamedAsSubstituents) {
    // The ring atom bonded to the atom outside (element 6, or the ring atom
    // bonded to oxygen's carbon) takes the free valence; the prefix is cited
    // in parentheses when it begins with its locant set.
    struct Case {
        const char* key;
        const char* first;
    } cases[] = {
        {"biphenylylmethanol", "\xFC" "biphenyl-4-yl"},
        {"bipyridinylmethanol", "\xFB[2,2']bipyridinyl-6-yl"},
        {"bicyclohexylidenylmethanol", "\xFC" "bicyclohexyliden-4-yl"},
        {"bicyclohexenylylbenzoicacid", "\xFC" "bicyclohexyl-3-en-4-yl"},
        // The links first (2,2'), then the attachment: 5, not 2 with the
        // links at 2,5'.
        {"binorbornylylmethanol", "\xFB[2,2']bi[bicyclo[2.2.1]heptyl]-5-yl"},
        {"terphenylylmethanol", "\xFB[1,1';4',1'']terphenyl-4-yl"},
        {"binaphthylmethanol", "\xFB[1\x0E,1\x0E']binaphthalenyl-2\x0E-yl"},
        {"binaphthylylmethanol", "\xFB[2\x0E,2\x0E']binaphthalenyl-6\x0E-yl"},
        // Hydro prefixes in front make the prefix one to cite in parentheses.
        {"bipyrrolylmethanol", "\xFB" "1*,1'*-[2,2']bipyrrolyl-5-yl"},
    };
    for (const Case& c : cases) {
        Restart();
        RingParent* r = Assembly(c.key);
        ASSERT_TRUE(r) << c.key;
        const AtomSet ring = AtomSetOf(r->atomList);
        AssemblyPrefix prefix;
        for (int a = 1; a <= Engine().AtomCount && !prefix.attachment; ++a)
            for (int b = 1; b <= Engine().AtomCount; ++b)
                if (ring.Has(a) && !ring.Has(b) && Bond(a, b)) {
                    prefix.attachment = a;
                    prefix.partner = b;
                    break;
                }
        ASSERT_TRUE(NameRingAssembly(*r, nullptr, &prefix)) << c.key;
        EXPECT_EQ(r->name.Str(), c.first) << c.key;
    }
}

TEST_F(RingAssemblyNamesTest, NumberingsFollowTheLinksAndTheOuterBonds) {
    // Biphenyl: each member numbered from its link atom, in either
    // direction, and the chain from either end: eight numberings left open.
    RingParent* r = Assembly("biphenyl");
    ASSERT_TRUE(r);
    NameParentRing(*r);
    int slots = 0;
    while (slots < 17 && r->numberings[size_t(slots)][0].number)
        ++slots;
    EXPECT_EQ(slots, 8);
    EXPECT_EQ(r->ambiguous, 1);
    // 3-Chlorobiphenyl: the substituted member comes first, the chlorine
    // at 3 (not 5); only the other member's two directions are left.
    Restart();
    r = Assembly("chlorobiphenyl3");
    ASSERT_TRUE(r);
    NameParentRing(*r);
    EXPECT_NE(r->numberings[1][0].number, 0);
    EXPECT_EQ(r->numberings[2][0].number, 0);
    int chlorine = 0;
    for (int a = 1; a <= Engine().AtomCount; ++a)
        if (Engine().AtomElement[size_t(a)] == 17) chlorine = a;
    int position = 0;
    for (int k = 0; k < 12; ++k)
        for (int b = 1; b <= Engine().AtomCount; ++b)
            if (b == chlorine && Bond(r->numberings[0][size_t(k)].number, b)) position = k + 1;
    EXPECT_EQ(position, 3);
    // Heteromonocycle members that differ in their double bonds get no
    // assembly name: a pyridine and a piperidine.
    Restart();
    r = Assembly("piperidinylpyridine");
    ASSERT_TRUE(r);
    EXPECT_FALSE(NameRingAssembly(*r));
    // A triple bond in the assembly is not named here.
    Restart();
    r = Assembly("bicyclohexyl");
    ASSERT_TRUE(r);
    RingParent copy = *r;
    copy.tripleBonds = 1;
    EXPECT_FALSE(NameRingAssembly(copy));
}

// The position (1-based, member after member) in numbering slot 0 of the
// ring atom bonded to an atom of the element.
int PositionOfNeighbour(const RingParent& r, int element) {
    for (int k = 0; k < 12; ++k)
        for (int b = 1; b <= Engine().AtomCount; ++b)
            if (Engine().AtomElement[size_t(b)] == element && Bond(r.numberings[0][size_t(k)].number, b)) return k + 1;
    return 0;
}

TEST_F(RingAssemblyNamesTest, PrincipalGroupsTakeTheLowestLocantsFirst) {
    // 2'-Chloro-biphenyl-4-ol: by the outer bonds alone the chlorine's
    // member comes first (2-chloro-biphenyl-4'-ol); with the hydroxy carbon
    // as principal atom its member does, the chlorine at 2'.
    RingParent* r = Assembly("chlorobiphenylol2");
    ASSERT_TRUE(r);
    ASSERT_TRUE(NameRingAssembly(*r));
    EXPECT_EQ(PositionOfNeighbour(*r, 17), 2);
    EXPECT_EQ(PositionOfNeighbour(*r, 8), 6 + 4);
    AtomSet principal;
    for (int a = 1; a <= Engine().AtomCount; ++a)
        for (int b = 1; b <= Engine().AtomCount; ++b)
            if (Engine().AtomElement[size_t(b)] == 8 && Engine().AtomElement[size_t(a)] == 6 && Bond(a, b))
                principal.Add(a);
    ASSERT_TRUE(NameRingAssembly(*r, &principal));
    EXPECT_EQ(PositionOfNeighbour(*r, 8), 4);
    EXPECT_EQ(PositionOfNeighbour(*r, 17), 6 + 2);
}

} // namespace
