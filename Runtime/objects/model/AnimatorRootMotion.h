#pragma once
// The record an animator with root motion sends with "OnAnimatorMoveBuiltin"
// to the components of its game object before it moves the Transform itself;
// a handler that sets handled keeps the animator off the Transform. The 2D
// and the 3D rigid bodies both take it.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"

struct AnimatorRootMotion
{
    Vector3f deltaPosition;
    Quaternionf targetRotation;
    float gravityWeight;
    bool handled;
};
