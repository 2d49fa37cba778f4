// Names of several words joined into one structure: salts and their ion
// counts, functional-class halides, ethers and ketones, carbonyl
// derivatives (oximes, azines) and neutral addends (hydrochlorides),
// converted end to end against a reference converter's structures.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvPeriodicTable.h"
#include "nametostructure/NameConverter.h"

namespace {

nomConverter& Lexicon() {
    static nomConverter converter;
    if (!converter.IsLoaded()) {
        EXPECT_TRUE(converter.LoadLexicon(SKELVANE_NTS_LEXICON));
    }
    return converter;
}

// Heavy atoms as "element:hydrogens:neighbours" with a nonzero charge,
// sorted; and the double and triple bonds.
std::string Describe(kvMolecule& m) {
    const kvCTab* table = m.GetCTab();
    std::vector<std::string> atoms;
    int doubles = 0, triples = 0;
    for (int16_t i = 0; i < m.GetNA(); ++i) {
        std::string atom = kvPeriodicTable::Instance().SymbolOf(m.GetAtom(i)->GetType()) + ":" +
                           std::to_string(table->TotalHydrogens(i)) + ":" +
                           std::to_string(table->NumNeighbours(i));
        if (const int q = m.GetAtom(i)->GetCharge()) atom += (q > 0 ? "+" : "") + std::to_string(q);
        atoms.push_back(atom);
    }
    for (int16_t b = 0; b < m.GetNB(); ++b) {
        doubles += m.GetBond(b)->GetOrder() == 2;
        triples += m.GetBond(b)->GetOrder() == 3;
    }
    std::sort(atoms.begin(), atoms.end());
    std::string text = "atoms=";
    for (size_t i = 0; i < atoms.size(); ++i)
        text += (i ? "," : "") + atoms[i];
    return text + "\tbonds=" + std::to_string(doubles) + "/" + std::to_string(triples);
}

std::string Convert(const std::string& name, std::string& message) {
    message.clear();
    auto molecule = Lexicon().ConvertName(name, message, true, true, true);
    return molecule ? Describe(*molecule) : "-";
}

} // namespace

TEST(ClassNames, MatchTheReferenceConverter) {
    std::ifstream in(SKELVANE_NTS_TEST_DATA "/class_names_opsin.txt");
    ASSERT_TRUE(in);
    // Drawn by design as ions where the reference draws covalent bonds: a
    // metal before halide words takes its charge from them.
    const std::set<std::string> ionic = {"aluminum chloride", "silver chloride"};
    int compared = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream cut(line);
        for (std::string field; std::getline(cut, field, '\t');)
            fields.push_back(field);
        std::string message;
        const std::string described = Convert(fields[0], message);
        EXPECT_NE(described, "-") << fields[0] << ": " << message;
        EXPECT_EQ(message, "") << fields[0];
        if (fields.size() < 4 || ionic.count(fields[0])) continue;
        EXPECT_EQ(described, fields[2] + "\t" + fields[3]) << fields[0] << " (" << fields[1] << ")";
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

// The ion counts follow the charges unless the name gives them; given
// counts that cannot balance leave the salt charged.
TEST(ClassNames, SaltsTakeTheirCountsFromTheCharges) {
    const struct {
        const char* name;
        const char* described;
    } cases[] = {
        {"calcium chloride", "atoms=Ca:0:0+2,Cl:0:0-1,Cl:0:0-1\tbonds=0/0"},
        {"aluminum oxide", "atoms=Al:0:0+3,Al:0:0+3,O:0:0-2,O:0:0-2,O:0:0-2\tbonds=0/0"},
        {"trisodium chloride",
         "atoms=Cl:0:0-1,Cl:0:0-1,Cl:0:0-1,Na:0:0+1,Na:0:0+1,Na:0:0+1\tbonds=0/0"},
        {"sodium dichloride", "atoms=Cl:0:0-1,Cl:0:0-1,Na:0:0+1\tbonds=0/0"},
        {"aluminum chloride", "atoms=Al:0:0+3,Cl:0:0-1,Cl:0:0-1,Cl:0:0-1\tbonds=0/0"},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_EQ(Convert(c.name, message), c.described) << c.name << ": " << message;
    }
}

// Class words that find nothing to join: the word alone, or after a word
// it cannot take.
TEST(ClassNames, LoneClassWordsAreNotJoined) {
    const struct {
        const char* name;
        const char* described;
    } cases[] = {
        {"chloride", "atoms=Cl:0:0-1\tbonds=0/0"},
        {"oxime", "-"},
        {"diethyl", "-"},
        {"sodium potassium", "-"},
        {"acetone oxime oxime", "-"},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_EQ(Convert(c.name, message), c.described) << c.name << ": " << message;
    }
}
