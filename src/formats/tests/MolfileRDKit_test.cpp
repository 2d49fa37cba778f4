// The molfile fixture set against the stored RDKit answers: our written
// molfiles read in RDKit as the reference SMILES, and molfiles written by
// RDKit survive reading, the interchange tree, the model and writing.
// tools/refs/molfile_rdkit.py makes the RDKit files and answers; run the
// tests with SKELVANE_UPDATE_MOLFILE_REFS=1 to store our written files.
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "core/host/host.h"
#include "formats/MolfileToSVX.h"
#include "formats/MolfileWriter.h"
#include "formats/SVXToMolfile.h"
#include "formats/tests/MolfileTestSupport.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXText.h"

namespace {

using molfile_test::DataPath;
using molfile_test::MolfileTest;
using molfile_test::ReadFile;

// Aggregate initialisation fills the fields in this order and defaults the rest, so {8, 34, 0, -1}
// is an oxygen at (34, 0) with charge -1. Moving a field would silently change the meaning of the
// whole fixture table.
struct FxAtom {
    int16_t element;
    double x, y; // points, y downward
    int32_t charge = 0;
    int16_t isotope = 0;
    int16_t hydrogens = -1; // stated, as an atom label states them; -1 when not
};

// The order of a and b is kept as the begin and end of the bond. {0, 3, 1, 6} starts at the carbon
// of kCHFClBr, while {3, 0, 1, 7} starts at the bromine, so swapping the two would change a stereo
// fixture.
struct FxBond {
    int a, b; // atom indices from 0
    int32_t order = 1;
    int32_t display = 0;
};

struct Fixture {
    const char* name;
    std::vector<FxAtom> atoms;
    std::vector<FxBond> bonds;
};

// Corners of a hexagon with radius 20, such as (10, 17.32) at 60 degrees. The side of a regular
// hexagon equals its radius, so each ring bond matches the bond length of 20 that FixtureTree
// sets.
const double kRingX[] = {20, 10, -10, -20, -10, 10};
const double kRingY[] = {0, 17.32, 17.32, 0, -17.32, -17.32};

std::vector<FxAtom> RingAtoms()
{
    std::vector<FxAtom> atoms;
    for (int i = 0; i < 6; ++i)
        atoms.push_back({6, kRingX[i], kRingY[i]});
    return atoms;
}

// The modulo closes the ring with bond 5-0. Without aromatic orders the even bonds are double and
// the odd ones single, so 0-1 is double, 1-2 single and the closing bond single.
std::vector<FxBond> RingBonds(bool aromatic)
{
    std::vector<FxBond> bonds;
    for (int i = 0; i < 6; ++i)
        bonds.push_back({i, (i + 1) % 6, aromatic ? 128 : (i % 2 ? 1 : 2)});
    return bonds;
}

// Shared by the three chfclbr fixtures, which differ only in the bond to bromine.
const std::vector<FxAtom> kCHFClBr = {{6, 0, 0}, {9, 0, -20}, {17, 17, 10}, {35, -17, 10}};

// A name is also the file name under written/ and rdkit/ and the key of the stored answers, so a
// new or renamed fixture needs those files and an answer row too.
std::vector<Fixture> Fixtures()
{
    return {
        {"ethanol", {{6, 0, 0}, {6, 17, -10}, {8, 34, 0}}, {{0, 1}, {1, 2}}},
        {"acetate", {{6, 0, 0}, {6, 17, -10}, {8, 17, -30}, {8, 34, 0, -1}}, {{0, 1}, {1, 2, 2}, {1, 3}}},
        {"ammonium", {{7, 0, 0, 1}}, {}},
        {"methanol_13c", {{6, 0, 0, 0, 13}, {8, 17, -10}}, {{0, 1}}},
        {"co2_14c", {{8, 0, 0}, {6, 20, 0, 0, 14}, {8, 40, 0}}, {{0, 1, 2}, {1, 2, 2}}},
        {"chfclbr_wedge", kCHFClBr, {{0, 1}, {0, 2}, {0, 3, 1, 6}}},
        {"chfclbr_hash", kCHFClBr, {{0, 1}, {0, 2}, {0, 3, 1, 3}}},
        {"chfclbr_wedge_end", kCHFClBr, {{0, 1}, {0, 2}, {3, 0, 1, 7}}},
        {"butene_e", {{6, 0, 0}, {6, 17, -10}, {6, 34, 0}, {6, 51, -10}}, {{0, 1}, {1, 2, 2}, {2, 3}}},
        {"amine_oxide",
         {{7, 0, 0}, {6, -20, 0}, {6, 0, -20}, {6, 0, 20}, {8, 20, 0}},
         {{0, 1}, {0, 2}, {0, 3}, {0, 4, 4096}}},
        {"dmso", {{16, 0, 0}, {6, -17, 10}, {6, 17, 10}, {8, 0, -20}}, {{0, 1}, {0, 2}, {0, 3, 4096}}},
        {"benzoic_abbrev", RingAtoms(), RingBonds(false)},
        {"benzene_aromatic", RingAtoms(), RingBonds(true)},
        // Atom labels state their hydrogens: a lone "Br" is bromine without hydrogen, "Br" on
        // a chain and "OH" need no more than the usual valence says.
        {"bromine_label", {{35, 0, 0, 0, 0, 0}}, {}},
        {"ethyl_bromide_label", {{6, 0, 0}, {6, 17, -10}, {35, 34, 0, 0, 0, 0}}, {{0, 1}, {1, 2}}},
        {"ethanol_label", {{6, 0, 0}, {6, 17, -10}, {8, 34, 0, 0, 0, 1}}, {{0, 1}, {1, 2}}},
        {"aminyl_label", {{6, 0, 0}, {7, 17, -10, 0, 0, 1}}, {{0, 1}}},
    };
}

// Turns a Fixture into a document tree of one page and one fragment. The document owns everything
// through AddChild, and the raw pointers in fragment and nodes point into that tree, so they are
// usable only while document lives.
class FixtureTree {
public:
    explicit FixtureTree(const Fixture& fixture) : document(std::make_unique<SVXDocument>(0))
    {
        document->name = SVXString(fixture.name);
        // Lengths and coordinates are fixed-point numbers with 16 fractional bits, so this is 20
        // points.
        document->settings.bondLength = 20 * 65536;
        SVXPage* page = static_cast<SVXPage*>(document->AddChild(std::make_unique<SVXPage>(0)));
        fragment = static_cast<SVXFragment*>(page->AddChild(std::make_unique<SVXFragment>(NextID())));
        // All nodes must exist before the bonds are added, because a bond finds its ends by their
        // index in nodes.
        for (const FxAtom& a : fixture.atoms)
            nodes.push_back(AddNode(*fragment, a));
        for (const FxBond& b : fixture.bonds)
            AddBond(*fragment, nodes[size_t(b.a)], nodes[size_t(b.b)], b.order, b.display);
        // The abbreviation cannot be expressed in the Fixture table, so it is chosen by name;
        // renaming that fixture would leave a bare benzene ring.
        if (std::string(fixture.name) == "benzoic_abbrev") AddCarboxyAbbreviation();
    }

