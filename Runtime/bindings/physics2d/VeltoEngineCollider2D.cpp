// The internal calls of VeltoEngine.Collider2D and its shape classes.

#include "Runtime/bindings/physics2d/Physics2DBindings.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/colliders/CircleCollider2D.h"
#include "Runtime/physics2d/colliders/EdgeCollider2D.h"
#include "Runtime/physics2d/colliders/PolygonCollider2D.h"

#include <cstring>

using namespace componentbindings;

namespace
{
// A managed Vector2 array as points, and points as a new one.
dynamic_array<Vector2f> PointsOf(MonoArray* array)
{
    // The points are copied out in one block, which relies on a managed Vector2 having the same
    // layout as Vector2f, two consecutive floats. The list is temporary memory, meant to be used
    // up within the calling binding.
    dynamic_array<Vector2f> points(kMemTempAlloc);
    const size_t count = GetScriptingArraySize(array);
    // The new elements hold no defined values until the copy below, which covers exactly count of
    // them.
    points.resize_uninitialized(count);
    if (count != 0)
        std::memcpy(points.data(), GetScriptingArrayElementAddress(array, 0, sizeof(Vector2f)), count * sizeof(Vector2f));
    return points;
}

// Counterpart of PointsOf. A count of 0 gives an empty array and never reads points, so a null
// pointer is allowed with it; null comes back when the Vector2 class cannot be reached.
MonoArray* NewPointArray(const Vector2f* points, size_t count)
{
    const ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || manager->GetCommonClasses().vector2 == nullptr)
        return nullptr;
    MonoArray* array = CreateScriptingArray(manager->GetCommonClasses().vector2, count);
    // Vector2 holds no references, so the elements can be filled with a plain copy and need no
    // write barrier.
    if (count != 0)
        std::memcpy(GetScriptingArrayElementAddress(array, 0, sizeof(Vector2f)), points, count * sizeof(Vector2f));
    return array;
}

// The pattern of the functions below: the wrapper is turned into its engine object, and when that
// gives null the function does nothing more than return a neutral value, here 0.
int Collider2D_get_shapeCount(ScriptingRaise& raise, MonoObject* self)
{
    const Collider2D* collider = ScriptingObjectToObjectOrThrow<Collider2D>(self, raise);
    return collider != nullptr ? collider->GetShapeCount() : 0;
}

MonoObject* Collider2D_get_attachedRigidbody(ScriptingRaise& raise, MonoObject* self)
{
    const Collider2D* collider = ScriptingObjectToObjectOrThrow<Collider2D>(self, raise);
    Rigidbody2D* body = collider != nullptr ? collider->GetAttachedRigidbody() : nullptr;
    // A collider without a body gives the script null, which is an ordinary answer here and raises
    // nothing.
    return body != nullptr ? ObjectToScriptingObject(body) : nullptr;
}

// The result goes out through the pointer as center and extent, not as minimum and maximum
// corners. When the collider does not resolve, *bounds is left as the caller had it.
void Collider2D_INTERNAL_get_bounds(ScriptingRaise& raise, MonoObject* self, ScriptingBounds* bounds)
{
    if (const Collider2D* collider = ScriptingObjectToObjectOrThrow<Collider2D>(self, raise))
    {
        const AABB box = collider->GetBounds();
        *bounds = ScriptingBounds{box.GetCenter(), box.GetExtent()};
    }
}

MonoBoolean Collider2D_INTERNAL_CALL_OverlapPoint(ScriptingRaise& raise, MonoObject* self, const Vector2f* point)
{
    const Collider2D* collider = ScriptingObjectToObjectOrThrow<Collider2D>(self, raise);
    // The null test comes first, so an unresolved collider answers false and the point is not
    // read.
    return collider != nullptr && collider->OverlapPoint(*point);
}

// The material is held as a reference that has to be resolved, and the object found is checked for
// its class before it is wrapped. An unresolved reference and an object of another class both come
// back as null.
MonoObject* Collider2D_get_sharedMaterial(ScriptingRaise& raise, MonoObject* self)
{
    const Collider2D* collider = ScriptingObjectToObjectOrThrow<Collider2D>(self, raise);
    Object* material = collider != nullptr ? collider->GetMaterial().Resolve() : nullptr;
    if (material == nullptr || !material->IsDerivedFromClassID(ClassID(PhysicsMaterial2D)))
        return nullptr;
    return ObjectToScriptingObject(material);
}

