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
        engine.ReleaseCurContext();
        engine.Gpu_ReleaseEngine();
    }
    test::Pixels Draw(int width, int height, int outWidth, int outHeight, int field, unsigned seed) {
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
        EXPECT_EQ(0, effect.run(engine, sources, field, &dst.rec, record.data()));
        return dst.pixels;
    }
    CTessaroEngine engine;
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
