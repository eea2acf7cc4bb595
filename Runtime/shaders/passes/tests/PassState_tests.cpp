/*
 * Checks how PassState resolves, caches and applies render state, using a recording test device in
 * place of a real one. The fixture starts the runtime with no global keywords set and builds
 * programs from made-up variants whose names identify what ends up bound. Tests fill a PassState
 * directly, create its key 0 block where a draw follows, call Apply and then compare the device's
 * call list, its bound programs or the state's own block list. Global keywords, render hooks and
 * the error shader state are shared between tests, so each has to be put back.
 */
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/passes/PassRenderHooks.h"
#include "Runtime/shaders/passes/PassState.h"
#include "Runtime/shaders/programs/Program.h"
#include "Runtime/shaders/programs/SubProgram.h"
#include "Runtime/shaders/programs/tests/ProgramTestDevice.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/renderstate/RenderStateEnums.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/shaders/tintora/ParserProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Tintora;
using ShaderTests::MadeUpGpuProgram;
using ShaderTests::ProgramTestDevice;

namespace
{
// Holds the device and an empty property sheet that stands for the shader's defaults. Both are
// members, so they exist before SetUp starts the runtime and outlive the cleanup in TearDown.
class PassStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeRuntime();
        // Variant choice follows the global keywords, so one left on by another test would change
        // which program is bound.
        GlobalShaderKeywords().Reset();
    }
    void TearDown() override
    {
        // Removes hooks a test may have installed, so that the next one starts without them.
        SetPassRenderHooks(nullptr);
        GlobalShaderKeywords().Reset();
        CleanupRuntime();
    }

    /// A program of one made-up variant per keyword set given.
    static Program* MakeProgram(int kind, const std::vector<uint64_t>& sets, bool glsl, const std::string& name)
    {
        Program* program = VELTO_NEW(Program, kMemShader)(kind, -1);
        for (uint64_t set : sets)
        {
            SubProgram* sub = new SubProgram();
            sub->SetGpuProgram(new MadeUpGpuProgram(name, true, glsl));
            sub->GetParameters().MakeReady();
            program->AddSubProgram(sub, set);
        }
        return program;
    }
    // SetProgram takes its own reference, so dropping the creator's here leaves the state as sole
    // owner and the program goes away with it.
    static void Give(PassState& state, int slot, Program* program)
    {
        state.SetProgram(slot, program);
        program->Release(kMemShader);
    }
    // The cast holds because each GPU program created in these tests is a MadeUpGpuProgram. An
    // empty slot reads as "none", which lets one string comparison cover both outcomes.
    static std::string NameOf(GpuProgram* program)
    {
        return program != nullptr ? static_cast<MadeUpGpuProgram*>(program)->source : "none";
    }

    ProgramTestDevice device;
    PropertySheet defaults;
};

// Counts the requests, so a test can tell one from none or from several.
struct QueuedOwner : PassStateOwner
{
    int queued = 0;
    void QueueForDefaultShader() override { ++queued; }
};

