// CPU references of the animated backgrounds, one function per look, written as the looks are
// documented (float arithmetic, the shading language's conventions).
#pragma once

#include "tests/effects/light/ShaderMath.h"

#include <functional>

namespace tessaro::test::actback {

using namespace glsl;

// Computes the colour of one pixel for a numbered look, as a pure function of the position, size,
// time and texture access packed into one struct, so the same input gives the same colour. Time is
// converted to seconds once, then a switch runs the formula of the chosen look on the small wave,
// hash, noise and distance helpers above it. Looks that read a picture call S, which must hold a
// callable by then; the others leave it alone. Where k appears it narrows x for a field, and its
// place among the other x steps affects the result. No look clamps its finished colour, so values
// may leave 0 to 1.
struct Frag {
    vec2 F;       // position in the frame or field being drawn
    vec2 R;       // its size
    float k;      // horizontal scale: 1 for a frame, 0.5 for a field
    float ms;     // time, milliseconds
    vec2 tc;      // the quad's texture coordinate
    float half2;  // 0.5 in the second field: where the looks reading at F find their half
    std::function<vec4(vec2)> S;
};

constexpr float kPi = 3.1415926535897932384626433832795f;

// Turns the point by the normalised direction (w, 1 - w), then measures the distance to the centre
// of its repeating square. The factor sqrt(2) scales the half diagonal to 1, so the result is 1 at
// a centre and 0 at a corner.
inline float Cell(float x, float y, float w, float rx) {
    const float n = 1 / std::sqrt(w * w + (1 - w) * (1 - w));
    float u = (x * w - y * (1 - w)) * n, v = (x * (1 - w) + y * w) * n;
    const float s = 0.00043f * rx;
    u = fract(u * s) - 0.5f;
    v = fract(v * s) - 0.5f;
    return 1 - std::sqrt(u * u + v * v) * std::sqrt(2.0f);
}
// Gives an angle from 0 to about 2 pi, so calls can be nested. The short constants are part of the
// reference; swapping in kPi would shift the results.
inline float P1(float a) { return (std::cos(mod(a, 6.28318f)) + 1) / 2 * 2 * 3.14159f; }
inline float P2(float a) { return (std::sin(mod(a, 6.28318f)) + 1) / 2 * 2 * 3.14159f; }
// Triangle over two turns: 0 gives 0, 2 pi gives 1 and 4 pi gives 0 again. The clamp absorbs
// rounding at the ends.
inline float Fold(float a) { return clamp((a > 2 * 3.14159f ? 4 * 3.14159f - a : a) / (2 * 3.14159f), 0, 1); }
// The large factor turns the low bits of the sine into the result, so even a small change in
// precision or constants gives a different pattern.
inline float H1(float x) { return fract(std::sin(x) * 4358.5453123f); }
inline float H2(vec2 v) { return fract(std::sin(dot(v, vec2(12.9898f, 78.233f))) * 43758.5357f); }
// Inside the box the max is zero, so the result is a flat -r and not the depth; outside it is the
// distance to the box grown by r.
inline float Box(vec2 p, vec2 b, float r) { return length(max(abs(p) - b, 0)) - r; }
inline float Hash(float n) { return fract(std::sin(n) * 43758.5453f); }
// Hashes the eight corners of the unit cell and blends them with a smooth cubic weight. The corner
// steps follow from n: 1 for x, 57 for y, 113 for z, hence 170 for y and z together. The result
// lies between -1 and 1.
inline float Noise(vec3 x) {
    const vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0f - 2.0f * f);
    const float n = i.x() + 57 * i.y() + 113 * i.z();
    const float r = mix(mix(mix(Hash(n), Hash(n + 1), f.x()), mix(Hash(n + 57), Hash(n + 58), f.x()), f.y()),
                        mix(mix(Hash(n + 113), Hash(n + 114), f.x()), mix(Hash(n + 170), Hash(n + 171), f.x()), f.y()),
                        f.z());
    return 2 * r - 1;
}
inline vec3 M(vec3 p) {  // columns (0, 0.8, 0.6), (-0.8, 0.36, -0.48), (-0.6, -0.48, 0.64)
    return vec3(0.00f, 0.80f, 0.60f) * p.x() + vec3(-0.80f, 0.36f, -0.48f) * p.y() + vec3(-0.60f, -0.48f, 0.64f) * p.z();
}
// Each octave turns and scales the p left by the previous one, so the order matters. The weights
// add up to 0.875, which bounds the result either way.
inline float Fbm(vec3 p) {
    float f = 0.5f * Noise(p);
    p = M(p) * 2.02f;
    f += 0.25f * Noise(p);
    p = M(p) * 2.03f;
    f += 0.125f * Noise(p);
    return f;
}
// The four channels are slices of one noise field at z = 12, 15, 27.96 and 43.92. The offset makes
// the range lopsided, from -2.0625 to 0.5625.
inline vec4 ColourNoise(vec2 p) {
    const vec2 q = 2.45f * p;
    return (vec4(Fbm(vec3(q, 12)), Fbm(vec3(q, 12 * 1.25f)), Fbm(vec3(q, 12 * 2.33f)), Fbm(vec3(q, 12 * 3.66f))) - 0.5f) * 1.5f;
}
// The angle counts half turns, so a = 1 is 3.14159 radians.
inline vec2 Turn(vec2 v, float a) { return rot(v, 3.14159f * a); }
inline float Th(float x) { return clamp(x * (27 + x * x) / (27 + 9 * x * x), -1, 1); }

