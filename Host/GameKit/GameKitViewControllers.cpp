/*
 * Hands views to the service to be shown or taken down, and passes Done on to the owner. Finish
 * does not dismiss anything itself; that is left to didFinish.
 */
#include "Host/GameKit/GameKitViewControllers.h"

#include "Host/GameKit/GameCenterService.h"

namespace HostGameKit
{
void GameKitViewController::PresentModal(HostUIKit::ViewController* parent,
                                         std::shared_ptr<GameKitViewController> controller, bool)
{
    if (controller == nullptr)
        return;
    // Has to come before the call below, which moves the controller away. The parent is a plain
    // pointer and is not kept alive by it.
    controller->m_Parent = parent;
    GameCenterService::Shared().Present(std::move(controller));
}

bool GameKitViewController::DismissModal(GameKitViewController* controller, bool)
{
    return controller != nullptr && GameCenterService::Shared().Dismiss(controller);
}

void GameKitViewController::Finish()
{
    if (didFinish)
        didFinish(*this);
}
} // namespace HostGameKit
