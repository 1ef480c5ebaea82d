// The fixed-function matrices of the geometry effects, on the CPU (row-major, column vectors).
#pragma once

#include <array>
#include <cmath>
#include <numbers>

namespace tessaro::test {

// A default Mat4 is all zeros, not the identity, so Perspective sets just its non-zero entries.
struct Mat4 {
    std::array<double, 16> m{};  // row r, column c at 4 * r + c

    static Mat4 Identity() {
        Mat4 a;
        // The diagonal has r = c = i, so 4 * r + c is 5 * i: 0, 5, 10, 15.
        for (int i = 0; i < 4; ++i) a.m[5 * i] = 1.0;
        return a;
    }
    double operator()(int r, int c) const { return m[4 * r + c]; }
    // The right factor acts first on a column vector: Translate * Rotate turns a point, then moves
    // it.
    Mat4 operator*(const Mat4& b) const {
        Mat4 p;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                double s = 0.0;
                for (int k = 0; k < 4; ++k) s += m[4 * r + k] * b.m[4 * k + c];
                p.m[4 * r + c] = s;
            }
        }
        return p;
    }
    std::array<double, 4> operator*(const std::array<double, 4>& v) const {
        std::array<double, 4> o{};
        for (int r = 0; r < 4; ++r) {
            for (int k = 0; k < 4; ++k) o[r] += m[4 * r + k] * v[k];
        }
        return o;
    }
};

inline Mat4 Perspective(double fovyDegrees, double aspect, double zNear, double zFar) {
    // Dividing by 360 halves the angle as well: 90 degrees gives tan(pi / 4), so f = 1.
    const double f = 1.0 / std::tan(fovyDegrees * std::numbers::pi / 360.0);
    Mat4 p;
    p.m[0] = f / aspect;
    p.m[5] = f;
    // After the division by w, z = -zNear lands on -1 and z = -zFar on 1.
    p.m[10] = (zFar + zNear) / (zNear - zFar);
    p.m[11] = 2.0 * zFar * zNear / (zNear - zFar);
    // Clip w becomes -z, positive only in front of the eye.
    p.m[14] = -1.0;
    return p;
}

inline Mat4 Translate(double x, double y, double z) {
    Mat4 t = Mat4::Identity();
    t.m[3] = x;
    t.m[7] = y;
    t.m[11] = z;
    return t;
}

// As glRotate: degrees about a unit axis.
inline Mat4 Rotate(double degrees, double x, double y, double z) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double k = 1.0 - c;
    Mat4 r = Mat4::Identity();
    // A quarter turn about z has c = 0, s = 1, k = 1 and takes (1, 0) to (0, 1).
    r.m[0] = x * x * k + c;
    r.m[1] = x * y * k - z * s;
    r.m[2] = x * z * k + y * s;
    r.m[4] = y * x * k + z * s;
    r.m[5] = y * y * k + c;
    r.m[6] = y * z * k - x * s;
    r.m[8] = x * z * k - y * s;
    r.m[9] = y * z * k + x * s;
    r.m[10] = z * z * k + c;
    return r;
}

}  // namespace tessaro::test
