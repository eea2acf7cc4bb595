#pragma once
// The movie player of the Media Player stand-in: plays a movie file for the
// file's length on the host clock (virtual in tests), then posts the
// playback-finished notification through the default notification centre,
// as the platform's movie player does. A movie that cannot be read, or a
// URL that is no local file (nothing is fetched), finishes at once with
// the error reason. Control style, scaling mode and the background colour
// are kept for whoever looks. Main thread only.

#include "Host/UIKit/View.h"

#include <memory>
#include <string>

namespace HostMediaPlayer
{
inline constexpr const char* kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
inline constexpr const char* kMoviePlayerDidExitFullscreenNotification = "MPMoviePlayerDidExitFullscreenNotification";
/// The finish reason in the playback-finished notification's user info.
inline constexpr const char* kMoviePlayerPlaybackDidFinishReasonUserInfoKey =
    "MPMoviePlayerPlaybackDidFinishReasonUserInfoKey";

enum MovieControlStyle
{
    kMovieControlStyleNone = 0,
    kMovieControlStyleEmbedded = 1,
    kMovieControlStyleFullscreen = 2,
};

enum MovieScalingMode
{
    kMovieScalingModeNone = 0,
    kMovieScalingModeAspectFit = 1,
    kMovieScalingModeAspectFill = 2,
    kMovieScalingModeFill = 3,
};

enum MoviePlaybackState
{
    kMoviePlaybackStateStopped = 0,
    kMoviePlaybackStatePlaying = 1,
    kMoviePlaybackStatePaused = 2,
};

enum MovieFinishReason
{
    kMovieFinishReasonPlaybackEnded = 0,
    kMovieFinishReasonPlaybackError = 1,
    kMovieFinishReasonUserExited = 2,
};

struct Colour
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

/// A view with a fill colour (the player's background view).
class ColouredView : public HostUIKit::View
{
public:
    using View::View;
    Colour backgroundColor;
};

class MoviePlayerController
{
public:
    explicit MoviePlayerController(std::string contentURL);
    ~MoviePlayerController();
    MoviePlayerController(const MoviePlayerController&) = delete;
    MoviePlayerController& operator=(const MoviePlayerController&) = delete;

    const std::string& GetContentURL() const { return m_ContentURL; }
    int controlStyle = kMovieControlStyleEmbedded;
    int scalingMode = kMovieScalingModeAspectFit;
    ColouredView& GetBackgroundView() { return m_BackgroundView; }

    /// From the current position to the end; at the end (or at once for a
    /// movie that cannot play) posts the playback-finished notification.
    void Play();
    void Pause();
    /// Back to the start without a notification.
    void Stop();
    /// The user left full screen (the Done button): the exit notification.
    void ExitFullscreen();

    MoviePlaybackState GetPlaybackState() const { return m_State; }
    /// The movie's length in seconds; 0 before it was read or when it cannot be.
    double GetDuration() const { return m_Duration; }
    double GetCurrentPlaybackTime() const;
    /// The reason the movie could not play; empty while it can.
    const std::string& GetError() const { return m_Error; }

private:
    /// Reads the length of the movie once; false when it cannot play.
    bool LoadMovie();
    void ScheduleEnd(double afterSeconds);
    void Finish(int reason);

    std::string m_ContentURL;
    ColouredView m_BackgroundView;
    MoviePlaybackState m_State = kMoviePlaybackStateStopped;
    bool m_Loaded = false;
    double m_Duration = 0.0;
    std::string m_Error;
    /// Seconds played before m_StartClock, and the clock when play last started.
    double m_Position = 0.0;
    double m_StartClock = 0.0;
    /// Scheduled ends of earlier plays see another generation and do nothing.
    uint64_t m_Generation = 0;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};
} // namespace HostMediaPlayer
