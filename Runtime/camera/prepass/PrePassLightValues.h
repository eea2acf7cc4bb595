#pragma once
// The values one light hands the pre-pass lighting shader that follow from
// the light alone: its "_LightMatrix0", the way its shape is drawn, and its
// colour. The light matrix is this path's own: a point light's is its plain
// world-to-light matrix (the shader attenuates by "_LightPos"), a spot's
// projects onto its cookie with the projective divide left to the shader.
// Pure arithmetic; main thread.

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Matrix4x4f.h"

/// What of a light the matrix depends on.
struct PrePassLightShape
{
    int type = 0;
    float range = 10.0f;
    float cotanHalfSpotAngle = 1.0f;
    float cookieSize = 10.0f;
};

/// "_LightMatrix0" from the light's world-to-light matrix (no scale).
/// Point: worldToLight. Directional: T(0.5, 0.5, 0) S(1/cookie, 1/cookie, 0)
/// worldToLight. Spot: T(0.5, 0.5, 0) P(cotangent, near 0, far range)
/// S(-0.5, -0.5, 1) worldToLight, whose x/w and y/w run 0..1 across the cone.
Matrix4x4f PrePassLightMatrix(const PrePassLightShape& light, const Matrix4x4f& worldToLight);

/// The light is drawn as a screen quad, not as its volume: directional and
/// area lights, and volumes crossing both clip planes. The shader's
/// "_LightAsQuad" says the same, so that it takes its view rays from the
/// quad's normals exactly when a quad is drawn.
bool PrePassLightDrawnAsQuad(int type, bool crossesNear, bool crossesFar);

/// Twice the colour (red, green and blue linear when the colour space is)
/// times the intensity; alpha twice alpha times the intensity.
ColorRGBAf PrePassLightColor(const ColorRGBAf& color, float intensity, bool linear);
