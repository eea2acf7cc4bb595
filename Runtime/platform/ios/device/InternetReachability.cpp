#include "Runtime/platform/ios/device/InternetReachability.h"

#include "Host/Foundation/NetworkReachability.h"

InternetReachability InternetReachabilityFromFlags(bool readable, uint32_t flags)
{
    using namespace HostFoundation;
    if (!readable || (flags & kReachabilityReachable) == 0)
        return kNotReachable;
    // A connection that must first be set up (a VPN on demand, say) counts
    // only on the carrier network, which the system brings up by itself.
    if ((flags & kReachabilityConnectionRequired) != 0 && (flags & kReachabilityIsWWAN) == 0)
        return kNotReachable;
    return (flags & kReachabilityIsWWAN) != 0 ? kReachableViaCarrierDataNetwork : kReachableViaLocalAreaNetwork;
}

InternetReachability GetInternetReachability()
{
    std::optional<uint32_t> flags = HostFoundation::GetDefaultRouteReachabilityFlags();
    return InternetReachabilityFromFlags(flags.has_value(), flags.value_or(0));
}
