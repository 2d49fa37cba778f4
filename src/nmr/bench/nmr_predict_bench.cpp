// Benchmark of whole predictions as molecules grow: alkane chains and rows
// of fused aromatic rings through the shipped data for both nuclei, the
// small molecules of the measured-shift fixtures (time per molecule), and the
// substructure search at its step budget (a definition that no acene holds,
// searched until the budget ends it). Prints "case  atoms  time ms" lines.
#include "BenchReport.h"

#include "core/kvIsotopes.h"
#include "nmr/NmrDataFiles.h"
#include "nmr/NmrPrediction.h"
#include "nmr/NmrStatus.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "perception/kvPerceptionInstall.h"

namespace {

// The case name of a result line: words joined by dots, as tools/bench reads
// names without blanks.
std::string CaseName(std::string text) {
    for (char& c : text)
        if (c == ' ') c = '.';
    return text;
}

// Ends a and b are atom numbers counted from 1, as in a molfile bond line, and the order is
// written there unchanged: 1 to 3 for single to triple, 4 for aromatic.
struct Bond {
    int a, b, order;
};

// Binary mode keeps the line ends as they are in the file. A file that does not open gives an
// empty string and no error, so a wrong path shows only in what the caller makes of the text.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Host callback for the element table. It returns 0 whatever the read gives, so main relies on the
// result of Elements_Load to stop the run.
int16_t ReadIsotopes(bool* force, std::string* text) {
    *text = Read(SKELVANE_ISOTOPES_TABLE);
    *force = true;
    return 0;
}

std::string Molfile(int atoms, const std::vector<Bond>& bonds) {
    char line[96];
    std::string text = "bench\n\n\n";
    // The counts have fixed fields of three characters, so 999 is the largest number of atoms or
    // bonds that keeps the columns in place. The longest chain in main has 999 atoms and 998 bonds
    // and just fits.
    std::snprintf(line, sizeof line, "%3d%3zu  0  0  0  0  0  0  0  0999 V2000\n", atoms, bonds.size());
    text += line;
    for (int i = 0; i < atoms; ++i) {
        // Atoms stand in a zigzag in order of their index, whatever their bonds: x grows by 0.8
        // and y alternates between 0 and 1. Every atom gets its own place, and at index 998 x is
        // 798.4, well inside the ten-character field.
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f C   0  0\n", 0.8 * i, double(i % 2), 0.0);
        text += line;
    }
    for (const Bond& bond : bonds) {
        std::snprintf(line, sizeof line, "%3d%3d%3d  0\n", bond.a, bond.b, bond.order);
        text += line;
    }
    return text + "M  END\n";
}

// Two rows of 2n + 1 atoms, joined at every odd place by a rung. For n = 2 the rows are atoms 1 to
// 5 and 6 to 10 and the rungs 1-6, 3-8 and 5-10, which makes 10 atoms and 11 bonds. All bonds have
// order 4, so no placing of double bonds has to be chosen here.
std::string Acene(int n) {
    const int len = 2 * n + 1;
    std::vector<Bond> bonds;
    for (int row = 0; row < 2; ++row)
        for (int j = 1; j < len; ++j)
            bonds.push_back({row * len + j, row * len + j + 1, 4});
    for (int j = 1; j <= len; j += 2)
        bonds.push_back({j, len + j, 4});
    return Molfile(2 * len, bonds);
}

std::string Chain(int n) {
    std::vector<Bond> bonds;
    for (int i = 1; i < n; ++i)
        bonds.push_back({i, i + 1, 1});
    return Molfile(n, bonds);
}

// A carbon with four branches, each carbon below with three, depth levels deep.
std::string Dendrimer(int depth) {
    // Atoms are numbered level by level from the centre, which is atom 1; that number is how the
    // inner loop knows to give it four branches. Depth 3 gives 1 + 4 + 12 + 36 = 53 atoms and
    // depth 5 gives 485, within the three-digit counts of Molfile.
    std::vector<Bond> bonds;
    std::vector<int> level{1};
    int atoms = 1;
    for (int d = 0; d < depth; ++d) {
        std::vector<int> next;
        for (int parent : level)
            for (int k = 0; k < (parent == 1 ? 4 : 3); ++k) {
                bonds.push_back({parent, ++atoms, 1});
                next.push_back(atoms);
            }
        level = next;
    }
    return Molfile(atoms, bonds);
}

// The molecules of the measured-shift fixtures ("name | atom labels | bonds |
// ..."), the atoms on a circle as the tests place them.
std::vector<std::string> FixtureMolfiles(const std::string& path) {
    std::vector<std::string> molfiles;
    std::istringstream in(Read(path));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '|');)
            fields.push_back(field);
        // Name, atoms and bonds are needed; a line with fewer fields is passed over, and fields
        // after the third are not used.
        if (fields.size() < 3) continue;
        std::vector<std::string> labels;
        std::istringstream labelText(fields[1]);
        for (std::string label; labelText >> label;)
            labels.push_back(label);
        std::vector<Bond> bonds;
        std::istringstream bondText(fields[2]);
        for (std::string bond; bondText >> bond;) {
            // A bond such as 12=13 is split at its sign into atoms 12 and 13 with order 2. Digits
            // must stand on both sides, because std::stoi throws when it finds none.
            const size_t sign = bond.find_first_of("-=#");
            if (sign == std::string::npos) continue;
            bonds.push_back({std::stoi(bond.substr(0, sign)), std::stoi(bond.substr(sign + 1)),
                             bond[sign] == '-'   ? 1
                             : bond[sign] == '=' ? 2
                                                 : 3});
        }
        const double pi = 3.14159265358979323846;
        const double n = double(labels.size());
        // Neighbours on a circle of n atoms are 2 r sin(pi / n) apart, so this radius sets them
        // 1.5 apart; for six atoms the radius is 1.5 too. One atom would divide by a sine close to
        // zero, so one and two atoms take the fixed 0.75, which also puts a pair 1.5 apart.
        const double radius = labels.size() < 3 ? 0.75 : 0.75 / std::sin(pi / n);
        char text[96];
        std::string molfile = "fixture\n\n\n";
        std::snprintf(text, sizeof text, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", labels.size(),
                      bonds.size());
        molfile += text;
        for (size_t i = 0; i < labels.size(); ++i) {
            std::string symbol = labels[i];
            int charge = 0;
            if (symbol.size() > 1 && (symbol.back() == '+' || symbol.back() == '-')) {
                // Molfile atom lines code the charge: 3 stands for +1 and 5 for -1. N+ becomes
                // symbol N with code 3. The length test keeps a label that is a sign alone from
                // losing its only character.
                charge = symbol.back() == '+' ? 3 : 5;
                symbol.pop_back();
            }
            const double angle = 2 * pi * double(i) / n;
            std::snprintf(text, sizeof text, "%10.4f%10.4f%10.4f %-3s 0%3d\n", radius * std::cos(angle),
                          radius * std::sin(angle), 0.0, symbol.c_str(), charge);
            molfile += text;
        }
        for (const Bond& bond : bonds) {
            std::snprintf(text, sizeof text, "%3d%3d%3d  0\n", bond.a, bond.b, bond.order);
            molfile += text;
        }
        molfiles.push_back(molfile + "M  END\n");
    }
    return molfiles;
}

