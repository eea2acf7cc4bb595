// Which sky a camera draws: its own enabled Skybox component's material when
// that resolves, else the scene's.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/lights/tests/LightTestSupport.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/skybox/Skybox.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lighttest;

namespace
{
/// Disables and frees the components of a test game object, last first, then the object.
void DestroyWithComponents(GameObject* gameObject)
{
    gameObject->MarkBeingDestroyed();
    while (gameObject->GetComponentCount() > 0)
    {
        // The count is read again on each pass because the removal below shortens the list. Taking
        // the last index leaves the positions of the remaining components unchanged.
        const int last = gameObject->GetComponentCount() - 1;
        Component* component = gameObject->GetComponentPtrAtIndex(last);
        // The cast to Behaviour is valid only behind this class check; other components go
        // straight to removal.
        if (component->IsDerivedFromClassID(ClassID(Behaviour)))
            static_cast<Behaviour*>(component)->SetEnabled(false);
        // The component leaves the object's list before it is freed, so the list does not hold a
        // pointer to freed memory.
        gameObject->RemoveComponentAtIndex(last);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(gameObject);
}
} // namespace

// Walks one camera through the possible sources in turn. Each expectation builds on the state left
// by the lines before it, so the steps cannot be reordered.
TEST(SkyboxChoice, ACameraTakesItsOwnEnabledSkyElseTheScenes)
{
    LightDevice device;
    InitBuiltinTextures();
    RenderSettings* settings = static_cast<RenderSettings*>(CreateGameManagerFromCode(ClassID(RenderSettings)));
    // The choice is given only the camera, so the scene's sky has to be reachable through this
    // slot.
    SetManagerInSlot(kRenderSettingsSlot, settings);
    Material* scene = Material::CreateMaterialObject(kDefaultAwakeFromLoad);
    Material* own = Material::CreateMaterialObject(kDefaultAwakeFromLoad);

    GameObject* gameObject = CreateGameObjectWithTransform("camera");
    Camera* camera =
        static_cast<Camera*>(GetComponentServices().AddComponent(*gameObject, ClassID(Camera), nullptr, nullptr));
    EXPECT_EQ(GetCameraSkyboxMaterial(*camera), nullptr) << "no sky anywhere";
    settings->SetSkyboxMaterial(scene);
    EXPECT_EQ(GetCameraSkyboxMaterial(*camera), scene);

    Skybox* skybox =
        static_cast<Skybox*>(GetComponentServices().AddComponent(*gameObject, ClassID(Skybox), nullptr, nullptr));
    // An assertion rather than an expectation, because the following lines dereference the
    // pointer.
    ASSERT_NE(skybox, nullptr);
    EXPECT_TRUE(skybox->GetEnabled()) << "a new component is enabled";
    EXPECT_EQ(GetCameraSkyboxMaterial(*camera), scene) << "a component without material";
    skybox->SetMaterial(own);
    EXPECT_EQ(skybox->GetMaterial(), own);
    EXPECT_EQ(GetCameraSkyboxMaterial(*camera), own);
    skybox->SetEnabled(false);
    EXPECT_EQ(GetCameraSkyboxMaterial(*camera), scene) << "a disabled component";
    // Enabled again before the material is destroyed, so that the fallback checked next comes from
    // the missing material and not from a disabled component.
    skybox->SetEnabled(true);
    DestroyObjectAndFree(own);
    EXPECT_EQ(GetCameraSkyboxMaterial(*camera), scene) << "a material that is gone";

    DestroyWithComponents(gameObject);
    DestroyObjectAndFree(scene);
    // The slot is emptied before the settings are freed, so it does not keep a dangling pointer.
    SetManagerInSlot(kRenderSettingsSlot, nullptr);
    DestroyObjectAndFree(settings);
    ReleaseBuiltinTextures();
}

// The module's render loop draws the sky of a camera that clears with it, and
// only of such a camera; once the loop had no sky stage and no scene sky drew.
TEST(SkyboxChoice, TheRenderLoopsSkyStageDrawsTheSkyOfASkyCameraOnly)
{
    // Checked before the device, textures and objects exist: a failed assertion returns at once
    // and would skip the cleanup at the end.
    const auto sky = GetRenderLoopStages().skybox;
    ASSERT_NE(sky, nullptr) << "the camera module installs the sky stage";
    LightDevice device;
    InitBuiltinTextures();
    RenderSettings* settings = static_cast<RenderSettings*>(CreateGameManagerFromCode(ClassID(RenderSettings)));
    SetManagerInSlot(kRenderSettingsSlot, settings);
    Shader* shader = ProduceObject<Shader>();
    shader->SetScript("Shader \"Sky/One\" { SubShader { Pass { ZWrite Off } } }");
    Material* material = Material::CreateMaterial(shader, 0);
    settings->SetSkyboxMaterial(material);
    GameObject* gameObject = CreateGameObjectWithTransform("camera");
    Camera* camera =
        static_cast<Camera*>(GetComponentServices().AddComponent(*gameObject, ClassID(Camera), nullptr, nullptr));

    struct Case
    {
        int clearFlags;
        bool drawn;
    };
    // The same scene sky is set for all three rows, so only the clear flags can account for a
    // difference in drawing.
    const Case cases[] = {{kCameraClearSkybox, true}, {kCameraClearSolidColor, false}, {kCameraClearDepthOnly, false}};
    for (const Case& c : cases)
    {
        camera->SetClearFlags(c.clearFlags);
        // Without this, the world matrix calls of the skybox row would still be counted in the two
        // rows that expect no drawing.
        device.calls.clear();
        sky(*camera);
        // The sky puts its cube around the eye through the world matrix, and puts it back.
        const bool drawn = std::count(device.calls.begin(), device.calls.end(), "SetWorldMatrix") >= 1;
        EXPECT_EQ(drawn, c.drawn) << "clear flags " << c.clearFlags;
    }

    // The settings let go of the material before it is destroyed below.
    settings->SetSkyboxMaterial(nullptr);
    DestroyWithComponents(gameObject);
    DestroyObjectAndFree(material);
    DestroyObjectAndFree(shader);
    SetManagerInSlot(kRenderSettingsSlot, nullptr);
    DestroyObjectAndFree(settings);
    ReleaseBuiltinTextures();
}
