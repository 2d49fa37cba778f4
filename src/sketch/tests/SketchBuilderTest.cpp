// Building sketches from interchange documents: the records at the top, the
// atom, bond, text and graphic objects, R-groups and bracketed groups, and the
// export entry.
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

constexpr int32_t kPoint = 65536;

// A document with one page and one fragment, with settings that convert to
// whole sketch units: line 1 pt, bold 2 pt, hash 2.5 pt, margin 2 pt, bond
// length 20 pt, bond spacing 18 %.
struct Drawing {
    Drawing()
    {
        document.settings.lineWidth = kPoint;
        document.settings.boldWidth = 2 * kPoint;
        document.settings.hashSpacing = 5 * kPoint / 2;
        document.settings.marginWidth = 2 * kPoint;
        document.settings.bondLength = 20 * kPoint;
        document.settings.bondSpacing = 180;
        document.fontTable.AddFont({3, 1252, "Arial"});
        document.settings.labelStyle = {3, 0x61, 200, 0};
        page = static_cast<SVXPage*>(document.AddChild(std::make_unique<SVXPage>(1)));
        fragment = Add<SVXFragment>(*page);
    }
    template <typename T>
    T* Add(SVXObject& parent)
    {
        return static_cast<T*>(parent.AddChild(std::make_unique<T>(++lastID)));
    }
    SVXNode* Atom(int16_t element, double x = 0, double y = 0, SVXObject* parent = nullptr)
    {
        SVXNode* node = Add<SVXNode>(parent ? *parent : *fragment);
        node->Element = element;
        node->SetPosition(static_cast<int32_t>(x * kPoint), static_cast<int32_t>(y * kPoint));
        return node;
    }
    SVXBond* Bond(SVXNode* a, SVXNode* b, int32_t order = 1, int32_t display = 0, SVXObject* parent = nullptr)
    {
        SVXBond* bond = Add<SVXBond>(parent ? *parent : *fragment);
        bond->Connect(a, b);
        bond->Order = order;
        bond->Display = display;
        return bond;
    }
    SVXText* Label(SVXObject& owner, const std::string& text)
    {
        SVXText* label = Add<SVXText>(owner);
        label->Text.str = text;
        return label;
    }

    SVXDocument document;
    SVXPage* page = nullptr;
    SVXFragment* fragment = nullptr;
    uint32_t lastID = 1;
};

// The record as one line of the text encoding; an object start as "$Obj:"
// and its kind, a nested sketch as "$BegSketch:".
std::string Line(const MDLSketchObj& record)
{
    SketchSetWriteEncoding(SketchEncoding::Text);
    if (record.type == 3 || record.type == 19) {
        std::string line = SketchPropertyNameOf(record.type);
        if (const auto* object = dynamic_cast<const MDLSketchObjObj*>(&record))
            line += " " + SketchObjectTypeName(object->objectType);
        return line;
    }
    return SketchTrim(record.Serialize(std::string()));
}

std::vector<std::string> Lines(const MDLSketchObj& parent)
{
    std::vector<std::string> lines;
    for (const auto& child : parent.children) lines.push_back(Line(*child));
    return lines;
}

// The object-start children of a record list (or object) of that kind.
std::vector<const MDLSketchObj*> Objects(const MDLSketchObj& list, int32_t kind)
{
    std::vector<const MDLSketchObj*> out;
    for (const auto& child : list.children)
        if (const auto* object = dynamic_cast<const MDLSketchObjObj*>(child.get()); object && object->objectType == kind)
            out.push_back(child.get());
    return out;
}

// The nested sketch of the first "mol" object of the list.
const MDLSketchObj& Molecule(const MDLSketchObj& list)
{
    return *Objects(list, 12).at(0)->FindChildOfType(19);
}

int32_t ValueOf(const MDLSketchObj* record)
{
    if (const auto* byte = dynamic_cast<const MDLSketchByte*>(record)) return byte->value;
    if (const auto* word = dynamic_cast<const MDLSketchWord*>(record)) return word->value;
    return INT32_MIN;
}

class SketchBuilding : public ::testing::Test {
protected:
    static void SetUpTestSuite() { formats_fuzz::LoadElements(); }
};

// ---- Top records and numbering ----------------------------------------------

