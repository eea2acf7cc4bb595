#pragma once
// The internal calls of the navigation script API: the scene's questions on
// its NavMesh, the layers' costs and names, and the path object.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterNavMeshInternalCalls(InternalCallRegistrar registrar);
void RegisterNavMeshPathInternalCalls(InternalCallRegistrar registrar);

/// All of the above.
void RegisterNavigationInternalCalls(InternalCallRegistrar registrar);
