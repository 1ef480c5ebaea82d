// The native half of the `tessaro` package: the effect table as Python data, and an engine that
// runs effects and chains of effects on (H, W, 4) uint8 NumPy arrays. The GIL is released while
// the GPU works; the engine's context is selected around each call, so it may be created on one
// thread and used on another, but never from two threads at once.
#include "engine/TessaroEngine.h"
#include "tools/fx/Chain.h"
#include "tools/fx/EffectTable.h"
#include "tools/fx/Error.h"
#include "tools/fx/Gpu.h"
#include "tools/fx/Png.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace py = pybind11;
namespace fx = tessaro::fx;

namespace {

using Pixels = py::array_t<std::uint8_t, py::array::c_style>;

// The engine's messages are at most this long, with their terminating zero.
constexpr int kMessageSize = 260;

py::object Limit(double v) { return std::isnan(v) ? py::none() : py::cast(v); }

// Integer fields give Python ints, so a listed value can be passed back as it is.
py::object Value(const fx::Field& field, double v) {
    if (field.type == fx::FieldType::Int || field.type == fx::FieldType::Byte) return py::int_(std::llround(v));
    return py::float_(v);
}

py::list EffectList() {
    py::list effects;
    for (const fx::Effect* e : fx::Effects()) {
        py::list fields;
        for (const fx::Field& f : e->fields) {
            py::dict d;
            d["name"] = f.name;
            d["type"] = fx::TypeName(f.type);
            d["neutral"] = Value(f, f.neutral);
            d["min"] = Limit(f.min);
            d["max"] = Limit(f.max);
            d["help"] = f.help;
            // Over a stream a time field moves on by the frame time, in its unit.
            d["time"] = f.time == fx::TimeUnit::Seconds        ? py::object(py::str("seconds"))
                        : f.time == fx::TimeUnit::Milliseconds ? py::object(py::str("milliseconds"))
                                                               : py::object(py::none());
            d["second_field"] = f.secondField;
            fields.append(d);
        }
        py::dict d;
        d["name"] = e->name;
        d["summary"] = e->summary;
        d["sources"] = e->sources;
        d["fields"] = fields;
        effects.append(d);
    }
    return effects;
}

std::string TypeOf(py::handle value) { return py::str(py::type::of(value).attr("__name__")); }

// The picture `what` as a C-contiguous (H, W, 4) uint8 array; ValueError otherwise.
Pixels CheckPicture(py::handle value, const std::string& what) {
    if (!py::isinstance<py::array>(value)) {
        throw py::value_error(what + ": expected a NumPy array of shape (H, W, 4), got " + TypeOf(value));
    }
    auto array = py::reinterpret_borrow<py::array>(value);
    if (!array.dtype().is(py::dtype::of<std::uint8_t>())) {
        throw py::value_error(what + ": dtype " + std::string(py::str(array.dtype())) + ", expected uint8");
    }
    if (array.ndim() != 3 || array.shape(2) != 4 || array.shape(0) < 1 || array.shape(1) < 1) {
        throw py::value_error(what + ": shape " + std::string(py::str(array.attr("shape"))) +
                              ", expected (H, W, 4) with H and W at least 1");
    }
    if (array.shape(0) > fx::kMaxSide || array.shape(1) > fx::kMaxSide) {
        throw py::value_error(what + ": sides above " + std::to_string(fx::kMaxSide) + " are not accepted");
    }
    return Pixels::ensure(array);
}

bool IsBgra(const std::string& order) {
    if (order == "rgba") return false;
    if (order == "bgra") return true;
    throw py::value_error("order: \"" + order + "\", expected \"rgba\" or \"bgra\"");
}

// The library reads pixels as BGRA; its record entry points give them back with bytes 0 and 2
// traded, so an RGBA picture goes in swapped and comes out in its own order.
void CopyToBgra(const Pixels& picture, bool bgra, std::uint8_t* to) {
    const auto count = static_cast<std::size_t>(picture.shape(0) * picture.shape(1));
    if (bgra) {
        std::memcpy(to, picture.data(), count * 4);
    } else {
        fx::SwapRedBlue(picture.data(), to, count);
    }
}

fx::Image BgraCopy(const Pixels& picture, bool bgra) {
    fx::Image image(static_cast<int>(picture.shape(1)), static_cast<int>(picture.shape(0)));
    CopyToBgra(picture, bgra, image.pixels.data());
    return image;
}

// One step as Python gives it: (effect, {field: value}, [second, third]).
using StepArgs = std::tuple<std::string, py::dict, py::list>;

fx::Step StepFrom(const StepArgs& args, bool bgra) {
    const auto& [name, params, extras] = args;
    fx::Step step;
    step.effect = &fx::EffectNamed(name);
    const fx::Effect& e = *step.effect;
    step.record = fx::NeutralRecord(e);
    for (auto [key, value] : params) {
        const std::string field_name = py::str(key);
        const fx::Field* field = fx::FindField(e, field_name);
        if (!field) {
            std::string names;
            for (const fx::Field& f : e.fields) names += (names.empty() ? "" : ", ") + std::string(f.name);
            throw py::value_error("effect " + std::string(e.name) + " has no field " + field_name +
                                  " (its fields: " + (names.empty() ? "none" : names) + ")");
        }
        if (py::isinstance<py::bool_>(value) || !(py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value) ||
                                                  py::hasattr(value, "__float__"))) {
            throw py::value_error(field_name + ": expected a number, got " + TypeOf(value));
        }
        const double v = value.cast<double>();
        fx::SetField(*field, fx::CheckValue(*field, v, std::string(py::repr(value))), step.record.data());
    }
    const auto wanted = static_cast<std::size_t>(e.sources - 1);
    if (extras.size() != wanted) {
        throw py::value_error("effect " + std::string(e.name) + " takes " + std::to_string(e.sources) +
                              (e.sources == 1 ? " picture" : " pictures") + ", got " +
                              std::to_string(extras.size() + 1));
    }
    static const char* const kNames[2] = {"second", "third"};
    for (std::size_t i = 0; i < wanted; ++i) {
        if (extras[i].is_none()) {
            // Given frame by frame to Pipeline::Run; the name only marks the source as streamed.
            step.extraStreams[i] = kNames[i];
        } else {
            step.extra[i] = BgraCopy(CheckPicture(extras[i], kNames[i]), bgra);
        }
    }
    return step;
}

