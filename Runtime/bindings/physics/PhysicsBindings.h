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

/// All of the above.
void RegisterPhysicsInternalCalls(InternalCallRegistrar registrar);
