#pragma once
// What the physics module interface forwards to: the operations subsystems
// without a physics dependency call through it. Each checks the class of
// the object it is handed and does nothing (or answers zero) for another.

#include "Runtime/core/math/Vector3f.h"

class Object;

/// The manager's gravity; the default (0, -9.81, 0) without a manager.
Vector3f GetWorldGravity();
/// The body's linear velocity; zero for an object that is no Rigidbody.
Vector3f GetRigidbodyLinearVelocity(Object& body);
/// The capsule collider's height setter.
void SetCapsuleColliderHeightOf(Object& capsule, float height);
