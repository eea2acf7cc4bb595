// Runtime shaders built from small texts: which subshader serves by default
// and per rendering path, queues, tags, fallbacks, UsePass and dependencies.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/TexEnv.h"
#include "Runtime/shaders/runtime/tests/ConsoleCapture.h"
#include "Runtime/shaders/runtime/tests/RuntimeShaderFixture.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"

#include <climits>

using namespace Tintora;
using ShaderTests::ConsoleCapture;
using ShaderTests::RuntimeShaderTest;

namespace
{
// Joins the pass names with commas, so a single comparison checks how many passes there are, their
// order and their names. A subshader with no passes gives an empty string. The expected texts are
// in upper case because a pass declared as Name "c1" reports itself as "C1".
std::string PassNames(const RuntimeSubShader& subShader)
{
    std::string names;
    // The comma is put in front of every name but the first: "TWICE" and then ",TWICE" give
    // "TWICE,TWICE".
    for (const RuntimePass* pass : subShader.passes)
        names += (names.empty() ? "" : ",") + pass->GetName();
    return names;
}
} // namespace

// A subshader fits when its LOD is not above the limit in force, and the first that fits is taken
// in text order. At 250 the one with LOD 300 is passed over and the one with LOD 200, index 1,
// serves.
TEST_F(RuntimeShaderTest, TheDefaultSubShaderIsTheFirstWhoseLODFits)
{
    const char* text = R"(Shader "lod" { SubShader { LOD 300 Pass { } } SubShader { LOD 200 Pass { } } })";
    RuntimeShader* shader = Build(text);
    ASSERT_NE(shader, nullptr) << Messages();
    EXPECT_EQ(shader->defaultSubShader, 0) << "the global maximum is 2147483647 at start";

    shader->SetMaximumLOD(250);
    EXPECT_EQ(shader->defaultSubShader, 1);
    EXPECT_EQ(shader->pathSubShader[kPathVertexLit], 1);

    // With nothing that fits, the two results differ: defaultSubShader falls back to 0, still a
    // valid index, while every rendering path says -1. Code that reads pathSubShader therefore has
    // to be ready for -1.
    shader->SetMaximumLOD(100);
    EXPECT_EQ(shader->defaultSubShader, 0) << "none fits: the first";
    for (int path = 0; path < kPathCount; ++path)
        EXPECT_EQ(shader->pathSubShader[path], -1) << path;

    // The shader's own limit must go first, since it still stands at 100 and would hide what the
    // global one does. The selection is then recomputed explicitly after the global limit changes.
    shader->SetMaximumLOD(-1);
    SetGlobalMaximumLOD(250);
    shader->UpdateSubShaderSelection();
    EXPECT_EQ(shader->defaultSubShader, 1) << "-1 follows the global maximum";
    // The limit belongs to the process, not to this shader, so it goes back to its starting value.
    SetGlobalMaximumLOD(INT_MAX);
}

// Each case gives the subshader index expected for the four paths, with -1 for a path that nothing
// serves. In "b" the order lets both serve: forward takes 0 and vertex-lit takes 1. In "a" the
// vertex-lit subshader comes first, so forward gets -1.
TEST_F(RuntimeShaderTest, RenderingPathsTakeTheFirstSubShaderThatServesThem)
{
    struct Case
    {
        const char* text;
        int vertexLit, lightmapped, forward, deferred;
        // Bit mask of the paths subshader 0 can serve. Vertex-lit is 1 and forward is 4, so the
        // ALWAYS passes of "c" give 1 + 4 = 5. Lightmapped and deferred together give 2 + 8 = 10
        // in "d", where the ForwardAdd pass alone adds no forward bit.
        int renderPaths0;
    };
    const Case cases[] = {
        // A forward subshader after a vertex-lit one gives way to it.
        {R"(Shader "a" { SubShader { Pass { Tags { "LightMode"="Vertex" } } }
                         SubShader { Pass { Tags { "LightMode"="ForwardBase" } } } })",
         0, -1, -1, -1, 1},
        {R"(Shader "b" { SubShader { Pass { Tags { "LightMode"="ForwardBase" } } }
                         SubShader { Pass { Tags { "LightMode"="Vertex" } } } })",
         1, -1, 0, -1, 4},
        // Only ALWAYS passes serve vertex-lit and forward.
        {R"(Shader "c" { SubShader { Pass { } Pass { Tags { "LightMode"="Always" } } } })", 0, -1, 0, -1, 5},
        {R"(Shader "d" { SubShader { Pass { Tags { "LightMode"="VertexLM" } } Pass { Tags { "LightMode"="PrepassBase" } }
                                     Pass { Tags { "LightMode"="ForwardAdd" } } } })",
         -1, 0, -1, 0, 10},
    };
    for (const Case& c : cases)
    {
        RuntimeShader* shader = Build(c.text);
        ASSERT_NE(shader, nullptr) << c.text << Messages();
        EXPECT_EQ(shader->pathSubShader[kPathVertexLit], c.vertexLit) << c.text;
        EXPECT_EQ(shader->pathSubShader[kPathLightmapped], c.lightmapped) << c.text;
        EXPECT_EQ(shader->pathSubShader[kPathForward], c.forward) << c.text;
        EXPECT_EQ(shader->pathSubShader[kPathDeferred], c.deferred) << c.text;
        EXPECT_EQ(shader->GetSubShader(0).renderPaths, c.renderPaths0) << c.text;
    }
}

