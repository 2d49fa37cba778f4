// DARC-F1 writing: the model built from interchange documents, its bytes in
// both forms, the errors, and reading the written data back.
#include <sstream>

#include <gtest/gtest.h>

#include "formats/DarcF1File.h"
#include "formats/FormatShared.h"
#include "formats/tests/MolfileTestSupport.h"
#include "interchange/SVXAltGroup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"

namespace {

// Scale of the interchange coordinates, so Node(f, 6, 20, 0) stands at x = 20 * 65536 = 1310720.
// Arguments must stay within -32768 to 32767 or the int32_t product overflows; tests that need the
// extreme positions call SetPosition with raw values instead.
constexpr int32_t kPt = 65536;

// A document with one page, built node by node.
class DocumentBuilder {
public:
    DocumentBuilder() : document(std::make_unique<SVXDocument>(0))
    {
        // The page is added in the body because m_lastID is declared after page: in an initializer
        // for page, NextID() would read m_lastID before it was set. The document itself has ID 0
        // and the page gets 1.
        page = static_cast<SVXPage*>(document->AddChild(std::make_unique<SVXPage>(NextID())));
    }
    SVXFragment* Fragment(SVXObject* parent = nullptr)
    {
        // Without a parent the fragment goes on the page. Tests pass a group, or the nickname's
        // node, to nest it there.
        return static_cast<SVXFragment*>((parent ? parent : page)->AddChild(std::make_unique<SVXFragment>(NextID())));
    }
    SVXNode* Node(SVXFragment* fragment, int16_t element, int32_t x, int32_t y, const std::string& label = "")
    {
        auto* node = static_cast<SVXNode*>(fragment->AddChild(std::make_unique<SVXNode>(NextID())));
        node->Element = element;
        node->SetPosition(x * kPt, y * kPt);
        // The text takes its own ID after the node's, so a labelled node uses up two IDs. An empty
        // label adds no text child at all, which is not the same as a text without characters.
        if (!label.empty()) node->AddChild(std::make_unique<SVXText>(NextID(), label));
        return node;
    }
    // Both ends must already exist. A node created inside the argument list is finished before
    // this body runs, so it gets a lower ID than its bond and joins the fragment first. Swapping
    // begin and end changes the meaning of a one-sided display such as a wedge.
    SVXBond* Bond(SVXFragment* fragment, SVXNode* begin, SVXNode* end, int32_t order = 1, int32_t display = 0)
    {
        auto* bond = static_cast<SVXBond*>(fragment->AddChild(std::make_unique<SVXBond>(NextID())));
        bond->Connect(begin, end);
        bond->Order = order;
        bond->MutableDetails().Display = display;
        return bond;
    }
    SVXNamedAlternativeGroup* Group()
    {
        return static_cast<SVXNamedAlternativeGroup*>(
            page->AddChild(std::make_unique<SVXNamedAlternativeGroup>(NextID())));
    }
    // Counts up before returning, so the first ID is 1 and none collides with the document's 0.
    // Nodes, bonds, texts and groups share the one sequence, which lets AltGroupID and
    // BondOrdering refer to objects by number.
    uint32_t NextID() { return ++m_lastID; }

