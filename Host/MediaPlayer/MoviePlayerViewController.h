#pragma once
// The full-screen movie controller of the Media Player stand-in: a view
// controller owning a movie player and a full-window view that takes the
// touches while it shows; presented over another controller, it starts
// playing, and dismissed, it tells itself its view disappeared. Main
// thread only.

#include "Host/MediaPlayer/MoviePlayerController.h"
#include "Host/UIKit/Touch.h"
#include "Host/UIKit/ViewController.h"

#include <memory>
#include <string>

namespace HostMediaPlayer
{
class MoviePlayerViewController : public HostUIKit::ViewController
{
public:
    /// No movie player when the text is no URL.
    explicit MoviePlayerViewController(const std::string& contentURL);
    ~MoviePlayerViewController() override;

    MoviePlayerController* GetMoviePlayer() const { return m_Player.get(); }
    bool IsPresented() const { return m_Presenter != nullptr; }

    virtual void ViewDidAppear(bool animated) { (void)animated; }
    virtual void ViewDidDisappear(bool animated) { (void)animated; }
    /// Touches that begin on the controller's view.
    virtual void TouchesBegan(const HostUIKit::TouchSet& touches, const HostUIKit::TouchEvent& event)
    {
        (void)touches;
        (void)event;
    }

private:
    friend void PresentMoviePlayerViewController(HostUIKit::ViewController&, MoviePlayerViewController&);
    friend void DismissMoviePlayerViewController(HostUIKit::ViewController&);
    std::unique_ptr<HostUIKit::View> m_View;
    std::unique_ptr<MoviePlayerController> m_Player;
    HostUIKit::ViewController* m_Presenter = nullptr;
};

/// Shows the movie controller's view over the presenter's window and plays;
/// nothing when the presenter already presents one or has no view.
void PresentMoviePlayerViewController(HostUIKit::ViewController& presenter, MoviePlayerViewController& movie);
/// Takes away the movie the presenter shows; its ViewDidDisappear runs before this returns.
void DismissMoviePlayerViewController(HostUIKit::ViewController& presenter);
/// The movie controller the presenter shows, or null.
MoviePlayerViewController* GetPresentedMoviePlayerViewController(const HostUIKit::ViewController& presenter);
} // namespace HostMediaPlayer
