#include "Runtime/bindings/physics2d/Physics2DBindings.h"

void RegisterPhysics2DInternalCalls(InternalCallRegistrar registrar)
{
    RegisterPhysics2DWorldInternalCalls(registrar);
    RegisterRigidbody2DInternalCalls(registrar);
    RegisterCollider2DInternalCalls(registrar);
    RegisterJoint2DInternalCalls(registrar);
    RegisterPhysicsMaterial2DInternalCalls(registrar);
}
