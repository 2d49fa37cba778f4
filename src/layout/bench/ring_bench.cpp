// Benchmark of the ring design as ring systems grow: the analysis into design
// units and the design of linear chains of fused six-rings laid out from
// scratch (every ring peeled in turn), and the ring dynamics over the same
// systems drawn out of shape. Prints "case  atoms  time ms" lines, plus the
// trial count of each relaxation on the standard error; a Release build
// without sanitizers gives the figures.
#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvTimer.h"
#include "layout/RingDynamics.h"
#include "layout/SDG.h"
#include "layout/SDGModes.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "perception/kvPerceptionInstall.h"

namespace {

using Clock = std::chrono::steady_clock;

// n fused six-rings in a row (a saturated acene), drawn as hexagons of unit
// side; distort moves every atom by a fixed pseudo-random offset of up to
// a quarter bond.
std::unique_ptr<kvMolecule> Acene(int n, bool distort) {
    auto m = std::make_unique<kvMolecule>();
    const int len = 2 * n + 1;
    uint32_t seed = 12345;
    auto jitter = [&] {
        seed = seed * 1103515245u + 12345u;
        return distort ? (double((seed >> 16) & 0x7FFF) / 0x7FFF - 0.5) * 0.5 : 0.0;
    };
    for (int row = 0; row < 2; ++row) {
        const double sign = row == 0 ? 1.0 : -1.0;
        for (int j = 0; j < len; ++j) {
            const double y = sign * (j % 2 ? 1.0 : 0.5);
            m->AddAtom(kvAtom::Create(6, j * 0.8660254 + jitter(), y + jitter()));
        }
    }
    for (int row = 0; row < 2; ++row)
        for (int j = 0; j + 1 < len; ++j)
            m->AddBond(kvBond_New(int16_t(row * len + j), int16_t(row * len + j + 1), 1));
    for (int j = 0; j < len; j += 2)
        m->AddBond(kvBond_New(int16_t(j), int16_t(len + j), 1));
    return m;
}

void BeginFragment(SDG& s) {
    s.SelectFragments();
    s.m_frag = 0;
    s.m_asFrag_F = s.m_perc->Fragment(0);
    s.m_bsFrag_F = s.m_perc->FragmentBonds(0);
    s.m_asAlreadyPlaced_F = kvSet(s.m_numAtoms);
    s.m_bondsToPlace_F = s.m_bondsToPlace_W & s.m_bsFrag_F;
    s.m_ignoreCoords_F = s.ModeHas(kIgnoreCoordinates) || s.m_lacksCoords_W;
    s.m_bndLen_F = 1.0;
    s.m_globs.Reset();
}

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

void DesignLine(int n) {
    std::unique_ptr<kvMolecule> m = Acene(n, false);
    m->ScaleAtoms(0.0);
    kvCallbackTimer timer(0);
    SDG sdg(m.get(), kDeNovo, nullptr, nullptr, 1.0, &timer);
    BeginFragment(sdg);
    const Clock::time_point start = Clock::now();
    sdg.AnalyseRings();
    sdg.m_atomsToPlace_F = sdg.m_ctab->AtomsOfBonds(sdg.m_bondsToPlace_F);
    sdg.m_asFrozen_F = sdg.m_asFrag_F - sdg.m_atomsToPlace_F;
    sdg.m_bsFrozen_F = sdg.m_bsFrag_F - sdg.m_bondsToPlace_F;
    sdg.RankAtoms();
    sdg.DesignRings();
    std::printf("ring-design/acene-%d %d %.3f ms\n", n, int(m->GetNA()), Milliseconds(start));
}

void DynamicsLine(int n) {
    std::unique_ptr<kvMolecule> m = Acene(n, true);
    kvCallbackTimer timer(0);
    SDG sdg(m.get(), kCleanup | kSimpleRings | kRing_Dynamic, nullptr, nullptr, 1.0, &timer);
    BeginFragment(sdg);
    sdg.m_atomsToPlace_F = sdg.m_ctab->AtomsOfBonds(sdg.m_bondsToPlace_F);
    sdg.m_asFrozen_F = sdg.m_asFrag_F - sdg.m_atomsToPlace_F;
    sdg.m_bsFrozen_F = sdg.m_bsFrag_F - sdg.m_bondsToPlace_F;
    const kvSet& rings = sdg.m_rings->FundRings();
    const Clock::time_point start = Clock::now();
    RingDynamics engine(sdg, sdg.m_rings->AtomsOfRings(rings), sdg.m_rings->BondsOfRings(rings));
    engine.Setup();
    engine.SetTerms(0x3F, false);
    engine.Run();
    std::printf("ring-dynamics/acene-%d %d %.3f ms\n", n, int(m->GetNA()), Milliseconds(start));
    std::fprintf(stderr, "ring-dynamics/acene-%d: %d trials\n", n, engine.Trials());
}

} // namespace

int main() {
    kvPerception_Install();
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    for (int n : {4, 16, 64})
        DesignLine(n);
    for (int n : {4, 16, 64})
        DynamicsLine(n);
    return 0;
}
