/*
 * Plays one movie at a time over the paused game. PlayFullScreenMovie checks the request, turns
 * the path into a URL and creates a MoviePlayerContext, which pauses the player at once and
 * presents the movie on a later run-loop pass. The end of playback, leaving full screen, a
 * cancelling touch and StopMovie all lead to finish, which takes the views down and gives up the
 * context. Deletion waits for a later pass, because a callback of the object may be running when
 * finish is called.
 */
#include "Classes/Velto/FullScreenMovie.h"

#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/VeltoView.h"
#include "Classes/VeltoAppController+Rendering.h"
#include "Classes/VeltoAppController.h"
#include "Host/AVFoundation/AudioSession.h"
#include "Host/AVFoundation/VideoFile.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/Window.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/player/loop/PlayerStartup.h"

namespace
{
// True from the context's constructor until finish, so a second request is ignored even before the
// first movie is on screen.
bool g_MoviePlaying = false;
MoviePlayerContext* g_CurrentContext = nullptr;

struct ControlModeEntry
{
    int controlStyle;
    bool cancelOnTouch;
};
// Script control modes 0 to 3.
constexpr ControlModeEntry kControlModes[] = {
    {HostMediaPlayer::kMovieControlStyleFullscreen, false},
    {HostMediaPlayer::kMovieControlStyleEmbedded, false},
    {HostMediaPlayer::kMovieControlStyleNone, true},
    {HostMediaPlayer::kMovieControlStyleNone, false},
};

/// Deletes what a callback of it may still be running in, on the next pass.
template <typename T>
void ReleaseLater(std::unique_ptr<T> object)
{
    if (!object)
        return;
    // A shared_ptr keeps the lambda copyable, which a captured unique_ptr would not. The empty
    // lambda does nothing but hold the object until the run loop drops it.
    std::shared_ptr<T> held(std::move(object));
    HostUIKit::RunLoop::Main().PerformAfterDelay([held] {}, 0.0);
}

HostUIKit::ViewController* RootViewController()
{
    VeltoAppController* app = GetAppController();
    return app != nullptr ? app->rootViewController() : nullptr;
}

/// The live context; it hands itself to ReleaseLater when it finishes. Not
/// a static object, so nothing of it runs at the process's exit.
MoviePlayerContext* g_OwnedContext = nullptr;
} // namespace

std::string MovieURLForPath(const std::string& path, bool isURL)
{
    if (isURL)
        return path;
    // Inside the bundle even when the path begins with "/".
    std::string relative = path;
    while (!relative.empty() && relative.front() == '/')
        relative.erase(0, 1);
    std::string joined;
    if (!JoinPathSafe(HostFoundation::GetBundlePath(), relative, joined))
        return std::string();
    return HostAVFoundation::FileURLForPath(joined);
}

void PlayFullScreenMovie(const std::string& path, const ColorRGBA32& colour, int controlMode, int scalingMode,
                         bool isURL)
{
    if (MoviePlayerContext::isPlaying() || path.empty())
        return;
    // Refused before the keyboard or the pause is touched; the check also keeps the kControlModes
    // index below in range.
    if (controlMode < 0 || controlMode > 3 || scalingMode < 0 || scalingMode > 3)
    {
        ErrorString(FormatString("PlayFullScreenMovie: control mode %d or scaling mode %d is not between 0 and 3",
                                 controlMode, scalingMode));
        return;
    }
    const bool inBundleRoot = isURL || path.front() == '/';
    // "intro.mp4" becomes "Data/Raw/intro.mp4", while "/intro.mp4" is passed on as it is and
    // MovieURLForPath strips the slash, giving intro.mp4 in the bundle's root.
    const std::string moviePath = inBundleRoot ? path : "Data/Raw/" + path;
    const std::string url = MovieURLForPath(moviePath, isURL);
    if (url.empty())
    {
        ErrorString("PlayFullScreenMovie: the movie path " + path + " leaves the application bundle");
        return;
    }
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing(); keyboard != nullptr && keyboard->Active())
        keyboard->Hide();

    const ColorRGBAf background(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    // Mode 2 gives no controls and a touch that cancels; mode 3 gives no controls and no
    // cancelling view.
    const ControlModeEntry& mode = kControlModes[controlMode];
    // The constructor only schedules the start, so g_OwnedContext is set before
    // actuallyStartTheMovie can fail and call finish, which gives up the context only when it
    // finds it there.
    g_OwnedContext = new MoviePlayerContext(url, background, mode.controlStyle, scalingMode, mode.cancelOnTouch);
}

