// Henry's law constant, the Joback method, the estimation drivers with their
// valence check, and the double-bond completion they run.
#include "propengine/AtomTypes.h"
#include "propengine/AtomFragmentMethods.h"
#include "propengine/ContributionTables.h"
#include "propengine/EstimationDrivers.h"
#include "propengine/EstimationServices.h"
#include "propengine/HenryMethods.h"
#include "propengine/JobackMethod.h"
#include "propengine/LibraryState.h"
#include "propengine/tests/MolfileText.h"
#include "propengine/tests/PerceptionFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace propengine;
using namespace propengine_test;

namespace {

// The load-time tables with the settings of an initialised library.
struct Engine {
    std::string savedIndent = ReportIndent;
    uint8_t savedUnit = HenryOutputUnit;
    Real6 savedTemperature = EstimationTemperature;
    Engine()
    {
        LoadTypeTables();
        ReportIndent.clear();
        HenryOutputUnit = 3;
        EstimationTemperature = Real6::From(298.15L);
        for (MethodResult& r : EstimationResults->Entries) r = MethodResult{};
    }
    ~Engine()
    {
        ReportIndent = savedIndent;
        HenryOutputUnit = savedUnit;
        EstimationTemperature = savedTemperature;
        FillContributionTables();
    }
};

const MethodResult& Entry(int e) { return EstimationResults->Entries[static_cast<size_t>(e)]; }
double Value(int e) { return static_cast<double>(Entry(e).Value.Value()); }
double Error(int e) { return static_cast<double>(Entry(e).StdError.Value()); }

// Molecules written here, kekulized, hydrogens implicit.
std::string Ring6(std::vector<AtomLine> extra, std::vector<BondLine> extraBonds)
{
    std::vector<AtomLine> atoms(6, AtomLine{"C"});
    std::vector<BondLine> bonds = {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}};
    atoms.insert(atoms.end(), extra.begin(), extra.end());
    bonds.insert(bonds.end(), extraBonds.begin(), extraBonds.end());
    return MolfileText(atoms, bonds);
}
std::string Nitrosamine() { return MolfileText(Atoms({"C", "N", "C", "N", "O"}), {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {4, 5, 2}}); }
std::string EthyleneGlycol() { return MolfileText(Atoms({"O", "C", "C", "O"}), {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}}); }
std::string Fluorobenzene() { return Ring6({{"F"}}, {{1, 7, 1}}); }
std::string Nitrobenzene() { return Ring6(Atoms({"N", "O", "O"}), {{1, 7, 1}, {7, 8, 2}, {7, 9, 2}}); }
// Nitrobenzene drawn as N+(=O)O-.
std::string ChargedNitrobenzene()
{
    std::vector<AtomLine> atoms = Atoms({"C", "C", "C", "C", "C", "C", "N", "O", "O"});
    atoms[6].chargeCode = 3;
    atoms[8].chargeCode = 5;
    return MolfileText(atoms, {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {1, 7, 1}, {7, 8, 2}, {7, 9, 1}});
}
std::string Benzonitrile() { return Ring6(Atoms({"C", "N"}), {{1, 7, 1}, {7, 8, 3}}); }
// The nitrile carbon lists its nitrogen before the ring.
std::string BenzonitrileNitrogenFirst()
{
    return MolfileText(Atoms({"N", "C", "C", "C", "C", "C", "C", "C"}),
                       {{1, 2, 3}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 7, 1}, {7, 8, 2}, {8, 3, 1}});
}
std::string Furan() { return MolfileText(Atoms({"O", "C", "C", "C", "C"}), {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 1, 1}}); }
std::string Pyrimidine() { return MolfileText(Atoms({"C", "N", "C", "N", "C", "C"}), {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}}); }
std::string EthyleneOxide() { return MolfileText(Atoms({"C", "C", "O"}), {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}}); }
std::string Tetrahydrofuran() { return MolfileText(Atoms({"O", "C", "C", "C", "C"}), {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 1, 1}}); }
std::string Dimethoxymethane() { return MolfileText(Atoms({"C", "O", "C", "O", "C"}), {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}}); }
std::string Sulfolane()
{
    return MolfileText(Atoms({"S", "O", "O", "C", "C", "C", "C"}),
                       {{1, 2, 2}, {1, 3, 2}, {1, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 7, 1}, {7, 1, 1}});
}
std::string Pyrrolidone()
{
    return MolfileText(Atoms({"N", "C", "O", "C", "C", "C"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}});
}
// Two carbonyls sharing one partner: the ring imide and the cyclic and open
// anhydrides.
std::string Succinimide()
{
    return MolfileText(Atoms({"N", "C", "O", "C", "C", "C", "O"}),
                       {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 7, 2}, {6, 1, 1}});
}
// Pyrrole, Kekule form.
std::string Pyrrole()
{
    return MolfileText(Atoms({"N", "C", "C", "C", "C"}), {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 1, 1}});
}
// gamma-Butyrolactone: a ring ester.
std::string Butyrolactone()
{
    return MolfileText(Atoms({"O", "C", "O", "C", "C", "C"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}});
}
std::string MaleicAnhydride()
{
    return MolfileText(Atoms({"O", "C", "O", "C", "C", "C", "O"}),
                       {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {4, 5, 2}, {5, 6, 1}, {6, 7, 2}, {6, 1, 1}});
}
std::string AceticAnhydride()
{
    return MolfileText(Atoms({"C", "C", "O", "O", "C", "O", "C"}),
                       {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {4, 5, 1}, {5, 6, 2}, {5, 7, 1}});
}
std::string MethylAcetamide() { return MolfileText(Atoms({"C", "C", "O", "N", "C"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {4, 5, 1}}); }
std::string Trimethylsilane() { return MolfileText(Atoms({"Si", "C", "C", "C"}), {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}); }
std::string Acetamide() { return MolfileText(Atoms({"C", "C", "O", "N"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}); }
std::string DimethylSulfone() { return MolfileText(Atoms({"C", "S", "O", "O", "C"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 2}, {2, 5, 1}}); }
std::string Dichloromethane() { return MolfileText(Atoms({"C", "Cl", "Cl"}), {{1, 2, 1}, {1, 3, 1}}); }
std::string MethylHydroperoxide() { return MolfileText(Atoms({"C", "O", "O"}), {{1, 2, 1}, {2, 3, 1}}); }
std::string DimethylSulfide() { return MolfileText(Atoms({"C", "S", "C"}), {{1, 2, 1}, {2, 3, 1}}); }
std::string Tetramethyltin()
{
    return MolfileText(Atoms({"Sn", "C", "C", "C", "C"}), {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}});
}
std::string PentavalentCarbon()
{
    return MolfileText(Atoms({"C", "C", "C", "C", "C", "C"}), {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {1, 6, 1}});
}
std::string MethylAcetate() { return MolfileText(Atoms({"C", "C", "O", "O", "C"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {4, 5, 1}}); }
std::string Acetanilide() { return Ring6(Atoms({"N", "C", "O", "C"}), {{1, 7, 1}, {7, 8, 1}, {8, 9, 2}, {8, 10, 1}}); }
std::string DimethylSulfoxide() { return MolfileText(Atoms({"C", "S", "O", "C"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}); }
std::string Nitromethane(const char* second) { return MolfileText(Atoms({"C", "N", "O", second}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 2}}); }

// Typing leaves a carbon with more than four neighbours untyped; typed as a
// saturated carbon it is what the valence check is to refuse.
bool ReadOverfullCarbon(CDrawAction& m, const std::string& text)
{
    if (!ReadOne(m, text)) return false;
    m.Atom(1).AtomType = kTypeC3;
    return true;
}

// Read and prepared as the drivers prepare it.
bool Prepared(CDrawAction& m, const std::string& text) { return ReadOne(m, text) && PrepareForEstimation(m, 1); }

struct HenryRun {
    uint8_t status;
    double error, value;
};
HenryRun RunHenry(const std::string& text, uint8_t method)
{
    CDrawAction m;
    EXPECT_TRUE(Prepared(m, text));
    HenryRun run{9, 0, 0};
    long double error = 0, value = 0;
    RunHenryMethod(m, 1, method, run.status, error, value);
    run.error = static_cast<double>(error);
    run.value = static_cast<double>(value);
    return run;
}

std::string HenryReport(const std::string& text, uint8_t expectedStatus = 0)
{
    CDrawAction m;
    EXPECT_TRUE(ReadOne(m, text));
    std::string report;
    EXPECT_EQ(EstimateHenryConstant(1, m, 18, report), expectedStatus);
    return report;
}

std::vector<std::string> JobackCodes(const std::string& text, uint8_t expectedStatus = 0)
{
    CDrawAction m;
    EXPECT_TRUE(Prepared(m, text));
    JobackFragments fragments;
    EXPECT_EQ(JobackFragmentation(m, 1, fragments), expectedStatus);
    return fragments.Codes;
}

const std::string kStars(72, '*');
const std::string kBlanks(11, ' ');

} // namespace

TEST(HenryBonds, ValuesErrorsAndKeys)
{
    Engine engine;
    struct Case {
        const char* what;
        std::string text;
        uint8_t status;
        double value, error;
    } cases[] = {
        {"methane: four C-H, alkane correction", Estimation("methane"), 0, -1.2288, 0.062},
        {"ethanol: alcohol correction and class", Estimation("ethanol"), 0, 3.6351, 0.061},
        // Hydrogen first: "H  1C  " matches the C-H row through its reverse key.
        {"methane written hydrogen first", MolfileText(Atoms({"H", "C", "H", "H", "H"}), {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1}}),
         0, -1.2288, 0.062},
        // 6 C-H, 2 C-N, the N-N bond as "NIT1NIT" and N=O as "NIT2O  "; no correction.
        {"nitrosamine", Nitrosamine(), 0, 6 * -0.1197 + 2 * 1.3001 + 1.0956 + 1.0956, 0.34},
        {"benzene: alkylbenzene class", Estimation("benzene"), 0, 6 * 0.2638 - 6 * 0.1543, 0.063},
        // Two alcohol groups: one extra alcohol correction of -3.
        {"ethylene glycol", EthyleneGlycol(), 0, 4 * -0.1197 + 0.1163 + 2 * 1.0855 + 2 * 3.2318 - 3.0, 0.061},
        // Two two-connected aromatic nitrogens in one ring: -2.5.
        {"pyrimidine", Pyrimidine(), 0, 4 * 1.6282 + 2 * 0.2638 + 4 * -0.1543 - 2.5, 0.34},
        {"epoxide", EthyleneOxide(), 0, 4 * -0.1197 + 0.1163 + 2 * 1.0855 + 0.5, 0.236},
        {"cyclic monoether", Tetrahydrofuran(), 0, 8 * -0.1197 + 3 * 0.1163 + 2 * 1.0855 + 0.9, 0.236},
        {"acetal", Dimethoxymethane(), 0, 8 * -0.1197 + 4 * 1.0855 - 0.7, 0.236},
        {"tin has no atom code", Tetramethyltin(), 2, 0, 0},
    };
    for (const Case& c : cases) {
        const HenryRun run = RunHenry(c.text, kHenryByBonds);
        EXPECT_EQ(run.status, c.status) << c.what;
        EXPECT_NEAR(run.value, c.value, 1e-9) << c.what;
        EXPECT_NEAR(run.error, c.error, 1e-9) << c.what;
    }
}

