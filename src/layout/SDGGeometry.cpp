// The two orderings fixed before placement (neighbours by bond direction,
// atoms by connectivity score) and the geometric operations the phases share.
#include "layout/SDG.h"

#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "layout/ChainOrganizer.h"
#include "layout/SDGModes.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Works in whole turns, so the cost grows with the size of the input; the caller here passes the
// difference of two bond directions. In degrees, -120 becomes 240.
double Normalised(double a) {
    while (a >= kvTwoPi)
        a -= kvTwoPi;
    while (a < 0.0)
        a += kvTwoPi;
    return a;
}

} // namespace

// Sums the absolute components instead of taking a root, so (3, 4) gives 7 and not 5. The value is
// zero only for a null direction, the case in which Reflect leaves positions alone.
double SDGMirrorLine::Size() const {
    return std::fabs(direction.x) + std::fabs(direction.y);
}

// Rebuilds one atom's neighbour list in ascending bond direction, taken from the remembered
// directions or from the current coordinates. If the caller passes a vector, it receives the
// directions index for index with the list.
void SDG::SortNeighbours(int16_t atom, bool storedDirections, std::vector<double>* directions) {
    std::vector<int16_t>& order = m_nbrOrder[size_t(atom)];
    const int n = m_ctab->NumNeighbours(atom);
    order.assign(size_t(n), -1);
    // The directions of the common few neighbours stay on the stack.
    double local[8];
    std::vector<double> many;
    if (n > 8) many.resize(size_t(n));
    double* dirs = n > 8 ? many.data() : local;
    std::fill(dirs, dirs + n, 0.0);
    // With coordinates ignored, the remembered directions give no order, so the connection table's
    // order stands and the reported directions are the zeros filled in above. Frozen atoms are
    // sorted all the same.
    if (storedDirections && ModeHas(kIgnoreCoordinates) && !m_asFrozen_F.Contains(atom)) {
        for (int i = 0; i < n; ++i)
            order[size_t(i)] = m_ctab->NeighbourAtom(atom, i);
        if (directions) directions->assign(dirs, dirs + n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const int16_t nbr = m_ctab->NeighbourAtom(atom, i);
        order[size_t(i)] = nbr;
        dirs[size_t(i)] = storedDirections ? StoredBondDir(atom, nbr) : Direction(atom, nbr);
        // Entries before i are already sorted. The pass drops the new one into its slot and
        // carries each displaced entry on to slot i: 1, 3 followed by 2 becomes 1, 2, 3. Both
        // arrays must swap together or directions and atoms lose their pairing.
        for (int j = 0; j < i; ++j) {
            if (dirs[size_t(j)] > dirs[size_t(i)]) {
                std::swap(dirs[size_t(j)], dirs[size_t(i)]);
                std::swap(order[size_t(j)], order[size_t(i)]);
            }
        }
    }
    if (directions) directions->assign(dirs, dirs + n);
}

// Reads the lists that SortNeighbours fills, so it has to run after them. Atoms without exactly
// two neighbours keep whatever entry they had.
void SDG::FindReflexNeighbours() {
    if (ModeHas(kIgnoreCoordinates)) return;
    for (int16_t a : m_atomList_W) {
        const std::vector<int16_t>& order = m_nbrOrder[size_t(a)];
        if (order.size() != 2) continue;
        const double d0 = StoredBondDir(a, order[0]);
        const double d1 = StoredBondDir(a, order[1]);
        // Picks the neighbour from which the counterclockwise sweep to the other is at least 180
        // degrees. With directions 0 and 120 the difference wraps to 240 and order[1] is taken;
        // with 0 and 240 it wraps to 120 and order[0] is taken.
        m_reflexNbr[size_t(a)] = Normalised(d0 - d1) >= kvPi ? order[1] : order[0];
    }
}

// Scores atoms by repeated neighbour sums, then sorts them by falling score. Rank 0 is the best
// connected atom.
void SDG::RankAtoms() {
    const size_t na = size_t(m_numAtoms);
    // The fragment's atoms, listed once for the rounds below and then put in rank order.
    std::vector<int16_t>& order = m_atomRankOrder;
    order.clear();
    order.reserve(size_t(m_asFrag_F.Count()));
    for (int16_t a = m_asFrag_F.FirstMember(); a >= 0; a = m_asFrag_F.NextMember(a))
        order.push_back(a);
    const size_t n = order.size();
    std::vector<int64_t>& score = m_rankScore;
    std::vector<int64_t>& next = m_rankNext;
    // Atoms outside the fragment score 0 in both buffers throughout.
    score.assign(na, 0);
    next.assign(na, 0);
    for (const int16_t a : order) {
        const int64_t base = m_ctab->NumNeighbours(a) + (m_rings->RingAtoms().Contains(a) ? 4 : 0);
        // The cap makes ring atoms with three and with four neighbours start equal, at 7.
        score[size_t(a)] = std::min<int64_t>(7, base);
    }
    // Each round carries the influence of an atom one bond further, so five rounds cover a radius
    // of five bonds. In a three-atom chain, seeds 1, 2, 1 become 5, 8, 5 after the first. Sums go
    // to the second buffer because every atom must see its neighbours' scores from the previous
    // round.
    for (int iteration = 0; iteration < 5; ++iteration) {
        for (const int16_t a : order) {
            int64_t sum = 3 * score[size_t(a)];
            const int degree = m_ctab->NumNeighbours(a);
            for (int j = 0; j < degree; ++j)
                sum += score[size_t(m_ctab->NeighbourAtom(a, j))];
            next[size_t(a)] = sum;
        }
        score.swap(next);
    }
    // An exchange sort on the scores, each next to its atom.
    int64_t* key = next.data();
    // From here the spare buffer is scratch space indexed by list position, no longer by atom
    // number.
    for (size_t i = 0; i < n; ++i)
        key[i] = score[size_t(order[i])];
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (key[i] < key[j]) {
                std::swap(key[i], key[j]);
                std::swap(order[i], order[j]);
            }
        }
    }
    // Atoms outside the fragment also read 0, so a rank has meaning only for fragment members.
    m_atomRank.assign(na, 0);
    for (size_t i = 0; i < m_atomRankOrder.size(); ++i)
        m_atomRank[size_t(m_atomRankOrder[i])] = int32_t(i);
}

