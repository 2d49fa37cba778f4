// Names as they are pasted from papers and catalogues (pasted_names.txt), each compared, as a
// labelled graph, with the structure the reference converter gave (pasted_names_opsin.txt,
// written by tools/refs/pasted_names_opsin.py). Many of these names are not read yet: the test
// records the share converted and the share agreeing for each half of the list (the held-out
// half is measured only), and fails when a name listed in pasted_names_agree.txt, one that
// agreed when the list was last recorded, no longer gives the reference structure.
//
// With SKELVANE_PASTED_AGREE set to a path, the names that agree now are written there (in the
// form of pasted_names_agree.txt) to record the list anew.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "nametostructure/tests/LabelledGraph.h"
#include "nametostructure/tests/ShippedLexicon.h"

namespace {

std::vector<std::vector<std::string>> PastedRows(const std::string& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(std::string(SKELVANE_NTS_TEST_DATA "/") + file);
    EXPECT_TRUE(in) << file;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream cut(line);
        for (std::string field; std::getline(cut, field, '\t');)
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

struct Share {
    int names = 0, converted = 0, agree = 0;
};

void PrintShare(const char* what, const Share& s) {
    std::printf("%-9s %5d names, %5d converted (%5.1f %%), %5d agree (%5.1f %%)\n", what, s.names, s.converted,
                s.names ? 100.0 * s.converted / s.names : 0.0, s.agree, s.names ? 100.0 * s.agree / s.names : 0.0);
}

} // namespace

TEST(PastedNames, NamesThatAgreedKeepGivingTheReferenceStructure) {
    std::map<std::string, std::string> family;
    for (const auto& row : PastedRows("pasted_names.txt"))
        if (row.size() >= 2) family.emplace(row[1], row[0]);
    std::set<std::string> agreed;
    for (const auto& row : PastedRows("pasted_names_agree.txt"))
        agreed.insert(row[0]);

    std::map<std::string, Share> halves;
    std::map<std::string, Share> families; // the working half only
    std::vector<std::string> agreeing;
    const auto answers = PastedRows("pasted_names_opsin.txt");
    ASSERT_GE(answers.size(), 600u);
    for (const auto& answer : answers) {
        ASSERT_EQ(answer.size(), 7u) << answer[0];
        const std::string& name = answer[0];
        const std::string& half = answer[1];
        std::string message;
        auto molecule = ShippedLexicon().ConvertName(name, message, true, true, true);
        bool agrees = false;
        if (molecule)
            agrees = SameStructure(GraphOfMolecule(*molecule), GraphFromAnswer(answer[4], answer[5], answer[6]));
        for (Share* s : {&halves[half], &halves["all"]}) {
            ++s->names;
            s->converted += molecule != nullptr;
            s->agree += agrees;
        }
        if (half == "working") {
            Share& f = families[family[name]];
            ++f.names;
            f.converted += molecule != nullptr;
            f.agree += agrees;
        }
        if (agrees) agreeing.push_back(name);
        if (agreed.count(name) && !agrees)
            ADD_FAILURE() << name << ": agreed with " << answer[3] << " when recorded; now "
                          << (molecule ? "another structure" : "no structure: " + message);
    }
    PrintShare("held-out", halves["held-out"]);
    PrintShare("working", halves["working"]);
    PrintShare("all", halves["all"]);
    for (const auto& [name, share] : families)
        PrintShare(("  " + name).c_str(), share);
    int unrecorded = 0;
    for (const std::string& name : agreeing)
        unrecorded += !agreed.count(name);
    if (unrecorded) std::printf("%d names agree that pasted_names_agree.txt does not list yet\n", unrecorded);
    if (const char* path = std::getenv("SKELVANE_PASTED_AGREE")) {
        std::ofstream out(path);
        out << "# Names of pasted_names_opsin.txt that gave the reference structure when recorded\n"
               "# (PastedNameTests.cpp writes the list anew with SKELVANE_PASTED_AGREE set).\n";
        for (const std::string& name : agreeing)
            out << name << '\n';
    }
}
