/*
 * Plays a movie as a matter of timing: no picture or sound is produced here. Play reads the file's
 * length once, notes the main run loop's clock and schedules a callback for the seconds left, and
 * that callback stops the player and posts the finish. Pausing, stopping and finishing raise
 * m_Generation, so a callback scheduled earlier finds another number and does nothing. A weak
 * pointer to m_Alive tells the callback whether the player still exists.
 */
#include "Host/MediaPlayer/MoviePlayerController.h"

#include "Host/AVFoundation/VideoFile.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/RunLoop.h"

#include <algorithm>

namespace HostMediaPlayer
{
MoviePlayerController::MoviePlayerController(std::string contentURL)
    : m_ContentURL(std::move(contentURL)), m_BackgroundView(HostUIKit::Rect{})
{
}

MoviePlayerController::~MoviePlayerController() = default;

// The first outcome is kept: m_Loaded is set before the file is read, so a failed movie is not
// probed again and later calls answer from m_Error.
bool MoviePlayerController::LoadMovie()
{
    if (m_Loaded)
        return m_Error.empty();
    m_Loaded = true;
    const std::string path = HostAVFoundation::FilePathOfURL(m_ContentURL);
    if (path.empty())
    {
        m_Error = "The movie cannot be fetched: only local files play here";
        return false;
    }
    HostAVFoundation::MediaFileInfo info;
    if (!HostAVFoundation::VideoFile::Probe(path, info, m_Error))
        return false;
    if (!info.hasVideo && info.audioTrackCount == 0)
    {
        m_Error = "The movie holds nothing to play";
        return false;
    }
    m_Duration = std::max(info.duration.Seconds(), 0.0);
    return true;
}

void MoviePlayerController::Play()
{
    if (m_State == kMoviePlaybackStatePlaying)
        return;
    // A movie that failed stays stopped, so a second Play comes through here again; the raised
    // number drops the first call's pending report, and two quick calls give one notification.
    ++m_Generation;
    if (!LoadMovie())
    {
        // The platform reports a movie it cannot play by finishing it.
        const uint64_t generation = m_Generation;
        std::weak_ptr<int> alive = m_Alive;
        HostUIKit::RunLoop::Main().PerformAfterDelay(
            [this, alive, generation] {
                if (!alive.expired() && generation == m_Generation)
                    Finish(kMovieFinishReasonPlaybackError);
            },
            0.0);
        return;
    }
    m_State = kMoviePlaybackStatePlaying;
    m_StartClock = HostUIKit::RunLoop::Main().Now();
    // Only the rest is waited for: a 1.0 s movie paused at 0.5 s ends 0.5 s from now.
    ScheduleEnd(m_Duration - m_Position);
}

void MoviePlayerController::ScheduleEnd(double afterSeconds)
{
    const uint64_t generation = m_Generation;
    std::weak_ptr<int> alive = m_Alive;
    HostUIKit::RunLoop::Main().PerformAfterDelay(
        [this, alive, generation] {
            // The alive test must come first, since the other two read members of a player that
            // may be gone.
            if (!alive.expired() && generation == m_Generation && m_State == kMoviePlaybackStatePlaying)
                Finish(kMovieFinishReasonPlaybackEnded);
        },
        std::max(afterSeconds, 0.0));
}

void MoviePlayerController::Pause()
{
    if (m_State != kMoviePlaybackStatePlaying)
        return;
    // Read while the state is still playing; once paused, GetCurrentPlaybackTime would return the
    // old m_Position and lose the time since the last start.
    m_Position = GetCurrentPlaybackTime();
    m_State = kMoviePlaybackStatePaused;
    ++m_Generation;
}

void MoviePlayerController::Stop()
{
    m_Position = 0.0;
    m_State = kMoviePlaybackStateStopped;
    ++m_Generation;
}

void MoviePlayerController::ExitFullscreen()
{
    HostUIKit::NotificationCenter::Default().Post(kMoviePlayerDidExitFullscreenNotification, this);
}

double MoviePlayerController::GetCurrentPlaybackTime() const
{
    if (m_State != kMoviePlaybackStatePlaying)
        return m_Position;
    // With m_Position 0.5, a start at clock 10.0 and the clock now at 10.2, this gives 0.7. The
    // cap holds it at the length when the clock passes the end before the callback has run.
    return std::min(m_Position + HostUIKit::RunLoop::Main().Now() - m_StartClock, m_Duration);
}

// The player is rewound and stopped before the post, so an observer sees it stopped and can call
// Play again from its handler.
void MoviePlayerController::Finish(int reason)
{
    m_Position = 0.0;
    m_State = kMoviePlaybackStateStopped;
    ++m_Generation;
    nlohmann::json info = {{kMoviePlayerPlaybackDidFinishReasonUserInfoKey, reason}};
    if (!m_Error.empty())
        info["error"] = m_Error;
    // Observers may destroy this player; nothing of it is used after the post.
    HostUIKit::NotificationCenter::Default().Post(kMoviePlayerPlaybackDidFinishNotification, this, info);
}
} // namespace HostMediaPlayer
