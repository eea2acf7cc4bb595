// The internal calls of VeltoEngine.NavMesh: the scene's questions on the
// mesh its NavMeshSettings names (answered no, with a reset hit, when there
// is none), the layers' costs and names, and the mesh's triangles.

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/bindings/navigation/NavigationBindings.h"
#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/layers/NavMeshLayers.h"
#include "Runtime/navigation/query/NavMeshPath.h"

#include <algorithm>

namespace
{
// Looks the mesh up afresh on each call, so no pointer is held here between script calls. Either
// the settings or the mesh they name can be missing; both cases come back as null, which leaves
// callers a single test.
const NavMesh* SceneNavMesh()
{
    const NavMeshSettings* settings = GetNavMeshSettings();
    return settings != nullptr ? settings->GetNavMesh() : nullptr;
}

// Scripts pass only the include mask; every layer costs 1 (a whole-scene
// path then takes the layers' manager's costs).
nmQueryFilter ScriptFilter(int passableMask)
{
    nmQueryFilter filter;
    std::fill(std::begin(filter.costs), std::end(filter.costs), 1.0f);
    // The conversion keeps the bits of the signed script mask: -1 becomes 0xFFFFFFFF, with all 32
    // bits set, and 5 sets bits 0 and 2.
    filter.includeMask = static_cast<uint32_t>(passableMask);
    return filter;
}

MonoBoolean NavMesh_Raycast(ScriptingRaise&, const Vector3f* source, const Vector3f* target, NavMeshHit* hit,
                            int passableMask)
{
    const NavMesh* mesh = SceneNavMesh();
    if (mesh == nullptr)
    {
        // The hit is the caller's own struct, so without the reset it would still show whatever it
        // held before the call.
        hit->Reset();
        return 0;
    }
    return mesh->Raycast(*hit, *source, *target, ScriptFilter(passableMask)) ? 1 : 0;
}

// Needs both the mesh and the path's native record. If either is missing it returns before
// writing, so the path keeps its earlier polygons and status and the false result is the sole sign
// of failure.
MonoBoolean NavMesh_CalculatePathInternal(ScriptingRaise&, const Vector3f* source, const Vector3f* target,
                                          int passableMask, MonoObject* path)
{
    const NavMesh* mesh = SceneNavMesh();
    NavMeshPath* native = GetWrappedNative<NavMeshPath>(path);
    if (mesh == nullptr || native == nullptr)
        return 0;
    // The mesh answers with a number and the script wants a yes or no: 3 becomes true, 0 becomes
    // false.
    return mesh->CalculatePolygonPath(*native, *source, *target, ScriptFilter(passableMask)) > 0 ? 1 : 0;
}

MonoBoolean NavMesh_FindClosestEdge(ScriptingRaise&, const Vector3f* source, NavMeshHit* hit, int passableMask)
{
    const NavMesh* mesh = SceneNavMesh();
    if (mesh == nullptr)
    {
        hit->Reset();
        return 0;
    }
    return mesh->FindClosestEdge(*hit, *source, ScriptFilter(passableMask)) ? 1 : 0;
}

// The script gives the distance before the mask, while the mesh takes the filter before the
// distance. Keep the parameter order here as it is, since it has to match the managed declaration.
MonoBoolean NavMesh_SamplePosition(ScriptingRaise&, const Vector3f* source, NavMeshHit* hit, float maxDistance,
                                   int passableMask)
{
    const NavMesh* mesh = SceneNavMesh();
    if (mesh == nullptr)
    {
        hit->Reset();
        return 0;
    }
    return mesh->SamplePosition(*hit, *source, ScriptFilter(passableMask), maxDistance) ? 1 : 0;
}

// Without a layers' manager the new cost is dropped and no exception is raised. The cast turns a
// layer of -1 into 4294967295, so a negative layer reaches the manager as a very large one.
void NavMesh_SetLayerCost(ScriptingRaise&, int layer, float cost)
{
    if (NavMeshLayers* layers = GetNavMeshLayers())
        layers->SetLayerCost(static_cast<unsigned>(layer), cost);
}

// Answers 0 without a manager, which differs from the cost of 1 that ScriptFilter gives to the
// layers.
float NavMesh_GetLayerCost(ScriptingRaise&, int layer)
{
    const NavMeshLayers* layers = GetNavMeshLayers();
    return layers != nullptr ? layers->GetLayerCost(static_cast<unsigned>(layer)) : 0.0f;
}

// Answers -1 without a manager, a value outside the layer indices. A script should test for it
// before passing the result on as a layer.
int NavMesh_GetNavMeshLayerFromName(ScriptingRaise&, MonoString* name)
{
    const NavMeshLayers* layers = GetNavMeshLayers();
    return layers != nullptr ? layers->GetNavMeshLayerFromName(ScriptingStringArgToStdString(name)) : -1;
}

// The triangles as new managed arrays, written to the outputs given.
void WriteTriangulation(MonoArray** vertices, MonoArray** indices, MonoArray** layers)
{
    // The array element types come from these classes, so without them no array can be made and
    // the outputs are left as they were.
    const CommonScriptingClasses* classes = GetCommonScriptingClassesOrNull();
    if (classes == nullptr)
        return;
    // Stays empty when the scene has no mesh. The outputs are still written then, as arrays of
    // length zero.
    NavMeshTriangulation triangles;
    if (const NavMesh* mesh = SceneNavMesh())
        mesh->Triangulate(triangles);
    // A null output means the caller does not want that array. The three outputs are tested
    // separately, which lets NavMesh_Triangulate leave out the layers.
    if (vertices != nullptr)
        StoreScriptingReference(vertices, reinterpret_cast<MonoObject*>(CreateScriptingValueArray(
                                              classes->vector3, triangles.vertices.data(), triangles.vertices.size(),
                                              sizeof(Vector3f))));
    if (indices != nullptr)
        StoreScriptingReference(indices, reinterpret_cast<MonoObject*>(CreateScriptingValueArray(
                                             classes->int32, triangles.indices.data(), triangles.indices.size(),
                                             sizeof(int))));
    if (layers != nullptr)
        StoreScriptingReference(layers, reinterpret_cast<MonoObject*>(CreateScriptingValueArray(
                                            classes->int32, triangles.layers.data(), triangles.layers.size(),
                                            sizeof(int))));
}

// Without a mesh this still replaces the script's arrays with empty ones, unlike
// NavMesh_Triangulate.
void NavMesh_TriangulateInternal(ScriptingRaise&, MonoArray** vertices, MonoArray** indices, MonoArray** layers)
{
    WriteTriangulation(vertices, indices, layers);
}

// Tests for the mesh first, so without one the script's two arrays keep their old references. It
// has no layers output and passes null for it.
void NavMesh_Triangulate(ScriptingRaise&, MonoArray** vertices, MonoArray** indices)
{
    if (SceneNavMesh() != nullptr)
        WriteTriangulation(vertices, indices, nullptr);
}

// The baked mesh holds its links already; there is nothing to restore.
void NavMesh_Nothing(ScriptingRaise&) {}
} // namespace

