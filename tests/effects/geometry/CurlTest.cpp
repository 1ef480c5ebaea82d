/*
 * Checks the page curl against exact pictures where the page is wholly flat or wholly gone, and
 * against a CPU rasteriser in between. CurlModel bends a mesh, lights it and keeps the nearest
 * surface for each pixel; CompareWithModel then compares only the pixels whose surroundings are
 * smooth, since edges depend on exact coverage. The remaining tests cover field layouts, raw
 * memory, second pictures of another size or from an earlier result, and bad input. Results of
 * record calls have bytes 0 and 2 swapped, those of raw-memory calls do not.
 */
#include "tests/effects/geometry/GlMatrix.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <limits>
#include <vector>

namespace tessaro::test {
namespace {

using CurlTest = EngineTest;

// Both elements get the same values, so a test that needs them to differ changes one afterwards.
// The light stays zero, which leaves the page unlit until a test sets it.
PageCurlParams Page(double progress, double angle = 0.0) {
    PageCurlParams p{};
    p.iShadow = 50;
    for (int i = 0; i < 2; ++i) {
        p.dblProgress[i] = progress;
        p.dblRadius[i] = 1.0;
        p.dblAngle[i] = angle;
        p.dblScaleX[i] = 1.0;
        p.dblScaleY[i] = 1.0;
    }
    return p;
}

Pixels Opaque(Pixels p) {
    for (std::size_t i = 3; i < p.size(); i += 4) p[i] = 255;
    return p;
}

// What the page pass puts in each pixel of a viewport, modelled on the CPU: the mesh bent and lit
// per vertex by the shader's formulas, rasterised with perspective-correct interpolation and the
// two sub-passes' depth test. The page is taken as one colour, so filtering does not matter.
class CurlModel {
public:
    // The first three values index the counts array in CompareWithModel. kMixed, a triangle with
    // corners on both sides of the axis, would lie past its end and is kept out by Settled.
    enum Kind { kNone, kFlat, kRolled, kMixed };
    struct Pixel {
        Kind kind = kNone;
        // Farther than any visible depth, which ends at 1, so the first surface to reach the pixel
        // is accepted.
        double depth = 2.0;
        float qx = 0;       // the page's x, turned by the angle, where the pixel sees it
        float colour[3]{};  // texture channel order
    };

    // The constructor does all the work: it derives the shader's inputs for one element, bends the
    // grid, then rasterises it twice into pixels. Afterwards the model is only read.
    CurlModel(const PageCurlParams& p, int element, float aspect, int width, int height, const float page[3])
        : w(width), h(height), pixels(static_cast<std::size_t>(width) * height) {
        const float scaleX = static_cast<float>(aspect * p.dblScaleX[element]);
        const float scaleY = static_cast<float>(p.dblScaleY[element]);
        const float progress = static_cast<float>(p.dblProgress[element]);
        const float radius = static_cast<float>(p.dblRadius[element]);
        // The parameter is in hundredths of a radian: 35 gives 0.35, about 20 degrees.
        const float angle = static_cast<float>(p.dblAngle[element] / 100);
        // A shadow setting of 50 gives 1.05, and 100 gives 1.8.
        const float compY = 1.5f * static_cast<float>(p.iShadow) / 100.0f + 0.3f;
        const float light[3] = {p.fLightColR, p.fLightColG, p.fLightColB};
        // Half of 36.85 degrees has a tangent of about 1/3, so at distance 3 a page from -1 to 1
        // just fills the height. The aspect in scaleX makes it fill the width too, which is why
        // flat pixels land on their source pixels.
        const Mat4 proj = Perspective(36.85f, aspect, 0.0001, 20.0) * Translate(0, 0, -3);
        const Mat4 view = Rotate(static_cast<float>(-57.2957795129 * angle), 0, 0, 1);
        // The mesh, advanced in single precision as it is drawn.
        std::vector<float> xs(101), ys(61);
        float x = -1.0f, y = -1.0f;
        for (float& v : xs) v = x, x += 2.0f / 100;
        for (float& v : ys) v = y, y += 2.0f / 60;
        // 100 x 60 cells need 101 x 61 corners, stored row by row.
        std::vector<Vertex> grid(101 * 61);
        for (int r = 0; r <= 60; ++r) {
            for (int c = 0; c <= 100; ++c) {
                grid[static_cast<std::size_t>(r) * 101 + c] =
                    Bend(xs[c], ys[r], scaleX, scaleY, progress, radius, angle, compY, light, proj, view);
            }
        }
        // The second sub-pass draws the same mesh again but keeps only the raised parts, so it has
        // to run over the finished depths of the first.
        for (int pass = 0; pass < 2; ++pass) {
            for (int r = 0; r < 60; ++r) {
                for (int c = 0; c < 100; ++c) {
                    const Vertex* v00 = &grid[static_cast<std::size_t>(r) * 101 + c];
                    const Vertex* v10 = v00 + 1;
                    // One row up is 101 entries and one column across is 1. Both triangles of a
                    // cell share the diagonal from v00 to v11 and so cover it without a gap.
                    const Vertex* v11 = v00 + 102;
                    const Vertex* v01 = v00 + 101;
                    Triangle(*v00, *v10, *v11, pass, page);
                    Triangle(*v00, *v11, *v01, pass, page);
                }
            }
        }
    }

