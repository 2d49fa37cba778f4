// The molfile model to interchange trees and back.
#include <sstream>

#include <gtest/gtest.h>

#include "formats/AromaticKekule.h"
#include "formats/MolfileMolecule.h"
#include "formats/MolfileToSVX.h"
#include "formats/MolfileWriter.h"
#include "formats/SVXToMolfile.h"
#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "formats/tests/CorpusMolecule.h"
#include "formats/tests/MolfileTestSupport.h"
#include "interchange/SVXAltGroup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXBracketedGroup.h"
#include "interchange/SVXFragment.h"
#include <cmath>
#include <cstdio>
#include "formats/CTabTextWriter.h"
#include "formats/SmilesConnTab.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXObjectTag.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXReactionStep.h"
#include "interchange/SVXText.h"

namespace {

using molfile_test::MolfileTest;

// Gathers the direct children filed under one tag, in the order FindChildrenByTag yields them;
// anything nested deeper is not found. The cast is unchecked, so T has to be the class that the
// tag stands for. The pointers are borrowed from the tree, so the document must outlive the list.
template <typename T> std::vector<const T*> Children(const SVXObject& parent, uint16_t tag)
{
    std::vector<const T*> list;
    for (const auto& entry : parent.FindChildrenByTag(tag))
        list.push_back(static_cast<const T*>(entry.second.get()));
    return list;
}

// Goes through at(0), so a document without a page throws std::out_of_range and fails the running
// test instead of reading past an empty list. The reference lives only as long as the document.
const SVXPage& PageOf(const SVXDocument& document)
{
    return *Children<SVXPage>(document, SVXObj::Page).at(0);
}

// Looks only at fragments directly under the first page. A fragment nested in a superatom node or
// in an alternative group does not count, and having none throws, as in PageOf.
const SVXFragment& FirstFragment(const SVXDocument& document)
{
    return *Children<SVXFragment>(PageOf(document), SVXObj::Fragment).at(0);
}

// Gives the label only when there is exactly one text child. No text and several texts both come
// back as an empty string, so a test expecting "" cannot tell the two apart.
std::string TextOf(const SVXObject& node)
{
    const auto texts = Children<SVXText>(node, SVXObj::Text);
    return texts.size() == 1 ? texts[0]->Text.str : std::string();
}

// The three lines a molfile has before its counts line: name, program and an empty comment.
// Dropping one would make the counts line be read as part of the header.
const char kHeader[] = "name\n  program\n\n";

// The counts line is passed without its newline, while the body must bring its own after every
// line. The atom and bond numbers in the counts have to match the body, since the format finds its
// blocks by them.
std::string Molfile(const std::string& counts, const std::string& body)
{
    return kHeader + counts + "\n" + body + "M  END\n";
}

// The atom is written at (1, 2) but has to arrive at (0, 0): the drawing is placed by its own
// extent, and one atom has none. A bare carbon also gains a visible label that spells out its four
// hydrogens.
TEST_F(MolfileTest, LoneCarbonBecomesAMethaneNodeAtTheOrigin)
{
    auto document = Molfile_MakeSVXDocument(Read(
        Molfile("  1  0  0  0  0  0  0  0  0  0999 V2000", "    1.0000    2.0000    0.0000 C   0  0\n")));
    const auto nodes = Children<SVXNode>(FirstFragment(*document), SVXObj::Node);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->Position(), (SVXPoint{0, 0}));
    EXPECT_EQ(nodes[0]->Element, 6);
    EXPECT_EQ(TextOf(*nodes[0]), "CH4");
}

// The valence field states an atom's hydrogens exactly, and so does a query
// count of H0; bonds of aromatic type leave the count unstated.
TEST_F(MolfileTest, ValenceFieldStatesTheHydrogens)
{
    // Here the columns after the symbol matter: the fourth is the query hydrogen count, where 1
    // means H0, and the sixth is the valence, where 0 means not given and 15 means zero.
    const std::string atoms = "    0.0000    0.0000    0.0000 C   0  0  0  0  0  3\n"
                               "    1.0000    0.0000    0.0000 I   0  0  0  0  0  2\n"
                               "    2.0000    0.0000    0.0000 Cl  0  0  0  0  0  0\n"
                               "    3.0000    0.0000    0.0000 Cl  0  0  0  0  0  0\n"
                               "    4.0000    0.0000    0.0000 N   0  0  0  0  0 15\n"
                               "    5.0000    0.0000    0.0000 O   0  0  0  1  0  0\n"
                               "    6.0000    0.0000    0.0000 C   0  0  0  0  0  0\n"
                               "    7.0000    0.0000    0.0000 C   0  0  0  0  0  4\n"
                               "    8.0000    0.0000    0.0000 C   0  0  0  0  0  0\n";
    const std::string bonds = "  2  3  1  0\n  2  4  1  0\n  6  7  1  0\n  8  9  4  0\n";
    auto document =
        Molfile_MakeSVXDocument(Read(Molfile("  9  4  0  0  0  0  0  0  0  0999 V2000", atoms + bonds)));
    const auto nodes = Children<SVXNode>(FirstFragment(*document), SVXObj::Node);
    ASSERT_EQ(nodes.size(), 9u);
    // -1 is an unstated count. Atom 1 has valence 3 and no bonds, so 3 hydrogens; atom 2 has
    // valence 2, used up by its two bonds, so 0. Atom 5 has valence 15, so 0, and atom 6 is H0.
    // Atom 8 gives valence 4, yet its aromatic bond keeps it at -1.
    const int16_t expected[] = {3, 0, -1, -1, 0, 0, -1, -1, -1};
    for (size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i]->NumHydrogens, expected[i]) << "atom " << i + 1;
}

// Aromatic bonds read from a molfile count their hydrogens by a Kekule form:
// N-methylpyrrole keeps its nitrogen at three bonds and no hydrogen.
TEST_F(MolfileTest, AromaticBondsGiveKekuleHydrogenCounts)
{
    // Atoms 1 to 5 form the ring, a regular pentagon on the unit circle, and atom 6 is the methyl
    // carbon, one unit out from the nitrogen.
    const std::string atoms = "    1.0000    0.0000    0.0000 N   0  0  0  0  0  0\n"
        "    0.3090    0.9511    0.0000 C   0  0  0  0  0  0\n"
        "   -0.8090    0.5878    0.0000 C   0  0  0  0  0  0\n"
        "   -0.8090   -0.5878    0.0000 C   0  0  0  0  0  0\n"
        "    0.3090   -0.9511    0.0000 C   0  0  0  0  0  0\n"
        "    2.0000    0.0000    0.0000 C   0  0  0  0  0  0\n";
    const std::string bonds = "  1  2  4  0\n  2  3  4  0\n  3  4  4  0\n  4  5  4  0\n  5  1  4  0\n  1  6  1  0\n";
    auto document =
        Molfile_MakeSVXDocument(Read(Molfile("  6  6  0  0  0  0  0  0  0  0999 V2000", atoms + bonds)));
    // The counts are taken from the molecule built out of the tree, not from the nodes' own
    // NumHydrogens, so this also covers the step that turns aromatic orders into hydrogen counts.
    std::unique_ptr<kvMolecule> mol = corpus_test::MoleculeOf(*document);
    kvCTab* ctab = mol->GetCTab(kvErr_Throw);
    // The nitrogen has two ring bonds and the methyl, three in all, so none is left for a
    // hydrogen. A ring carbon has one double and one single bond and so one hydrogen; the methyl
    // carbon has one bond and so three.
    const int expected[] = {0, 1, 1, 1, 1, 3};
    for (int16_t a = 0; a < mol->GetNA(); ++a)
        EXPECT_EQ(ctab->NumImplicitHydrogens(a), expected[a]) << "atom " << a + 1;
}

