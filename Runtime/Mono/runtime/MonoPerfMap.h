#pragma once
// A symbol map of the script methods the JIT compiles, for the system
// profiler (perf reads /tmp/perf-PID.map): without it every sample in script
// code is a bare address. Written only when VELTO_PERF_MAP is set to 1.

/// Starts the map when asked for; before the runtime starts, so that every
/// compiled method is in it.
void StartMonoPerfMapIfAsked();