kvPoint2 SDG::AtomPos(int16_t atom) const {
    return m_mol->AtomPos(atom);
}

void SDG::SetAtomPos(int16_t atom, const kvPoint2& p) {
    m_mol->SetAtomPos(atom, p);
}

double SDG::Direction(int16_t from, int16_t to) const {
    const kvPoint2 d = AtomPos(to) - AtomPos(from);
    return kvDirection(d.y, d.x);
}

double SDG::TemplateDirection(int16_t from, int16_t to) const {
    const kvPoint2 d = VTmpl[size_t(to)] - VTmpl[size_t(from)];
    return kvDirection(d.y, d.x);
}

void SDG::CopyToTemplates(const kvSet& atoms) {
    for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a))
        VTmpl[size_t(a)] = AtomPos(a);
}

void SDG::TemplatesToAtoms(const kvSet& atoms) {
    for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a))
        SetAtomPos(a, VTmpl[size_t(a)]);
}

// Positions are packed in member order without atom numbers, so RestorePositions must be given the
// same set.
std::vector<kvPoint2> SDG::SavePositions(const kvSet& atoms) const {
    std::vector<kvPoint2> saved;
    saved.reserve(size_t(atoms.Count()));
    for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a))
        saved.push_back(AtomPos(a));
    return saved;
}

void SDG::RestorePositions(const kvSet& atoms, const std::vector<kvPoint2>& saved) {
    size_t k = 0;
    for (int16_t a = atoms.FirstMember(); a >= 0 && k < saved.size(); a = atoms.NextMember(a))
        SetAtomPos(a, saved[k++]);
}

// The direction is left at bond length, which Reflect allows for by dividing by the squared
// length.
SDGMirrorLine SDG::MirrorLineOfBond(int16_t bond) const {
    const int16_t a = m_ctab->BondAtom1(bond);
    const int16_t b = m_ctab->BondAtom2(bond);
    return {AtomPos(a), AtomPos(b) - AtomPos(a)};
}

SDGMirrorLine SDG::MirrorLineOfAtom(int16_t atom, double angle) const {
    return {AtomPos(atom), {std::cos(angle), std::sin(angle)}};
}

void SDG::Reflect(int16_t atom, const SDGMirrorLine& line, bool moveAtom, bool mirrorCfs, bool updateChains,
                  bool reverseNbrOrder) {
    Reflect(kvSet::Singleton(atom), line, moveAtom, mirrorCfs, updateChains, reverseNbrOrder);
}

