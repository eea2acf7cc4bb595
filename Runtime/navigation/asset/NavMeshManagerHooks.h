#pragma once
// The three calls by which the scene's mesh reaches the navigation
// manager, which runs the crowd on it. The manager installs them when it
// exists; until then each is a no-op and the scene's queries work on the
// asset alone.

class nmNavMesh;
class nmHeightQuery;

struct NavMeshManagerHooks
{
    /// The scene's mesh (or null for none) and its height query, for the crowd.
    void (*loadNavMesh)(nmNavMesh* mesh, const nmHeightQuery* heightQuery) = nullptr;
    /// Drops the crowd and the mesh it ran on.
    void (*cleanupNavMesh)() = nullptr;
    /// The mesh is about to be destroyed: a crowd on it goes with it.
    void (*notifyNavMeshDestroyed)(const nmNavMesh* mesh) = nullptr;
};

/// Null entries are skipped.
void SetNavMeshManagerHooks(const NavMeshManagerHooks& hooks);
void NotifyNavMeshLoaded(nmNavMesh* mesh, const nmHeightQuery* heightQuery);
void NotifyNavMeshCleanup();
void NotifyNavMeshDestroyed(const nmNavMesh* mesh);
