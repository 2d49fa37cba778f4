// Building sketches from interchange documents: the records at the top, the
// atom, bond, text and graphic objects, R-groups and bracketed groups, and the
// export entry.
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "formats/fuzz/FuzzSetup.h"
#include "interchange/SVXAltGroup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXBracketedGroup.h"
#include "interchange/SVXCurve.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXReactionStep.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"
#include "sketch/SketchBuilder.h"
#include "sketch/SketchEditText.h"
#include "sketch/SketchNames.h"
#include "sketch/tests/SketchTestBytes.h"

namespace {

using namespace sketch_test;

// One point in 16.16 fixed-point coordinates. Sketch coordinates, pen widths and font sizes come
// out in tenths of a point, so a length of 10 * kPoint is expected as 100 in the records below.
constexpr int32_t kPoint = 65536;

// A document with one page and one fragment, with settings that convert to
// whole sketch units: line 1 pt, bold 2 pt, hash 2.5 pt, margin 2 pt, bond
// length 20 pt, bond spacing 18 %.
struct Drawing {
    // The member initializers below have run before this body starts, so lastID is already 1. The
    // page takes ID 1 directly and the fragment, made through Add, gets 2. Each object added later
    // continues from there, and tests refer to objects by these IDs.
    Drawing()
    {
        document.settings.lineWidth = kPoint;
        document.settings.boldWidth = 2 * kPoint;
        document.settings.hashSpacing = 5 * kPoint / 2;
        document.settings.marginWidth = 2 * kPoint;
        document.settings.bondLength = 20 * kPoint;
        // Tenths of a percent: 180 is written as "$Bond_bond_spacing: 18".
        document.settings.bondSpacing = 180;
        document.fontTable.AddFont({3, 1252, "Arial"});
        // The label style names font 3, the only ID put into the table above. A size of 200 is in
        // twentieths of a point, so it is 10 pt and is written as 100.
        document.settings.labelStyle = {3, 0x61, 200, 0};
        page = static_cast<SVXPage*>(document.AddChild(std::make_unique<SVXPage>(1)));
        fragment = Add<SVXFragment>(*page);
    }
    // Makes a child with the next free ID and hands it to the parent, which owns it. The returned
    // pointer is only borrowed and is good as long as the document keeps the child. The cast
    // relies on AddChild returning the object it was given.
    template <typename T>
    T* Add(SVXObject& parent)
    {
        return static_cast<T*>(parent.AddChild(std::make_unique<T>(++lastID)));
    }
    // Coordinates are in points, with y growing downward as in the document. Without a parent the
    // atom goes into the default fragment. Tests that build groups, or the inner fragment of an
    // abbreviation, pass their own.
    SVXNode* Atom(int16_t element, double x = 0, double y = 0, SVXObject* parent = nullptr)
    {
        SVXNode* node = Add<SVXNode>(parent ? *parent : *fragment);
        node->Element = element;
        node->SetPosition(static_cast<int32_t>(x * kPoint), static_cast<int32_t>(y * kPoint));
        return node;
    }
    // Order and display are the document's own codes, not the sketch's: BondRecords lists how they
    // translate. Both atoms must exist already, and the bond gets a later ID than they have.
    SVXBond* Bond(SVXNode* a, SVXNode* b, int32_t order = 1, int32_t display = 0, SVXObject* parent = nullptr)
    {
        SVXBond* bond = Add<SVXBond>(parent ? *parent : *fragment);
        bond->Connect(a, b);
        bond->Order = order;
        bond->MutableDetails().Display = display;
        return bond;
    }
    // Sets the plain string only, with no style runs and no box. Tests that look at fonts or at
    // "$Obj_coords:" add runs or call SetBounds on the result.
    SVXText* Label(SVXObject& owner, const std::string& text)
    {
        SVXText* label = Add<SVXText>(owner);
        label->Text.str = text;
        return label;
    }

    SVXDocument document;
    SVXPage* page = nullptr;
    SVXFragment* fragment = nullptr;
    // The last ID given out. It starts at 1 because the page uses that number, and it must be
    // counted up before use, as Add does, or the fragment would share the page's ID.
    uint32_t lastID = 1;
};

// The record as one line of the text encoding; an object start as "$Obj:"
// and its kind, a nested sketch as "$BegSketch:".
std::string Line(const MDLSketchObj& record)
{
    // The write encoding is shared state that stays set between calls, and other tests switch it
    // to binary. Setting it here each time makes the result independent of which test ran before,
    // but it also leaves the text encoding set for the caller.
    SketchSetWriteEncoding(SketchEncoding::Text);
    // Types 3 and 19 have records of their own inside them. Only their name is given, so a list
    // can be compared one level at a time without the contents of its objects.
    if (record.type == 3 || record.type == 19) {
        std::string line = SketchPropertyNameOf(record.type);
        // A nested sketch is not an MDLSketchObjObj, so the cast yields null for it and the name
        // stands alone.
        if (const auto* object = dynamic_cast<const MDLSketchObjObj*>(&record))
            line += " " + SketchObjectTypeName(object->objectType);
        return line;
    }
    // A written record starts with a line break, and "$EndSketch:" ends in a blank. Trimming
    // removes both, so the expected strings hold just the record.
    return SketchTrim(record.Serialize(std::string()));
}

// Goes through the direct children only, in the order they are written. A test that compares the
// result therefore also checks the order of the records and that no further ones are there.
std::vector<std::string> Lines(const MDLSketchObj& parent)
{
    std::vector<std::string> lines;
    for (const auto& child : parent.children) lines.push_back(Line(*child));
    return lines;
}

// The object-start children of a record list (or object) of that kind.
std::vector<const MDLSketchObj*> Objects(const MDLSketchObj& list, int32_t kind)
{
    // Only direct children are looked at, so atoms inside a "mol" object are not found from the
    // top: call Molecule first. The pointers belong to the list and become invalid with it.
    std::vector<const MDLSketchObj*> out;
    for (const auto& child : list.children)
        if (const auto* object = dynamic_cast<const MDLSketchObjObj*>(child.get()); object && object->objectType == kind)
            out.push_back(child.get());
    return out;
}

// The nested sketch of the first "mol" object of the list.
const MDLSketchObj& Molecule(const MDLSketchObj& list)
{
    // Kind 12 is the "mol" object and type 19 the nested sketch inside it. With no molecule in the
    // list, at() throws and the test fails instead of reading past the end.
    return *Objects(list, 12).at(0)->FindChildOfType(19);
}

// Takes null, since the casts of a null pointer are null too. An absent record, or one that is
// neither a byte nor a word, gives INT32_MIN, which equals no count or kind used here. So tests
// can compare the result of FindChildOfType without checking it first.
int32_t ValueOf(const MDLSketchObj* record)
{
    if (const auto* byte = dynamic_cast<const MDLSketchByte*>(record)) return byte->value;
    if (const auto* word = dynamic_cast<const MDLSketchWord*>(record)) return word->value;
    return INT32_MIN;
}

class SketchBuilding : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, as the element data is shared by all of them.
    static void SetUpTestSuite() { formats_fuzz::LoadElements(); }
};

// ---- Top records and numbering ----------------------------------------------

TEST_F(SketchBuilding, EmptyPageGivesTheTopRecordsOnly)
{
    // Made without Drawing, so no font or setting is given and the values in the top records are
    // the defaults.
    SVXDocument empty;
    empty.AddChild(std::make_unique<SVXPage>(1));
    MDLSketchFile file(empty);
    EXPECT_EQ(Lines(file), (std::vector<std::string>{"$Version: 4", "$Totobjs: 0", "$Pen_RGB2Color: 0 0 0",
                                                     "$Fill_RGB2Color: 0 0 0", "$Font: \"Arial\" 100 0",
                                                     "$EndSketch:"}));
    // Pins the exact bytes of the text form: each record begins with a line break, and the end
    // record has one more before it and a blank after its colon.
    EXPECT_EQ(WriteSketchStream(file, SketchEncoding::Text),
              "\r\n$Version: 4\r\n$Totobjs: 0\r\n$Pen_RGB2Color: 0 0 0\r\n$Fill_RGB2Color: 0 0 0\r\n"
              "$Font: \"Arial\" 100 0\r\n\r\n$EndSketch: ");

    // Without a page, or with a root that is not a document, the constructor does not throw: it
    // leaves the sketch with no records at all, not even the version or the end record.
    SVXDocument pageless;
    EXPECT_TRUE(MDLSketchFile(pageless).children.empty());
    SVXPage notADocument(1);
    notADocument.AddChild(std::make_unique<SVXPage>(2));
    EXPECT_TRUE(MDLSketchFile(notADocument).children.empty());
}

