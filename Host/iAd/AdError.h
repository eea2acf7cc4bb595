#pragma once
// The errors of the ad stand-in: the platform's ad error codes and a
// description of each, as a failed load hands them to its delegate.

#include <string>

namespace HostIAd
{
enum AdErrorCode
{
    kAdErrorUnknown = 0,
    kAdErrorServerFailure = 1,
    kAdErrorLoadingThrottled = 2,
    kAdErrorInventoryUnavailable = 3,
    kAdErrorConfigurationError = 4,
    kAdErrorBannerVisibleWithoutContent = 5,
    kAdErrorApplicationInactive = 6,
    kAdErrorAdUnloaded = 7,
};

struct AdError
{
    int code = kAdErrorUnknown;
    std::string localizedDescription;
};

/// The error of a code; a code outside the table is an unknown error that names it.
AdError MakeAdError(int code);
} // namespace HostIAd
