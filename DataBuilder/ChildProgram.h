#pragma once
// Runs another program (the C# compiler) to its end and keeps what it printed.

#include <string>
#include <vector>

/// arguments[0] is the program's path; standard output and error are
/// collected together in output. The exit code, 128 + the signal when a
/// signal ended it, or -1 (output says why) when it did not start. The child
/// has the builder's environment with Mono's shared area turned off.
int RunChildProgram(const std::vector<std::string>& arguments, std::string& output);
