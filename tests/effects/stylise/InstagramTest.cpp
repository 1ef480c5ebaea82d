/*
 * Checks the engine's colour-grading effect against a CPU model of the same arithmetic. A table
 * holds one parameter set for each effect type from 0 to 32, and Grade turns source bytes into the
 * picture that such a set should give. Each test runs one engine call and compares the result with
 * Grade. Grade keeps the source's component order, so results of the GPU record call are compared
 * after a swap of bytes 0 and 2, and those of the raw-memory call directly.
 */
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>

namespace tessaro::test {
namespace {

// The table rows fill these fields by position, so reordering the members would silently change
// every look.
struct Look {
    // Applied per component after gam: slope first, then offset, then power.
    float slope[3], offset[3], power[3];
    // gam acts on the source value before everything else; sat and con act after power, in that
    // order.
    float sat, con, gam;
    bool film;
};

// The 33 looks, components in texture order.
const Look kLooks[33] = {
    {{1.002344f, 1.002344f, 1.002344f}, {0.177295f, 0.102685f, 0.124902f}, {1.271409f, 1.412865f, 1.441414f}, 1.0f, 1.0f, 1.0f, false},
    {{1.027020f, 1.019360f, 0.997714f}, {-0.012891f, 0.139844f, 0.139844f}, {1.186510f, 1.859080f, 1.896160f}, 0.600441f, 1.0f, 1.0f, false},
    {{0.842500f, 0.956808f, 0.805664f}, {-0.035071f, -0.052115f, 0.172788f}, {0.985901f, 1.188610f, 2.283580f}, 0.607811f, 1.0f, 1.0f, false},
    {{1.050910f, 0.806908f, 0.758130f}, {-0.052488f, -0.022408f, -0.043116f}, {1.294280f, 1.117030f, 1.186460f}, 1.019480f, 1.0f, 1.0f, false},
    {{1.002633f, 1.283138f, -1.022549f}, {-0.894868f, -0.192727f, 1.629342f}, {0.694179f, 1.469600f, 0.000000f}, 0.026953f, 1.0f, 1.0f, false},
    {{1.086620f, 1.086620f, 1.086620f}, {0.123243f, -0.034278f, 0.024562f}, {1.501950f, 1.312590f, 2.000000f}, 0.776757f, 1.0f, 1.0f, false},
    {{-1.956830f, 1.401900f, 3.810730f}, {0.013761f, -0.143172f, -21.281799f}, {1.497810f, 1.277210f, 1.985840f}, 0.000000f, 1.0f, 1.0f, false},
    {{0.723593f, 0.715874f, 0.6668720f}, {0.094940f, 0.141620f, 0.097916f}, {0.910115f, 1.177830f, 1.714090f}, 0.754297f, 1.0f, 1.0f, false},
    {{1.435720f, 1.250320f, 1.186830f}, {-0.279101f, -0.226710f, -0.081201f}, {1.178660f, 0.889618f, 1.169710f}, 1.000000f, 1.0f, 1.0f, false},
    {{0.649603f, 0.769153f, 0.752337f}, {0.364704f, 0.213678f, 0.031597f}, {1.096905f, 1.688936f, 1.286792f}, 0.743945f, 1.0f, 1.0f, false},
    {{1.24203f, 0.87111f, 0.52847f}, {0.01127f, 0.21499f, 0.48637f}, {1.58391f, 1.92828f, 2.36919f}, 0.56308f, 1.0f, 1.0f, false},
    {{0.511196f, 0.754472f, 1.069880f}, {0.349511f, -0.022850f, 0.128856f}, {0.995112f, 1.195600f, 1.462390f}, 0.510202f, 1.0f, 1.0f, false},
    {{1.310010f, 1.216570f, 1.286590f}, {-0.068845f, -0.278657f, -0.001999f}, {0.507390f, 0.963987f, 1.188950f}, 0.328368f, 1.0f, 1.0f, false},
    {{1.077660f, 1.197070f, 1.15260f}, {-0.087942f, -0.051414f, 0.026514f}, {1.264750f, 1.251250f, 1.247840f}, 0.547076f, 1.0f, 1.0f, false},
    {{1.047730f, 1.109550f, 1.226080f}, {-0.122850f, -0.088573f, -0.113134f}, {1.214190f, 1.361770f, 0.992396f}, 1.000000f, 1.0f, 1.0f, false},
    {{1.01f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.95f, 1.0f, 1.00f}, 1.2f, 1.0f, 1.0f, true},
    {{1.08f, 1.19f, 1.07f}, {0.04f, -0.06f, 0.02f}, {1.07f, 1.11f, 1.20f}, 1.0f, 1.0f, 1.0f, true},
    {{0.98f, 1.0f, 1.03f}, {0.0f, 0.0f, 0.0f}, {0.84f, 0.97f, 1.10f}, 1.0f, 1.0f, 1.0f, true},
    {{1.12f, 1.42f, 1.19f}, {0.04f, -0.06f, 0.02f}, {0.94f, 0.81f, 0.83f}, 0.7f, 1.06f, 1.0f, true},
    {{1.0f, 1.0f, 1.0f}, {-0.05f, -0.04f, -0.03f}, {1.0f, 1.0f, 1.0f}, 0.0f, 1.33f, 0.6f, false},
    {{1.33f, 1.01f, 0.63f}, {0.0f, 0.0f, 0.0f}, {1.21f, 0.96f, 0.74f}, 0.6f, 1.0f, 0.83f, true},
    {{0.88f, 0.96f, 1.24f}, {0.0f, 0.0f, 0.0f}, {1.45f, 1.29f, 1.27f}, 1.0f, 0.93f, 0.9f, true},
    {{1.2f, 1.2f, 1.2f}, {0.0f, 0.0f, 0.0f}, {1.3f, 1.3f, 1.3f}, 0.0f, 0.8f, 1.2f, true},
    {{0.93f, 0.94f, 0.96f}, {0.0f, 0.0f, 0.0f}, {1.6f, 1.1f, 0.95f}, 0.4f, 1.1f, 0.7f, true},
    {{0.65f, 1.0f, 0.8f}, {0.07f, 0.0f, 0.08f}, {1.0f, 1.0f, 1.0f}, 1.4f, 1.0f, 1.0f, true},
    {{1.19f, 1.1f, 0.77f}, {-0.04f, -0.08f, -0.07f}, {0.8f, 0.8f, 0.8f}, 0.9f, 1.0f, 0.9f, true},
    {{1.1f, 1.0f, 0.8f}, {0.0f, 0.0f, 0.0f}, {1.5f, 1.0f, 1.0f}, 0.6f, 1.0f, 0.9f, true},
    {{1.15f, 1.11f, 0.86f}, {0.0f, 0.01f, -0.02f}, {1.41f, 1.0f, 0.74f}, 0.45f, 0.98f, 0.86f, true},
    {{1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, 1.1f, 0.7f, true},
    {{1.02f, 1.32f, 1.09f}, {0.04f, -0.06f, 0.02f}, {0.70f, 0.44f, 0.51f}, 0.8f, 1.00f, 1.30f, true},
    {{1.297496f, 0.943091f, 0.501793f}, {-0.132450f, 0.036699f, 0.147457f}, {1.180667f, 1.032265f, 1.215274f}, 1.0f, 1.00f, 1.0f, false},
    {{1.616452f, 1.331932f, 0.842867f}, {-0.152205f, 0.079621f, 0.197558f}, {1.650251f, 1.536614f, 1.553357f}, 0.7f, 1.0f, 1.1f, false},
    {{1.671897f, 1.274243f, 0.994490f}, {-0.052148f, -0.026815f, 0.483182f}, {1.650251f, 1.536614f, 1.553357f}, 0.282609f, 1.0f, 1.0f, false},
};
const Look kNeutral = {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 1, 1, 1, false};

// std::pow gives NaN for a negative base with a fractional exponent, so a base of zero or less
// takes a fixed result: 0 for a positive exponent, otherwise 1.
float PowGuarded(float x, float p) { return x > 0.0f ? std::pow(x, p) : p > 0.0f ? 0.0f : 1.0f; }

// The graded picture in texture order (c0, c1, c2, alpha 1).
Pixels Grade(const Pixels& src, int width, int height, const Look& look) {
    // A result pixel depends on its own source pixel alone, never on its position or neighbours;
    // source alpha is ignored.
    return Expected(width, height, [&](int x, int y, std::uint8_t* o) {
        const std::uint8_t* s = src.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        float c[3];
        for (int k = 0; k < 3; ++k) {
            const float g = PowGuarded(s[k] / 255.0f, look.gam);
            // Clamping must come before the power. In look 6, component 2 reaches at most 3.81 -
            // 21.28 = -17.47, so it becomes 0 for every source byte.
            c[k] = PowGuarded(std::clamp(g * look.slope[k] + look.offset[k], 0.0f, 1.0f), look.power[k]);
        }
        // Rec. 709 luma weights, with component 0 as red. They sum to 1, so a grey pixel is left
        // alone by the saturation step.
        const float i = 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
        const float k2 = look.con * look.con;
        for (int k = 0; k < 3; ++k) {
            // sat 0 leaves all three components at the luma; above 1 it pushes them further from
            // it.
            float v = i + (c[k] - i) * look.sat;
            // Contrast pivots on 0.5 and uses the square of con: at 1.33 the gain is 1.7689, so
            // 1.0 becomes about 1.384 while 0.5 stays.
            v = (1.0f - k2) * 0.5f + k2 * v;
            // The S-curve keeps 0.5 but lifts 0 to about 0.029 and lowers 1 to about 0.971, so
            // film looks don't keep pure black or white.
            if (look.film) v = 1.0f / (1.0f + std::exp(-7.0f * (v - 0.5f)));
            o[k] = ToByte(v);
        }
        o[3] = 255;
    });
}

using Instagram = EngineTest;

TEST_F(Instagram, EveryLookAndTheNeutralGrade) {
    Picture src(16, 8);
    src.Fill(Gradient(16, 8));
    src.At(0, 0)[2] = 0;  // a zero base under look 4's power 0
    src.Touch();
    for (int type = -1; type <= 40; ++type) {
        if (type > 32 && type < 40) continue;
        // The type is the row index; -1 and 40, on either side of the table, must give the source
        // colours unchanged.
        const Look& look = type >= 0 && type <= 32 ? kLooks[type] : kNeutral;
        Picture dst(16, 8);
        InstagramParams p{type, 2.5, 0.0};
        ASSERT_EQ(0, engine.GPU_InstagramARGB(&src.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Grade(src.pixels, 16, 8, look)), 16)) << "look " << type;
    }
}

// Look 20 has different slopes and powers per component, so mixing up bytes 0 and 2 would show.
TEST_F(Instagram, RawMemoryKeepsTheByteOrder) {
    const Pixels src = Random(16, 8, 3);
    Pixels dst(src.size());
    tagPicProps props{0, 16, 8, {}};
    InstagramParams p{20, 0.0, 0.0};
    ASSERT_EQ(0, engine.Img_InstagramARGB(const_cast<std::uint8_t*>(src.data()), &props, 0, dst.data(), &props, &p));
    EXPECT_TRUE(PixelsNear(dst, Grade(src, 16, 8, kLooks[20]), 16));
}

// Grading is per pixel, so the model can walk the same 128 pixels as 16 x 8 whatever shape the
// field layout gives them.
TEST_F(Instagram, FieldLayoutIsGradedAsOnePicture) {
    Picture src(16, 8, 1), dst(16, 8, 1);
    src.Fill(Random(16, 8, 4));
    InstagramParams p{9, 0.0, 0.0};
    ASSERT_EQ(0, engine.GPU_InstagramARGB(&src.rec, -1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Grade(src.pixels, 16, 8, kLooks[9])), 16));
}

}  // namespace
}  // namespace tessaro::test