// Aromatic bonds (type 4) stay aromatic (the import draws them as circled
// rings), but the ring nitrogen their Kekule form needs without a double bond
// (indole's, imidazole's first) states its hydrogen; a pyridine's states
// none. Writers without aromatic bonds get the Kekule form; bonds with no
// Kekule form stay aromatic there too.
TEST_F(MolfileTest, AromaticNitrogensKeepTheirHydrogen)
{
    // Atom lines are read by column: three coordinates of ten characters, a space, then the symbol
    // padded to three. Without the padding, a one-letter symbol would shift the number fields
    // behind it.
    auto atomLine = [](double x, double y, const char* symbol) {
        char line[80];
        std::snprintf(line, sizeof line, "%10.4f%10.4f    0.0000 %-3s 0  0  0  0  0  0\n", x, y, symbol);
        return std::string(line);
    };
    // One aromatic system with its bonds given as pairs of atom numbers that count from 1, as in
    // the file. The same document is checked as a tree, as a text table and as SMILES.
    struct Case {
        const char* name;
        std::vector<const char*> symbols;
        std::vector<std::pair<int, int>> aromatic;
        std::vector<int> stated; // NumHydrogens per atom
        // Each double bond takes up two atoms, so this is half of the atoms that remain once the
        // hydrogen-bearing nitrogen is set aside: indole has 8 left and so 4, imidazole 4 and so
        // 2. Zero marks the system without a form, whose three carbons cannot be paired off.
        int doubles;             // in the Kekule form the text writers write
    };
    const Case cases[] = {
        {"indole",
         {"N", "C", "C", "C", "C", "C", "C", "C", "C"},
         {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 1}, {9, 4}},
         {1, -1, -1, -1, -1, -1, -1, -1, -1},
         4},
        {"pyridine", {"N", "C", "C", "C", "C", "C"}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}}, {-1, -1, -1, -1, -1, -1}, 3},
        {"imidazole", {"N", "C", "N", "C", "C"}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}}, {1, -1, -1, -1, -1}, 2},
        {"three carbons of a ring", {"C", "C", "C"}, {{1, 2}, {2, 3}}, {-1, -1, -1}, 0},
    };
    for (const Case& c : cases) {
        std::string atoms, bonds;
        // Steps of 0.7 radians round a unit circle keep the atoms apart: the ninth and last of the
        // largest case sits at 5.6, short of a full turn. The shape is otherwise arbitrary; only
        // the bonds matter here.
        for (size_t i = 0; i < c.symbols.size(); ++i)
            atoms += atomLine(std::cos(i * 0.7), std::sin(i * 0.7), c.symbols[i]);
        for (const auto& [a, b] : c.aromatic) {
            char line[32];
            std::snprintf(line, sizeof line, "%3d%3d  4  0\n", a, b);
            bonds += line;
        }
        char counts[64];
        // The first two fields, three characters each, hold the atom and bond numbers, so they are
        // made from the case's own lists and cannot drift from the lines written above.
        std::snprintf(counts, sizeof counts, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000", c.symbols.size(),
                      c.aromatic.size());
        auto document = Molfile_MakeSVXDocument(Read(Molfile(counts, atoms + bonds)));
        // 0x80 is the tree's aromatic order, the 128 that the bond type test expects for a molfile
        // type 4. It must be there even where a Kekule form exists, because only the writers
        // replace it.
        for (const SVXBond* bond : Children<SVXBond>(FirstFragment(*document), SVXObj::Bond))
            EXPECT_EQ(bond->Order, 0x80) << c.name;
        const auto nodes = Children<SVXNode>(FirstFragment(*document), SVXObj::Node);
        for (size_t i = 0; i < nodes.size(); ++i)
            EXPECT_EQ(nodes[i]->NumHydrogens, c.stated[i]) << c.name << " atom " << i + 1;

        // The table is filled from the same document just checked, so a Kekule form showing up
        // here was made on the way out and not by the reader.
        ffTextStructure table;
        ffTextStructure_FromSVXDocument(table, *document);
        int doubles = 0, aromatic = 0;
        for (const ffTextBond& bond : table.bonds) {
            doubles += bond.order == 2;
            aromatic += bond.order == 0x80;
        }
        EXPECT_EQ(doubles, c.doubles) << c.name << ": the text formats' Kekule form";
        // It is all or nothing: with a form no aromatic bond may be left, and without one the
        // table must keep them all, which is 2 for the three carbons.
        EXPECT_EQ(aromatic, c.doubles ? 0 : int(c.aromatic.size())) << c.name;
        LinearConnTab smiles;
        smiles.FromSVXDocument(*document);
        const std::string written = smiles.WriteSMILES();
        // Looking at the first atom is enough because it is the only one that states a hydrogen in
        // these cases. The check works both ways, so a pyridine written with "[nH]" fails as well.
        EXPECT_EQ(written.find("[nH]") != std::string::npos, c.stated[0] == 1) << c.name << ": " << written;
    }
}

// The third atom lies 2000 units away and has no bond. It is there only to stretch the extent,
// which lowers the scale that the import picks; the tested bond joins the first two atoms.
const char kThreeAtoms[] = "    0.0000    0.0000    0.0000 C   0  0\n"
                           "    1.0000    0.0000    0.0000 C   0  0\n"
                           " 2000.0000    0.0000    0.0000 O   0  0\n";

TEST_F(MolfileTest, BondTypesStereoAndScale)
{
    // Type and stereo are the molfile's numbers, order and display the tree's. Orders are not bond
    // counts: a triple bond, type 3, becomes 4, and the query types 8 and 6 become -1 and 129.
    // Stereo 4 on a single bond and 3 on a double bond both end as display 8.
    const struct {
        int type, stereo;
        int32_t order, display;
    } cases[] = {
        {4, 0, 128, 1}, {1, 6, 1, 3}, {1, 1, 1, 6},  {1, 4, 1, 8},
        {2, 3, 2, 8},   {3, 0, 4, 0}, {8, 0, -1, 0}, {6, 0, 129, 0},
    };
    for (const auto& c : cases) {
        char bond[20];
        std::snprintf(bond, sizeof bond, "  1  2%3d%3d\n", c.type, c.stereo);
        auto document = Molfile_MakeSVXDocument(
            Read(Molfile("  3  1  0  0  0  0  0  0  0  0999 V2000", std::string(kThreeAtoms) + bond)));
        const auto bonds = Children<SVXBond>(FirstFragment(*document), SVXObj::Bond);
        ASSERT_EQ(bonds.size(), 1u);
        EXPECT_EQ(bonds[0]->Order, c.order) << "type " << c.type << " stereo " << c.stereo;
        EXPECT_EQ(bonds[0]->Details().Display, c.display) << "type " << c.type << " stereo " << c.stereo;
        const auto nodes = Children<SVXNode>(FirstFragment(*document), SVXObj::Node);
        // Tree positions are fixed point with 65536 to the unit. The second atom is 1.0 to the
        // right of the first, so it lands at 15 units, half of the 30 that the small superatom
        // drawing further down gets.
        EXPECT_EQ(nodes[1]->Position().x, 15 * 65536) << "scale 15 for an extent of 2000";
    }
}

