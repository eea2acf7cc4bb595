#pragma once
// The per-body record of pose smoothing and of the kinematic moves: the
// manager reads and writes it in its steps, the rigid body starts the moves
// it finishes.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/physics2d/world/Physics2DListNode.h"

class Rigidbody2D;

struct Interpolation2D
{
    Physics2DListNode<Interpolation2D> links;
    Rigidbody2D* body = nullptr;
    Vector3f previousPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf previousRotation = Quaternionf::identity;
    /// The position the manager last wrote to the Transform.
    Vector3f lastWrittenPosition = Vector3f(0.0f, 0.0f, 0.0f);
    /// What a pending position move restores when it ends.
    Vector2f savedVelocity = Vector2f(0.0f, 0.0f);
    /// Radians per second; what a pending rotation move restores.
    float savedAngularVelocity = 0.0f;
    /// Set while the manager writes this body's Transform.
    bool writing = false;
    bool hasPreviousPose = false;
    bool movePositionPending = false;
    bool moveRotationPending = false;
};
