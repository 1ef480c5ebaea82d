#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tessaro::test {
namespace {

using FishEyeTest = EngineTest;

struct Vec2 {
    float x, y;
};

float Centre(int i, int n) { return (static_cast<float>(i) + 0.5f) / static_cast<float>(n); }

// Where the lens samples for the point p of a frame (texture units).
Vec2 LensSource(Vec2 p, float amount) {
    const float pi = 3.141592f;
    const float half = std::sqrt(0.5f);
    const float distortion = std::min(amount, 103.9f) / 130.0f - 0.3f;
    const float power = (2.0f * pi / (2.0f * half)) * (0.5f / (1.0f - distortion) - 0.5f);
    const float bind = power > 0.0f ? half : 0.5f;
    const float dx = p.x - 0.5f, dy = p.y - 0.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r == 0.0f || power == 0.0f) return p;
    const float f = power > 0.0f ? std::tan(r * power) * bind / std::tan(bind * power)
                                 : std::atan(r * -power * 10.0f) * bind / std::atan(-power * bind * 10.0f);
    return {0.5f + dx / r * f, 0.5f + dy / r * f};
}

// A 64 x 64 picture whose bytes 0 and 1 are linear in x and y, 4 i + 2: filtered samples and every
// mipmap level of it hold 256 u and 256 v, so the output names the point each pixel was read from.
constexpr int kRamp = 64;
std::uint8_t RampByte(int i) { return static_cast<std::uint8_t>(4 * i + 2); }
Pixels Ramp() {
    return Expected(kRamp, kRamp, [](int x, int y, std::uint8_t* o) {
        o[0] = RampByte(x);
        o[1] = RampByte(y);
        o[2] = 0x5A;
        o[3] = 0x10;
    });
}

// Compares pixels whose source point lies well inside the picture, where the ramp is linear at
// every mipmap level; bytes ix and iy hold the point, iz the untouched byte, alpha must be 255.
::testing::AssertionResult LensNear(const std::uint8_t* got, float amount, int ix, int iz) {
    const int iy = 1;
    int compared = 0;
    for (int y = 0; y < kRamp; ++y) {
        for (int x = 0; x < kRamp; ++x) {
            const Vec2 q = LensSource({Centre(x, kRamp), Centre(y, kRamp)}, amount);
            const std::uint8_t* o = got + (y * kRamp + x) * 4;
            if (o[3] != 255 || o[iz] != 0x5A) {
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") alpha "
                                                     << int{o[3]} << " third byte " << int{o[iz]};
            }
            if (q.x < 0.1f || q.x > 0.9f || q.y < 0.1f || q.y > 0.9f) continue;
            ++compared;
            const float u = static_cast<float>(o[ix]) / 256.0f;
            const float v = static_cast<float>(o[iy]) / 256.0f;
            if (std::abs(u - q.x) > 2.0f / 256 || std::abs(v - q.y) > 2.0f / 256) {
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") read ("
                                                     << u << ", " << v << ") want (" << q.x << ", "
                                                     << q.y << ")";
            }
        }
    }
    return ::testing::AssertionSuccess() << compared << " pixels compared";
}

// The source is filtered with mipmaps and the driver's anisotropy, which a driver may widen beyond
// one texel even where the lens draws 1:1; the pictures of these tests are linear or flat where
// they are read, so any symmetric filter leaves them as they are.
TEST_F(FishEyeTest, NeutralAmountCopiesOpaque) {
    Picture src(kRamp, kRamp), dst(kRamp, kRamp);
    src.Fill(Ramp());
    FishEyeParams p{39.0f, 0, 12.5};
    ASSERT_EQ(0, engine.GPU_FishEyeARGB(&src.rec, 0, &dst.rec, &p));
    Pixels want = SwapRB(src.pixels);
    for (std::size_t i = 3; i < want.size(); i += 4) want[i] = 255;
    // Two steps: at the border the filter reads the mirrored picture, where the ramp bends.
    EXPECT_TRUE(PixelsNear(dst.pixels, want, kRamp, 2));
}

// Fish-eye, mild fish-eye, pincushion and amounts past the tangent's quarter turn, which draw the
// strongest lens instead of an undefined picture.
TEST_F(FishEyeTest, SamplesWhereTheLensFormulaSays) {
    const Pixels in = Ramp();
    tagPicProps props{};
    props.iWidth = props.iHeight = kRamp;
    for (float amount : {100.0f, 50.0f, 0.0f, -500.0f, 104.0f, 169.0f, 400.0f, 1.0e30f}) {
        Pixels data = in, out(in.size());
        FishEyeParams p{amount, 0, 0.0};
        ASSERT_EQ(0, engine.Img_FishEyeARGB(data.data(), &props, 0, out.data(), &props, &p));
        EXPECT_TRUE(LensNear(out.data(), amount, 0, 2)) << "amount " << amount;
    }
}

