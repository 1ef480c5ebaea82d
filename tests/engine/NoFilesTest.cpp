#include "tests/support/EngineFixture.h"

#include <filesystem>

namespace tessaro::test {
namespace {

// The library keeps nothing on disk: a working folder stays empty through a whole session.
TEST(NoFiles, AnEngineSessionWritesNothingIntoTheWorkingFolder) {
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("tessaro-nofiles-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    fs::current_path(dir);
    {
        CTessaroEngine engine;
        ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
        ASSERT_EQ(0, engine.SelectCurContext());
        Picture src(16, 8), dst(16, 8);
        src.Fill(Random(16, 8, 1));
        ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 1, &dst.rec, 1));
        engine.ReleaseCurContext();
    }
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(dir));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tessaro::test
