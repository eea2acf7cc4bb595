/*
 * Keeps one optional flag word under a mutex; it starts as reachable alone, without the WWAN or
 * connection-required bits.
 */
#include "Host/Foundation/NetworkReachability.h"

#include <mutex>

namespace HostFoundation
{
namespace
{
std::mutex g_ReachabilityLock;
std::optional<uint32_t> g_Flags = kReachabilityReachable;
} // namespace

std::optional<uint32_t> GetDefaultRouteReachabilityFlags()
{
    std::lock_guard<std::mutex> lock(g_ReachabilityLock);
    return g_Flags;
}

void SetDefaultRouteReachabilityFlags(std::optional<uint32_t> flags)
{
    std::lock_guard<std::mutex> lock(g_ReachabilityLock);
    g_Flags = flags;
}

void ResetDefaultRouteReachability()
{
    // The setter takes the lock, so holding it here as well would deadlock.
    SetDefaultRouteReachabilityFlags(kReachabilityReachable);
}
} // namespace HostFoundation