bool PlayMovie(const std::string& path, const ColorRGBA32& colour, int controlMode, int scalingMode)
{
    PlayFullScreenMovie(path, colour, controlMode, scalingMode, path.find("://") != std::string::npos);
    return true;
}

void StopMovie()
{
    if (MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext())
        context->stop();
}

// --- MoviePlayerContext ---

bool MoviePlayerContext::isPlaying()
{
    return g_MoviePlaying;
}

MoviePlayerContext* MoviePlayerContext::currentPlayingContext()
{
    return g_CurrentContext;
}

MoviePlayerContext::MoviePlayerContext(const std::string& url, const ColorRGBAf& background, int controlMode,
                                       int scaling, bool cancel)
    : movieControlMode(controlMode), backgroundColor(background), scalingMode(scaling), cancelOnTouch(cancel)
{
    g_MoviePlaying = true;
    g_CurrentContext = this;
    SetPlayerPause(kPlayerPaused);
    // The delayed call can outlive this object. m_Alive dies with it, so the weak pointer tells
    // the lambda whether this may still be used.
    std::weak_ptr<int> alive = m_Alive;
    HostUIKit::RunLoop::Main().PerformAfterDelay(
        [this, alive, url] {
            if (!alive.expired())
                actuallyStartTheMovie(url);
        },
        0.0);
}

MoviePlayerContext::~MoviePlayerContext()
{
    // Cleared before finish, which would otherwise hand this object to ReleaseLater and have it
    // deleted a second time.
    if (g_OwnedContext == this)
        g_OwnedContext = nullptr;
    if (movieController)
        finish();
    if (g_CurrentContext == this)
        g_CurrentContext = nullptr;
}

void MoviePlayerContext::actuallyStartTheMovie(const std::string& url)
{
    // Stopped (the application resigned active) before it could start.
    if (m_Finished)
        return;
    // Must come before the controller is built, because its constructor reads the flag set here.
    VeltoVideoViewController::Initialize();
    HostUIKit::ViewController* root = RootViewController();
    movieController = std::make_unique<VeltoVideoViewController>(url);
    moviePlayer = movieController->GetMoviePlayer();
    if (moviePlayer == nullptr || root == nullptr)
    {
        ErrorString("PlayFullScreenMovie: no movie player for " + url);
        finish();
        return;
    }
    HostMediaPlayer::ColouredView& backgroundView = moviePlayer->GetBackgroundView();
    backgroundView.backgroundColor = {backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a};
    moviePlayer->controlStyle = movieControlMode;
    moviePlayer->scalingMode = scalingMode;

    HostUIKit::NotificationCenter& center = HostUIKit::NotificationCenter::Default();
    const HostMediaPlayer::MoviePlayerController* player = moviePlayer;
    std::weak_ptr<int> alive = m_Alive;
    auto finished = [this, alive, player](const HostUIKit::Notification& notification) {
        // Another player may post the same notifications, so only those whose object is this
        // movie's player count.
        if (!alive.expired() && notification.object == player)
        {
            const nlohmann::json& info = notification.userInfo;
            const char* reasonKey = HostMediaPlayer::kMoviePlayerPlaybackDidFinishReasonUserInfoKey;
            // A missing reason reads as 0. Only a playback error is logged, but the movie ends
            // whatever the reason.
            if (info.is_object() && info.value(reasonKey, 0) == HostMediaPlayer::kMovieFinishReasonPlaybackError)
                WarningString("The movie could not be played: " + info.value("error", std::string("unknown error")));
            moviePlayBackDidFinish();
        }
    };
    center.AddObserver(this, HostMediaPlayer::kMoviePlayerPlaybackDidFinishNotification, finished);
    center.AddObserver(this, HostMediaPlayer::kMoviePlayerDidExitFullscreenNotification, finished);
    center.AddObserver(this, HostAVFoundation::kAudioSessionRouteChangeNotification,
                       [this](const HostUIKit::Notification&) { audioRouteChanged(); });

    HostMediaPlayer::PresentMoviePlayerViewController(*root, *movieController);

    const std::vector<HostUIKit::Window*>& windows = HostUIKit::Window::GetWindows();
    // Added after the movie is presented, so that the view lies on top and receives the touches.
    if (cancelOnTouch && !windows.empty())
    {
        HostUIKit::Window* window = windows.front();
        auxView = std::make_unique<CancelMovieView>(window->GetFrame());
        auxView->moviePlayerContext = this;
        auxView->movieStartTime = static_cast<float>(GetTimeSinceStartup());
        window->AddSubview(auxView.get());
    }
}

