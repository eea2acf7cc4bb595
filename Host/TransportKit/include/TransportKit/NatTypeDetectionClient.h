#pragma once
// Asks a NAT-type detection server, over this peer's connection to it, what
// kind of NAT the peer sits behind. The answer arrives as an ordinary packet:
// ID_NAT_TYPE_DETECTION_RESULT and one type byte (0 none, 1 full cone,
// 2 address-restricted, 3 port-restricted, 4 symmetric).

#include "TransportKit/KitTypes.h"

namespace TransportKit
{

class RakPeerInterface;

/// The request the client sends (one byte); servers answer it with the result.
constexpr uint8_t ID_NAT_TYPE_DETECTION_REQUEST = 107;
constexpr uint8_t ID_NAT_TYPE_DETECTION_RESULT = 108;

class NatTypeDetectionClient
{
public:
    void OnAttach(RakPeerInterface& peer) { m_Peer = &peer; }
    void OnDetach() { m_Peer = nullptr; }
    /// false when detached or the request cannot be queued.
    bool DetectNATType(const SystemAddress& server);

private:
    RakPeerInterface* m_Peer = nullptr;
};

} // namespace TransportKit
