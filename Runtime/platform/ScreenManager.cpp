/*
 * Keeps the screen's state and collects requests to change it. Resolution and fullscreen requests
 * are only stored until ApplyPendingChanges carries them out through SetResolutionImmediate, while
 * a change to the allowed orientations calls a registered listener at once. The manager in use and
 * that listener are file-wide pointers, set from outside and null until then.
 */
#include "Runtime/platform/ScreenManager.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/textures/screen/LowerResBlitTexture.h"

namespace
{
ScreenManager* g_ScreenManager = nullptr;
void (*g_OrientationSettingsListener)() = nullptr;
} // namespace

ScreenManager::ScreenManager() = default;

ScreenManager::~ScreenManager()
{
    if (m_LowerResBlitTexture != nullptr)
        DestroyObjectAndFree(m_LowerResBlitTexture);
}

void ScreenManager::ClearPendingResolution()
{
    m_PendingResolution = ScreenResolutionRequest();
    m_HasPendingResolution = false;
}

// In a request, -1 means "not asked for". True means that a request was acted on; the result of
// SetResolutionImmediate is not looked at.
bool ScreenManager::ApplyPendingChanges()
{
    bool changed = false;
    const ScreenResolutionRequest pending = m_PendingResolution;
    if (pending.width != -1 && pending.height != -1)
    {
        SetResolutionImmediate(pending.width, pending.height, pending.fullScreen == 1, pending.refreshRate);
        ClearPendingResolution();
        changed = true;
    }
    // Reads the member again, not the copy, since the branch above has reset it. A request of (-1,
    // -1, true) arrives here: the current size is kept and only the fullscreen mode changes, if it
    // differs.
    if (m_PendingResolution.fullScreen != -1)
    {
        const bool fullscreen = m_PendingResolution.fullScreen == 1;
        if (fullscreen != IsFullscreen())
        {
            SetResolutionImmediate(GetWidth(), GetHeight(), fullscreen, 0);
            changed = true;
        }
        m_PendingResolution.fullScreen = -1;
    }
    return changed;
}

bool ScreenManager::SetResolutionImmediate(int, int, bool, int)
{
    return false;
}

ScreenManager::Resolution ScreenManager::GetCurrentResolution() const
{
    return Resolution{GetWidth(), GetHeight(), 0};
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInsideWindow = inside;
    // Sets the visibility to its present value so that the setter runs again, now with the new
    // flag stored.
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetSize(float width, float height)
{
    // Adding a half before truncation rounds to nearest: 749.5 gives 750 and 1334.4 gives 1334.
    // Sizes must be finite and not negative, as converting an out-of-range float to unsigned is
    // undefined.
    m_Width = static_cast<int>(static_cast<unsigned>(width + 0.5f));
    m_Height = static_cast<int>(static_cast<unsigned>(height + 0.5f));
}

void ScreenManager::SetCursorLockAllowed(bool allowed)
{
    m_CursorLockAllowed = allowed;
    // Withdrawing the permission also releases a lock already held; granting it does not lock the
    // cursor.
    if (!allowed)
        SetLockCursor(false);
}

// Landscape right comes before landscape left, and with four bools the compiler cannot notice a
// swap.
void ScreenManager::InitAutorotationFromPlayerSettings(bool portrait, bool portraitUpsideDown, bool landscapeRight,
                                                       bool landscapeLeft)
{
    SetAllowedAutorotation(kAutorotateToPortrait, portrait);
    SetAllowedAutorotation(kAutorotateToPortraitUpsideDown, portraitUpsideDown);
    SetAllowedAutorotation(kAutorotateToLandscapeRight, landscapeRight);
    SetAllowedAutorotation(kAutorotateToLandscapeLeft, landscapeLeft);
}

void ScreenManager::SetOrientationFromPlayerSettings(int defaultOrientation)
{
    // The setting is an index into this table: 0 requests portrait, 4 autorotation. Other values
    // leave the earlier request standing, and the bound below must follow the table's length.
    static const int kRequested[] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft, kAutoRotation};
    if (defaultOrientation < 0 || defaultOrientation > 4)
        return;
    RequestOrientation(kRequested[defaultOrientation]);
}

// Built on first use, then kept until the destructor frees it. The object gets its instance ID
// before Reset and AwakeAfterLoad run on it.
LowerResBlitTexture* ScreenManager::GetLowerResBlitTexture()
{
    if (m_LowerResBlitTexture == nullptr)
    {
        void* memory = AllocateObjectStorage(sizeof(LowerResBlitTexture), 16, kMemBaseObject);
        m_LowerResBlitTexture = new (memory) LowerResBlitTexture(kMemBaseObject, kCreateObjectDefault);
        Object::AllocateInstanceID(m_LowerResBlitTexture);
        m_LowerResBlitTexture->Reset();
        m_LowerResBlitTexture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_LowerResBlitTexture->SetHideFlags(13);
    }
    return m_LowerResBlitTexture;
}

// A later request overwrites one not yet applied.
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
    // Runs even when the mask ends up unchanged.
    if (g_OrientationSettingsListener != nullptr)
        g_OrientationSettingsListener();
}

bool ScreenManager::GetIsOrientationEnabled(int orientationBit) const
{
    const int bit = orientationBit & kAutorotateAll;
    // Several bits may be asked for together, and all must be allowed. The zero test is needed
    // because an empty mask would otherwise compare equal and give true.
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

// Needs a manager set beforehand; where there may be none, use the pointer version.
ScreenManager& GetScreenManager()
{
    return *g_ScreenManager;
}

// Stores the pointer only: the previous manager is not deleted.
void SetScreenManager(ScreenManager* manager)
{
    g_ScreenManager = manager;
}
