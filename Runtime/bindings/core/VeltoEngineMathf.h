#pragma once
// The internal calls of the managed VeltoEngine.Mathf: the power-of-two helpers, colour-space
// conversion of one channel and Perlin noise.
// Value types arrive as pointers to the managed structs, which are laid out
// like the engine's own math types; results go back through a result pointer.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterMathfInternalCalls(InternalCallRegistrar registrar);
