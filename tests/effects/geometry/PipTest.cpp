#include "tests/effects/geometry/GlMatrix.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>

namespace tessaro::test {
namespace {

using PipTest = EngineTest;
using Colour = std::array<std::uint8_t, 4>;

PerspectiveParams Neutral() {
    PerspectiveParams p{};
    for (int i = 0; i < 2; ++i) {
        p.dblDistance[i] = 1.0;
        p.dblScaleX[i] = 1.0;
        p.dblScaleY[i] = 1.0;
    }
    return p;
}

// Where the effect's quad lands in a viewport (x0, 0, w, h), by the matrices the effect builds for
// element i of every pair.
class Projected {
public:
    Projected(const PerspectiveParams& p, int i, int x0, int w, int h) {
        const double fovy = static_cast<float>(36.85 + 50.0 * p.dblPerspective[i]);
        const double deg = -57.2957795129;
        const Mat4 m = Perspective(fovy, 2.0, 0.0001, 20.0) *
                       Translate(static_cast<float>(p.dblPosX[i] / 300), static_cast<float>(p.dblPosY[i] / 300),
                                 static_cast<float>(1.95 * p.dblPerspective[i] - 3 * p.dblDistance[i])) *
                       Rotate(deg * p.dblRotZ[i], 0, 0, 1) * Rotate(deg * 1000 * p.dblRotX[i], 1, 0, 0) *
                       Rotate(deg * 1000 * p.dblRotY[i], 0, 1, 0);
        // Quad point (x, y) in -1..1 is the vertex (2 sx x, sy y, 0, 1): a homography from (x, y, 1)
        // to clip (x, y, w), then to the window.
        const double sx = 2.0 * p.dblScaleX[i];
        const double sy = p.dblScaleY[i];
        const int rows[3] = {0, 1, 3};
        for (int r = 0; r < 3; ++r) {
            g[r][0] = m(rows[r], 0) * sx;
            g[r][1] = m(rows[r], 1) * sy;
            g[r][2] = m(rows[r], 3);
        }
        const double a[3][3] = {{w / 2.0, 0, x0 + w / 2.0}, {0, h / 2.0, h / 2.0}, {0, 0, 1}};
        double k[3][3];
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) k[r][c] = a[r][0] * g[0][c] + a[r][1] * g[1][c] + a[r][2] * g[2][c];
        }
        const double det = k[0][0] * (k[1][1] * k[2][2] - k[1][2] * k[2][1]) -
                           k[0][1] * (k[1][0] * k[2][2] - k[1][2] * k[2][0]) +
                           k[0][2] * (k[1][0] * k[2][1] - k[1][1] * k[2][0]);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
                inv[r][c] = (k[r1][c1] * k[r2][c2] - k[r1][c2] * k[r2][c1]) / det;
            }
        }
        origin = x0;
        width = w;
        height = h;
    }

    // Window position of quad point (u, t) in 0..1.
    std::array<double, 2> Window(double u, double t) const {
        const double x = 2 * u - 1, y = 2 * t - 1;
        const double cx = g[0][0] * x + g[0][1] * y + g[0][2];
        const double cy = g[1][0] * x + g[1][1] * y + g[1][2];
        const double cw = g[2][0] * x + g[2][1] * y + g[2][2];
        return {origin + (cx / cw + 1) * width / 2, (cy / cw + 1) * height / 2};
    }

    // Quad coordinates of window point (X, Y); false when nothing in front of the eye lands there.
    bool Unproject(double px, double py, double* u, double* t) const {
        const double v[3] = {px, py, 1.0};
        double q[3];
        for (int r = 0; r < 3; ++r) q[r] = inv[r][0] * v[0] + inv[r][1] * v[1] + inv[r][2] * v[2];
        const double x = q[0] / q[2], y = q[1] / q[2];
        if (g[2][0] * x + g[2][1] * y + g[2][2] <= 0) return false;
        *u = (x + 1) / 2;
        *t = (y + 1) / 2;
        return true;
    }

private:
    double g[3][3];
    double inv[3][3];
    int origin, width, height;
};