TEST_F(SketchBuilding, AtomsThenBondsAreNumberedAndCounted)
{
    Drawing d;
    SVXNode* a = d.Atom(6);
    SVXNode* b = d.Atom(6, 17, 10);
    SVXNode* c = d.Atom(8, 34, 0);
    d.Bond(a, b);
    d.Bond(b, c);
    // The caption is a child of the fragment beside the atoms. It is there to show that a text
    // neither counts as an object nor shifts the atom numbers.
    d.Label(*d.fragment, "caption");
    MDLSketchFile file(d.document);
    // The fragment is one counted object at the top.
    EXPECT_EQ(ValueOf(file.FindChildOfType(2)), 1);
    const MDLSketchObj& mol = Molecule(file);
    // Three atoms and two bonds. The text is written before them but is left out of the count.
    EXPECT_EQ(ValueOf(mol.FindChildOfType(2)), 5);
    std::vector<std::string> kinds;
    for (const auto& child : mol.children) kinds.push_back(Line(*child));
    EXPECT_EQ(kinds, (std::vector<std::string>{"$Totobjs: 5", "$Obj: text", "$Obj: atom", "$Obj: atom",
                                               "$Obj: atom", "$Obj: bond", "$Obj: bond", "$EndSketch:"}));
    std::vector<const MDLSketchObj*> bonds = Objects(mol, 32);
    // Bond ends are indices from zero over the counted objects. The first atom is 0 although the
    // text object stands in front of it; if the text were numbered, this would read "1 2".
    EXPECT_EQ(Line(*bonds[0]->FindChildOfType(39)), "$Bond_atoms: 0 1");
    EXPECT_EQ(Line(*bonds[1]->FindChildOfType(39)), "$Bond_atoms: 1 2");
    // Top-level objects get the default reaction attachment first.
    EXPECT_EQ(Line(*Objects(file, 12)[0]->children.front()), "$RxnAtch: -1 -1");
}

TEST_F(SketchBuilding, AlternativeGroupLabelIsCountedFirst)
{
    // The drawing's own fragment stays empty but still gives a "mol" object, so there are two at
    // the top and the group's has to be picked out.
    Drawing d;
    auto* group = d.Add<SVXNamedAlternativeGroup>(*d.page);
    SVXText* title = d.Label(*group, "R1");
    title->SetBounds({0, 0, 10 * kPoint, 10 * kPoint});
    for (int i = 0; i < 2; ++i) d.Atom(static_cast<int16_t>(7 + i), 0, 0, d.Add<SVXFragment>(*group));
    MDLSketchFile file(d.document);
    const MDLSketchObj* alternatives = nullptr;
    // The record of type 59 sets the group's object apart. The plain molecule has none, so ValueOf
    // returns INT32_MIN for it and the comparison is false.
    for (const MDLSketchObj* mol : Objects(file, 12))
        if (ValueOf(mol->FindChildOfType(59)) == 2) alternatives = mol->FindChildOfType(19);
    ASSERT_NE(alternatives, nullptr);
    // The label and the two members. Unlike the caption of a fragment, this label is a counted
    // object.
    EXPECT_EQ(ValueOf(alternatives->FindChildOfType(2)), 3);
    // Child 0 is the "$Totobjs:" record, so child 1 is the first object.
    EXPECT_EQ(Line(*alternatives->children[1]), "$Obj: rgroupid");
    // The two numbers of "$RxnAtch:" are the indices of the neighbours in the chain. The label is
    // object 0, with nothing before it (-1) and the first member, object 1, after it.
    EXPECT_EQ(Lines(*alternatives->children[1]),
              (std::vector<std::string>{"$RxnAtch: -1 1", "$Obj_coords: 0 0 100 100", "$RGroupNo: 1"}));
    EXPECT_EQ(Objects(*alternatives, 12).size(), 2u);
}

// ---- Atoms --------------------------------------------------------------------

struct NodeCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything. What they
    // need comes in through the two arguments.
    void (*setUp)(Drawing&, SVXNode&);
    std::vector<std::string> records;  // after "$RxnAtch:" is left out
};

TEST_F(SketchBuilding, NodeRecords)
{
    // The margin of 2 pt in tenths. It is the last record in every case, so the loop appends it to
    // the expected records instead of each row naming it.
    const std::string margin = "$Atom_marginwidth: 20";
    // A new node is a carbon, and a carbon writes neither type nor symbol; compare the "H" row,
    // which has both. Charges are stored in the node with 24 fraction bits and written offset by
    // 16, so -(1 << 24) is -1 and becomes 15.
    const NodeCase cases[] = {
        {"unlabelled carbon", [](Drawing&, SVXNode&) {}, {"$Atom_dispflags: 0004"}},
        {"CH3",
         [](Drawing& d, SVXNode& n) { d.Label(n, "CH3"); },
         {"$Atom_dispflags: 0018", "$Atom_hshow: 3", "$Atom_can_reverse"}},
        {"CH3 set to the left",
         [](Drawing& d, SVXNode& n) {
             // The only difference from the row above is this setting, and it takes away the
             // "$Atom_can_reverse" record.
             n.MutableDetails().LabelDisplay = 1;
             d.Label(n, "CH3");
         },
         {"$Atom_dispflags: 0018", "$Atom_hshow: 3"}},
        {"H",
         [](Drawing& d, SVXNode& n) {
             n.Element = 1;
             d.Label(n, "H");
         },
         {"$Atom_type: 1", "$Atom_symbol: \"H\"", "$Atom_dispflags: 0004", "$Atom_can_reverse"}},
        {"anion",
         [](Drawing&, SVXNode& n) { n.Charge = -(1 << 24); },
         {"$Atom_dispflags: 0004", "$Atom_chg: 15"}},
        {"carbon 13",
         [](Drawing&, SVXNode& n) { n.MutableDetails().Isotope = 13; },
         {"$Atom_dispflags: 0004", "$Atom_msdif: 20"}},
        {"doublet",
         [](Drawing&, SVXNode& n) { n.MutableDetails().Radical = 2; },
         {"$Atom_dispflags: 0004", "$Atom_rad: 2"}},
        {"hidden number",
         [](Drawing&, SVXNode& n) {
             // The number is written even when it is not shown. Only the display flags tell, with
             // 0008 in place of the 0004 of an unlabelled carbon.
             n.MutableDetails().AtomNumber = "7";
             n.SetShowAtomNumber(false);
         },
         {"$Atom_value: \"7\"", "$Atom_dispflags: 0008"}},
        {"R label",
         [](Drawing& d, SVXNode& n) {
             n.Element = 0;
             d.Label(n, "R");
         },
         {"$Atom_type: 106", "$Atom_symbol: \"R\"", "$Atom_dispflags: 0004", "$Atom_can_reverse"}},
        {"R1 label",
         [](Drawing& d, SVXNode& n) {
             // Only a bare "R" gets a type and a symbol of its own. With a number after it,
             // neither record is written.
             n.Element = 0;
             d.Label(n, "R1");
         },
         {"$Atom_dispflags: 0004", "$Atom_can_reverse"}},
        {"exactly 0",
         [](Drawing&, SVXNode& n) { n.MutableDetails().SubstituentKind = SVXProp::SubstituentsExactly; },
         {"$Atom_dispflags: 0004", "$Atom_substcount: 2"}},
        {"exactly 3",
         [](Drawing&, SVXNode& n) {
             // Three substituents are written as 6, three more than the count. Zero does not
             // follow this and has the code 2, as the row above shows.
             n.MutableDetails().SubstituentKind = SVXProp::SubstituentsExactly;
             n.MutableDetails().SubstituentCount = 3;
         },
         {"$Atom_dispflags: 0004", "$Atom_substcount: 6"}},
        {"exactly 6",
         [](Drawing&, SVXNode& n) {
             // Six is the last count with a code of its own: 6 + 3 = 9.
             n.MutableDetails().SubstituentKind = SVXProp::SubstituentsExactly;
             n.MutableDetails().SubstituentCount = 6;
         },
         {"$Atom_dispflags: 0004", "$Atom_substcount: 9"}},
        {"exactly 8",
         [](Drawing&, SVXNode& n) {
             // An upper limit of 8 would give 11 by the same sum but is held at 9, so it can't be
             // told from a count of six after writing.
             n.MutableDetails().SubstituentKind = SVXProp::SubstituentsUpTo;
             n.MutableDetails().SubstituentCount = 8;
         },
         {"$Atom_dispflags: 0004", "$Atom_substcount: 9"}},
        {"ring bonds and flags",
         [](Drawing&, SVXNode& n) {
             // A ring bond count of zero is a condition in its own right and is written as -1. A
             // node that leaves the count unset writes no "$Atom_rbcount:" at all, as the other
             // rows show.
             n.MutableDetails().RingBondCount = 0;
             n.MutableDetails().UnsaturatedBonds = 2;
             n.MutableDetails().ImplicitHydrogens = true;
             n.MutableDetails().HydrogenDotOrDash = SVXProp::HDash;
         },
         {"$Atom_dispflags: 0004", "$Atom_unsat:", "$Atom_h0bit:", "$Atom_hpos: 6", "$Atom_DotWidth: 50",
          "$Atom_rbcount: -1"}},
        {"NOT list",
         [](Drawing&, SVXNode& n) {
             // Four elements fit into the atom itself: "$Atom_list:" holds the count and then the
             // atomic numbers, and the symbol spells them out. The six-element lists further down
             // become R-group definitions instead.
             n.NodeType = 2;
             n.MutableDetails().ElementList = {6, 7, 8, 16};
             n.MutableDetails().ElementListExcludes = true;
         },
         {"$Atom_type: 271", "$Atom_list: 4 6 7 8 16", "$Atom_symbol: \"NOT [C, N, O, S]\""}},
        {"alias",
         [](Drawing& d, SVXNode& n) {
             // The alias takes the label's text, and with this label display a "^" is put behind
             // it.
             n.NodeType = 4;
             n.MutableDetails().LabelDisplay = 3;
             d.Label(n, "Et");
         },
         {"$Atom_alias: \"Et^\""}},
    };
    for (const NodeCase& c : cases) {
        // A new drawing for each row, so that neither IDs nor settings carry over from the row
        // before.
        Drawing d;
        // Put on the page and not into the fragment, so the atom is written at the top level. That
        // is why each row begins with "$RxnAtch:", which is checked once and then removed.
        SVXNode* node = d.Add<SVXNode>(*d.page);
        c.setUp(d, *node);
        MDLSketchFile file(d.document);
        std::vector<const MDLSketchObj*> atoms = Objects(file, 33);
        ASSERT_EQ(atoms.size(), 1u) << c.name;
        std::vector<std::string> records = Lines(*atoms[0]);
        ASSERT_FALSE(records.empty()) << c.name;
        EXPECT_EQ(records.front(), "$RxnAtch: -1 -1") << c.name;
        records.erase(records.begin());
        std::vector<std::string> expected = c.records;
        expected.push_back(margin);
        EXPECT_EQ(records, expected) << c.name;
    }
}

