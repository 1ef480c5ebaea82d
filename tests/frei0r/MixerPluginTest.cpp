// The transition plugins as a frei0r host loads them: a mixer of two RGBA frames that gives what
// the library gives for the same frames in its own byte order.
#include "tests/support/EngineFixture.h"
#include "tools/fx/EffectTable.h"

extern "C" {
#include <frei0r.h>
}

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace tessaro::test {
namespace {

// Holds one loaded plugin; the handle is null when dlopen fails. RTLD_LOCAL keeps the f0r_ names,
// which every plugin exports alike, from being resolved across plugins. Function pointers from Get
// are good only while this object lives.
struct Plugin {
    explicit Plugin(const std::string& path) : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~Plugin() {
        if (handle) dlclose(handle);
    }
    // F is a function type, not a pointer type: Get<int()> returns an int(*)(). A name that is not
    // exported gives null, and the handle must be checked before the first call.
    template <class F>
    F* Get(const char* name) const {
        return reinterpret_cast<F*>(dlsym(handle, name));
    }
    void* handle;
};

TEST(Frei0rMixer, TransitionsAreMixersMatchingTheLibrary) {
    constexpr int kW = 16, kH = 8;
    for (const char* name : {"constmix", "mask"}) {
        Plugin plugin(std::string(TESSARO_FREI0R_DIR) + "/tessaro-" + name + ".so");
        ASSERT_NE(nullptr, plugin.handle) << dlerror();
        ASSERT_EQ(1, plugin.Get<int()>("f0r_init")());
        f0r_plugin_info_t info{};
        plugin.Get<void(f0r_plugin_info_t*)>("f0r_get_plugin_info")(&info);
        EXPECT_EQ(F0R_PLUGIN_TYPE_MIXER2, info.plugin_type) << name;
        EXPECT_EQ(F0R_COLOR_MODEL_RGBA8888, info.color_model);
        const fx::Effect& effect = *fx::FindEffect(name);
        // There is one parameter per field, in the same order, which lets a field's position serve
        // as the parameter index below.
        ASSERT_EQ(static_cast<int>(effect.fields.size()), info.num_params);

        auto* construct = plugin.Get<f0r_instance_t(unsigned, unsigned)>("f0r_construct");
        auto* update2 = plugin.Get<void(f0r_instance_t, double, const std::uint32_t*, const std::uint32_t*,
                                        const std::uint32_t*, std::uint32_t*)>("f0r_update2");
        auto* setParam = plugin.Get<void(f0r_instance_t, f0r_param_t, int)>("f0r_set_param_value");
        auto* destruct = plugin.Get<void(f0r_instance_t)>("f0r_destruct");
        f0r_instance_t instance = construct(kW, kH);
        ASSERT_NE(nullptr, instance);
        // Starts from the neutral record, and each gallery setting then goes to both the record
        // and the plugin, so the two sides run with the same values.
        std::vector<unsigned char> record = fx::NeutralRecord(effect);
        for (const fx::Setting& s : effect.gallery) {
            const fx::Field* f = fx::FindField(effect, s.field);
            fx::SetField(*f, s.value, record.data());
            double v = s.value;
            // The index is the field's distance from the start of effect.fields, so f has to point
            // into that very array. frei0r takes a double parameter through a pointer.
            setParam(instance, &v, static_cast<int>(f - effect.fields.data()));
        }
        const Pixels a = Random(kW, kH, 1), b = Random(kW, kH, 2);
        Pixels out(a.size());
        // A mixer of two inputs has no use for the third frame, hence the null.
        update2(instance, 0.0, reinterpret_cast<const std::uint32_t*>(a.data()),
                reinterpret_cast<const std::uint32_t*>(b.data()), nullptr,
                reinterpret_cast<std::uint32_t*>(out.data()));
        // The instance goes while the plugin is still loaded, since its code is what destroys it.
        destruct(instance);

        // The library takes B, G, R, A and reads back R, G, B, A.
        CTessaroEngine engine;
        ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
        Picture pa(kW, kH), pb(kW, kH), dst(kW, kH);
        // The frames are R, G, B, A for the plugin, so red and blue are swapped on the way in. The
        // read-back is R, G, B, A again and compares with the plugin's output directly.
        pa.Fill(SwapRB(a));
        pb.Fill(SwapRB(b));
        GpuCpuBuffer* sources[3] = {&pa.rec, &pb.rec, nullptr};
        ASSERT_GE(effect.run(engine, sources, 0, &dst.rec, record.data()), 0);
        EXPECT_TRUE(PixelsNear(out, dst.pixels, kW, 0)) << name;
        // Without this, a plugin and a library that both passed the first frame through would
        // agree and the test would prove nothing.
        EXPECT_NE(out, a) << name << " changed nothing";
        engine.Gpu_ReleaseEngine();
    }
}

}  // namespace
}  // namespace tessaro::test
