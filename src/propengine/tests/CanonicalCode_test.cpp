#include "propengine/AtomTypes.h"
#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"
#include "propengine/tests/MolfileText.h"
#include "propengine/tests/PerceptionFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

using namespace propengine;
using namespace propengine_test;

namespace {

using Code = std::vector<uint8_t>;

// The code of the only molecule of a molfile text as the database lookup
// makes it; empty when no code was made.
Code CodeOf(const std::string& molfile, bool addHydrogens = true)
{
    CDrawAction m;
    if (!ReadOne(m, molfile)) return {};
    if (addHydrogens && m.AddHydrogens_2D(1) < 0) return {};
    bool error = false;
    m.Atomy_H_na_Koniec(1, error);
    std::vector<uint8_t> buffer;
    m.MolecularAtributes(1, buffer, error);
    if (error) return {};
    Code code;
    m.CanonicalCodeForMolecule(1, 1, code, error);
    if (error) return {};
    EXPECT_EQ(code.size(), 1500u);
    const auto end = std::find(code.begin() + std::min<size_t>(30, code.size()), code.end(), 255);
    EXPECT_NE(end, code.end());
    EXPECT_TRUE(std::all_of(end + 1, code.end(), [](uint8_t b) { return b == 0; }));
    return Code(code.begin(), end + 1);
}

Code Bytes(std::initializer_list<int> head, int zeros, std::initializer_list<int> tail)
{
    Code c;
    for (int b : head) c.push_back(static_cast<uint8_t>(b));
    c.insert(c.end(), zeros, 0);
    for (int b : tail) c.push_back(static_cast<uint8_t>(b));
    return c;
}

// The molfile of the atoms in the order given by order (order[i] is the old
// index of new atom i), bonds renumbered.
std::string Permuted(const std::vector<AtomLine>& atoms, const std::vector<BondLine>& bonds,
                     const std::vector<int>& order)
{
    std::vector<AtomLine> a;
    std::vector<int> newIndex(atoms.size());
    for (size_t i = 0; i < order.size(); ++i) {
        a.push_back(atoms[order[i]]);
        newIndex[order[i]] = static_cast<int>(i) + 1;
    }
    std::vector<BondLine> b;
    for (const BondLine& x : bonds) b.push_back({newIndex[x.first - 1], newIndex[x.second - 1], x.type});
    return MolfileText(a, b);
}

} // namespace

TEST(CanonicalPreparation, HydrogensMoveBehindHeavyAtomsWithReferencesRenumbered)
{
    // Methanol drawn H, H, H, C, O, H.
    CDrawAction m;
    ASSERT_TRUE(ReadOne(m, MolfileText(Atoms({"H", "H", "H", "C", "O", "H"}),
                                       {{4, 1, 1}, {4, 2, 1}, {4, 3, 1}, {4, 5, 1}, {5, 6, 1}})));
    bool error = true;
    m.Atomy_H_na_Koniec(1, error);
    EXPECT_FALSE(error);
    std::string order;
    for (int a = 1; a <= 6; ++a) order += std::to_string(m.Atom(a).AtomicNumber) + ",";
    EXPECT_EQ(order, "8,6,1,1,1,1,");
    auto list = [&](int a) {
        std::string s;
        for (int k = 1; k <= m.Atom(a).NeighbourCount; ++k) s += std::to_string(m.Atom(a).Neighbours[k]) + " ";
        return s;
    };
    EXPECT_EQ(list(1), "2 6 ");     // O: C, then its H (old atom 6)
    EXPECT_EQ(list(2), "1 3 4 5 "); // C: O, then the three hydrogens
    for (int h = 3; h <= 6; ++h) EXPECT_EQ(m.Atom(h).NeighbourCount, 1);

    CDrawAction h2;
    ASSERT_TRUE(ReadOne(h2, MolfileText(Atoms({"H", "H"}), {{1, 2, 1}})));
    h2.Atomy_H_na_Koniec(1, error);
    EXPECT_EQ(h2.Atom(1).Neighbours[1], 2);
    EXPECT_EQ(h2.Atom(2).Neighbours[1], 1);
}

