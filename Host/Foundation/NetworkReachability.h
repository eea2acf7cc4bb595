#pragma once
// Stand-in for the system configuration's reachability of an address: the
// flags the platform would report, kept as a setting so tests can put the
// device on Wi-Fi, on the carrier network only, or in flight mode.

#include <cstdint>
#include <optional>

namespace HostFoundation
{
/// The reachability flag bits the engine looks at.
enum NetworkReachabilityFlag : uint32_t
{
    kReachabilityReachable = 0x2,
    kReachabilityConnectionRequired = 0x4,
    kReachabilityIsWWAN = 0x40000,
};

/// The flags for the zero IPv4 address (the default route); none when the
/// platform cannot read them. Reachable over the local network by default.
std::optional<uint32_t> GetDefaultRouteReachabilityFlags();
/// none: the flags cannot be read.
void SetDefaultRouteReachabilityFlags(std::optional<uint32_t> flags);
/// Back to reachable over the local network.
void ResetDefaultRouteReachability();
} // namespace HostFoundation
