#include "Runtime/particles/system/ParticleGravity.h"

#include "Runtime/player/modules/ModuleInterfaces.h"

Vector3f QueryPhysicsGravity()
{
    // Without a 3D physics module particles fall by none.
    IPhysics* physics = GetIPhysics();
    return physics != nullptr ? physics->GetGravity() : Vector3f(0.0f, 0.0f, 0.0f);
}
