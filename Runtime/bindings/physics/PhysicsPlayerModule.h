#pragma once
// What the 3D physics module gives the player and the scripts, installed by
// the bindings' registration (the module itself sits below both): the
// manager's loop steps, the physics and raycast module interfaces and the
// Collision argument of the collision messages.
// The internal calls are RegisterPhysicsInternalCalls (PhysicsBindings.h).

void InstallPhysicsPlayerModule();
void RemovePhysicsPlayerModule();