// Every fixture molecule predicted once per repeat; the line gives the
// molecule count and the time of one pass over all of them.
void RunSet(const std::string& name, const std::vector<std::string>& molfiles, const NmrDataSet& data,
            int repeats) {
    int failed = 0;
    const double ms = Bench_Millis([&] {
        for (int r = 0; r < repeats; ++r)
            for (const std::string& molfile : molfiles) {
                // Molecule and run are new in each round, so no result carries over. The measured
                // time covers reading, prediction and the writing of the document.
                NmrMolecule molecule;
                molecule.nucleus = data.nucleus;
                int16_t status = NMR_ReadMolfile(molecule, molfile);
                NmrRun run;
                run.data = &data;
                if (status == kNmrOk) status = NMR_Predict(molecule, run);
                std::string document;
                if (status >= 0) NMR_BuildResultDocument(molecule, document, data.nucleus);
                if (status != kNmrOk && status != 2) ++failed;
            }
    });
    Bench_Line(CaseName(name), (long long)molfiles.size(), ms / repeats);
    std::fprintf(stderr, "%s: %zu molecules, %.4f ms per molecule, %d without status 0 or 2\n", name.c_str(),
                 molfiles.size(), ms / repeats / double(molfiles.size()), failed / repeats);
}

NmrDataSet Load(const std::string& substructures, const std::string& increments, int16_t nucleus) {
    NmrDataSet data;
    data.nucleus = nucleus;
    // The increments are read second because their tables are attached by name to the definitions
    // already in data. A failure is printed and the data read so far are still returned, so the
    // benchmark goes on.
    if (NMR_ReadSubstructureText(substructures, data) != kNmrOk ||
        NMR_ReadIncrementText(increments, data) != kNmrOk)
        std::fprintf(stderr, "data not read: %s\n", NMR_PendingMessage().c_str());
    return data;
}

