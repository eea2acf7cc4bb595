#pragma once
// What the object model and the modules below the player read of the time
// manager, which sits above them: the current game time, the frame count and
// the fixed-step clock. The time manager installs itself
// here; until then the clock stands at time 0, frame 0.

class GameClockInterface
{
public:
    virtual ~GameClockInterface() = default;

    /// Seconds on the time manager's current clock.
    virtual double GetCurTime() const;
    /// Seconds on the current clock plus the offset of the last level load
    /// (the current time by default).
    virtual double GetTimeSinceLevelLoad() const;
    /// Frames updated since start.
    virtual int GetFrameCount() const;
    /// Seconds on the fixed-step clock at its last step (0 by default).
    virtual double GetFixedTime() const;
    /// Seconds of one fixed step (0.02 by default).
    virtual float GetFixedDeltaTime() const;
    /// True while a fixed step runs (false by default).
    virtual bool IsInFixedStep() const { return false; }
};

/// Null puts back the default. Not owned. Main thread only.
void SetGameClock(GameClockInterface* clock);
GameClockInterface& GetGameClock();
