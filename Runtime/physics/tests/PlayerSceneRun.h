#pragma once
// The 3D physics scenes run in the player: the scene folder's scripts
// compiled against the engine assembly, the folder built by the data builder
// and the player run headless over the result.

#include "Classes/tests/ProcessRun.h"

#include <string>
#include <vector>

namespace PhysicsSceneTests
{
/// Builds the scene folder into work/Data (its scripts, by file name in the
/// folder, compiled into the named assembly) and runs the player over it
/// with the arguments after "-headless -skipunread -datafolder" (only the
/// frames an exit screenshot may read are drawn). A stage that fails
/// answers its own result, its output led by the stage's name.
ShellTests::RunResult RunSceneInPlayer(const std::string& work, const std::string& scene, const std::string& assembly,
                                       const std::vector<std::string>& scripts, const std::string& arguments);

/// Runs the player again over the Data folder RunSceneInPlayer built in work.
ShellTests::RunResult RunBuiltScene(const std::string& work, const std::string& arguments);

/// Runs a Python script of the scenes with its arguments.
ShellTests::RunResult RunPython(const std::string& script, const std::vector<std::string>& arguments);
} // namespace PhysicsSceneTests