class Engine {
public:
    Engine() : gpu_(std::make_unique<fx::Gpu>()) { gpu_->Engine().ReleaseCurContext(); }

    void Close() { gpu_.reset(); }
    bool Closed() const { return !gpu_; }

    CTessaroEngine& Native() {
        if (!gpu_) throw std::runtime_error("the engine is closed");
        return gpu_->Engine();
    }

    py::dict Info() {
        CTessaroEngine& engine = Native();
        const fx::GlInfo& gl = gpu_->Info();
        char test[kMessageSize] = {};
        engine.GetTestMsg(test, sizeof test);
        py::dict d;
        d["vendor"] = gl.vendor;
        d["renderer"] = gl.renderer;
        d["version"] = gl.version;
        d["glsl_version"] = gl.shadingLanguage;
        d["max_texture_size"] = gl.maxTextureSize;
        d["capable"] = engine.isGpuEnabled() == 1;
        d["test_message"] = std::string(test);
        return d;
    }

    // The library's reason for the last failure, for a RuntimeError.
    std::string Why(const std::string& what) {
        char message[kMessageSize] = {};
        Native().GetErrMsg(message, sizeof message);
        return message[0] ? what + ": " + message : what;
    }

    void CheckSize(int width, int height, bool fields, const std::string& what) { gpu_->CheckSize(width, height, fields, what); }

private:
    std::unique_ptr<fx::Gpu> gpu_;
};

// Steps checked once and run on any number of frames; the chain of records for a frame shape is
// kept, so the steps' GPU objects and results are reused frame after frame. Over a stream, frame
// `index` gets the time fields of the effect table's time rule at `rate` frames per second.
class Pipeline {
public:
    Pipeline(Engine& engine, const std::vector<StepArgs>& steps, bool fields, const std::string& order, double rate)
        : engine_(engine), bgra_(IsBgra(order)) {
        if (steps.empty()) throw py::value_error("a chain needs at least one effect");
        if (!(rate >= 0.0) || !std::isfinite(rate)) throw py::value_error("rate: expected frames per second above 0");
        program_.fields = fields;
        program_.frameSeconds = rate > 0.0 ? 1.0 / rate : 0.0;
        for (const StepArgs& s : steps) program_.steps.push_back(StepFrom(s, bgra_));
        streamed_ = program_.ExtraStreams().size();
    }

