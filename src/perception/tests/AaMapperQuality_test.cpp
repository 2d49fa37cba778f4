// Mapping quality: hand-mapped textbook reactions, compared up to the
// symmetry orbits of both sides.
#include "core/host/host.h"
#include "core/kvTimer.h"
#include "perception/kvSymmetry.h"
#include "perception/tests/kvTestReactions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the mapper over reactions read from a text file and compares its atom pairs with pairs
// written by hand. ReadFixtures turns each data line into a Fixture, Check maps the reaction and
// returns the failing pairs as text, and the test expects that text to be empty. Orbits makes the
// comparison blind to symmetry, so swapping two equivalent atoms is no failure. Within a Fixture,
// optional runs parallel to pairs, one entry for each pair.
struct Fixture {
    std::string name;
    std::string reactants;
    std::string products;
    std::vector<std::pair<int, int>> pairs;
    std::vector<bool> optional;
    bool deviates = false;
};

std::vector<Fixture> ReadFixtures() {
    std::ifstream in(SKELVANE_PERCEPTION_TEST_DATA "/aamap_fixtures.txt");
    std::vector<Fixture> fixtures;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Fixture f;
        std::string reaction;
        std::string pairs;
        std::getline(fields, f.name, '|');
        std::getline(fields, reaction, '|');
        std::getline(fields, pairs);
        // A leading '!' marks a reaction whose result is printed but not judged; it stays in the
        // name until the test strips it.
        f.deviates = !f.name.empty() && f.name[0] == '!';
        const size_t arrow = reaction.find(">>");
        f.reactants = reaction.substr(0, arrow);
        f.products = reaction.substr(arrow + 2);
        std::istringstream list(pairs);
        std::string pair;
        while (list >> pair) {
            const size_t colon = pair.find(':');
            // stoi stops at the first character that is no digit, so "3:5?" gives the pair 3, 5
            // and the next line marks it optional.
            f.pairs.emplace_back(std::stoi(pair.substr(0, colon)), std::stoi(pair.substr(colon + 1)));
            f.optional.push_back(pair.back() == '?');
        }
        fixtures.push_back(f);
    }
    return fixtures;
}

std::vector<kvSet> Orbits(const std::string& text) {
    auto mol = kvtest::FromSmiles(text);
    mol->Perceive(kvErr_Throw);
    kvSymmetry symmetry(mol.get(), 0);
    std::vector<kvSet> orbits;
    // An empty result makes Check compare bare atom numbers instead of orbits.
    if (!symmetry.Run(false)) return orbits;
    for (int16_t a = 0; a < mol->GetNA(); ++a) {
        orbits.push_back(symmetry.AtomOrbit(a));
        orbits.back().Add(a); // atoms of no orbit stand alone
    }
    return orbits;
}

// Maps the reaction as the program does. The expected pair (r, p) holds
// when some reactant atom of r's orbit went to an atom of p's orbit; an
// optional pair also holds when an atom of r's orbit stayed unmapped.
std::string Check(const Fixture& f) {
    auto rxn = kvtest::ReactionFrom(f.reactants + ">>" + f.products);
    const int nr = kvtest::FromSmiles(f.reactants)->GetNA();
    kvCallbackTimer timer(2000, nullptr, 0, 0);
    rxn->MapAtoms(4, 0, &timer);
    const std::vector<kvSet> orbitR = Orbits(f.reactants);
    const std::vector<kvSet> orbitP = Orbits(f.products);
    std::string wrong;
    for (size_t k = 0; k < f.pairs.size(); ++k) {
        const auto [r, p] = f.pairs[k];
        bool found = false;
        bool someUnmapped = false;
        const kvSet rs = orbitR.empty() ? kvSet::Singleton(r) : orbitR[size_t(r)];
        const kvSet ps = orbitP.empty() ? kvSet::Singleton(p) : orbitP[size_t(p)];
        for (int16_t x = rs.FirstMember(); x != -1 && !found; x = rs.NextMember(x)) {
            // MappedAtomOf counts from 1 through the whole reaction, reactants first, while
            // fixtures number each side from 0. With nr = 3, a value of 5 becomes product atom 1,
            // and 0 becomes -4, which counts as unmapped.
            const int partner = rxn->MappedAtomOf(x) - 1 - nr;
            someUnmapped = someUnmapped || partner < 0;
            found = partner >= 0 && ps.Contains(partner);
        }
        // The loop ends early only on a match, so when found is false someUnmapped has taken in
        // the whole orbit.
        const bool holds = found || (f.optional[k] && someUnmapped);
        if (!holds)
            wrong += " " + std::to_string(r) + ":" + std::to_string(p) + " (got " +
                     std::to_string(rxn->MappedAtomOf(int16_t(r)) - 1 - nr) + ")";
    }
    return wrong;
}

TEST(AaMapperQuality, TextbookReactions) {
    host::SetFakeClock(1000, 1000);
    const std::vector<Fixture> fixtures = ReadFixtures();
    ASSERT_GE(fixtures.size(), 12u);
    int checked = 0;
    for (const Fixture& f : fixtures) {
        const std::string wrong = Check(f);
        if (f.deviates) {
            // Documented: the cheapest mapping is not the mechanistic one.
            std::cout << "[ deviates ] " << f.name.substr(1) << ":" << wrong << "\n";
            continue;
        }
        EXPECT_EQ(wrong, "") << f.name;
        ++checked;
    }
    // Deviating fixtures are not counted, so marking too many with '!' fails the test even when
    // the file holds 12 or more.
    EXPECT_GE(checked, 12);
    host::UseRealClock();
}

} // namespace
