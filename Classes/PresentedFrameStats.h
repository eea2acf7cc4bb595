#pragma once
// The statistics record of the last frame the engine presented to the
// shell, kept so the player can say at its end what the frame cost the
// device. Main thread.

#include <string>

struct VeltoFrameStats;

/// Called with every presented frame's record.
void RememberPresentedFrameStats(const VeltoFrameStats& stats);
/// False before the first present.
bool HasPresentedFrameStats();
/// "Frame stats: draws D, batches B of N draws, triangles T, vertices V"
/// for the last presented frame.
std::string DescribeLastPresentedFrameStats();
