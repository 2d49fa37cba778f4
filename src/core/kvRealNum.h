// kvRealNum: a real number that carries its precision (the size of one unit
// in its last significant digit), as measured values such as element masses
// need. Arithmetic propagates the precision.
#pragma once

#include <string>

// The value that means "no value".
constexpr double kvRealNum_Undefined = 3229572.43;

class kvRealNum {
public:
    kvRealNum() = default;
    kvRealNum(double value) : m_value(value) {}
    explicit kvRealNum(const char* text) { Parse(text); }
    explicit kvRealNum(const std::string& text) { Parse(text.c_str()); }
    kvRealNum(const kvRealNum&) = default;
    kvRealNum& operator=(const kvRealNum&) = default;
    virtual ~kvRealNum() = default;

    // Value and precision from a decimal text ("3.14": 3.14, precision 0.01).
    void Parse(const char* text);

    int SignificantDigits() const;
    int Exponent10() const;
    void SetPrecisionFromDigits(int digits);
    bool IsDefined() const { return m_value != kvRealNum_Undefined; }

    double Value() const { return m_value; }
    double& Value() { return m_value; }
    double Precision() const { return m_precision; }
    void SetPrecision(double precision) { m_precision = precision; }
    // The cached text form (empty after any arithmetic).
    const std::string& Text() const { return m_text; }
    void SetText(const std::string& text) { m_text = text; }

    kvRealNum& operator+=(const kvRealNum& other);
    kvRealNum& operator-=(const kvRealNum& other);
    kvRealNum& operator*=(const kvRealNum& other);
    kvRealNum& operator/=(const kvRealNum& other);
    kvRealNum operator-() const;

    bool operator==(const kvRealNum& other) const;
    bool operator!=(const kvRealNum& other) const { return !(*this == other); }

private:
    void SetUndefined();

    double m_value = kvRealNum_Undefined;
    double m_precision = 0;
    std::string m_text;
};

kvRealNum operator+(const kvRealNum& a, const kvRealNum& b);
kvRealNum operator-(const kvRealNum& a, const kvRealNum& b);
kvRealNum operator*(const kvRealNum& a, const kvRealNum& b);
kvRealNum operator/(const kvRealNum& a, const kvRealNum& b);
kvRealNum operator+(double a, const kvRealNum& b);
kvRealNum operator-(double a, const kvRealNum& b);
kvRealNum operator*(double a, const kvRealNum& b);
kvRealNum operator/(double a, const kvRealNum& b);
kvRealNum operator+(int a, const kvRealNum& b);
kvRealNum operator-(int a, const kvRealNum& b);
kvRealNum operator*(int a, const kvRealNum& b);
kvRealNum operator/(int a, const kvRealNum& b);

// The value written with the given number of significant digits (15.999 with
// 2 digits: "16."); empty for an undefined value.
std::string kvRealNum_ToText(double value, int digits);
