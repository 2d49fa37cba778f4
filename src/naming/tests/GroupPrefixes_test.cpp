// Group prefixes by the atom through which a group is reached: the record
// rewritten for the attachment, the prefix records split off it, and which
// record the dispatch picks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "naming/tests/NameTreeSupport.h"

using namespace tavlex;
using naming_test::BondSpec;
using naming_test::Shown;

namespace {

// Fixture for the prefix rules. A test lays out a molecule with Atoms, adds records with Group,
// calls Reach, then reads the outcome from the same record pointers, from GroupsAfter and from the
// engine's error fields. Reach collects the group atoms from the record list as it stands at the
// call, so a record added later is not seen.
class GroupPrefixesTest : public naming_test::NameTreeTest {
protected:
    // Runs the rules for the group reached at p from parent, as the tree
    // builder does (its group atoms are the records' atoms).
    static void Reach(int p, int parent) {
        // A fresh builder for each call, so group atoms gathered for one case do not carry into
        // the next.
        TreeBuilder b;
        // Walks the whole list whatever a record's code, and adds atoms shared by several records
        // once per record: three records on {2, 3}, {2, 3, 4, 5} and {2, 3, 4, 5} make ten Add
        // calls.
        for (const GroupRecord* g = Engine().GroupList; g; g = g->next)
            for (int a : AtomsOf(*g))
                b.groupAtoms.Add(a);
        // Runs after the loop because it is handed the filled builder. Nothing is returned: the
        // effects show in the engine's records, bonds and error fields.
        NameGroupPrefixAtAtom(b, p, parent);
    }
};

// Atomic numbers, used as the element lists of Atoms. Chlorine has no constant and stands as a
// plain 17 in the tables.
constexpr int C = 6, N = 7, O = 8, P = 15, S = 16, Se = 34;
// Kept apart from the text that follows it because a hex escape takes in every hex digit after it:
// written in one literal, the "ca" of "carbamimidoylimino" would join the escape. The split
// literals in the table, such as the one before "5", end an escape in the same way.
const std::string kC = "%\xFC";

using Piece = std::pair<std::string, std::vector<int>>;

// One row of the table, filled by position, so a new field in the middle would shift the later
// values of every row. The last three have defaults and may be left out; a row that needs code0
// but not marker writes -1 for marker first.
struct PrefixCase {
    const char* what;
    std::vector<int> elements;
    // Each bond is two atom numbers and the bond order, with atoms counted from 1 in the order of
    // elements.
    std::vector<BondSpec> bonds;
    int code, variant;
    // Both lists are passed on as written, not derived from the bonds. The first row lists
    // attachment 1 alone, although carbon 6 is also bonded to the group's sulfur.
    std::vector<int> atoms, attachments;
    std::string entry;
    int p, parent;
    std::string name;          // the record's entry afterwards
    // Order counts: guanidine goes in as {2, 3, 4, 5} and is expected back as {2, 4, 5, 3}, so a
    // pure reordering must be spelled out. Since empty means unchanged, a row cannot expect a
    // record left without atoms.
    std::vector<int> kept;     // its atoms afterwards (empty: unchanged)
    std::vector<Piece> pieces; // the records appended, in order
    // The default is -1 because 0 is a real expectation, as in the urea row; the same holds for
    // code0.
    int marker = -1;           // -1: not checked
    int code0 = -1;            // the record's code afterwards, -1: not checked
    int outer = 0;             // the record's outer atom
};

// Atom 1 is the parent carbon throughout.
TEST_F(GroupPrefixesTest, PrefixRulesByFamilyAndReachedAtom) {
    // Several rows form pairs that differ in one condition. Guanidine on a single bond 1-2 becomes
    // guanidino with marker 80, on a double bond carbamimidoylimino with marker 83 and code 0.
    // Kept atoms and pieces need not add up to the original group: the ester {3, 4, 2} keeps 2 and
    // splits off 4, while carbon 3 ends in neither.
    const std::vector<PrefixCase> cases = {
        {"sulfonate ester through its ester O",
         {C, O, S, O, O, C}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 2}, {3, 6, 1}},
         12, 2, {2, 3, 4, 5}, {1}, "sulfonate", 2, 1,
         "%oxy", {2}, {{"#\xFC" "sulfonyl", {3, 4, 5}}}, -1, 0},
        {"phosphonic ester, one attachment: renamed in place",
         {C, O, P, O, O, O}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}, {3, 6, 1}},
         84, 2, {2, 3, 4, 5, 6}, {1}, "phosphate", 2, 1,
         kC + "phosphonooxy", {}, {}},
        {"phosphonic ester, two attachments: two one-atom records",
         {C, O, P, O, O, O, C}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}, {3, 6, 1}, {6, 7, 1}},
         84, 2, {2, 3, 4, 5, 6}, {1, 7}, "phosphate", 2, 1,
         "%phosphoryloxy", {3, 4, 2}, {{"%oxy", {6}}, {"%hydroxy", {5}}}},
        {"code 91 through S",
         {C, S, P, S, S, S}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}, {3, 6, 1}},
         91, 2, {2, 3, 4, 5, 6}, {1}, "tetrathiophosphate", 2, 1,
         "%dithiophosphonosulfanyl", {}, {}},
        {"carboximidic acid through C: chalcogen part, imino, methyl",
         {C, C, N, O, C}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {3, 5, 1}},
         8, 2, {2, 3, 4}, {1}, "carboximidic acid", 2, 1,
         "%methyl", {2}, {{"imine!imino", {3}}, {"%hydroxy", {4}}}, -1, 0},
        {"imidic acid through C whose nitrogen bears only that carbon",
         {C, C, N, O}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}},
         8, 2, {2, 3, 4}, {1}, "carboximidic acid", 2, 1,
         "carboximidic acid", {}, {}},
        {"guanidine, equal ends, single attachment",
         {C, N, C, N, N, C, C}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}, {4, 6, 1}, {5, 7, 1}},
         165, 0, {2, 3, 4, 5}, {1}, "guanidine", 2, 1,
         "%guanidino", {2, 4, 5, 3}, {}, 80},
        {"guanidine, equal ends, double attachment",
         {C, N, C, N, N, C, C}, {{1, 2, 2}, {2, 3, 1}, {3, 4, 1}, {3, 5, 1}, {4, 6, 1}, {5, 7, 1}},
         165, 0, {2, 3, 4, 5}, {1}, "guanidine", 2, 1,
         kC + "carbamimidoylimino", {4, 5, 2, 3}, {}, 83, 0},
        {"bridging thionocarbonate through O",
         {C, O, C, S, S, C}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}, {5, 6, 1}},
         51, 2, {2, 3, 4, 5}, {1, 6}, "carbonodithioate", 2, 1,
         kC + "sulfanylthiocarbonyloxy", {}, {}},
        {"monovalent carbonic diester keeps its entry",
         {C, O, C, O, O}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}},
         42, 2, {2, 3, 4, 5}, {1}, "carbonate", 2, 1,
         "carbonate", {}, {}},
        {"carbamic acid reached through its N",
         {C, N, C, O, O}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}},
         55, 0, {2, 3, 4, 5}, {1}, "carbamic acid", 2, 1,
         "amine!amino", {2}, {{"%carboxy", {3, 5, 4}}}, -1, 0},
        {"sulfonate ester reached at an atom doubly bonded in the group keeps its entry",
         {C, O, S, O, O, C}, {{1, 4, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 2}, {3, 6, 1}},
         12, 2, {2, 3, 4, 5}, {1}, "sulfonate", 4, 1,
         "sulfonate", {}, {}},
        {"carboxylic acid reached through its carbon is unchanged",
         {C, N, C, O, O}, {{1, 3, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}},
         55, 0, {2, 3, 4, 5}, {1}, "carbamic acid", 3, 1,
         "carbamic acid", {}, {}},
        {"ester reached through its alkoxy O: oxy, oxo, the carbon to the chain",
         {C, O, C, O}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}},
         1, 2, {3, 4, 2}, {1}, "carboxylate", 2, 1,
         "%oxy", {2}, {{"%oxo", {4}}}, -1, 0},
        {"three-atom diazene oxide without attachments",
         {C, N, N, O}, {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}},
         197, 0, {2, 3, 4}, {}, "diazene oxide", 2, 1,
         "%diazenyl", {2, 3}, {{"%oxy", {4}}}, -1, 13},
        {"oxime reached through its oxygen keeps its entry, the carbon leaves",
         {C, O, C, N}, {{1, 2, 1}, {2, 4, 1}, {3, 4, 2}},
         175, 5, {3, 4, 2}, {1}, "oxime%hydroxyimino", 2, 1,
         "oxime%hydroxyimino", {4, 2}, {}, -1, 0},
        {"urea through a singly bonded nitrogen",
         {C, N, C, O, N}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}},
         161, 0, {2, 3, 4, 5}, {1}, "urea", 2, 1,
         "%ureido", {2, 4, 5, 3}, {}, 0},
        {"phosphane: one prefix per ligand",
         {C, P, 17, 17}, {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}},
         116, 2, {2, 3, 4}, {1}, "phosphane", 2, 1,
         "%phosphanyl", {2}, {{"%chloro", {3}}, {"%chloro", {4}}}, -1, 0},
        {"sulfonamide reached through its nitrogen",
         {C, N, S, O, O, C}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 2}, {3, 6, 1}},
         149, 2, {2, 3, 4, 5}, {1}, "sulfonamide", 2, 1,
         "amine!amino", {2}, {{"#\xFC" "sulfonyl", {3, 4, 5}}}, -1, 0},
        {"phosphinic ester through its ester O",
         {C, O, P, O, O}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}},
         19, 2, {2, 3, 4, 5}, {1}, "phosphonate", 2, 1,
         "%phosphinoyloxy", {4, 3, 2}, {{"%hydroxy", {5}}}, -1, 0},
        {"phosphonic ester through its phosphorus",
         {C, P, O, O, O}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {2, 5, 1}},
         19, 2, {2, 3, 4, 5}, {1}, "phosphonate", 2, 1,
         "%phosphoryl", {3, 2}, {{"%hydroxy", {4}}, {"%hydroxy", {5}}}, -1, 0},
        {"phosphorimidic acid through O",
         {C, O, P, N, O}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}},
         88, 0, {2, 3, 4, 5}, {1}, "phosphorimidate", 2, 1,
         "%phosphorimidoyloxy", {3, 4, 2}, {{"%hydroxy", {5}}}},
        {"phosphorimidic acid through N",
         {C, N, P, O, O}, {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {3, 5, 1}},
         88, 0, {2, 3, 4, 5}, {1}, "phosphorimidate", 2, 1,
         "%\xE0\x1F" "5\x22-phosphanylideneamino", {3, 2}, {{"%hydroxy", {4}}, {"%hydroxy", {5}}}, -1, 0},
        {"phosphoramidic ester through N",
         {C, N, P, O, O}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}},
         103, 2, {2, 3, 4, 5}, {1}, "phosphoramidate", 2, 1,
         "amine!amino", {2}, {{"%phosphoryl", {3, 4}}, {"%hydroxy", {5}}}, -1, 0},
        {"phosphorochloridic acid through O",
         {C, O, P, O, O, 17}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}, {3, 6, 1}},
         94, 2, {2, 3, 4, 5, 6}, {1}, "phosphorochloridate", 2, 1,
         "%phosphoryloxy", {3, 4, 2}, {{"%hydroxy", {5}}, {"%chloro", {6}}}, -1, 0},
        {"isourea through its oxygen, monovalent",
         {C, O, C, N, N}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}},
         157, 0, {2, 3, 4, 5}, {1}, "isourea", 2, 1,
         kC + "carbamimidoyloxy", {}, {}, 0, 0},
        {"isothiourea through a singly bonded nitrogen",
         {C, N, C, S, N}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {3, 5, 2}},
         158, 0, {2, 3, 4, 5}, {1}, "isothiourea", 2, 1,
         kC + "isothioureido", {2, 4, 5, 3}, {}, 0},
        {"thiourea on a double bond",
         {C, N, C, S, N}, {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}},
         162, 0, {2, 3, 4, 5}, {1}, "thiourea", 2, 1,
         kC + "thiocarbamoylimino", {}, {}, -1, 0},
        {"formohydrazide through its far nitrogen",
         {C, N, N, C, O}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 2}},
         170, 4, {2, 3, 4, 5}, {1}, "formohydrazide", 2, 1,
         ":hydrazino", {2, 3}, {{"%formyl", {4, 5}}}},
        {"oxime through its nitrogen, free oxygen",
         {C, N, O, C}, {{1, 2, 1}, {2, 3, 1}, {2, 4, 2}},
         175, 5, {4, 2, 3}, {}, "oxime%hydroxyimino", 2, 1,
         "amine!amino", {2}, {{"%hydroxy", {3}}}, -1, 0, 5},
        {"oxime through its carbon",
         {C, C, N, O}, {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}},
         175, 5, {2, 3, 4}, {}, "oxime%hydroxyimino", 2, 1,
         "%methyl", {2}, {{"%hydroxyimino", {3, 4}}}, -1, 0},
        {"carbonimidoyl chloride through its carbon",
         {C, C, N, 17, C}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {3, 5, 1}},
         127, 0, {2, 3, 4}, {1}, "carbonimidoyl chloride", 2, 1,
         "%methyl", {2}, {{"imine!imino", {3}}, {"%chloro", {4}}}, -1, 0},
        {"carbonimidoyl azide named by its entry",
         {C, C, N, N, N, N, C}, {{1, 2, 1}, {2, 3, 2}, {3, 7, 1}, {2, 4, 1}, {4, 5, 2}, {5, 6, 2}},
         127, 0, {2, 3, 4, 5, 6}, {1}, "carbonimidoyl azide#?azidocarbonimidoyl", 2, 1,
         "%methyl", {2}, {{"imine!imino", {3}}, {"%azido", {4, 5, 6}}}, -1, 0},
    };
    for (const PrefixCase& c : cases) {
        // The checks below do not stop the loop on failure, so this label tells which row a
        // failure belongs to.
        SCOPED_TRACE(c.what);
        Atoms(c.elements, c.bonds);
        // The argument order differs from the field order: outer comes before attachments, and
        // variant after them. The pointer is held across Reach because the reached record is
        // rewritten in place.
        GroupRecord* r = Group(c.code, c.atoms, c.entry, c.outer, c.attachments, c.variant, false);
        Reach(c.p, c.parent);
        // Also required of rows whose entry stays as it was: leaving a record alone is not an
        // error.
        EXPECT_EQ(Engine().ErrorFlag, 0);
        EXPECT_EQ(Shown(r->name.Str()), Shown(c.name));
        EXPECT_EQ(AtomsOf(*r), c.kept.empty() ? c.atoms : c.kept);
        if (c.marker >= 0) {
            EXPECT_EQ(r->marker, c.marker);
        }
        if (c.code0 >= 0) {
            EXPECT_EQ(r->groupClass, c.code0);
        }
        std::vector<Piece> pieces;
        // Skips the one record made above, leaving those that Reach appended.
        for (const GroupRecord* g : GroupsAfter(1))
            pieces.push_back({Shown(g->name.Str()), AtomsOf(*g)});
        std::vector<Piece> expected;
        for (const Piece& e : c.pieces)
            expected.push_back({Shown(e.first), e.second});
        // Compares number, order, entries and atoms at once; a row without pieces thereby demands
        // that nothing was appended.
        EXPECT_EQ(pieces, expected);
        // The next row relies on starting with an empty record list, since GroupsAfter(1) skips a
        // single record and Reach walks the entire list.
        Restart();
    }
}