TEST_F(SketchBuilding, RefusedNodesAreNotCounted)
{
    Drawing d;
    // Node types 3 and 14 are not written as atoms wherever they stand. The third node depends on
    // its place: AbbreviationWritesItsFragmentAndGroup has one of type 12 that is written.
    d.Add<SVXNode>(*d.fragment)->NodeType = 3;
    d.Add<SVXNode>(*d.fragment)->NodeType = 14;
    d.Add<SVXNode>(*d.fragment)->NodeType = 12;  // a connection point outside a node's fragment
    d.Atom(8);
    MDLSketchFile file(d.document);
    const MDLSketchObj& mol = Molecule(file);
    EXPECT_EQ(Objects(mol, 33).size(), 1u);
    // The count comes from what was written, one atom, and not from the four nodes of the
    // fragment. Counting a refused node would make the number disagree with the objects that
    // follow.
    EXPECT_EQ(ValueOf(mol.FindChildOfType(2)), 1);
}

TEST_F(SketchBuilding, AbbreviationWritesItsFragmentAndGroup)
{
    Drawing d;
    SVXNode* ring = d.Atom(6);
    SVXNode* label = d.Atom(6, 20, 0);
    label->NodeType = 5;
    d.Label(*label, "CO2H");
    d.Bond(ring, label);
    auto* inner = d.Add<SVXFragment>(*label);
    SVXNode* carbon = d.Atom(6, 20, 0, inner);
    SVXNode* oxygen = d.Atom(8, 30, 10, inner);
    SVXNode* point = d.Add<SVXNode>(*inner);
    // Inside the fragment of an abbreviation the connection point is written as an atom and gets
    // an index, here 2, after the carbon (0) and the oxygen (1).
    point->NodeType = 12;
    d.Bond(carbon, oxygen, 2, 0, inner);
    d.Bond(point, carbon, 1, 0, inner);
    MDLSketchFile file(d.document);
    const MDLSketchObj& mol = Molecule(file);
    const MDLSketchObj* abbreviation = Objects(mol, 33).at(1);
    EXPECT_EQ(Line(*abbreviation->FindChildOfType(23)), "$Atom_type: 272");
    EXPECT_EQ(Line(*abbreviation->FindChildOfType(25)), "$Atom_alias: \"CO2H\"");
    // One attachment, through object 2 of the outer sketch: the two atoms are 0 and 1, so the bond
    // between them is 2.
    EXPECT_EQ(Line(*abbreviation->FindChildOfType(60)), "$Abbrev_atch: 1 2");
    const MDLSketchObj* nested = abbreviation->FindChildOfType(19);
    ASSERT_NE(nested, nullptr);
    // Two atoms and the connection point, two bonds, then the group.
    EXPECT_EQ(ValueOf(nested->FindChildOfType(2)), 6);
    std::vector<const MDLSketchObj*> groups = Objects(*nested, 34);
    ASSERT_EQ(groups.size(), 1u);
    // The last record starts with the number of crossing bonds, twice, followed by the bond's
    // index, the index of the atom inside and three zeros. In the nested sketch the double bond is
    // 3 and the bond to the connection point 4, and that one reaches the carbon, atom 0.
    EXPECT_EQ(Lines(*groups[0]), (std::vector<std::string>{"$SGroupName: \"CO2H\"", "$SGroupType: 2",
                                                           "$SGroupAtchPt:", "$SGroupNewAtch: 1 1 4 0 0 0 0"}));
}

TEST_F(SketchBuilding, LinkNodeGroupCarriesItsRepeatCount)
{
    Drawing d;
    SVXNode* a = d.Atom(6);
    SVXNode* link = d.Atom(6, 10, 0);
    SVXNode* b = d.Atom(6, 20, 0);
    link->NodeType = 13;
    link->MutableDetails().LinkCountLow = 1;
    link->MutableDetails().LinkCountHigh = 4;
    d.Bond(a, link);
    d.Bond(link, b);
    MDLSketchFile file(d.document);
    std::vector<const MDLSketchObj*> groups = Objects(Molecule(file), 34);
    ASSERT_EQ(groups.size(), 1u);
    // The atoms are 0 to 2 and the bonds 3 and 4. Both bonds cross the group's edge and end inside
    // it at the link atom, so the entries are "3 1 0 0 0" and "4 1 0 0 0". Only the upper count,
    // 4, is written; the lower one of 1 leaves no record.
    EXPECT_EQ(Lines(*groups[0]), (std::vector<std::string>{"$SGroupType: 1", "$SGroupNewAtch: 2 2 3 1 0 0 0 4 1 0 0 0",
                                                           "$SGroupRepeatCount: 4"}));
}

// ---- Bonds --------------------------------------------------------------------

struct BondCase {
    const char* name;
    int32_t order, display, doublePosition;
    std::vector<std::string> records;  // after "$Bond_atoms:" and "$Pen_width:"
};

TEST_F(SketchBuilding, BondRecords)
{
    // Orders are bit values, so 4 is a triple bond and 128 an aromatic one, and -1 stands for any
    // bond. A plain single bond writes no type. The hash spacing of 2.5 pt comes out as 25.
    const BondCase cases[] = {
        {"single", 1, 0, 0, {}},
        {"wedge end", 1, 7, 0, {"$Bond_stereo_type: up", "$Bond_bond_spacing: 30"}},
        {"hashed wedge", 1, 3, 0, {"$Bond_stereo_type: down", "$Bond_bond_spacing: 30", "$Bond_hash_spacing: 25"}},
        {"hash", 1, 2, 0, {"$Bond_stereo_type: down", "$Bond_hash_spacing: 25"}},
        {"bold", 1, 5, 0, {"$Bond_stereo_type: up", "$Bond_alt_stereo: 1"}},
        {"wavy single", 1, 8, 0, {"$Bond_stereo_type: either"}},
        {"wavy double", 2, 8, 0, {"$Bond_type: double", "$Bond_stereo_type: dbleither", "$Bond_bond_spacing: 18"}},
        {"dashed double", 2, 1, 0,
         {"$Bond_type: double", "$Bond_alt_stereo: 1", "$Bond_bond_spacing: 18", "$Bond_hash_spacing: 25"}},
        {"double on the left", 2, 0, 258, {"$Bond_type: double", "$Bond_dbl_side: 2", "$Bond_bond_spacing: 18"}},
        {"triple", 4, 0, 0, {"$Bond_type: triple", "$Bond_bond_spacing: 18"}},
        {"aromatic", 128, 0, 0, {"$Bond_type: aromatic", "$Bond_bond_spacing: 18"}},
        {"any", -1, 0, 0, {"$Bond_type: any", "$Bond_bond_spacing: 18"}},
    };
    for (const BondCase& c : cases) {
        Drawing d;
        std::vector<SVXNode*> atoms;
        // Six atoms with the bond between the fourth and the sixth, so that wrong indices can't
        // match by chance as they might with atoms 0 and 1.
        for (int i = 0; i < 6; ++i) atoms.push_back(d.Atom(6, 10 * i, 0));
        SVXBond* bond = d.Bond(atoms[3], atoms[5], c.order, c.display);
        bond->DoublePosition = c.doublePosition;
        MDLSketchFile file(d.document);
        std::vector<const MDLSketchObj*> bonds = Objects(Molecule(file), 32);
        ASSERT_EQ(bonds.size(), 1u) << c.name;
        // Display 7 has the narrow end at the second atom. The sketch starts a wedge at the first
        // atom named, so the ends are swapped to "5 3".
        std::vector<std::string> expected = {c.display == 7 ? "$Bond_atoms: 5 3" : "$Bond_atoms: 3 5",
                                             "$Pen_width: 10"};
        expected.insert(expected.end(), c.records.begin(), c.records.end());
        EXPECT_EQ(Lines(*bonds[0]), expected) << c.name;
    }
}

