#pragma once
// The Sobel normal of one sample from its eight neighbours' world heights,
// shared by the heightmap's own normal and the patches' normals that read
// across terrain borders.

#include "Runtime/core/math/Vector3f.h"

/// v / |v|; a zero vector (or one whose length is not a number) stays as it is.
inline Vector3f NormalizeUnlessZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : v;
}

/// height(dx, dz) gives the world height of the sample offset by (dx, dz).
template <class HeightAt>
Vector3f SobelNormal(const HeightAt& height, float scaleX, float scaleZ)
{
    const float dx = (height(1, 1) + height(1, -1) + 2.0f * height(1, 0) - height(-1, -1) - height(-1, 1) -
                      2.0f * height(-1, 0)) /
                     scaleX;
    const float dz = (height(1, 1) + height(-1, 1) + 2.0f * height(0, 1) - height(-1, -1) - height(1, -1) -
                      2.0f * height(0, -1)) /
                     scaleZ;
    return NormalizeUnlessZero(Vector3f(-dx, 8.0f, -dz));
}
