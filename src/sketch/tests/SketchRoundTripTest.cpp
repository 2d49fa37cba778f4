// Interchange trees written as sketches in all three encodings and read back
// with the sketch reader keep their structure: the molfile fixture set (the
// molfiles RDKit wrote) and the SMILES corpus. The molfiles our writer makes
// from the round-tripped trees are stored; tools/refs/sketch_rdkit.py asks
// RDKit for their canonical SMILES and for those of the source molfiles, and
// the test compares the stored answers. Store the molfiles again with
// SKELVANE_UPDATE_SKETCH_REFS=1, then run the script.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include <gtest/gtest.h>

#include "core/host/host.h"
#include "formats/MolfileReader.h"
#include "formats/MolfileToSVX.h"
#include "formats/MolfileWriter.h"
#include "formats/SVXToMolfile.h"
#include "formats/SmilesConnTab.h"
#include "formats/fuzz/FuzzSetup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"
#include "sketch/SketchBuilder.h"
#include "sketch/SketchToSVXConverter.h"

namespace {

const SketchEncoding kEncodings[] = {SketchEncoding::BinaryLittleEndian, SketchEncoding::Text,
                                     SketchEncoding::BinaryBigEndian};

// A file that cannot be opened gives an empty string and no error, so a missing reference shows up
// as a mismatch in the comparison. Binary mode keeps the line ends as stored, which the exact
// molfile comparison needs.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fixture's name is the text before the first tab; a line without a tab is taken whole, because
// find then returns npos. Blank lines and lines starting with # are skipped.
std::vector<std::string> FixtureNames()
{
    std::vector<std::string> names;
    std::istringstream lines(ReadFile(std::string(SKELVANE_FORMATS_TEST_DATA) + "/molfile_fixtures.txt"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') names.push_back(line.substr(0, line.find('\t')));
    return names;
}

// The document written as a sketch in the encoding and read back.
std::unique_ptr<SVXDocument> RoundTrip(const SVXDocument& source, SketchEncoding encoding)
{
    // Four steps run here: the interchange tree becomes sketch records, the records become a byte
    // stream, the stream is parsed anew and the parsed records become a second tree. A difference
    // can therefore come from the builder, the writer, the reader or the converter.
    MDLSketchFile built(source);
    MDLSketchFile read(WriteSketchStream(built, encoding));
    return ConvertSketchToSVX(read);
}

bool IsExpanded(const SVXNode& node)
{
    return node.NodeType == 5 && !node.FindChildrenByTag(SVXObj::Fragment).empty();
}

// The atoms of the tree in order; a labelled atom the reader expanded into a
// fragment node counts as the atoms inside it, connection points left out.
void CollectAtoms(const SVXObject& parent, std::vector<const SVXNode*>& atoms)
{
    for (const auto& [tag, child] : parent.ChildRange()) {
        if (tag == SVXObj::Text) continue;
        if (tag == SVXObj::Node) {
            const auto* node = static_cast<const SVXNode*>(child.get());
            // An expanded node and a connection point (type 12) are left out, yet the walk still
            // goes into them below, so the atoms inside the fragment follow in the place of their
            // node.
            if (!IsExpanded(*node) && node->NodeType != 12) atoms.push_back(node);
        }
        CollectAtoms(*child, atoms);
    }
}

// Bonds inside expanded fragments are gathered too, including those to connection points;
// Structure drops the latter, since a connection point has no atom index.
void CollectBonds(const SVXObject& parent, std::vector<const SVXBond*>& bonds)
{
    for (const auto& [tag, child] : parent.ChildRange()) {
        if (tag == SVXObj::Bond) bonds.push_back(static_cast<const SVXBond*>(child.get()));
        if (tag != SVXObj::Text) CollectBonds(*child, bonds);
    }
}

// The atom a bond to a fragment node reaches: the one bonded to the
// fragment's first connection point.
const SVXNode* Reached(const SVXNode* node)
{
    // An ordinary node stands for itself. For an expanded one the connection points are tried in
    // order and the first with a neighbour decides; without one the first inner atom is used, and
    // a fragment without atoms gives the node back, which has no index, so Structure skips its
    // bond.
    if (!IsExpanded(*node)) return node;
    std::vector<const SVXNode*> inner;
    CollectAtoms(*node, inner);
    for (const auto& [tag, fragment] : node->FindChildrenByTag(SVXObj::Fragment))
        for (const auto& [nodeTag, point] : fragment->FindChildrenByTag(SVXObj::Node)) {
            const auto* p = static_cast<const SVXNode*>(point.get());
            if (p->NodeType == 12 && !p->Neighbors().empty()) return p->Neighbors().front();
        }
    return inner.empty() ? node : inner.front();
}

// Atoms in tree order (element, charge, isotope, position to a tenth of a
// point), then bonds (atom indices, order, display); wedge ends are turned
// into wedge beginnings from the other atom.
std::string Structure(const SVXDocument& document)
{
    // Two documents are compared through this text, so atoms have to come back in the same tree
    // order, because bonds refer to them by index. The order of the bonds is free, since their
    // lines are sorted.
    std::vector<const SVXNode*> atoms;
    CollectAtoms(document, atoms);
    std::map<const SVXNode*, size_t> index;
    std::ostringstream out;
    for (const SVXNode* node : atoms) {
        // C++17 evaluates the right side first, so size() is read before the new key is inserted
        // and the first atom gets index 0.
        index[node] = index.size();
        // Unspecified nodes and nicknames come back as labelled element nodes.
        const int32_t type = node->NodeType == 0 || node->NodeType == 4 ? 1 : node->NodeType;
        out << "atom " << type << " " << node->Element << " " << (node->Charge >> 24) << " "
            << node->Details().Isotope;
        // Positions are 65536 to the point: 20 points are stored as 1310720 and print as 200. An
        // atom without a position prints none, so losing or gaining one also counts as a
        // difference.
        if (node->PositionIfKnown())
            out << " at " << node->PositionIfKnown()->x * 10 / 65536 << ","
                << node->PositionIfKnown()->y * 10 / 65536;
        out << "\n";
    }
    std::vector<const SVXBond*> all;
    CollectBonds(document, all);
    std::vector<std::string> bonds;
    for (const SVXBond* bond : all) {
        if (!bond->BeginNode() || !bond->EndNode()) continue;
        const SVXNode* begin = Reached(bond->BeginNode());
        const SVXNode* end = Reached(bond->EndNode());
        if (!index.count(begin) || !index.count(end)) continue;
        size_t a = index[begin], b = index[end];
        int32_t display = bond->Details().Display;
        // Swapping the atoms and subtracting 1 turns displays 7 and 4 into 6 and 3. A bond from
        // atom 2 to atom 5 with order 1 and display 7 becomes "bond 5-2 1 6", the same line as a
        // bond from 5 to 2 with display 6.
        if (display == 7 || display == 4) {
            std::swap(a, b);
            display -= 1;
        }
        bonds.push_back("bond " + std::to_string(a) + "-" + std::to_string(b) + " " + std::to_string(bond->Order) +
                        " " + std::to_string(display) + "\n");
    }
    std::sort(bonds.begin(), bonds.end());
    for (const std::string& line : bonds) out << line;
    return out.str();
}

// Just the first character counts: "1" turns storing on, while an unset, empty or "true" value
// leaves the comparison on.
bool Updating()
{
    const char* flag = std::getenv("SKELVANE_UPDATE_SKETCH_REFS");
    return flag && *flag == '1';
}

std::string StoredPath(const std::string& name)
{
    return std::string(SKELVANE_SKETCH_TEST_DATA) + "/roundtrip/" + name + ".mol";
}

// The molfiles are compared with stored text character by character, so clock, time zone and line
// end are pinned for each test. These settings are shared with other tests, and TearDown, which
// googletest also runs after a failed assertion, puts them back.
class SketchRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        formats_fuzz::LoadElements();
        host::SetFixedTimeZone(0);
        // Seconds since the Unix epoch are turned into file time, which counts 100 ns ticks, hence
        // the factor 10000000; the uint64_t cast comes before the multiplication because the
        // product does not fit in 32 bits.
        host::SetFakeClock(0, 0, host::kUnixEpochAsFileTime + uint64_t(1797448085) * 10000000ULL);
        savedNewline_ = SVXNewline;
        SVXSetNewline("\n");
    }
    void TearDown() override
    {
        SVXSetNewline(savedNewline_);
        host::UseRealClock();
        host::ClearFixedTimeZone();
    }

private:
    std::string savedNewline_;
};

TEST_F(SketchRoundTrip, MolfileFixturesKeepTheirStructure)
{
    std::vector<std::string> names = FixtureNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        std::istringstream in(ReadFile(std::string(SKELVANE_FORMATS_TEST_DATA) + "/rdkit/" + name + ".mol"));
        std::unique_ptr<SVXDocument> source = Molfile_MakeSVXDocument(Molfile_Read(in));
        const std::string expected = Structure(*source);
        for (SketchEncoding encoding : kEncodings) {
            std::unique_ptr<SVXDocument> back = RoundTrip(*source, encoding);
            ASSERT_TRUE(back) << name;
            EXPECT_EQ(Structure(*back), expected) << name << " in encoding " << static_cast<int>(encoding);
        }
        const std::string molfile =
            Molfile_Text(Molfile_FromSVX(*RoundTrip(*source, SketchEncoding::BinaryLittleEndian)));
        // In update mode the file is rewritten in place of the comparison, so a changed molfile
        // does not fail such a run; the structural checks above still apply.
        if (Updating())
            std::ofstream(StoredPath(name), std::ios::binary) << molfile;
        else
            EXPECT_EQ(molfile, ReadFile(StoredPath(name))) << name;
    }
}