void RegisterNavMeshInternalCalls(InternalCallRegistrar registrar)
{
    // The strings name the managed methods as namespace, class and method, and must match their
    // declarations exactly. The entries marked INTERNAL_CALL are those here that take vectors by
    // pointer.
    registrar("VeltoEngine.NavMesh::INTERNAL_CALL_Raycast", InternalCall<&NavMesh_Raycast>());
    registrar("VeltoEngine.NavMesh::INTERNAL_CALL_CalculatePathInternal",
              InternalCall<&NavMesh_CalculatePathInternal>());
    registrar("VeltoEngine.NavMesh::INTERNAL_CALL_FindClosestEdge", InternalCall<&NavMesh_FindClosestEdge>());
    registrar("VeltoEngine.NavMesh::INTERNAL_CALL_SamplePosition", InternalCall<&NavMesh_SamplePosition>());
    registrar("VeltoEngine.NavMesh::SetLayerCost", InternalCall<&NavMesh_SetLayerCost>());
    registrar("VeltoEngine.NavMesh::GetLayerCost", InternalCall<&NavMesh_GetLayerCost>());
    registrar("VeltoEngine.NavMesh::GetNavMeshLayerFromName", InternalCall<&NavMesh_GetNavMeshLayerFromName>());
    registrar("VeltoEngine.NavMesh::TriangulateInternal", InternalCall<&NavMesh_TriangulateInternal>());
    registrar("VeltoEngine.NavMesh::Triangulate", InternalCall<&NavMesh_Triangulate>());
    // Both names share one empty function, so a script that calls them gets neither an effect nor
    // an error.
    registrar("VeltoEngine.NavMesh::AddOffMeshLinks", InternalCall<&NavMesh_Nothing>());
    registrar("VeltoEngine.NavMesh::RestoreNavMesh", InternalCall<&NavMesh_Nothing>());
}
