/*
 * Converts small sketches, assembled from records, into interchange documents and checks the
 * nodes, bonds, groups, labels and settings that result. The free helpers build objects as byte
 * strings, and the order in which they are joined sets the indices that bonds and structure groups
 * refer to. Convert() parses the bytes, runs the converter and stores the sketch, the converter,
 * the document and its page in the fixture, from where Nodes(), Bonds() and Label() read. Each
 * call replaces that state, so pointers obtained before it must be fetched again.
 */
#include <gtest/gtest.h>

#include "formats/fuzz/FuzzSetup.h"
#include "interchange/SVXAltGroup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXReactionStep.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"
#include "sketch/SketchToSVXConverter.h"
#include "sketch/tests/SketchTestBytes.h"

namespace {

using namespace sketch_test;

std::string Word(int32_t code, int32_t value) { return Record(code, WordLE(value)); }
std::string Atom(const std::string& properties = "") { return Object(33, properties); }
// The two words are indices counted from 0, so the atoms have to be written in the order the bonds
// expect.
std::string BondOf(int32_t a, int32_t b, const std::string& properties = "")
{
    return Object(32, Record(39, WordLE(a) + WordLE(b)) + properties);
}
// The properties come before the begin record. Placed after it, they would no longer belong to the
// molecule but to the contents of its sub-sketch.
std::string Mol(const std::string& objects, const std::string& properties = "")
{
    return Object(12, properties + Record(19, "") + objects + Record(20, ""));
}
std::string Colour(int32_t code, int r, int g, int b) { return Record(code, Bytes({r, g, b})); }
std::string Version() { return Byte(1, 1); }

// Looks at direct children only. The pointers are borrowed from the parent.
std::vector<SVXObject*> Children(const SVXObject& parent, uint16_t tag)
{
    std::vector<SVXObject*> out;
    for (const auto& [childTag, child] : parent.FindChildrenByTag(tag)) out.push_back(child.get());
    return out;
}

// Holds the results of the latest conversion. The converter is kept after it has given up the
// document because Label() still reads its entries.
class SketchToSVX : public ::testing::Test {
protected:
    // Runs once, ahead of the first test of the suite, so that the element data is there for every
    // conversion.
    static void SetUpTestSuite() { formats_fuzz::LoadElements(); }

    void Convert(const std::string& bytes)
    {
        file = std::make_unique<MDLSketchFile>(bytes);
        converter = std::make_unique<SketchToSVXConverter>(*file);
        document = converter->TakeDocument();
        // at() throws when the document has no page, so the helpers below do not have to deal with
        // a null page.
        page = Children(*document, SVXObj::Page).at(0);
    }
    // The label text the atom left for the label pass; "-" without an entry.
    std::string Label(const SVXNode* node) const
    {
        // Entries are matched by node address. An entry with an empty text gives "", which the
        // tests tell apart from "-".
        for (const AtomLabelEntry& entry : converter->LabelEntries())
            if (entry.node == node) return entry.labelText;
        return "-";
    }
    // The nodes of the page's only fragment.
    std::vector<SVXNode*> Nodes()
    {
        std::vector<SVXNode*> nodes;
        // Walks each fragment directly on the page, in order. Nodes of fragments inside a group or
        // an alternative group are not included.
        for (SVXObject* fragment : Children(*page, SVXObj::Fragment))
            for (SVXObject* node : Children(*fragment, SVXObj::Node)) nodes.push_back(static_cast<SVXNode*>(node));
        return nodes;
    }
    std::vector<SVXBond*> Bonds()
    {
        std::vector<SVXBond*> bonds;
        for (SVXObject* fragment : Children(*page, SVXObj::Fragment))
            for (SVXObject* bond : Children(*fragment, SVXObj::Bond)) bonds.push_back(static_cast<SVXBond*>(bond));
        return bonds;
    }

