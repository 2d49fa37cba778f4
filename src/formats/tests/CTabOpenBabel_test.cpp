// Connection-table text as another program reads it: the files our writer
// makes from drawn structures (labels "OH", "NH2", implied hydrogens) against
// the formulas Open Babel gives for them, stored by tools/refs/ct_openbabel.py.
// Run with SKELVANE_UPDATE_CT_REFS=1 to store the written files first.
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "formats/CTabTextWriter.h"
#include "formats/tests/MolfileTestSupport.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXText.h"

namespace ct_openbabel {

using molfile_test::DataPath;
using molfile_test::MolfileTest;
using molfile_test::ReadFile;

// One drawn atom. Points are scaled to the document's units in Written, and y keeps growing
// downward as on the page.
struct CtAtom {
    int16_t element;
    double x, y; // points, y downward
    // Null leaves the node without a text child, so the atom is shown by its element alone.
    const char* label = nullptr;
    // Handed to NumHydrogens as it is; -1 means not stated, and the writer then works out the
    // count from the valence.
    int16_t hydrogens = -1;
};

struct CtFixture {
    const char* name;
    const char* formula; // Hill formula of the drawn structure
    std::vector<CtAtom> atoms;
    // The third number goes into SVXBond::Order unchanged, as Order bits: 1 is single and 2
    // double, but a triple bond has to be given as 4, not 3.
    std::vector<std::array<int, 3>> bonds; // atom indices from 0, order
};

const std::vector<CtFixture>& Fixtures()
{
    // The formulas count hydrogens that are not drawn. Aspirin's H8 is 3 on the methyl, 4 on the
    // ring and the 1 of "OH"; ethylamine's H7 is 3 + 2 + 2.
    static const std::vector<CtFixture> fixtures = {
        {"aspirin",
         "C9H8O4",
         {{6, 0, 0},
          {6, 12, 7},
          {8, 12, 21, nullptr},
          {8, 24, 0},
          {6, 36, 7},
          {6, 48, 0},
          {6, 60, 7},
          {6, 60, 21},
          {6, 48, 28},
          {6, 36, 21},
          {6, 48, -14},
          {8, 36, -21},
          {8, 60, -21, "OH", 1}},
         {{0, 1, 1}, {1, 2, 2}, {1, 3, 1}, {3, 4, 1}, {4, 5, 2}, {5, 6, 1}, {6, 7, 2},
          {7, 8, 1}, {8, 9, 2}, {9, 4, 1}, {5, 10, 1}, {10, 11, 2}, {10, 12, 1}}},
        {"ethylamine", "C2H7N", {{6, 0, 0}, {6, 12, 7}, {7, 24, 0, "NH2", 2}}, {{0, 1, 1}, {1, 2, 1}}},
    };
    return fixtures;
}

class CTabOpenBabelTest : public MolfileTest {
protected:
    // Nodes are made before bonds because the bond indices are looked up in the list of node
    // pointers. One counter gives nodes, labels and bonds their ids, so they stay distinct:
    // aspirin's 13 atoms and one label take 2 to 15, and its bonds start at 16.
    static std::string Written(const CtFixture& fixture)
    {
        SVXDocument document(0);
        document.name = SVXString(std::string(fixture.name));
        auto* page = document.AddChild(std::make_unique<SVXPage>(0));
        auto* fragment = static_cast<SVXFragment*>(page->AddChild(std::make_unique<SVXFragment>(1)));
        uint32_t id = 1;
        std::vector<SVXNode*> nodes;
        for (const CtAtom& a : fixture.atoms) {
            auto* node = static_cast<SVXNode*>(fragment->AddChild(std::make_unique<SVXNode>(++id)));
            node->Element = a.element;
            node->NumHydrogens = a.hydrogens;
            // Coordinates are whole numbers with 65536 to the point, so 12 points become 786432.
            node->SetPosition(int32_t(a.x * 65536), int32_t(a.y * 65536));
            if (a.label) node->AddChild(std::make_unique<SVXText>(++id, a.label));
            nodes.push_back(node);
        }
        for (const auto& b : fixture.bonds) {
            auto* bond = static_cast<SVXBond*>(fragment->AddChild(std::make_unique<SVXBond>(++id)));
            bond->Order = b[2];
            bond->Connect(nodes[size_t(b[0])], nodes[size_t(b[1])]);
        }
        ffTextStructure table;
        ffTextStructure_FromSVXDocument(table, document);
        return ffTextStructure_WriteConnectionTable(table);
    }
};

bool Updating()
{
    // Only the first character counts: "1" switches updating on, while unset, empty or "0" leaves
    // the test comparing.
    const char* flag = std::getenv("SKELVANE_UPDATE_CT_REFS");
    return flag && *flag == '1';
}

// name -> Open Babel's formula of the stored file.
std::map<std::string, std::string> StoredFormulas()
{
    std::map<std::string, std::string> formulas;
    std::istringstream lines(ReadFile(DataPath("ct_openbabel.txt")));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        // Everything after the first tab is the formula, so a trailing blank would make the
        // comparison fail. A repeated name keeps its last line.
        if (tab != std::string::npos) formulas[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return formulas;
}

// The stored formula speaks only for the stored file, so the text written now must first equal
// that file byte for byte. An update run stores the files and compares nothing; the formulas then
// have to be made again from them.
TEST_F(CTabOpenBabelTest, WrittenFilesReadAsTheDrawnFormula)
{
    const std::map<std::string, std::string> formulas = StoredFormulas();
    for (const CtFixture& fixture : Fixtures()) {
        const std::string text = Written(fixture);
        const std::string path = DataPath(std::string("written/") + fixture.name + ".ct");
        if (Updating()) {
            std::ofstream(path, std::ios::binary) << text;
            continue;
        }
        EXPECT_EQ(text, ReadFile(path)) << fixture.name << ": the file Open Babel read differs";
        const auto found = formulas.find(fixture.name);
        // A fixture without a stored formula ends the test here, before the iterator is
        // dereferenced.
        ASSERT_NE(found, formulas.end()) << fixture.name;
        EXPECT_EQ(found->second, fixture.formula) << fixture.name;
    }
}

} // namespace ct_openbabel