    std::unique_ptr<SVXDocument> document;
    SVXPage* page = nullptr;

private:
    uint32_t m_lastID = 0;
};

// Converts and serializes in one step; form 0 is the plain form and 1 the query form. The date is
// overwritten between the two steps, so that the bytes are the same on each run and can be
// compared.
std::string Written(const SVXDocument& document, int32_t form)
{
    F1File file(document);
    file.date = "261216203000";
    return file.Serialize(form);
}

// Returns the message instead of throwing, whether the conversion or the serializing refused the
// document. Other exception types pass through and fail the test, so a refusal has to be an
// ffBinaryError to be accepted here.
std::string WriteError(const SVXDocument& document, int32_t form)
{
    try {
        Written(document, form);
    } catch (const ffBinaryError& e) {
        return e.what();
    }
    return "no error";
}

// The stream is local and gone once this returns, so the file must have taken in all its data
// during construction.
F1File ReadBack(const std::string& bytes)
{
    std::istringstream in(bytes);
    return F1File(in);
}

class DarcF1Writer : public molfile_test::MolfileTest {};

TEST_F(DarcF1Writer, EmptyDocumentsInThePlainForm)
{
    SVXDocument noPage(0);
    noPage.name = SVXString("abc");
    const std::string bytes = Written(noPage, 0);
    // An empty file is four fields of 12 bytes and the end mark: 4 * 12 + 4 = 52. A document
    // without a page must give that as well as one with an empty page, which is checked further
    // down.
    ASSERT_EQ(bytes.size(), 52u);
    EXPECT_EQ(bytes.substr(0, 12), "SKELVANE 4.5");
    EXPECT_EQ(bytes.substr(12, 12), "abc         ");
    EXPECT_EQ(bytes.substr(24, 12), "261216203000");
    EXPECT_EQ(bytes.substr(36, 12), std::string(12, '\0'));
    EXPECT_EQ(bytes.substr(48), "$$$$");

    DocumentBuilder emptyPage;
    emptyPage.document->name = SVXString("a name of twenty chs");
    const std::string second = Written(*emptyPage.document, 0);
    EXPECT_EQ(second.size(), 52u);
    EXPECT_EQ(second.substr(12, 12), "a name of tw");
    // The plain form cuts the 20-character name after 12. The query form keeps just 8 characters
    // of it, as the last four bytes of the field hold "#02 ".
    EXPECT_EQ(Written(*emptyPage.document, 1).substr(12, 12), "a name o#02 ");
}

TEST_F(DarcF1Writer, LabelsAsAminoAcidsGroupsOrUnknown)
{
    struct Case {
        const char* label;
        const char* text;
        int32_t prefix;
    };
    // A configuration prefix is split off the text and kept as a number: "D-Ala" gives "Ala" with
    // 1, "DL-Val" gives "Val" with 2. Case is preserved, so "c10" and "C10" remain different
    // labels, and a label that is not recognized becomes "X?".
    const Case cases[] = {
        {"Trp", "Trp", 0}, {"D-Ala", "Ala", 1}, {"DL-Val", "Val", 2}, {"c10", "c10", 0},
        {"C10", "C10", 0}, {"Ph", "Ph", 0},     {"Foo", "X?", 0},
    };
    for (const Case& c : cases) {
        DocumentBuilder b;
        SVXFragment* f = b.Fragment();
        SVXNode* carbon = b.Node(f, 6, 0, 0);
        SVXNode* labelled = b.Node(f, 0, 20, 0, c.label);
        labelled->NodeType = 0;
        b.Bond(f, carbon, labelled);
        const F1File file(*b.document);
        // The carbon was created first, so the labelled node is atoms[1]. The size is asserted
        // because the lines below index without a check.
        ASSERT_EQ(file.main.atoms.size(), 2u) << c.label;
        EXPECT_EQ(file.main.atoms[1].symbolText, c.text) << c.label;
        EXPECT_EQ(file.main.atoms[1].configurationPrefix, c.prefix) << c.label;
    }
}

TEST_F(DarcF1Writer, HydrogenCounts)
{
    struct Case {
        const char* name;
        int16_t element;
        int32_t charge;
        int32_t bonds;
        int32_t hydrogens;
    };
    // The expected count is the valence less the bonds, with the charge shifting the valence.
    // Carbon has 4 - 2 = 2, neutral nitrogen 3 - 1 = 2, charged nitrogen 4 - 1 = 3, the oxygen
    // anion 1 - 1 = 0 and neutral oxygen 2 - 1 = 1.
    const Case cases[] = {
        {"carbon with two bonds", 6, 0, 2, 2}, {"amine nitrogen", 7, 0, 1, 2},
        {"ammonium nitrogen", 7, 1, 1, 3},     {"alkoxide oxygen", 8, -1, 1, 0},
        {"hydroxyl oxygen", 8, 0, 1, 1},
    };
    for (const Case& c : cases) {
        DocumentBuilder b;
        SVXFragment* f = b.Fragment();
        SVXNode* centre = b.Node(f, c.element, 0, 0);
        // Node charges are fixed point with 24 fraction bits, so one unit is 1 << 24 = 16777216
        // and the alkoxide gets -16777216. Storing a bare 1 would be a tiny fraction of a charge.
        centre->Charge = c.charge * 16777216;
        // The neighbours stand at different places, (20, 0) and (40, 10), so that no two atoms
        // coincide. They are created after the centre, which therefore stays atom 0.
        for (int32_t i = 0; i < c.bonds; ++i)
            b.Bond(f, centre, b.Node(f, 6, 20 * (i + 1), 10 * i));
        const F1File file(*b.document);
        EXPECT_EQ(file.main.atoms.at(0).hydrogenCount, c.hydrogens) << c.name;
    }
}

// Ethanamide-like chain with a charge, an isotope, a double bond and wedges.
DocumentBuilder SmallMolecule(int32_t wedge)
{
    DocumentBuilder b;
    SVXFragment* f = b.Fragment();
    SVXNode* c1 = b.Node(f, 6, 0, 0);
    SVXNode* c2 = b.Node(f, 6, 20, -10);
    SVXNode* n = b.Node(f, 7, 40, 0);
    SVXNode* o = b.Node(f, 8, 20, -30);
    SVXNode* f1 = b.Node(f, 9, 20, 10);
    n->Charge = 16777216;
    o->MutableDetails().Isotope = 18;
    b.Bond(f, c1, c2);
    b.Bond(f, c2, n);
    b.Bond(f, c2, o, 2);
    b.Bond(f, c2, f1, 1, wedge);
    return b;
}

TEST_F(DarcF1Writer, WrittenDataReadsBack)
{
    for (int32_t form : {0, 1}) {
        DocumentBuilder b = SmallMolecule(6);
        const F1File back = ReadBack(Written(*b.document, form));
        ASSERT_EQ(back.main.atoms.size(), 5u) << "form " << form;
        const int32_t elements[] = {6, 6, 7, 8, 9};
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(back.main.atoms[i].element, elements[i]) << "form " << form << " atom " << i + 1;
        EXPECT_EQ(back.main.atoms[2].charge, 1) << "form " << form;
        EXPECT_EQ(back.main.atoms[3].isotopeMass, 18) << "form " << form;
        // Bonds are listed at both of their atoms. The first bond begins at the other carbon, yet
        // it counts here too, so the hub has 4 entries and one of them is the double bond to
        // oxygen.
        EXPECT_EQ(back.main.atoms[1].bonds.size(), 4u) << "form " << form;
        int32_t doubles = 0;
        for (const F1Bond& bond : back.main.atoms[1].bonds)
            if (bond.code == F1Code::Double) ++doubles;
        EXPECT_EQ(doubles, 1) << "form " << form;
    }
}

// Salts drawn with labels ("Na+", "O-", "N+", "Cl-") keep their elements and
// charges: the labels are not written as atom texts (sodium acetate came
// back without its sodium, tetramethylammonium chloride with a "*" atom).
TEST_F(DarcF1Writer, LabelledIonsKeepTheirElements)
{
    for (int32_t form : {0, 1}) {
        DocumentBuilder b;
        SVXFragment* acetate = b.Fragment();
        SVXNode* methyl = b.Node(acetate, 6, 0, 0);
        SVXNode* carboxyl = b.Node(acetate, 6, 14, 0);
        SVXNode* oxo = b.Node(acetate, 8, 21, -12);
        SVXNode* oxide = b.Node(acetate, 8, 21, 12, "O-");
        oxide->Charge = -(1 << 24);
        b.Bond(acetate, methyl, carboxyl);
        b.Bond(acetate, carboxyl, oxo, 2);
        b.Bond(acetate, carboxyl, oxide);
        SVXNode* sodium = b.Node(b.Fragment(), 11, 40, 12, "Na+");
        sodium->Charge = 1 << 24;
        SVXFragment* ammonium = b.Fragment();
        SVXNode* nitrogen = b.Node(ammonium, 7, 80, 0, "N+");
        nitrogen->Charge = 1 << 24;
        // The four methyls go to the corners around the nitrogen: i = 0 to 3 gives offsets (-14,
        // -14), (14, -14), (-14, 14) and (14, 14).
        for (int i = 0; i < 4; ++i) b.Bond(ammonium, nitrogen, b.Node(ammonium, 6, 80 + (i % 2 ? 14 : -14), i < 2 ? -14 : 14));
        SVXNode* chloride = b.Node(b.Fragment(), 17, 110, 0, "Cl-");
        chloride->Charge = -(1 << 24);

        const F1File back = ReadBack(Written(*b.document, form));
        ASSERT_EQ(back.main.atoms.size(), 11u) << "form " << form;
        // Atoms are numbered in the order the fragments and nodes were added: four of the acetate,
        // the sodium, the nitrogen with its four carbons, then the chloride, 4 + 1 + 5 + 1 = 11.
        // Reordering the building code above means reordering both tables.
        const int32_t elements[] = {6, 6, 8, 8, 11, 7, 6, 6, 6, 6, 17};
        const int32_t charges[] = {0, 0, 0, -1, 1, 1, 0, 0, 0, 0, -1};
        for (size_t i = 0; i < 11; ++i) {
            EXPECT_EQ(back.main.atoms[i].element, elements[i]) << "form " << form << " atom " << i + 1;
            EXPECT_EQ(back.main.atoms[i].charge, charges[i]) << "form " << form << " atom " << i + 1;
            // An empty text shows that the atom was stored by its element. A leftover label would
            // make it a text atom even if the charge were right.
            EXPECT_EQ(back.main.atoms[i].symbolText, "") << "form " << form << " atom " << i + 1;
        }
    }
}

// An isotope label ("13CH3", "15NH2") is written as its element with the
// mass number in its own record: the four-character atom text cut "13CH3"
// to "13CH", which came back as an unknown label without its isotope.
TEST_F(DarcF1Writer, IsotopeLabelsKeepTheirElements)
{
    for (int32_t form : {0, 1}) {
        DocumentBuilder b;
        SVXFragment* f = b.Fragment();
        SVXNode* methyl = b.Node(f, 6, 0, 0, "13CH3");
        methyl->MutableDetails().Isotope = 13;
        SVXNode* carbonyl = b.Node(f, 6, 14, 0);
        SVXNode* amino = b.Node(f, 7, 21, 12, "15NH2");
        amino->MutableDetails().Isotope = 15;
        SVXNode* other = b.Node(f, 6, 21, -12, "13CH3"); // a label that does not match the atom
        b.Bond(f, methyl, carbonyl);
        b.Bond(f, carbonyl, amino);
        b.Bond(f, carbonyl, other);

        const F1File back = ReadBack(Written(*b.document, form));
        ASSERT_EQ(back.main.atoms.size(), 4u) << "form " << form;
        // The first and third atoms carry an isotope that agrees with their label, so they become
        // elements with a mass. The fourth has the same label as the first but no isotope set; its
        // label is kept as text, cut to the four characters "13CH", and it reads back as element
        // 0.
        const int32_t elements[] = {6, 6, 7, 0};
        const int32_t isotopes[] = {13, 0, 15, 0};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(back.main.atoms[i].element, elements[i]) << "form " << form << " atom " << i + 1;
            EXPECT_EQ(back.main.atoms[i].isotopeMass, isotopes[i]) << "form " << form << " atom " << i + 1;
        }
        EXPECT_EQ(back.main.atoms[0].symbolText, "") << "form " << form;
        EXPECT_EQ(back.main.atoms[3].symbolText, "13CH") << "form " << form;

        const auto document = back.ToSVX();
        // The pointers belong to document, which has to stay alive while they are used. Nodes come
        // in atom order, so nodes[0] is the labelled carbon and nodes[2] the nitrogen.
        std::vector<const SVXNode*> nodes;
        for (const auto& [tag, fragment] : document->FindChildrenByTag(SVXObj::Page).begin()->second->FindChildrenByTag(SVXObj::Fragment))
            for (const auto& [nodeTag, node] : fragment->FindChildrenByTag(SVXObj::Node))
                nodes.push_back(static_cast<const SVXNode*>(node.get()));
        ASSERT_EQ(nodes.size(), 4u) << "form " << form;
        EXPECT_EQ(nodes[0]->Element, 6);
        EXPECT_EQ(nodes[0]->Details().Isotope, 13) << "form " << form;
        EXPECT_EQ(nodes[2]->Element, 7);
        EXPECT_EQ(nodes[2]->Details().Isotope, 15) << "form " << form;
    }
}