TEST(HenryGroups, RegressionAndRefusals)
{
    Engine engine;
    struct Case {
        const char* what;
        std::string text;
        uint8_t status;
        double value;
    } cases[] = {
        // S = -0.62 + 1.8 - 4.64, X = sqrt(2): 3.46 + 0.34 sqrt(2) - 0.37.
        {"ethanol", Estimation("ethanol"), 0, 3.46 + 0.34 * std::sqrt(2.0) - 0.37},
        {"methane", Estimation("methane"), 0, -1.26},
        {"ethylene glycol: two polar groups", EthyleneGlycol(), 3, 0},
        // Each aldehyde group of a dialdehyde is a polar group of its own.
        {"butanedial: two aldehyde groups", FixtureText("perception/butanedial.mol"), 3, 0},
        {"fluorobenzene: aromatic fluorine", Fluorobenzene(), 2, 0},
        {"tin: an atom no group covers", Tetramethyltin(), 2, 0},
    };
    for (const Case& c : cases) {
        const HenryRun run = RunHenry(c.text, kHenryByGroups);
        EXPECT_EQ(run.status, c.status) << c.what;
        EXPECT_NEAR(run.value, c.value, 1e-9) << c.what;
        EXPECT_NEAR(run.error, c.status == 0 ? 0.2 : 0.0, 1e-12) << c.what;
    }
    // The furan oxygen counts as a ring oxygen (polar) and as a furan oxygen
    // (not polar): one polar group. X = 5 / 2.
    const HenryRun furan = RunHenry(Furan(), kHenryByGroups);
    EXPECT_EQ(furan.status, 0);
    EXPECT_NEAR(furan.value, -(4 * -0.31 + 4 * 0.30 - 3.19 - 0.02) + 0.34 * 2.5 - 0.37, 1e-9);
    // Every counted atom's mark is cleared again.
    CDrawAction m;
    ASSERT_TRUE(Prepared(m, EthyleneGlycol()));
    uint8_t status = 0;
    long double error = 0, value = 0;
    RunHenryMethod(m, 1, kHenryByGroups, status, error, value);
    for (int32_t a = m.FirstAtom(1); a <= m.LastAtom(1); ++a) EXPECT_EQ(m.Atom(a).Mark, 0) << a;
}

