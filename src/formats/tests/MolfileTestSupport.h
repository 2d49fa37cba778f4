// Test helpers of the molfile tests: the shipped element table, fixture
// files, and reading molfile text through a string stream.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/kvIsotopes.h"
#include "formats/MolfileReader.h"
#include "interchange/SVXMLForm.h"

namespace molfile_test {

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline int16_t ReadShippedTable(bool* force, std::string* text)
{
    if (*force || text->empty()) *text = ReadFile(std::string(SKELVANE_STAGED_ITEMS) + "/Isotopes Table.txt");
    *force = true;
    return 0;
}

// Loads the shipped element table and sets LF line ends for the duration.
class MolfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvIsotopeTableHost host;
        host.readIfNewer = ReadShippedTable;
        Elements_SetHost(host);
        ASSERT_EQ(Elements_Load(), 0);
        m_savedNewline = SVXNewline;
        SVXSetNewline("\n");
    }
    void TearDown() override { SVXSetNewline(m_savedNewline); }

    static MDLMolFile Read(const std::string& text)
    {
        std::istringstream in(text);
        return Molfile_Read(in);
    }

private:
    std::string m_savedNewline;
};

inline std::string DataPath(const std::string& name)
{
    return std::string(SKELVANE_FORMATS_TEST_DATA) + "/" + name;
}

} // namespace molfile_test
