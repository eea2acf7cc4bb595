/*
 * Walks the commands of the raw datagram in an ENet host's receive buffer and reports whether one
 * of them marks it as left over from an earlier session. The header gives the peer index and the
 * offset of the first command, and the peer must be connecting and have the sender's address and
 * port. Each command's size then leads to the next, until one decides the answer, one is malformed
 * or the bytes end. The host is only read, and a datagram that cannot be judged yields false.
 */
#include "KitStaleDatagrams.h"

#include <enet/enet.h>

#include <cstring>

namespace TransportKit
{

namespace
{

uint16_t BigEndian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

/// The bytes a command's payload takes after its fixed part.
size_t PayloadLength(const ENetProtocol& command)
{
    switch (command.header.command & ENET_PROTOCOL_COMMAND_MASK)
    {
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            return ENET_NET_TO_HOST_16(command.sendReliable.dataLength);
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            return ENET_NET_TO_HOST_16(command.sendUnreliable.dataLength);
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            return ENET_NET_TO_HOST_16(command.sendUnsequenced.dataLength);
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
            return ENET_NET_TO_HOST_16(command.sendFragment.dataLength);
        default:
            return 0;
    }
}

} // namespace

bool IsForAConnectingPeerFromAnEarlierSession(const ENetHost& host)
{
    const uint8_t* data = host.receivedData;
    const size_t length = host.receivedDataLength;
    if (data == nullptr || length < 2)
        return false;
    const uint16_t header = BigEndian16(data);
    // A compressed datagram is left to ENet: its commands cannot be read here.
    if (header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED)
        return false;
    // Flags and session number share the field with the peer index: 0x9003 has the sent-time flag,
    // session 1 and peer 3.
    const uint16_t peerID = header & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (peerID >= host.peerCount)
        return false;
    const ENetPeer& peer = host.peers[peerID];
    if (peer.state != ENET_PEER_STATE_CONNECTING || peer.address.host != host.receivedAddress.host ||
        peer.address.port != host.receivedAddress.port)
        return false;
    // With the sent time and a checksum, the first command starts at 2 + 2 + 4 = 8.
    size_t at = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    if (host.checksum != nullptr)
        at += sizeof(enet_uint32);
    while (at + sizeof(ENetProtocolCommandHeader) <= length)
    {
        ENetProtocol command;
        const size_t fixed = enet_protocol_command_size(data[at]);
        // ENet gives size 0 for an unknown command. Checking the end first keeps the copy below
        // inside the received bytes.
        if (fixed == 0 || at + fixed > length)
            return false;
        std::memcpy(&command, data + at, fixed);
        const int kind = command.header.command & ENET_PROTOCOL_COMMAND_MASK;
        if (kind == ENET_PROTOCOL_COMMAND_DISCONNECT)
            return true;
        if (kind == ENET_PROTOCOL_COMMAND_VERIFY_CONNECT && command.verifyConnect.connectID != peer.connectID)
            return true;
        at += fixed + PayloadLength(command);
    }
    return false;
}

} // namespace TransportKit
