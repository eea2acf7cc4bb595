/*
 * Turns on pixel keeping in the main view's layer, when asked.
 */
#include "Classes/PlayerAppController.h"

#include "Classes/UI/VeltoView.h"

void PlayerAppController::preStartVelto()
{
    if (m_KeepPresentedFrames && _veltoView != nullptr)
        _veltoView->GetGLLayer().SetKeepsPresentedPixels(true);
}
