// The light, level-of-detail, gradient, procedural-material and text-asset
// script API beyond the periphery table: the light list by type and layer,
// LOD lists replaced whole or not at all, key validation, gradients released
// on the main thread, procedural inputs and blocks of pixels.
#include "Runtime/bindings/rendering/tests/SettingsScriptsTest.h"

#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/lod/LODGroup.h"
#include "Runtime/objects/assets/TextAsset.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/procedural/material/ProceduralMaterial.h"
#include "Runtime/renderers/base/Renderer.h"

namespace
{
using LightingScripts = SettingsScriptsTest;

// Gives the level's renderers as instance IDs in their stored order, so comparing two lists checks
// order and length as well as membership. A slot that names no renderer is not skipped: it adds a
// 0.
std::vector<int> RendererIDs(const LOD& level)
{
    std::vector<int> ids;
    for (const LODRenderer& renderer : level.renderers)
        ids.push_back(renderer.renderer.GetInstanceID());
    return ids;
}
} // namespace

// Each group of the answer is a count followed by the names in creation order. p2 is missing from
// the first group because its mask has bit 5 alone, while p1 (every bit) and p3 (bit 0) are both
// listed.
TEST_F(LightingScripts, GetLightsListsTheEnabledLightsOfATypeOnALayerInOrder)
{
    MakeLight("p1", kLightTypePoint, ~0u);
    MakeLight("p2", kLightTypePoint, 1u << 5);
    MakeLight("s1", kLightTypeSpot, 1u << 3);
    MakeLight("p3", kLightTypePoint, 1u);
    // p4 has the same type and mask as p1, so being disabled is the one thing that can keep it off
    // the list.
    Light* off = MakeLight("p4", kLightTypePoint, ~0u);
    off->SetEnabled(false);
    EXPECT_EQ(CallText("LightingProbes", "FindLights"), "2 p1 p3 | 1 s1 | 0");
}

TEST_F(LightingScripts, PlainSettersStoreAndADestroyedLightRaises)
{
    Light* light = MakeLight("lamp", kLightTypePoint, ~0u);
    Light* gone = MakeLight("gone", kLightTypePoint, ~0u);
    // The wrapper has to be made while the light still exists. Destroying the game object then
    // takes the light with it and leaves the script holding a wrapper of a dead object.
    MonoObject* goneWrapper = Wrapper(gone);
    DestroyObjectImmediately(gone->GetGameObjectPtr(), false);
    EXPECT_EQ(CallText("LightingProbes", "LightSettings", {Wrapper(light), goneWrapper}),
              "Spot 0.25 8 Soft 7 -3 -3 0 True True True | NullReferenceException '' | "
              "ArgumentException 'Invalid value for renderMode'");
    // The value reaches the current quality level exactly as the script gave it: -3 is stored and
    // not raised to 0.
    EXPECT_EQ(m_Quality->GetCurrentLevel().pixelLightCount, -3);
}

// One probe makes accepted and refused calls on the same group. The two log counts show the
// refusal and the clamping, and the levels read afterwards show what the last accepted list left
// behind.
TEST_F(LightingScripts, SetLODSReplacesTheLevelsWholeOrNotAtAll)
{
    LODGroup* group = MakeLODGroup("tree");
    Renderer* near = MakeRenderer("near");
    Renderer* far = MakeRenderer("far");
    Renderer* gone = MakeRenderer("gone");
    // Taken before the destruction below, so that the script can put a dead renderer into a level.
    MonoObject* goneWrapper = Wrapper(gone);
    DestroyObjectImmediately(gone->GetGameObjectPtr(), false);
    EXPECT_EQ(CallText("LightingProbes", "LevelsOfDetail", {Wrapper(group), Wrapper(near), Wrapper(far), goneWrapper}),
              "2 2 8 2 4 3 False True");
    EXPECT_EQ(m_Log.Count("SetLODs: Attempting to set LOD where the screen relative size is greater then or equal to a "
                          "higher detail LOD level."),
              1)
        << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("SetLODs: Attempting to set more then the maximum number of LODS (8) clamping"), 1);
    const std::vector<LOD>& levels = group->GetLODs();
    // Fatal on purpose: the lines below index levels 0 and 1 and must not run on a shorter list.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_FLOAT_EQ(levels[0].screenRelativeHeight, 0.5f);
    EXPECT_FLOAT_EQ(levels[1].screenRelativeHeight, 0.1f);
    EXPECT_EQ(RendererIDs(levels[0]), std::vector<int>{near->GetInstanceID()});
    // The destroyed renderer is kept as none.
    EXPECT_EQ(RendererIDs(levels[1]), (std::vector<int>{far->GetInstanceID(), 0}));
}

