// Molfile benchmark: reading, conversion to an interchange tree and back, and
// writing grow with the connection table; this prints their times for chains
// of growing length (not a test).
#include <cstdio>
#include <sstream>
#include <string>

#include "core/kvIsotopes.h"
#include "formats/MolfileReader.h"
#include "formats/MolfileToSVX.h"
#include "formats/MolfileWriter.h"
#include "formats/SVXToMolfile.h"
#include "interchange/SVXDocument.h"
#include "interchange/bench/BenchTiming.h"
#include "BenchReport.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// A zigzag chain of n atoms with every tenth atom charged.
MDLMolFile Chain(int32_t n)
{
    MDLMolFile m;
    m.nameLine = "chain";
    for (int32_t i = 0; i < n; ++i) {
        MDLAtom atom;
        atom.number = i + 1;
        atom.symbol = i % 7 == 3 ? "N" : "C";
        atom.x = 0.866 * (i % 100);
        atom.y = (i % 2) * 0.5 + 2.0 * (i / 100);
        atom.charge = i % 10 == 5 ? 1 : 0;
        m.atoms.push_back(atom);
        if (i > 0) {
            MDLBond bond;
            bond.number = i;
            bond.atom1 = i;
            bond.atom2 = i + 1;
            bond.type = 1;
            m.bonds.push_back(bond);
        }
    }
    return m;
}

} // namespace

int main()
{
    kvPerception_Install();
    for (int32_t n : {100, 300, 999}) {
        const std::string text = Molfile_Text(Chain(n));
        MDLMolFile model;
        const double read = Seconds([&] {
            std::istringstream in(text);
            model = Molfile_Read(in);
        });
        std::unique_ptr<SVXDocument> tree;
        const double toTree = Seconds([&] { tree = Molfile_MakeSVXDocument(model); });
        MDLMolFile back;
        const double toModel = Seconds([&] { back = Molfile_FromSVX(*tree); });
        std::string written;
        const double write = Seconds([&] { written = Molfile_Text(back); });
        const std::string size = std::to_string(n);
        Bench_Line("molfile.read.chain" + size, n, read * 1e3);
        Bench_Line("molfile.to_tree.chain" + size, n, toTree * 1e3);
        Bench_Line("molfile.from_tree.chain" + size, n, toModel * 1e3);
        Bench_Line("molfile.write.chain" + size, n, write * 1e3);
    }
    return 0;
}
