#include "Runtime/navigation/RegisterNavigation.h"

#include "Runtime/navigation/asset/NavMesh.h"
#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/components/NavMeshAgent.h"
#include "Runtime/navigation/components/NavMeshObstacle.h"
#include "Runtime/navigation/components/OffMeshLink.h"
#include "Runtime/navigation/layers/NavMeshLayers.h"
#include "Runtime/objects/model/RegisterAllClasses.h"

void RegisterNavigationClasses()
{
    AddModuleNativeClass(ClassID(NavMeshLayers), &RegisterClass_NavMeshLayers, &NavMeshLayers::RegisterClassInfo);
    AddModuleNativeClass(ClassID(NavMesh), &RegisterClass_NavMesh, &NavMesh::RegisterClassInfo);
    AddModuleNativeClass(ClassID(NavMeshAgent), &RegisterClass_NavMeshAgent, &NavMeshAgent::RegisterClassInfo);
    AddModuleNativeClass(ClassID(NavMeshSettings), &RegisterClass_NavMeshSettings, &NavMeshSettings::RegisterClassInfo);
    AddModuleNativeClass(ClassID(OffMeshLink), &RegisterClass_OffMeshLink, &OffMeshLink::RegisterClassInfo);
    AddModuleNativeClass(ClassID(NavMeshObstacle), &RegisterClass_NavMeshObstacle,
                         &NavMeshObstacle::RegisterClassInfo);
}

void InitializeNavigation()
{
    // Registered, the layers' manager is loaded from the main data file's
    // global slot (or made from code, with a line, when the data has none).
    RegisterNavigationClasses();
}

void CleanupNavigation()
{
    // Classes stay registered until the registry itself is freed.
}