// Formamidine 2-3=4 reached at 2 through a double bond from its parent: the
// entry stays and only its end atoms change places.
TEST_F(GroupPrefixesTest, FormamidineOnADoubleBondSwapsItsEnds) {
    Atoms({C, N, C, N}, {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}});
    GroupRecord* r = Group(156, {2, 3, 4}, "formamidine%formimidoylimino", 0, {1}, 0, false);
    // Group takes no end atoms, so they are set by hand before Reach. They start as 2 and 4 and
    // must come back as 4 and 2, which leaves the reached atom as the second end.
    r->endAtom1 = 2;
    r->endAtom2 = 4;
    Reach(2, 1);
    EXPECT_EQ(r->name, "formamidine%formimidoylimino");
    EXPECT_EQ(r->endAtom1, 4);
    EXPECT_EQ(r->endAtom2, 2);
    EXPECT_TRUE(GroupsAfter(1).empty());
}

// Same chain as the first sulfonate row, but with selenium as the reached atom and code 15. The
// refusal is read from ErrorCode, whereas the table checks ErrorFlag.
TEST_F(GroupPrefixesTest, ThiosulfonateReachedThroughSeleniumIsRefused) {
    Atoms({C, Se, S, O, S, C}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 2}, {3, 6, 1}});
    Group(15, {2, 3, 4, 5}, "thiosulfonate", 0, {1}, 2, false);
    Reach(2, 1);
    EXPECT_EQ(Engine().ErrorCode, 270);
}