// Atoms 2 and 3 form the group, and bond 1 crosses its edge. On the page only atom 1 and one
// labelled node remain; the grouped atoms move into a fragment inside that node.
TEST_F(MolfileTest, SuperatomBecomesAFragmentNode)
{
    const std::string body =
        "    0.0000    0.0000    0.0000 C   0  0\n"
        "    1.0000    0.0000    0.0000 C   0  0\n"
        "    2.0000    0.0000    0.0000 O   0  0\n"
        "  1  2  1  0\n  2  3  1  0\n"
        "M  STY  1   1 SUP\nM  SAL   1  2   2   3\nM  SBL   1  1   1\nM  SMT   1 CH2OH\n";
    auto document = Molfile_MakeSVXDocument(Read(Molfile("  3  2  0  0  0  0  0  0  0  0999 V2000", body)));
    const SVXFragment& fragment = FirstFragment(*document);
    const auto nodes = Children<SVXNode>(fragment, SVXObj::Node);
    ASSERT_EQ(nodes.size(), 2u);
    // The order of the two nodes is left open, so the superatom is picked by its node type. If
    // neither had type 5, the second would be taken and the next check would report it.
    const SVXNode* superatom = nodes[0]->NodeType == 5 ? nodes[0] : nodes[1];
    const SVXNode* outer = superatom == nodes[0] ? nodes[1] : nodes[0];
    EXPECT_EQ(superatom->NodeType, 5);
    EXPECT_EQ(TextOf(*superatom), "CH2OH");
    const auto innerNodes =
        Children<SVXNode>(*Children<SVXFragment>(*superatom, SVXObj::Fragment).at(0), SVXObj::Node);
    // Two atoms of the group plus one node of type 12, the connection point that stands for the
    // outside neighbour. There is one such point because a single bond crosses.
    ASSERT_EQ(innerNodes.size(), 3u);
    int external = 0;
    for (const SVXNode* node : innerNodes)
        external += node->NodeType == 12;
    EXPECT_EQ(external, 1);
    const auto bonds = Children<SVXBond>(fragment, SVXObj::Bond);
    ASSERT_EQ(bonds.size(), 1u);
    EXPECT_EQ(bonds[0]->BeginNode(), outer);
    EXPECT_EQ(bonds[0]->EndNode(), superatom);
    // Atom 2, the group's end of bond 1, is 1.0 from atom 1, which at a scale of 30 gives 30
    // units. Atom 3, the group's other atom, has no say in where the label goes.
    EXPECT_EQ(superatom->Position().x, 30 * 65536) << "placed at the inner end of the crossing bond";

    // Back to a molfile: the superatom is expanded again with its "SUP" group.
    document->settings.bondLength = 30 * 65536;
    // The connection point must not come back as an atom, and the outer bond with its inner
    // counterpart must come back as one bond. That leaves the 3 atoms and 2 bonds of the input.
    MDLMolFile back = Molfile_FromSVX(*document);
    EXPECT_EQ(back.atoms.size(), 3u);
    EXPECT_EQ(back.bonds.size(), 2u);
    ASSERT_EQ(back.sgroups.size(), 1u);
    EXPECT_EQ(back.sgroups[0].subscript, "CH2OH");
    EXPECT_EQ(back.sgroups[0].atoms.size(), 2u);
    EXPECT_EQ(back.sgroups[0].crossingBonds.size(), 1u);
}

// The map number is the tenth number after the symbol. Number 1 sits on a carbon of the reactant
// and one of the first product, so they pair up. Number 2 is on both oxygens and on the second
// product's nitrogen, which makes the partner ambiguous, so it gives no pair.
TEST_F(MolfileTest, ReactionAtomMapPairsNumbersUsedTwice)
{
    const std::string mol = "$MOL\nm\n\n\n  2  0  0  0  0  0  0  0  0  0999 V2000\n"
                            "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  1  0  0\n"
                            "    1.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  2  0  0\nM  END\n";
    const std::string mol3 =
        "$MOL\nm\n\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
        "    0.0000    0.0000    0.0000 N   0  0  0  0  0  0  0  0  0  2  0  0\nM  END\n";
    // The counts line announces one reactant and two products. The blocks follow in that order, so
    // the same text used first is the reactant and used again is the first product.
    std::istringstream in("$RXN\n\n\n\n  1  2\n" + mol + mol + mol3);
    auto document = Rxnfile_MakeSVXDocument(Rxnfile_Read(in));
    const auto steps = Children<SVXReactionStep>(PageOf(*document), SVXObj::ReactionStep);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0]->ReactionStepReactants.size(), 1u);
    EXPECT_EQ(steps[0]->ReactionStepProducts.size(), 2u);
    ASSERT_EQ(steps[0]->ReactionStepAtomMap.size(), 1u) << "number 2 is used three times";
    const auto fragments = Children<SVXFragment>(PageOf(*document), SVXObj::Fragment);
    EXPECT_EQ(uint32_t(steps[0]->ReactionStepReactants[0]), fragments[0]->GetObjectID());
    const auto reactantNodes = Children<SVXNode>(*fragments[0], SVXObj::Node);
    const auto productNodes = Children<SVXNode>(*fragments[1], SVXObj::Node);
    EXPECT_EQ(steps[0]->ReactionStepAtomMap[0],
              (SVXReactionStep::AtomPair{int32_t(reactantNodes[0]->GetObjectID()),
                                         int32_t(productNodes[0]->GetObjectID())}));
}