    std::unique_ptr<SVXDocument> document;

private:
    // The first ID handed out is 1; the document and the page are made with 0. Nodes, bonds, text
    // and inner fragments share the one counter, so no two of them get the same ID.
    uint32_t NextID() { return ++m_lastID; }

    SVXNode* AddNode(SVXFragment& parent, const FxAtom& a)
    {
        auto* node = static_cast<SVXNode*>(parent.AddChild(std::make_unique<SVXNode>(NextID())));
        node->Element = a.element;
        // The charge is stored with 24 fractional bits, so -1 becomes -16777216. Multiplying also
        // works for negative charges, where a left shift was undefined before C++20.
        node->Charge = a.charge * (1 << 24);
        node->MutableDetails().Isotope = a.isotope;
        node->NumHydrogens = a.hydrogens;
        // The cast drops the fraction: 17.32 * 65536 is 1135083.52 and is stored as 1135083.
        node->SetPosition(int32_t(a.x * 65536), int32_t(a.y * 65536));
        return node;
    }

    SVXBond* AddBond(SVXFragment& parent, SVXNode* begin, SVXNode* end, int32_t order = 1,
                     int32_t display = 0)
    {
        auto* bond = static_cast<SVXBond*>(parent.AddChild(std::make_unique<SVXBond>(NextID())));
        bond->Connect(begin, end);
        bond->Order = order;
        bond->MutableDetails().Display = display;
        return bond;
    }

