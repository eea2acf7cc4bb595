// The warm-up over parsed Shader objects on a recording device: each program
// variant drawn once with its keywords, passes without programs once, a
// shader without a runtime form skipped, and the device and keywords left as
// they were.

#include "Runtime/camera/warmup/ShaderObjectsWarmupSource.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/programs/tests/ProgramTestDevice.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The resource lookup in SetUp is a lambda without captures, so it can reach the error shader only
// through static storage.
Shader* g_WarmupErrorShader = nullptr;

// The print hook captures nothing either, so its text gathers in this static string. It outlives
// each test, which is why SetUp clears it.
std::string& PrintedByWarmup()
{
    static std::string printed;
    return printed;
}

// A pass whose vertex program has two keyword variants and whose fragment
// program has one, then a fixed-function pass.
std::string VariantShaderText()
{
    // Makes one gles subprogram that needs the given keyword. Both stages share one source text,
    // split by the VERTEX and FRAGMENT defines.
    auto variant = [](const char* keyword) {
        return std::string("SubProgram \"gles \" { Keywords { \"") + keyword + R"(" } Bind "vertex" Vertex "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0); }
#endif
" } )";
    };
    return R"(Shader "Warm/Variants" { SubShader {
        Pass { Program "vp" { )" +
           variant("WARM_ONE") + variant("WARM_TWO") + R"( }
               Program "fp" { SubProgram "gles " { "!!GLES" } } }
        Pass { Color (1, 1, 1, 1) } } })";
}

// Gives each test a reset keyword table, an error shader that can be looked up by name, and
// captured console output. Objects passed through Keep belong to the fixture and are destroyed in
// TearDown.
class ShaderObjectsWarmup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tintora::InitializeRuntime();
        GlobalShaderKeywords().Reset();
        // Kept first, so the reverse loop in TearDown destroys it last. It is a live shader
        // itself, and the counts expected by the tests include it.
        g_WarmupErrorShader = Keep(ProduceObject<Shader>());
        ASSERT_TRUE(g_WarmupErrorShader->SetScript(
            R"(Shader "Hidden/InternalErrorShader" { SubShader { Pass { Color (1,0,1,1) } } })"));
        ShaderServices services;
        // Answers only for the Shader class together with this exact name; every other lookup gets
        // null.
        services.findBuiltinResource = [](int classID, const char* name) -> Object* {
            return classID == ClassID(Shader) && std::string(name) == "Internal-ErrorShader.shader"
                       ? g_WarmupErrorShader
                       : nullptr;
        };
        SetShaderServices(&services);
        PrintedByWarmup().clear();
        // Formats into 256 bytes, so a longer message would be cut to 255 characters; the summary
        // line is far shorter.
        SetPrintHook([](int, const char* format, va_list args) {
            char line[256];
            std::vsnprintf(line, sizeof(line), format, args);
            PrintedByWarmup() += line;
            return 0;
        });
    }
    void TearDown() override
    {
        // The hook goes first, so nothing printed during the teardown is added to the captured
        // text.
        SetPrintHook(nullptr);
        // Newest first, so an object goes away before those that were made ahead of it.
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DestroyObjectAndFree(*object);
        Shader::StaticCleanup();
        g_WarmupErrorShader = nullptr;
        SetShaderServices(nullptr);
        GlobalShaderKeywords().Reset();
    }
    // Returns the pointer it was given, so a creation can be wrapped in place and still be
    // assigned.
    template <class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }

    ShaderTests::ProgramTestDevice device;
    std::vector<Object*> m_Objects;
};

