// The internal calls of VeltoEngine.Physics2D: the settings of the 2D world,
// the collision switches and every query in its single-hit, all-hits and
// fill-in forms.

#include "Runtime/bindings/physics2d/Physics2DBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/bindings/physics2d/Physics2DScriptRecords.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/physics2d/colliders/Collider2D.h"
#include "Runtime/physics2d/world/Physics2DManager.h"
#include "Runtime/physics2d/world/Physics2DSettings.h"
#include "Runtime/physics2d/world/Physics2DState.h"

using componentbindings::ToBool;

namespace
{
/// The script record of a ray: origin, then direction.
struct ScriptingRay
{
    // The script side passes this record by pointer, so the order of the fields is its memory
    // layout: direction begins right behind origin. Swapping the two still compiles, but the three
    // ray intersection calls would then read each vector as the other.
    Vector3f origin;
    Vector3f direction;
};

// Settings: a getter answers the defaults without a settings manager, a
// setter then does nothing.
template <class Value, Value (Physics2DSettings::*Getter)() const>
Value GetSetting(ScriptingRaise&)
{
    // Asked for anew on each call and not kept, so a settings manager that appears or goes away
    // between two calls is noticed.
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // Value{} is the zero of the type, so without settings get_velocityIterations answers 0 and
    // get_timeToSleep answers 0.0f. The bool getters and gravity need another fallback and
    // therefore have functions of their own.
    return settings != nullptr ? (settings->*Getter)() : Value{};
}

// The setter is a template argument whose type is built from Value, so its parameter must be
// exactly Value: one taking const float& would not match SetSetting<float, ...>. The number is
// handed over as it came, and no range is applied at this level.
template <class Value, void (Physics2DSettings::*Setter)(Value)>
void SetSetting(ScriptingRaise&, Value value)
{
    if (Physics2DSettings* settings = GetPhysics2DSettingsPtr())
        (settings->*Setter)(value);
}

// Kept apart from GetSetting for two reasons: the script expects a MonoBoolean rather than a C++
// bool, and the answer without settings is true, where Value{} would give false.
template <bool (Physics2DSettings::*Getter)() const>
MonoBoolean GetBoolSetting(ScriptingRaise&)
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // The || binds tighter than the ?:, so this reads as (no settings or getter true) ? 1 : 0. The
    // null test has to stay on the left, since it keeps the getter from being called through a
    // null pointer.
    return settings == nullptr || (settings->*Getter)() ? 1 : 0;
}

// Setter counterpart of GetBoolSetting. The MonoBoolean goes through ToBool first because the
// setters registered here take a real bool.
template <void (Physics2DSettings::*Setter)(bool)>
void SetBoolSetting(ScriptingRaise&, MonoBoolean value)
{
    if (Physics2DSettings* settings = GetPhysics2DSettingsPtr())
        (settings->*Setter)(ToBool(value));
}

// A Vector2f travels through a pointer instead of the return value, so GetSetting cannot serve
// here. The result is written on both paths, and the caller never sees an unset vector.
void Physics2D_INTERNAL_get_gravity(ScriptingRaise&, Vector2f* value)
{
    // Without settings the script reads (0, -9.81), not the zero vector that Value{} would have
    // given.
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    *value = settings != nullptr ? settings->GetGravity() : Vector2f(0.0f, -9.81f);
}

// The vector is read through the pointer only once settings exist; value itself is not tested and
// must point to a vector.
void Physics2D_INTERNAL_set_gravity(ScriptingRaise&, const Vector2f* value)
{
    if (Physics2DSettings* settings = GetPhysics2DSettingsPtr())
        settings->SetGravity(*value);
}

// The switch for a pair of colliders is held by the manager, while the one for a pair of layers is
// held by the settings, so the two kinds depend on different objects being present. Both script
// objects are turned into native colliders before the manager sees them.
void Physics2D_IgnoreCollision(ScriptingRaise&, MonoObject* collider1, MonoObject* collider2, MonoBoolean ignore)
{
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->IgnoreCollision(ScriptingObjectToObject<Collider2D>(collider1),
                                 ScriptingObjectToObject<Collider2D>(collider2), ToBool(ignore));
}

