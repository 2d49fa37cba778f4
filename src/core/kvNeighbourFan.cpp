/*
 * Collects the neighbours of a centre atom as directions and offsets, sorts them round it, and
 * measures or fills the gaps between them. Positions wrap round, so the gap after the last entry
 * leads back to the first. Angle queries and virtual insertions depend on the stored order, so the
 * entries must be sorted to match it. The parity flag accumulates over sorting, rotating and
 * inserting.
 */
#include "core/kvNeighbourFan.h"

#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvSet.h"
#include "core/kvCoordinateSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

kvNeighbourFan::kvNeighbourFan(kvCoordinateSource& source, int16_t centre, int order, const kvSet* restrict)
    : m_centre(centre), m_order(order) {
    kvMolecule* molecule = source.GetMolecule();
    kvCTab* table = molecule ? molecule->GetCTab(kvErr_Throw, kvErr_Discard) : nullptr;
    // The index is checked against the table as well as the molecule. When a check fails the fan
    // stays empty, though Sort below still sets its centre and order.
    if (table && molecule->IsValidAtomIndex(centre) && centre < table->NumAtoms()) {
        const kvPoint2 origin = source.AtomPoint(centre);
        for (int j = 0; j < table->NumNeighbours(centre); ++j) {
            const int16_t n = table->NeighbourAtom(centre, j);
            if (restrict && !restrict->Contains(n)) continue;
            Append(n, source.AtomPoint(n) - origin);
        }
    }
    Sort(centre, kClockwise);
}

const kvFanEntry& kvNeighbourFan::Entry(int i) const {
    static const kvFanEntry none;
    const int n = Count();
    if (n == 0) return none;
    // The second modulo brings negative positions into range: with n = 3, i = -1 gives -1, then 2,
    // and stays 2.
    return m_entries[static_cast<size_t>(((i % n) + n) % n)];
}

int kvNeighbourFan::IndexOf(int32_t atom) const {
    for (int i = 0; i < Count(); ++i)
        if (m_entries[i].atom == atom) return i;
    return -1;
}

double kvNeighbourFan::SectorAt(int i) const {
    const kvAngle d = kvAngle::Difference(AngleAt(i + 1), AngleAt(i - 1));
    return m_order == kClockwise ? d.Negated().Value() : d.Value();
}

kvAngleArc kvNeighbourFan::GapArc(int i) const {
    // An arc runs counter-clockwise, so a clockwise fan swaps the ends: entries at 90 and 0
    // degrees give the arc from 0 to 90.
    if (m_order == kClockwise) return kvAngleArc(AngleAt(i + 1), AngleAt(i));
    return kvAngleArc(AngleAt(i), AngleAt(i + 1));
}

double kvNeighbourFan::SweepAt(int i, int j, bool smaller) const {
    if (smaller) return kvAngleArc(AngleAt(i), AngleAt(j)).Span(false);
    bool counterClockwise = false;
    const double d = kvSmallerAngle(AngleAt(i), AngleAt(j), &counterClockwise);
    // The smaller angle counts only if it turns the fan's way; otherwise the sweep is the rest of
    // the circle. In a clockwise fan, 90 to 0 degrees sweeps 90, but 0 to 90 sweeps 270.
    return kvSameTruth(counterClockwise, m_order == kCounterClockwise) ? d : kvTwoPi - d;
}

double kvNeighbourFan::Sweep(int32_t a, int32_t b, bool smaller) const {
    // Both atoms must be in the fan: IndexOf gives -1 for an absent one, which Entry would wrap to
    // the last entry.
    return SweepAt(IndexOf(a), IndexOf(b), smaller);
}

void kvNeighbourFan::Sort(int16_t centre, int order) {
    m_centre = centre;
    m_order = order;
    const int n = Count();
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const bool later = m_entries[j].angle.Value() > m_entries[i].angle.Value();
            // Angles 0, 90, 180 sorted clockwise take three exchanges to become 180, 90, 0, which
            // flips the parity. The flag is not cleared first, so it builds on its earlier value.
            if (kvSameTruth(order == kClockwise, later)) {
                std::swap(m_entries[i], m_entries[j]);
                ToggleParity();
            }
        }
    }
}

