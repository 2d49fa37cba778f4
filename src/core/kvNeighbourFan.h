// kvNeighbourFan: the neighbours of one centre atom ordered by the direction
// in which they leave it, with the parity of the permutation that ordered them.
#pragma once

#include "core/kvPoint.h"
#include "core/kvAngle.h"

#include <cstdint>
#include <vector>

class kvCoordinateSource;
class kvSet;

// One neighbour of a fan; atom -1 is a virtual neighbour (a placed hydrogen,
// a lone pair).
struct kvFanEntry {
    int32_t atom = -1;
    kvAngle angle;   // direction from the centre
    kvPoint2 offset; // vector from the centre to the neighbour
};

class kvNeighbourFan {
public:
    static constexpr int kClockwise = 1;        // decreasing angle
    static constexpr int kCounterClockwise = 2; // increasing angle

    // Empty: centre -1, order 0, parity clear.
    kvNeighbourFan() = default;
    // The fan of centre's neighbours in the source molecule's connection table
    // (only those in restrict when given). Whatever order is passed, a built
    // fan ends clockwise with order 1; the parity flag holds the permutation
    // from ascending atom index.
    kvNeighbourFan(kvCoordinateSource& source, int16_t centre, int order, const kvSet* restrict = nullptr);

    int16_t Centre() const { return m_centre; }
    int Order() const { return m_order; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    // Entries at i mod Count, for any integer i (also negative).
    int32_t AtomAt(int i) const { return Entry(i).atom; }
    kvAngle AngleAt(int i) const { return Entry(i).angle; }
    kvPoint2 OffsetAt(int i) const { return Entry(i).offset; }
    const kvFanEntry& Entry(int i) const;
    // Position of the atom's entry, -1 when absent.
    int IndexOf(int32_t atom) const;

    // Sweep in the fan's order from entry i-1 through i to entry i+1.
    double SectorAt(int i) const;
    // The gap between entries i and i+1 as a counter-clockwise arc.
    kvAngleArc GapArc(int i) const;
    // For two atoms of the fan: with smaller, the smaller angle between their
    // directions; otherwise the angle swept from a to b in the fan's order.
    double Sweep(int32_t a, int32_t b, bool smaller) const;
    // The same for the entries at positions i and j.
    double SweepAt(int i, int j, bool smaller) const;

    // Sets centre and order, then sorts; every exchange toggles the parity.
    void Sort(int16_t centre, int order);
    // Cyclic shift moving the atom's entry to position; an odd shift toggles
    // the parity.
    void Rotate(int32_t atom, int position);
    bool GetSwapParity() const { return m_swapParity != 0; }
    void SetSwapParity(bool on) { m_swapParity = on ? 1 : 0; }
    // Mean length of the offsets; 1.0 for an empty fan.
    double MeanLength() const;

    // Appends an entry with the unit offset of the angle, or with the offset
    // (its direction giving the angle).
    void Append(int32_t atom, kvAngle angle);
    void Append(int32_t atom, const kvPoint2& offset);
    // Inserts a new entry into the gap between adjacent entries i and j and
    // answers its position.
    int InsertVirtual(int i, int j, int32_t atom);
    // Adds an entry where a new neighbour fits best and answers its position.
    int AddVirtual(int32_t atom);
    void Clear();

private:
    void Insert(int position, const kvFanEntry& entry);
    // Room for the neighbours of a common atom and a virtual one, taken once instead of as the
    // fan grows.
    void ReserveCommon() {
        if (m_entries.capacity() == 0) m_entries.reserve(6);
    }
    void ToggleParity() { m_swapParity ^= 1; }

    int16_t m_centre = -1;
    std::vector<kvFanEntry> m_entries;
    int32_t m_order = 0;
    uint8_t m_swapParity = 0;
};