TEST(CanonicalCode, ExactBytesOfSmallMolecules)
{
    const Code ethanol = Bytes({3, 2, 0, 1, 0, 0, 0, 0, 0, 6, 0, 2, 2}, 17, {1, 2, 2, 3, 1, 255});
    const std::vector<AtomLine> ethanolAtoms = Atoms({"C", "C", "O"});
    const std::vector<BondLine> ethanolBonds = {{1, 2, 1}, {2, 3, 1}};
    std::vector<int> order = {0, 1, 2};
    do {
        EXPECT_EQ(CodeOf(Permuted(ethanolAtoms, ethanolBonds, order)), ethanol);
    } while (std::next_permutation(order.begin(), order.end()));

    struct Case {
        const char* name;
        std::string molfile;
        bool addHydrogens;
        Code expected;
    };
    const Case cases[] = {
        {"acetic acid", MolfileText(Atoms({"C", "C", "O", "O"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}), true,
         Bytes({4, 2, 0, 2, 0, 0, 0, 0, 0, 4, 0, 3, 2, 1}, 16, {2, 3, 3, 4, 1, 3, 1, 2, 255})},
        {"lone oxygen", MolfileText(Atoms({"O"}), {}), false, Bytes({1, 0, 0, 1}, 26, {1, 255})},
        {"water", MolfileText(Atoms({"O", "H", "H"}), {{1, 2, 1}, {1, 3, 1}}), false,
         Bytes({1, 0, 0, 1, 0, 0, 0, 0, 0, 2}, 20, {1, 255})},
        {"methane", MolfileText(Atoms({"H", "C", "H", "H", "H"}), {{2, 1, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1}}),
         false, Bytes({1, 1, 0, 0, 0, 0, 0, 0, 0, 4}, 20, {255})},
    };
    for (const Case& c : cases) EXPECT_EQ(CodeOf(c.molfile, c.addHydrogens), c.expected) << c.name;
}

TEST(CanonicalCode, ChargedTypesAndOtherElementsHaveTheirSections)
{
    // Ammonium: a charged nitrogen with four hydrogen atoms.
    std::vector<AtomLine> ammonium = Atoms({"N", "H", "H", "H", "H"});
    ammonium[0].chargeCode = 3;
    const Code nh4 = CodeOf(MolfileText(ammonium, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}}), false);
    ASSERT_GE(nh4.size(), 32u);
    EXPECT_EQ(nh4[28], 1);
    EXPECT_EQ(Code(nh4.end() - 3, nh4.end()), Code({1, 251, 255}));

    // Trimethylphosphine: P at position 10 and as (15, its number) after 252.
    const Code p = CodeOf(MolfileText(Atoms({"C", "P", "C", "C"}), {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}}));
    ASSERT_GE(p.size(), 33u);
    EXPECT_EQ(p[10], 1);
    EXPECT_EQ(Code(p.end() - 4, p.end()), Code({252, 15, 1, 255}));

    // Benzene: six aromatic bonds and one carbocyclic aromatic ring.
    const Code benzene = CodeOf(MolfileText(Atoms({"C", "C", "C", "C", "C", "C"}),
                                            {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}}));
    ASSERT_GE(benzene.size(), 30u);
    EXPECT_EQ(benzene[15], 6);
    EXPECT_EQ(benzene[21], 1);
    EXPECT_EQ(benzene[23], 1);
}