TEST_F(LightingScripts, LODHeightsAreClampedAndMustFallStrictly)
{
    struct Case
    {
        float first;
        float second;
        // The heights the group should hold after the call: the clamped pair if it was accepted,
        // the starting pair if it was refused.
        std::vector<float> heights;
        int errors;
    };
    // The group starts at (0.5, 0.1); a refused list leaves it so.
    for (const Case& c : {Case{1.5f, 0.3f, {1.0f, 0.3f}, 0}, Case{0.4f, -1.0f, {0.4f, 0.0f}, 0},
                          Case{0.6f, 0.6f, {0.5f, 0.1f}, 1}, Case{0.2f, 0.7f, {0.5f, 0.1f}, 1}})
    {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
        // Without this, the errors of an earlier case would be counted again in the next one.
        m_Log.Clear();
        LODGroup* group = MakeLODGroup("bush");
        // The answer is 2 in every case, since a refused list leaves a group that also has two
        // levels. The answer alone therefore cannot tell the outcomes apart; the heights and the
        // log do.
        EXPECT_EQ(CallText("LightingProbes", "SetTwoLevels", {Wrapper(group), Float(c.first), Float(c.second)}), "2");
        std::vector<float> heights;
        for (const LOD& level : group->GetLODs())
            heights.push_back(level.screenRelativeHeight);
        EXPECT_EQ(heights, c.heights);
        EXPECT_EQ(m_Log.Count("greater then or equal to a higher detail LOD level"), c.errors) << m_Log.Printed();
    }
}

// Keys come back in order of time, and a single alpha appears at both 0 and 1. The alpha 0.502 is
// 128 / 255 to three places, the nearest byte step to one half.
TEST_F(LightingScripts, GradientKeysAreValidatedSortedAndRepaired)
{
    EXPECT_EQ(CallText("LightingProbes", "GradientKeys"),
              "(1 1 @0)(1 1 @1) (1 @0)(1 @1) 1 | (1 0 @0.2)(0 1 @0.8) (0.502 @0)(0.502 @1) | "
              "(1 0 @0.2)(0 1 @0.8) (0.502 @0)(0.502 @1) 1 1");
    // The log is searched for a piece of the message, so a text may be cut short here but must
    // match the engine's wording, spelling included.
    EXPECT_EQ(m_Log.Count("Max number of color keys is 8 (given 9)"), 1) << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("SetKeys: Invalid input AlphaKey array"), 2);
}

TEST_F(LightingScripts, AGradientTheCollectorFinalizesIsFreedOnTheMainThread)
{
    // Empties the queue of whatever ran before, so that the count read below belongs to the
    // gradients dropped here.
    RunQueuedMainThreadReleases();
    Call("LightingProbes", "DropGradients", {Int(64)});
    Call("LightingProbes", "CollectGarbage");
    // The finalizer thread only queued the releases.
    const int queued = GetQueuedMainThreadReleaseCount();
    // More than none is all that can be asked: the collector does not promise to finalize all 64
    // in one pass.
    EXPECT_GT(queued, 0);
    // The drain returns how many releases it ran. Equality with the earlier count shows that
    // nothing was lost or added in between.
    EXPECT_EQ(RunQueuedMainThreadReleases(), queued);
    EXPECT_EQ(GetQueuedMainThreadReleaseCount(), 0);
}

TEST_F(LightingScripts, ProceduralInputsByNameAndTheMaterialsTextures)
{
    ProceduralMaterial* material = MakeFlatMaterial();
    // The null second argument leads to the NullReferenceException that closes the answer.
    EXPECT_EQ(CallText("LightingProbes", "ProceduralInputs", {Wrapper(material), nullptr}),
              "1 3 0 True False 0.75 0 True -1 0 0 | $outputsize:0:0 tint:0:0 amount:0:0 switch:0:0 | True False Generate True "
              "1 True True True True Diffuse | NullReferenceException");
    // Checks the engine's own value behind the word Generate in the answer, so a wrong mapping
    // between the script's enum and the native one would show.
    EXPECT_EQ(material->GetLoadingBehavior(), kProceduralLoadingGenerate);
}

TEST_F(LightingScripts, GetPixels32CopiesIntoItsBlockAndNeverPastIt)
{
    ProceduralMaterial* material = MakeFlatMaterial();
    EXPECT_EQ(CallText("LightingProbes", "ProceduralBlocks", {Wrapper(material)}), "4 128 1 255 64 255 0 0");
    EXPECT_EQ(m_Log.Count("The isReadable property of Substance Flat material should be set to true in order to use "
                          "GetPixels32 on its texture outputs."),
              1)
        << m_Log.Printed();
}

TEST_F(LightingScripts, TextAssetsEndTheirTextAtTheFirstZeroButKeepEveryByte)
{
    struct Case
    {
        std::string content;
        const char* expected;
    };
    // The length 5 is needed because a plain literal would stop at the zero and lose "cd". The
    // text ends at 'ab' while the byte count stays 5. The bytes ff fe are not valid UTF-8: they
    // give an empty text but still count as 2.
    for (const Case& c : {Case{std::string("ab\0cd", 5), "'ab' 5 0 'ab'"}, Case{"", "'' 0 - ''"},
                          Case{"\xff\xfe", "'' 2 - ''"}})
    {
        SCOPED_TRACE(c.expected);
        TextAsset* asset = ProduceObject<TextAsset>();
        asset->AssignScript(c.content);
        EXPECT_EQ(CallText("LightingProbes", "TextContent", {Wrapper(asset)}), c.expected);
        DestroyObjectAndFree(asset);
    }
}
