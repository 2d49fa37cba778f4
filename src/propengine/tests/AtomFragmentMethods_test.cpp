#include "propengine/AtomCodes.h"
#include "propengine/AtomFragmentMethods.h"
#include "propengine/AtomTypes.h"
#include "propengine/ContributionTables.h"
#include "propengine/LibraryState.h"
#include "propengine/Tesmadin.h"
#include "propengine/tests/MolfileText.h"
#include "propengine/tests/PerceptionFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

using namespace propengine;
using namespace propengine_test;

namespace {

// The load-time tables and an empty indent, as after library initialisation;
// the indent goes back to what it was.
struct Engine {
    std::string savedIndent = ReportIndent;
    Engine()
    {
        LoadTypeTables();
        ReportIndent.clear();
        for (MethodResult& r : EstimationResults->Entries) r = MethodResult{};
    }
    ~Engine()
    {
        ReportIndent = savedIndent;
        FillContributionTables();
    }
};

// Runs a driver on the molfile text: the report it wrote.
std::string RunDriver(const std::string& text, uint8_t kind, uint8_t method = 18)
{
    CDrawAction m;
    EXPECT_TRUE(ReadOne(m, text));
    std::string report;
    const uint8_t result = kind == kLogP ? EstimateLogP(1, m, method, report)
                                         : EstimateMolarRefractivity(1, m, method, report);
    EXPECT_EQ(result, 0);
    return report;
}

const MethodResult& Entry(int e) { return EstimationResults->Entries[static_cast<size_t>(e)]; }
double Value(int e) { return static_cast<double>(Entry(e).Value.Value()); }
double Error(int e) { return static_cast<double>(Entry(e).StdError.Value()); }

const std::vector<std::string> kHeaderMr = {
    "", std::string(72, '*'), " Estimation of Molar Refractivity", std::string(72, '*'), ""};

} // namespace

TEST(AtomClassMethods, MethaneMolarRefractivityReport)
{
    Engine engine;
    const std::vector<std::string> lines = Lines(RunDriver(Estimation("methane"), kMolarRefractivity));
    std::vector<std::string> expected = kHeaderMr;
    for (const char* line : {"MR............:     6.88 [cm.cm.cm/mol]", "St..deviation.:     1.27",
                             "by Crippen's fragmentation: J.Chem.Inf.Comput.Sci.,27,21(1987).", "",
                             "MR............:     6.35 [cm.cm.cm/mol]", "St..deviation.:     0.77",
                             "by Viswanadhan's fragmentation: J.Chem.Inf.Comput.Sci.,29,163(1989).", ""})
        expected.push_back(line);
    EXPECT_EQ(lines, expected);
    EXPECT_NEAR(Value(4), 6.8844, 1e-9);
    EXPECT_NEAR(Error(4), 1.27, 1e-9);
    EXPECT_NEAR(Value(5), 6.3468, 1e-9);
    EXPECT_NEAR(Error(5), 0.77, 1e-9);
    EXPECT_TRUE(Entry(4).Present && Entry(5).Present);
    // Molar refractivity touches no log P entry.
    EXPECT_FALSE(Entry(0).Present || Entry(1).Present || Entry(2).Present);
}

TEST(AtomClassMethods, ReportLinesCarryTheIndent)
{
    Engine engine;
    ReportIndent = "   ";
    const std::vector<std::string> lines = Lines(RunDriver(Estimation("methane"), kMolarRefractivity));
    ASSERT_EQ(lines.size(), 13u);
    for (const std::string& line : lines)
        if (!line.empty()) {
            EXPECT_EQ(line.rfind("   ", 0), 0u) << line;
        }
    EXPECT_EQ(lines[5], "   MR............:     6.88 [cm.cm.cm/mol]");
}

TEST(AtomClassMethods, MethaneLogPWithoutBrotoFragment)
{
    Engine engine;
    const std::vector<std::string> lines = Lines(RunDriver(Estimation("methane"), kLogP));
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[2], " Estimation of logarithm of Partition Coefficient [n-Octanol/Water] Log(p)");
    EXPECT_EQ(lines[5], "Log(p)........:     1.09");
    EXPECT_EQ(lines[6], "St..deviation.:     0.47");
    EXPECT_EQ(lines[9], "Log(p)........:     1.09");
    EXPECT_EQ(lines[10], "St..deviation.:     0.49");
    EXPECT_NEAR(Value(0), 1.0899, 1e-9);
    EXPECT_NEAR(Value(1), 1.0901, 1e-9);
    EXPECT_NEAR(Error(1), 0.49, 1e-9);
    // The carbon's fragment "C " is not in the fragment table: nothing stored.
    const std::vector<std::string> broto(lines.begin() + 14, lines.end());
    EXPECT_EQ(broto, (std::vector<std::string>{"Estimation using Broto's fragmentation method", "C   Non available value ",
                                                "Log(p) can't be calculated by Broto's method:",
                                                " Eur.J.Med.Chem.- Chim.Theor.,19,71(1984)."}));
    EXPECT_EQ(lines[12], "");
    EXPECT_EQ(lines[13], "");
    EXPECT_TRUE(Entry(0).Present && Entry(1).Present);
    EXPECT_FALSE(Entry(2).Present);
}

