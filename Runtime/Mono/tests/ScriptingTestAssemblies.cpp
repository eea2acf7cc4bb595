/*
 * Builds C# test assemblies by running the compiler named by VELTO_MCS as a child process.
 * CompileTestAssembly writes each source under the scratch data folder, passes the paths and
 * references on a command line, then reads back the output that RunProgram sent to a file.
 * GetTestSourcePath builds paths through the same SourcesFolder helper, so a test can predict the
 * file name that a trace shows.
 */
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"

#include "Runtime/Mono/tests/ScriptingTestStart.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace
{
/// Data/Assets/<assembly name>: inside the project folder, as a game's
/// scripts are, so traces name them relative to it.
std::string SourcesFolder(const std::string& assemblyFileName)
{
    // The stem drops the extension: "LeakProbe.dll" gives a folder ending in "/Assets/LeakProbe".
    return GetScriptingTestDataFolder() + "/Assets/" + std::filesystem::path(assemblyFileName).stem().string();
}

/// Runs the program with the arguments; its output (both streams) goes to outputPath.
int RunProgram(const std::vector<std::string>& arguments, const std::string& outputPath)
{
    // argv borrows the strings' buffers, so arguments must stay unchanged until the spawn; the
    // list has to end in a null pointer.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Order matters: stream 1 is opened on the file first, then duplicated to 2. Swapped, errors
    // would go to the parent's standard output.
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    // posix_spawn does not search PATH, so the first argument has to be a usable path. It returns
    // an error number, with 0 for success.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    // An exit code of 1 comes back as 1; a child ended by a signal gives -1, so callers see that
    // as failure too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

std::string GetTestSourcePath(const std::string& assemblyFileName, const std::string& fileName)
{
    return SourcesFolder(assemblyFileName) + "/" + fileName;
}

bool CompileTestAssembly(const std::string& assemblyFileName, const std::vector<TestAssemblySource>& sources,
                         const std::vector<std::string>& references, std::string* compilerOutput)
{
    namespace fs = std::filesystem;
    const std::string folder = SourcesFolder(assemblyFileName);
    fs::create_directories(folder);
    const std::string managed = GetScriptingTestManagedFolder();
    std::vector<std::string> arguments = {VELTO_MCS, "-debug", "-nologo", "-target:library", "-nowarn:169,414,649",
                                          "-out:" + managed + "/" + assemblyFileName,
                                          "-r:" + managed + "/VeltoEngine.dll"};
    for (const std::string& reference : references)
        arguments.push_back("-r:" + managed + "/" + reference);
    for (const TestAssemblySource& source : sources)
    {
        const std::string path = GetTestSourcePath(assemblyFileName, source.fileName);
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the compiler starts.
        std::ofstream(path, std::ios::binary) << source.text;
        arguments.push_back(path);
    }
    const std::string outputPath = folder + "/compiler-output.txt";
    const int exitCode = RunProgram(arguments, outputPath);
    std::ostringstream output;
    output << std::ifstream(outputPath).rdbuf();
    if (compilerOutput != nullptr)
        *compilerOutput = output.str();
    // This also marks the running test as failed, without leaving the function, so the caller
    // still gets false and the output.
    if (exitCode != 0)
        ADD_FAILURE() << "mcs failed for " << assemblyFileName << ":\n" << output.str();
    return exitCode == 0;
}
