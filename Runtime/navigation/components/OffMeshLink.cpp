/*
 * Connects two transforms for agents, through a polygon baked into the mesh or a link added at run
 * time. A baked link that does not follow its transforms only has its polygon's user id, cost and
 * active state set. Otherwise UpdatePositions switches off any baked polygon, drops the old
 * runtime link and adds a new one, and UpdateRuntimeLink repeats this when a rebuild is due. A
 * reference of 0 means there is no such link. The two functions at the end carry agents' places on
 * links across a mesh rebuild.
 */
#include "Runtime/navigation/components/OffMeshLink.h"

#include <cmath>

#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/components/NavComponentSupport.h"
#include "Runtime/navigation/components/NavMeshAgent.h"
#include "Runtime/navigation/core/TiledNavMesh.h"
#include "Runtime/navigation/crowd/CrowdSimulation.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(OffMeshLink)
IMPLEMENT_OBJECT_SERIALIZE(OffMeshLink)

using namespace navcomponents;

namespace
{
// Links on this layer get no runtime link; CreateRuntimeLink turns them away.
constexpr uint32_t kNotWalkableLayer = 1;

nmNavMesh* SceneMesh()
{
    NavMeshSettings* settings = GetNavMeshSettings();
    return settings != nullptr ? settings->GetTiledNavMesh() : nullptr;
}
} // namespace

OffMeshLink::OffMeshLink(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_NavMeshLayer(0), m_AutoUpdatePositions(false), m_NeedsRebuild(false),
      m_DtPolyRef(0), m_RuntimeLinkRef(0), m_ManagerIndex(-1), m_CostOverride(-1.0f), m_BiDirectional(true),
      m_Activated(true), m_RefusedKinds(0)
{
}

OffMeshLink::~OffMeshLink()
{
    // Neither the mesh nor the manager may keep an entry for a component that is gone.
    ReleaseLink(true);
}

void OffMeshLink::SetBakedActive(bool active)
{
    if (m_DtPolyRef == 0)
        return;
    if (NavMeshSettings* settings = GetNavMeshSettings())
        settings->SetOffMeshLinkActive(m_DtPolyRef, active);
}

void OffMeshLink::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (m_DtPolyRef == 0 || m_AutoUpdatePositions)
    {
        // Only marked and registered here; the link itself is built by a later UpdateRuntimeLink
        // or by JoinUpdateManager.
        m_NeedsRebuild = true;
        if (m_ManagerIndex < 0)
            if (NavMeshManager* manager = GetNavMeshManager())
                manager->RegisterOffMeshLink(*this);
        return;
    }
    ReleaseLink(true);
    NavMeshSettings* settings = GetNavMeshSettings();
    // Ties the baked polygon to this component by instance id. If the mesh does not take it, the
    // reference is of no use and cost and state are not sent.
    if (settings == nullptr || !settings->SetOffMeshLinkUserId(m_DtPolyRef, uint32_t(GetInstanceID())))
        return;
    settings->SetOffMeshLinkCostOverride(m_DtPolyRef, m_CostOverride);
    settings->SetOffMeshLinkActive(m_DtPolyRef, m_Activated);
}

void OffMeshLink::JoinUpdateManager()
{
    if (m_DtPolyRef != 0 && !m_AutoUpdatePositions)
        SetBakedActive(m_Activated);
    else
        UpdatePositions();
}

void OffMeshLink::LeaveUpdateManager()
{
    SetBakedActive(m_Activated);
    ReleaseLink(true);
}

// Removes the runtime link, and with unregister also leaves the manager's list. UpdatePositions
// passes false because it builds a new link straight away and keeps its place in the list.
void OffMeshLink::ReleaseLink(bool unregister)
{
    if (unregister && m_ManagerIndex >= 0)
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->UnregisterOffMeshLink(*this);
    if (m_RuntimeLinkRef == 0)
        return;
    if (nmNavMesh* mesh = SceneMesh())
        mesh->RemoveRuntimeOffMeshLink(m_RuntimeLinkRef);
    // Forgotten even when no mesh is loaded, since CreateRuntimeLink refuses to build while a
    // reference is held.
    m_RuntimeLinkRef = 0;
}