// A queue tag is a known name in any letter case with an optional signed offset: "overlay+10" is
// 4000 + 10 = 4010 and "Geometry-1" is 2000 - 1 = 1999. An unknown name such as "Geometryx" is
// logged and the shader still builds, with queue 2000.
TEST_F(RuntimeShaderTest, QueueTagsNameAQueueWithAnOffset)
{
    struct Case
    {
        const char* value;
        int queue;
        bool error;
    };
    const Case cases[] = {
        {"Transparent", 3000, false}, {"overlay+10", 4010, false}, {"Geometry-1", 1999, false},
        {"AlphaTest", 2450, false},   {"Background", 1000, false}, {"Geometryx", 2000, true},
        {"Later", 2000, true},
    };
    for (const Case& c : cases)
    {
        // One capture per case, so that a message logged for one value is not found when the next
        // is checked.
        testsupport::LogCapture log;
        const std::string text =
            std::string(R"(Shader "q" { SubShader { Tags { "Queue"=")") + c.value + R"(" } Pass { } } })";
        RuntimeShader* shader = Build(text);
        ASSERT_NE(shader, nullptr) << Messages();
        EXPECT_EQ(shader->queue, c.queue) << c.value;
        EXPECT_EQ(shader->GetSubShaderQueue(0), c.queue) << c.value;
        // Compared with the flag rather than just expected, so a valid value must also stay
        // silent.
        EXPECT_EQ(log.Contains(std::string("Undefined Queue: '") + c.value + "'"), c.error) << c.value;
    }
}

// The limit of 200 rules out the subshader with LOD 500 and makes index 1 the default. RenderType
// is set on subshader 0 alone, which is what tells the two ways of asking for a tag apart.
TEST_F(RuntimeShaderTest, TagsOfTheDefaultOrOfTheFirstSubShaderThatHasThem)
{
    RuntimeShader* shader = Build(R"(Shader "t" {
        SubShader { LOD 500 Tags { "RenderType"="Far" } Pass { } }
        SubShader { LOD 100 Tags { "IgnoreProjector"="True" "ForceNoShadowCasting"="true" } Pass { } } })");
    ASSERT_NE(shader, nullptr) << Messages();
    shader->SetMaximumLOD(200);
    const int renderType = GetShaderTagID("RENDERTYPE");
    // With true only the default subshader is asked, and it has no RenderType, hence -1. With
    // false the search goes on to the other subshaders and finds "Far" on index 0.
    EXPECT_EQ(shader->GetTag(renderType, true), -1);
    EXPECT_EQ(shader->GetTag(renderType, false), GetShaderTagID("Far"));
    // "True" here and "true" for the shadow tag both count as set, as tag values compare without
    // regard to case.
    EXPECT_TRUE(shader->ignoreProjector);
    EXPECT_TRUE(shader->GetSubShader(0).castsShadows);
    EXPECT_FALSE(shader->GetSubShader(1).castsShadows);
}

