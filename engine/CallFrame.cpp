/*
 * Carries an effect call from the host's arguments to its result. EffectForCall checks the kernel,
 * the context and the records and finds the effect; a sequence then sets the parameters, prepares,
 * uploads, binds and draws. Record calls end in FinishCall, while the raw-memory sequence reads
 * back by itself. The effect instance carries state from step to step, so the order within a
 * sequence matters. The public Run functions wrap their sequence in Guarded, which turns an
 * exception into -1.
 */
#include "engine/CallFrame.h"

#include "effects/base/GpuEffectBase.h"
#include "kernel/TessaroKernel.h"

#include <exception>
#include <new>

namespace tessaro {

int CaughtException(TessaroKernel* kernel, const char* what, int id) noexcept {
    // Without a kernel there is nowhere to put a message, and the caller still gets -1.
    const auto say = [&](const char* reason) {
        if (!kernel) return;
        if (id > 0) {
            kernel->Fail("%s %d: stopped by an exception: %s", what, id, reason);
        } else {
            kernel->Fail("%s: stopped by an exception: %s", what, reason);
        }
    };
    try {
        // Raises the exception being handled again so that the clauses below can sort it by type.
        // With no exception active, a bare throw would end the process.
        throw;
    } catch (const std::bad_alloc&) {
        // Must stand before std::exception, its base class, which would otherwise take this case
        // too.
        say("out of memory");
    } catch (const std::exception& e) {
        say(e.what());
    } catch (...) {
        say("not a standard exception");
    }
    return -1;
}

namespace {

bool RecordFits(TessaroKernel* kernel, int id, const char* role, const GpuCpuBuffer* record,
                int fieldLayout) {
    // A null result means the record can be used; otherwise it is the end of the sentence reported
    // below.
    const char* problem = RecordProblem(record, fieldLayout, kernel->MaxTextureSize());
    if (!problem) return true;
    // A missing record has no size to print, so it gets the shorter message.
    if (!record) {
        kernel->Fail("effect %d: the %s %s", id, role, problem);
    } else {
        kernel->Fail("effect %d: the %s of %d x %d %s", id, role, record->iWidth, record->iHeight,
                     problem);
    }
    return false;
}

}  // namespace

GpuEffectBase* EffectForCall(TessaroKernel* kernel, int id, GpuCpuBuffer* const* sources, int count,
                             int fieldLayout, const GpuCpuBuffer* destination, int bytesPerPixel) {
    // Checked first because each later failure is reported through the kernel.
    if (!kernel) return nullptr;
    // Without a current context every GL call would abort the process; in another engine's
    // context the effect's objects would be made where they do not belong.
    if (kernel->CheckCurrentContext() != 0) return nullptr;
    GpuEffectBase* effect = kernel->GetEffect(id);
    if (!effect) {
        kernel->Fail("effect %d: %s", id,
                     kernel->HasWindow() ? "the library has no such effect, or could not make it"
                                         : "the engine has no window and context");
        return nullptr;
    }
    const char* const roles[3] = {"first source", "second source", "third source"};
    // This loop covers every source before the memory check below dereferences them, so that check
    // needs no null test.
    for (int i = 0; i < count; ++i) {
        if (!RecordFits(kernel, id, roles[i % 3], sources[i], fieldLayout)) return nullptr;
    }
    if (!RecordFits(kernel, id, "destination", destination, fieldLayout)) return nullptr;
    // Memory the host states is never read past; a source on the GPU is not read from memory.
    for (int i = 0; i < count; ++i) {
        const GpuCpuBuffer& s = *sources[i];
        // For example, a 100 x 100 picture at 4 bytes per pixel takes 40000 bytes.
        if (effect->StatesTooLittleMemory(s, bytesPerPixel)) {
            kernel->Fail("effect %d: the %s states %d bytes of memory, less than its %d x %d picture",
                         id, roles[i % 3], s.iCpuSize, s.iWidth, s.iHeight);
            return nullptr;
        }
    }
    return effect;
}

int FinishCall(GpuEffectBase* effect, GpuCpuBuffer* destination, ResultRule rule) {
    // The result is published or read back before EndCall closes the call, and its status is kept
    // for the rule below.
    const int status = destination->isReadBack == 0 ? effect->PublishResult(destination)
                                                    : effect->ReadBack(destination);
    effect->EndCall();
    // Under R0 a failed read-back is neither returned nor reported here; only RL passes the status
    // on.
    if (rule == ResultRule::R0) return 0;
    if (status == -1) effect->Fail("the destination has no memory to read back into");
    return status;
}

namespace {

// The steps are the same for each count; only the variants of Prepare, Upload and Bind differ. The
// caller's `fieldLayout` is stored in the instance before preparation and stays there after the
// call.
int SourcesSequence(TessaroKernel* kernel, int id, GpuCpuBuffer* const* sources, int count,
                    int fieldLayout, GpuCpuBuffer* destination, const void* params, ResultRule rule) {
    GpuEffectBase* effect = EffectForCall(kernel, id, sources, count, fieldLayout, destination);
    if (!effect) return -1;
    effect->SetParams(params);
    effect->iFieldArg = fieldLayout;
    effect->BeginCall(sources, count);
    switch (count) {
    case 1:
        effect->Prepare1(sources[0], destination);
        effect->UploadInput(sources[0]);
        effect->BindInput(sources[0]);
        break;
    case 2:
        effect->Prepare2(sources[0], sources[1], destination);
        effect->UploadInputs2(sources[0], sources[1]);
        effect->BindInputs2(sources[0], sources[1]);
        break;
    // Any count other than 1 or 2 lands here and reads three entries of `sources`.
    default:
        effect->Prepare3(sources[0], sources[1], sources[2], destination);
        effect->UploadInputs3(sources[0], sources[1], sources[2]);
        effect->BindInputs3(sources[0], sources[1], sources[2]);
        break;
    }
    effect->Render();
    return FinishCall(effect, destination, rule);
}

}  // namespace

int RunSources(TessaroKernel* kernel, int id, GpuCpuBuffer* const* sources, int count,
               int fieldLayout, GpuCpuBuffer* destination, const void* params, ResultRule rule) {
    return Guarded(kernel, "effect", id, [&] {
        return SourcesSequence(kernel, id, sources, count, fieldLayout, destination, params, rule);
    });
}

int MissingProps(TessaroKernel* kernel, int id) {
    return kernel ? kernel->Fail("effect %d: a picture description (tagPicProps) is missing", id) : -1;
}

GpuCpuBuffer PixelRecord(const tagPicProps& props, int isInterlaced) {
    GpuCpuBuffer r;
    // Gives the fields not set below defined values, since the record is a local variable.
    ResetRecord(&r);
    r.iWidth = props.iWidth;
    r.iHeight = props.iHeight;
    r.isInterlaced = isInterlaced;
    return r;
}

namespace {

// Wraps the two memory blocks in records so that they pass the same checks as a record call. The
// pixel pointers go straight to the upload and the read-back and are not stored in the records.
int RawMemorySequence(TessaroKernel* kernel, int id, unsigned char* srcPixels,
                      const tagPicProps* srcProps, int srcFieldFlag, unsigned char* dstPixels,
                      const tagPicProps* dstProps, int dstFieldFlag, const void* params, bool clear) {
    // Comes before the kernel check because the descriptions are dereferenced next; MissingProps
    // copes with a null kernel.
    if (!srcProps || !dstProps) return MissingProps(kernel, id);
    GpuCpuBuffer source = PixelRecord(*srcProps, srcFieldFlag);
    GpuCpuBuffer destination = PixelRecord(*dstProps, dstFieldFlag);
    GpuCpuBuffer* const sources[1] = {&source};
    // The shapes follow the call's own flags, so targets and transfers agree whatever field
    // argument a record call left in the instance.
    GpuEffectBase* effect = EffectForCall(kernel, id, sources, 1, -1, &destination);
    if (!effect) return -1;
    effect->SetParams(params);
    // The instance outlives this call, so the field argument of the last record call is put back
    // after EndCall.
    const int savedFieldArg = effect->iFieldArg;
    effect->iFieldArg = -1;
    effect->BeginCall(sources, 1);
    effect->Prepare1(&source, &destination);
    effect->UploadPixels(srcPixels, &source);
    effect->BindInput(&source);
    // The clear comes after the input is bound and before the pass that draws over it.
    if (clear) effect->ClearTarget();
    effect->Render();
    const int status = effect->ReadBackPixels(dstPixels, &destination);
    effect->EndCall();
    effect->iFieldArg = savedFieldArg;
    if (status == -1) effect->Fail("effect %d: no destination memory to read back into", id);
    return status;
}

}  // namespace

int RunPixels(TessaroKernel* kernel, int id, unsigned char* srcPixels, const tagPicProps* srcProps,
              int fieldFlag, unsigned char* dstPixels, const tagPicProps* dstProps,
              const void* params) {
    return Guarded(kernel, "effect", id, [&] {
        return RawMemorySequence(kernel, id, srcPixels, srcProps, fieldFlag, dstPixels, dstProps,
                                 fieldFlag, params, false);
    });
}

int RunPixelsCleared(TessaroKernel* kernel, int id, unsigned char* srcPixels,
                     const tagPicProps* srcProps, int srcFieldFlag, unsigned char* dstPixels,
                     const tagPicProps* dstProps, int dstFieldFlag, const void* params) {
    return Guarded(kernel, "effect", id, [&] {
        return RawMemorySequence(kernel, id, srcPixels, srcProps, srcFieldFlag, dstPixels, dstProps,
                                 dstFieldFlag, params, true);
    });
}

namespace {

// With a second picture, RenderSecond draws it on the cleared target and Render then draws the
// source over it. Without one, the source is drawn over the cleared target alone.
int OverSecondSequence(TessaroKernel* kernel, int id, GpuCpuBuffer* source, GpuCpuBuffer* second,
                       int fieldLayout, GpuCpuBuffer* destination, const void* params) {
    GpuCpuBuffer* const sources[2] = {source, second};
    // A null second picture is left out of the count, so EffectForCall does not reject it as a
    // missing record.
    const int count = second ? 2 : 1;
    GpuEffectBase* effect = EffectForCall(kernel, id, sources, count, fieldLayout, destination);
    if (!effect) return -1;
    effect->SetParams(params);
    effect->iFieldArg = fieldLayout;
    effect->BeginCall(sources, count);
    if (second) {
        effect->Prepare2(source, second, destination);
        effect->UploadInputs2(source, second);
        effect->BindInput(source);
        // Only the middle place is filled, so this call names the second picture alone; the source
        // was bound by the line before.
        effect->BindInputs3(nullptr, second, nullptr);
        effect->ClearTarget();
        effect->RenderSecond();
    } else {
        effect->Prepare1(source, destination);
        effect->UploadInput(source);
        effect->BindInput(source);
        effect->ClearTarget();
    }
    effect->Render();
    return FinishCall(effect, destination, ResultRule::RL);
}

}  // namespace

int RunOverSecond(TessaroKernel* kernel, int id, GpuCpuBuffer* source, GpuCpuBuffer* second,
                  int fieldLayout, GpuCpuBuffer* destination, const void* params) {
    return Guarded(kernel, "effect", id, [&] {
        return OverSecondSequence(kernel, id, source, second, fieldLayout, destination, params);
    });
}

}  // namespace tessaro
