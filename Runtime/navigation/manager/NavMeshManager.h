#pragma once
// The process-wide owner of navigation at run time: the crowd of the loaded
// mesh and its profiler, and the loop's navigation step. The scene's
// NavMeshSettings class creates it when the classes start and destroys it
// when they stop.

#include "Runtime/core/memory/dynamic_array.h"

class CrowdSimulation;
class CrowdProfiler;
class NavMeshAgent;
class NavMeshCarving;
class NavMeshObstacle;
class OffMeshLink;
class nmNavMesh;
class nmNavMeshQuery;
class nmHeightQuery;

class NavMeshManager
{
public:
    NavMeshManager();
    virtual ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    /// The loop's step: the crowd, when a mesh is loaded and time moves.
    virtual void Update();

    /// Binds the crowd (made on the first mesh) to the mesh; a missing or
    /// tileless mesh, or a failed binding, drops the crowd.
    void LoadNavMesh(const nmNavMesh* mesh, const nmHeightQuery* heightQuery);
    void CleanupNavMesh();
    /// Drops the crowd when it runs on this mesh (or on none, for null).
    void NotifyNavMeshDestroyed(const nmNavMesh* mesh);
    nmNavMeshQuery* GetNavMeshQuery() const;
    const nmNavMesh* GetNavMesh() const;
    void SetLayerCost(int layer, float cost);

    /// Appends the agent and writes its list position into it.
    void RegisterAgent(NavMeshAgent& agent);
    /// Moves the last agent into the freed position; the agent's becomes -1.
    void UnregisterAgent(NavMeshAgent& agent);
    const dynamic_array<NavMeshAgent*>& GetAgents() const { return m_Agents; }
    void RegisterObstacle(NavMeshObstacle& obstacle);
    void UnregisterObstacle(NavMeshObstacle& obstacle);
    const dynamic_array<NavMeshObstacle*>& GetObstacles() const { return m_Obstacles; }
    void RegisterOffMeshLink(OffMeshLink& link);
    void UnregisterOffMeshLink(OffMeshLink& link);
    const dynamic_array<OffMeshLink*>& GetOffMeshLinks() const { return m_OffMeshLinks; }

    CrowdSimulation* GetCrowd() const { return m_Crowd; }
    /// Made with the first mesh, kept for the manager's life.
    NavMeshCarving* GetCarving() const { return m_Carving; }
    /// The step with a delta time of its own (the loop's step reads the
    /// clock): the links' upkeep, then, unless dt is 0, the crowd and the
    /// agents' state and transforms.
    void Step(float dt);

private:
    dynamic_array<NavMeshAgent*> m_Agents;
    dynamic_array<NavMeshObstacle*> m_Obstacles;
    dynamic_array<OffMeshLink*> m_OffMeshLinks;
    CrowdSimulation* m_Crowd;
    CrowdProfiler* m_Profiler;
    NavMeshCarving* m_Carving;
};

/// The class callbacks of NavMeshSettings: made and installed into the loop's
/// navigation entry and the mesh's hand-over calls, then taken down.
void CreateNavMeshManager();
void DestroyNavMeshManager();
/// Null before creation and after destruction.
NavMeshManager* GetNavMeshManager();