TEST_F(MolfileTest, PolymerBracketsAndChiralFlag)
{
    // This string already ends with the bond lines, so the property lines appended below come in
    // the right place. The chain is 1-2-3-4, one unit apart.
    const std::string atoms =
        "    0.0000    0.0000    0.0000 C   0  0\n    1.0000    0.0000    0.0000 C   0  0\n"
        "    2.0000    0.0000    0.0000 C   0  0\n    3.0000    0.0000    0.0000 C   0  0\n"
        "  1  2  1  0\n  2  3  1  0\n  3  4  1  0\n";
    // The group holds atoms 2 and 3, with bonds 1 and 3 crossing. Its brackets stand at x 0.5 and
    // 2.5, the midpoints of those bonds. The group's type is left out, so the same lines serve
    // both the SRU and the COP cases.
    const std::string brackets = "M  SAL   1  2   2   3\nM  SBL   1  2   1   3\nM  SMT   1 n\n"
                                 "M  SDI   1  4    0.5000    0.5000    0.5000   -0.5000\n"
                                 "M  SDI   1  4    2.5000   -0.5000    2.5000    0.5000\n";
    auto sru = Molfile_MakeSVXDocument(
        Read(Molfile("  4  3  0  0  1  0  0  0  0  0999 V2000", atoms + "M  STY  1   1 SRU\n" + brackets)));
    const auto graphics = Children<SVXGraphic>(FirstFragment(*sru), SVXObj::Graphic);
    // The fifth field of the counts line is the chiral flag, set to 1 here, and it adds the third
    // graphic. The copolymer files below leave it at 0 and so have just the two brackets.
    ASSERT_EQ(graphics.size(), 3u) << "two brackets and the chiral symbol";
    const SVXGraphic* left = graphics[0];
    const SVXGraphic* right = graphics[1];
    EXPECT_EQ(left->GraphicType, 6);
    // Only the second bracket of the pair carries the usage and the "n" label; the first stays at
    // 0. Code that looks for the repeat label must therefore look at the right one.
    EXPECT_EQ(left->BracketUsage, 0);
    EXPECT_EQ(right->BracketUsage, 3);
    EXPECT_EQ(right->BracketType, 3);
    const auto tags = Children<SVXObjectTag>(*right, SVXObj::ObjectTag);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0]->Name, "bracketusage");
    EXPECT_EQ(tags[0]->StringValue, "n");
    EXPECT_EQ(graphics[2]->GraphicType, 7);
    EXPECT_EQ(graphics[2]->SymbolType, 11);

    // The usage is taken from the subtype line: COP alone does not say whether the units are
    // random, block or alternating.
    const struct {
        const char* subtype;
        int32_t usage;
    } cases[] = {{"RAN", 8}, {"BLO", 9}, {"ALT", 7}};
    for (const auto& c : cases) {
        auto cop = Molfile_MakeSVXDocument(
            Read(Molfile("  4  3  0  0  0  0  0  0  0  0999 V2000",
                         atoms + "M  STY  1   1 COP\nM  SST  1   1 " + c.subtype + "\n" + brackets)));
        const auto copGraphics = Children<SVXGraphic>(FirstFragment(*cop), SVXObj::Graphic);
        ASSERT_EQ(copGraphics.size(), 2u) << c.subtype;
        EXPECT_EQ(copGraphics[1]->BracketUsage, c.usage) << c.subtype;
    }
}

// In an atom label, \s starts a subscript and \n returns to normal text. Both vanish from the
// string, so the run starts count the remaining characters: "CH" from 0, "2" from 2, "OH" from 3.
TEST_F(MolfileTest, LabelEscapesBecomeStyleRuns)
{
    auto document = Molfile_MakeSVXDocument(
        Read(Molfile("  1  0  0  0  0  0  0  0  0  0999 V2000",
                     "    0.0000    0.0000    0.0000 C   0  0\nA    1\nCH\\s2\\nOH\nM  APO  1   1   1\n")));
    const auto nodes = Children<SVXNode>(FirstFragment(*document), SVXObj::Node);
    const auto texts = Children<SVXText>(*nodes.at(0), SVXObj::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Text.str, "CH2OH");
    ASSERT_EQ(texts[0]->Text.runs.size(), 3u);
    EXPECT_EQ(texts[0]->Text.runs[0].start, 0);
    EXPECT_EQ(texts[0]->Text.runs[1].start, 2);
    EXPECT_EQ(texts[0]->Text.runs[1].face, 32);
    EXPECT_EQ(texts[0]->Text.runs[2].start, 3);
    EXPECT_EQ(texts[0]->Text.runs[2].face, 0);
}

// R atoms find the R-group the file numbers them by, not the group's position.
TEST_F(MolfileTest, RGroupAtomsPointAtTheirFileNumberedGroup)
{
    // The RGP line gives atom 1 the group number 5 and atom 2 the number 3, while the file lists
    // group 3 before group 5. Numbers and positions therefore disagree on purpose: taking 5 or 3
    // as a position would find no group among two.
    const std::string text =
        "$MDL  REV  1\n$MOL\n$HDR\nroot\n\n\n$END HDR\n$CTAB\n"
        "  2  1  0  0  0  0  0  0  0  0999 V2000\n"
        "    0.0000    0.0000    0.0000 R#  0  0\n    1.0000    0.0000    0.0000 R#  0  0\n  1  2  1  0\n"
        "M  RGP  2   1   5   2   3\nM  END\n$END CTAB\n"
        "$RGP\n  3\n$CTAB\n  1  0  0  0  0  0  0  0  0  0999 V2000\n    0.0000    0.0000    0.0000 N   0  0\n"
        "M  APO  1   1   1\nM  END\n$END CTAB\n$END RGP\n"
        "$RGP\n  5\n$CTAB\n  1  0  0  0  0  0  0  0  0  0999 V2000\n    0.0000    0.0000    0.0000 O   0  0\n"
        "M  APO  1   1   1\nM  END\n$END CTAB\n$END RGP\n$END MOL\n";
    auto document = Molfile_MakeSVXDocument(Read(text));
    const SVXPage& page = PageOf(*document);
    const auto groups = Children<SVXNamedAlternativeGroup>(page, SVXObj::NamedAlternativeGroup);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(TextOf(*groups[0]), "R3");
    EXPECT_EQ(TextOf(*groups[1]), "R5");
    const SVXFragment* root = nullptr;
    // The groups' own fragments are children of the groups and do not appear in the page's list,
    // so the last fragment found here is the root structure.
    for (const SVXFragment* fragment : Children<SVXFragment>(page, SVXObj::Fragment))
        root = fragment;
    ASSERT_NE(root, nullptr);
    const auto nodes = Children<SVXNode>(*root, SVXObj::Node);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->Details().AltGroupID, int32_t(groups[1]->GetObjectID()));
    EXPECT_EQ(TextOf(*nodes[0]), "R5");
    EXPECT_EQ(nodes[1]->Details().AltGroupID, int32_t(groups[0]->GetObjectID()));
    const auto memberNodes =
        Children<SVXNode>(*Children<SVXFragment>(*groups[0], SVXObj::Fragment).at(0), SVXObj::Node);
    // The member is one nitrogen, and its attachment point from the APO line becomes a second node
    // of type 12, placed after the atom.
    ASSERT_EQ(memberNodes.size(), 2u);
    EXPECT_EQ(memberNodes[1]->NodeType, 12);
    EXPECT_EQ(TextOf(*memberNodes[0]), "") << "an attachment carbon is no methane";
}

// A hand-made tree: a page with one fragment.
class TreeTest : public MolfileTest {
protected:
    // googletest runs this before each test, so every test begins with an empty fragment and IDs
    // counted from the start.
    void SetUp() override
    {
        MolfileTest::SetUp();
        NewDocument();
    }

    // Starts over within a test that loops over cases. Replacing the document destroys the old
    // tree, so nodes and bonds obtained earlier must not be used afterwards. The fragment takes ID
    // 1, so the first node added gets 2, which the reaction tests rely on.
    void NewDocument()
    {
        m_lastID = 1;
        m_document = std::make_unique<SVXDocument>(0);
        // The nodes are drawn 20 units apart to match this length, so such a bond comes out as one
        // standard bond when the writer scales the drawing.
        m_document->settings.bondLength = 20 * 65536;
        SVXPage* page = static_cast<SVXPage*>(m_document->AddChild(std::make_unique<SVXPage>(0)));
        m_fragment = static_cast<SVXFragment*>(page->AddChild(std::make_unique<SVXFragment>(1)));
    }

    // Takes positions in whole units and converts them to fixed point, so the values must stay
    // below 32768 in size to fit. A label uses up a second ID: the next object after a labelled
    // node 2 gets 4. The tree owns the node; the pointer is borrowed.
    SVXNode* AddNode(int16_t element, double x, double y, const char* label = nullptr)
    {
        auto* node = static_cast<SVXNode*>(m_fragment->AddChild(std::make_unique<SVXNode>(++m_lastID)));
        node->Element = element;
        node->SetPosition(int32_t(x * 65536), int32_t(y * 65536));
        if (label) node->AddChild(std::make_unique<SVXText>(++m_lastID, label));
        return node;
    }

