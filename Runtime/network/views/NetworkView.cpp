/*
 * Keeps a view's identity, owner, group and per-player send records, and registers the view with
 * the network manager. Loading puts it in the manager's list of all views; joining the update
 * manager also puts it in one of the two lists used for sending and for lookup by view ID. Those
 * lists hold plain pointers, so the destructor takes the view out of them. Scope and initial-state
 * records are indexed by a player's scope slot, not by the player index.
 */
#include "Runtime/network/views/NetworkView.h"

#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(NetworkView)
IMPLEMENT_OBJECT_SERIALIZE(NetworkView)

NetworkView::NetworkView(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

uint64_t NetworkView::s_DestroyedCount = 0;

NetworkView::~NetworkView()
{
    // SendStateTick compares this count to learn whether the pointers it holds may have gone
    // stale.
    ++s_DestroyedCount;
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->RemoveNetworkView(*this);
}

void NetworkView::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    manager->AddNetworkView(*this);
    // Scene IDs are fixed by the data builder; loaded views take the level
    // prefix the scripts set for this level.
    if ((static_cast<int>(mode) & 1) != 0 && m_ViewID.IsSceneID())
        m_ViewID.m_LevelPrefix = static_cast<uint32_t>(manager->GetLevelPrefix());
}

void NetworkView::Reset()
{
    Super::Reset();
    if (m_Observed.Resolve() == nullptr && GetGameObjectPtr() != nullptr)
        m_Observed = GetGameObjectPtr()->GetTransformPtr();
}

void NetworkView::JoinUpdateManager()
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
    {
        // Adding again is harmless, since the manager skips a view it already lists.
        manager->AddNetworkView(*this);
        manager->LinkSyncList(*this, m_StateSynchronization != kNetworkStateSyncOff);
    }
}

void NetworkView::LeaveUpdateManager()
{
    // The view stays in the list of all views, but LookUpView no longer finds it, so state updates
    // for it are refused until it joins again.
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->UnlinkSyncLists(*this);
}

Component* NetworkView::GetObserved() const
{
    return m_Observed.Resolve();
}

void NetworkView::SetObserved(Component* observed)
{
    m_Observed = observed;
}

void NetworkView::SetStateSynchronization(int mode)
{
    // Read before the new mode is stored, since only a change between off and not off moves the
    // view. Going from mode 1 to mode 2 keeps its place in the list.
    const bool wasSynchronised = m_StateSynchronization != kNetworkStateSyncOff;
    m_StateSynchronization = mode;
    // Switched off it stops sending (the tick sent it unreliably in full),
    // switched on it starts.
    if (IsAddedToManager() && wasSynchronised != (mode != kNetworkStateSyncOff))
    {
        // A view that has not joined needs no move: JoinUpdateManager picks the list from the
        // stored mode.
        if (NetworkManager* manager = GetNetworkManagerPtr())
            manager->LinkSyncList(*this, mode != kNetworkStateSyncOff);
    }
}

void NetworkView::SetViewID(const NetworkViewID& viewID)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    NetworkLogFull(this, "Assigning a view ID: old view ID '%s', new view ID '%s'\n", m_ViewID.ToString().c_str(),
                   viewID.ToString().c_str());
    if (manager != nullptr)
    {
        // The owner's address follows from the new ID: this peer's own, or on the server that of
        // the player who owns the ID's batch. A client stores 0 for views of others, and
        // ReceiveStateUpdate accepts updates there only for views with that 0.
        if (manager->IsViewIDMine(viewID))
            m_OwnerAddress = manager->GetPeer().GetInternalID();
        else if (manager->IsServer())
            m_OwnerAddress = manager->GetPlayerAddress(manager->GetOwnerOfViewID(viewID));
        else
            m_OwnerAddress.binaryAddress = 0;
        // Slots added here start in scope; existing entries keep their setting.
        if (m_Scope.size() < manager->GetScopeIndexCount())
            m_Scope.resize(manager->GetScopeIndexCount(), true);
    }
    m_ViewID = viewID;
}

void NetworkView::SetGroup(int group)
{
    // A refused group leaves the old one in place.
    if (group < 0 || group > 31)
    {
        NetworkError(this, "Groups must be between 0 and 31.");
        return;
    }
    m_Group = group;
}

bool NetworkView::GetScope(int slot)
{
    if (slot < 0)
        return false;
    // A slot not seen before is recorded as in scope, so this query can grow m_Scope.
    if (static_cast<size_t>(slot) >= m_Scope.size())
        SetScopeBit(slot, true);
    return m_Scope[static_cast<size_t>(slot)];
}

void NetworkView::SetScopeBit(int slot, bool inScope)
{
    if (slot < 0)
        return;
    // Taken before the resize, because the log text below depends on whether the slot is new.
    const bool grown = static_cast<size_t>(slot) >= m_Scope.size();
    if (grown)
        m_Scope.resize(static_cast<size_t>(slot) + 1, false);
    m_Scope[static_cast<size_t>(slot)] = inScope;
    NetworkLogInfo(this, grown ? "New scope index %d is now %s scope for %s" : "Scope index %d is now %s scope for %s",
                   slot, inScope ? "in" : "out of", m_ViewID.ToString().c_str());
}

bool NetworkView::SetScope(int playerIndex, bool inScope)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    const PlayerEntry* entry = manager ? manager->FindPlayerEntryByIndex(playerIndex) : nullptr;
    if (entry == nullptr)
    {
        NetworkError(this, "Player index %d not found when setting scope in network view %s", playerIndex,
                     m_ViewID.ToString().c_str());
        return false;
    }
    // The player index is translated to the player's scope slot, the index m_Scope uses.
    SetScopeBit(entry->scopeIndex, inScope);
    return true;
}

bool NetworkView::HasSentInitialState(int slot) const
{
    // Slots 0 to 63 are answered from the bit mask alone, so SetInitialStateSent and ResetState
    // must keep it equal to the vector.
    if (slot >= 0 && slot < 64)
        return (m_InitialStateSentLow >> slot & 1u) != 0;
    return slot >= 0 && static_cast<size_t>(slot) < m_InitialStateSent.size() &&
           m_InitialStateSent[static_cast<size_t>(slot)];
}

void NetworkView::SetInitialStateSent(int slot, bool sent)
{
    if (slot < 0)
        return;
    // Slot 3 sets or clears the bit of value 8. The one is 64 bits wide because slots reach 63,
    // beyond what an int can be shifted by.
    if (slot < 64)
        m_InitialStateSentLow = sent ? m_InitialStateSentLow | uint64_t(1) << slot : m_InitialStateSentLow & ~(uint64_t(1) << slot);
    if (static_cast<size_t>(slot) < m_InitialStateSent.size())
    {
        m_InitialStateSent[static_cast<size_t>(slot)] = sent;
        NetworkLogInfo(this, "Initial state being sent to index %d", slot);
    }
    else if (sent)
    {
        m_InitialStateSent.resize(static_cast<size_t>(slot) + 1, false);
        m_InitialStateSent[static_cast<size_t>(slot)] = true;
    }
}

void NetworkView::ResetState()
{
    // The vector and its mask go together; clearing just one would make the answer depend on the
    // slot number. The view ID and the scope settings stay.
    m_InitialStateSent.clear();
    m_InitialStateSentLow = 0;
    m_OwnerAddress = TransportKit::SystemAddress(0, 0);
}