TEST(HenryReport, RowsByStatus)
{
    Engine engine;
    // Both usable: the report starts with an empty line.
    EXPECT_EQ(Lines(HenryReport(Estimation("ethanol"))),
              (std::vector<std::string>{"", kStars, "Estimation of Henry's Constant (H)", kStars, "",
                                        "1. method: H = 3.635 log[unitless]",
                                        kBlanks + "     Estimation of mean error..: 0.0610", "",
                                        "2. method: H = 3.571 log[unitless]",
                                        kBlanks + "     Estimation of mean error..: 0.200"}));
    EXPECT_TRUE(Entry(6).Present && Entry(7).Present);
    EXPECT_NEAR(Value(6), 3.6351, 1e-9);
    EXPECT_NEAR(Value(7), 3.5708, 1e-4);

    // Two polar groups: the first error line without the eleven blanks.
    EXPECT_EQ(Lines(HenryReport(EthyleneGlycol())),
              (std::vector<std::string>{kStars, "Estimation of Henry's Constant (H)", kStars, "",
                                        "1. method: H = 5.272 log[unitless]",
                                        "     Estimation of mean error..: 0.0610", "",
                                        "2. method: The Method is not usable for this type of molecule.",
                                        "     Two or more polar groups is in the compound."}));
    // A failed method stores nothing.
    EXPECT_TRUE(Entry(6).Present);
    EXPECT_FALSE(Entry(7).Present);

    EXPECT_EQ(Lines(HenryReport(Fluorobenzene())).back(), "2. method: The Method is not usable for this type of molecule.");
    EXPECT_EQ(Lines(HenryReport(Tetramethyltin())),
              (std::vector<std::string>{kStars, "Estimation of Henry's Constant (H)", kStars, "",
                                        "1. method: The Method is not usable for this type of molecule", "",
                                        "2. method: The Method is not usable for this type of molecule."}));
    EXPECT_FALSE(Entry(6).Present || Entry(7).Present);

    // Another unit: the value converted, the error half the spread of value
    // plus and minus error.
    HenryOutputUnit = 4;
    const std::vector<std::string> converted = Lines(HenryReport(Estimation("ethanol")));
    ASSERT_EQ(converted.size(), 10u);
    EXPECT_EQ(converted[5].rfind("1. method: H = ", 0), 0u);
    EXPECT_EQ(converted[5].substr(converted[5].size() - 18), " [atm.m.m.m.m/mol]");
    auto atmCubicMetre = [](double v) { return 1 / (std::pow(10.0, v) * 40.87273256983342); };
    EXPECT_NEAR(Value(6) / atmCubicMetre(3.6351), 1.0, 1e-6);
    EXPECT_NEAR(Error(6) / ((atmCubicMetre(3.6351 - 0.061) - atmCubicMetre(3.6351 + 0.061)) / 2), 1.0, 1e-6);
    HenryOutputUnit = 3;

    // The indent goes before every line, empty ones included.
    ReportIndent = "  ";
    for (const std::string& line : Lines(HenryReport(Estimation("methane")))) EXPECT_EQ(line.rfind("  ", 0), 0u) << line;
}

