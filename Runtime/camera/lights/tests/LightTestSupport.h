#pragma once
// What the light, render settings and sky tests share: a recording device
// that keeps the per-vertex lights, the ambient colour and the light
// switch-offs it is handed; lights on game objects of their own; textures
// and cube maps of a size; and halo and flare managers that hand out
// handles and keep the last update of each.

#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/lights/LightServices.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/textures/cubemap/Cubemap.h"
#include "Runtime/textures/tests/TextureTestSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <map>
#include <vector>

namespace lighttest
{
class LightDevice : public texturetest::TextureDevice
{
public:
    void SetLight(int light, const GfxVertexLight& data) override
    {
        lights[light] = data;
        RecordingGfxDevice::SetLight(light, data);
    }
    void SetAmbient(const Vector4f& color) override { ambient.push_back(color); }
    void DisableLights(int start) override { disabledFrom.push_back(start); }

    std::map<int, GfxVertexLight> lights;
    std::vector<Vector4f> ambient;
    std::vector<int> disabledFrom;
};

/// Halo and flare managers in the light services while alive.
struct EffectRecords
{
    struct Halo
    {
        Vector3f position;
        ColorRGBA32 color;
        float size;
        UInt32 layerMask;
    };
    struct Flare
    {
        int flare;
        Vector3f position;
        bool directional;
        float brightness;
        ColorRGBAf color;
        float fadeSpeed;
        UInt32 layerMask;
        UInt32 ignoreLayers;
    };

    EffectRecords();
    ~EffectRecords();

    /// Handles handed out from 1 (halos) and 0 (flares); none while refusing.
    bool refuse = false;
    int nextHalo = 1;
    int nextFlare = 0;
    std::map<int, Halo> halos;
    std::map<int, Flare> flares;
    std::vector<int> deletedHalos;
    std::vector<int> deletedFlares;
    int shadowResolution = 2;

    static EffectRecords* current;
};

/// A light of the type on a new active game object at the position.
Light& MakeLight(int type, const Vector3f& position = Vector3f(0, 0, 0));
/// The light, its game object and its other components.
void DestroyLight(Light& light);
/// A point-sampled RGBA32 texture, destroyed by DestroyObjectAndFree.
Texture2D* MakeTexture(int width, int height);
Cubemap* MakeCubemap(int size);
} // namespace lighttest