TEST(BrotoMethod, SumsAndConjugation)
{
    Engine engine;
    // The value and error of a fragment row, as the table holds them.
    auto row = [](const char* code, bool error) {
        const BrotoFragmentRow* r = FindBrotoFragmentRow(code);
        EXPECT_NE(r, nullptr) << code;
        return r ? static_cast<double>((error ? r->Error : r->Value).Value()) : 0.0;
    };
    auto shown = [](double value) {
        char text[64];
        std::snprintf(text, sizeof text, "Log(p)........: %8.2f", value);
        return std::string(text);
    };
    struct Case {
        const char* name;
        double value, error;
        std::string shown;
    } cases[] = {
        {"benzene", 1.866, 0.036, "Log(p)........:     1.87"},
        {"ethanol", 0.097, 0.09, "Log(p)........:     0.10"},
        // Two conjugations of 0.27 (error 0.019) on top of the fragments.
        {"butadiene", 2 * row("C 2", false) + 2 * row("C 21", false) + 0.54,
         2 * row("C 2", true) + 2 * row("C 21", true) + 0.038, ""},
        {"styrene", row("C 2", false) + row("C 21", false) + row("C 551", false) + 5 * 0.311 + 0.27,
         row("C 2", true) + row("C 21", true) + row("C 551", true) + 5 * 0.006 + 0.019, ""},
    };
    for (Case& c : cases) {
        if (c.shown.empty()) c.shown = shown(c.value);
        const std::vector<std::string> lines = Lines(RunDriver(Estimation(c.name), kLogP));
        ASSERT_TRUE(Entry(2).Present) << c.name;
        EXPECT_NEAR(Value(2), c.value, 1e-9) << c.name;
        EXPECT_NEAR(Error(2), c.error, 1e-9) << c.name;
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[lines.size() - 4], c.shown) << c.name;
        EXPECT_EQ(lines[lines.size() - 2], "by Broto's method: Eur.J.Med.Chem.- Chim.Theor.,19,71(1984).");
    }
}

TEST(BrotoMethod, ConjugationCorrectionPerAtom)
{
    Engine engine;
    struct Case {
        const char* name;
        double total;
    } cases[] = {{"butadiene", 0.54}, {"styrene", 0.27}, {"benzene", 0}, {"ethylene", 0}, {"acetone", 0}};
    for (const Case& c : cases) {
        CDrawAction m;
        ASSERT_TRUE(ReadOne(m, Estimation(c.name)));
        ASSERT_GE(m.AddHydrogens_2D(1), 0);
        PrepareWorkingBondCodes(m, 1);
        ASSERT_EQ(Perceive(m), 0);
        long double total = 0;
        long double totalError = 0;
        for (int32_t a = m.FirstAtom(1); a <= m.LastAtom(1); ++a) {
            long double correction = 0;
            long double error = 0;
            ConjugationCorrection(m, a, correction, error);
            total += correction;
            totalError += error;
        }
        EXPECT_NEAR(static_cast<double>(total), c.total, 1e-12) << c.name;
        EXPECT_NEAR(static_cast<double>(totalError), c.total / 0.27 * 0.019, 1e-12) << c.name;
    }
}

TEST(AtomClassMethods, MissingCodesAndUnavailableValues)
{
    Engine engine;
    // Boron: no class; the code is named and both methods fail (its hydrogens,
    // on a heteroatom, have no Crippen refractivity either).
    std::vector<std::string> lines = Lines(RunDriver(MolfileText({{"B"}}, {}), kMolarRefractivity));
    ASSERT_GE(lines.size(), kHeaderMr.size() + 2);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(kHeaderMr.size())), kHeaderMr);
    EXPECT_EQ(lines[kHeaderMr.size()], "XXXX  Non available value ");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Missing fragment."), 2);
    EXPECT_FALSE(Entry(4).Present || Entry(5).Present);

    // Triphenylphosphine: every code is a row, but the phosphorus has no
    // Crippen refractivity. Viswanadhan's is stored.
    lines = Lines(RunDriver(Estimation("triphenylphosphine"), kMolarRefractivity));
    ASSERT_EQ(lines.size(), 5u + 3u + 4u);
    EXPECT_EQ(lines[5], "Missing fragment.");
    EXPECT_EQ(lines[6], "by Crippen's fragmentation: J.Chem.Inf.Comput.Sci.,27,21(1987).");
    EXPECT_EQ(lines[7], "");
    EXPECT_FALSE(Entry(4).Present);
    ASSERT_TRUE(Entry(5).Present);
    EXPECT_NEAR(Value(5), 10.0101 + 3 * 3.7593 + 15 * 3.4491 + 15 * 0.8939, 1e-9);
}

