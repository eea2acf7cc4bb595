#pragma once
// The timing context the manager hands to the crowd: it measures nothing
// and answers -1, so timing costs nothing unless a profiler replaces it.
#include "Runtime/navigation/crowd/CrowdContext.h"

class CrowdProfiler : public nmContext
{
public:
    void startTimer(int) override {}
    void stopTimer(int) override {}
    int accumulatedTime(int) const override { return -1; }
};