    const Pixel& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }

    // The pixel and its eight neighbours see one smooth piece of the page, or all see nothing.
    bool Settled(int x, int y) const {
        // Pixels on the rim have no full ring of neighbours and are left out.
        if (x < 1 || y < 1 || x >= w - 1 || y >= h - 1) return false;
        const Pixel& c = At(x, y);
        if (c.kind == kMixed) return false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Pixel& n = At(x + dx, y + dy);
                // On a 64-pixel-wide flat page qx changes by about 0.03 per pixel, well under the
                // limit. A larger jump means that the neighbour sees another layer of the roll.
                if (n.kind != c.kind || std::fabs(n.qx - c.qx) > 0.15f) return false;
            }
        }
        return true;
    }

private:
    struct Vertex {
        double wx, wy, zw, invW;  // window position, z / w, 1 / w
        float qx;
        bool rolled;
        float h[3], g[3];
        float mark;  // the shadow alpha of the second sub-pass
    };

    static float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
    static void Normalise(float v[3]) {
        const float n = std::sqrt(Dot(v, v));
        for (int i = 0; i < 3; ++i) v[i] /= n;
    }

    // Turns the vertex by the angle so that the roll axis is upright, wraps it around a cylinder
    // if it lies left of the axis, lights it by its height, projects it and turns it back on
    // screen.
    Vertex Bend(float px, float py, float scaleX, float scaleY, float progress, float radius, float angle,
                float compY, const float light[3], const Mat4& proj, const Mat4& view) const {
        const float pi = 3.1415926f;
        const float c = std::cos(angle), s = std::sin(angle);
        const float qx = px * c - py * s, qy = px * s + py * c;
        // Progress 0, 0.5 and 1 put the axis at -1.8, 0 and 1.8. A turned corner reaches at most
        // 1.42 from the centre, so at 0 the whole page is flat and at 1 all of it is rolled,
        // whatever the angle.
        const float axis = (2.0f * progress - 1.0f) * 1.8f;
        float r = 0.25f * radius;
        // The radius varies along the page, from 0.225 at qx = -1 to 0.275 at qx = 1 for radius 1,
        // so the layers form a spiral and do not coincide.
        r = r + qx * r / 10.0f;
        // Each half-axis carries the other direction's scale, because v multiplies in its own
        // below. Both end as r * scaleX * scaleY and the roll stays round on a wide target.
        const float hx = r * scaleY, hz = r * scaleX;
        const float d = std::fabs(qx - axis);
        // This reduces to d / r + pi / 2. At the axis the angle is pi / 2, which gives x = 0 and z
        // = 0, so the roll joins the flat page; a quarter turn later the sheet is at x = -hx and
        // height hz. It needs a radius other than 0.
        const float phi = (d + pi * r) / r - pi / 2.0f;
        float pos[3] = {qx, qy, 0.0f};
        float n[3] = {0.0f, 0.0f, 1.0f};
        float shift = 0.0f;
        const bool rolled = qx <= axis;
        if (rolled) {
            pos[0] = std::cos(phi) * hx;
            pos[2] = -std::sin(phi) * hz + hz;
            n[0] = std::cos(phi);
            n[2] = -std::sin(phi);
            // The roll is built around x = 0 and moved to the axis here.
            shift = axis;
        }
        const float v[3] = {(pos[0] + shift) * scaleX, pos[1] * scaleY, pos[2] * scaleY};
        float N[3];
        for (int i = 0; i < 3; ++i) N[i] = static_cast<float>(view(i, 0) * n[0] + view(i, 1) * n[1] + view(i, 2) * n[2]);
        Normalise(N);
        const float lv[3] = {-10.0f * std::cos(1.8f), -10.0f * std::sin(1.8f), -10.0f};
        const float e = 3.28f;
        Vertex out{};
        // Height alone decides the lighting: the highlight starts above 0.05 and the shadow above
        // 0.001. The flat page at height 0 gets neither and keeps its source colour.
        if (v[2] > 0.05f) {
            float P[3], R[3], V[3];
            for (int i = 0; i < 3; ++i) P[i] = static_cast<float>(view(i, 0) * v[0] + view(i, 1) * v[1] + view(i, 2) * v[2]);
            const float nl = Dot(N, lv);
            // Shaped like a mirror reflection, but with 3.0 in place of the usual 2; the shadow
            // below uses -2.3. The expected colours depend on these exact factors.
            for (int i = 0; i < 3; ++i) R[i] = 3.0f * nl * N[i] - lv[i], V[i] = -P[i];
            Normalise(R);
            Normalise(V);
            // A negative base with a fractional exponent would give NaN, so facing away counts as
            // 0.
            const float k = std::pow(std::max(Dot(R, V), 0.0f), e);
            for (int i = 0; i < 3; ++i) out.h[i] = light[i] * k;
        }
        if (v[2] > 0.001f) {
            float U[3];
            const float nl = Dot(N, lv);
            for (int i = 0; i < 3; ++i) U[i] = -2.3f * nl * N[i] - lv[i];
            Normalise(U);
            const float v1[3] = {-0.93f, 0.32f, 0.3f};
            // The shadow deepens with height and with the shadow setting: at height 0.25 and compY
            // 1.05 the factor before the power is 0.533. It is scaled by the light colour, so an
            // unlit page has no shadow either.
            const float k = (v[2] * (0.2f + compY) + 0.21f * compY) * std::pow(std::max(0.001f, Dot(U, v1)), e);
            for (int i = 0; i < 3; ++i) out.g[i] = light[i] * k;
        }
        // Zero on the flat page and one on raised parts; the second sub-pass skips pixels by it.
        out.mark = v[2] < 0.0001f ? 0.0f : 1.0f;
        const auto clip = proj * std::array<double, 4>{v[0], v[1], v[2], 1.0};
        // The turn is undone after projection. There the aspect in scaleX has been divided out
        // again, so x and y have equal units and a flat page returns exactly to its upright place.
        const double cb = std::cos(-angle), sb = std::sin(-angle);
        const double cx = clip[0] * cb - clip[1] * sb, cy = clip[0] * sb + clip[1] * cb;
        out.invW = 1.0 / clip[3];
        // Maps -1 to 1 onto 0 to w, so pixel centres lie at halves.
        out.wx = (cx * out.invW + 1) * w / 2;
        out.wy = (cy * out.invW + 1) * h / 2;
        out.zw = clip[2] * out.invW;
        out.qx = qx;
        out.rolled = rolled;
        return out;
    }

    // Rasterises one triangle. It tests each pixel centre in the clipped bounding box by its
    // barycentric weights and replaces the stored surface if the new one is at least as near.
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, int pass, const float page[3]) {
        // The area is signed and the weights are divided by it, so triangles seen from behind, as
        // on the roll, work the same way.
        const double area = (b.wx - a.wx) * (c.wy - a.wy) - (b.wy - a.wy) * (c.wx - a.wx);
        // A triangle seen edge-on covers no pixel and would divide by zero.
        if (std::fabs(area) < 1e-12) return;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.wx, b.wx, c.wx}))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.wx, b.wx, c.wx}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.wy, b.wy, c.wy}))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.wy, b.wy, c.wy}))));
        const Kind kind = a.rolled && b.rolled && c.rolled ? kRolled : !a.rolled && !b.rolled && !c.rolled ? kFlat : kMixed;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double l0 = ((b.wx - px) * (c.wy - py) - (b.wy - py) * (c.wx - px)) / area;
                const double l1 = ((c.wx - px) * (a.wy - py) - (c.wy - py) * (a.wx - px)) / area;
                const double l2 = 1 - l0 - l1;
                // Weights of exactly 0 count as inside, so a centre on a shared edge is drawn by
                // both triangles and never by neither.
                if (l0 < 0 || l1 < 0 || l2 < 0) continue;
                // Depth is already divided by w and therefore linear on screen; the other values
                // are not and need the 1 / w weights below.
                const double depth = l0 * a.zw + l1 * b.zw + l2 * c.zw;
                Pixel& out = pixels[static_cast<std::size_t>(y) * w + x];
                // The small allowance lets the second sub-pass redraw a surface at its own depth
                // despite rounding.
                if (depth > out.depth + 1e-9) continue;
                const double b0 = l0 * a.invW, b1 = l1 * b.invW, b2 = l2 * c.invW, sum = b0 + b1 + b2;
                const auto mix = [&](float va, float vb, float vc) {
                    return static_cast<float>((b0 * va + b1 * vb + b2 * vc) / sum);
                };
                // Skipped before the depth is stored, so flat parts leave the first sub-pass's
                // pixel as it was.
                if (pass == 1 && mix(a.mark, b.mark, c.mark) < 0.001f) continue;
                out.depth = depth;
                out.kind = kind;
                out.qx = mix(a.qx, b.qx, c.qx);
                for (int i = 0; i < 3; ++i) {
                    // The sum can leave 0 to 1 and is only turned into a byte when compared.
                    out.colour[i] = page[i] + mix(a.h[i], b.h[i], c.h[i]) - mix(a.g[i], b.g[i], c.g[i]);
                }
            }
        }
    }

    int w, h;
    std::vector<Pixel> pixels;
};