// Measured Henry's law constants at 25 C as the literature compilations give
// them (R. Sander, Atmos. Chem. Phys. 15, 4399 (2015); W. M. Meylan, P. H.
// Howard, Environ. Toxicol. Chem. 10, 1283 (1991)), written here as
// log(Cwater / Cair) with RT = 0.024465 atm m3/mol: each method within 0.6 of
// them (the regression, which has no epoxide term, is 0.53 off for ethylene oxide).
TEST(HenryMethods, FollowMeasuredValues)
{
    Engine engine;
    struct Case {
        const char* name;
        std::string text;
        double measured;
    } cases[] = {{"methane", Estimation("methane"), -1.43},
                 {"ethane", Estimation("ethane"), -1.31},
                 {"propane", Estimation("propane"), -1.46},
                 {"n-butane", Estimation("n_butane"), -1.59},
                 {"ethanol", Estimation("ethanol"), 3.69},
                 {"methanol", Estimation("methanol"), 3.73},
                 {"benzene", Estimation("benzene"), 0.64},
                 {"toluene", Estimation("toluene"), 0.57},
                 {"acetone", Estimation("acetone"), 2.79},
                 {"chloromethane", Estimation("chloromethane"), 0.44},
                 {"diethyl ether", Estimation("diethyl_ether"), 1.30},
                 {"ethylene oxide", EthyleneOxide(), 2.22},
                 {"tetrahydrofuran", Tetrahydrofuran(), 2.54}};
    for (const Case& c : cases) {
        HenryReport(c.text);
        for (int e : {6, 7}) {
            ASSERT_TRUE(Entry(e).Present) << c.name << " entry " << e;
            EXPECT_NEAR(Value(e), c.measured, 0.6) << c.name << " entry " << e;
        }
    }
}

