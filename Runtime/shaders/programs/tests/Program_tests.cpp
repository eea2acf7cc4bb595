/*
 * Exercises variant scoring, the keyword variant cache, program building and texture channel
 * binding against a device that makes up programs from their texts. The fixture owns the device,
 * the error list and the set of used properties. Tests build through BuildProgram or
 * BuildSubProgram, or assemble a Program by hand where scoring or lifetime is the subject. What
 * was compiled, in which order and for which fog mode is then read back from the device's records.
 * Constructing the device also resets the texture unit and shadow sampler caps, so a test that
 * changes them does not affect the next one.
 */
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/programs/KeywordVariantCache.h"
#include "Runtime/shaders/programs/Program.h"
#include "Runtime/shaders/programs/ProgramBuilder.h"
#include "Runtime/shaders/programs/SubProgram.h"
#include "Runtime/shaders/programs/tests/ProgramTestDevice.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/shaders/tintora/ParserProgram.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Tintora;
using ShaderTests::MadeUpGpuProgram;
using ShaderTests::ProgramTestDevice;

namespace
{
// One bit each, so unions such as kA | kB stand for two-keyword sets.
constexpr uint64_t kA = 1u << 20, kB = 1u << 21, kC = 1u << 22;

struct ProgramRelease
{
    // A Program is reference counted: the holder gives back its one reference, under the same
    // memory label the program was allocated with, instead of deleting it.
    void operator()(Program* program) const { program->Release(kMemShader); }
};
using ProgramRef = std::unique_ptr<Program, ProgramRelease>;

// The text also chooses the outcome: "unsupported" or "broken" in it makes the device's program
// fail in that way. Without keywords the sub-program belongs to the empty set.
std::unique_ptr<ParserSubProgram> Sub(const std::string& text, const std::vector<std::string>& keywords = {})
{
    auto sub = std::make_unique<ParserSubProgram>();
    sub->programText = text;
    SetSubProgramKeywords(*sub, keywords);
    return sub;
}

// Valid for variants whose GPU program is a MadeUpGpuProgram. The cast is unchecked, and a variant
// without a program, such as one from a "broken" text, would be dereferenced through null.
const std::string& SourceOf(const SubProgram* sub)
{
    return static_cast<const MadeUpGpuProgram*>(sub->GetGpuProgram())->source;
}

class ProgramTest : public ::testing::Test
{
protected:
    // The device is a member, so it exists before the runtime starts here and outlives the cleanup
    // in TearDown. Programs held by a test body are released before TearDown runs.
    void SetUp() override { InitializeRuntime(); }
    void TearDown() override { CleanupRuntime(); }

    ProgramRef Build(const ParserProgram& parsed, int gpuProgramID = -1)
    {
        // Leaves the first-set choice at its default, so the first keyword set is compiled and
        // linked during this call. Errors and used properties gather in the fixture across several
        // builds of one test.
        return ProgramRef(BuildProgram(parsed, kProgramVertex, gpuProgramID, errors, &used));
    }
    /// A program of made-up variants with the given sets, in order.
    static ProgramRef WithVariants(const std::vector<uint64_t>& sets)
    {
        // Goes around the builder, so nothing is compiled or deferred. The position in sets
        // becomes the source text, "variant 0", "variant 1" and so on, which lets a test tell
        // which one was picked.
        ProgramRef program(VELTO_NEW(Program, kMemShader)(kProgramVertex, -1));
        for (size_t i = 0; i < sets.size(); ++i)
        {
            SubProgram* sub = new SubProgram();
            sub->SetGpuProgram(new MadeUpGpuProgram("variant " + std::to_string(i), true));
            program->AddSubProgram(sub, sets[i]);
        }
        return program;
    }

