/*
 * Turns the key record into uniforms and draws one or two passes. Plain scaled integers go through
 * the table, while packed colours and offset values are computed in SetExtraUniforms. Render draws
 * the key and, if spill suppression is on, draws again from that result with the step uniform
 * changed.
 */
#include "effects/colour/GpuEffectChromaKey.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = ChromaKeyParams;
// Indices into kUniforms, starting at 1 because the selector holds entry 0; moving a table row
// means moving its enumerator too.
enum : std::size_t { kColR = 1, kColG, kColB, kColWR, kColWG, kColWB, kChroma, kLevelA, kRange, kStep };
const Uniform kUniforms[] = {
    SelectorUniform("fCurFrame"),
    ComputedUniform("fColR"),
    ComputedUniform("fColG"),
    ComputedUniform("fColB"),
    ComputedUniform("fColWR"),
    ComputedUniform("fColWG"),
    ComputedUniform("fColWB"),
    ComputedUniform("dblChroma"),
    ComputedUniform("dblLevelA"),
    ComputedUniform("dbRange"),
    ComputedUniform("iRenderStep"),  // written by Render only
    IntAsFloatUniform("fMinS", offsetof(P, iMinS), 1.0f / 100),
    IntAsFloatUniform("fMinA", offsetof(P, iMinA), 1.0f / 100),
    IntAsFloatUniform("sigma", offsetof(P, iSigma), 1.0f / 10),
    IntAsFloatUniform("iInvert", offsetof(P, iInvert)),
    IntAsFloatUniform("dblLevelY", offsetof(P, iLevelY), 1.0f / 1024),
};
const EffectDesc kDesc{.fragmentId = 289, .vertexId = 290, .uniforms = kUniforms, .readsOneToOne = true};

// Byte `shift / 8` of a COLORREF-packed value, as 0..1.
float Byte(std::int32_t packed, int shift) {
    // For example, 0x00FF8000 with shift 8 gives 0x80, so 128 / 255, about 0.502.
    return static_cast<float>((static_cast<std::uint32_t>(packed) >> shift) & 0xFFu) / 255.0f;
}

}  // namespace

GpuEffectChromaKey::GpuEffectChromaKey() : GpuEffectBase(kDesc, &params, sizeof params) {}

void GpuEffectChromaKey::SetExtraUniforms(int) {
    SetFloat(kColR, Byte(params.valKeyColor, 0));
    SetFloat(kColG, Byte(params.valKeyColor, 8));
    SetFloat(kColB, Byte(params.valKeyColor, 16));
    SetFloat(kColWR, Byte(params.valKeyWeights, 0));
    SetFloat(kColWG, Byte(params.valKeyWeights, 8));
    SetFloat(kColWB, Byte(params.valKeyWeights, 16));
    // Percentages become factors around 1: -100 gives 0, 0 gives 1 and 100 gives 2.
    SetFloat(kChroma, static_cast<float>(params.iChroma / 100.0 + 1.0));
    SetFloat(kLevelA, static_cast<float>(params.iLevelA / 100.0 + 1.0));
    // The small addend keeps a range of 0 from reaching the shader as exactly 0; 100 gives 5.0001.
    SetFloat(kRange, static_cast<float>(params.iRange / 100.0 * 5.0 + double{0.0001f}));
}

int GpuEffectChromaKey::Render() {
    BeginDefaultPass();
    // Uniforms keep their value between draws, so the 1 left by an earlier two-pass call has to be
    // reset.
    SetFloat(kStep, 0.0f);
    DrawFrameOrFields();
    if (params.isSpillSuppress != 0) {
        // The edge pass reads the key just drawn; pCurTarget stays switched, so consecutive calls
        // alternate between the two targets.
        NextPingPongPass();
        SetFloat(kStep, 1.0f);
        DrawFrameOrFields();
    }
    EndDefaultPass();
    return 0;
}

TESSARO_REGISTER_EFFECT(kEffectChromaKey, GpuEffectChromaKey)

}  // namespace tessaro
