#pragma once
// The internal calls of the 3D physics script API, one registration per
// binding file; the module's registration hands them all to the runtime.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterPhysicsWorldInternalCalls(InternalCallRegistrar registrar);
void RegisterRigidbodyInternalCalls(InternalCallRegistrar registrar);
void RegisterColliderInternalCalls(InternalCallRegistrar registrar);
void RegisterPhysicMaterialInternalCalls(InternalCallRegistrar registrar);
void RegisterConstantForceInternalCalls(InternalCallRegistrar registrar);
void RegisterJointInternalCalls(InternalCallRegistrar registrar);
void RegisterCharacterControllerInternalCalls(InternalCallRegistrar registrar);
void RegisterWheelColliderInternalCalls(InternalCallRegistrar registrar);
void RegisterClothInternalCalls(InternalCallRegistrar registrar);
void RegisterTerrainColliderInternalCalls(InternalCallRegistrar registrar);
/// Hit messages of character controllers carry a managed ControllerColliderHit (false: null).
void InstallControllerHitArgument(bool install);

/// All of the above.
void RegisterPhysicsInternalCalls(InternalCallRegistrar registrar);