TEST(AtomClassMethods, UnavailableValueIsCaughtWhateverTheSum)
{
    Engine engine;
    // With strongly negative aromatic hydrogens the sum of triphenylphosphine's
    // log P by Crippen falls below the marker 1000; the marker row still fails
    // the method instead of giving a log P near 990.
    for (int i = 1; i <= AtomClassRowCount; ++i)
        if (AtomClassTable[i].Code == std::string_view("H 30")) AtomClassTable[i].LogPCrippen = Real6::From(-1.0L);
    const std::vector<std::string> lines = Lines(RunDriver(Estimation("triphenylphosphine"), kLogP));
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[5], "Missing fragment.");
    EXPECT_EQ(lines[6], "by Crippen's fragmentation: J.Chem.Inf.Comput.Sci.,27,21(1987).");
    EXPECT_FALSE(Entry(0).Present);
    EXPECT_FALSE(Entry(1).Present);  // Viswanadhan's phosphorus has no log P either
}

TEST(AtomClassMethods, SizeAndSelectorLimits)
{
    Engine engine;
    // 33 carbons and 68 hydrogens: 101 atoms, only the header.
    std::vector<AtomLine> atoms(33, AtomLine{"C"});
    std::vector<BondLine> bonds;
    for (int i = 1; i < 33; ++i) bonds.push_back({i, i + 1, 1});
    CDrawAction m;
    ASSERT_TRUE(ReadOne(m, MolfileText(atoms, bonds)));
    ASSERT_EQ(m.AddHydrogens_2D(1), 68);
    for (int32_t a = 1; a <= m.LastAtom(1); ++a) m.Atom(a).Tag.Assign("*");
    std::string report;
    uint8_t status = 9;
    RunAtomFragmentMethods(m, 1, kLogP, report, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Lines(report).size(), 5u);
    EXPECT_FALSE(Entry(0).Present);

    // A driver refuses a method of another property and clears its group.
    EstimationResults->Entries[0].Present = 1;
    EstimationResults->Entries[4].Present = 1;
    CDrawAction methane;
    ASSERT_TRUE(ReadOne(methane, Estimation("methane")));
    report.clear();
    EXPECT_EQ(EstimateLogP(1, methane, 14, report), 8);
    EXPECT_EQ(EstimateMolarRefractivity(1, methane, 13, report), 8);
    EXPECT_TRUE(report.empty());
    EXPECT_FALSE(Entry(0).Present || Entry(4).Present);
    // Atoms without the fragment mark are not counted.
    std::string unmarked;
    status = 9;
    ASSERT_GE(methane.AddHydrogens_2D(1), 0);
    RunAtomFragmentMethods(methane, 1, kMolarRefractivity, unmarked, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(Value(4), 0.0, 1e-12);
}

// RDKit's Crippen module is another scheme (Wildman and Crippen 1999): the
// engine's atom-class estimates follow it within a bound and correlate with it.
TEST(AtomClassMethods, FollowRdkitCrippen)
{
    Engine engine;
    std::ifstream in(std::string(SKELVANE_PROPENGINE_TEST_DATA) + "/estimation_rdkit.txt");
    ASSERT_TRUE(in);
    std::string line;
    std::vector<double> ours[4];
    std::vector<double> theirs[2];
    int molecules = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        double logP = 0, mr = 0;
        ASSERT_TRUE(fields >> name >> logP >> mr) << line;
        RunDriver(Estimation(name.c_str()), kLogP);
        RunDriver(Estimation(name.c_str()), kMolarRefractivity);
        ++molecules;
        const int entries[4] = {0, 1, 4, 5};
        for (int i = 0; i < 4; ++i) {
            if (!Entry(entries[i]).Present) continue;
            const double value = Value(entries[i]);
            const double reference = i < 2 ? logP : mr;
            // log P within 1.2 units; refractivity within 10 % and 2.5 units.
            const double bound = i < 2 ? 1.2 : std::max(2.5, 0.1 * reference);
            EXPECT_NEAR(value, reference, bound) << name << " method " << i;
            ours[i].push_back(value);
            if (i == 0) theirs[0].push_back(logP);
            if (i == 2) theirs[1].push_back(mr);
        }
    }
    EXPECT_GE(molecules, 20);
    auto correlation = [](const std::vector<double>& x, const std::vector<double>& y) {
        const double n = static_cast<double>(x.size());
        double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            sx += x[i];
            sy += y[i];
            sxx += x[i] * x[i];
            syy += y[i] * y[i];
            sxy += x[i] * y[i];
        }
        return (n * sxy - sx * sy) / std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy));
    };
    ASSERT_EQ(ours[0].size(), theirs[0].size());
    ASSERT_EQ(ours[2].size(), theirs[1].size());
    EXPECT_GT(correlation(ours[0], theirs[0]), 0.9);
    EXPECT_GT(correlation(ours[2], theirs[1]), 0.99);
}