void Run(const std::string& name, const std::string& molfile, const NmrDataSet& data, int repeats) {
    // These values outlive the timed block and keep those of the last repeat. When the molfile
    // does not read, the counts stay 0 and only the status tells why.
    int16_t status = 0;
    size_t atoms = 0, rows = 0, bytes = 0, rings = 0;
    long steps = 0;
    const double ms = Bench_Millis([&] {
        for (int r = 0; r < repeats; ++r) {
            NmrMolecule molecule;
            molecule.nucleus = data.nucleus;
            status = NMR_ReadMolfile(molecule, molfile);
            if (status != kNmrOk) continue;
            NmrRun run;
            run.data = &data;
            status = NMR_Predict(molecule, run);
            std::string document;
            if (status >= 0) NMR_BuildResultDocument(molecule, document, data.nucleus);
            atoms = run.graph.atoms.size();
            rings = run.graph.rings.size();
            steps = run.budget;
            rows = run.rows.size();
            bytes = document.size();
        }
    });
    // Unlike in RunSet, the time is the total of all repeats, which is why the case name carries
    // the repeat count, as in x3.
    Bench_Line(CaseName(name + " x" + std::to_string(repeats)), (long long)atoms, ms);
    // One row fewer than run.rows holds is reported as matches. The test for an empty list keeps
    // the unsigned subtraction from wrapping round.
    std::fprintf(stderr, "%s: status %d, %zu rings, %zu matches, %ld search steps, %zu document bytes\n",
                 name.c_str(), status, rings, rows > 0 ? rows - 1 : 0, steps, bytes);
}

} // namespace

int main() {
    // Perception and the element table are set up before any data or molecule is read, and the run
    // ends with 1 if the table does not load.
    kvPerception_Install();
    Elements_SetHost({ReadIsotopes, nullptr});
    if (Elements_Load() != 0) return 1;
    const std::string sources = SKELVANE_NMR_DATA_SOURCES;
    const NmrDataSet h1 = Load(Read(sources + "/substr.h1"), Read(sources + "/increm.h1"), kNmrNucleusH1);
    const NmrDataSet c13 = Load(Read(sources + "/substr.c13"), Read(sources + "/increm.c13"), kNmrNucleusC13);
    for (int n : {50, 200, 999}) {
        Run("nmr predict 1H alkane " + std::to_string(n), Chain(n), h1, 3);
        Run("nmr predict 13C alkane " + std::to_string(n), Chain(n), c13, 3);
    }
    for (int n : {5, 10}) {
        Run("nmr predict 1H acene " + std::to_string(n), Acene(n), h1, 3);
        Run("nmr predict 13C acene " + std::to_string(n), Acene(n), c13, 3);
    }
    const std::vector<std::string> fixtures =
        FixtureMolfiles(std::string(SKELVANE_NMR_TEST_DATA) + "/shifts_literature.txt");
    RunSet("nmr predict 1H fixture molecules", fixtures, h1, 20);
    RunSet("nmr predict 13C fixture molecules", fixtures, c13, 20);
    // A branched pattern of any atoms (a centre, then three branches on every
    // atom for three levels) whose last bond is double, in a tree of
    // quaternary carbons: embeddings are tried until the step budget of the
    // search ends it.
    std::string tree = "branched\n40 39 0 standard\n";
    for (int i = 0; i < 40; ++i)
        tree += "R\n";
    // The pattern has 1 + 3 + 9 + 27 = 40 atoms, and the parent of atom i is (i + 1) / 3 in whole
    // numbers: atoms 2 to 4 hang on 1, 5 to 7 on 2, and 38 to 40 on 13. Only bond 13-40 is double,
    // while Dendrimer writes single bonds alone, so no embedding can be completed.
    for (int i = 2; i <= 40; ++i)
        tree += std::to_string((i + 1) / 3) + " " + std::to_string(i) + (i == 40 ? " 2\n" : " 1\n");
    tree += "-\n";
    const NmrDataSet budget = Load(tree, "", kNmrNucleusC13);
    for (int depth : {3, 5})
        Run("nmr match budget dendrimer " + std::to_string(depth), Dendrimer(depth), budget, 1);
    return 0;
}