    py::array Run(py::handle frame_value, py::object out_value, long long index, const py::list& streamed_values) {
        const Pixels frame = CheckPicture(frame_value, "frame");
        const int width = static_cast<int>(frame.shape(1));
        const int height = static_cast<int>(frame.shape(0));
        if (program_.fields && height % 2 != 0) {
            throw py::value_error("frame: an interlaced frame needs an even height, got " + std::to_string(height));
        }
        py::array_t<std::uint8_t> out = Output(out_value, width, height);
        if (streamed_values.size() != streamed_) {
            throw py::value_error("expected " + std::to_string(streamed_) + " streamed sources, got " +
                                  std::to_string(streamed_values.size()));
        }
        // The chain takes the frame and, right after it, one frame of each streamed source.
        const std::size_t frameBytes = static_cast<std::size_t>(width) * height * 4;
        slot_.resize(frameBytes * (1 + streamed_));
        CopyToBgra(frame, bgra_, slot_.data());
        for (std::size_t i = 0; i < streamed_; ++i) {
            const Pixels picture = CheckPicture(streamed_values[i], "streamed source");
            if (picture.shape(0) != height || picture.shape(1) != width) {
                throw py::value_error("streamed source: shape " + std::string(py::str(picture.attr("shape"))) +
                                      " differs from the frame's");
            }
            CopyToBgra(picture, bgra_, slot_.data() + frameBytes * (1 + i));
        }
        engine_.CheckSize(width, height, program_.fields, "frame");
        for (const fx::Step& s : program_.steps) {
            for (const fx::Image& extra : s.extra) {
                if (!extra.pixels.empty()) engine_.CheckSize(extra.width, extra.height, program_.fields, s.effect->name);
            }
        }
        CTessaroEngine& engine = engine_.Native();
        fx::Chain& chain = ChainFor(width, height);
        std::uint8_t* result = out.mutable_data();
        std::string failure;
        {
            py::gil_scoped_release released;
            if (engine.SelectCurContext() != 0) {
                failure = "the engine's GL context is in use on another thread (one engine per thread)";
            } else {
                try {
                    chain.Run(index, slot_.data(), result);
                } catch (const fx::Error& e) {
                    failure = e.what();
                }
                engine.ReleaseCurContext();
            }
            if (failure.empty() && bgra_) fx::SwapRedBlue(result, static_cast<std::size_t>(width) * height);
        }
        if (!failure.empty()) throw std::runtime_error(engine_.Why(failure));
        return out;
    }

private:
    static py::array_t<std::uint8_t> Output(py::object value, int width, int height) {
        if (value.is_none()) return py::array_t<std::uint8_t>({height, width, 4});
        const Pixels given = CheckPicture(value, "out");
        if (given.ptr() != value.ptr() || !given.writeable()) {
            throw py::value_error("out: expected a writable C-contiguous array");
        }
        if (given.shape(0) != height || given.shape(1) != width) {
            throw py::value_error("out: shape " + std::string(py::str(given.attr("shape"))) + " differs from the frame's");
        }
        return given;
    }

    fx::Chain& ChainFor(int width, int height) {
        if (!chain_ || program_.width != width || program_.height != height) {
            chain_.reset();
            program_.width = width;
            program_.height = height;
            chain_ = std::make_unique<fx::Chain>(engine_.Native(), program_);
        }
        return *chain_;
    }

    Engine& engine_;
    bool bgra_;
    fx::Program program_;  // the chain keeps a reference to it
    std::size_t streamed_ = 0;
    std::unique_ptr<fx::Chain> chain_;
    std::vector<std::uint8_t> slot_;
};

}  // namespace

PYBIND11_MODULE(_tessaro, m) {
    m.doc() = "TessaroEngine's GPU effects on NumPy arrays (native half of the tessaro package)";

    // The tool's own failures: bad input is the caller's ValueError, the rest a RuntimeError.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const fx::Error& e) {
            if (e.status == fx::kExitBadInput) {
                PyErr_SetString(PyExc_ValueError, e.what());
            } else {
                PyErr_SetString(PyExc_RuntimeError, e.what());
            }
        }
    });

    m.def("effects", &EffectList, "Every effect with its sources and record fields.");

    py::class_<Engine>(m, "Engine")
        .def(py::init<>())
        .def("close", &Engine::Close)
        .def_property_readonly("closed", &Engine::Closed)
        .def("info", &Engine::Info);

    py::class_<Pipeline>(m, "Pipeline")
        .def(py::init<Engine&, const std::vector<StepArgs>&, bool, const std::string&, double>(),
             py::keep_alive<1, 2>(), py::arg("engine"), py::arg("steps"), py::arg("fields"), py::arg("order"),
             py::arg("rate") = 0.0)
        .def("run", &Pipeline::Run, py::arg("frame"), py::arg("out") = py::none(), py::arg("index") = 0,
             py::arg("streamed") = py::list());
}
