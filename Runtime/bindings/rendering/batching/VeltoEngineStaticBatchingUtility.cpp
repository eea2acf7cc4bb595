// The internal calls of VeltoEngine.StaticBatchingUtility: the combined mesh
// of a static batch, its vertices first, then one submesh per member submesh.
// The managed combiner chooses the members and their order.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/renderers/mesh/CombineMeshes.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <string>
#include <vector>

namespace
{
// MeshSubsetCombineUtility.MeshInstance and .SubMeshInstance.
struct ScriptingMeshInstance
{
    // Fields are read straight from the managed array, so their order and types must follow the
    // managed struct.
    int meshInstanceID;
    Matrix4x4f transform;
    Vector4f lightmapTilingOffset;
};
// 4 bytes of ID, 64 of matrix and 16 of vector make 84, with no padding. Any other size would
// shift every element after the first.
static_assert(sizeof(ScriptingMeshInstance) == 84, "MeshSubsetCombineUtility.MeshInstance");

struct ScriptingSubMeshInstance
{
    int meshInstanceID;
    // Passed on to the combine unchanged; the managed caller works it out from the order in which
    // it combined the vertices.
    int vertexOffset;
    // Not needed by the combine, but it holds its place in the layout: without it subMeshIndex
    // would move from byte 12 to byte 8.
    int gameObjectInstanceID;
    int subMeshIndex;
    Matrix4x4f transform;
};
// Four ints and a 64-byte matrix: 16 + 64 = 80.
static_assert(sizeof(ScriptingSubMeshInstance) == 80, "MeshSubsetCombineUtility.SubMeshInstance");

// A null array counts as empty, so the loops below do not touch it and the combine receives an
// empty list.
size_t Length(MonoArray* array)
{
    return array != nullptr ? GetScriptingArraySize(array) : 0;
}

// First of two steps: the mesh returned here is what the script later passes to
// StaticBatchingUtility_InternalCombineIndices.
MonoObject* StaticBatchingUtility_InternalCombineVertices(ScriptingRaise&, MonoArray* meshes, MonoString* meshName)
{
    std::vector<CombineInstance> instances(Length(meshes));
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const ScriptingMeshInstance& source = GetScriptingArrayElement<ScriptingMeshInstance>(meshes, i);
        // A member that is gone resolves to no mesh; the combine skips it.
        instances[i].mesh = PPtr<Mesh>::FromInstanceID(source.meshInstanceID).Resolve();
        instances[i].transform = source.transform;
        instances[i].lightmapTilingOffset = source.lightmapTilingOffset;
    }
    // The named string keeps the characters behind c_str() alive for the whole combine call.
    const std::string name = ScriptingStringToStdString(meshName);
    return ObjectToScriptingObject(InternalCombineVertices(instances, name.c_str()));
}

void StaticBatchingUtility_InternalCombineIndices(ScriptingRaise& raise, MonoArray* subMeshes, MonoObject* combined)
{
    // Checked before any member is read: without a target the exception is raised and the work is
    // skipped.
    Mesh* target = ScriptingObjectToObjectOrThrow<Mesh>(combined, raise);
    if (target == nullptr)
        return;
    std::vector<CombineInstance> instances(Length(subMeshes));
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const ScriptingSubMeshInstance& source = GetScriptingArrayElement<ScriptingSubMeshInstance>(subMeshes, i);
        // Meshes are looked up by ID again, so one destroyed since the vertex step arrives as null
        // and its slot in the list is kept.
        instances[i].mesh = PPtr<Mesh>::FromInstanceID(source.meshInstanceID).Resolve();
        instances[i].subMeshIndex = source.subMeshIndex;
        instances[i].transform = source.transform;
        instances[i].vertexOffset = source.vertexOffset;
    }
    // Fills the existing mesh in place, so there is nothing to return to the script.
    InternalCombineIndices(instances, *target);
}
} // namespace

void RegisterStaticBatchingUtilityInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.StaticBatchingUtility::InternalCombineVertices",
              InternalCall<&StaticBatchingUtility_InternalCombineVertices>());
    registrar("VeltoEngine.StaticBatchingUtility::InternalCombineIndices",
              InternalCall<&StaticBatchingUtility_InternalCombineIndices>());
}
