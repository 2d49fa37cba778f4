// SVXPropertyReader: reads the value of one binary property record. Every read
// stays inside the value's length (reading past it is an invalid_svx_error of
// the owner), and the whole-value readers take exactly the length, so the next
// record always starts at the record boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "interchange/SVXString.h"
#include "interchange/SVXTypes.h"

class SVXDataSource;
class SVXObject;

class SVXPropertyReader {
public:
    SVXPropertyReader(SVXDataSource& source, const SVXObject& owner, uint16_t tag, size_t length);

    size_t Length() const { return length_; }
    size_t Left() const { return length_ - used_; }

    // Pieces of the value, little-endian; past its end: invalid_svx_error.
    uint8_t UINT8();
    uint16_t UINT16();
    int16_t INT16() { return static_cast<int16_t>(UINT16()); }
    uint32_t UINT32();
    int32_t INT32() { return static_cast<int32_t>(UINT32()); }
    double FLOAT64();

    // Whole values. An integer as wide as the value (1, 2 or 4 bytes, else
    // std::invalid_argument "Invalid integer size").
    uint32_t Unsigned();
    int32_t Signed();
    // A flag whose presence is its value: true, any bytes dropped.
    bool Present();
    // A flag held in bytes: true when any byte of the value is not zero.
    bool AnyNonZero();
    // An IEEE 754 double of exactly 8 bytes, else invalid_svx_error.
    double Double();
    // Points and rectangles of exactly 8 or 16 bytes, else invalid_svx_error.
    SVXPoint Point();  // y then x
    SVXRect Rect();    // top, left, bottom, right
    // As many INT32 as the value holds whole; a shorter remainder is dropped.
    std::vector<int32_t> INT32List();
    // The bytes not read yet.
    std::string Rest();
    // A styled string filling the whole value.
    SVXString Styled();

    // Fails unless the value is exactly n bytes long.
    void ExpectLength(size_t n) const;
    // Drops the bytes not read yet; call after reading a value piece by piece.
    void Finish();
    [[noreturn]] void Fail() const;

private:
    void Take(size_t n);

    SVXDataSource& source_;
    uint32_t ownerID_;
    uint16_t ownerTag_;
    uint16_t tag_;
    size_t length_;
    size_t used_ = 0;
};