MonoBoolean Physics2D_GetIgnoreCollision(ScriptingRaise&, MonoObject* collider1, MonoObject* collider2)
{
    const Physics2DManager* manager = GetPhysics2DManager();
    // The && stops at a missing manager, so the pair is then reported as not ignored and neither
    // script object is converted.
    return manager != nullptr && manager->GetIgnoreCollision(ScriptingObjectToObject<Collider2D>(collider1),
                                                             ScriptingObjectToObject<Collider2D>(collider2));
}

// Goes to the settings, not to the manager as IgnoreCollision does. The same entry carries both
// true and false, so it serves to switch a pair of layers off and on again.
void Physics2D_IgnoreLayerCollision(ScriptingRaise&, int layer1, int layer2, MonoBoolean ignore)
{
    if (Physics2DSettings* settings = GetPhysics2DSettingsPtr())
        settings->IgnoreLayerCollision(layer1, layer2, ToBool(ignore));
}

MonoBoolean Physics2D_GetIgnoreLayerCollision(ScriptingRaise&, int layer1, int layer2)
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // Without settings the answer is false, meaning the layers collide. This differs from
    // GetBoolSetting, whose answer is true in the same situation.
    return settings != nullptr && settings->GetIgnoreLayerCollision(layer1, layer2);
}

// Queries. Each question is a function of the manager filling a list; the
// three registered forms wrap it.

template <class Query>
void SingleHit(Query query, ScriptingRaycastHit2D* out)
{
    // Without a manager the record behind out stays as the caller passed it. The same holds when
    // nothing is hit, so a caller that wants to recognise a miss has to clear the record
    // beforehand.
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager == nullptr)
        return;
    // One native hit on the stack acts as a buffer of length 1, which lets the single form share
    // the manager function that the fill-in form calls with a larger buffer.
    RaycastHit2D hit;
    // With a capacity of 1 the query reports 0 or 1. Only on 1 has hit been filled, so only then
    // is it copied out. The collider is a native pointer in hit, so its script object is looked up
    // here and passed along separately.
    if (query(*manager, &hit, 1) == 1)
        StoreRaycastHit2D(*out, hit, ObjectToScriptingObject(hit.collider));
}

// Here the query takes a growing list instead of a buffer with a capacity, so the number of hits
// has no limit set at this level. What the query returns is ignored, because the list knows its
// own size.
template <class Query>
MonoArray* AllHits(Query query)
{
    // The list lives only until the return, which is what the temporary allocation label is for.
    // Nothing may keep a pointer into it after the script array has been made.
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    if (Physics2DManager* manager = GetPhysics2DManager())
        query(*manager, hits);
    // Runs without a manager too, then on an empty list, so a missing manager and a query without
    // hits take the same path and give the script the same result.
    return CreateRaycastHit2DArray(hits);
}

// The script owns the array and its length is the limit on the number of hits. The hits are first
// gathered in native form and then converted, because the elements of results are script records
// and not RaycastHit2D.
template <class Query>
int FillHits(Query query, MonoArray* results)
{
    Physics2DManager* manager = GetPhysics2DManager();
    // Read before the buffer is chosen, since it decides both where the hits go and how many the
    // query may write. A length of 0 ends the call before any query is run.
    const int capacity = static_cast<int>(GetScriptingArraySize(results));
    if (manager == nullptr || capacity == 0)
        return 0;
    // Up to 64 hits on the stack: the fill-in forms make no garbage.
    RaycastHit2D local[64];
    // Declared outside the if below because hits may point into it: inside that block it would be
    // destroyed before the query writes. While capacity is 64 or less it stays empty.
    dynamic_array<RaycastHit2D> more(kMemTempAlloc);
    RaycastHit2D* hits = local;
    // A capacity of exactly 64 still fits the local buffer, and 65 is the first that needs the
    // list. With 10 the query gets local and the limit 10, and with 100 it gets the list and the
    // limit 100.
    if (capacity > 64)
    {
        // The new elements are not initialised, so nothing may read an entry before the query has
        // written it. The count returned below marks how far that is.
        more.resize_uninitialized(static_cast<size_t>(capacity));
        hits = more.data();
    }
    // The limit passed is the length of the script array, not the 64 of the local buffer, so the
    // query is never asked for more hits than results can take.
    const int count = query(*manager, hits, capacity);
    // Only the first count entries are handed on, because those behind them may hold uninitialised
    // memory when the list was used.
    return FillRaycastHit2DArray(results, hits, count);
}