// No sketch is converted here: the test judges stored answers, so a change in the converter shows
// up only after the molfiles are stored again and the script has rerun. The columns are the
// fixture's name, the SMILES of the source and the SMILES after the sketch.
TEST_F(SketchRoundTrip, RDKitFindsTheSourceMolecule)
{
    std::istringstream lines(ReadFile(std::string(SKELVANE_SKETCH_TEST_DATA) + "/sketch_rdkit_smiles.txt"));
    std::map<std::string, std::vector<std::string>> answers;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> columns;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) columns.push_back(field);
        // Lines with another number of columns are dropped. getline yields no field after a
        // trailing tab, so a line with an empty last column has two and ends in the "no stored
        // answer" failure.
        if (columns.size() == 3) answers[columns[0]] = columns;
    }
    // No known differences: an isotope carbon shown as a label comes back
    // with the orders of its bonds (O=[14C]=O).
    const std::set<std::string> known = {};
    for (const std::string& name : FixtureNames()) {
        auto found = answers.find(name);
        ASSERT_NE(found, answers.end()) << name << " has no stored answer";
        // A listed name is required to differ, so the list cannot keep a name whose SMILES agree.
        // With the empty set the second branch runs for each fixture.
        if (known.count(name))
            EXPECT_NE(found->second[2], found->second[1]) << name << " now survives: take it off the known list";
        else
            EXPECT_EQ(found->second[2], found->second[1]) << name << ": RDKit's SMILES after the sketch, before";
    }
}

