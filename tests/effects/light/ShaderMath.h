// Enough of the shading language's vector arithmetic, in float, to write CPU references of shader
// formulas as they read.
#pragma once

#include <algorithm>
#include <cmath>

namespace tessaro::test::glsl {

// A plain aggregate with no constructors: the derived types fill it through double braces, and
// Vec<N> r{} starts at zero. The index is not range-checked.
template <int N>
struct Vec {
    float v[N];
    float& operator[](int i) { return v[i]; }
    float operator[](int i) const { return v[i]; }
};

// The operators below return Vec<2>, so the converting constructor is what lets a result go back
// into a vec2. The one-number constructor is implicit and repeats its value: vec2(3) is {3, 3}.
struct vec2 : Vec<2> {
    vec2(float s = 0) : Vec<2>{{s, s}} {}
    vec2(float x, float y) : Vec<2>{{x, y}} {}
    vec2(const Vec<2>& o) : Vec<2>(o) {}
    float& x() { return v[0]; }
    float& y() { return v[1]; }
    float x() const { return v[0]; }
    float y() const { return v[1]; }
};

struct vec3 : Vec<3> {
    vec3(float s = 0) : Vec<3>{{s, s, s}} {}
    vec3(float x, float y, float z) : Vec<3>{{x, y, z}} {}
    vec3(vec2 a, float z) : Vec<3>{{a[0], a[1], z}} {}
    vec3(const Vec<3>& o) : Vec<3>(o) {}
    float& x() { return v[0]; }
    float& y() { return v[1]; }
    float& z() { return v[2]; }
    float x() const { return v[0]; }
    float y() const { return v[1]; }
    float z() const { return v[2]; }
};

// The named accessors here are read-only, unlike those of vec2 and vec3; write a component through
// the index.
struct vec4 : Vec<4> {
    vec4(float s = 0) : Vec<4>{{s, s, s, s}} {}
    vec4(float x, float y, float z, float w) : Vec<4>{{x, y, z, w}} {}
    vec4(vec3 a, float w) : Vec<4>{{a[0], a[1], a[2], w}} {}
    vec4(const Vec<4>& o) : Vec<4>(o) {}
    float x() const { return v[0]; }
    float y() const { return v[1]; }
    float z() const { return v[2]; }
    float w() const { return v[3]; }
    vec3 xyz() const { return {v[0], v[1], v[2]}; }
    vec3 rgb() const { return xyz(); }
};

template <int N, class F>
Vec<N> Map(const Vec<N>& a, const Vec<N>& b, F f) {
    Vec<N> r{};
    for (int i = 0; i < N; ++i) r[i] = f(a[i], b[i]);
    return r;
}
template <int N, class F>
Vec<N> Map(const Vec<N>& a, F f) {
    Vec<N> r{};
    for (int i = 0; i < N; ++i) r[i] = f(a[i]);
    return r;
}
template <int N>
Vec<N> Splat(float s) {
    Vec<N> r{};
    for (int i = 0; i < N; ++i) r[i] = s;
    return r;
}

// The compound forms build the whole result before they assign it, so an operand may be the target
// itself. A scalar comes by value, so v /= v[0] divides every component by the old v[0].
#define TESSARO_GLSL_OP(op)                                                                                      \
    template <int N>                                                                                             \
    Vec<N> operator op(const Vec<N>& a, const Vec<N>& b) { return Map<N>(a, b, [](float x, float y) { return x op y; }); } \
    template <int N>                                                                                             \
    Vec<N> operator op(const Vec<N>& a, float s) { return a op Splat<N>(s); }                                    \
    template <int N>                                                                                             \
    Vec<N> operator op(float s, const Vec<N>& a) { return Splat<N>(s) op a; }                                    \
    template <int N>                                                                                             \
    Vec<N>& operator op##=(Vec<N>& a, const Vec<N>& b) { return a = a op b; }                                    \
    template <int N>                                                                                             \
    Vec<N>& operator op##=(Vec<N>& a, float s) { return a = a op s; }
// Multiplication and division go component by component: {1, 2} * {3, 4} is {3, 8}. The sum of
// products is dot.
TESSARO_GLSL_OP(+)
TESSARO_GLSL_OP(-)
TESSARO_GLSL_OP(*)
TESSARO_GLSL_OP(/)
#undef TESSARO_GLSL_OP

template <int N>
Vec<N> operator-(const Vec<N>& a) { return Map<N>(a, [](float x) { return -x; }); }

// Rounds down for negatives too: fract(-0.25) is -0.25 - (-1) = 0.75.
inline float fract(float x) { return x - std::floor(x); }
// The result takes the sign of y, unlike std::fmod: mod(-1, 3) is -1 - 3 * (-1) = 2. y must not be
// 0.
inline float mod(float x, float y) { return x - y * std::floor(x / y); }
inline float sign(float x) { return x > 0 ? 1.0f : x < 0 ? -1.0f : 0.0f; }
inline float step(float e, float x) { return x < e ? 0.0f : 1.0f; }
// With lo > hi this gives hi, where std::clamp would be undefined; a NaN x passes through.
inline float clamp(float x, float lo, float hi) { return std::min(std::max(x, lo), hi); }
// t is not clamped, so values outside 0..1 extrapolate: mix(2, 6, 1.5) is -1 + 9 = 8.
inline float mix(float a, float b, float t) { return a * (1 - t) + b * t; }
// Also for e0 > e1; a zero-width edge is a step at e0.
inline float sstep(float e0, float e1, float x) {
    // Equal edges would divide by zero, hence the step, whose 0 or 1 the cubic leaves unchanged.
    // Falling edges work because both differences change sign: sstep(1, 0, 0.25) has s = 0.75 and
    // gives 0.5625 * 1.5 = 0.84375.
    const float s = e1 == e0 ? step(e0, x) : clamp((x - e0) / (e1 - e0), 0, 1);
    return s * s * (3 - 2 * s);
}
// Pins the origin to 0; std::atan2 can give pi there when x is -0.
inline float atan2s(float y, float x) { return x == 0 && y == 0 ? 0.0f : std::atan2(y, x); }
// Triangle wave of period 2 between -1 and 1: -1 at even x, 1 at odd x, and tri(0.5) is 2 * 0.5 -
// 1 = 0.
inline float tri(float x) { return 2 * std::abs(2 * (x / 2 - std::floor(x / 2 + 0.5f))) - 1; }

template <int N>
float dot(const Vec<N>& a, const Vec<N>& b) {
    float s = 0;
    for (int i = 0; i < N; ++i) s += a[i] * b[i];
    return s;
}
template <int N>
float length(const Vec<N>& a) { return std::sqrt(dot(a, a)); }
// The vector must not be zero: 0 / 0 would make every component NaN.
template <int N>
Vec<N> normalize(const Vec<N>& a) { return a / length(a); }
template <int N>
Vec<N> abs(const Vec<N>& a) { return Map<N>(a, [](float x) { return std::abs(x); }); }
template <int N>
Vec<N> floor(const Vec<N>& a) { return Map<N>(a, [](float x) { return std::floor(x); }); }
// The scalar fract has to be declared above this: a float argument brings in no later overloads
// from this namespace. The same holds for mod, tri and sstep below.
template <int N>
Vec<N> fract(const Vec<N>& a) { return Map<N>(a, [](float x) { return fract(x); }); }
template <int N>
Vec<N> mod(const Vec<N>& a, float y) { return Map<N>(a, [y](float x) { return mod(x, y); }); }
template <int N>
Vec<N> max(const Vec<N>& a, float y) { return Map<N>(a, [y](float x) { return std::max(x, y); }); }
template <int N>
Vec<N> min(const Vec<N>& a, const Vec<N>& b) { return Map<N>(a, b, [](float x, float y) { return std::min(x, y); }); }
template <int N>
Vec<N> tri(const Vec<N>& a) { return Map<N>(a, [](float x) { return tri(x); }); }
template <int N>
Vec<N> sstep(float e0, float e1, const Vec<N>& a) { return Map<N>(a, [=](float x) { return sstep(e0, e1, x); }); }

// Turns v by a radians from the x axis towards the y axis: {1, 0} by pi/2 becomes {0, 1}, up to
// rounding.
inline vec2 rot(vec2 v, float a) {
    return {v.x() * std::cos(a) - v.y() * std::sin(a), v.x() * std::sin(a) + v.y() * std::cos(a)};
}

}  // namespace tessaro::test::glsl
