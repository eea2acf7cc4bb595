#pragma once
// The internal calls of the managed VeltoEngine.Matrix4x4: inverse, transpose, the identity test,
// translation-rotation-scale and the two projections.
// Value types arrive as pointers to the managed structs, which are laid out
// like the engine's own math types; results go back through a result pointer.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterMatrix4x4InternalCalls(InternalCallRegistrar registrar);
