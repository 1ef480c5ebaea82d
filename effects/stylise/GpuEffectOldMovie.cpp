/*
 * Turns the host's integer defect amounts into the float strengths one shader pass reads.
 * SetExtraUniforms sends each on/off flag and amount through Strength, so that one float carries
 * both the switch and the size of a defect. Time and frequency have no switch and are worked out
 * first, because the time is checked against the frequency.
 */
#include "effects/stylise/GpuEffectOldMovie.h"

#include <cmath>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

// Starts at 1 because the selector holds slot 0 of kUniforms.
enum : std::size_t { kTime = 1, kFrequency, kJitter, kLineFlick, kRandFlick, kBlotches, kGrain, kVignette };
const Uniform kUniforms[] = {
    SelectorUniform("fCurFrame"),
    ComputedUniform("iGlobalTime"),
    ComputedUniform("iFrequency"),
    ComputedUniform("iJitter"),
    ComputedUniform("iUseLineFlick"),
    ComputedUniform("iUseRandFlick"),
    ComputedUniform("iBlotches"),
    ComputedUniform("iGrain"),
    ComputedUniform("iVignetteBorder"),
    ComputedUniform("iLumaBW"),  // declared by the shader, never written
};
const EffectDesc kDesc{.fragmentId = 273, .vertexId = 274, .uniforms = kUniforms, .readsOneToOne = true};

// The shader reads a negative strength as "defect off".
float Strength(std::uint8_t on, std::int32_t amount, double divisor) {
    // The double divisor keeps the fraction: 50 over 100.0 gives 0.5. A defect switched on with
    // amount 0 sends 0, which is not the -1 of "off".
    return on ? static_cast<float>(amount / divisor) : -1.0f;
}

}  // namespace

GpuEffectOldMovie::GpuEffectOldMovie() : GpuEffectBase(kDesc, &params, sizeof params) {}

void GpuEffectOldMovie::SetExtraUniforms(int) {
    const auto frequency = static_cast<float>(params.iFrequencyAmount / 100.0);
    // A time whose step is not a finite number would give no defined defects: it counts as 0.
    const float time = std::isfinite(params.fTime * 5.0f * frequency) ? params.fTime : 0.0f;
    SetFloat(kTime, time);
    SetFloat(kFrequency, frequency);
    // The much larger divisor keeps this strength small: an amount of 100 gives 0.005.
    SetFloat(kJitter, Strength(params.isJitter, params.iJitterAmount, 20000.0));
    SetFloat(kLineFlick, Strength(params.isLineFlick, params.iLineFlickAmount, 100.0));
    SetFloat(kRandFlick, Strength(params.isRandFlick, params.iRandFlickAmount, 100.0));
    SetFloat(kBlotches, Strength(params.isBlotches, params.iBlotchesAmount, 100.0));
    SetFloat(kGrain, Strength(params.isGrain, params.iGrainAmount, 300.0));
    SetFloat(kVignette, Strength(params.isVignette, params.iVignetteAmount, 350.0));
}

TESSARO_REGISTER_EFFECT(kEffectOldMovie, GpuEffectOldMovie)

}  // namespace tessaro