// A wedge keeps its narrow end at the same atom through writing and reading.
TEST_F(DarcF1Writer, WedgesSurviveARoundTrip)
{
    struct Case {
        int32_t display;
        int32_t expected; // display of the read bond, which runs from F to C
    };
    // The bond was drawn from C to F but is read as F to C. To leave the narrow end on the same
    // atom its display must swap within its pair, 6 with 7 and 3 with 4. Values 8 and 0 do not
    // depend on direction and stay as they are.
    const Case cases[] = {{6, 7}, {7, 6}, {3, 4}, {4, 3}, {8, 8}, {0, 0}};
    for (const Case& c : cases) {
        DocumentBuilder b = SmallMolecule(c.display);
        const auto document = ReadBack(Written(*b.document, 0)).ToSVX();
        const SVXObject* page = document->FindChildrenByTag(SVXObj::Page).begin()->second.get();
        const SVXObject* fragment = page->FindChildrenByTag(SVXObj::Fragment).begin()->second.get();
        const SVXBond* last = nullptr;
        for (const auto& entry : fragment->FindChildrenByTag(SVXObj::Bond)) {
            const auto* bond = static_cast<const SVXBond*>(entry.second.get());
            // The fluorine has a single bond, so one bond matches, whichever end the fluorine is
            // on.
            if (bond->BeginNode()->Element == 9 || bond->EndNode()->Element == 9) last = bond;
        }
        ASSERT_TRUE(last) << c.display;
        EXPECT_EQ(last->BeginNode()->Element, 9) << c.display;
        EXPECT_EQ(last->Details().Display, c.expected) << "display " << c.display;
    }
}

