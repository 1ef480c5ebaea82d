// The camera the geometry effects share: a picture of half-height 1 at distance 3 just fills the
// view, as the neutral picture-in-picture placement and the flat page need.
#pragma once

#include "effects/base/GpuEffectBase.h"
#include "platform/Gl.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace tessaro::camera {

constexpr float kFovy = 36.85f;  // degrees, vertical
constexpr double kNear = 0.0001;
constexpr double kFar = 20.0;
constexpr double kDistance = 3.0;
constexpr double kRadiansToDegrees = 57.2957795129;

// Loads the perspective of the given field of view and aspect, the picture plane kDistance away,
// into the projection matrix; the matrix mode is left at GL_PROJECTION.
inline void LoadPerspective(double fovy, double aspect) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovy, aspect, kNear, kFar);
}

// The flat view: the neutral camera looking at the picture plane.
inline void LoadFlatView(double aspect) {
    LoadPerspective(kFovy, aspect);
    glTranslatef(0.0f, 0.0f, static_cast<float>(-kDistance));
}

// A flat picture as the flat view draws it: the quad of half-height 1, scaled by (scaleX, scaleY)
// in a frame turned by `angle` (radians) and turned back after the projection, `depth` in front
// of the eye; `sRange` of the texture's s coordinate spans the quad's width.
struct FlatPicture {
    double sRange = 1.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double angle = 0.0;
    double depth = kDistance;
};

// Texels of `texture` per pixel of a `width` × `height` viewport along the long and short axes of
// a pixel's footprint on `picture`: the singular values of the inverse of the (affine) map from
// texels to pixels. A picture that collapses to a line or a point has an infinite long axis.
inline Footprint FlatFootprint(Shape texture, int width, int height, const FlatPicture& picture) {
    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    const double p11 = 1.0 / std::tan(kFovy / 2.0 * std::numbers::pi / 180.0);
    const double k = p11 / picture.depth;
    const double c = std::cos(picture.angle);
    const double s = std::sin(picture.angle);
    // R(-angle) diag(scaleX, scaleY) R(angle), then the viewport's and the texture's scales.
    const double sx = picture.scaleX, sy = picture.scaleY;
    const double m[2][2] = {{c * c * sx + s * s * sy, c * s * (sy - sx)}, {c * s * (sy - sx), s * s * sx + c * c * sy}};
    const double rows[2] = {k * width / 2.0, k * height / 2.0};
    const double columns[2] = {2.0 / (picture.sRange * std::max(texture.width, 1)), 2.0 / std::max(texture.height, 1)};
    double j[2][2];
    for (int r = 0; r < 2; ++r) {
        for (int q = 0; q < 2; ++q) j[r][q] = rows[r] * m[r][q] * columns[q];
    }
    const double sum = j[0][0] * j[0][0] + j[0][1] * j[0][1] + j[1][0] * j[1][0] + j[1][1] * j[1][1];
    const double det = std::fabs(j[0][0] * j[1][1] - j[0][1] * j[1][0]);
    const double largest = std::sqrt((sum + std::sqrt(std::max(sum * sum - 4 * det * det, 0.0))) / 2);
    if (!(largest > 0.0) || !(picture.depth > 0.0)) return {static_cast<float>(kInfinite), static_cast<float>(kInfinite)};
    return {static_cast<float>(det > 0.0 ? largest / det : kInfinite), static_cast<float>(1.0 / largest)};
}

// Anisotropy for drawing `picture` from the texture bound on the active unit into the viewport of
// the frame or of one field of `output`: by the footprint's shrink, or (`foreshortened`, a draw
// that bends the picture away from the eye) wherever the footprint allows it. Where the draw
// also bends part of the picture into a smaller shape than `picture`, `tightest` is that shape:
// its footprint bounds the work (the level and whether it can be covered at all).
inline void SetFlatAnisotropy(const GpuCpuBuffer& output, const FlatPicture& picture, bool foreshortened,
                              const FlatPicture& tightest) {
    const Shape texture = BoundTextureShape();
    const int height = output.iGpuFieldMode != 0 ? output.iHeight / 2 : output.iHeight;
    const Footprint f = FlatFootprint(texture, output.iWidth, height, picture);
    const Footprint bound = FlatFootprint(texture, output.iWidth, height, tightest);
    SetFootprintAnisotropy(foreshortened || ShrinksUnequally(f), bound, texture);
}
inline void SetFlatAnisotropy(const GpuCpuBuffer& output, const FlatPicture& picture, bool foreshortened) {
    SetFlatAnisotropy(output, picture, foreshortened, picture);
}

}  // namespace tessaro::camera