    // "CO2H" drawn as an abbreviation on the first ring atom.
    void AddCarboxyAbbreviation()
    {
        // The label sits at (40, 0), one bond length to the right of ring atom 0 at (20, 0).
        SVXNode* label = AddNode(*fragment, {6, 40, 0});
        label->NodeType = 5;
        label->AddChild(std::make_unique<SVXText>(NextID(), "CO2H"));
        AddBond(*fragment, nodes[0], label);
        // The label node owns a second fragment that spells the group out atom by atom. Its carbon
        // has the same position as the label, and each oxygen is offset by (10, 17.32) up or down,
        // which is again 20 points.
        auto* inner = static_cast<SVXFragment*>(label->AddChild(std::make_unique<SVXFragment>(NextID())));
        SVXNode* carbon = AddNode(*inner, {6, 40, 0});
        SVXNode* oxo = AddNode(*inner, {8, 50, -17.32});
        SVXNode* hydroxy = AddNode(*inner, {8, 50, 17.32});
        // This node is made directly instead of through AddNode, so it gets no element or position
        // here. Its bond to the carbon is the only thing that ties it to the group.
        auto* point = static_cast<SVXNode*>(inner->AddChild(std::make_unique<SVXNode>(NextID())));
        point->NodeType = 12;
        AddBond(*inner, carbon, oxo, 2);
        AddBond(*inner, carbon, hydroxy);
        AddBond(*inner, point, carbon);
    }

    SVXFragment* fragment = nullptr;
    std::vector<SVXNode*> nodes;
    uint32_t m_lastID = 0;
};

bool Updating()
{
    // An unset variable gives null and an empty one fails the character test, so both leave
    // updating off. Only the first character counts.
    const char* flag = std::getenv("SKELVANE_UPDATE_MOLFILE_REFS");
    return flag && *flag == '1';
}

// Stored text equals the text made now, or is replaced by it when updating.
void CheckStored(const std::string& path, const std::string& text, const std::string& name)
{
    // In update mode nothing is compared, so such a run says nothing about whether the output is
    // right; the changed files have to be looked at and the tests run again without the flag.
    // Binary mode keeps the line ends exactly as written.
    if (Updating()) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, ReadFile(path)) << name << ": " << path;
}

// name -> columns of the stored RDKit answers.
std::map<std::string, std::vector<std::string>> StoredMolfileAnswers()
{
    std::map<std::string, std::vector<std::string>> answers;
    std::istringstream lines(ReadFile(DataPath("molfile_rdkit_smiles.txt")));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> columns;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t'))
            columns.push_back(field);
        // The columns are name, reference SMILES, SMILES of our written file, then the SMILES
        // before and after the round trip. A row with another number of columns is dropped and
        // shows up later as "no stored answer". That includes a row whose last column is empty,
        // since getline yields no field after a final tab.
        if (columns.size() == 5) answers[columns[0]] = columns;
    }
    return answers;
}

// Stored files are compared as whole text, so the clock and the time zone are pinned to keep
// anything derived from them the same on each run. TearDown undoes this before the base class
// cleans up, in the reverse order of SetUp.
class MolfileRDKit : public MolfileTest {
protected:
    void SetUp() override
    {
        MolfileTest::SetUp();
        host::SetFixedTimeZone(0);
        // File time counts units of 100 nanoseconds, so the seconds since the Unix epoch are
        // multiplied by 10,000,000. The cast makes that a 64-bit product.
        host::SetFakeClock(0, 0, host::kUnixEpochAsFileTime + uint64_t(1797448085) * 10000000ULL);
    }
    void TearDown() override
    {
        host::UseRealClock();
        host::ClearFixedTimeZone();
        MolfileTest::TearDown();
    }
};

