/*
 * Runs a scene in the player through shell commands, one stage after another: copy the engine
 * assembly, compile the scripts, build the data, start the player. A stage starts only when the
 * one before it exited with 0; otherwise the failed result goes straight back to the caller. The
 * stages share no state but the work folder, where the assemblies, the built data and the sandbox
 * lie.
 */
#include "Runtime/physics/tests/PlayerSceneRun.h"

namespace PhysicsSceneTests
{
using ShellTests::Quoted;
using ShellTests::RunCommand;
using ShellTests::RunResult;

namespace
{
// Keeps the exit code and changes the output only on failure, so a passing player's log reaches
// the caller exactly as printed.
RunResult Stage(const char* name, RunResult result)
{
    if (result.exitCode != 0)
        result.output = std::string(name) + " failed:\n" + result.output;
    return result;
}
} // namespace

RunResult RunSceneInPlayer(const std::string& work, const std::string& scene, const std::string& assembly,
                           const std::vector<std::string>& scripts, const std::string& arguments)
{
    // RunBuiltScene puts together the same work + "/Data" path by itself, so the two must change
    // together.
    const std::string data = work + "/Data";
    const std::string managed = data + "/Managed";
    RunResult result = Stage("copying the engine assembly",
                             RunCommand("mkdir -p " + Quoted(managed) + " && cp " + Quoted(VELTO_ENGINE_ASSEMBLY) +
                                        " " + Quoted(managed)));
    if (result.exitCode != 0)
        return result;
    // The scripts' assembly is written into Managed, beside the copied engine assembly, so that
    // folder must exist before the compiler runs.
    std::string compile = Quoted(VELTO_MCS) + " -nologo -target:library -r:" + Quoted(VELTO_ENGINE_ASSEMBLY) +
                          " -out:" + Quoted(managed + "/" + assembly);
    for (const std::string& script : scripts)
        compile += " " + Quoted(scene + "/" + script);
    result = Stage("compiling the scripts", RunCommand(compile));
    if (result.exitCode != 0)
        return result;
    result = Stage("building the data", RunCommand(Quoted(VELTO_DATABUILD) + " " + Quoted(scene) + " " + Quoted(data)));
    if (result.exitCode != 0)
        return result;
    return RunBuiltScene(work, arguments);
}

// The arguments are joined to the command as they are: a caller quotes its own paths, as the touch
// test does for its scenario file.
RunResult RunBuiltScene(const std::string& work, const std::string& arguments)
{
    // The scenes are read through their logs and exit screenshots: no other frame is drawn.
    return Stage("the player", RunCommand("env VELTO_SANDBOX_ROOT=" + Quoted(work + "/sandbox") + " " +
                                          Quoted(VELTO_PLAYER) + " -headless -skipunread -datafolder " +
                                          Quoted(work + "/Data") + " " + arguments));
}

// Quotes each argument itself, unlike RunBuiltScene, and adds no stage name to a failing script's
// output.
RunResult RunPython(const std::string& script, const std::vector<std::string>& arguments)
{
    std::string command = Quoted(VELTO_PYTHON) + " " + Quoted(script);
    for (const std::string& argument : arguments)
        command += " " + Quoted(argument);
    return RunCommand(command);
}
} // namespace PhysicsSceneTests
