// The structure readers on tiny files whose counts claim far more than the file
// holds: each fails with its own message and asks for no block of memory in
// proportion to the claimed count (the largest block is measured in the
// sanitized build).
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/tests/LargestAllocation.h"
#include "formats/DarcF1File.h"
#include "formats/FormatShared.h"
#include "formats/MolfileReader.h"
#include "formats/SmilesConnTab.h"
#include "formats/ffTextStructure.h"
#include "formats/tests/MolfileTestSupport.h"

namespace {

using StructureReadLimits = molfile_test::MolfileTest;

// The two bytes of a DARC-F1 word, low byte first.
std::string Word(int value)
{
    return std::string{char(value & 0xFF), char((value >> 8) & 0xFF)};
}

// The message the read failed with ("" when it read).
std::string ErrorOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const ffTextError& e) {
        return e.what();
    } catch (const ffBinaryError& e) {
        return e.what();
    } catch (const ffSMILESError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST_F(StructureReadLimits, HugeCountsInTinyFiles)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> read;
        std::string text;
        std::string message;
    };
    const auto molfile = [](const std::string& text) {
        std::istringstream in(text);
        Molfile_Read(in);
    };
    const auto rxnfile = [](const std::string& text) {
        std::istringstream in(text);
        Rxnfile_Read(in);
    };
    const auto textStructure = [](int mode) {
        return [mode](const std::string& text) {
            std::istringstream in(text);
            ffTextStructure structure(in, mode);
        };
    };
    const auto darc = [](const std::string& text) {
        std::istringstream in(text);
        F1File file(in);
    };
    const auto smiles = [](const std::string& text) {
        LinearConnTab table;
        table.ReadSMILESText(text);
    };
    const std::string header(36, ' ');
    const Case cases[] = {
        {"molfile of 999 atoms and bonds", molfile, "t\n\n\n999999  0  0  0  0  0  0999 V2000\n",
         "Unexpected end of file."},
        {"molfile counts past the limit", molfile, "t\n\n\n-99999  0  0  0  0  0  0999 V2000\n",
         "Number of atoms or bonds must be at least 1 but less than 10000."},
        {"reaction of 999 reactants", rxnfile, "$RXN\n\n\n\n999999\n", "Unexpected end of file."},
        {"connection table of 9,999 atoms", textStructure(ffTextStructure::kConnTabText), "t\n9999 9999\n",
         "Unexpected end of file."},
        {"connection table past the limit", textStructure(ffTextStructure::kConnTabText), "t\n2147483647 1\n",
         "Number of atoms or bonds must be at least 1 but less than 10000."},
        {"SMD table of 9,999 atoms", textStructure(ffTextStructure::kSMD), ">STRT x\n>CT\n9999 0\n",
         "Unexpected end of file."},
        {"SMD table past the limit", textStructure(ffTextStructure::kSMD), ">STRT x\n>CT\n4294967295 0\n",
         "Number of atoms or bonds must be at least 1 but less than 10000."},
        {"DARC-F1 of 32,767 structures", darc, header + Word(32767), "Unexpected end of file."},
        {"DARC-F1 of 999 atoms", darc, header + Word(0) + Word(1) + Word(999), "Unexpected end of file."},
        {"SMILES past the limit", smiles, std::string(1000001, 'C'),
         "The SMILES has 1,000,001 atoms; at most 1,000,000 can be read"},
    };
    for (const Case& c : cases) {
        std::string message;
        const size_t largest = LargestAllocationDuring([&] { message = ErrorOf([&] { c.read(c.text); }); });
        EXPECT_EQ(message, c.message) << c.what;
        // A little room over the text's own copies; SMILES reads a text of 1 MB.
        EXPECT_LE(largest, 4 * c.text.size() + (1u << 20)) << c.what;
    }
}
