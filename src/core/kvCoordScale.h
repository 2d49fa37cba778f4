// kvCoordScale: per-axis offset and scale with which the structure dump writes
// coordinates as small integers: c is written as round((c + offset) * scale).
#pragma once

#include "core/kvPoint.h"
#include "core/kvStats.h"

class kvMolecule;

class kvCoordScale {
public:
    enum Axis { X = 0, Y = 1, Z = 2 };

    kvCoordScale() = default;

    // Sets offset and scale of each axis from the statistics of that axis'
    // coordinates, so that scaled values have about `digits` digits. The
    // structure dump passes 3, true, false.
    void Compute(const kvStats& x, const kvStats& y, const kvStats& z, int digits,
                 bool shiftOnlyClusters, bool roomForSign);

    // The same from the coordinates of all atoms of a molecule.
    void Compute(const kvMolecule& molecule, int digits, bool shiftOnlyClusters, bool roomForSign);

    // Each component c becomes (c + offset) * scale of its axis.
    void Apply(kvPoint3& point) const;

    double Scale(Axis axis) const { return m_scale[axis]; }
    double Offset(Axis axis) const { return m_offset[axis]; }
    bool IsComputed() const { return m_computed; }

    // The spread the offset decision compares with the range:
    // sqrt(|n*Sxx - Sx*Sx| / (n*n - 1)). It is not a standard deviation (the
    // divisor is n*n - 1, not n*(n - 1)) but it is what dumps have always been
    // scaled by, so it is kept here to keep their coordinates unchanged.
    static double ClusterSpread(const kvStats& stats);

private:
    void ComputeAxis(int axis, const kvStats& stats);

    double m_scale[3] = {1, 1, 1};
    double m_offset[3] = {0, 0, 0};
    int m_digits = 0;
    bool m_shiftOnlyClusters = false;
    bool m_roomForSign = false;
    bool m_computed = false;
};