    // The direction matters: wedge displays and the dative order are read from begin to end. Both
    // nodes have to exist first, so an AddNode call in the argument list gets the lower ID.
    SVXBond* AddBond(SVXNode* begin, SVXNode* end, int32_t order = 1, int32_t display = 0)
    {
        auto* bond = static_cast<SVXBond*>(m_fragment->AddChild(std::make_unique<SVXBond>(++m_lastID)));
        bond->Connect(begin, end);
        bond->Order = order;
        bond->MutableDetails().Display = display;
        return bond;
    }

    std::unique_ptr<SVXDocument> m_document;
    // Points into m_document and is set anew by NewDocument along with it.
    SVXFragment* m_fragment = nullptr;
    // The last ID handed out, which is why it is raised before use. Tests that number objects by
    // hand use values from 50 up to stay clear of it.
    uint32_t m_lastID = 1;
};

// The bond is 20 units, exactly one bond length, and is written 0.825 long. Centring puts the ends
// at -0.4125 and 0.4125, whatever the place on the page: 100 and 120 leave no trace, and the
// shared y of 200 becomes 0.
TEST_F(TreeTest, DoubleBondCentredAndScaled)
{
    SVXNode* c = AddNode(6, 100, 200);
    AddBond(c, AddNode(8, 120, 200), 2);
    MDLMolFile m = Molfile_FromSVX(*m_document);
    ASSERT_EQ(m.atoms.size(), 2u);
    ASSERT_EQ(m.bonds.size(), 1u);
    EXPECT_EQ(m.bonds[0].type, 2);
    EXPECT_EQ(m.atoms[0].symbol, "C");
    EXPECT_EQ(m.atoms[1].symbol, "O");
    EXPECT_DOUBLE_EQ(m.atoms[0].x, -0.4125);
    EXPECT_DOUBLE_EQ(m.atoms[1].x, 0.4125);
    EXPECT_DOUBLE_EQ(m.atoms[0].y, 0.0);
}

// Order 4096 is the dative bond, which is written by what its ends are. Nitrogen to oxygen becomes
// a single bond with +1 and -1, sulfur to oxygen a plain double bond, and iron to carbon a single
// bond without charges but with valence 3 on the carbon.
TEST_F(TreeTest, DativeBonds)
{
    const struct {
        int16_t from, to;
        int32_t type, fromCharge, toCharge, toValence;
    } cases[] = {
        {7, 8, 1, 1, -1, 0},
        {16, 8, 2, 0, 0, 0},
        {26, 6, 1, 0, 0, 3},
    };
    for (const auto& c : cases) {
        NewDocument();
        SVXNode* from = AddNode(c.from, 0, 0);
        AddBond(from, AddNode(c.to, 20, 0), 4096);
        MDLMolFile m = Molfile_FromSVX(*m_document);
        ASSERT_EQ(m.bonds.size(), 1u);
        EXPECT_EQ(m.bonds[0].type, c.type) << c.from << "->" << c.to;
        EXPECT_EQ(m.atoms[0].charge, c.fromCharge) << c.from << "->" << c.to;
        EXPECT_EQ(m.atoms[1].charge, c.toCharge) << c.from << "->" << c.to;
        EXPECT_EQ(m.atoms[1].valence, c.toValence) << c.from << "->" << c.to;
    }
    NewDocument();
    SVXNode* n = AddNode(7, 0, 0);
    AddBond(n, AddNode(8, 20, 0), 4096);
    const std::string text = Molfile_Text(Molfile_FromSVX(*m_document));
    // The line holds two entries, each an atom number and a charge: atom 1 with 1 and atom 2 with
    // -1.
    EXPECT_NE(text.find("M  CHG  2   1   1   2  -1\n"), std::string::npos);
}

// Only wedges carry stereo; plain hashed, dashed, dotted and bold bonds do not.
TEST_F(TreeTest, StereoComesOnlyFromWedgeDisplays)
{
    // A molfile wedge starts at the bond's first atom. Displays 4, 7, 10 and 12 have theirs at the
    // tree's end node, so the writer exchanges the atoms rather than using another stereo code. On
    // a double bond only the wavy display 8 counts and gives 3; a wedge, as in the last row, is
    // dropped.
    const struct {
        int32_t display;
        int32_t order;
        int32_t stereo;
        bool swapped;
    } cases[] = {
        {0, 1, 0, false}, {1, 1, 0, false},  {2, 1, 0, false},  {3, 1, 6, false},
        {4, 1, 6, true},  {5, 1, 0, false},  {6, 1, 1, false},  {7, 1, 1, true},
        {8, 1, 4, false}, {8, 2, 3, false},  {9, 1, 1, false},  {10, 1, 1, true},
        {12, 1, 4, true}, {13, 1, 0, false}, {14, 1, 0, false}, {6, 2, 0, false},
    };
    for (const auto& c : cases) {
        NewDocument();
        SVXNode* begin = AddNode(6, 0, 0);
        AddBond(begin, AddNode(8, 20, 0), c.order, c.display);
        MDLMolFile m = Molfile_FromSVX(*m_document);
        ASSERT_EQ(m.bonds.size(), 1u);
        EXPECT_EQ(m.bonds[0].stereo, c.stereo) << "display " << c.display << " order " << c.order;
        EXPECT_EQ(m.bonds[0].atom1, c.swapped ? 2 : 1) << "display " << c.display;
    }
}

// A molfile atom list holds at most five elements, and this one has six. It is written as an R
// atom whose group has one single-atom member per element, in list order, so the second member is
// nitrogen. Each is joined through attachment point 1.
TEST_F(TreeTest, LongElementListBecomesAnRGroup)
{
    SVXNode* list = AddNode(0, 0, 0);
    list->NodeType = 2;
    list->MutableDetails().ElementList = {6, 7, 8, 9, 15, 16};
    SVXNode* carbon = AddNode(6, 20, 0);
    AddBond(carbon, list);
    MDLMolFile m = Molfile_FromSVX(*m_document);
    EXPECT_EQ(m.atoms[0].symbol, "R#");
    EXPECT_EQ(m.atoms[0].rgroupNumber, 1);
    ASSERT_EQ(m.rgroups.size(), 1u);
    ASSERT_EQ(m.rgroups[0].members.size(), 6u);
    EXPECT_EQ(m.rgroups[0].members[1].atoms[0].symbol, "N");
    EXPECT_EQ(m.rgroups[0].members[1].atoms[0].attachmentPoint, 1);

    // An excluding list names what the atom must not be, which no set of alternative members can
    // express. It therefore stays an atom list even with the same six elements.
    NewDocument();
    SVXNode* excluding = AddNode(0, 0, 0);
    excluding->NodeType = 2;
    excluding->MutableDetails().ElementList = {6, 7, 8, 9, 15, 16};
    excluding->MutableDetails().ElementListExcludes = true;
    MDLMolFile q = Molfile_FromSVX(*m_document);
    EXPECT_EQ(q.atoms[0].symbol, "L");
    EXPECT_EQ(q.atomListCount, 1);
    EXPECT_TRUE(q.rgroups.empty());
}

