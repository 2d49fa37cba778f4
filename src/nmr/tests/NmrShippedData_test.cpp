// The shipped increment data against measured shifts of small molecules: each
// estimate within a bound, and the mean absolute error of each nucleus within
// the accuracy the data are written for. The run prints both errors and the
// worst atoms.
#include "NmrPredictionSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

using namespace nmrtest;

namespace {

class NmrShippedData : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadElements(); }
    void SetUp() override { NMR_ClearMessage(); }
};

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(Trimmed(part));
    return parts;
}

struct Fixture {
    std::string name, molfile, h1, c13;
    bool calibration; // its shifts gave a base value or an increment
};

// The atoms on a circle (bonds about 1.5 long): rings of consecutive atoms
// become regular polygons, never chairs.
std::string FixtureMolfile(const std::string& labels, const std::string& bonds) {
    std::vector<std::string> symbols;
    std::istringstream in(labels);
    for (std::string symbol; in >> symbol;)
        symbols.push_back(symbol);
    const double pi = 3.14159265358979323846;
    const double radius = symbols.size() < 3 ? 0.75 : 0.75 / std::sin(pi / double(symbols.size()));
    std::vector<MolAtom> atoms = Polygon(symbols, radius);
    for (MolAtom& atom : atoms) {
        if (atom.label.size() > 1 && (atom.label.back() == '+' || atom.label.back() == '-')) {
            atom.chargeCode = atom.label.back() == '+' ? 3 : 5;
            atom.label.pop_back();
        }
    }
    std::vector<MolBond> list;
    std::istringstream bondText(bonds);
    for (std::string bond; bondText >> bond;) {
        const size_t sign = bond.find_first_of("-=#");
        const int order = bond[sign] == '-' ? 1 : bond[sign] == '=' ? 2 : 3;
        list.push_back({std::stoi(bond.substr(0, sign)), std::stoi(bond.substr(sign + 1)), order});
    }
    return Molfile(atoms, list);
}

std::vector<Fixture> ReadFixtures() {
    std::ifstream in(std::string(SKELVANE_NMR_TEST_DATA) + "/shifts_literature.txt");
    EXPECT_TRUE(in) << "shifts_literature.txt";
    std::vector<Fixture> fixtures;
    for (std::string line; std::getline(in, line);) {
        if (Trimmed(line).empty() || line[0] == '#') continue;
        const std::vector<std::string> fields = Split(line, '|');
        EXPECT_EQ(fields.size(), 6u) << line;
        if (fields.size() != 6) continue;
        fixtures.push_back({fields[0], FixtureMolfile(fields[1], fields[2]), fields[3], fields[4],
                            !fields[5].empty() && fields[5].back() == '*'});
    }
    return fixtures;
}

struct AtomError {
    std::string where;
    double predicted, measured;
    bool calibration;
    std::string protocol;
    double Error() const { return std::fabs(predicted - measured); }
};

// Every estimate of a molfile atom, in 0.01 ppm (1H) or 0.1 ppm (13C) units
// turned to ppm; an atom without a substructure gives none.
std::vector<double> Estimates(Prediction& p, int molfileIndex, double unit) {
    std::vector<double> values;
    const int16_t node = p.run.graph.graphIndex[size_t(molfileIndex)];
    if (node < 0) return values;
    for (NmrEstimate* e : {p.run.graph.EstimateOf(node), p.run.graph.SecondEstimate(node)})
        if (e && e->sum < kNmrNoValue) values.push_back(double(e->sum) / unit);
    return values;
}

struct NucleusCase {
    int16_t nucleus;
    const char* suffix;
    double unit;
    double bound;    // no estimate may be farther off
    double meanGoal; // the mean absolute error
};