// Quadrants of a picture: 0 lower left (first rows), 1 lower right, 2 upper left, 3 upper right;
// -1 outside the picture.
int Quadrant(double u, double t) {
    if (!(u >= 0 && u <= 1 && t >= 0 && t <= 1)) return -1;
    return (u < 0.5 ? 0 : 1) + (t < 0.5 ? 0 : 2);
}

const Colour kQuadrant[4] = {{200, 30, 40, 255}, {20, 210, 60, 255}, {50, 60, 220, 255}, {230, 220, 10, 255}};

Pixels Quadrants(int w, int h) {
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        const Colour& c = kQuadrant[Quadrant((x + 0.5) / w, (y + 0.5) / h)];
        std::copy(c.begin(), c.end(), o);
    });
}

Colour Swapped(const std::uint8_t* c) { return {c[2], c[1], c[0], c[3]}; }

// Compares every pixel of the viewport whose neighbourhood (2 pixels each way) lies in a single
// region: the picture's quadrants with their colours, the outside with `background`. Returns how many pixels were compared per region.
std::map<int, int> CheckRegions(const Pixels& got, int targetWidth, const Projected& proj, int x0, int w,
                                int h, const std::function<Colour(int x, int y)>& background) {
    std::map<int, int> counts;
    int failures = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            int region = -2;
            for (int dy = -2; dy <= 2 && region != -3; dy += 2) {
                for (int dx = -2; dx <= 2; dx += 2) {
                    double u = -1, t = -1;
                    const int r = proj.Unproject(x + 0.5 + dx, y + 0.5 + dy, &u, &t) ? Quadrant(u, t) : -1;
                    if (region == -2) region = r;
                    if (r != region) {
                        region = -3;
                        break;
                    }
                }
            }
            if (region < -1) continue;
            ++counts[region];
            const std::uint8_t* px = &got[(static_cast<std::size_t>(y) * targetWidth + x) * 4];
            const Colour want = region >= 0 ? Swapped(kQuadrant[region].data()) : background(x, y);
            for (int c = 0; c < 4; ++c) {
                if (std::abs(px[c] - want[c]) > 1 && failures++ < 3) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") region " << region << " byte " << c
                                  << ": got " << int{px[c]} << " want " << int{want[c]};
                }
            }
        }
    }
    return counts;
}

Colour Transparent(int, int) { return {0, 0, 0, 0}; }

TEST_F(PipTest, NeutralPlacementReproducesTheSourceExactly) {
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 7));
    for (std::size_t i = 3; i < src.pixels.size(); i += 4) src.pixels[i] = 255;
    PerspectiveParams p = Neutral();
    // Element 1 places field 1 only; a frame ignores it.
    p.dblDistance[1] = 0.0;
    p.dblRotZ[1] = 1.0;
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&src.rec, 0, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), 16, 0));
    // A null second picture is the first overload.
    Picture again(16, 8);
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&src.rec, nullptr, 0, 0, &again.rec, &p));
    EXPECT_TRUE(PixelsNear(again.pixels, SwapRB(src.pixels), 16, 0));
}

// A picture four times as wide as the target, drawn untransformed or as the background, keeps its
// rows: the shrink across takes anisotropic filtering rather than a level that blurs the rows.
TEST_F(PipTest, UnequalShrinkKeepsTheRows) {
    Picture rows(64, 16), clear(64, 16);
    rows.Fill(Rows(64, 16));
    clear.Fill(Uniform(64, 16, 0, 0, 0, 0));
    PerspectiveParams p = Neutral();
    Picture placed(16, 16), behind(16, 16);
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&rows.rec, 0, 0, &placed.rec, &p));
    EXPECT_TRUE(RowsStayApart(placed.pixels, 16, 16)) << "placement";
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&clear.rec, &rows.rec, 0, 0, &behind.rec, &p));
    EXPECT_TRUE(RowsStayApart(behind.pixels, 16, 16)) << "background";
}