TEST(JobackFragments, Codes)
{
    Engine engine;
    using Codes = std::vector<std::string>;
    const Codes benzeneRing = {"C  *1A4A4A", "C  *1H4A4A", "C  *1H4A4A", "C  *1H4A4A", "C  *1H4A4A", "C  *1H4A4A"};
    auto withRing = [&](Codes first) {
        first.insert(first.end(), benzeneRing.begin(), benzeneRing.end());
        return first;
    };
    struct Case {
        const char* what;
        std::string text;
        Codes codes;
        uint8_t status;
    } cases[] = {
        {"ethanol", Estimation("ethanol"), {"C   1A1H1H1H", "C   1A1A1H1H", "O   1H1CP"}, 0},
        {"acetic acid", Estimation("acetic_acid"), {"-(C=O)-O-H", "C   1A1H1H1H"}, 0},
        {"acetamide", Acetamide(), {"-(C=O)-NH2", "C   1A1H1H1H"}, 0},
        {"nitrobenzene", Nitrobenzene(), withRing({"-NO2"}), 0},
        {"nitrobenzene drawn with charges", ChargedNitrobenzene(), withRing({"-NO2"}), 0},
        {"benzonitrile", Benzonitrile(), withRing({"Ar-CN"}), 0},
        {"benzonitrile, nitrogen first", BenzonitrileNitrogenFirst(), {"Ar-CN", "C  *1A4A4A", "C  *1H4A4A",
                                                                      "C  *1H4A4A", "C  *1H4A4A", "C  *1H4A4A", "C  *1H4A4A"}, 0},
        {"dimethyl sulfone", DimethylSulfone(), {"S   1A1A2O2O", "C   1A1H1H1H", "C   1A1H1H1H"}, 3},
        // A ring sulfone: no group for the sulfur, which is missing under its
        // atom code; its oxygens reach the second pass.
        {"sulfolane", Sulfolane(), {"S   1A1A2A2A", "O   1A1A", "O   1A1A", "C  *1A1A1H1H", "C  *1A1A1H1H",
                                    "C  *1A1A1H1H", "C  *1A1A1H1H"}, 3},
        {"ring amide", Pyrrolidone(), {"-(C*=O)-N*H-", "C  *1A1A1H1H", "C  *1A1A1H1H", "C  *1A1A1H1H"}, 0},
        {"open-chain secondary amide", MethylAcetamide(), {"-(C=O)-NH-", "C   1A1H1H1H", "C   1A1H1H1H"}, 0},
        // The second carbonyl finds the shared nitrogen or oxygen taken and is
        // a plain carbonyl: each atom is summed once.
        {"ring imide", Succinimide(), {"-(C*=O)-N*H-", ">C*=O", "C  *1A1A1H1H", "C  *1A1A1H1H"}, 0},
        // A lactone takes the ester group with the ring's atoms.
        {"lactone", Butyrolactone(), {"-(C*=O)-O*-", "C  *1A1A1H1H", "C  *1A1A1H1H", "C  *1A1A1H1H"}, 0},
        // A pyrrole-type NH is Joback's ring >NH (without it indoles and pyrroles were refused).
        {"pyrrole", Pyrrole(), {"N  *1H4A4A", "C  *1H4A4A", "C  *1H4A4A", "C  *1H4A4A", "C  *1H4A4A"}, 0},
        {"cyclic anhydride", MaleicAnhydride(), {"-(C*=O)-O*-", ">C*=O", "C  *1A1H2A", "C  *1A1H2A"}, 0},
        {"open anhydride", AceticAnhydride(), {"-(C=O)-O-", ">C=O", "C   1A1H1H1H", "C   1A1H1H1H"}, 0},
        {"trimethylsilane", Trimethylsilane(), {"Si  1A1A1A1H", "C   1A1H1H1H", "C   1A1H1H1H", "C   1A1H1H1H"}, 3},
        {"chloromethane", Estimation("chloromethane"), {"C   1A1H1H1H", "Cl  1A"}, 0},
        {"dichloromethane", Dichloromethane(), {"C   1A1A1H1H", "Cl  1CP", "Cl  1CP"}, 0},
        {"benzene", Estimation("benzene"), Codes(6, "C  *1H4A4A"), 0},
        // Methane's carbon is four hydrogen tokens, a code without a row.
        {"methane", Estimation("methane"), {"C   1H1H1H1H"}, 3},
        {"tin: a generic code without a row", Tetramethyltin(), {"Sn  1A1A1A1A", "C   1A1H1H1H", "C   1A1H1H1H",
                                                                 "C   1A1H1H1H", "C   1A1H1H1H"}, 3},
    };
    for (const Case& c : cases) {
        Codes codes = JobackCodes(c.text, c.status);
        // First-pass groups come first; the order within each pass follows the atoms.
        EXPECT_EQ(codes, c.codes) << c.what;
    }
}

// Ethane and acetone. Ethane's figures follow from the seed rows; acetone's
// are the worked example of the Joback method (K. G. Joback, R. C. Reid,
// Chem. Eng. Commun. 57, 233 (1987), as the method's public description
// works it): Tb 322.11 K, Pc 48.025 bar, Vc 209.5, Hf -217.83 and Gf -154.54
// kJ/mol, Cp at 300 K 75.3264 J/(mol K). Its critical temperature is not
// compared: the engine divides Stein and Brown's boiling point, not Joback's.
TEST(JobackEstimates, EthaneAndAcetone)
{
    Engine engine;
    CDrawAction ethane;
    ASSERT_TRUE(ReadOne(ethane, Estimation("ethane")));
    std::string report;
    ASSERT_EQ(EstimateJobackProperties(1, ethane, 18, report), 0);
    EXPECT_EQ(LastErrorCode, 0);
    struct Expected {
        int entry;
        double value, error, tolerance;
    } ethaneValues[] = {{8, 237.19, 20.4, 0.01}, {9, 245.36, 0, 1e-9},  {10, 388.57, 0, 0.01},
                        {11, 50.30, 0, 0.01},    {12, 147.5, 0, 1e-9},   {13, 112.3, 25, 1e-9},
                        {14, -84.61, 0, 1e-9},   {16, -34.04, 0, 1e-9},  {17, 51.64, 0, 0.01}};
    for (const Expected& e : ethaneValues) {
        EXPECT_TRUE(Entry(e.entry).Present) << e.entry;
        EXPECT_NEAR(Value(e.entry), e.value, e.tolerance) << e.entry;
        EXPECT_NEAR(Error(e.entry), e.error, 1e-9) << e.entry;
    }
    EXPECT_FALSE(Entry(15).Present);
    const std::vector<std::string> lines = Lines(report);
    const std::vector<std::string> head = {"", kStars, " Estimation of the Boiling and Freezing points.", kStars, "",
                                           "Normal Boiling Point [p=1atm]: 237.19 [K]", "Standard Error: 20.400 [K]",
                                           "Joback fragmentation method modified by S.E. Stein", "", "",
                                           "Normal Boiling Point [p=1atm]: 245.36 [K]",
                                           "Standard Error: Error was not estimated.", "Joback fragmentation method ",
                                           "", "", "Freezing Point [p=1atm]: 112.30 [K]", "Standard Error: 25.000 [K]"};
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[lines.size() - 4], "Ideal gas thermal capacity for T= 298.15 [K] and p=1atm: 51.641 [J/(mol.K)]");
    int notEstimated = 0;
    for (const std::string& line : lines) notEstimated += line == "Standard Error: Error was not estimated.";
    EXPECT_EQ(notEstimated, 7);

    EstimationTemperature = Real6::From(300.0L);
    CDrawAction acetone;
    ASSERT_TRUE(ReadOne(acetone, Estimation("acetone")));
    report.clear();
    ASSERT_EQ(EstimateJobackProperties(1, acetone, 18, report), 0);
    // The published worked example of acetone, freezing point 173.5 K included
    // (Joback and Reid's intercept 122.5).
    const Expected acetoneValues[] = {
        {9, 322.11, 0, 1e-6}, {11, 48.025, 0, 1e-3}, {12, 209.5, 0, 1e-9}, {13, 173.5, 25, 1e-6}, {14, -217.83, 0, 1e-6},
        {16, -154.54, 0, 1e-6}, {17, 75.3264, 0, 1e-4}};
    for (const Expected& e : acetoneValues) {
        EXPECT_TRUE(Entry(e.entry).Present) << e.entry;
        EXPECT_NEAR(Value(e.entry), e.value, e.tolerance) << e.entry;
    }
}

