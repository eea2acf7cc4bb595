/*
 * Puts a movie controller's view over another controller and plays its movie. Presenting adds the
 * view to the presenter's window, links the two controllers and starts the player; dismissing
 * undoes the link, removes the view and then tells the movie controller. The link is held twice,
 * as an entry in the Presented map and as the movie's m_Presenter, and the two must change
 * together. Neither owns anything: the caller keeps the movie controller alive.
 */
#include "Host/MediaPlayer/MoviePlayerViewController.h"

#include "Host/URLConnection/URL.h"
#include "Host/UIKit/Window.h"

#include <map>

namespace HostMediaPlayer
{
namespace
{
/// The controller's view: it takes the touches that land on the movie.
class MoviePlayerView : public HostUIKit::View
{
public:
    MoviePlayerView(MoviePlayerViewController& controller) : View(HostUIKit::Rect{}), m_Controller(controller) {}
    void TouchesBegan(const HostUIKit::TouchSet& touches, const HostUIKit::TouchEvent& event) override
    {
        m_Controller.TouchesBegan(touches, event);
    }
    // Moves, ends and cancels stop here without effect; the controller hears of beginnings alone.
    void TouchesMoved(const HostUIKit::TouchSet&, const HostUIKit::TouchEvent&) override {}
    void TouchesEnded(const HostUIKit::TouchSet&, const HostUIKit::TouchEvent&) override {}
    void TouchesCancelled(const HostUIKit::TouchSet&, const HostUIKit::TouchEvent&) override {}

private:
    MoviePlayerViewController& m_Controller;
};

// From presenter to the movie it shows, one at most for each presenter.
std::map<const HostUIKit::ViewController*, MoviePlayerViewController*>& Presented()
{
    static std::map<const HostUIKit::ViewController*, MoviePlayerViewController*> presented;
    return presented;
}
} // namespace

MoviePlayerViewController::MoviePlayerViewController(const std::string& contentURL)
{
    // The view is made even when the text is no URL, so presenting works without a player. m_View
    // keeps ownership; SetView gets the bare pointer.
    m_View = std::make_unique<MoviePlayerView>(*this);
    SetView(m_View.get());
    if (URL::FromString(contentURL))
        m_Player = std::make_unique<MoviePlayerController>(contentURL);
}

MoviePlayerViewController::~MoviePlayerViewController()
{
    // A movie destroyed while shown takes its entry along, or a later lookup would return a
    // dangling pointer. ViewDidDisappear is not called on this path.
    if (m_Presenter != nullptr)
        Presented().erase(m_Presenter);
    m_View->RemoveFromSuperview();
}

void PresentMoviePlayerViewController(HostUIKit::ViewController& presenter, MoviePlayerViewController& movie)
{
    HostUIKit::View* presenterView = presenter.GetView();
    // Besides a presenter that is busy or has no view, a movie already shown by another presenter
    // is refused, as it has one view and one m_Presenter.
    if (presenterView == nullptr || Presented().count(&presenter) != 0 || movie.m_Presenter != nullptr)
        return;
    // A presenter whose view is in no window yet hosts the movie in that view itself.
    HostUIKit::View* host = presenterView->GetWindow();
    if (host == nullptr)
        host = presenterView;
    movie.m_View->SetFrame(host->GetBounds());
    host->AddSubview(movie.m_View.get());
    movie.m_Presenter = &presenter;
    Presented()[&presenter] = &movie;
    // The link is complete and the hook has run before playback starts.
    movie.ViewDidAppear(true);
    if (MoviePlayerController* player = movie.GetMoviePlayer())
        player->Play();
}

void DismissMoviePlayerViewController(HostUIKit::ViewController& presenter)
{
    const auto found = Presented().find(&presenter);
    if (found == Presented().end())
        return;
    // Taken before the erase, which invalidates `found`.
    MoviePlayerViewController& movie = *found->second;
    Presented().erase(found);
    movie.m_Presenter = nullptr;
    movie.m_View->RemoveFromSuperview();
    // Last, so the hook sees a controller that is no longer presented, and nothing of the movie is
    // touched after it.
    movie.ViewDidDisappear(true);
}

MoviePlayerViewController* GetPresentedMoviePlayerViewController(const HostUIKit::ViewController& presenter)
{
    const auto found = Presented().find(&presenter);
    return found == Presented().end() ? nullptr : found->second;
}
} // namespace HostMediaPlayer
