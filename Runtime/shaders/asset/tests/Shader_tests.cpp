// The shader asset: its written form, the name it answers, falling to the
// error shader, shadow passes, names of other shaders resolved from a baked
// list or the script mapper, the replacement queue and reloading.

#include "Runtime/objects/serialize/tests/TransferTestSupport.h"
#include "Runtime/shaders/asset/CGProgram.h"
#include "Runtime/shaders/asset/tests/ShaderAssetFixture.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/runtime/tests/ConsoleCapture.h"

#include <climits>

using ShaderAssetTests::ShaderAssetTest;
using ShaderTests::ConsoleCapture;

namespace
{
// The only pass comes from a shader these tests never register and there is no Fallback, so
// parsing leaves nothing to render with.
const char* const kUnsupportedText = R"(Shader "Broken/Missing" { SubShader { UsePass "Missing/PASS" } })";
// Subshader 0 holds the plain pass at index 0 and the caster at index 1; subshader 1 holds the
// collector at index 0 and forbids shadow casting. The tests below index passes by this order.
const char* const kShadowText = R"(Shader "Shadowed" {
    SubShader { Pass { Name "BASE" } Pass { Tags { "LightMode"="ShadowCaster" } } }
    SubShader { Tags { "ForceNoShadowCasting"="True" } Pass { Tags { "LightMode"="shadowcollector" } } } })";

// Builds by hand the bytes the binary transfer gives a string: a 32-bit length, low byte first,
// then the characters, then zeros up to a multiple of 4. The padding is measured on the whole
// buffer, so earlier entries must already end on such a boundary. "plain.shader" takes 4 + 12 = 16
// bytes and needs no padding.
void AppendString(serializetest::Bytes& bytes, const std::string& text)
{
    const UInt32 length = static_cast<UInt32>(text.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<UInt8>(length >> (8 * i)));
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}
} // namespace

