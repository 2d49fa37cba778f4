// The chemistry corpus against RDKit's stored answers: every molecule, in
// Kekule and in aromatic notation, is read with the SMILES reader into an
// interchange tree and from there into a core molecule, whose formula, exact
// mass, aromatic atom count, ring sizes and CIP labels must be RDKit's; the
// SMILES we write of it must read back in RDKit as the same molecule.
// Differences kept on purpose are listed, each with its reason, in
// corpus_kept.txt; any other difference fails.
//
// Regenerating the answers (manual): see tools/refs/corpus_rdkit.py. With
// SKELVANE_CORPUS_DUMP=<file> set the test writes the SMILES it wrote there.
#include "formats/tests/CorpusMolecule.h"
#include "formats/tests/SmilesTestSupport.h"

#include "core/kvCTab.h"
#include "core/kvIsotopes.h"
#include "perception/kvCIPLabeler.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

using smiles_test::SmilesTest;

const char* const kFields[] = {"formula", "mass", "aromatic", "rings", "cip", "roundtrip"};
constexpr int kFieldCount = 6;

std::string CorpusPath(const std::string& name) {
    return smiles_test::DataPath("corpus/" + name);
}

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

// The data lines of a corpus file, split at tabs.
std::vector<std::vector<std::string>> Rows(const std::string& name) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(CorpusPath(name), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') rows.push_back(Split(line));
    }
    return rows;
}

struct Answers {
    std::string values[kFieldCount];
};

using Key = std::pair<std::string, std::string>; // name, notation

// Our view of one notation of one molecule.
struct Reading {
    std::string values[kFieldCount];
};

double IsotopeMass(int element, int massNumber) {
    const ElementInfo& info = Elements_GetByNumber(element);
    if (massNumber == 0) return info.MainIsotopeMass();
    for (const IsotopeInfo& isotope : info.isotopes)
        if (isotope.massNumber == massNumber) return isotope.mass;
    return massNumber;
}

std::string Symbol(int element) {
    return Elements_GetByNumber(element).Symbol();
}

std::string Formula(kvMolecule& mol, kvCTab& ctab, double& mass) {
    std::map<std::string, int> counts;
    int charge = 0;
    mass = 0.0;
    for (int16_t a = 0; a < mol.GetNA(); ++a) {
        const kvAtom* atom = mol.GetAtom(a);
        ++counts[Symbol(atom->GetType())];
        const int hydrogens = ctab.NumImplicitHydrogens(a);
        if (hydrogens) counts["H"] += hydrogens;
        charge += atom->GetCharge();
        mass += IsotopeMass(atom->GetType(), atom->GetMass()) + hydrogens * IsotopeMass(1, 0);
    }
    std::vector<std::string> order;
    if (counts.count("C")) {
        order.push_back("C");
        if (counts.count("H")) order.push_back("H");
    }
    for (const auto& [symbol, n] : counts)
        if (std::find(order.begin(), order.end(), symbol) == order.end()) order.push_back(symbol);
    std::string text;
    for (const std::string& symbol : order)
        text += symbol + (counts[symbol] > 1 ? std::to_string(counts[symbol]) : std::string());
    if (charge != 0) {
        text += charge > 0 ? "+" : "-";
        if (std::abs(charge) > 1) text += std::to_string(std::abs(charge));
    }
    return text;
}

bool HasConfigurations(const kvMolecule& mol) {
    for (int16_t a = 0; a < mol.GetNA(); ++a)
        if (mol.GetAtom(a)->GetExtSter() != 0) return true;
    for (int16_t b = 0; b < mol.GetNB(); ++b)
        if (mol.GetBond(b)->GetExtSter() != 0) return true;
    return false;
}

// Without configurations there is nothing to label (and the labeler, which
// also runs for every drawn double bond, is left out to keep the test fast).
std::string CipText(kvMolecule& mol) {
    if (!HasConfigurations(mol)) return std::string();
    kvCIPLabeler labeler(&mol, false, false);
    static const char* const kAtomLetters[] = {"", "", "R", "S", "r", "s"};
    std::string text;
    const auto add = [&text](const std::string& item) { text += (text.empty() ? "" : ",") + item; };
    for (int16_t a = 0; a < mol.GetNA(); ++a) {
        const int code = labeler.AtomCode(a);
        if (code >= 2 && code <= 5) add(std::to_string(a) + ":" + kAtomLetters[code]);
    }
    for (int16_t b = 0; b < mol.GetNB(); ++b) {
        const int code = labeler.BondCode(b);
        if (code != 2 && code != 3) continue;
        const kvBond* bond = mol.GetBond(b);
        const int lo = std::min(bond->GetAtom1(), bond->GetAtom2());
        const int hi = std::max(bond->GetAtom1(), bond->GetAtom2());
        add(std::to_string(lo) + "-" + std::to_string(hi) + ":" + (code == 2 ? "E" : "Z"));
    }
    return text;
}

