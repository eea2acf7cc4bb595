#pragma once
// Whether the internet can be reached, and how, as the script API reports it.

#include <cstdint>

enum InternetReachability
{
    kNotReachable = 0,
    kReachableViaCarrierDataNetwork = 1,
    kReachableViaLocalAreaNetwork = 2,
};

/// Reachability from the flags of the default route; unreadable flags
/// (readable false) mean not reachable.
InternetReachability InternetReachabilityFromFlags(bool readable, uint32_t flags);
/// Asks the platform about the zero IPv4 address, that is the default route.
InternetReachability GetInternetReachability();