// The shipped data cover the classes of the fixtures: every molecule ends
// with status 0 or 2, every measured atom receives an estimate, no estimate is
// off by more than the bound of a gross fault (a wrong substructure or a lost
// substituent; crowded quaternary carbons such as those of tert-butyl esters
// and tert-butylbenzene are the worst cases of carbon-13 additivity), and the
// mean absolute error, of all atoms and of the atoms of held-out molecules
// alone, stays within the accuracy of increment schemes (0.3 ppm for protons,
// 3 ppm for carbon-13).
TEST_F(NmrShippedData, PredictionsAgreeWithMeasuredShifts) {
    const std::vector<Fixture> fixtures = ReadFixtures();
    ASSERT_GE(fixtures.size(), 100u);
    const NucleusCase cases[] = {{kNmrNucleusH1, "h1", 100.0, 0.6, 0.3},
                                 {kNmrNucleusC13, "c13", 10.0, 12.0, 3.0}};
    for (const NucleusCase& c : cases) {
        const NmrDataSet& data = ShippedData(c.nucleus);
        std::vector<AtomError> errors;
        size_t molecules = 0;
        for (const Fixture& f : fixtures) {
            const std::string& shifts = c.nucleus == kNmrNucleusH1 ? f.h1 : f.c13;
            if (shifts.empty()) continue;
            ++molecules;
            auto p = PredictWith(f.molfile, data);
            ASSERT_TRUE(p->status == kNmrOk || p->status == 2) << f.name << ": " << p->molecule.message;
            std::istringstream pairs(shifts);
            for (std::string pair; pairs >> pair;) {
                const int atom = std::stoi(pair.substr(0, pair.find(':')));
                std::vector<double> measured;
                for (const std::string& value : Split(pair.substr(pair.find(':') + 1), '/'))
                    measured.push_back(std::stod(value));
                std::vector<double> predicted = Estimates(*p, atom - 1, c.unit);
                const std::string where = f.name + " atom " + std::to_string(atom);
                if (predicted.size() < measured.size()) {
                    ADD_FAILURE() << c.suffix << " " << where << " has no estimate:\n"
                                  << p->molecule.atoms[size_t(atom - 1)].protocol;
                    continue;
                }
                // One measured value: the mean of the atom's estimates; two:
                // both estimates, in order.
                if (measured.size() == 1) {
                    double sum = 0;
                    for (double v : predicted)
                        sum += v;
                    predicted = {sum / double(predicted.size())};
                } else {
                    std::sort(predicted.begin(), predicted.end());
                    std::sort(measured.begin(), measured.end());
                }
                for (size_t k = 0; k < measured.size(); ++k)
                    errors.push_back({where, predicted[k], measured[k], f.calibration,
                                      p->molecule.atoms[size_t(atom - 1)].protocol});
            }
        }
        ASSERT_FALSE(errors.empty());
        double total = 0, heldOut = 0;
        size_t heldOutCount = 0;
        for (const AtomError& e : errors) {
            total += e.Error();
            if (!e.calibration) {
                heldOut += e.Error();
                ++heldOutCount;
            }
            EXPECT_LE(e.Error(), c.bound) << c.suffix << " " << e.where << ": predicted " << e.predicted
                                          << ", measured " << e.measured << "\n"
                                          << e.protocol;
        }
        const double mean = total / double(errors.size());
        ASSERT_GT(heldOutCount, 0u);
        const double heldOutMean = heldOut / double(heldOutCount);
        std::sort(errors.begin(), errors.end(),
                  [](const AtomError& a, const AtomError& b) { return a.Error() > b.Error(); });
        std::printf(
            "%s: %zu molecules, %zu shifts, mean absolute error %.3f ppm; held out (%zu shifts) %.3f ppm; "
            "worst:\n",
            c.suffix, molecules, errors.size(), mean, heldOutCount, heldOutMean);
        for (size_t k = 0; k < errors.size() && k < 10; ++k)
            std::printf("  %-34s predicted %8.2f measured %8.2f\n", errors[k].where.c_str(),
                        errors[k].predicted, errors[k].measured);
        EXPECT_LE(mean, c.meanGoal) << c.suffix;
        EXPECT_LE(heldOutMean, c.meanGoal) << c.suffix << " held out";
    }
}

