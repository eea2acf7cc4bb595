// What scripts ask about players and about this peer: addresses, ports,
// GUIDs and round trips, each answered anew from the player table and the
// transport peer.

#include "Runtime/network/manager/NetworkManager.h"

using TransportKit::SystemAddress;
using TransportKit::UNASSIGNED_SYSTEM_ADDRESS;

namespace
{
// Player -2 on a proxied server: the server as clients reach it.
constexpr int kProxiedServerPlayer = -2;
} // namespace

std::string NetworkManager::GetIPAddress(int playerIndex) const
{
    if (playerIndex == kProxiedServerPlayer && IsServer() && m_UseProxy)
        return m_ProxyAddress.ToString(false);
    const SystemAddress address = GetPlayerAddress(playerIndex);
    return address == UNASSIGNED_SYSTEM_ADDRESS ? std::string() : address.ToString(false);
}

int NetworkManager::GetPort(int playerIndex) const
{
    if (playerIndex == kProxiedServerPlayer && IsServer() && m_UseProxy)
        return m_RelayPort;
    const SystemAddress address = GetPlayerAddress(playerIndex);
    return address == UNASSIGNED_SYSTEM_ADDRESS ? 0 : address.port;
}

std::string NetworkManager::GetGUID(int playerIndex) const
{
    if (playerIndex == kProxiedServerPlayer && IsServer() && m_UseProxy)
        return m_Peer->GetGuidFromSystemAddress(m_ProxyAddress).ToString();
    for (const PlayerEntry& entry : m_Players)
    {
        if (entry.playerIndex == playerIndex && !entry.guid.empty())
            return entry.guid;
    }
    return "0";
}

std::string NetworkManager::GetGUID() const
{
    return m_Peer->GetMyGUID().ToString();
}

int NetworkManager::GetPort() const
{
    return m_Peer->IsActive() ? m_Peer->GetInternalID().port : 0;
}

std::string NetworkManager::GetExternalIP() const
{
    return m_Peer->GetExternalID(UNASSIGNED_SYSTEM_ADDRESS).ToString(false);
}

int NetworkManager::GetExternalPort() const
{
    return m_Peer->GetExternalID(UNASSIGNED_SYSTEM_ADDRESS).port;
}

int NetworkManager::GetLastPing(int playerIndex) const
{
    // A player without an entry is asked for under the unassigned address,
    // which the peer answers with -1.
    return m_Peer->GetLastPing(GetPlayerAddress(playerIndex));
}
