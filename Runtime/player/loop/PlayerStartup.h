#pragma once
// The player's top level: the engine start in two stages (before and after
// the graphics device exists), the first scene, the pause state and the
// shutdown on quit. The shell reaches it through its engine entry points.
// Main thread only.

#include <string>

/// 0 running, 2 paused (the application lost the active state, or a
/// full-screen movie plays).
enum PlayerPauseState
{
    kPlayerRunning = 0,
    kPlayerPaused = 2,
};

/// Checks the data folder, makes the persistent manager, starts the engine
/// without graphics and preloads the five settings managers from "mainData".
/// False, printed to the console, when any of it fails.
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder);
/// The classes, their initialisers, the message handler and the manager
/// slots' class IDs. Always true.
bool InitializeEngine();
/// The graphics start (once per process), then every other global manager
/// from "mainData" and the default font. False, printed, when the managers
/// cannot be loaded.
bool PlayerInitEngineGraphics();
/// Once per process; always true.
bool InitializeEngineGraphics();
/// Loads the first scene from "mainData" and waits for it.
void PlayerLoadFirstLevel();

void SetPlayerPause(int state);
int GetPlayerPause();

/// Asks the scripts to quit, and tears the engine down with fullShutdown.
/// False, with the player running again, when a script cancelled the quit
/// and force is false.
bool PlayerCleanup(bool fullShutdown, bool force);
/// Sets the quit flag and sends "OnApplicationQuit"; false when a script
/// cleared the flag and force is false.
bool PlayerNotifyQuit(bool force);
/// Destroys every object and frees the engine's services.
void CleanupEngine();

/// Tells the screen whether the input manager's mouse lies inside it.
void UpdateCursorInsideWindow();

bool GetRunInBackground();
void SetRunInBackground(bool runInBackground);
/// -1 (no target) until a script sets one.
int GetTargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

/// The build's class registration: the player's classes, then every engine
/// class. A build or a test registers its own classes afterwards through
/// SetExtraClassRegistration (null for none).
void RegisterClassesOfBuild();
void SetExtraClassRegistration(void (*registerClasses)());
