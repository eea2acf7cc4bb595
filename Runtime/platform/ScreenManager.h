#pragma once
// The engine's screen manager: the object behind the script API's screen
// size, DPI, resolution, orientation and sleep timeout. Each platform derives
// its own; the engine makes the one instance at start and keeps it until
// shutdown. Main thread only.

#include "Runtime/player/managers/RenderingServicesInterface.h"

#include <vector>

class LowerResBlitTexture;

/// The screen's orientations, numbered as the platform's interface
/// orientations. Automatic rotation is a request only, never current.
enum EngineScreenOrientation
{
    kOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5,
};

/// The autorotation mask bits of orientations 1 to 4.
enum OrientationMaskBit
{
    kAutorotateToPortrait = 1,
    kAutorotateToPortraitUpsideDown = 2,
    kAutorotateToLandscapeLeft = 4,
    kAutorotateToLandscapeRight = 8,
    kAutorotateAll = 15,
};

inline bool IsPortraitOrientation(int orientation)
{
    return orientation == kPortrait || orientation == kPortraitUpsideDown;
}

inline bool IsLandscapeOrientation(int orientation)
{
    return orientation == kLandscapeLeft || orientation == kLandscapeRight;
}

class ScreenManager
{
public:
    /// What the screen shows now.
    struct Resolution
    {
        int width = 0;
        int height = 0;
        int refreshRate = 0;
    };

    /// Every orientation enabled for automatic rotation, none requested, no
    /// resolution request pending.
    ScreenManager();
    virtual ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    /// Records the request as pending; the platform decides when it applies.
    virtual void RequestResolution(int width, int height, bool fullscreen, int preferredRefreshRate);
    /// Applies what is pending, once per frame: a resolution request (with the
    /// latest full-screen request), then a full-screen request that changes
    /// the state. True when either called SetResolutionImmediate.
    virtual bool ApplyPendingChanges();
    /// The base takes no resolution: false.
    virtual bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate);
    /// The resolutions scripts may ask for; none in the base.
    virtual std::vector<Resolution> GetResolutions() const { return {}; }
    virtual Resolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool) {}
    /// Seconds of inactivity before the screen dims; -1 for never.
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int) {}
    bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    /// Stores it and re-applies the cursor's visibility.
    void SetCursorInsideWindow(bool inside);
    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual float GetDPI() const { return 0.0f; }
    /// The screen shows a stereo pair; no phone's does.
    virtual bool IsStereoEnabled() const { return false; }
    bool IsFullscreen() const { return m_IsFullscreen; }
    /// Records the orientation scripts ask for (1 to 5).
    virtual void RequestOrientation(int orientation);
    virtual int GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int orientation) { m_ScreenOrientation = orientation; }
    /// The surface size in pixels, each rounded to the nearest.
    void SetSize(float width, float height);

    /// A full-screen request for the next ApplyPendingChanges.
    void RequestFullscreen(bool fullscreen) { m_PendingResolution.fullScreen = fullscreen ? 1 : 0; }
    /// False also unlocks the cursor.
    void SetCursorLockAllowed(bool allowed);
    bool GetCursorLockAllowed() const { return m_CursorLockAllowed; }
    /// Sets or clears autorotation bits (1, 2, 4, 8), then lets the device turn.
    void SetAllowedAutorotation(int bits, bool enabled) { SetIsOrientationEnabled(bits, enabled); }
    /// The player settings' four switches into the autorotation mask.
    void InitAutorotationFromPlayerSettings(bool portrait, bool portraitUpsideDown, bool landscapeRight,
                                            bool landscapeLeft);
    /// The stored default orientation (0 portrait, 1 upside down, 2 landscape
    /// right, 3 landscape left, 4 automatic) as a request; others do nothing.
    void SetOrientationFromPlayerSettings(int defaultOrientation);
    /// The texture the shell presents a smaller surface through; made on first use.
    LowerResBlitTexture* GetLowerResBlitTexture();

    bool HasPendingResolution() const { return m_HasPendingResolution; }
    /// The last request not yet applied; -1 in every field when none is pending.
    const ScreenResolutionRequest& GetPendingResolution() const { return m_PendingResolution; }

    int GetRequestedOrientation() const { return m_RequestedOrientation; }

    /// Sets or clears one mask bit (1, 2, 4 or 8; other bits are ignored) and
    /// tells the orientation-settings listener.
    void SetIsOrientationEnabled(int orientationBit, bool enabled);
    bool GetIsOrientationEnabled(int orientationBit) const;
    int GetAutorotationMask() const { return m_AllowedOrientations; }

    /// Told after every change of the autorotation mask; on a device the shell
    /// then lets the interface turn to the device's orientation. Null: nobody.
    static void SetOrientationSettingsListener(void (*listener)());

protected:
    void ClearPendingResolution();

    int m_RequestedOrientation = kOrientationUnknown;
    int m_ScreenOrientation = kPortrait;
    int m_Width = 0;
    int m_Height = 0;
    bool m_IsFullscreen = false;
    bool m_CursorLockAllowed = true;
    bool m_CursorInsideWindow = false;
    LowerResBlitTexture* m_LowerResBlitTexture = nullptr;
    int m_AllowedOrientations = kAutorotateAll;
    ScreenResolutionRequest m_PendingResolution;
    bool m_HasPendingResolution = false;
};

/// The screen manager, or null before the engine made it and after shutdown.
ScreenManager* GetScreenManagerPtr();
/// The screen manager; only while it exists.
ScreenManager& GetScreenManager();
/// Makes the manager the engine's one (not owned); null forgets it.
void SetScreenManager(ScreenManager* manager);
