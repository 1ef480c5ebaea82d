/*
 * Checks the table lookup by running pictures through the effect and through a CPU model of the
 * same addressing. A Table owns the float entries and a record that points at them, Looked
 * computes the entry or blend of entries a source pixel should give, and SwapRB brings that into
 * the byte order of the result. Entries reach the effect only through a call that supplies memory,
 * so the tests on missing memory depend on the order of their calls.
 */
#include "tests/effects/colour/ColourTestUtil.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

namespace tessaro::test {
namespace {

using Lut = EngineTest;
using Entry = std::array<float, 4>;

// N slices of N x N entries side by side, four floats each; `entry(column, slice, row)`.
struct Table {
    // The table is laid out as a picture n * n wide and n high. With n = 4, row 1, slice 2, column
    // 3 is texel 16 + 8 + 3 = 27 and starts at float 108.
    Table(int entries, const std::function<Entry(int, int, int)>& entry)
        : n(entries), data(static_cast<std::size_t>(n) * n * n * 4) {
        for (int row = 0; row < n; ++row) {
            for (int slice = 0; slice < n; ++slice) {
                for (int column = 0; column < n; ++column) {
                    const Entry e = entry(column, slice, row);
                    std::copy(e.begin(), e.end(), &data[(static_cast<std::size_t>(row) * n * n + slice * n + column) * 4]);
                }
            }
        }
        rec.fAspectX = 16.0f;
        rec.fAspectY = 9.0f;
        rec.iWidth = n * n;
        rec.iHeight = n;
        // The record borrows the vector's memory: the Table must outlive each call that gets the
        // record, and a copied Table would still point at the entries of the first.
        rec.pPixels = reinterpret_cast<unsigned char*>(data.data());
        rec.iCpuSize = static_cast<std::int32_t>(data.size() * sizeof(float));
        rec.iVersion = rec.iCpuVersion = 1;
        rec.iUploadedVersion = -1;
    }
    // As the 8-bit texture holds it.
    float At(int x, int y, int c) const {
        // Clamping comes before rounding, so an entry of 2.0 reads as 1 and -0.5 as 0; 0.25
        // becomes 64 / 255.
        const float v = data[(static_cast<std::size_t>(y) * n * n + x) * 4 + c];
        return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f;
    }

    // Declared before data, whose initialiser reads it.
    int n;
    std::vector<float> data;
    GpuCpuBuffer rec{};
};

// The shader's addressing: column nearest to c0 (N - 1), row floor(c2 N), slices floor(c1 N) and
// the next blended by the fraction.
Pixels Looked(const Pixels& src, const Table& t) {
    return MapPixels(src, 1, 1, [&](float, const std::uint8_t* in, std::uint8_t* o) {
        const float n = static_cast<float>(t.n);
        const float c0 = Unit(in[0]), c1 = Unit(in[1]), c2 = Unit(in[2]);
        // The half texel added to x makes the later floor pick the nearest column. With n = 4 and
        // bytes 255, 128, 64, x is 0.21875, the slices are 2 and 3 with f about 0.008, the columns
        // 11 and 15, and the row 1.
        const float slice = 1.0f / n, texel = slice / n, span = texel * (n - 1.0f);
        // At c1 = 1.0 the floor gives n, one past the last slice, so it is held at n - 1. There z1
        // equals z0 and the blend changes nothing.
        const float z0 = std::min(std::floor(c1 * n), n - 1.0f);
        const float z1 = std::min(z0 + 1.0f, n - 1.0f);
        const float f = c1 * n - std::floor(c1 * n);
        const float x = texel / 2.0f + c0 * span;
        const int row = std::min(static_cast<int>(std::floor(c2 * n)), t.n - 1);
        const int col0 = static_cast<int>(std::floor((x + z0 * slice) * n * n));
        const int col1 = static_cast<int>(std::floor((x + z1 * slice) * n * n));
        for (int c = 0; c < 4; ++c) {
            const float e0 = t.At(col0, row, c), e1 = t.At(col1, row, c);
            o[c] = ToByte(e0 + (e1 - e0) * f);
        }
    });
}

Entry Identity(int n, int column, int slice, int row) {
    // Each axis inverts its own addressing: columns span 0 to 1 in n - 1 steps, slices start at
    // their lower edge because the blend supplies the rest, and rows hold the middle of their
    // step. The largest error is in the last slice, which has no next one to blend with: 15/16 for
    // an input of 1.
    const float fn = static_cast<float>(n);
    return {static_cast<float>(column) / (fn - 1), static_cast<float>(slice) / fn,
            (static_cast<float>(row) + 0.5f) / fn, 1.0f};
}

TEST_F(Lut, IdentityTableReproducesThePicture) {
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 83));
    Table identity(16, [](int c, int s, int r) { return Identity(16, c, s, r); });
    LutParams p{0, 16.0f};
    ASSERT_EQ(0, engine.GPU_Lut(&src.rec, &identity.rec, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Looked(src.pixels, identity)), 16));
    // Within the table's quantisation, 1/16 of full scale; alpha comes from the table.
    Pixels opaque = src.pixels;
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(opaque), 16, 16));
}

