/*
 * Builds and takes apart the objects the light tests work on, and stands in for the halo and flare
 * managers. EffectRecords installs callbacks in the light services that reach the living record
 * through the static pointer current, so one record may be alive at a time. The make functions
 * hand out objects the caller must destroy: lights through DestroyLight, textures and cube maps
 * through DestroyObjectAndFree.
 */
#include "Runtime/camera/lights/tests/LightTestSupport.h"

namespace lighttest
{
EffectRecords* EffectRecords::current = nullptr;

EffectRecords::EffectRecords()
{
    // Set before the services are installed, since the callbacks capture nothing and dereference
    // this pointer.
    current = this;
    LightServices services;
    // 0 means no halo, so handles count from 1; for flares -1 means none and 0 is a real handle.
    services.addHalo = [] { return current->refuse ? 0 : current->nextHalo++; };
    services.updateHalo = [](int handle, const Vector3f& position, const ColorRGBA32& color, float size,
                             UInt32 layerMask) { current->halos[handle] = {position, color, size, layerMask}; };
    services.deleteHalo = [](int handle) {
        current->halos.erase(handle);
        current->deletedHalos.push_back(handle);
    };
    services.addFlare = [] { return current->refuse ? -1 : current->nextFlare++; };
    services.updateFlare = [](int handle, int flare, const Vector3f& position, bool directional, float brightness,
                              const ColorRGBAf& color, float fadeSpeed, UInt32 layerMask, UInt32 ignoreLayers) {
        current->flares[handle] = {flare, position, directional, brightness, color, fadeSpeed, layerMask, ignoreLayers};
    };
    services.deleteFlare = [](int handle) {
        current->flares.erase(handle);
        current->deletedFlares.push_back(handle);
    };
    services.currentShadowResolution = [] { return current->shadowResolution; };
    SetLightServices(&services);
}

EffectRecords::~EffectRecords()
{
    // The services go first, so that no callback can run after current has become null.
    SetLightServices(nullptr);
    current = nullptr;
}

Light& MakeLight(int type, const Vector3f& position)
{
    GameObject* gameObject = CreateGameObjectWithTransform("light");
    gameObject->GetTransformPtr()->SetPosition(position);
    Light* light =
        static_cast<Light*>(GetComponentServices().AddComponent(*gameObject, ClassID(Light), nullptr, nullptr));
    light->SetType(type);
    return *light;
}

void DestroyLight(Light& light)
{
    GameObject& gameObject = light.GetGameObject();
    gameObject.MarkBeingDestroyed();
    while (gameObject.GetComponentCount() > 0)
    {
        // Taken from the end, so the transform, which the game object had before its light,
        // outlives the light.
        const int last = gameObject.GetComponentCount() - 1;
        Component* component = gameObject.GetComponentPtrAtIndex(last);
        // Switching a behaviour off while it is still attached lets a light leave the manager and
        // give back its halo and flare with its game object in reach.
        if (component != nullptr && component->IsDerivedFromClassID(ClassID(Behaviour)))
            static_cast<Behaviour*>(component)->SetEnabled(false);
        gameObject.RemoveComponentAtIndex(last);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(&gameObject);
}

Texture2D* MakeTexture(int width, int height)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    texture->Reset();
    texture->InitTexture(width, height, TextureFormat::RGBA32, 0, 1);
    texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return texture;
}

Cubemap* MakeCubemap(int size)
{
    Cubemap* cube = ProduceObject<Cubemap>();
    cube->Reset();
    cube->InitTexture(size, size, TextureFormat::RGBA32, 0, 6);
    cube->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return cube;
}
} // namespace lighttest