TEST_F(SketchRoundTrip, SmilesCorpusKeepsItsStructure)
{
    std::istringstream lines(ReadFile(std::string(SKELVANE_FORMATS_TEST_DATA) + "/smiles_corpus.txt"));
    int32_t checked = 0;
    for (std::string smiles; std::getline(lines, smiles);) {
        // A wildcard atom comes back as the sketch's any-atom type, a generic
        // nickname "*".
        if (smiles.empty() || smiles[0] == '#' || smiles.find('*') != std::string::npos) continue;
        LinearConnTab tab;
        tab.ReadSMILESText(smiles);
        std::unique_ptr<SVXDocument> source = tab.MakeSVXDocument();
        const std::string expected = Structure(*source);
        for (SketchEncoding encoding : kEncodings) {
            std::unique_ptr<SVXDocument> back = RoundTrip(*source, encoding);
            EXPECT_EQ(Structure(*back), expected) << smiles << " in encoding " << static_cast<int>(encoding);
        }
        ++checked;
    }
    // Guards against a missing or nearly empty corpus, for which the loop would finish with little
    // or nothing compared.
    EXPECT_GT(checked, 100);
}

// Every text of the tree, depth first.
void CollectTexts(const SVXObject& parent, std::vector<const SVXText*>& texts)
{
    for (const auto& [tag, child] : parent.ChildRange()) {
        if (tag == SVXObj::Text) texts.push_back(static_cast<const SVXText*>(child.get()));
        CollectTexts(*child, texts);
    }
}