// The substituted carbons of para-disubstituted benzenes are told by both
// groups: an environment of the ring that knows only that the para carbon
// carries something gave the methyl-bearing carbon of p-cresol a tosyl
// group's 144 ppm (measured 130.0) and the nitro-bearing carbon of
// 4-nitroanisole 163.5 ppm (141.5).
TEST_F(NmrShippedData, ParaSubstituentsReachTheIpsoCarbon) {
    const NmrDataSet& data = ShippedData(kNmrNucleusC13);
    struct Case {
        const char* name;
        int atom; // 1-based, as in the fixtures
        double measured;
    };
    const std::vector<Fixture> fixtures = ReadFixtures();
    for (const Case& c :
         {Case{"p-cresol", 2, 130.0}, Case{"p-cresol", 5, 153.2}, Case{"4-methylanisole", 2, 129.9},
          Case{"4-methylanisole", 5, 157.6}, Case{"4-nitroanisole", 3, 164.6},
          Case{"4-nitroanisole", 6, 141.5}, Case{"4-nitrotoluene", 2, 145.9},
          Case{"4-nitrotoluene", 5, 146.2}, Case{"p-xylene", 2, 134.7}}) {
        const auto f = std::find_if(fixtures.begin(), fixtures.end(),
                                    [&](const Fixture& x) { return x.name == c.name; });
        ASSERT_NE(f, fixtures.end()) << c.name;
        auto p = PredictWith(f->molfile, data);
        const std::vector<double> estimates = Estimates(*p, c.atom - 1, 10.0);
        ASSERT_EQ(estimates.size(), 1u) << c.name << " atom " << c.atom;
        EXPECT_NEAR(estimates[0], c.measured, 4.0) << c.name << " atom " << c.atom << "\n"
                                                   << p->molecule.atoms[size_t(c.atom - 1)].protocol;
    }
}

// The shipped definitions of a nucleus without the environments drawn from the
// measured set, so that the definitions and increments themselves estimate.
std::string DefinitionsWithoutEnvironments(const std::string& suffix) {
    std::string definitions = ReadFile(std::string(SKELVANE_NMR_DATA_SOURCES) + "/substr." + suffix);
    for (const auto& [from, to] : {std::pair<const char*, const char*>{"{ Environment definitions written by",
                                                                       "{ End of the environment"},
                                   {"{ Last-resort environments written by", "{ End of the last-resort"}}) {
        const size_t begin = definitions.find(from), end = definitions.find(to, begin);
        EXPECT_NE(end, std::string::npos) << from;
        if (end != std::string::npos) definitions.erase(begin, definitions.find('\n', end) + 1 - begin);
    }
    return definitions;
}

std::string ProtonDefinitionsWithoutEnvironments() {
    return DefinitionsWithoutEnvironments("h1");
}

// A benzene substituent with a substituted ring carbon beside it has
// increments of its own: ortho neighbours crowd each other, and the
// increments of lone substituents, added up, put o-xylene's C1 1.2 ppm too
// high and its C3 1.5 ppm too low. The environment definitions are left out,
// so that the increments themselves estimate the ring.
TEST_F(NmrShippedData, OrthoSubstituentsTakeTheirOwnIncrements) {
    const NmrDataSet data =
        ReadData(DefinitionsWithoutEnvironments("c13"),
                 ReadFile(std::string(SKELVANE_NMR_DATA_SOURCES) + "/increm.c13"), kNmrNucleusC13);
    const std::vector<Fixture> fixtures = ReadFixtures();
    const auto f =
        std::find_if(fixtures.begin(), fixtures.end(), [](const Fixture& x) { return x.name == "o-xylene"; });
    ASSERT_NE(f, fixtures.end());
    auto p = PredictWith(f->molfile, data);
    ASSERT_EQ(p->status, kNmrOk) << p->molecule.message;
    for (const auto& [atom, measured] : {std::pair{2, 136.5}, {4, 129.6}}) {
        const NmrAtom& a = p->molecule.atoms[size_t(atom - 1)];
        EXPECT_EQ(a.quality, 0) << "atom " << atom << "\n" << a.protocol;
        EXPECT_NEAR(a.shift, measured, 1.0) << "atom " << atom << "\n" << a.protocol;
    }
    EXPECT_NE(p->molecule.atoms[1].protocol.find("benzene ortho carbon"), std::string::npos)
        << p->molecule.atoms[1].protocol;
}

