#pragma once
// The managed records of the 3D physics: RaycastHit written into managed
// memory by the field offsets the runtime reports (the collider stored
// through the write barrier, never an engine pointer in a reference slot),
// arrays of hits for the all-hits queries, and the Collision with its
// ContactPoint array a collision message's receiver gets.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/physics/queries/RaycastHit.h"

struct MessageData;

/// Writes hit into a managed RaycastHit (a by-reference argument or an
/// element); the collider's wrapper was made beforehand. False when the
/// scripts lack the class or a field.
bool StoreRaycastHit(void* record, const RaycastHit& hit, MonoObject* colliderWrapper);
/// Clears the collider of a managed RaycastHit.
void ClearRaycastHitCollider(void* record);
/// A new RaycastHit array of the hits, in their order (length 0 for none).
MonoArray* CreateRaycastHitArray(const dynamic_array<RaycastHit>& hits);
/// A new Collider array of the colliders' wrappers, in their order.
MonoArray* CreateColliderArray(const dynamic_array<Collider*>& colliders);

/// The managed Collision of a collision message's contact record, seen from
/// the side the record's side byte names; null when the scripts lack the
/// classes or a field.
MonoObject* CreateCollision(const MessageData& data);

/// For tests: the runtime's layout of the records, checked against the engine's.
struct PhysicsRecordLayout
{
    int raycastHitSize;
    int raycastHitColliderOffset;
    int contactPointSize;
};
PhysicsRecordLayout GetPhysicsRecordLayout();