// Mirrors positions, free-standing arcs, chain turns and neighbour order, each under its own flag,
// so that callers can keep the derived data in step with the coordinates.
void SDG::Reflect(const kvSet& atoms, const SDGMirrorLine& line, bool moveAtom, bool mirrorCfs,
                  bool updateChains, bool reverseNbrOrder) {
    const double lineDir = kvDirection(line.direction.y, line.direction.x);
    const double len2 = line.direction.SquaredLength();
    // The chain atoms whose turns follow the mirror image, gathered for one
    // update: walking from each mirrored chain atom separately would undo
    // the turns of atoms that two walks reach.
    kvSet mirroredTurns(m_numAtoms);
    for (int16_t a = atoms.FirstMember(); a >= 0 && a < m_numAtoms; a = atoms.NextMember(a)) {
        if (moveAtom && len2 > 0.0) {
            const kvPoint2 p = AtomPos(a);
            const kvPoint2 rel = p - line.origin;
            // Projects the atom onto the line and steps the same distance beyond it. For a line
            // along the x axis through the origin, (3, 2) has its foot at (3, 0) and lands on (3,
            // -2).
            const double t = (rel.x * line.direction.x + rel.y * line.direction.y) / len2;
            const kvPoint2 foot(line.origin.x + t * line.direction.x, line.origin.y + t * line.direction.y);
            SetAtomPos(a, {2.0 * foot.x - p.x, 2.0 * foot.y - p.y});
        }
        if (mirrorCfs && !CFS.empty()) {
            kvAngleArc& arc = CFS[size_t(a)];
            // A mirror image sends angle x to twice the line's angle minus x and reverses the
            // sense of turning, so the old end becomes the new start.
            const kvAngle start(2.0 * lineDir - arc.end.Value());
            const kvAngle end(2.0 * lineDir - arc.start.Value());
            arc = kvAngleArc(start, end);
        }
        if (updateChains && m_chains && m_chains->IsChainAtom(a)) {
            // Everything is barred except placed atoms and chain core atoms, which confines the
            // walk to those.
            kvSet barred(m_numAtoms);
            barred.Fill(m_numAtoms);
            barred.Subtract(m_asAlreadyPlaced_F);
            barred.Subtract(m_chains->ChainCoreAtoms());
            mirroredTurns |= m_ctab->GrowAtomSet(a, barred, kMaxLayers);
        }
        // Mirroring turns a counterclockwise sequence into a clockwise one; reversing the list
        // makes it counterclockwise again, though it may start at another neighbour.
        if (reverseNbrOrder && !ModeHas(kIgnoreCoordinates) && !m_nbrOrder.empty())
            std::reverse(m_nbrOrder[size_t(a)].begin(), m_nbrOrder[size_t(a)].end());
    }
    if (!mirroredTurns.IsEmpty()) m_chains->MirrorTurns(mirroredTurns);
}

// Directions are held once per bond, pointing from the lower atom number to the higher. Asking the
// other way adds half a turn: a stored 270 degrees reads as 90. Unbonded atoms give 0, the same
// value as a bond along the positive x axis.
double SDG::StoredBondDir(int16_t a, int16_t b) const {
    const int16_t bond = m_ctab->BondBetween(a, b);
    if (bond < 0) return 0.0;
    double d = m_bondDir[size_t(bond)];
    if (a > b) {
        d += kvPi;
        if (d >= kvTwoPi) d -= kvTwoPi;
    }
    return d;
}

void SDG::StoreBondDir(int16_t bond) {
    const int16_t a = m_ctab->BondAtom1(bond);
    const int16_t b = m_ctab->BondAtom2(bond);
    // Keeps the low-to-high convention that StoredBondDir relies on, whichever way round the table
    // lists the bond's atoms.
    m_bondDir[size_t(bond)] = a < b ? Direction(a, b) : Direction(b, a);
}

// Positive angles turn from the x axis towards the y axis: a quarter turn takes (1, 0) to (0, 1)
// about the origin.
void SDG::RotateAtoms(const kvSet& atoms, const kvPoint2& centre, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (int16_t a = atoms.FirstMember(); a >= 0 && a < m_numAtoms; a = atoms.NextMember(a)) {
        const kvPoint2 d = AtomPos(a) - centre;
        SetAtomPos(a, {centre.x + c * d.x - s * d.y, centre.y + s * d.x + c * d.y});
    }
}

// Missing and delocalised atoms are left out. If no atom remains, both corners are the default
// point, so callers cannot tell an empty box from a real one there.
void SDG::BoundingBox(const kvSet& atoms, kvPoint2& min, kvPoint2& max) const {
    bool any = false;
    min = max = kvPoint2();
    for (int16_t a = atoms.FirstMember(); a >= 0 && a < m_numAtoms; a = atoms.NextMember(a)) {
        const kvAtom* atom = m_mol->GetAtom(a);
        if (!atom || atom->IsDeloc()) continue;
        const kvPoint2 p = atom->Pos();
        // The first counted atom sets both corners; otherwise the default point would be drawn
        // into the box.
        if (!any) {
            min = max = p;
            any = true;
            continue;
        }
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
}

void SDG::DumpMolecule() const {
    m_mol->Dump(0, false, false);
}