TEST(AtomClassMethods, ThroughTheExportedFunctions)
{
    Engine engine;
    ASSERT_EQ(Vorel_DLLInit("C:/x/Tesmadin.dll"), 1);
    const std::string methane = Estimation("methane");
    double value = 0, error = 0;
    ASSERT_EQ(Vorel_QP_CalculateProperty(methane.c_str(), 2, 11, &value, &error), 0);
    EXPECT_NEAR(value, 6.8844, 1e-9);
    EXPECT_NEAR(error, 1.27, 1e-9);
    // The smallest error among the log P methods: Crippen's 0.47 (Broto has none for methane).
    ASSERT_EQ(Vorel_QP_CalculateProperty(methane.c_str(), 1, 1, &value, &error), 0);
    EXPECT_NEAR(value, 1.0899, 1e-9);
    EXPECT_NEAR(error, 0.47, 1e-9);
    EXPECT_EQ(Vorel_QP_CalculateProperty(methane.c_str(), 1, 13, &value, &error), 2);
    // Boron has no atom class: no value by any method of the group.
    const std::string borane = MolfileText({{"B"}}, {});
    EXPECT_EQ(Vorel_QP_CalculateProperty(borane.c_str(), 2, 1, &value, &error), 2);

    std::vector<char> buffer(20000, '\0');
    char* pointer = buffer.data();
    ASSERT_EQ(Vorel_QP_GenerateFullReport_FromMolecule(methane.c_str(), &pointer), 0);
    const std::string report(buffer.data());
    const size_t logP = report.find("Estimation of logarithm of Partition Coefficient");
    const size_t mr = report.find("Estimation of Molar Refractivity");
    ASSERT_NE(logP, std::string::npos);
    ASSERT_NE(mr, std::string::npos);
    EXPECT_LT(logP, mr);
    EXPECT_NE(report.find("MR............:     6.35 [cm.cm.cm/mol]"), std::string::npos);
    Vorel_DLLDestroy();
}

TEST(AtomClassMethods, AromaticBondsAsReadAndRepeatedRuns)
{
    Engine engine;
    // Toluene with aromatic bonds as read gives the values of its Kekule form.
    RunDriver(Estimation("toluene"), kLogP);
    const double kekule[3] = {Value(0), Value(1), Value(2)};
    RunDriver(FixtureText("molweight/toluene_aromatic.mol"), kLogP);
    for (int e = 0; e < 3; ++e) {
        ASSERT_TRUE(Entry(e).Present) << e;
        EXPECT_NEAR(Value(e), kekule[e], 1e-12) << e;
    }
    // The full report runs log P and then molar refractivity on one molecule:
    // the second run sees the same codes as a fresh one.
    for (const char* name : {"toluene", "styrene", "phenol"}) {
        RunDriver(Estimation(name), kMolarRefractivity);
        const double fresh[2] = {Value(4), Value(5)};
        CDrawAction m;
        ASSERT_TRUE(ReadOne(m, Estimation(name)));
        std::string report;
        EstimateLogP(1, m, 18, report);
        EstimateMolarRefractivity(1, m, 18, report);
        EXPECT_NEAR(Value(4), fresh[0], 1e-12) << name;
        EXPECT_NEAR(Value(5), fresh[1], 1e-12) << name;
    }
}

TEST(AtomClassMethods, EachRunStartsWithItsGroupCleared)
{
    Engine engine;
    RunDriver(Estimation("methane"), kLogP);
    ASSERT_TRUE(Entry(0).Present && Entry(1).Present);
    const double before = Value(0);
    // A lone pair refuses the hydrogen addition: the run ends, its flags clear,
    // the old values stay in the record.
    CDrawAction m;
    ASSERT_TRUE(ReadOne(m, MolfileText({{"O"}, {"LP"}}, {{1, 2, 1}})));
    std::string report;
    EXPECT_EQ(EstimateLogP(1, m, 18, report), 7);
    EXPECT_TRUE(report.empty());
    EXPECT_FALSE(Entry(0).Present || Entry(1).Present || Entry(2).Present);
    EXPECT_EQ(Value(0), before);
}
