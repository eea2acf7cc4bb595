#include "Classes/PlayerInterruptQuit.h"

#include "Host/UIKit/Application.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace
{
std::atomic<int> g_Signals{0};

void OnQuitSignal(int signalNumber)
{
    // Only async-signal-safe work here: count, and leave for good on a repeat.
    if (g_Signals.fetch_add(1) > 0)
        _exit(128 + signalNumber);
}
} // namespace

PlayerInterruptQuit::PlayerInterruptQuit()
{
    g_Signals = 0;
    std::signal(SIGINT, &OnQuitSignal);
    std::signal(SIGTERM, &OnQuitSignal);
}

PlayerInterruptQuit::~PlayerInterruptQuit()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

void PlayerInterruptQuit::PumpEvents(uint64_t)
{
    if (m_Terminated || g_Signals.load() == 0)
        return;
    m_Terminated = true;
    HostUIKit::Application::Shared().Terminate();
}
