// kvMatrix: a dense row-major matrix of doubles with products, LU
// decomposition, determinant and inverse; kvMatrix_14 and kvMatrix_44 are
// its 1 x 4 and 4 x 4 shapes. Misuse throws std::runtime_error.
#pragma once

#include "core/kvPoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class kvMatrix {
public:
    kvMatrix() = default;
    // rows x columns, all 0.0.
    kvMatrix(int32_t rows, int32_t columns);
    kvMatrix(const kvMatrix& other);
    kvMatrix& operator=(const kvMatrix& other);
    virtual ~kvMatrix() = default;

    int32_t Rows() const { return m_rows; }
    int32_t Columns() const { return m_columns; }
    // New shape, every element set to value.
    void Resize(int32_t rows, int32_t columns, double value = 0.0);
    double& At(int32_t row, int32_t column) { return m_elements[Index(row, column)]; }
    double At(int32_t row, int32_t column) const { return m_elements[Index(row, column)]; }
    void Fill(double value);
    // n >= 0 first resizes to n x n; then the (square) matrix becomes the identity.
    void SetIdentity(int32_t n = -1);

    // result = a x b.
    static void Multiply(const kvMatrix& a, const kvMatrix& b, kvMatrix& result);
    // this = this x b.
    void MultiplyInPlace(const kvMatrix& b);
    // In place, Crout's method with implicit partial pivoting; permutation and
    // sign are optional outputs.
    void DecomposeLU(std::vector<int32_t>* permutation = nullptr, double* sign = nullptr);
    // Solves (decomposed this) x = rhs in place of rhs.
    void SolveLU(const std::vector<int32_t>& permutation, std::vector<double>& rhs) const;
    double Determinant() const;
    void Invert();

private:
    size_t Index(int32_t row, int32_t column) const {
        return static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column);
    }
    void RefreshBounds();

    std::vector<double> m_elements;
    int32_t m_rows = 0;
    int32_t m_columns = 0;
    double* m_first = nullptr;
    double* m_last = nullptr; // one past the last element
};

// A 1 x 4 row vector [x, y, z, w].
class kvMatrix_14 : public kvMatrix {
public:
    kvMatrix_14(const kvPoint3& p, double w);
    double Element(int32_t i) const { return At(0, i); }
};

// A 4 x 4 matrix of zeros.
class kvMatrix_44 : public kvMatrix {
public:
    kvMatrix_44() : kvMatrix(4, 4) {}
};
