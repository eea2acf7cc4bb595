#pragma once
// Full-screen movies for scripts: the platform's movie player view
// controller is presented over the game, the engine pauses while it runs,
// a touch may cancel it, and the engine and the status bar come back when
// the movie ends, is dismissed, or the application resigns active. One
// movie at a time. The engine never stays paused for a movie that does not
// show: a movie without a controller, or one stopped before it started,
// unpauses the engine itself. Main thread only.

#include "Host/MediaPlayer/MoviePlayerViewController.h"
#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/ColorRGBAf.h"

#include <memory>
#include <string>

/// The entry of the script bindings: a bundle movie (under "Data/Raw/"
/// unless the path begins with "/") or a URL. Ignored while a movie plays,
/// for an empty path, and, reported, for control or scaling modes outside
/// 0 to 3 or a path that leaves the bundle.
void PlayFullScreenMovie(const std::string& path, const ColorRGBA32& colour, int controlMode, int scalingMode,
                         bool isURL);
/// PlayFullScreenMovie with isURL when the path contains "://"; true.
bool PlayMovie(const std::string& path, const ColorRGBA32& colour, int controlMode, int scalingMode);
/// Stops the current movie, when there is one.
void StopMovie();
/// With isURL the text itself; otherwise the file URL of the path inside
/// the application bundle. Empty when the path would leave the bundle.
std::string MovieURLForPath(const std::string& path, bool isURL);

class MoviePlayerContext;

/// The movie's view controller: turns like the game, and the engine leaves
/// its pause when the movie's view has gone.
class VeltoVideoViewController : public HostMediaPlayer::MoviePlayerViewController
{
public:
    explicit VeltoVideoViewController(const std::string& contentURL);
    /// Once: the shell's rotation answers become the ones of every movie controller.
    static void Initialize();

    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int fromOrientation) override;
    void ViewDidDisappear(bool animated) override;
};

/// The touch-catching view over the movie: the first touch that ends stops it.
class CancelMovieView : public HostUIKit::View
{
public:
    explicit CancelMovieView(const HostUIKit::Rect& frame) : View(frame) {}
    MoviePlayerContext* moviePlayerContext = nullptr;
    float movieStartTime = 0.0f;

    void TouchesEnded(const HostUIKit::TouchSet& touches, const HostUIKit::TouchEvent& event) override;
    void TouchesBegan(const HostUIKit::TouchSet&, const HostUIKit::TouchEvent&) override {}
    void TouchesMoved(const HostUIKit::TouchSet&, const HostUIKit::TouchEvent&) override {}
    void TouchesCancelled(const HostUIKit::TouchSet&, const HostUIKit::TouchEvent&) override {}
};

class MoviePlayerContext
{
public:
    /// initAndPlay: sets the playing flag, becomes the current context,
    /// pauses the player (state 2) and starts the movie on the next pass.
    MoviePlayerContext(const std::string& url, const ColorRGBAf& backgroundColor, int movieControlMode,
                       int scalingMode, bool cancelOnTouch);
    /// finish, when a controller still exists.
    ~MoviePlayerContext();
    MoviePlayerContext(const MoviePlayerContext&) = delete;
    MoviePlayerContext& operator=(const MoviePlayerContext&) = delete;

    static bool isPlaying();
    static MoviePlayerContext* currentPlayingContext();

    void actuallyStartTheMovie(const std::string& url);
    void moviePlayBackDidFinish();
    void audioRouteChanged();
    void stop();
    void finish();

    HostMediaPlayer::MoviePlayerController* moviePlayer = nullptr;
    std::unique_ptr<VeltoVideoViewController> movieController;
    std::unique_ptr<CancelMovieView> auxView;
    int movieControlMode = 0;
    ColorRGBAf backgroundColor;
    int scalingMode = 0;
    bool cancelOnTouch = false;

private:
    bool m_Finished = false;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};
