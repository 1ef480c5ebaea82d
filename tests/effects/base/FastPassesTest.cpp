// The multi-pass effects draw their sums in fewer or smaller passes than their formulas state
// (a 2-D tap grid as two 1-D passes, passes held to the part a later pass reads); every byte stays
// within one step of the passes drawn as stated, whose 8-bit roundings between passes the fast
// passes keep.
#include "effects/base/GpuEffectBase.h"
#include "tests/support/Picture.h"
#include "tools/fx/EffectTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaro {
namespace {

struct Case {
    const char* effect;
    std::vector<fx::Setting> settings;  // on top of the neutral record; none: the gallery's
};

// The engine is made here rather than by the API fixture: these tests link the library's objects.
class FastPasses : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
        ASSERT_EQ(0, engine.SelectCurContext());
    }
    void TearDown() override {
        GpuEffectBase::SetReferencePasses(false);
        engine.ReleaseCurContext();
        engine.Gpu_ReleaseEngine();
    }

    // The effect's result for a random or a striped picture, read from memory or, `chained`,
    // from the target another effect left it in (read nearest, without levels).
    test::Pixels Draw(const Case& c, int width, int height, int field, bool chained, bool reference, bool edges) {
        GpuEffectBase::SetReferencePasses(reference);
        const fx::Effect* effect = fx::FindEffect(c.effect);
        EXPECT_NE(nullptr, effect);
        if (!effect) return {};
        std::vector<unsigned char> record = fx::NeutralRecord(*effect);
        const std::span<const fx::Setting> settings =
            c.settings.empty() ? effect->gallery : std::span<const fx::Setting>(c.settings);
        for (const fx::Setting& s : settings) {
            const fx::Field* f = fx::FindField(*effect, s.field);
            EXPECT_NE(nullptr, f) << s.field;
            if (f) fx::SetField(*f, s.value, record.data());
        }
        test::Picture s0(width, height), s1(width, height), s2(width, height), mid(width, height),
            dst(width, height);
        // Hard edges: a read that lands one texel off shows in full.
        s0.Fill(edges ? test::Expected(width, height,
                                       [](int x, int y, std::uint8_t* o) {
                                           o[0] = x % 7 < 3 ? 255 : 0;
                                           o[1] = y % 5 < 2 ? 255 : 0;
                                           o[2] = (x + y) % 4 < 2 ? 230 : 20;
                                           o[3] = 255;
                                       })
                      : test::Random(width, height, 7));
        s1.Fill(test::Random(width, height, 8));
        s2.Fill(test::Random(width, height, 9));
        GpuCpuBuffer* sources[3] = {&s0.rec, &s1.rec, &s2.rec};
        if (chained) {
            test::MakeDestination(&mid, 0);
            EXPECT_EQ(0, engine.GPU_Invert(&s0.rec, field, &mid.rec, 1));
            sources[0] = &mid.rec;
        }
        EXPECT_EQ(0, effect->run(engine, sources, field, &dst.rec, record.data()));
        return dst.pixels;
    }

    void ExpectNearReference(const Case& c, int width, int height, int field) {
        for (const bool chained : {false, true}) {
            SCOPED_TRACE(chained ? "source in another effect's target" : "source in memory");
            for (const bool edges : {false, true}) {
                SCOPED_TRACE(edges ? "stripes" : "random");
                const test::Pixels fast = Draw(c, width, height, field, chained, false, edges);
                const test::Pixels reference = Draw(c, width, height, field, chained, true, edges);
                EXPECT_TRUE(test::PixelsNear(fast, reference, field ? 2 * width : width));
            }
        }
    }

    CTessaroEngine engine;
};

std::string Describe(const Case& c) {
    std::string s = c.effect;
    for (const fx::Setting& g : c.settings) s += std::string(" ") + g.field + "=" + std::to_string(g.value);
    return c.settings.empty() ? s + " (gallery)" : s;
}

// Frames wide enough that the shrunk part of the Gaussian leaves a border the fast passes skip.
TEST_F(FastPasses, FramesAndFieldsWithinOneStepOfTheFormulasPasses) {
    const Case cases[] = {
        {"blur", {}},
        {"blur", {{"iBlurType", 2}, {"iBlurQual", 0}, {"dblPar1", 44}, {"dblPar2", 32}}},
        {"blur", {{"iBlurType", 2}, {"iBlurQual", 2}, {"dblPar1", 63}, {"dblPar2", 44}}},
        {"blur", {{"iBlurType", 2}, {"iBlurQual", 1}, {"dblPar1", 5}, {"dblPar2", 60}}},
        // Half size: the grow's taps fall on texel edges.
        {"blur", {{"iBlurType", 2}, {"iBlurQual", 2}, {"dblPar1", 55}, {"dblPar2", 55}}},
        // Past two thirds: the shrink leaves a transparent border.
        {"blur", {{"iBlurType", 2}, {"iBlurQual", 0}, {"dblPar1", 90}, {"dblPar2", 5}}},
        // Negative amounts enlarge: the grow leaves the shrink's border in place.
        {"blur", {{"iBlurType", 2}, {"iBlurQual", 1}, {"dblPar1", -20}, {"dblPar2", 10}}},
        {"blur", {{"iBlurType", 2}, {"iBlurQual", 0}, {"dblPar1", 0}, {"dblPar2", 0}}},
        // Nearly no blur: a read that falls on another texel shows in full.
        {"blur", {{"iBlurType", 2}, {"iBlurQual", 1}, {"dblPar1", 2}, {"dblPar2", 2}}},
        {"blur", {{"iBlurType", 2}, {"iBlurQual", 1}, {"dblPar1", 7}, {"dblPar2", 1}}},
        // The spiral styles of the two-picture transition, and one that is not.
        {"constmix", {}},
        {"constmix", {{"iMode", 13}, {"fAlphaConst", 0.3}}},
        {"constmix", {{"iMode", 8}, {"fAlphaConst", 0.9}}},
        {"constmix", {{"iMode", 16}, {"fAlphaConst", 1.4}}},
        {"constmix", {{"iMode", 5}, {"fAlphaConst", 0.6}}},
        // The threshold matte's spiral with its directions given.
        {"mask", {}},
        {"mask", {{"fSoft", 100}, {"isToReverse", 1}}},
        // The spot blur's and the soft focus's spirals with their directions given; the spot
        // blur leaves the spiral out where the mix gives it no weight.
        {"blear", {}},
        {"blear", {{"fBlend", 1.0}, {"fRadius", 0.2}, {"fSoftness", 0.0}, {"fCenterX", 0.1}}},
        {"blear", {{"fBlend", 0.7}, {"fRadius", 0.35}, {"fSoftness", 0.3}, {"iReverse", 1}}},
        {"beauty", {}},
        {"beauty", {{"fSize", 2.5}, {"fValue", 1.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c));
        {
            SCOPED_TRACE("frame");
            ExpectNearReference(c, 200, 120, 0);
        }
        {
            SCOPED_TRACE("fields");
            ExpectNearReference(c, 180, 144, 1);
        }
    }
}

}  // namespace
}  // namespace tessaro