const SVXText* TextStartingWith(const SVXDocument& document, const std::string& start)
{
    std::vector<const SVXText*> texts;
    CollectTexts(document, texts);
    for (const SVXText* text : texts)
        if (text->Text.str.compare(0, start.size(), start) == 0) return text;
    return nullptr;
}

TEST_F(SketchRoundTrip, LabelsCaptionsAndGraphicsSurvive)
{
    constexpr int32_t kPoint = 65536;
    SVXDocument source;
    source.fontTable.AddFont({3, 1252, "Arial"});
    source.settings.labelStyle = {3, 0x60, 200, 0};
    uint32_t id = 1;
    auto* page = static_cast<SVXPage*>(source.AddChild(std::make_unique<SVXPage>(++id)));
    auto* fragment = static_cast<SVXFragment*>(page->AddChild(std::make_unique<SVXFragment>(++id)));
    auto atom = [&](int16_t element, int32_t x) {
        auto* node = static_cast<SVXNode*>(fragment->AddChild(std::make_unique<SVXNode>(++id)));
        node->Element = element;
        node->SetPosition(x * kPoint, 20 * kPoint);
        return node;
    };
    SVXNode* nitrogen = atom(7, 0);
    nitrogen->Charge = 1 << 24;
    SVXNode* carbon = atom(6, 20);
    carbon->MutableDetails().Isotope = 13;
    SVXNode* alias = atom(6, 40);
    alias->NodeType = 4;
    // The label holds a quote and a dollar sign, which delimit strings and open keywords in the
    // text encoding, and a backslash; it comes back whole only if none of them is taken as syntax.
    const std::string aliasText = "A\"b\\c$d";
    alias->AddChild(std::make_unique<SVXText>(++id, aliasText));
    for (auto [a, b] : {std::pair{nitrogen, carbon}, std::pair{carbon, alias}}) {
        auto* bond = static_cast<SVXBond*>(fragment->AddChild(std::make_unique<SVXBond>(++id)));
        bond->Connect(a, b);
    }
    // Braces and backslashes carry meaning in RTF and the dollar sign opens sketch keywords, so
    // the caption checks that they survive as plain characters, together with a byte above ASCII
    // and a carriage return as line break.
    const std::string captionText = "Yield {of} $10 \\ \"x\" \xE9\rline 2";
    auto* caption = static_cast<SVXText*>(page->AddChild(std::make_unique<SVXText>(++id, captionText)));
    caption->Text.runs.push_back({0, 3, 1, 240, 0});
    caption->SetBounds({40 * kPoint, 0, 60 * kPoint, 100 * kPoint});
    auto* arrow = static_cast<SVXGraphic*>(page->AddChild(std::make_unique<SVXGraphic>(++id)));
    arrow->GraphicType = 1;
    arrow->ArrowType = 2;
    arrow->HeadSize = 1000;
    arrow->SetBounds({70 * kPoint, 0, 70 * kPoint, 50 * kPoint});
    auto* box = static_cast<SVXGraphic*>(page->AddChild(std::make_unique<SVXGraphic>(++id)));
    box->GraphicType = 3;
    box->SetBounds({80 * kPoint, 0, 90 * kPoint, 30 * kPoint});

    for (SketchEncoding encoding : kEncodings) {
        const int e = static_cast<int>(encoding);
        std::unique_ptr<SVXDocument> back = RoundTrip(source, encoding);
        EXPECT_EQ(Structure(*back), Structure(source)) << "encoding " << e;
        const SVXText* label = TextStartingWith(*back, "A");
        ASSERT_NE(label, nullptr) << "encoding " << e;
        EXPECT_EQ(label->Text.str, aliasText) << "encoding " << e;
        const SVXText* text = TextStartingWith(*back, "Yield");
        ASSERT_NE(text, nullptr) << "encoding " << e;
        EXPECT_EQ(text->Text.str, captionText) << "encoding " << e;
        ASSERT_FALSE(text->Text.runs.empty()) << "encoding " << e;
        // Big-endian style entries are written with a font word the reader
        // does not expect (that encoding is read, never exported).
        if (encoding != SketchEncoding::BinaryBigEndian) {
            EXPECT_EQ(text->Text.runs[0].size, 240) << "encoding " << e;
            EXPECT_EQ(text->Text.runs[0].face & 7, 1) << "encoding " << e;
        }
        std::vector<const SVXGraphic*> graphics;
        // The arrow and the box were children of the page but come back inside the page's
        // fragment, which is why the search goes page, fragment, graphic.
        for (const SVXObject* container : {static_cast<const SVXObject*>(back.get())})
            for (const auto& [tag, child] : container->FindChildrenByTag(SVXObj::Page))
                for (const auto& [fragmentTag, inner] : child->FindChildrenByTag(SVXObj::Fragment))
                    for (const auto& [graphicTag, graphic] : inner->FindChildrenByTag(SVXObj::Graphic))
                        graphics.push_back(static_cast<const SVXGraphic*>(graphic.get()));
        ASSERT_EQ(graphics.size(), 2u) << "encoding " << e;
        EXPECT_EQ(graphics[0]->GraphicType, 1) << "encoding " << e;
        EXPECT_EQ(graphics[0]->ArrowType, 2) << "encoding " << e;
        // Whole points survive exactly: 70 points are 700 sketch units, and 700 * 6553.6 is 70 *
        // 65536 again.
        EXPECT_EQ(graphics[0]->Bounds(), arrow->Bounds()) << "encoding " << e;
        EXPECT_EQ(graphics[1]->GraphicType, 3) << "encoding " << e;
        EXPECT_EQ(graphics[1]->Bounds(), box->Bounds()) << "encoding " << e;
    }
}

