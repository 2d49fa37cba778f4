// Test helpers of the SMILES tests: the shipped element table, and reading,
// converting and writing SMILES in one call.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/kvIsotopes.h"
#include "formats/SmilesConnTab.h"
#include "interchange/SVXDocument.h"

#include "core/tests/ShippedFileSupport.h"

namespace smiles_test {

using shipped_test::ReadFile;
using shipped_test::ReadShippedTable;

// Loads the shipped element table.
class SmilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvIsotopeTableHost host;
        host.readIfNewer = ReadShippedTable;
        Elements_SetHost(host);
        ASSERT_EQ(Elements_Load(), 0);
    }

    static LinearConnTab Read(const std::string& smiles) {
        LinearConnTab tab;
        std::istringstream in(smiles);
        tab.ReadSMILES(in);
        return tab;
    }

    // SMILES read into a document, flattened back and written again.
    static std::string RoundTrip(const std::string& smiles, bool sln = false) {
        std::unique_ptr<SVXDocument> document = Read(smiles).MakeSVXDocument();
        LinearConnTab tab;
        tab.FromSVXDocument(*document);
        return sln ? tab.WriteSLN() : tab.WriteSMILES();
    }

    // The message the reader raises, or "" when it reads the text.
    static std::string ReadError(const std::string& smiles) {
        try {
            Read(smiles);
        } catch (const ffSMILESError& e) {
            return e.what();
        }
        return std::string();
    }
};

inline std::string DataPath(const std::string& name) {
    return std::string(SKELVANE_FORMATS_TEST_DATA) + "/" + name;
}

} // namespace smiles_test
