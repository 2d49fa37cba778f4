// Benchmark of whole-molecule layouts from scratch through the entry point: a
// corpus of chains, fused, bridged and spiro rings, macrocycles, cages and
// salts. Prints per molecule the time, the atom pairs closer than 0.3 bond
// lengths, the bond crossings and the outcome, and the totals; a Release build
// without sanitizers gives the figures.
#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvTimer.h"
#include "layout/SDGModes.h"
#include "layout/SDG_Run.h"
#include "layout/sdgException.h"
#include "perception/tests/kvTestSmiles.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

const char* const kCorpus[] = {
    "CCCCCCCCCCCCCCCCCCCC",
    "CC(C)CC(C)CC(C)CC(C)C",
    "CC(C)(C)C(C)(C)C(C)(C)C",
    "C=CC=CC=CC=C",
    "CC#CC#CC",
    "OC(=O)CCC(=O)O",
    "c1ccccc1",
    "c1ccc2ccccc2c1",
    "c1ccc2cc3ccccc3cc2c1",
    "c1ccc2c(c1)ccc1ccccc12",
    "c1cc2ccc3cccc4ccc(c1)c2c34",
    "CC(C)Cc1ccc(cc1)C(C)C(=O)O",
    "CN1C=NC2=C1C(=O)N(C(=O)N2C)C",
    "CC(=O)Oc1ccccc1C(=O)O",
    "C1CCC2(CC1)CCCC2",
    "C1CC11CC1",
    "C1CCC2(C1)CCC1(C2)CCCC1",
    "C1CC2CCC1C2",
    "C1CC2CCC1CC2",
    "C12C3C4C1C5C2C3C45",
    "C1CCCCCCCCCCC1",
    "C1CCCCCCCCCCCCCCCCCCC1",
    "C1CC2CC3CC1CC(C2)C3",
    "c1ccc(cc1)-c1ccccc1",
    "c1ccc(cc1)C(c1ccccc1)(c1ccccc1)c1ccccc1",
    "[Na+].[Cl-]",
    "CCO.CCO.CCO",
    "c1ccccc1.C1CCCCC1.CC",
    "CS(=O)(=O)c1ccccc1",
    "CC(=O)C",
    "OCC(O)C(O)C(O)C(O)CO",
    "C1=CC=CC=CC=C1",
    "C1CC2CC1C1CCCC21",
    "N#Cc1ccc(cc1)N(=O)=O",
    "CC1=C(C(=O)OC)C(C)=NC(C)=C1",
    "C1CCC(CC1)C1CCC(CC1)C1CCCCC1",
    "c1ccc2c(c1)c1ccccc1c1ccccc21",
    "C1C2CC3CC1CC(C2)C3",
    "CCCCC1CCC(CCCC)C(CCCC)C1CCCC",
    "C1CCC2C(C1)CCC1C2CCC2CCCCC12",
};

double Dist(const kvPoint2& a, const kvPoint2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool Cross(const kvPoint2& p1, const kvPoint2& p2, const kvPoint2& q1, const kvPoint2& q2) {
    auto side = [](const kvPoint2& a, const kvPoint2& b, const kvPoint2& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    const double d1 = side(q1, q2, p1), d2 = side(q1, q2, p2), d3 = side(p1, p2, q1), d4 = side(p1, p2, q2);
    return ((d1 > 1e-9 && d2 < -1e-9) || (d1 < -1e-9 && d2 > 1e-9)) &&
           ((d3 > 1e-9 && d4 < -1e-9) || (d3 < -1e-9 && d4 > 1e-9));
}

} // namespace

int main() {
    int overlaps = 0, crossings = 0, failures = 0, n = 0;
    double totalMs = 0.0, worstMs = 0.0;
    std::printf("%-48s %9s %5s %5s %s\n", "molecule", "ms", "ovl", "cross", "outcome");
    for (int round = 0; round < 8; ++round) {
        for (const char* smiles : kCorpus) {
            std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(smiles);
            sdgException error;
            const auto t0 = std::chrono::steady_clock::now();
            const bool ok = SDG_Run(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, &error);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            kvCTab* ctab = m->GetCTab(kvErr_Throw);
            int ovl = 0, crs = 0;
            for (int16_t a = 0; a < m->GetNA(); ++a)
                for (int16_t b = int16_t(a + 1); b < m->GetNA(); ++b)
                    if (ctab->BondBetween(a, b) < 0 && Dist(m->AtomPos(a), m->AtomPos(b)) < 0.3) ++ovl;
            for (int16_t x = 0; x < m->GetNB(); ++x)
                for (int16_t y = int16_t(x + 1); y < m->GetNB(); ++y)
                    if (Cross(m->AtomPos(ctab->BondAtom1(x)), m->AtomPos(ctab->BondAtom2(x)),
                              m->AtomPos(ctab->BondAtom1(y)), m->AtomPos(ctab->BondAtom2(y))))
                        ++crs;
            if (round == 0)
                std::printf("%-48s %9.3f %5d %5d %s\n", smiles, ms, ovl, crs, ok ? "ok" : error.what());
            overlaps += ovl;
            crossings += crs;
            failures += ok ? 0 : 1;
            totalMs += ms;
            worstMs = std::max(worstMs, ms);
            ++n;
        }
    }
    // Large molecules against a budget of 1000 ms: the wall time of the run.
    for (int units : {50, 150, 400}) {
        std::string smiles;
        for (int i = 0; i < units; ++i)
            smiles += i % 5 == 4 ? "c1ccc(cc1)" : "CC(C)";
        smiles += "C";
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(smiles.c_str());
        kvCallbackTimer budget(1000);
        sdgException error;
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = SDG_Run(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, &budget, &error);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%d atoms against 1000 ms: %.1f ms, %s\n", int(m->GetNA()), ms, ok ? "ok" : error.what());
    }
    std::printf("\n%d layouts: mean %.3f ms, worst %.3f ms; overlaps %d, crossings %d, failures %d\n", n,
                totalMs / n, worstMs, overlaps, crossings, failures);
    return 0;
}
