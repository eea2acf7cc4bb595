/*
 * Builds Game Center view controllers and presents them over the key window's root view
 * controller. The public functions differ only in the controller they make and whether it gets a
 * category and time scope; presenting and closing are shared.
 */
#include "Runtime/platform/ios/gamecenter/GameCenterViews.h"

#include "Host/GameKit/GameKitViewControllers.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/Window.h"

#include <memory>
#include <optional>

namespace
{
HostUIKit::ViewController* RootViewController()
{
    HostUIKit::Window* window = HostUIKit::Application::Shared().GetKeyWindow();
    return window != nullptr ? window->GetRootViewController() : nullptr;
}

/// Presents the view; its finish closes it. The presented view owns the
/// wrapper's state (the closure), so both go when it is dismissed.
void Present(std::shared_ptr<HostGameKit::GameKitViewController> controller)
{
    HostUIKit::ViewController* root = RootViewController();
    // Set before presenting. It captures nothing and works on the controller passed in, so the
    // controller does not hold a reference to itself.
    controller->didFinish = [](HostGameKit::GameKitViewController& finished) {
        HostGameKit::GameKitViewController::DismissModal(&finished, true);
    };
    HostGameKit::GameKitViewController::PresentModal(root, std::move(controller), true);
}

void ShowLeaderboard(const std::optional<std::string>& category, int timeScope)
{
    auto controller = std::make_shared<HostGameKit::LeaderboardViewController>();
    // Without a category the time scope is ignored as well, and the controller keeps its own
    // defaults.
    if (category.has_value())
    {
        controller->category = *category;
        controller->timeScope = timeScope;
    }
    Present(std::move(controller));
}
} // namespace

void GameCenterShowAchievementsUI()
{
    Present(std::make_shared<HostGameKit::AchievementViewController>());
}

void GameCenterShowLeaderboardUI()
{
    // The 2 never reaches the controller, because no category is given.
    ShowLeaderboard(std::nullopt, 2);
}

void GameCenterShowSpecificLeaderboardUI(const std::string& category, int timeScope)
{
    ShowLeaderboard(category, timeScope);
}
