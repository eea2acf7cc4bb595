/*
 * Runs the engine's box tests for managed Bounds directly on the script's structs, without
 * converting them. That works only while AABB and Ray match the managed layouts, whose sizes are
 * asserted below.
 */
#include "Runtime/bindings/core/VeltoEngineBounds.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/geometry/Intersection.h"
#include "Runtime/core/geometry/Ray.h"

// The assertions cover size only; swapping centre and extents would still compile and give wrong
// answers.
static_assert(sizeof(AABB) == 6 * sizeof(float), "VeltoEngine.Bounds is centre then extents, six packed floats");
static_assert(sizeof(Ray) == 6 * sizeof(float), "VeltoEngine.Ray is origin then direction, six packed floats");

namespace
{
MonoBoolean Bounds_INTERNAL_CALL_Internal_Contains(const AABB* bounds, const Vector3f* point)
{
    return AABBContainsPoint(*bounds, *point) ? 1 : 0;
}

float Bounds_INTERNAL_CALL_Internal_SqrDistance(const AABB* bounds, const Vector3f* point)
{
    // The result is squared: a point 3 units from the box gives 9, so compare it with a squared
    // radius.
    return SqrDistancePointAABB(*point, *bounds);
}

/// distance is written on a hit only.
MonoBoolean Bounds_INTERNAL_CALL_Internal_IntersectRay(const Ray* ray, const AABB* bounds, float* distance)
{
    // The test writes to a local, so a miss leaves the caller's distance as it was.
    float entry;
    if (!IntersectRayAABBNear(*ray, *bounds, entry))
        return 0;
    *distance = entry;
    return 1;
}
} // namespace

void RegisterBoundsInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Bounds::INTERNAL_CALL_Internal_Contains",
              ToInternalCallFunction(&Bounds_INTERNAL_CALL_Internal_Contains));
    registrar("VeltoEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance",
              ToInternalCallFunction(&Bounds_INTERNAL_CALL_Internal_SqrDistance));
    registrar("VeltoEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay",
              ToInternalCallFunction(&Bounds_INTERNAL_CALL_Internal_IntersectRay));
}
