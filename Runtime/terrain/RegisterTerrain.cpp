#include "Runtime/terrain/RegisterTerrain.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/TerrainCullHook.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/physics/queries/RaycastTexCoord.h"
#include "Runtime/terrain/collider/TerrainCollider.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/terrain/manager/TerrainManager.h"
#include "Runtime/terrain/trees/Tree.h"

namespace
{
Vector2f TerrainHitTexCoord(const Collider& collider, const Vector3f& point)
{
    return static_cast<const TerrainCollider&>(collider).TexCoordAt(point);
}

void CullTerrains(Camera& camera, std::vector<RendererSceneNode>& nodes, std::vector<AABB>& bounds)
{
    // Only the terrain module installs the manager, so it is ours.
    if (auto* manager = static_cast<TerrainManager*>(GetITerrainManager()))
    {
        manager->CullTerrainsForCamera(camera, int(camera.GetCullingMask()));
        manager->CollectTreeRenderers(camera, nodes, bounds);
    }
}
} // namespace

void InitializeTerrain()
{
    AddModuleNativeClass(ClassID(TerrainData), &RegisterClass_TerrainData, &TerrainData::RegisterClassInfo);
    AddModuleNativeClass(ClassID(Tree), &RegisterClass_Tree, &Tree::RegisterClassInfo);
    AddModuleNativeClass(ClassID(TerrainCollider), &RegisterClass_TerrainCollider,
                         &TerrainCollider::RegisterClassInfo);
    SetTerrainTexCoordFunction(&TerrainHitTexCoord);
    SetTerrainCullFunction(&CullTerrains);
}

void CleanupTerrain()
{
    SetTerrainTexCoordFunction(nullptr);
    SetTerrainCullFunction(nullptr);
    // Classes stay registered until the registry itself is freed; the class
    // cleanup of the terrain data destroys the manager.
}