TEST_F(TreeTest, PhenylSuperatomIsExpanded)
{
    SVXNode* methyl = AddNode(6, 0, 0);
    SVXNode* phenyl = AddNode(6, 20, 0, "Ph");
    phenyl->NodeType = 5;
    AddBond(methyl, phenyl);
    auto* inner = static_cast<SVXFragment*>(phenyl->AddChild(std::make_unique<SVXFragment>(++m_lastID)));
    std::vector<SVXNode*> ring;
    // The ring atoms are simply set in a row, because the checks below concern only the counts and
    // the bonding.
    for (int i = 0; i < 6; ++i) {
        ring.push_back(static_cast<SVXNode*>(inner->AddChild(std::make_unique<SVXNode>(++m_lastID))));
        ring.back()->SetPosition((30 + 10 * i) * 65536, 0);
    }
    SVXNode* point = static_cast<SVXNode*>(inner->AddChild(std::make_unique<SVXNode>(++m_lastID)));
    point->NodeType = 12;
    // The bonds take turns as double and single, starting with a double one, and the modulo joins
    // the sixth atom back to the first.
    for (int i = 0; i < 6; ++i) {
        auto* bond = static_cast<SVXBond*>(inner->AddChild(std::make_unique<SVXBond>(++m_lastID)));
        bond->Connect(ring[size_t(i)], ring[size_t((i + 1) % 6)]);
        bond->Order = i % 2 ? 1 : 2;
    }
    auto* crossing = static_cast<SVXBond*>(inner->AddChild(std::make_unique<SVXBond>(++m_lastID)));
    crossing->Connect(point, ring[0]);
    // The connection point disappears, and its bond to the ring merges with the outer bond from
    // the methyl. That leaves 1 + 6 atoms and 6 + 1 bonds.
    MDLMolFile m = Molfile_FromSVX(*m_document);
    EXPECT_EQ(m.atoms.size(), 7u);
    EXPECT_EQ(m.bonds.size(), 7u);
    ASSERT_EQ(m.sgroups.size(), 1u);
    EXPECT_EQ(m.sgroups[0].type, kSgSUP);
    EXPECT_EQ(m.sgroups[0].subscript, "Ph");
    EXPECT_EQ(m.sgroups[0].atoms.size(), 6u);
    ASSERT_EQ(m.sgroups[0].crossingBonds.size(), 1u);
    // Crossing bonds are kept as numbers that count from 1, so they go through Bond() and not
    // straight into the vector. The merged bond must end at atom 2, the ring atom that the
    // connection point was bonded to.
    const MDLBond& outerBond = m.Bond(m.sgroups[0].crossingBonds[0]);
    EXPECT_EQ(outerBond.atom1, 1);
    EXPECT_EQ(outerBond.atom2, 2);
}

// The most negative y of the interchange range (the top) is written like any
// other, for a node and for the unplaced atoms of a superatom there.
TEST_F(TreeTest, MostNegativeYIsTheTop)
{
    // The page's y grows downwards and the molfile's upwards, so the sign has to turn over.
    // INT32_MIN has no positive counterpart in 32 bits, so negating it as an integer would
    // overflow.
    for (const bool superatom : {false, true}) {
        NewDocument();
        SVXNode* methyl = AddNode(6, 0, 0);
        SVXNode* top = AddNode(8, 0, 0, superatom ? "OH" : nullptr);
        top->SetPosition(0, INT32_MIN);
        AddBond(methyl, top);
        if (superatom) {
            top->NodeType = 5;
            auto* inner = static_cast<SVXFragment*>(top->AddChild(std::make_unique<SVXFragment>(++m_lastID)));
            // This oxygen is given no position. It must take the superatom's place at the top,
            // otherwise the last comparison fails for the superatom case.
            auto* oxygen = static_cast<SVXNode*>(inner->AddChild(std::make_unique<SVXNode>(++m_lastID)));
            oxygen->Element = 8;
            auto* point = static_cast<SVXNode*>(inner->AddChild(std::make_unique<SVXNode>(++m_lastID)));
            point->NodeType = 12;
            static_cast<SVXBond*>(inner->AddChild(std::make_unique<SVXBond>(++m_lastID)))->Connect(point, oxygen);
        }
        MDLMolFile m = Molfile_FromSVX(*m_document);
        ASSERT_EQ(m.atoms.size(), 2u) << superatom;
        EXPECT_EQ(m.atoms[1].symbol, "O") << superatom;
        EXPECT_GT(m.atoms[1].y, m.atoms[0].y) << (superatom ? "superatom" : "node");
    }
}

// The link runs through IDs: the group names its atoms, its attachment names the bracket graphic
// 50, and the crossing bond below that names the bond. A wrong ID at any of these steps would
// break the chain.
TEST_F(TreeTest, CopolymerBracketBecomesAnSGroup)
{
    SVXNode* a = AddNode(6, 0, 0);
    SVXNode* b = AddNode(6, 20, 0);
    SVXNode* c = AddNode(6, 40, 0);
    SVXBond* ab = AddBond(a, b);
    AddBond(b, c);
    // PageOf gives a const page, but the document itself is not const, so casting that away to add
    // children is well defined.
    SVXPage& page = *const_cast<SVXPage*>(&PageOf(*m_document));
    auto* bracket = static_cast<SVXGraphic*>(m_fragment->AddChild(std::make_unique<SVXGraphic>(50)));
    bracket->GraphicType = 6;
    bracket->BracketType = 5;
    bracket->SetBounds(SVXRect{-10 * 65536, 10 * 65536, 10 * 65536, 10 * 65536});
    auto group = std::make_unique<SVXBracketedGroup>(60);
    group->BracketUsage = 8;
    group->BracketedObjectIDs = {int32_t(b->GetObjectID())};
    auto* attachment =
        static_cast<SVXBracketAttachment*>(group->AddChild(std::make_unique<SVXBracketAttachment>(61)));
    attachment->GraphicID = 50;
    auto* crossing =
        static_cast<SVXCrossingBond*>(attachment->AddChild(std::make_unique<SVXCrossingBond>(62)));
    crossing->BondID = int32_t(ab->GetObjectID());
    page.AddChild(std::move(group));
    MDLMolFile m = Molfile_FromSVX(*m_document);
    ASSERT_EQ(m.sgroups.size(), 1u);
    EXPECT_EQ(m.sgroups[0].type, kSgCOP);
    EXPECT_EQ(m.sgroups[0].subtype, kSstRAN);
    EXPECT_EQ(m.sgroups[0].bracketStyle, 1);
    // The group lists numbers that count from 1: b is the second atom and ab the first bond. The
    // bond from b to c also leaves the group, but no attachment names it, so it is not listed.
    EXPECT_EQ(m.sgroups[0].atoms, (std::vector<int32_t>{2}));
    EXPECT_EQ(m.sgroups[0].crossingBonds, (std::vector<int32_t>{1}));
    ASSERT_EQ(m.sgroups[0].displayCoords.size(), 4u);
    EXPECT_NE(Molfile_Text(m).find("M  STY  1   1 COP\nM  SST  1   1 RAN\n"), std::string::npos);
}