TEST_F(PassStateTest, StencilGroupsGoToTheFacesTheCullModeLeaves)
{
    StencilOpValues replace = StencilOpValues::Default();
    replace.passOperation = StateValue::Constant(kStencilReplace);
    // Comparing always and keeping the value in every outcome changes nothing, so this group alone
    // must leave the stencil disabled.
    StencilOpValues alwaysKeep = StencilOpValues::Default();
    alwaysKeep.comparison = StateValue::Constant(Tintora::kCompareAlways);

    struct Case
    {
        const char* what;
        StencilOpValues ops;
        int cull;
        bool enabled;
        // Expected pass operations per face; 0 is what a face shows when the general group does
        // not reach it.
        uint32_t frontPass, backPass;
    };
    const Case cases[] = {
        {"the unset values only", alwaysKeep, kCullBack, false, 0, 0},
        {"cull back: the front face", replace, kCullBack, true, kStencilReplace, 0},
        {"cull front: the back face", replace, kCullFront, true, 0, kStencilReplace},
        {"cull off: both faces", replace, kCullOff, true, kStencilReplace, kStencilReplace},
    };
    for (const Case& c : cases)
    {
        PassState state;
        state.stencilOps = c.ops;
        state.cull = StateValue::Constant(static_cast<float>(c.cull));
        // 511 is 0x1FF, one bit more than a stencil mask holds; the low 8 bits leave 255.
        state.stencilReadMask = StateValue::Constant(511);
        GfxBlendStateDesc blend;
        GfxDepthStateDesc depth;
        GfxRasterStateDesc raster;
        GfxStencilStateDesc stencil;
        state.ResolveDescriptors(defaults, blend, depth, raster, stencil);
        EXPECT_EQ(stencil.enabled != 0, c.enabled) << c.what;
        EXPECT_EQ(stencil.frontPass, c.frontPass) << c.what;
        EXPECT_EQ(stencil.backPass, c.backPass) << c.what;
        EXPECT_EQ(stencil.readMask, 255) << "masks keep their low 8 bits";
        EXPECT_EQ(raster.cullMode, c.cull);
    }

    // A face's own group beside the general one: cull back leaves the back face to it.
    PassState both;
    // The cull value stays at its default, so the general group goes to the front face. The two
    // groups differ only in the fail operation, which shows which one each face received.
    both.stencilOps = replace;
    both.stencilOpsBack = replace;
    both.stencilOpsBack.failOperation = StateValue::Constant(kStencilZero);
    GfxBlendStateDesc blend;
    GfxDepthStateDesc depth;
    GfxRasterStateDesc raster;
    GfxStencilStateDesc stencil;
    both.ResolveDescriptors(defaults, blend, depth, raster, stencil);
    EXPECT_EQ(stencil.backFail, static_cast<uint32_t>(kStencilZero));
    // The front face keeps the general group's fail operation, untouched by the change made for
    // the back.
    EXPECT_EQ(stencil.frontFail, 0u);
}

// Covers both ways a block is chosen: by a hash of property values when the shader leaves a
// property undeclared, and by the caller's key when it declares them all.
TEST_F(PassStateTest, StateReadFromUndeclaredPropertiesGetsAnEntryPerValue)
{
    const ShaderPropertyID srcBlend = GetPropertyID("_SrcBlend"), declared = GetPropertyID("_ZWrite");
    // Only _ZWrite is declared; _SrcBlend stays out of the sheet on purpose, which is what turns
    // hashing on.
    defaults.SetFloat(declared, 1);
    PassState state;
    state.srcBlend = StateValue::Property(srcBlend);
    state.zWrite = StateValue::Property(declared);
    state.CollectStateProperties(defaults);
    // Both properties are gathered, declared or not, with blend ahead of depth.
    EXPECT_EQ(state.GetStateProperties(), (std::vector<ShaderPropertyID>{srcBlend, declared}));
    ASSERT_TRUE(state.HasPropertyStates()) << "_SrcBlend may come from the global sheet";
    state.GetOrCreateStateBlock(0, *GetGlobalProperties());

    PropertySheet material;
    // Held constant through the loop, so only the source blend changes the hash.
    material.SetFloat(declared, 1);
    // The second 5 must find the entry the first one made: four draws, three new entries.
    const float values[] = {5, 1, 5, 10};
    for (float value : values)
    {
        material.SetFloat(srcBlend, value);
        // The key passed is 0 each time, yet the entries differ, because the hash takes its place.
        state.Apply(0, material, nullptr);
    }
    ASSERT_EQ(state.GetStateBlocks().size(), 4u) << "key 0, then one for 5, 1 and 10";
    // Entries stay in order of creation: index 0 is key 0, then 5, 1 and 10 at 1, 2 and 3.
    EXPECT_EQ(state.GetStateBlocks()[1].blend->sourceState.srcColor, 5u);
    EXPECT_EQ(state.GetStateBlocks()[3].blend->sourceState.srcColor, 10u);
    // The loop left 10 in the sheet; putting 5 back reproduces the hash that entry 1 was stored
    // under.
    material.SetFloat(srcBlend, 5);
    EXPECT_EQ(state.GetStateBlocks()[1].key, HashPropertyValues(state.GetStateProperties(), material));

    // Only declared properties: the caller's key picks the entry.
    PassState keyed;
    keyed.zWrite = StateValue::Property(declared);
    keyed.CollectStateProperties(defaults);
    EXPECT_FALSE(keyed.HasPropertyStates());
    keyed.GetOrCreateStateBlock(0, defaults);
    // Asking for an existing key adds nothing, so the count below is 2 and not 3.
    keyed.GetOrCreateStateBlock(0, defaults);
    material.SetFloat(declared, 0);
    // A new key resolves against the sheet given with it, here with depth writing off.
    keyed.GetOrCreateStateBlock(7, material);
    ASSERT_EQ(keyed.GetStateBlocks().size(), 2u);
    EXPECT_EQ(keyed.GetStateBlocks()[1].depth->sourceState.depthWrite, 0u);
}

