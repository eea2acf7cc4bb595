#pragma once
// A renderer's cached transform data, which culling copies whole into each
// visible renderer and the render loops draw with.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Matrix4x4f.h"

struct RendererTransformInfo
{
    Matrix4x4f worldMatrix = Matrix4x4f::identity;
    AABB worldAABB = AABB::zero;
    AABB localAABB = AABB::zero;
    /// 1 / the uniform scale the world matrix had taken out; 1 without scale.
    float invScale = 0.0f;
    /// Bits 1 uniform scale, 2 non-uniform scale, 4 odd negative scale.
    int transformType = 0;
};