// A main structure C-G1 and one G-group, an O with its attachment point.
DocumentBuilder WithGroup(int32_t pseudoBonds)
{
    DocumentBuilder b;
    SVXNamedAlternativeGroup* group = b.Group();
    group->AddChild(std::make_unique<SVXText>(b.NextID(), "G1"));
    SVXFragment* member = b.Fragment(group);
    SVXNode* o = b.Node(member, 8, 60, 0);
    SVXNode* point = b.Node(member, 0, 40, 0);
    // Type 12 marks the attachment point. It is a place holder for the bond to the main structure
    // and is not counted as an atom.
    point->NodeType = 12;
    b.Bond(member, point, o);
    SVXFragment* f = b.Fragment();
    SVXNode* pseudo = b.Node(f, 0, 20, 0, "G1");
    pseudo->NodeType = 9;
    // The pseudo-atom refers to its group by object ID, not by the "G1" text. BondOrdering
    // likewise lists bond IDs, and its order says which bond uses which connection of the group.
    pseudo->MutableDetails().AltGroupID = int32_t(group->GetObjectID());
    for (int32_t i = 0; i < pseudoBonds; ++i)
        pseudo->MutableDetails().BondOrdering.push_back(
            int32_t(b.Bond(f, b.Node(f, 6, 0, 20 * i), pseudo)->GetObjectID()));
    return b;
}

