// Effect classes register their factory under their id from their own source file:
//   TESSARO_REGISTER_EFFECT(kEffectBlur, GpuEffectBlur)
#pragma once

#include "kernel/EffectIds.h"

#include <new>

namespace tessaro {

class GpuEffectBase;
using EffectFactory = GpuEffectBase* (*)();

struct EffectRegistration {
    EffectRegistration(int id, EffectFactory make);
};

// The factory registered under `id`, or null.
EffectFactory FactoryOf(int id);

}  // namespace tessaro

#define TESSARO_REGISTER_EFFECT(id, Class)                                                   \
    namespace {                                                                              \
    const ::tessaro::EffectRegistration kRegistration##Class(                                \
        id, []() -> ::tessaro::GpuEffectBase* { return new (std::nothrow) Class; });         \
    }