TEST_F(MolfileRDKit, WrittenFixturesMatchTheStoredFiles)
{
    for (const Fixture& fixture : Fixtures()) {
        FixtureTree tree(fixture);
        const std::string text = Molfile_Text(Molfile_FromSVX(*tree.document));
        CheckStored(DataPath(std::string("written/") + fixture.name + ".mol"), text, fixture.name);
    }
}

// Neither RDKit nor our writer runs here; two columns of the stored answers are compared. After
// the files under written/ change, the answers must be made again, or this test still judges the
// old files.
TEST_F(MolfileRDKit, RDKitReadsOurFilesAsTheReferenceSmiles)
{
    const auto answers = StoredMolfileAnswers();
    for (const Fixture& fixture : Fixtures()) {
        auto it = answers.find(fixture.name);
        ASSERT_NE(it, answers.end()) << fixture.name << " has no stored answer";
        EXPECT_EQ(it->second[2], it->second[1]) << fixture.name << ": RDKit's SMILES of our file, reference";
    }
}

TEST_F(MolfileRDKit, RDKitFilesSurviveTheRoundTrip)
{
    const auto answers = StoredMolfileAnswers();
    for (const Fixture& fixture : Fixtures()) {
        const std::string source = ReadFile(DataPath(std::string("rdkit/") + fixture.name + ".mol"));
        ASSERT_FALSE(source.empty()) << fixture.name;
        // The source is read twice: once to pass through the document tree, and once to keep an
        // untouched model whose atom and bond counts the result must match.
        std::unique_ptr<SVXDocument> tree = Molfile_MakeSVXDocument(Read(source));
        const MDLMolFile model = Molfile_FromSVX(*tree);
        const MDLMolFile original = Read(source);
        EXPECT_EQ(model.atoms.size(), original.atoms.size()) << fixture.name;
        EXPECT_EQ(model.bonds.size(), original.bonds.size()) << fixture.name;
        CheckStored(DataPath(std::string("rdkit/") + fixture.name + ".out.mol"), Molfile_Text(model),
                    fixture.name);
        auto it = answers.find(fixture.name);
        ASSERT_NE(it, answers.end()) << fixture.name << " has no stored answer";
        EXPECT_EQ(it->second[4], it->second[3])
            << fixture.name << ": RDKit's SMILES after our round trip, before";
    }
}

// RDKit's molfiles with aromatic bonds and no hydrogen counts (which RDKit
// itself cannot kekulise for indole) open as the structure they stand for:
// our written file reads in RDKit as the reference.
TEST_F(MolfileRDKit, AromaticFilesOpenAsTheirStructure)
{
    std::map<std::string, std::vector<std::string>> answers;
    std::istringstream lines(ReadFile(DataPath("molfile_aromatic_rdkit.txt")));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> columns;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            columns.push_back(field);
        // This answer file has three columns: name, reference SMILES and the SMILES of our written
        // file.
        if (columns.size() == 3) answers[columns[0]] = columns;
    }
    std::istringstream list(ReadFile(DataPath("molfile_aromatic.txt")));
    int count = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        // If the line has no tab, find gives npos and substr takes the whole line as the name.
        const std::string name = line.substr(0, line.find('\t'));
        ++count;
        const std::string source = ReadFile(DataPath("rdkit/aromatic_" + name + ".mol"));
        ASSERT_FALSE(source.empty()) << name;
        std::unique_ptr<SVXDocument> tree = Molfile_MakeSVXDocument(Read(source));
        CheckStored(DataPath("rdkit/aromatic_" + name + ".out.mol"), Molfile_Text(Molfile_FromSVX(*tree)), name);
        // The output file has just been replaced, so the stored answer may belong to the previous
        // one and is not compared.
        if (Updating()) continue;
        const auto it = answers.find(name);
        ASSERT_NE(it, answers.end()) << name << " has no stored answer";
        EXPECT_EQ(it->second[2], it->second[1]) << name << ": RDKit's SMILES of our file, reference";
    }
    // Without a minimum, an empty list would skip the loop and let the test pass with nothing
    // checked.
    EXPECT_GE(count, 5);
}

} // namespace