TEST_F(DarcF1Writer, GroupsInTheQueryForm)
{
    DocumentBuilder b = WithGroup(1);
    const F1File written(*b.document);
    ASSERT_EQ(written.groups.size(), 1u);
    ASSERT_EQ(written.groupAttachments.size(), 1u);
    const F1GroupAttachment& record = written.groupAttachments[0];
    EXPECT_EQ(record.groupIndex, 1);
    // Atom numbers start at 1 and run on from the main structure into the groups: pseudo-atom 1,
    // carbon 2, group oxygen 3. The group stands before the main fragment on the page, so the
    // numbering does not follow page order here. User index 0 is the main structure, and groups
    // count from 1.
    EXPECT_EQ(record.groupAtom, 3) << "the group's O follows the two main atoms";
    EXPECT_EQ(record.userIndex, 0);
    EXPECT_EQ(record.userAtom, 2) << "the carbon bonded to the pseudo-atom";

    const F1File back = ReadBack(Written(*b.document, 1));
    ASSERT_EQ(back.groups.size(), 1u);
    EXPECT_EQ(back.main.atoms.at(0).symbolText, "G1");
    EXPECT_EQ(back.groups[0].atoms.at(0).element, 8);
    EXPECT_EQ(back.groups[0].atoms[0].bonds.at(0).connectionIndex, 1);
    EXPECT_EQ(back.groupAttachments.size(), 1u);

    // The temporary builder lives until the end of the whole expression, by which time WriteError
    // has returned its own string.
    EXPECT_EQ(WriteError(*WithGroup(2).document, 1),
              "Number of G-group attachments is inconsistent with use of G-group.");
}

TEST_F(DarcF1Writer, QueryFormLimits)
{
    DocumentBuilder many;
    SVXFragment* f = many.Fragment();
    many.Node(f, 6, 0, 0);
    // One group more than the 20 allowed. No atom refers to them, so the limit counts the groups
    // present and not those used. The plain form accepts the same document.
    for (int i = 0; i < 21; ++i)
        many.Group()->AddChild(std::make_unique<SVXText>(many.NextID(), "G"));
    EXPECT_EQ(WriteError(*many.document, 1), "No more than 20 Alt Groups are allowed in F1 files.");
    EXPECT_EQ(WriteError(*many.document, 0), "no error");

    DocumentBuilder large;
    SVXFragment* g = large.Fragment();
    // One atom more than the 999 allowed, all in the main structure: the limit and its message
    // apply there as well as to groups.
    for (int i = 0; i < 1000; ++i)
        large.Node(g, 6, i, 0);
    EXPECT_EQ(WriteError(*large.document, 1), "No more than 999 atoms per Alt Group are allowed in F1 files.");
}