TEST_F(SketchBuilding, DativeBondsMoveChargesOrBecomeDouble)
{
    Drawing d;
    SVXNode* n = d.Atom(7);
    SVXNode* o = d.Atom(8, 10, 0);
    // Order 4096 is the dative bond. From nitrogen to oxygen it becomes a single bond with the
    // charge moved onto the atoms; from sulfur, in the second pair, it becomes a double bond and
    // no charge is added.
    d.Bond(n, o, 4096);
    SVXNode* s = d.Atom(16, 0, 20);
    SVXNode* o2 = d.Atom(8, 10, 20);
    d.Bond(s, o2, 4096);
    MDLSketchFile file(d.document);
    const MDLSketchObj& mol = Molecule(file);
    std::vector<const MDLSketchObj*> atoms = Objects(mol, 33);
    std::vector<const MDLSketchObj*> bonds = Objects(mol, 32);
    // Charges are written offset by 16: 17 is +1 on the nitrogen that gives the pair, 15 is -1 on
    // the oxygen that takes it.
    EXPECT_EQ(ValueOf(atoms[0]->FindChildOfType(27)), 17);
    EXPECT_EQ(ValueOf(atoms[1]->FindChildOfType(27)), 15);
    // A single bond has no type record, so its absence shows that the order was lowered to one.
    EXPECT_EQ(bonds[0]->FindChildOfType(40), nullptr);
    EXPECT_EQ(atoms[2]->FindChildOfType(27), nullptr);
    EXPECT_EQ(atoms[3]->FindChildOfType(27), nullptr);
    EXPECT_EQ(Line(*bonds[1]->FindChildOfType(40)), "$Bond_type: double");
}

TEST_F(SketchBuilding, BondsToUnwrittenAtomsAreDropped)
{
    Drawing d;
    SVXNode* a = d.Atom(6);
    SVXNode* refused = d.Add<SVXNode>(*d.fragment);
    refused->NodeType = 11;
    SVXNode* b = d.Atom(6, 10, 0);
    d.Bond(a, refused);
    d.Bond(a, b);
    MDLSketchFile file(d.document);
    const MDLSketchObj& mol = Molecule(file);
    std::vector<const MDLSketchObj*> bonds = Objects(mol, 32);
    ASSERT_EQ(bonds.size(), 1u);
    // The refused node stands between the two atoms but takes no index, so the third node of the
    // fragment is atom 1.
    EXPECT_EQ(Line(*bonds[0]->FindChildOfType(39)), "$Bond_atoms: 0 1");
    // Two atoms and one bond. The dropped bond is not counted either.
    EXPECT_EQ(ValueOf(mol.FindChildOfType(2)), 3);
}

// ---- Edit-text records ----------------------------------------------------------

std::unique_ptr<MDLSketchEditText> HiText(const std::string& text = "Hi")
{
    // One run over the whole text, starting at 0, with style 1 for bold. The size is in tenths of
    // a point, so 120 is 12 pt; the rich text below shows it as \fs24, since that format counts in
    // half points.
    auto edit = std::make_unique<MDLSketchEditText>();
    edit->text = text;
    MDLSketchEditTextRun run;
    run.fontName = "Arial";
    run.style = 1;
    run.size = 120;
    edit->runs.push_back(run);
    return edit;
}

TEST_F(SketchBuilding, EditTextRichTextLayout)
{
    SketchSetWriteEncoding(SketchEncoding::Text);
    EXPECT_EQ(HiText()->Data(), "1 17\r\n{\\rtf1\\defformat\\pc\r\n{\\fonttbl\r\n{\\f0\\nil Arial;}\r\n}\r\n"
                               "\\plain\r\n\\f0\\fs24\\b Hi\r\n}\r\n");
    // What each piece of text begins with. A line break in the text is a piece of its own: it
    // closes the piece before it, repeats the full formatting in front of \par, and the text after
    // it repeats the formatting again.
    const std::string prefix = "\\plain\r\n\\f0\\fs24\\b ";
    EXPECT_EQ(HiText("H\r\ni")->Data(), "1 17\r\n{\\rtf1\\defformat\\pc\r\n{\\fonttbl\r\n{\\f0\\nil Arial;}\r\n}\r\n" +
                                           prefix + "H\r\n" + prefix + "\\par\r\n" + prefix + "i\r\n}\r\n");

    // Fonts are numbered by first use and listed by name; a run that starts
    // past the text ends the runs.
    std::unique_ptr<MDLSketchEditText> two = HiText("ab");
    two->runs[0].fontName = "Times";
    // All style bits from the second to the sixth, with the lowest one clear. The rich text has
    // five style words to match and no \b.
    two->runs[0].style = 0x3E;
    two->runs.push_back(two->runs[0]);
    two->runs[1].start = 1;
    two->runs[1].fontName = "Arial";
    two->runs.push_back(two->runs[1]);
    // The text is two characters long, so this run begins beyond its end and leaves no trace in
    // the output.
    two->runs[2].start = 5;
    two->flag = true;
    two->justification = -1;
    // Times is used first and becomes \f0, but the table is sorted by name and so lists Arial,
    // \f1, before it. A reader has to go by the number and not by the place in the table.
    EXPECT_EQ(two->Data(), "0 20\r\n{\\rtf1\\defformat\\pc\r\n{\\fonttbl\r\n{\\f1\\nil Arial;}\r\n{\\f0\\nil Times;}\r\n}\r\n"
                          "\\plain\r\n\\f0\\fs24\\i\\ul\\up6\\dn6\\m a\r\n"
                          "\\plain\r\n\\f1\\fs24\\i\\ul\\up6\\dn6\\m b\r\n}\r\n");

    // Characters that mean something to the reader are escaped.
    EXPECT_EQ(SketchRTFEscape("a\\b{c}$d\xE9"), "a\\\\b\\{c\\}\\'24d\\'e9");
}

TEST_F(SketchBuilding, EditTextBinaryLayouts)
{
    SketchSetWriteEncoding(SketchEncoding::BinaryLittleEndian);
    std::string font = "Arial";
    // The font name has a fixed field of 32 bytes, filled up with zeros.
    font.resize(32, '\0');
    // The leading word counts the bytes after itself: 12 zero bytes, seven words (14), the font
    // field (32), the style byte (1), the size (2) and two bytes for each of the two characters
    // (4) make 65.
    std::string expected = WordLE(65) + std::string(12, '\0') + WordLE(2) + WordLE(0) + WordLE(1) + WordLE(0) +
                           WordLE(0xC000) + WordLE(0) + WordLE(17) + font + Bytes({1}) + WordLE(120) +
                           Bytes({'H', 0, 'i', 0});
    EXPECT_EQ(HiText()->Data(), expected);
    std::unique_ptr<MDLSketchEditText> broken = HiText("H\ri");
    // Eight characters more than the field holds.
    broken->runs[0].fontName = std::string(40, 'F');
    std::string data = broken->Data();
    // The font field begins at byte 28, after the length, the 12 zero bytes and the seven words. A
    // name that is too long is cut to 32 bytes with no closing zero, and the style byte follows at
    // once, so a reader must not look for an end mark.
    EXPECT_EQ(data.substr(28, 33), std::string(32, 'F') + "\x01");
    // Each character takes two bytes here. The carriage return is written as a line feed whose
    // second byte is 0x80, where ordinary characters have 0.
    EXPECT_EQ(data.substr(data.size() - 6), Bytes({'H', 0, '\n', 0x80, 'i', 0}));

    SketchSetWriteEncoding(SketchEncoding::BinaryBigEndian);
    data = HiText()->Data();
    ASSERT_EQ(data.size(), 86u);
    // The length word leaves itself out: 86 bytes in all, 84 after it.
    EXPECT_EQ(data.substr(0, 2), WordBE(84));
    // In this layout the text has a length word of its own and one byte for each character, where
    // the little-endian layout has two.
    EXPECT_EQ(data.substr(18, 4), WordBE(2) + "Hi");
    // Style index: two counts, 16 zero bytes, the run, two end marks.
    EXPECT_EQ(data.substr(22, 2), WordBE(32));
    // These two counts begin the 32 bytes of the style index: 4 bytes of counts, 16 zero bytes and
    // 12 bytes for the run and the two end marks.
    EXPECT_EQ(data.substr(24, 4), WordBE(1) + WordBE(1));
    // Both end marks are placed at 3, one past the length of the text, with -1 as their style.
    EXPECT_EQ(data.substr(44, 12), WordBE(0) + WordBE(0) + WordBE(3) + Bytes({255, 255}) + WordBE(3) + Bytes({255, 255}));
    // Style table: line height, ascent, style and point size of the run.
    EXPECT_EQ(data.substr(56, 2), WordBE(18));
    // Nine words make the 18 bytes given just before. Bold goes into the upper byte of its word,
    // so style 1 appears as 256, and the size is in whole points, 12.
    EXPECT_EQ(data.substr(58, 18), WordBE(1) + WordBE(14) + WordBE(10) + WordBE(0) + WordBE(256) + WordBE(12) +
                                       WordBE(0) + WordBE(0) + WordBE(0));
    EXPECT_EQ(data.substr(76), WordBE(0) + Bytes({255, 255}) + WordBE(17) + WordBE(0) + WordBE(0x4000));
}

