/*
 * Enters the cameras module's classes in the class registry's list, one AddModuleNativeClass call
 * per class. Each call hands over the class id, the free RegisterClass_ function and the class's
 * static RegisterClassInfo, as addresses for the registry to use. InitializeCamera runs this
 * before it creates the managers, and CleanupCamera does not undo it. A new class needs its header
 * included above and a call of its own.
 */
#include "Runtime/camera/CameraClasses.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/flares/Flare.h"
#include "Runtime/camera/flares/FlareLayer.h"
#include "Runtime/camera/flares/LensFlare.h"
#include "Runtime/camera/halos/Halo.h"
#include "Runtime/camera/halos/HaloManager.h"
#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/lightprobes/LightProbeGroup.h"
#include "Runtime/camera/lightprobes/LightProbes.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/lod/LODGroup.h"
#include "Runtime/camera/occlusion/OcclusionArea.h"
#include "Runtime/camera/occlusion/OcclusionPortal.h"
#include "Runtime/camera/occlusion/SceneSettings.h"
#include "Runtime/camera/projector/Projector.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/skybox/Skybox.h"
#include "Runtime/objects/model/RegisterAllClasses.h"

void RegisterCameraClasses()
{
    // The three arguments must name the same class. They are passed separately, so a line copied
    // for a new class has to be changed in all three places.
    AddModuleNativeClass(ClassID(Camera), &RegisterClass_Camera, &Camera::RegisterClassInfo);
    AddModuleNativeClass(ClassID(SceneSettings), &RegisterClass_SceneSettings, &SceneSettings::RegisterClassInfo);
    AddModuleNativeClass(ClassID(OcclusionPortal), &RegisterClass_OcclusionPortal,
                         &OcclusionPortal::RegisterClassInfo);
    AddModuleNativeClass(ClassID(LODGroup), &RegisterClass_LODGroup, &LODGroup::RegisterClassInfo);
    AddModuleNativeClass(ClassID(OcclusionArea), &RegisterClass_OcclusionArea, &OcclusionArea::RegisterClassInfo);
    AddModuleNativeClass(ClassID(LightProbes), &RegisterClass_LightProbes, &LightProbes::RegisterClassInfo);
    AddModuleNativeClass(ClassID(LightmapSettings), &RegisterClass_LightmapSettings,
                         &LightmapSettings::RegisterClassInfo);
    AddModuleNativeClass(ClassID(LightProbeGroup), &RegisterClass_LightProbeGroup,
                         &LightProbeGroup::RegisterClassInfo);
    AddModuleNativeClass(ClassID(Light), &RegisterClass_Light, &Light::RegisterClassInfo);
    AddModuleNativeClass(ClassID(RenderSettings), &RegisterClass_RenderSettings, &RenderSettings::RegisterClassInfo);
    AddModuleNativeClass(ClassID(Skybox), &RegisterClass_Skybox, &Skybox::RegisterClassInfo);
    AddModuleNativeClass(ClassID(Flare), &RegisterClass_Flare, &Flare::RegisterClassInfo);
    AddModuleNativeClass(ClassID(LensFlare), &RegisterClass_LensFlare, &LensFlare::RegisterClassInfo);
    AddModuleNativeClass(ClassID(FlareLayer), &RegisterClass_FlareLayer, &FlareLayer::RegisterClassInfo);
    AddModuleNativeClass(ClassID(Halo), &RegisterClass_Halo, &Halo::RegisterClassInfo);
    // HaloLayer has no header of its own name in the list above; its declaration comes in through
    // one of the included headers.
    AddModuleNativeClass(ClassID(HaloLayer), &RegisterClass_HaloLayer, &HaloLayer::RegisterClassInfo);
    // HaloManager is entered as a class like the components, whereas InitializeCamera creates the
    // render, LOD group and light managers by direct calls.
    AddModuleNativeClass(ClassID(HaloManager), &RegisterClass_HaloManager, &HaloManager::RegisterClassInfo);
    AddModuleNativeClass(ClassID(Projector), &RegisterClass_Projector, &Projector::RegisterClassInfo);
}