// Pins the order of device calls, first for a plain unlit pass and then for a lit one with render
// hooks installed.
TEST_F(PassStateTest, ApplySetsTheStateInItsOrder)
{
    const ShaderPropertyID tint = GetPropertyID("_Tint");
    PassState state;
    state.color = VectorValue::Property(tint);
    state.GetOrCreateStateBlock(0, defaults);
    // Set on the global sheet only. The sheet handed to Apply lacks the property, so a correct
    // blue component proves the fallback.
    GetGlobalProperties()->SetVector(tint, Vector4f(0.25f, 0.5f, 0.75f, 1));

    state.Apply(0, defaults, nullptr);
    // The pass is unlit and no hooks are installed: fog is turned off, no material is set and the
    // stencil state is included.
    const std::vector<std::string> expected = {"DisableFog", "SetShaders", "SetColor", "SetBlendState",
                                               "SetDepthState", "SetRasterState", "SetStencilState"};
    EXPECT_EQ(device.calls, expected);
    EXPECT_EQ(device.color.b, 0.75f) << "the colour through the global sheet";

    // Fog from the render settings, no stencil while deferred lighting draws.
    static const PassRenderHooks hooks = {[] { return 2; }, [] { return false; }};
    SetPassRenderHooks(&hooks);
    // Drops the first draw's calls, so the counts below belong to the second alone.
    device.calls.clear();
    state.lighting = true;
    state.Apply(0, defaults, nullptr);
    EXPECT_EQ(device.calls.front(), "EnableFog");
    // The pass leaves fogMode at -1, so the mode is the 2 returned by the hook.
    EXPECT_EQ(device.GetFogParams().mode, 2);
    EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(), "SetMaterial"), 1) << "lit passes set the material";
    EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(), "SetStencilState"), 0);
}