// ---- Texts and graphics ---------------------------------------------------------

// The objects written for the page's graphic and text children (the empty
// fragment's "mol" object left out).
std::vector<const MDLSketchObj*> Drawn(Drawing& d, MDLSketchFile*& keep)
{
    // The returned pointers lead into this sketch, so it has to outlive the call. The next call
    // replaces it, which makes the pointers of the one before invalid: use one result before
    // asking for another.
    static std::unique_ptr<MDLSketchFile> file;
    file = std::make_unique<MDLSketchFile>(d.document);
    keep = file.get();
    std::vector<const MDLSketchObj*> out;
    for (const auto& child : file->children)
        if (child->type == 3 && static_cast<const MDLSketchObjObj&>(*child).objectType != 12)
            out.push_back(child.get());
    return out;
}

// Null when the object has no edit text, or when its record of type 21 is of another class. The
// object itself must not be null.
const MDLSketchEditText* EditTextOf(const MDLSketchObj* object)
{
    return dynamic_cast<const MDLSketchEditText*>(object->FindChildOfType(21));
}

TEST_F(SketchBuilding, TextObjects)
{
    Drawing d;
    // Found under index 4 by the coloured run below. The three parts are 16 bits wide and differ
    // in each byte, so a swapped or wrongly shortened part would show.
    d.document.colorTable.AddColor({0x1234, 0x5678, 0x9ABC});
    struct {
        uint16_t face;
        // The style the face must turn into. The faces 0x20 and 0x40 have bits of their own, 16
        // and 8, but 0x60 is not the sum of the two: it has the separate value 32. The face 0x41
        // is 8 together with 1 for bold, which is 9.
        int32_t style;
    } faces[] = {{1, 1}, {0x60, 32}, {0x41, 9}, {0x20, 16}};
    for (const auto& face : faces) {
        SVXText* text = d.Label(*d.page, "OH");
        // The order is top, left, bottom, right. The record has left, top, right, bottom, so a box
        // 20 pt wide and 10 pt high is written as "0 0 200 100".
        text->SetBounds({0, 0, 10 * kPoint, 20 * kPoint});
        text->Text.runs.push_back({0, 3, face.face, 200, 0});
    }
    SVXText* coloured = d.Label(*d.page, "x");
    coloured->Text.runs.push_back({0, 3, 0, 200, 4});
    coloured->Justification = 1;
    coloured->WordWrapWidth = kPoint;
    MDLSketchFile* file = nullptr;
    std::vector<const MDLSketchObj*> texts = Drawn(d, file);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(Lines(*texts[0]), (std::vector<std::string>{"$RxnAtch: -1 -1", "$Transparent:", "$Obj_coords: 0 0 200 100",
                                                          "$Pen_RGB2Color: 0 0 0", Line(*EditTextOf(texts[0]))}));
    for (size_t i = 0; i < 4; ++i) {
        const MDLSketchEditText* edit = EditTextOf(texts[i]);
        ASSERT_EQ(edit->runs.size(), 1u);
        EXPECT_EQ(edit->text, "OH");
        EXPECT_EQ(edit->runs[0].fontName, "Arial");
        // From twentieths to tenths of a point: 200 is 10 pt and becomes 100.
        EXPECT_EQ(edit->runs[0].size, 100);
        EXPECT_EQ(edit->runs[0].style, faces[i].style) << "face " << faces[i].face;
        EXPECT_FALSE(edit->flag);
        EXPECT_EQ(edit->justification, 0);
    }
    const MDLSketchEditText* edit = EditTextOf(texts[4]);
    // The object's colour keeps only the upper byte of each part: 0x12 is 18, 0x56 is 86 and 0x9A
    // is 154. The run inside the edit text keeps all 16 bits, as the next lines check.
    EXPECT_EQ(Line(*texts[4]->FindChildOfType(88)), "$Pen_RGB2Color: 18 86 154");
    EXPECT_EQ(edit->runs[0].red, 0x1234);
    EXPECT_EQ(edit->runs[0].blue, 0x9ABC);
    EXPECT_TRUE(edit->flag);
    EXPECT_EQ(edit->justification, 1);
}

struct GraphicCase {
    const char* name;
    void (*setUp)(SVXGraphic&);
    std::vector<std::string> records;  // after "$RxnAtch:" and the object start
};

TEST_F(SketchBuilding, GraphicObjects)
{
    const GraphicCase cases[] = {
        {"full-head arrow",
         [](SVXGraphic& g) {
             g.GraphicType = 1;
             g.ArrowType = 2;
             // Together with the pen of 10 units this gives the "100 50" of "$ArrowSize:", the
             // second number being half of the first.
             g.HeadSize = 1000;
             g.SetBounds({0, 0, 0, 72 * kPoint});
         },
         {"$Obj: line", "$Obj_coords: 0 0 720 0", "$ArrowDir: 2", "$ArrowStyle: 4", "$ArrowSize: 100 50 0 0",
          "$Pen_width: 10"}},
        {"plain dashed line",
         [](SVXGraphic& g) {
             g.GraphicType = 1;
             g.LineType = 1;
             // With the order top, left, bottom, right the line starts at x = 2 pt and y = 1 pt,
             // so the record begins with "20 10". Unequal values show that the two are not mixed
             // up.
             g.SetBounds({kPoint, 2 * kPoint, 0, 0});
         },
         {"$Obj: line", "$Obj_coords: 20 10 0 0", "$Pen_width: 10", "$Pen_style_token: SOLID", "$Fill_style: 0",
          "$Transparent:"}},
        {"equilibrium",
         [](SVXGraphic& g) {
             g.GraphicType = 1;
             // A bold line, so the pen is 20, the bold width of 2 pt, and not 10.
             g.LineType = 2;
             g.ArrowType = 8;
         },
         {"$Obj: line", "$Obj_coords: 0 0 0 0", "$ArrowDir: 4", "$ArrowType: 4", "$ArrowStyle: 10",
          "$ArrowShaftSp: 60.00000  0", "$Pen_width: 20"}},
        {"shaded rectangle",
         [](SVXGraphic& g) {
             g.GraphicType = 3;
             g.RectangleType = 4;
             g.SetBounds({0, 0, 10 * kPoint, 10 * kPoint});
         },
         {"$Obj: rect", "$Obj_coords: 0 0 100 100", "$Pen_width: 10", "$Fill_style: 1",
          "$Fill_RGB2Color: 192 192 192"}},
        {"filled black rounded rectangle",
         [](SVXGraphic& g) {
             g.GraphicType = 3;
             g.RectangleType = 9;
             // Setting a colour at all is what adds "$Pen_RGB2Color:", even when it is black. The
             // graphics that leave it unset have no such record.
             g.SetForegroundColor(0);
         },
         {"$Obj: rounded_rect", "$Obj_coords: 0 0 0 0", "$Roundrect_curve: 120 120", "$Pen_width: 10",
          "$Fill_style: 1", "$Fill_RGB2Color: 0 0 0", "$Pen_RGB2Color: 0 0 0"}},
        {"flat oval",
         [](SVXGraphic& g) {
             g.GraphicType = 4;
             // The bottom right point (10, 10) is the centre and the top left point (0, 10) lies
             // on the edge, so the radius is 10 pt, or 100. That gives 0 to 200 across. The flat
             // oval is 0.4 times as high, 40 either way from 100, hence 60 to 140; the circle in
             // the next row has the same bounds and is 200 both ways.
             g.SetBounds({10 * kPoint, 0, 10 * kPoint, 10 * kPoint});
         },
         {"$Obj: ellipse", "$Obj_coords: 0 60 200 140", "$Pen_width: 10", "$Fill_style: 0", "$Transparent:"}},
        {"circle",
         [](SVXGraphic& g) {
             g.GraphicType = 4;
             g.OvalType = 1;
             g.SetBounds({10 * kPoint, 0, 10 * kPoint, 10 * kPoint});
         },
         {"$Obj: ellipse", "$Obj_coords: 0 0 200 200", "$Pen_width: 10", "$Fill_style: 0", "$Transparent:"}},
        {"arc of 90 degrees",
         [](SVXGraphic& g) {
             g.GraphicType = 2;
             // Tenths of a degree. The arc starts at (100, 0) around the centre (0, 0) and ends a
             // quarter turn on at (0, 100). The third point lies halfway: 100 * cos 45° is 70.7,
             // cut to 70. The box is that of the whole circle, -100 to 100.
             g.AngularSize = 900;
             g.SetBounds({0, 10 * kPoint, 0, 0});
         },
         {"$Obj: circ_arc", "$Obj_coords: -100 -100 100 100", "$Circ_Arc_Points: 100 0 0 100 70 70 0 0",
          "$Pen_width: 10", "$Fill_style: 0", "$Transparent:"}},
        {"bracket",
         [](SVXGraphic& g) {
             g.GraphicType = 6;
             g.BracketType = 1;
             g.LipSize = 25;
         },
         {"$Obj: bracket_rect", "$Obj_coords: 0 0 0 0", "$Roundrect_curve: 25 25", "$Pen_width: 10",
          "$Fill_style: 0", "$Transparent:"}},
        {"absolute flag",
         [](SVXGraphic& g) {
             g.GraphicType = 7;
             g.SymbolType = 11;
         },
         {"$Obj: chiral", "$Obj_coords: 0 0 0 0", "$Pen_width: 10", "$Fill_style: 0", "$Transparent:"}},
        {"colour outside the table",
         [](SVXGraphic& g) {
             g.GraphicType = 1;
             // No such entry exists in the colour table. The index is not an error: black is
             // written in its place.
             g.SetForegroundColor(99);
         },
         {"$Obj: line", "$Obj_coords: 0 0 0 0", "$Pen_width: 10", "$Fill_style: 0", "$Transparent:",
          "$Pen_RGB2Color: 0 0 0"}},
        {"single bracket", [](SVXGraphic& g) { g.GraphicType = 6; g.BracketType = 4; }, {}},
        {"charge of an atom",
         [](SVXGraphic& g) {
             g.GraphicType = 7;
             g.SymbolType = 8;
             // A symbol that represents a property of another object writes nothing. The minus
             // sign in SymbolsBecomeSmallTexts has no such entry and becomes a text.
             g.MutableRepresents().push_back({5, 0x0421});
         },
         {}},
    };
    for (const GraphicCase& c : cases) {
        Drawing d;
        c.setUp(*d.Add<SVXGraphic>(*d.page));
        MDLSketchFile* file = nullptr;
        std::vector<const MDLSketchObj*> drawn = Drawn(d, file);
        // Collected over all drawn objects and left empty when there are none, so the rows without
        // records test that the graphic was not written.
        std::vector<std::string> records;
        for (const MDLSketchObj* object : drawn) {
            std::vector<std::string> lines = Lines(*object);
            EXPECT_EQ(lines.front(), "$RxnAtch: -1 -1") << c.name;
            records.push_back(Line(*object));
            records.insert(records.end(), lines.begin() + 1, lines.end());
        }
        EXPECT_EQ(records, c.records) << c.name;
    }
}

