/*
 * Runs navigation at run time through one global manager. Agents, obstacles and links register in
 * its lists, and loading a mesh binds a crowd to it and tells the registered components to attach.
 * Each loop step records agents on links, applies carving, updates the links, puts the agents back
 * and then moves the crowd. Dropping the mesh detaches the components before the crowd is deleted.
 * The free functions at the top connect the player loop and the mesh hooks, which take plain
 * function pointers, to the manager.
 */
#include "Runtime/navigation/manager/NavMeshManager.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/navigation/asset/NavMesh.h"
#include "Runtime/navigation/asset/NavMeshManagerHooks.h"
#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/carving/NavMeshCarving.h"
#include "Runtime/navigation/components/NavMeshAgent.h"
#include "Runtime/navigation/components/NavMeshObstacle.h"
#include "Runtime/navigation/components/OffMeshLink.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/navigation/core/TiledNavMesh.h"
#include "Runtime/navigation/crowd/CrowdSimulation.h"
#include "Runtime/navigation/manager/CrowdProfiler.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/TimeManager.h"

namespace
{
NavMeshManager* g_Manager = nullptr;

constexpr int kInitialMembers = 4;
constexpr int kPathIterationsPerUpdate = 100;
// The tile's agent radius reaches this far when a member looks for its polygon.
constexpr float kSearchRadiusScale = 10.0f;

void RunNavMeshUpdate()
{
    if (g_Manager != nullptr)
        g_Manager->Update();
}

void LoadIntoManager(nmNavMesh* mesh, const nmHeightQuery* heightQuery)
{
    if (g_Manager != nullptr)
        g_Manager->LoadNavMesh(mesh, heightQuery);
}

void CleanupInManager()
{
    if (g_Manager != nullptr)
        g_Manager->CleanupNavMesh();
}

void DestroyedInManager(const nmNavMesh* mesh)
{
    if (g_Manager != nullptr)
        g_Manager->NotifyNavMeshDestroyed(mesh);
}

// A component's list position lives in the component: appending writes it,
// and removal moves the last entry into the hole.
template <class T>
void AppendComponent(dynamic_array<T*>& list, T& component)
{
    // The size is read before the append, so it equals the position the component is about to
    // take.
    component.ManagerIndex() = int(list.size());
    list.push_back(&component);
}

// Takes constant time but does not keep the order: a loop that counts upwards while removing would
// pass over the entry moved into the hole.
template <class T>
void RemoveComponent(dynamic_array<T*>& list, T& component)
{
    const int index = component.ManagerIndex();
    // A position of -1, or one that holds another component, means this one is not in the list.
    // Removing twice therefore does nothing the second time.
    if (index < 0 || size_t(index) >= list.size() || list[size_t(index)] != &component)
        return;
    T* last = list.back();
    list[size_t(index)] = last;
    last->ManagerIndex() = index;
    list.pop_back();
    // This must come last. When the component is itself the last entry, the line that renumbers
    // the moved entry has just written the old index into it. Removing A from A, B, C gives C, B
    // with C at 0 and A at -1.
    component.ManagerIndex() = -1;
}

// The quality levels above the default sample fewer velocities.
void InstallAvoidancePresets(CrowdSimulation& crowd)
{
    const struct
    {
        uint8_t divisions, rings, depth;
    } levels[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    // Each preset starts as a copy of settings 0, so whatever these three fields do not cover
    // stays as in the default. The first row lands in slot 1 and the last in slot 4; slot 0 is not
    // written.
    for (int i = 0; i < 4; ++i)
    {
        AvoidanceSettings settings = crowd.getAvoidanceSettings(0);
        settings.divisions = levels[i].divisions;
        settings.rings = levels[i].rings;
        settings.depth = levels[i].depth;
        crowd.setAvoidanceSettings(i + 1, settings);
    }
}
} // namespace

NavMeshManager::NavMeshManager()
    : m_Agents(kMemDynamicArray), m_Obstacles(kMemDynamicArray), m_OffMeshLinks(kMemDynamicArray), m_Crowd(nullptr), m_Profiler(VELTO_NEW(CrowdProfiler, kMemNavigation)),
      m_Carving(nullptr) {}

// The crowd and the carving exist only once a mesh has been loaded, hence the null checks. The
// lists hold borrowed pointers, so the components are not deleted here.
NavMeshManager::~NavMeshManager()
{
    if (m_Crowd != nullptr)
        VELTO_DELETE(m_Crowd, kMemNavigation);
    VELTO_DELETE(m_Profiler, kMemNavigation);
    if (m_Carving != nullptr)
        VELTO_DELETE(m_Carving, kMemNavigation);
}

void NavMeshManager::LoadNavMesh(const nmNavMesh* mesh, const nmHeightQuery* heightQuery)
{
    // Tile 0 must have a header because its agent radius sizes the polygon search below.
    if (mesh == nullptr || mesh->TileCount() == 0 || mesh->GetTile(0)->header == nullptr)
    {
        CleanupNavMesh();
        return;
    }
    if (m_Carving == nullptr)
        m_Carving = VELTO_NEW(NavMeshCarving, kMemNavigation)();
    // A later mesh is bound to the same crowd; a new one is made only after a cleanup has deleted
    // it.
    if (m_Crowd == nullptr)
    {
        m_Crowd = VELTO_NEW(CrowdSimulation, kMemNavigation)();
        // An initialisation short of memory shows in the binding or the slots.
        m_Crowd->init(kInitialMembers, kPathIterationsPerUpdate);
    }
    // With an agent radius of 0.5 the search distance is 5.
    if (!m_Crowd->bindNavMesh(mesh, mesh->GetTile(0)->header->agentRadius * kSearchRadiusScale))
    {
        CleanupNavMesh();
        return;
    }
    m_Crowd->setHeightQuery(heightQuery);
    InstallAvoidancePresets(*m_Crowd);
    // Components may have registered before there was a mesh, or belong to the previous one, so
    // each list is gone through after every successful binding.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->ValidateAgent();
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
        m_Obstacles[i]->ValidateObstacle();
    for (size_t i = 0; i < m_OffMeshLinks.size(); ++i)
        m_OffMeshLinks[i]->MarkForRebuild();
}

void NavMeshManager::CleanupNavMesh()
{
    // The components are told while the crowd still exists, before it is deleted below. These
    // loops also run when there is no crowd.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->LeaveCrowd();
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
        m_Obstacles[i]->LeaveObstacleCrowd();
    for (size_t i = 0; i < m_OffMeshLinks.size(); ++i)
        m_OffMeshLinks[i]->ForgetRuntimeLink();
    if (m_Crowd == nullptr)
        return;
    VELTO_DELETE(m_Crowd, kMemNavigation);
    m_Crowd = nullptr;
}

void NavMeshManager::NotifyNavMeshDestroyed(const nmNavMesh* mesh)
{
    // A crowd bound to a different mesh is left running.
    if (GetNavMesh() == mesh)
        CleanupNavMesh();
}

nmNavMeshQuery* NavMeshManager::GetNavMeshQuery() const
{
    // The crowd hands out its query as const; the cast gives callers one they can search with.
    return m_Crowd != nullptr ? const_cast<nmNavMeshQuery*>(m_Crowd->query()) : nullptr;
}

const nmNavMesh* NavMeshManager::GetNavMesh() const
{
    const nmNavMeshQuery* query = GetNavMeshQuery();
    return query != nullptr ? query->mesh() : nullptr;
}

void NavMeshManager::SetLayerCost(int layer, float cost)
{
    // Without a crowd the cost is dropped here.
    if (m_Crowd != nullptr)
        m_Crowd->setLayerCost(layer, cost);
}

void NavMeshManager::Update()
{
    if (m_Crowd == nullptr || m_Crowd->query() == nullptr)
        return;
    Step(GetTimeManager().GetDeltaTime());
}

void NavMeshManager::Step(float dt)
{
    // Step can be called directly, so it repeats the check that Update makes.
    if (m_Crowd == nullptr || m_Crowd->query() == nullptr)
        return;
    // Agents on a link find it again once the links are rebuilt.
    dynamic_array<AgentLinkRecord> onLinks(kMemTempAlloc);
    // Recorded before carving, because carving can remove the runtime links the agents are
    // standing on.
    RecordAgentsOnOffMeshLinks(m_Agents, onLinks);
    // Cut tiles take the runtime links with them: every link is made again
    // and every agent finds its polygon again before the crowd steps.
    if (m_Carving != nullptr && m_Carving->Update())
    {
        // The settings, their asset and its mesh may each be absent; the links and agents below
        // are refreshed in any case.
        NavMeshSettings* settings = GetNavMeshSettings();
        if (NavMesh* asset = settings != nullptr ? settings->GetNavMesh() : nullptr)
            if (nmNavMesh* mesh = asset->GetTiledMesh())
                mesh->ResetRuntimeLinks();
        for (size_t i = 0; i < m_OffMeshLinks.size(); ++i)
            m_OffMeshLinks[i]->MarkForRebuild();
        for (size_t i = 0; i < m_Agents.size(); ++i)
            m_Agents[i]->ValidateAgent();
    }
    const bool running = IsGameRunning();
    // Links marked above are handled in this pass, which must come before the agents are restored
    // onto them. Outside a running game only the link positions are updated.
    for (size_t i = 0; i < m_OffMeshLinks.size(); ++i)
    {
        if (running)
            m_OffMeshLinks[i]->UpdateRuntimeLink();
        else
            m_OffMeshLinks[i]->UpdatePositions();
    }
    RestoreAgentsOnOffMeshLinks(m_Agents, onLinks);
    // A paused frame moves nothing.
    if (dt == 0.0f)
        return;
    m_Crowd->update(dt, m_Profiler);
    // The first loop finishes for all agents before the second starts, so no transform is updated
    // until every agent has taken its state from this crowd step.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->UpdateAgentState();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->UpdateAgentTransform(dt);
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent) { AppendComponent(m_Agents, agent); }

void NavMeshManager::UnregisterAgent(NavMeshAgent& agent) { RemoveComponent(m_Agents, agent); }

void NavMeshManager::RegisterObstacle(NavMeshObstacle& obstacle) { AppendComponent(m_Obstacles, obstacle); }

void NavMeshManager::UnregisterObstacle(NavMeshObstacle& obstacle) { RemoveComponent(m_Obstacles, obstacle); }

void NavMeshManager::RegisterOffMeshLink(OffMeshLink& link) { AppendComponent(m_OffMeshLinks, link); }

void NavMeshManager::UnregisterOffMeshLink(OffMeshLink& link) { RemoveComponent(m_OffMeshLinks, link); }

void CreateNavMeshManager()
{
    // A second call keeps the existing manager and its registered components.
    if (g_Manager != nullptr)
        return;
    g_Manager = VELTO_NEW(NavMeshManager, kMemNavigation)();
    GetPlayerLoopHooks().NavMeshUpdate = &RunNavMeshUpdate;
    NavMeshManagerHooks hooks;
    hooks.loadNavMesh = &LoadIntoManager;
    hooks.cleanupNavMesh = &CleanupInManager;
    hooks.notifyNavMeshDestroyed = &DestroyedInManager;
    SetNavMeshManagerHooks(hooks);
}

void DestroyNavMeshManager()
{
    if (g_Manager == nullptr)
        return;
    // The hooks and the loop entry are taken down before the manager is deleted, so neither leads
    // to it afterwards. The loop entry is cleared only if it still points to this function.
    SetNavMeshManagerHooks(NavMeshManagerHooks());
    if (GetPlayerLoopHooks().NavMeshUpdate == &RunNavMeshUpdate)
        GetPlayerLoopHooks().NavMeshUpdate = nullptr;
    VELTO_DELETE(g_Manager, kMemNavigation);
    g_Manager = nullptr;
}

NavMeshManager* GetNavMeshManager() { return g_Manager; }
