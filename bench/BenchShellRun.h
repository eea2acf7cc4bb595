#pragma once
// The headless shell in a benchmark's own process, over the player's Data
// folder, driven refresh by refresh: each refresh's start and the moment
// its frame was presented and the GPU done with it are stamped, so a
// benchmark can time a refresh to its present. One shell per process.
// Usage, from main():
//
//     StartBenchShell(bundleFolder, sandbox);   // the player has started
//     ... benchmarks calling RunRefreshesUntilPresent() ...
//     StopBenchShell();

#include <string>

namespace benchmark
{
class State;
}

/// Launches and activates the application over bundleFolder (the folder
/// holding "Data"), its sandbox below sandboxRoot, with the start-up's
/// console lines silenced, and refreshes until the engine is up and has
/// presented. False (said on stderr) when the player did not start; the
/// shell must then still be stopped.
bool StartBenchShell(const std::string& bundleFolder, const std::string& sandboxRoot);

/// Terminates the application and finishes the shell.
void StopBenchShell();

/// Asks for the main surface's rendering size and refreshes until it has
/// it; false when it did not take it within a few seconds of refreshes.
bool RenderMainSurfaceAt(unsigned width, unsigned height);

/// Refreshes until one presents a frame, a few seconds of refreshes at
/// most; false when none did.
bool RunRefreshesUntilPresent();

/// The benchmark's iterations, each the refreshes up to one present, timed
/// from that refresh's start to its finished present (manual time); skips
/// the benchmark with an error when no frame was presented.
void RunRefreshesToPresent(benchmark::State& state);
