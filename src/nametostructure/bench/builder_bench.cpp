// Benchmark of the final build on growing fused systems: the bond orders of
// delocalised acenes (odd rings need indicated hydrogen first) and the layout
// with ion pairing of a growing salt; and of the transform sequence on a list
// of many words.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchReport.h"
#include "FusedTexts.h"
#include "core/kvCore.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// Leaves the text in $SKELVANE_BENCH_WORK as builder_<kind><n>.smi for RDKit to kekulize the same
// (tools/bench-peers.py).
void Keep(const std::string& kind, int n, const std::string& text) {
    const char* work = std::getenv("SKELVANE_BENCH_WORK");
    if (!work) return;
    if (std::FILE* f =
            std::fopen((std::string(work) + "/builder_" + kind + std::to_string(n) + ".smi").c_str(), "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
}

// The bond orders of a delocalised text, as the final build assigns them at the end of an aromatic
// name; two hundred rounds (as the peer's), so that a figure of hundredths of a millisecond is
// steady.
void TimeBondOrders(const std::string& kind, const std::string& label, int n, const std::string& text,
                    int rounds = 200) {
    Keep(kind, n, text);
    const LigandNode model(kind.c_str(), kTypeRoot, kSubTrivial, text + ",1");
    const double ms = Bench_Millis([&] {
        for (int i = 0; i < rounds; ++i) {
            LigandNode node(model);
            node.AssignBondOrders();
        }
    });
    Bench_Line("final build: bond orders of " + label, n, ms / rounds);
}

// Every carbon of a fragment text in lower case: every ring bond delocalised.
std::string Delocalised(std::string text) {
    for (char& c : text)
        if (c == 'C') c = 'c';
    return text;
}

// The bond orders of [n]annulene with n odd: one indicated hydrogen and the
// double bonds round the ring from it.
void TimeAnnulene(int atoms) {
    std::string text = "c1";
    for (int i = 1; i < atoms; ++i)
        text += i + 1 == atoms ? "c1" : "c";
    TimeBondOrders("annulene", "an odd annulene (atoms)", atoms, text, 20);
}

void TimeFinish(int ions) {
    std::string definition;
    for (int i = 0; i < ions; ++i)
        definition += (i ? ".[Na+].CC(=O)[O-]" : "[Na+].CC(=O)[O-]");
    const LigandNode model("salt", kTypeRoot, kSubTrivial, definition + ",1");
    const double ms = Bench_Millis([&] {
        LigandNode node(model);
        node.FinishStructure();
    });
    Bench_Line("final build: layout of a salt (ion pairs)", ions, ms);
}

void TimeSequence(int words) {
    const double ms = Bench_Millis([&] {
        nomTree tree;
        for (int i = 0; i < words; ++i) {
            auto* node = new LigandNode("w", kTypeRoot, kSubTrivial, "C,1");
            node->separator = i % 3 == 0 ? ' ' : 'a';
            tree.Append(node);
        }
        tree.Transform();
    });
    Bench_Line("transform sequence (words)", words, ms);
}

} // namespace

int main() {
    kvPerception_Install();
    kvCore_Init();
    for (int rings : {2, 5, 10, 20})
        TimeBondOrders("acene", "an acene (rings)", rings, Delocalised(fusedtexts::Acene(rings)));
    TimeBondOrders("sheet", "a fused sheet (atoms)", 96, Delocalised(fusedtexts::Sheet()));
    TimeBondOrders("porphine", "porphine (atoms)", 24, "c1cc2cc3ccc(cc4ccc(cc5ccc(cc1[nH]2)n5)[nH]4)n3");
    // An odd annulene: the walk that places the double bonds goes round the
    // whole ring after the indicated hydrogen.
    for (int atoms : {99, 299, 999})
        TimeAnnulene(atoms);
    for (int ions : {1, 4, 16})
        TimeFinish(ions);
    for (int words : {10, 100, 1000})
        TimeSequence(words);
    return 0;
}
