#pragma once
// The shared audio session: whether the application activated it, and the
// route-change notification (headphones in or out) that the scenario or a
// test makes the session post. Main thread only.

namespace HostAVFoundation
{
inline constexpr const char* kAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";

class AudioSession
{
public:
    static AudioSession& Shared();

    bool SetActive(bool active);
    bool IsActive() const { return m_Active; }

    /// Posts the route-change notification with the reason (1 new device, 2 old device gone).
    void ChangeRoute(int reason);

    void ResetForTests() { m_Active = false; }

private:
    bool m_Active = false;
};
} // namespace HostAVFoundation
