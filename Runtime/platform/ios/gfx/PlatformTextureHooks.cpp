/*
 * Lets the player's settings code reach the graphics device, the textures and the screen through
 * one stateless service object, and fills the texture and player loop hooks. Calls from the player
 * go through that object to the texture class or the screen manager, which is looked up each time
 * and may be absent. Queries then give a default value, and requests do nothing.
 */
#include "Runtime/platform/ios/gfx/PlatformTextureHooks.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/platform/ScreenManager.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/RenderingServicesInterface.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/textures/base/Texture.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"

namespace
{
class PlatformRenderingServices : public RenderingServicesInterface
{
public:
    bool IsGraphicsDeviceCreated() override { return ::IsGfxDeviceCreated(); }
    void SetAnisoLimit(int mode) override { Texture::SetAnisotropicFiltering(mode); }
    void SetMasterTextureLimit(int limit, bool reload) override { Texture::SetMasterTextureLimit(limit, reload); }
    ScreenResolutionRequest GetPendingScreenResolution() override
    {
        const ScreenManager* screen = GetScreenManagerPtr();
        return screen != nullptr ? screen->GetPendingResolution() : ScreenResolutionRequest();
    }
    ScreenResolutionRequest GetCurrentScreenResolution() override
    {
        ScreenResolutionRequest current;
        if (const ScreenManager* screen = GetScreenManagerPtr())
        {
            const ScreenManager::Resolution resolution = screen->GetCurrentResolution();
            current.width = resolution.width;
            current.height = resolution.height;
            current.refreshRate = resolution.refreshRate;
            // The request carries full screen as an int, so the manager's bool is turned into 1 or
            // 0.
            current.fullScreen = screen->IsFullscreen() ? 1 : 0;
        }
        return current;
    }
    void RequestScreenResolution(const ScreenResolutionRequest& request) override
    {
        // Only the value 1 asks for full screen; any other number is passed on as windowed.
        if (ScreenManager* screen = GetScreenManagerPtr())
            screen->RequestResolution(request.width, request.height, request.fullScreen == 1, request.refreshRate);
    }
};

PlatformRenderingServices g_RenderingServices;

int ProjectColorSpace()
{
    // Narrows the setting to two values: anything but 1 is reported as 0.
    return CurrentColorSpace() == 1 ? 1 : 0;
}

bool ApplyPendingScreenChanges()
{
    ScreenManager* screen = GetScreenManagerPtr();
    // Without a screen manager the answer is false, the same as when the manager reports false
    // itself.
    return screen != nullptr && screen->ApplyPendingChanges();
}
} // namespace

void InstallTextureHooks()
{
    // The pointer stays usable after this function returns because the object has static storage.
    SetRenderingServices(&g_RenderingServices);
    TextureServices services = GetTextureServices();
    services.currentColorSpace = &ProjectColorSpace;
    SetTextureServices(&services);
    PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    subsystems.didInitializeEngineGraphics = &InitBuiltinTextures;
    subsystems.applyPendingResolution = &ApplyPendingScreenChanges;
}
