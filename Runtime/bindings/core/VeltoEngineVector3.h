#pragma once
// The internal calls of the managed VeltoEngine.Vector3: the spherical blend, turning towards a
// target and orthonormalising.
// Value types arrive as pointers to the managed structs, which are laid out
// like the engine's own math types; results go back through a result pointer.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterVector3InternalCalls(InternalCallRegistrar registrar);
