#pragma once
// The managed records of the 2D physics: hits written into managed memory
// (the value words copied, the collider stored through the write barrier,
// never an engine pointer in a reference slot), collider arrays, and the
// Collision2D a script method receives with a collision message.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/physics2d/queries/RaycastHit2D.h"

class Collider2D;
struct MessageData;

/// The script record: the same fields, the collider a managed reference.
struct ScriptingRaycastHit2D
{
    unsigned char values[kRaycastHit2DValueBytes];
    MonoObject* collider;
};
static_assert(sizeof(ScriptingRaycastHit2D) == 40 && offsetof(ScriptingRaycastHit2D, collider) == 32,
              "VeltoEngine.RaycastHit2D is 40 bytes with its collider at 32");

/// Writes hit into a record in managed memory (a by-reference argument or an
/// array element); the wrapper was made beforehand.
void StoreRaycastHit2D(ScriptingRaycastHit2D& record, const RaycastHit2D& hit, MonoObject* colliderWrapper);
/// A new array of the hits (length 0 for none).
MonoArray* CreateRaycastHit2DArray(const dynamic_array<RaycastHit2D>& hits);
/// Writes at most the array's length of hits into it; the number written.
int FillRaycastHit2DArray(MonoArray* array, const RaycastHit2D* hits, int count);
/// A new Collider2D array.
MonoArray* CreateCollider2DArray(const dynamic_array<Collider2D*>& colliders);
/// Stores at most the array's length of colliders; the number stored.
int FillCollider2DArray(MonoArray* array, const dynamic_array<Collider2D*>& colliders);

/// The Collision2D of a collision message for one receiving method; null
/// when the scripts lack the class.
MonoObject* CreateCollision2D(const MessageData& data);

/// For tests: the runtime's layout of the records, checked against the engine's.
struct Physics2DRecordLayout
{
    int raycastHit2DSize;
    int raycastHit2DColliderOffset;
    int contactPoint2DSize;
};
Physics2DRecordLayout GetPhysics2DRecordLayout();
