// The internal calls of VeltoEngine.Cloth and VeltoEngine.InteractiveCloth:
// the settings through the components' checked setters, the enabled flag
// through the cloth's own switch (it counts a reason to pause), snapshots of
// the simulated vertices and normals, directed forces and attachments. The
// skinned cloth's and the cloth renderer's are among the render bindings.

#include "Runtime/bindings/physics/PhysicsBindings.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/physics/cloth/InteractiveCloth.h"
#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/renderers/mesh/Mesh.h"

using namespace componentbindings;

namespace
{
using ClothC = Cloth;
using ClothI = InteractiveCloth;

/// A new Vector3 array of the cloth's current count of the buffer's entries.
MonoArray* VectorSnapshot(const Vector3f* data, UInt32 count)
{
    const CommonScriptingClasses* classes = GetCommonScriptingClassesOrNull();
    if (classes == nullptr)
        return nullptr;
    return CreateScriptingValueArray(classes->vector3, data, data != nullptr ? count : 0, sizeof(Vector3f));
}

MonoArray* Cloth_get_vertices(ScriptingRaise& raise, MonoObject* self)
{
    const Cloth* cloth = ScriptingObjectToObjectOrThrow<Cloth>(self, raise);
    return cloth != nullptr ? VectorSnapshot(cloth->GetVertices(), cloth->GetVertexCount()) : nullptr;
}

MonoArray* Cloth_get_normals(ScriptingRaise& raise, MonoObject* self)
{
    const Cloth* cloth = ScriptingObjectToObjectOrThrow<Cloth>(self, raise);
    return cloth != nullptr ? VectorSnapshot(cloth->GetNormals(), cloth->GetNormalCount()) : nullptr;
}

MonoObject* InteractiveCloth_get_mesh(ScriptingRaise& raise, MonoObject* self)
{
    const InteractiveCloth* cloth = ScriptingObjectToObjectOrThrow<InteractiveCloth>(self, raise);
    Mesh* mesh = cloth != nullptr ? cloth->GetMesh().Resolve() : nullptr;
    return mesh != nullptr ? ObjectToScriptingObject(mesh) : nullptr;
}

void InteractiveCloth_set_mesh(ScriptingRaise& raise, MonoObject* self, MonoObject* mesh)
{
    if (InteractiveCloth* cloth = ScriptingObjectToObjectOrThrow<InteractiveCloth>(self, raise))
        cloth->SetMesh(PPtr<Mesh>::FromInstanceID(GetInstanceIDFromScriptingWrapper(mesh)));
}

void InteractiveCloth_AddForceAtPosition(ScriptingRaise& raise, MonoObject* self, const Vector3f* force,
                                         const Vector3f* position, float radius, int mode)
{
    if (InteractiveCloth* cloth = ScriptingObjectToObjectOrThrow<InteractiveCloth>(self, raise))
        cloth->AddForceAtPosition(*force, *position, radius, mode);
}

void InteractiveCloth_AttachToCollider(ScriptingRaise& raise, MonoObject* self, MonoObject* collider,
                                       MonoBoolean tearable, MonoBoolean twoWay)
{
    if (InteractiveCloth* cloth = ScriptingObjectToObjectOrThrow<InteractiveCloth>(self, raise))
        cloth->AttachToCollider(ScriptingObjectToObject<Collider>(collider), ToBool(tearable), ToBool(twoWay));
}

void InteractiveCloth_DetachFromCollider(ScriptingRaise& raise, MonoObject* self, MonoObject* collider)
{
    if (InteractiveCloth* cloth = ScriptingObjectToObjectOrThrow<InteractiveCloth>(self, raise))
        cloth->DetachFromCollider(ScriptingObjectToObject<Collider>(collider));
}
} // namespace

void RegisterClothInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_CLOTH_ICALL(name, ...) registrar("VeltoEngine.Cloth::" name, __VA_ARGS__)
#define VELTO_CLOTH_FLOAT(Class, name, Getter, Setter) \
    registrar(Class "::get_" name, InternalCall<&Get<ClothC, &ClothC::Getter>>()); \
    registrar(Class "::set_" name, InternalCall<&Set<ClothC, float, &ClothC::Setter>>())
    VELTO_CLOTH_FLOAT("VeltoEngine.Cloth", "bendingStiffness", GetBendingStiffness, SetBendingStiffness);
    VELTO_CLOTH_FLOAT("VeltoEngine.Cloth", "stretchingStiffness", GetStretchingStiffness, SetStretchingStiffness);
    VELTO_CLOTH_FLOAT("VeltoEngine.Cloth", "damping", GetDamping, SetDamping);
    VELTO_CLOTH_FLOAT("VeltoEngine.Cloth", "thickness", GetThickness, SetThickness);
