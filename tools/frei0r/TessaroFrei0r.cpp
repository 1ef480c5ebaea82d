// One frei0r plugin per effect, all built from this file: a plugin named tessaro-<effect>.so offers
// the row <effect> of the effect table. Parameters are the record's fields, each a double on
// frei0r's 0..1 mapped in a straight line onto the field's range (its declared bounds, or the
// practical span the table gives where they are open); each parameter's explanation says how.
// The host's time drives the time fields, added to their parameter value. One-source effects are
// filters; two- and three-source effects are mixers.
#include "tools/fx/EffectTable.h"

// The header declares the plugin interface without C linkage of its own.
extern "C" {
#include <frei0r.h>
}

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tessaro::fx::Effect;
using tessaro::fx::Field;

constexpr std::string_view kPrefix = "tessaro-";

// The plugin's own file name, without folder and extension: "tessaro-<effect>".
const std::string& PluginName() {
    static const std::string name = [] {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&PluginName), &info) || !info.dli_fname) return std::string();
        std::string file = info.dli_fname;
        file = file.substr(file.find_last_of('/') + 1);
        return file.substr(0, file.rfind('.'));
    }();
    return name;
}

const Effect* ThisEffect() {
    static const Effect* effect = PluginName().starts_with(kPrefix)
        ? tessaro::fx::FindEffect(std::string_view(PluginName()).substr(kPrefix.size()))
        : nullptr;
    return effect;
}

// Ten digits at most, whole numbers without a fraction.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

// "help; 0..1 spans LO to HI": what a parameter's 0..1 means in the field's own terms.
// Whole-number fields (choices, flags, counts) take the nearest whole number.
const std::vector<std::string>& Explanations() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        const Effect* effect = ThisEffect();
        if (!effect) return out;
        for (const Field& f : effect->fields) {
            std::string text = f.help;
            text += "; 0..1 spans " + Number(f.Low()) + " to " + Number(f.High());
            if (f.type != tessaro::fx::FieldType::Float && f.type != tessaro::fx::FieldType::Double) {
                text += ", rounded to whole numbers";
            }
            if (f.time == tessaro::fx::TimeUnit::Seconds) text += " seconds; the host's time is added";
            if (f.time == tessaro::fx::TimeUnit::Milliseconds) text += " milliseconds; the host's time is added";
            out.push_back(std::move(text));
        }
        return out;
    }();
    return texts;
}

double ToRecord(const Field& f, double x) { return f.Low() + std::clamp(x, 0.0, 1.0) * (f.High() - f.Low()); }
double ToHost(const Field& f, double v) { return (tessaro::fx::Unsigned(f, v) - f.Low()) / (f.High() - f.Low()); }

// ffmpeg's frei0r filter passes milliseconds where frei0r's header says seconds; GStreamer and
// MLT pass seconds. The filter lives in libavfilter, whichever program loaded it (MLT loads it
// too, but calls plugins from its own module), so the caller's file tells the unit: libavfilter,
// or an ffmpeg or ffplay program linked statically.
double SecondsPerHostUnit(const void* caller) {
    Dl_info info{};
    if (dladdr(caller, &info) == 0 || !info.dli_fname) return 1.0;
    const std::string_view path(info.dli_fname);
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    const bool ffmpeg = name.starts_with("libavfilter") || name.starts_with("ffmpeg") || name.starts_with("ffplay");
    return ffmpeg ? 0.001 : 1.0;
}

struct Frame {
    std::vector<unsigned char> pixels;
    GpuCpuBuffer rec{};
};

// frei0r frames are RGBA in memory; the record entry points take B, G, R, A and read back
// R, G, B, A, so the sources are swapped once on the way in and the result needs nothing.
void SwapIntoBgra(const std::uint32_t* rgba, Frame* frame) {
    const auto* in = reinterpret_cast<const unsigned char*>(rgba);
    unsigned char* out = frame->pixels.data();
    for (std::size_t i = 0; i < frame->pixels.size(); i += 4) {
        out[i] = in[i + 2];
        out[i + 1] = in[i + 1];
        out[i + 2] = in[i];
        out[i + 3] = in[i + 3];
    }
    ++frame->rec.iVersion;
    frame->rec.iCpuVersion = frame->rec.iVersion;
    frame->rec.iUploadedVersion = frame->rec.iVersion - 1;
}

struct Instance {
    Instance(unsigned w, unsigned h) : width(static_cast<int>(w)), height(static_cast<int>(h)) {
        for (Frame& f : sources) Init(&f);
        Init(&destination);
        destination.rec.isReadBack = 1;
        record = tessaro::fx::NeutralRecord(*ThisEffect());
        atTime = record;
    }
    void Init(Frame* f) const {
        f->pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
        f->rec.fAspectX = 16.0f;
        f->rec.fAspectY = 9.0f;
        f->rec.iMemMode = 10;
        f->rec.iWidth = width;
        f->rec.iHeight = height;
        f->rec.pPixels = f->pixels.data();
        f->rec.iCpuSize = static_cast<std::int32_t>(f->pixels.size());
        f->rec.iUploadedVersion = -1;
    }

