/*
 * Appends doubles to a list and marks the cached summary stale, so the first query after a change
 * walks the whole list once and later queries return the cached figures.
 */
#include "core/kvStats.h"

#include <cmath>

void kvStats::Add(double value)
{
    m_values.push_back(value);
    m_computed = false;
}

void kvStats::Compute() const
{
    if (m_computed)
        return;
    m_sum = m_sumOfSquares = m_min = m_max = m_stdDev = 0;
    m_computed = true;
    bool first = true;
    for (double v : m_values) {
        m_sum += v;
        m_sumOfSquares += v * v;
        if (first) {
            m_min = m_max = v;
            first = false;
        }
        if (!(v >= m_min))
            m_min = v;
        if (v > m_max)
            m_max = v;
    }
    const double n = double(m_values.size());
    m_mean = n > 0 ? m_sum / n : 0;
    // fabs keeps a difference that rounding pushed below zero from becoming a NaN; for 1 and 3
    // this is sqrt((2*10 - 4*4) / 2), about 1.41.
    if (n > 1)
        m_stdDev = std::sqrt(std::fabs(n * m_sumOfSquares - m_sum * m_sum) / (n * (n - 1)));
}

double kvStats::Mean() const
{
    Compute();
    return m_mean;
}

double kvStats::Min() const
{
    Compute();
    return m_min;
}

double kvStats::Max() const
{
    Compute();
    return m_max;
}

double kvStats::StdDev() const
{
    Compute();
    return m_stdDev;
}

double kvStats::Sum() const
{
    Compute();
    return m_sum;
}

double kvStats::SumOfSquares() const
{
    Compute();
    return m_sumOfSquares;
}
