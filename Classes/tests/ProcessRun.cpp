/*
 * Starts other programs, collects what they print and how they ended, and returns it in a
 * RunResult. There are two ways to do so: a shell command read through popen, or a direct fork and
 * execv whose output is watched so that signals can be sent at a chosen moment. The kill and
 * plain-run variants both go through the second way and differ only in their arguments. Small
 * helpers prepare environment entries, file names and shell quoting for callers.
 */
#include "Classes/tests/ProcessRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace ShellTests
{
RunResult RunCommand(const std::string& command)
{
    RunResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.output.append(buffer, read);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

RunResult RunUntilOutputThenKill(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                                 const std::string& fragment)
{
    return RunUntilOutputThenSignal(arguments, environment, fragment, {SIGKILL});
}

RunResult RunUntilOutputThenSignal(const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& environment, const std::string& fragment,
                                   const std::vector<int>& signals)
{
    RunResult result;
    int output[2];
    if (arguments.empty() || pipe(output) != 0)
        return result;
    const pid_t child = fork();
    if (child < 0)
    {
        close(output[0]);
        close(output[1]);
        return result;
    }
    if (child == 0)
    {
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        close(output[0]);
        close(output[1]);
        // putenv keeps the pointer instead of copying the text. The strings outlive it here,
        // because the child has its own copy of them until execv replaces the process.
        for (const std::string& entry : environment)
            putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the unwritten stdio
        // buffers copied from the parent, which would otherwise take effect twice.
        _exit(127);
    }
    // The parent must give up its write end, or read would never report the end of the output
    // after the child exits.
    close(output[1]);
    char buffer[4096];
    bool signalled = false;
    std::chrono::steady_clock::time_point signalledAt;
    for (;;)
    {
        // A program that outlives its signals by a minute is ended, so a test never hangs.
        pollfd readable{output[0], POLLIN, 0};
        if (poll(&readable, 1, 1000) == 0)
        {
            if (signalled && std::chrono::steady_clock::now() - signalledAt > std::chrono::seconds(60))
                kill(child, SIGKILL);
            continue;
        }
        const ssize_t read = ::read(output[0], buffer, sizeof(buffer));
        if (read <= 0)
            break;
        result.output.append(buffer, static_cast<size_t>(read));
        // Searches all the output so far, so a fragment split between two reads is still found. An
        // empty fragment never triggers a signal, which is how RunProgram lets a program run to
        // its end.
        if (!signalled && !fragment.empty() && result.output.find(fragment) != std::string::npos)
        {
            signalled = true;
            signalledAt = std::chrono::steady_clock::now();
            for (size_t i = 0; i < signals.size(); ++i)
            {
                if (i > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                kill(child, signals[i]);
            }
        }
    }
    close(output[0]);
    int status = 0;
    rusage usage = {};
    if (wait4(child, &status, 0, &usage) == child && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    // Counted from just before the first signal, so with two signals the 200 ms pause between them
    // is included.
    if (signalled)
        result.secondsAfterSignal =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - signalledAt).count();
    result.peakResidentKiB = usage.ru_maxrss;
    result.processorSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return result;
}

RunResult RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    return RunUntilOutputThenKill(arguments, environment, std::string());
}

std::vector<std::string> PreloadEnvironment(const std::string& library)
{
    // The new entry replaces an inherited ASAN_OPTIONS in the child, so existing options are
    // carried over: a=1 becomes a=1:verify_asan_link_order=0.
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string own = options != nullptr && options[0] != '\0' ? std::string(options) + ":" : std::string();
    return {"LD_PRELOAD=" + library, "ASAN_OPTIONS=" + own + "verify_asan_link_order=0"};
}

std::string ProcessOwnName(const std::string& name)
{
    // In process 123, shot.png becomes shot.123.png and shot becomes shot.123; only the last dot
    // counts.
    const size_t dot = name.rfind('.');
    const std::string id = "." + std::to_string(::getpid());
    return dot == std::string::npos ? name + id : name.substr(0, dot) + id + name.substr(dot);
}

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}
} // namespace ShellTests
