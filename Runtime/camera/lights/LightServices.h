#pragma once
// What lights need of code that is not theirs to own: the halo and flare
// records of the halo and flare managers, and the quality level's shadow
// resolution (the player's settings sit above this module). Those modules
// fill the table when they start; an empty entry hands out no halo (0) and no
// flare (-1) and gives shadow resolution 0. Main thread.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/utilities/BaseTypes.h"

struct LightServices
{
    /// A new halo handle; 0 when none can be had.
    int (*addHalo)() = nullptr;
    void (*updateHalo)(int handle, const Vector3f& position, const ColorRGBA32& color, float size,
                       UInt32 layerMask) = nullptr;
    void (*deleteHalo)(int handle) = nullptr;
    /// A new flare handle; -1 when none can be had.
    int (*addFlare)() = nullptr;
    /// position is the direction for a directional light.
    void (*updateFlare)(int handle, int flareInstanceID, const Vector3f& position, bool directional,
                        float brightness, const ColorRGBAf& color, float fadeSpeed, UInt32 layerMask,
                        UInt32 ignoreLayers) = nullptr;
    void (*deleteFlare)(int handle) = nullptr;
    /// The current quality level's shadow resolution (0 low ... 3 very high).
    int (*currentShadowResolution)() = nullptr;
};

/// Null puts back the empty table. Copied.
void SetLightServices(const LightServices* services);
const LightServices& GetLightServices();
