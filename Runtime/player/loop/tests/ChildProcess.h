#pragma once
// Runs another program, or this one again, to its end and collects what it
// printed: for tests of what survives from one process to the next.

#include <string>
#include <vector>

struct ChildProcessResult
{
    /// The exit code; 128 + the signal when a signal ended it; -1 when it did not start.
    int exitCode = -1;
    /// Its standard output and standard error, interleaved as written.
    std::string output;
};

/// arguments[0] is the program's path. Waits until the program has ended.
ChildProcessResult RunChildProcess(const std::vector<std::string>& arguments);

/// The path of the running program, to start it again.
std::string ThisProgramPath();
