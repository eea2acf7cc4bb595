/*
 * Keeps a copy of the latest presented frame's record, each one replacing the last, and formats
 * five of its counters as text.
 */
#include "Classes/PresentedFrameStats.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"

namespace
{
VeltoFrameStats g_Last = {};
bool g_HasLast = false;
} // namespace

void RememberPresentedFrameStats(const VeltoFrameStats& stats)
{
    g_Last = stats;
    g_HasLast = true;
}

bool HasPresentedFrameStats()
{
    return g_HasLast;
}

std::string DescribeLastPresentedFrameStats()
{
    // Before the first present this reads the initial record, so ask HasPresentedFrameStats first.
    const uint32_t* counters = g_Last.deviceCounters;
    return FormatString("Frame stats: draws %u, batches %u of %u draws, triangles %u, vertices %u",
                        counters[kVeltoDrawCalls], counters[kVeltoBatches], counters[kVeltoBatchedDrawCalls],
                        counters[kVeltoTriangles], counters[kVeltoVertices]);
}
