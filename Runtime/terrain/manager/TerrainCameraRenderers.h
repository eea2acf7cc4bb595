#pragma once
// What one terrain keeps for one camera that sees it: the patch tree with
// its splat materials (the tree and detail renderers join it later), keyed
// by the camera's instance ID so that a destroyed camera's record goes with
// it, and the frame it was last used in.

#include "Runtime/objects/model/PPtr.h"
#include "Runtime/terrain/patches/PatchQuadTree.h"
#include "Runtime/terrain/splats/SplatMaterials.h"

#include <memory>

class TerrainData;

struct TerrainCameraRenderers
{
    int cameraInstanceID = 0;
    /// The asset the tree was built over; a record whose asset is gone is dropped.
    PPtr<TerrainData> terrainData;
    std::unique_ptr<PatchQuadTree> heightmap;
    /// The pass and base-map materials the tree's patches draw with.
    std::unique_ptr<SplatMaterials> splatMaterials;
    int lastUsedFrame = 0;
};
