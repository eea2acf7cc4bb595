#pragma once
// What an earlier session sends a peer that is connecting again. ENet checks
// no session while a peer connects, so a close of the last connection to the
// same server, or the answer to an attempt given up, can arrive late at the
// peer the new attempt took and end that attempt.

// ENet's own header stays in the .cpp files: its host is only named here.
typedef struct _ENetHost ENetHost;

namespace TransportKit
{

/// Whether the datagram the host has just received (`receivedData`) is for
/// one of its connecting peers and carries a close, or an answer to another
/// attempt than the peer's: such a datagram belongs to an earlier session.
bool IsForAConnectingPeerFromAnEarlierSession(const ENetHost& host);

} // namespace TransportKit