inline vec4 Look(int look, const Frag& q) {
    const vec2 F = q.F, R = q.R;
    const float k = q.k, t = q.ms * 0.001f;
    switch (look) {
    case 1: {
        // Dividing by the longer side keeps circles round. The centre is an eighth of that side
        // from the origin: 240 in both directions for a 1920 wide frame.
        const vec2 uv = F / std::max(R.x(), R.y()) * 4.0f - 0.5f;
        const float r = length(uv);
        // The angle is in turns, so the factors 22, 26 and 12 pi below give 11, 13 and 6 whole
        // waves per circle and join up where the angle wraps.
        const float a = atan2s(uv.x(), uv.y()) / kPi / 2 + 0.1f * std::sin(r + t);
        const vec2 c = 150.0f * uv;
        return {r - 0.1f * std::sin(2 * kPi * r + 4 * t) - 0.1f * std::sin(22 * kPi * a + 4 * t) +
                    0.4f * std::sin(12 * kPi * a + t) - 1.5f + Cell(c.x(), c.y(), 0.12f, R.x()),
                r - 0.1f * std::sin(3 * kPi * r + 5 * t) - 0.1f * std::sin(26 * kPi * a + 5 * t) -
                    0.4f * std::sin(8 * kPi * a - t) - 1.5f + Cell(c.x(), c.y(), 0.34f, R.x()),
                r - 0.1f * std::sin(2 * kPi * r + 8 * t) - 0.1f * std::sin(24 * kPi * a + 6 * t) -
                    0.4f * std::sin(10 * kPi * a) - 1.5f + Cell(c.x(), c.y(), 0.69f, R.x()),
                1};
    }
    case 2: {
        const vec2 uv = F / R;
        const float b = 1 - std::abs(2 * uv.y() - std::cos(uv.x() + 0.7f * t));
        // The hash sees only F.x, so the grain forms vertical stripes. It stays below 0.1 and is
        // squared on use, adding less than 0.01 to blue.
        const float n = 0.1f * fract(36764.86437f * std::cos(35.7375f * F.x()) + 0.5f + 0.5f * std::cos(t / 5));
        return {clamp(2 * uv.y() - 1 + std::cos(uv.x() + t), 0, 1), std::pow(b * b, 4.0f), 0.2f * uv.y() + n * n, 1};
    }
    case 3: {
        const float A[3] = {mod(0.5f * t, 6.28318f), mod(0.4f * t, 6.28318f), mod(0.3f * t, 6.28318f)};
        const float g[3] = {(std::sin(0.2f * t) + 1) / 2, (std::sin(0.29f * (t + 3)) + 1) / 2,
                            (std::sin(0.4f * (t + 1.5f)) + 1) / 2};
        const float m[3] = {2, 3, 4}, off[3] = {0.0f, 0.8f, 1.9f};
        const vec2 uv = F / R;
        const float Y = uv.y() / 0.0025f / 360 * 3.14159f, X = uv.x() / 0.0015f / 360 * 3.14159f;
        vec4 o(0, 0, 0, 1);
        for (int c = 0; c < 3; ++c) {
            // P2 and j each reach at most about 2 pi, so their sum fits the two-turn range that
            // Fold expects.
            const float i = P1(m[c] * A[c] + Y), j = P2(P2(A[c] + off[c]) + Y);
            o[c] = Fold(P2(i + X) + j) * g[c];
        }
        return o;
    }
    case 4: {
        const vec2 uv = F / R;
        const vec2 d0 = vec2(-100, -100) - uv, d1 = vec2(-100, 500) - uv, d2 = vec2(500, -500) - uv;
        // The centres lie far outside the frame, so the rings cross it as nearly straight bands.
        const float w = std::sin(dot(d0, d0) / 300 + t) + std::sin(dot(d1, d1) / 300 + t) + std::sin(dot(d2, d2) / 300 + t);
        return {0.5f + 0.5f * std::sin(w), 0.5f + 0.5f * std::cos(w), 0.5f + 0.5f * std::sin(t), 1};
    }
    case 5: {
        vec2 uv = F / R - 0.5f;
        const float aspect = R.x() / R.y();
        const vec3 base = uv.x() > 0 ? vec3(0, 0.3f, 0.6f) : vec3(0.6f, 0, 0.3f);
        vec3 colour = 0.35f * base * 0.5f * (0.9f - std::cos(8 * uv.x()));
        // Must follow the base colour and the cosine shading, which use the uncorrected x.
        uv.x() = uv.x() * aspect * k;
        for (int i = 0; i < 70; ++i) {
            const float fi = float(i);
            const float z = 1 - 0.7f * H1(1.4333f * fi);
            const float T = t * z * 0.7f + 1.23753f * fi;
            // The whole part of T numbers the block's current life and picks its column and
            // height; the fraction moves it along y from 0.8 to -0.8, mirrored in the left half.
            const float n = std::floor(T);
            vec2 pos(0.6f * aspect * (H1(n) - 0.5f), sign(uv.x()) * 1.6f * (0.5f - fract(T)));
            // The push leaves at least 0.24 between block and middle. The test below therefore
            // catches only an x of exactly zero, where sign gives no push.
            pos.x() = pos.x() * k + 0.24f * sign(pos.x() * k);
            if (std::abs(pos.x()) < 0.1f) pos.x() += 1;
            const vec2 size = 1.8f * z * vec2(0.04f, 0.04f + 0.1f * H1(n + 0.2f));
            const float b = Box(uv - pos, size, 0.01f);
            // The edges run downwards: the glow is full at the box and gone at a distance of 0.22.
            const float dust = z * sstep(0.22f, 0, b) * 0.35f * 0.5f;
            const float block = 0.2f * z * sstep(0.002f, 0, b);
            const float shine = 0.6f * z * 0.35f * sstep(-0.002f, b, 0.007f);
            colour += dust * base + block * z + shine;
        }
        colour -= 0.04f * H2(uv);
        return {colour, 1};
    }
    case 6: {
        const float time = (t + 29) * 60, u = time * 0.005f;
        vec2 uv = 2.0f * F / R - 1.0f;
        uv.x() = uv.x() * R.x() / R.y() + 0.5f * std::sin(u);
        uv.x() = uv.x() * k;
        const float si = std::sin(u + 2.17f), co = std::cos(u);
        uv = vec2(uv.x() * co + uv.y() * si, -uv.x() * si + uv.y() * co);
        const vec3 start(0.25f, 0.25f + 0.4f * std::sin(0.001f * time), 0.0008f * std::floor(time));
        float s = 0, v = 0;
        vec3 colour;
        // v is a running total, so each step adds the light gathered so far. Its weight is full up
        // to s = 0.4 and zero from 0.9, yet the last steps still add colour from the v already
        // collected.
        for (int r = 0; r < 100; ++r) {
            vec3 p = start + s * vec3(uv, 0.143f);
            p.z() = mod(p.z(), 2);
            for (int i = 0; i < 10; ++i) p = abs(2.04f * p) / dot(p, p) - 0.75f;
            v += length(p * p) * sstep(0, 0.5f, 0.9f - s) * 0.002f;
            colour += vec3(0.8f * v, 1.1f - 0.5f * s, 0.7f + 0.5f * v) * v * 0.013f;
            s += 0.01f;
        }
        return {colour, 1};
    }
    case 7: {
        vec2 p = (2.0f * F / R - 1.0f) * vec2(R.x() / R.y(), 1);
        p.x() = p.x() * k;
        // Tunnel mapping: the angle runs from -1 to 1 and the depth is the inverse radius, with a
        // floor that keeps the centre finite. The angle undoes k while the radius keeps it.
        // Dividing by depth + 0.5 darkens the far end.
        const vec2 c(atan2s(p.x() / k, p.y()) / 3.1416f, 1 / std::max(length(p), 1e-6f));
        return {q.S(c * vec2(2, 1) + t * vec2(0.1f, 1)).rgb() / (c.y() + 0.5f), 1};
    }
    case 8: {
        vec2 qq = F / R;
        qq.x() = qq.x() * k;
        vec2 pos = 2.0f * qq - 1.0f;
        pos.x() = pos.x() * R.x() / R.y();
        pos = pos * (1 + 0.15f * std::sin(0.05f * t + length(pos)));
        pos = Turn(pos, std::sin(0.05f * t));
        pos = 0.8f * pos;
        const vec2 g = tri(1.5f * 3.14159f * pos);
        const vec4 circles(0.3f - tri(length(g)));
        const vec4 pattern = abs(tri(ColourNoise(Turn(pos + 0.005f * t, 0.1f * t))));
        vec4 c = tri(min(circles, pattern));
        c = (c + 1.0f) * 0.5f;
        // The first noise channel is dropped; red, green and blue come from the second to fourth
        // slices.
        return {c.y(), c.z(), c.w(), 1};
    }
    case 9: {
        // Both axes are divided by the height, so in a wide frame the turning point is left of the
        // middle: x runs from -1 to about 2.56 at 1920 by 1080.
        vec2 p = -1.0f + 2.0f * F / R.y();
        const float a = 0.1f * t;
        p = vec2(std::cos(a) * p.x() + std::sin(a) * p.y(), -std::sin(a) * p.x() + std::cos(a) * p.y());
        // Dividing by |y| gives a floor and a ceiling that meet at a horizon. The same |y| fades
        // the picture to black there, where the coordinates grow very large.
        const vec2 uv = vec2(p.x() * k, 1) / std::max(std::abs(p.y()), 1e-6f) + t;
        return {q.S(0.2f * uv).rgb() * std::abs(p.y()), 1};
    }
    case 10: {
        const vec2 p = 2.0f * F / R - 1.0f;
        vec2 s = p;
        const vec2 d = -p / 240.0f;
        float w = 1;
        vec3 total;
        // The 40 steps cover a sixth of the way to the centre (40 / 240), each weighing 1% less
        // than the one before.
        for (int i = 0; i < 40; ++i) {
            const vec2 qq(std::sin(1.1f * t + s.x()), std::sin(1.2f * t + s.y()));
            const float e = std::sqrt(dot(qq, qq) + 1);
            const vec2 c(std::sin(t) + s.x() * e, std::sin(0.6f + 1.1f * t) + s.y() * e);
            const vec4 smp = q.S(0.3f * c);
            total += w * sstep(0, 1, vec3(smp.y(), smp.x(), smp.x()));
            w = 0.99f * w;
            s += d;
        }
        return {3.0f * total / 40.0f, 1};
    }
    case 11: {
        constexpr float kTau = 6.28318530718f;
        vec2 p = 2.0f * (0.5f * R - F) / R.x();
        p.x() = p.x() * k;
        float turn = (atan2s(p.y(), p.x()) + kPi) / kTau;
        const float radius = length(p);
        turn = turn + 0.04f * kTau * t;
        float sub = mod(2 * turn, 2);
        sub += 0.1f * std::sin(3 * t) * std::sin(50 * (std::pow(radius, 0.1f) - 0.4f * t));
        // Five colour steps per unit of sub, and sub covers two units per turn, so there are ten
        // sectors around the circle.
        const float a = float(int(mod(5 * sub, 5)));
        const float b = float(int(1.5f / std::max(std::pow(0.5f * radius, 0.6f), 1e-6f) + 5 * t));
        // The second mod keeps the index within 0 to 4 whatever the sum of sector and ring is,
        // which the array access relies on.
        const int index = int(mod(a + b, 5));
        const vec3 colours[5] = {vec3(1, 1, 1), vec3(0, 0, 0), vec3(1, 0, 0), vec3(1, 0.5f, 0), vec3(1, 1, 0)};
        return {colours[index] * std::sqrt(radius), 1};
    }
    case 12: {
        vec2 uv = F;
        uv.x() = uv.x() * k;
        // Snaps to blocks of 8, so a whole block shares one sample and hence one glyph.
        const vec2 at = floor(uv / 8.0f) * 8.0f / R;
        const vec3 c = q.S(vec2(at.x() + q.half2, at.y())).rgb();
        const float grey = (c.x() + c.z()) / 2;
        float n = 65536;
        const float above[] = {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
        const float glyphs[] = {65600, 332772, 15255086, 23385164, 15252014, 13199452, 11512810};
        // Thresholds rise, so the last one passed wins: a grey of 0.45 passes three and takes
        // 15255086. At 0.2 or less the initial 65536 stays, a single dot at bit 16.
        for (int i = 0; i < 7; ++i) {
            if (grey > above[i]) n = glyphs[i];
        }
        const vec2 p = mod(uv / 4.0f, 2) - 1.0f;
        const vec2 g = floor(p * vec2(4, -4) + 2.5f);
        float lit = 0;
        if (g.x() >= 0 && g.x() <= 4 && g.y() >= 0 && g.y() <= 4) {
            // Reads bit x + 5y of the glyph by dividing and testing for odd. The glyph numbers
            // must be exact as floats; the one above 2^24 is even and so still fits.
            lit = mod(std::floor(n / std::exp2(g.x() + 5 * g.y())), 2) == 1 ? 1.0f : 0.0f;
        }
        return {c * lit, 1};
    }
    case 13: {
        // Halving k doubles the cells while x is halved, so a field still shows 60 across.
        const float cells = 60 / k, w = 0.3f;
        const vec2 scale(cells, cells * R.y() / R.x());
        vec2 uv = F / R;
        uv.x() = uv.x() * k;
        const vec2 pos = fract(uv * scale), corner = floor(uv * scale) / scale;
        const vec3 sx = q.S(vec2(corner.x() + q.half2, uv.y())).rgb();
        const vec3 sy = q.S(vec2(uv.x() + q.half2, corner.y())).rgb();
        const float xb = (sx[0] + sx[1] + sx[2]) / 3, yb = (sy[0] + sy[1] + sy[2]) / 3;
        // Brightness moves a line of width w within its cell: its centre goes from 0.15 for black
        // to 0.85 for white, so it never crosses the cell's border.
        const bool lit = std::abs(pos.y() - w / 2 - (1 - w) * yb) < w / 2 || std::abs(pos.x() - w / 2 - (1 - w) * xb) < w / 2;
        const float m = (xb + yb) / 2;
        return {0, lit ? m : 0.3f * m, 0, 1};
    }
    case 14: {
        const float cx = F.x() / 3 * k;
        // Odd columns shift by half a cell, 4.5 of 9, to stagger the dots.
        const float cy = (F.y() + 4.5f * mod(std::floor(cx), 2)) / 9;
        const vec2 i = floor(vec2(cx, cy)), f = fract(vec2(cx, cy));
        // One channel per column, repeating every three: column 0 is blue, 1 green, 2 red.
        const vec3 mask(step(1.5f, mod(i.x(), 3)), step(1.5f, mod(1 + i.x(), 3)), step(1.5f, mod(2 + i.x(), 3)));
        const vec2 at = 3.0f * i * vec2(1, 3) / R;
        const vec3 img = q.S(vec2(at.x() + q.half2, at.y())).rgb();
        const vec3 c = mask * dot(mask, img) * step(std::abs(f.x() - 0.5f), 0.4f) * step(std::abs(f.y() - 0.5f), 0.4f) * 1.2f;
        return {c, 1};
    }
    case 15: {
        vec2 uv = F / R;
        uv.x() = uv.x() * k;
        const float vignette = sstep(0.1f, 1, 1 - length(uv - vec2(0.5f, 0.5f)));
        vec4 c = q.S(vec2(uv.x() + q.half2, uv.y()));
        const float l = dot(c.rgb(), vec3(0.85f, 0.30f, 0.10f));
        c = vec4(0, l, 0, c.w());
        c += 0.1f * std::sin(2 * uv.y() * R.y());
        c += 0.005f * std::sin(16 * t);
        return c * vignette;
    }
    case 16: {
        // Runs twice as fast as t, which this look does not use.
        const float t2 = q.ms * 0.002f;
        vec2 p = (2.0f * F - R) / R.y();
        p.x() = p.x() * k;
        // The edges are wider than the sine's range, so f stays between about 0.07 and 0.93 and
        // the rays keep soft borders.
        const float f = sstep(-1.5f, 1.5f, std::sin(15 * atan2s(p.y(), p.x()) + t2));
        const vec3 rays = vec3(0.4f) * (1 - f) + vec3(0.8f) * f;
        return q.S(q.tc) * 0.3f + vec4(rays, 1) * 0.7f;
    }
    case 17: {
        // Blends two scenes. The steep argument holds m at 0 or 1 for long stretches, and the
        // factors m and 1 - m below switch parts of each scene off.
        const float m = 0.5f + 0.5f * Th(7 * std::sin(t / 9.123f + 1.2f));
        vec2 uv = (F - 0.5f * R) / R.y() * 2.0f;
        uv.x() = uv.x() * k;
        vec3 dir = normalize(vec3(uv, 0.9f + 0.2f * m - 0.4f * length(uv)));
        const float T = t - 2;
        vec3 pos((1 - 0.5f * m) * std::sin(T / 2), (0.3f - 0.2f * m) * std::cos(T / 2), (0.3f + 2 * m) * (-1 + std::sin(T / 4.13f)));
        const float grow = 1.5f + std::sin(T / 3.47f) - 0.5f * pos.z();
        pos.x() *= grow;
        pos.y() *= grow;
        const vec2 yz = rot(vec2(dir.y(), dir.z()),
                            -1.4f + m + (1 - 0.6f * m) * (-0.5f + 0.5f * std::sin(T / 4.13f + 2 + std::sin(T / 1.75f))));
        dir.y() = yz.x();
        dir.z() = yz.y();
        const vec2 xy = rot(vec2(dir.x(), dir.y()), std::sin(T / 2) + 0.2f * std::sin(T + std::sin(T / 3)));
        dir.x() = xy.x();
        dir.y() = xy.y();
        vec4 c(0, 0, 0, 1);
        float d0 = 0, plane = 6;
        const vec3 param = vec3(1, 0.5f, 1) * (1 - m) + vec3(0.51f, 0.5f, 1 + 0.1f * m) * m;
        for (int s = 0; s < 50; ++s) {
            vec4 p(pos + d0 * dir, 1);
            float d = 10;
            plane = 6;
            vec3 acc;
            // p[3] is divided along with the rest and so records the accumulated scale; dividing
            // by it later turns folded lengths back into real ones.
            auto foldStep = [&] {
                const vec3 xyz = p.xyz();
                p = abs(p) / dot(xyz, xyz);
            };
            auto shift = [&](vec3 by) {
                p[0] -= by[0];
                p[1] -= by[1];
                p[2] -= by[2];
            };
            for (int i = 0; i < 6; ++i) {
                foldStep();
                d = std::min(d, ((p[0] + p[1] + p[2]) * (1 - m) + length(vec2(p[0], p[1])) * m) / p[3]);
                if (i == 2) plane = std::min(plane, p[2] / p[3]);
                acc += p.xyz() / (4 + p[3]);
                // The feedback from red vanishes at m = 0 and m = 1, so it bends the shape only
                // during a transition.
                shift(param - 100 * c[0] * m * (1 - m));
            }
            d += 0.03f * (1 - m) * sstep(0.1f, 0, d0);
            // Leaving before c[3] is updated keeps it above zero, which the divisions by c.w()
            // after the loop need.
            if (d <= 0) break;
            c[3] = std::min(c[3], d);
            for (int i = 0; i < 3; ++i) {
                foldStep();
                acc += p.xyz() / (4 + p[3]);
                shift(param);
            }
            const vec3 add = acc / 4000.0f + p.xyz() / 40000.0f;
            for (int j = 0; j < 3; ++j) c[j] += add[j];
            // Steps are capped at 0.1, so 50 of them reach a depth of 5 at most.
            d0 += std::min(0.1f, d * d * (1 - m) + d * m);
        }
        const vec3 colour = (c.xyz() / c.w() * (2.1f - 2 * m) / (1 + 0.2f * d0)) * (1 - m) +
                            (m - 0.001f / c.w() - (1 - 0.8f * m) * vec3(0.1f, 0.2f, 0.4f) / (1 + plane)) * m;
        return {colour, 1};
    }
    case 18: {
        vec2 a = F / R - 0.5f;
        vec2 b = a;
        a.x() = a.x() * R.x() / R.y();
        a = a * dot(a, a) * 0.4f + 0.6f * a;
        const vec2 b0 = b;
        b = b * dot(b, b) * 0.4f + 0.6f * b;
        float vignette = (1 - std::abs(b.x())) * (1 - std::abs(b.y())) / (1 + dot(b0, b0));
        vignette = 2 * vignette * vignette;
        // The floor at zero keeps the base of pow from going negative. A warped corner sits at
        // 0.4, where 1 - 2.75 * 0.4 is below zero, so corners are black.
        vignette = vignette * std::max(0.0f, 1 - 2.75f * std::max(std::abs(b.x()), std::abs(b.y())));
        vignette = std::pow(vignette, 0.25f);
        a += 0.5f;
        vec4 c = q.S(q.tc);
        float v = std::abs(std::sin(270 * a.x() + 3 * t)) + std::abs(std::sin(380 * a.x() + 1.1f * t));
        v = v * std::abs(std::sin(300 * a.x() + 1.8f * t));
        v = 0.1f * v + 0.45f - 0.1f;
        // Overlay blend: screen above 0.5, multiply below, and both give c at exactly 0.5. Here v
        // runs from 0.35 to at most 0.55, so it mainly darkens.
        c = v > 0.5f ? 1.0f - (1 - 2 * (v - 0.5f)) * (1.0f - c) : 2 * v * c;
        return c * vignette;
    }
    default: {  // 0, and any number out of range
        const vec2 P = F / R;
        // Falls from 0.15 at y = 0 to 0.04 at y = 1, dimming red and green as blue rises.
        const float b = 0.15f - 0.11f * P.y();
        return {(1 - P.x()) * b / 0.3f, P.x() * b / 0.59f, P.y(), 1};
    }
    }
}

}  // namespace tessaro::test::actback
