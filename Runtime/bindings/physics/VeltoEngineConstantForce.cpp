// The internal calls of VeltoEngine.ConstantForce: its four vectors, stored
// and answered as they are.

#include "Runtime/bindings/physics/PhysicsBindings.h"

#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/physics/forces/ConstantForce.h"

using namespace componentbindings;

void RegisterConstantForceInternalCalls(InternalCallRegistrar registrar)
{
    using F = ConstantForce;
#define VELTO_CONSTANT_FORCE_VECTOR(name, Getter, Setter)                                                          \
    registrar("VeltoEngine.ConstantForce::INTERNAL_get_" name, InternalCall<&GetByRef<F, Vector3f, &F::Getter>>()); \
    registrar("VeltoEngine.ConstantForce::INTERNAL_set_" name, InternalCall<&SetByRef<F, Vector3f, &F::Setter>>())
    VELTO_CONSTANT_FORCE_VECTOR("force", GetForce, SetForce);
    VELTO_CONSTANT_FORCE_VECTOR("relativeForce", GetRelativeForce, SetRelativeForce);
    VELTO_CONSTANT_FORCE_VECTOR("torque", GetTorque, SetTorque);
    VELTO_CONSTANT_FORCE_VECTOR("relativeTorque", GetRelativeTorque, SetRelativeTorque);
#undef VELTO_CONSTANT_FORCE_VECTOR
}