TEST_F(SketchBuilding, EmptyPageGivesTheTopRecordsOnly)
{
    SVXDocument empty;
    empty.AddChild(std::make_unique<SVXPage>(1));
    MDLSketchFile file(empty);
    EXPECT_EQ(Lines(file), (std::vector<std::string>{"$Version: 4", "$Totobjs: 0", "$Pen_RGB2Color: 0 0 0",
                                                     "$Fill_RGB2Color: 0 0 0", "$Font: \"Arial\" 100 0",
                                                     "$EndSketch:"}));
    EXPECT_EQ(WriteSketchStream(file, SketchEncoding::Text),
              "\r\n$Version: 4\r\n$Totobjs: 0\r\n$Pen_RGB2Color: 0 0 0\r\n$Fill_RGB2Color: 0 0 0\r\n"
              "$Font: \"Arial\" 100 0\r\n\r\n$EndSketch: ");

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
    d.Label(*d.fragment, "caption");
    MDLSketchFile file(d.document);
    // The fragment is one counted object at the top.
    EXPECT_EQ(ValueOf(file.FindChildOfType(2)), 1);
    const MDLSketchObj& mol = Molecule(file);
    EXPECT_EQ(ValueOf(mol.FindChildOfType(2)), 5);
    std::vector<std::string> kinds;
    for (const auto& child : mol.children) kinds.push_back(Line(*child));
    EXPECT_EQ(kinds, (std::vector<std::string>{"$Totobjs: 5", "$Obj: text", "$Obj: atom", "$Obj: atom",
                                               "$Obj: atom", "$Obj: bond", "$Obj: bond", "$EndSketch:"}));
    std::vector<const MDLSketchObj*> bonds = Objects(mol, 32);
    EXPECT_EQ(Line(*bonds[0]->FindChildOfType(39)), "$Bond_atoms: 0 1");
    EXPECT_EQ(Line(*bonds[1]->FindChildOfType(39)), "$Bond_atoms: 1 2");
    // Top-level objects get the default reaction attachment first.
    EXPECT_EQ(Line(*Objects(file, 12)[0]->children.front()), "$RxnAtch: -1 -1");
}

TEST_F(SketchBuilding, AlternativeGroupLabelIsCountedFirst)
{
    Drawing d;
    auto* group = d.Add<SVXNamedAlternativeGroup>(*d.page);
    SVXText* title = d.Label(*group, "R1");
    title->SetBounds({0, 0, 10 * kPoint, 10 * kPoint});
    for (int i = 0; i < 2; ++i) d.Atom(static_cast<int16_t>(7 + i), 0, 0, d.Add<SVXFragment>(*group));
    MDLSketchFile file(d.document);
    const MDLSketchObj* alternatives = nullptr;
    for (const MDLSketchObj* mol : Objects(file, 12))
        if (ValueOf(mol->FindChildOfType(59)) == 2) alternatives = mol->FindChildOfType(19);
    ASSERT_NE(alternatives, nullptr);
    EXPECT_EQ(ValueOf(alternatives->FindChildOfType(2)), 3);
    EXPECT_EQ(Line(*alternatives->children[1]), "$Obj: rgroupid");
    EXPECT_EQ(Lines(*alternatives->children[1]),
              (std::vector<std::string>{"$RxnAtch: -1 1", "$Obj_coords: 0 0 100 100", "$RGroupNo: 1"}));
    EXPECT_EQ(Objects(*alternatives, 12).size(), 2u);
}

// ---- Atoms --------------------------------------------------------------------

struct NodeCase {
    const char* name;
    void (*setUp)(Drawing&, SVXNode&);
    std::vector<std::string> records;  // after "$RxnAtch:" is left out
};