    ProgramTestDevice device;
    ShaderErrors errors;
    ShaderPropertyNameSet used;
};

// A variant gains 1 for a requested keyword it has and loses 16 for one it has that was not
// requested. In the last case, requesting kA | kC scores {kB, kC, kA} as -16, 1 and 1, so index 1
// wins as the first of the highest.
TEST_F(ProgramTest, TheBestVariantCountsRequestedKeywordsAndPenalisesUnrequestedOnes)
{
    struct Case
    {
        uint64_t requested;
        std::vector<uint64_t> variants;
        int expected;
    };
    const Case cases[] = {
        {kA, {0, kA | kB}, 0},          // 0 against 1 - 16
        {kA | kB, {kA, kB}, 0},         // equal scores: the first
        {0, {kA, kA | kB}, 0},          // -16 against -32
        {kA | kB, {kA, kA | kB}, 1},    // the exact one
        {kC, {kA | kB, kA}, 1},         // nothing fits: the fewest unrequested
        {kA | kC, {kB, kC, kA}, 1},     // ties keep the first of the highest
    };
    for (const Case& c : cases)
    {
        ProgramRef program = WithVariants(c.variants);
        const SubProgram* best = program->FindBestMatch(c.requested);
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(SourceOf(best), "variant " + std::to_string(c.expected)) << c.requested;
    }
    // With no variants there is no best one, even a badly scoring one, so the answer is null.
    EXPECT_EQ(WithVariants({})->FindBestMatch(kA), nullptr);
}

TEST_F(ProgramTest, LookupsAreScoredOncePerKeywordSetNullAnswersToo)
{
    ProgramRef program = WithVariants({kA, kB});
    SubProgram* first = program->GetMatchingSubProgram(kB);
    EXPECT_EQ(program->GetMatchingSubProgram(kB), first);
    // Two lookups of kB cost one scoring, as the second is answered from the cache; the new set kA
    // below brings the count to 2.
    EXPECT_EQ(program->GetScoringCount(), 1);
    program->GetMatchingSubProgram(kA);
    EXPECT_EQ(program->GetScoringCount(), 2);

    // A program of a GPU program ID with no variants answers null, remembered.
    ProgramRef empty(VELTO_NEW(Program, kMemShader)(kProgramFragment, 4));
    EXPECT_EQ(empty->GetMatchingSubProgram(kA), nullptr);
    EXPECT_EQ(empty->GetMatchingSubProgram(kA), nullptr);
    // The null answer has to be stored as an answer, distinct from "not looked up yet", or the
    // second lookup would score again.
    EXPECT_EQ(empty->GetScoringCount(), 1);
    EXPECT_TRUE(empty->IsUsable());

    ProgramRef none(VELTO_NEW(Program, kMemShader)(kProgramFragment, -1));
    EXPECT_EQ(none->GetMatchingSubProgram(kA), nullptr);
    EXPECT_EQ(none->GetScoringCount(), 0) << "no ID and no variants: nothing to score";
    EXPECT_FALSE(none->IsUsable());
}

TEST_F(ProgramTest, TheVariantCacheKeepsEveryAnswerAcrossGrowth)
{
    KeywordVariantCache cache;
    EXPECT_EQ(cache.GetBucketCount(), 32);
    std::vector<SubProgram*> answers;
    for (int i = 0; i < 100; ++i)
    {
        // Made-up addresses that are compared but not dereferenced. Every third answer is null, so
        // stored nulls are covered too: i = 0 gives null, i = 1 gives 32.
        answers.push_back(reinterpret_cast<SubProgram*>(static_cast<uintptr_t>(i % 3 == 0 ? 0 : 16 * (i + 1))));
        cache.Insert(static_cast<uint64_t>(i) * 0x10001u, answers.back());
    }
    EXPECT_EQ(cache.GetCount(), 100);
    // 100 entries at no more than half full need at least 200 buckets, so the doubling from 32
    // passes 64 and 128 and stops at 256.
    EXPECT_EQ(cache.GetBucketCount(), 256) << "never more than half full";
    for (int i = 0; i < 100; ++i)
    {
        // Starts from a value that is not among the answers, so a null written by Find can be told
        // from an output left untouched.
        SubProgram* answer = reinterpret_cast<SubProgram*>(1);
        ASSERT_TRUE(cache.Find(static_cast<uint64_t>(i) * 0x10001u, &answer)) << i;
        EXPECT_EQ(answer, answers[i]) << i;
    }
    SubProgram* answer = nullptr;
    // The inserted keys are multiples of 0x10001, so 7 is absent. Key 0, the empty keyword set,
    // was inserted at i = 0 and is an ordinary entry.
    EXPECT_FALSE(cache.Find(7, &answer));
    EXPECT_FALSE(cache.Find(~uint64_t(0), &answer)) << "the empty key is never an entry";
}

TEST_F(ProgramTest, AKeywordSetKeepsOnlyItsSupportedVariants)
{
    ParserProgram mixed;
    mixed.subPrograms.push_back(Sub("!!GLES unsupported one"));
    mixed.subPrograms.push_back(Sub("!!GLES supported one"));
    mixed.subPrograms.push_back(Sub("!!GLES with fog", {"FOG_ON"}));
    ProgramRef program = Build(mixed);
    // The count covers the supported variant of the empty set and the FOG_ON one; the failure
    // before the supported text was deleted by the builder.
    ASSERT_EQ(program->GetSubProgramCount(), 2);
    EXPECT_EQ(SourceOf(&program->GetSubProgram(0)), "!!GLES supported one");
    EXPECT_TRUE(program->IsUsable());
    EXPECT_EQ(program->GetKind(), kProgramVertex);

    ParserProgram failing;
    failing.subPrograms.push_back(Sub("!!GLES unsupported one"));
    failing.subPrograms.push_back(Sub("!!GLES unsupported two"));
    failing.subPrograms.push_back(Sub("!!GLES fine", {"FOG_ON"}));
    ProgramRef unusable = Build(failing);
    // With no text of the empty set running, the builder hands both failures to the Program. They
    // are not counted as variants, but they make it unusable although FOG_ON remains.
    EXPECT_EQ(unusable->GetSubProgramCount(), 1);
    EXPECT_FALSE(unusable->IsUsable()) << "one keyword set without a variant that runs";
}

TEST_F(ProgramTest, SubProgramsForTheOtherDeviceOrNativeShadowsAreSkipped)
{
    ParserProgram parsed;
    parsed.subPrograms.push_back(Sub("!!GLES3 level three"));
    parsed.subPrograms.push_back(Sub("!!GLES level two"));
    parsed.subPrograms.push_back(Sub("!!GLES native shadows", {"SHADOWS_NATIVE"}));
    parsed.subPrograms.push_back(Sub("!!GLES plain shadows", {"SHADOWS_DEPTH"}));
    {
        ProgramRef program = Build(parsed);
        ASSERT_EQ(program->GetSubProgramCount(), 2);
        EXPECT_EQ(SourceOf(&program->GetSubProgram(0)), "!!GLES level two");
        // The GLES3 text is refused before the device is asked to create anything, and the native
        // shadow text is skipped because the cap is off. The SHADOWS_DEPTH text waits for its
        // first request.
        EXPECT_EQ(device.created, (std::vector<std::string>{"!!GLES level two"}));
        // No variant for native shadows: the best other one answers.
        ShaderKeywordSet native;
        native.Enable(ShaderKeywords::GetOrCreate("SHADOWS_NATIVE"));
        // The plain variant scores 0 here, while the SHADOWS_DEPTH one has an unrequested keyword
        // and scores -16.
        EXPECT_EQ(SourceOf(program->GetMatchingSubProgram(KeywordMask(native))), "!!GLES level two");
        EXPECT_TRUE(program->UpdateUsesShadowKeywords());
        ShaderKeywordSet depth;
        depth.Enable(ShaderKeywords::GetOrCreate("SHADOWS_DEPTH"));
        EXPECT_EQ(SourceOf(program->GetMatchingSubProgram(KeywordMask(depth))), "!!GLES plain shadows");
        EXPECT_EQ(device.created, (std::vector<std::string>{"!!GLES level two", "!!GLES plain shadows"}));
    }

    // With the cap on, the native shadow set gets a candidate as well, so the three keyword sets
    // give one variant each.
    GetGraphicsCaps().hasShadowSamplers = true;
    ProgramRef withShadows = Build(parsed);
    EXPECT_EQ(withShadows->GetSubProgramCount(), 3);

    // Constructing this device makes it the current one and turns the shadow sampler cap off
    // again. The GLES3 text, first in the empty set, is now accepted and ends the search of that
    // set.
    ProgramTestDevice levelThree(kGfxRendererOpenGLES30);
    ProgramRef onThree = Build(parsed);
    ASSERT_GE(onThree->GetSubProgramCount(), 1);
    EXPECT_EQ(SourceOf(&onThree->GetSubProgram(0)), "!!GLES3 level three");
    // The local device goes away with this scope, so the fixture's one must be current again for
    // the cleanup that follows.
    SetGfxDevice(&device);
}

TEST_F(ProgramTest, KeywordSetsAfterTheFirstAreBuiltOnTheirFirstRequestFromTheFirstTextThatBuilds)
{
    // Set one: the first text that builds is the variant, the next is never
    // built. Set two: its first text is not supported, its second builds, and
    // its second texture coordinate reaches the meshes before it is built.
    // Set three builds from none of its texts: the next best variant answers.
    ParserProgram parsed;
    parsed.subPrograms.push_back(Sub("!!GLES plain unsupported"));
    parsed.subPrograms.push_back(Sub("!!GLES plain"));
    parsed.subPrograms.push_back(Sub("!!GLES plain again"));
    parsed.subPrograms.push_back(Sub("!!GLES lit unsupported _glesMultiTexCoord1", {"LIGHTMAP_ON"}));
    parsed.subPrograms.push_back(Sub("!!GLES lit _glesMultiTexCoord1", {"LIGHTMAP_ON"}));
    parsed.subPrograms.push_back(Sub("!!GLES fogged broken", {"FOG_EXP2"}));
    ProgramRef program = Build(parsed);
    EXPECT_EQ(device.created, (std::vector<std::string>{"!!GLES plain unsupported", "!!GLES plain"}));
    // One built variant and two deferred ones: a waiting variant counts before it has a GPU
    // program.
    ASSERT_EQ(program->GetSubProgramCount(), 3);
    EXPECT_EQ(program->GetDeferredCount(), 2);
    EXPECT_TRUE(program->IsUsable());
    // Comes from scanning the deferred text for its vertex inputs, since no lit text has been
    // compiled at this point.
    EXPECT_NE(program->GetChannelMask() & (1u << kShaderChannelTexCoord1), 0u);

    ShaderKeywordSet lit;
    lit.Enable(ShaderKeywords::GetOrCreate("LIGHTMAP_ON"));
    EXPECT_EQ(SourceOf(program->GetMatchingSubProgram(KeywordMask(lit))), "!!GLES lit _glesMultiTexCoord1");
    // The repeated request must not compile again; the created list checked below holds each lit
    // text once.
    EXPECT_EQ(SourceOf(program->GetMatchingSubProgram(KeywordMask(lit))), "!!GLES lit _glesMultiTexCoord1");
    ShaderKeywordSet fogged;
    fogged.Enable(ShaderKeywords::GetOrCreate("FOG_EXP2"));
    // The only fogged text gives no program. Of the variants left, plain scores 0 and lit -16 for
    // its unrequested keyword, so plain answers.
    EXPECT_EQ(SourceOf(program->GetMatchingSubProgram(KeywordMask(fogged))), "!!GLES plain");
    EXPECT_EQ(device.created,
              (std::vector<std::string>{"!!GLES plain unsupported", "!!GLES plain", "!!GLES lit unsupported _glesMultiTexCoord1",
                                        "!!GLES lit _glesMultiTexCoord1", "!!GLES fogged broken"}));
    // The fogged variant is dropped after its failed build, taking the count from 3 to 2, and that
    // late failure does not make the program unusable.
    EXPECT_EQ(program->GetSubProgramCount(), 2);
    EXPECT_EQ(program->GetDeferredCount(), 0);
    EXPECT_TRUE(program->IsUsable());
}

TEST_F(ProgramTest, WithoutAChoiceAtLoadTheFirstSetWaitsForItsFirstRequestAndIsBuiltForThatDrawsFog)
{
    ParserProgram parsed;
    parsed.subPrograms.push_back(Sub("!!GLES plain unsupported _glesMultiTexCoord1"));
    parsed.subPrograms.push_back(Sub("!!GLES plain _glesMultiTexCoord1"));
    ProgramRef program(BuildProgram(parsed, kProgramVertex, -1, errors, &used, FirstSetBuild::kOnFirstRequest));
    EXPECT_TRUE(device.created.empty()) << "nothing built at load";
    EXPECT_EQ(program->GetDeferredCount(), 1);
    EXPECT_TRUE(program->IsUsable());
    EXPECT_NE(program->GetChannelMask() & (1u << kShaderChannelTexCoord1), 0u) << "its channels known at load";

    // Set after the program is made but before the first request: the deferred build reads the
    // device's fog mode when it runs, not when the variant was queued.
    GfxFogParams fog;
    fog.mode = ::kFogExp;
    device.SetFog(fog);
    EXPECT_EQ(SourceOf(program->GetMatchingSubProgram(0)), "!!GLES plain _glesMultiTexCoord1");
    EXPECT_EQ(device.created, (std::vector<std::string>{"!!GLES plain unsupported _glesMultiTexCoord1",
                                                        "!!GLES plain _glesMultiTexCoord1"}));
    EXPECT_EQ(device.createdFogModes, (std::vector<int>{::kFogExp, ::kFogExp})) << "built for the draw that asked";

    // Where a choice needs it the first set is built at load: only checked,
    // or linked without fog.
    for (const auto& [when, fogMode] : {std::pair{FirstSetBuild::kCheckedAtLoad, GpuProgramCreateInfo::kCheckOnly},
                                        std::pair{FirstSetBuild::kLinkedAtLoad, int(::kFogDisabled)}})
    {
        device.createdFogModes.clear();
        ProgramRef atLoad(BuildProgram(parsed, kProgramVertex, -1, errors, &used, when));
        EXPECT_EQ(atLoad->GetDeferredCount(), 0);
        // Two entries because the first text is unsupported and the second is then tried in the
        // same mode.
        EXPECT_EQ(device.createdFogModes, (std::vector<int>{fogMode, fogMode}));
    }
}

TEST_F(ProgramTest, SubProgramBuildsBindChannelsAndTakeTheDevicesErrors)
{
    // Planted so that the test can see it go: the list is cleared when the device reports errors
    // of its own.
    errors.AddError("from the parse", 1, true);
    auto broken = Sub("!!GLES broken");
    // A sub-program comes back even when the device makes no GPU program, so callers test
    // IsSupported and not the pointer.
    std::unique_ptr<SubProgram> none(BuildSubProgram(*broken, errors, &used));
    EXPECT_EQ(none->GetGpuProgram(), nullptr);
    EXPECT_FALSE(none->IsSupported());
    ASSERT_EQ(errors.GetErrors().size(), 1u) << "the device's errors replace the list";
    EXPECT_EQ(errors.GetErrors().begin()->message, "broken program");

    // No binding anywhere: the position feeds the vertex input.
    auto plain = Sub("!!GLES plain");
    std::unique_ptr<SubProgram> bound(BuildSubProgram(*plain, errors, &used));
    EXPECT_EQ(bound->GetChannels().GetSourceForTarget(kVertexCompVertex), kShaderChannelVertex);
    EXPECT_NE(&bound->GetParameters(0), &bound->GetParameters(3)) << "a program making fog variants gets four lists";

    // The parsed bindings when the device gives none.
    auto declared = Sub("!!GLES declared");
    declared->channels.sourceMap[kSourceNormal] = kChannelNormal;
    // Both the mask bit and a map entry of zero or more are needed for a binding to be copied.
    declared->channels.sourceMask |= 1u << kSourceNormal;
    declared->channels.targetMask |= 1u << kChannelNormal;
    std::unique_ptr<SubProgram> fromText(BuildSubProgram(*declared, errors, &used));
    EXPECT_EQ(fromText->GetChannels().GetSourceForTarget(kVertexCompNormal), kShaderChannelNormal);
    // The position fallback applies when no channel is bound at all, so declaring just the normal
    // leaves the vertex input without a source.
    EXPECT_EQ(fromText->GetChannels().GetSourceForTarget(kVertexCompVertex), -1);
}

TEST_F(ProgramTest, ParsedParametersAreAddedAndTooManyTexturesMakeTheVariantUnsupported)
{
    auto parsed = Sub("!!GLES textured");
    parsed->valueParams.push_back({"_Tint", kParamFloat, 2, 4});
    parsed->matrixParams.push_back({"_Rotation", 6, 4});
    for (int i = 0; i < 3; ++i)
        parsed->textureParams.push_back({"_Tex" + std::to_string(i), i, i, 2});
    parsed->bufferParams.push_back({"_Points", 0});

    std::unique_ptr<SubProgram> sub(BuildSubProgram(*parsed, errors, &used));
    // The made-up device reports no parameters of its own, which is why the parsed ones are added;
    // they go to the list of fog mode 0.
    const GpuProgramParameters& params = sub->GetParameters();
    EXPECT_NE(params.FindParam(GetPropertyID("_Tint")), nullptr);
    EXPECT_NE(params.FindParam(GetPropertyID("_Rotation")), nullptr);
    EXPECT_EQ(params.GetTextureParamCount(), 3);
    EXPECT_EQ(params.GetBufferParams().size(), 1u);
    EXPECT_TRUE(used.ids.count(GetPropertyID("_Tint")));
    EXPECT_TRUE(sub->IsSupported());

    // Three textures against two units: the GPU program itself is still supported, and it is the
    // variant that gets marked.
    GetGraphicsCaps().gles.maxTextureImageUnits = 2;
    std::unique_ptr<SubProgram> crowded(BuildSubProgram(*parsed, errors, &used));
    EXPECT_FALSE(crowded->IsSupported());
}

TEST_F(ProgramTest, TextureParametersBindCoordinatesByTheirTexGenMode)
{
    ParserProgram parsed;
    auto sub = Sub("!!GLES textured");
    const char* names[] = {"_Plain", "_Sphere", "_Object", "_Missing"};
    // The texture index i also selects the coordinate output checked below, so "_Sphere" stands
    // for output 1 and "_Object" for output 2.
    for (int i = 0; i < 4; ++i)
        sub->textureParams.push_back({names[i], i, i, 2});
    parsed.subPrograms.push_back(std::move(sub));
    ProgramRef program = Build(parsed);

    PropertySheet sheet;
    sheet.GetOrCreateTexEnv(GetPropertyID("_Plain"));
    sheet.GetOrCreateTexEnv(GetPropertyID("_Sphere")).env->SetTexGenMode(kTexGenSphereMap);
    sheet.GetOrCreateTexEnv(GetPropertyID("_Object")).env->SetTexGenMode(kTexGenObject);
    ChannelAssigns channels;
    BindTextureParamChannels(*program, channels, sheet);
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompTexCoord0), kShaderChannelTexCoord0);
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompNormal), kShaderChannelNormal);
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompTexCoord0 + 1), -1) << "sphere maps read normals";
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompTexCoord0 + 2), -1) << "object-linear reads nothing";
    // "_Missing" has no entry in the sheet and is bound like a plain texture. Its source is the
    // mesh's first coordinate set, although its own output is number 3.
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompTexCoord0 + 3), kShaderChannelTexCoord0);
}

TEST_F(ProgramTest, DestroyingAProgramHandsEveryVariantToTheDevice)
{
    {
        ProgramRef program = WithVariants({kA, kB, kC});
        program->AddRef();
        program->Release(kMemShader);
        // Creation, AddRef and Release leave one reference, held by the smart pointer. Leaving the
        // scope drops it, and the three variants' destructors then pass their GPU programs to the
        // device.
        EXPECT_EQ(device.destroyedSubPrograms, 0) << "a holder is left";
    }
    EXPECT_EQ(device.destroyedSubPrograms, 3);
}

} // namespace
