#pragma once
// The internal calls of the navigation script API: the scene's questions on
// its NavMesh, the layers' costs and names, the path object, the agent,
// the obstacle and the off-mesh link.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterNavMeshInternalCalls(InternalCallRegistrar registrar);
void RegisterNavMeshPathInternalCalls(InternalCallRegistrar registrar);
void RegisterNavMeshAgentInternalCalls(InternalCallRegistrar registrar);
void RegisterNavMeshObstacleInternalCalls(InternalCallRegistrar registrar);
void RegisterOffMeshLinkInternalCalls(InternalCallRegistrar registrar);

/// All of the above.
void RegisterNavigationInternalCalls(InternalCallRegistrar registrar);