TEST_F(RuntimeShaderTest, DefaultPropertiesComeFromThePropertiesBlock)
{
    RuntimeShader* shader = Build(R"(Shader "p" {
        Properties {
            _Color ("Color", Color) = (0.5, 0.25, 1, 1)
            _Offset ("Offset", Vector) = (1, 2, 3, 4)
            _Gloss ("Gloss", Range(0, 2)) = 1.5
            _MainTex ("Base", 2D) = "white" { TexGen SphereMap }
        }
        SubShader { Pass { } } })");
    ASSERT_NE(shader, nullptr) << Messages();
    const PropertySheet& sheet = shader->GetDefaultProperties();
    // Color and Vector values are both read back through FindVector; IsColorProperty is what keeps
    // them apart.
    EXPECT_TRUE(sheet.IsColorProperty(GetPropertyID("_Color")));
    EXPECT_FLOAT_EQ(sheet.FindVector(GetPropertyID("_Color"))->y, 0.25f);
    EXPECT_FLOAT_EQ(sheet.FindVector(GetPropertyID("_Offset"))->w, 4.0f);
    EXPECT_FLOAT_EQ(*sheet.FindFloat(GetPropertyID("_Gloss")), 1.5f);
    const TexEnv* env = sheet.FindTexEnv(GetPropertyID("_MainTex"));
    ASSERT_NE(env, nullptr);
    // The 2D in the declaration gives dimension 2, and TexGen SphereMap gives mode 1.
    EXPECT_EQ(env->GetDeclaredDimension(), 2);
    EXPECT_EQ(env->GetTexGenMode(), 1);

    // The sheet is handed over with a reference that the caller has to release. Its float values
    // equal the defaults, but its texture environment is a separate object, so a material can
    // change its own without touching the shader's.
    PropertySheet* copy = shader->CreateMaterialProperties();
    EXPECT_NE(copy->FindTexEnv(GetPropertyID("_MainTex")), env) << "a material's environments are its own";
    EXPECT_FLOAT_EQ(*copy->FindFloat(GetPropertyID("_Gloss")), 1.5f);
    copy->Release(kMemShader);
}

// Three ways to end up with no shader: a text that breaks off inside a pass, and two whose only
// subshader is dropped because its UsePass names a shader that is not there.
TEST_F(RuntimeShaderTest, ErrorsStopTheBuildAndAShaderWithoutSubShadersIsNone)
{
    EXPECT_EQ(Build(R"(Shader "x" { SubShader { Pass { )"), nullptr);
    EXPECT_TRUE(library->errors.HasErrors());

    // Every subshader dropped: a warning, unless the text turns fallbacks off.
    const char* use = R"(Shader "u" { SubShader { UsePass "Missing/PASS" } })";
    EXPECT_EQ(Build(use), nullptr);
    EXPECT_NE(Messages().find("No subshaders can run on this graphics card"), std::string::npos);
    const char* useOff = R"(Shader "u" { SubShader { UsePass "Missing/PASS" } Fallback Off })";
    EXPECT_EQ(Build(useOff), nullptr);
    // This holds only because each build starts with an empty message list; otherwise the warning
    // from the build before would still be found.
    EXPECT_EQ(Messages().find("No subshaders can run"), std::string::npos);
}

TEST_F(RuntimeShaderTest, AFallbackToItselfIsDroppedWithAWarning)
{
    // The library does hold a shader named "self", so a lookup would succeed and append its
    // subshader, making two. The count of 1 below thus shows that the fallback was dropped for its
    // name, not for want of a target.
    library->texts["self"] = R"(Shader "self" { SubShader { Pass { } } })";
    RuntimeShader* shader = Build(R"(Shader "self" { SubShader { Pass { } } Fallback "self" })");
    ASSERT_NE(shader, nullptr);
    EXPECT_NE(Messages().find("can't fallback to the same shader name 'self'"), std::string::npos);
    EXPECT_EQ(shader->GetSubShaderCount(), 1);
    EXPECT_TRUE(shader->fallbackName.empty());
}

// Fallbacks are resolved from the inside out. C has 2 subshaders, B becomes 1 + 2 = 3, and A
// becomes 1 + 3 = 4, its own first and then B's list in B's order.
TEST_F(RuntimeShaderTest, AFallbackChainAppendsEveryLinkInOrder)
{
    library->texts["B"] = R"(Shader "B" { SubShader { Pass { Name "b" } } Fallback "C" })";
    library->texts["C"] = R"(Shader "C" { SubShader { Pass { Name "c1" } } SubShader { Pass { Name "c2" } } })";
    RuntimeShader* shader = Build(R"(Shader "A" { SubShader { Pass { Name "a" } } Fallback "B" })");
    ASSERT_NE(shader, nullptr) << Messages();
    ASSERT_EQ(shader->GetSubShaderCount(), 4);
    EXPECT_EQ(PassNames(shader->GetSubShader(0)), "A");
    EXPECT_EQ(PassNames(shader->GetSubShader(1)), "B");
    EXPECT_EQ(PassNames(shader->GetSubShader(2)), "C1");
    EXPECT_EQ(PassNames(shader->GetSubShader(3)), "C2");
    // The copies share C's passes.
    EXPECT_EQ(shader->GetSubShader(2).passes[0], library->built["C"]->GetSubShader(0).passes[0]);
    EXPECT_EQ(shader->GetSubShader(2).passes[0]->GetRefCount(), 3) << "C's own, B's copy, A's copy";
}

