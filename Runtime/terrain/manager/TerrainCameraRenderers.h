#pragma once
// What one terrain keeps for one camera that sees it: the patch tree with
// its splat materials, the tree renderer and the detail renderer, keyed
// by the camera's instance ID so that a destroyed camera's record goes with
// it, and the frame it was last used in.

#include "Runtime/camera/intermediate/IntermediateRenderers.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/terrain/details/DetailCameraRenderer.h"
#include "Runtime/terrain/patches/PatchQuadTree.h"
#include "Runtime/terrain/splats/SplatMaterials.h"
#include "Runtime/terrain/trees/TreeCameraRenderer.h"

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
    std::unique_ptr<DetailCameraRenderer> details;
    /// The trees; inactive when no tree prototype has a material.
    std::unique_ptr<TreeCameraRenderer> trees;
    int lastUsedFrame = 0;

    /// Where the last cull queued the patch renderers in the camera's list.
    struct QueuedRun
    {
        int begin = 0, end = 0;
        const RendererSceneClient* first = nullptr;
        const RendererSceneClient* last = nullptr;
    };
    QueuedRun queued;
    /// The list still holds that run (a render that keeps its renderers
    /// came between): a second cull must not queue the patches again.
    bool IsStillQueuedIn(const IntermediateRenderers& list) const
    {
        if (queued.end <= queued.begin || list.GetCount() < queued.end)
            return false;
        const RendererSceneNode* nodes = list.GetNodes();
        return nodes[queued.begin].renderer == queued.first && nodes[queued.end - 1].renderer == queued.last;
    }
    void RememberQueued(const IntermediateRenderers& list, int begin)
    {
        queued.begin = begin;
        queued.end = list.GetCount();
        queued.first = queued.end > begin ? list.GetNodes()[begin].renderer : nullptr;
        queued.last = queued.end > begin ? list.GetNodes()[queued.end - 1].renderer : nullptr;
    }
};
