/*
 * Starts a program with its standard output and error joined into one pipe, reads that pipe to its
 * end, then collects the exit status. The parent must close its own write end before reading, and
 * must finish reading before it waits.
 */
#include "DataBuilder/ChildProgram.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int RunChildProgram(const std::vector<std::string>& arguments, std::string& output)
{
    output.clear();
    if (arguments.empty())
        return -1;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
    {
        output = std::string("no pipe: ") + std::strerror(errno);
        return -1;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    // The children are Mono programs: without its shared area the runtime
    // makes no /dev/shm/mono.PID file, which a killed child would leave.
    std::vector<std::string> environment;
    // 25 is the length of the name with its equals sign, so an inherited setting is dropped and
    // the one added below is the only one.
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp(*variable, "MONO_DISABLE_SHARED_AREA=", 25) != 0)
            environment.emplace_back(*variable);
    environment.emplace_back("MONO_DISABLE_SHARED_AREA=1");
    // Pointers are taken only once environment is full: a growing vector may move its strings and
    // leave earlier pointers dangling.
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // If the parent kept this end open, read would never report end of file and the loop below
    // would hang.
    close(pipeEnds[1]);
    if (spawned != 0)
    {
        close(pipeEnds[0]);
        output = arguments[0] + " did not start: " + std::strerror(spawned);
        return -1;
    }

    // Waiting first could deadlock, with the child blocked on a full pipe and the parent on the
    // child.
    char buffer[4096];
    for (;;)
    {
        const ssize_t count = read(pipeEnds[0], buffer, sizeof(buffer));
        if (count > 0)
            output.append(buffer, static_cast<size_t>(count));
        else if (count == 0 || errno != EINTR)
            break;
    }
    close(pipeEnds[0]);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by signal 9 gives 128 + 9 = 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}
