// The internal calls of VeltoEngine.MeshFilter and VeltoEngine.CombineInstance.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"

namespace
{
MonoObject* MeshFilter_get_mesh(ScriptingRaise& raise, MonoObject* self)
{
    MeshFilter* filter = ScriptingObjectToObjectOrThrow<MeshFilter>(self, raise);
    return filter != nullptr ? ObjectToScriptingObject(filter->GetInstantiatedMesh()) : nullptr;
}

void MeshFilter_set_mesh(ScriptingRaise& raise, MonoObject* self, MonoObject* value)
{
    MeshFilter* filter = ScriptingObjectToObjectOrThrow<MeshFilter>(self, raise);
    if (filter == nullptr)
        return;
    // A destroyed mesh, or an object of another class, leaves no mesh.
    Mesh* mesh = ScriptingObjectToObject<Mesh>(value);
    filter->SetSharedMesh(PPtr<Mesh>(mesh));
}

MonoObject* MeshFilter_get_sharedMesh(ScriptingRaise& raise, MonoObject* self)
{
    const MeshFilter* filter = ScriptingObjectToObjectOrThrow<MeshFilter>(self, raise);
    // Checked: a reference stored unresolved may name an object of another
    // class, whose wrapper must not reach a script as a Mesh.
    return filter != nullptr ? ObjectToScriptingObject(filter->GetSharedMesh().Resolve()) : nullptr;
}

void MeshFilter_set_sharedMesh(ScriptingRaise& raise, MonoObject* self, MonoObject* value)
{
    // Stored as the wrapper's instance ID without resolving it: the engine
    // finds (or misses) the mesh when it needs it.
    if (MeshFilter* filter = ScriptingObjectToObjectOrThrow<MeshFilter>(self, raise))
        filter->SetSharedMesh(PPtr<Mesh>::FromInstanceID(GetInstanceIDFromScriptingWrapper(value)));
}

MonoObject* CombineInstance_InternalGetMesh(ScriptingRaise&, int instanceID)
{
    return ObjectToScriptingObject(PPtr<Mesh>::FromInstanceID(instanceID).Resolve());
}
} // namespace

void RegisterMeshFilterInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.MeshFilter::get_mesh", InternalCall<&MeshFilter_get_mesh>());
    registrar("VeltoEngine.MeshFilter::set_mesh", InternalCall<&MeshFilter_set_mesh>());
    registrar("VeltoEngine.MeshFilter::get_sharedMesh", InternalCall<&MeshFilter_get_sharedMesh>());
    registrar("VeltoEngine.MeshFilter::set_sharedMesh", InternalCall<&MeshFilter_set_sharedMesh>());
}

void RegisterCombineInstanceInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.CombineInstance::InternalGetMesh", InternalCall<&CombineInstance_InternalGetMesh>());
}
