#pragma once
// The main run loop: deferred calls, display links and the event sources
// (the window system's event pump, the scenario driver), driven one display
// refresh at a time. Two clocks drive it: the real one (a refresh every
// 1/60 s, sleeping between) and the virtual one (each refresh advances the
// host clock by exactly 1/60 s through HostFoundation::SetTickSource, with no
// sleep), so headless runs are deterministic. Main thread only, except
// PerformOnMainThread, which any thread may call.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace HostUIKit
{
class DisplayLink;

/// Something the run loop asks for events once per refresh, before the
/// deferred calls and the display links run.
class EventSource
{
public:
    virtual ~EventSource() = default;
    /// `refresh` is the number of the refresh being run, from 0.
    virtual void PumpEvents(uint64_t refresh) = 0;
};

class RunLoop
{
public:
    enum class Clock { Real, Virtual };

    static RunLoop& Main();

    /// Runs `call` on a later pass of the loop; a delay of 0 means the next
    /// pass, after the current callback has returned.
    void PerformAfterDelay(std::function<void()> call, double delaySeconds);
    /// Thread-safe: queues `call` for the main thread's next pass.
    void PerformOnMainThread(std::function<void()> call);

    void AddEventSource(EventSource* source);
    void RemoveEventSource(EventSource* source);
    void AddDisplayLink(DisplayLink* link);
    void RemoveDisplayLink(DisplayLink* link);

    void SetClock(Clock clock);
    Clock GetClock() const { return m_Clock; }

    /// One refresh: pump the event sources, run due calls, lay out views
    /// marked for layout, fire the display links that are due, then (real
    /// clock) wait for the next refresh time.
    void RunOneRefresh();
    /// Refreshes until Stop.
    void Run();
    void Stop() { m_Stopped = true; }
    bool IsStopped() const { return m_Stopped; }

    /// Refreshes run so far.
    uint64_t GetRefreshCount() const { return m_Refresh; }
    /// Seconds of the host clock now.
    double Now() const;

    /// Forgets every call, source and link; back to the real clock (tests).
    void ResetForTests();

private:
    struct DelayedCall
    {
        double due;
        uint64_t order;
        std::function<void()> call;
    };
    void RunDueCalls();
    void RunEventSources();
    void LayoutMarkedViews();
    void FireDisplayLinks();
    void WaitForNextRefresh();

    Clock m_Clock = Clock::Real;
    uint64_t m_Refresh = 0;
    uint64_t m_CallOrder = 0;
    bool m_Stopped = false;
    std::vector<DelayedCall> m_Calls;
    std::vector<EventSource*> m_Sources;
    std::vector<DisplayLink*> m_Links;
    /// Links were there on the last refresh and none of them was running.
    bool m_AllLinksPaused = false;

    // Calls queued from any thread, taken into m_Calls on the main thread.
    std::mutex m_ForeignLock;
    std::vector<std::function<void()>> m_ForeignCalls;

    // The virtual clock: nanoseconds at its start and refreshes run on it.
    uint64_t m_VirtualStart = 0;
    uint64_t m_VirtualRefreshes = 0;
    // The real clock: the steady-clock nanoseconds of the next refresh.
    int64_t m_NextRealRefresh = 0;
};
} // namespace HostUIKit