TEST_F(DarcF1Writer, IsotopeHydrogensAndHydrogenDots)
{
    DocumentBuilder b;
    SVXFragment* f = b.Fragment();
    SVXNode* c = b.Node(f, 6, 0, 0);
    SVXNode* d = b.Node(f, 1, 20, 0);
    d->MutableDetails().Isotope = 2;
    b.Bond(f, c, d);
    SVXNode* n = b.Node(f, 7, 0, 20);
    n->MutableDetails().HydrogenDotOrDash = SVXProp::HDot;
    b.Bond(f, c, n);
    const F1File file(*b.document);
    // The deuterium is folded into its carbon's hydrogenIsotopes and is no atom of its own, while
    // the dot on the nitrogen adds a hydrogen that was not drawn. Four atoms less one plus one
    // would be wrong here: three nodes, less the deuterium, plus the dot's hydrogen make three.
    ASSERT_EQ(file.main.atoms.size(), 3u) << "C, N and the dot's H";
    EXPECT_EQ(file.main.atoms[0].hydrogenIsotopes, 256);
    EXPECT_EQ(file.main.atoms[2].element, 1);
    // The new bond to the hydrogen stands first at the nitrogen, before the plain bond to the
    // carbon. The same wedge is held as Wedged at its narrow end and as Wedged * 8 at the
    // hydrogen, so the two entries of one bond differ.
    EXPECT_EQ(file.main.atoms[1].bonds.front().stereo, F1Stereo::Wedged);
    EXPECT_EQ(file.main.atoms[2].bonds.at(0).stereo, F1Stereo::Wedged * 8);

    const F1File back = ReadBack(Written(*b.document, 0));
    EXPECT_EQ(back.main.atoms.at(0).hydrogenIsotopes, 256);
}

} // namespace

namespace {

// An element list [Cl, Br] on a carbon becomes G-group 1 with two alternatives.
TEST_F(DarcF1Writer, ElementListsBecomeGroups)
{
    DocumentBuilder b;
    SVXFragment* f = b.Fragment();
    SVXNode* c = b.Node(f, 6, 0, 0);
    SVXNode* list = b.Node(f, 0, 20, 0);
    // The document has no named group at all; the writer creates one for the list and gives the
    // list atom the text "G1".
    list->NodeType = 2;
    list->MutableDetails().ElementList = {17, 35};
    b.Bond(f, c, list);
    const F1File file(*b.document);
    ASSERT_EQ(file.groups.size(), 1u);
    EXPECT_EQ(file.main.atoms.at(1).symbolText, "G1");
    ASSERT_EQ(file.groups[0].atoms.size(), 2u);
    EXPECT_EQ(file.groups[0].atoms[1].element, 35);
    // Main atoms take 1 and 2, so chlorine is 3 and bromine 4. Both alternatives sit in the one
    // group, and both attachment records lead to the same carbon, atom 1.
    EXPECT_EQ(file.groups[0].atoms[1].number, 4);
    ASSERT_EQ(file.groupAttachments.size(), 2u) << "one record per alternative";
    EXPECT_EQ(file.groupAttachments[1].groupAtom, 4);
    EXPECT_EQ(file.groupAttachments[1].userAtom, 1);

    const F1File back = ReadBack(Written(*b.document, 1));
    ASSERT_EQ(back.groups.size(), 1u);
    EXPECT_EQ(back.groups[0].atoms.at(0).element, 17);
    EXPECT_EQ(back.groupAttachments.size(), 2u);
}

} // namespace

namespace {

// A nickname OMe on a carbon: its fragment (O, methyl C and an attachment
// point) is written in its place, bonded to the carbon.
TEST_F(DarcF1Writer, NicknamesAreExpanded)
{
    DocumentBuilder b;
    SVXFragment* f = b.Fragment();
    SVXNode* c = b.Node(f, 6, 0, 0);
    SVXNode* nickname = b.Node(f, 0, 20, 0, "OMe");
    nickname->NodeType = 4;
    b.Bond(f, c, nickname);
    // The expansion hangs below the nickname's own node, not on the page, so it is not a separate
    // structure.
    SVXFragment* inner = b.Fragment(nickname);
    SVXNode* point = b.Node(inner, 0, 0, 0);
    point->NodeType = 12;
    SVXNode* o = b.Node(inner, 8, 20, 0);
    SVXNode* methyl = b.Node(inner, 6, 40, 0);
    b.Bond(inner, point, o);
    b.Bond(inner, o, methyl);
    const F1File file(*b.document);
    ASSERT_EQ(file.main.atoms.size(), 3u);
    EXPECT_EQ(file.main.atoms[1].element, 8);
    ASSERT_EQ(file.main.atoms[0].bonds.size(), 1u);
    // Partner numbers start at 1, so 2 means atoms[1], the oxygen. The attachment point has
    // vanished and the outer bond ends at the oxygen instead, which thus has two bonds: one to the
    // carbon and one to the methyl.
    EXPECT_EQ(file.main.atoms[0].bonds[0].partner, 2);
    EXPECT_EQ(file.main.atoms[1].bonds.size(), 2u);
    EXPECT_TRUE(file.groups.empty());
}

} // namespace