TEST_F(SketchBuilding, SymbolsBecomeSmallTexts)
{
    Drawing d;
    SVXGraphic* pair = d.Add<SVXGraphic>(*d.page);
    pair->GraphicType = 7;
    pair->SymbolType = 0;
    SVXGraphic* minus = d.Add<SVXGraphic>(*d.page);
    minus->GraphicType = 7;
    minus->SymbolType = 9;
    SVXGraphic* dagger = d.Add<SVXGraphic>(*d.page);
    dagger->GraphicType = 7;
    // This symbol has no text form, so two objects are expected from the three graphics.
    dagger->SymbolType = 6;
    MDLSketchFile* file = nullptr;
    std::vector<const MDLSketchObj*> drawn = Drawn(d, file);
    ASSERT_EQ(drawn.size(), 2u);
    const MDLSketchEditText* lonePair = EditTextOf(drawn[0]);
    EXPECT_EQ(lonePair->text, "..");
    // The lone pair is two dots with a run for each, the second starting at character 1.
    ASSERT_EQ(lonePair->runs.size(), 2u);
    EXPECT_EQ(lonePair->runs[1].start, 1);
    EXPECT_EQ(lonePair->runs[0].fontName, "Arial");
    EXPECT_EQ(lonePair->justification, 1);
    EXPECT_EQ(EditTextOf(drawn[1])->text, "-");
    EXPECT_EQ(EditTextOf(drawn[1])->runs.size(), 1u);
    EXPECT_EQ(drawn[1]->FindChildOfType(5), nullptr);
}

TEST_F(SketchBuilding, CurvesWithHeads)
{
    Drawing d;
    SVXCurve* curve = d.Add<SVXCurve>(*d.page);
    // Each point has its own coordinates, (i, 2i), so the record tells which points were taken.
    // Only every third one is kept, beginning with the second: points 1 and 4, written as a count
    // of 2 and then "10 20 40 80".
    for (int i = 0; i < 7; ++i) curve->CurvePoints.push_back({i * kPoint, 2 * i * kPoint});
    // The bits 8 and 64 give the two heads, each with its own "$ArrowSize:", and 4 the bold pen of
    // 20 units.
    curve->CurveType = 8 | 64 | 4;
    SVXCurve* closed = d.Add<SVXCurve>(*d.page);
    closed->CurveType = 1;
    closed->CurvePoints = {{0, 0}, {kPoint, 0}, {kPoint, kPoint}};
    MDLSketchFile* file = nullptr;
    std::vector<const MDLSketchObj*> drawn = Drawn(d, file);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(Lines(*drawn[0]),
              (std::vector<std::string>{"$RxnAtch: -1 -1", "$Poly_points: 2 10 20 40 80", "$ArrowDir: 2",
                                        "$ArrowStyle: 4", "$ArrowSize: 60 30 0 0", "$ArrowType: 7",
                                        "$ArrowSize: 160 80 0 0", "$Pen_width: 20"}));
    EXPECT_EQ(Line(*drawn[1]), "$Obj: polygon");
    // Of the three points only the middle one, (1, 0), is kept: the count 1 and then "10 0". The
    // closing bit makes the object a polygon instead of an open line.
    EXPECT_EQ(Lines(*drawn[1]), (std::vector<std::string>{"$RxnAtch: -1 -1", "$Poly_points: 1 10 0",
                                                          "$Poly_smoothed:", "$Pen_width: 10"}));
}

// ---- R-groups ----------------------------------------------------------------------

TEST_F(SketchBuilding, RGroupNumbersAreGivenOnce)
{
    MDLSketchFile file;
    SVXPage notADocument(1);
    // With a root that is not a document the builder writes no records, so RegisterRGroup can be
    // called with nothing numbered beforehand.
    SketchBuilder builder(file, notADocument);
    // An ID gets the next number when it is first seen and keeps it: 10 is 1, 20 is 2, and asking
    // again for 10 gives 1. Numbers thus follow the order of first use and not the IDs.
    EXPECT_EQ(builder.RegisterRGroup(10, nullptr), 1);
    EXPECT_EQ(builder.RegisterRGroup(20, nullptr), 2);
    EXPECT_EQ(builder.RegisterRGroup(10, nullptr), 1);
    // The numbers belong to the builder and not to the sketch. A second one starts again at 1, and
    // the other order of calls turns the two numbers round.
    SketchBuilder later(file, notADocument);
    EXPECT_EQ(later.RegisterRGroup(20, nullptr), 1);
    EXPECT_EQ(later.RegisterRGroup(10, nullptr), 2);
    EXPECT_EQ(later.RegisterRGroup(10, nullptr), 2);
    EXPECT_EQ(later.RegisterRGroup(20, nullptr), 1);
}

// Element-list nodes of six elements become R-group definitions at the top.
SVXNode* LongList(Drawing& d, double x, double y)
{
    SVXNode* node = d.Atom(0, x, y);
    node->NodeType = 2;
    // The first element, fluorine, is the first member of the definition;
    // RGroupNumbersMatchTheirAtoms relies on that.
    node->MutableDetails().ElementList = {9, 17, 35, 53, 7, 8};
    // The box is given as top, left, bottom, right, so y comes before x. It is 10 pt square with
    // its top left corner on the atom.
    d.Label(*node, "X")->SetBounds({static_cast<int32_t>(y * kPoint), static_cast<int32_t>(x * kPoint),
                                    static_cast<int32_t>((y + 10) * kPoint), static_cast<int32_t>((x + 10) * kPoint)});
    return node;
}

