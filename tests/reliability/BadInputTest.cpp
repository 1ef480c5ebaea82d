// Every effect of the table under bad input: each call gives its documented status, writes
// nothing outside the host's buffers, and the engine still works for the next good call.
#include "tests/support/EngineFixture.h"
#include "tools/fx/EffectTable.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace tessaro::test {
namespace {

constexpr int kW = 16;
constexpr int kH = 8;

struct Call {
    CTessaroEngine& engine;
    const fx::Effect& effect;

    int Run(GpuCpuBuffer* const* sources, int field, GpuCpuBuffer* dst, void* record) {
        return effect.run(engine, sources, field, dst, record);
    }
};

// A good call on the given engine, read back.
Pixels GoodRun(CTessaroEngine& engine, const fx::Effect& effect) {
    Picture s0(kW, kH), s1(kW, kH), s2(kW, kH), dst(kW, kH);
    s0.Fill(Random(kW, kH, 1));
    s1.Fill(Random(kW, kH, 2));
    s2.Fill(Random(kW, kH, 3));
    GpuCpuBuffer* sources[3] = {&s0.rec, &s1.rec, &s2.rec};
    std::vector<unsigned char> record = fx::NeutralRecord(effect);
    for (const fx::Setting& s : effect.gallery) {
        if (const fx::Field* f = fx::FindField(effect, s.field)) fx::SetField(*f, s.value, record.data());
    }
    effect.run(engine, sources, 0, &dst.rec, record.data());
    return dst.pixels;
}

class BadInput : public EngineTest, public ::testing::WithParamInterface<const fx::Effect*> {};

TEST_P(BadInput, StatusesAndBuffers) {
    const fx::Effect& effect = *GetParam();
    Call call{engine, effect};
    Picture s0(kW, kH), s1(kW, kH), s2(kW, kH);
    s0.Fill(Random(kW, kH, 1));
    s1.Fill(Random(kW, kH, 2));
    s2.Fill(Random(kW, kH, 3));
    GpuCpuBuffer* sources[3] = {&s0.rec, &s1.rec, &s2.rec};
    std::vector<unsigned char> record = fx::NeutralRecord(effect);
    int cases = 0;
    // The mixer's methods draw nothing for a picture they cannot hold and still give 0.
    const bool sequence = std::string_view(effect.name) == "mixer";
    const auto refused = [&](int status) { return sequence ? status == 0 || status == -1 : status == -1; };

    // Missing records.
    {
        Picture dst(kW, kH);
        GpuCpuBuffer* none[3] = {nullptr, effect.sources > 1 ? &s1.rec : nullptr, effect.sources > 2 ? &s2.rec : nullptr};
        EXPECT_TRUE(refused(call.Run(none, 0, &dst.rec, record.data()))) << "null first source";
        EXPECT_EQ(-1, call.Run(sources, 0, nullptr, record.data())) << "null destination";
        cases += 2;
    }
    // Shapes the GL cannot hold, on the destination and on the first source.
    for (auto [w, h] : {std::pair{0, kH}, {kW, 0}, {-kW, kH}, {kW, -1}, {INT_MAX, 2}, {70000, 70000}}) {
        Picture dst(kW, kH);
        dst.rec.iWidth = w;
        dst.rec.iHeight = h;
        EXPECT_TRUE(refused(call.Run(sources, 0, &dst.rec, record.data()))) << w << "x" << h;
        GpuCpuBuffer bad = s0.rec;
        bad.iWidth = w;
        bad.iHeight = h;
        GpuCpuBuffer* badSources[3] = {&bad, &s1.rec, &s2.rec};
        Picture good(kW, kH);
        EXPECT_TRUE(refused(call.Run(badSources, 0, &good.rec, record.data()))) << "source " << w << "x" << h;
        cases += 2;
    }
    // Destination memory smaller than the picture, or missing. The mixer's read-back takes a size
    // of 0 as not stated and copies the whole picture.
    for (int size : {0, 7, kW * 4 + 3, -100}) {
        Picture dst(kW, kH);
        std::memset(dst.pixels.data(), 0xA5, dst.pixels.size());
        dst.rec.iCpuSize = size;
        call.Run(sources, 0, &dst.rec, record.data());
        const int limit = sequence && size == 0 ? kW * kH * 4 : std::max(size, 0);
        for (std::size_t i = static_cast<std::size_t>(limit); i < dst.pixels.size(); ++i) {
            ASSERT_EQ(0xA5, dst.pixels[i]) << "iCpuSize " << size << " byte " << i << " written";
        }
        ++cases;
    }
    // Source memory the host states smaller than the picture is refused before anything is read
    // or drawn. (The look-up table's runner reads its second source only as a table of its own
    // shape; the mixer's runner does not report a layer's status.)
    for (int i = 0; i < effect.sources; ++i) {
        if (sequence || (std::string_view(effect.name) == "lut" && i == 1)) continue;
        Picture dst(kW, kH);
        std::memset(dst.pixels.data(), 0xA5, dst.pixels.size());
        const std::int32_t stated = sources[i]->iCpuSize;
        sources[i]->iCpuSize = kW * kH * 4 - 1;
        EXPECT_EQ(-1, call.Run(sources, 0, &dst.rec, record.data())) << "source " << i + 1 << " one byte short";
        sources[i]->iCpuSize = stated;
        EXPECT_EQ(std::vector<unsigned char>(dst.pixels.size(), 0xA5), dst.pixels) << "source " << i + 1;
        ++cases;
    }
    {
        Picture dst(kW, kH);
        dst.rec.pPixels = nullptr;
        const int status = call.Run(sources, 0, &dst.rec, record.data());
        EXPECT_TRUE(status == 0 || status == -1) << status;
        ++cases;
    }
    // Field arguments far out of the usual range.
    for (int field : {INT_MIN, -1000, 1000, INT_MAX}) {
        Picture dst(kW, kH);
        const int status = call.Run(sources, field, &dst.rec, record.data());
        EXPECT_GE(status, -1) << "field " << field;
        ++cases;
    }
    // NaN and infinities in every float field; far out of range values in every int field.
    for (const fx::Field& f : effect.fields) {
        const double values[] = {std::numeric_limits<double>::quiet_NaN(), INFINITY, -INFINITY,
                                 -1e6, 1e6, -1, 1e9};
        for (double v : values) {
            if (f.type == fx::FieldType::Int && std::isnan(v)) continue;
            if (f.type == fx::FieldType::Int && std::isinf(v)) v = v > 0 ? INT_MAX : INT_MIN;
            std::vector<unsigned char> bad = fx::NeutralRecord(effect);
            fx::SetField(f, v, bad.data());
            Picture dst(kW, kH);
            const int status = call.Run(sources, 0, &dst.rec, bad.data());
            EXPECT_GE(status, -1) << f.name << " = " << v;
            ++cases;
        }
    }
    EXPECT_EQ(0u, PendingGlError());
    // The engine still gives the same picture as a fresh one.
    const Pixels after = GoodRun(engine, effect);
    CTessaroEngine fresh;
    ASSERT_EQ(0, fresh.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, fresh.SelectCurContext());
    EXPECT_TRUE(PixelsNear(after, GoodRun(fresh, effect), kW, 0));
    fresh.ReleaseCurContext();
    fresh.Gpu_ReleaseEngine();
    ASSERT_EQ(0, engine.SelectCurContext());
    RecordProperty("cases", cases);
}

// The raw-memory twins: missing descriptions or memory and sizes the GL cannot hold give -1, a
// destination is never written past its size, and a good call still works afterwards.
class RawMemoryBadInput : public BadInput {};

TEST_P(RawMemoryBadInput, StatusesAndBuffers) {
    const fx::Effect& effect = *GetParam();
    std::vector<unsigned char> record = fx::NeutralRecord(effect);
    Pixels src = Random(kW, kH, 4);
    Pixels dst(static_cast<std::size_t>(kW) * kH * 4 + 64, 0x5A);
    tagPicProps props{0, kW, kH, {}};
    EXPECT_EQ(-1, effect.img(engine, src.data(), nullptr, 0, dst.data(), &props, record.data()));
    EXPECT_EQ(-1, effect.img(engine, src.data(), &props, 0, dst.data(), nullptr, record.data()));
    EXPECT_EQ(-1, effect.img(engine, src.data(), &props, 0, nullptr, &props, record.data()));
    for (auto [w, h] : {std::pair{0, kH}, {kW, -3}, {INT_MAX, 2}, {70000, 70000}}) {
        tagPicProps bad{0, w, h, {}};
        EXPECT_EQ(-1, effect.img(engine, src.data(), &bad, 0, dst.data(), &props, record.data())) << w << "x" << h;
        EXPECT_EQ(-1, effect.img(engine, src.data(), &props, 0, dst.data(), &bad, record.data())) << w << "x" << h;
    }
    EXPECT_EQ(0, effect.img(engine, src.data(), &props, 0, dst.data(), &props, record.data()));
    for (std::size_t i = static_cast<std::size_t>(kW) * kH * 4; i < dst.size(); ++i) ASSERT_EQ(0x5A, dst[i]) << i;
    EXPECT_EQ(0u, PendingGlError());
}

std::string Name(const ::testing::TestParamInfo<const fx::Effect*>& info) {
    std::string n = info.param->name;
    for (char& c : n) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return n;
}

INSTANTIATE_TEST_SUITE_P(EveryEffect, BadInput, ::testing::ValuesIn(fx::Effects().begin(), fx::Effects().end()), Name);

std::vector<const fx::Effect*> WithRawMemoryTwin() {
    std::vector<const fx::Effect*> effects;
    for (const fx::Effect* e : fx::Effects()) {
        if (e->img) effects.push_back(e);
    }
    return effects;
}

INSTANTIATE_TEST_SUITE_P(EveryTwin, RawMemoryBadInput, ::testing::ValuesIn(WithRawMemoryTwin()), Name);

}  // namespace
}  // namespace tessaro::test
