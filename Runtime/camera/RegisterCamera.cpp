#include "Runtime/camera/RegisterCamera.h"

#include "Runtime/camera/CameraClasses.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/flares/FlareManager.h"
#include "Runtime/camera/grab/CameraGrabPass.h"
#include "Runtime/camera/halos/HaloManager.h"
#include "Runtime/camera/lights/LightManager.h"
#include "Runtime/camera/lights/LightServices.h"
#include "Runtime/camera/lod/LODGroupManager.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/prepass/PrePassRenderLoop.h"
#include "Runtime/camera/renderloop/ForwardRenderLoop.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/renderloop/ReplacementRenderLoop.h"
#include "Runtime/camera/renderloop/VertexLitRenderLoop.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/shadows/ShadowHooks.h"
#include "Runtime/shaders/passes/PassRenderHooks.h"

namespace
{
// Passes that leave fog to the scene follow the render settings, and keep
// their stencil to themselves while the pre-pass loop draws with its own.
const Tintora::PassRenderHooks kPassRenderHooks = {&GetCurrentFogMode, &PrePassAllowsShaderStencil};

// The render loop's sky: drawn after the opaque range for cameras clearing with it.
void RenderSkyStage(Camera& camera)
{
    camera.RenderSkyboxIfNeeded();
}
} // namespace

void InitializeCamera()
{
    RegisterCameraClasses();
    CreateRenderManager();
    InstallCameraRenderer();
    CreateLODGroupManager();
    CreateLightManager();
    // Lights reach their halos and flares through these.
    InstallLightHaloServices();
    InstallLightFlareServices();
    Tintora::SetPassRenderHooks(&kPassRenderHooks);
    // The path loops join whatever stages are installed already.
    RenderLoopStages stages = GetRenderLoopStages();
    stages.forward = RunForwardLoop;
    stages.vertexLit = RunVertexLitLoop;
    stages.prePass = RunPrePassLoop;
    stages.skybox = RenderSkyStage;
    stages.renderNodesWithReplacement = RenderNodesWithReplacement;
    stages.depthTexturesForEntries = RenderDepthTexturesForEntriesStage;
    SetRenderLoopStages(stages);
    InstallCameraGrabPassHooks();
    InstallShadowHooks();
}

void CleanupCamera()
{
    // Classes stay registered until the registry itself is freed.
    DestroyLODGroupManager();
    DestroyRenderManager();
    DestroyLightManager();
    DestroyFlareManager();
    DestroyHaloMaterial();
    // The platform's entries stay; the halo and flare ones go with their managers.
    LightServices services = GetLightServices();
    services.addHalo = nullptr;
    services.updateHalo = nullptr;
    services.deleteHalo = nullptr;
    services.addFlare = nullptr;
    services.updateFlare = nullptr;
    services.deleteFlare = nullptr;
    SetLightServices(&services);
    Tintora::SetPassRenderHooks(nullptr);
    RemoveCameraGrabPassHooks();
    RemoveShadowHooks();
}
