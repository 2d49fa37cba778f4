// Which atoms of a fragment form chains, before the chains are built.
#include "layout/SDG.h"

#include "core/kvCTab.h"
#include "layout/ChainOrganizer.h"
#include "layout/SDGModes.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kDeg = kvDegToRad;

// Sorting bins for FindChains. Atoms in c are dropped from the chains, b is merged into d for the
// later tests, and a waits for the odd angles of other atoms to decide where it goes. An atom in
// no bin stays in the core.
struct ChainClasses {
    kvSet a, b, c, d;
};

// The angles between consecutive bonds of an atom, each folded into 0..180 degrees.
std::vector<double> BondAngles(const SDG& sdg, int16_t atom) {
    // The last bond is paired with the first again, so three neighbours give three angles and two
    // neighbours give the same angle twice.
    const std::vector<int16_t>& order = sdg.m_nbrOrder[size_t(atom)];
    std::vector<double> angles;
    for (size_t i = 0; i < order.size(); ++i) {
        const double from = sdg.StoredBondDir(atom, order[i]);
        const double to = sdg.StoredBondDir(atom, order[(i + 1) % order.size()]);
        angles.push_back(kvSmallerAngle(from, to));
    }
    return angles;
}

} // namespace

// Narrows the fragment to a core of chain atoms and hands it to BuildChains, even when it is
// empty. With kIgnoreChains it returns before the reset and leaves m_chains as it was.
void SDG::FindChains() {
    if (ModeHas(kIgnoreChains)) return;
    // Without usable coordinates there are no drawn angles to preserve. LayoutFragment puts the
    // mode back when the fragment is done.
    if (m_ignoreCoords_F) m_mode &= ~kPreserveChainStyle;
    m_chains->Reset();

    // Acyclic atoms with two or more neighbours, away from frozen parts, that
    // neither continue straight on nor lead only to rings or ends.
    kvSet core = (m_atomsToPlace_F - m_asFringe_F) & m_perc->atomsDegree2Plus;
    core.Subtract(m_rings->RingAtoms());
    core.Subtract(m_perc->tripleBondAtoms);
    core.Subtract(m_perc->cumulatedAtoms);
    core.Subtract(m_asLinear_W);
    const kvSet& ringAtoms = m_rings->RingAtoms();
    for (int16_t x = core.FirstMember(); x >= 0; x = core.NextMember(x)) {
        const kvSet acyclic = m_ctab->NeighbourAtomSet(x) - ringAtoms;
        // An atom stays if some acyclic neighbour has a further acyclic neighbour. In a chain
        // 1-2-3-4, atom 2 stays because 3 leads on to 4; in 1-2-3 the middle atom goes. The test
        // does not look at core, so removing atoms on the way does not affect the others.
        bool leadsOn = false;
        for (int16_t n = acyclic.FirstMember(); n >= 0 && !leadsOn; n = acyclic.NextMember(n)) {
            kvSet beyond = m_ctab->NeighbourAtomSet(n) - ringAtoms;
            beyond.Remove(x);
            leadsOn = !beyond.IsEmpty();
        }
        if (!leadsOn) core.Remove(x);
    }
    if (!core.IsEmpty()) {
        ChainClasses classes;
        classes.a = classes.b = classes.c = classes.d = kvSet(m_numAtoms);
        if (ModeHas(kPreserveChainStyle)) {
            std::vector<std::pair<double, int16_t>> remembered;
            for (int16_t x = core.FirstMember(); x >= 0; x = core.NextMember(x)) {
                const std::vector<double> angles = BondAngles(*this, x);
                if (angles.empty()) continue;
                double sum = 0.0;
                for (double v : angles)
                    sum += v;
                const double mean = sum / double(angles.size());
                const double lo = *std::min_element(angles.begin(), angles.end());
                const double hi = *std::max_element(angles.begin(), angles.end());
                // Both entries are the same angle here, so one is enough. An atom not within 10
                // degrees of 120 enters no bin and so skips the later tests.
                if (angles.size() == 2) {
                    if (std::fabs(angles[0] - 120.0 * kDeg) <= 10.0 * kDeg) classes.a.Add(x);
                    continue;
                }
                // Irregular means that both the smallest and the largest angle are at least 10
                // percent off the mean. Angles 115, 120, 125 are regular; 180, 90, 90 have mean
                // 120 and are not. A mean of zero counts as regular, which avoids the division.
                const bool regular = mean <= 0.0 || !((mean - lo) / mean >= 0.1 && (hi - mean) / mean >= 0.1);
                if (regular) {
                    (angles.size() == 3 ? classes.a : classes.c).Add(x);
                    continue;
                }
                std::vector<double> sorted = angles;
                for (size_t i = 0; i < sorted.size(); ++i) {
                    for (size_t j = i + 1; j < sorted.size(); ++j) {
                        if (sorted[j] > sorted[i]) std::swap(sorted[i], sorted[j]);
                    }
                }
                int steps = 0;
                size_t stepAt = 0;
                for (size_t i = 0; i + 1 < sorted.size(); ++i) {
                    if (sorted[i] - sorted[i + 1] > 10.0 * kDeg) {
                        ++steps;
                        stepAt = i;
                    }
                }
                // One single drop, right after the largest or right before the smallest angle,
                // means that one angle differs from the rest. For 180, 90, 90 the drop is at index
                // 0 and 180 is remembered; for 100, 100, 100, 60 it is at index 2 and 60 is
                // remembered.
                if (steps == 1 && (stepAt == 0 || stepAt + 2 == sorted.size())) {
                    classes.d.Add(x);
                    remembered.push_back({stepAt == 0 ? sorted.front() : sorted.back(), x});
                } else {
                    classes.b.Add(x);
                }
            }
            if (!remembered.empty()) {
                std::stable_sort(remembered.begin(), remembered.end(),
                                 [](const auto& l, const auto& r) { return l.first > r.first; });
                // The list runs from large to small, so an even count takes the smaller of the two
                // middle values.
                const double median = remembered[remembered.size() / 2].first;
                for (const auto& [angle, x] : remembered) {
                    if (std::fabs(angle - median) > 10.0 * kDeg) {
                        classes.d.Remove(x);
                        classes.b.Add(x);
                    }
                }
                // The typical odd angle decides for the evenly spaced atoms: at 0 or 120 degrees
                // they join the chain candidates, at another value such as 180 they are dropped.
                const int degrees = kvRadToDegRounded(median);
                (degrees != 0 && degrees != 120 ? classes.c : classes.d) |= classes.a;
                classes.a.Clear();
            }
        } else {
            classes.b = core;
        }
        classes.d |= classes.b;

        const kvSet& carbons = m_perc->carbonAtoms;
        for (int16_t x = classes.d.FirstMember(); x >= 0; x = classes.d.NextMember(x)) {
            const kvSet nbrs = m_ctab->NeighbourAtomSet(x);
            // Stays true for an atom without double bonds. A non-carbon atom with a double bond to
            // another non-carbon, such as the sulfur of a sulfone, is therefore dropped, while a
            // singly bonded nitrogen next to carbon can pass.
            bool doubleNeighboursCarbon = true;
            const kvSet doubles = m_ctab->AtomBondSet(x) & m_perc->doubleBonds;
            for (int16_t b = doubles.FirstMember(); b >= 0; b = doubles.NextMember(b))
                doubleNeighboursCarbon = doubleNeighboursCarbon && carbons.Contains(m_ctab->OtherAtom(b, x));
            const bool keep = nbrs.Intersects(carbons) && (carbons.Contains(x) || doubleNeighboursCarbon) &&
                              m_ctab->AtomsWithin(x, 2).Count() < 10;
            if (!keep) {
                classes.d.Remove(x);
                classes.c.Add(x);
            }
        }
        // Stricter limits apply when the drawn style need not be kept. They drop, for instance, a
        // carbon with three terminal fluorines, and they lower the neighbourhood limit from 10 to
        // 6.
        if (!ModeHas(kPreserveChainStyle)) {
            const kvSet terminal = m_perc->TerminalAtoms();
            for (int16_t x = classes.d.FirstMember(); x >= 0; x = classes.d.NextMember(x)) {
                const kvSet nbrs = m_ctab->NeighbourAtomSet(x);
                const bool crowdedMultiple =
                    m_perc->atomsDegree4Plus.Contains(x) && m_perc->multipleBondAtoms.Contains(x);
                const bool branchedEnds =
                    (nbrs & terminal).Count() >= 3 && nbrs.Intersects(m_perc->atomsDegree3Plus);
                const bool keep = (nbrs & terminal & m_perc->heteroAtoms).Count() < 3 && !crowdedMultiple &&
                                  m_ctab->AtomsWithin(x, 2).Count() < 6 && !branchedEnds;
                if (!keep) {
                    classes.d.Remove(x);
                    classes.c.Add(x);
                }
            }
        }
        // Subtracting c, rather than keeping just d, retains the atoms that were never put in a
        // bin.
        core.Subtract(classes.c);
    }
    m_chains->BuildChains(core, ModeHas(kPreserveZigZags));
}
