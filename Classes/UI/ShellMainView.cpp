/*
 * Looks up the game view through the application delegate on each call, caching nothing.
 */
#include "Classes/UI/ShellMainView.h"

#include "Classes/UI/VeltoView.h"
#include "Classes/VeltoAppController.h"

HostUIKit::View* ShellMainView()
{
    const VeltoAppController* controller = GetAppController();
    return controller != nullptr ? controller->veltoView() : nullptr;
}
