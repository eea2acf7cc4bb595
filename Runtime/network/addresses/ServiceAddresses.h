#pragma once
// The default addresses of the outside services (master server, NAT
// facilitator, proxy, connection tester). None is built in: the file that
// VELTO_NETWORK_SERVICES names maps each service to "host" or "host:port",
// as JSON ({"tester": "127.0.0.1:40001"}).

#include "Host/TransportKit/include/TransportKit/KitTypes.h"

namespace TransportKit
{
class RakPeerInterface;
}

/// A connection to a service: this many attempts, this many ms apart.
constexpr unsigned kServiceConnectAttempts = 12;
constexpr unsigned kServiceConnectInterval = 500;

/// Keeps an address already set (neither 0 nor unassigned). Else looks the service's host up by the
/// kit's name lookup and stores it (and the file's port, when it gives one);
/// on failure reports the given message as an error and returns false.
bool ResolveAddress(TransportKit::SystemAddress& address, const char* service, const char* failure);

/// Whether the peer is started and connected to the service's address.
bool IsConnectedTo(const TransportKit::RakPeerInterface& peer, const TransportKit::SystemAddress& address);
