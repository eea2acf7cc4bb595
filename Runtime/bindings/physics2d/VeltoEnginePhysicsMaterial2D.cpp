// The internal calls of VeltoEngine.PhysicsMaterial2D.

#include "Runtime/bindings/physics2d/Physics2DBindings.h"

#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/physics2d/materials/PhysicsMaterial2D.h"

using namespace componentbindings;

namespace
{
// Makes the native material for a script object that already exists. If none can be produced, the
// wrapper is left unbound.
void PhysicsMaterial2D_Internal_Create(ScriptingRaise&, MonoObject* wrapper, MonoString* name)
{
    PhysicsMaterial2D* material = ProduceObject<PhysicsMaterial2D>();
    if (material == nullptr)
        return;
    // Reset comes before the awake call, so the material wakes with its values already set.
    material->Reset();
    material->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // The temporary string lives until the end of this full statement, so the c_str() pointer is
    // valid during SetName but must not be kept. A null name becomes the empty one.
    material->SetName(name != nullptr ? ScriptingStringToStdString(name).c_str() : "");
    if (wrapper != nullptr)
        BindScriptingWrapper(wrapper, *material);
}
} // namespace

void RegisterPhysicsMaterial2DInternalCalls(InternalCallRegistrar registrar)
{
    using M = PhysicsMaterial2D;
    registrar("VeltoEngine.PhysicsMaterial2D::Internal_Create", InternalCall<&PhysicsMaterial2D_Internal_Create>());
    // A getter needs no value type, while a setter names float explicitly.
    registrar("VeltoEngine.PhysicsMaterial2D::get_friction", InternalCall<&Get<M, &M::GetFriction>>());
    registrar("VeltoEngine.PhysicsMaterial2D::set_friction", InternalCall<&Set<M, float, &M::SetFriction>>());
    registrar("VeltoEngine.PhysicsMaterial2D::get_bounciness", InternalCall<&Get<M, &M::GetBounciness>>());
    registrar("VeltoEngine.PhysicsMaterial2D::set_bounciness", InternalCall<&Set<M, float, &M::SetBounciness>>());
}