// Boxes that only touch count as overlapping, because the comparisons include equality. The layout
// test therefore demands a real gap.
bool Overlap(const MDLSketchRect& a, const MDLSketchRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

TEST_F(SketchBuilding, RGroupNumbersMatchTheirAtoms)
{
    Drawing d;
    auto* group = d.Add<SVXNamedAlternativeGroup>(*d.page);
    // The title says R1, yet this group ends up with number 2: the first long list is met before
    // the atom that names the group, and numbers go by first use.
    d.Label(*group, "R1");
    d.Atom(7, 0, 0, d.Add<SVXFragment>(*group));
    LongList(d, 0, 0);
    SVXNode* named = d.Atom(0, 20, 0);
    named->NodeType = 9;
    // The atom refers to the group by object ID. It stands between the two lists so that all three
    // kinds of reference have to share one run of numbers.
    named->MutableDetails().AltGroupID = static_cast<int32_t>(group->GetObjectID());
    LongList(d, 40, 0);
    MDLSketchFile file(d.document);

    // R-group number -> the "$RGroupNo:" of its definitions.
    std::map<int32_t, int32_t> definitions;
    // Goes down through nested sketches as well, since a definition's label lies inside its own
    // "mol" object. It counts each number, so a definition written twice shows as 2. The lambda
    // needs a named std::function to call itself.
    std::function<void(const MDLSketchObj&)> collect = [&](const MDLSketchObj& list) {
        for (const auto& child : list.children) {
            if (const auto* object = dynamic_cast<const MDLSketchObjObj*>(child.get());
                object && object->objectType == 17)
                ++definitions[ValueOf(child->FindChildOfType(49))];
            collect(*child);
        }
    };
    collect(file);
    std::vector<int32_t> referred;
    const MDLSketchObj* drawing = nullptr;
    // The drawing is the one "mol" object without a record of type 59; the definitions all carry
    // it.
    for (const MDLSketchObj* mol : Objects(file, 12))
        if (!mol->FindChildOfType(59)) drawing = mol->FindChildOfType(19);
    ASSERT_NE(drawing, nullptr);
    for (const MDLSketchObj* atom : Objects(*drawing, 33)) {
        int32_t type = ValueOf(atom->FindChildOfType(23));
        // The type of such an atom is its R-group number times 1000, plus 275, so 2275 refers to
        // R-group 2. An atom without a type record gives INT32_MIN, whose remainder is negative
        // and can't match.
        if (type % 1000 == 275) referred.push_back(type / 1000);
    }
    EXPECT_EQ(referred, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(definitions, (std::map<int32_t, int32_t>{{1, 1}, {2, 1}, {3, 1}}));

    // A long list's definition: six members, counted from seven on.
    std::vector<const MDLSketchObj*> lists;
    // Six members tell the long lists from the named group, which has a single one.
    for (const MDLSketchObj* mol : Objects(file, 12))
        if (ValueOf(mol->FindChildOfType(59)) == 2 && Objects(*mol->FindChildOfType(19), 12).size() == 6)
            lists.push_back(mol->FindChildOfType(19));
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(ValueOf(lists[0]->FindChildOfType(2)), 7);
    const MDLSketchObj* member = Objects(*Objects(*lists[0], 12)[0]->FindChildOfType(19), 33).at(0);
    // The position record, type 22, is taken from the atom itself, as this test is not about where
    // members are placed. The attachment length of 200 is the bond length of 20 pt.
    EXPECT_EQ(Lines(*member), (std::vector<std::string>{"$Atom_type: 9", "$Atom_symbol: \"F\"",
                                                        "$Atom_dispflags: 0004", Line(*member->FindChildOfType(22)),
                                                        "$Atom_marginwidth: 20", "$Atom_rgroupAtch: 1",
                                                        "$Atom_AttachLen: 200"}));
    // The label and the members are chained in order.
    EXPECT_EQ(Line(*Objects(*lists[0], 17).at(0)->children.front()), "$RxnAtch: -1 1");
    // The label is object 0 and the members 1 to 6. The second member is object 2, between 1 and
    // 3; the last is object 6, with 5 before it and -1 for the end of the chain.
    EXPECT_EQ(Line(*Objects(*lists[0], 12)[1]->children.front()), "$RxnAtch: 1 3");
    EXPECT_EQ(Line(*Objects(*lists[0], 12)[5]->children.front()), "$RxnAtch: 5 -1");
}

TEST_F(SketchBuilding, RGroupDefinitionsAreLaidOutClearOfEachOther)
{
    Drawing d;
    d.Bond(d.Atom(6, 0, 0), d.Atom(6, 20, 10));
    // The lists lie on the same spots as the carbons, so the definitions can only come out apart
    // if the builder moves them.
    LongList(d, 0, 0);
    LongList(d, 20, 10);
    MDLSketchFile file(d.document);
    std::vector<std::unique_ptr<MDLSketchRect>> definitions;
    std::unique_ptr<MDLSketchRect> drawing;
    for (const MDLSketchObj* mol : Objects(file, 12)) {
        if (ValueOf(mol->FindChildOfType(59)) != 2) {
            drawing = mol->BoundingRect(nullptr);
            continue;
        }
        const MDLSketchObj& sketch = *mol->FindChildOfType(19);
        std::vector<std::unique_ptr<MDLSketchRect>> members;
        for (const MDLSketchObj* member : Objects(sketch, 12)) members.push_back(member->BoundingRect(nullptr));
        // Each pair once: j starts behind i, so no member is compared with itself.
        for (size_t i = 0; i < members.size(); ++i)
            for (size_t j = i + 1; j < members.size(); ++j)
                EXPECT_FALSE(Overlap(*members[i], *members[j])) << "members " << i << " and " << j;
        definitions.push_back(mol->BoundingRect(nullptr));
    }
    ASSERT_TRUE(drawing);
    ASSERT_EQ(definitions.size(), 2u);
    EXPECT_FALSE(Overlap(*definitions[0], *drawing));
    EXPECT_FALSE(Overlap(*definitions[1], *drawing));
    EXPECT_FALSE(Overlap(*definitions[0], *definitions[1]));
    // One below the other, one bond length apart, aligned on the left.
    EXPECT_EQ(definitions[0]->top, drawing->bottom + 200);
    EXPECT_EQ(definitions[1]->top, definitions[0]->bottom + 200);
    EXPECT_EQ(definitions[0]->left, drawing->left);
}

// ---- Bracketed groups ------------------------------------------------------------

SVXGraphic* Bracket(Drawing& d, double left, int32_t type = 1)
{
    SVXGraphic* graphic = d.Add<SVXGraphic>(*d.page);
    graphic->GraphicType = 6;
    graphic->BracketType = type;
    graphic->LipSize = 25;
    // A bracket 3 pt wide and 30 pt high, in the order top, left, bottom, right. It lies on the
    // page, and a group reaches it through its object ID alone.
    graphic->SetBounds({0, static_cast<int32_t>(left * kPoint), 30 * kPoint, static_cast<int32_t>((left + 3) * kPoint)});
    return graphic;
}

SVXBracketAttachment* Attach(Drawing& d, SVXBracketedGroup& group, const SVXGraphic* graphic)
{
    auto* attachment = d.Add<SVXBracketAttachment>(group);
    attachment->GraphicID = static_cast<int32_t>(graphic->GetObjectID());
    return attachment;
}

void Cross(Drawing& d, SVXBracketAttachment& attachment, const SVXBond* bond, const SVXNode* inner)
{
    auto* crossing = d.Add<SVXCrossingBond>(attachment);
    // No object has the ID 999, so a null bond gives a crossing that can't be resolved.
    crossing->BondID = static_cast<int32_t>(bond ? bond->GetObjectID() : 999);
    crossing->InnerAtomID = static_cast<int32_t>(inner->GetObjectID());
}

TEST_F(SketchBuilding, GroupWithoutCrossingBondsHoldsItsFragment)
{
    Drawing d;
    SVXNode* a = d.Atom(6, 10, 10);
    SVXNode* b = d.Atom(6, 20, 10);
    d.Bond(a, b);
    auto* group = d.Add<SVXBracketedGroup>(*d.page);
    group->BracketUsage = 3;
    group->SRULabel = "n";
    group->BracketedObjectIDs = {static_cast<int32_t>(a->GetObjectID()), static_cast<int32_t>(b->GetObjectID())};
    // No crossing bonds are added to either attachment. That is what makes the group hold a whole
    // fragment instead of being listed among the atoms and bonds of one.
    Attach(d, *group, Bracket(d, 5));
    Attach(d, *group, Bracket(d, 25, 5));
    MDLSketchFile file(d.document);
    std::vector<const MDLSketchObj*> top = Objects(file, 12);
    ASSERT_EQ(top.size(), 1u);  // the fragment is written inside the group only
    EXPECT_TRUE(Objects(file, 21).empty());
    const MDLSketchObj& inner = *top[0]->FindChildOfType(19);
    // The fragment's "mol" object and the group itself, both inside the sketch of the outer
    // object.
    EXPECT_EQ(ValueOf(inner.FindChildOfType(2)), 2);
    EXPECT_EQ(Objects(*Objects(inner, 12).at(0)->FindChildOfType(19), 33).size(), 2u);
    std::vector<const MDLSketchObj*> groups = Objects(inner, 34);
    ASSERT_EQ(groups.size(), 1u);
    // "$SGroupBrackets:" holds the number of brackets and then right, bottom, left and top of
    // each. The first spans 5 to 8 pt and gives "80 300 50 0", the second 25 to 28 pt and gives
    // "280 300 250 0". With no crossing bonds the attachment record is just "0 0".
    EXPECT_EQ(Lines(*groups[0]),
              (std::vector<std::string>{"$Pen_width: 10", "$Font: \"Arial\" 100 1", "$SGroupType: 3",
                                        "$SGroupNewAtch: 0 0", "$SGroupType: 3", "$SGroupConfig: 0",
                                        "$SGroupSRULabel: \"n\"", "$SGroupBracketWid: 2",
                                        "$SGroupBrackets: 2 80 300 50 0 280 300 250 0", "$SGroupBracketStyl: 1"}));
}

TEST_F(SketchBuilding, GroupWithCrossingBondsIsNumberedWithItsBonds)
{
    Drawing d;
    SVXNode* a = d.Atom(6, 0, 10);
    SVXNode* b = d.Atom(6, 10, 10);
    SVXNode* c = d.Atom(6, 20, 10);
    SVXBond* ab = d.Bond(a, b);
    SVXBond* bc = d.Bond(b, c);
    auto* group = d.Add<SVXBracketedGroup>(*d.page);
    group->BracketUsage = 16;
    group->RepeatCount = 3.0;
    // The inner atom of both crossings is b, so the group encloses that one atom and each bond
    // leads out of it on one side.
    Cross(d, *Attach(d, *group, Bracket(d, 5)), ab, b);
    Cross(d, *Attach(d, *group, Bracket(d, 15)), bc, b);
    MDLSketchFile file(d.document);
    const MDLSketchObj& mol = Molecule(file);
    // Three atoms, two bonds and the group, which is counted in the same sketch as the atoms it
    // encloses.
    EXPECT_EQ(ValueOf(mol.FindChildOfType(2)), 6);
    std::vector<const MDLSketchObj*> groups = Objects(mol, 34);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(Line(*groups[0]->FindChildOfType(164)), "$SGroupNewAtch: 2 2 3 1 0 0 0 4 1 0 0 0");
    EXPECT_EQ(Line(*groups[0]->FindChildOfType(244)), "$SGroupRepeatCount: 3");
    // The group took over its brackets, so none of them is written a second time as a shape at the
    // top.
    EXPECT_TRUE(Objects(file, 21).empty());
}

TEST_F(SketchBuilding, UnwrittenGroupsKeepTheirBracketsAsShapes)
{
    Drawing d;
    SVXNode* a = d.Atom(6);
    auto* lost = d.Add<SVXBracketedGroup>(*d.page);
    lost->BracketUsage = 3;
    // The crossing bond can't be found, and the group is given up because of it. The next group
    // has a usage that is not written at all; both ways must leave the brackets in the drawing.
    Cross(d, *Attach(d, *lost, Bracket(d, 5)), nullptr, a);
    auto* refused = d.Add<SVXBracketedGroup>(*d.page);
    refused->BracketUsage = 2;
    Attach(d, *refused, Bracket(d, 15));
    MDLSketchFile file(d.document);
    EXPECT_TRUE(Objects(Molecule(file), 34).empty());
    // One shape for each group, so that dropping a group does not lose what was drawn.
    EXPECT_EQ(Objects(file, 21).size(), 2u);
}

// ---- Export entry and errors ------------------------------------------------------

TEST_F(SketchBuilding, ExportEntryFormsAndErrors)
{
    Drawing d;
    d.Atom(8);
    std::string out, message;
    EXPECT_EQ(Sketch_WriteFromSVX(d.document, 1, out), 0);
    // The version record in binary: type 1, a two-byte little-endian length and the version 4.
    EXPECT_EQ(out.substr(0, 4), Bytes({1, 3, 0, 4}));
    EXPECT_EQ(Sketch_WriteFromSVX(d.document, 2, out), 0);
    EXPECT_EQ(out.substr(0, 14), "\r\n$Version: 4\r");
    // Form 1 is the binary and form 2 the text encoding. Any text left in the output by the call
    // before is cleared when the form is refused.
    EXPECT_EQ(Sketch_WriteFromSVX(d.document, 0, out), kSketchWriteBadForm);
    EXPECT_TRUE(out.empty());

    // A font ID missing from the font table ends the export, with no output.
    Drawing missing;
    // The font table holds ID 3 only, so the run's font 9 can't be looked up.
    missing.Label(*missing.page, "x")->Text.runs.push_back({0, 9, 0, 200, 0});
    // Building throws, while the export entry below turns the same failure into a return code and
    // a message. Callers that use MDLSketchFile directly have to catch it themselves.
    EXPECT_THROW(MDLSketchFile{missing.document}, std::runtime_error);
    // Filled beforehand so that the check for an empty output means something: a failed export
    // must not leave old contents behind.
    out = "old";
    EXPECT_EQ(Sketch_WriteFromSVX(missing.document, 1, out, &message), kSketchWriteFailed);
    EXPECT_EQ(message, "font not found in font table");
    EXPECT_TRUE(out.empty());

    // A label too long for a binary string is refused rather than cut.
    Drawing longLabel;
    SVXNode* node = longLabel.Atom(0);
    node->NodeType = 4;
    longLabel.Label(*node, std::string(300, 'x'));
    EXPECT_EQ(Sketch_WriteFromSVX(longLabel.document, 1, out, &message), kSketchWriteFailed);
    EXPECT_EQ(message, "A text is too long to be written in a sketch.");
    // The same document passes in the text encoding, so the limit belongs to the binary string and
    // not to the label.
    EXPECT_EQ(Sketch_WriteFromSVX(longLabel.document, 2, out), 0);

    // Groups nested deeper than a sketch may nest are refused.
    Drawing deep;
    SVXObject* parent = deep.page;
    // Each group is placed inside the one before, 80 levels in all. The refusal comes even in the
    // text form, so it does not depend on the encoding.
    for (int i = 0; i < 80; ++i) parent = deep.Add<SVXGroup>(*parent);
    EXPECT_EQ(Sketch_WriteFromSVX(deep.document, 2, out, &message), kSketchWriteFailed);
    EXPECT_TRUE(out.empty());
}

TEST_F(SketchBuilding, OpenCasesTakeSafeValues)
{
    // An abbreviation lists only the numbers of bonds that were written.
    Drawing d;
    SVXNode* refused = d.Add<SVXNode>(*d.fragment);
    refused->NodeType = 11;
    SVXNode* carbon = d.Atom(6);
    SVXNode* label = d.Atom(6, 20, 0);
    label->NodeType = 5;
    d.Label(*label, "Ph");
    // The inner fragment has a single atom and no connection point.
    d.Atom(6, 20, 0, d.Add<SVXFragment>(*label));
    d.Bond(refused, label);
    d.Bond(carbon, label);
    // A long element list without a text child gets a label without a box.
    SVXNode* list = d.Atom(0, 40, 0);
    list->NodeType = 2;
    list->MutableDetails().ElementList = {9, 17, 35, 53, 7, 8};
    MDLSketchFile file(d.document);
    const MDLSketchObj* drawing = nullptr;
    const MDLSketchObj* definition = nullptr;
    // The conditional picks which of the two pointers is assigned: the object with a record of
    // type 59 is the list's definition, the other the drawing.
    for (const MDLSketchObj* mol : Objects(file, 12))
        (mol->FindChildOfType(59) ? definition : drawing) = mol->FindChildOfType(19);
    ASSERT_TRUE(drawing && definition);
    // The refused node takes no index, so the atoms are 0 to 2 and the one written bond is 3. The
    // record has one entry, 3; the dropped bond adds neither a count nor a number.
    EXPECT_EQ(Line(*Objects(*drawing, 33).at(1)->FindChildOfType(60)), "$Abbrev_atch: 1 3");
    // Compared with the label in AlternativeGroupLabelIsCountedFirst, only "$Obj_coords:" is
    // absent, because there is no text child to take a box from.
    EXPECT_EQ(Lines(*Objects(*definition, 17).at(0)), (std::vector<std::string>{"$RxnAtch: -1 1", "$RGroupNo: 1"}));

    // A symbol text of a document without fonts takes the default font.
    Drawing fontless;
    fontless.document.fontTable.fonts.clear();
    // No font has this ID, and the table is empty besides. A text's run with an unknown font ends
    // the export, but a symbol has no run of its own and falls back to Arial, both in the top
    // record and in its text.
    fontless.document.settings.labelStyle.font = 0xFFFF;
    SVXGraphic* electron = fontless.Add<SVXGraphic>(*fontless.page);
    electron->GraphicType = 7;
    electron->SymbolType = 1;
    MDLSketchFile symbols(fontless.document);
    EXPECT_EQ(Line(*symbols.FindChildOfType(11)), "$Font: \"Arial\" 100 1");
    std::vector<const MDLSketchObj*> texts = Objects(symbols, 9);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(EditTextOf(texts[0])->runs.at(0).fontName, "Arial");
}

TEST_F(SketchBuilding, TextStringsEscapeWhatTheReaderUnescapes)
{
    SketchSetWriteEncoding(SketchEncoding::Text);
    // Holds the three characters that get a backslash in front: the dollar sign, which starts a
    // record, the quote, which ends the string, and the backslash itself.
    MDLSketchString alias(25, "a$b\"c\\");
    EXPECT_EQ(Line(alias), "$Atom_alias: \"a\\$b\\\"c\\\\\"");
    // The escaped "$" does not start a record; the next one does.
    MDLSketchFile read(Line(alias) + " $Totobjs: 7");
    // Two records and not three: a "$" taken for the start of a record would have cut the alias
    // short. The next line checks that reading takes the backslashes away again.
    ASSERT_EQ(read.children.size(), 2u);
    EXPECT_EQ(static_cast<const MDLSketchString&>(*read.children[0]).text, "a$b\"c\\");
    EXPECT_EQ(ValueOf(read.children[1].get()), 7);
}

} // namespace
