/*
 * Finds an offset and a power-of-ten scale for each axis, then maps points with them. The molecule
 * overload of Compute gathers one kvStats per axis from the atoms that exist and hands them to the
 * other overload, which stores the options first because ComputeAxis reads them. Before any
 * Compute, Apply leaves a point unchanged, since the offsets start at 0 and the scales at 1.
 */
#include "core/kvCoordScale.h"

#include "core/kvAtom.h"
#include "core/kvMolecule.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTiny = 1e-50;

}  // namespace

double kvCoordScale::ClusterSpread(const kvStats& stats)
{
    const double n = stats.Count();
    if (n < 2)
        return 0;
    const double sum = stats.Sum();
    return std::sqrt(std::fabs(n * stats.SumOfSquares() - sum * sum) / (n * n - 1));
}

void kvCoordScale::Compute(const kvStats& x, const kvStats& y, const kvStats& z, int digits,
                           bool shiftOnlyClusters, bool roomForSign)
{
    m_digits = digits;
    m_shiftOnlyClusters = shiftOnlyClusters;
    m_roomForSign = roomForSign;
    ComputeAxis(X, x);
    ComputeAxis(Y, y);
    ComputeAxis(Z, z);
    m_computed = true;
}

void kvCoordScale::Compute(const kvMolecule& molecule, int digits, bool shiftOnlyClusters, bool roomForSign)
{
    kvStats x, y, z;
    for (int16_t i = 0; i < molecule.GetNA(); ++i) {
        if (const kvAtom* atom = molecule.GetAtom(i)) {
            x.Add(atom->GetX());
            y.Add(atom->GetY());
            z.Add(atom->GetZ());
        }
    }
    Compute(x, y, z, digits, shiftOnlyClusters, roomForSign);
}

void kvCoordScale::Apply(kvPoint3& point) const
{
    point.x = (point.x + m_offset[X]) * m_scale[X];
    point.y = (point.y + m_offset[Y]) * m_scale[Y];
    point.z = (point.z + m_offset[Z]) * m_scale[Z];
}

void kvCoordScale::ComputeAxis(int axis, const kvStats& stats)
{
    const double range = stats.Max() - stats.Min();
    const bool flat = !(range > kTiny);
    if (!m_shiftOnlyClusters && stats.Min() < 0)
        m_offset[axis] = -stats.Min();
    else if (stats.TooFew() || flat || ClusterSpread(stats) >= 0.1 * range)
        m_offset[axis] = 0;
    else
        m_offset[axis] = -stats.Min();

    // A flat axis keeps the scale it already had; going on could take the logarithm of 0 when all
    // values are 0.
    if (flat)
        return;
    const double lo = stats.Min() + m_offset[axis];
    const double hi = stats.Max() + m_offset[axis];
    const double big = std::max(std::fabs(hi), std::fabs(lo));
    // With 3 digits, big = 25 gives k = 1 and scale 10, so 25 becomes 250. The cast truncates
    // toward zero, so 0.5 gets k = 0 just as 5 does and becomes 50.
    int k = int(std::log10(big));
    if (lo < -kTiny && m_roomForSign)
        ++k;
    m_scale[axis] = std::pow(10.0, m_digits - k - 1);
}