// Source alpha blends over the second picture; the alpha channel is blended by the same factors.
TEST_F(PipTest, SourceAlphaBlendsOverTheSecondPicture) {
    Picture src(16, 8), second(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 3));
    second.Fill(Random(16, 8, 4));
    PerspectiveParams p = Neutral();
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&src.rec, &second.rec, 0, 0, &dst.rec, &p));
    const Pixels want = Expected(16, 8, [&](int x, int y, std::uint8_t* o) {
        const std::uint8_t* s = src.At(x, y);
        const std::uint8_t* b = second.At(x, y);
        const float a = s[3] / 255.0f;
        for (int c = 0; c < 4; ++c) o[c] = ToByte((s[c] * a + b[c] * (1 - a)) / 255.0f);
    });
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want), 16, 1));
}

struct PlacementCase {
    const char* name;
    std::function<void(PerspectiveParams&)> set;
    double centreX, centreY;  // where the picture's centre lands, fractions of the target; NaN: not stated
};

TEST_F(PipTest, PlacementsLandWhereTheMatricesPutThem) {
    const double any = std::numeric_limits<double>::quiet_NaN();
    const PlacementCase cases[] = {
        {"distance 2", [](PerspectiveParams& p) { p.dblDistance[0] = 2; }, 0.5, 0.5},
        {"shift x 300", [](PerspectiveParams& p) { p.dblPosX[0] = 300; }, 0.75, 0.5},
        {"shift y -300 at distance 2", [](PerspectiveParams& p) { p.dblPosY[0] = -300; p.dblDistance[0] = 2; }, 0.5, 0.25},
        {"scale 0.5 x 0.75", [](PerspectiveParams& p) { p.dblScaleX[0] = 0.5; p.dblScaleY[0] = 0.75; }, 0.5, 0.5},
        {"rotate z pi/2", [](PerspectiveParams& p) { p.dblRotZ[0] = std::numbers::pi / 2; }, 0.5, 0.5},
        {"rotate x 0.6 rad", [](PerspectiveParams& p) { p.dblRotX[0] = 0.0006; p.dblDistance[0] = 1.5; }, 0.5, 0.5},
        {"rotate y 0.8 rad", [](PerspectiveParams& p) { p.dblRotY[0] = 0.0008; p.dblDistance[0] = 1.5; }, 0.5, 0.5},
        {"all axes, shifted, perspective", [](PerspectiveParams& p) {
             p.dblRotX[0] = 0.0003; p.dblRotY[0] = -0.0004; p.dblRotZ[0] = 0.5; p.dblPosX[0] = -90;
             p.dblPosY[0] = 60; p.dblDistance[0] = 1.6; p.dblPerspective[0] = 0.2; }, any, any},
    };
    constexpr int w = 64, h = 32;
    Picture src(w, h), second(w, h);
    src.Fill(Quadrants(w, h));
    second.Fill(Gradient(w, h));
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        PerspectiveParams p = Neutral();
        c.set(p);
        const Projected proj(p, 0, 0, w, h);
        if (!std::isnan(c.centreX)) {
            const auto centre = proj.Window(0.5, 0.5);
            EXPECT_NEAR(c.centreX * w, centre[0], 0.05);
            EXPECT_NEAR(c.centreY * h, centre[1], 0.05);
        }
        Picture over(w, h), under(w, h);
        ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&src.rec, 0, 0, &over.rec, &p));
        const auto counts = CheckRegions(over.pixels, w, proj, 0, w, h, Transparent);
        EXPECT_GT(counts.count(-1) ? counts.at(-1) : 0, 0) << "no background compared";
        EXPECT_GT(counts.size(), 2u) << "too few of the picture's quadrants compared";
        ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&src.rec, &second.rec, 0, 0, &under.rec, &p));
        CheckRegions(under.pixels, w, proj, 0, w, h, [&](int x, int y) { return Swapped(second.At(x, y)); });
    }
}

// A frame into a field-layout target: the whole picture in each half, field 1 (left) placed by
// element 1 and field 2 (right) by element 0.
TEST_F(PipTest, FieldLayoutPlacesEachFieldByItsOwnElement) {
    constexpr int w = 128, h = 64;
    Picture src(w, h), dst(w, h);
    src.Fill(Quadrants(w, h));
    PerspectiveParams p = Neutral();
    p.dblDistance[0] = 2.0;
    p.dblRotZ[1] = 0.4;
    p.dblDistance[1] = 1.7;
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&src.rec, 1, 0, &dst.rec, &p));
    const auto left = CheckRegions(dst.pixels, 2 * w, Projected(p, 1, 0, w, h / 2), 0, w, h / 2, Transparent);
    const auto right = CheckRegions(dst.pixels, 2 * w, Projected(p, 0, w, w, h / 2), w, w, h / 2, Transparent);
    EXPECT_EQ(5u, left.size());
    EXPECT_EQ(5u, right.size());
}