// Without hydrogen atoms the code counts the hydrogens the atom types expect;
// when the neighbours outnumber them the count is negative and no code is
// made. The engine shows no message itself: the caller reads message 29.
TEST(CanonicalCode, NegativeHydrogenCountMakesNoCode) {
    CDrawAction m;
    ASSERT_TRUE(ReadOne(m, MolfileText(Atoms({"C", "F", "F", "F", "F", "F"}),
                                       {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {1, 6, 1}})));
    // Typing leaves a carbon with five neighbours untyped; as a saturated
    // carbon it expects one hydrogen fewer than none.
    m.Atom(1).AtomType = kTypeC3;
    bool error = false;
    m.Atomy_H_na_Koniec(1, error);
    std::vector<uint8_t> buffer;
    m.MolecularAtributes(1, buffer, error);
    ASSERT_FALSE(error);
    LastErrorCode = 0;
    Code code(1500, 7);
    m.CanonicalCodeForMolecule(1, 1, code, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(LastErrorCode, 29);
    EXPECT_EQ(code, Code(1500, 0));
    LastErrorCode = 0;
}

namespace {

struct Record {
    std::string name;
    std::vector<std::string> header, atomLines, bondLines, chargePairs;
};

std::vector<Record> ReadSdf(const std::string& text)
{
    std::vector<Record> records;
    std::istringstream in(text);
    std::string line;
    while (true) {
        std::vector<std::string> lines;
        while (std::getline(in, line) && line != "$$$$") lines.push_back(line);
        if (lines.size() < 4) break;
        Record r;
        r.name = lines[0];
        r.header.assign(lines.begin(), lines.begin() + 3);
        const int atoms = std::stoi(lines[3].substr(0, 3));
        const int bonds = std::stoi(lines[3].substr(3, 3));
        for (int i = 0; i < atoms; ++i) r.atomLines.push_back(lines[4 + i]);
        for (int i = 0; i < bonds; ++i) r.bondLines.push_back(lines[4 + atoms + i]);
        for (size_t i = 4 + atoms + bonds; i < lines.size(); ++i)
            if (lines[i].rfind("M  CHG", 0) == 0) {
                std::istringstream pairs(lines[i].substr(9));
                int atom = 0, charge = 0;
                while (pairs >> atom >> charge) r.chargePairs.push_back(std::to_string(atom) + " " + std::to_string(charge));
            }
        records.push_back(r);
    }
    return records;
}

// The record drawn in the given atom order (order[i] is the old index of new atom i).
std::string Drawn(const Record& r, const std::vector<int>& order)
{
    std::vector<int> newIndex(r.atomLines.size());
    for (size_t i = 0; i < order.size(); ++i) newIndex[order[i]] = static_cast<int>(i) + 1;
    char buffer[64];
    std::string text = r.header[0] + "\n" + r.header[1] + "\n" + r.header[2] + "\n";
    std::snprintf(buffer, sizeof buffer, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", static_cast<int>(r.atomLines.size()),
                  static_cast<int>(r.bondLines.size()));
    text += buffer;
    for (int old : order) text += r.atomLines[old] + "\n";
    for (const std::string& b : r.bondLines) {
        std::snprintf(buffer, sizeof buffer, "%3d%3d", newIndex[std::stoi(b.substr(0, 3)) - 1],
                      newIndex[std::stoi(b.substr(3, 3)) - 1]);
        text += buffer + b.substr(6) + "\n";
    }
    for (const std::string& c : r.chargePairs) {
        std::istringstream pair(c);
        int atom = 0, charge = 0;
        pair >> atom >> charge;
        std::snprintf(buffer, sizeof buffer, "M  CHG  1 %3d %3d\n", newIndex[atom - 1], charge);
        text += buffer;
    }
    return text + "M  END\n";
}

std::vector<int> ParseOrder(const std::string& text)
{
    std::vector<int> order;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) order.push_back(std::stoi(item));
    return order;
}

} // namespace

