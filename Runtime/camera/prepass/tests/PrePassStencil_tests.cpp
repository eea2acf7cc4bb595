/*
 * Checks the stencil scheme that lets pre-pass lights skip pixels they must not light. Light
 * culling masks go into BuildPrePassLightLayers, which gives some layers a low stencil bit. That
 * bit joins an object's base value in PrePassBaseStencilValue, and PrePassLightStencilFor gives
 * the reference and read mask each light pass tests against it. The later tests chain these steps
 * and evaluate the stencil comparison on the CPU through Lights, so no graphics device is needed.
 */
#include "Runtime/camera/prepass/PrePassStencil.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
TEST(PrePassStencil, TheFirstFourLayersSomeLightLeavesOutGetBitsThreeToZero)
{
    struct Case
    {
        const char* what;
        std::vector<UInt32> masks;
        // Pairs of layer and expected bit value, not bit number: 8, 4, 2 and 1 stand for bits
        // three to zero, and 0 means the layer got none. In the third case layers 3, 9 and 20 get
        // 8, 4 and 2, although the first light is the one that leaves out 20.
        std::vector<std::pair<int, int>> layerBits;
    } const cases[] = {
        {"every light lights everything", {0xFFFFFFFFu, 0xFFFFFFFFu}, {{0, 0}, {8, 0}, {31, 0}}},
        {"one light leaves out layer 8", {0xFFFFFFFFu, ~(1u << 8)}, {{8, 8}, {0, 0}, {9, 0}}},
        {"layers taken in order, not by light", {~(1u << 20), ~((1u << 3) | (1u << 9))}, {{3, 8}, {9, 4}, {20, 2}}},
        {"a light of mask 0 takes no part", {0u, 0xFFFFFFFFu}, {{0, 0}, {5, 0}}},
        {"a fifth excluded layer gets none", {0xFFFFFFE0u}, {{0, 8}, {1, 4}, {2, 2}, {3, 1}, {4, 0}}},
        {"no lights at all", {}, {{0, 0}, {31, 0}}},
    };
    for (const Case& c : cases)
    {
        const PrePassLightLayers layers = BuildPrePassLightLayers(c.masks.data(), c.masks.size());
        for (const auto& [layer, bit] : c.layerBits)
            EXPECT_EQ(layers.BitOfLayer(layer), bit) << c.what << ": layer " << layer;
    }
}

TEST(PrePassStencil, ALightExcludesExactlyTheBitsOfTheLayersItLeavesOut)
{
    const UInt32 masks[] = {~(1u << 8), ~(1u << 9), ~(1u << 12)};
    const PrePassLightLayers layers = BuildPrePassLightLayers(masks, 3);
    EXPECT_EQ(layers.ExcludedBits(masks[0]), 8);
    EXPECT_EQ(layers.ExcludedBits(masks[1]), 4);
    // Layers 8, 9 and 12 hold 8, 4 and 2 here, so a mask without 8 and 12 yields 10. The mask need
    // not be one of those the layers were built from.
    EXPECT_EQ(layers.ExcludedBits(~((1u << 8) | (1u << 12))), 8 | 2);
    EXPECT_EQ(layers.ExcludedBits(0xFFFFFFFFu), 0);
    // Layers outside 0..31 must answer 0 like a layer without a bit.
    EXPECT_EQ(layers.BitOfLayer(-1), 0);
    EXPECT_EQ(layers.BitOfLayer(32), 0);
}

TEST(PrePassStencil, TheBasePassWritesTheObjectsLightClass)
{
    struct Case
    {
        bool lightmapped, probes, within;
        int layerBit;
        // The expected values are sums: 128 is in each, 64 is added when the object is neither
        // lightmapped nor probe-lit, 32 when it is not within, and then the layer bit. So 164 is
        // 128 + 32 + 4.
        int value;
    } const cases[] = {
        {false, false, true, 0, 192}, {true, false, true, 0, 128}, {false, true, true, 0, 128},
        {false, false, false, 0, 224}, {true, false, false, 4, 164}, {false, false, true, 1, 193},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrePassBaseStencilValue(c.lightmapped, c.probes, c.within, c.layerBit), c.value)
            << c.lightmapped << c.probes << c.within << " layer bit " << c.layerBit;
    // 239 is 255 - 16: the base pass leaves bit 16 untouched.
    EXPECT_EQ(kPrePassBaseWriteMask, 239) << "the volume bit is the light pass's";
}

