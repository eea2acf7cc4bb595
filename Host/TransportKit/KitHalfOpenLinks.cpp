/*
 * Reads the raw datagram and ENet's peer states to tell whether a new link is about to need a peer
 * and whether one is free. IsANewConnect parses the datagram's first command itself, because it is
 * asked before ENet has handled it. Nothing here changes the host.
 */
#include "KitHalfOpenLinks.h"

#include <enet/enet.h>

#include <cstring>

namespace TransportKit
{

bool IsANewConnect(const ENetHost& host)
{
    const uint8_t* data = host.receivedData;
    const size_t length = host.receivedDataLength;
    if (data == nullptr || length < 2)
        return false;
    const uint16_t header = static_cast<uint16_t>(data[0] << 8 | data[1]);
    if (header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED)
        return false;
    // The peer number shares its 16 bits with flags and a session number; the maximum stands for a
    // sender that has no peer yet.
    const uint16_t peerID = header & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (peerID != ENET_PROTOCOL_MAXIMUM_PEER_ID)
        return false;
    // The first command follows a header of 2 bytes, or 4 with a sent time, plus 4 for a checksum
    // if the host uses one.
    size_t at = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    if (host.checksum != nullptr)
        at += sizeof(enet_uint32);
    ENetProtocolConnect connect;
    if (at + sizeof(connect) > length)
        return false;
    std::memcpy(&connect, data + at, sizeof(connect));
    if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT)
        return false;
    // ENet ignores a connect a live peer already holds: nothing to make room for.
    for (size_t i = 0; i < host.peerCount; ++i)
    {
        const ENetPeer& peer = host.peers[i];
        if (peer.state != ENET_PEER_STATE_DISCONNECTED && peer.address.host == host.receivedAddress.host &&
            peer.address.port == host.receivedAddress.port && peer.connectID == connect.connectID)
            return false;
    }
    return true;
}

bool HasAFreePeer(const ENetHost& host)
{
    for (size_t i = 0; i < host.peerCount; ++i)
    {
        if (host.peers[i].state == ENET_PEER_STATE_DISCONNECTED)
            return true;
    }
    return false;
}

bool IsHalfOpen(const ENetPeer& peer)
{
    return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || peer.state == ENET_PEER_STATE_CONNECTION_PENDING;
}

uint32_t ConnectIdOf(const ENetPeer& peer)
{
    return peer.connectID;
}

} // namespace TransportKit
