// Sending script calls, relaying them on the server, buffering them for
// players that join later, and removing buffered ones.

#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/protocol/NetworkMessages.h"
#include "Runtime/network/rpc/RPCModeBits.h"
#include "Runtime/core/memory/dynamic_array.h"

using TransportKit::BitStream;
using TransportKit::HIGH_PRIORITY;
using TransportKit::RELIABLE_ORDERED;
using TransportKit::SystemAddress;

namespace
{

// Tells whether a group's bit is set in a mask: 0x5 holds groups 0 and 2 but not 1. The range is
// tested before the shift, as shifting by a negative count or by 32 and more is undefined in C++.
bool GroupInMask(uint32_t mask, int group)
{
    return group >= 0 && group < kNetworkGroupCount && (mask & (1u << group)) != 0;
}

} // namespace

// Entry point for a call made on this peer. A server sends it to its players itself and may buffer
// it, while a client hands it to the server. A peer that is neither sends nothing.
void NetworkManager::PerformRPC(const std::string& name, int mode, const BitStream& payload,
                                const NetworkViewID& viewID, int group)
{
    TransportKit::Time time = TransportKit::GetTime();
    if (IsServer())
    {
        // The unassigned address matches no player, so nobody is left out.
        BroadcastRPC(name, payload, TransportKit::UNASSIGNED_SYSTEM_ADDRESS, time, group);
        NetworkLogInfo(this, "Sent RPC call '%s' to all connected clients\n", name.c_str());
        // Players already connected get the call from the broadcast above, and later ones get it
        // from the buffer through SendRPCBuffer.
        if ((mode & kRPCBuffered) != 0)
            BufferRPC(name, m_PlayerID, viewID, group, payload);
    }
    else if (IsClient())
    {
        // A client sends every call to the server, which passes it on.
        if (m_UseProxy && MaySendToPlayer(m_ServerAddress, group))
        {
            NetworkLogFull(this, "Performing proxied RPC '%s' to server %s", name.c_str(),
                           m_ServerAddress.ToString().c_str());
            if (!SendRPCTo(name.c_str(), &payload, m_ServerAddress, &time))
                NetworkError(this, "Couldn't send proxied RPC function '%s' to proxy server\n", name.c_str());
        }
        else if (!m_Peer->RPC(name.c_str(), &payload, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false,
                              &time))
            NetworkError(this, "Couldn't send RPC function '%s' to server\n", name.c_str());
    }
}

// Sends a call to one player, directly or through the proxy as SendRPCTo decides. A target that
// MaySendToPlayer rules out for this group is skipped without an error.
void NetworkManager::PerformRPCSpecificTarget(const std::string& name, const PlayerEntry& target,
                                              const BitStream& payload, int group)
{
    TransportKit::Time time = TransportKit::GetTime();
    if (!MaySendToPlayer(target.address, group))
        return;
    if (NetworkLogsFull() && SendsThroughProxy(target.address))
        NetworkLogFull(this, "%s sending specific target RPC '%s' to %s", IsServer() ? "Server" : "Client",
                       name.c_str(), target.address.ToString().c_str());
    if (!SendRPCTo(name.c_str(), &payload, target.address, &time))
        NetworkError(this, "Couldn't send RPC function '%s'\n", name.c_str());
}

// Sends one call to each player that passes the filter, apart from except. With players A, B and C
// and except set to A, it goes to B and C. All of them get the same time.
void NetworkManager::BroadcastRPC(const std::string& name, const BitStream& payload, const SystemAddress& except,
                                  TransportKit::Time time, int group)
{
    // A handler may change the table: send from a copy of the addresses, on
    // the stack for the usual few players.
    SystemAddress room[8];
    dynamic_array<SystemAddress> targets(kMemNetwork);
    // Starts empty with space for 8 addresses. room is declared before targets, so it outlives the
    // array that uses it.
    targets.assign_external(room, 0, 8);
    for (const PlayerEntry& player : m_Players)
    {
        if (player.address != except && !player.disconnecting && MaySendToPlayer(player.address, group))
            targets.push_back(player.address);
    }
    for (const SystemAddress& target : targets)
    {
        // A failed send is logged and the loop goes on, so one player's trouble does not keep the
        // call from the rest.
        if (!SendRPCTo(name.c_str(), &payload, target, &time))
            NetworkError(this, SendsThroughProxy(target) ? "Couldn't send RPC function '%s' through proxy\n"
                                                         : "Couldn't send RPC function '%s'\n",
                         name.c_str());
    }
}

// Appends a call for later players. Equal calls are not merged: a call buffered twice is replayed
// twice. The player, view ID and group are kept for RemoveRPCs to match against.
void NetworkManager::BufferRPC(const std::string& name, int player, const NetworkViewID& viewID, int group,
                               const BitStream& payload)
{
    BufferedRPC entry;
    entry.name = name;
    entry.player = player;
    entry.viewID = viewID;
    entry.group = group;
    // The entry gets its own copy of the bits, so it does not depend on the caller's stream after
    // this returns.
    entry.payload.WriteBits(payload.GetData(), payload.GetNumberOfBitsUsed(), false);
    m_RPCBuffer.push_back(std::move(entry));
    NetworkLogInfo(this, "Added RPC '%s' to buffer.", name.c_str());
}