// The proton increments of CH3, CH2 and CH groups know the substituents that
// drug-like molecules put there: an azole's ring nitrogen, a heteroaryl ring
// carbon and a sulfonyl group each added nothing before and made the
// estimate rough ("unknown substituent(s)"; 1-benzylimidazole's CH2 2.6 ppm,
// measured 5.10; 2-methylpyrrole's CH3 0.23 ppm, measured 2.27). The environment definitions are left out,
// so that the increments themselves estimate these atoms.
TEST_F(NmrShippedData, AlkylIncrementsKnowAzolesHeteroarylsAndSulfones) {
    const NmrDataSet data =
        ReadData(ProtonDefinitionsWithoutEnvironments(),
                 ReadFile(std::string(SKELVANE_NMR_DATA_SOURCES) + "/increm.h1"), kNmrNucleusH1);
    struct Case {
        const char* name;
        std::vector<MolAtom> atoms;
        std::vector<MolBond> bonds;
        int atom; // 1-based, the CH3 or CH2
        double measured;
    };
    // Imidazole N1 C2 N3 C4 C5, CH2 6, phenyl 7-12; pyridine N1 C2-C6, CH2 7,
    // CH3 8; diethyl sulfone CH3 1, CH2 2, S 3, O 4 and 5, CH2 6, CH3 7;
    // 2-methylpyrrole N1 C2-C5, CH3 6.
    std::vector<MolAtom> benzylimidazole = Polygon({"N", "C", "N", "C", "C"});
    benzylimidazole.push_back({"C", -2.0, 0});
    for (const MolAtom& a : Polygon({"C", "C", "C", "C", "C", "C"}))
        benzylimidazole.push_back({a.label, a.x - 4.0, a.y});
    std::vector<MolAtom> ethylpyridine = Polygon({"N", "C", "C", "C", "C", "C"});
    ethylpyridine.push_back({"C", 1.0, 1.5});
    ethylpyridine.push_back({"C", 2.0, 2.5});
    std::vector<MolAtom> methylpyrrole = Polygon({"N", "C", "C", "C", "C"});
    methylpyrrole.push_back({"C", 1.0, 1.5});
    const std::vector<MolAtom> sulfone = {{"C", 0, 0},  {"C", 1, 0.5}, {"S", 2, 0}, {"O", 2, 1},
                                          {"O", 2, -1}, {"C", 3, 0.5}, {"C", 4, 0}};
    for (const Case& c :
         {Case{"1-benzylimidazole",
               benzylimidazole,
               {{1, 2, 1},
                {2, 3, 2},
                {3, 4, 1},
                {4, 5, 2},
                {5, 1, 1},
                {1, 6, 1},
                {6, 7, 1},
                {7, 8, 2},
                {8, 9, 1},
                {9, 10, 2},
                {10, 11, 1},
                {11, 12, 2},
                {12, 7, 1}},
               6,
               5.10},
          Case{"2-ethylpyridine",
               ethylpyridine,
               {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {2, 7, 1}, {7, 8, 1}},
               7,
               2.82},
          Case{"2-methylpyrrole",
               methylpyrrole,
               {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 1, 1}, {2, 6, 1}},
               6,
               2.27},
          Case{"diethyl sulfone",
               sulfone,
               {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 2}, {3, 6, 1}, {6, 7, 1}},
               2,
               2.96}}) {
        auto p = PredictWith(Molfile(c.atoms, c.bonds), data);
        ASSERT_EQ(p->status, kNmrOk) << c.name << ": " << p->molecule.message;
        const NmrAtom& a = p->molecule.atoms[size_t(c.atom - 1)];
        EXPECT_EQ(a.quality, 0) << c.name << "\n" << a.protocol;
        EXPECT_NEAR(a.shift, c.measured, 0.3) << c.name << "\n" << a.protocol;
    }
}

