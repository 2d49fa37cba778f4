// Small geometric value types of the chemistry library: a 2-D point (also used
// as a 2-D vector) and a 3-D vector.
#pragma once

class kvAtom;

struct kvPoint2 {
    double x = 0.0;
    double y = 0.0;

    constexpr kvPoint2() = default;
    constexpr kvPoint2(double px, double py) : x(px), y(py) {}

    void Assign(const kvPoint2& other) { *this = other; }
    void Set(double px, double py) {
        x = px;
        y = py;
    }
    void Zero() { x = y = 0.0; }

    kvPoint2 operator+(const kvPoint2& o) const { return {x + o.x, y + o.y}; }
    kvPoint2 operator-(const kvPoint2& o) const { return {x - o.x, y - o.y}; }
    bool operator==(const kvPoint2& o) const = default;
    void AddInPlace(const kvPoint2& o) {
        x += o.x;
        y += o.y;
    }
    void DivideInPlace(int n) {
        x /= n;
        y /= n;
    }
    kvPoint2 Divided(double d) const { return {x / d, y / d}; }
    void ScaleInPlace(double f) {
        x *= f;
        y *= f;
    }
    double SquaredLength() const { return x * x + y * y; }
    double Length() const;
    // Direction counter-clockwise from +x, in [0, 2 pi); 0 for a null vector.
    double Direction() const;
    void SetLength(double length);

    static kvPoint2 Of(const kvAtom& atom);
    static kvPoint2 Between(const kvAtom& first, const kvAtom& second);
};

struct kvPoint3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr kvPoint3() = default;
    constexpr kvPoint3(double px, double py, double pz) : x(px), y(py), z(pz) {}

    void Clear() { x = y = z = 0.0; }
    void Set(double px, double py, double pz) {
        x = px;
        y = py;
        z = pz;
    }
    void Assign(const kvPoint3& other) { *this = other; }

    kvPoint3 operator+(const kvPoint3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    kvPoint3 operator-(const kvPoint3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    bool operator==(const kvPoint3& o) const = default;
    kvPoint3 Divided(double d) const {
        const double f = 1.0 / d;
        return {x * f, y * f, z * f};
    }
    kvPoint3 Negated() const { return {-x, -y, -z}; }
    double Dot(const kvPoint3& o) const { return x * o.x + y * o.y + z * o.z; }
    double SquaredLength() const { return Dot(*this); }
    double Length() const;
    kvPoint3 Cross(const kvPoint3& b) const {
        return {y * b.z - b.y * z, b.x * z - x * b.z, b.y * x - y * b.x};
    }
    void ScaleInPlace(double f) {
        x *= f;
        y *= f;
        z *= f;
    }
    void SetLength(double length) { SetLengthOrFail(length); }
    bool SetLengthOrFail(double length);

    static kvPoint3 Of(const kvAtom& atom);
    static kvPoint3 Between(const kvAtom& first, const kvAtom& second);
};

// Direction of the vector (x, y) as an angle in [0, 2 pi) counter-clockwise from
// +x; a vector shorter than 0.0001 in both coordinates gives 0 and sets
// *degenerate when given.
double kvDirection(double y, double x, bool* degenerate = nullptr);
