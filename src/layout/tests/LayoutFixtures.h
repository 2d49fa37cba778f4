// Test fixtures of the layout: molecules with hand-placed coordinates and the
// per-fragment set-up that the fragment sequence does before its phases.
// Not part of the program.
#pragma once

#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvTimer.h"
#include "layout/SDG.h"
#include "layout/SDGModes.h"
#include "perception/kvPerception.h"
#include "perception/tests/kvTestSmiles.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace sdgtest {

// A line-notation molecule with the given positions for its first atoms.
inline std::unique_ptr<kvMolecule> Placed(const char* smiles, std::initializer_list<kvPoint2> xy) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(smiles);
    int16_t i = 0;
    for (const kvPoint2& p : xy)
        m->SetAtomPos(i++, p);
    return m;
}

// Positions of a zig-zag of n atoms with unit bonds at 120 degrees, the
// first bond rising (sign 1) or falling (sign -1).
inline std::vector<kvPoint2> ZigZag(int n, double sign = 1.0) {
    std::vector<kvPoint2> points;
    for (int i = 0; i < n; ++i)
        points.push_back({i * std::sqrt(3.0) / 2.0, sign * (i % 2) * 0.5});
    return points;
}

inline void SetPositions(kvMolecule& m, const std::vector<kvPoint2>& points) {
    for (size_t i = 0; i < points.size(); ++i)
        m.SetAtomPos(int16_t(i), points[i]);
}

// The regular hexagon of unit side, atom i at 60 i degrees.
inline std::vector<kvPoint2> Hexagon(kvPoint2 centre = {}) {
    std::vector<kvPoint2> points;
    for (int i = 0; i < 6; ++i)
        points.push_back({centre.x + std::cos(i * kvPi / 3), centre.y + std::sin(i * kvPi / 3)});
    return points;
}

// A nineteen-atom cage of four-, five- and seven-rings whose ring design gives up: at one step of
// the peeling no ring is left that meets the drawn rings at two atoms.
inline constexpr const char* kBailingCage = "C12C3C4C5C1C6C7C8C9C6C%10C7C8C9C%10C2C3C4C5";

// A layout object with a budget of its own that never runs out.
struct Layout {
    kvCallbackTimer timer{0};
    std::unique_ptr<SDG> sdg;

    Layout(kvMolecule& m, uint32_t mode, const kvSet* atoms = nullptr, const kvSet* bonds = nullptr,
           double bondLength = 1.0)
        : sdg(std::make_unique<SDG>(&m, mode, atoms, bonds, bondLength, &timer)) {}
    SDG* operator->() { return sdg.get(); }
    SDG& operator*() { return *sdg; }
};

// Selects the fragments and sets up fragment f as the fragment sequence does
// before its ring design, chains and assembly.
inline void BeginFragment(SDG& s, int f) {
    s.SelectFragments();
    s.m_frag = f;
    s.m_asFrag_F = s.m_perc->Fragment(f);
    s.m_bsFrag_F = s.m_perc->FragmentBonds(f);
    s.m_asAlreadyPlaced_F = kvSet(s.m_numAtoms);
    s.m_bsAlreadyPlaced_F = kvSet(s.m_numBonds);
    s.m_spiros.Reset();
    s.m_bondsToPlace_F = s.m_bondsToPlace_W & s.m_bsFrag_F;
    s.m_ignoreCoords_F = s.ModeHas(kIgnoreCoordinates) || s.m_lacksCoords_W;
    s.m_atomsToPlace_F = s.m_ctab->AtomsOfBonds(s.m_bondsToPlace_F);
    s.m_asFrozen_F = s.m_asFrag_F - s.m_atomsToPlace_F;
    s.m_bsFrozen_F = s.m_bsFrag_F - s.m_bondsToPlace_F;
    s.m_asFringe_F = s.m_ctab->AtomsOfBonds(s.m_bsFrozen_F) & s.m_atomsToPlace_F;
    s.m_bndLen_F = s.m_stdBndLen > 0.001 ? s.m_stdBndLen : 1.0;
    s.RankAtoms();
}

} // namespace sdgtest
