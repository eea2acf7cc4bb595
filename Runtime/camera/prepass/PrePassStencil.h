#pragma once
// The pre-pass path's stencil byte. The base pass writes, per pixel, what
// the light pass must know to light it: bit 7 an object was drawn, bit 6 it
// is neither lightmapped nor lit by light probes, bit 5 it lies wholly
// beyond the shadow distance, bits 3-0 the light layer it sits in. The light
// pass uses bit 4 to mark a light's volume. Each light then draws with a
// stencil test that keeps it off objects of the wrong lighting class and of
// the layers it leaves out. Pure arithmetic; main thread.

#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>

enum PrePassStencilBits
{
    kPrePassStencilDrawn = 128,
    kPrePassStencilRealtimeOnly = 64,
    kPrePassStencilBeyondShadows = 32,
    kPrePassStencilLightVolume = 16,
    kPrePassStencilLayerBits = 15,
    /// The base pass never writes the volume bit.
    kPrePassBaseWriteMask = 0xFF & ~kPrePassStencilLightVolume,
};

/// The device's stencil operations the passes use, in its order.
enum PrePassStencilOperation : UInt32
{
    kStencilOpKeep = 0,
    kStencilOpZero = 1,
    kStencilOpReplace = 2,
    kStencilOpInvert = 5,
};

/// Which layers carry a stencil bit. A layer is excluded when some light's
/// culling mask leaves it out; the first four excluded layers (walking 0 to
/// 31) get bits 3, 2, 1 and 0, later ones none, so they are lit by every light.
struct PrePassLightLayers
{
    /// The stencil bit of each layer; 0 for none.
    UInt8 layerBits[32] = {};

    /// 0 for layers outside 0..31.
    int BitOfLayer(int layer) const { return layer >= 0 && layer < 32 ? layerBits[layer] : 0; }
    /// The stencil bits of the layers a light of that culling mask leaves out.
    int ExcludedBits(UInt32 cullingMask) const;
};

/// From the culling masks of every light in the light manager; zero masks
/// (lights that light nothing) take no part.
PrePassLightLayers BuildPrePassLightLayers(const UInt32* cullingMasks, size_t count);

/// The byte the base pass writes for an object.
int PrePassBaseStencilValue(bool lightmapped, bool lightProbesLit, bool withinShadowDistance, int layerBit);

/// How one light is drawn into the light buffer: one pass, or for lights
/// that are also in the lightmaps two, each with its reference and read mask.
struct PrePassLightStencil
{
    int passCount = 1;
    int reference[2] = {};
    int readMask[2] = {};
    /// The lighting draw clears the volume mark as it lights.
    int writeMask = 0xFF;
};

/// lightmappingMode: 0 realtime only, 1 auto, 2 baked only (area lights);
/// marked: the light's volume was marked in bit 4 first.
PrePassLightStencil PrePassLightStencilFor(int lightmappingMode, bool dualLightmaps, int excludedBits, bool marked);
