#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/PageCurlParams.h"

namespace tessaro {

// Page curl: the picture, a flat 100 × 60 mesh, is rolled up around a cylinder in the vertex
// stage and lit there with a highlight and a shadow; a second picture (or transparent black)
// shows where the page has rolled away. The second picture is drawn flat through the same program.
class GpuEffectCurl : public GpuEffectBase {
public:
    GpuEffectCurl();

    int SetParams(const void* params) override;
    int Render() override;
    int RenderSecond() override;
    int ClearTarget() override;

private:
    struct FieldPass {
        int element;
        int x0;
        int field;
        float s0;
        float s1;
    };

    int Draw(bool second);
    void DrawField(const FieldPass& pass, bool second, int height, float aspect, float pageDy);

    PageCurlParams params{};
};

}  // namespace tessaro
