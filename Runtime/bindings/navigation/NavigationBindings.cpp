#include "Runtime/bindings/navigation/NavigationBindings.h"

void RegisterNavigationInternalCalls(InternalCallRegistrar registrar)
{
    RegisterNavMeshInternalCalls(registrar);
    RegisterNavMeshPathInternalCalls(registrar);
    RegisterNavMeshObstacleInternalCalls(registrar);
    RegisterOffMeshLinkInternalCalls(registrar);
}