void kvNeighbourFan::Rotate(int32_t atom, int position) {
    const int n = Count();
    const int from = IndexOf(atom);
    if (from < 0) return;
    int s = position - from;
    // Moving entry 2 to position 0 of three gives -2, which becomes a forward shift of 1.
    if (s < 0) s += n;
    s %= n;
    if (s == 0) return;
    // Entry i moves to (i + s) mod n.
    std::rotate(m_entries.begin(), m_entries.begin() + (n - s), m_entries.end());
    if (s % 2 == 1) ToggleParity();
}

double kvNeighbourFan::MeanLength() const {
    if (m_entries.empty()) return 1.0;
    double sum = 0.0;
    for (const kvFanEntry& e : m_entries)
        sum += e.offset.Length();
    return sum / static_cast<double>(m_entries.size());
}

void kvNeighbourFan::Append(int32_t atom, kvAngle angle) {
    ReserveCommon();
    m_entries.push_back({atom, angle, {std::cos(angle.Value()), std::sin(angle.Value())}});
}

void kvNeighbourFan::Append(int32_t atom, const kvPoint2& offset) {
    ReserveCommon();
    m_entries.push_back({atom, kvAngle(offset.Direction()), offset});
}

void kvNeighbourFan::Insert(int position, const kvFanEntry& entry) {
    ReserveCommon();
    m_entries.insert(m_entries.begin() + position, entry);
}

namespace {
kvFanEntry VirtualEntry(int32_t atom, kvAngle direction, double length) {
    kvPoint2 offset(std::cos(direction.Value()), std::sin(direction.Value()));
    offset.ScaleInPlace(length);
    return {atom, direction, offset};
}
} // namespace

int kvNeighbourFan::InsertVirtual(int i, int j, int32_t atom) {
    const int n = Count();
    // An empty fan has no gap, and the modulo below would divide by zero.
    if (n == 0) return AddVirtual(atom);
    i = ((i % n) + n) % n;
    j = ((j % n) + n) % n;
    // Neighbouring positions may come in either order; afterwards j directly follows i. With two
    // entries both orders pass unchanged, and the order picks the gap.
    if (j != (i + 1) % n) std::swap(i, j);
    kvAngle direction = kvBisector(AngleAt(i), AngleAt(j), true);
    // In a clockwise fan the gap lies on the other side of the bisector: between 90 and 0 degrees,
    // 225 turns by half a circle to 45.
    if (m_order == kClockwise) direction.AddInPlace(kvPi);
    // When j is 0 the gap runs from the last entry to the first, so the new entry goes at the end.
    const int position = j == 0 ? n : j;
    Insert(position, VirtualEntry(atom, direction, MeanLength()));
    // The new entry reads as added last and moved into place: n - position
    // exchanges (for three neighbours: a toggle at the even positions).
    if ((n - position) % 2 == 1) ToggleParity();
    return position;
}

int kvNeighbourFan::AddVirtual(int32_t atom) {
    const int n = Count();
    if (n == 0) {
        Insert(0, {atom, kvAngle(0.0), {1.0, 0.0}});
        return 0;
    }
    if (n == 1) {
        // A single neighbour leaves no pair to bisect, so the new entry stands 120 degrees from
        // it, at the same length.
        const kvAngle direction = AngleAt(0).Added(kvDegreesToRadians(120.0));
        Insert(1, VirtualEntry(atom, direction, MeanLength()));
        return 1;
    }
    int widest = 0;
    double widestSweep = -1.0;
    for (int i = 0; i < n; ++i) {
        const double sweep = SweepAt(i, i + 1, false);
        // The strict comparison keeps the first of equally wide gaps. Clockwise entries at 180, 90
        // and 0 degrees sweep 90, 90 and 180, so the new one lands at position 3, pointing to 270.
        if (sweep > widestSweep) {
            widestSweep = sweep;
            widest = i;
        }
    }
    return InsertVirtual(widest, widest + 1, atom);
}

void kvNeighbourFan::Clear() {
    // Centre, order and parity survive, so a refilled fan continues from the old parity unless
    // SetSwapParity resets it.
    m_entries.clear();
}