// Only the instance ID is taken from the wrapper. The material object is not resolved here, which
// is why get_sharedMaterial checks what the reference leads to when it is read.
void Collider2D_set_sharedMaterial(ScriptingRaise& raise, MonoObject* self, MonoObject* material)
{
    if (Collider2D* collider = ScriptingObjectToObjectOrThrow<Collider2D>(self, raise))
        collider->SetMaterial(PPtr<PhysicsMaterial2D>::FromInstanceID(GetInstanceIDFromScriptingWrapper(material)));
}

void EdgeCollider2D_Reset(ScriptingRaise& raise, MonoObject* self)
{
    if (EdgeCollider2D* edge = ScriptingObjectToObjectOrThrow<EdgeCollider2D>(self, raise))
        edge->Reset();
}

MonoArray* EdgeCollider2D_get_points(ScriptingRaise& raise, MonoObject* self)
{
    const EdgeCollider2D* edge = ScriptingObjectToObjectOrThrow<EdgeCollider2D>(self, raise);
    if (edge == nullptr)
        return nullptr;
    // The script receives a copy, so changing an element of the returned array does not alter the
    // edge; the array has to be assigned back through set_points.
    return NewPointArray(edge->GetPoints().data(), edge->GetPoints().size());
}

void EdgeCollider2D_set_points(ScriptingRaise& raise, MonoObject* self, MonoArray* array)
{
    EdgeCollider2D* edge = ScriptingObjectToObjectOrThrow<EdgeCollider2D>(self, raise);
    if (edge == nullptr)
        return;
    const dynamic_array<Vector2f> points = PointsOf(array);
    // The collider decides whether the points are acceptable. A refusal is reported as an error in
    // the log and not as a managed exception, so the script runs on after the assignment.
    if (!edge->SetPoints(points.data(), static_cast<int>(points.size())))
        ErrorString("Invalid points assigned to 2D edge collider.");
}

// Covers path 0 only; the other paths are reached through PolygonCollider2D_GetPath. A polygon
// without paths gives an empty array, so null is not the sign of an empty shape.
MonoArray* PolygonCollider2D_get_points(ScriptingRaise& raise, MonoObject* self)
{
    const PolygonCollider2D* polygon = ScriptingObjectToObjectOrThrow<PolygonCollider2D>(self, raise);
    if (polygon == nullptr)
        return nullptr;
    const Polygon2D& poly = polygon->GetPolygon();
    if (poly.GetPathCount() == 0)
        return NewPointArray(nullptr, 0);
    return NewPointArray(poly.GetPath(0).data(), poly.GetPath(0).size());
}

void PolygonCollider2D_set_points(ScriptingRaise& raise, MonoObject* self, MonoArray* array)
{
    PolygonCollider2D* polygon = ScriptingObjectToObjectOrThrow<PolygonCollider2D>(self, raise);
    if (polygon == nullptr)
        return;
    const dynamic_array<Vector2f> points = PointsOf(array);
    // The polygon is edited in place through GetPolygonForChange, so the collision shape must be
    // rebuilt afterwards; without RebuildShape the collider would go on with the shape made from
    // the old points.
    polygon->GetPolygonForChange().SetPoints(points.data(), points.size());
    polygon->RebuildShape();
}

// Unlike get_points, which answers a polygon without paths with an empty array, an index outside
// the existing paths raises an argument exception here. With two paths, 0 and 1 are valid and 2
// raises "Path 2 does not exist."
MonoArray* PolygonCollider2D_GetPath(ScriptingRaise& raise, MonoObject* self, int index)
{
    const PolygonCollider2D* polygon = ScriptingObjectToObjectOrThrow<PolygonCollider2D>(self, raise);
    if (polygon == nullptr)
        return nullptr;
    // Tested before the cast below: as a size_t, -1 would become a huge number and end in the
    // other message, without the hint about negative indices.
    if (index < 0)
    {
        RaiseArgumentException(raise, "Path %d does not exist; negative path index is invalid.", index);
        return nullptr;
    }
    const Polygon2D& poly = polygon->GetPolygon();
    if (static_cast<size_t>(index) >= poly.GetPathCount())
    {
        RaiseArgumentException(raise, "Path %d does not exist.", index);
        return nullptr;
    }
    return NewPointArray(poly.GetPath(static_cast<size_t>(index)).data(), poly.GetPath(static_cast<size_t>(index)).size());
}

