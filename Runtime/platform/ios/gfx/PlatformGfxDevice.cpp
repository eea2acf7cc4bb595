/*
 * Creates the OpenGL ES device for the shell's context and routes the player loop's frame, present
 * and recovery calls to it. The shell's level must be set first; StartPlatformGfxDevice then has
 * InitializeGfxDevice make the device through CreatePlatformGfxDevice, which also takes over the
 * active surface pair, and installs the hooks. In a frame, BeginDeviceFrame clears the back
 * buffer, EndDeviceFrame closes the frame and PresentDeviceFrame shows it, with g_FrameBegun
 * linking the three. StopPlatformGfxDevice takes the hooks out before it deletes the device, as
 * several of them use the device without checking that it exists.
 */
#include "Runtime/platform/ios/gfx/PlatformGfxDevice.h"

#include "Runtime/camera/lod/LODGroupManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/GLESPresentHook.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/gfx/GfxPresentEntryPoints.h"
#include "Runtime/platform/ios/gfx/GfxSurfaceEntryPoints.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/PlayerSettings.h"
#include "Runtime/player/managers/RenderingServicesInterface.h"

#include <GLES3/gl3.h>

namespace
{
// 0 until the shell sets it, and CreatePlatformGfxDevice refuses anything but 2 or 3.
int g_Level = 0;
bool g_ForceGLES2 = false;
/// A frame was begun since the last present: the present shows it.
bool g_FrameBegun = false;

class DeviceRenderingServices : public RenderingServicesInterface
{
public:
    bool IsGraphicsDeviceCreated() override { return ::IsGfxDeviceCreated(); }
    bool SupportsLinearRendering() override
    {
        // Linear rendering is offered on the ES 3 device only; the device check must come first,
        // as GetGfxDevice needs one.
        return ::IsGfxDeviceCreated() && GetGfxDevice().GetRenderer() == kGfxRendererOpenGLES30;
    }
    // The quality settings' LOD values reach the cameras' LOD group manager.
    bool HasLODGroupManager() override { return true; }
    void SetLODBias(float bias) override { GetLODGroupManager().SetLODBias(bias); }
    void SetMaximumLODLevel(int level) override { GetLODGroupManager().SetMaximumLODLevel(level); }
};
DeviceRenderingServices g_DeviceRenderingServices;

/// Hands the shell what the frame cost the device since its counters began.
void FillDeviceFrameStats(VeltoFrameStats& stats)
{
    GfxDevice& device = GetGfxDevice();
    const GfxDeviceStats& counters = device.GetFrameStats();
    // The order is the contract with the shell, which gets bare numbers: index 0 is draw calls,
    // index 3 triangles, index 9 render target changes. Add new counters at the end, or the
    // reader's indices shift.
    const int32_t frame[kVeltoDeviceCounterCount] = {
        counters.drawCalls,        counters.batches,          counters.batchedDrawCalls,
        counters.triangles,        counters.vertices,         counters.batchedTriangles,
        counters.batchedVertices,  counters.primitives,       counters.shadowCasters,
        counters.stateChanges[GfxDeviceStats::kRenderTargetChangeCounter]};
    // Checks only that both arrays have the same length, which keeps the loop below in bounds; it
    // cannot notice a changed order.
    static_assert(sizeof(frame) / sizeof(frame[0]) == sizeof(stats.deviceCounters) / sizeof(stats.deviceCounters[0]));
    for (int i = 0; i < kVeltoDeviceCounterCount; ++i)
        stats.deviceCounters[i] = static_cast<uint32_t>(frame[i]);
}

/// The loop begins a frame's counters after it presented the previous frame.
void BeginDeviceFrameStats()
{
    GetGfxDevice().ResetFrameStats();
}

bool RecoverDevice()
{
    return GetGfxDevice().HandleInvalidState();
}

bool IsDeviceValid()
{
    // No device counts as valid, so there is nothing to recover; RecoverDevice relies on a device
    // being there.
    return !IsGfxDeviceCreated() || GetGfxDevice().IsValidState();
}

bool IsFrameInProgress()
{
    return IsGfxDeviceCreated() && GetGfxDevice().IsInsideFrame();
}

// Until renderers draw, each frame shows the clear colour, cleared through the device.
void BeginDeviceFrame()
{
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    g_FrameBegun = true;
    // There is no back buffer until a full pair was handed over; the viewport is then left as it
    // is.
    const RenderSurfaceBase* back = device.GetBackBufferColorSurface();
    if (back != nullptr)
        device.SetViewport(0, 0, back->width, back->height);
    device.Clear(kGfxClearAll, kStandInClearColor, 1.0f, 0);
}

void EndDeviceFrame()
{
    GetGfxDevice().EndFrame();
}

void PresentDeviceFrame()
{
    GfxDevice& device = GetGfxDevice();
    // A present without a begun frame makes one here, so that a cleared image is shown rather than
    // whatever the buffer held.
    if (!g_FrameBegun)
        BeginDeviceFrame();
    // The loop may or may not have called EndDeviceFrame already; the frame must be closed exactly
    // once before the present.
    if (device.IsInsideFrame())
        device.EndFrame();
    device.PresentFrame();
    // Reset only after the present, so the next one can tell whether a new frame was begun.
    g_FrameBegun = false;
}

void FinishDeviceRendering()
{
    GetGfxDevice().FinishRendering();
}

/// The shell's current pair becomes the device's back buffer.
void RegisterShellSurfaces()
{
    VeltoColorSurface* color = VeltoGetActiveColorSurface();
    VeltoDepthSurface* depth = VeltoGetActiveDepthSurface();
    // Both halves are needed to form a back buffer; with one missing the device starts without the
    // shell's surfaces.
    if (color == nullptr || depth == nullptr)
        return;
    // Their records came before the device: their textures get IDs now.
    VeltoCreateColorSurfaceGLES(color->apiLevel, color, color->textureName, color->renderbufferName, color->width,
                                color->height, color->use32bitColor, color->samples, color->externalStorage);
    // Passing the depth record as its own previous refreshes it in place, so the active pointer
    // still leads to it.
    VeltoCreateDepthSurfaceGLES(depth->apiLevel, depth, depth->textureName, depth->renderbufferName, depth->width,
                                depth->height, depth->use24bitDepth, depth->samples, depth->externalStorage);
    // The colour surface's framebuffer is registered for both, which also writes its name into the
    // depth record. Registration comes before the pair is made the target, so the render targets
    // already know its framebuffer.
    VeltoRegisterFBOGLES(color->apiLevel, color->framebufferName, color, depth);
    VeltoSetRenderTargetGLES(color->apiLevel, color, depth);
}
} // namespace

