// The name tree of every structure of the stored naming corpus, built after
// the call's own perception steps: it is built or refused with a code the
// tree may give, never with an internal failure, and a built tree places
// every heavy atom, leaves no marked bond and gives every substituent group
// a prefix form.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "naming/NameTree.h"
#include "naming/tests/NameTreeRun.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;

namespace {

using naming_test::ReadFile;

TEST(NameTreeCorpus, EveryStructureIsBuiltOrRefusedCleanly) {
    const std::string dir = std::string(SKELVANE_NAMING_TEST_DATA) + "/names/";
    std::istringstream lines(ReadFile(dir + "names_opsin.txt"));
    std::map<std::string, int> codes;
    std::string refused;
    int built = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::string key = line.substr(0, line.find('\t'));
        const naming_test::TreeRun o = naming_test::BuildTreeOfMolfile(ReadFile(dir + key + ".mol"));
        ++codes[(o.tree ? "tree " : "before ") + std::to_string(o.code)];
        if (o.tree && o.code) refused += " " + key + ":" + std::to_string(o.code);
        EXPECT_NE(o.code, -1) << "dictionary";
        EXPECT_NE(o.code, kTreeInternalError) << key;
        if (o.code != 0) continue;
        ++built;
        EXPECT_EQ(o.unplaced, "") << key << ": atoms in no node";
        EXPECT_FALSE(o.markedLeft) << key;
        EXPECT_EQ(o.bareGroups, "") << key << ": substituent groups without a prefix form";
    }
    std::string figures;
    for (const auto& [code, n] : codes)
        figures += " " + code + ":" + std::to_string(n);
    RecordProperty("outcomes", figures);
    std::printf("name tree outcomes (stage code:count):%s\nrefused by the tree:%s\n", figures.c_str(),
                refused.c_str());
    EXPECT_GE(built, 150);
}

} // namespace
