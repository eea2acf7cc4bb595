#pragma once
// The screen manager of this platform. The shell owns the screen's size and
// orientation: the overrides read the screen state the shell reports and
// record what scripts request for the shell to apply when it next rebuilds
// the main surface or turns the interface. Main thread only.

#include "Runtime/platform/ScreenManager.h"

class ScreenManagerIPhone : public ScreenManager
{
public:
    ScreenManagerIPhone() = default;
    ~ScreenManagerIPhone() override = default;

    /// Also records the size for the shell, turned to the effective
    /// orientation (the current one while automatic rotation is requested);
    /// a size of 0 or below drops the request.
    void RequestResolution(int width, int height, bool fullscreen, int preferredRefreshRate) override;
    /// The shell applies resolutions; this does nothing.
    bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override;
    /// The screen size scripts see, at 60 Hz.
    Resolution GetCurrentResolution() const override;
    /// -1 while the idle timer is disabled, else 15.
    int GetSleepTimeout() const override;
    /// -1 disables the idle timer; any other value enables it.
    void SetSleepTimeout(int timeout) override;
    int GetWidth() const override;
    int GetHeight() const override;
    float GetDPI() const override;
    /// Records the orientation for the shell and turns a set resolution
    /// request to match it.
    void RequestOrientation(int orientation) override;
    int GetScreenOrientation() const override;
    /// The orientation is the shell's to change: refused with a console line.
    void SetScreenOrientation(int orientation) override;
};

/// The engine's start and shutdown of the one screen manager.
void CreateScreenManager();
void ReleaseScreenManager();
