// The shader, material and property block script API over parsed shaders:
// name and ID overloads, creation and copies, queues, keywords, lerp,
// passes, the global shader state, and property blocks with the release
// their finalizer queues for the main thread.
#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/bindings/rendering/tests/RenderingScriptsTest.h"
#include "Runtime/bindings/rendering/shaders/ScriptPassState.h"
#include "Runtime/bindings/rendering/shaders/ScriptPropertyBlock.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"

namespace
{
using MaterialScripts = RenderingScriptsTest;
} // namespace

// The probe's whole answer is compared as one string, so the order and formatting of the values
// matter, and a value added to the probe has to be added here at the same place.
TEST_F(MaterialScripts, NameOverloadsReachTheSamePropertiesAsTheirIDs)
{
    EXPECT_EQ(CallText("MaterialProbes", "NamesAndIDs", {Text(kTintShaderText)}),
              "(0.25, 0.5, 0.75, 1) (1, 0, 0, 0.5) (1, 0, 0, 0.5) (2, -1, 0.5, 3) (2, -1, 0.5, 3) 7 -2 5 1 0 3 0.5 "
              "True -1 True False (0, 0, 0, 0) 0");
}

// The pairs 0 and GLOW_ON, then 3000 and 2500, set the copy beside its source: the copy starts
// with no keywords and with the queue 3000, not the 2500 set on the source.
TEST_F(MaterialScripts, CreationCopiesNameShaderAndSavedValuesButNotKeywordsOrQueue)
{
    EXPECT_EQ(CallText("MaterialProbes", "Creation", {Text(kTintShaderText)}),
              "Tint True (0, 1, 0, 1) (0, 0, 1, 1) 0 GLOW_ON 3000 2500 Velto/Tint Velto/Tint True 1 Tinted||none "
              "NullReferenceException NullReferenceException");
}

// The keyword list comes back as A,A,C, so a duplicate is kept and not merged. In the lerp, 4 and
// 2 are the ends, and 2.5 lies a quarter of the way from 2 to 4: 2 + 0.25 * 2.
TEST_F(MaterialScripts, QueueKeywordListAndLerpClampedToItsEnds)
{
    EXPECT_EQ(CallText("MaterialProbes", "QueueKeywordsAndLerp", {Text(kTintShaderText)}),
              "3000 2999 3000 3000 A,A,C 4 2 2.5 0.25 NullReferenceException ''");
}

TEST_F(MaterialScripts, CopyingFromNullIsReportedBeforeTheReceiverIsLookedAt)
{
    Material* doomed = Material::CreateMaterialWithText(kTintShaderText, 0);
    // The wrapper is made before the material is freed, which gives the probe a receiver or source
    // whose engine object is gone.
    MonoObject* destroyed = Wrapper(doomed);
    DestroyObjectAndFree(doomed);
    EXPECT_EQ(CallText("MaterialProbes", "CopyProperties", {Text(kTintShaderText), destroyed}),
              "0.75 0.125 NullReferenceException ''");
    // Two reports stand beside a single exception in the answer: a missing source is logged, and
    // the exception is kept for the receiver.
    EXPECT_EQ(m_Log.Count("Trying to copy properties from null material."), 2) << m_Log.Printed();
}

// The shader has one pass, so index 0 is the only valid one. Both 1, just past the end, and -1,
// below the start, are logged and answered with False instead of raising.
TEST_F(MaterialScripts, SetPassOutsideThePassesIsReportedAndFalse)
{
    EXPECT_EQ(CallText("MaterialProbes", "Passes", {Text(kTintShaderText)}), "True False False");
    EXPECT_EQ(m_Log.Count("Trying to access pass 1, but material 'Velto/Tint' subshader (0) has only 1 valid passes."), 1)
        << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("Trying to access pass -1, but material"), 1);
}

// The same two materials are tried with the option off and on. With it off, the second pass
// answers False and the script pass state must still name the shader of the first; with it on, the
// state moves to the vegetation shader.
TEST_F(MaterialScripts, APassAskingForSoftVegetationIsRefusedWhileTheQualityLevelHasItOff)
{
    static const char* const kVegetationText = R"(Shader "Velto/Vegetation" {
        SubShader { Pass { Tags { "RequireOptions" = "SoftVegetation" } Color (0, 1, 0, 1) } } })";
    struct Case
    {
        bool softVegetation;
        const char* results;
        const char* shaderOfTheScriptPass;
    };
    // A refused pass leaves the script pass of the plain material in place.
    const Case cases[] = {{false, "True False", "Velto/Tint"}, {true, "True True", "Velto/Vegetation"}};
    // Keeps the services as they were, both as the base for each case and to put back at the end.
    const RenderLoopServices saved = GetRenderLoopServices();
    for (const Case& c : cases)
    {
        // Static so that the lambda below can read it without a capture. Its initializer runs once
        // only, so the assignment that follows is what sets the value for each case.
        static bool s_SoftVegetation = false;
        s_SoftVegetation = c.softVegetation;
        // Starts from the saved services so that just the vegetation answer differs from normal
        // running.
        RenderLoopServices services = saved;
        services.softVegetation = [] { return s_SoftVegetation; };
        SetRenderLoopServices(&services);
        EXPECT_EQ(CallText("MaterialProbes", "QualityPasses", {Text(kTintShaderText), Text(kVegetationText)}), c.results);
        // The shader may resolve to null, in which case "none" is compared, and the test fails
        // with a readable text instead of crashing.
        const Shader* shader = GetScriptPassState().shader.Resolve();
        EXPECT_STREQ(shader != nullptr ? shader->GetName() : "none", c.shaderOfTheScriptPass) << c.softVegetation;
    }
    // The checks in the loop are not fatal, so this line is reached even after a failed case and
    // later tests get the usual services back.
    SetRenderLoopServices(&saved);
    // A refusal over quality must stay apart from an index outside the passes, which is the case
    // that logs.
    EXPECT_EQ(m_Log.Count("Trying to access pass"), 0) << m_Log.Printed();
}

