#pragma once
// A plug-in of the peer: it sees the packets of its own identifiers before
// they are handed out, the offline datagrams meant for it, and a tick of the
// peer's thread. Every hook runs on that thread under the peer's lock, so a
// hook acts only through the host it is given, never through the peer's
// public calls.

#include "TransportKit/KitTypes.h"

#include <cstddef>
#include <vector>

namespace TransportKit
{

/// What a plug-in may do from inside a hook.
class PluginHost
{
public:
    /// Reliable and ordered, to a connected system; false when it is not.
    virtual bool SendReliable(const SystemAddress& target, const std::vector<unsigned char>& bytes) = 0;
    /// One datagram on the peer's socket, outside any connection; false when
    /// the socket refused it.
    virtual bool SendOffline(const SystemAddress& target, const std::vector<unsigned char>& bytes) = 0;
    /// Queues a packet for Receive as if it came from the system.
    virtual void HandOut(const std::vector<unsigned char>& bytes, const SystemAddress& from, const KitGUID& guid) = 0;
    /// The connected system's clock minus the local one, in ms (0 when unknown).
    virtual int64_t ClockOffset(const SystemAddress& connected) const = 0;
    virtual const KitGUID& OwnGUID() const = 0;

protected:
    ~PluginHost() = default;
};

class PluginInterface
{
public:
    virtual ~PluginInterface() = default;
    /// A packet from a connected system; true when it was the plug-in's
    /// (it is then never handed out).
    virtual bool OnMessage(PluginHost& host, const SystemAddress& from, const KitGUID& guid,
                           const unsigned char* data, size_t length, Time now) = 0;
    /// A punch-through open datagram, which names the sender's GUID.
    virtual void OnOpenDatagram(PluginHost& host, const SystemAddress& from, uint64_t guid, Time now) = 0;
    /// Every service of the peer's thread.
    virtual void OnUpdate(PluginHost& host, Time now) = 0;
    /// The peer shut down or let the plug-in go: whatever was under way ends.
    virtual void OnReset() = 0;
};

} // namespace TransportKit
