// SMILES benchmark: reading, conversion to an interchange tree and back, and
// writing as SMILES and SLN grow with the structure; this prints their times
// for fused ring ladders and side-chain combs of growing size (not a test).
// Argument: the path of "Isotopes Table.txt" (default: the one in the source tree).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/kvIsotopes.h"
#include "formats/SmilesConnTab.h"
#include "interchange/SVXDocument.h"
#include "interchange/bench/BenchTiming.h"
#include "BenchReport.h"
#include "perception/kvPerceptionInstall.h"

namespace {

std::string g_tablePath = SKELVANE_SOURCE_DIR "/data/isotopes/Isotopes Table.txt";

int16_t ReadTable(bool* force, std::string* text)
{
    std::ifstream in(g_tablePath, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

// n six-membered rings fused in a row, every ring bond closed by number.
std::string Ladder(int n)
{
    std::string s = "C1CC";
    for (int i = 0; i < n; ++i)
        s += "C2CCC(C(=O)N)C2";
    return s + "CC1";
}

// A backbone of n atoms, each with a two-atom side chain.
std::string Comb(int n)
{
    std::string s = "C";
    for (int i = 0; i < n; ++i)
        s += i % 5 == 0 ? "C(C[NH3+])" : "C(CO)";
    return s;
}

// n molecules of one five-membered ring with an aromatic nitrogen, its
// hydrogen not written: only a few nitrogens of a fragment may take the
// hydrogen, so no Kekule form exists and every choice of them is ruled out.
std::string Azoles(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += i == 0 ? "c1ccnc1" : ".c1ccnc1";
    return s;
}

void Run(const char* name, const std::string& smiles)
{
    LinearConnTab table;
    const double read = Seconds([&] { table.ReadSMILESText(smiles); });
    std::unique_ptr<SVXDocument> tree;
    const double toTree = Seconds([&] { tree = table.MakeSVXDocument(); });
    LinearConnTab back;
    const double toTable = Seconds([&] { back.FromSVXDocument(*tree); });
    std::string written;
    const double write = Seconds([&] { written = back.WriteSMILES(); });
    const double writeSln = Seconds([&] { written = back.WriteSLN(); });
    const std::string shape = std::string(name) + std::to_string(table.AtomCount());
    const long long atoms = table.AtomCount();
    Bench_Line("smiles.read." + shape, atoms, read * 1e3);
    Bench_Line("smiles.to_tree." + shape, atoms, toTree * 1e3);
    Bench_Line("smiles.from_tree." + shape, atoms, toTable * 1e3);
    Bench_Line("smiles.write." + shape, atoms, write * 1e3);
    Bench_Line("sln.write." + shape, atoms, writeSln * 1e3);
}

}  // namespace

int main(int argc, char** argv)
{
    kvPerception_Install();
    if (argc > 1)
        g_tablePath = argv[1];
    kvIsotopeTableHost host;
    host.readIfNewer = ReadTable;
    Elements_SetHost(host);
    if (Elements_Load() != 0) {
        std::fprintf(stderr, "cannot read the element table\n");
        return 1;
    }
    for (int n : {1000, 3000, 10000}) {
        Run("ladder", Ladder(n / 9));
        Run("comb", Comb(n / 3));
        Run("azoles", Azoles(n / 5));
    }
    return 0;
}