// The ring hydrogens of an imidazole substituted on N1 alone have a
// definition of their own, on 1-methylimidazole's shifts; before, none took
// them, and only the last resort drawn from other azoles estimated them (8.1
// to 8.5 ppm for H4 and H5 of 1-alkylimidazoles, measured 6.9 to 7.6).
TEST_F(NmrShippedData, ImidazoleSubstitutedOnNitrogenAloneHasItsRing) {
    const NmrDataSet data =
        ReadData(ProtonDefinitionsWithoutEnvironments(),
                 ReadFile(std::string(SKELVANE_NMR_DATA_SOURCES) + "/increm.h1"), kNmrNucleusH1);
    // 1-ethylimidazole: N1 C2 N3 C4 C5, the ethyl 6-7; measured as 1-methylimidazole's.
    auto p = PredictWith(FixtureMolfile("N C N C C C C", "1-2 2=3 3-4 4=5 5-1 1-6 6-7"), data);
    ASSERT_EQ(p->status, kNmrOk) << p->molecule.message;
    for (const auto& [atom, measured] : {std::pair{2, 7.39}, {4, 7.02}, {5, 6.87}}) {
        const NmrAtom& a = p->molecule.atoms[size_t(atom - 1)];
        EXPECT_EQ(a.quality, 0) << "atom " << atom << "\n" << a.protocol;
        EXPECT_NEAR(a.shift, measured, 0.2) << "atom " << atom << "\n" << a.protocol;
    }
}

// Each case's atom has one estimate, within tolerance of its measured shift.
struct RingCase {
    const char* name;
    const char* atoms;
    const char* bonds;
    int atom;
    double measured;
};

void ExpectRingShifts(const NmrDataSet& data, std::initializer_list<RingCase> cases, double tolerance) {
    for (const RingCase& c : cases) {
        auto p = PredictWith(FixtureMolfile(c.atoms, c.bonds), data);
        const std::vector<double> estimates = Estimates(*p, c.atom - 1, 10.0);
        ASSERT_EQ(estimates.size(), 1u) << c.name << " atom " << c.atom;
        EXPECT_NEAR(estimates[0], c.measured, tolerance) << c.name << " atom " << c.atom << "\n"
                                                         << p->molecule.atoms[size_t(c.atom - 1)].protocol;
    }
}

// Nitro groups written as most programs write them, neutral atom block and
// the charges in "M  CHG": the methyl of nitromethane is deshielded by the
// nitro group and no OH is invented, and the ring carbons of nitrobenzene are
// told apart by their position.
// A substituent on the benzo ring of a fused ring system adds its increments
// to the shifts of the ring system: the substituted benzo ring took the
// benzene shifts before, so that the C7 of a 1-propargylindole-5-carboxylate
// was given 128.6 ppm (measured 108.9) and the C4 and C7 of benzimidazoles
// near 129 (115).
TEST_F(NmrShippedData, FusedRingSystemsKeepTheirShiftsUnderSubstituents) {
    ExpectRingShifts(ShippedData(kNmrNucleusC13),
                     {{"methyl indole-5-carboxylate", "N C C C C C C C C C O O C",
                       "1-2 2=3 3-4 4=5 5-6 6=7 7-8 8=9 9-1 4-9 6-10 10=11 10-12 12-13", 8, 110.9},
                      {"5,6-dimethylbenzimidazole", "N C N C C C C C C C C",
                       "1-2 2=3 3-4 4=5 5-6 6=7 7-8 8=9 9-1 4-9 6-10 7-11", 5, 115.6}},
                     5.0);
}