TEST_F(GroupPrefixesTest, OnlyTheFirstCandidateHoldingTheAtomIsRewritten) {
    Atoms({C, O, S, O, O, C}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 2}, {3, 6, 1}});
    // Holds atom 2 and stands first in the list, yet must be passed over: its code 30 is what
    // keeps it out.
    GroupRecord* other = Group(30, {2, 3}, "not a candidate", 0, {}, 2, false);
    GroupRecord* first = Group(12, {2, 3, 4, 5}, "sulfonate", 0, {1}, 2, false);
    // Identical to the record before it, so position alone decides between them.
    GroupRecord* second = Group(12, {2, 3, 4, 5}, "sulfonate", 0, {1}, 2, false);
    Reach(2, 1);
    EXPECT_EQ(other->name, "not a candidate");
    EXPECT_EQ(first->name, "%oxy");
    EXPECT_EQ(second->name, "sulfonate");
    // Three records were made here, so one more means a single split; rewriting the second
    // sulfonate too would have appended another piece.
    EXPECT_EQ(GroupsAfter(3).size(), 1u);
    Restart();
    // An atom that no candidate holds changes nothing.
    Atoms({C, O, S, O, O, C}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 2}, {3, 6, 1}});
    // Same atoms and entry as the sulfonate above but code 30, which shows that the choice goes by
    // the code and not by the entry text.
    GroupRecord* held = Group(30, {2, 3, 4, 5}, "sulfonate", 0, {1}, 2, false);
    Reach(2, 1);
    EXPECT_EQ(held->name, "sulfonate");
    EXPECT_EQ(GroupsAfter(1).size(), 0u);
}

// Amidine 2(=3)-4 on parent 1, reached at 2: the C=N bond moves to 4 unless
// the other nitrogen has a double bond of its own and the group bridges.
TEST_F(GroupPrefixesTest, AmidineImineBondMovesToTheOtherNitrogen) {
    Atoms({N, N, C, N, C}, {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}});
    Group(148, {2, 3, 4}, "amidine", 0, {1}, 0, false);
    Reach(2, 1);
    // The two orders trade places, 2 and 1 becoming 1 and 2, so the bond orders at carbon 3 still
    // add up to 3.
    EXPECT_EQ(Bond(3, 2), 1);
    EXPECT_EQ(Bond(3, 4), 2);
    Restart();
    // Nitrogen 4 now has a double bond to 5, and 5 is listed as a second attachment, so both
    // conditions of the exception hold together. Moving the bond would give nitrogen 4 two double
    // bonds, 3=4=5.
    Atoms({C, N, C, N, C}, {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}});
    Group(148, {2, 3, 4}, "amidine", 0, {1, 5}, 0, false);
    Reach(2, 1);
    EXPECT_EQ(Bond(3, 2), 2);
    EXPECT_EQ(Bond(3, 4), 1);
}

} // namespace