// An amount that is not a number or infinite is the neutral one, whatever the driver's min makes
// of it; the previous call's lens must not stay either.
TEST_F(FishEyeTest, NonFiniteAmountIsNeutral) {
    const Pixels in = Ramp();
    Pixels want = in;
    for (std::size_t i = 3; i < want.size(); i += 4) want[i] = 255;
    tagPicProps props{};
    props.iWidth = props.iHeight = kRamp;
    for (float amount : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()}) {
        Pixels data = in, out(in.size());
        FishEyeParams strong{100.0f, 0, 0.0};
        ASSERT_EQ(0, engine.Img_FishEyeARGB(data.data(), &props, 0, out.data(), &props, &strong));
        FishEyeParams p{amount, 0, 0.0};
        ASSERT_EQ(0, engine.Img_FishEyeARGB(data.data(), &props, 0, out.data(), &props, &p));
        EXPECT_TRUE(PixelsNear(out, want, kRamp, 2)) << "amount " << amount;
    }
}

// With both sides odd a pixel centre falls on the lens centre, where d has no direction.
TEST_F(FishEyeTest, ExactCentreKeepsItsPixel) {
    Pixels in = Random(15, 9, 6);
    for (int y = 2; y <= 6; ++y) {
        for (int x = 5; x <= 9; ++x) {
            std::uint8_t* o = in.data() + (y * 15 + x) * 4;
            o[0] = 200, o[1] = 40, o[2] = 90, o[3] = 7;
        }
    }
    Picture src(15, 9), dst(15, 9);
    src.Fill(in);
    FishEyeParams p{100.0f, 0, 0.0};
    ASSERT_EQ(0, engine.GPU_FishEyeARGB(&src.rec, 0, &dst.rec, &p));
    const std::uint8_t* o = dst.At(7, 4);
    EXPECT_EQ((std::array<int, 4>{90, 40, 200, 255}), (std::array<int, 4>{o[0], o[1], o[2], o[3]}));
}

// Each field is bent about the middle of its own half: both fields of this frame hold the ramp.
TEST_F(FishEyeTest, BendsEachFieldAboutItsOwnCentre) {
    const Pixels ramp = Ramp();
    Picture src(kRamp, 2 * kRamp, 1), dst(kRamp, 2 * kRamp, 1);
    Pixels frame(src.pixels.size());
    for (int line = 0; line < 2 * kRamp; ++line) {
        std::copy_n(ramp.begin() + (line / 2) * kRamp * 4, kRamp * 4, frame.begin() + line * kRamp * 4);
    }
    src.Fill(frame);
    FishEyeParams p{90.0f, 0, 0.0};
    ASSERT_EQ(0, engine.GPU_FishEyeARGB(&src.rec, 1, &dst.rec, &p));
    for (int field = 0; field < 2; ++field) {
        Pixels half(ramp.size());
        for (int k = 0; k < kRamp; ++k) {
            std::copy_n(dst.pixels.begin() + (2 * k + field) * kRamp * 4, kRamp * 4, half.begin() + k * kRamp * 4);
        }
        EXPECT_TRUE(LensNear(half.data(), 90.0f, 2, 0)) << "field " << field + 1;
    }
}

// A picture that another effect left on the GPU goes through the lens without a round trip.
TEST_F(FishEyeTest, TakesASourceLeftOnTheGpu) {
    Picture src(16, 8), mid(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 8));
    MakeDestination(&mid, 0);
    GeomParams g{};
    ASSERT_EQ(0, engine.GPU_GeomARGB(&src.rec, 0, &mid.rec, &g));
    FishEyeParams p{39.0f, 0, 0.0};
    ASSERT_EQ(0, engine.GPU_FishEyeARGB(&mid.rec, 0, &dst.rec, &p));
    Pixels want = SwapRB(src.pixels);
    for (std::size_t i = 3; i < want.size(); i += 4) want[i] = 255;
    EXPECT_TRUE(PixelsNear(dst.pixels, want, 16, 0));
    EXPECT_EQ(Pixels(mid.pixels.size(), 0), mid.pixels);
}

TEST_F(FishEyeTest, RefusesMissingRecordsAndKeepsTheLastParameters) {
    Picture src(8, 8), dst(8, 8);
    src.Fill(Random(8, 8, 2));
    FishEyeParams p{39.0f, 0, 0.0};
    EXPECT_EQ(-1, engine.GPU_FishEyeARGB(nullptr, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_FishEyeARGB(&src.rec, 0, nullptr, &p));
    ASSERT_EQ(0, engine.GPU_FishEyeARGB(&src.rec, 0, &dst.rec, &p));
    const Pixels first = dst.pixels;
    Picture again(8, 8);
    EXPECT_EQ(0, engine.GPU_FishEyeARGB(&src.rec, 0, &again.rec, nullptr));
    EXPECT_EQ(first, again.pixels);
    tagPicProps none{};
    EXPECT_EQ(-1, engine.Img_FishEyeARGB(src.pixels.data(), &none, 0, dst.pixels.data(), &none, &p));
}

}  // namespace
}  // namespace tessaro::test