TEST_F(SketchBuilding, NodeRecords)
{
    const std::string margin = "$Atom_marginwidth: 20";
    const NodeCase cases[] = {
        {"unlabelled carbon", [](Drawing&, SVXNode&) {}, {"$Atom_dispflags: 0004"}},
        {"CH3", [](Drawing& d, SVXNode& n) { d.Label(n, "CH3"); }, {"$Atom_dispflags: 0018", "$Atom_hshow: 3"}},
        {"H",
         [](Drawing& d, SVXNode& n) {
             n.Element = 1;
             d.Label(n, "H");
         },
         {"$Atom_type: 1", "$Atom_symbol: \"H\"", "$Atom_dispflags: 0004"}},
        {"anion", [](Drawing&, SVXNode& n) { n.Charge = -(1 << 24); }, {"$Atom_dispflags: 0004", "$Atom_chg: 15"}},
        {"carbon 13", [](Drawing&, SVXNode& n) { n.Isotope = 13; }, {"$Atom_dispflags: 0004", "$Atom_msdif: 20"}},
        {"doublet", [](Drawing&, SVXNode& n) { n.Radical = 2; }, {"$Atom_dispflags: 0004", "$Atom_rad: 2"}},
        {"hidden number",
         [](Drawing&, SVXNode& n) {
             n.AtomNumber = "7";
             n.SetShowAtomNumber(false);
         },
         {"$Atom_value: \"7\"", "$Atom_dispflags: 0008"}},
        {"R label",
         [](Drawing& d, SVXNode& n) {
             n.Element = 0;
             d.Label(n, "R");
         },
         {"$Atom_type: 106", "$Atom_symbol: \"R\"", "$Atom_dispflags: 0004"}},
        {"R1 label",
         [](Drawing& d, SVXNode& n) {
             n.Element = 0;
             d.Label(n, "R1");
         },
         {"$Atom_dispflags: 0004"}},
        {"exactly 0", [](Drawing&, SVXNode& n) { n.SubstituentKind = SVXProp::SubstituentsExactly; },
         {"$Atom_dispflags: 0004", "$Atom_substcount: 2"}},
        {"exactly 3",
         [](Drawing&, SVXNode& n) {
             n.SubstituentKind = SVXProp::SubstituentsExactly;
             n.SubstituentCount = 3;
         },
         {"$Atom_dispflags: 0004", "$Atom_substcount: 6"}},
        {"exactly 6",
         [](Drawing&, SVXNode& n) {
             n.SubstituentKind = SVXProp::SubstituentsExactly;
             n.SubstituentCount = 6;
         },
         {"$Atom_dispflags: 0004", "$Atom_substcount: 9"}},
        {"exactly 8",
         [](Drawing&, SVXNode& n) {
             n.SubstituentKind = SVXProp::SubstituentsUpTo;
             n.SubstituentCount = 8;
         },
         {"$Atom_dispflags: 0004", "$Atom_substcount: 9"}},
        {"ring bonds and flags",
         [](Drawing&, SVXNode& n) {
             n.RingBondCount = 0;
             n.UnsaturatedBonds = 2;
             n.ImplicitHydrogens = true;
             n.HydrogenDotOrDash = SVXProp::HDash;
         },
         {"$Atom_dispflags: 0004", "$Atom_unsat:", "$Atom_h0bit:", "$Atom_hpos: 6", "$Atom_DotWidth: 50",
          "$Atom_rbcount: -1"}},
        {"NOT list",
         [](Drawing&, SVXNode& n) {
             n.NodeType = 2;
             n.ElementList = {6, 7, 8, 16};
             n.ElementListExcludes = true;
         },
         {"$Atom_type: 271", "$Atom_list: 4 6 7 8 16", "$Atom_symbol: \"NOT [C, N, O, S]\""}},
        {"alias",
         [](Drawing& d, SVXNode& n) {
             n.NodeType = 4;
             n.LabelDisplay = 3;
             d.Label(n, "Et");
         },
         {"$Atom_alias: \"Et^\""}},
    };
    for (const NodeCase& c : cases) {
        Drawing d;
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
    d.Add<SVXNode>(*d.fragment)->NodeType = 3;
    d.Add<SVXNode>(*d.fragment)->NodeType = 14;
    d.Add<SVXNode>(*d.fragment)->NodeType = 12;  // a connection point outside a node's fragment
    d.Atom(8);
    MDLSketchFile file(d.document);
    const MDLSketchObj& mol = Molecule(file);
    EXPECT_EQ(Objects(mol, 33).size(), 1u);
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
    point->NodeType = 12;
    d.Bond(carbon, oxygen, 2, 0, inner);
    d.Bond(point, carbon, 1, 0, inner);
    MDLSketchFile file(d.document);
    const MDLSketchObj& mol = Molecule(file);
    const MDLSketchObj* abbreviation = Objects(mol, 33).at(1);
    EXPECT_EQ(Line(*abbreviation->FindChildOfType(23)), "$Atom_type: 272");
    EXPECT_EQ(Line(*abbreviation->FindChildOfType(25)), "$Atom_alias: \"CO2H\"");
    EXPECT_EQ(Line(*abbreviation->FindChildOfType(60)), "$Abbrev_atch: 1 2");
    const MDLSketchObj* nested = abbreviation->FindChildOfType(19);
    ASSERT_NE(nested, nullptr);
    // Two atoms and the connection point, two bonds, then the group.
    EXPECT_EQ(ValueOf(nested->FindChildOfType(2)), 6);
    std::vector<const MDLSketchObj*> groups = Objects(*nested, 34);
    ASSERT_EQ(groups.size(), 1u);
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
    link->LinkCountLow = 1;
    link->LinkCountHigh = 4;
    d.Bond(a, link);
    d.Bond(link, b);
    MDLSketchFile file(d.document);
    std::vector<const MDLSketchObj*> groups = Objects(Molecule(file), 34);
    ASSERT_EQ(groups.size(), 1u);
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
        for (int i = 0; i < 6; ++i) atoms.push_back(d.Atom(6, 10 * i, 0));
        SVXBond* bond = d.Bond(atoms[3], atoms[5], c.order, c.display);
        bond->DoublePosition = c.doublePosition;
        MDLSketchFile file(d.document);
        std::vector<const MDLSketchObj*> bonds = Objects(Molecule(file), 32);
        ASSERT_EQ(bonds.size(), 1u) << c.name;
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
    d.Bond(n, o, 4096);
    SVXNode* s = d.Atom(16, 0, 20);
    SVXNode* o2 = d.Atom(8, 10, 20);
    d.Bond(s, o2, 4096);
    MDLSketchFile file(d.document);
    const MDLSketchObj& mol = Molecule(file);
    std::vector<const MDLSketchObj*> atoms = Objects(mol, 33);
    std::vector<const MDLSketchObj*> bonds = Objects(mol, 32);
    EXPECT_EQ(ValueOf(atoms[0]->FindChildOfType(27)), 17);
    EXPECT_EQ(ValueOf(atoms[1]->FindChildOfType(27)), 15);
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
    EXPECT_EQ(Line(*bonds[0]->FindChildOfType(39)), "$Bond_atoms: 0 1");
    EXPECT_EQ(ValueOf(mol.FindChildOfType(2)), 3);
}

} // namespace