// Settled pixels of a viewport: none of the page shows the second picture (`under`, in memory
// order, or transparent black when null), the flat page shows its source pixel unfiltered, and
// the rolled page, where `lit` is given, the model's lit colour. Returns the counts per kind.
std::array<int, 3> CompareWithModel(const Pixels& got, int targetWidth, int x0, const CurlModel& model, int w, int h,
                                    const Pixels& page, const Pixels* under, const Pixels* lit, int litTolerance) {
    std::array<int, 3> counts{};
    // Only the first three mismatches are reported; one is enough to fail the test.
    int failures = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!model.Settled(x, y)) continue;
            // The same index serves the result and the given pictures, so all of them must be
            // targetWidth wide, while the model covers just the viewport that starts at x0.
            const std::size_t at = (static_cast<std::size_t>(y) * targetWidth + x0 + x) * 4;
            const CurlModel::Pixel& m = model.At(x, y);
            std::uint8_t want[4] = {};
            int tolerance = 0;
            if (m.kind == CurlModel::kNone) {
                if (under) std::copy_n(&(*under)[at], 4, want);
            } else if (m.kind == CurlModel::kFlat) {
                std::copy_n(&page[at], 4, want);
            } else if (lit) {
                // This supplies the alpha; the model's colour then replaces the other three bytes.
                std::copy_n(&(*lit)[at], 4, want);
                for (int c = 0; c < 3; ++c) want[c] = ToByte(m.colour[c]);
                tolerance = litTolerance;
            } else {
                // Without a lit picture the rolled part is neither compared nor counted.
                continue;
            }
            ++counts[m.kind];
            // Read back with bytes 0 and 2 swapped.
            const std::uint8_t swapped[4] = {want[2], want[1], want[0], want[3]};
            for (int c = 0; c < 4; ++c) {
                if (std::abs(got[at + c] - swapped[c]) > tolerance && failures++ < 3) {
                    ADD_FAILURE() << "pixel (" << x0 + x << ", " << y << ") kind " << m.kind << " byte " << c
                                  << ": got " << int{got[at + c]} << " want " << int{swapped[c]};
                }
            }
        }
    }
    return counts;
}

