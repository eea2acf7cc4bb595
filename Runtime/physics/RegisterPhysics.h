#pragma once
// The 3D physics module's registration in the module list: its classes (the
// manager's class initialisation starts the physics kit). What it gives the
// layers above (its loop steps, its module interfaces, its internal calls)
// the bindings register (Runtime/bindings/physics/PhysicsPlayerModule.h),
// since this module sits below the player and the bridge.

void InitializePhysics();
void CleanupPhysics();