void Physics2D_INTERNAL_CALL_Internal_Linecast(ScriptingRaise&, const Vector2f* start, const Vector2f* end,
                                               int layerMask, float minDepth, float maxDepth,
                                               ScriptingRaycastHit2D* hit)
{
    // The lambda captures by reference, pointers included. That is sound because SingleHit runs it
    // at once and does not store it, so the arguments outlive it.
    SingleHit([&](Physics2DManager& m, RaycastHit2D* h, int c) { return m.Linecast(*start, *end, layerMask, minDepth, maxDepth, h, c); },
              hit);
}

// Calls LinecastAll, a manager function of its own that appends to a list, whereas the single and
// the fill-in form share Linecast and differ only in the capacity.
MonoArray* Physics2D_INTERNAL_CALL_LinecastAll(ScriptingRaise&, const Vector2f* start, const Vector2f* end,
                                               int layerMask, float minDepth, float maxDepth)
{
    return AllHits([&](Physics2DManager& m, dynamic_array<RaycastHit2D>& h) {
        return m.LinecastAll(*start, *end, layerMask, minDepth, maxDepth, h);
    });
}

// Results stands between end and layerMask. Arguments of an internal call are matched by position,
// so this order has to stay the same as in the script declaration.
int Physics2D_INTERNAL_CALL_LinecastNonAlloc(ScriptingRaise&, const Vector2f* start, const Vector2f* end,
                                             MonoArray* results, int layerMask, float minDepth, float maxDepth)
{
    return FillHits([&](Physics2DManager& m, RaycastHit2D* h, int c) { return m.Linecast(*start, *end, layerMask, minDepth, maxDepth, h, c); },
                    results);
}

// The outcome is reported only through hit, as the call returns nothing. Direction and distance go
// on separately and direction is not normalised here, so what its length means is decided by the
// manager.
void Physics2D_INTERNAL_CALL_Internal_Raycast(ScriptingRaise&, const Vector2f* origin, const Vector2f* direction,
                                              float distance, int layerMask, float minDepth, float maxDepth,
                                              ScriptingRaycastHit2D* hit)
{
    SingleHit([&](Physics2DManager& m, RaycastHit2D* h, int c) {
        return m.Raycast(*origin, *direction, distance, layerMask, minDepth, maxDepth, h, c);
    }, hit);
}

// Takes the same question as the single form but leaves out the hit record, since the array is the
// return value.
MonoArray* Physics2D_INTERNAL_CALL_RaycastAll(ScriptingRaise&, const Vector2f* origin, const Vector2f* direction,
                                              float distance, int layerMask, float minDepth, float maxDepth)
{
    return AllHits([&](Physics2DManager& m, dynamic_array<RaycastHit2D>& h) {
        return m.RaycastAll(*origin, *direction, distance, layerMask, minDepth, maxDepth, h);
    });
}

// The array comes before distance here, while the manager call has no place for it: FillHits keeps
// it and gives the lambda only a buffer and a capacity.
int Physics2D_INTERNAL_CALL_RaycastNonAlloc(ScriptingRaise&, const Vector2f* origin, const Vector2f* direction,
                                            MonoArray* results, float distance, int layerMask, float minDepth,
                                            float maxDepth)
{
    return FillHits([&](Physics2DManager& m, RaycastHit2D* h, int c) {
        return m.Raycast(*origin, *direction, distance, layerMask, minDepth, maxDepth, h, c);
    }, results);
}

// Radius stands between origin and direction, both here and in the manager call. It is a float
// like distance and the two depths, so a swap among them compiles without a warning and shows only
// in wrong hits.
void Physics2D_INTERNAL_CALL_Internal_CircleCast(ScriptingRaise&, const Vector2f* origin, float radius,
                                                 const Vector2f* direction, float distance, int layerMask,
                                                 float minDepth, float maxDepth, ScriptingRaycastHit2D* hit)
{
    SingleHit([&](Physics2DManager& m, RaycastHit2D* h, int c) {
        return m.CircleCast(*origin, radius, *direction, distance, layerMask, minDepth, maxDepth, h, c);
    }, hit);
}

