#pragma once
// The internal calls of the managed VeltoEngine.Transform: local and world
// position, rotation and scale, the matrices, the rotations about axes,
// look-at, the point and direction conversions, parenting, sibling order,
// children and path search. Each resolves its managed receiver to the
// engine's Transform first and raises NullReferenceException when there is
// none. Value types arrive and go back as pointers to the managed structs.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterTransformInternalCalls(InternalCallRegistrar registrar);