// A carbon of a conjugated ring takes the value written for its ring: the
// C5 of 1-methylimidazole took the C4's value (129.3 ppm, measured 120.0),
// and the carbonyl and alpha carbons of cyclopent-2-enone were ketone and
// alkene carbons (C1 198.5, C2 125.4; measured 209.6 and 134.6).
TEST_F(NmrShippedData, ConjugatedRingsTakeTheirRingsValues) {
    ExpectRingShifts(ShippedData(kNmrNucleusC13),
                     {{"1-methylimidazole", "N C N C C C", "1-2 2=3 3-4 4=5 5-1 1-6", 5, 120.0},
                      {"cyclopent-2-enone", "C C C C C O", "1-2 2=3 3-4 4-5 5-1 1=6", 1, 209.6},
                      {"cyclopent-2-enone", "C C C C C O", "1-2 2=3 3-4 4-5 5-1 1=6", 2, 134.6}},
                     2.0);
}

// A substituent whose carbon an environment describes still gives its
// increments to the other atoms of its ring or double bond: before, the
// carboxy group of maleamic acid, on an alkene carbon an environment gave
// its value, added nothing to the carbon across the double bond (123.3 less
// the amide's 2.6 ppm; measured 132.0 and 133.5 for the two).
TEST_F(NmrShippedData, SubstituentsOfDescribedAtomsReachTheirNeighbours) {
    const NmrDataSet& data = ShippedData(kNmrNucleusC13);
    auto p = PredictWith(FixtureMolfile("N C O C C C O O", "1-2 2=3 2-4 4=5 5-6 6=7 6-8"), data);
    const std::vector<double> estimates = Estimates(*p, 3, 10.0);
    ASSERT_EQ(estimates.size(), 1u);
    const std::string& protocol = p->molecule.atoms[3].protocol;
    EXPECT_NE(protocol.find("C(=O)-O"), std::string::npos) << protocol;
    EXPECT_NEAR(estimates[0], 132.8, 4.0) << protocol;
}

// A carbon of an aromatic ring that no ring definition knows takes the
// median of the training carbons in the same ring (substituents left out),
// roughly: before, it took the 139 ppm of every carbon with aromatic bonds,
// so that the C5 of 5-methyl-3-phenyl-1,2,4-oxadiazole (measured 176.5) was
// given 139.4.
TEST_F(NmrShippedData, UnknownAromaticRingsTakeTheirRingsShifts) {
    const NmrDataSet& data = ShippedData(kNmrNucleusC13);
    auto p = PredictWith(FixtureMolfile("C N O C N C C C C C C C",
                                        "1=2 2-3 3-4 4=5 5-1 4-6 1-7 7=8 8-9 9=10 10-11 11=12 12-7"),
                         data);
    const std::vector<double> estimates = Estimates(*p, 3, 10.0);
    ASSERT_EQ(estimates.size(), 1u);
    EXPECT_NEAR(estimates[0], 176.5, 15.0) << p->molecule.atoms[3].protocol;
}

