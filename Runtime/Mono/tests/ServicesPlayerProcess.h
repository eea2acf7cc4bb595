#pragma once
// A player with its scripting runtime in a process of its own, for tests of
// what scripts leave behind for the next run. The test program starts itself
// again with
//
//   <program> --services-player <bundle> <sandbox> <class> <method> [quit]
//
// which starts the player over the bundle's Data folder and the sandbox as
// the shell does, calls the static script method Game.<class>.<method>()
// of the bundle's Assembly-CSharp.dll and prints what it returned after
// kScriptResultLine. With "quit" the process then runs one frame, in which
// a script's Application.Quit ends it with code 0.

#include <string>

constexpr const char* kServicesPlayerOption = "--services-player";
constexpr const char* kScriptResultLine = "script result: ";

bool IsServicesPlayer(int argc, char** argv);
/// The process's exit code: 0 after the method ran (and, with "quit", the
/// quit ended the process); 3 when a quit did not end it; 1 on failure.
int RunServicesPlayer(int argc, char** argv);
