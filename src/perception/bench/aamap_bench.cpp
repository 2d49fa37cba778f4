// Benchmark of the reaction atom-atom mapper under the program's own call
// (flags 4, options 0, a 2000 ms timer): textbook reactions and reactions
// whose molecules grow (ester hydrolysis of long-chain esters, a peptide
// coupling of growing chains, a Diels-Alder of growing dienes). Prints one
// line per reaction: atoms, wall time, mapped pairs, completeness.
// Arguments (optional): the budget in ms, and a text that selects cases.
#include "core/kvReaction.h"
#include "core/kvTimer.h"
#include "perception/tests/kvTestReactions.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "BenchReport.h"
#include "perception/kvPerceptionInstall.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Repeat(const std::string& unit, int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += unit;
    return text;
}

struct Case {
    std::string name;
    std::string reaction;
};

const char* g_only = nullptr; // run only the cases whose name holds this text

void Time(const Case& c, int budget) {
    if (g_only && c.name.find(g_only) == std::string::npos) return;
    auto rxn = kvtest::ReactionFrom(c.reaction);
    kvCallbackTimer timer(budget, nullptr, 0, 0);
    const auto start = Clock::now();
    rxn->MapAtoms(4, 0, &timer);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const kvRxnMapData& data = rxn->MapData();
    std::fprintf(stderr, "%-34s atoms %5d  budget %5d ms  pairs %5d  complete %s\n", c.name.c_str(),
                 int(rxn->GetNA()), budget, data.mappedAtoms.Count() / 2, data.complete ? "yes" : "no");
    std::string name = "aamap." + c.name;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    Bench_Line(name, rxn->GetNA(), ms);
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    const int budget = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (argc > 2) g_only = argv[2];
    const Case textbook[] = {
        {"amide coupling", "CC(=O)O.NC>>CC(=O)NC.O"},
        {"SN2 substitution", "CBr.[OH-]>>CO.[Br-]"},
        {"aldol addition", "CC=O.CC=O>>CC(O)CC=O"},
        {"Diels-Alder", "C=CC=C.C=C>>C1CC=CCC1"},
        {"Wittig olefination", "CC=O.C=P(C)(C)C>>CC=C.O=P(C)(C)C"},
        {"lactam ring closure", "NCCCC(=O)O>>O=C1CCCN1.O"},
        {"Friedel-Crafts acylation", "c1ccccc1.CC(=O)Cl>>CC(=O)c1ccccc1.Cl"},
        {"Fischer esterification", "CC(=O)O.OCC>>CC(=O)OCC.O"},
    };
    for (const Case& c : textbook)
        Time(c, budget);
    for (int n : {10, 40, 100, 200, 400}) {
        const std::string chain = Repeat("C", n);
        Time({"ester hydrolysis C" + std::to_string(n), chain + "C(=O)OC" + chain + ".O>>" + chain + "C(=O)O.OC" + chain},
             budget);
    }
    for (int n : {5, 20, 50, 100}) {
        const std::string peptide = Repeat("NCC(=O)", n);
        Time({"peptide coupling x" + std::to_string(n), peptide + "O." + peptide + "O>>" + peptide + peptide + "O.O"},
             budget);
    }
    for (int n : {4, 20, 60}) {
        const std::string tail = Repeat("C", n);
        Time({"Diels-Alder tail " + std::to_string(n), "C=CC=C" + tail + ".C=C" + tail + ">>C1C(" + tail + ")CC=CC1" + tail},
             budget);
    }
    return 0;
}