// CIP labels in the answers are listed atoms first, then bonds, each in
// index order; ours are made in the same order.
Reading Describe(const std::string& smiles, std::string& written) {
    Reading r;
    LinearConnTab tab;
    tab.ReadSMILESText(smiles);
    const std::unique_ptr<SVXDocument> document = tab.MakeSVXDocument();
    std::unique_ptr<kvMolecule> mol = corpus_test::MoleculeOf(*document);
    kvPerception* perception = mol->Perceive(kvErr_Throw);
    kvCTab& ctab = *mol->GetCTab(kvErr_Throw);
    double mass = 0.0;
    r.values[0] = Formula(*mol, ctab, mass);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.5f", mass);
    r.values[1] = buffer;
    r.values[2] = std::to_string(perception->aromaticAtoms.Count());
    const kvRingInfo& rings = perception->GetRingInfo();
    std::vector<int> sizes;
    for (int16_t i = rings.FundRings().FirstMember(); i >= 0; i = rings.FundRings().NextMember(i))
        sizes.push_back(rings.RingSize(i));
    std::sort(sizes.begin(), sizes.end());
    for (size_t i = 0; i < sizes.size(); ++i)
        r.values[3] += (i ? "," : "") + std::to_string(sizes[i]);
    r.values[4] = CipText(*mol);
    LinearConnTab flat;
    flat.FromSVXDocument(*document);
    written = flat.WriteSMILES();
    return r;
}

bool Agrees(int field, const std::string& ours, const std::string& theirs) {
    if (field == 1)
        return std::fabs(std::strtod(ours.c_str(), nullptr) - std::strtod(theirs.c_str(), nullptr)) < 5e-4;
    return ours == theirs;
}

// Under the address sanitizer every tenth molecule is checked, so that the
// test stays quick there; other builds, and SKELVANE_CORPUS_FULL=1, check all.
size_t Stride() {
    if (std::getenv("SKELVANE_CORPUS_FULL") || std::getenv("SKELVANE_CORPUS_DUMP")) return 1;
#if defined(__SANITIZE_ADDRESS__)
    return 10;
#else
    return 1;
#endif
}

class ChemCorpus : public SmilesTest {};