TEST_F(NmrShippedData, ChargesFromChargeLinesReachThePrediction) {
    const std::string nitromethane = "\n     RDKit          2D\n\n"
                                     "  4  3  0  0  0  0  0  0  0  0999 V2000\n"
                                     "    0.0000    0.0000    0.0000 C   0  0\n"
                                     "    1.5000    0.0000    0.0000 N   0  0\n"
                                     "    2.2500    1.2990    0.0000 O   0  0\n"
                                     "    2.2500   -1.2990    0.0000 O   0  0\n"
                                     "  1  2  1  0\n  2  3  2  0\n  2  4  1  0\n"
                                     "M  CHG  2   2   1   4  -1\nM  END\n";
    auto h = PredictWith(nitromethane, ShippedData(kNmrNucleusH1));
    ASSERT_EQ(h->status, kNmrOk) << h->molecule.message;
    EXPECT_NEAR(h->molecule.atoms[0].shift, 4.33, 0.3);
    EXPECT_EQ(h->molecule.atoms[3].protonCount, 0);
    EXPECT_EQ(h->molecule.atoms[3].hydrogenCount, 0);

    std::vector<MolAtom> atoms = Polygon({"C", "C", "C", "C", "C", "C"}, 1.5);
    atoms.push_back({"N", 3.0, 0});
    atoms.push_back({"O", 3.75, 1.3});
    atoms.push_back({"O", 3.75, -1.3});
    std::string nitrobenzene = Molfile(
        atoms,
        {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {1, 7, 1}, {7, 8, 2}, {7, 9, 1}});
    nitrobenzene.insert(nitrobenzene.find("M  END"), "M  CHG  2   7   1   9  -1\n");
    auto c = PredictWith(nitrobenzene, ShippedData(kNmrNucleusC13));
    ASSERT_EQ(c->status, kNmrOk) << c->molecule.message;
    EXPECT_NEAR(c->molecule.atoms[0].shift, 148.3, 3.0); // ipso
    EXPECT_NEAR(c->molecule.atoms[1].shift, 123.5, 3.0); // ortho
    EXPECT_NEAR(c->molecule.atoms[3].shift, 134.7, 3.0); // para
}

// Carbons that no ring, group or environment of the tables describes (a
// thiourea's C=S, a 2-imidazoline's C=N) still get a carbon-13 estimate,
// from the last definitions, which know only the atom and its bonds, and
// the quality class calls it rough.
TEST_F(NmrShippedData, EveryCarbonGetsAnEstimate) {
    const NmrDataSet& data = ShippedData(kNmrNucleusC13);
    struct Case {
        const char* name;
        std::string molfile;
        int atom;         // 0-based, the carbon in question
        double low, high; // where its shift must fall
    };
    for (const Case& c :
         {Case{"N,N-diphenylthiourea",
               FixtureMolfile("N C S N C C C C C C C C C C C C", "1-2 2=3 2-4 4-5 5=6 6-7 7=8 8-9 9=10 10-5 "
                                                                 "4-11 11=12 12-13 13=14 14-15 15=16 16-11"),
               1, 160, 200},
          Case{"2-propyl-2-imidazoline", FixtureMolfile("C C C C N C C N", "1-2 2-3 3-4 4=5 5-6 6-7 7-8 8-4"),
               3, 150, 180}}) {
        auto p = PredictWith(c.molfile, data);
        ASSERT_TRUE(p->status == kNmrOk || p->status == 2) << c.name << ": " << p->molecule.message;
        for (int i = 0; i < p->molecule.AtomCount(); ++i) {
            if (std::string(p->molecule.atoms[size_t(i)].label) != "C") continue;
            EXPECT_LT(p->molecule.atoms[size_t(i)].quality, 4) << c.name << " atom " << i + 1;
        }
        const NmrAtom& a = p->molecule.atoms[size_t(c.atom)];
        EXPECT_GE(a.shift, c.low) << c.name << "\n" << a.protocol;
        EXPECT_LE(a.shift, c.high) << c.name << "\n" << a.protocol;
        EXPECT_EQ(a.quality, 2) << c.name << "\n" << a.protocol;
    }
}

