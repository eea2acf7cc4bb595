/*
 * Passes one registrar through the registration function of each 3D physics binding group in turn,
 * so a group left out of the list is not registered by this call.
 */
#include "Runtime/bindings/physics/PhysicsBindings.h"

void RegisterPhysicsInternalCalls(InternalCallRegistrar registrar)
{
    RegisterPhysicsWorldInternalCalls(registrar);
    RegisterRigidbodyInternalCalls(registrar);
    RegisterColliderInternalCalls(registrar);
    RegisterPhysicMaterialInternalCalls(registrar);
    RegisterConstantForceInternalCalls(registrar);
    RegisterJointInternalCalls(registrar);
    RegisterCharacterControllerInternalCalls(registrar);
    RegisterWheelColliderInternalCalls(registrar);
    RegisterClothInternalCalls(registrar);
    RegisterTerrainColliderInternalCalls(registrar);
}