// Passes the list version of the circle query to AllHits; a radius of 0 or below gets no special
// treatment at this level.
MonoArray* Physics2D_INTERNAL_CALL_CircleCastAll(ScriptingRaise&, const Vector2f* origin, float radius,
                                                 const Vector2f* direction, float distance, int layerMask,
                                                 float minDepth, float maxDepth)
{
    return AllHits([&](Physics2DManager& m, dynamic_array<RaycastHit2D>& h) {
        return m.CircleCastAll(*origin, radius, *direction, distance, layerMask, minDepth, maxDepth, h);
    });
}

// Shares CircleCast with the single form. An array of length 1 thus asks the manager the very same
// question as the single call, with the same capacity.
int Physics2D_INTERNAL_CALL_CircleCastNonAlloc(ScriptingRaise&, const Vector2f* origin, float radius,
                                               const Vector2f* direction, MonoArray* results, float distance,
                                               int layerMask, float minDepth, float maxDepth)
{
    return FillHits([&](Physics2DManager& m, RaycastHit2D* h, int c) {
        return m.CircleCast(*origin, radius, *direction, distance, layerMask, minDepth, maxDepth, h, c);
    }, results);
}

// Size is passed by pointer like the other vectors, angle by value between size and direction. The
// angle is forwarded without conversion, so the script and the manager must agree on its unit.
void Physics2D_INTERNAL_CALL_Internal_BoxCast(ScriptingRaise&, const Vector2f* origin, const Vector2f* size,
                                              float angle, const Vector2f* direction, float distance, int layerMask,
                                              float minDepth, float maxDepth, ScriptingRaycastHit2D* hit)
{
    SingleHit([&](Physics2DManager& m, RaycastHit2D* h, int c) {
        return m.BoxCast(*origin, *size, angle, *direction, distance, layerMask, minDepth, maxDepth, h, c);
    }, hit);
}

// The box is described by origin, size and angle, and the sweep by direction and distance. All
// five have to be forwarded in this order to match the manager function.
MonoArray* Physics2D_INTERNAL_CALL_BoxCastAll(ScriptingRaise&, const Vector2f* origin, const Vector2f* size,
                                              float angle, const Vector2f* direction, float distance, int layerMask,
                                              float minDepth, float maxDepth)
{
    return AllHits([&](Physics2DManager& m, dynamic_array<RaycastHit2D>& h) {
        return m.BoxCastAll(*origin, *size, angle, *direction, distance, layerMask, minDepth, maxDepth, h);
    });
}

// Here results separates direction from distance, as in the other directed casts, but angle stays
// in front of direction.
int Physics2D_INTERNAL_CALL_BoxCastNonAlloc(ScriptingRaise&, const Vector2f* origin, const Vector2f* size, float angle,
                                            const Vector2f* direction, MonoArray* results, float distance,
                                            int layerMask, float minDepth, float maxDepth)
{
    return FillHits([&](Physics2DManager& m, RaycastHit2D* h, int c) {
        return m.BoxCast(*origin, *size, angle, *direction, distance, layerMask, minDepth, maxDepth, h, c);
    }, results);
}

// The ray has three-dimensional vectors, unlike the other casts, and there is no minDepth or
// maxDepth to narrow the result. Both vectors are read from the one record the script passes.
void Physics2D_INTERNAL_CALL_Internal_GetRayIntersection(ScriptingRaise&, const ScriptingRay* ray, float distance,
                                                         int layerMask, ScriptingRaycastHit2D* hit)
{
    SingleHit([&](Physics2DManager& m, RaycastHit2D* h, int c) {
        return m.GetRayIntersection(ray->origin, ray->direction, distance, layerMask, h, c);
    }, hit);
}

// The ray is dereferenced inside the lambda, so without a manager it is not read at all.
MonoArray* Physics2D_INTERNAL_CALL_GetRayIntersectionAll(ScriptingRaise&, const ScriptingRay* ray, float distance,
                                                         int layerMask)
{
    return AllHits([&](Physics2DManager& m, dynamic_array<RaycastHit2D>& h) {
        return m.GetRayIntersectionAll(ray->origin, ray->direction, distance, layerMask, h);
    });
}

