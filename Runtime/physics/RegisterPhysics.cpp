#include "Runtime/physics/RegisterPhysics.h"

#include "Runtime/physics/manager/PhysicsClasses.h"

void InitializePhysics()
{
    RegisterPhysicsClasses();
}

void CleanupPhysics()
{
    // Classes stay registered until the registry itself is freed; the
    // manager's class cleanup shuts the kit down.
}
