// Which published results a consumer samples on the GPU: only those a live instance of its own
// share group published and still holds.
#include "tests/support/EngineFixture.h"

#include <algorithm>

namespace tessaro::test {
namespace {

// Writes a picture into a record's memory without touching its versions: the record still says
// its GPU copy is the current one.
void OverwriteMemory(Picture* p, const Pixels& data) { std::copy(data.begin(), data.end(), p->pixels.begin()); }

TEST(Residency, ARecordOfAReleasedEngineIsMemoryWhenANewInstanceTakesTheOldAddress) {
    CTessaroEngine engine;
    ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    Picture src(16, 8), published(16, 8), other(16, 8), otherDst(16, 8), out(16, 8);
    src.Fill(Random(16, 8, 1));
    MakeDestination(&published, 0);
    MakeDestination(&otherDst, 0);
    ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &published.rec, 1));
    const void* oldOwner = published.rec.pOwner;
    OverwriteMemory(&published, Random(16, 8, 2));

    // The allocator usually hands the new kernel's instance the freed one's memory; a build whose
    // allocator never reuses it (a sanitizer's quarantine) cannot show the fault.
    bool reused = false;
    for (int round = 0; round < 64 && !reused; ++round) {
        ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
        other.Fill(Random(16, 8, 3 + static_cast<unsigned>(round)));
        ASSERT_EQ(0, engine.GPU_Invert(&other.rec, 0, &otherDst.rec, 1));
        reused = otherDst.rec.pOwner == oldOwner;
    }
    if (!reused) GTEST_SKIP() << "no new instance landed at the released one's address";

    ASSERT_EQ(0, engine.GPU_Invert(&published.rec, 0, &out.rec, 1));
    Picture memory(16, 8), want(16, 8);
    memory.Fill(published.pixels);
    ASSERT_EQ(0, engine.GPU_Invert(&memory.rec, 0, &want.rec, 1));
    EXPECT_TRUE(PixelsNear(out.pixels, want.pixels, 16, 0)) << "sampled the new instance's picture";
    EXPECT_EQ(0u, PendingGlError());
}

// Every engine of a share group samples every member's published result, whichever of them
// named the other: `second` and `third` both share with `first`.
TEST(Residency, SharingIsSymmetricAndCoversTheWholeGroup) {
    CTessaroEngine first, second, third;
    ASSERT_EQ(0, first.Gpu_InitEngine(0, 0, 0, nullptr));
    second.SetShareListsInstance(&first);
    ASSERT_EQ(0, second.Gpu_InitEngine(0, 0, 0, nullptr));
    third.SetShareListsInstance(&first);
    ASSERT_EQ(0, third.Gpu_InitEngine(0, 0, 0, nullptr));
    const struct {
        const char* name;
        CTessaroEngine* producer;
        CTessaroEngine* consumer;
    } cases[] = {
        {"first to second", &first, &second},
        {"second to first", &second, &first},
        {"third to second", &third, &second},
    };
    for (const auto& c : cases) {
        Picture src(4, 2), mid(4, 2), out(4, 2);
        src.Fill(Gradient(4, 2));
        MakeDestination(&mid, 0);
        ASSERT_EQ(0, c.producer->SelectCurContext());
        ASSERT_EQ(0, c.producer->GPU_Invert(&src.rec, 0, &mid.rec, 1));
        OverwriteMemory(&mid, Uniform(4, 2, 1, 2, 3, 4));
        ASSERT_EQ(0, c.consumer->SelectCurContext());
        ASSERT_EQ(0, c.consumer->GPU_Invert(&mid.rec, 0, &out.rec, 1));
        // Inverted twice, read back once.
        EXPECT_TRUE(PixelsNear(out.pixels, SwapRB(src.pixels), 4, 0)) << c.name;
        EXPECT_EQ(0u, PendingGlError()) << c.name;
    }
}

}  // namespace
}  // namespace tessaro::test