TEST_F(CurlTest, ProgressZeroIsTheFlatUnlitPageForAnyAngle) {
    Picture src(16, 8), second(16, 8);
    src.Fill(Opaque(Random(16, 8, 1)));
    second.Fill(Random(16, 8, 2));
    for (const double angle : {0.0, 70.0, -200.0}) {
        SCOPED_TRACE(angle);
        PageCurlParams p = Page(0.0, angle);
        // Full light shows that a flat page takes no lighting, not just that none was given.
        p.fLightColR = p.fLightColG = p.fLightColB = 1.0f;
        Picture over(16, 8), under(16, 8);
        ASSERT_EQ(0, engine.GPU_PageCurlARGB(&src.rec, 0, 0, &over.rec, &p));
        EXPECT_TRUE(PixelsNear(over.pixels, SwapRB(src.pixels), 16, 0));
        ASSERT_EQ(0, engine.GPU_PageCurlARGB(&src.rec, &second.rec, 0, 0, &under.rec, &p));
        EXPECT_TRUE(PixelsNear(under.pixels, SwapRB(src.pixels), 16, 0));
    }
}

// A page four times as wide as the target keeps its rows, flat and as the second picture: the
// shrink across takes anisotropic filtering rather than a level that blurs the rows.
TEST_F(CurlTest, UnequalShrinkKeepsTheRows) {
    Picture rows(64, 16), page(64, 16);
    rows.Fill(Rows(64, 16));
    page.Fill(Random(64, 16, 8));
    PageCurlParams flat = Page(0.0), away = Page(1.0);
    Picture over(16, 16), under(16, 16);
    ASSERT_EQ(0, engine.GPU_PageCurlARGB(&rows.rec, 0, 0, &over.rec, &flat));
    EXPECT_TRUE(RowsStayApart(over.pixels, 16, 16)) << "flat page";
    ASSERT_EQ(0, engine.GPU_PageCurlARGB(&page.rec, &rows.rec, 0, 0, &under.rec, &away));
    EXPECT_TRUE(RowsStayApart(under.pixels, 16, 16)) << "second picture";
}

