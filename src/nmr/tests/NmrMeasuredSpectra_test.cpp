// The shipped tables on the held-out part of the measured-shift set (the
// molecules the fit never saw): the report prints the mean absolute error,
// the share within 1 and 2 ppm (0.2 and 0.5 ppm for protons), per class and
// for the atoms the quality class calls good, and how many atoms got no
// estimate; the written-back shift of every atom is the one its estimates
// give.
#include "NmrPredictionSupport.h"

#include "../../../tools/nmr-fit/NmrMeasuredSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

using namespace nmrtest;
using namespace nmrfit;

namespace {

struct Tally {
    size_t count = 0, near = 0, within = 0;
    double total = 0;
    void Add(double error, double nearBound, double withinBound) {
        ++count;
        total += error;
        near += error <= nearBound;
        within += error <= withinBound;
    }
    double Mean() const { return count ? total / double(count) : 0; }
    double Share(size_t n) const { return count ? 100.0 * double(n) / double(count) : 0; }
};

// Molecules of the elements the tables are written for, by the atoms'
// elements (the write-back relabels OH and NH atoms, so a label is no guide).
bool OrganicElements(const NmrMolecule& m) {
    static const int16_t allowed[] = {1, 6, 7, 8, 9, 15, 16, 17, 35, 53};
    for (const NmrAtom& a : m.atoms)
        if (std::find(std::begin(allowed), std::end(allowed), a.element) == std::end(allowed)) return false;
    return true;
}

struct Figures {
    Tally all, good;
    std::map<ShiftClass, Tally> byClass;
    std::map<ProtonClass, Tally> byProton;
    std::map<ProtonClass, size_t> unestimatedByProton;
    size_t unestimated = 0, unestimatedOrganic = 0, molecules = 0, failed = 0;
};

TEST(NmrMeasuredSpectra, HeldOutFigures) {
    LoadElements();
    std::ifstream probe(SKELVANE_NMR_MEASURED);
    if (!probe) GTEST_SKIP() << "no measured-shift set at " << SKELVANE_NMR_MEASURED;
    const std::vector<MeasuredMolecule> set = ReadMeasuredSet(SKELVANE_NMR_MEASURED);
    const std::unordered_set<std::string> heldOut = ReadHeldOut(SKELVANE_NMR_HELD_OUT);
    ASSERT_GT(set.size(), 7000u);
    ASSERT_GE(heldOut.size() * 5, set.size()); // at least a fifth
    struct Nucleus {
        int16_t code;
        const char* suffix;
        double nearBound, withinBound;
    };
    for (const Nucleus& n :
         {Nucleus{kNmrNucleusC13, "c13", 1.0, 2.0}, Nucleus{kNmrNucleusH1, "h1", 0.2, 0.5}}) {
        const ShippedSources& sources = ShippedSourcesOf(n.code);
        ASSERT_EQ(sources.substructureStatus, kNmrOk) << sources.message;
        ASSERT_EQ(sources.incrementStatus, kNmrOk) << sources.message;
        const NmrDataSet& data = sources.data;
        Figures f;
        for (const MeasuredMolecule& m : set) {
            if (!heldOut.count(m.smiles) || (n.code == kNmrNucleusC13 ? m.c13 : m.h1).empty()) continue;
            ++f.molecules;
            NMR_ClearMessage();
            auto p = PredictMeasured(m, data);
            if (p->status < 0) ++f.failed;
            const bool organic = p->status != kNmrMolfileError && OrganicElements(p->molecule);
            for (const PredictedShift& s : p->shifts) {
                if (!s.estimated) {
                    ++f.unestimated;
                    f.unestimatedOrganic += organic;
                    ++f.unestimatedByProton[s.protonClass];
                    continue;
                }
                const double error = std::fabs(s.predicted - s.measured);
                f.all.Add(error, n.nearBound, n.withinBound);
                f.byClass[s.shiftClass].Add(error, n.nearBound, n.withinBound);
                f.byProton[s.protonClass].Add(error, n.nearBound, n.withinBound);
                if (s.quality == 0) f.good.Add(error, n.nearBound, n.withinBound);
                // The written-back shift of an atom is the mean of its
                // estimates, also when they went to placed hydrogens.
                EXPECT_NEAR(p->molecule.atoms[size_t(s.atom)].shift, s.predicted, 0.011)
                    << n.suffix << " " << m.smiles << " atom " << s.atom + 1;
            }
        }
        std::printf("%s held out: %zu molecules (%zu not predicted), %zu shifts estimated, %zu not (%zu in "
                    "molecules of C, H, N, O, S, P and halogens)\n",
                    n.suffix, f.molecules, f.failed, f.all.count, f.unestimated, f.unestimatedOrganic);
        auto line = [&](const char* what, const Tally& t) {
            std::printf("  %-16s %6zu shifts  MAE %6.3f ppm  within %.1f: %5.1f %%  within %.1f: %5.1f %%\n",
                        what, t.count, t.Mean(), n.nearBound, t.Share(t.near), n.withinBound,
                        t.Share(t.within));
        };
        line("all", f.all);
        line("quality good", f.good);
        for (const auto& [c, t] : f.byClass)
            line(ShiftClassName(c), t);
        // Protons also by the kind of atom that carries them; the NH, OH
        // and SH protons, whose shifts follow the solvent, count apart.
        if (n.code == kNmrNucleusH1) {
            std::printf("  by the atom that carries the protons (not estimated in brackets):\n");
            for (ProtonClass c : {ProtonClass::Alkyl, ProtonClass::AlphaHeteroatom, ProtonClass::Aromatic,
                                  ProtonClass::Aldehyde, ProtonClass::Vinylic, ProtonClass::Exchangeable}) {
                line(ProtonClassName(c), f.byProton[c]);
                if (f.unestimatedByProton[c]) std::printf("    (%zu)\n", f.unestimatedByProton[c]);
            }
        }
        EXPECT_GT(f.all.count, 0u);
    }
}

} // namespace