// Neither missing shader is an error: the build gives a shader and each gap is printed to the
// console with the shader's name, the missing name and, for a dependency, its key.
TEST_F(RuntimeShaderTest, AMissingFallbackOrDependencyIsPrintedAndTheBuildGoesOn)
{
    library->texts["Found"] = R"(Shader "Found" { SubShader { Pass { } } })";
    ConsoleCapture console;
    RuntimeShader* shader = Build(R"(Shader "m" { SubShader { Pass { } } Fallback "Gone"
        Dependency "Base" = "Found" Dependency "Detail" = "Lost" })");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(console.Contains("Shader 'm': fallback shader 'Gone' not found\n")) << console.Printed();
    EXPECT_TRUE(console.Contains("Shader 'm': dependency 'Detail' shader 'Lost' not found\n")) << console.Printed();
    EXPECT_FALSE(console.Contains("'Found'"));
    ASSERT_NE(shader->FindDependency("Base"), nullptr);
    // A dependency is kept as the name of the shader it leads to, not as a pointer to it.
    EXPECT_EQ(*shader->FindDependency("Base"), "Found");
    EXPECT_EQ(shader->FindDependency("base"), nullptr) << "names compare exactly";
}

TEST_F(RuntimeShaderTest, AFallbackCycleIsRefusedWithAMessage)
{
    // A's build finds B, whose build names A again: B is built without it,
    // and A gets B's own subshader once.
    library->texts["B"] = R"(Shader "B" { SubShader { Pass { Name "b" } } Fallback "A" })";
    ConsoleCapture console;
    RuntimeShader* shader = Build(R"(Shader "A" { SubShader { Pass { Name "a" } } Fallback "B" })");
    ASSERT_NE(shader, nullptr);
    // The library has no text for "A", so an ordinary lookup would have said "not found". The
    // other message shows that the names of shaders under construction are checked.
    EXPECT_TRUE(console.Contains("Shader 'B': fallback shader 'A' is being built itself")) << console.Printed();
    // One subshader of A's own and one of B's.
    ASSERT_EQ(shader->GetSubShaderCount(), 2);
    EXPECT_EQ(PassNames(shader->GetSubShader(1)), "B");
    EXPECT_EQ(CurrentShaderName(), "A") << "the nested build leaves the outer shader's name";

    // A UsePass into the shader being built has nothing to take from.
    RuntimeShader* loop = Build(R"(Shader "Loop" { SubShader { UsePass "Loop/P" } SubShader { Pass { Name "p" } } })");
    ASSERT_NE(loop, nullptr);
    // The first subshader is dropped with its UsePass, which leaves the one that declares "p".
    // This refusal is read from the build's messages, while the fallback's above went to the
    // console.
    EXPECT_EQ(loop->GetSubShaderCount(), 1);
    EXPECT_NE(Messages().find("UsePass: shader 'Loop' is being built itself"), std::string::npos) << Messages();
}