// Stereo-free InChIs (written by Open Babel) and RDKit's stereo-free canonical
// SMILES decide which fixtures are the same structure; the atom orders come
// from RDKit.
TEST(CanonicalCode, DrawingOrderDoesNotMatterAndDifferentStructuresDiffer)
{
    const std::vector<Record> records = ReadSdf(FixtureText("canonical.sdf"));
    std::istringstream answers(FixtureText("canonical_rdkit.txt"));
    std::map<std::string, std::pair<std::string, std::vector<std::vector<int>>>> rdkit;
    std::string line;
    while (std::getline(answers, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, identity, order;
        std::getline(fields, name, '\t');
        std::getline(fields, identity, '\t');
        auto& entry = rdkit[name];
        entry.first = identity;
        while (std::getline(fields, order, '\t')) entry.second.push_back(ParseOrder(order));
    }
    std::map<std::string, std::string> inchi;
    std::istringstream inchis(FixtureText("canonical_inchi.txt"));
    while (std::getline(inchis, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        inchi[line.substr(0, tab)] = line.substr(tab + 1);
    }
    ASSERT_GE(records.size(), 150u);
    std::map<Code, std::string> owners;
    for (const Record& r : records) {
        ASSERT_EQ(rdkit.count(r.name), 1u) << r.name;
        ASSERT_EQ(inchi.count(r.name), 1u) << r.name;
        std::vector<int> identityOrder(r.atomLines.size());
        for (size_t i = 0; i < identityOrder.size(); ++i) identityOrder[i] = static_cast<int>(i);
        const Code code = CodeOf(Drawn(r, identityOrder));
        ASSERT_FALSE(code.empty()) << r.name;
        // Biphenylene: where the rebuilt double bonds of an order fall on the
        // two bonds that join its benzene rings, neither ring is perceived
        // as aromatic, and the code follows the drawing order.
        const bool orderDependent = r.name == "biphenylene";
        if (!orderDependent) {
            for (const std::vector<int>& order : rdkit[r.name].second) {
                EXPECT_EQ(CodeOf(Drawn(r, order)), code) << r.name;
            }
        }
        const auto [it, fresh] = owners.emplace(code, r.name);
        if (!fresh) {
            EXPECT_EQ(inchi[it->second], inchi[r.name]) << it->second << " and " << r.name;
            EXPECT_EQ(rdkit[it->second].first, rdkit[r.name].first) << it->second << " and " << r.name;
        }
    }
}

TEST(DoubleBondCompletion, SulfurOxygensInBothModes) {
    auto order = [](const CDrawAction& m, int a, int b) {
        const AtomRecord& atom = m.Atom(a);
        for (int k = 1; k <= atom.NeighbourCount; ++k)
            if (atom.Neighbours[k] == b) return static_cast<int>(atom.BondOrders[k]);
        return -1;
    };
    // A sulfone's oxygens are blocked: neither mode touches their bonds.
    for (uint8_t mode : {0, 1}) {
        CDrawAction sulfone;
        ASSERT_TRUE(ReadOne(sulfone, MolfileText(Atoms({"C", "S", "O", "O", "C"}),
                                                 {{1, 2, 1}, {2, 3, 2}, {2, 4, 2}, {2, 5, 1}})));
        ASSERT_GE(sulfone.AddHydrogens_2D(1), 0);
        sulfone.DoplnenieDvojitychVazieb(1, mode);
        EXPECT_EQ(order(sulfone, 2, 3), 2) << int(mode);
        EXPECT_EQ(order(sulfone, 2, 4), 2) << int(mode);
        EXPECT_EQ(sulfone.Atom(3).Mark, 0) << int(mode);
        EXPECT_EQ(sulfone.Atom(4).Mark, 0) << int(mode);
    }
    // A sulfoxide's oxygen is rebuilt in mode 0 and gets its double bond back.
    CDrawAction sulfoxide;
    ASSERT_TRUE(
        ReadOne(sulfoxide, MolfileText(Atoms({"C", "S", "O", "C"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}})));
    ASSERT_GE(sulfoxide.AddHydrogens_2D(1), 0);
    sulfoxide.DoplnenieDvojitychVazieb(1, 0);
    EXPECT_EQ(order(sulfoxide, 2, 3), 2);
    EXPECT_EQ(order(sulfoxide, 2, 1), 1);
}

// Paths and rings of sp2 atoms with an odd number of atoms, read with aromatic
// bonds: every atom but one gets exactly one double bond.
TEST(DoubleBondCompletion, OddPathsLeaveOneAtomSingle) {
    struct Case {
        const char* what;
        int atoms;
        std::vector<BondLine> bonds;
    };
    const Case cases[] = {
        {"chain of 3", 3, {{1, 2, 4}, {2, 3, 4}}},
        {"chain of 5", 5, {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}}},
        {"chain of 5 from its middle", 5, {{3, 1, 4}, {1, 2, 4}, {2, 4, 4}, {4, 5, 4}}},
        {"ring of 5", 5, {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 1, 4}}},
        {"ring of 6 with a seventh atom",
         7,
         {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}, {1, 7, 4}}},
        {"the same, that atom drawn first",
         7,
         {{2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 7, 4}, {7, 2, 4}, {2, 1, 4}}},
    };
    for (const Case& c : cases) {
        for (uint8_t mode : {0, 1}) {
            CDrawAction m;
            ASSERT_TRUE(ReadOne(m, MolfileText(std::vector<AtomLine>(c.atoms, AtomLine{"C"}), c.bonds)))
                << c.what;
            ASSERT_GE(m.AddHydrogens_2D(1), 0) << c.what;
            m.DoplnenieDvojitychVazieb(1, mode);
            int single = 0;
            for (int a = 1; a <= c.atoms; ++a) {
                const AtomRecord& atom = m.Atom(a);
                int doubles = 0;
                for (int k = 1; k <= atom.NeighbourCount; ++k)
                    doubles += atom.BondOrders[k] == 2;
                EXPECT_LE(doubles, 1) << c.what << " atom " << a;
                EXPECT_EQ(atom.AtomType, kTypeC2) << c.what << " atom " << a;
                single += doubles == 0;
            }
            EXPECT_EQ(single, 1) << c.what << " mode " << int(mode);
        }
    }
}