// A field-split source into a field-split target draws each field from its own half, so the
// neutral placement gives back the interlaced picture; the raw-memory twin does the same from its
// two field flags and still swaps bytes 0 and 2 like a record read-back.
TEST_F(PipTest, FieldSplitSourceKeepsItsFieldsOnBothPaths) {
    constexpr int w = 16, h = 8;
    Picture src(w, h, 1), dst(w, h, 1);
    src.Fill(Random(w, h, 11));
    for (std::size_t i = 3; i < src.pixels.size(); i += 4) src.pixels[i] = 255;
    PerspectiveParams p = Neutral();
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&src.rec, -1, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), 2 * w, 0));
    // The same for a second picture under a fully transparent source, also for a field mode
    // other than 1 and 2.
    Picture clear(w, h, 1), second(w, h, 1);
    clear.Fill(Uniform(w, h, 90, 90, 90, 0));
    second.Fill(Random(w, h, 12));
    for (const int fieldLayout : {-1, 3}) {
        ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&clear.rec, &second.rec, fieldLayout, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(second.pixels), 2 * w, 0)) << "field layout " << fieldLayout;
    }

    tagPicProps props{0, w, h, {}};
    for (const int flag : {0, 1}) {
        Pixels out(src.pixels.size(), 0);
        EXPECT_EQ(0, engine.Img_PerspectiveCoeffARGB(src.pixels.data(), &props, nullptr, flag, flag, 0,
                                                      out.data(), &props, nullptr, &p));
        EXPECT_TRUE(PixelsNear(out, SwapRB(src.pixels), flag ? 2 * w : w, 0)) << "field flag " << flag;
    }
}

// The raw-memory destination is filled by its own size, also when it is larger than the source.
TEST_F(PipTest, RawMemoryDestinationOfAnotherSizeIsFilledWhole) {
    Pixels src = Random(16, 8, 5);
    for (std::size_t i = 3; i < src.size(); i += 4) src[i] = 255;
    tagPicProps srcProps{0, 16, 8, {}};
    tagPicProps dstProps{0, 32, 16, {}};
    Pixels out(32 * 16 * 4, 0);
    PerspectiveParams p = Neutral();
    ASSERT_EQ(0, engine.Img_PerspectiveCoeffARGB(src.data(), &srcProps, nullptr, 0, 0, 0, out.data(),
                                                  &dstProps, nullptr, &p));
    const Pixels want = Expected(32, 16, [&](int x, int y, std::uint8_t* o) {
        const std::uint8_t* s = &src[(static_cast<std::size_t>(y / 2) * 16 + x / 2) * 4];
        o[0] = s[2], o[1] = s[1], o[2] = s[0], o[3] = s[3];
    });
    EXPECT_TRUE(PixelsNear(out, want, 32, 0));
}

// The second picture has a texture of its own shape: one of another size is drawn whole, and the
// next call's second picture replaces it.
TEST_F(PipTest, SecondPictureOfAnotherSizeIsDrawnWholeAndNeverStale) {
    Picture src(16, 8), big(32, 16), small(16, 8), dst(16, 8);
    src.Fill(Uniform(16, 8, 9, 9, 9, 0));  // fully transparent: only the background shows
    // 2 × 2 blocks of one colour, so the halving samples each block alone.
    const Pixels blocks = Random(16, 8, 21);
    big.Fill(Expected(32, 16, [&](int x, int y, std::uint8_t* o) {
        std::copy_n(&blocks[(static_cast<std::size_t>(y / 2) * 16 + x / 2) * 4], 4, o);
    }));
    small.Fill(Random(16, 8, 22));
    PerspectiveParams p = Neutral();
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&src.rec, &big.rec, 0, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(blocks), 16, 1));
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&src.rec, &small.rec, 0, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(small.pixels), 16, 0));
}

