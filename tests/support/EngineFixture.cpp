/*
 * Brings an engine up before each test and takes it down afterwards, failing the test if it left a
 * GL error behind.
 */
#include "tests/support/EngineFixture.h"

#include <cstring>

#if defined(_WIN32)
#  include <windows.h>
#  include <GL/gl.h>
#else
#  include <epoxy/gl.h>
#endif

namespace tessaro::test {

unsigned PendingGlError() {
    unsigned first = 0;
    // A context can hold several error flags, so the loop drains them; the bound ends it should
    // glGetError never return GL_NO_ERROR.
    for (int i = 0; i < 16; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        if (!first) first = e;
    }
    return first;
}

void EngineTest::SetUp() {
    ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, engine.SelectCurContext());
}

void EngineTest::TearDown() {
    // Read before the context is released, since glGetError needs a current one.
    EXPECT_EQ(0u, PendingGlError()) << "a GL error was left pending";
    engine.ReleaseCurContext();
    engine.Gpu_ReleaseEngine();
}

std::string ErrorText(CTessaroEngine& engine) {
    char buf[300] = {};
    EXPECT_EQ(0, engine.GetErrMsg(buf, sizeof buf));
    return std::string(buf, strnlen(buf, sizeof buf));
}

}  // namespace tessaro::test
