#include "Classes/ShellEngineHooks.h"

#include "Classes/PlayerEntrySteps.h"
#include "Classes/PlayerStatics.h"
#include "Classes/Velto/AdFunctions.h"
#include "Classes/Velto/DeviceServicesInstall.h"
#include "Classes/Velto/GameControllers.h"
#include "Classes/Velto/MotionSensors.h"
#include "Classes/Velto/SensorServicesInstall.h"
#include "Classes/Velto/WWWConnection.h"
#include "Classes/Velto/iPhoneWWW.h"
#include "Classes/VeltoAppController+Rendering.h"
#include "Host/UIKit/HardwareInput.h"
#include "Host/UIKit/PointerInput.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/gfx/GfxPresentEntryPoints.h"
#include "Runtime/platform/ios/gfx/PlatformGfxDevice.h"
#include "Runtime/platform/ios/media/HardwareStatistics.h"
#include "Runtime/platform/ios/input/PlatformInput.h"
#include "Runtime/platform/ios/input/PointerMouse.h"
#include "Runtime/platform/ios/gfx/PlatformCameraHooks.h"
#include "Runtime/platform/ios/gfx/PlatformLightHooks.h"
#include "Runtime/platform/ios/gfx/PlatformPrimitiveHooks.h"
#include "Runtime/platform/ios/gfx/PlatformProceduralHooks.h"
#include "Runtime/platform/ios/gfx/PlatformRendererHooks.h"
#include "Runtime/platform/ios/gfx/PlatformShaderHooks.h"
#include "Runtime/platform/ios/gfx/PlatformTextureHooks.h"
#include "Runtime/platform/ios/physics/PlatformCollider2DHooks.h"
#include "Runtime/platform/ios/gfx/ScreenshotCapture.h"
#include "Runtime/platform/ios/screen/ScreenEntryPoints.h"
#include "Runtime/platform/ios/input/TouchTable.h"
#include "Runtime/player/input/GUIEventQueue.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/InputManager.h"

#include <cstdlib>

bool CreateGfxDeviceOfShell()
{
    HostUIKit::Window* window = nullptr;
    int width = 0;
    int height = 0;
    int api = 0;
    if (!CreateMainDisplayContext(&window, &width, &height, &api))
        return false;
    // The context is current: what its driver offers is what scripts and the engine see.
    SetPlatformGLESLevel(api);
    if (StartPlatformGfxDevice())
        return true;
    // No device for this context: frames still show the surface's clear colour.
    if (!FillGraphicsCapsFromCurrentContext(api))
        PrintConsole("Graphics device: the OpenGL ES %d context gives no driver information\n", api);
    PrintConsole("Graphics device: none could be made for the OpenGL ES %d context (%dx%d)\n", api, width, height);
    InstallGfxDeviceStandIn();
    return true;
}

void ForwardHardwareKey(const std::string& keyName, bool down)
{
    const int code = KeyNameToKeyCode(keyName);
    if (code == 0)
        return;
    PlatformSetKeyState(code, down);
    PlatformQueueKeyEvent(code, down);
}

// Until a GUI consumes the mouse events the touches make, each frame's
// events are dropped at its end so the queue does not grow.
void DropUnconsumedGUIEvents()
{
    GetGUIEventQueue().Clear();
}

namespace
{
void (*g_ShellExitHook)(int& code) = nullptr;
} // namespace

void SetShellExitHook(void (*hook)(int& code))
{
    g_ShellExitHook = hook;
}

void ExitProcessOfShell(int code)
{
    if (g_ShellExitHook != nullptr)
        g_ShellExitHook(code);
    // No sensor thread may outlive the engine's stores into the exit.
    ReleaseMotionSensors();
    // As when the application returns: the shell's singletons go before the
    // exit handlers, which would free them after the allocators are gone.
    ReleaseShellSingletons();
    EndPlayerDisplay();
    std::exit(code);
}

void InstallShellEngineHooks()
{
    EngineEntryHooks& hooks = GetEngineEntryHooks();
    hooks.createGfxDevice = &CreateGfxDeviceOfShell;
    hooks.resetTouchTable = &TouchTable::Init;
    hooks.updateTouchInput = &TouchTable::BeginFrame;
    hooks.startMotionSensors = &StartMotionSensors;
    hooks.pollMotionSensors = &PollMotionSensors;
    hooks.pollGameControllers = &PollGameControllers;
    hooks.playerStaticCleanup = &PlayerStaticCleanup;
    hooks.exitProcess = &ExitProcessOfShell;

    InstallScreenManagerHooks();
    InstallTextureHooks();
    InstallShaderHooks();
    InstallProceduralHooks();
    InstallCameraHooks();
    InstallLightHooks();
    InstallScreenshotHooks();
    InstallPrimitiveHooks();
    InstallRendererHooks();
    InstallCollider2DHooks();
    InstallSensorShellServices();
    InstallAdShellServices();
    InstallDeviceShellServices();
    InstallHardwareStatisticsHooks();
    // Scripts' web requests and cached downloads go through the URL connections.
    RegisterPlatformWWW();
    SetVeltoOrientationSettingsChangedCallback(&AttemptRotationToDeviceOrientation);

    VeltoShellCallbacks callbacks;
    callbacks.gfxInited = &CallbackGfxInited;
    callbacks.present = &CallbackPresent;
    callbacks.framerateChange = &CallbackFramerateChange;
    SetVeltoShellCallbacks(callbacks);

    HostUIKit::SetHardwareKeyHandler(&ForwardHardwareKey);
    HostUIKit::SetPointerHandler(&FeedPointerEvent);

    PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    // At quit the touch table and the queued accelerometer samples are emptied.
    subsystems.clearTouchInput = &TouchTable::Reset;
    subsystems.finishWebRequests = &FinishWWWConnectionsAtQuit;
    if (subsystems.dropProcessedGUIEvents == nullptr)
        subsystems.dropProcessedGUIEvents = &DropUnconsumedGUIEvents;
}