    int width;
    int height;
    CTessaroEngine engine;
    Frame sources[3];
    Frame destination;
    std::vector<unsigned char> record;  // the parameters
    std::vector<unsigned char> atTime;  // the record the effect gets: the parameters at the host's time
    double secondsPerHostUnit = 0.0;    // found at the first update: its caller is the host's filter
};

void Update(f0r_instance_t handle, double time, const void* caller, const std::uint32_t* const* inputs,
            std::uint32_t* output) {
    auto* self = static_cast<Instance*>(handle);
    const Effect& effect = *ThisEffect();
    const std::size_t bytes = self->destination.pixels.size();
    GpuCpuBuffer* sources[3] = {};
    for (int i = 0; i < effect.sources; ++i) {
        if (inputs[i]) SwapIntoBgra(inputs[i], &self->sources[i]);
        sources[i] = &self->sources[i].rec;
    }
    std::copy(self->record.begin(), self->record.end(), self->atTime.begin());
    if (self->secondsPerHostUnit == 0.0) self->secondsPerHostUnit = SecondsPerHostUnit(caller);
    tessaro::fx::SetTime(effect, self->record.data(), time * self->secondsPerHostUnit, 0.0, self->atTime.data());
    // Hosts may call from any thread: the engine's context is current only during the update.
    if (self->engine.SelectCurContext() == 0) {
        effect.run(self->engine, sources, 0, &self->destination.rec, self->atTime.data());
        self->engine.ReleaseCurContext();
        std::memcpy(output, self->destination.pixels.data(), bytes);
    } else if (inputs[0]) {
        std::memcpy(output, inputs[0], bytes);
    }
}

}  // namespace

#pragma GCC visibility push(default)
extern "C" {

int f0r_init() { return ThisEffect() ? 1 : 0; }

void f0r_deinit() {}

void f0r_get_plugin_info(f0r_plugin_info_t* info) {
    const Effect* effect = ThisEffect();
    info->name = PluginName().c_str();
    info->author = "TessaroEngine";
    info->plugin_type = !effect || effect->sources == 1 ? F0R_PLUGIN_TYPE_FILTER
                        : effect->sources == 2          ? F0R_PLUGIN_TYPE_MIXER2
                                                        : F0R_PLUGIN_TYPE_MIXER3;
    info->color_model = F0R_COLOR_MODEL_RGBA8888;
    info->frei0r_version = FREI0R_MAJOR_VERSION;
    info->major_version = 1;
    info->minor_version = 0;
    info->num_params = effect ? static_cast<int>(effect->fields.size()) : 0;
    info->explanation = effect ? effect->summary : "";
}

void f0r_get_param_info(f0r_param_info_t* info, int index) {
    const Effect* effect = ThisEffect();
    if (!effect || index < 0 || index >= static_cast<int>(effect->fields.size())) return;
    const tessaro::fx::Field& field = effect->fields[static_cast<std::size_t>(index)];
    info->name = field.name;
    info->type = F0R_PARAM_DOUBLE;
    info->explanation = Explanations()[static_cast<std::size_t>(index)].c_str();
}

f0r_instance_t f0r_construct(unsigned int width, unsigned int height) {
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return nullptr;
    auto instance = std::make_unique<Instance>(width, height);
    // No instance without an engine: the host then reports that the plugin could not start.
    if (instance->engine.Gpu_InitEngine(0, 0, 0, nullptr) != 0) {
        return nullptr;
    }
    instance->engine.ReleaseCurContext();
    return instance.release();
}

void f0r_destruct(f0r_instance_t handle) {
    auto* self = static_cast<Instance*>(handle);
    if (self && self->engine.SelectCurContext() == 0) {
        self->engine.Gpu_ReleaseEngine();
    }
    delete self;
}

void f0r_set_param_value(f0r_instance_t handle, f0r_param_t param, int index) {
    auto* self = static_cast<Instance*>(handle);
    const Effect* effect = ThisEffect();
    if (!self || !param || index < 0 || index >= static_cast<int>(effect->fields.size())) return;
    const Field& field = effect->fields[static_cast<std::size_t>(index)];
    tessaro::fx::SetField(field, ToRecord(field, *static_cast<f0r_param_double*>(param)), self->record.data());
}

void f0r_get_param_value(f0r_instance_t handle, f0r_param_t param, int index) {
    auto* self = static_cast<Instance*>(handle);
    const Effect* effect = ThisEffect();
    if (!self || !param || index < 0 || index >= static_cast<int>(effect->fields.size())) return;
    const Field& field = effect->fields[static_cast<std::size_t>(index)];
    *static_cast<f0r_param_double*>(param) = ToHost(field, tessaro::fx::GetField(field, self->record.data()));
}

void f0r_update(f0r_instance_t handle, double time, const std::uint32_t* in, std::uint32_t* out) {
    const std::uint32_t* inputs[3] = {in, nullptr, nullptr};
    Update(handle, time, __builtin_return_address(0), inputs, out);
}

void f0r_update2(f0r_instance_t handle, double time, const std::uint32_t* in1, const std::uint32_t* in2,
                 const std::uint32_t* in3, std::uint32_t* out) {
    const std::uint32_t* inputs[3] = {in1, in2, in3};
    Update(handle, time, __builtin_return_address(0), inputs, out);
}

}  // extern "C"
#pragma GCC visibility pop
