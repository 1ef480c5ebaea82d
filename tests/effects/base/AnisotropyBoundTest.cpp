// Anisotropic filtering is asked for only where a draw shrinks unequally, and never for more work
// than the driver's largest anisotropy: some drivers probe every texel of a footprint's long axis,
// so a degenerate mapping (a page scaled to a line, a crop of millions of pictures, the rim of a
// lens at its strongest) would take minutes. The draws are checked by the anisotropy and the
// level-of-detail bias of the texture they sample, not by their time.
#include "effects/base/GpuEffectBase.h"
#include "engine/TessaroEngine.h"
#include "kernel/TessaroKernel.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace tessaro {
namespace {

float MaxAnisotropy() {
    GLfloat max = 0.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &max);
    return max;
}

struct Sampling {
    float anisotropy;
    float bias;
};

Sampling BoundSampling() {
    Sampling s{};
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &s.anisotropy);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, &s.bias);
    return s;
}

TEST(AnisotropyBound, ByTheFootprintOfTheDraw) {
    TessaroKernel kernel;
    ASSERT_EQ(0, kernel.Create(nullptr));
    const float max = MaxAnisotropy();
    ASSERT_GT(max, 1.0f) << "the capability test asks for anisotropic filtering";
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Footprint f;
        bool anisotropic;
        float bias;
    } cases[] = {
        {"one to one", {1.0f, 1.0f}, false, 0.0f},
        {"even shrink", {2.0f, 2.0f}, false, 0.0f},
        {"within rounding of even", {2.001f, 2.0f}, false, 0.0f},
        {"unequal shrink", {4.0f, 1.0f}, true, 0.0f},
        {"beyond the largest anisotropy", {120.0f, 1.0f}, true, std::log2(120.0f / max)},
        {"short axis magnified", {1000.0f, 0.001f}, true, std::log2(1000.0f / max)},
        {"short axis shrunk", {600.0f, 5.0f}, true, std::log2(600.0f / (5.0f * max))},
        {"more than max whole pictures per pixel", {max * 64 * 2, 1.0f}, false, 0.0f},
        {"collapsed to a line", {inf, 1.0f}, false, 0.0f},
        {"not a number", {nan, nan}, false, 0.0f},
    };
    for (const Case& c : cases) {
        SetFootprintAnisotropy(ShrinksUnequally(c.f), c.f, Shape{64, 64});
        const Sampling s = BoundSampling();
        EXPECT_EQ(c.anisotropic ? max : 1.0f, s.anisotropy) << c.what;
        EXPECT_NEAR(c.bias, s.bias, 1e-4) << c.what;
    }
    glDeleteTextures(1, &texture);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

#if !defined(_WIN32)
// The sampling state of the texture on the active unit at every draw of a call. libepoxy's entry
// point is wrapped; the Windows build's glBegin is an import and cannot be.
std::vector<Sampling>* draws = nullptr;
PFNGLBEGINPROC realBegin = nullptr;
void APIENTRY RecordingBegin(GLenum mode) {
    if (draws) draws->push_back(BoundSampling());
    realBegin(mode);
}

class RunawayCalls : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
        ASSERT_EQ(0, engine.SelectCurContext());
        glBegin(GL_POINTS);  // resolves libepoxy's entry point before it is wrapped
        glEnd();
        realBegin = epoxy_glBegin;
        epoxy_glBegin = RecordingBegin;
        max = MaxAnisotropy();
    }
    void TearDown() override {
        epoxy_glBegin = realBegin;
        draws = nullptr;
        engine.ReleaseCurContext();
        engine.Gpu_ReleaseEngine();
    }

    // Runs `call` and returns the sampling of each of its draws.
    std::vector<Sampling> Draws(const std::function<int()>& call) {
        std::vector<Sampling> seen;
        draws = &seen;
        EXPECT_EQ(0, call());
        draws = nullptr;
        EXPECT_FALSE(seen.empty());
        return seen;
    }

    CTessaroEngine engine;
    float max = 0.0f;
};

PageCurlParams Curl(double scaleX, double scaleY) {
    PageCurlParams p{};
    p.iShadow = 50;
    p.fLightColR = p.fLightColG = p.fLightColB = 1.0f;
    for (int i = 0; i < 2; ++i) {
        p.dblProgress[i] = 0.3;
        p.dblRadius[i] = 1.0;
        p.dblAngle[i] = 100.0;
        p.dblScaleX[i] = scaleX;
        p.dblScaleY[i] = scaleY;
    }
    return p;
}

// A page of height 0 is a line whose pixels would each ask for an unbounded footprint.
TEST_F(RunawayCalls, PageScaledToALineIsSampledWithoutAnisotropy) {
    for (const int size : {3, 1920}) {
        const int h = size == 3 ? 3 : 1080;
        test::Picture src(size, h), dst(size, h);
        src.Fill(test::Random(size, h, 1));
        PageCurlParams p = Curl(1.0, 0.0);
        for (const Sampling& s : Draws([&] { return engine.GPU_PageCurlARGB(&src.rec, 0, 0, &dst.rec, &p); })) {
            EXPECT_EQ(1.0f, s.anisotropy) << size;
        }
    }
}

