#include "Runtime/camera/CameraClasses.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/lightprobes/LightProbeGroup.h"
#include "Runtime/camera/lightprobes/LightProbes.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/lod/LODGroup.h"
#include "Runtime/camera/occlusion/OcclusionArea.h"
#include "Runtime/camera/occlusion/OcclusionPortal.h"
#include "Runtime/camera/occlusion/SceneSettings.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/skybox/Skybox.h"
#include "Runtime/objects/model/RegisterAllClasses.h"

void RegisterCameraClasses()
{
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
}