// Follows the buffer rules of FillHits, with the ray as the only vector input and the array placed
// directly behind it.
int Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc(ScriptingRaise&, const ScriptingRay* ray, MonoArray* results,
                                                       float distance, int layerMask)
{
    return FillHits([&](Physics2DManager& m, RaycastHit2D* h, int c) {
        return m.GetRayIntersection(ray->origin, ray->direction, distance, layerMask, h, c);
    }, results);
}

// The overlap queries answer with a collider instead of a hit record, so the single form can
// return its result directly and needs no buffer and no count.
template <class Query>
MonoObject* FirstCollider(Query query)
{
    Physics2DManager* manager = GetPhysics2DManager();
    Collider2D* collider = manager != nullptr ? query(*manager) : nullptr;
    // A missing manager and a point or shape that touches nothing both end as null for the script,
    // which cannot tell the two apart.
    return collider != nullptr ? ObjectToScriptingObject(collider) : nullptr;
}

// Overlap counterpart of AllHits, with a list of collider pointers. The list does not own the
// colliders: freeing it on return leaves them alone.
template <class Query>
MonoArray* AllColliders(Query query)
{
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    if (Physics2DManager* manager = GetPhysics2DManager())
        query(*manager, colliders);
    return CreateCollider2DArray(colliders);
}

// Unlike FillHits, this gathers every match in a temporary list and only then fills the array,
// because the lambdas pass the manager's list functions, which take no capacity. With 5 matches
// and an array of length 2 the list still holds 5.
template <class Query>
int FillColliders(Query query, MonoArray* results)
{
    // Tested first so that an empty array costs neither a list nor a query.
    if (GetScriptingArraySize(results) == 0)
        return 0;
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    if (Physics2DManager* manager = GetPhysics2DManager())
        query(*manager, colliders);
    // The list may be longer than the array, so it is handed over whole and fitting it to results
    // is the task of this call. Its return value is the count the script gets.
    return FillCollider2DArray(results, colliders);
}

// Asks for one collider through OverlapPoint, a separate manager function, and not by taking the
// first entry of the list version.
MonoObject* Physics2D_INTERNAL_CALL_OverlapPoint(ScriptingRaise&, const Vector2f* point, int layerMask,
                                                 float minDepth, float maxDepth)
{
    return FirstCollider([&](Physics2DManager& m) { return m.OverlapPoint(*point, layerMask, minDepth, maxDepth); });
}

MonoArray* Physics2D_INTERNAL_CALL_OverlapPointAll(ScriptingRaise&, const Vector2f* point, int layerMask,
                                                   float minDepth, float maxDepth)
{
    return AllColliders([&](Physics2DManager& m, dynamic_array<Collider2D*>& c) {
        return m.OverlapPointAll(*point, layerMask, minDepth, maxDepth, c);
    });
}

// Uses OverlapPointAll, the same manager function as the array form. The two differ only in who
// provides the array.
int Physics2D_INTERNAL_CALL_OverlapPointNonAlloc(ScriptingRaise&, const Vector2f* point, MonoArray* results,
                                                 int layerMask, float minDepth, float maxDepth)
{
    return FillColliders([&](Physics2DManager& m, dynamic_array<Collider2D*>& c) {
        return m.OverlapPointAll(*point, layerMask, minDepth, maxDepth, c);
    }, results);
}

// As with the point query, but radius is a plain value behind the centre and is passed on
// unchanged.
MonoObject* Physics2D_INTERNAL_CALL_OverlapCircle(ScriptingRaise&, const Vector2f* point, float radius, int layerMask,
                                                  float minDepth, float maxDepth)
{
    return FirstCollider(
        [&](Physics2DManager& m) { return m.OverlapCircle(*point, radius, layerMask, minDepth, maxDepth); });
}

MonoArray* Physics2D_INTERNAL_CALL_OverlapCircleAll(ScriptingRaise&, const Vector2f* point, float radius,
                                                    int layerMask, float minDepth, float maxDepth)
{
    return AllColliders([&](Physics2DManager& m, dynamic_array<Collider2D*>& c) {
        return m.OverlapCircleAll(*point, radius, layerMask, minDepth, maxDepth, c);
    });
}

