/*
 * Finds atoms whose four plain bonds point left, right, up and down, and can nudge such atoms off
 * centre so that they no longer stand as a cross. All three entry points share the test in
 * CrossAt, which reads current positions, so the result of a move can be tested at once. Without a
 * connection table they report no cross and move nothing.
 */
#include "layout/OpenCentres.h"

#include <cmath>

#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvErr.h"
#include "core/kvMolecule.h"

namespace {

constexpr double kUncrossShare = 0.08;

const kvCTab* CrossTable(kvMolecule& molecule) {
    return molecule.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
}

// Exactly four neighbours are needed, one per direction, and a stereo mark on any of the bonds
// rules the cross out.
bool CrossAt(const kvMolecule& molecule, const kvCTab& table, int16_t atom) {
    if (table.NumNeighbours(atom) != 4) return false;
    bool arms[4] = {false, false, false, false};
    const kvPoint2 c = molecule.AtomPos(atom);
    for (int j = 0; j < 4; ++j) {
        if (molecule.GetBond(table.NeighbourBond(atom, j))->GetGStereo() != 0) return false;
        const kvPoint2 p = molecule.AtomPos(table.NeighbourAtom(atom, j));
        // The tolerance is 5 percent of |dx| + |dy|: an offset of (1, 0.04) has t = 0.052 and lies
        // on the axis, while (1, 0.06) has t = 0.053 and is slanted. A neighbour on the centre
        // itself gives t = 0 and fails as well.
        const double dx = p.x - c.x, dy = p.y - c.y, t = 0.05 * (std::fabs(dx) + std::fabs(dy));
        if (std::fabs(dx) >= t && std::fabs(dy) >= t) return false;
        const int arm = std::fabs(dx) >= t ? (dx > 0 ? 2 : 0) : std::fabs(dy) >= t ? (dy > 0 ? 3 : 1) : -1;
        if (arm < 0 || arms[arm]) return false;
        arms[arm] = true;
    }
    return true;
}

double MeanBondLength(const kvMolecule& molecule, const kvCTab& table, int16_t atom) {
    const kvPoint2 c = molecule.AtomPos(atom);
    double sum = 0;
    for (int j = 0; j < table.NumNeighbours(atom); ++j) {
        const kvPoint2 p = molecule.AtomPos(table.NeighbourAtom(atom, j));
        sum += std::hypot(p.x - c.x, p.y - c.y);
    }
    return table.NumNeighbours(atom) > 0 ? sum / table.NumNeighbours(atom) : 0;
}

} // namespace

bool Layout_StandsAsCross(kvMolecule& molecule, int16_t atom) {
    const kvCTab* table = CrossTable(molecule);
    return table && molecule.IsValidAtomIndex(atom) && CrossAt(molecule, *table, atom);
}

std::vector<bool> Layout_CrossedCentres(kvMolecule& molecule) {
    std::vector<bool> crossed(size_t(molecule.GetNA()), false);
    const kvCTab* table = CrossTable(molecule);
    if (!table) return crossed;
    for (int16_t a = 0; a < molecule.GetNA(); ++a) crossed[size_t(a)] = CrossAt(molecule, *table, a);
    return crossed;
}

// Returns how many centres were moved. Those for which kept answers true stay in place; an empty
// kept spares none.
int Layout_UncrossOpenCentres(kvMolecule& molecule, const std::function<bool(int16_t)>& kept) {
    const kvCTab* table = CrossTable(molecule);
    if (!table) return 0;
    int moved = 0;
    for (int16_t a = 0; a < molecule.GetNA(); ++a) {
        if (!CrossAt(molecule, *table, a) || (kept && kept(a))) continue;
        const double shift = kUncrossShare * MeanBondLength(molecule, *table, a);
        const kvPoint2 at = molecule.AtomPos(a);
        // Both tries start from the old position, so they do not add up. With bonds of length 1
        // the right neighbour moves from (1, 0) to (0.92, -0.08) relative to the centre, beyond
        // the tolerance of 0.05. If neither try breaks the cross, the second position stays.
        for (const double dx : {shift, -shift}) {
            molecule.SetAtomPos(a, kvPoint2{at.x + dx, at.y + shift});
            if (!CrossAt(molecule, *table, a)) break;
        }
        ++moved;
    }
    // Waits until the loop has finished with the table, and is skipped when no atom moved.
    if (moved > 0) molecule.DiscardPerception();
    return moved;
}