#undef VELTO_CLOTH_FLOAT
    VELTO_CLOTH_ICALL("INTERNAL_get_externalAcceleration",
                      InternalCall<&GetByRef<ClothC, Vector3f, &ClothC::GetExternalAcceleration>>());
    VELTO_CLOTH_ICALL("INTERNAL_set_externalAcceleration",
                      InternalCall<&SetByRef<ClothC, Vector3f, &ClothC::SetExternalAcceleration>>());
    VELTO_CLOTH_ICALL("INTERNAL_get_randomAcceleration",
                      InternalCall<&GetByRef<ClothC, Vector3f, &ClothC::GetRandomAcceleration>>());
    VELTO_CLOTH_ICALL("INTERNAL_set_randomAcceleration",
                      InternalCall<&SetByRef<ClothC, Vector3f, &ClothC::SetRandomAcceleration>>());
    VELTO_CLOTH_ICALL("get_useGravity", InternalCall<&Get<ClothC, &ClothC::GetUseGravity>>());
    VELTO_CLOTH_ICALL("set_useGravity", InternalCall<&SetBool<ClothC, &ClothC::SetUseGravity>>());
    VELTO_CLOTH_ICALL("get_selfCollision", InternalCall<&Get<ClothC, &ClothC::GetSelfCollision>>());
    VELTO_CLOTH_ICALL("set_selfCollision", InternalCall<&SetBool<ClothC, &ClothC::SetSelfCollision>>());
    VELTO_CLOTH_ICALL("get_enabled", InternalCall<&Get<ClothC, &ClothC::GetEnabled>>());
    VELTO_CLOTH_ICALL("set_enabled", InternalCall<&SetBool<ClothC, &ClothC::SetEnabled>>());
    VELTO_CLOTH_ICALL("get_vertices", InternalCall<&Cloth_get_vertices>());
    VELTO_CLOTH_ICALL("get_normals", InternalCall<&Cloth_get_normals>());
#undef VELTO_CLOTH_ICALL

#define VELTO_INTERACTIVE_ICALL(name, ...) registrar("VeltoEngine.InteractiveCloth::" name, __VA_ARGS__)
#define VELTO_INTERACTIVE_FLOAT(name, Getter, Setter)                                      \
    VELTO_INTERACTIVE_ICALL("get_" name, InternalCall<&Get<ClothI, &ClothI::Getter>>()); \
    VELTO_INTERACTIVE_ICALL("set_" name, InternalCall<&Set<ClothI, float, &ClothI::Setter>>())
    VELTO_INTERACTIVE_ICALL("get_mesh", InternalCall<&InteractiveCloth_get_mesh>());
    VELTO_INTERACTIVE_ICALL("set_mesh", InternalCall<&InteractiveCloth_set_mesh>());
    VELTO_INTERACTIVE_FLOAT("friction", GetFriction, SetFriction);
    VELTO_INTERACTIVE_FLOAT("density", GetDensity, SetDensity);
    VELTO_INTERACTIVE_FLOAT("pressure", GetPressure, SetPressure);
    VELTO_INTERACTIVE_FLOAT("collisionResponse", GetCollisionResponse, SetCollisionResponse);
    VELTO_INTERACTIVE_FLOAT("tearFactor", GetTearFactor, SetTearFactor);
    VELTO_INTERACTIVE_FLOAT("attachmentTearFactor", GetAttachmentTearFactor, SetAttachmentTearFactor);
    VELTO_INTERACTIVE_FLOAT("attachmentResponse", GetAttachmentResponse, SetAttachmentResponse);
#undef VELTO_INTERACTIVE_FLOAT
    VELTO_INTERACTIVE_ICALL("get_isTeared", InternalCall<&Get<ClothI, &ClothI::IsTorn>>());
    VELTO_INTERACTIVE_ICALL("INTERNAL_CALL_AddForceAtPosition", InternalCall<&InteractiveCloth_AddForceAtPosition>());
    VELTO_INTERACTIVE_ICALL("AttachToCollider", InternalCall<&InteractiveCloth_AttachToCollider>());
    VELTO_INTERACTIVE_ICALL("DetachFromCollider", InternalCall<&InteractiveCloth_DetachFromCollider>());
#undef VELTO_INTERACTIVE_ICALL
}
