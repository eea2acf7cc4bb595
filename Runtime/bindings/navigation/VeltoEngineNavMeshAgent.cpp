// The internal calls of VeltoEngine.NavMeshAgent (destinations, motion, its
// off-mesh links, paths and questions from its corridor, its settings) and
// of VeltoEngine.OffMeshLinkData.

#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/bindings/navigation/NavigationBindings.h"
#include "Runtime/navigation/components/NavMeshAgent.h"
#include "Runtime/navigation/components/OffMeshLink.h"
#include "Runtime/navigation/query/NavMeshPath.h"

using namespace componentbindings;

namespace
{
using A = NavMeshAgent;

// Turns the managed self into its native agent. When that fails the result is null with an
// exception set on raise, so callers test the pointer and return a neutral value rather than go
// on.
NavMeshAgent* Agent(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<NavMeshAgent>(self, raise);
}

// The && keeps the agent from being used when the lookup failed. The result is then false, the
// same value as a destination the agent refused, and the raised exception tells the two apart.
MonoBoolean Agent_SetDestination(ScriptingRaise& raise, MonoObject* self, const Vector3f* target)
{
    NavMeshAgent* agent = Agent(self, raise);
    return agent != nullptr && agent->SetDestination(*target);
}

// The property form of Agent_SetDestination. It makes the same request, but a setter has no
// result, so a refusal by the agent goes unreported.
void Agent_set_destination(ScriptingRaise& raise, MonoObject* self, const Vector3f* target)
{
    if (NavMeshAgent* agent = Agent(self, raise))
        agent->SetDestination(*target);
}

// Passes the agent's own answer back, so a script can tell from false that the warp did not take
// place.
MonoBoolean Agent_Warp(ScriptingRaise& raise, MonoObject* self, const Vector3f* position)
{
    NavMeshAgent* agent = Agent(self, raise);
    return agent != nullptr && agent->Warp(*position);
}

void Agent_Move(ScriptingRaise& raise, MonoObject* self, const Vector3f* offset)
{
    if (NavMeshAgent* agent = Agent(self, raise))
        agent->Move(*offset);
}

// The managed boolean is converted by ToBool before it reaches the agent. Resume is registered
// below through the generic Call helper, as it takes no argument.
void Agent_Stop(ScriptingRaise& raise, MonoObject* self, MonoBoolean stopUpdates)
{
    if (NavMeshAgent* agent = Agent(self, raise))
        agent->Stop(ToBool(stopUpdates));
}

// A managed path's native record; null (with "(null)" raised) for a null path.
NavMeshPath* NativePath(MonoObject* path, ScriptingRaise& raise)
{
    if (!CheckNonNullScriptingArgument(path, raise))
        return nullptr;
    // A path object that is not null can still have no native record. The callers therefore test
    // this result too, and return quietly in that case because nothing has been raised.
    return GetWrappedNative<NavMeshPath>(path);
}

// The path is checked before the agent. When both are bad the script sees the exception for the
// path, and the agent lookup does not run.
MonoBoolean Agent_SetPath(ScriptingRaise& raise, MonoObject* self, MonoObject* path)
{
    NavMeshPath* native = NativePath(path, raise);
    if (native == nullptr)
        return false;
    NavMeshAgent* agent = Agent(self, raise);
    return agent != nullptr && agent->SetPath(*native);
}

// Copies from the agent into the script's path object, which must already have its native record.
// The agent is taken as const because the path is the side that changes.
void Agent_CopyPathTo(ScriptingRaise& raise, MonoObject* self, MonoObject* path)
{
    NavMeshPath* native = NativePath(path, raise);
    if (native == nullptr)
        return;
    if (const NavMeshAgent* agent = Agent(self, raise))
        agent->CopyPathTo(*native);
}

// Starts from the agent, so unlike the NavMesh call of the same name it takes neither a source nor
// a mask. A result above zero counts as success: 4 gives true, 0 gives false.
MonoBoolean Agent_CalculatePathInternal(ScriptingRaise& raise, MonoObject* self, const Vector3f* target,
                                        MonoObject* path)
{
    // An early return here leaves the agent untouched, and the check raises for a null path as in
    // Agent_SetPath.
    NavMeshPath* native = NativePath(path, raise);
    if (native == nullptr)
        return false;
    NavMeshAgent* agent = Agent(self, raise);
    return agent != nullptr && agent->CalculatePolygonPath(*target, *native) > 0;
}

// If the agent lookup fails the hit is not reset, in contrast to the NavMesh questions without a
// mesh. The script then has the exception to go by, not the hit.
MonoBoolean Agent_FindClosestEdge(ScriptingRaise& raise, MonoObject* self, NavMeshHit* hit)
{
    NavMeshAgent* agent = Agent(self, raise);
    return agent != nullptr && agent->FindClosestEdge(*hit);
}

// The agent takes the target first and the hit second, whereas NavMesh::Raycast takes the hit
// first. The types differ, so a mix-up of the two does not compile.
MonoBoolean Agent_Raycast(ScriptingRaise& raise, MonoObject* self, const Vector3f* target, NavMeshHit* hit)
{
    NavMeshAgent* agent = Agent(self, raise);
    return agent != nullptr && agent->Raycast(*target, *hit);
}

// The mask goes to the agent as a plain int and no filter is built here, unlike
// NavMesh_SamplePosition, which goes through ScriptFilter.
MonoBoolean Agent_SamplePathPosition(ScriptingRaise& raise, MonoObject* self, int passableMask, float maxDistance,
                                     NavMeshHit* hit)
{
    NavMeshAgent* agent = Agent(self, raise);
    return agent != nullptr && agent->SamplePathPosition(passableMask, maxDistance, *hit);
}

// Sets the cost on this one agent, not on the layers' manager that NavMesh_SetLayerCost writes to.
// A layer of -1 arrives as 4294967295 after the cast.
void Agent_SetLayerCost(ScriptingRaise& raise, MonoObject* self, int layer, float cost)
{
    if (NavMeshAgent* agent = Agent(self, raise))
        agent->SetLayerCost(unsigned(layer), cost);
}

// The 0 is a filler for a failed agent lookup, when an exception is already set, and should not be
// read as a cost.
float Agent_GetLayerCost(ScriptingRaise& raise, MonoObject* self, int layer)
{
    const NavMeshAgent* agent = Agent(self, raise);
    return agent != nullptr ? agent->GetLayerCost(unsigned(layer)) : 0.0f;
}

// A failed lookup also gives 0, which on its own looks like an agent that has arrived. The raised
// exception is what marks the difference.
float Agent_get_remainingDistance(ScriptingRaise& raise, MonoObject* self)
{
    NavMeshAgent* agent = Agent(self, raise);
    return agent != nullptr ? agent->GetRemainingDistance() : 0.0f;
}

// Acts on the link the agent is on, through the agent itself; the script does not name a link. To
// switch a link directly there is the activated property of OffMeshLink.
void Agent_ActivateCurrentOffMeshLink(ScriptingRaise& raise, MonoObject* self, MonoBoolean activated)
{
    if (NavMeshAgent* agent = Agent(self, raise))
        agent->ActivateCurrentOffMeshLink(ToBool(activated));
}

// Returns the struct by value. A failed lookup gives one built from empty braces, so the script
// does not receive uninitialised memory.
OffMeshLinkData Agent_GetCurrentOffMeshLinkDataInternal(ScriptingRaise& raise, MonoObject* self)
{
    const NavMeshAgent* agent = Agent(self, raise);
    return agent != nullptr ? agent->GetCurrentOffMeshLinkData() : OffMeshLinkData{};
}

// Same handling as for the current link, but asks the agent for the link that comes next.
OffMeshLinkData Agent_GetNextOffMeshLinkDataInternal(ScriptingRaise& raise, MonoObject* self)
{
    const NavMeshAgent* agent = Agent(self, raise);
    return agent != nullptr ? agent->GetNextOffMeshLinkData() : OffMeshLinkData{};
}

// Finds the link from an instance ID instead of a pointer, so data kept by a script can outlive
// the link. An ID whose object is gone gives null, and nothing is raised.
MonoObject* OffMeshLinkData_GetOffMeshLinkInternal(ScriptingRaise&, int instanceID)
{
    // An ID of 0 stands for no link and skips the lookup.
    Object* object = instanceID != 0 ? Object::FindObjectByInstanceID(instanceID) : nullptr;
    // The lookup can return an object of any class. The class test keeps the script from receiving
    // something else typed as an OffMeshLink.
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(OffMeshLink)))
        return nullptr;
    return ObjectToScriptingObject(object);
}

