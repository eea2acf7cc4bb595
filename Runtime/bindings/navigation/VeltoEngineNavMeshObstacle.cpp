// The internal calls of VeltoEngine.NavMeshObstacle: its size, velocity and
// carving switches.

#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/bindings/navigation/NavigationBindings.h"
#include "Runtime/navigation/components/NavMeshObstacle.h"

using namespace componentbindings;

// Binds the properties directly to the component's methods, with no functions of its own in
// between. The template arguments choose the conversion, so changing the type of a native getter
// or setter means checking its entry here as well.
void RegisterNavMeshObstacleInternalCalls(InternalCallRegistrar registrar)
{
    using O = NavMeshObstacle;
    registrar("VeltoEngine.NavMeshObstacle::get_height", InternalCall<&Get<O, &O::GetHeight>>());
    registrar("VeltoEngine.NavMeshObstacle::set_height", InternalCall<&Set<O, float, &O::SetHeight>>());
    registrar("VeltoEngine.NavMeshObstacle::get_radius", InternalCall<&Get<O, &O::GetRadius>>());
    registrar("VeltoEngine.NavMeshObstacle::set_radius", InternalCall<&Set<O, float, &O::SetRadius>>());
    // The velocity is a vector and crosses by address, hence the ByRef accessors and the INTERNAL_
    // names.
    registrar("VeltoEngine.NavMeshObstacle::INTERNAL_get_velocity",
              InternalCall<&GetByRef<O, Vector3f, &O::GetVelocity>>());
    registrar("VeltoEngine.NavMeshObstacle::INTERNAL_set_velocity",
              InternalCall<&SetByRef<O, Vector3f, &O::SetVelocity>>());
    registrar("VeltoEngine.NavMeshObstacle::get_carving", InternalCall<&Get<O, &O::GetCarving>>());
    // SetBool handles the managed boolean; the move threshold below is a float and uses the plain
    // Set.
    registrar("VeltoEngine.NavMeshObstacle::set_carving", InternalCall<&SetBool<O, &O::SetCarving>>());
    registrar("VeltoEngine.NavMeshObstacle::get_carvingMoveThreshold",
              InternalCall<&Get<O, &O::GetCarvingMoveThreshold>>());
    registrar("VeltoEngine.NavMeshObstacle::set_carvingMoveThreshold",
              InternalCall<&Set<O, float, &O::SetCarvingMoveThreshold>>());
}
