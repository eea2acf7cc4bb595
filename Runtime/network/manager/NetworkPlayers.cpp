// The player table: lookups, communication groups, scope indices, and the
// removal of a player or of the server.

#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/player/components/GameObjectQueries.h"

using TransportKit::SystemAddress;

std::vector<int> NetworkManager::GetConnectedPlayers() const
{
    std::vector<int> players;
    players.reserve(m_Players.size());
    for (const PlayerEntry& entry : m_Players)
        players.push_back(entry.playerIndex);
    return players;
}

int NetworkManager::FindPlayerIndex(const SystemAddress& address) const
{
    for (const PlayerEntry& entry : m_Players)
    {
        if (entry.address == address)
            return entry.playerIndex;
    }
    return -1;
}

PlayerEntry* NetworkManager::FindPlayerEntry(const SystemAddress& address)
{
    for (PlayerEntry& entry : m_Players)
    {
        if (entry.address == address)
            return &entry;
    }
    return nullptr;
}

PlayerEntry* NetworkManager::FindPlayerEntryByIndex(int playerIndex)
{
    for (PlayerEntry& entry : m_Players)
    {
        if (entry.playerIndex == playerIndex)
            return &entry;
    }
    return nullptr;
}

SystemAddress NetworkManager::GetPlayerAddress(int playerIndex) const
{
    for (const PlayerEntry& entry : m_Players)
    {
        if (entry.playerIndex == playerIndex)
            return entry.address;
    }
    return TransportKit::UNASSIGNED_SYSTEM_ADDRESS;
}

namespace
{

bool HasGroup(uint32_t mask, int group)
{
    return group >= 0 && group < kNetworkGroupCount && (mask & (1u << group)) != 0;
}

void SetGroup(uint32_t& mask, int group, bool enabled)
{
    // A group is taken as its low 8 bits, so 257 is group 1; 32 to 255 name
    // no group and change nothing.
    const int bit = group & 0xFF;
    if (bit >= kNetworkGroupCount)
        return;
    if (enabled)
        mask |= 1u << bit;
    else
        mask &= ~(1u << bit);
}

} // namespace

bool NetworkManager::MaySendToPlayer(const SystemAddress& address, int group)
{
    const PlayerEntry* entry = FindPlayerEntry(address);
    if (entry == nullptr)
    {
        NetworkLogInfo(this, "NetworkPlayer instance not found for address %s, probably not connected",
                       address.ToString().c_str());
        return false;
    }
    return HasGroup(entry->sendingGroups, group);
}

bool NetworkManager::MayReceiveFromPlayer(const SystemAddress& address, int group)
{
    const PlayerEntry* entry = FindPlayerEntry(address);
    return entry != nullptr && HasGroup(entry->receivingGroups, group);
}

void NetworkManager::SetReceivingEnabled(int playerIndex, int group, bool enabled)
{
    PlayerEntry* entry = FindPlayerEntryByIndex(playerIndex);
    if (entry == nullptr)
    {
        NetworkError(this, "SetReceivingEnabled failed because the player is not connected.");
        return;
    }
    SetGroup(entry->receivingGroups, group, enabled);
}

void NetworkManager::SetSendingEnabled(int group, bool enabled)
{
    SetGroup(m_SendingEnabled, group, enabled);
}

void NetworkManager::SetSendingEnabled(int playerIndex, int group, bool enabled)
{
    PlayerEntry* entry = FindPlayerEntryByIndex(playerIndex);
    if (entry == nullptr)
    {
        NetworkError(this, "SetSendingEnabled failed because the player is not connected.");
        return;
    }
    NetworkLogInfo(this, enabled ? "Enabling sending group %d for player %d" : "Disabling sending group %d for player %d",
                   group, playerIndex);
    SetGroup(entry->sendingGroups, group, enabled);
}

bool NetworkManager::GetSendingEnabled(int group) const
{
    return HasGroup(m_SendingEnabled, group);
}

int NetworkManager::AllocateScopeIndex()
{
    size_t slot = 0;
    while (slot < m_UsedScopeIndices.size() && m_UsedScopeIndices[slot])
        ++slot;
    if (slot == m_UsedScopeIndices.size())
        m_UsedScopeIndices.push_back(true);
    m_UsedScopeIndices[slot] = true;
    // A new player has seen no view's state yet, and sees every view.
    for (NetworkView* view : m_AllNetworkViews)
    {
        view->SetInitialStateSent(static_cast<int>(slot), false);
        view->SetScopeBit(static_cast<int>(slot), true);
    }
    return static_cast<int>(slot);
}

void NetworkManager::FreeScopeIndex(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_UsedScopeIndices.size())
        m_UsedScopeIndices[static_cast<size_t>(index)] = false;
}

void NetworkManager::RemovePlayer(const SystemAddress& address)
{
    PlayerEntry* entry = FindPlayerEntry(address);
    if (entry == nullptr)
    {
        NetworkError(this, "A client which was not in the connected player list disconnected. ???");
        return;
    }
    entry->disconnecting = true;
    const int playerIndex = entry->playerIndex;
    MessageData data = MessageData::FromInt(playerIndex);
    SendMessageToEveryActiveGameObject(kOnPlayerDisconnected, data);
    // A handler may have disconnected and emptied the table: look again.
    for (auto it = m_Players.begin(); it != m_Players.end(); ++it)
    {
        if (it->playerIndex == playerIndex && it->address == address)
        {
            FreeScopeIndex(it->scopeIndex);
            m_Players.erase(it);
            break;
        }
    }
}

void NetworkManager::ServerDisconnected(int identifier)
{
    MessageData data = MessageData::FromInt(identifier);
    SendMessageToEveryActiveGameObject(kOnDisconnectedFromServer, data);
    m_PeerType = kNetworkDisconnected;
    m_Players.clear();
}

bool NetworkManager::IsViewIDMine(const NetworkViewID& viewID) const
{
    return m_NetworkViewIDAllocator.FindOwner(viewID) == m_PlayerID;
}

int NetworkManager::GetOwnerOfViewID(const NetworkViewID& viewID) const
{
    return m_NetworkViewIDAllocator.FindOwner(viewID);
}
