// Which sky a camera draws: its own enabled Skybox component's material when
// that resolves, else the scene's.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/lights/tests/LightTestSupport.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/skybox/Skybox.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"

#include <gtest/gtest.h>

using namespace lighttest;

TEST(SkyboxChoice, ACameraTakesItsOwnEnabledSkyElseTheScenes)
{
    LightDevice device;
    InitBuiltinTextures();
    RenderSettings* settings = static_cast<RenderSettings*>(CreateGameManagerFromCode(ClassID(RenderSettings)));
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
    ASSERT_NE(skybox, nullptr);
    EXPECT_TRUE(skybox->GetEnabled()) << "a new component is enabled";
    EXPECT_EQ(GetCameraSkyboxMaterial(*camera), scene) << "a component without material";
    skybox->SetMaterial(own);
    EXPECT_EQ(skybox->GetMaterial(), own);
    EXPECT_EQ(GetCameraSkyboxMaterial(*camera), own);
    skybox->SetEnabled(false);
    EXPECT_EQ(GetCameraSkyboxMaterial(*camera), scene) << "a disabled component";
    skybox->SetEnabled(true);
    DestroyObjectAndFree(own);
    EXPECT_EQ(GetCameraSkyboxMaterial(*camera), scene) << "a material that is gone";

    gameObject->MarkBeingDestroyed();
    while (gameObject->GetComponentCount() > 0)
    {
        const int last = gameObject->GetComponentCount() - 1;
        Component* component = gameObject->GetComponentPtrAtIndex(last);
        if (component->IsDerivedFromClassID(ClassID(Behaviour)))
            static_cast<Behaviour*>(component)->SetEnabled(false);
        gameObject->RemoveComponentAtIndex(last);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(gameObject);
    DestroyObjectAndFree(scene);
    SetManagerInSlot(kRenderSettingsSlot, nullptr);
    DestroyObjectAndFree(settings);
    ReleaseBuiltinTextures();
}
