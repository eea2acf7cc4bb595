/*
 * Sends a server the one-byte request for NAT type detection; without a peer nothing is sent and
 * the result is false.
 */
#include "TransportKit/NatTypeDetectionClient.h"

#include "TransportKit/RakPeerInterface.h"

namespace TransportKit
{

bool NatTypeDetectionClient::DetectNATType(const SystemAddress& server)
{
    if (m_Peer == nullptr)
        return false;
    const char request = static_cast<char>(ID_NAT_TYPE_DETECTION_REQUEST);
    return m_Peer->Send(&request, 1, HIGH_PRIORITY, RELIABLE, 0, server, false);
}

} // namespace TransportKit
