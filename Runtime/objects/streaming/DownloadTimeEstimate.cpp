#include "Runtime/objects/streaming/DownloadTimeEstimate.h"

#include "Runtime/core/os/PlatformServices.h"

#include <algorithm>
#include <limits>

double EstimateDownloadTimeRemaining(int bytesDone, int bytesTotal, double startTime)
{
    const double elapsed = std::max(GetTimeSinceStartup() - startTime, 0.1);
    const double missing = std::max(static_cast<double>(bytesTotal) - static_cast<double>(bytesDone), 0.0);
    // 0 / 0 would be NaN for a download of unknown or zero length.
    if (missing == 0.0)
        return 0.0;
    if (bytesDone <= 0)
        return std::numeric_limits<double>::infinity();
    return missing / (static_cast<double>(bytesDone) / elapsed);
}