TEST_F(CurlTest, ProgressOneRollsThePageOutOfView) {
    Picture src(16, 8), second(16, 8), over(16, 8), under(16, 8);
    src.Fill(Opaque(Random(16, 8, 3)));
    second.Fill(Random(16, 8, 4));
    PageCurlParams p = Page(1.0);
    p.fLightColR = p.fLightColG = p.fLightColB = 1.0f;
    ASSERT_EQ(0, engine.GPU_PageCurlARGB(&src.rec, 0, 0, &over.rec, &p));
    // With no second picture, the uncovered target is transparent black.
    EXPECT_TRUE(PixelsNear(over.pixels, Uniform(16, 8, 0, 0, 0, 0), 16, 0));
    ASSERT_EQ(0, engine.GPU_PageCurlARGB(&src.rec, &second.rec, 0, 0, &under.rec, &p));
    EXPECT_TRUE(PixelsNear(under.pixels, SwapRB(second.pixels), 16, 0));
}

// Part way, the second picture shows where the page has rolled away and the flat rest stays
// unfiltered; checked against the model for two axis directions.
TEST_F(CurlTest, PartWayTheSecondPictureShowsWhereThePageRolledAway) {
    constexpr int w = 64, h = 32;
    Picture src(w, h), second(w, h);
    src.Fill(Opaque(Random(w, h, 5)));
    second.Fill(Random(w, h, 6));
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    for (const auto& [progress, angle] : {std::pair{0.5, 0.0}, std::pair{0.6, 35.0}}) {
        SCOPED_TRACE(angle);
        PageCurlParams p = Page(progress, angle);
        // The aspect 2.0 is w / h and has to follow them. The grey is never compared, as no lit
        // picture is passed.
        const CurlModel model(p, 0, 2.0f, w, h, grey);
        Picture over(w, h), under(w, h);
        ASSERT_EQ(0, engine.GPU_PageCurlARGB(&src.rec, 0, 0, &over.rec, &p));
        const auto counts = CompareWithModel(over.pixels, w, 0, model, w, h, src.pixels, nullptr, nullptr, 0);
        // Guards against an empty comparison: if hardly any pixel were settled, the checks would
        // pass without testing anything.
        EXPECT_GT(counts[CurlModel::kNone], 100);
        EXPECT_GT(counts[CurlModel::kFlat], 100);
        ASSERT_EQ(0, engine.GPU_PageCurlARGB(&src.rec, &second.rec, 0, 0, &under.rec, &p));
        CompareWithModel(under.pixels, w, 0, model, w, h, src.pixels, &second.pixels, nullptr, 0);
    }
}

