/*
 * Drives the application in refreshes, each of which handles events, deferred calls, layout and
 * display links before the clock moves on. Calls from other threads wait in a locked list until
 * the main thread merges them with its own, ordered by due time and then by queue number. Both
 * clocks are read through HostFoundation's ticks; the virtual one swaps in an atomic value that
 * advances once at the end of a refresh.
 */
#include "Host/UIKit/RunLoop.h"

#include "Host/Foundation/HostFoundation.h"
#include "Host/UIKit/DisplayLink.h"
#include "Host/UIKit/Window.h"
#include "Runtime/core/utilities/WalkSnapshot.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace HostUIKit
{
namespace
{
constexpr uint64_t kNanosPerSecond = 1000000000ull;
constexpr uint64_t kRefreshesPerSecond = 60;
constexpr int kPausedVirtualRefreshMilliseconds = 1;

// What the virtual clock reads; outside the loop object so that readers on
// other threads, or at exit, never reach a destroyed object.
std::atomic<uint64_t> g_VirtualNow{0};

template <typename T> bool Contains(const std::vector<T*>& items, const T* item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

int64_t SteadyNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

RunLoop& RunLoop::Main()
{
    static RunLoop loop;
    return loop;
}

// numer / denom turns ticks into nanoseconds, and 1e9 turns those into seconds.
double RunLoop::Now() const
{
    const HostFoundation::TimebaseInfo base = HostFoundation::GetTimebaseInfo();
    const double ticks = static_cast<double>(HostFoundation::AbsoluteTime());
    return ticks * base.numer / base.denom / 1e9;
}

void RunLoop::PerformAfterDelay(std::function<void()> call, double delaySeconds)
{
    if (!call)
        return;
    // A negative delay counts as 0. The order number separates calls with equal due times, which
    // are common on the virtual clock because it stands still during a refresh.
    m_Calls.push_back({Now() + std::max(0.0, delaySeconds), m_CallOrder++, std::move(call)});
}

void RunLoop::PerformOnMainThread(std::function<void()> call)
{
    if (!call)
        return;
    // The call gets no due time or order number here, since m_CallOrder belongs to the main
    // thread; RunDueCalls assigns both.
    std::lock_guard<std::mutex> lock(m_ForeignLock);
    m_ForeignCalls.push_back(std::move(call));
}

void RunLoop::AddEventSource(EventSource* source)
{
    if (source && !Contains(m_Sources, source))
        m_Sources.push_back(source);
}

void RunLoop::RemoveEventSource(EventSource* source)
{
    std::erase(m_Sources, source);
}

void RunLoop::AddDisplayLink(DisplayLink* link)
{
    if (link && !Contains(m_Links, link))
        m_Links.push_back(link);
}

void RunLoop::RemoveDisplayLink(DisplayLink* link)
{
    std::erase(m_Links, link);
}

void RunLoop::SetClock(Clock clock)
{
    // Selecting the virtual clock twice must not restart its count of refreshes.
    if (clock == m_Clock)
        return;
    m_Clock = clock;
    if (clock == Clock::Virtual)
    {
        // Continue from the time now, so no reader sees the clock go back.
        const HostFoundation::TimebaseInfo base = HostFoundation::GetTimebaseInfo();
        m_VirtualStart = HostFoundation::AbsoluteTime() * base.numer / base.denom;
        m_VirtualRefreshes = 0;
        // Stored before the tick source is switched, or a reader could get the value left by an
        // earlier virtual run.
        g_VirtualNow = m_VirtualStart;
        HostFoundation::SetTickSource([] { return g_VirtualNow.load(); });
    }
    else
    {
        HostFoundation::SetTickSource({});
        // 0 means no beat yet, so the next real refresh starts one from the current time.
        m_NextRealRefresh = 0;
    }
}

void RunLoop::RunOneRefresh()
{
    // Events come first so that a call they queue with delay 0 runs in this same refresh, and
    // layout precedes the links so that they find marked views laid out. The counter rises after
    // the pump, which is why sources see 0 first.
    RunEventSources();
    RunDueCalls();
    LayoutMarkedViews();
    FireDisplayLinks();
    ++m_Refresh;
    WaitForNextRefresh();
}

void RunLoop::Run()
{
    // Stop takes effect between refreshes: the current one still runs to its end, including the
    // wait.
    while (!m_Stopped)
        RunOneRefresh();
}

void RunLoop::RunEventSources()
{
    // Sources may remove themselves or others while pumping.
    const WalkSnapshot<EventSource> sources(m_Sources);
    // The snapshot may hold a source that an earlier one removed, perhaps already destroyed; the
    // pointer is compared with the live list before it is used.
    for (EventSource* source : sources)
        if (Contains(m_Sources, source))
            source->PumpEvents(m_Refresh);
}

void RunLoop::RunDueCalls()
{
    {
        // The inner block releases the lock before any call runs; a call that itself uses
        // PerformOnMainThread would otherwise deadlock.
        std::lock_guard<std::mutex> lock(m_ForeignLock);
        const double now = Now();
        for (auto& call : m_ForeignCalls)
            m_Calls.push_back({now, m_CallOrder++, std::move(call)});
        m_ForeignCalls.clear();
    }
    // Only calls queued before this pass run in it; those they queue wait for the next.
    const double now = Now();
    const uint64_t lastOrder = m_CallOrder;
    std::vector<DelayedCall> due;
    for (auto it = m_Calls.begin(); it != m_Calls.end();)
    {
        if (it->due <= now && it->order < lastOrder)
        {
            // Due calls leave m_Calls before the first one runs, because a running call may append
            // to that vector and invalidate its iterators.
            due.push_back(std::move(*it));
            it = m_Calls.erase(it);
        }
        else
            ++it;
    }
    // Calls given as (due, order) of (2.0, 5), (1.5, 7) and (2.0, 3) run as 7, 3, 5.
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (DelayedCall& call : due)
        call.call();
}

void RunLoop::LayoutMarkedViews()
{
    const WalkSnapshot<Window> windows(Window::GetWindows());
    for (Window* window : windows)
        if (Contains(Window::GetWindows(), window))
            window->LayoutIfNeeded();
}

void RunLoop::FireDisplayLinks()
{
    // One timestamp serves all links of this refresh, however long their callbacks take.
    const double timestamp = Now();
    const WalkSnapshot<DisplayLink> links(m_Links);
    // With no links this stays false, so a virtual run without links takes no real pause.
    m_AllLinksPaused = !links.empty();
    for (DisplayLink* link : links)
    {
        if (!Contains(m_Links, link))
            continue;
        // Read before OnRefresh, so a link that pauses itself in its callback still counts as
        // running for this refresh. Paused links get the call too.
        m_AllLinksPaused = m_AllLinksPaused && link->IsPaused();
        link->OnRefresh(timestamp);
    }
}

void RunLoop::WaitForNextRefresh()
{
    if (m_Clock == Clock::Virtual)
    {
        // Whole nanoseconds, computed from the start so 60 refreshes make exactly one second.
        ++m_VirtualRefreshes;
        // Multiplying before dividing keeps rounding from adding up: refreshes 1, 2 and 3 land
        // 16,666,666, 33,333,333 and 50,000,000 ns after the start.
        g_VirtualNow = m_VirtualStart + m_VirtualRefreshes * kNanosPerSecond / kRefreshesPerSecond;
        HostFoundation::TicksMoved();
        // Nothing draws while every link is paused (a resigned or background
        // application): a short real pause keeps such a run from spinning.
        if (m_AllLinksPaused)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPausedVirtualRefreshMilliseconds));
        return;
    }
    const int64_t period = static_cast<int64_t>(kNanosPerSecond / kRefreshesPerSecond);
    const int64_t now = SteadyNanos();
    // With a beat at 100 ms, arriving at 110 ms keeps the rhythm and aims for about 116.7 ms.
    // Arriving at 120 ms is more than one period late, so a new beat is set at about 136.7 ms
    // instead of rushing through missed refreshes.
    if (m_NextRealRefresh == 0 || now - m_NextRealRefresh > period)
        m_NextRealRefresh = now + period; // first refresh, or fell behind: start a new beat
    else
        m_NextRealRefresh += period;
    const int64_t wait = m_NextRealRefresh - SteadyNanos();
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
}

void RunLoop::ResetForTests()
{
    SetClock(Clock::Real);
    m_Refresh = 0;
    m_AllLinksPaused = false;
    m_CallOrder = 0;
    m_Stopped = false;
    m_Calls.clear();
    m_Sources.clear();
    m_Links.clear();
    // Other threads may still be queueing calls, so this list is cleared under its lock.
    std::lock_guard<std::mutex> lock(m_ForeignLock);
    m_ForeignCalls.clear();
}
} // namespace HostUIKit
