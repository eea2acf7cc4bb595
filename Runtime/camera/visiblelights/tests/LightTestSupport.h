/*
 * Turns plain descriptions into live Light components and takes them down again. MakeLight creates
 * the object, adds the light and copies the description's values through the setters; DestroyLight
 * undoes this component by component. LightSet ties the two together by keeping a pointer to each
 * light it makes and destroying them all in its destructor, so references taken from a set must
 * not outlive it.
 */
#pragma once
// Lights on game objects of their own for the light tests, placed before the
// light is added so its cached transform data is right from the start.

#include "Runtime/camera/lights/Light.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"

#include <vector>

namespace lighttest
{
// The defaults describe a white, unshadowed point light of range 10 at the origin whose culling
// mask has all bits set, so a test states only the fields it cares about.
struct LightSpec
{
    int type = kLightTypePoint;
    Vector3f position = Vector3f(0, 0, 0);
    Quaternionf rotation = Quaternionf(0, 0, 0, 1);
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    int shadows = kShadowNone;
    int renderMode = kLightRenderAuto;
    UInt32 cullingMask = 0xFFFFFFFF;
    bool actuallyLightmapped = false;
    int lightmapping = kLightmappingAuto;
};

// The returned light belongs to the caller, who has to pass it to DestroyLight; LightSet does so
// for its own.
inline Light& MakeLight(const LightSpec& description)
{
    GameObject* gameObject = CreateGameObjectWithTransform("light");
    gameObject->GetTransformPtr()->SetPositionAndRotation(description.position, description.rotation);
    Light* light =
        static_cast<Light*>(GetComponentServices().AddComponent(*gameObject, ClassID(Light), nullptr, nullptr));
    light->SetType(description.type);
    light->SetColor(description.color);
    light->SetIntensity(description.intensity);
    light->SetRange(description.range);
    light->SetSpotAngle(description.spotAngle);
    light->SetShadows(description.shadows);
    light->SetRenderMode(description.renderMode);
    light->SetCullingMask(description.cullingMask);
    light->SetActuallyLightmapped(description.actuallyLightmapped);
    light->SetLightmappingMode(description.lightmapping);
    return *light;
}

inline void DestroyLight(Light& light)
{
    GameObject& gameObject = light.GetGameObject();
    gameObject.MarkBeingDestroyed();
    // Working from the end leaves the indexes of the remaining components unchanged.
    while (gameObject.GetComponentCount() > 0)
    {
        const int last = gameObject.GetComponentCount() - 1;
        Component* component = gameObject.GetComponentPtrAtIndex(last);
        // The light is switched off while it is still attached to its game object; after the
        // removal below it no longer is.
        if (component != nullptr && component->GetClassID() == ClassID(Light))
            static_cast<Light*>(component)->SetEnabled(false);
        // The pointer was fetched before this because the index stops leading to the component
        // once it is removed. Only then is the component freed.
        gameObject.RemoveComponentAtIndex(last);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(&gameObject);
}

/// Lights made from descriptions, destroyed with the set.
class LightSet
{
public:
    LightSet() = default;
    explicit LightSet(const std::vector<LightSpec>& descriptions)
    {
        for (const LightSpec& description : descriptions)
            Add(description);
    }
    ~LightSet()
    {
        for (Light* light : m_Lights)
            DestroyLight(*light);
    }
    // A copy would hold the same pointers, and both destructors would destroy the same lights.
    LightSet(const LightSet&) = delete;
    LightSet& operator=(const LightSet&) = delete;

    // The reference stays good when later lights are added, since growing the vector moves only
    // the pointers. An array obtained from data() can be invalidated by the same growth.
    Light& Add(const LightSpec& description)
    {
        m_Lights.push_back(&MakeLight(description));
        return *m_Lights.back();
    }
    Light& operator[](size_t i) { return *m_Lights[i]; }
    Light* const* data() const { return m_Lights.data(); }
    int size() const { return static_cast<int>(m_Lights.size()); }

private:
    std::vector<Light*> m_Lights;
};
} // namespace lighttest
