// The default pass builds only the mipmap levels a read can reach, and none for a one-to-one read;
// every effect draws the same bytes as when it builds the whole chain of every picture and then
// reads level 0 alone where its reads step one texel per pixel.
#include "effects/base/GpuEffectBase.h"
#include "tests/support/Picture.h"
#include "tools/fx/EffectTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace tessaro {
namespace {

// Every effect of the tool's table, with its gallery settings, draws the same bytes whether the
// default pass builds every level of each new picture or only those a read can reach: in frames
// and fields, with the source no larger than the target and with a larger source (after a call
// of the same source shape, so that a texture held at level 0 must get its chain back).
class LevelShortcut : public ::testing::TestWithParam<const fx::Effect*> {
protected:
    void SetUp() override {
        ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
        ASSERT_EQ(0, engine.SelectCurContext());
    }
    void TearDown() override {
        GpuEffectBase::SetAlwaysBuildLevels(false);
        GpuEffectBase::SetReferenceTransfers(false);
        engine.ReleaseCurContext();
        engine.Gpu_ReleaseEngine();
    }
    test::Pixels Draw(int width, int height, int outWidth, int outHeight, int field, unsigned seed,
                      bool raw = false) {
        const fx::Effect& effect = *GetParam();
        test::Picture s0(width, height), s1(width, height), s2(width, height), dst(outWidth, outHeight);
        s0.Fill(test::Random(width, height, seed));
        s1.Fill(test::Random(width, height, seed + 1));
        s2.Fill(test::Random(width, height, seed + 2));
        GpuCpuBuffer* sources[3] = {&s0.rec, &s1.rec, &s2.rec};
        std::vector<unsigned char> record = fx::NeutralRecord(effect);
        for (const fx::Setting& g : effect.gallery) {
            if (const fx::Field* f = fx::FindField(effect, g.field)) fx::SetField(*f, g.value, record.data());
        }
        if (raw) {
            tagPicProps in{0, width, height, {}}, out{0, outWidth, outHeight, {}};
            EXPECT_EQ(0, effect.img(*current, s0.pixels.data(), &in, field, dst.pixels.data(), &out, record.data()));
        } else {
            EXPECT_EQ(0, effect.run(*current, sources, field, &dst.rec, record.data()));
        }
        return dst.pixels;
    }
    CTessaroEngine engine;
    CTessaroEngine* current = &engine;
};

TEST_P(LevelShortcut, SameBytesAsBuildingLevelsForEveryPicture) {
    struct Case {
        int width, height, outWidth, outHeight, field;
    };
    // Widths that are not powers of two give texture steps that float cannot hold exactly; at
    // 640 x 360 llvmpipe's level of detail at one texel per pixel comes out a hair above 0 in
    // some pixels, where a texture with level 1 would blend it in.
    const Case cases[] = {{50, 24, 50, 24, 0}, {50, 24, 30, 14, 0}, {50, 24, 50, 24, 1}, {36, 20, 44, 26, 0},
                          {640, 360, 640, 360, 0}};
    unsigned seed = 1;
    for (const Case& c : cases) {
        const test::Pixels shortcut = Draw(c.width, c.height, c.outWidth, c.outHeight, c.field, seed);
        GpuEffectBase::SetAlwaysBuildLevels(true);
        const test::Pixels reference = Draw(c.width, c.height, c.outWidth, c.outHeight, c.field, seed);
        GpuEffectBase::SetAlwaysBuildLevels(false);
        EXPECT_EQ(shortcut, reference) << c.width << " x " << c.height << " into " << c.outWidth << " x "
                                       << c.outHeight << ", field " << c.field;
        seed += 10;
    }
}

// Every effect reads back the same bytes through the faster transfers (targets stored in the
// order of the read, the read straight into host memory) as through the reference ones (targets
// stored from GL_RGBA data, every read through the pack buffer): record calls, which read GL_BGRA,
// and raw-memory calls, which read GL_RGBA, in frames and fields.
TEST_P(LevelShortcut, SameBytesAsTheReferenceTransfers) {
    const bool hasRaw = GetParam()->img != nullptr;
    struct Case {
        int width, height, outWidth, outHeight, field;
        bool raw;
    };
    const Case cases[] = {{50, 24, 50, 24, 0, false}, {50, 24, 50, 24, 1, false}, {36, 20, 44, 26, 0, false},
                          {50, 24, 50, 24, 0, true}, {50, 24, 50, 24, 1, true}};
    std::vector<test::Pixels> fast;
    unsigned seed = 1;
    for (const Case& c : cases) {
        if (!c.raw || hasRaw) fast.push_back(Draw(c.width, c.height, c.outWidth, c.outHeight, c.field, seed, c.raw));
        seed += 10;
    }
    // Targets take the reference order when they are made: a second engine makes its own.
    GpuEffectBase::SetReferenceTransfers(true);
    CTessaroEngine reference;
    ASSERT_EQ(0, reference.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, reference.SelectCurContext());
    current = &reference;
    seed = 1;
    std::size_t i = 0;
    for (const Case& c : cases) {
        if (!c.raw || hasRaw) {
            EXPECT_EQ(fast[i++], Draw(c.width, c.height, c.outWidth, c.outHeight, c.field, seed, c.raw))
                << c.width << " x " << c.height << " into " << c.outWidth << " x " << c.outHeight << ", field "
                << c.field << (c.raw ? ", raw memory" : "");
        }
        seed += 10;
    }
    current = &engine;
    reference.ReleaseCurContext();
    reference.Gpu_ReleaseEngine();
    ASSERT_EQ(0, engine.SelectCurContext());
}

std::string Name(const ::testing::TestParamInfo<const fx::Effect*>& info) {
    std::string n = info.param->name;
    for (char& c : n) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return n;
}

INSTANTIATE_TEST_SUITE_P(EveryEffect, LevelShortcut, ::testing::ValuesIn(fx::Effects().begin(), fx::Effects().end()),
                         Name);

}  // namespace
}  // namespace tessaro
