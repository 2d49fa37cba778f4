/*
 * Dense linear algebra on one flat row-major buffer, built around an LU factorisation. DecomposeLU
 * overwrites its matrix with both factors and yields the row swaps and their parity; SolveLU works
 * on that result and needs the same permutation. Determinant and Invert both factor a private
 * copy, the first multiplying its diagonal, the second solving for one unit column at a time. Fill
 * runs over cached pointers into the buffer, which have to be refreshed whenever the buffer is
 * replaced.
 */
#include "perception/kvMatrix.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {
const char kMismatch[] = "Mismatching row/column dimensions";
const char kNotSquare[] = "Matrix must be square";
const char kSingular[] = "Singular matrix";
} // namespace

kvMatrix::kvMatrix(int32_t rows, int32_t columns) {
    Resize(rows, columns, 0.0);
}

// The cached pointers must lead into this object's own buffer, so they are recomputed; a
// memberwise copy would leave Fill writing into the other matrix.
kvMatrix::kvMatrix(const kvMatrix& other)
    : m_elements(other.m_elements), m_rows(other.m_rows), m_columns(other.m_columns) {
    RefreshBounds();
}

kvMatrix& kvMatrix::operator=(const kvMatrix& other) {
    if (this != &other) {
        m_elements = other.m_elements;
        m_rows = other.m_rows;
        m_columns = other.m_columns;
        RefreshBounds();
    }
    return *this;
}

void kvMatrix::RefreshBounds() {
    m_first = m_elements.data();
    m_last = m_first + m_elements.size();
}

void kvMatrix::Resize(int32_t rows, int32_t columns, double value) {
    // A negative dimension is an empty one.
    m_rows = rows < 0 ? 0 : rows;
    m_columns = columns < 0 ? 0 : columns;
    m_elements.assign(static_cast<size_t>(m_rows) * static_cast<size_t>(m_columns), value);
    RefreshBounds();
}

void kvMatrix::Fill(double value) {
    for (double* p = m_first; p != m_last; ++p)
        *p = value;
}

void kvMatrix::SetIdentity(int32_t n) {
    // A negative n keeps the present shape, so a non-square matrix then throws and old contents
    // need the Fill below.
    if (n >= 0) Resize(n, n, 0.0);
    if (m_rows != m_columns) throw std::runtime_error(kMismatch);
    Fill(0.0);
    for (int32_t i = 0; i < m_rows; ++i)
        At(i, i) = 1.0;
}

void kvMatrix::Multiply(const kvMatrix& a, const kvMatrix& b, kvMatrix& result) {
    if (a.m_columns != b.m_rows) throw std::runtime_error(kMismatch);
    kvMatrix product(a.m_rows, b.m_columns); // result may be a or b
    for (int32_t i = 0; i < a.m_rows; ++i) {
        for (int32_t j = 0; j < b.m_columns; ++j) {
            double sum = 0.0;
            for (int32_t k = 0; k < a.m_columns; ++k)
                sum += a.At(i, k) * b.At(k, j);
            product.At(i, j) = sum;
        }
    }
    result = product;
}

void kvMatrix::MultiplyInPlace(const kvMatrix& b) {
    kvMatrix product;
    Multiply(*this, b, product);
    *this = product;
}