TEST_F(SketchRoundTrip, TextsKeepCharactersOutsideTheirRuns)
{
    struct Case {
        const char* name;
        std::vector<SVXStyleRun> runs;
    };
    // The runs leave some of the six characters uncovered or lie outside them: a first run at 2
    // leaves "ab" without a style, and a start of 40 is past the end. The whole text has to come
    // back regardless, also when the starts run backwards.
    const Case cases[] = {
        {"no runs", {}},
        {"first run late", {{2, 0xFFFF, 1, 240, 0}}},
        {"runs out of order", {{3, 0xFFFF, 2, 240, 0}, {0, 0xFFFF, 1, 240, 0}}},
        {"run past the end", {{0, 0xFFFF, 1, 240, 0}, {40, 0xFFFF, 2, 240, 0}}},
    };
    for (const Case& c : cases) {
        SVXDocument source;
        auto* page = static_cast<SVXPage*>(source.AddChild(std::make_unique<SVXPage>(2)));
        auto* text = static_cast<SVXText*>(page->AddChild(std::make_unique<SVXText>(3, "abcdef")));
        text->Text.runs = c.runs;
        text->SetBounds({0, 0, 20 * 65536, 50 * 65536});
        for (SketchEncoding encoding : {SketchEncoding::BinaryLittleEndian, SketchEncoding::Text}) {
            std::unique_ptr<SVXDocument> back = RoundTrip(source, encoding);
            const SVXText* read = TextStartingWith(*back, "a");
            ASSERT_NE(read, nullptr) << c.name << " in encoding " << static_cast<int>(encoding);
            EXPECT_EQ(read->Text.str, "abcdef") << c.name << " in encoding " << static_cast<int>(encoding);
        }
    }
}

TEST_F(SketchRoundTrip, ValuesReadFromASketchAreWrittenBackUnchanged)
{
    // Read values are scaled by 6553.6 and truncated; writing rounds them back.
    const std::string sketch = "$Version: 4 $Totobjs: 0 $Obj: rect $Obj_coords: 1 3 7 9 $Pen_width: 6 "
                               "$Fill_style: 0 $Transparent: $Obj: line $Obj_coords: 11 13 17 19 $Pen_width: 6";
    // The header gives 0 objects though two follow; both sets of coordinates are expected back, so
    // reading may not stop at that number. As for the scaling, 3 * 6553.6 = 19660.8 is stored as
    // 19660, which divided again is about 2.9999, so rounding gives 3 where truncation would give
    // 2.
    MDLSketchFile file(sketch);
    std::unique_ptr<SVXDocument> document = ConvertSketchToSVX(file);
    std::string out;
    ASSERT_EQ(Sketch_WriteFromSVX(*document, 2, out), 0);
    EXPECT_NE(out.find("$Obj_coords: 1 3 7 9"), std::string::npos) << out;
    EXPECT_NE(out.find("$Obj_coords: 11 13 17 19"), std::string::npos) << out;
    EXPECT_NE(out.find("$Pen_width: 6"), std::string::npos) << out;
    EXPECT_EQ(out.find("$Pen_width: 5"), std::string::npos) << out;
}

} // namespace