void MoviePlayerContext::moviePlayBackDidFinish()
{
    finish();
    HostUIKit::Application::Shared().statusBarHidden = PrefersStatusBarHidden();
}

void MoviePlayerContext::audioRouteChanged()
{
    // A route change pauses the movie.
    if (moviePlayer != nullptr)
        moviePlayer->Play();
}

void MoviePlayerContext::stop()
{
    finish();
}

void MoviePlayerContext::finish()
{
    // Read before the dismissal below, which can change the answer, and before movieController is
    // moved away.
    const bool presented = movieController && movieController->IsPresented();
    // Deletion is deferred, so the start scheduled by the constructor may still run; this flag
    // makes it return.
    m_Finished = true;
    if (g_CurrentContext == this)
        g_CurrentContext = nullptr;
    if (auxView)
    {
        auxView->RemoveFromSuperview();
        // finish can be reached from this view's own TouchesEnded, which has to return before the
        // view is deleted.
        ReleaseLater(std::move(auxView));
    }
    if (moviePlayer != nullptr)
    {
        moviePlayer->Pause();
        moviePlayer->Stop();
        HostUIKit::NotificationCenter::Default().RemoveObserver(this);
        moviePlayer = nullptr;
    }
    if (movieController)
    {
        // Dismissing runs the controller's viewDidDisappear, which unpauses.
        if (HostUIKit::ViewController* root = RootViewController())
            HostMediaPlayer::DismissMoviePlayerViewController(*root);
        ReleaseLater(std::move(movieController));
    }
    // A movie that never showed has no view to disappear: the engine must
    // not stay paused for it.
    if (!presented && g_MoviePlaying)
        VeltoSetPaused(false);
    // Dropped only after the test above has read it. From here a new movie may be requested, even
    // though this context is not deleted yet.
    g_MoviePlaying = false;
    // ReleaseLater takes ownership and the object lives until the run loop drops it, so callers up
    // the stack can still return through it. A context being destroyed has already cleared
    // g_OwnedContext and skips this.
    if (g_OwnedContext == this)
    {
        g_OwnedContext = nullptr;
        ReleaseLater(std::unique_ptr<MoviePlayerContext>(this));
    }
}

// --- CancelMovieView ---

void CancelMovieView::TouchesEnded(const HostUIKit::TouchSet&, const HostUIKit::TouchEvent&)
{
    RemoveFromSuperview();
    if (moviePlayerContext != nullptr)
        moviePlayerContext->stop();
}

// --- VeltoVideoViewController ---

namespace
{
bool g_VideoControllerInitialized = false;
}

void VeltoVideoViewController::Initialize()
{
    g_VideoControllerInitialized = true;
}

VeltoVideoViewController::VeltoVideoViewController(const std::string& contentURL)
    : MoviePlayerViewController(contentURL)
{
    if (g_VideoControllerInitialized)
        AddOrientationMethods(*this);
}

void VeltoVideoViewController::WillRotateToInterfaceOrientation(int orientation, double duration)
{
    MoviePlayerViewController::WillRotateToInterfaceOrientation(orientation, duration);
    VeltoAppController* app = GetAppController();
    // The game view under the movie turns too: it learns the new orientation here, and didRotate
    // closes the turn afterwards.
    if (app != nullptr && app->veltoView() != nullptr)
        app->veltoView()->willRotateTo(ConvertToEngineOrientation(orientation));
}

void VeltoVideoViewController::DidRotateFromInterfaceOrientation(int fromOrientation)
{
    MoviePlayerViewController::DidRotateFromInterfaceOrientation(fromOrientation);
    VeltoAppController* app = GetAppController();
    if (app == nullptr)
        return;
    // The root view is laid out first, so that didRotate runs on the new layout.
    if (HostUIKit::ViewController* root = app->rootViewController(); root != nullptr && root->GetView() != nullptr)
        root->GetView()->LayoutSubviews();
    if (app->veltoView() != nullptr)
        app->veltoView()->didRotate();
}

void VeltoVideoViewController::ViewDidDisappear(bool animated)
{
    MoviePlayerViewController::ViewDidDisappear(animated);
    // This ends the pause for a movie that was shown; finish unpauses only when the controller was
    // not presented.
    VeltoSetPaused(false);
}
