// The weight of each fixture molecule after hydrogen addition against RDKit's
// MolWt (tools/refs/propengine_molweight_rdkit.py); the mass tables differ in
// the third decimal, hence the tolerance.
#include "propengine/Molecule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace propengine;

namespace {
std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened leaves the stream empty, so the result is an empty string,
    // which the caller takes as a missing fixture.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(MolWeightReference, AgreesWithRDKit)
{
    const std::string data = SKELVANE_PROPENGINE_TEST_DATA;
    std::ifstream answers(data + "/molweight_rdkit.txt");
    ASSERT_TRUE(answers) << data;
    std::string line;
    int compared = 0;
    CDrawAction m;
    while (std::getline(answers, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string name;
        double expected = 0;
        row >> name >> expected;
        const std::string text = ReadFile(data + "/molweight/" + name + ".mol");
        ASSERT_FALSE(text.empty()) << name;
        // The reader appends to what the model holds, so without this the second molecule would
        // raise MoleculeCount to 2 and stop the test.
        m.DelAllAtoms();
        ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text.c_str())) << name;
        m.Rozklad();
        ASSERT_EQ(m.MoleculeCount, 1) << name;
        // The return value is the number of atoms added and -1 means refusal, so 0 is fine for a
        // molecule that is already complete.
        ASSERT_GE(m.AddHydrogens_2D(1), 0) << name;
        EXPECT_NEAR(static_cast<double>(m.MOL_WEIGTH(1).Value()), expected, 0.02) << name;
        ++compared;
    }
    // Without a minimum, an answers file holding only comments would pass with nothing compared.
    EXPECT_GE(compared, 20);
}
