#include "Runtime/navigation/RegisterNavigation.h"

#include "Runtime/navigation/asset/NavMesh.h"
#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/layers/NavMeshLayers.h"
#include "Runtime/objects/model/RegisterAllClasses.h"

void RegisterNavigationClasses()
{
    AddModuleNativeClass(ClassID(NavMeshLayers), &RegisterClass_NavMeshLayers, &NavMeshLayers::RegisterClassInfo);
    AddModuleNativeClass(ClassID(NavMesh), &RegisterClass_NavMesh, &NavMesh::RegisterClassInfo);
    AddModuleNativeClass(ClassID(NavMeshSettings), &RegisterClass_NavMeshSettings, &NavMeshSettings::RegisterClassInfo);
}

void InitializeNavigation()
{
    // The layers' manager joins the module list once the built data holds
    // one in its global slot: registered, the player would make it from
    // code with a report in every run whose data has none.
}

void CleanupNavigation()
{
    // Classes stay registered until the registry itself is freed.
}
