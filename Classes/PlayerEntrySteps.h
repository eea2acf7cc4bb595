#pragma once
// The steps of the player's entry around the application's run, shared by
// the player's main and by programs that run the shell in-process (tests,
// benchmarks).

#include <cstdint>

/// The singletons the application delegate uses, made before the
/// application so that they outlive it when the process exits.
void MakeShellSingletonsFirst();
/// The shell's preparation, the engine statics and the command line, the
/// module and native-entry registration with its log line. False when the
/// command line is refused (the entry then returns -1).
bool PrepareShellAndEngineStatics(int argc, char** argv);
/// The GL display at the main screen's pixel size, in a window or headless.
bool StartPlayerDisplay(bool headless);
/// At the exit, after the engine's shutdown and the screenshot: the displays
/// with their surfaces and GL contexts. Mesa frees the textures its contexts
/// still hold only when the contexts end; left to the exit, the leak checker
/// of sanitized builds reports the records of deleted render targets (kept
/// where it cannot see them) as leaks.
void EndPlayerDisplay();
/// After the application has ended: the keyboard's singleton is a static of
/// its own file, made before main; left to the exit it would go after the
/// notification centre it observes. The modules' registrations are withdrawn
/// after it.
void ReleaseShellSingletons();
