#pragma once
// The physics kit layer: the calls the engine makes of a rigid-body physics
// kit, served by Debian's Bullet (README.md maps every call). The engine
// includes this header only; Bullet stays inside the kit's sources.

#include "PhysicsKit/NxFoundation.h"
#include "PhysicsKit/NxHeightField.h"
#include "PhysicsKit/NxMeshes.h"
#include "PhysicsKit/NxShapes.h"
#include "PhysicsKit/NxWheelShape.h"
#include "PhysicsKit/NxActor.h"
#include "PhysicsKit/NxScene.h"
#include "PhysicsKit/NxPhysicsSDK.h"
#include "PhysicsKit/NxController.h"
