#pragma once
// The terrain module's part of a camera's cull: it queues the camera's
// terrain patches into the camera's intermediate renderers before the cull
// reads them, and hands over the renderers of the near trees, which live
// from frame to frame, as the cull's terrain node list. The camera lies below the module interfaces, so the terrain
// module installs the function while it is registered.

#include "Runtime/camera/culling/RendererSceneNode.h"
#include "Runtime/core/geometry/AABB.h"

#include <vector>

class Camera;

/// nodes and bounds come empty; the function appends the near trees' entries.
using TerrainCullFunction = void (*)(Camera& camera, std::vector<RendererSceneNode>& nodes, std::vector<AABB>& bounds);

/// Null removes it.
void SetTerrainCullFunction(TerrainCullFunction cull);
/// Runs the installed function, if any.
void CullTerrainsForCamera(Camera& camera, std::vector<RendererSceneNode>& nodes, std::vector<AABB>& bounds);
