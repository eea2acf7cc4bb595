// The internal calls of VeltoEngine.PhysicMaterial.

#include "Runtime/bindings/physics/PhysicsBindings.h"

#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/physics/materials/PhysicMaterial.h"

using namespace componentbindings;

namespace
{
void PhysicMaterial_Internal_CreateDynamicsMaterial(ScriptingRaise&, MonoObject* wrapper, MonoString* name)
{
    PhysicMaterial* material = ProduceObject<PhysicMaterial>();
    if (material == nullptr)
        return;
    material->Reset();
    material->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    material->SetName(name != nullptr ? ScriptingStringToStdString(name).c_str() : "");
    if (wrapper != nullptr)
        BindScriptingWrapper(wrapper, *material);
}
} // namespace

void RegisterPhysicMaterialInternalCalls(InternalCallRegistrar registrar)
{
    using M = PhysicMaterial;
#define VELTO_MATERIAL_ICALL(member, ...) registrar("VeltoEngine.PhysicMaterial::" member, __VA_ARGS__)
    VELTO_MATERIAL_ICALL("Internal_CreateDynamicsMaterial",
                         InternalCall<&PhysicMaterial_Internal_CreateDynamicsMaterial>());
    VELTO_MATERIAL_ICALL("get_dynamicFriction", InternalCall<&Get<M, &M::GetDynamicFriction>>());
    VELTO_MATERIAL_ICALL("set_dynamicFriction", InternalCall<&Set<M, float, &M::SetDynamicFriction>>());
    VELTO_MATERIAL_ICALL("get_staticFriction", InternalCall<&Get<M, &M::GetStaticFriction>>());
    VELTO_MATERIAL_ICALL("set_staticFriction", InternalCall<&Set<M, float, &M::SetStaticFriction>>());
    VELTO_MATERIAL_ICALL("get_bounciness", InternalCall<&Get<M, &M::GetBounciness>>());
    VELTO_MATERIAL_ICALL("set_bounciness", InternalCall<&Set<M, float, &M::SetBounciness>>());
    VELTO_MATERIAL_ICALL("INTERNAL_get_frictionDirection2",
                         InternalCall<&GetByRef<M, Vector3f, &M::GetFrictionDirection2>>());
    VELTO_MATERIAL_ICALL("INTERNAL_set_frictionDirection2",
                         InternalCall<&SetByRef<M, Vector3f, &M::SetFrictionDirection2>>());
    VELTO_MATERIAL_ICALL("get_dynamicFriction2", InternalCall<&Get<M, &M::GetDynamicFriction2>>());
    VELTO_MATERIAL_ICALL("set_dynamicFriction2", InternalCall<&Set<M, float, &M::SetDynamicFriction2>>());
    VELTO_MATERIAL_ICALL("get_staticFriction2", InternalCall<&Get<M, &M::GetStaticFriction2>>());
    VELTO_MATERIAL_ICALL("set_staticFriction2", InternalCall<&Set<M, float, &M::SetStaticFriction2>>());
    VELTO_MATERIAL_ICALL("get_frictionCombine", InternalCall<&Get<M, &M::GetFrictionCombine>>());
    VELTO_MATERIAL_ICALL("set_frictionCombine", InternalCall<&Set<M, int, &M::SetFrictionCombine>>());
    VELTO_MATERIAL_ICALL("get_bounceCombine", InternalCall<&Get<M, &M::GetBounceCombine>>());
    VELTO_MATERIAL_ICALL("set_bounceCombine", InternalCall<&Set<M, int, &M::SetBounceCombine>>());
#undef VELTO_MATERIAL_ICALL
}