// A small results array does not shorten the search: the complete circle query runs whenever the
// length is not 0.
int Physics2D_INTERNAL_CALL_OverlapCircleNonAlloc(ScriptingRaise&, const Vector2f* point, float radius,
                                                  MonoArray* results, int layerMask, float minDepth, float maxDepth)
{
    return FillColliders([&](Physics2DManager& m, dynamic_array<Collider2D*>& c) {
        return m.OverlapCircleAll(*point, radius, layerMask, minDepth, maxDepth, c);
    }, results);
}

// The two points go on in the order given. They are not sorted into a lower and an upper corner
// here, so that question belongs to the manager.
MonoObject* Physics2D_INTERNAL_CALL_OverlapArea(ScriptingRaise&, const Vector2f* pointA, const Vector2f* pointB,
                                                int layerMask, float minDepth, float maxDepth)
{
    return FirstCollider(
        [&](Physics2DManager& m) { return m.OverlapArea(*pointA, *pointB, layerMask, minDepth, maxDepth); });
}

MonoArray* Physics2D_INTERNAL_CALL_OverlapAreaAll(ScriptingRaise&, const Vector2f* pointA, const Vector2f* pointB,
                                                  int layerMask, float minDepth, float maxDepth)
{
    return AllColliders([&](Physics2DManager& m, dynamic_array<Collider2D*>& c) {
        return m.OverlapAreaAll(*pointA, *pointB, layerMask, minDepth, maxDepth, c);
    });
}

// Shares OverlapAreaAll with the form above, and so both see the same matches for the same two
// points.
int Physics2D_INTERNAL_CALL_OverlapAreaNonAlloc(ScriptingRaise&, const Vector2f* pointA, const Vector2f* pointB,
                                                MonoArray* results, int layerMask, float minDepth, float maxDepth)
{
    return FillColliders([&](Physics2DManager& m, dynamic_array<Collider2D*>& c) {
        return m.OverlapAreaAll(*pointA, *pointB, layerMask, minDepth, maxDepth, c);
    }, results);
}
} // namespace

