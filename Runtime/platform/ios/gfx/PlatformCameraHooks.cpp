/*
 * Connects cameras, the scene and the render loop to the player by filling three tables of
 * functions: the player's subsystem hooks, the camera setup services and the render loop services.
 * InstallCameraHooks does the wiring once; the small functions above it run later, when the player
 * or the cameras call them. They look their manager up on each call, so a changed setting is seen
 * at the next read, and those that read a manager through a pointer answer with a fixed fallback
 * while it does not exist.
 */
#include "Runtime/platform/ios/gfx/PlatformCameraHooks.h"

#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/rendersettings/RendererLightmap.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/camera/setup/CameraSetupServices.h"
#include "Runtime/platform/ScreenManager.h"
#include "Runtime/platform/ios/gfx/DisplayListEntryPoints.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/mesh/MeshDrawing.h"
#include "Runtime/player/managers/PlayerSettings.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/QualitySettings.h"
#include "Runtime/player/managers/TimeManager.h"

#include <algorithm>
#include <vector>

namespace
{
// The clock starts over with each level load and reads 0 until there is a time manager.
double ShaderTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetTimeSinceLevelLoad() : 0.0;
}

float DeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

float SmoothDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetSmoothDeltaTime() : 0.0f;
}

int QualityAntiAliasing()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrentLevel().antiAliasing : 0;
}

// Null without quality settings, so callers test it before reading. The pointer leads into the
// settings' own data: fetch it again for each read rather than keep it, since the current level
// can change.
const QualitySetting* CurrentQuality()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? &quality->GetCurrentLevel() : nullptr;
}

int PlayerRenderingPath()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetMobileRenderingPath() : 1;
}

/// The scene's lightmaps bound for one renderer.
void SetupSceneRendererLightmap(int lightmapIndex, const Vector4f& tilingOffset, bool vertexLit)
{
    // The list is rebuilt for each call, so lightmaps swapped between two renderers are picked up.
    // Without settings the list is empty and the mode 0, but the setup call is still made with the
    // renderer's index and tiling.
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    std::vector<RendererLightmapEntry> entries;
    if (settings != nullptr)
    {
        // Entries keep the order of the settings' list, because lightmapIndex counts positions in
        // it: index 2 means the third entry. Skipping a lightmap here would shift those after it.
        for (const LightmapData& data : settings->GetLightmaps())
            entries.push_back({data.m_Lightmap.Resolve(), data.m_IndirectLightmap.Resolve(), data.m_ThirdLightmap.Resolve()});
    }
    SetupRendererLightmap(entries.data(), static_cast<int>(entries.size()),
                          settings != nullptr ? settings->GetLightmapsMode() : 0, lightmapIndex, tilingOffset, vertexLit);
}

/// A built-in mesh (the pre-pass light shapes) drawn at once.
void DrawBuiltinMesh(const char* name, const Matrix4x4f& matrix, const ChannelAssigns& channels)
{
    // A name with no built-in mesh draws nothing.
    if (Mesh* mesh = GetBuiltinResourceManager().GetResource<Mesh>(name))
        DrawMeshNowMatrix(channels, *mesh, matrix, -1);
}

/// Renderers added while culling ran join the scene before the frame's scripts.
void BeginSceneFrame()
{
    GetRendererScene().ApplyPendingRemovals();
}

/// The meshes queued for one frame go once every camera has drawn them.
void EndSceneFrame()
{
    GetRendererScene().ClearIntermediateRenderers();
}

/// The frame's off-screen cameras, after the renderers no camera saw last
/// frame were told so.
void RenderCameras()
{
    // Comes before any camera of this hook renders, so the notices still reflect the previous
    // frame's visibility.
    GetRendererScene().NotifyInvisible();
    GetRenderManager().RenderOffscreenCameras();
}

// Sends no invisibility notices of its own; RenderCameras does that.
void RenderOnscreenCameras()
{
    GetRenderManager().RenderOnscreenCameras();
}

int ScreenHeight()
{
    // Both start at 0 because the size hook is optional: without it the height answered is 0. The
    // hook is looked up at call time, so it may be installed after these services.
    int width = 0, height = 0;
    if (GetPlayerSubsystemHooks().getScreenSize != nullptr)
        GetPlayerSubsystemHooks().getScreenSize(width, height);
    return height;
}
} // namespace

void InstallCameraHooks()
{
    // A reference to the player's shared table: the fields set here take effect in place, and
    // those not named keep their values.
    PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    subsystems.createRenderBufferManager = &InitializeRenderBufferManager;
    subsystems.destroyRenderBufferManager = &CleanupRenderBufferManager;
    subsystems.collectTemporaryRenderTextures = &CollectTemporaryRenderTextures;
    CameraSetupServices services;
    services.shaderTime = &ShaderTime;
    services.deltaTime = &DeltaTime;
    services.smoothDeltaTime = &SmoothDeltaTime;
    services.qualityAntiAliasing = &QualityAntiAliasing;
    services.screenHeight = &ScreenHeight;
    services.playerRenderingPath = &PlayerRenderingPath;
    // The lambdas capture nothing and repeat the lookup on each call, so they hold no pointer to a
    // manager that may go away.
    services.qualitySoftParticles = [] { return CurrentQuality() != nullptr && CurrentQuality()->softParticles; };
    services.stereoEnabled = [] { return GetScreenManagerPtr() != nullptr && GetScreenManagerPtr()->IsStereoEnabled(); };
    // Before the shell lists its displays the main screen is the one there is.
    services.displayCount = [] { return std::max(static_cast<int>(GetScriptDisplayList().size()), 1); };
    SetCameraSetupServices(&services);

    RenderLoopServices loop;
    loop.pixelLightCount = [] { return CurrentQuality() != nullptr ? static_cast<int>(CurrentQuality()->pixelLightCount) : 0; };
    loop.softVegetation = [] { return CurrentQuality() != nullptr && CurrentQuality()->softVegetation; };
    loop.shadows = [] { return CurrentQuality() != nullptr ? static_cast<int>(CurrentQuality()->shadows) : 0; };
    loop.shadowDistance = [] { return CurrentQuality() != nullptr ? CurrentQuality()->shadowDistance : 0.0f; };
    loop.shadowResolution = [] { return CurrentQuality() != nullptr ? static_cast<int>(CurrentQuality()->shadowResolution) : 0; };
    loop.shadowProjection = [] { return CurrentQuality() != nullptr ? static_cast<int>(CurrentQuality()->shadowProjection) : 0; };
    // Falls back to 1, unlike the 0 around it: a single cascade is an undivided shadow range,
    // while 0 would be no valid count.
    loop.shadowCascades = [] { return CurrentQuality() != nullptr ? static_cast<int>(CurrentQuality()->shadowCascades) : 1; };
    loop.setupRendererLightmap = &SetupSceneRendererLightmap;
    loop.drawBuiltinMesh = &DrawBuiltinMesh;
    SetRenderLoopServices(&loop);

    // The player calls these two around a frame; the queued meshes must outlive every camera's
    // drawing, so they are cleared only at the end.
    subsystems.sceneBeginFrame = &BeginSceneFrame;
    subsystems.sceneEndFrame = &EndSceneFrame;
    // After the particle jobs, before rendering: the renderers settle their
    // place in the scene once a frame.
    subsystems.updateDeferredRenderers = &PrepareRenderersForRendering;
    subsystems.renderCameras = &RenderCameras;
    subsystems.renderOnscreenCameras = &RenderOnscreenCameras;
}