void OffMeshLink::CreateRuntimeLink()
{
    // Registration comes before the checks, so a link that cannot be built yet, for want of an end
    // or a mesh, is still on the manager's list.
    if (m_ManagerIndex < 0)
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->RegisterOffMeshLink(*this);
    const Transform* start = m_Start;
    const Transform* end = m_End;
    if (m_RuntimeLinkRef != 0 || !m_Activated || start == nullptr || end == nullptr ||
        m_NavMeshLayer == kNotWalkableLayer)
        return;
    nmNavMesh* mesh = SceneMesh();
    if (mesh == nullptr)
        return;
    const Vector3f from = start->GetPosition(), to = end->GetPosition();
    // The instance id goes in as the link's user id, by which RestoreAgentsOnOffMeshLinks finds
    // this component again.
    m_RuntimeLinkRef = mesh->AddRuntimeOffMeshLink(&from.x, &to.x, uint32_t(GetInstanceID()), m_BiDirectional,
                                                   uint8_t(m_NavMeshLayer & 0xFF));
    // The settings cannot be null here: SceneMesh got the mesh from them.
    if (m_RuntimeLinkRef != 0)
        GetNavMeshSettings()->SetOffMeshLinkCostOverride(m_RuntimeLinkRef, m_CostOverride);
}

void OffMeshLink::UpdatePositions()
{
    GameObject* owner = GetGameObjectPtr();
    // An inactive owner leaves m_NeedsRebuild as it was, so a pending rebuild is not lost.
    if (owner == nullptr || !owner->IsActive())
        return;
    // The order matters: the baked polygon goes off so that two links do not join the same places,
    // and the old runtime link must be released before CreateRuntimeLink will add another.
    SetBakedActive(false);
    ReleaseLink(false);
    CreateRuntimeLink();
    m_NeedsRebuild = false;
}

void OffMeshLink::UpdateRuntimeLink()
{
    // Once a rebuild is pending the ends are not measured again. A link that does not follow its
    // transforms is rebuilt only when something else marks it.
    if (!m_NeedsRebuild && m_AutoUpdatePositions)
        m_NeedsRebuild = EndPointsMoved();
    if (m_NeedsRebuild)
        UpdatePositions();
}

// Also true when both ends exist but the link does not, so a following link that failed to build
// is tried again.
bool OffMeshLink::EndPointsMoved() const
{
    const Transform* start = m_Start;
    const Transform* end = m_End;
    if (start == nullptr || end == nullptr)
        return false;
    if (m_RuntimeLinkRef == 0)
        return true;
    const nmNavMesh* mesh = SceneMesh();
    if (mesh == nullptr)
        return false;
    const RuntimeOffMeshLink* record = mesh->GetRuntimeOffMeshLink(m_RuntimeLinkRef);
    if (record == nullptr)
        return true;
    // Squared to match SqrMagnitude. With radius 0.5 the limit is 0.25: an end that moved 0.4
    // gives 0.16 and stays, one that moved 0.5 reaches the limit and counts.
    const float reach = record->link.radius * record->link.radius;
    return SqrMagnitude(start->GetPosition() - Vector3f(record->link.start)) >= reach ||
           SqrMagnitude(end->GetPosition() - Vector3f(record->link.end)) >= reach;
}

// Drops the reference without removing the link from the mesh, so it suits only a reference the
// loaded mesh no longer holds; ReleaseLink is for one it does.
void OffMeshLink::MarkForRebuild()
{
    m_RuntimeLinkRef = 0;
    m_NeedsRebuild = true;
}

void OffMeshLink::SetActivated(bool activated)
{
    if (activated == m_Activated)
        return;
    // Stored first, because CreateRuntimeLink reads it and builds nothing for an inactive link.
    m_Activated = activated;
    if (m_DtPolyRef != 0)
    {
        SetBakedActive(activated);
        return;
    }
    if (activated && m_RuntimeLinkRef == 0)
        CreateRuntimeLink();
    else if (!activated && m_RuntimeLinkRef != 0)
        ReleaseLink(true);
}

