#pragma once
// The part of engine start the data builder needs: the core, every class the
// player registers (so the builder can make any of them by name), the
// message handler, the manager slots' class IDs and the persistent manager.
// No graphics and no player loop; the scripting runtime only starts for a
// build with script objects (DataBuilderScripting.h) and ends here.

#include <string>

/// Once per process, on the main thread. registerMoreClasses (tests' own
/// classes) runs after the engine's classes are registered and before their
/// initialisers.
void StartDataBuilderEngine(void (*registerMoreClasses)() = nullptr);
/// Destroys the persistent manager, runs the class cleanups and takes the
/// core down; objects the caller made must be gone.
void StopDataBuilderEngine();

/// The engine resolves relative paths against its own current directory, not
/// the shell's: the builder's commands hand it absolute ones.
std::string AbsolutePathFromShell(const char* path);
