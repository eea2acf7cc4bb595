/*
 * Turns culling masks and an object's lighting class into stencil bytes, and a light into the
 * references and read masks that test them. The layer table is built first, because object layer
 * bits and a light's excluded bits both come from it. Excluded bits enter the read mask but not
 * the reference, so an equality test fails on objects in those layers.
 */
#include "Runtime/camera/prepass/PrePassStencil.h"

int PrePassLightLayers::ExcludedBits(UInt32 cullingMask) const
{
    int bits = 0;
    for (int layer = 0; layer < 32; ++layer)
        if ((cullingMask & (1u << layer)) == 0)
            bits |= layerBits[layer];
    return bits;
}

PrePassLightLayers BuildPrePassLightLayers(const UInt32* cullingMasks, size_t count)
{
    // Stays all ones when there are no non-zero masks, so no layer gets a bit. If one mask lacks
    // just layer 8, that layer gets 1 << 3 = 8.
    UInt32 common = ~0u;
    for (size_t i = 0; i < count; ++i)
        if (cullingMasks[i] != 0)
            common &= cullingMasks[i];
    PrePassLightLayers layers;
    int nextBit = 3;
    for (int layer = 0; layer < 32 && nextBit >= 0; ++layer)
        if ((common & (1u << layer)) == 0)
            layers.layerBits[layer] = static_cast<UInt8>(1u << nextBit--);
    return layers;
}

int PrePassBaseStencilValue(bool lightmapped, bool lightProbesLit, bool withinShadowDistance, int layerBit)
{
    int value = kPrePassStencilDrawn;
    if (!lightmapped && !lightProbesLit)
        value |= kPrePassStencilRealtimeOnly;
    if (!withinShadowDistance)
        value |= kPrePassStencilBeyondShadows;
    // A realtime object within the distance with layer bit 8 gives 128 + 64 + 8 = 200.
    return value | (layerBit & kPrePassStencilLayerBits);
}

PrePassLightStencil PrePassLightStencilFor(int lightmappingMode, bool dualLightmaps, int excludedBits, bool marked)
{
    const int lit = kPrePassStencilDrawn | kPrePassStencilRealtimeOnly;
    PrePassLightStencil stencil;
    if (lightmappingMode == 0)
    {
        // Realtime lights light every drawn object, lightmapped or not.
        stencil.passCount = 1;
        stencil.reference[0] = kPrePassStencilDrawn;
        stencil.readMask[0] = kPrePassStencilDrawn;
    }
    else if (lightmappingMode == 1 && !dualLightmaps)
    {
        // An auto light is in single lightmaps already: it lights the realtime objects only.
        stencil.passCount = 1;
        stencil.reference[0] = lit;
        stencil.readMask[0] = lit;
    }
    else
    {
        // The realtime objects, then the lightmapped ones within the shadow distance.
        stencil.passCount = 2;
        stencil.reference[0] = lit;
        stencil.readMask[0] = lit;
        stencil.reference[1] = kPrePassStencilDrawn;
        // Read mask 224 against reference 128 rejects 192, so realtime objects aren't lit twice,
        // and rejects 160, which lies beyond the shadow distance.
        stencil.readMask[1] = lit | kPrePassStencilBeyondShadows;
    }
    for (int i = 0; i < stencil.passCount; ++i)
    {
        stencil.readMask[i] |= excludedBits;
        if (marked)
        {
            stencil.reference[i] |= kPrePassStencilLightVolume;
            stencil.readMask[i] |= kPrePassStencilLightVolume;
        }
    }
    stencil.writeMask = marked ? kPrePassStencilLightVolume : 0xFF;
    return stencil;
}