// Passes a client's call on from the server. The time is the one handed in with the call, not a
// new one, so the receivers see when it was made and not when it was relayed.
void NetworkManager::RelayRPC(const std::string& name, int mode, const NetworkViewID& viewID, int group,
                              TransportKit::Time time, const SystemAddress& sender, const BitStream& payload)
{
    if (NetworkLogsFull())
        NetworkLogFull(this, "Relay RPC - name: %s - mode %d - sender %s", name.c_str(), mode & kRPCTargetMask,
                       sender.ToString().c_str());
    if (!IsServer() || !RelaysRPCMode(mode))
        return;
    // Masking drops the buffered flag, so a buffered call to all still compares equal to kRPCAll.
    const int target = mode & kRPCTargetMask;
    // Both modes leave the sender out, so for kRPCAll too it gets no copy back from here.
    if (target == kRPCOthers || target == kRPCAll)
        BroadcastRPC(name, payload, sender, time, group);
    // Buffered under the sender's index and not the server's, so RemoveRPCs can later find the
    // calls by the player that made them.
    if ((mode & kRPCBuffered) != 0)
        BufferRPC(name, FindPlayerIndex(sender), viewID, group, payload);
}

// Relays a call to the one player named by its index. The player may have left by the time the
// call arrives, so a missing entry is logged and the call is dropped. Unlike RelayRPC, this stamps
// the call with the time of relaying.
void NetworkManager::RelayRPCSpecificTarget(const std::string& name, const BitStream& payload, int playerIndex)
{
    const PlayerEntry* target = FindPlayerEntryByIndex(playerIndex);
    if (target == nullptr)
    {
        NetworkError(this, "Couldn't relay RPC call '%s' because the player %d is not connected", name.c_str(),
                     playerIndex);
        return;
    }
    TransportKit::Time time = TransportKit::GetTime();
    if (NetworkLogsFull() && SendsThroughProxy(target->address))
        NetworkLogFull(this, "Server sending proxied relay specific target RPC '%s' to %s", name.c_str(),
                       target->address.ToString().c_str());
    if (!SendRPCTo(name.c_str(), &payload, target->address, &time))
        NetworkError(this, "Couldn't relay RPC call '%s'", name.c_str());
}

// Removes buffered calls that match the player, the view ID and the group mask together. Player -1
// matches every player and an unassigned view ID every view. Player 3 with an unassigned view ID
// and mask 0x2 removes player 3's calls in group 1 and no others.
void NetworkManager::RemoveRPCs(int player, const NetworkViewID& viewID, uint32_t groupMask)
{
    // The buffer is the server's, so a client only sends the command. ReceiveRemoveRPCs reads the
    // fields in this same order: player, view ID, mask.
    if (IsClient())
    {
        m_BitStream.Reset();
        m_BitStream.Write(static_cast<uint8_t>(kRemoveRPCsMessage));
        m_BitStream.Write(static_cast<int32_t>(player));
        viewID.Write(m_BitStream);
        m_BitStream.Write(groupMask);
        if (SendMessageTo(m_BitStream, RELIABLE_ORDERED, m_ServerAddress))
            NetworkLogInfo(this, "Sent remove RPCs player command to server");
        else
            NetworkError(this, "Failed to send remove RPCs command to network");
        return;
    }
    int removed = 0;
    for (auto it = m_RPCBuffer.begin(); it != m_RPCBuffer.end();)
    {
        if (GroupInMask(groupMask, it->group) && (viewID.IsUnassigned() || it->viewID == viewID) &&
            (player == -1 || it->player == player))
        {
            // Logged before the erase, which destroys the entry that these values come from.
            NetworkLogInfo(this, "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.",
                           it->name.c_str(), it->viewID.ToString().c_str(), it->player, it->group);
            // erase answers the next entry, so the iterator moves on by itself only in the other
            // branch; doing both would skip an entry.
            it = m_RPCBuffer.erase(it);
            ++removed;
        }
        else
            ++it;
    }
    NetworkLogInfo(this, "%d RPC function were removed with RemoveRPC", removed);
}

// Replays the buffer to a new player in the order in which the calls were added. AcceptNewClient
// calls it after the init message has been sent.
void NetworkManager::SendRPCBuffer(const PlayerEntry& player)
{
    // Every replayed call carries the same time.
    TransportKit::Time time = TransportKit::GetTime();
    for (const BufferedRPC& entry : m_RPCBuffer)
    {
        if (!SendRPCTo(entry.name.c_str(), &entry.payload, player.address, &time))
            NetworkError(this, player.relayedThroughProxy ? "Couldn't send buffered RPCs to proxied client"
                                                          : "Couldn't send buffered RPCs to client");
    }
}

// The server's end of a client's remove command, for direct and relayed senders alike; data starts
// at the identifier in both cases.
void NetworkManager::ReceiveRemoveRPCs(const SystemAddress& sender, const unsigned char* data, uint32_t length)
{
    // Without this test a client would run into the client branch of RemoveRPCs and send the
    // command on to its server.
    if (!IsServer())
    {
        NetworkError(this, "Refused a remove RPCs command from %s: this peer is not a server",
                     sender.ToString().c_str());
        return;
    }
    BitStream stream(data, length);
    stream.IgnoreBits(8);
    int32_t player = 0;
    NetworkViewID viewID;
    uint32_t mask = 0;
    // All three fields must be read before anything is removed, so a command that is cut short
    // leaves the buffer untouched.
    if (!stream.Read(player) || !viewID.Read(stream) || !stream.Read(mask))
    {
        NetworkError(this, "Refused a remove RPCs command from %s that is cut short", sender.ToString().c_str());
        return;
    }
    RemoveRPCs(player, viewID, mask);
}
