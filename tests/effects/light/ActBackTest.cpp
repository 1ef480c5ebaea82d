#include "tests/support/EngineFixture.h"
#include "tests/effects/light/ActBackLooks.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace tessaro::test {
namespace {

using namespace glsl;

// A texture in channel order, read nearest with mirrored repeat as the GL defines it (another
// effect's target).
struct Tex {
    int w, h;
    Pixels bytes;
    static int Texel(float u, int n) {
        const float f = std::floor(u);
        const float m = int(f) % 2 == 0 ? u - f : 1 - (u - f);
        return std::min(int(std::floor(m * float(n))), n - 1);
    }
    vec4 operator()(vec2 uv) const {
        const std::uint8_t* p = &bytes[(static_cast<std::size_t>(Texel(uv.y(), h)) * w + Texel(uv.x(), w)) * 4];
        return {float(p[0]) / 255, float(p[1]) / 255, float(p[2]) / 255, float(p[3]) / 255};
    }
};

// The destination as the effect draws it (texture channel order): the frame, or the two fields
// side by side, each with its own time; `splitSource` when the source is field-split too.
Pixels Draw(int look, const ActBackParams& p, int w, int h, bool fields, bool splitSource, const Tex& src) {
    const int tw = fields ? 2 * w : w, th = fields ? h / 2 : h;
    return Expected(tw, th, [&](int x, int y, std::uint8_t* o) {
        const int field = fields ? (x < w ? 1 : 2) : 0;
        const int local = field == 2 ? x - w : x;
        const float s = (float(local) + 0.5f) / float(w);
        const float s0 = field && splitSource ? 0.5f * float(field - 1) : 0.0f;
        const float s1 = field && splitSource ? s0 + 0.5f : 1.0f;
        actback::Frag q{vec2(float(local) + 0.5f, float(y) + 0.5f),
                        vec2(float(w), float(th)),
                        field ? 0.5f : 1.0f,
                        float(field == 2 ? p.curTimeField2 : p.curTime),
                        vec2(s0 + (s1 - s0) * s, (float(y) + 0.5f) / float(th)),
                        field == 2 ? 0.5f : 0.0f,
                        [&](vec2 uv) { return src(uv); }};
        const vec4 c = actback::Look(look, q);
        for (int i = 0; i < 4; ++i) o[i] = ToByte(c[i]);
    });
}

// Source pictures with detail everywhere; the second differs from the first in every pixel.
Pixels SourceA(int w, int h) {
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        o[0] = std::uint8_t((x * 31 + y * 17) % 256);
        o[1] = std::uint8_t((x * 7 + y * 53 + 40) % 256);
        o[2] = std::uint8_t(255 - (x * 13 + y * 5) % 200);
        o[3] = std::uint8_t(128 + (x + y) % 128);
    });
}
Pixels SourceB(int w, int h) {
    Pixels p = SourceA(w, h);
    for (auto& b : p) b = std::uint8_t(b ^ 0x9C);
    return p;
}

// The chained source: the invert effect's target, which the look samples nearest.
struct Chain {
    Chain(CTessaroEngine& engine, const Pixels& pattern, int w, int h, int fieldLayout)
        : src(w, h, fieldLayout), mid(w, h, fieldLayout) {
        src.Fill(pattern);
        MakeDestination(&mid, 0);
        EXPECT_EQ(0, engine.GPU_Invert(&src.rec, fieldLayout, &mid.rec, 1));
        const int tw = fieldLayout ? 2 * w : w, th = fieldLayout ? h / 2 : h;
        inverted = Tex{tw, th, src.pixels};
        for (std::size_t i = 0; i < inverted.bytes.size(); ++i) {
            if (i % 4 != 3) inverted.bytes[i] = std::uint8_t(255 - inverted.bytes[i]);
        }
    }
    Picture src, mid;
    Tex inverted;
};

constexpr int kIgnoresSource[] = {0, 1, 2, 3, 4, 5, 6, 8, 11, 17};
constexpr int kReadsSource[] = {7, 9, 10, 12, 13, 14, 15, 16, 18};

// Looks 5 and 8 hash sin() times 4358.5 and 43758.5: the last bits of the GPU's sine move a
// sharp block edge or a noise value, so they are held to a few steps.
int Tolerance(int look) { return look == 5 || look == 8 ? 4 : 1; }

using ActBack = EngineTest;

TEST_F(ActBack, EveryLookAtTwoTimes) {
    for (int look = -1; look <= 19; ++look) {
        for (double ms : {0.0, 7345.0}) {
            SCOPED_TRACE(testing::Message() << "look " << look << " at " << ms << " ms");
            Chain chain(engine, SourceA(16, 8), 16, 8, 0);
            Picture dst(16, 8);
            ActBackParams p{look, ms, ms + 500};
            ASSERT_EQ(0, engine.GPU_ActBackARGB(&chain.mid.rec, 0, &dst.rec, &p));
            const Pixels want = Draw(look, p, 16, 8, false, false, chain.inverted);
            EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want), 16, Tolerance(look)));
        }
    }
}