// Three cases: a GLSL fragment program lacking a vertex variant, the same gap with a program that
// is not GLSL, and a complete pair whose fragment variant follows a keyword.
TEST_F(PassStateTest, AFragmentProgramWithoutItsVertexVariantDrawsWithTheErrorShader)
{
    const int keyword = ShaderKeywords::GetOrCreate("TEST_PASS_ON");
    // Keyword sets are bit masks, with the keyword's index as the bit position.
    const uint64_t on = uint64_t(1) << keyword;

    PassState error;
    Give(error, kProgramVertex, MakeProgram(kProgramVertex, {0}, true, "error vertex"));
    Give(error, kProgramFragment, MakeProgram(kProgramFragment, {0}, true, "error fragment"));
    SetErrorShaderPassState(&error);

    // The vertex program has only a variant with the keyword: asked without
    // it, the best match still answers. A program of no variants answers null.
    PassState state;
    // No variant is added, so choosing from this program yields null although the slot itself is
    // filled.
    Program* vertex = VELTO_NEW(Program, kMemShader)(kProgramVertex, 3);
    Give(state, kProgramVertex, vertex);
    Give(state, kProgramFragment, MakeProgram(kProgramFragment, {0, on}, true, "own fragment"));
    state.GetOrCreateStateBlock(0, defaults);

    QueuedOwner owner;
    // The returned channels belong to the error shader's vertex variant, so the mesh is bound for
    // the program that really runs.
    EXPECT_EQ(state.Apply(0, defaults, &owner), &error.GetProgram(kProgramVertex)->GetSubProgram(0).GetChannels());
    EXPECT_EQ(owner.queued, 1);
    EXPECT_EQ(NameOf(device.boundPrograms[kProgramVertex]), "error vertex");
    EXPECT_EQ(NameOf(device.boundPrograms[kProgramFragment]), "error fragment");

    // The same gap with a program of another kind leaves the slot empty.
    PassState other;
    Give(other, kProgramVertex, VELTO_NEW(Program, kMemShader)(kProgramVertex, 3));
    Give(other, kProgramFragment, MakeProgram(kProgramFragment, {0}, false, "other fragment"));
    other.GetOrCreateStateBlock(0, defaults);
    QueuedOwner untouched;
    // Null because no vertex variant was chosen; without the GLSL condition neither the error
    // programs nor the owner come into play.
    EXPECT_EQ(other.Apply(0, defaults, &untouched), nullptr);
    EXPECT_EQ(untouched.queued, 0);
    EXPECT_EQ(NameOf(device.boundPrograms[kProgramVertex]), "none");
    EXPECT_EQ(NameOf(device.boundPrograms[kProgramFragment]), "other fragment");

    // Variants follow the global keywords.
    PassState keyed;
    // With a vertex variant present the GLSL pair is complete, so the error shader still
    // registered above stays out of it.
    Give(keyed, kProgramVertex, MakeProgram(kProgramVertex, {0}, true, "vertex"));
    Program* fragments = VELTO_NEW(Program, kMemShader)(kProgramFragment, -1);
    const char* names[] = {"off", "on"};
    const uint64_t sets[] = {0, on};
    // Built by hand because MakeProgram gives all its variants the same name, and here the name
    // has to tell them apart.
    for (int i = 0; i < 2; ++i)
    {
        SubProgram* sub = new SubProgram();
        sub->SetGpuProgram(new MadeUpGpuProgram(names[i], true, true));
        fragments->AddSubProgram(sub, sets[i]);
    }
    Give(keyed, kProgramFragment, fragments);
    keyed.GetOrCreateStateBlock(0, defaults);
    keyed.Apply(0, defaults, nullptr);
    EXPECT_EQ(NameOf(device.boundPrograms[kProgramFragment]), "off");
    // Switching the keyword is enough: the next Apply picks the other variant with the same key
    // and state block.
    GlobalShaderKeywords().Enable(keyword);
    keyed.Apply(0, defaults, nullptr);
    EXPECT_EQ(NameOf(device.boundPrograms[kProgramFragment]), "on");
    // The registered state is a local of this test, so the pointer has to be cleared before it
    // goes out of scope.
    SetErrorShaderPassState(nullptr);
}

TEST_F(PassStateTest, AnUnusableProgramMarksTheState)
{
    PassState state;
    Program* failed = VELTO_NEW(Program, kMemShader)(kProgramVertex, -1);
    // Given no GPU program, so the program holding it as its sole variant counts as unusable.
    SubProgram* broken = new SubProgram();
    failed->AddSubProgram(broken, 0);
    ASSERT_FALSE(failed->IsUsable());
    Give(state, kProgramVertex, failed);
    EXPECT_TRUE(state.HasUnusableProgram());
    // The unusable program is still kept in its slot and referenced like any other; the mark is
    // what IsPassStateSupported tests.
    EXPECT_EQ(state.GetProgram(kProgramVertex)->GetRefCount(), 1) << "the state is the only owner";
}

} // namespace
