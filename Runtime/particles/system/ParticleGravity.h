#pragma once
// Where particles learn the world's gravity. Asked on the main thread only,
// once per update, so no job ever reaches a module interface.

#include "Runtime/core/math/Vector3f.h"

/// The 3D physics gravity in world space; zero without a physics module.
Vector3f QueryPhysicsGravity();