// The rolled part carries the highlight and the shadow of the vertex formulas; without light it
// shows the plain page.
TEST_F(CurlTest, RolledPartIsLitByTheVertexFormulas) {
    constexpr int w = 64, h = 32;
    Picture src(w, h);
    src.Fill(Uniform(w, h, 128, 128, 128, 255));
    const float page[3] = {128 / 255.0f, 128 / 255.0f, 128 / 255.0f};
    struct Case {
        float r, g, b;
        int shadow;
        double angle;
    };
    // The last case has no light, so highlight and shadow are both zero and the roll must show the
    // plain page even with a shadow setting of 50.
    for (const Case& c : {Case{1.0f, 0.9f, 0.8f, 50, 0.0}, Case{0.7f, 0.3f, 1.0f, 100, 40.0}, Case{0, 0, 0, 50, 0.0}}) {
        SCOPED_TRACE(c.shadow);
        PageCurlParams p = Page(0.5, c.angle);
        p.fLightColR = c.r, p.fLightColG = c.g, p.fLightColB = c.b;
        p.iShadow = c.shadow;
        const CurlModel model(p, 0, 2.0f, w, h, page);
        Picture dst(w, h);
        ASSERT_EQ(0, engine.GPU_PageCurlARGB(&src.rec, 0, 0, &dst.rec, &p));
        const auto counts = CompareWithModel(dst.pixels, w, 0, model, w, h, src.pixels, nullptr, &src.pixels, 3);
        EXPECT_GT(counts[CurlModel::kRolled], 100);
    }
}

