// The plugins as a frei0r host loads them: parameters on frei0r's 0..1, the host's time driving the
// time fields, and results equal to what the library gives for the same frames in its own byte
// order.
#include "tests/support/EngineFixture.h"
#include "tools/fx/EffectTable.h"

extern "C" {
#include <frei0r.h>
}

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <string>

namespace tessaro::test {
namespace {

using Update2 = void(f0r_instance_t, double, const std::uint32_t*, const std::uint32_t*, const std::uint32_t*,
                     std::uint32_t*);

// Like the mixer test's type but built from an effect's name, from which it makes the path. The
// unnamed namespace keeps the two types apart. The handle is null when loading fails, so callers
// check it before Get.
struct Plugin {
    explicit Plugin(const std::string& effect)
        : handle(dlopen((std::string(TESSARO_FREI0R_DIR) + "/tessaro-" + effect + ".so").c_str(),
                        RTLD_NOW | RTLD_LOCAL)) {}
    ~Plugin() {
        if (handle) dlclose(handle);
    }
    // F is the plain function type, as in Get<int()>, and the result is a pointer to it, null when
    // the plugin does not export the name.
    template <class F>
    F* Get(const char* name) const {
        return reinterpret_cast<F*>(dlsym(handle, name));
    }
    void* handle;
};

// A value in record units as the plugin takes it.
double OnHostScale(const fx::Field& f, double value) { return (value - f.Low()) / (f.High() - f.Low()); }

// Runs the plugin once on `a` (and `b` for a mixer) at host time `time`, with `settings` in record
// units.
Pixels RunPlugin(const fx::Effect& effect, const Pixels& a, const Pixels& b, int w, int h, double time,
                 std::span<const fx::Setting> settings) {
    // Lives until the return, so the instance made below is destroyed before its code is unloaded.
    Plugin plugin(effect.name);
    EXPECT_NE(nullptr, plugin.handle) << dlerror();
    // ASSERT macros need a function that returns void, so a failure here is recorded by EXPECT and
    // the function leaves with an empty picture, which callers then compare like any other.
    if (!plugin.handle) return {};
    EXPECT_EQ(1, plugin.Get<int()>("f0r_init")());
    f0r_instance_t instance = plugin.Get<f0r_instance_t(unsigned, unsigned)>("f0r_construct")(
        static_cast<unsigned>(w), static_cast<unsigned>(h));
    EXPECT_NE(nullptr, instance);
    if (!instance) return {};
    auto* setParam = plugin.Get<void(f0r_instance_t, f0r_param_t, int)>("f0r_set_param_value");
    for (const fx::Setting& s : settings) {
        const fx::Field* f = fx::FindField(effect, s.field);
        // The plugin wants the position within the field's range, not the value: on a range of -1
        // to 1, a setting of 0.25 is sent as 1.25 / 2 = 0.625.
        double v = OnHostScale(*f, s.value);
        // A field's offset in effect.fields is its frei0r parameter index, so the field must come
        // from this effect's own table.
        setParam(instance, &v, static_cast<int>(f - effect.fields.data()));
    }
    Pixels out(a.size());
    const auto* in1 = reinterpret_cast<const std::uint32_t*>(a.data());
    auto* result = reinterpret_cast<std::uint32_t*>(out.data());
    // Filters are run through f0r_update with one frame and ignore b. The others go through
    // f0r_update2, whose third input stays null here, so this function suits effects of one or two
    // sources.
    if (effect.sources == 1) {
        plugin.Get<void(f0r_instance_t, double, const std::uint32_t*, std::uint32_t*)>("f0r_update")(
            instance, time, in1, result);
    } else {
        plugin.Get<Update2>("f0r_update2")(instance, time, in1, reinterpret_cast<const std::uint32_t*>(b.data()),
                                           nullptr, result);
    }
    plugin.Get<void(f0r_instance_t)>("f0r_destruct")(instance);
    return out;
}

// The library on the same frames with a record: it takes B, G, R, A and reads back R, G, B, A.
Pixels RunLibrary(const fx::Effect& effect, const Pixels& a, const Pixels& b, int w, int h,
                  std::vector<unsigned char> record) {
    CTessaroEngine engine;
    EXPECT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    Picture pa(w, h), pb(w, h), dst(w, h);
    pa.Fill(SwapRB(a));
    pb.Fill(SwapRB(b));
    GpuCpuBuffer* sources[3] = {&pa.rec, &pb.rec, nullptr};
    // Runs straight after Gpu_InitEngine, relying on it to leave the context current. The record
    // is this function's own copy, as run takes a pointer it could write through.
    EXPECT_GE(effect.run(engine, sources, 0, &dst.rec, record.data()), 0);
    engine.Gpu_ReleaseEngine();
    // The engine is already released, so the result has to have been read back into dst's memory
    // by run.
    return dst.pixels;
}

// Builds the record the library gets: neutral values first, then the settings in record units.
// Fields not named stay neutral, as they do in a plugin whose parameters are not set; a field
// named twice keeps the last value.
std::vector<unsigned char> Record(const fx::Effect& effect, std::span<const fx::Setting> settings) {
    std::vector<unsigned char> record = fx::NeutralRecord(effect);
    for (const fx::Setting& s : settings) fx::SetField(*fx::FindField(effect, s.field), s.value, record.data());
    return record;
}

// Goes through each field of each effect on one 4 x 2 instance per effect. No frame is rendered;
// only the parameter calls are under test.
TEST(Frei0rPlugins, EveryFieldSpansFrei0rsScaleAroundItsNeutralValue) {
    for (const fx::Effect* e : fx::Effects()) {
        Plugin plugin(e->name);
        ASSERT_NE(nullptr, plugin.handle) << dlerror();
        ASSERT_EQ(1, plugin.Get<int()>("f0r_init")());
        auto* paramInfo = plugin.Get<void(f0r_param_info_t*, int)>("f0r_get_param_info");
        auto* getParam = plugin.Get<void(f0r_instance_t, f0r_param_t, int)>("f0r_get_param_value");
        auto* setParam = plugin.Get<void(f0r_instance_t, f0r_param_t, int)>("f0r_set_param_value");
        f0r_instance_t instance = plugin.Get<f0r_instance_t(unsigned, unsigned)>("f0r_construct")(4, 2);
        ASSERT_NE(nullptr, instance);
        for (std::size_t i = 0; i < e->fields.size(); ++i) {
            const fx::Field& f = e->fields[i];
            SCOPED_TRACE(std::string(e->name) + "." + f.name);
            // The conversion to 0..1 divides by High - Low, so an infinite end or an empty range
            // would leave the scale without meaning.
            ASSERT_TRUE(std::isfinite(f.Low()) && std::isfinite(f.High()) && f.Low() < f.High());
            f0r_param_info_t info{};
            paramInfo(&info, static_cast<int>(i));
            EXPECT_EQ(F0R_PARAM_DOUBLE, info.type);
            EXPECT_NE(nullptr, std::strstr(info.explanation, "0..1 spans")) << info.explanation;
            // A host reads the default, shows it on 0..1, and may write it back unchanged.
            double x = -1;
            // The -1 set before the call lies outside the scale, so a getter that writes nothing
            // fails the next check.
            getParam(instance, &x, static_cast<int>(i));
            EXPECT_GE(x, 0.0);
            EXPECT_LE(x, 1.0);
            setParam(instance, &x, static_cast<int>(i));
            double again = -1;
            getParam(instance, &again, static_cast<int>(i));
            // The tolerance takes up the rounding of a trip from the host's scale to the field's
            // units and back.
            EXPECT_NEAR(x, again, 1e-6);
            // The ends of the scale are the ends of the range.
            for (double end : {0.0, 1.0}) {
                // The field is left at its upper end afterwards; that is harmless, since the later
                // fields are read and written by their own index.
                setParam(instance, &end, static_cast<int>(i));
                getParam(instance, &again, static_cast<int>(i));
                EXPECT_NEAR(end, again, 1e-6);
            }
        }
        plugin.Get<void(f0r_instance_t)>("f0r_destruct")(instance);
    }
}

// Gives both sides the same settings in record units: RunPlugin turns them into positions on 0..1,
// while Record writes them as they are. Equal pictures therefore mean that the plugin's conversion
// back to record units is right, for choices such as iBlurType as well as for continuous values.
TEST(Frei0rPlugins, SettingsOnTheHostScaleGiveTheLibrarysResult) {
    constexpr int kW = 16, kH = 8;
    const Pixels a = Random(kW, kH, 1), b = Random(kW, kH, 2);
    // Values above 1 in record terms: choices, percent, degrees; a mixer's progress and a mask.
    const struct {
        const char* effect;
        std::vector<fx::Setting> settings;
    } kCases[] = {
        {"blur", {{"iBlurType", 2}, {"iBlurQual", 1}, {"dblPar1", 30}, {"dblPar2", 30}}},
        {"instagram", {{"iType", 7}}},
        {"hueshift", {{"fShift", 0.25}, {"fSaturation", 1.5}}},
        {"constmix", {{"fAlphaConst", 0.4}, {"iMode", 3}}},
        {"mask", {fx::FindEffect("mask")->gallery.begin(), fx::FindEffect("mask")->gallery.end()}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.effect);
        const fx::Effect& effect = *fx::FindEffect(c.effect);
        const Pixels got = RunPlugin(effect, a, b, kW, kH, 0.0, c.settings);
        EXPECT_TRUE(PixelsNear(got, RunLibrary(effect, a, b, kW, kH, Record(effect, c.settings)), kW, 0));
        // Guards against settings that do nothing, with which the comparison above would pass even
        // if the plugin lost them.
        EXPECT_NE(got, a) << "changed nothing";
    }
}

// Renders the same frame at three host times and expects the plugin to match a record whose time
// field was worked out by hand. The other settings stay fixed, so a change between pictures comes
// from time alone.
TEST(Frei0rPlugins, TheHostsTimeDrivesTheTimeFields) {
    constexpr int kW = 16, kH = 8;
    const Pixels a = Random(kW, kH, 3);
    // Seconds from the host, added to the parameter's start, in each field's unit.
    const struct {
        const char* effect;
        std::vector<fx::Setting> settings;
        const char* field;
        // Has to repeat the value the settings give the time field, as with curTime, where both
        // are 1000; for the fields the settings leave out it is 0.
        double start;
        double perSecond;
    } kCases[] = {
        {"oldmovie", {{"isRandFlick", 1}, {"iRandFlickAmount", 90}, {"isGrain", 1}}, "fTime", 0.0, 1.0},
        {"actback", {{"iType", 3}, {"curTime", 1000}}, "curTime", 1000.0, 1000.0},
        {"deband", {{"fAmount", 8}}, "dblCurTime", 0.0, 1000.0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.effect);
        const fx::Effect& effect = *fx::FindEffect(c.effect);
        const fx::Field& field = *fx::FindField(effect, c.field);
        // Empty at first, so the comparison at time 0 passes by itself and the later two do the
        // real work.
        Pixels previous;
        for (double t : {0.0, 1.3, 2.6}) {
            // The frame is passed twice only to fill both arguments; an effect with one source
            // reads the first.
            const Pixels got = RunPlugin(effect, a, a, kW, kH, t, c.settings);
            std::vector<unsigned char> record = Record(effect, c.settings);
            // Replaces whatever the settings put in the time field. At 1.3 seconds curTime becomes
            // 1000 + 1.3 x 1000 = 2300, dblCurTime 1300, and fTime, counted in seconds, 1.3.
            fx::SetField(field, c.start + t * c.perSecond, record.data());
            EXPECT_TRUE(PixelsNear(got, RunLibrary(effect, a, a, kW, kH, record), kW, 0)) << t;
            // A plugin that ignored the host's time would give the same picture again and fail
            // here.
            EXPECT_NE(got, previous) << "the picture moves at " << t;
            previous = got;
        }
    }
}

// The plugin type tells a host how many frames to supply, so it is checked for effects of one, two
// and three inputs.
TEST(Frei0rPlugins, TransitionsAreMixers) {
    const struct {
        const char* name;
        int type;
    } kCases[] = {{"invert", F0R_PLUGIN_TYPE_FILTER}, {"constmix", F0R_PLUGIN_TYPE_MIXER2},
                  {"mask", F0R_PLUGIN_TYPE_MIXER2}, {"alphawipe", F0R_PLUGIN_TYPE_MIXER3}};
    for (const auto& [name, type] : kCases) {
        Plugin plugin(name);
        ASSERT_NE(nullptr, plugin.handle) << dlerror();
        f0r_plugin_info_t info{};
        plugin.Get<void(f0r_plugin_info_t*)>("f0r_get_plugin_info")(&info);
        EXPECT_EQ(type, info.plugin_type) << name;
        EXPECT_EQ(F0R_COLOR_MODEL_RGBA8888, info.color_model);
        // A host asks for parameters by index up to this count, so it has to equal the number of
        // fields in the effect table.
        EXPECT_EQ(static_cast<int>(fx::FindEffect(name)->fields.size()), info.num_params);
    }
}

}  // namespace
}  // namespace tessaro::test
