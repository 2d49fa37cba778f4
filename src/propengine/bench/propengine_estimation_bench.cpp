// Log P (atom classes and fragments) and molar refractivity of the estimation
// fixtures, each read from its molfile, completed with hydrogens and run
// through both drivers; and of alkane chains of growing length up to the
// methods' limit, where the work grows with the atoms. Henry's law constant
// (both methods) and the Joback set are timed the same way through their
// drivers; no peer estimates either, so they have no ratio. n counts the molecules
// processed. The chain molfiles are also written to $SKELVANE_BENCH_WORK
// (propengine_alkane_<carbons>.mol) for a peer to time;
// tools/refs/propengine_estimation_bench_rdkit.py times RDKit's Crippen module
// on the same molfiles.
#include "BenchReport.h"
#include "propengine/AtomFragmentMethods.h"
#include "propengine/AtomTypes.h"
#include "propengine/EstimationDrivers.h"
#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace propengine;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string AlkaneMolfile(int n)
{
    char line[128];
    std::string text = "bench\n  engine bench\n\n";
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", n, n - 1);
    text += line;
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f C   0  0  0  0  0  0  0  0  0  0  0  0\n", i * 1.3,
                      (i % 2) * 0.75, 0.0);
        text += line;
    }
    for (int i = 1; i < n; ++i) {
        std::snprintf(line, sizeof line, "%3d%3d  1  0  0  0  0\n", i, i + 1);
        text += line;
    }
    return text + "M  END\n";
}

enum Group { kAtomClassGroup, kHenryGroup, kJobackGroup };

// The drivers of one group on every text, runs times; the sum of the report lengths.
long long Estimate(const std::vector<std::string>& texts, int runs, Group group = kAtomClassGroup)
{
    CDrawAction molecule;
    long long checksum = 0;
    for (int r = 0; r < runs; ++r)
        for (const std::string& text : texts) {
            molecule.DelAllAtoms();
            molecule.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text.c_str());
            molecule.Rozklad();
            std::string report;
            if (group == kHenryGroup) {
                EstimateHenryConstant(1, molecule, 18, report);
            } else if (group == kJobackGroup) {
                EstimateJobackProperties(1, molecule, 18, report);
                report.push_back('.'); // a missing fragment writes nothing
            } else {
                EstimateLogP(1, molecule, 18, report);
                EstimateMolarRefractivity(1, molecule, 18, report);
            }
            checksum += static_cast<long long>(report.size());
        }
    return checksum;
}

} // namespace

int main()
{
    LoadTypeTables();
    const std::string data = std::string(SKELVANE_BENCH_DIR) + "/../tests/data/";
    std::vector<std::string> fixtures;
    std::ifstream list(data + "estimation_smiles.txt");
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        fixtures.push_back(ReadFile(data + "estimation/" + line.substr(0, line.find('\t')) + ".mol"));
    }
    if (fixtures.empty()) return 1;
    const int runs = 500;
    long long checksum = 0;
    double ms = Bench_Millis([&] { checksum = Estimate(fixtures, runs); });
    if (checksum <= 0) return 1;
    Bench_Line("propengine log P and MR of the fixtures", static_cast<long long>(fixtures.size()) * runs, ms);
    HenryOutputUnit = 3;
    EstimationTemperature = Real6::From(298.15L);
    ms = Bench_Millis([&] { checksum = Estimate(fixtures, runs, kHenryGroup); });
    if (checksum <= 0) return 1;
    Bench_Line("propengine Henry's law constant of the fixtures", static_cast<long long>(fixtures.size()) * runs, ms);
    ms = Bench_Millis([&] { checksum = Estimate(fixtures, runs, kJobackGroup); });
    if (checksum <= 0) return 1;
    Bench_Line("propengine Joback set of the fixtures", static_cast<long long>(fixtures.size()) * runs, ms);

    const char* work = std::getenv("SKELVANE_BENCH_WORK");
    for (int carbons : {4, 8, 16, 32}) {
        const std::string text = AlkaneMolfile(carbons);
        if (work) std::ofstream(std::string(work) + "/propengine_alkane_" + std::to_string(carbons) + ".mol") << text;
        const int chainRuns = 2000;
        ms = Bench_Millis([&] { checksum = Estimate({text}, chainRuns); });
        if (checksum <= 0) return 1;
        Bench_Line("propengine log P and MR of C" + std::to_string(carbons), chainRuns, ms);
        ms = Bench_Millis([&] { checksum = Estimate({text}, chainRuns, kHenryGroup); });
        if (checksum <= 0) return 1;
        Bench_Line("propengine Henry's law constant of C" + std::to_string(carbons), chainRuns, ms);
        ms = Bench_Millis([&] { checksum = Estimate({text}, chainRuns, kJobackGroup); });
        if (checksum <= 0) return 1;
        Bench_Line("propengine Joback set of C" + std::to_string(carbons), chainRuns, ms);
    }
    ReleaseTypeTables();
    return 0;
}
