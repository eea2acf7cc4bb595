#include "Classes/PlayerInterruptQuit.h"

#include "Host/UIKit/Application.h"
#include "Runtime/Mono/invocation/RunningScriptMethod.h"
#include "Runtime/core/utilities/LogReport.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace
{
std::atomic<int> g_Signals{0};
std::atomic<int> g_LastSignal{0};
/// Set by the loop when it has seen the signal and begun to quit.
std::atomic<bool> g_LoopCameBack{false};
/// The handler writes a byte for each signal; the destructor writes one to stop the watchdog.
int g_WakePipe[2] = {-1, -1};
constexpr char kSignalByte = 's';
constexpr char kStopByte = 'q';

void OnQuitSignal(int signalNumber)
{
    // Only async-signal-safe work: atomics and write().
    const int saved = errno;
    g_LastSignal.store(signalNumber);
    g_Signals.fetch_add(1);
    if (g_WakePipe[1] < 0 || write(g_WakePipe[1], &kSignalByte, 1) != 1)
    {
        // No watchdog to wake: a repeated signal ends the process here.
        if (g_Signals.load() > 1)
            _exit(128 + signalNumber);
    }
    errno = saved;
}

/// Not a byte: the wait was cut short by a signal handled on this thread.
constexpr char kInterrupted = 'i';

/// One byte from the pipe within timeoutMilliseconds (-1: wait for ever); 0 on
/// timeout or a broken pipe.
char ReadWakeByte(int timeoutMilliseconds)
{
    pollfd wake{g_WakePipe[0], POLLIN, 0};
    const int ready = poll(&wake, 1, timeoutMilliseconds);
    if (ready < 0 && errno == EINTR)
        return kInterrupted;
    if (ready <= 0)
        return 0;
    char byte = 0;
    const ssize_t count = read(g_WakePipe[0], &byte, 1);
    if (count < 0 && errno == EINTR)
        return kInterrupted;
    return count == 1 ? byte : 0;
}

/// "it is inside the script method Demo.Spinner.Update", or that it runs none.
std::string WhatTheMainThreadRuns()
{
    const std::string method = DescribeRunningScriptMethod();
    return method.empty() ? std::string("it runs no script method")
                          : "it is inside the script method " + method;
}

const char* SignalName(int signalNumber)
{
    return signalNumber == SIGINT ? "Ctrl-C" : "SIGTERM";
}
} // namespace

PlayerInterruptQuit::PlayerInterruptQuit()
{
    g_Signals = 0;
    g_LoopCameBack = false;
    if (pipe2(g_WakePipe, O_CLOEXEC) == 0)
    {
        fcntl(g_WakePipe[1], F_SETFL, O_NONBLOCK);
        m_Watchdog.SetName("VeltoQuitWatch");
        m_Watchdog.Start(&PlayerInterruptQuit::WatchdogMain, this);
    }
    else
        g_WakePipe[0] = g_WakePipe[1] = -1;
    std::signal(SIGINT, &OnQuitSignal);
    std::signal(SIGTERM, &OnQuitSignal);
}

PlayerInterruptQuit::~PlayerInterruptQuit()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (g_WakePipe[1] >= 0)
    {
        while (write(g_WakePipe[1], &kStopByte, 1) < 0 && errno == EINTR)
        {
        }
        m_Watchdog.Join(false);
        close(g_WakePipe[0]);
        close(g_WakePipe[1]);
        g_WakePipe[0] = g_WakePipe[1] = -1;
    }
}

void PlayerInterruptQuit::PumpEvents(uint64_t)
{
    if (m_Terminated || g_Signals.load() == 0)
        return;
    m_Terminated = true;
    g_LoopCameBack = true;
    HostUIKit::Application::Shared().Terminate();
}

int32_t PlayerInterruptQuit::WatchdogMain(void* self)
{
    static_cast<PlayerInterruptQuit*>(self)->Watch();
    return 0;
}

void PlayerInterruptQuit::Watch()
{
    for (;;)
    {
        char byte = ReadWakeByte(-1);
        if (byte == kInterrupted)
            continue;
        if (byte != kSignalByte)
            return;
        const std::string name = SignalName(g_LastSignal.load());
        if (g_Signals.load() > 1)
            EndNow("a second " + name + " ends the process");
        if (g_LoopCameBack.load())
            continue;
        // The first signal: the loop has kComeBackMilliseconds to see it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kComeBackMilliseconds);
        while (!g_LoopCameBack.load())
        {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                EndNow(name + ": the main thread did not come back to its loop within 2 s, so the process ends");
            byte = ReadWakeByte(static_cast<int>(left.count()));
            if (byte == kStopByte)
                return;
            if (byte == kSignalByte && g_Signals.load() > 1)
                EndNow("a second " + name + " ends the process");
        }
    }
}

void PlayerInterruptQuit::EndNow(const std::string& what)
{
    // The console alone: the log's other hooks may call into scripts, and the
    // main thread is stuck.
    PrintConsoleError("player: %s; %s\n", what.c_str(), WhatTheMainThreadRuns().c_str());
    _exit(128 + g_LastSignal.load());
}
