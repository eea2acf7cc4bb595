// The internal calls of VeltoEngine.NavMeshPath: the native path the
// managed object owns, its corners and its status.

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/bindings/navigation/NavigationBindings.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/query/NavMeshPath.h"

namespace
{
// Corners that fit this are gathered on the stack.
constexpr int kStackCorners = 165;

// Runs as the managed constructor and gives the object its native path. The memory label must be
// the same one that NavMeshPath_DestroyNavMeshPath frees with.
void NavMeshPath_ctor(ScriptingRaise&, MonoObject* self)
{
    if (self != nullptr)
        InitWrappedNative<NavMeshPath>(self, kMemNavigation);
}

void NavMeshPath_DestroyNavMeshPath(ScriptingRaise&, MonoObject* self)
{
    if (self != nullptr)
        CleanupWrappedNative<NavMeshPath>(self, kMemNavigation);
}

// Works the corners out anew from the stored polygons on each call, using the scene's present
// mesh. A missing mesh or an empty path gives an empty array, while null is returned just when the
// scripting classes are missing.
MonoArray* NavMeshPath_CalculateCornersInternal(ScriptingRaise&, MonoObject* self)
{
    const CommonScriptingClasses* classes = GetCommonScriptingClassesOrNull();
    if (classes == nullptr)
        return nullptr;
    const NavMeshPath* path = GetWrappedNative<NavMeshPath>(self);
    const NavMeshSettings* settings = GetNavMeshSettings();
    const NavMesh* mesh = settings != nullptr ? settings->GetNavMesh() : nullptr;
    if (path == nullptr || mesh == nullptr || path->polygonCount == 0)
        return CreateScriptingValueArray(classes->vector3, nullptr, 0, sizeof(Vector3f));
    // Two more than the polygons: 163 polygons need room for 165 and stay on the stack, 164 need
    // 166 and go to the heap.
    const int room = path->polygonCount + 2;
    Vector3f onStack[kStackCorners];
    // Declared outside the branch so that its memory lasts until the managed array has been made
    // from it.
    dynamic_array<Vector3f> onHeap(kMemTempAlloc);
    Vector3f* corners = onStack;
    if (room > kStackCorners)
    {
        onHeap.resize_uninitialized(room);
        corners = onHeap.data();
    }
    // The buffer starts uninitialised, so just the first count corners may be read.
    const int count = mesh->CalculatePathCorners(corners, room, *path);
    return CreateScriptingValueArray(classes->vector3, corners, size_t(count), sizeof(Vector3f));
}

// Sets the count alone. The corners then come back empty, but the status keeps its earlier value.
void NavMeshPath_ClearCornersInternal(ScriptingRaise&, MonoObject* self)
{
    if (NavMeshPath* path = GetWrappedNative<NavMeshPath>(self))
        path->polygonCount = 0;
}

// A path without a native record reads as invalid instead of raising.
int NavMeshPath_get_status(ScriptingRaise&, MonoObject* self)
{
    const NavMeshPath* path = GetWrappedNative<NavMeshPath>(self);
    return path != nullptr ? path->status : NavMeshPath::kPathInvalid;
}
} // namespace

void RegisterNavMeshPathInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.NavMeshPath::.ctor", InternalCall<&NavMeshPath_ctor>());
    registrar("VeltoEngine.NavMeshPath::DestroyNavMeshPath", InternalCall<&NavMeshPath_DestroyNavMeshPath>());
    registrar("VeltoEngine.NavMeshPath::CalculateCornersInternal",
              InternalCall<&NavMeshPath_CalculateCornersInternal>());
    registrar("VeltoEngine.NavMeshPath::ClearCornersInternal", InternalCall<&NavMeshPath_ClearCornersInternal>());
    registrar("VeltoEngine.NavMeshPath::get_status", InternalCall<&NavMeshPath_get_status>());
}