TEST_F(MaterialScripts, GlobalValuesKeywordsAndLevelOfDetail)
{
    // Unlimited unless set; the probe puts the old value back.
    EXPECT_EQ(CallText("MaterialProbes", "Globals"), "2147483647 300 2147483647");
    // The probe's values are read back from the engine's own sheet, so these checks do not depend
    // on the script getters.
    Tintora::PropertySheet* globals = Tintora::GetGlobalProperties();
    ASSERT_NE(globals, nullptr);
    // Colours go to the global sheet as given, without a colour-space change.
    const Vector4f* tint = globals->FindVector(Tintora::GetPropertyID("_GlobalTint"));
    ASSERT_NE(tint, nullptr);
    // The last component, 2, also shows that nothing is clamped to 1.
    EXPECT_EQ(*tint, Vector4f(0.5f, 0.25f, 1.0f, 2.0f));
    EXPECT_EQ(*globals->FindVector(Tintora::GetPropertyID("_GlobalVector")), Vector4f(1, 2, 3, 4));
    // An integer set by script is kept as a float, so it is found with the float lookup.
    EXPECT_EQ(*globals->FindFloat(Tintora::GetPropertyID("_GlobalInt")), 9.0f);
    int count = 0;
    // A matrix lies in the sheet as an array of 16 floats, and the lookup reports that length
    // through count.
    const float* matrix = globals->FindArray(Tintora::GetPropertyID("_GlobalMatrix"), &count);
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(matrix[13], 7.0f);
    EXPECT_FALSE(GlobalShaderKeywords().IsEnabled(ShaderKeywords::GetOrCreate("FOG_ON")));
    EXPECT_TRUE(GlobalShaderKeywords().IsEnabled(ShaderKeywords::GetOrCreate("SHADOWS_ON")));
    EXPECT_EQ(m_Log.Count("SetGlobalTextureMatrixName: Invalid empty propertyName"), 1) << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("SetGlobalTextureMatrixName: Invalid empty matrixName"), 1);
}

// Without a block the exception carries the message 'GetRef', unlike the empty message that a
// destroyed material gives elsewhere in these tests.
TEST_F(MaterialScripts, PropertyBlocksKeepTheFirstEntryOfAShapeAndRaiseWithoutABlock)
{
    EXPECT_EQ(CallText("MaterialProbes", "Blocks"),
              "1 (1, 2, 3, 4) 0 (0.5, 0.25, 0.125, 1) 3 True 1 0 0 5 NullReferenceException 'GetRef' "
              "NullReferenceException 'GetRef'");
    EXPECT_EQ(m_Log.Count("Invalid argument for AddTexture()"), 1) << m_Log.Printed();
}

TEST_F(MaterialScripts, AFinalizedBlockIsReleasedOnTheMainThread)
{
    // Clears older releases first, so that neither the live count taken next nor the queue length
    // read later includes them.
    RunQueuedMainThreadReleases();
    const int before = GetLiveScriptPropertyBlockCount();
    int count = 200;
    // An integer argument is handed over by its address, so count has to stay alive until the call
    // returns.
    Call("MaterialProbes", "AbandonBlocks", {&count});
    // The collector may keep a few alive through stale stack words; most go
    // to the queue from the finalizer thread, and only the drain frees them.
    const int queued = GetQueuedMainThreadReleaseCount();
    EXPECT_GT(queued, count / 2);
    // Blocks waiting in the queue still count as live, which shows that the finalizer itself freed
    // none of them.
    EXPECT_GE(GetLiveScriptPropertyBlockCount(), before + queued);
    EXPECT_EQ(RunQueuedMainThreadReleases(), queued);
    // If 190 of the 200 were queued, at most 10 may remain above the starting count after the
    // drain.
    EXPECT_LE(GetLiveScriptPropertyBlockCount(), before + (count - queued));
}