// The mask is unsigned in the agent and signed in scripts. The bits are kept, so a mask of
// 0xFFFFFFFF reads as -1.
int Agent_get_walkableMask(ScriptingRaise& raise, MonoObject* self)
{
    const NavMeshAgent* agent = Agent(self, raise);
    return agent != nullptr ? int(agent->GetWalkableMask()) : 0;
}

// The reverse of the getter: -1 from a script sets all 32 bits, and a mask read and written back
// is unchanged.
void Agent_set_walkableMask(ScriptingRaise& raise, MonoObject* self, int mask)
{
    if (NavMeshAgent* agent = Agent(self, raise))
        agent->SetWalkableMask(uint32_t(mask));
}
} // namespace

void RegisterNavMeshAgentInternalCalls(InternalCallRegistrar registrar)
{
    // Plain properties below are bound straight to the agent's methods through the accessor
    // templates. The Agent_ functions cover calls with more arguments, with a conversion or with a
    // result to work out. A new entry must agree with its managed declaration in name, argument
    // order and types.
    registrar("VeltoEngine.NavMeshAgent::INTERNAL_CALL_SetDestination", InternalCall<&Agent_SetDestination>());
    // Vector properties use the ByRef accessors and carry the INTERNAL_ prefix, since the value
    // crosses by address; the float properties use Get and Set.
    registrar("VeltoEngine.NavMeshAgent::INTERNAL_get_destination",
              InternalCall<&GetByRef<A, Vector3f, &A::GetDestination>>());
    // Uses its own function because SetDestination returns a result, which the setter has to drop.
    registrar("VeltoEngine.NavMeshAgent::INTERNAL_set_destination", InternalCall<&Agent_set_destination>());
    registrar("VeltoEngine.NavMeshAgent::get_stoppingDistance", InternalCall<&Get<A, &A::GetStoppingDistance>>());
    registrar("VeltoEngine.NavMeshAgent::set_stoppingDistance",
              InternalCall<&Set<A, float, &A::SetStoppingDistance>>());
    registrar("VeltoEngine.NavMeshAgent::INTERNAL_get_velocity", InternalCall<&GetByRef<A, Vector3f, &A::GetVelocity>>());
    registrar("VeltoEngine.NavMeshAgent::INTERNAL_set_velocity", InternalCall<&SetByRef<A, Vector3f, &A::SetVelocity>>());
    registrar("VeltoEngine.NavMeshAgent::INTERNAL_get_nextPosition",
              InternalCall<&GetByRef<A, Vector3f, &A::GetNextPosition>>());
    registrar("VeltoEngine.NavMeshAgent::INTERNAL_set_nextPosition",
              InternalCall<&SetByRef<A, Vector3f, &A::SetNextPosition>>());
    registrar("VeltoEngine.NavMeshAgent::INTERNAL_get_steeringTarget",
              InternalCall<&GetByRef<A, Vector3f, &A::GetSteeringTarget>>());
    registrar("VeltoEngine.NavMeshAgent::INTERNAL_get_desiredVelocity",
              InternalCall<&GetByRef<A, Vector3f, &A::GetDesiredVelocity>>());
    registrar("VeltoEngine.NavMeshAgent::get_remainingDistance", InternalCall<&Agent_get_remainingDistance>());
    registrar("VeltoEngine.NavMeshAgent::get_baseOffset", InternalCall<&Get<A, &A::GetBaseOffset>>());
    registrar("VeltoEngine.NavMeshAgent::set_baseOffset", InternalCall<&Set<A, float, &A::SetBaseOffset>>());
    registrar("VeltoEngine.NavMeshAgent::get_isOnOffMeshLink", InternalCall<&Get<A, &A::IsOnOffMeshLink>>());
    registrar("VeltoEngine.NavMeshAgent::ActivateCurrentOffMeshLink",
              InternalCall<&Agent_ActivateCurrentOffMeshLink>());
    registrar("VeltoEngine.NavMeshAgent::GetCurrentOffMeshLinkDataInternal",
              InternalCall<&Agent_GetCurrentOffMeshLinkDataInternal>());
    registrar("VeltoEngine.NavMeshAgent::GetNextOffMeshLinkDataInternal",
              InternalCall<&Agent_GetNextOffMeshLinkDataInternal>());
    registrar("VeltoEngine.NavMeshAgent::CompleteOffMeshLink", InternalCall<&Call<A, &A::CompleteOffMeshLink>>());
    registrar("VeltoEngine.NavMeshAgent::get_autoTraverseOffMeshLink",
              InternalCall<&Get<A, &A::GetAutoTraverseOffMeshLink>>());
    // Boolean setters use SetBool instead of Set, as the managed boolean is a separate type from
    // the native bool.
    registrar("VeltoEngine.NavMeshAgent::set_autoTraverseOffMeshLink",
              InternalCall<&SetBool<A, &A::SetAutoTraverseOffMeshLink>>());
    registrar("VeltoEngine.NavMeshAgent::get_autoBraking", InternalCall<&Get<A, &A::GetAutoBraking>>());
    registrar("VeltoEngine.NavMeshAgent::set_autoBraking", InternalCall<&SetBool<A, &A::SetAutoBraking>>());
    registrar("VeltoEngine.NavMeshAgent::get_autoRepath", InternalCall<&Get<A, &A::GetAutoRepath>>());
    registrar("VeltoEngine.NavMeshAgent::set_autoRepath", InternalCall<&SetBool<A, &A::SetAutoRepath>>());
    registrar("VeltoEngine.NavMeshAgent::get_hasPath", InternalCall<&Get<A, &A::HasPath>>());
    registrar("VeltoEngine.NavMeshAgent::get_pathPending", InternalCall<&Get<A, &A::PathPending>>());
    registrar("VeltoEngine.NavMeshAgent::get_isPathStale", InternalCall<&Get<A, &A::IsPathStale>>());
    // Has no setter: hasPath, pathPending, isPathStale and pathStatus are registered as read-only.
    registrar("VeltoEngine.NavMeshAgent::get_pathStatus", InternalCall<&Get<A, &A::GetPathStatus>>());
    registrar("VeltoEngine.NavMeshAgent::INTERNAL_get_pathEndPosition",
              InternalCall<&GetByRef<A, Vector3f, &A::GetPathEndPosition>>());
    registrar("VeltoEngine.NavMeshAgent::INTERNAL_CALL_Warp", InternalCall<&Agent_Warp>());
    registrar("VeltoEngine.NavMeshAgent::INTERNAL_CALL_Move", InternalCall<&Agent_Move>());
    registrar("VeltoEngine.NavMeshAgent::Stop", InternalCall<&Agent_Stop>());
    registrar("VeltoEngine.NavMeshAgent::Resume", InternalCall<&Call<A, &A::Resume>>());
    registrar("VeltoEngine.NavMeshAgent::ResetPath", InternalCall<&Call<A, &A::ResetPath>>());
    registrar("VeltoEngine.NavMeshAgent::SetPath", InternalCall<&Agent_SetPath>());
    registrar("VeltoEngine.NavMeshAgent::CopyPathTo", InternalCall<&Agent_CopyPathTo>());
    registrar("VeltoEngine.NavMeshAgent::FindClosestEdge", InternalCall<&Agent_FindClosestEdge>());
    registrar("VeltoEngine.NavMeshAgent::INTERNAL_CALL_Raycast", InternalCall<&Agent_Raycast>());
    registrar("VeltoEngine.NavMeshAgent::INTERNAL_CALL_CalculatePathInternal",
              InternalCall<&Agent_CalculatePathInternal>());
    registrar("VeltoEngine.NavMeshAgent::SamplePathPosition", InternalCall<&Agent_SamplePathPosition>());
    registrar("VeltoEngine.NavMeshAgent::SetLayerCost", InternalCall<&Agent_SetLayerCost>());
    registrar("VeltoEngine.NavMeshAgent::GetLayerCost", InternalCall<&Agent_GetLayerCost>());
    registrar("VeltoEngine.NavMeshAgent::get_walkableMask", InternalCall<&Agent_get_walkableMask>());
    registrar("VeltoEngine.NavMeshAgent::set_walkableMask", InternalCall<&Agent_set_walkableMask>());
    registrar("VeltoEngine.NavMeshAgent::get_speed", InternalCall<&Get<A, &A::GetSpeed>>());
    registrar("VeltoEngine.NavMeshAgent::set_speed", InternalCall<&Set<A, float, &A::SetSpeed>>());
    registrar("VeltoEngine.NavMeshAgent::get_angularSpeed", InternalCall<&Get<A, &A::GetAngularSpeed>>());
    registrar("VeltoEngine.NavMeshAgent::set_angularSpeed", InternalCall<&Set<A, float, &A::SetAngularSpeed>>());
    registrar("VeltoEngine.NavMeshAgent::get_acceleration", InternalCall<&Get<A, &A::GetAcceleration>>());
    registrar("VeltoEngine.NavMeshAgent::set_acceleration", InternalCall<&Set<A, float, &A::SetAcceleration>>());
    registrar("VeltoEngine.NavMeshAgent::get_updatePosition", InternalCall<&Get<A, &A::GetUpdatePosition>>());
    registrar("VeltoEngine.NavMeshAgent::set_updatePosition", InternalCall<&SetBool<A, &A::SetUpdatePosition>>());
    registrar("VeltoEngine.NavMeshAgent::get_updateRotation", InternalCall<&Get<A, &A::GetUpdateRotation>>());
    registrar("VeltoEngine.NavMeshAgent::set_updateRotation", InternalCall<&SetBool<A, &A::SetUpdateRotation>>());
    registrar("VeltoEngine.NavMeshAgent::get_radius", InternalCall<&Get<A, &A::GetRadius>>());
    registrar("VeltoEngine.NavMeshAgent::set_radius", InternalCall<&Set<A, float, &A::SetRadius>>());
    registrar("VeltoEngine.NavMeshAgent::get_height", InternalCall<&Get<A, &A::GetHeight>>());
    registrar("VeltoEngine.NavMeshAgent::set_height", InternalCall<&Set<A, float, &A::SetHeight>>());
    registrar("VeltoEngine.NavMeshAgent::get_obstacleAvoidanceType",
              InternalCall<&Get<A, &A::GetObstacleAvoidanceType>>());
    // Set is given int, so the avoidance type crosses from the script as a number.
    registrar("VeltoEngine.NavMeshAgent::set_obstacleAvoidanceType",
              InternalCall<&Set<A, int, &A::SetObstacleAvoidanceType>>());
    registrar("VeltoEngine.NavMeshAgent::get_avoidancePriority", InternalCall<&Get<A, &A::GetAvoidancePriority>>());
    registrar("VeltoEngine.NavMeshAgent::set_avoidancePriority",
              InternalCall<&Set<A, int, &A::SetAvoidancePriority>>());
    // Belongs to OffMeshLinkData, not to the agent, and takes an instance ID in place of a self
    // object.
    registrar("VeltoEngine.OffMeshLinkData::GetOffMeshLinkInternal",
              InternalCall<&OffMeshLinkData_GetOffMeshLinkInternal>());
}