void PolygonCollider2D_SetPath(ScriptingRaise& raise, MonoObject* self, int index, MonoArray* array)
{
    PolygonCollider2D* polygon = ScriptingObjectToObjectOrThrow<PolygonCollider2D>(self, raise);
    if (polygon == nullptr)
        return;
    // Checked before the array is read and before the polygon is opened for change, so a rejected
    // call leaves the collider as it was.
    if (index < 0)
    {
        RaiseArgumentException(raise, "Path %d does not exist; negative path index is invalid.", index);
        return;
    }
    const dynamic_array<Vector2f> points = PointsOf(array);
    // Replaces the points of one path; the rebuild that follows covers the whole collider, so
    // setting many paths one by one rebuilds the shape each time.
    polygon->GetPolygonForChange().SetPath(index, points.data(), points.size());
    polygon->RebuildShape();
}

// Each path is allocated when the count is set, and every side is a point
// the tessellation and the convex merge work through on the main thread.
constexpr int kMaxPolygonColliderPaths = 65535;
// Inclusive, like the path limit above: 10000 sides are accepted and 10001 are refused.
constexpr int kMaxPolygonPrimitiveSides = 10000;

int PolygonCollider2D_get_pathCount(ScriptingRaise& raise, MonoObject* self)
{
    const PolygonCollider2D* polygon = ScriptingObjectToObjectOrThrow<PolygonCollider2D>(self, raise);
    return polygon != nullptr ? static_cast<int>(polygon->GetPolygon().GetPathCount()) : 0;
}

// Too large a count is refused with a logged error and leaves the polygon alone, while a negative
// one is quietly taken as 0. So 65536 changes nothing, and -3 sets the count to 0.
void PolygonCollider2D_set_pathCount(ScriptingRaise& raise, MonoObject* self, int count)
{
    PolygonCollider2D* polygon = ScriptingObjectToObjectOrThrow<PolygonCollider2D>(self, raise);
    if (polygon == nullptr)
        return;
    if (count > kMaxPolygonColliderPaths)
    {
        ErrorString(FormatString("A 2D polygon collider may have at most %d paths; %d were asked for.",
                                 kMaxPolygonColliderPaths, count));
        return;
    }
    // The clamp has to come before the cast, as a negative int turned into size_t would ask for an
    // enormous number of paths.
    polygon->GetPolygonForChange().SetPathCount(static_cast<size_t>(std::max(count, 0)));
    polygon->RebuildShape();
}

int PolygonCollider2D_GetTotalPointCount(ScriptingRaise& raise, MonoObject* self)
{
    const PolygonCollider2D* polygon = ScriptingObjectToObjectOrThrow<PolygonCollider2D>(self, raise);
    return polygon != nullptr ? static_cast<int>(polygon->GetPolygon().GetTotalPointCount()) : 0;
}

// The arguments are checked in turn, sides first and then scale; the first failure logs an error
// and returns before the collider is touched. The offset is passed on unchecked.
void PolygonCollider2D_INTERNAL_CALL_CreatePrimitive(ScriptingRaise& raise, MonoObject* self, int sides,
                                                     const Vector2f* scale, const Vector2f* offset)
{
    PolygonCollider2D* polygon = ScriptingObjectToObjectOrThrow<PolygonCollider2D>(self, raise);
    if (polygon == nullptr)
        return;
    if (sides <= 2)
    {
        ErrorString("Cannot create a 2D polygon primitive collider with less than two sides.");
        return;
    }
    if (sides > kMaxPolygonPrimitiveSides)
    {
        ErrorString(FormatString("Cannot create a 2D polygon primitive collider with more than %d sides.",
                                 kMaxPolygonPrimitiveSides));
        return;
    }
    // Written as a negated comparison so that NaN is refused too: NaN > 0 is false, whereas a test
    // for scale <= 0 would let it through.
    if (!(scale->x > 0.0f) || !(scale->y > 0.0f))
    {
        ErrorString("Cannot create a 2D polygon primitive collider with an axis scale less than or equal to zero.");
        return;
    }
    polygon->CreatePrimitive(sides, *scale, *offset);
}
} // namespace

