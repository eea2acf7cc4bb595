#pragma once
// A link between two transforms that the mesh does not connect. A link
// baked into the mesh only switches its polygon on and off and sets its
// cost; one that is not baked, or follows its transforms, adds a runtime
// link to the loaded mesh and rebuilds it when an end moves past the
// link's radius.

#include <cstdint>

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/navigation/core/NavStatus.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferBase.h"

class NavMeshAgent;

class OffMeshLink : public Behaviour
{
    REGISTER_DERIVED_CLASS(OffMeshLink, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    OffMeshLink(MemoryLabel label, ObjectCreationMode mode);
    ~OffMeshLink() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    void ReleaseLink(bool unregister);
    void CreateRuntimeLink();
    /// Rebuilds the link at the transforms' positions (a baked one is switched
    /// off and replaced by a runtime link).
    void UpdatePositions();
    /// The per-frame update while the game runs.
    void UpdateRuntimeLink();
    bool EndPointsMoved() const;
    void MarkForRebuild();
    void ForgetRuntimeLink() { m_RuntimeLinkRef = 0; }

    bool GetActivated() const { return m_Activated; }
    void SetActivated(bool activated);
    float GetCostOverride() const { return m_CostOverride; }
    void SetCostOverride(float cost);
    uint32_t GetNavMeshLayer() const { return m_NavMeshLayer; }
    void SetNavMeshLayer(uint32_t layer);
    bool GetBiDirectional() const { return m_BiDirectional; }
    void SetBiDirectional(bool value) { m_BiDirectional = value; }
    bool GetAutoUpdatePositions() const { return m_AutoUpdatePositions; }
    void SetAutoUpdatePositions(bool value) { m_AutoUpdatePositions = value; }
    void SetStart(Transform* start) { m_Start = start; }
    void SetEnd(Transform* end) { m_End = end; }
    Transform* GetStart() const { return m_Start; }
    Transform* GetEnd() const { return m_End; }
    bool GetOccupied() const;

    NavPolyRef GetRuntimeLinkRef() const { return m_RuntimeLinkRef; }
    NavPolyRef GetBakedRef() const { return m_DtPolyRef; }
    void SetBakedRef(NavPolyRef reference) { m_DtPolyRef = reference; }
    int& ManagerIndex() { return m_ManagerIndex; }

private:
    // The baked polygon's active state, when the link is baked.
    void SetBakedActive(bool active);

    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    uint32_t m_NavMeshLayer;
    bool m_AutoUpdatePositions;
    bool m_NeedsRebuild;
    NavPolyRef m_DtPolyRef;
    NavPolyRef m_RuntimeLinkRef;
    int m_ManagerIndex;
    float m_CostOverride;
    bool m_BiDirectional;
    bool m_Activated;
    // The cost, when one that is not finite was refused and reported.
    uint32_t m_RefusedKinds;
};

template <class TransferFunction>
void OffMeshLink::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(m_NavMeshLayer);
    TRANSFER(m_Start);
    TRANSFER(m_End);
    transfer.Transfer(m_DtPolyRef, "m_DtPolyRef", 1);
    TRANSFER(m_CostOverride);
    transfer.Align();
    TRANSFER(m_BiDirectional);
    TRANSFER(m_Activated);
    TRANSFER(m_AutoUpdatePositions);
}

void RegisterClass_OffMeshLink();

/// How to find each agent's link again after the mesh is rebuilt.
struct AgentLinkRecord
{
    int agent;
    int tileSlot;
    int staticIndex;
    uint32_t userId;
};
void RecordAgentsOnOffMeshLinks(const dynamic_array<NavMeshAgent*>& agents, dynamic_array<AgentLinkRecord>& records);
void RestoreAgentsOnOffMeshLinks(const dynamic_array<NavMeshAgent*>& agents,
                                 const dynamic_array<AgentLinkRecord>& records);
