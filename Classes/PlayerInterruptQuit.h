#pragma once
// Ctrl-C (SIGINT) and SIGTERM end the run the way the system terminates an
// application: at the start of the next refresh, with the engine's quit path
// (quit messages, preferences saved, cleanup).
//
// The main thread may never come back to its loop: a script stuck in an
// endless loop in Update keeps it inside managed code. So a watchdog thread
// waits beside it: when the loop has not come back within two seconds of the
// signal, or when a second signal comes, it ends the process at once with a
// message naming what the main thread runs (the script method, when it is
// inside one). The signal handler itself only counts and wakes the watchdog
// through a pipe, the little a handler may safely do; the watchdog reports
// and ends the process.

#include "Host/UIKit/RunLoop.h"
#include "Runtime/core/threads/Thread.h"

#include <string>

class PlayerInterruptQuit : public HostUIKit::EventSource
{
public:
    /// How long the loop may stay away after the first signal.
    static constexpr int kComeBackMilliseconds = 2000;

    /// Installs the signal handlers and starts the watchdog; the destructor
    /// stops it and restores the default handlers.
    PlayerInterruptQuit();
    ~PlayerInterruptQuit() override;
    PlayerInterruptQuit(const PlayerInterruptQuit&) = delete;
    PlayerInterruptQuit& operator=(const PlayerInterruptQuit&) = delete;

    void PumpEvents(uint64_t refresh) override;

private:
    static int32_t WatchdogMain(void* self);
    void Watch();
    /// Reports what happened and what the main thread runs, and ends the process.
    [[noreturn]] void EndNow(const std::string& what);

    Thread m_Watchdog;
    bool m_Terminated = false;
};
