#pragma once
// The engine's statics of the process and the recorded command line.

/// The engine statics, then the command line ("-batchmode", "-automated");
/// always 1.
int VeltoRecordCommandLine(int argc, char** argv);
/// Once per process, on the main thread: the main thread, its allocators,
/// the static initialisers, the cleanup at exit.
void PlayerStaticInitialize();
/// Once, whichever comes first of quit, termination and process exit;
/// nothing before PlayerStaticInitialize.
void PlayerStaticCleanup();