TEST(JobackEstimates, Failures)
{
    Engine engine;
    // Methane: a missing fragment, no report, no flags.
    CDrawAction methane;
    ASSERT_TRUE(ReadOne(methane, Estimation("methane")));
    std::string report;
    EXPECT_EQ(EstimateJobackProperties(1, methane, 18, report), 2);
    EXPECT_EQ(LastErrorCode, 23);
    EXPECT_EQ(Lines(report), (std::vector<std::string>{"", "There is a missing fragment in the Joback set.",
                                                       "C   1H1H1H1H  Non available value "}));
    for (int e = kJobackFirstEntry; e <= kJobackLastEntry; ++e) EXPECT_FALSE(Entry(e).Present) << e;

    // A hydroperoxide: the thermochemical increments are markers. Each failed
    // property names the group without an increment on the line below it.
    CDrawAction peroxide;
    ASSERT_TRUE(ReadOne(peroxide, MethylHydroperoxide()));
    ASSERT_EQ(EstimateJobackProperties(1, peroxide, 18, report), 0);
    const std::vector<std::string> lines = Lines(report);
    int failed = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(" Property estimation failed. ") != std::string::npos) {
            ++failed;
            EXPECT_TRUE(lines[i].rfind("Heat of Formation", 0) == 0 || lines[i].rfind("Gibbs Energy", 0) == 0 ||
                        lines[i].rfind("Ideal gas thermal capacity", 0) == 0)
                << lines[i];
            ASSERT_LT(i + 2, lines.size());
            EXPECT_EQ(lines[i + 1], "-OOH  Non available value ");
            EXPECT_EQ(lines[i + 2], "");
        }
    EXPECT_EQ(failed, 3);

    for (int e : {14, 16, 17}) {
        EXPECT_FALSE(Entry(e).Present) << e;
        EXPECT_EQ(Error(e), -1.0) << e;
    }
    for (int e : {8, 9, 10, 11, 12, 13}) EXPECT_TRUE(Entry(e).Present) << e;

    // A sulfide: no Stein and Brown increment for -S- is available, so that
    // boiling point (and the critical temperature made from it) fails naming
    // the group, while Joback's own boiling point is estimated.
    CDrawAction sulfide;
    ASSERT_TRUE(ReadOne(sulfide, DimethylSulfide()));
    std::string sulfideReport;
    ASSERT_EQ(EstimateJobackProperties(1, sulfide, 18, sulfideReport), 0);
    EXPECT_FALSE(Entry(8).Present);
    EXPECT_FALSE(Entry(10).Present);
    EXPECT_TRUE(Entry(9).Present && Entry(13).Present);
    const std::vector<std::string> sulfideLines = Lines(sulfideReport);
    std::vector<std::string> named;
    for (size_t i = 0; i + 1 < sulfideLines.size(); ++i)
        if (sulfideLines[i].find(" Property estimation failed. ") != std::string::npos)
            named.push_back(sulfideLines[i].substr(0, sulfideLines[i].find(':')) + "|" + sulfideLines[i + 1]);
    EXPECT_EQ(named, (std::vector<std::string>{"Normal Boiling Point [p=1atm]|S   1A1A  Non available value ",
                                               "Critical Temperature|S   1A1A  Non available value "}));
}

