#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/BlurParams.h"

namespace tessaro {

// Directional, radial and Gaussian blurs and a plain copy. The Gaussian shrinks the picture
// (sampling a mirrored tile grid), blurs it, grows it back and smooths it, ping-ponging between
// the two targets; the vertex shader scales the quad for the shrink and the grow.
//
// Each Gaussian grid weighs a tap by a product of one weight across and one down, so where the
// sampler reads single texels (nearest, as render targets are read) a pass is drawn as two: the
// grid's rows summed into a float target, then its columns over those sums. A memory picture's
// shrink samples the levels through the anisotropic filter, which mixes texels of both axes, and
// in a scaled pass the columns whose reads fall on texel edges (where rounding picks the texel
// row by row) sum their grid in 2-D. The first two passes draw only the part of the picture the grow reads.
class GpuEffectBlur : public GpuEffectBase {
public:
    GpuEffectBlur();
    int Init() override;
    int SetParams(const void* record) override;
    int Render() override;

private:
    // Pixels of the frame (or of each field) a pass draws, in the frame's or the field's own
    // coordinates.
    struct Region {
        int x0, y0, x1, y1;
    };

    void SetExtraUniforms(int field) override;
    // tileGrid: the shrink's grid of mirrored tiles, whose reads wrap by repeating.
    void SetPass(float type, float scaleX, float scaleY, bool tileGrid = false);
    void SetTaps(int n);
    // The frame, or each field, drawn with `draw` and the main program, held to `region`.
    void DrawGrid(void (*draw)(), const Region& region);
    // The pass as two: rows of the texture bound on unit 0 into the float target, then columns
    // into the bound target, each with the geometry and the quad scale of the 2-D pass; wrapT is
    // the source's vertical wrapping (repeat: the shrink's tile grid).
    // `edges`: some columns' reads across fall on texel edges (ClearOfTexelEdges); those
    // columns sum the grid in 2-D within the second pass.
    void DrawSeparable(void (*draw)(), int taps, float scaleX, float scaleY, GLint wrapT, const Region& region,
                       bool edges);
    static void SetWeights(GLint location, int taps, float sigma);
    // The frame, or each field, drawn with `draw` and the taps program, held to `region` (to its
    // columns alone when the rows a later pass reads are not known).
    void DrawTapFields(void (*draw)(), const Region& region, bool wholeColumns);

    BlurParams params{};
    GLuint tapsProgram = 0;
    GLint tapsFrame = -1, tapsAcross = -1, tapsDown = -1, tapsEdges = -1, tapsCount = -1, tapsRows = -1;
    GLint tapsTileGrid = -1, tapsScaleX = -1, tapsScaleY = -1;
};

}  // namespace tessaro
