/*
 * Starts a program with its output tied to a pipe, reads that pipe to the end and then collects
 * the exit status. Failures before the start are reported in the output text, with the exit code
 * left at -1.
 */
#include "Runtime/player/loop/tests/ChildProcess.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ChildProcessResult RunChildProcess(const std::vector<std::string>& arguments)
{
    ChildProcessResult result;
    if (arguments.empty())
    {
        result.output = "no program to run";
        return result;
    }
    int output[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copies made by dup2
    // stay open there.
    if (pipe2(output, O_CLOEXEC) != 0)
    {
        result.output = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // Returns the error number itself and does not set errno. The path is used as given, without a
    // PATH search.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end open, the read loop would not see the end of the output.
    close(output[1]);
    if (spawned != 0)
    {
        close(output[0]);
        result.output = "can't start " + arguments[0] + ": " + std::strerror(spawned);
        return result;
    }

    // Reading comes before waiting: a child that fills the pipe would block, and waiting first
    // would then hang both.
    char buffer[4096];
    for (;;)
    {
        const ssize_t count = read(output[0], buffer, sizeof(buffer));
        if (count > 0)
            result.output.append(buffer, static_cast<size_t>(count));
        else if (count == 0 || errno != EINTR)
            break;
    }
    close(output[0]);

    int status = 0;
    pid_t waited = -1;
    do
        waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited < 0)
        result.output += std::string("\nwaitpid: ") + std::strerror(errno);
    else if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exitCode = 128 + WTERMSIG(status);
    return result;
}

std::string ThisProgramPath()
{
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}
