#pragma once
// What the settings managers need of the graphics device, the textures, the
// LOD group manager and the screen manager, which sit above them. The
// defaults stand for a player without graphics: no device, gamma rendering
// only, no textures, no LOD groups and a screen that ignores requests.

/// A resolution as the screen manager requests or holds it. In a pending
/// request -1 marks a value that is not asked for.
struct ScreenResolutionRequest
{
    int width = -1;
    int height = -1;
    /// 1 full screen, 0 windowed.
    int fullScreen = -1;
    int refreshRate = -1;
};

class RenderingServicesInterface
{
public:
    virtual ~RenderingServicesInterface() = default;

    /// True once a graphics device has been created.
    virtual bool IsGraphicsDeviceCreated();
    /// The device's capability to render in linear colour space.
    virtual bool SupportsLinearRendering();

    /// The textures' anisotropic filtering mode (0 none, 1 enable, 2 force).
    virtual void SetAnisoLimit(int mode);
    /// The mip levels dropped from every texture; with reload the textures are uploaded again.
    virtual void SetMasterTextureLimit(int limit, bool reload);

    /// The LOD group manager exists only when the build has LOD groups.
    virtual bool HasLODGroupManager();
    virtual void SetLODBias(float bias);
    virtual void SetMaximumLODLevel(int level);

    /// The screen manager's pending request (-1 where none is pending) and
    /// its current resolution.
    virtual ScreenResolutionRequest GetPendingScreenResolution();
    virtual ScreenResolutionRequest GetCurrentScreenResolution();
    /// Asks for the resolution; the display surface is made again.
    virtual void RequestScreenResolution(const ScreenResolutionRequest& request);
};

/// Null puts back the default. Not owned. Main thread only.
void SetRenderingServices(RenderingServicesInterface* services);
RenderingServicesInterface& GetRenderingServices();
