#pragma once
// Ctrl-C (SIGINT) and SIGTERM end the run the way the system terminates an
// application: at the start of the next refresh, with the engine's quit
// path (quit messages, preferences saved, cleanup). A second signal while
// that is under way ends the process at once.

#include "Host/UIKit/RunLoop.h"

class PlayerInterruptQuit : public HostUIKit::EventSource
{
public:
    /// Installs the signal handlers; the destructor restores the defaults.
    PlayerInterruptQuit();
    ~PlayerInterruptQuit() override;
    PlayerInterruptQuit(const PlayerInterruptQuit&) = delete;
    PlayerInterruptQuit& operator=(const PlayerInterruptQuit&) = delete;

    void PumpEvents(uint64_t refresh) override;

private:
    bool m_Terminated = false;
};
