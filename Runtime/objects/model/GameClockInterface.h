#pragma once
// What the object model reads of the time manager, which sits above it: the
// current game time and the frame count. The time manager installs itself
// here; until then the clock stands at time 0, frame 0.

class GameClockInterface
{
public:
    virtual ~GameClockInterface() = default;

    /// Seconds on the time manager's current clock.
    virtual double GetCurTime() const;
    /// Frames updated since start.
    virtual int GetFrameCount() const;
};

/// Null puts back the default. Not owned. Main thread only.
void SetGameClock(GameClockInterface* clock);
GameClockInterface& GetGameClock();
