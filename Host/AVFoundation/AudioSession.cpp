/*
 * Keeps one process-wide session whose activation succeeds unconditionally, and announces route
 * changes through the default notification centre with the session as sender and the reason
 * attached.
 */
#include "Host/AVFoundation/AudioSession.h"

#include "Host/UIKit/NotificationCenter.h"

namespace HostAVFoundation
{
AudioSession& AudioSession::Shared()
{
    static AudioSession session;
    return session;
}

bool AudioSession::SetActive(bool active)
{
    m_Active = active;
    return true;
}

void AudioSession::ChangeRoute(int reason)
{
    HostUIKit::NotificationCenter::Default().Post(kAudioSessionRouteChangeNotification, this,
                                                  {{"AVAudioSessionRouteChangeReasonKey", reason}});
}
} // namespace HostAVFoundation
