#pragma once
// Start and end of the engine core: the main thread's allocators, the static
// initialisers, and their cleanup at exit.

/// Once per process, first thing at engine start, on the main thread: records
/// the main thread, gives it its allocators and 128 KiB temporary stack, runs
/// the static initialisers and registers CleanupEngineCore to run at exit.
void InitializeEngineCore();
/// Undoes InitializeEngineCore; does nothing when it has not run (or already
/// ran). Runs the static cleanups in reverse and detaches the main thread.
void CleanupEngineCore();
/// Whether InitializeEngineCore ran and CleanupEngineCore has not yet.
bool IsEngineCoreInitialized();
