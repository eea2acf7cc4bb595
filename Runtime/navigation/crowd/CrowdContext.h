#pragma once
// The timing context an update reports its stages to; the crowd calls the
// timers only while the timer switch is set.

/// Stages the crowd times.
enum CrowdTimerLabel
{
    kCrowdTimerNeighbourGrid = 4,
    kCrowdTimerMoveRequests = 6,
};

class nmContext
{
public:
    virtual ~nmContext() = default;
    virtual void logHook() {}
    virtual void resetTimersHook() {}
    virtual void resetLogHook() {}
    virtual void startTimer(int label) = 0;
    virtual void stopTimer(int label) = 0;
    virtual int accumulatedTime(int label) const = 0;

    bool logEnabled = true;
    bool timerEnabled = true;
};
