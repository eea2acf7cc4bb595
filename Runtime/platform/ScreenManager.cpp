#include "Runtime/platform/ScreenManager.h"

namespace
{
ScreenManager* g_ScreenManager = nullptr;
void (*g_OrientationSettingsListener)() = nullptr;
} // namespace

ScreenManager::ScreenManager() = default;

ScreenManager::~ScreenManager() = default;

void ScreenManager::RequestResolution(int width, int height, bool fullscreen, int preferredRefreshRate)
{
    m_PendingResolution.width = width;
    m_PendingResolution.height = height;
    m_PendingResolution.fullScreen = fullscreen ? 1 : 0;
    m_PendingResolution.refreshRate = preferredRefreshRate;
    m_HasPendingResolution = true;
}

void ScreenManager::RequestOrientation(int orientation)
{
    m_RequestedOrientation = orientation;
}

void ScreenManager::SetIsOrientationEnabled(int orientationBit, bool enabled)
{
    const int bit = orientationBit & kAutorotateAll;
    if (enabled)
        m_AllowedOrientations |= bit;
    else
        m_AllowedOrientations &= ~bit;
    if (g_OrientationSettingsListener != nullptr)
        g_OrientationSettingsListener();
}

bool ScreenManager::GetIsOrientationEnabled(int orientationBit) const
{
    const int bit = orientationBit & kAutorotateAll;
    return bit != 0 && (m_AllowedOrientations & bit) == bit;
}

void ScreenManager::SetOrientationSettingsListener(void (*listener)())
{
    g_OrientationSettingsListener = listener;
}

ScreenManager* GetScreenManagerPtr()
{
    return g_ScreenManager;
}

ScreenManager& GetScreenManager()
{
    return *g_ScreenManager;
}

void SetScreenManager(ScreenManager* manager)
{
    g_ScreenManager = manager;
}