// The instance's own previous result as the source of a call over a second picture: it is drawn
// over that second picture into the other target.
TEST_F(PipTest, OwnPreviousResultAsSourceIsDrawnOverTheSecondPicture) {
    constexpr int w = 64, h = 32;
    Picture src(w, h), second(w, h), first(w, h), dst(w, h);
    src.Fill(Quadrants(w, h));
    second.Fill(Gradient(w, h));
    MakeDestination(&first, 0);
    PerspectiveParams p = Neutral();
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&src.rec, 0, 0, &first.rec, &p));
    p.dblDistance[0] = 2.0;
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&first.rec, &second.rec, 0, 0, &dst.rec, &p));
    const auto counts = CheckRegions(dst.pixels, w, Projected(p, 0, 0, w, h), 0, w, h,
                                     [&](int x, int y) { return Swapped(second.At(x, y)); });
    EXPECT_EQ(5u, counts.size());
}

// A producer's target re-filtered by the placement gets its sampling state back: a later plain
// pass over the same result still reads it unfiltered.
TEST_F(PipTest, BorrowedTextureGetsItsSamplingStateBack) {
    Picture src(16, 8), mid(16, 8), placed(16, 8), again(16, 8);
    src.Fill(Random(16, 8, 31));
    MakeDestination(&mid, 0);
    ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &mid.rec, 0));
    PerspectiveParams p = Neutral();
    p.dblRotZ[0] = 0.3;
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&mid.rec, 0, 0, &placed.rec, &p));
    ASSERT_EQ(0, engine.GPU_Invert(&mid.rec, 0, &again.rec, 0));
    EXPECT_TRUE(PixelsNear(again.pixels, SwapRB(src.pixels), 16, 0));
}

TEST_F(PipTest, BadInputGivesItsStatusAndADefinedPicture) {
    Picture src(16, 8), dst(16, 8), empty(0, 8);
    src.Fill(Random(16, 8, 9));
    for (std::size_t i = 3; i < src.pixels.size(); i += 4) src.pixels[i] = 255;
    PerspectiveParams p = Neutral();
    EXPECT_EQ(-1, engine.GPU_PerspectiveCoeffARGB(nullptr, 0, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_PerspectiveCoeffARGB(&src.rec, 0, 0, nullptr, &p));
    EXPECT_EQ(-1, engine.GPU_PerspectiveCoeffARGB(&src.rec, &empty.rec, 0, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_PerspectiveCoeffARGB(&empty.rec, 0, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.Img_PerspectiveCoeffARGB(src.pixels.data(), nullptr, nullptr, 0, 0, 0,
                                                   dst.pixels.data(), nullptr, nullptr, &p));

    // Non-finite values fall back to the neutral placement; a null record keeps the last one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    PerspectiveParams bad = Neutral();
    bad.dblRotX[0] = nan;
    bad.dblRotZ[0] = inf;
    bad.dblPosX[0] = -inf;
    bad.dblDistance[0] = nan;
    bad.dblScaleY[0] = inf;
    bad.dblPerspective[0] = nan;
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&src.rec, 0, 0, &dst.rec, &bad));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), 16, 0));
    Picture kept(16, 8);
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&src.rec, 0, 0, &kept.rec, nullptr));
    EXPECT_TRUE(PixelsNear(kept.pixels, SwapRB(src.pixels), 16, 0));

    // A field of view at 180 degrees or more is held just below it: the picture shrinks to
    // nothing. At 0 or less it is held just above: the view lies inside the picture's centre.
    p.dblPerspective[0] = 10.0;
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&src.rec, 0, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, Uniform(16, 8, 0, 0, 0, 0), 16, 0));
    p.dblPerspective[0] = -1.0;
    ASSERT_EQ(0, engine.GPU_PerspectiveCoeffARGB(&src.rec, 0, 0, &dst.rec, &p));
    const std::uint8_t* c = dst.At(0, 0);
    EXPECT_TRUE(PixelsNear(dst.pixels, Uniform(16, 8, c[0], c[1], c[2], c[3]), 16, 1));
    EXPECT_EQ(255, c[3]);
}

}  // namespace
}  // namespace tessaro::test
