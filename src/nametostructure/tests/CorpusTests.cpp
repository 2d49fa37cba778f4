// The reference corpus of names: every name converted with the shipped
// lexicon and compared, as a labelled graph, with the structure the reference
// converter gave (corpus_opsin.txt, written by tools/refs/corpus_opsin.py).
// A name without a mark that does not agree fails the test; the figures per
// category are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "nametostructure/tests/LabelledGraph.h"
#include "nametostructure/tests/ShippedLexicon.h"

namespace {

// Splits on tabs and keeps empty fields between them, but a tab at the end adds no field: "a\t\tb"
// gives three fields, "a\t" only one. The row size checks in the test count fields on this basis.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream cut(line);
    for (std::string field; std::getline(cut, field, '\t');)
        fields.push_back(field);
    return fields;
}

// Blank lines and lines starting with '#' are skipped, so a returned row has at least one field. A
// file that can't be opened records a failure but still returns, with no rows.
std::vector<std::vector<std::string>> Rows(const std::string& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(std::string(SKELVANE_NTS_TEST_DATA "/") + file);
    EXPECT_TRUE(in) << file;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') rows.push_back(Fields(line));
    return rows;
}

// Sorted atom labels and the Kekule counts, to show how a structure differs.
std::string Summary(const LabelledGraph& g) {
    // Sorts a copy, because the indices in g.next refer to the unsorted order of g.atoms.
    std::vector<std::string> atoms = g.atoms;
    std::sort(atoms.begin(), atoms.end());
    std::string text;
    for (const std::string& atom : atoms)
        text += atom + " ";
    text += "kekule " + g.kekule;
    // Bonds are listed only up to 12 atoms, to keep the failure message readable.
    if (g.atoms.size() > 12) return text;
    for (size_t i = 0; i < g.next.size(); ++i)
        for (const auto& [j, label] : g.next[i])
            if (static_cast<int>(i) < j) text += " " + std::to_string(i) + "-" + std::to_string(j) + label;
    // Atoms in index order, so that the numbers in the bond list can be looked up. Each label is
    // cut before its second colon: "a:b:c" becomes "a:b", and a label with fewer colons stays
    // whole.
    return text + " of " + [&] {
        std::string all;
        for (const std::string& atom : g.atoms)
            all += atom.substr(0, atom.find(':', atom.find(':') + 1)) + " ";
        return all;
    }();
}

// Unchecked means that a structure was built but the reference has none to compare it with.
enum class Outcome { Agrees, Differs, NoStructure, Unchecked };

// The counts overlap: unknownToReference is raised whether or not the name converted, so agree,
// differ, none and unknownToReference need not add up to names.
struct Tally {
    int names = 0, converted = 0, agree = 0, differ = 0, none = 0, unknownToReference = 0;
};

} // namespace

TEST(NameCorpus, ConvertsLikeTheReferenceConverter) {
    std::map<std::string, std::vector<std::string>> answers;
    // If a name has several answers, the last row wins.
    for (auto& row : Rows("corpus_opsin.txt"))
        answers[row[0]] = row;
    std::map<std::string, Tally> tallies;
    // Categories in order of first appearance, for printing; the map would give them
    // alphabetically.
    std::vector<std::string> order;
    Tally all;
    int stale = 0;
    for (const auto& row : Rows("corpus_names.txt")) {
        ASSERT_GE(row.size(), 2u);
        const std::string& category = row[0];
        const std::string& name = row[1];
        const std::string mark = row.size() > 2 ? row[2] : "";
        // Must come before the lookup below, which inserts the category and would make it look
        // already seen.
        if (!tallies.count(category)) order.push_back(category);
        Tally& tally = tallies[category];
        ++tally.names;
        const auto answer = answers.find(name);
        // Stops the whole test, so the table isn't printed either.
        ASSERT_NE(answer, answers.end()) << name << ": no stored answer; run tools/refs/corpus_opsin.py";
        // The graph is built from fields 2 to 4, so a shorter row counts as having no reference
        // structure.
        const bool known = answer->second.size() >= 5;

        std::string message;
        auto molecule = ShippedLexicon().ConvertName(name, message, true, true, true);
        Outcome outcome = Outcome::Unchecked;
        if (!molecule) {
            outcome = Outcome::NoStructure;
        } else if (known) {
            const LabelledGraph ours = GraphOfMolecule(*molecule);
            const LabelledGraph theirs = GraphFromAnswer(answer->second[2], answer->second[3], answer->second[4]);
            outcome = SameStructure(ours, theirs) ? Outcome::Agrees : Outcome::Differs;
        }
        tally.converted += molecule != nullptr;
        tally.agree += outcome == Outcome::Agrees;
        tally.differ += outcome == Outcome::Differs;
        tally.none += outcome == Outcome::NoStructure;
        tally.unknownToReference += !known;

        const std::string said = category + " " + name + ": ";
        // The prefix is 9 characters long; the rest must equal the converter's message exactly,
        // and no structure may be returned.
        if (mark.rfind("rejects: ", 0) == 0) {
            if (molecule || message != mark.substr(9)) ADD_FAILURE() << said << "not refused as marked: " << message;
        } else if (mark.rfind("known", 0) == 0) {
            // Such a name never fails here. Without a reference structure, any structure at all
            // counts as converting.
            if (outcome == Outcome::Agrees || (!known && molecule)) {
                std::printf("now converts: %s (remove its mark)\n", name.c_str());
                ++stale;
            }
        } else if (mark == "unchecked") {
            // The mark may not outlive its reason, or it would hide a comparison that is now
            // possible.
            if (known) ADD_FAILURE() << said << "the reference converter knows it now";
            if (!molecule) ADD_FAILURE() << said << "no structure: " << message;
        } else if (!known) {
            // Reached without a mark, and also with a mark text that none of the branches above
            // recognise.
            ADD_FAILURE() << said << "the reference converter gives no structure; mark the name";
        } else if (outcome == Outcome::NoStructure) {
            ADD_FAILURE() << said << "no structure: " << message;
        } else if (outcome == Outcome::Differs) {
            ADD_FAILURE() << said << "differs from " << answer->second[1] << "; ours "
                          << Summary(GraphOfMolecule(*molecule));
        }
    }
    std::printf("%-12s %6s %9s %6s %6s %8s %10s\n", "category", "names", "converted", "agree", "differ",
                "no-struct", "ref-unknown");
    for (const std::string& category : order) {
        const Tally& t = tallies[category];
        std::printf("%-12s %6d %9d %6d %6d %8d %10d\n", category.c_str(), t.names, t.converted, t.agree, t.differ,
                    t.none, t.unknownToReference);
        all.names += t.names;
        all.converted += t.converted;
        all.agree += t.agree;
        all.differ += t.differ;
        all.none += t.none;
        all.unknownToReference += t.unknownToReference;
    }
    std::printf("%-12s %6d %9d %6d %6d %8d %10d\n", "all", all.names, all.converted, all.agree, all.differ,
                all.none, all.unknownToReference);
    // Guards against a cut-down name list, which would otherwise pass with few names compared.
    EXPECT_GE(all.names, 600);
    if (stale) std::printf("%d marked names now convert\n", stale);
}