TEST_F(Lut, TablesAgainstTheAddressing) {
    struct Case {
        const char* name;
        int n;
        std::function<Entry(int, int, int)> entry;
    };
    const Case cases[] = {
        {"channels swapped", 16,
         [](int c, int s, int r) {
             const Entry e = Identity(16, c, s, r);
             return Entry{e[2], e[0], e[1], 0.5f};
         }},
        {"one colour", 8, [](int, int, int) { return Entry{0.2f, 0.6f, 0.9f, 0.4f}; }},
        // A colour per slice: the slice axis blends, the last slice stands alone.
        {"slices", 4,
         [](int, int s, int) {
             const float k = static_cast<float>(s);
             return Entry{0.1f + 0.25f * k, 0.9f - 0.25f * k, 0.5f, 0.2f + 0.25f * k};
         }},
        {"out of range entries", 4,
         [](int c, int s, int r) {
             const auto f = [](int i) { return static_cast<float>(i); };
             return Entry{1.5f * f(c) - 1.0f, 2.0f, -0.5f + 0.5f * f(r), 0.3f * f(s)};
         }},
    };
    Picture src(16, 8), dst(16, 8);
    Pixels pixels = Random(16, 8, 89);
    // Second components on and near slice edges of a four-slice table, and at 1.0.
    const std::uint8_t edges[] = {0, 63, 64, 127, 128, 191, 192, 254, 255};
    for (std::size_t i = 0; i < std::size(edges); ++i) pixels[i * 4 + 1] = edges[i];
    src.Fill(pixels);
    for (const Case& k : cases) {
        Table table(k.n, k.entry);
        LutParams p{0, static_cast<float>(k.n)};
        ASSERT_EQ(0, engine.GPU_Lut(&src.rec, &table.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Looked(src.pixels, table)), 16)) << k.name;
    }
}

// Only the picture is read per field; the table is addressed the same way in both.
TEST_F(Lut, FieldLayout) {
    Picture src(16, 8, 1), dst(16, 8, 1);
    src.Fill(Random(16, 8, 97));
    Table table(8, [](int c, int s, int r) {
        return Entry{static_cast<float>(r) / 7, static_cast<float>(c) / 7, static_cast<float>(s) / 7, 1.0f};
    });
    LutParams p{0, 8.0f};
    ASSERT_EQ(0, engine.GPU_Lut(&src.rec, &table.rec, 1, &dst.rec, &p));
    EXPECT_EQ(1, dst.rec.iGpuFieldMode);
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Looked(src.pixels, table)), 32));
}

TEST_F(Lut, SizesBelowOneAndBadInput) {
    Picture src(8, 4), dst(8, 4);
    src.Fill(Random(8, 4, 101));
    Table table(4, [](int, int, int) { return Entry{1.0f, 0.0f, 0.0f, 1.0f}; });
    for (const float n : {0.0f, -3.0f, 0.5f, NAN, INFINITY}) {
        LutParams p{0, n};
        // Refilled before each call, so a call that draws nothing cannot pass on the previous
        // result.
        dst.pixels.assign(dst.pixels.size(), 7);
        ASSERT_EQ(0, engine.GPU_Lut(&src.rec, &table.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), 8, 0)) << "ztype " << n;
    }
    LutParams p{0, 4.0f};
    EXPECT_EQ(-1, engine.GPU_Lut(&src.rec, nullptr, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_Lut(nullptr, &table.rec, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_Lut(&src.rec, &table.rec, 0, nullptr, &p));

    // Without picture memory nothing is uploaded and the previous picture is looked up.
    ASSERT_EQ(0, engine.GPU_Lut(&src.rec, &table.rec, 0, &dst.rec, &p));
    const Pixels before = dst.pixels;
    // Differs from the first table in red and green, so a lookup through it would change the
    // picture.
    Table other(4, [](int, int, int) { return Entry{0.0f, 1.0f, 0.0f, 1.0f}; });
    src.rec.pPixels = nullptr;
    EXPECT_EQ(0, engine.GPU_Lut(&src.rec, &other.rec, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, before, 8, 0));
}

// Entries are four floats: a table whose memory the host declares smaller is refused before
// anything is drawn, and a new table starts as zeros (transparent black) until entries arrive.
TEST_F(Lut, TableMemoryIsReadOnlyWhereItFits) {
    Picture src(8, 4), dst(8, 4);
    src.Fill(Random(8, 4, 107));
    Table table(4, [](int, int, int) { return Entry{1.0f, 0.0f, 0.0f, 1.0f}; });
    LutParams p{0, 4.0f};
    const Pixels zeros(dst.pixels.size(), 0);
    // This has to be the instance's first call: once entries have arrived, the zeros of a new
    // table can no longer be seen.
    GpuCpuBuffer noEntries = table.rec;
    noEntries.pPixels = nullptr;
    ASSERT_EQ(0, engine.GPU_Lut(&src.rec, &noEntries, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, zeros, 8, 0)) << "never filled";

    GpuCpuBuffer bytes = table.rec;
    // 16 * 4 * 4 = 256 bytes, where the floats need 1024.
    bytes.iCpuSize = bytes.iWidth * bytes.iHeight * 4;  // an ordinary picture's size
    // A fill pattern and the saved version together show that the refused call neither draws nor
    // marks the destination as changed.
    dst.pixels.assign(dst.pixels.size(), 0x5A);
    const int version = dst.rec.iVersion;
    EXPECT_EQ(-1, engine.GPU_Lut(&src.rec, &bytes, 0, &dst.rec, &p)) << "too small";
    EXPECT_EQ(Pixels(dst.pixels.size(), 0x5A), dst.pixels) << "too small";
    EXPECT_EQ(version, dst.rec.iVersion);
    char why[260];
    ASSERT_EQ(0, engine.GetErrMsg(why, sizeof why));
    EXPECT_NE(nullptr, std::strstr(why, "table of 16 x 4 states 256 bytes")) << why;

    // The refusal must not keep the next valid table from being used.
    ASSERT_EQ(0, engine.GPU_Lut(&src.rec, &table.rec, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Looked(src.pixels, table)), 8));
}

}  // namespace
}  // namespace tessaro::test
