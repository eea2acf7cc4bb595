#include "Runtime/physics/RegisterPhysics.h"

#include "Runtime/camera/flares/FlareManager.h"
#include "Runtime/physics/manager/PhysicsClasses.h"
#include "Runtime/physics/queries/PhysicsRaycast.h"

void InitializePhysics()
{
    RegisterPhysicsClasses();
    RegisterPhysicsRendererClasses();
    SetFlareRaycastFunction(&RaycastForFlare);
}

void CleanupPhysics()
{
    SetFlareRaycastFunction(nullptr);
    // Classes stay registered until the registry itself is freed; the
    // manager's class cleanup shuts the kit down.
}