// Ties each script member to its native function by its full name. The names are plain strings, so
// the compiler cannot notice a misspelt one: it has to agree with the script class letter for
// letter.
void RegisterPhysics2DWorldInternalCalls(InternalCallRegistrar registrar)
{
// The prefix and member are joined as adjacent string literals, so member must be a literal
// itself. The variadic part is needed because the preprocessor splits at the comma in
// GetSetting<int, ...>, angle brackets or not, and __VA_ARGS__ puts the pieces together again.
#define VELTO_PHYSICS2D_ICALL(member, ...) registrar("VeltoEngine.Physics2D::" member, __VA_ARGS__)
    using S = Physics2DSettings;
    // The iteration counts are whole numbers and name int as the value type, so they cannot use
    // the float macro further down.
    VELTO_PHYSICS2D_ICALL("get_velocityIterations", InternalCall<&GetSetting<int, &S::GetVelocityIterations>>());
    VELTO_PHYSICS2D_ICALL("set_velocityIterations", InternalCall<&SetSetting<int, &S::SetVelocityIterations>>());
    VELTO_PHYSICS2D_ICALL("get_positionIterations", InternalCall<&GetSetting<int, &S::GetPositionIterations>>());
    VELTO_PHYSICS2D_ICALL("set_positionIterations", InternalCall<&SetSetting<int, &S::SetPositionIterations>>());
    // Gravity uses its own pair of functions because it passes a vector by pointer and has a
    // fallback that is not zero.
    VELTO_PHYSICS2D_ICALL("INTERNAL_get_gravity", InternalCall<&Physics2D_INTERNAL_get_gravity>());
    VELTO_PHYSICS2D_ICALL("INTERNAL_set_gravity", InternalCall<&Physics2D_INTERNAL_set_gravity>());
    // The switches go through the bool templates, which name only the member function, as the
    // value type is fixed.
    VELTO_PHYSICS2D_ICALL("get_raycastsHitTriggers", InternalCall<&GetBoolSetting<&S::GetRaycastsHitTriggers>>());
    VELTO_PHYSICS2D_ICALL("set_raycastsHitTriggers", InternalCall<&SetBoolSetting<&S::SetRaycastsHitTriggers>>());
    VELTO_PHYSICS2D_ICALL("get_deleteStopsCallbacks", InternalCall<&GetBoolSetting<&S::GetDeleteStopsCallbacks>>());
    VELTO_PHYSICS2D_ICALL("set_deleteStopsCallbacks", InternalCall<&SetBoolSetting<&S::SetDeleteStopsCallbacks>>());
// One row registers a getter and a setter. ("timeToSleep", TimeToSleep) becomes get_timeToSleep
// with GetTimeToSleep and set_timeToSleep with SetTimeToSleep. The macro brings its own
// semicolons, so the rows have none.
#define VELTO_PHYSICS2D_TUNABLE(name, Name)                                                  \
    VELTO_PHYSICS2D_ICALL("get_" name, InternalCall<&GetSetting<float, &S::Get##Name>>());                     \
    VELTO_PHYSICS2D_ICALL("set_" name, InternalCall<&SetSetting<float, &S::Set##Name>>());
    // The script name and the C++ name are given separately because one cannot always be derived
    // from the other: baumgarteTOIScale belongs to BaumgarteTimeOfImpactScale.
    VELTO_PHYSICS2D_TUNABLE("velocityThreshold", VelocityThreshold)
    VELTO_PHYSICS2D_TUNABLE("maxLinearCorrection", MaxLinearCorrection)
    VELTO_PHYSICS2D_TUNABLE("maxAngularCorrection", MaxAngularCorrection)
    VELTO_PHYSICS2D_TUNABLE("maxTranslationSpeed", MaxTranslationSpeed)
    VELTO_PHYSICS2D_TUNABLE("maxRotationSpeed", MaxRotationSpeed)
    VELTO_PHYSICS2D_TUNABLE("baumgarteScale", BaumgarteScale)
    VELTO_PHYSICS2D_TUNABLE("baumgarteTOIScale", BaumgarteTimeOfImpactScale)
    VELTO_PHYSICS2D_TUNABLE("timeToSleep", TimeToSleep)
    VELTO_PHYSICS2D_TUNABLE("linearSleepTolerance", LinearSleepTolerance)
    VELTO_PHYSICS2D_TUNABLE("angularSleepTolerance", AngularSleepTolerance)
#undef VELTO_PHYSICS2D_TUNABLE
    VELTO_PHYSICS2D_ICALL("IgnoreCollision", InternalCall<&Physics2D_IgnoreCollision>());
    VELTO_PHYSICS2D_ICALL("GetIgnoreCollision", InternalCall<&Physics2D_GetIgnoreCollision>());
    VELTO_PHYSICS2D_ICALL("IgnoreLayerCollision", InternalCall<&Physics2D_IgnoreLayerCollision>());
    VELTO_PHYSICS2D_ICALL("GetIgnoreLayerCollision", InternalCall<&Physics2D_GetIgnoreLayerCollision>());
// Makes the script name and the function name from one word, so the functions above must be called
// Physics2D_ plus the exact member name. It expands to VELTO_PHYSICS2D_ICALL, which therefore has
// to stay defined until the last row.
#define VELTO_PHYSICS2D_QUERY(name) VELTO_PHYSICS2D_ICALL(#name, InternalCall<&Physics2D_##name>());
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_Internal_Linecast)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_LinecastAll)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_LinecastNonAlloc)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_Internal_Raycast)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_RaycastAll)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_RaycastNonAlloc)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_Internal_CircleCast)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_CircleCastAll)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_CircleCastNonAlloc)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_Internal_BoxCast)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_BoxCastAll)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_BoxCastNonAlloc)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_Internal_GetRayIntersection)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_GetRayIntersectionAll)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_GetRayIntersectionNonAlloc)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_OverlapPoint)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_OverlapPointAll)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_OverlapPointNonAlloc)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_OverlapCircle)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_OverlapCircleAll)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_OverlapCircleNonAlloc)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_OverlapArea)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_OverlapAreaAll)
    VELTO_PHYSICS2D_QUERY(INTERNAL_CALL_OverlapAreaNonAlloc)
#undef VELTO_PHYSICS2D_QUERY
#undef VELTO_PHYSICS2D_ICALL
}