// Three shaders are alive: the error shader, the variant shader and one without a text. The first
// part checks what the source reports about them, the second what a whole warm-up draws and
// restores.
TEST_F(ShaderObjectsWarmup, EveryVariantIsDrawnOnceWithItsKeywords)
{
    Shader* variants = Keep(ProduceObject<Shader>());
    ASSERT_TRUE(variants->SetScript(VariantShaderText()));
    Keep(ProduceObject<Shader>()); // never given a text: no runtime form
    const int one = ShaderKeywords::GetOrCreate("WARM_ONE");
    const int two = ShaderKeywords::GetOrCreate("WARM_TWO");
    const int other = ShaderKeywords::GetOrCreate("WARM_OTHER");
    // No variant uses this keyword, so finding it still on after the run shows that the keywords
    // were restored and not just cleared.
    GlobalShaderKeywords().Enable(other);

    // The constructor takes the list of live shaders, so all three have to exist by now.
    ShaderObjectsWarmupSource source(device);
    ASSERT_EQ(source.GetShaderCount(), 3);
    int variantShader = -1;
    int parsed = 0;
    // The order of the live shaders is not assumed. The variant shader is recognised by its two
    // passes, as the error shader has only one.
    for (int i = 0; i < source.GetShaderCount(); ++i)
    {
        parsed += source.HasParsedForm(i) ? 1 : 0;
        if (source.HasParsedForm(i) && source.GetPassCount(i) == 2)
            variantShader = i;
    }
    EXPECT_EQ(parsed, 2);
    ASSERT_GE(variantShader, 0);
    const ShaderWarmupPass first = source.GetPass(variantShader, 0);
    EXPECT_EQ(first.kind, 0);
    EXPECT_EQ(first.vertexVariantCount, 2);
    EXPECT_EQ(first.fragmentVariantCount, 1);
    // A keyword set is a 64-bit mask with one bit per keyword index, so a variant with a single
    // keyword is a single shifted bit.
    EXPECT_EQ(source.GetVariantKeywords(first.vertexVariants, 0), 1ull << one);
    EXPECT_EQ(source.GetVariantKeywords(first.vertexVariants, 1), 1ull << two);
    EXPECT_EQ(source.GetPass(variantShader, 1).vertexVariants, nullptr);
    // The identities must differ, or the walk would take the second pass for a repeat and leave it
    // out.
    EXPECT_NE(source.GetPass(variantShader, 1).identity, first.identity);

    // A copy taken before the run, as the warm-up loads its own projection in between.
    const Matrix4x4f projectionBefore = device.GetProjectionMatrix();
    const ShaderWarmupResult result = WarmupAllShaders(source);
    // The variant shader: 2 + 1 combinations; the error shader: 1.
    EXPECT_EQ(result.shaders, 2);
    EXPECT_EQ(result.combinations, 4);
    EXPECT_EQ(device.dynamicVBO.drawCount, 4);
    EXPECT_EQ(device.dynamicVBO.chunkMaxVertices, 3u);
    EXPECT_EQ(device.dynamicVBO.chunkKind, kDrawTriangleStrip);
    // 0x3F has its six low bits set, one for each of the six vertex channels named in the message.
    EXPECT_EQ(device.dynamicVBO.chunkMask, 0x3Fu) << "position, normal, colour, two uv sets, tangent";
    EXPECT_EQ(device.dynamicVBO.releasedVertices, 3u);
    // rfind from position 0 matches only at the start, so this is a prefix test; the elapsed time
    // that follows differs from run to run.
    EXPECT_EQ(PrintedByWarmup().rfind("Shader warmup: 2 shaders 4 combinations ", 0), 0u) << PrintedByWarmup();
    EXPECT_TRUE(GlobalShaderKeywords().IsEnabled(other));
    EXPECT_FALSE(GlobalShaderKeywords().IsEnabled(one));
    EXPECT_FALSE(GlobalShaderKeywords().IsEnabled(two));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(device.GetProjectionMatrix()[i], projectionBefore[i]) << i;
}

// Goes through WarmupLiveShaders, which makes its own source. A drawable shader is alive, so the
// zero counts come from the refused chunk and not from a lack of work.
TEST_F(ShaderObjectsWarmup, ARefusedChunkDrawsNothing)
{
    Shader* variants = Keep(ProduceObject<Shader>());
    ASSERT_TRUE(variants->SetScript(VariantShaderText()));
    device.dynamicVBO.refuseChunks = true;
    const ShaderWarmupResult result = WarmupLiveShaders();
    EXPECT_EQ(result.shaders, 0);
    EXPECT_EQ(device.dynamicVBO.drawCount, 0);
    // The walk returns before its summary line, so not even a line with zero counts appears.
    EXPECT_TRUE(PrintedByWarmup().empty());
}
} // namespace
