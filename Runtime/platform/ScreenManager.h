#pragma once
// The engine's screen manager: the object behind the script API's screen
// size, DPI, resolution, orientation and sleep timeout. Each platform derives
// its own; the engine makes the one instance at start and keeps it until
// shutdown. Main thread only.

#include "Runtime/player/managers/RenderingServicesInterface.h"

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
    virtual bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) = 0;
    virtual Resolution GetCurrentResolution() const = 0;
    /// Seconds of inactivity before the screen dims; -1 for never.
    virtual int GetSleepTimeout() const = 0;
    virtual void SetSleepTimeout(int timeout) = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual float GetDPI() const = 0;
    /// Records the orientation scripts ask for (1 to 5).
    virtual void RequestOrientation(int orientation);
    virtual int GetScreenOrientation() const = 0;
    virtual void SetScreenOrientation(int orientation) = 0;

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
    int m_RequestedOrientation = kOrientationUnknown;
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