namespace {

// Damaged data: every outcome is a document or an ffBinaryError, and what
// is read can be written again in both forms.
TEST_F(DarcF1Writer, DamagedDataReadsAndWritesWithoutFaults)
{
    DocumentBuilder b = WithGroup(1);
    const std::string valid = Written(*b.document, 1);
    // A fixed seed and a simple generator make the damage the same on each run and platform, so a
    // failing round can be repeated. The unsigned arithmetic wraps by definition, and the upper 16
    // bits are used as the result.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    int32_t read = 0;
    for (int round = 0; round < 400; ++round) {
        std::string bytes = valid;
        // Up to three bytes change per round, as a position may be drawn twice. The first 36 bytes
        // are spared, so the damage falls on the data behind the identification, name and date.
        // The right side of the assignment is evaluated first: the new value is drawn before the
        // position.
        for (int k = 0; k < 3; ++k)
            bytes[36 + next() % (bytes.size() - 36)] = char(next() & 0xFF);
        try {
            const auto document = ReadBack(bytes).ToSVX();
            // Counted once the document exists, before it is written again, so a round whose
            // rewriting is refused still counts. The check after the loop needs at least one such
            // round, or the writing half would never have been tried.
            ++read;
            const F1File again(*document);
            again.Serialize(0);
            again.Serialize(1);
        } catch (const ffBinaryError&) {
        }
    }
    EXPECT_GT(read, 0);
}

} // namespace

