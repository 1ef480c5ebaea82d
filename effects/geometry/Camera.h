// The camera the geometry effects share: a picture of half-height 1 at distance 3 just fills the
// view, as the neutral picture-in-picture placement and the flat page need.
#pragma once

#include "platform/Gl.h"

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

}  // namespace tessaro::camera