void OffMeshLink::SetCostOverride(float cost)
{
    if (cost == m_CostOverride || !AcceptFinite(cost, 1, &m_RefusedKinds, "OffMeshLink", "cost", GetInstanceID()))
        return;
    // The baked polygon takes the cost when there is one, else the runtime link. The stored value
    // is passed on again whenever a runtime link is created.
    if (NavMeshSettings* settings = GetNavMeshSettings())
        settings->SetOffMeshLinkCostOverride(m_DtPolyRef != 0 ? m_DtPolyRef : m_RuntimeLinkRef, cost);
    m_CostOverride = cost;
}

void OffMeshLink::SetNavMeshLayer(uint32_t layer)
{
    if (layer == m_NavMeshLayer)
        return;
    m_NavMeshLayer = layer;
    // The layer is fixed when a link is added, so a change needs a new one. This replaces a baked
    // polygon with a runtime link too.
    UpdatePositions();
}

bool OffMeshLink::GetOccupied() const
{
    const CrowdSimulation* crowd = Crowd();
    return crowd != nullptr && crowd->isLinkInUse(m_DtPolyRef != 0 ? m_DtPolyRef : m_RuntimeLinkRef);
}

// Notes by list position which agents are on links, in a form that outlives the polygon
// references. An agent at position 3 on baked link 2 of tile slot 5 gives {3, 5, 2, 0}; one on a
// runtime link gives a static index of -1 and its component's id.
void RecordAgentsOnOffMeshLinks(const dynamic_array<NavMeshAgent*>& agents, dynamic_array<AgentLinkRecord>& records)
{
    records.clear();
    const NavMeshManager* manager = GetNavMeshManager();
    const nmNavMesh* mesh = manager != nullptr ? manager->GetNavMesh() : nullptr;
    if (mesh == nullptr)
        return;
    for (size_t i = 0; i < agents.size(); ++i)
    {
        const NavPolyRef link = agents[i]->GetCurrentOffMeshConnection();
        if (link == 0)
            continue;
        const int staticIndex = mesh->GetOffMeshLinkIndex(link);
        uint32_t userId = 0;
        if (staticIndex == -1)
            mesh->GetOffMeshLinkUserId(link, &userId);
        // A link with neither a baked index nor an owner could not be found again, so it is left
        // out.
        if (staticIndex != -1 || userId != 0)
            records.push_back(AgentLinkRecord{int(i), int(mesh->DecodeSlot(link)), staticIndex, userId});
    }
}

// Needs the agents in the same order as when recorded, and runtime links already rebuilt: their
// new references are read from the components.
void RestoreAgentsOnOffMeshLinks(const dynamic_array<NavMeshAgent*>& agents,
                                 const dynamic_array<AgentLinkRecord>& records)
{
    const NavMeshManager* manager = GetNavMeshManager();
    const nmNavMesh* mesh = manager != nullptr ? manager->GetNavMesh() : nullptr;
    if (mesh == nullptr)
        return;
    for (size_t k = 0; k < records.size(); ++k)
    {
        const AgentLinkRecord& record = records[k];
        // The list may have become shorter since the records were made.
        if (size_t(record.agent) >= agents.size())
            continue;
        NavPolyRef reference = 0;
        Object* object = record.userId != 0 ? Object::FindObjectByInstanceID(int(record.userId)) : nullptr;
        // The id is looked up afresh because the component may have been destroyed, and the class
        // is checked before the cast. Baked links were recorded with id 0 and are found by slot
        // and index instead.
        if (object != nullptr && object->IsDerivedFromClassID(ClassID(OffMeshLink)))
            reference = static_cast<OffMeshLink*>(object)->GetRuntimeLinkRef();
        else
            reference = mesh->GetOffMeshLinkRef(record.tileSlot, record.staticIndex);
        // When the link is not there any more, the agent's connection is left untouched.
        if (reference != 0)
            agents[size_t(record.agent)]->SetCurrentOffMeshConnection(reference);
    }
}