/// The value a pixel of that class holds, tested as GL does: (ref & mask) == (value & mask).
bool Lights(const PrePassLightStencil& stencil, int pass, int pixel)
{
    return (stencil.reference[pass] & stencil.readMask[pass]) == (pixel & stencil.readMask[pass]);
}

TEST(PrePassStencil, EachLightPassLightsTheClassesItIsMeantFor)
{
    const int realtime = PrePassBaseStencilValue(false, false, true, 0);
    const int lightmapped = PrePassBaseStencilValue(true, false, true, 0);
    const int lightmappedFar = PrePassBaseStencilValue(true, false, false, 0);
    const int nothing = 0;
    struct Case
    {
        const char* what;
        int mode;
        bool dual;
        int passes;
        // Whether some pass lights: realtime, lightmapped near, lightmapped far, background.
        bool lit[4];
    } const cases[] = {
        {"realtime only", 0, true, 1, {true, true, true, false}},
        {"auto, single lightmaps", 1, false, 1, {true, false, false, false}},
        {"auto, dual lightmaps", 1, true, 2, {true, true, false, false}},
        {"baked", 2, false, 2, {true, true, false, false}},
    };
    for (const Case& c : cases)
    {
        const PrePassLightStencil stencil = PrePassLightStencilFor(c.mode, c.dual, 0, false);
        ASSERT_EQ(stencil.passCount, c.passes) << c.what;
        // The values are 192, 128, 160 and 0, in the order of the lit array.
        const int pixels[4] = {realtime, lightmapped, lightmappedFar, nothing};
        for (int i = 0; i < 4; ++i)
        {
            // Passes are counted rather than or-ed, so a pixel that matched both passes would give
            // 2 and fail.
            int lighting = 0;
            for (int pass = 0; pass < stencil.passCount; ++pass)
                lighting += Lights(stencil, pass, pixels[i]) ? 1 : 0;
            EXPECT_EQ(lighting, c.lit[i] ? 1 : 0) << c.what << ", pixel class " << i << ": no pixel lit twice";
        }
    }
}

TEST(PrePassStencil, ExcludedLayersAndUnmarkedPixelsStayDark)
{
    const UInt32 masks[] = {~(1u << 8), ~(1u << 9)};
    const PrePassLightLayers layers = BuildPrePassLightLayers(masks, 2);
    const int excluded = layers.ExcludedBits(masks[0]);
    // Layer 8 holds bit 8 and layer 9 bit 4, which makes the pixels 200 and 196. The light
    // excludes only 8, so its read mask must cover that bit but not bit 4, or layer 9 would go
    // dark too.
    const int inLayer8 = PrePassBaseStencilValue(false, false, true, layers.BitOfLayer(8));
    const int inLayer9 = PrePassBaseStencilValue(false, false, true, layers.BitOfLayer(9));

    const PrePassLightStencil plain = PrePassLightStencilFor(0, false, excluded, false);
    EXPECT_FALSE(Lights(plain, 0, inLayer8)) << "the layer the light leaves out";
    EXPECT_TRUE(Lights(plain, 0, inLayer9)) << "another light's excluded layer";

    const PrePassLightStencil marked = PrePassLightStencilFor(0, false, excluded, true);
    EXPECT_TRUE(Lights(marked, 0, inLayer9 | kPrePassStencilLightVolume));
    EXPECT_FALSE(Lights(marked, 0, inLayer9)) << "outside the volume";
    EXPECT_FALSE(Lights(marked, 0, inLayer8 | kPrePassStencilLightVolume));
    EXPECT_EQ(marked.writeMask, kPrePassStencilLightVolume) << "lighting clears the mark and nothing else";
    EXPECT_EQ(plain.writeMask, 0xFF);
}
} // namespace
