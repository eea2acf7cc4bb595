// The internal calls of VeltoEngine.GeometryUtility: frustum planes of a
// matrix and the plane-box test.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/geometry/FrustumGeometry.h"
#include "Runtime/core/geometry/Intersection.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Plane.h"

#include <algorithm>

// Script arrays are read and written below as raw Plane elements, so the native size must equal
// the script's: 3 floats and 1 float, 16 bytes. Any padding would shift each plane after the
// first.
static_assert(sizeof(Plane) == 16, "VeltoEngine.Plane is a Vector3 and a float");

namespace
{
constexpr int kFrustumPlaneCount = 6;

void GeometryUtility_INTERNAL_CALL_Internal_ExtractPlanes(ScriptingRaise& raise, MonoArray* planes,
                                                          const Matrix4x4f* matrix)
{
    // Six planes are written: an array that cannot hold them is refused, not overrun.
    if (!CheckNonNullScriptingArgument(planes, raise))
        return;
    if (GetScriptingArraySize(planes) < kFrustumPlaneCount)
    {
        RaiseArgumentException(raise, "Planes array must be of length 6.");
        return;
    }
    // The planes are worked out in a local array and then copied in one go from element 0, 6 x 16
    // = 96 bytes. In a longer array the elements from 6 on keep their values.
    Plane extracted[kFrustumPlaneCount];
    ExtractProjectionPlanes(*matrix, extracted);
    std::copy_n(extracted, kFrustumPlaneCount,
                static_cast<Plane*>(GetScriptingArrayElementAddress(planes, 0, sizeof(Plane))));
}

MonoBoolean GeometryUtility_INTERNAL_CALL_TestPlanesAABB(ScriptingRaise&, MonoArray* planes,
                                                         const ScriptingBounds* bounds)
{
    UInt32 count = 0;
    const Plane* first = GetScriptingArrayValues<Plane>(planes, count);
    // With no planes to test against, nothing can exclude the box, so it counts as inside.
    if (first == nullptr)
        return true;
    // The array's own count is used, so a script may test against fewer or more than six planes.
    return TestPlanesAABB(first, static_cast<int>(count), AABB(bounds->center, bounds->extents));
}
} // namespace

void RegisterGeometryUtilityInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.GeometryUtility::INTERNAL_CALL_Internal_ExtractPlanes",
              InternalCall<&GeometryUtility_INTERNAL_CALL_Internal_ExtractPlanes>());
    registrar("VeltoEngine.GeometryUtility::INTERNAL_CALL_TestPlanesAABB",
              InternalCall<&GeometryUtility_INTERNAL_CALL_TestPlanesAABB>());
}
