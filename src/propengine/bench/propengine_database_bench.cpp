// The canonical code and the database of measured values: the code of chains
// of growing size up to the query limit (reading, hydrogens, preparation, ring
// perception and the code itself, as a lookup makes it); building databases of
// growing size with the builder; and looking every structure up again, one
// binary search over the code index each. n counts the structures processed.
// The chain molfiles are also written to $SKELVANE_BENCH_WORK
// (propengine_code_chain_<atoms>.mol) for a peer to time.
#include "BenchReport.h"
#include "propengine/AtomTypes.h"
#include "propengine/DatabaseBuilder.h"
#include "propengine/PropertyDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace propengine;

namespace {

// A chain of n carbons with an oxygen on carbon k (none when k is 0) and one
// on every third carbon from carbon 1 when branched.
std::string ChainMolfile(int n, int k, bool branched) {
    std::vector<std::pair<int, int>> bonds;
    std::vector<const char*> atoms(static_cast<size_t>(n), "C");
    for (int i = 1; i < n; ++i)
        bonds.push_back({i, i + 1});
    auto oxygen = [&](int on) {
        atoms.push_back("O");
        bonds.push_back({on, static_cast<int>(atoms.size())});
    };
    if (k > 0) oxygen(k);
    if (branched)
        for (int i = 1; i <= n; i += 3)
            oxygen(i);
    char line[128];
    std::string text = "bench\n  engine bench\n\n";
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n",
                  static_cast<int>(atoms.size()), static_cast<int>(bonds.size()));
    text += line;
    for (size_t i = 0; i < atoms.size(); ++i) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n",
                      i * 1.3, (i % 2) * 0.75, 0.0, atoms[i]);
        text += line;
    }
    for (const auto& [a, b] : bonds) {
        std::snprintf(line, sizeof line, "%3d%3d  1  0  0  0  0\n", a, b);
        text += line;
    }
    return text + "M  END\n";
}

bool Read(CDrawAction& m, const std::string& text) {
    m.DelAllAtoms();
    if (!m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text.c_str())) return false;
    m.Rozklad();
    return m.MoleculeCount == 1;
}

} // namespace

int main() {
    LoadTypeTables();
    const char* work = std::getenv("SKELVANE_BENCH_WORK");
    for (int n : {6, 12, 20, 28}) {
        const std::string text = ChainMolfile(n, 0, true);
        const int atoms = n + (n + 2) / 3;
        if (work)
            std::ofstream(std::string(work) + "/propengine_code_chain_" + std::to_string(atoms) + ".mol")
                << text;
        const int runs = 2000;
        CDrawAction m;
        long checksum = 0;
        const double ms = Bench_Millis([&] {
            for (int r = 0; r < runs; ++r) {
                std::vector<uint8_t> code;
                if (Read(m, text) && CodeForLookup(m, 1, false, code)) checksum += code[0];
            }
        });
        if (checksum <= 0) return 1;
        Bench_Line("propengine canonical code of a " + std::to_string(atoms) + "-atom chain", runs, ms);
    }

    // Databases of alcohols: chains of 1 to 30 carbons with an oxygen on each
    // distinct carbon, then chains of up to 20 with more oxygens (the whole
    // molecule stays below 100 atoms).
    std::map<std::string, std::string> molfiles;
    std::vector<std::string> order;
    std::string table;
    for (bool branched : {false, true})
        for (int n = 1; n <= (branched ? 20 : 30); ++n)
            for (int k = 1; k <= (n + 1) / 2; ++k) {
                const std::string name = std::to_string(n) + "_" + std::to_string(k) + (branched ? "b" : "");
                molfiles[name] = ChainMolfile(n, k, branched);
                order.push_back(name);
                table += "structure\t" + name + "\nvalue\t2\t" + std::to_string(n * 0.5 - k * 0.1) + "\t3\n";
            }
    const std::string folder =
        (std::filesystem::path(work ? work : ".") / "propengine_database_bench").string();
    for (size_t count : {50u, 150u, 350u}) {
        std::string part;
        size_t structures = 0;
        size_t at = 0;
        while (structures < count && at < table.size()) {
            const size_t next = table.find("structure\t", at + 1);
            part += table.substr(at, next == std::string::npos ? std::string::npos : next - at);
            at = next == std::string::npos ? table.size() : next;
            ++structures;
        }
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::string message;
        bool built = false;
        const double buildMs = Bench_Millis([&] {
            built = BuildPropertyDatabase(
                part, [&](const std::string& name) { return molfiles[name]; }, folder, message);
        });
        if (!built) {
            std::fprintf(stderr, "%s\n", message.c_str());
            return 1;
        }
        Bench_Line("propengine database build of " + std::to_string(structures) + " structures", structures,
                   buildMs);

        CDBBaseProc db(folder, "property");
        CDrawAction m;
        std::vector<std::string> texts;
        for (size_t i = 0; i < structures; ++i)
            texts.push_back(molfiles[order[i]]);
        long found = 0;
        const int rounds = 5;
        const double lookupMs = Bench_Millis([&] {
            for (int r = 0; r < rounds; ++r)
                for (const std::string& text : texts) {
                    int32_t number = -1;
                    if (Read(m, text)) LookUpStructure(db, m, 1, number);
                    if (number >= 0) ++found;
                }
        });
        if (found != static_cast<long>(texts.size()) * rounds) return 1;
        Bench_Line("propengine lookups in " + std::to_string(structures) + " structures",
                   static_cast<long long>(texts.size()) * rounds, lookupMs);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
