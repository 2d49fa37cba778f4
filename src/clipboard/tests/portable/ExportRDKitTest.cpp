// Structure exports read back by RDKit: the molfile and SMILES texts of trees made from SMILES
// (no coordinates, so no stereo in the molfile) are kept as fixtures, and tools/refs/export_rdkit.py stores what RDKit reads from each.
// SKELVANE_UPDATE_CLIPBOARD_REFS=1 writes the fixtures instead of comparing.
#include <gtest/gtest.h>

#include "clipboard/tests/portable/ExportTestSupport.h"

#include "clipboard/portable/ExportOptionsValues.h"
#include "clipboard/portable/ExportText.h"
#include "core/kvIsotopes.h"
#include "formats/SmilesConnTab.h"
#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDocument.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using cliptest::ReadFile;
using cliptest::ReadShippedTable;
using cliptest::BytesOf;

// The double bonds of a SMILES written with a configuration (directions on both sides).
int ConfiguredDoubleBonds(const std::string& smiles) {
    LinearConnTab table;
    table.ReadSMILESText(smiles);
    int count = 0;
    for (const LinearConnBond& bond : table.bonds)
        count += bond.type == LinearBond::kDouble && !bond.stereoList.empty();
    return count;
}

// The molfile after its header lines (the program line holds the date).
std::string Body(const std::string& molfile) {
    size_t at = 0;
    for (int line = 0; line < 3 && at != std::string::npos; ++line) {
        at = molfile.find_first_of("\r\n", at);
        if (at == std::string::npos) break;
        at += molfile.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    }
    return at == std::string::npos ? std::string() : molfile.substr(at);
}

// name -> the columns of the stored answers (input, molfile, SMILES, the number of double bonds
// of the input that can carry a configuration).
std::map<std::string, std::vector<std::string>> Answers() {
    std::map<std::string, std::vector<std::string>> answers;
    std::istringstream in(ReadFile(std::string(SKELVANE_CLIPBOARD_TEST_DATA) + "/export_rdkit.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> columns;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t')) columns.push_back(field);
        if (columns.size() == 5) answers[columns[0]] = {columns[1], columns[2], columns[3], columns[4]};
    }
    return answers;
}

TEST(ExportRDKitTest, MolfileAndSmilesReadBackAsTheInputStructure) {
    kvIsotopeTableHost host;
    host.readIfNewer = ReadShippedTable;
    Elements_SetHost(host);
    ASSERT_EQ(Elements_Load(), 0);
    struct Case {
        const char* name;
        const char* smiles;
        int32_t eol;
    };
    const Case cases[] = {
        {"benzoic_acid", "OC(=O)c1ccccc1", 2},
        {"isobutylamine", "CC(C)CN", 2},
        {"acetate", "CC(=O)[O-].[Na+]", 2},
        {"pyridine_n_oxide", "[O-][n+]1ccccc1", 2},
        // With carriage returns alone the molfile is not read as one.
        {"benzoic_acid_cr", "OC(=O)c1ccccc1", 0},
        // Double bonds given a configuration: an end with two like groups can have none, so the
        // written SMILES marks only the bonds that are stereo.
        {"triphenylguanidine", "c1ccccc1N/C(Nc1ccccc1)=N/c1ccccc1", 2},
        {"methylbutene", "C/C=C(/C)C", 2},
        {"acetone_oxime", "CC(C)=N/O", 2},
        {"butanone_oxime", "CC/C(C)=N/O", 2},
        {"difluoroethene", "F/C=C/F", 2},
        {"dipropenylpropene", "C/C=C/C(/C=C/C)=C(C)C", 2},
    };
    const bool update = std::getenv("SKELVANE_UPDATE_CLIPBOARD_REFS") != nullptr;
    const std::string dir = SKELVANE_CLIPBOARD_TEST_DATA;
    const auto answers = Answers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinearConnTab table;
        table.ReadSMILESText(c.smiles);
        const auto tree = table.MakeSVXDocument();
        ExportOptions_SetEOL(c.eol);
        std::string molfile, smiles;
        ASSERT_EQ(Export_TreeText(TypeCode_Make("mMOL"), *tree, molfile), noErr);
        ASSERT_EQ(Export_TreeText(TypeCode_Make("SMI~"), *tree, smiles), noErr);
        ExportOptions_SetEOL(2);
        const std::string base = dir + "/" + c.name;
        if (update) {
            std::ofstream(base + ".mol", std::ios::binary) << molfile;
            std::ofstream(base + ".smi", std::ios::binary) << smiles;
            std::ofstream(base + ".input", std::ios::binary) << c.smiles;
            std::ofstream(std::string(SKELVANE_CLIPBOARD_FUZZ_CORPUS) + "/" + c.name + ".svx", std::ios::binary)
                << BytesOf(*tree);
            continue;
        }
        EXPECT_EQ(Body(molfile), Body(ReadFile(base + ".mol")));
        EXPECT_EQ(smiles, ReadFile(base + ".smi"));
        const auto found = answers.find(c.name);
        ASSERT_NE(found, answers.end()) << "no stored answer";
        const std::vector<std::string>& a = found->second;
        EXPECT_EQ(a[2], a[0]) << "RDKit reads the SMILES as the input";
        EXPECT_EQ(std::to_string(ConfiguredDoubleBonds(smiles)), a[3])
            << smiles << ": configured double bonds where RDKit finds stereo ones";
        // Without coordinates the molfile carries no cis or trans.
        if (a[3] != "0") continue;
        if (c.eol == 0)
            EXPECT_NE(a[1], a[0]) << "a molfile of carriage returns alone does not read as the input";
        else
            EXPECT_EQ(a[1], a[0]) << "RDKit reads the molfile as the input";
    }
}

} // namespace
