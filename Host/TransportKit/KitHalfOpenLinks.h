#pragma once
// Incoming links ENet is still handshaking. A remote that sends ENet's
// connect command and never acknowledges the answer holds a peer until
// ENet's own time-out (up to 30 s), so a stream of such commands, which
// costs its sender a few bytes each, would hold every peer of a server.
// The kit keeps spare peers beyond its connections and, when a connect
// finds none free, drops the oldest half-open link for it.

#include <cstdint>

// ENet's own header stays in the .cpp files: its types are only named here.
typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace TransportKit
{

/// ENet peers a kit host has beyond the connections asked for: room for the
/// handshakes under way while a flood of connects that never complete
/// arrives (at 100 a second, each new link lasts about a third of a second
/// before the flood drops it, many round trips).
constexpr unsigned kSpareHandshakePeers = 32;

/// Whether the datagram the host has just received (`receivedData`) opens a
/// link ENet would take a free peer for: a connect command to no peer that
/// repeats no attempt a peer already holds.
bool IsANewConnect(const ENetHost& host);
/// Whether ENet has a peer free for a new link.
bool HasAFreePeer(const ENetHost& host);
/// Whether ENet is answering the peer's connect and has not yet connected
/// it: the remote's acknowledgement has not come or is not yet handed out.
bool IsHalfOpen(const ENetPeer& peer);
/// The connect ID of ENet's link on the peer.
uint32_t ConnectIdOf(const ENetPeer& peer);

} // namespace TransportKit