namespace {

// Positions at the ends of the interchange range are written like any other:
// y turns upward and the fitted box holds every atom.
TEST_F(DarcF1Writer, PositionsAtTheEndsOfTheRange)
{
    struct Case {
        const char* name;
        int32_t x1, y1, x2, y2;
    };
    // Between INT32_MIN and INT32_MAX lie 4294967295 units, more than an int32_t holds, so the
    // differences need a wider type. The first case also has no width at all, which the fitting
    // into the box must cope with.
    const Case cases[] = {
        {"most negative y above the most positive", 0, INT32_MIN, 0, INT32_MAX},
        {"opposite corners", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
        {"most negative y beside zero", 0, INT32_MIN, 40 * kPt, 0},
    };
    for (const Case& c : cases) {
        DocumentBuilder b;
        SVXFragment* f = b.Fragment();
        SVXNode* first = b.Node(f, 6, 0, 0);
        SVXNode* second = b.Node(f, 8, 0, 0);
        first->SetPosition(c.x1, c.y1);
        second->SetPosition(c.x2, c.y2);
        b.Bond(f, first, second);
        const F1File file(*b.document);
        ASSERT_EQ(file.main.atoms.size(), 2u) << c.name;
        // In each case the first atom has the smaller interchange y. As y points down there and up
        // in the file, it has to come out with the larger one.
        EXPECT_GT(file.main.atoms[0].y, file.main.atoms[1].y) << c.name;
        for (const F1Atom& atom : file.main.atoms) {
            EXPECT_TRUE(atom.x >= 0.0 && atom.x <= 800.0) << c.name << ": x " << atom.x;
            EXPECT_TRUE(atom.y >= 0.0 && atom.y <= 850.0) << c.name << ": y " << atom.y;
        }
        const F1File back = ReadBack(Written(*b.document, 0));
        ASSERT_EQ(back.main.atoms.size(), 2u) << c.name;
        EXPECT_GT(back.main.atoms[0].y, back.main.atoms[1].y) << c.name;
    }
}

// The hydrogen of an H-dot goes into the open direction even when the
// neighbour lies farther away than an int32_t distance can say.
TEST_F(DarcF1Writer, HydrogenDotFarFromItsNeighbour)
{
    DocumentBuilder b;
    SVXFragment* f = b.Fragment();
    SVXNode* n = b.Node(f, 7, 0, 0);
    n->SetPosition(INT32_MAX, INT32_MAX);
    n->MutableDetails().HydrogenDotOrDash = SVXProp::HDot;
    SVXNode* c = b.Node(f, 6, 0, 0);
    // The atoms are 4294967294 units apart on both axes, about 6.07e9 in a straight line, against
    // an int32_t maximum of 2147483647.
    c->SetPosition(INT32_MIN + 1, INT32_MIN + 1);
    b.Bond(f, n, c);
    const F1File file(*b.document);
    ASSERT_EQ(file.main.atoms.size(), 3u) << "N, its dot's H and C";
    const F1Atom& nitrogen = file.main.atoms[0];
    // The dot's hydrogen comes directly after its nitrogen and so before the carbon.
    const F1Atom& hydrogen = file.main.atoms[1];
    const F1Atom& carbon = file.main.atoms[2];
    ASSERT_EQ(hydrogen.element, 1);
    EXPECT_GT(nitrogen.x, carbon.x);
    // The nitrogen already sits at INT32_MAX, so the hydrogen's place beyond it lies outside the
    // int32_t range and must not be clamped or wrapped. Downward in the document means a smaller y
    // in the file.
    EXPECT_GT(hydrogen.x, nitrogen.x) << "the H lies away from the carbon";
    EXPECT_LT(hydrogen.y, nitrogen.y) << "the H lies away from the carbon";
}

// A G-group member's connection index is written in a word of its own with the
// bond code: one beyond what that word holds is refused, not written garbled.
TEST_F(DarcF1Writer, ConnectionIndexBeyondTheWord)
{
    // The last index that fits and the first that does not. The main structure has at most 128
    // carbons and the pseudo-atom, well below 999 atoms, so that limit cannot answer first.
    for (const int32_t points : {127, 128}) {
        DocumentBuilder b;
        SVXNamedAlternativeGroup* group = b.Group();
        group->AddChild(std::make_unique<SVXText>(b.NextID(), "G1"));
        SVXFragment* member = b.Fragment(group);
        SVXNode* o = b.Node(member, 8, 0, 0);
        for (int32_t i = 0; i < points; ++i) {
            SVXNode* point = b.Node(member, 0, 20, i);
            point->NodeType = 12;
            b.Bond(member, point, o);
            // The position in this list gives the connection index, counted from 1, so the last of
            // 127 points gets 127.
            member->ConnectionOrder.push_back(int32_t(point->GetObjectID()));
        }
        SVXFragment* f = b.Fragment();
        SVXNode* pseudo = b.Node(f, 0, 20, 0, "G1");
        pseudo->NodeType = 9;
        pseudo->MutableDetails().AltGroupID = int32_t(group->GetObjectID());
        // One bond per attachment point keeps both counts equal; otherwise the error about
        // inconsistent attachments could arise instead of the one expected here.
        for (int32_t i = 0; i < points; ++i)
            pseudo->MutableDetails().BondOrdering.push_back(
                int32_t(b.Bond(f, b.Node(f, 6, 0, 20 * i), pseudo)->GetObjectID()));
        if (points == 127) {
            const F1File back = ReadBack(Written(*b.document, 1));
            ASSERT_EQ(back.groups.size(), 1u);
            ASSERT_EQ(back.groups[0].atoms.at(0).bonds.size(), 127u);
            EXPECT_EQ(back.groups[0].atoms[0].bonds.back().connectionIndex, 127);
        } else {
            EXPECT_EQ(WriteError(*b.document, 1), "No more than 127 connections per Alt Group are allowed in F1 files.");
        }
    }
}

} // namespace

// A salt's ratio label is kept on its structure, as reading such a file puts it there, or in a
// group with the structure; a structure in a group is written like any other (it was left out,
// and every ratio came back 1).
TEST_F(DarcF1Writer, GroupedStructuresAndRatioLabelsAreWritten)
{
    DocumentBuilder b;
    SVXFragment* chloride = b.Fragment();
    b.Node(chloride, 17, 60, 0);
    chloride->AddChild(std::make_unique<SVXText>(b.NextID(), "2/1"));
    b.Node(b.Fragment(), 7, 0, 0);
    SVXObject* group = b.page->AddChild(std::make_unique<SVXGroup>(b.NextID()));
    b.Node(b.Fragment(group), 8, 30, 0);
    group->AddChild(std::make_unique<SVXText>(b.NextID(), "3"));
    const F1File back = ReadBack(Written(*b.document, 0));
    ASSERT_EQ(back.main.atoms.size(), 3u) << "the grouped oxygen too";
    // The number before the slash is the ratio: "2/1" gives 2 and a bare "3" gives 3. The nitrogen
    // has no label and counts as 1. The ratios stand in the order of the structures.
    EXPECT_EQ(back.main.ratios, (std::vector<int32_t>{2, 1, 3}));

    // Read again, the labels are where they were.
    const auto document = back.ToSVX();
    const SVXObject& page = *document->FindChildrenByTag(SVXObj::Page).begin()->second;
    std::vector<std::string> labels;
    for (const auto& [id, fragment] : page.FindChildrenByTag(SVXObj::Fragment)) {
        const auto texts = fragment->FindChildrenByTag(SVXObj::Text);
        labels.push_back(texts.empty() ? "" : static_cast<const SVXText*>(texts.begin()->second.get())->Text.str);
    }
    // A ratio of 1 gets no label, and the bare "3" returns in the full form "3/1". The oxygen's
    // structure is now directly on the page with the label inside it, no longer in a group.
    EXPECT_EQ(labels, (std::vector<std::string>{"2/1", "", "3/1"}));

}