void kvMatrix::DecomposeLU(std::vector<int32_t>* permutation, double* sign) {
    if (m_rows != m_columns) throw std::runtime_error(kNotSquare);
    const int32_t n = m_rows;
    double parity = 1.0;
    std::vector<double> scale(static_cast<size_t>(n));
    // Scaling by the largest magnitude of a row lets pivots be compared relative to their row: 4
    // in a row whose maximum is 4 weighs 1, as does 2 in a row whose maximum is 2. A row of zeros
    // has no reciprocal and throws.
    for (int32_t i = 0; i < n; ++i) {
        double big = 0.0;
        for (int32_t j = 0; j < n; ++j)
            big = std::max(big, std::fabs(At(i, j)));
        if (big == 0.0) throw std::runtime_error(kSingular);
        scale[i] = 1.0 / big;
    }
    std::vector<int32_t> pivots(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) {
        for (int32_t i = 0; i < j; ++i) {
            double sum = At(i, j);
            for (int32_t k = 0; k < i; ++k)
                sum -= At(i, k) * At(k, j);
            At(i, j) = sum;
        }
        double big = 0.0;
        int32_t pivot = j;
        for (int32_t i = j; i < n; ++i) {
            double sum = At(i, j);
            for (int32_t k = 0; k < j; ++k)
                sum -= At(i, k) * At(k, j);
            At(i, j) = sum;
            const double weighted = scale[i] * std::fabs(sum);
            if (weighted >= big) { // a later row wins a tie
                big = weighted;
                pivot = i;
            }
        }
        // Whole rows are swapped, multipliers already stored at the left included. For
        // [[0,2],[4,1]] column 0 picks row 1, giving pivots {1,1}, parity -1 and factors
        // [[4,1],[0,2]]; Determinant then returns -1*4*2 = -8.
        if (pivot != j) {
            for (int32_t k = 0; k < n; ++k)
                std::swap(At(pivot, k), At(j, k));
            parity = -parity;
            std::swap(scale[pivot], scale[j]);
        }
        pivots[j] = pivot;
        // A tiny value replaces a zero pivot to avoid dividing by zero here and in SolveLU, so a
        // singular matrix with no zero row gets through without throwing.
        if (At(j, j) == 0.0) At(j, j) = 1e-20;
        if (j < n - 1) {
            const double inverse = 1.0 / At(j, j);
            for (int32_t i = j + 1; i < n; ++i)
                At(i, j) *= inverse;
        }
    }
    if (permutation) *permutation = std::move(pivots);
    if (sign) *sign = parity;
}

void kvMatrix::SolveLU(const std::vector<int32_t>& permutation, std::vector<double>& rhs) const {
    const int32_t n = m_rows;
    if (m_rows != m_columns) throw std::runtime_error(kNotSquare);
    if (permutation.size() != static_cast<size_t>(n) || rhs.size() != static_cast<size_t>(n))
        throw std::runtime_error(kMismatch);
    int32_t firstNonZero = -1;
    // permutation[i] is the row swapped with row i at step i, not a final position, so the swaps
    // are replayed in order during the forward substitution. The lower factor has an implied
    // diagonal of ones, hence no division.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t p = permutation[i];
        if (p < 0 || p >= n) throw std::runtime_error(kMismatch);
        double sum = rhs[p];
        rhs[p] = rhs[i];
        if (firstNonZero >= 0) {
            for (int32_t j = firstNonZero; j < i; ++j)
                sum -= At(i, j) * rhs[j];
        } else if (sum != 0.0) {
            // Leading zeros contribute nothing, so the sums start at the first non-zero entry;
            // this saves work on the unit columns from Invert.
            firstNonZero = i;
        }
        rhs[i] = sum;
    }
    for (int32_t i = n - 1; i >= 0; --i) {
        double sum = rhs[i];
        for (int32_t j = i + 1; j < n; ++j)
            sum -= At(i, j) * rhs[j];
        rhs[i] = sum / At(i, i);
    }
}

double kvMatrix::Determinant() const {
    kvMatrix lu(*this);
    double sign = 1.0;
    lu.DecomposeLU(nullptr, &sign);
    double product = sign;
    for (int32_t i = 0; i < lu.m_rows; ++i)
        product *= lu.At(i, i);
    return product;
}

void kvMatrix::Invert() {
    // The factors live in the copy, so answer columns can be written here while later ones are
    // still being solved. A throw from the decomposition leaves this matrix unchanged.
    kvMatrix lu(*this);
    std::vector<int32_t> permutation;
    lu.DecomposeLU(&permutation, nullptr);
    const int32_t n = m_rows;
    std::vector<double> column(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) {
        std::fill(column.begin(), column.end(), 0.0);
        column[j] = 1.0;
        lu.SolveLU(permutation, column);
        for (int32_t i = 0; i < n; ++i)
            At(i, j) = column[i];
    }
}

kvMatrix_14::kvMatrix_14(const kvPoint3& p, double w) : kvMatrix(1, 4) {
    At(0, 0) = p.x;
    At(0, 1) = p.y;
    At(0, 2) = p.z;
    At(0, 3) = w;
}