// Each half of a field-layout target is a field pass: field mode 2 places the left half by
// element 0, any other field mode the right half. Element 1 rolls its page away here.
TEST_F(CurlTest, FieldLayoutGivesEachHalfItsElement) {
    constexpr int w = 16, h = 8;
    Picture src(w, h, 1), second(w, h, 1);
    src.Fill(Opaque(Random(w, h, 7)));
    second.Fill(Random(w, h, 8));
    PageCurlParams p = Page(0.0);
    p.dblProgress[1] = 1.0;
    struct Case {
        int fieldLayout, interlaced;
        bool pageLeft;
    };
    for (const Case& c : {Case{1, 1, false}, Case{-1, 2, true}, Case{3, 1, false}}) {
        SCOPED_TRACE(c.fieldLayout);
        src.rec.isInterlaced = second.rec.isInterlaced = c.interlaced;
        Picture dst(w, h, c.interlaced);
        ASSERT_EQ(0, engine.GPU_PageCurlARGB(&src.rec, &second.rec, c.fieldLayout, 0, &dst.rec, &p));
        const Pixels want = Expected(2 * w, h / 2, [&](int x, int y, std::uint8_t* o) {
            const bool left = x < w;
            // The page is expected where the pixel's half matches pageLeft. With pageLeft false,
            // the left half shows the second picture and the right half the page.
            const Pixels& from = left == c.pageLeft ? src.pixels : second.pixels;
            std::copy_n(&from[(static_cast<std::size_t>(y) * 2 * w + x) * 4], 4, o);
        });
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want), 2 * w, 0));
    }
}

// The raw-memory twin keeps the byte order and takes a field flag per picture.
TEST_F(CurlTest, RawMemoryKeepsByteOrderWithItsFieldFlags) {
    Pixels src = Opaque(Random(16, 8, 9));
    tagPicProps props{0, 16, 8, {}};
    PageCurlParams p = Page(0.0);
    for (const int flag : {0, 1}) {
        Pixels out(src.size(), 0);
        EXPECT_EQ(0, engine.Img_PageCurlARGB(src.data(), &props, nullptr, flag, flag, 0,
                                              out.data(), &props, nullptr, &p));
        // The bytes are the same for both flags; only the row length changes, 32 pixels for two
        // fields side by side.
        EXPECT_TRUE(PixelsNear(out, src, flag ? 32 : 16, 0)) << "field flag " << flag;
    }
    // A record call's field argument does not leak into the raw-memory shapes.
    Picture rec(16, 8), dst(16, 8);
    rec.Fill(src);
    // Sets field argument 1 on the instance first, so the frame call that follows would show it if
    // it were remembered.
    ASSERT_EQ(0, engine.GPU_PageCurlARGB(&rec.rec, 1, 0, &dst.rec, &p));
    Pixels out(src.size(), 0);
    EXPECT_EQ(0, engine.Img_PageCurlARGB(src.data(), &props, nullptr, 0, 0, 0, out.data(),
                                          &props, nullptr, &p));
    EXPECT_TRUE(PixelsNear(out, src, 16, 0));
}

// The second picture has a texture of its own shape: one of another size is drawn whole, and the
// next call's second picture replaces it.
TEST_F(CurlTest, SecondPictureOfAnotherSizeIsDrawnWholeAndNeverStale) {
    Picture src(16, 8), big(32, 16), small(16, 8), dst(16, 8);
    src.Fill(Opaque(Random(16, 8, 10)));
    const Pixels blocks = Random(16, 8, 11);
    // Each source block fills 2 x 2 pixels, so halving the picture brings back blocks, with one
    // step allowed for filtering.
    big.Fill(Expected(32, 16, [&](int x, int y, std::uint8_t* o) {
        std::copy_n(&blocks[(static_cast<std::size_t>(y / 2) * 16 + x / 2) * 4], 4, o);
    }));
    small.Fill(Random(16, 8, 12));
    PageCurlParams p = Page(1.0);
    ASSERT_EQ(0, engine.GPU_PageCurlARGB(&src.rec, &big.rec, 0, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(blocks), 16, 1));
    ASSERT_EQ(0, engine.GPU_PageCurlARGB(&src.rec, &small.rec, 0, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(small.pixels), 16, 0));
}