// A marked atom with four neighbours cannot be entered by a walk; the
// completion still ends, and the rest of the molecule gets its double bond,
// whichever is drawn first.
TEST(DoubleBondCompletion, MarkedAtomWithFourNeighboursEnds) {
    auto order = [](const CDrawAction& m, int a, int b) {
        const AtomRecord& atom = m.Atom(a);
        for (int k = 1; k <= atom.NeighbourCount; ++k)
            if (atom.Neighbours[k] == b) return static_cast<int>(atom.BondOrders[k]);
        return -1;
    };
    // The atom given an sp2 type has four carbon neighbours, one of them the
    // end of an aromatic bond.
    struct Case {
        const char* what;
        std::vector<BondLine> bonds;
        int crowded, near, far;
    } cases[] = {
        {"crowded atom first", {{1, 2, 1}, {2, 3, 4}, {1, 4, 1}, {1, 5, 1}, {1, 6, 1}}, 1, 2, 3},
        {"aromatic bond first", {{1, 2, 4}, {2, 3, 1}, {3, 4, 1}, {3, 5, 1}, {3, 6, 1}}, 3, 2, 1},
    };
    for (const Case& c : cases) {
        for (uint8_t mode : {0, 1}) {
            CDrawAction m;
            ASSERT_TRUE(ReadOne(m, MolfileText(Atoms({"C", "C", "C", "C", "C", "C"}), c.bonds))) << c.what;
            ASSERT_GE(m.AddHydrogens_2D(1), 0);
            m.Atom(c.crowded).AtomType = kTypeC2;
            ASSERT_EQ(m.Atom(c.crowded).NeighbourCount, 4);
            m.DoplnenieDvojitychVazieb(1, mode);
            for (int k = 1; k <= 4; ++k)
                EXPECT_EQ(m.Atom(c.crowded).BondOrders[k], 1) << c.what << int(mode);
            EXPECT_EQ(order(m, c.near, c.far), 2) << c.what << " mode " << int(mode);
        }
    }
}

TEST(CanonicalCode, BothNitroDrawingsGiveOneCode) {
    // Nitromethane and nitrobenzene drawn with N(=O)=O and as N+(=O)O-.
    std::vector<AtomLine> separated = Atoms({"C", "N", "O", "O"});
    separated[1].chargeCode = 3;
    separated[3].chargeCode = 5;
    const Code pentavalent =
        CodeOf(MolfileText(Atoms({"C", "N", "O", "O"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 2}}));
    ASSERT_FALSE(pentavalent.empty());
    EXPECT_EQ(CodeOf(MolfileText(separated, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}})), pentavalent);

    std::vector<AtomLine> ring = Atoms({"C", "C", "C", "C", "C", "C", "N", "O", "O"});
    const std::vector<BondLine> ringBonds = {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1},
                                             {5, 6, 2}, {6, 1, 1}, {1, 7, 1}};
    std::vector<BondLine> doubled = ringBonds, single = ringBonds;
    doubled.insert(doubled.end(), {{7, 8, 2}, {7, 9, 2}});
    single.insert(single.end(), {{7, 8, 2}, {7, 9, 1}});
    const Code nitrobenzene = CodeOf(MolfileText(ring, doubled));
    ASSERT_FALSE(nitrobenzene.empty());
    ring[6].chargeCode = 3;
    ring[8].chargeCode = 5;
    EXPECT_EQ(CodeOf(MolfileText(ring, single)), nitrobenzene);
}