    // Members are destroyed in reverse order, so at teardown the document goes first, then the
    // converter, and last the sketch it was built from.
    std::unique_ptr<MDLSketchFile> file;
    std::unique_ptr<SketchToSVXConverter> converter;
    std::unique_ptr<SVXDocument> document;
    // Borrowed from the document and replaced by each Convert().
    SVXObject* page = nullptr;
};

TEST_F(SketchToSVX, ContainersAndIDs)
{
    // A sketch without objects still gets its page, with nothing on it.
    Convert(Version() + Byte(1, 1));
    EXPECT_EQ(page->ChildRange().size(), 0u);

    // Molecules come first; the top-level fragment made after them is
    // discarded but uses up its ID (4), so the reaction step gets 5.
    Convert(Version() + Mol(Atom(Word(96, 7))));
    ASSERT_EQ(Children(*page, SVXObj::Fragment).size(), 1u);
    EXPECT_EQ(Children(*page, SVXObj::Fragment)[0]->GetObjectID(), 2u);
    EXPECT_EQ(Nodes().at(0)->GetObjectID(), 3u);
    // The step exists because the atom carries record 96; without one no step is made.
    ASSERT_EQ(Children(*page, SVXObj::ReactionStep).size(), 1u);
    EXPECT_EQ(Children(*page, SVXObj::ReactionStep)[0]->GetObjectID(), 5u);

    // Three kinds of container: a molecule with record 59 becomes an alternative group, a molecule
    // that holds a molecule becomes a group around a fragment, and the last object adds no
    // fragment.
    Convert(Version() + Mol(Atom(), Byte(59, 2)) + Mol(Mol(Atom())) + Object(13));
    EXPECT_EQ(Children(*page, SVXObj::NamedAlternativeGroup).size(), 1u);
    ASSERT_EQ(Children(*page, SVXObj::Group).size(), 1u);
    EXPECT_EQ(Children(*Children(*page, SVXObj::Group)[0], SVXObj::Fragment).size(), 1u);
    // Both fragments sit inside their containers, so none is left directly on the page.
    EXPECT_EQ(Children(*page, SVXObj::Fragment).size(), 0u);

    // Top-level atoms go into one fragment.
    Convert(Version() + Atom() + Atom() + BondOf(0, 1));
    EXPECT_EQ(Nodes().size(), 2u);
    EXPECT_EQ(Bonds().size(), 1u);
}

// An R-group atom names the alternative group that its number's R-group label belongs to, and the
// label keeps the place the sketch drew it at.
TEST_F(SketchToSVX, RGroupAtomsNameTheirGroup)
{
    // The last word, 7, is the R-group number and gives the label "R7".
    const std::string rAtom = Atom(Record(23, WordLE(275) + WordLE(2) + WordLE(6) + WordLE(7)));
    // The 7 in record 49 ties this label to the atoms numbered 7, and the box gives its place.
    const std::string label = Object(17, Byte(49, 7) + Record(13, WordLE(20) + WordLE(10) + WordLE(60) + WordLE(30)));
    Convert(Version() + Mol(label + Atom(), Byte(59, 2)) + Mol(rAtom));
    const std::vector<SVXObject*> groups = Children(*page, SVXObj::NamedAlternativeGroup);
    ASSERT_EQ(groups.size(), 1u);
    const SVXNode* r = nullptr;
    // The plain atom of the alternative group cannot turn up here, because Nodes() does not look
    // inside groups. Only the R-group atom is found.
    for (const SVXNode* node : Nodes())
        if (Label(node) == "R7") r = node;
    ASSERT_NE(r, nullptr);
    // The atom refers to the group by object ID, so the group's ID has to be known by the time the
    // conversion ends, whatever the order of the objects.
    EXPECT_EQ(r->Details().AltGroupID, static_cast<int32_t>(groups[0]->GetObjectID()));
    const std::vector<SVXObject*> texts = Children(*groups[0], SVXObj::Text);
    ASSERT_EQ(texts.size(), 1u);
    const auto& text = static_cast<const SVXText&>(*texts[0]);
    ASSERT_TRUE(text.PositionIfKnown());
    // The left edge of the label's box: 20 * 6553.6 = 131072.
    EXPECT_EQ(text.PositionIfKnown()->x, 131072);

    // Without a group of that number the atom names none.
    Convert(Version() + Mol(rAtom));
    ASSERT_EQ(Nodes().size(), 1u);
    // Zero stands for no group.
    EXPECT_EQ(Nodes()[0]->Details().AltGroupID, 0);
}

TEST_F(SketchToSVX, Atoms)
{
    // An atom without a type is carbon, 6. A symbol in record 232 overrides the type number: "Cl2"
    // gives 17 with its digit ignored, although record 23 says 6. An unknown symbol gives element
    // 0 and keeps its spelling as the label. An alias changes the label but neither the element
    // nor the node type.
    struct Case {
        const char* what;
        std::string properties;
        int32_t nodeType;
        int16_t element;
        const char* label;
    } cases[] = {
        {"no type", "", 1, 6, ""},
        {"R-group 7", Record(23, WordLE(275) + WordLE(2) + WordLE(6) + WordLE(7)), 1, 6, "R7"},
        {"lysine", Word(23, 119), 4, 6, "Lys"},
        {"NOT list", Word(23, 271), 2, 6, ""},
        {"unknown type", Word(23, 500), 1, 6, "unk"},
        {"nitrogen", Word(23, 7) + Byte(98, 1), 1, 7, ""},
        {"symbol Cl2", Word(23, 6) + Record(232, Bytes({3, 'C', 'l', '2'})) + Byte(98, 1), 1, 17, ""},
        {"symbol Xx", Word(23, 8) + Record(232, Bytes({2, 'X', 'x'})), 1, 0, "Xx"},
        {"alias", Record(25, Bytes({3, 'C', 'H', '3'})), 1, 6, "CH3"},
    };
    for (const Case& c : cases) {
        Convert(Version() + Atom(c.properties));
        ASSERT_EQ(Nodes().size(), 1u) << c.what;
        const SVXNode& node = *Nodes()[0];
        EXPECT_EQ(node.NodeType, c.nodeType) << c.what;
        EXPECT_EQ(node.Element, c.element) << c.what;
        EXPECT_EQ(Label(&node), c.label) << c.what;
    }
}

// The label text added to a node, "-" without one.
std::string LabelTextOf(const SVXNode& node)
{
    // Reads the finished text in the document, whereas Label() reads what the converter noted for
    // the label pass. With several texts the last one counts.
    std::vector<SVXObject*> texts = Children(node, SVXObj::Text);
    return texts.empty() ? "-" : static_cast<SVXText*>(texts.back())->Text.str;
}

// Lists start, face and size of each run, over all texts of the node in order.
std::vector<std::array<int, 3>> RunsOf(const SVXNode& node)
{
    std::vector<std::array<int, 3>> runs;
    for (SVXObject* text : Children(node, SVXObj::Text))
        for (const SVXStyleRun& run : static_cast<SVXText*>(text)->Text.runs) runs.push_back({run.start, run.face, run.size});
    return runs;
}

TEST_F(SketchToSVX, Labels)
{
    // The neighbour count matters because hydrogens fill what the bonds leave: a carbon with one
    // bond reads CH3, with two CH2. Record 98 decides whether a label is shown: with 1 the oxygen
    // has none, with 0 it shows without its hydrogens. Charges are stored with 16 added, so 17 is
    // +1. In an alias, \s switches the subscript on and off, and neither it nor the caret reaches
    // the text.
    struct Case {
        const char* what;
        std::string properties;
        int32_t neighbours;
        const char* label;
        bool expanded;
    } cases[] = {
        {"plain carbon", "", 1, "-", false},
        {"oxygen, hydrogens hidden", Word(23, 8) + Byte(98, 0), 1, "O", true},
        {"oxygen, no label", Word(23, 8) + Byte(98, 1), 1, "-", false},
        {"terminal carbon", Byte(98, 2), 1, "CH3", false},
        {"carbon with two bonds", Byte(98, 3), 2, "CH2", false},
        {"ammonium", Word(23, 7) + Byte(27, 17), 3, "N+", true},
        {"ammonium, no label", Word(23, 7) + Byte(27, 17) + Byte(98, 1), 3, "-", false},
        {"carbon 13", Byte(29, 20) + Byte(98, 2), 1, "13CH3", true},
        {"doublet", Byte(28, 2) + Byte(98, 3), 4, "C\x95", true},
        {"alias markup", Record(25, Bytes({9, 'C', 'H', '\\', 's', '2', '\\', 's', 'O', 'H'})), 1, "CH2OH", false},
        {"alias caret", Record(25, Bytes({3, 'A', '^', 'B'})), 1, "AB", false},
    };
    for (const Case& c : cases) {
        // The atom under test comes first and so has index 0. Its neighbours take 1 and up, and
        // the bonds follow after the last atom, so they cannot shift those indices.
        std::string sketch = Version() + Atom(c.properties);
        for (int32_t i = 0; i < c.neighbours; ++i) sketch += Atom(Byte(98, 1));
        for (int32_t i = 0; i < c.neighbours; ++i) sketch += BondOf(0, i + 1);
        Convert(sketch);
        const SVXNode& node = *Nodes().at(0);
        EXPECT_EQ(LabelTextOf(node), c.label) << c.what;
        // Node type 5 marks a label that was expanded into a fragment of its own.
        EXPECT_EQ(node.NodeType == 5, c.expanded) << c.what;
    }

    Convert(Version() + Atom(Word(23, 8) + Byte(98, 0)) + Atom() + BondOf(0, 1));
    const SVXNode& oxygen = *Nodes().at(0);
    // The expanded oxygen holds the atom itself, a type-12 node for its one outside bond, and a
    // bond joining the two.
    std::vector<SVXObject*> inner = Children(oxygen, SVXObj::Fragment);
    ASSERT_EQ(inner.size(), 1u);
    std::vector<SVXObject*> innerNodes = Children(*inner[0], SVXObj::Node);
    ASSERT_EQ(innerNodes.size(), 2u);
    EXPECT_EQ(static_cast<SVXNode*>(innerNodes[0])->Element, 8);
    EXPECT_EQ(static_cast<SVXNode*>(innerNodes[1])->NodeType, 12);
    EXPECT_EQ(Children(*inner[0], SVXObj::Bond).size(), 1u);

    Convert(Version() + Atom(Byte(29, 20) + Byte(98, 2)) + Atom(Byte(98, 1)) + BondOf(0, 1));
    // The label is 13CH3: the face 0x40 covers the isotope digits, and plain text resumes at
    // offset 2.
    EXPECT_EQ(RunsOf(*Nodes().at(0)), (std::vector<std::array<int, 3>>{{0, 0x40, 0}, {2, 0, 0}}));
    Convert(Version() + Atom(Word(23, 7) + Byte(27, 17)));
    // For N+ the single run begins at the sign; the letter before it has no run.
    EXPECT_EQ(RunsOf(*Nodes().at(0)), (std::vector<std::array<int, 3>>{{1, 0x40, 0}}));
    Convert(Version() + Atom(Record(25, Bytes({9, 'C', 'H', '\\', 's', '2', '\\', 's', 'O', 'H'}))));
    // Offsets count in the text after the \s marks are gone: the subscript "2" is at 2 and "OH"
    // starts at 3.
    EXPECT_EQ(RunsOf(*Nodes().at(0)), (std::vector<std::array<int, 3>>{{0, 0, 0}, {2, 0x20, 0}, {3, 0, 0}}));

    // An explicit valence gives the hydrogens that the bonds leave, never fewer than none.
    Convert(Version() + Atom(Byte(30, 3) + Byte(98, 1)) + Atom(Byte(98, 1)) + Atom(Byte(98, 1)) + BondOf(0, 1) + BondOf(0, 2));
    // A valence of 3 less two bonds leaves one hydrogen.
    EXPECT_EQ(Nodes().at(0)->NumHydrogens, 1);
    EXPECT_TRUE(Nodes().at(0)->Details().AbnormalValence);
    Convert(Version() + Atom(Byte(30, 1) + Byte(98, 1)) + Atom(Byte(98, 1)) + Atom(Byte(98, 1)) + BondOf(0, 1) + BondOf(0, 2));
    // A valence of 1 less two bonds would be -1 and is held at 0.
    EXPECT_EQ(Nodes().at(0)->NumHydrogens, 0);
}

TEST_F(SketchToSVX, AtomProperties)
{
    // The first atom carries values that have an effect; the second has some that mean nothing
    // special, such as 19 for the isotope and 3 for the substituents, and these must leave their
    // fields at 0.
    Convert(Version() + Atom(Byte(27, 15) + Byte(29, 20) + Byte(31, 5) + Byte(32, 5) + Byte(38, 5) +
                             Record(22, Bytes({0, 0, 0x20, 0x41, 0, 0, 0xA0, 0x41})) + Colour(88, 200, 0, 255)) +
            Atom(Byte(27, 18) + Byte(29, 19) + Byte(32, 3) + Record(24, Bytes({2}) + WordLE(7) + WordLE(8))));
    std::vector<SVXNode*> nodes = Nodes();
    ASSERT_EQ(nodes.size(), 2u);
    const SVXNode& first = *nodes[0];
    // The charge is stored with 16 added and comes out with 24 fraction bits: 15 - 16 = -1, times
    // 1 << 24.
    EXPECT_EQ(first.Charge, -(1 << 24));
    // One step above the neutral 19 gives 12 + 1 = 13 for a carbon.
    EXPECT_EQ(first.Details().Isotope, 13);
    EXPECT_EQ(first.Details().RingBondCount, 2);
    EXPECT_EQ(first.Details().SubstituentKind, SVXProp::SubstituentsExactly);
    EXPECT_EQ(first.Details().SubstituentCount, 2);
    EXPECT_EQ(first.Details().HydrogenDotOrDash, SVXProp::HDot);
    EXPECT_EQ(first.Details().LabelDisplay, 0);
    // The coordinates 10.0 and 20.0 use the same scale as boxes: 10 * 6553.6 = 65536.
    EXPECT_EQ(first.PositionIfKnown()->x, 65536);
    EXPECT_EQ(first.PositionIfKnown()->y, 131072);
    ASSERT_TRUE(first.ForegroundColor());
    // Colour bytes are widened to 16 bits: 200 * 256 + 255 = 51455 and 255 becomes 65535, while 0
    // stays 0.
    EXPECT_EQ(document->colorTable.colors.at(*first.ForegroundColor()), (SVXColor{51455, 0, 65535}));
    const SVXNode& second = *nodes[1];
    EXPECT_EQ(second.Charge, 2 << 24);
    EXPECT_EQ(second.Details().Isotope, 0);
    EXPECT_EQ(second.Details().SubstituentKind, 0);
    EXPECT_EQ(second.Details().LabelDisplay, 1);
    // The list's first byte is the number of elements, and the words after it are the elements in
    // order.
    EXPECT_EQ(second.Details().ElementList, (std::vector<int16_t>{7, 8}));
}

TEST_F(SketchToSVX, BondsAndSettings)
{
    std::string atoms = Atom() + Atom() + Atom() + Atom();
    Convert(Version() + atoms + BondOf(0, 1, Byte(40, 4) + Byte(5, 10) + Word(207, 18)) +
            BondOf(1, 2, Byte(5, 10) + Word(207, 20) + Colour(88, 200, 0, 255)) +
            BondOf(2, 3, Byte(5, 30) + Byte(41, 1) + Word(207, 22) + Colour(88, 200, 0, 255)) +
            BondOf(3, 9, Word(207, 24)));
    std::vector<SVXBond*> bonds = Bonds();
    // Four bonds are written, but the last names atom 9, which does not exist, and is left out.
    // Its spacing of 24 still counts in the settings below.
    ASSERT_EQ(bonds.size(), 3u);
    EXPECT_EQ(bonds[0]->Order, 128);
    EXPECT_EQ(bonds[0]->Details().Display, 1);
    EXPECT_EQ(bonds[2]->Details().Display, 6);
    // Equal colours share one table entry, so the two coloured bonds add a single colour and the
    // table ends at five.
    EXPECT_EQ(bonds[1]->ForegroundColor(), bonds[2]->ForegroundColor());
    EXPECT_EQ(document->colorTable.colors.size(), 5u);
    EXPECT_EQ(document->settings.lineWidth, 131072);
    EXPECT_EQ(document->settings.boldWidth, 196608);
    EXPECT_EQ(document->settings.bondSpacing, 200) << "18, 20 and 24: the wedge's 22 is its width";

    Convert(Version() + Atom() + Atom() + BondOf(0, 1, Byte(41, 6) + Byte(82, 1) + Byte(5, 10)) +
            BondOf(0, 1, Byte(5, 10)) + BondOf(0, 1, Byte(5, 30)));
    EXPECT_EQ(Bonds().at(0)->Details().Display, 1);
    EXPECT_EQ(document->settings.lineWidth, 65536);
}

TEST_F(SketchToSVX, ReactionStep)
{
    // Gives the pair {-1, -1} unless there is exactly one step. A missing step therefore fails the
    // checks for an empty map instead of passing as one.
    auto pairs = [&]() {
        std::vector<SVXObject*> steps = Children(*page, SVXObj::ReactionStep);
        if (steps.size() != 1) return std::vector<SVXReactionStep::AtomPair>{{-1, -1}};
        return static_cast<SVXReactionStep*>(steps[0])->ReactionStepAtomMap;
    };
    Convert(Version() + Atom(Word(96, 5)) + Atom(Word(96, 5)));
    std::vector<SVXNode*> nodes = Nodes();
    // Two atoms with the same number form one pair, given as object IDs in the order of the atoms.
    EXPECT_EQ(pairs(), (std::vector<SVXReactionStep::AtomPair>{
                           {static_cast<int32_t>(nodes[0]->GetObjectID()), static_cast<int32_t>(nodes[1]->GetObjectID())}}));
    Convert(Version() + Atom(Word(96, 5)) + Atom(Word(96, 5)) + Atom(Word(96, 5)));
    // Three atoms with one number cannot be paired without doubt, so none is. The step is still
    // made, with an empty map.
    EXPECT_TRUE(pairs().empty());
    Convert(Version() + Atom(Word(96, 7)));
    // A number used once has no partner, and the step stays with an empty map.
    EXPECT_TRUE(pairs().empty());
    Convert(Version() + Atom());
    EXPECT_TRUE(Children(*page, SVXObj::ReactionStep).empty());
}

TEST_F(SketchToSVX, StructureGroups)
{
    // A repeat of 3 over atom 1 through bond 2 (object indices).
    std::string linkGroup = Object(34, Byte(54, 1) + Word(244, 3) +
                                           Record(51, Bytes({4}) + WordLE(2) + WordLE(1) + WordLE(2) + WordLE(0)));
    // The indices count every object and not atoms alone: the atoms are 0 and 1 and the bond is 2.
    Convert(Version() + Atom() + Atom() + BondOf(0, 1) + linkGroup);
    std::vector<SVXNode*> nodes = Nodes();
    EXPECT_EQ(nodes[1]->NodeType, SVXNode::kLinkNode);
    // The repeat count of record 244 ends up as the upper bound of the link node, and atom 0,
    // outside the group, keeps its type.
    EXPECT_EQ(nodes[1]->Details().LinkCountHigh, 3);
    EXPECT_EQ(nodes[0]->NodeType, 1);

    // An abbreviation: the atoms outside its two attachment bonds become
    // connection points listed in the fragment's connection order.
    std::string atch = Bytes({0, 0}) + WordLE(3) + WordLE(1) + Bytes({0, 0, 0}) + WordLE(4) + WordLE(1) + Bytes({0, 0, 0});
    std::string abbreviation = Object(34, Byte(54, 2) + Record(61, "") + Record(164, atch));
    // The atoms are 0 to 2 and the bonds 3 and 4, so both attachment entries name the middle atom,
    // 1, with one of its bonds. The far ends, atoms 0 and 2, are outside the abbreviation.
    Convert(Version() + Mol(Atom() + Atom() + Atom() + BondOf(0, 1) + BondOf(1, 2) + abbreviation));
    // Convert() has replaced the document, so the earlier node pointers no longer hold.
    nodes = Nodes();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->NodeType, 12);
    EXPECT_EQ(nodes[2]->NodeType, 12);
    // Connection points get no entry for the label pass.
    EXPECT_EQ(Label(nodes[0]), "-");
    auto* fragment = static_cast<SVXFragment*>(Children(*page, SVXObj::Fragment)[0]);
    // The order follows the attachment entries, and the list holds object IDs rather than sketch
    // indices.
    EXPECT_EQ(fragment->ConnectionOrder, (std::vector<int32_t>{static_cast<int32_t>(nodes[0]->GetObjectID()),
                                                               static_cast<int32_t>(nodes[2]->GetObjectID())}));

    // R-group attachment atoms get external connection points.
    Convert(Version() + Atom(Byte(53, 1)) + Atom(Byte(53, 3)));
    nodes = Nodes();
    // Two atoms and two added points. Both points hang on the second atom, whose record 53 is 3;
    // the value 1 on the first atom adds none.
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[2]->NodeType, 12);
    EXPECT_EQ(nodes[2]->Neighbors().at(0), nodes[1]);
    EXPECT_EQ(nodes[3]->Neighbors().at(0), nodes[1]);
    EXPECT_TRUE(nodes[0]->Neighbors().empty());
}

} // namespace
