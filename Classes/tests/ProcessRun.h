#pragma once
// Runs a program of the build as a shell command and keeps what it printed,
// for the tests that drive the player and the data builder from outside.

#include <string>
#include <vector>

namespace ShellTests
{
struct RunResult
{
    /// -1 when the command did not exit normally (a signal, or no shell).
    int exitCode = -1;
    /// Standard output and standard error, interleaved as printed.
    std::string output;
    /// Peak resident set of a program run without a shell, in KiB.
    long peakResidentKiB = 0;
    /// User and system time of a program run without a shell, in seconds.
    double processorSeconds = 0.0;
    /// From the first signal RunUntilOutputThenSignal sent to the program's end.
    double secondsAfterSignal = 0.0;
};

RunResult RunCommand(const std::string& command);
/// Runs the program (arguments[0], no shell) with the extra environment
/// entries ("NAME=value") until its output shows the line fragment, then
/// kills it (SIGKILL: nothing of its own ends it). exitCode is -1 when it
/// was killed; the output is what it printed until then.
RunResult RunUntilOutputThenKill(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                                 const std::string& fragment);
/// As RunUntilOutputThenKill, but sends these signals (200 ms apart) once the
/// fragment shows, then waits for the program to end (a minute at most).
RunResult RunUntilOutputThenSignal(const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& environment, const std::string& fragment,
                                   const std::vector<int>& signals);
/// Runs the program (no shell) with the extra environment entries until it ends.
RunResult RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment);
/// The environment entries that preload the library into a program run:
/// LD_PRELOAD, and the address sanitizer's link-order check off, since a
/// sanitized program wants its runtime first and the library comes before it.
std::vector<std::string> PreloadEnvironment(const std::string& library);
/// The file name with this process's id before its extension, for files in a
/// temp folder that every test run on the machine shares.
std::string ProcessOwnName(const std::string& name);
/// text in single quotes for the shell (text holds no single quote).
std::string Quoted(const std::string& text);
} // namespace ShellTests
