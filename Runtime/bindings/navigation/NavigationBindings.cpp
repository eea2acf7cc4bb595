/*
 * Runs the five navigation registration functions in turn, handing each the same registrar, so one
 * call registers everything.
 */
#include "Runtime/bindings/navigation/NavigationBindings.h"

void RegisterNavigationInternalCalls(InternalCallRegistrar registrar)
{
    RegisterNavMeshInternalCalls(registrar);
    RegisterNavMeshPathInternalCalls(registrar);
    RegisterNavMeshAgentInternalCalls(registrar);
    RegisterNavMeshObstacleInternalCalls(registrar);
    RegisterOffMeshLinkInternalCalls(registrar);
}