// A page of width 0, or of a ten-millionth of the width, over a second picture of another shape:
// the page and the second picture drawn through it are lines, sampled without anisotropy.
TEST_F(RunawayCalls, PageOverASecondPictureScaledToALineIsSampledWithoutAnisotropy) {
    struct Case {
        double scaleX, angle;
    };
    for (const Case c : {Case{0.0, -67.354}, Case{-1.0e-7, -57.2}}) {
        test::Picture src(2, 17), second(16, 1), dst(8, 17);
        src.Fill(test::Random(2, 17, 4));
        second.Fill(test::Random(16, 1, 5));
        PageCurlParams p{};
        p.iShadow = 50;
        for (int i = 0; i < 2; ++i) {
            p.dblRadius[i] = 1.0;
            p.dblAngle[i] = c.angle;
            p.dblScaleX[i] = c.scaleX;
            p.dblScaleY[i] = 1.0;
        }
        const auto seen = Draws([&] { return engine.GPU_PageCurlARGB(&src.rec, &second.rec, 0, 0, &dst.rec, &p); });
        EXPECT_EQ(4u, seen.size()) << "two sub-passes of the second picture and two of the page, a mesh each";
        for (const Sampling& s : seen) EXPECT_EQ(1.0f, s.anisotropy) << c.scaleX;
    }
}

// A page rolled around a cylinder of radius (next to) 0 winds each mesh quad around it many times,
// so the rolled part's texels crowd into a point however wide the flat page is: both draws that
// sample it are sampled without anisotropy (with it, the first call took more than a minute).
TEST_F(RunawayCalls, PageRolledAroundAThinCylinderIsSampledWithoutAnisotropy) {
    struct Case {
        int w, h, dw, dh, field;
        double scaleX, angle, progress, radius;
    };
    for (const Case c : {Case{16, 64, 64, 64, 1, 0.00127681, -251.84, 0.683461, -1.03997e-07},
                         Case{2, 1, 1, 64, 0, -0.146632, 94.9957, 0.527759, 0.0}}) {
        test::Picture src(c.w, c.h), dst(c.dw, c.dh);
        src.Fill(test::Random(c.w, c.h, 6));
        PageCurlParams p{};
        p.iShadow = 50;
        for (int i = 0; i < 2; ++i) {
            p.dblProgress[i] = c.progress;
            p.dblRadius[i] = c.radius;
            p.dblAngle[i] = c.angle;
            p.dblScaleX[i] = c.scaleX;
            p.dblScaleY[i] = 1.0;
        }
        for (const Sampling& s : Draws([&] { return engine.GPU_PageCurlARGB(&src.rec, c.field, 0, &dst.rec, &p); })) {
            EXPECT_EQ(1.0f, s.anisotropy) << c.w << "x" << c.h << " radius " << c.radius;
        }
    }
}

// A page 1e-3 high and a million wide: about 1000 texels per pixel down, so the level is raised
// until that needs no more probes than the largest anisotropy.
TEST_F(RunawayCalls, ThinPageRaisesTheLevelToTheLargestAnisotropy) {
    test::Picture src(1920, 2), dst(1920, 2);
    src.Fill(test::Random(1920, 2, 2));
    tagPicProps props{};
    props.iWidth = 1920;
    props.iHeight = 2;
    PageCurlParams p = Curl(-1.0e6, 1.0e-3);
    const float bias = std::log2(999.0f / max);
    for (const Sampling& s : Draws([&] {
             return engine.Img_PageCurlARGB(src.pixels.data(), &props, nullptr, 0, 0, 0, dst.pixels.data(), &props,
                                            nullptr, &p);
         })) {
        if (s.anisotropy > 1.0f) {
            EXPECT_GE(s.bias, bias);
        }
    }
}

// A crop edge at INT_MAX spans millions of mirrored pictures across 64 pixels.
TEST_F(RunawayCalls, CropOfMillionsOfPicturesIsSampledWithoutAnisotropy) {
    for (const int size : {64, 3}) {
        test::Picture src(size, size), dst(64, 64);
        src.Fill(test::Random(size, size, 3));
        ConvertAndScaleParams p{};
        p.iSrcWidth = p.iSrcHeight = size;
        p.iCropX0 = INT_MAX;
        p.iCropX1 = p.iCropY1 = size;
        p.iDstWidth = p.iDstHeight = p.iDstX1 = p.iDstY1 = 64;
        p.isToClearAlpha = 1;
        for (const Sampling& s : Draws([&] { return engine.GPU_ConvertAndScale(&src.rec, 0, &dst.rec, &p); })) {
            EXPECT_EQ(1.0f, s.anisotropy) << size;
        }
    }
}

// At its strongest the lens's rim stretches a pixel step across a tall picture into thousands of
// texels down; the lens is then sampled without anisotropy, and a mild one on a square picture with.
TEST_F(RunawayCalls, SteepLensIsSampledWithoutAnisotropy) {
    struct Case {
        int w, h;
        float amount;
        bool anisotropic;
    };
    for (const Case c : {Case{33, 16384, 902.0f, false}, Case{33, 16384, 103.0f, false}, Case{64, 64, 60.0f, true}}) {
        test::Picture src(c.w, c.h), dst(c.w, c.h);
        tagPicProps props{};
        props.iWidth = c.w;
        props.iHeight = c.h;
        FishEyeParams p{c.amount, 0, 0.0};
        for (const Sampling& s : Draws([&] {
                 return engine.Img_FishEyeARGB(src.pixels.data(), &props, 0, dst.pixels.data(), &props, &p);
             })) {
            EXPECT_EQ(c.anisotropic ? max : 1.0f, s.anisotropy) << c.h << " at " << c.amount;
        }
    }
}
#endif

}  // namespace
}  // namespace tessaro