// A 16 x 16 interlaced picture is drawn as two 16 x 8 fields side by side, each with its own
// time, half the horizontal scale, and its own half of the field-split source.
TEST_F(ActBack, FieldsAreDrawnSideBySide) {
    Chain chain(engine, SourceA(32, 8), 16, 16, 1);
    for (int look = 0; look <= 18; ++look) {
        SCOPED_TRACE(look);
        Picture dst(16, 16, 1);
        ActBackParams p{look, 2500.0, 2520.0};
        ASSERT_EQ(0, engine.GPU_ActBackARGB(&chain.mid.rec, 1, &dst.rec, &p));
        const Pixels want = Draw(look, p, 16, 16, true, true, chain.inverted);
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want), 32, Tolerance(look)));
    }
}

// The invert effect holds one result at a time, so all looks are drawn from the first source
// before the second one is made.
TEST_F(ActBack, OnlyTheTexturedLooksReadTheSource) {
    Picture dst(16, 8);
    auto render = [&](int look, GpuCpuBuffer* source) {
        ActBackParams p{look, 4321.0, 4321.0};
        EXPECT_EQ(0, engine.GPU_ActBackARGB(source, 0, &dst.rec, &p));
        return dst.pixels;
    };
    std::vector<Pixels> withA;
    {
        Chain a(engine, SourceA(16, 8), 16, 8, 0);
        for (int look = 0; look <= 18; ++look) withA.push_back(render(look, &a.mid.rec));
    }
    Chain b(engine, SourceB(16, 8), 16, 8, 0);
    for (int look : kIgnoresSource) {
        SCOPED_TRACE(look);
        EXPECT_TRUE(PixelsNear(render(look, &b.mid.rec), withA[look], 16, 0));
    }
    for (int look : kReadsSource) {
        SCOPED_TRACE(look);
        EXPECT_NE(render(look, &b.mid.rec), withA[look]);
    }
}

// The raw-memory twin keeps the byte order. A one-colour source reads the same at every mipmap
// level, so a look reading it can be followed exactly.
TEST_F(ActBack, RawMemoryTwinKeepsByteOrder) {
    const Pixels src = Uniform(16, 8, 200, 120, 40, 230);
    const Tex flat{16, 8, src};
    tagPicProps props{};
    props.iWidth = 16;
    props.iHeight = 8;
    for (int look : {3, 15, 18}) {
        SCOPED_TRACE(look);
        Pixels out(src.size());
        ActBackParams p{look, 1800.0, 1800.0};
        Pixels in = src;
        ASSERT_EQ(0, engine.Img_ActBackARGB(in.data(), &props, 0, out.data(), &props, &p));
        EXPECT_TRUE(PixelsNear(out, Draw(look, p, 16, 8, false, false, flat), 16));
    }
}

TEST_F(ActBack, BadInput) {
    Chain chain(engine, SourceA(16, 8), 16, 8, 0);
    Picture dst(16, 8), empty(16, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    ActBackParams p{4, 0.0, 0.0};
    EXPECT_EQ(-1, engine.GPU_ActBackARGB(nullptr, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_ActBackARGB(&chain.mid.rec, 0, &empty.rec, &p));
    EXPECT_EQ(-1, engine.Img_ActBackARGB(nullptr, nullptr, 0, nullptr, nullptr, &p));

    // Times that are not finite count as 0.
    for (double ms : {nan, inf, -inf}) {
        SCOPED_TRACE(ms);
        ActBackParams odd{4, ms, ms};
        ASSERT_EQ(0, engine.GPU_ActBackARGB(&chain.mid.rec, 0, &dst.rec, &odd));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Draw(4, p, 16, 8, false, false, chain.inverted)), 16));
    }

    // A null record keeps the previous one.
    ActBackParams rays{16, 900.0, 900.0};
    ASSERT_EQ(0, engine.GPU_ActBackARGB(&chain.mid.rec, 0, &dst.rec, &rays));
    dst.pixels.assign(dst.pixels.size(), 0);
    ASSERT_EQ(0, engine.GPU_ActBackARGB(&chain.mid.rec, 0, &dst.rec, nullptr));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Draw(16, rays, 16, 8, false, false, chain.inverted)), 16));

    // The result is that of the read-back: none without destination memory.
    dst.rec.pPixels = nullptr;
    EXPECT_EQ(-1, engine.GPU_ActBackARGB(&chain.mid.rec, 0, &dst.rec, &rays));
}

}  // namespace
}  // namespace tessaro::test
