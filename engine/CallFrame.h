// The call sequences every entry point runs, written once.
#pragma once

#include "engine/TessaroRecords.h"

#include <utility>

namespace tessaro {

class TessaroKernel;
class GpuEffectBase;

// R0: 0 once the effect ran. RL: the status of the last step (publication 0, or the read-back's
// OR of GL error codes, -1 without destination memory).
enum class ResultRule { R0, RL };

// The -1 of an exception that reached an entry point (`what` names it, with `id` when above 0),
// with one line in the kernel's error message. Called inside a handler only.
int CaughtException(TessaroKernel* kernel, const char* what, int id = 0) noexcept;

// Runs an entry point's body so that no exception reaches the host: it becomes -1. `kernel` is
// read when an exception arrives, so a body that replaces the engine's kernel reports to the new one.
template <class Body>
int Guarded(TessaroKernel* const& kernel, const char* what, int id, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return CaughtException(kernel, what, id);
    }
}

// Looks the effect up for a record call; null (the entry point returns -1, the kernel's error
// message says why) when the engine has no kernel, no GL context is current on this thread, the
// id names no class, a record is missing or has a shape the GL cannot hold, or a source whose
// memory is to be read states a size (iCpuSize) smaller than its picture at `bytesPerPixel`.
GpuEffectBase* EffectForCall(TessaroKernel* kernel, int id, GpuCpuBuffer* const* sources, int count,
                             int fieldLayout, const GpuCpuBuffer* destination, int bytesPerPixel = 4);

// Publication when destination.isReadBack is 0, read-back otherwise; the entry point's result.
int FinishCall(GpuEffectBase* effect, GpuCpuBuffer* destination, ResultRule rule);

// The generic record sequence for one, two or three sources (units 0, 1, 2).
int RunSources(TessaroKernel* kernel, int id, GpuCpuBuffer* const* sources, int count,
               int fieldLayout, GpuCpuBuffer* destination, const void* params, ResultRule rule);

inline int OneSource(TessaroKernel* kernel, int id, GpuCpuBuffer* source, int fieldLayout,
                     GpuCpuBuffer* destination, const void* params, ResultRule rule) {
    GpuCpuBuffer* const sources[1] = {source};
    return RunSources(kernel, id, sources, 1, fieldLayout, destination, params, rule);
}

// The raw-memory sequence: records built on the stack, byte order kept. `fieldFlag` marks both
// pictures as interlaced (nonzero) or frames.
int RunPixels(TessaroKernel* kernel, int id, unsigned char* srcPixels, const tagPicProps* srcProps,
              int fieldFlag, unsigned char* dstPixels, const tagPicProps* dstProps,
              const void* params);
// The same with a field flag per picture, and the effect's ClearTarget before its pass.
int RunPixelsCleared(TessaroKernel* kernel, int id, unsigned char* srcPixels,
                     const tagPicProps* srcProps, int srcFieldFlag, unsigned char* dstPixels,
                     const tagPicProps* dstProps, int dstFieldFlag, const void* params);

// -1 for a raw-memory call without one of its picture descriptions, saying so.
int MissingProps(TessaroKernel* kernel, int id);

// A stack record for the raw-memory sequences: all zero but the size, aspect 16 : 9 and the flag.
GpuCpuBuffer PixelRecord(const tagPicProps& props, int isInterlaced);

// The sequence of the effects that draw a picture (Render) over a cleared target, or over a second
// picture drawn first (RenderSecond) when `second` is not null. Each picture has an input texture
// of its own shape (units 0 and 1), and both are bound before the target is cleared, so a swap
// away from the instance's own previous result never clears what is still to be read. Rule RL.
int RunOverSecond(TessaroKernel* kernel, int id, GpuCpuBuffer* source, GpuCpuBuffer* second,
                  int fieldLayout, GpuCpuBuffer* destination, const void* params);

}  // namespace tessaro