// The flag is false at the time of writing, yet the stream must hold 1, so a written shader comes
// back as baked.
TEST_F(ShaderAssetTest, AShaderIsWrittenBakedWhateverItsFlagAndReadsTheFlagBack)
{
    Shader* shader = MakeShader(R"(Shader "Velto/Plain" { SubShader { Pass { } } })");
    shader->SetName("plain.shader");
    shader->SetBaked(false);
    const serializetest::Bytes written =
        serializetest::WriteWith([&](BinaryWriteTransfer& transfer) { shader->VirtualTransferWrite(transfer); });

    serializetest::Bytes expected;
    AppendString(expected, "plain.shader");
    AppendString(expected, shader->GetScript());
    AppendString(expected, "");
    expected.insert(expected.end(), {0, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(written, expected) << "name, text, path, no dependencies, baked 1 and padding";

    Shader* read = Keep(ProduceObject<Shader>());
    // Starting from false means a true answer below can only have come from the stream.
    read->SetBaked(false);
    const size_t end =
        serializetest::ReadWith(written, [&](BinaryReadTransfer& transfer) { read->VirtualTransferRead(transfer); });
    // The reader has to consume the trailing padding too, or whatever follows in a stream would be
    // read from the wrong place.
    EXPECT_EQ(end, written.size());
    EXPECT_TRUE(read->IsBaked());
    EXPECT_EQ(read->GetScript(), shader->GetScript());
}

TEST_F(ShaderAssetTest, AParsedShaderAnswersTheNameItsTextDeclares)
{
    Shader* shader = MakeShader(R"(Shader "Velto/Declared" { SubShader { Pass { } } })");
    // The object name is set after parsing and still does not replace the declared one in GetName.
    shader->SetName("file-name.shader");
    EXPECT_STREQ(shader->GetName(), "Velto/Declared");
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_NE(shader->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
}

TEST_F(ShaderAssetTest, AShaderThatCannotServeFallsToTheErrorShaderWithOneConsoleLine)
{
    // The capture must exist before SetScript, because the warning is printed during that call.
    ConsoleCapture console;
    Shader* shader = ProduceObject<Shader>();
    Keep(shader);
    EXPECT_FALSE(shader->SetScript(kUnsupportedText));
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(shader->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
    EXPECT_TRUE(console.Contains("WARNING: Shader Unsupported: 'Broken/Missing' - Setting to default shader.\n"))
        << console.Printed();
    // The declared name survives the failure: only the run-time shader is swapped for the default.
    EXPECT_STREQ(shader->GetName(), "Broken/Missing");
}

TEST_F(ShaderAssetTest, TheShutdownsClassCleanupFreesTheDefaultShaderAndMayRunTwice)
{
    // What the engine's shutdown runs for the class once all objects are destroyed.
    const ClassCallback cleanup = ClassRegistry::GetCallbacks(ClassID(Shader)).cleanup;
    ASSERT_NE(cleanup, nullptr);
    ConsoleCapture console;
    Shader* fallen = MakeShader(kUnsupportedText);
    // Checked before the cleanup, so that the null pointers afterwards show that the cleanup
    // cleared them and not that they were never set.
    ASSERT_EQ(fallen->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
    ASSERT_NE(Shader::GetDefaultRuntimeShader(), nullptr);
    // Shaders that fell to the default share its pointer. The cleanup has to clear it in each of
    // them, or they would point at freed memory.
    cleanup();
    EXPECT_EQ(Shader::GetDefaultRuntimeShader(), nullptr);
    EXPECT_EQ(fallen->GetRuntimeShader(), nullptr) << "no shader keeps the freed default";
    EXPECT_EQ(s_ErrorShader->GetRuntimeShader(), nullptr);
    EXPECT_FALSE(Tintora::IsRuntimeInitialized());
    // The second run meets a null default and a runtime already shut down, and must leave both as
    // they are.
    cleanup();
    EXPECT_EQ(Shader::GetDefaultRuntimeShader(), nullptr);
    EXPECT_FALSE(Tintora::IsRuntimeInitialized());
}

TEST_F(ShaderAssetTest, ShadowPassesAreFoundByLightModeAndHonourTheSubShadersShadowChoice)
{
    Shader* shader = MakeShader(kShadowText);
    Tintora::RuntimeShader& runtime = *shader->GetRuntimeShader();
    Tintora::RuntimePass* caster = runtime.GetSubShader(0).passes[1];
    Tintora::RuntimePass* collector = runtime.GetSubShader(1).passes[0];
    EXPECT_EQ(shader->GetShadowCasterPass(), caster);
    EXPECT_EQ(shader->GetShadowCollectorPass(), collector) << "light modes compare without regard to case";

    // The argument is a subshader index; -1 gives the same caster here as index 0.
    EXPECT_EQ(shader->GetShadowCasterPassToUse(0), caster);
    EXPECT_EQ(shader->GetShadowCasterPassToUse(-1), caster);
    // The shader does have a caster, in subshader 0, but the tag on subshader 1 wins when that one
    // is in use. The tag does not affect its collector.
    EXPECT_EQ(shader->GetShadowCasterPassToUse(1), nullptr) << "the second subshader casts no shadows";
    EXPECT_EQ(shader->GetShadowCollectorPassToUse(1), collector);
}

TEST_F(ShaderAssetTest, BakedShadersResolveNamesOnlyAmongTheirDependencies)
{
    Shader* vertexLit = MakeShader(R"(Shader "VertexLit" { SubShader { Pass { Name "LIT" } } })");
    mapper->AddShader(vertexLit, "VertexLit");
    // The UsePass can't be resolved in any of the cases, so support depends on the Fallback alone.
    const std::string text = R"(Shader "Uses" { SubShader { UsePass "Missing/PASS" } Fallback " VertexLit" })";

    struct Case
    {
        bool baked;
        bool listed;
        bool supported;
    };
    const Case cases[] = {
        {true, true, true},    // the old name " VertexLit" finds the shader named "VertexLit"
        {true, false, false},  // an empty baked list never asks the script mapper
        {false, false, true},  // not baked: the script mapper finds it and it is recorded
    };
    for (const Case& c : cases)
    {
        Shader* shader = Keep(ProduceObject<Shader>());
        // The flag and the list must be in place before SetScript, since names are resolved while
        // the text is parsed.
        shader->SetBaked(c.baked);
        if (c.listed)
            shader->GetDependencies().push_back(PPtr<Shader>(vertexLit));
        shader->SetScript(text);
        EXPECT_EQ(shader->IsSupported(), c.supported) << c.baked << c.listed;
        if (!c.baked)
        {
            // The list was empty before the parse, so its one entry is the fallback. The
            // unresolved "Missing" leaves no entry.
            ASSERT_EQ(shader->GetDependencies().size(), 1u);
            EXPECT_EQ(shader->GetDependencies()[0].GetInstanceID(), vertexLit->GetInstanceID());
            // If a parse appended to the old list instead of starting over, the count would now be
            // 2.
            shader->SetScript(text);
            EXPECT_EQ(shader->GetDependencies().size(), 1u) << "a reparse records afresh";
        }
    }
}

TEST_F(ShaderAssetTest, ADependencyLineNamesAShaderTheAssetFindsByName)
{
    Shader* detail = MakeShader(R"(Shader "Velto/Detail" { SubShader { Pass { } } })");
    mapper->AddShader(detail, "Velto/Detail");
    Shader* shader = MakeShader(R"(Shader "Velto/Terrain" {
        SubShader { Pass { } } Dependency "DetailShader" = "Velto/Detail" Dependency "Empty" = "" })");
    // Written baked, the shader finds its dependency in the list the build recorded.
    EXPECT_EQ(shader->GetDependency("DetailShader"), detail);
    // Only the flag changes and nothing is reparsed, so the answer must now come from the list
    // filled while the shader was not baked.
    shader->SetBaked(true);
    EXPECT_EQ(shader->GetDependency("DetailShader"), detail);
    EXPECT_EQ(shader->GetDependency("Empty"), nullptr);
    EXPECT_EQ(shader->GetDependency("detailshader"), nullptr) << "names compare exactly";
}

TEST_F(ShaderAssetTest, QueuedShadersGoToTheDefaultShaderOnce)
{
    Shader* shader = MakeShader(R"(Shader "Velto/Queued" { SubShader { Pass { } } })");
    // Confirms the shader has a run-time form of its own first, so its loss below is due to the
    // queue.
    ASSERT_TRUE(shader->IsSupported());
    Shader::QueueForDefaultShader(shader);
    // A shader queued twice and a null entry must both be harmless to the replacement that
    // follows.
    Shader::QueueForDefaultShader(shader);
    Shader::QueueForDefaultShader(nullptr);
    Shader::ReplaceQueuedShaders();
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(shader->GetShadowCasterPass(), nullptr);
    // The queue is already drained, so this call must leave the shader on the default.
    Shader::ReplaceQueuedShaders();
    EXPECT_EQ(shader->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
}

TEST_F(ShaderAssetTest, ReloadingRebuildsEveryShaderAndLeavesTheErrorShaderAlone)
{
    Shader* shader = MakeShader(kShadowText);
    // Kept to compare by address later: the error shader must keep the same run-time object, not
    // get an equal new one.
    Tintora::RuntimeShader* errorRuntime = Shader::GetDefaultRuntimeShader();

    std::vector<int> list;
    // Fills the list with the instance IDs of the unloaded shaders, which ReparseAll then takes.
    // Between the two calls a listed shader has no run-time shader at all, not even the default.
    Shader::UnloadAll(list);
    EXPECT_EQ(shader->GetRuntimeShader(), nullptr);
    EXPECT_TRUE(shader->NeedsParsing());
    EXPECT_EQ(s_ErrorShader->GetRuntimeShader(), errorRuntime);
    EXPECT_NE(std::find(list.begin(), list.end(), shader->GetInstanceID()), list.end());

    Shader::ReparseAll(list);
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_NE(shader->GetShadowCasterPass(), nullptr);
    EXPECT_EQ(Shader::GetDefaultRuntimeShader(), errorRuntime);

    // One call that must end in the same state as the unload and reparse pair above.
    Shader::ReloadAll();
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_EQ(s_ErrorShader->GetRuntimeShader(), errorRuntime);
}

TEST_F(ShaderAssetTest, AShaderReadOnTheLoadingThreadWaitsToBeParsedByTheOneThatNeedsIt)
{
    // The creation mode marks the object as made off the main thread, although the test itself
    // runs on one thread.
    Shader* base = Keep(static_cast<Shader*>(
        Object::CreateByClassID(ClassID(Shader), 0, kMemBaseObject, kCreateObjectFromNonMainThread)));
    // AssignScript only stores the text. SetScript would parse it at once and leave nothing to
    // wait for.
    base->AssignScript(R"(Shader "Velto/Base" { SubShader { Pass { Name "P" } } })");
    base->AwakeAfterLoadThreaded();
    EXPECT_TRUE(base->NeedsParsing());
    EXPECT_EQ(base->GetRuntimeShader(), nullptr);

    Shader* user = Keep(ProduceObject<Shader>());
    user->SetBaked(true);
    // The script mapper is never told of base, so this list is the only way the UsePass can reach
    // it.
    user->GetDependencies().push_back(PPtr<Shader>(base));
    // Parsing user needs a pass of base, which forces the delayed parse of base in the middle of
    // this one.
    user->SetScript(R"(Shader "Velto/User" { SubShader { UsePass "Velto/Base/P" } })");
    EXPECT_TRUE(user->IsSupported());
    EXPECT_FALSE(base->NeedsParsing());
    EXPECT_STREQ(user->GetName(), "Velto/User") << "the nested parse keeps the outer shader's name";
}

TEST_F(ShaderAssetTest, LevelsOfDetailChangeOnlyWhenTheValueDoes)
{
    // The subshader in use is the first whose LOD does not exceed the limit. Under 250, LOD 300 is
    // passed over and LOD 200 at index 1 is taken.
    Shader* shader = MakeShader(R"(Shader "lod" { SubShader { LOD 300 Pass { } } SubShader { LOD 200 Pass { } } })");
    EXPECT_EQ(shader->GetDefaultSubShaderIndex(), 0);
    Shader::SetGlobalMaximumLOD(250);
    EXPECT_EQ(Shader::GetGlobalMaximumLOD(), 250);
    EXPECT_EQ(shader->GetDefaultSubShaderIndex(), 1);
    // The shader's own limit overrides the global one: 400 admits LOD 300 again although the
    // global limit is still 250. Setting -1 hands the choice back to the global limit.
    shader->SetMaximumLOD(400);
    EXPECT_EQ(shader->GetDefaultSubShaderIndex(), 0);
    shader->SetMaximumLOD(-1);
    EXPECT_EQ(shader->GetDefaultSubShaderIndex(), 1);
    // The limit is shared by all shaders, so it is raised again for the tests that run after this
    // one.
    Shader::SetGlobalMaximumLOD(INT_MAX);
}

TEST_F(ShaderAssetTest, AProgramSourceAssetKeepsItsTextAndDeclaresNoName)
{
    CGProgram* program = Keep(ProduceObject<CGProgram>());
    // This is bare program text without a Shader block, so there is no name to find in it and it
    // must come back unchanged.
    program->AssignScript("float4 main() : COLOR { return 1; }");
    const serializetest::Bytes written =
        serializetest::WriteWith([&](BinaryWriteTransfer& transfer) { program->VirtualTransferWrite(transfer); });
    CGProgram* read = Keep(ProduceObject<CGProgram>());
    serializetest::ReadWith(written, [&](BinaryReadTransfer& transfer) { read->VirtualTransferRead(transfer); });
    EXPECT_EQ(read->GetScript(), program->GetScript());
    EXPECT_EQ(read->GetDeclaredName(), "");
    EXPECT_EQ(read->GetClassID(), 109);
}
