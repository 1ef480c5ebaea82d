// Every shader text the library carries compiles as its kind, and every registered effect links.
#include "effects/base/GpuEffectBase.h"
#include "kernel/EffectRegistry.h"
#include "kernel/TessaroKernel.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace tessaro {
namespace {

// Resource id -> file name, as the build's list has them.
std::map<int, std::string> ShaderList() {
    // If the list cannot be opened, the loop never runs and the map stays empty, so the compile
    // test stops at its first id instead of passing unnoticed.
    std::ifstream in(TESSARO_SOURCE_DIR "/shaders/shaders.list");
    std::map<int, std::string> list;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        int id;
        std::string file;
        // Lines that do not begin with a number and a name are skipped; for a repeated id the last
        // name wins.
        if (s >> id >> file) list[id] = file;
    }
    return list;
}

class ShaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, kernel.Create(nullptr)); }
    TessaroKernel kernel;
};

TEST_F(ShaderTest, EveryTextCompilesAsItsKind) {
    const auto list = ShaderList();
    const auto ids = platform::TextResourceIds();
    ASSERT_FALSE(ids.empty());
    for (int id : ids) {
        ASSERT_TRUE(list.count(id)) << "resource " << id << " is not in the list";
        // The ending alone decides the kind: a name without .frag is compiled as a vertex shader.
        const bool fragment = list.at(id).ends_with(".frag");
        std::string log;
        const GLuint shader = LoadShader(fragment ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER, id, &log);
        // A nonzero name shows only that a shader object exists, so the compile status is asked
        // for separately.
        ASSERT_NE(0u, shader) << id;
        GLint ok = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        EXPECT_EQ(GL_TRUE, ok) << list.at(id) << " (" << id << "): " << log;
        glDeleteShader(shader);
    }
}

TEST_F(ShaderTest, EveryRegisteredEffectLinks) {
    int effects = 0;
    for (int id = 0; id <= kEffectMixLevels; ++id) {
        // Ids without a factory are gaps. An effect registered above kEffectMixLevels is not
        // reached until the loop's bound moves.
        if (!FactoryOf(id)) continue;
        GpuEffectBase* effect = kernel.GetEffect(id);
        ASSERT_NE(nullptr, effect) << id;
        effect->Init();
        EXPECT_NE(0u, effect->Program()) << "effect " << id << ": " << effect->BuildLog();
        ++effects;
    }
    // Without this count the test would pass even if no id had a factory.
    EXPECT_GT(effects, 0);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

TEST_F(ShaderTest, MissingTextGivesNoShaderAndSaysSo) {
    std::string log;
    EXPECT_EQ(0u, BuildProgram(1, 2, &log));
    EXPECT_NE(std::string::npos, log.find("not found"));
}

}  // namespace
}  // namespace tessaro