TEST_F(ChemCorpus, AgreesWithRDKit) {
    const auto corpus = Rows("corpus.smi");
    ASSERT_GE(corpus.size(), 2000u) << "corpus not found";
    std::map<Key, Answers> answers;
    for (const auto& row : Rows("corpus_rdkit.txt")) {
        ASSERT_EQ(row.size(), 7u) << row[0];
        Answers& a = answers[{row[0], row[1]}];
        for (int f = 0; f < 5; ++f)
            a.values[f] = row[size_t(f) + 2];
    }
    std::map<Key, std::pair<std::string, std::string>> roundTrips; // written, verdict
    for (const auto& row : Rows("corpus_roundtrip.txt"))
        if (row.size() == 4) roundTrips[{row[0], row[1]}] = {row[2], row[3]};
    // name, notation (K, A or *), field -> reason
    std::map<std::pair<Key, std::string>, std::string> kept;
    std::set<std::pair<Key, std::string>> keptUsed;
    for (const auto& row : Rows("corpus_kept.txt"))
        if (row.size() >= 4) kept[{{row[0], row[1]}, row[2]}] = row[3];

    const char* dumpPath = std::getenv("SKELVANE_CORPUS_DUMP");
    std::ofstream dump;
    if (dumpPath) dump.open(dumpPath, std::ios::binary);

    int agree[2][kFieldCount] = {};
    int total[2] = {};
    int stereoEntries = 0, stereoAgree = 0;
    const size_t stride = Stride();
    for (size_t entry = 0; entry < corpus.size(); entry += stride) {
        const std::vector<std::string>& row = corpus[entry];
        ASSERT_EQ(row.size(), 3u) << row[0];
        bool stereoAgreesHere = true, stereoHere = false;
        for (int n = 0; n < 2; ++n) {
            const std::string notation = n == 0 ? "K" : "A";
            const std::string& smiles = row[size_t(n) + 1];
            const Key key{row[0], notation};
            Reading ours;
            std::string written;
            try {
                ours = Describe(smiles, written);
            } catch (const std::exception& e) {
                ADD_FAILURE() << row[0] << " " << notation << " \"" << smiles << "\": " << e.what();
                continue;
            }
            if (dump.is_open()) dump << row[0] << '\t' << notation << '\t' << written << '\n';
            const auto answer = answers.find(key);
            if (answer == answers.end()) {
                ADD_FAILURE() << row[0] << " " << notation << " has no stored answer; regenerate";
                continue;
            }
            const auto trip = roundTrips.find(key);
            ours.values[5] = written;
            const std::string tripWant = trip == roundTrips.end() ? std::string() : trip->second.first;
            ++total[n];
            const bool stereo = !answer->second.values[4].empty();
            stereoHere = stereoHere || stereo;
            for (int f = 0; f < kFieldCount; ++f) {
                bool same =
                    f == 5 ? trip != roundTrips.end() && written == tripWant && trip->second.second == "same"
                           : Agrees(f, ours.values[f], answer->second.values[f]);
                if (same) {
                    ++agree[n][f];
                    continue;
                }
                if (f == 4) stereoAgreesHere = false;
                for (const std::string& which : {notation, std::string("*")}) {
                    const auto k = kept.find({{row[0], which}, kFields[f]});
                    if (k != kept.end()) {
                        keptUsed.insert(k->first);
                        same = true;
                    }
                }
                if (same) continue;
                if (f == 5 && trip != roundTrips.end() && written != tripWant)
                    ADD_FAILURE() << row[0] << " " << notation << ": we now write \"" << written
                                  << "\", RDKit judged \"" << tripWant << "\"; regenerate the round trips";
                else if (f == 5)
                    ADD_FAILURE() << row[0] << " " << notation << ": RDKit reads our \"" << written
                                  << "\" as another molecule than \"" << smiles << "\"";
                else
                    ADD_FAILURE() << row[0] << " " << notation << " \"" << smiles << "\": " << kFields[f]
                                  << " ours \"" << ours.values[f] << "\", RDKit \""
                                  << answer->second.values[f] << "\"";
            }
        }
        if (stereoHere) {
            ++stereoEntries;
            if (stereoAgreesHere) ++stereoAgree;
        }
    }
    for (const auto& [entry, reason] : kept) {
        if (stride != 1) continue;
        EXPECT_TRUE(keptUsed.count(entry)) << "kept difference no longer seen: " << entry.first.first << " "
                                           << entry.first.second << " " << entry.second;
    }

    // The agreement table, for the record.
    std::printf("corpus: %d molecules checked, %d with CIP labels (%d agree in both notations)\n", total[0],
                stereoEntries, stereoAgree);
    for (int f = 0; f < kFieldCount; ++f)
        std::printf("  %-9s Kekule %5d/%d  aromatic %5d/%d\n", kFields[f], agree[0][f], total[0], agree[1][f],
                    total[1]);
}

} // namespace

namespace {

struct ParityCase {
    const char* smiles;
    const char* labels; // as RDKit gives them
};

// Configurations that come as parities alone, with no drawing: the labeler
// must not skip them for want of a wedge or a double bond.
const ParityCase kParityCases[] = {
    {"CCCCCC[C@@H]1CCCCN1", "6:R"}, {"N[C@@H](C)C(=O)O", "1:S"}, {"[C@@H](N)(C)C(=O)O", "0:R"},
    {"F/C=C/Cl", "1-2:E"},          {"F/C=C\\Cl", "1-2:Z"},      {"C/C=C/[C@H](O)CC", "3:R,1-2:E"},
};

TEST_F(ChemCorpus, ParitiesAloneAreLabelled) {
    for (const ParityCase& c : kParityCases) {
        std::string written;
        EXPECT_EQ(Describe(c.smiles, written).values[4], c.labels) << c.smiles;
    }
}

} // namespace
