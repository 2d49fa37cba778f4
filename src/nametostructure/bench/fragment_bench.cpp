// Benchmark of the fragment reader on growing texts and of the fused-ring
// numbering on growing fused systems (acenes, a honeycomb sheet, a belt of
// rings whose rows run round). The reader's texts are left in
// $SKELVANE_BENCH_WORK for RDKit to read the same (tools/bench-peers.py).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "FusedTexts.h"
#include "core/kvCore.h"
#include "nametostructure/FragmentReader.h"
#include "nametostructure/NameTokens.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// Does nothing unless the variable is set. The folder must already exist, since fopen creates
// none, and a file that cannot be opened is passed over without a message.
void Keep(const std::string& name, const std::string& text) {
    const char* work = std::getenv("SKELVANE_BENCH_WORK");
    if (!work) return;
    if (std::FILE* f = std::fopen((std::string(work) + "/fragment_" + name + ".smi").c_str(), "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
}

// The text is written before the clock starts, and the figure reported is the mean of ten reads.
void TimeRead(const std::string& caseName, const std::string& file, const std::string& text, int atoms) {
    Keep(file, text);
    const double ms = Bench_Millis([&] {
        for (int i = 0; i < 10; ++i)
            ReadFragment(text.c_str(), 1, nullptr, nullptr, kvErr_Discard);
    });
    Bench_Line(caseName, atoms, ms / 10);
}

// Reading the text and copying the molecule into the node stay outside the timing, which covers
// one renumbering. A text that yields no molecule ends the whole program with status 1, because
// the pointer is dereferenced next.
void TimeRenumber(const std::string& caseName, const std::string& text, int rings) {
    auto molecule = ReadFragment(text.c_str(), 0, nullptr, nullptr, kvErr_Discard);
    if (!molecule) std::exit(1);
    LigandNode node;
    node.fragment = *molecule;
    const double ms = Bench_Millis([&] { node.RenumberFusedSystem(); });
    Bench_Line(caseName, rings, ms);
}

} // namespace

int main() {
    kvPerception_Install();
    kvCore_Init();
    for (int n : {300, 3000}) {
        std::string chain;
        // Each unit adds two atoms, so 150 units make the 300 atoms reported.
        for (int i = 0; i < n / 2; ++i)
            chain += "C(O)";
        TimeRead("fragment.read.chain" + std::to_string(n), "chain" + std::to_string(n), chain, n);
    }
    for (int k : {10, 40}) {
        std::string rings;
        // One unit has ten ring atoms: k = 10 gives 100 atoms in ten separate pieces, with a dot
        // before each but the first.
        for (int i = 0; i < k; ++i)
            rings += (i ? "." : "") + std::string("c1ccc2ccccc2c1");
        TimeRead("fragment.read.aromatic" + std::to_string(10 * k), "aromatic" + std::to_string(10 * k),
                 rings, 10 * k);
    }
    TimeRead("fragment.read.sheet", "sheet", fusedtexts::Sheet(), 96);
    for (int k : {3, 10, 20})
        TimeRenumber("renumber acene (rings)", fusedtexts::Acene(k), k);
    // The size here counts rings, 6 x 6 = 36, where the read above counts atoms.
    TimeRenumber("renumber fused sheet (rings)", fusedtexts::Sheet(), 36);
    TimeRenumber("renumber ring belt (rings)", fusedtexts::Belt(), 12);
    return 0;
}
