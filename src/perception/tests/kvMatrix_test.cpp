/*
 * Checks dense matrix arithmetic: determinants, inversion, solving through an LU decomposition,
 * products and copies. Invert, DecomposeLU, SolveLU and MultiplyInPlace overwrite the object or
 * vector they work on, so the tests keep the original aside to compare with. Wrong shapes and
 * singular input are reported as runtime errors with fixed texts.
 */
#include "perception/kvMatrix.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {
// Fills row by row: in a 2x3 matrix value number 3 lands in row 1, column 0. The list must not
// hold more values than the matrix has cells.
kvMatrix Of(int32_t rows, int32_t columns, std::initializer_list<double> values) {
    kvMatrix m(rows, columns);
    int32_t k = 0;
    for (double v : values) {
        m.At(k / columns, k % columns) = v;
        ++k;
    }
    return m;
}

TEST(kvMatrix, Determinants) {
    // The zero in the top left corner cannot serve as pivot, so the rows have to be exchanged,
    // which flips the sign.
    EXPECT_DOUBLE_EQ(Of(2, 2, {0, 1, 1, 0}).Determinant(), -1.0) << "one row exchange";
    EXPECT_NEAR(Of(3, 3, {2, -3, 1, 2, 0, -1, 1, 4, 5}).Determinant(), 49.0, 1e-12);
    // Elimination turns the second row into zeros only on the way, and that yields 0. A row that
    // is zero from the start throws instead, as the misuse test expects.
    EXPECT_NEAR(Of(2, 2, {1, 2, 2, 4}).Determinant(), 0.0, 1e-12) << "singular but no zero row";
    const kvMatrix m = Of(2, 2, {3, 1, 2, 1});
    (void)m.Determinant();
    EXPECT_EQ(m.At(0, 0), 3.0) << "Determinant works on a copy";
}

TEST(kvMatrix, InvertAndSolve) {
    const kvMatrix a = Of(3, 3, {4, 3, 2, 1, 3, 1, 2, 1, 3});
    kvMatrix inverse = a;
    inverse.Invert();
    kvMatrix product;
    kvMatrix::Multiply(a, inverse, product);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j)
            EXPECT_NEAR(product.At(i, j), i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;

    kvMatrix lu = a;
    std::vector<int32_t> perm;
    double sign = 0.0;
    lu.DecomposeLU(&perm, &sign);
    // The right side is the third unit vector, so the solution must equal the third column of the
    // inverse.
    std::vector<double> rhs{0.0, 0.0, 1.0}; // leading zeros: forward pass starts late
    lu.SolveLU(perm, rhs);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_NEAR(rhs[i], inverse.At(i, 2), 1e-12) << "row " << i;
}

TEST(kvMatrix, ProductsAndIdentity) {
    kvMatrix a = Of(2, 3, {1, 2, 3, 4, 5, 6});
    const kvMatrix b = Of(3, 1, {1, 0, -1});
    // The product changes the shape of a from 2x3 to 2x1: 1-3 and 4-6 both give -2.
    a.MultiplyInPlace(b);
    EXPECT_EQ(a.Rows(), 2);
    EXPECT_EQ(a.Columns(), 1);
    EXPECT_EQ(a.At(0, 0), -2.0);
    EXPECT_EQ(a.At(1, 0), -2.0);

    kvMatrix id;
    id.SetIdentity(4);
    kvMatrix_14 row(kvPoint3(1, 2, 3), 1.0);
    row.MultiplyInPlace(id);
    EXPECT_EQ(row.Element(2), 3.0);
    EXPECT_EQ(row.Element(3), 1.0);
    // A default 4x4 matrix starts with zeros, not as the identity.
    EXPECT_EQ(kvMatrix_44().At(3, 3), 0.0);
}

TEST(kvMatrix, CopiesAreIndependent) {
    kvMatrix a = Of(2, 2, {1, 2, 3, 4});
    kvMatrix b(a);
    kvMatrix c;
    c = a;
    // Changing the source after both copies were made shows that neither shares its storage.
    a.Fill(9.0);
    EXPECT_EQ(b.At(1, 1), 4.0);
    EXPECT_EQ(c.At(0, 1), 2.0);
    b.Fill(0.5);
    EXPECT_EQ(b.At(1, 0), 0.5) << "Fill works on the copy's own storage";
    EXPECT_EQ(a.At(1, 0), 9.0);
}

TEST(kvMatrix, MisuseThrowsRuntimeErrors) {
    const struct {
        const char* name;
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {"product shapes",
         [] {
             kvMatrix r;
             kvMatrix::Multiply(kvMatrix(2, 3), kvMatrix(2, 3), r);
         },
         "Mismatching row/column dimensions"},
        {"identity of 2x3", [] { kvMatrix(2, 3).SetIdentity(); }, "Mismatching row/column dimensions"},
        {"LU of 2x3", [] { kvMatrix(2, 3).DecomposeLU(); }, "Matrix must be square"},
        {"determinant of 3x2", [] { (void)kvMatrix(3, 2).Determinant(); }, "Matrix must be square"},
        {"zero row",
         [] {
             (void)Of(2, 2, {0, 0, 1, 1}).Determinant();
         },
         "Singular matrix"},
        {"inverse of zeros", [] { kvMatrix(2, 2).Invert(); }, "Singular matrix"},
        {"solve with short rhs",
         [] {
             std::vector<double> rhs(1);
             kvMatrix(2, 2).SolveLU({0, 1}, rhs);
         },
         "Mismatching row/column dimensions"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": nothing thrown";
        } catch (const std::runtime_error& e) {
            // The whole text is compared, so rewording a message breaks this test.
            EXPECT_EQ(std::string(e.what()), c.text) << c.name;
        }
    }
}
} // namespace
