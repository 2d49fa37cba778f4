// The fused numbering against a reference converter: for methyl names of
// fused parents (tools/refs/fused_numbering_opsin.py stores which atoms of
// the parent's fragment text the methyl is on), the locant of the name must
// name one of those atoms after renumbering.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "nametostructure/FragmentReader.h"
#include "nametostructure/NameTokens.h"

namespace {

// Checks fused ring locants against stored answers in two tab-separated tables that share a key.
// ReadTable loads a table and skips blank lines and lines starting with #. The first table maps a
// key to a fragment text, and the second gives a locant with the atoms it may name. Each text is
// read, renumbered as a fused system, and its locant looked up.
std::vector<std::vector<std::string>> ReadTable(const std::string& file) {
    std::ifstream in(std::string(SKELVANE_NTS_TEST_DATA "/") + file);
    EXPECT_TRUE(in) << file;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream cut(line);
        std::string field;
        while (std::getline(cut, field, '\t'))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

} // namespace

TEST(FusedNumberingReference, MethylNamesLandOnTheSameAtoms) {
    std::map<std::string, std::string> texts;
    for (const auto& row : ReadTable("fused_numbering_names.txt"))
        if (row.size() >= 2) texts[row[0]] = row[1];
    const auto answers = ReadTable("fused_numbering_opsin.txt");
    // A missing or shortened answer file must not pass by comparing nothing.
    ASSERT_GE(answers.size(), 30u);
    for (const auto& row : answers) {
        ASSERT_EQ(row.size(), 3u);
        const std::string& key = row[0];
        const std::string& locant = row[1];
        ASSERT_EQ(row[2].rfind("atoms=", 0), 0u) << key;
        std::vector<int> atoms;
        std::stringstream list(row[2].substr(6));
        std::string item;
        while (std::getline(list, item, ','))
            atoms.push_back(std::stoi(item));

        LigandNode node;
        // Each key needs a row in the names table. Otherwise operator[] supplies an empty text,
        // which the reader takes as a molecule of no atoms and not as an error.
        auto molecule = ReadFragment(texts[key].c_str(), 0, nullptr, nullptr, kvErr_Discard);
        ASSERT_TRUE(molecule) << key;
        node.fragment = *molecule;
        node.RenumberFusedSystem();
        const auto found = node.locants.find(locant);
        ASSERT_NE(found, node.locants.end()) << key << " has no locant " << locant;
        // One listed atom is enough, since equivalent positions in a symmetric parent can carry
        // the same methyl name.
        EXPECT_NE(std::find(atoms.begin(), atoms.end(), found->second), atoms.end())
            << key << " " << locant << " is atom " << found->second << ", expected one of " << row[2];
    }
}
