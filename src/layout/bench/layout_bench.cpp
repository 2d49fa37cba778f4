// Benchmark of the layout's chain analysis and overlap potential as molecules
// grow: drawn zig-zag chains (kept as drawn and laid out from scratch), combs
// whose every second chain atom branches, and the potential of a chain and of
// a dense cloud of loose atoms. Prints one line per molecule: the core's
// perception of it (which the layout object takes on construction), the layout
// object's own set-up, and the chain analysis; a Release build without
// sanitizers gives the figures.
#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvTimer.h"
#include "layout/ChainOrganizer.h"
#include "layout/SDG.h"
#include "layout/SDGModes.h"
#include "perception/kvPerception.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "perception/kvPerceptionInstall.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kStepX = 0.8660254037844386;

int16_t Carbon(kvMolecule& m, double x, double y) {
    return m.AddAtom(kvAtom::Create(6, x, y));
}

// A zig-zag of n carbons with unit bonds at 120 degrees.
std::unique_ptr<kvMolecule> ZigZag(int n) {
    auto m = std::make_unique<kvMolecule>();
    for (int i = 0; i < n; ++i) {
        const int16_t a = Carbon(*m, i * kStepX, (i % 2) * 0.5);
        if (i > 0) m->AddBond(kvBond_New(int16_t(a - 1), a, 1));
    }
    return m;
}

// A zig-zag backbone whose upper atoms each carry a two-atom tooth, all at 120 degrees.
std::unique_ptr<kvMolecule> Comb(int backbone) {
    auto m = ZigZag(backbone);
    for (int16_t i = 1; i + 1 < backbone; i += 2) {
        const kvPoint2 p = m->AtomPos(i);
        const int16_t t1 = Carbon(*m, p.x, p.y + 1.0);
        const int16_t t2 = Carbon(*m, p.x + kStepX, p.y + 1.5);
        m->AddBond(kvBond_New(i, t1, 1));
        m->AddBond(kvBond_New(t1, t2, 1));
    }
    return m;
}

// n loose carbons on a square grid of spacing 0.7 bond lengths.
std::unique_ptr<kvMolecule> Cloud(int n) {
    auto m = std::make_unique<kvMolecule>();
    const int side = int(std::ceil(std::sqrt(double(n))));
    for (int i = 0; i < n; ++i)
        Carbon(*m, 0.7 * (i % side), 0.7 * (i / side));
    return m;
}

// Sets up the only fragment as the fragment sequence does before the chains.
void BeginFragment(SDG& s) {
    s.SelectFragments();
    s.m_frag = 0;
    s.m_asFrag_F = s.m_perc->Fragment(0);
    s.m_bsFrag_F = s.m_perc->FragmentBonds(0);
    s.m_asAlreadyPlaced_F = kvSet(s.m_numAtoms);
    s.m_bondsToPlace_F = s.m_bondsToPlace_W & s.m_bsFrag_F;
    s.m_ignoreCoords_F = s.ModeHas(kIgnoreCoordinates) || s.m_lacksCoords_W;
    s.m_atomsToPlace_F = s.m_ctab->AtomsOfBonds(s.m_bondsToPlace_F);
    s.m_asFrozen_F = s.m_asFrag_F - s.m_atomsToPlace_F;
    s.m_bsFrozen_F = s.m_bsFrag_F - s.m_bondsToPlace_F;
    s.m_asFringe_F = s.m_ctab->AtomsOfBonds(s.m_bsFrozen_F) & s.m_atomsToPlace_F;
    s.m_bndLen_F = 1.0;
    s.RankAtoms();
}

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

void ChainLine(const char* name, const std::function<std::unique_ptr<kvMolecule>()>& make, uint32_t mode) {
    std::unique_ptr<kvMolecule> m = make();
    kvCallbackTimer timer(0);
    const Clock::time_point start = Clock::now();
    m->PerceiveStereo(kvErr_Throw);
    const double perception = Milliseconds(start);
    const Clock::time_point setUpStart = Clock::now();
    SDG sdg(m.get(), mode, nullptr, nullptr, 1.0, &timer);
    BeginFragment(sdg);
    const double setUp = Milliseconds(setUpStart);
    const Clock::time_point chainStart = Clock::now();
    sdg.FindChains();
    const double chains = Milliseconds(chainStart);
    std::printf("%-28s %6d atoms  perception %9.2f ms  set-up %9.2f ms  chains %9.2f ms  (%d chains, %d core "
                "atoms)\n",
                name, int(m->GetNA()), perception, setUp, chains, sdg.m_chains->Count(),
                sdg.m_chains->ChainCoreAtoms().Count());
}

void PotentialLine(const char* name, std::unique_ptr<kvMolecule> m) {
    kvCallbackTimer timer(0);
    SDG sdg(m.get(), kCleanup, nullptr, nullptr, 1.0, &timer);
    sdg.m_bndLen_F = 1.0;
    kvSet all(m->GetNA());
    all.Fill(m->GetNA());
    OverlapList list;
    const Clock::time_point start = Clock::now();
    const double value = sdg.Potential(all, all, 3.0, &list);
    std::printf("%-28s %6d atoms  potential %9.2f ms  (value %.1f, %zu close pairs)\n", name, int(m->GetNA()),
                Milliseconds(start), value, list.size());
}

} // namespace

int main() {
    kvPerception_Install();
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    char name[64];
    for (int n : {100, 400, 1600, 6400}) {
        std::snprintf(name, sizeof name, "zig-zag %d, kept", n);
        ChainLine(
            name, [n] { return ZigZag(n); }, kTidy);
        std::snprintf(name, sizeof name, "zig-zag %d, de novo", n);
        ChainLine(
            name,
            [n] {
                auto m = ZigZag(n);
                m->ScaleAtoms(0.0);
                return m;
            },
            kDeNovo);
    }
    for (int n : {100, 400, 1600}) {
        std::snprintf(name, sizeof name, "comb of %d, chain styles", n);
        ChainLine(
            name, [n] { return Comb(n); }, kPreserveChainStyle);
    }
    for (int n : {100, 400, 1600}) {
        std::snprintf(name, sizeof name, "zig-zag %d", n);
        PotentialLine(name, ZigZag(n));
        std::snprintf(name, sizeof name, "cloud of %d loose atoms", n);
        PotentialLine(name, Cloud(n));
    }
    return 0;
}
