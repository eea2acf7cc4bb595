#include "Runtime/terrain/RegisterTerrain.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/terrain/collider/TerrainCollider.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/terrain/trees/Tree.h"

void InitializeTerrain()
{
    AddModuleNativeClass(ClassID(TerrainData), &RegisterClass_TerrainData, &TerrainData::RegisterClassInfo);
    AddModuleNativeClass(ClassID(Tree), &RegisterClass_Tree, &Tree::RegisterClassInfo);
    AddModuleNativeClass(ClassID(TerrainCollider), &RegisterClass_TerrainCollider,
                         &TerrainCollider::RegisterClassInfo);
}

void CleanupTerrain()
{
    // Classes stay registered until the registry itself is freed; the class
    // cleanup of the terrain data destroys the manager.
}
