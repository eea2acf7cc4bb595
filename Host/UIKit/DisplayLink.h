#pragma once
// A timer in step with the screen refresh: with frame interval N its
// callback runs on every Nth refresh of the run loop it is added to.

#include <cstdint>
#include <functional>

namespace HostUIKit
{
class DisplayLink
{
public:
    explicit DisplayLink(std::function<void(DisplayLink&)> callback);
    ~DisplayLink();

    /// Values below 1 are taken as 1.
    void SetFrameInterval(int interval);
    int GetFrameInterval() const { return m_Interval; }
    void AddToRunLoop();
    /// Removes the link from its run loop; it fires no more.
    void Invalidate();
    bool IsPaused() const { return m_Paused; }
    void SetPaused(bool paused) { m_Paused = paused; }

    /// Host-clock seconds of the refresh that fired the callback.
    double GetTimestamp() const { return m_Timestamp; }
    /// Refreshes seen since the link was added.
    uint64_t GetRefreshesSeen() const { return m_Seen; }

    /// Called by the run loop on every refresh.
    void OnRefresh(double timestamp);

private:
    std::function<void(DisplayLink&)> m_Callback;
    int m_Interval = 1;
    bool m_Paused = false;
    bool m_Added = false;
    uint64_t m_Seen = 0;
    /// Refreshes since the callback last ran (or since the link was added).
    int m_SinceFired = 0;
    double m_Timestamp = 0.0;
};
} // namespace HostUIKit
