#pragma once
// The internal calls of the managed VeltoEngine.Quaternion: the rotations from axes, directions and
// Euler angles, the blends, the inverse and the conversions back.
// Value types arrive as pointers to the managed structs, which are laid out
// like the engine's own math types; results go back through a result pointer.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterQuaternionInternalCalls(InternalCallRegistrar registrar);