// A group of the first pass covers its atoms, so without its row the sum would
// silently leave the group out (methyl acetate came out as ethane). Such a
// molecule is refused with the group named; with the shipped table, every
// answer sums a row for each of its codes.
TEST(JobackEstimates, NoPartialSums)
{
    Engine engine;
    struct Case {
        const char* what;
        std::string text;
        std::string group;
    } cases[] = {
        {"methyl acetate", MethylAcetate(), "-(C=O)-O-"},
        {"acetanilide", Acetanilide(), "-(C=O)-NH-"},
        {"dimethyl sulfoxide", DimethylSulfoxide(), "S   1A1A2O"},
        {"sulfolane: a ring sulfone has no group", Sulfolane(), "S   1A1A2A2A"},
    };
    for (const Case& c : cases) {
        FillContributionTables();
        std::string padded = c.group;
        padded.resize(kJobackKeyLength, ' ');
        for (int i = 0; i < JobackGroupRowCount; ++i)
            if (JobackGroupTable[i].Key == std::string_view(padded)) JobackGroupTable[i].Key.Assign("withdrawn");
        CDrawAction m;
        ASSERT_TRUE(ReadOne(m, c.text)) << c.what;
        std::string report;
        EXPECT_EQ(EstimateJobackProperties(1, m, 18, report), 2) << c.what;
        EXPECT_EQ(LastErrorCode, 23) << c.what;
        for (int e = kJobackFirstEntry; e <= kJobackLastEntry; ++e) EXPECT_FALSE(Entry(e).Present) << c.what << " " << e;
        const std::vector<std::string> lines = Lines(report);
        ASSERT_GE(lines.size(), 3u) << c.what;
        EXPECT_EQ(lines[1], "There is a missing fragment in the Joback set.") << c.what;
        EXPECT_EQ(lines[2], c.group + "  Non available value ") << c.what;

        // The shipped table: refused, or every code's row in the sum.
        FillContributionTables();
        CDrawAction again;
        ASSERT_TRUE(Prepared(again, c.text));
        JobackFragments fragments;
        if (JobackFragmentation(again, 1, fragments) != 0) {
            EXPECT_FALSE(fragments.Missing.empty()) << c.what;
            continue;
        }
        long double tb = 198.2L;
        for (const std::string& code : fragments.Codes) {
            const JobackGroupRow* row = FindJobackGroupRow(code);
            ASSERT_NE(row, nullptr) << c.what << " " << code;
            tb += row->First[4].Value();
        }
        EXPECT_NEAR(static_cast<double>(fragments.Sums.TbJ), static_cast<double>(tb), 1e-9) << c.what;
    }
}

TEST(JobackEstimates, CriticalFormulasOutOfRange)
{
    Engine engine;
    // Increments that put the critical-temperature denominator and the
    // critical-pressure base below zero: both not estimable, the rest kept.
    for (int i = 0; i < JobackGroupRowCount; ++i)
        if (JobackGroupTable[i].Key == std::string_view("C   1A1H1H1H")) {
            JobackGroupTable[i].First[0] = Real6::From(0.7L);
            JobackGroupTable[i].First[1] = Real6::From(0.1L);
            JobackGroupTable[i].First[3] = Real6::From(300.0L);
        }
    CDrawAction ethane;
    ASSERT_TRUE(ReadOne(ethane, Estimation("ethane")));
    std::string report;
    ASSERT_EQ(EstimateJobackProperties(1, ethane, 18, report), 0);
    EXPECT_FALSE(Entry(10).Present || Entry(11).Present);
    EXPECT_EQ(Error(10), -1.0);
    EXPECT_EQ(Error(11), -1.0);
    EXPECT_TRUE(Entry(8).Present && Entry(12).Present && Entry(17).Present);
    // A raw Stein and Brown sum above 700 K takes the linear correction.
    EXPECT_NEAR(Value(8), 798.2 + 282.7 - 0.5209 * 798.2, 1e-3);
    int failed = 0;
    for (const std::string& line : Lines(report)) failed += line == "Critical Temperature:  Property estimation failed. " ||
                                                               line == "Critical Pressure:  Property estimation failed. ";
    EXPECT_EQ(failed, 2);
}

TEST(EstimationDrivers, SelectorsAndPreparation)
{
    Engine engine;
    CDrawAction m;
    std::string report;
    ASSERT_TRUE(ReadOne(m, Estimation("ethanol")));
    EXPECT_EQ(EstimateLogP(1, m, 14, report), 8);
    EXPECT_EQ(EstimateHenryConstant(1, m, 11, report), 8);
    EXPECT_EQ(EstimateHenryConstant(1, m, 15, report), 8);
    EXPECT_TRUE(report.empty());
    EXPECT_EQ(m.LastAtom(1), 3) << "an unserved selector leaves the molecule untouched";

    // Ethanol gives every group; then a structure that fails the valence check
    // clears every flag, whatever the earlier run left.
    for (auto driver : {EstimateLogP, EstimateMolarRefractivity, EstimateHenryConstant, EstimateJobackProperties}) {
        CDrawAction ethanol;
        ASSERT_TRUE(ReadOne(ethanol, Estimation("ethanol")));
        EXPECT_EQ(driver(1, ethanol, 18, report), 0);
    }
    // Crippen's refractivity (entry 4) has no values for ethanol's classes.
    for (int e : {0, 1, 2, 5, 6, 7, 8, 9, 17}) EXPECT_TRUE(Entry(e).Present) << e;
    struct Run {
        EstimationMethods::Driver driver;
        uint8_t status;
    } runs[] = {{EstimateLogP, 7}, {EstimateMolarRefractivity, 7}, {EstimateHenryConstant, 7},
                {EstimateJobackProperties, 7}};
    report.clear();
    for (const Run& run : runs) {
        CDrawAction bad;
        ASSERT_TRUE(ReadOverfullCarbon(bad, PentavalentCarbon()));
        EXPECT_EQ(run.driver(1, bad, 18, report), run.status);
        EXPECT_EQ(bad.Atom(1).ValenceMark, 1);
        EXPECT_EQ(bad.Atom(2).ValenceMark, 0);
    }
    EXPECT_TRUE(report.empty());
    for (const MethodResult& r : EstimationResults->Entries) EXPECT_FALSE(r.Present);
}

