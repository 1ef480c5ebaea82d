// The GL state one effect leaves behind never changes the next effect's picture.
#include "tests/support/EngineFixture.h"
#include "tools/fx/EffectTable.h"

#include <string>

namespace tessaro::test {
namespace {

// Runs an effect on an engine that has already done other work, runs it again with the same inputs
// on a newly initialised engine, and compares the two pictures. RunEffect builds everything a call
// needs from the effect's table entry and a seed, so the engine's history is the only difference
// between the runs. The fresh engine takes over the current context, so each test selects the
// fixture's engine again before it ends.
constexpr int kW = 16;
constexpr int kH = 8;

// Equal seeds give equal sources: the default 11 fills them from 11, 12 and 13, while 100 uses 100
// to 102 and shares none.
Pixels RunEffect(CTessaroEngine& engine, const fx::Effect& effect, int field, unsigned seed = 11) {
    Picture s0(kW, kH), s1(kW, kH), s2(kW, kH), dst(kW, kH);
    s0.Fill(Random(kW, kH, seed));
    s1.Fill(Random(kW, kH, seed + 1));
    s2.Fill(Random(kW, kH, seed + 2));
    GpuCpuBuffer* sources[3] = {&s0.rec, &s1.rec, &s2.rec};
    std::vector<unsigned char> record = fx::NeutralRecord(effect);
    // Gallery settings overwrite the neutral values; a setting whose field the effect lacks is
    // skipped.
    for (const fx::Setting& s : effect.gallery) {
        if (const fx::Field* f = fx::FindField(effect, s.field)) fx::SetField(*f, s.value, record.data());
    }
    effect.run(engine, sources, field, &dst.rec, record.data());
    return dst.pixels;
}

class CallOrder : public EngineTest, public ::testing::WithParamInterface<const fx::Effect*> {};

TEST_P(CallOrder, AfterMixerAlphaWipeAndGlowEqualsAFreshEngine) {
    const fx::Effect& effect = *GetParam();
    // These run with field 1, the compared calls with field 0.
    for (const char* before : {"mixer", "alphawipe", "glow"}) {
        if (const fx::Effect* e = fx::FindEffect(before)) RunEffect(engine, *e, 1);
    }
    const Pixels after = RunEffect(engine, effect, 0);

    CTessaroEngine fresh;
    ASSERT_EQ(0, fresh.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, fresh.SelectCurContext());
    const Pixels alone = RunEffect(fresh, effect, 0);
    fresh.ReleaseCurContext();
    fresh.Gpu_ReleaseEngine();
    ASSERT_EQ(0, engine.SelectCurContext());
    EXPECT_TRUE(PixelsNear(after, alone, kW, 0));
}

// A second call of the same effect on new pictures leaves nothing of the first behind, although
// the target still holds the first result.
TEST_P(CallOrder, SecondCallEqualsAFreshEngine) {
    const fx::Effect& effect = *GetParam();
    RunEffect(engine, effect, 0);
    const Pixels second = RunEffect(engine, effect, 0, 100);

    CTessaroEngine fresh;
    ASSERT_EQ(0, fresh.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, fresh.SelectCurContext());
    const Pixels alone = RunEffect(fresh, effect, 0, 100);
    fresh.ReleaseCurContext();
    fresh.Gpu_ReleaseEngine();
    ASSERT_EQ(0, engine.SelectCurContext());
    EXPECT_TRUE(PixelsNear(second, alone, kW, 0));
}

std::string Name(const ::testing::TestParamInfo<const fx::Effect*>& info) {
    std::string n = info.param->name;
    for (char& c : n) {
        // Test names may hold only letters, digits and underscores, so "a-b" becomes "a_b"; names
        // differing only in punctuation would collide.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return n;
}

INSTANTIATE_TEST_SUITE_P(EveryEffect, CallOrder, ::testing::ValuesIn(fx::Effects().begin(), fx::Effects().end()), Name);

}  // namespace
}  // namespace tessaro::test
