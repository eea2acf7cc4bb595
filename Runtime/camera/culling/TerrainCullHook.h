#pragma once
// The terrain module's part of a camera's cull: it queues the camera's
// terrain patches into the camera's intermediate renderers before the cull
// reads them. The camera lies below the module interfaces, so the terrain
// module installs the function while it is registered.

class Camera;

using TerrainCullFunction = void (*)(Camera& camera);

/// Null removes it.
void SetTerrainCullFunction(TerrainCullFunction cull);
/// Runs the installed function, if any.
void CullTerrainsForCamera(Camera& camera);
