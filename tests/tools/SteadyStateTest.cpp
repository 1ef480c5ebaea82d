// After the first frame of a shape, no effect of the table creates or deletes a texture,
// framebuffer, renderbuffer, buffer, shader or program: counted by wrapping libepoxy's entry
// points, which the library calls through the same process-wide pointers.
#include "tests/support/EngineFixture.h"
#include "tools/fx/Chain.h"
#include "tools/fx/EffectTable.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace tessaro::fx {
namespace {

int gCreated = 0;
int gDeleted = 0;

#define TESSARO_HOOK(fn, Ret, Params, Args, count) \
    Ret(*real_##fn) Params = nullptr;              \
    Ret Hook_##fn Params {                         \
        count;                                     \
        return real_##fn Args;                     \
    }
TESSARO_HOOK(glGenTextures, void, (GLsizei n, GLuint* p), (n, p), gCreated += n)
TESSARO_HOOK(glDeleteTextures, void, (GLsizei n, const GLuint* p), (n, p), gDeleted += n)
TESSARO_HOOK(glGenFramebuffers, void, (GLsizei n, GLuint* p), (n, p), gCreated += n)
TESSARO_HOOK(glDeleteFramebuffers, void, (GLsizei n, const GLuint* p), (n, p), gDeleted += n)
TESSARO_HOOK(glGenRenderbuffers, void, (GLsizei n, GLuint* p), (n, p), gCreated += n)
TESSARO_HOOK(glDeleteRenderbuffers, void, (GLsizei n, const GLuint* p), (n, p), gDeleted += n)
TESSARO_HOOK(glGenBuffers, void, (GLsizei n, GLuint* p), (n, p), gCreated += n)
TESSARO_HOOK(glDeleteBuffers, void, (GLsizei n, const GLuint* p), (n, p), gDeleted += n)
TESSARO_HOOK(glCreateShader, GLuint, (GLenum t), (t), ++gCreated)
TESSARO_HOOK(glDeleteShader, void, (GLuint s), (s), gDeleted += s != 0)
TESSARO_HOOK(glCreateProgram, GLuint, (), (), ++gCreated)
TESSARO_HOOK(glDeleteProgram, void, (GLuint p), (p), gDeleted += p != 0)
#undef TESSARO_HOOK

// Swaps the counting hooks in for as long as it lives.
class CountGlObjects {
public:
    CountGlObjects() {
        // libepoxy resolves an entry point on its first call by rewriting the pointer, which
        // would overwrite a hook: call each once first.
        glGenTextures(0, nullptr);
        glDeleteTextures(0, nullptr);
        glGenFramebuffers(0, nullptr);
        glDeleteFramebuffers(0, nullptr);
        glGenRenderbuffers(0, nullptr);
        glDeleteRenderbuffers(0, nullptr);
        glGenBuffers(0, nullptr);
        glDeleteBuffers(0, nullptr);
        glDeleteShader(glCreateShader(GL_FRAGMENT_SHADER));
        glDeleteProgram(glCreateProgram());
        Swap();
        gCreated = gDeleted = 0;
    }
    ~CountGlObjects() { Swap(); }

private:
    template <typename Fn>
    static void Exchange(Fn* slot, Fn* saved, Fn hook) {
        if (*saved) {
            *slot = *saved;
            *saved = nullptr;
        } else {
            *saved = *slot;
            *slot = hook;
        }
    }
    static void Swap() {
        Exchange(&epoxy_glGenTextures, &real_glGenTextures, Hook_glGenTextures);
        Exchange(&epoxy_glDeleteTextures, &real_glDeleteTextures, Hook_glDeleteTextures);
        Exchange(&epoxy_glGenFramebuffers, &real_glGenFramebuffers, Hook_glGenFramebuffers);
        Exchange(&epoxy_glDeleteFramebuffers, &real_glDeleteFramebuffers, Hook_glDeleteFramebuffers);
        Exchange(&epoxy_glGenRenderbuffers, &real_glGenRenderbuffers, Hook_glGenRenderbuffers);
        Exchange(&epoxy_glDeleteRenderbuffers, &real_glDeleteRenderbuffers, Hook_glDeleteRenderbuffers);
        Exchange(&epoxy_glGenBuffers, &real_glGenBuffers, Hook_glGenBuffers);
        Exchange(&epoxy_glDeleteBuffers, &real_glDeleteBuffers, Hook_glDeleteBuffers);
        Exchange(&epoxy_glCreateShader, &real_glCreateShader, Hook_glCreateShader);
        Exchange(&epoxy_glDeleteShader, &real_glDeleteShader, Hook_glDeleteShader);
        Exchange(&epoxy_glCreateProgram, &real_glCreateProgram, Hook_glCreateProgram);
        Exchange(&epoxy_glDeleteProgram, &real_glDeleteProgram, Hook_glDeleteProgram);
    }
};

struct Memory {
    Memory(int w, int h) : pixels(static_cast<std::size_t>(w) * h * 4, 0x60), rec(MemoryRecord(w, h, pixels.data())) {}
    void Touch() { MarkNewContent(&rec, pixels.data()); }
    std::vector<std::uint8_t> pixels;
    GpuCpuBuffer rec;
};

using SteadyState = test::EngineTest;

TEST_F(SteadyState, NoEffectMakesGlObjectsAfterItsFirstFrame) {
    constexpr int kW = 32, kH = 16;
    const Effect* reader = FindEffect("invert");
    ASSERT_NE(nullptr, reader);
    for (const Effect* e : Effects()) {
        SCOPED_TRACE(e->name);
        Memory source(kW, kH), second(kW, kH), third(kW, kH), result(kW, kH);
        GpuCpuBuffer published = MemoryRecord(kW, kH, nullptr);
        published.isReadBack = 0;
        std::vector<unsigned char> record = NeutralRecord(*e);
        // The gallery's settings as well, memory to memory: the multi-pass effects draw through
        // their own programs and targets then.
        std::vector<unsigned char> gallery = record;
        for (const Setting& g : e->gallery) {
            if (const Field* f = FindField(*e, g.field)) SetField(*f, g.value, gallery.data());
        }
        std::vector<unsigned char> readerRecord = NeutralRecord(*reader);
        tagPicProps props{0, kW, kH, {}};
        // A frame in every form: memory to memory, memory to the GPU read on by another effect,
        // and raw memory where the effect has it.
        auto frame = [&] {
            source.Touch();
            GpuCpuBuffer* const sources[3] = {&source.rec, &second.rec, &third.rec};
            EXPECT_EQ(0, e->run(engine, sources, 0, &result.rec, record.data()));
            EXPECT_EQ(0, e->run(engine, sources, 0, &result.rec, gallery.data()));
            EXPECT_EQ(0, e->run(engine, sources, 0, &published, record.data()));
            GpuCpuBuffer* const chained[1] = {&published};
            EXPECT_EQ(0, reader->run(engine, chained, 0, &result.rec, readerRecord.data()));
            if (e->img) {
                EXPECT_EQ(0, e->img(engine, source.pixels.data(), &props, 0, result.pixels.data(), &props, record.data()));
            }
        };
        frame();
        frame();
        CountGlObjects count;
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_EQ(0, gCreated) << "GL objects created in steady frames";
        EXPECT_EQ(0, gDeleted) << "GL objects deleted in steady frames";
    }
}

}  // namespace
}  // namespace tessaro::fx
