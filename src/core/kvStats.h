// kvStats: a lazily computed summary (mean, extremes, standard deviation) of
// a list of doubles.
#pragma once

#include <vector>

class kvStats {
public:
    kvStats() = default;
    explicit kvStats(const std::vector<double>& values) : m_values(values) {}

    // Appends a value; the summary is recomputed on the next query.
    void Add(double value);
    int Count() const { return int(m_values.size()); }
    // True with fewer than two values (no spread to speak of).
    bool TooFew() const { return m_values.size() < 2; }

    // Computes the summary unless it is up to date.
    void Compute() const;

    double Mean() const;
    double Min() const;
    double Max() const;
    // The sample standard deviation, sqrt((n*Sxx - Sx*Sx) / (n*(n-1))); 0 for
    // fewer than two values.
    double StdDev() const;
    double Sum() const;
    double SumOfSquares() const;

private:
    mutable double m_mean = 0;
    mutable double m_min = 0;
    mutable double m_max = 0;
    mutable double m_stdDev = 0;
    std::vector<double> m_values;
    mutable bool m_computed = false;
    mutable double m_sum = 0;
    mutable double m_sumOfSquares = 0;
};