// Ties each managed method name to a native function. The names must match the script declarations
// to the letter. Plain properties use the shared accessor templates; the functions written out
// above serve where arrays, object references, error checks or a rebuild are involved.
void RegisterCollider2DInternalCalls(InternalCallRegistrar registrar)
{
    using C = Collider2D;
    registrar("VeltoEngine.Collider2D::get_isTrigger", InternalCall<&Get<C, &C::GetIsTrigger>>());
    // Bool setters go through SetBool rather than Set, which is used below with the value type
    // spelled out.
    registrar("VeltoEngine.Collider2D::set_isTrigger", InternalCall<&SetBool<C, &C::SetIsTrigger>>());
    registrar("VeltoEngine.Collider2D::get_attachedRigidbody", InternalCall<&Collider2D_get_attachedRigidbody>());
    registrar("VeltoEngine.Collider2D::get_shapeCount", InternalCall<&Collider2D_get_shapeCount>());
    registrar("VeltoEngine.Collider2D::INTERNAL_get_bounds", InternalCall<&Collider2D_INTERNAL_get_bounds>());
    registrar("VeltoEngine.Collider2D::get_errorState", InternalCall<&Get<C, &C::GetErrorState>>());
    registrar("VeltoEngine.Collider2D::INTERNAL_CALL_OverlapPoint", InternalCall<&Collider2D_INTERNAL_CALL_OverlapPoint>());
    registrar("VeltoEngine.Collider2D::get_sharedMaterial", InternalCall<&Collider2D_get_sharedMaterial>());
    registrar("VeltoEngine.Collider2D::set_sharedMaterial", InternalCall<&Collider2D_set_sharedMaterial>());

    using Circle = CircleCollider2D;
    // Vector values cross by reference through the INTERNAL_ methods, whereas a single float such
    // as the radius is passed and returned directly.
    registrar("VeltoEngine.CircleCollider2D::INTERNAL_get_center",
              InternalCall<&GetByRef<Circle, Vector2f, &Circle::GetCenter>>());
    registrar("VeltoEngine.CircleCollider2D::INTERNAL_set_center",
              InternalCall<&SetByRef<Circle, Vector2f, &Circle::SetCenter>>());
    registrar("VeltoEngine.CircleCollider2D::get_radius", InternalCall<&Get<Circle, &Circle::GetRadius>>());
    registrar("VeltoEngine.CircleCollider2D::set_radius", InternalCall<&Set<Circle, float, &Circle::SetRadius>>());

    using Box = BoxCollider2D;
    registrar("VeltoEngine.BoxCollider2D::INTERNAL_get_center", InternalCall<&GetByRef<Box, Vector2f, &Box::GetCenter>>());
    registrar("VeltoEngine.BoxCollider2D::INTERNAL_set_center", InternalCall<&SetByRef<Box, Vector2f, &Box::SetCenter>>());
    registrar("VeltoEngine.BoxCollider2D::INTERNAL_get_size", InternalCall<&GetByRef<Box, Vector2f, &Box::GetSize>>());
    registrar("VeltoEngine.BoxCollider2D::INTERNAL_set_size", InternalCall<&SetByRef<Box, Vector2f, &Box::SetSize>>());

    using Edge = EdgeCollider2D;
    registrar("VeltoEngine.EdgeCollider2D::Reset", InternalCall<&EdgeCollider2D_Reset>());
    registrar("VeltoEngine.EdgeCollider2D::get_edgeCount", InternalCall<&Get<Edge, &Edge::GetEdgeCount>>());
    registrar("VeltoEngine.EdgeCollider2D::get_pointCount", InternalCall<&Get<Edge, &Edge::GetPointCount>>());
    registrar("VeltoEngine.EdgeCollider2D::get_points", InternalCall<&EdgeCollider2D_get_points>());
    registrar("VeltoEngine.EdgeCollider2D::set_points", InternalCall<&EdgeCollider2D_set_points>());

    // PolygonCollider2D uses no accessor template: its getters read through GetPolygon, and its
    // setters have to edit the polygon and then rebuild.
    registrar("VeltoEngine.PolygonCollider2D::get_points", InternalCall<&PolygonCollider2D_get_points>());
    registrar("VeltoEngine.PolygonCollider2D::set_points", InternalCall<&PolygonCollider2D_set_points>());
    registrar("VeltoEngine.PolygonCollider2D::GetPath", InternalCall<&PolygonCollider2D_GetPath>());
    registrar("VeltoEngine.PolygonCollider2D::SetPath", InternalCall<&PolygonCollider2D_SetPath>());
    registrar("VeltoEngine.PolygonCollider2D::get_pathCount", InternalCall<&PolygonCollider2D_get_pathCount>());
    registrar("VeltoEngine.PolygonCollider2D::set_pathCount", InternalCall<&PolygonCollider2D_set_pathCount>());
    registrar("VeltoEngine.PolygonCollider2D::GetTotalPointCount", InternalCall<&PolygonCollider2D_GetTotalPointCount>());
    registrar("VeltoEngine.PolygonCollider2D::INTERNAL_CALL_CreatePrimitive",
              InternalCall<&PolygonCollider2D_INTERNAL_CALL_CreatePrimitive>());
}