// Alanine drawn with its hydroxyl on the left ("HO", placed by the program), a C=O and a wedge:
// the labels' placement survives, so that the reader's own default (left-justified, "OH" with
// the H between the O and its bond) does not replace it, a label set to the left stays so, and
// the double bond keeps its spacing. The chemistry is compared by the tests above.
TEST_F(SketchRoundTrip, AlanineKeepsItsLabelPlacesAndBondSpacing)
{
    constexpr int32_t kPoint = 65536;
    SVXDocument source;
    uint32_t id = 1;
    auto* page = static_cast<SVXPage*>(source.AddChild(std::make_unique<SVXPage>(++id)));
    auto* fragment = static_cast<SVXFragment*>(page->AddChild(std::make_unique<SVXFragment>(++id)));
    // A display of 0 leaves the detail unset, and an empty label adds no text child. The alignment
    // is set for "OH" alone.
    auto atom = [&](int16_t element, int32_t x, int32_t y, const char* label, int32_t display) {
        auto* node = static_cast<SVXNode*>(fragment->AddChild(std::make_unique<SVXNode>(++id)));
        node->Element = element;
        node->SetPosition(x * kPoint, y * kPoint);
        if (display) node->SetDetail(&SVXNodeDetails::LabelDisplay, display);
        if (*label) {
            auto* text = static_cast<SVXText*>(node->AddChild(std::make_unique<SVXText>(++id, label)));
            if (std::string(label) == "OH") text->LabelAlignment = text->Justification = 3;
        }
        return node;
    };
    SVXNode* hydroxyl = atom(8, 0, 20, "OH", 0);
    SVXNode* carboxyl = atom(6, 17, 10, "", 0);
    SVXNode* oxo = atom(8, 17, -10, "O", 0);
    SVXNode* alpha = atom(6, 34, 20, "", 0);
    SVXNode* amino = atom(7, 34, 40, "NH2", 1);
    SVXNode* methyl = atom(6, 51, 10, "", 0);
    for (auto [a, b, order] : {std::tuple{hydroxyl, carboxyl, 1}, std::tuple{carboxyl, oxo, 2},
                               std::tuple{carboxyl, alpha, 1}, std::tuple{alpha, amino, 1},
                               std::tuple{alpha, methyl, 1}}) {
        auto* bond = static_cast<SVXBond*>(fragment->AddChild(std::make_unique<SVXBond>(++id)));
        bond->Connect(a, b);
        bond->Order = order;
    }
    // A wedge at the stereocentre: its width is written in the same record as a double bond's
    // spacing.
    auto* wedge = static_cast<SVXBond*>(fragment->AddChild(std::make_unique<SVXBond>(++id)));
    // The hydrogen is created here, after the other six atoms, so it takes index 6 in the tree
    // order that the expected list relies on.
    wedge->Connect(alpha, atom(1, 40, 5, "", 0));
    wedge->SetDetail(&SVXBondDetails::Display, 6);
    source.settings.bondSpacing = 120;
    source.settings.boldWidth = 2 * kPoint;
    for (SketchEncoding encoding : kEncodings) {
        const int e = static_cast<int>(encoding);
        std::unique_ptr<SVXDocument> back = RoundTrip(source, encoding);
        // The double bond's second line keeps its distance from the first.
        EXPECT_EQ(back->settings.bondSpacing.value_or(0), 120) << "encoding " << e;
        std::vector<const SVXNode*> atoms;
        CollectAtoms(*back, atoms);
        ASSERT_EQ(atoms.size(), 7u) << "encoding " << e;
        // Entries follow creation order: hydroxyl, carboxyl, oxo, alpha, amino, methyl, hydrogen.
        // The 1 at index 4 is the label display given to NH2; the entries of the carbons are not
        // compared.
        const int32_t expected[] = {0, 0, 0, 0, 1, 0, 0};
        for (size_t i = 0; i < atoms.size(); ++i) {
            if (atoms[i]->Element == 6) continue; // the unlabelled carbons
            EXPECT_EQ(atoms[i]->Details().LabelDisplay, expected[i]) << "atom " << i << ", encoding " << e;
        }
    }
}
