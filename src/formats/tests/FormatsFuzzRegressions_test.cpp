// Inputs the format fuzzers found that once crashed a reader or set off the
// sanitizers; each must now read or fail with the reader's own error.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "formats/ffTextStructure.h"
#include "formats/tests/MolfileTestSupport.h"

namespace {

using FormatsFuzzRegressions = molfile_test::MolfileTest;

struct TextCase {
    const char* name;
    int mode;
    std::string text;
};

// "" when the text reads, the message of its ffTextError otherwise; any other
// exception fails the test.
std::string ReadTextStructure(const TextCase& c)
{
    std::istringstream in(c.text);
    try {
        ffTextStructure structure(in, c.mode);
        structure.AtomTable();
        return "";
    } catch (const ffTextError& e) {
        return e.what();
    }
}

TEST_F(FormatsFuzzRegressions, TextStructures)
{
    const TextCase cases[] = {
        // A radical field that overflows when stored doubled.
        {"SMD huge radical", ffTextStructure::kSMD, ">STRT x\n>CT\n1 0\nC 0 1 0 99999999999 1\n"},
        // An isotope difference far beyond any mass number.
        {"SMD huge isotope difference", ffTextStructure::kSMD, ">STRT x\n>CT\n1 0\nC 0 0 0 0 2147483647\n"},
        // A bond atom number of a second structure that overflows when moved past the first's atoms.
        {"SMD huge bond atom number", ffTextStructure::kSMD,
         ">STRT x\n>CT\n1 0\nC\n>STRT y\n>CT\n2 1\nC\nC\n2147483647 1 1\n"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(ReadTextStructure(c), "") << c.name;
}

} // namespace
