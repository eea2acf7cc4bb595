#pragma once
// How long a download still needs at the rate it has had since it started.

/// Seconds until bytesTotal arrive: the bytes still missing divided by the
/// bytes per second so far, where the elapsed time (seconds since start-up
/// minus startTime) counts as at least 0.1 s. Nothing missing gives 0;
/// nothing received yet gives +infinity.
double EstimateDownloadTimeRemaining(int bytesDone, int bytesTotal, double startTime);
