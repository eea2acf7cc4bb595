#pragma once
// A player run over a fixture of its own: the fixture built into a fresh
// Data folder beside the engine module's assemblies, then the player headless
// over it in a sandbox of its own, for the tests whose scene is a table.

#include "Classes/tests/ProcessRun.h"

#include <string>

namespace ShellTests
{
struct FixtureRun
{
    /// The test's folder: Data and sandbox go inside.
    std::string root;
    std::string data;
};

/// Builds the fixture into <test folder>/<name>/Data, removing what an earlier
/// run left; the builder's result is returned, its folders in run.
RunResult BuildFixture(const std::string& fixture, const std::string& name, FixtureRun& run);
/// The player headless over the run's Data folder for so many frames, ended
/// by the shell's timeout after so many seconds; options are more of the
/// player's options ("-scenario FILE").
RunResult RunFixture(const FixtureRun& run, int frames, int timeoutSeconds, const std::string& options = "");
/// The end of a long output, for a failure message.
std::string OutputTail(const std::string& output);
} // namespace ShellTests
