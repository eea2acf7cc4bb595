#pragma once
// The lights one camera can see, as culling leaves them for the render loops:
// one record per light, ordered by kind so each kind is one contiguous run.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <vector>

class Light;

struct VisibleLight
{
    Light* light = nullptr;
    /// The light's slot in the culling output's shadow light indices; null
    /// when the light casts no shadows for this camera.
    int* shadowLightEntry = nullptr;
    bool shadowsVisible = false;
    /// The light has a usable screen rectangle.
    bool onScreen = false;
    /// 2 for area lights; the light's lightmapping when it is actually
    /// lightmapped; else 0.
    int lightmappingMode = 0;
    UInt32 cullingMask = 0;
    bool intersectsNear = false;
    bool intersectsFar = false;
    AABB worldBounds = AABB::zero;
    /// Viewport units 0..1; zero for off-screen lights.
    Rectf screenRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    bool hasCookie = false;
    int renderMode = 0;
    int type = 0;
    /// The light only nearly misses the view.
    bool offScreen = false;
    /// 1 in view; 0..1 across one radius outside it.
    float fade = 1.0f;
};

/// Lights in the order: main directional light (when there is one), the other
/// directional lights, on-screen spot then point lights, off-screen spot then
/// point lights. Within each run, the light manager's order.
struct VisibleLightList
{
    std::vector<VisibleLight> lights;
    /// 0 or 1.
    int hasMainLight = 0;
    /// Includes the main light.
    int directionalCount = 0;
    int onScreenSpotCount = 0;
    int onScreenPointCount = 0;
    int offScreenSpotCount = 0;
    int offScreenPointCount = 0;

    void Clear()
    {
        lights.clear();
        hasMainLight = directionalCount = 0;
        onScreenSpotCount = onScreenPointCount = offScreenSpotCount = offScreenPointCount = 0;
    }
};
