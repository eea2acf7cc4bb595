#pragma once
// The internal calls of the 2D physics script API, one registration per
// binding file; the module's registration hands them all to the runtime.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterPhysics2DWorldInternalCalls(InternalCallRegistrar registrar);
void RegisterRigidbody2DInternalCalls(InternalCallRegistrar registrar);
void RegisterCollider2DInternalCalls(InternalCallRegistrar registrar);
void RegisterJoint2DInternalCalls(InternalCallRegistrar registrar);
void RegisterPhysicsMaterial2DInternalCalls(InternalCallRegistrar registrar);

/// All of the above.
void RegisterPhysics2DInternalCalls(InternalCallRegistrar registrar);
