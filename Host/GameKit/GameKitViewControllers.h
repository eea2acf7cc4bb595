#pragma once
// The two Game Center views: leaderboards and achievements. A view is
// presented modally from a root view controller; the person's "Done"
// (FinishTopView, the scenario's `dismiss`) calls the view's finish
// callback, which is where its owner dismisses it.

#include "Host/UIKit/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace HostGameKit
{
class GameKitViewController : public HostUIKit::ViewController
{
public:
    /// The delegate's "did finish"; empty: nothing happens on Done.
    std::function<void(GameKitViewController& controller)> didFinish;

    /// Presents it modally from the parent (the root view controller).
    static void PresentModal(HostUIKit::ViewController* parent, std::shared_ptr<GameKitViewController> controller,
                             bool animated);
    /// Takes it off the screen; false when it was not presented.
    static bool DismissModal(GameKitViewController* controller, bool animated);

    HostUIKit::ViewController* GetPresentingController() const { return m_Parent; }
    /// Done: tells didFinish.
    void Finish();

    /// "leaderboard" or "achievements".
    virtual const char* GetKind() const = 0;

private:
    HostUIKit::ViewController* m_Parent = nullptr;
};

class LeaderboardViewController : public GameKitViewController
{
public:
    /// Unset: the view shows the default leaderboard.
    std::optional<std::string> category;
    int timeScope = 2;
    const char* GetKind() const override { return "leaderboard"; }
};

class AchievementViewController : public GameKitViewController
{
public:
    const char* GetKind() const override { return "achievements"; }
};
} // namespace HostGameKit