// A reference is split at its last slash: "Dir/Sub/DEEP" means pass DEEP of shader "Dir/Sub". The
// pass name must match the stored upper-case name exactly, so "Other/base" finds nothing, and
// "Other/SECOND" fails because that pass sits in the second subshader. A name carried by several
// passes brings them all, in order.
TEST_F(RuntimeShaderTest, UsePassTakesNamedPassesFromTheFirstSubShader)
{
    library->texts["Other"] = R"(Shader "Other" {
        SubShader { Pass { Name "base" } Pass { Name "twice" Lighting On } Pass { Name "twice" } }
        SubShader { Pass { Name "second" } } })";
    library->texts["Dir/Sub"] = R"(Shader "Dir/Sub" { SubShader { Pass { Name "deep" } } })";
    struct Case
    {
        const char* reference;
        const char* passes;  // null: the subshader is dropped
        const char* error;
    };
    const Case cases[] = {
        {"Other/BASE", "BASE", nullptr},
        {"Other/TWICE", "TWICE,TWICE", nullptr},
        {"Dir/Sub/DEEP", "DEEP", nullptr},
        {"Other/base", nullptr, nullptr},
        {"Other/SECOND", nullptr, nullptr},
        {"Nowhere/BASE", nullptr, nullptr},
        {"/BASE", nullptr, "UsePass: unable to separate shader/passname part in '/BASE'"},
        {"NoSlash", nullptr, "UsePass: unable to separate shader/passname part in 'NoSlash'"},
    };
    for (const Case& c : cases)
    {
        // The second subshader keeps the shader buildable when the first is dropped, so a failed
        // reference shows as one subshader named OWN instead of as a null shader.
        const std::string text = std::string(R"(Shader "user" { SubShader { UsePass ")") + c.reference +
                                 R"(" } SubShader { Pass { Name "own" } } })";
        RuntimeShader* shader = Build(text);
        ASSERT_NE(shader, nullptr) << c.reference;
        if (c.passes != nullptr)
        {
            ASSERT_EQ(shader->GetSubShaderCount(), 2) << c.reference;
            EXPECT_EQ(PassNames(shader->GetSubShader(0)), c.passes) << c.reference;
            // passCount is stored apart from the vector and has to include the passes a UsePass
            // brought in.
            EXPECT_EQ(shader->GetSubShader(0).passCount, static_cast<int>(shader->GetSubShader(0).passes.size()));
        }
        else
        {
            ASSERT_EQ(shader->GetSubShaderCount(), 1) << c.reference;
            EXPECT_EQ(PassNames(shader->GetSubShader(0)), "OWN") << c.reference;
        }
        if (c.error != nullptr)
        {
            EXPECT_NE(Messages().find(c.error), std::string::npos) << Messages();
        }
    }
}

TEST_F(RuntimeShaderTest, AUsePassShaderNameLongerThanItsBufferIsRefused)
{
    const std::string longName(300, 'n');
    // The target exists under its 300-character name, so only the length can be the reason for the
    // refusal.
    library->texts[longName] = "Shader \"" + longName + "\" { SubShader { Pass { Name \"p\" } } }";
    const std::string text = "Shader \"user\" { SubShader { UsePass \"" + longName +
                             "/P\" } SubShader { Pass { } } }";
    RuntimeShader* shader = Build(text);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetSubShaderCount(), 1);
    EXPECT_NE(Messages().find("UsePass: shader name longer than 255 characters"), std::string::npos) << Messages();
    // Find enters every name it has a text for into built, so a missing entry proves that the
    // lookup did not happen.
    EXPECT_TRUE(library->built.find(longName) == library->built.end()) << "never looked up";
}

// The list holds each property once, in order of first use: Blend gives _Src and _Dst, the ZWrite
// after it repeats _Src, and the next pass adds _Cull.
TEST_F(RuntimeShaderTest, StatePropertiesAreCollectedOnceAndHashedByValue)
{
    RuntimeShader* shader = Build(R"(Shader "s" { Properties { _Src ("Src", Float) = 5 }
        SubShader { Pass { Blend [_Src] [_Dst] ZWrite [_Src] } Pass { Cull [_Cull] } Pass { ZWrite [_Src] } } })");
    ASSERT_NE(shader, nullptr) << Messages();
    const std::vector<ShaderPropertyID> expected = {GetPropertyID("_Src"), GetPropertyID("_Dst"),
                                                    GetPropertyID("_Cull")};
    EXPECT_EQ(shader->stateProperties, expected);
    // Values the shader does not declare make the pass hash them at draw time.
    EXPECT_TRUE(shader->GetSubShader(0).passes[0]->GetState().HasPropertyStates());
    // This pass uses only _Src, which the Properties block declares; the first pass also uses the
    // undeclared _Dst.
    EXPECT_FALSE(shader->GetSubShader(0).passes[2]->GetState().HasPropertyStates());

    PropertySheet* material = shader->CreateMaterialProperties();
    // _Dst is not in the sheet yet, and hashing has to cope with that. Setting it afterwards must
    // change the result, as _Dst is in the shader's list.
    const uint32_t before = HashPropertyValues(shader->stateProperties, *material);
    material->SetFloat(GetPropertyID("_Dst"), 10);
    EXPECT_NE(HashPropertyValues(shader->stateProperties, *material), before);
    EXPECT_EQ(HashPropertyValues({}, *material), 0u);
    material->Release(kMemShader);
}
