#pragma once
// The shader values of a tree drawn as its mesh: how far it is squashed
// towards its billboard across the cross-fade, how the wind bends it, and
// its colour. Pure functions of the tree, its prototype, the wind and the
// time, so that every camera computes the same.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/Vector4f.h"

/// 1 at the billboard start and nearer, 0 at its end: smoothstep over the
/// cross-fade; 1 without a cross-fade.
float TreeSquashFactor(float billboardStart, float fade, float sqrCameraDistance);
/// The rotation the wind and the noise give a tree at world position
/// position: bend is the prototype's bend factor times the squash factor.
Matrix4x4f TreeBendMatrix(const Vector3f& position, const Vector4f& wind, float bend, float time);
/// The world matrix a near tree is drawn with: its kind's mesh scaled by
/// the tree, turned by the bend about the root, then pressed by
/// (1 - squashAmount) towards the plane (n, w) through the root, with n
/// the plane's xyz, w its w: p - n (n . p + w) (1 - squashAmount); then moved to the root.
/// Folding the three into the matrix leaves trees of one kind and colour
/// the same draw state, so they batch like plain mesh renderers.
Matrix4x4f TreeMeshMatrix(const Vector3f& root, const Matrix4x4f& bend, const Vector3f& scale,
                          const Vector4f& squashPlane, float squashAmount);
/// Colour times (lightmap colour + 1) / 256 in bytes, as 0..1.
ColorRGBAf TreeTint(ColorRGBA32 color, ColorRGBA32 lightmapColor);
/// The imposter camera's pitch as the billboards and the squash plane use
/// it: (1 - cos(pitch), a factor that rises from 0.1 above 40 degrees to 1 at 90).
void TreePitchFactors(float angleX, float& first, float& second);