// Two abbreviations bonded to each other: the bond between them is found
// once both are expanded, and both "SUP" groups list it as crossing.
TEST_F(TreeTest, BondedAbbreviationsShareTheirCrossingBond)
{
    // Each label holds one carbon and one connection point. With the bond between the labels there
    // are three bonds in the tree, and all of them describe the same link, so just one is to be
    // written between the two carbons.
    std::vector<SVXNode*> methyls;
    for (double x : {0.0, 20.0}) {
        SVXNode* label = AddNode(6, x, 0, "Me");
        label->NodeType = 5;
        auto* inner = static_cast<SVXFragment*>(label->AddChild(std::make_unique<SVXFragment>(++m_lastID)));
        auto* carbon = static_cast<SVXNode*>(inner->AddChild(std::make_unique<SVXNode>(++m_lastID)));
        carbon->SetPosition(int32_t(x * 65536), 0);
        auto* point = static_cast<SVXNode*>(inner->AddChild(std::make_unique<SVXNode>(++m_lastID)));
        point->NodeType = 12;
        auto* bond = static_cast<SVXBond*>(inner->AddChild(std::make_unique<SVXBond>(++m_lastID)));
        bond->Connect(point, carbon);
        methyls.push_back(label);
    }
    AddBond(methyls[0], methyls[1]);
    MDLMolFile m = Molfile_FromSVX(*m_document);
    ASSERT_EQ(m.atoms.size(), 2u);
    ASSERT_EQ(m.bonds.size(), 1u);
    ASSERT_EQ(m.sgroups.size(), 2u);
    for (const MDLSGroup& group : m.sgroups) {
        EXPECT_EQ(group.subscript, "Me");
        EXPECT_EQ(group.crossingBonds, (std::vector<int32_t>{1}));
        EXPECT_EQ(group.bondVectors.size(), 1u);
    }
}

// The added carbon is node 2 in fragment 1. Two steps with the same fragments and the same pair
// must not double anything: one reactant, one product and one map number come out.
TEST_F(TreeTest, ReactionStepsShareTheirFragments)
{
    AddNode(6, 0, 0);
    SVXPage& page = *const_cast<SVXPage*>(&PageOf(*m_document));
    auto* product = static_cast<SVXFragment*>(page.AddChild(std::make_unique<SVXFragment>(100)));
    product->AddChild(std::make_unique<SVXNode>(101));
    for (uint32_t id : {200u, 201u}) {
        auto step = std::make_unique<SVXReactionStep>(id);
        step->ReactionStepReactants = {1};
        step->ReactionStepProducts = {100};
        step->ReactionStepAtomMap = {{2, 101}};
        page.AddChild(std::move(step));
    }
    MDLRxnFile rxn = Rxnfile_FromSVX(*m_document);
    EXPECT_EQ(rxn.reactants.size(), 1u);
    ASSERT_EQ(rxn.products.size(), 1u);
    EXPECT_EQ(rxn.reactants[0].atoms[0].mappingNumber, 1);
    EXPECT_EQ(rxn.products[0].atoms[0].mappingNumber, 1);
    const std::string text = Rxnfile_Text(rxn);
    EXPECT_EQ(text.substr(0, 15), "$RXN\n\n\n\n  1  1\n");
}

// A map pair whose two atoms are both written on one side numbers neither (two products with
// the same number); the pairs across the arrow keep their numbers.
TEST_F(TreeTest, AMapPairWithinOneSideIsNotNumbered)
{
    AddNode(6, 0, 0); // node 2 of the reactant fragment 1
    SVXPage& page = *const_cast<SVXPage*>(&PageOf(*m_document));
    // Gives product 100 the nodes 101 and 102, and product 300 the nodes 301 and 302.
    for (uint32_t fragment : {100u, 300u}) {
        auto* product = static_cast<SVXFragment*>(page.AddChild(std::make_unique<SVXFragment>(fragment)));
        product->AddChild(std::make_unique<SVXNode>(fragment + 1));
        product->AddChild(std::make_unique<SVXNode>(fragment + 2));
    }
    auto step = std::make_unique<SVXReactionStep>(200);
    step->ReactionStepReactants = {1};
    step->ReactionStepProducts = {100, 300};
    step->ReactionStepAtomMap = {{2, 101}, {301, 102}};
    page.AddChild(std::move(step));
    const MDLRxnFile rxn = Rxnfile_FromSVX(*m_document);
    ASSERT_EQ(rxn.reactants.size(), 1u);
    ASSERT_EQ(rxn.products.size(), 2u);
    EXPECT_EQ(rxn.reactants[0].atoms[0].mappingNumber, 1);
    std::vector<int32_t> numbers;
    for (const MDLMolFile& product : rxn.products)
        for (const MDLAtom& atom : product.atoms) numbers.push_back(atom.mappingNumber);
    // The order is 101, 102, 301, 302. Only 101 is paired with the reactant's node 2 and gets
    // number 1; 102 and 301 are paired with each other inside the products and stay at 0.
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 0, 0, 0})) << "only the pair across the arrow";
}

TEST_F(TreeTest, NeutraliseAndRemoveSGroups)
{
    SVXNode* n = AddNode(7, 0, 0);
    SVXNode* o = AddNode(8, 20, 0);
    // Charges in the tree are fixed point with 24 fraction bits, so this is +1 and the next line
    // -1.
    n->Charge = 1 << 24;
    o->Charge = -(1 << 24);
    AddBond(n, o);
    MDLMolFile m = Molfile_FromSVX(*m_document);
    // An empty group is added so that the removal has something to remove; the tree itself gives
    // none.
    m.sgroups.push_back(MDLSGroup{});
    // The opposite charges on the two bonded atoms cancel, and the bond between them rises from
    // single to double to make up for it.
    Molfile_NeutraliseChargeSeparation(m);
    Molfile_RemoveSGroups(m);
    EXPECT_EQ(m.atoms[0].charge, 0);
    EXPECT_EQ(m.atoms[1].charge, 0);
    EXPECT_EQ(m.bonds[0].type, 2);
    EXPECT_TRUE(m.sgroups.empty());
}

} // namespace

// A double bond left open as cis or trans travels as the molfile's 3 (4 is the single bonds'
// "either"); a single bond's wavy bond stays 4.
TEST(MoleculeMolfile, EitherDoubleBondIsThreeAndEitherSingleBondFour)
{
    // This test does not use the fixture, and the table is one shared instance that another test
    // may have filled already. It is loaded only when empty, so the test works alone and in any
    // order.
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    kvMolecule molecule;
    for (int i = 0; i < 4; ++i) molecule.AddAtom(kvAtom::Create(6, 1.3 * i, i % 2 ? 0.75 : 0.0));
    molecule.AddBond(kvBond_New(0, 1, kvBond_Single));
    molecule.AddBond(kvBond_New(1, 2, kvBond_Double));
    molecule.AddBond(kvBond_New(2, 3, kvBond_Single));
    // Bonds are numbered from 0 here: 1 is the double bond in the middle and 2 the single bond
    // after it. Both get the same stereo value, so any difference in the file comes from the bond
    // order alone.
    molecule.GetBond(1)->SetGStereo(kvGStereo_Either);
    molecule.GetBond(2)->SetGStereo(kvGStereo_Either);
    const MDLMolFile file = Molfile_FromMolecule(molecule, "but-2-ene");
    ASSERT_EQ(file.bonds.size(), 3u);
    EXPECT_EQ(file.bonds[0].stereo, 0);
    EXPECT_EQ(file.bonds[1].stereo, 3);
    EXPECT_EQ(file.bonds[2].stereo, 4);

    MDLMolFile table = file;
    // Reading is more lenient than writing: a double bond marked with the single bonds' 4 is also
    // taken as open. The single bond keeps its 4 in both rounds.
    for (const int written : {3, 4}) {
        table.bonds[1].stereo = written;
        const std::unique_ptr<kvMolecule> back = Molfile_ToMolecule(table);
        EXPECT_EQ(back->GetBond(1)->GetGStereo(), kvGStereo_Either) << written;
        EXPECT_EQ(back->GetBond(2)->GetGStereo(), kvGStereo_Either);
    }
}

