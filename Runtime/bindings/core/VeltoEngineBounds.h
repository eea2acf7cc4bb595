#pragma once
// The internal calls of the managed VeltoEngine.Bounds: point containment, the squared distance to a
// point and the ray test.
// Value types arrive as pointers to the managed structs, which are laid out
// like the engine's own math types; results go back through a result pointer.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterBoundsInternalCalls(InternalCallRegistrar registrar);