TEST(ValenceCheck, AcceptedPatterns)
{
    Engine engine;
    struct Case {
        const char* what;
        std::string text;
        bool passes;
    } cases[] = {
        {"nitro drawn N(=O)=O", Nitromethane("O"), true},
        {"the same with sulfur", Nitromethane("S"), false},
        {"five-neighbour carbon", PentavalentCarbon(), false},
        {"benzene", Estimation("benzene"), true},
        {"acetamide", Acetamide(), true},
        {"dimethyl sulfone", DimethylSulfone(), true},
        {"benzonitrile", Benzonitrile(), true},
        {"nitrosamine", Nitrosamine(), true},
        {"tetramethyltin", Tetramethyltin(), true},
        {"iron", MolfileText(Atoms({"Fe"}), {}), false},
    };
    for (const Case& c : cases) {
        CDrawAction m;
        ASSERT_TRUE(c.text == PentavalentCarbon() ? ReadOverfullCarbon(m, c.text) : ReadOne(m, c.text)) << c.what;
        EXPECT_EQ(PrepareForEstimation(m, 1), c.passes) << c.what;
    }
    // Seven neighbours keep six codes, sorted.
    std::vector<BondLine> bonds;
    for (int i = 2; i <= 8; ++i) bonds.push_back({1, i, 1});
    CDrawAction m;
    ASSERT_TRUE(ReadOverfullCarbon(m, MolfileText(Atoms({"C", "Cl", "C", "Br", "F", "C", "O", "N"}), bonds)));
    EXPECT_EQ(BuildNeighbourCodes(m, 1), "1 61 61 71 81 9117");
    EXPECT_FALSE(CheckAtomValence(m, 1));
}

TEST(DoubleBondCompletion, RebuildAndComplete)
{
    Engine engine;
    auto order = [](const CDrawAction& m, int a, int b) {
        const AtomRecord& atom = m.Atom(a);
        for (int k = 1; k <= atom.NeighbourCount; ++k)
            if (atom.Neighbours[k] == b) return static_cast<int>(atom.BondOrders[k]);
        return -1;
    };
    // Benzene read with aromatic bonds: mode 1 places 1-2, 3-4, 5-6.
    std::vector<BondLine> ring;
    for (int i = 1; i <= 6; ++i) ring.push_back({i, i % 6 + 1, 4});
    CDrawAction benzene;
    ASSERT_TRUE(ReadOne(benzene, MolfileText(std::vector<AtomLine>(6, AtomLine{"C"}), ring)));
    ASSERT_GE(benzene.AddHydrogens_2D(1), 0);
    benzene.DoplnenieDvojitychVazieb(1, 1);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(benzene.Atom(i).AtomType, kTypeC2) << i;
        EXPECT_EQ(order(benzene, i, i % 6 + 1), i % 2 == 1 ? 2 : 1) << i;
    }
    // Benzene drawn the other way round: mode 0 rebuilds the same bonds.
    CDrawAction shifted;
    ASSERT_TRUE(ReadOne(shifted, MolfileText(std::vector<AtomLine>(6, AtomLine{"C"}),
                                             {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 6, 1}, {6, 1, 2}})));
    ASSERT_GE(shifted.AddHydrogens_2D(1), 0);
    shifted.DoplnenieDvojitychVazieb(1, 0);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(order(shifted, i, i % 6 + 1), i % 2 == 1 ? 2 : 1) << i;
    // A sulfone keeps both S=O bonds; a chain of three sp2 carbons leaves one single.
    CDrawAction sulfone;
    ASSERT_TRUE(ReadOne(sulfone, DimethylSulfone()));
    ASSERT_GE(sulfone.AddHydrogens_2D(1), 0);
    sulfone.DoplnenieDvojitychVazieb(1, 0);
    EXPECT_EQ(order(sulfone, 2, 3), 2);
    EXPECT_EQ(order(sulfone, 2, 4), 2);
    CDrawAction allyl;
    ASSERT_TRUE(ReadOne(allyl, MolfileText(Atoms({"C", "C", "C", "C"}), {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}})));
    ASSERT_GE(allyl.AddHydrogens_2D(1), 0);
    allyl.DoplnenieDvojitychVazieb(1, 0);
    EXPECT_EQ(order(allyl, 1, 2), 2);
    EXPECT_EQ(order(allyl, 2, 3), 1);
    EXPECT_EQ(order(allyl, 3, 4), 2);
}