// Kekule forms of aromatic systems: which nitrogens carry a hydrogen, and a
// search whose work stays polynomial where no form exists or where the form
// needs several such nitrogens.
namespace {

// Atoms and bonds for Kekule_Solve, indexed from 0. Rings can be added one after another and stay
// separate from each other.
struct RingSystem {
    std::vector<KekuleAtom> atoms;
    std::vector<KekuleBond> bonds;

    // A ring of the given elements, bonded aromatically all round.
    void Ring(std::initializer_list<int32_t> elements) {
        // Taken before the new atoms go in, because the bonds below need the index at which this
        // ring begins. With a six-ring already present it is 6.
        const int32_t first = int32_t(atoms.size());
        for (int32_t element : elements) {
            KekuleAtom atom;
            atom.element = element;
            atom.degree = 2;
            atoms.push_back(atom);
        }
        const int32_t size = int32_t(elements.size());
        // The modulo closes the ring: in a five-ring starting at 6 the last bond runs from 10 back
        // to 6.
        for (int32_t i = 0; i < size; ++i)
            bonds.push_back({first + i, first + (i + 1) % size, true});
    }
};

TEST(AromaticKekule, ManyRingsAndHydrogenCarriersWithBoundedWork) {
    struct Case {
        const char* name;
        int benzenes;
        int pyrroles;
        bool oddCarbonRing; // five carbons that no form can satisfy
        bool solved;
    };
    // The second and third cases sit on both sides of the solver's limit of 12 hydrogen carriers:
    // 13 are refused although each ring alone is solvable. In the last case one impossible ring
    // makes the whole system unsolved.
    const Case cases[] = {
        {"pyrrole", 0, 1, false, true},
        {"benzenes and the most pyrroles that may carry a hydrogen", 20, 12, false, true},
        {"one pyrrole more than may carry a hydrogen", 20, 13, false, false},
        {"benzenes, pyrroles and a ring without a form", 20, 12, true, false},
    };
    for (const Case& c : cases) {
        RingSystem system;
        for (int i = 0; i < c.benzenes; ++i)
            system.Ring({6, 6, 6, 6, 6, 6});
        for (int i = 0; i < c.pyrroles; ++i)
            system.Ring({6, 6, 7, 6, 6});
        if (c.oddCarbonRing) system.Ring({6, 6, 6, 6, 6});
        const KekuleForm form = Kekule_Solve(system.atoms, system.bonds);
        EXPECT_EQ(form.solved, c.solved) << c.name;
        // The bound grows with the square of the size. For 20 benzenes and 12 pyrroles there are
        // 180 atoms and 180 bonds, so 360 and a limit of 6,480,000 steps. It is checked before the
        // unsolved cases are skipped, since a failing search is where the work could run away.
        const int64_t size = int64_t(system.atoms.size() + system.bonds.size());
        EXPECT_LT(form.work, 50 * size * size) << c.name;
        if (!form.solved) continue;
        int carriers = 0;
        for (size_t a = 0; a < system.atoms.size(); ++a) {
            int doubles = 0;
            for (size_t b = 0; b < system.bonds.size(); ++b)
                if ((system.bonds[b].atom1 == int32_t(a) || system.bonds[b].atom2 == int32_t(a)) && form.orders[b] == 2)
                    ++doubles;
            const bool carrier = form.hydrogenAtom[a];
            carriers += carrier ? 1 : 0;
            // This is the rule of a valid form: an atom has exactly one double bond, or none if it
            // carries the hydrogen. Two double bonds on one atom or a forgotten atom would both
            // fail.
            EXPECT_EQ(doubles, carrier ? 0 : 1) << c.name << ": atom " << a;
        }
        // One carrier per pyrrole and none elsewhere.
        EXPECT_EQ(carriers, c.pyrroles) << c.name;
    }
}

} // namespace

namespace {

// Free sites are the places left open beyond the drawn neighbours, so the
// query's substitution count is the neighbours plus the free sites ("6 or
// more" at most), and free sites 0 means "as drawn" (-2). The count survives
// the written text and our reader.
TEST_F(TreeTest, FreeSitesGiveTheSubstitutionCountOfNeighboursPlusSites)
{
    // Three free sites and four neighbours make 7, which is capped at 6, and so is "exactly nine".
    // The two Substituents kinds already give a total, so their neighbours are not added: up to
    // four with two neighbours stays 4.
    const struct {
        const char* name;
        uint16_t kind;
        int8_t count;
        int neighbours;
        int32_t expected;
    } cases[] = {
        {"one site, no neighbour", SVXProp::FreeSites, 1, 0, 1},
        {"one site, one neighbour", SVXProp::FreeSites, 1, 1, 2},
        {"one site, two neighbours", SVXProp::FreeSites, 1, 2, 3},
        {"two sites, three neighbours", SVXProp::FreeSites, 2, 3, 5},
        {"three sites, four neighbours", SVXProp::FreeSites, 3, 4, 6},
        {"no site, two neighbours", SVXProp::FreeSites, 0, 2, -2},
        {"up to four, two neighbours", SVXProp::SubstituentsUpTo, 4, 2, 4},
        {"exactly nine, one neighbour", SVXProp::SubstituentsExactly, 9, 1, 6},
    };
    for (const auto& c : cases) {
        NewDocument();
        // The centre is an oxygen among carbons and is added first, so the check on atom 0 below
        // proves that the count is read from the right atom.
        SVXNode* centre = AddNode(8, 100, 100);
        centre->MutableDetails().SubstituentKind = c.kind;
        centre->MutableDetails().SubstituentCount = c.count;
        // Steps of 1.2 radians spread the neighbours round the centre at one bond length; the
        // fourth reaches 3.6, so none falls on another.
        for (int i = 0; i < c.neighbours; ++i)
            AddBond(centre, AddNode(6, 100 + 20 * std::cos(i * 1.2), 100 + 20 * std::sin(i * 1.2)));
        const MDLMolFile m = Molfile_FromSVX(*m_document);
        ASSERT_FALSE(m.atoms.empty()) << c.name;
        ASSERT_EQ(m.atoms[0].symbol, "O") << c.name;
        EXPECT_EQ(m.atoms[0].substitutionCount, c.expected) << c.name;
        const std::string text = Molfile_Text(m);
        char line[32];
        // The line names one entry for atom 1 and pads the value to three characters, so "as
        // drawn" has to appear as " -2".
        std::snprintf(line, sizeof line, "M  SUB  1   1 %3d", int(c.expected));
        EXPECT_NE(text.find(line), std::string::npos) << c.name << "\n" << text;
        const MDLMolFile back = Read(text);
        ASSERT_FALSE(back.atoms.empty()) << c.name;
        EXPECT_EQ(back.atoms[0].substitutionCount, c.expected) << c.name;
    }
}

} // namespace