// The instance's own previous result as the second picture is read intact: the target that holds
// it is not the one cleared.
TEST_F(CurlTest, OwnPreviousResultAsSecondPictureIsReadIntact) {
    Picture first(16, 8), page(16, 8), kept(16, 8), dst(16, 8);
    first.Fill(Opaque(Random(16, 8, 13)));
    page.Fill(Opaque(Random(16, 8, 14)));
    MakeDestination(&kept, 0);
    PageCurlParams flat = Page(0.0);
    ASSERT_EQ(0, engine.GPU_PageCurlARGB(&first.rec, 0, 0, &kept.rec, &flat));
    PageCurlParams away = Page(1.0);
    // The page is rolled away, so the result consists only of kept, which holds the first picture
    // from the call before.
    ASSERT_EQ(0, engine.GPU_PageCurlARGB(&page.rec, &kept.rec, 0, 0, &dst.rec, &away));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(first.pixels), 16, 0));
}

TEST_F(CurlTest, BadInputGivesItsStatusAndADefinedPicture) {
    constexpr int w = 16, h = 8;
    // A picture of height 0, which the call must refuse as a second picture.
    Picture src(w, h), second(w, h), dst(w, h), empty(w, 0);
    src.Fill(Opaque(Random(w, h, 15)));
    second.Fill(Random(w, h, 16));
    PageCurlParams p = Page(0.0);
    EXPECT_EQ(-1, engine.GPU_PageCurlARGB(nullptr, 0, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_PageCurlARGB(&src.rec, &second.rec, 0, 0, nullptr, &p));
    EXPECT_EQ(-1, engine.GPU_PageCurlARGB(&src.rec, &empty.rec, 0, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.Img_PageCurlARGB(src.pixels.data(), nullptr, nullptr, 0, 0, 0, dst.pixels.data(), nullptr,
                                           nullptr, &p));

    // Non-finite values give a flat, unscaled, unlit page; a null record keeps the last one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PageCurlParams bad = Page(nan, std::numeric_limits<double>::infinity());
    bad.dblScaleX[0] = nan;
    bad.dblRadius[0] = -std::numeric_limits<double>::infinity();
    bad.fLightColG = std::numeric_limits<float>::quiet_NaN();
    ASSERT_EQ(0, engine.GPU_PageCurlARGB(&src.rec, &second.rec, 0, 0, &dst.rec, &bad));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), w, 0));
    // A fresh destination, so the flat page in it has to come from this call and its remembered
    // record.
    Picture kept(w, h);
    ASSERT_EQ(0, engine.GPU_PageCurlARGB(&src.rec, &second.rec, 0, 0, &kept.rec, nullptr));
    EXPECT_TRUE(PixelsNear(kept.pixels, SwapRB(src.pixels), w, 0));

    // Radius 0: the rolled part collapses onto the axis; left of it the second picture, right of
    // it the flat page.
    PageCurlParams thin = Page(0.5);
    thin.dblRadius[0] = 0.0;
    thin.fLightColR = thin.fLightColG = thin.fLightColB = 1.0f;
    ASSERT_EQ(0, engine.GPU_PageCurlARGB(&src.rec, &second.rec, 0, 0, &dst.rec, &thin));
    const Pixels flipped = SwapRB(src.pixels), under = SwapRB(second.pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Progress 0.5 puts the axis at x = 8, between these two columns, where the collapsed
            // roll may cover either one.
            if (x == w / 2 - 1 || x == w / 2) continue;
            const std::size_t at = (static_cast<std::size_t>(y) * w + x) * 4;
            const Pixels& want = x < w / 2 ? under : flipped;
            for (int c = 0; c < 4; ++c) EXPECT_EQ(want[at + c], dst.pixels[at + c]) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace tessaro::test