void SetPlatformGLESLevel(int apiLevel)
{
    g_Level = apiLevel;
}

int GetPlatformGLESLevel()
{
    return g_Level;
}

void SetPlatformForceGLES2(bool force)
{
    g_ForceGLES2 = force;
}

GfxDevice* CreatePlatformGfxDevice()
{
    // glGetString answers null when no context is current, and nothing below could work without
    // one.
    if (glGetString(GL_VERSION) == nullptr)
        return nullptr;
    if (g_Level != 2 && g_Level != 3)
        return nullptr;
    // Mesa answers an ES 2 request with an ES 3.2 context: the ES 2 device
    // then uses only ES 2.0 calls and the extensions it finds.
    // ES 3 by default; the player settings, once loaded, may allow only ES 2.
    const bool settingsAllowES3 = GetPlayerSettingsPtr() == nullptr || VeltoAllowGLESVersion(3);
    // All three conditions must hold. Level 3 without the test option and before the settings are
    // loaded gives ES 3; level 2 gives ES 2 whatever the settings say.
    const bool es3 = g_Level == 3 && !g_ForceGLES2 && settingsAllowES3;
    GfxDeviceGLES20* device =
        static_cast<GfxDeviceGLES20*>(es3 ? CreateGfxDeviceGLES30() : CreateGfxDeviceGLES20());
    if (device == nullptr)
        return nullptr;
    // Must come before RegisterShellSurfaces: texture mapping and GetPlatformRenderTargets both
    // look for the current device and would do nothing without it.
    SetGfxDevice(device);
    RegisterShellSurfaces();
    return device;
}

bool StartPlatformGfxDevice()
{
    SetCreatePlatformGfxDeviceFunction(&CreatePlatformGfxDevice);
    // On failure no frame hook is installed, so the loop never calls into a missing device.
    if (!InitializeGfxDevice())
        return false;
    SetGLESPresentHook(&PresentFrameToShell);
    SetRenderingServices(&g_DeviceRenderingServices);
    GetEngineEntryHooks().fillDeviceStats = &FillDeviceFrameStats;
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    hooks.isDeviceValid = &IsDeviceValid;
    hooks.recoverDevice = &RecoverDevice;
    hooks.isFrameInProgress = &IsFrameInProgress;
    hooks.beginFrameStats = &BeginDeviceFrameStats;
    hooks.beginFrame = &BeginDeviceFrame;
    hooks.endFrame = &EndDeviceFrame;
    hooks.presentFrame = &PresentDeviceFrame;
    hooks.finishRendering = &FinishDeviceRendering;
    return true;
}

void StopPlatformGfxDevice()
{
    if (!IsGfxDeviceCreated())
        return;
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    hooks.isDeviceValid = nullptr;
    hooks.recoverDevice = nullptr;
    hooks.isFrameInProgress = nullptr;
    hooks.beginFrameStats = nullptr;
    hooks.beginFrame = hooks.endFrame = nullptr;
    hooks.presentFrame = nullptr;
    hooks.finishRendering = nullptr;
    SetGLESPresentHook(nullptr);
    SetRenderingServices(nullptr);
    GetEngineEntryHooks().fillDeviceStats = nullptr;
    GfxDevice* device = &GetGfxDevice();
    // Cleared before the delete, so code run by the destructor finds no current device instead of
    // one half destroyed.
    SetGfxDevice(nullptr);
    delete device;
}

RenderTargetsGLES20* GetPlatformRenderTargets()
{
    // This null is what switches the surface entry points to recording names and binding
    // framebuffers themselves.
    if (!IsGfxDeviceCreated())
        return nullptr;
    // Both OpenGL ES devices share the ES 2 device's render targets.
    const int renderer = GetGfxDevice().GetRenderer();
    // Guards the cast below, which is valid only for the two OpenGL ES devices.
    if (renderer != kGfxRendererOpenGLES20 && renderer != kGfxRendererOpenGLES30)
        return nullptr;
    return &static_cast<GfxDeviceGLES20&>(GetGfxDevice()).GetRenderTargets();
}
