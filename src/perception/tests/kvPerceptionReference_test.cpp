// The fixture molecules against answers stored from RDKit
// (tools/refs/perception_rdkit.py): hydrogen counts, ring counts and sizes,
// aromaticity of the fundamental rings.
#include "perception/kvPerception.h"

#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "perception/tests/kvTestSmiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The directory comes from a macro that the build has to define as a string.
const std::string kData = SKELVANE_PERCEPTION_TEST_DATA;

// The letters in checks choose the tests a molecule takes part in: H for hydrogens, R for rings, A
// for aromaticity.
struct Fixture {
    std::string name;
    std::string smiles;
    std::string checks;
};

// hs has one entry per atom in table order. sizes is ascending, and aromatic has one flag per
// fundamental ring, in the order the aromaticity test sorts its own rings.
struct Reference {
    std::vector<int> hs;
    int sssr = 0;
    int symm = 0;
    std::vector<int> sizes;
    std::vector<int> aromatic;
};

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline gives no last part when the text ends with the separator, so the empty part is added
    // here: "a," becomes "a" and "". Without it a line would lose its empty last field.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

std::vector<int> Numbers(const std::string& text) {
    std::vector<int> numbers;
    // A molecule without rings has an empty list, which is a valid answer. An empty part inside a
    // list, as in "6,,5", would make stoi throw.
    if (text.empty()) return numbers;
    for (const std::string& n : Split(text, ','))
        numbers.push_back(std::stoi(n));
    return numbers;
}

std::vector<Fixture> ReadFixtures() {
    std::vector<Fixture> fixtures;
    // A file that cannot be opened yields an empty list here and no error; the size check in SetUp
    // reports it.
    std::ifstream in(kData + "/perception_fixtures.smi");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> fields = Split(line, '\t');
        // Lines with fewer than three fields are dropped without a message.
        if (fields.size() >= 3) fixtures.push_back({fields[0], fields[1], fields[2]});
    }
    return fixtures;
}

std::map<std::string, Reference> ReadReferences() {
    std::map<std::string, Reference> refs;
    std::ifstream in(kData + "/perception_rdkit.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> fields = Split(line, '\t');
        Reference ref;
        // Field 0 is the molecule's name, and the rest are key=value pairs in any order. Unknown
        // keys are ignored and missing ones keep their defaults.
        for (size_t i = 1; i < fields.size(); ++i) {
            const size_t eq = fields[i].find('=');
            const std::string key = fields[i].substr(0, eq);
            const std::string value = fields[i].substr(eq + 1);
            if (key == "hs")
                ref.hs = Numbers(value);
            else if (key == "sssr")
                ref.sssr = std::stoi(value);
            else if (key == "symm")
                ref.symm = std::stoi(value);
            else if (key == "sizes")
                ref.sizes = Numbers(value);
            else if (key == "arom")
                ref.aromatic = Numbers(value);
        }
        // A repeated name overwrites the earlier answer. The map then ends up smaller than the
        // number of lines, which the count check in SetUp can notice.
        refs[fields[0]] = ref;
    }
    return refs;
}

class PerceptionReference : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures = ReadFixtures();
        refs = ReadReferences();
        // A fatal failure in SetUp keeps the test body from running, so missing data shows up
        // once, with the path, and not as a string of odd mismatches.
        ASSERT_GT(fixtures.size(), 40u) << "fixtures not found in " << kData;
        ASSERT_EQ(refs.size(), fixtures.size()) << "reference answers out of step with the fixtures";
    }

    // Runs one comparison over the fixtures that carry the given letter. A new test needs only a
    // letter and a lambda that takes the name, the molecule, its perception and the stored answer.
    template <class Check> void ForEach(char check, Check&& compare) {
        int compared = 0;
        for (const Fixture& f : fixtures) {
            if (f.checks.find(check) == std::string::npos) continue;
            auto mol = kvtest::FromSmiles(f.smiles);
            kvPerception* p = mol->Perceive(kvErr_Throw);
            // This ends the whole loop, while an ASSERT inside a compare lambda leaves only that
            // lambda and the next fixture still runs.
            ASSERT_NE(p, nullptr) << f.name;
            // The lookup throws when a fixture has no stored answer under its name, a mismatch
            // that equal counts in SetUp cannot reveal.
            compare(f.name, *mol, *p, refs.at(f.name));
            ++compared;
        }
        // If no fixture carried the letter, the test would otherwise pass without comparing
        // anything.
        EXPECT_GT(compared, 0);
    }

    std::vector<Fixture> fixtures;
    std::map<std::string, Reference> refs;
};

} // namespace

TEST_F(PerceptionReference, HydrogenCountsAgree) {
    ForEach('H', [](const std::string& name, kvMolecule& mol, kvPerception& p, const Reference& ref) {
        // Must be fatal, because the loop below uses the atom number as an index into the stored
        // list.
        ASSERT_EQ(static_cast<size_t>(mol.GetNA()), ref.hs.size()) << name;
        for (int16_t a = 0; a < mol.GetNA(); ++a)
            EXPECT_EQ(p.TotalHydrogens(a), ref.hs[a]) << name << " atom " << a;
    });
}

TEST_F(PerceptionReference, RingCountsAndSizesAgree) {
    ForEach('R', [](const std::string& name, kvMolecule&, kvPerception& p, const Reference& ref) {
        const kvRingInfo& rings = p.GetRingInfo();
        // The first count covers the fundamental rings alone, the second also the extended ones,
        // so the second cannot be the smaller.
        EXPECT_EQ(rings.FundRings().Count(), ref.sssr) << name << ": fundamental rings";
        EXPECT_EQ(rings.NumRings(), ref.symm) << name << ": fundamental and extended rings";
        std::vector<int> sizes;
        for (int i = 0; i < rings.NumRings(); ++i)
            sizes.push_back(rings.RingSize(i));
        // Ring numbers need not agree with the reference, so the sizes are compared as a sorted
        // list.
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, ref.sizes) << name << ": ring sizes";
    });
}

TEST_F(PerceptionReference, AromaticityOfTheFundamentalRingsAgrees) {
    ForEach('A', [](const std::string& name, kvMolecule&, kvPerception& p, const Reference& ref) {
        const kvRingInfo& rings = p.GetRingInfo();
        std::vector<std::pair<std::pair<int, std::string>, int>> ours;
        // The set is walked by member number until a negative value marks the end, so extended
        // rings are left out.
        for (int16_t r = rings.FundRings().FirstMember(); r >= 0; r = rings.FundRings().NextMember(r))
            ours.push_back(
                {{rings.RingSize(r), rings.RingAtomsOf(r).ToText(false)}, rings.Ring(r).aromatic ? 1 : 0});
        // Sorts by ring size, then by the text of the ring's atoms. That text is compared
        // character by character, so the stored flags must follow the same text order and not a
        // numeric one.
        std::sort(ours.begin(), ours.end());
        std::vector<int> flags;
        for (const auto& ring : ours)
            flags.push_back(ring.second);
        // Comparing whole lists also catches a different number of rings.
        EXPECT_EQ(flags, ref.aromatic) << name;
    });
}