// The C-H protons of rings that no ring definition describes (an imidazole
// on a longer chain than a methyl, a 1,2,4-triazole on nitrogen) get an
// estimate from the last definitions, which know only the atom and its
// bonds, and the quality class calls it rough; before, the rule that leaves
// ring protons to the ring definitions kept those last ones away too.
TEST_F(NmrShippedData, RingProtonsWithoutRingDefinitionGetAnEstimate) {
    const NmrDataSet& data = ShippedData(kNmrNucleusH1);
    struct Case {
        const char* name;
        std::string molfile;
        std::vector<int> atoms; // 0-based ring carbons with a hydrogen
    };
    for (const Case& c : {Case{"1-propylimidazole",
                               FixtureMolfile("C C C N C N C C", "1-2 2-3 3-4 4-5 5=6 6-7 7=8 8-4"),
                               {4, 6, 7}},
                          Case{"1-propyl-1,2,4-triazole",
                               FixtureMolfile("C C C N C N C N", "1-2 2-3 3-4 4-5 5=6 6-7 7=8 8-4"),
                               {4, 6}}}) {
        auto p = PredictWith(c.molfile, data);
        ASSERT_TRUE(p->status == kNmrOk || p->status == 2) << c.name << ": " << p->molecule.message;
        for (int atom : c.atoms) {
            const NmrAtom& a = p->molecule.atoms[size_t(atom)];
            const std::vector<double> estimates = Estimates(*p, atom, 100.0);
            ASSERT_EQ(estimates.size(), 1u) << c.name << " atom " << atom + 1 << "\n" << a.protocol;
            EXPECT_GT(estimates[0], 6.5) << c.name << " atom " << atom + 1 << "\n" << a.protocol;
            EXPECT_LT(estimates[0], 9.5) << c.name << " atom " << atom + 1 << "\n" << a.protocol;
        }
    }
}

// The =CH2 of propene gets two placed hydrogens (cis and trans to the
// methyl), which show their own shifts; the carbon that carries them holds
// their mean and no label of its own.
TEST_F(NmrShippedData, CarrierOfPlacedHydrogensHoldsTheirMeanShift) {
    auto p = PredictWith(FixtureMolfile("C C C", "1=2 2-3"), ShippedData(kNmrNucleusH1));
    ASSERT_EQ(p->status, kNmrOk) << p->molecule.message;
    std::vector<float> placed;
    for (size_t i = 3; i < p->molecule.atoms.size(); ++i)
        for (const NmrBond& b : p->molecule.bonds)
            if (b.atom2 == int16_t(i) && b.atom1 == 0) placed.push_back(p->molecule.atoms[i].shift);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NE(placed[0], placed[1]);
    EXPECT_EQ(p->molecule.atoms[0].protonCount, 0);
    EXPECT_NEAR(p->molecule.atoms[0].shift, (placed[0] + placed[1]) / 2, 0.006);
}

// A cyclohexane drawn as a chair takes the axial and equatorial shifts and no
// note; drawn flat, it takes the averaged shift with status 2 and the note
// that a chair drawing would be estimated by position.
TEST_F(NmrShippedData, OnlyAFlatCyclohexaneGetsTheChairNote) {
    const NmrDataSet& data = ShippedData(kNmrNucleusH1);
    const std::vector<MolAtom> chair = {{"C", 1.5, 0.369},   {"C", 0.75, -0.144}, {"C", -0.75, 0.596},
                                        {"C", -1.5, -0.369}, {"C", -0.75, 0.144}, {"C", 0.75, -0.9}};
    const std::vector<MolBond> ring = {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}};
    auto drawnChair = PredictWith(Molfile(chair, ring), data);
    EXPECT_EQ(drawnChair->status, kNmrOk) << drawnChair->molecule.message;
    std::vector<int16_t> sums;
    for (const NmrEstimate& e : drawnChair->run.graph.estimates)
        sums.push_back(e.sum);
    EXPECT_EQ(sums.size(), 12u);
    EXPECT_EQ(std::count(sums.begin(), sums.end(), 167), 6);
    EXPECT_EQ(std::count(sums.begin(), sums.end(), 119), 6);

    auto flat = PredictWith(FixtureMolfile("C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1"), data);
    EXPECT_EQ(flat->status, kNmrNoteChair);
    EXPECT_EQ(flat->molecule.message, "Note that you can take the stereochemistry into account by drawing a "
                                      "cyclohexane ring in chair conformation");
    EXPECT_FLOAT_EQ(flat->molecule.atoms[0].shift, 1.43f);
}

} // namespace
