#pragma once
// The player processes a relaunch test starts from its own program:
//
//   <program> --relaunched-player <bundle> <sandbox> set-quality <level>
//       starts the player over the bundle's Data folder and the sandbox,
//       selects the quality level as a script does, and quits as a script
//       does: the process ends inside the frame entry, with code 0.
//   <program> --relaunched-player <bundle> <sandbox> print-quality
//       starts the player and prints "current quality level: <index>".

#include <string>

constexpr const char* kRelaunchedPlayerOption = "--relaunched-player";
constexpr const char* kCurrentQualityLine = "current quality level: ";

bool IsRelaunchedPlayer(int argc, char** argv);
/// The process's exit code; a quit that returns ends with 3.
int RunRelaunchedPlayer(int argc, char** argv);
