#include "Runtime/network/tests/standins/StandinProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace standin
{

StandinProcess::StandinProcess(const std::vector<std::string>& arguments)
{
    int input[2], output[2];
    if (arguments.empty() || pipe(input) != 0)
        return;
    if (pipe(output) != 0)
    {
        close(input[0]);
        close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        m_Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here too; with output[1] still open, fgets would wait forever on
    // a child that ended without printing.
    close(input[0]);
    close(output[1]);
    m_Input = input[1];
    std::FILE* announced = fdopen(output[0], "r");
    char line[64] = {};
    int port = 0;
    if (m_Pid > 0 && announced != nullptr && std::fgets(line, sizeof(line), announced) != nullptr &&
        std::sscanf(line, "PORT %d", &port) == 1 && port > 0 && port <= 65535)
        m_Port = static_cast<uint16_t>(port);
    if (announced != nullptr)
        std::fclose(announced);
    else
        close(output[0]);
}

StandinProcess::~StandinProcess()
{
    // Has to come before waitpid: the child runs until its input closes, so waiting first would
    // not return.
    if (m_Input >= 0)
        close(m_Input);
    if (m_Pid > 0)
        waitpid(m_Pid, nullptr, 0);
}

} // namespace standin
