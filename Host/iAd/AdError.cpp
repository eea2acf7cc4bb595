/*
 * Turns a numeric ad error code into the error value that delegates receive, using the code as an
 * index into a table of texts.
 */
#include "Host/iAd/AdError.h"

namespace HostIAd
{
AdError MakeAdError(int code)
{
    // The order must follow AdErrorCode, since the code is the index: 3 gives the text for
    // unavailable inventory.
    static const char* const kDescriptions[] = {
        "The operation couldn't be completed. Unknown error",
        "The operation couldn't be completed. Ad server failure",
        "The operation couldn't be completed. Ad loading throttled",
        "The operation couldn't be completed. Ad inventory unavailable",
        "The operation couldn't be completed. Ad configuration error",
        "The operation couldn't be completed. Banner visible without content",
        "The operation couldn't be completed. Application inactive",
        "The operation couldn't be completed. Ad unloaded",
    };
    constexpr int kCount = static_cast<int>(sizeof(kDescriptions) / sizeof(kDescriptions[0]));
    AdError error;
    error.code = code;
    // Both ends are checked before indexing. Code 8 gives a text ending in "Ad error 8" and -1 one
    // ending in "Ad error -1"; the code field keeps the number as given.
    error.localizedDescription = code >= 0 && code < kCount
                                     ? kDescriptions[code]
                                     : "The operation couldn't be completed. Ad error " + std::to_string(code);
    return error;
}
} // namespace HostIAd
