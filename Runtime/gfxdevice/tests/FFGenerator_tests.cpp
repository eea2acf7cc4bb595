// The fixed-function generator: keys from device state, the text of a few
// keys against kept golden texts, each combiner operation's statement, and
// every catalogue key compiled and linked by Mesa at both GLSL versions,
// with the generated program's uniforms and samplers.

#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamValues.h"
#include "Runtime/gfxdevice/gles/FFProgramGLES.h"
#include "Runtime/gfxdevice/gles/FFProgramKeyGLES.h"
#include "Runtime/gfxdevice/gles/FFShaderGenerator.h"
#include "Runtime/gfxdevice/gles/GLSLCompile.h"
#include "Runtime/gfxdevice/gles/TextureUnitStateGLES.h"
#include "Runtime/gfxdevice/tests/probe/FFKeyCatalogue.h"
#include "Runtime/gfxdevice/programs/ShaderPropertyIDs.h"
#include "Runtime/gfxdevice/tests/GfxTestSupport.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using GfxDeviceTests::GLContextTest;

namespace
{
// Checks the fixed-function path in stages: device state packed into a key, GLSL text written from
// the key, and a program that the driver links from that text. The tests without a GL context
// compare key fields and strings, while those on a context go through a helper that prints both
// texts when a build fails. Keys come either from a state filled in by the test or from a
// catalogue name; an unknown name records a failure and yields a default key, so the caller
// carries on. Code that switches a flag in the shared graphics caps puts it back, because later
// tests read the same object.
FFProgramKeyGLES KeyOf(const char* name)
{
    const FFCatalogueEntry* entry = FindFFCatalogueEntry(name);
    EXPECT_NE(entry, nullptr) << name;
    return entry != nullptr ? BuildCatalogueKey(*entry) : FFProgramKeyGLES();
}

// One state and one key are reused through the whole test, so each build must also clear what the
// previous one set: the ambient-diffuse flag has to be gone once the mode is emission.
TEST(FFProgramKey, LightingAndColourMaterialFlags)
{
    FixedFunctionStateGLES state;
    GfxFogParams fog;
    FFProgramKeyGLES key;
    BuildFFProgramKey(state, fog, key);
    EXPECT_EQ(key.lightCount, 0);
    EXPECT_EQ(key.lightTypes, 0xFFFFFFFFu);
    EXPECT_EQ(key.flags, 0);
    EXPECT_EQ(key.colorCombiners[0], 0xFFFFFFFFu) << "unused entries keep their 0xFF bytes";
    EXPECT_EQ(key.texGen[7], 0);

    // Two lights change only the low byte of lightTypes, from 0xFFFFFFFF to 0xFFFFFF01. The slots
    // above the light count keep their filler, so keys with equal lights stay equal.
    state.lighting = true;
    state.lightCount = 2;
    state.lightTypes[0] = kLightDirectional;
    state.lightTypes[1] = kLightSpot;
    state.specular = true;
    state.colorMaterial = kFFColorMaterialModeAmbientDiffuse;
    BuildFFProgramKey(state, fog, key);
    EXPECT_EQ(key.lightCount, 2);
    EXPECT_EQ(key.lightTypes, 0xFFFFFF01u);
    EXPECT_EQ(key.flags, kFFLighting | kFFSpecular | kFFColorMaterialAmbientDiffuse);

    // With the spot light replaced, both lights are directional and the extra flag appears. The
    // build before this one had a directional and a spot light and did not set it.
    state.lightTypes[1] = kLightDirectional;
    state.colorMaterial = kFFColorMaterialModeEmission;
    BuildFFProgramKey(state, fog, key);
    EXPECT_EQ(key.flags, kFFLighting | kFFSpecular | kFFAllLightsDirectional | kFFColorMaterialEmission);

    // The capture has to exist before the build that logs. Mode 3 matches no colour material mode,
    // so the key gets neither material flag and the message is the only sign of it.
    testsupport::LogCapture log;
    state.colorMaterial = 3;
    BuildFFProgramKey(state, fog, key);
    EXPECT_TRUE(log.Contains("Unsupported color material mode"));
    EXPECT_EQ(key.flags & (kFFColorMaterialEmission | kFFColorMaterialAmbientDiffuse), 0);
}

// Each unit is given a different setting, so a bit that lands in the wrong unit's place shows up
// in the masks.
TEST(FFProgramKey, UnitsFogAlphaTestAndPoints)
{
    FixedFunctionStateGLES state;
    // One more than a key can hold; the build limits the count to 8.
    state.textureUnitCount = 9;
    state.units[1].dimension = kTextureDimensionCube;
    state.units[2].identityMatrix = false;
    state.units[3].texGen = kTexGenEyeLinear;
    state.units[3].projected = true;
    state.units[0].colorCombiner = 0x01010103;
    state.SetFFHasVertexColor(false);
    state.SetFFPrimitiveType(kPrimitivePoints);
    GfxFogParams fog;
    fog.mode = -1;
    FFProgramKeyGLES key;

    // An alpha test that lets everything through is stored as 0, and so is the value 255. With
    // hasAlphaTestQCOM set, even kCompareGreater becomes 0, so the key asks for no test in the
    // shader. kCompareNever keeps its own value, because it still has to discard.
    const struct
    {
        int alphaTest;
        bool platformAlphaTest;
        int expected;
    } alphaCases[] = {{kCompareGreater, false, kCompareGreater}, {kCompareAlways, false, 0}, {255, false, 0},
                      {kCompareNever, false, kCompareNever},     {kCompareGreater, true, 0}};
    for (const auto& c : alphaCases)
    {
        state.alphaTest = c.alphaTest;
        GetGraphicsCaps().gles.hasAlphaTestQCOM = c.platformAlphaTest;
        BuildFFProgramKey(state, fog, key);
        EXPECT_EQ(key.alphaTest, c.expected) << c.alphaTest << " " << c.platformAlphaTest;
    }
    // Puts the shared flag back and builds once more without it; the checks below read this last
    // key.
    GetGraphicsCaps().gles.hasAlphaTestQCOM = false;
    BuildFFProgramKey(state, fog, key);

    EXPECT_EQ(key.unitCount, 8);
    EXPECT_EQ(key.cubeUnits, 1 << 1);
    // Unit u owns bits 2u and 2u + 1. Unit 2's matrix, which is not identity, gives bit 4, and
    // unit 3's generated, projected coordinates give bits 6 and 7. Unit 1 is a cube unit but adds
    // nothing here.
    EXPECT_EQ(key.texCoordFlags, (1u << 4) | (1u << 6) | (1u << 7));
    EXPECT_EQ(key.colorCombiners[0], 0x01010103u);
    EXPECT_EQ(key.fogMode, 0) << "-1 counts as no fog";
    EXPECT_EQ(key.flags, kFFNoVertexColor | kFFPoints);

    FFProgramKeyGLES again;
    BuildFFProgramKey(state, fog, again);
    EXPECT_TRUE(again == key) << "equal states give byte-equal keys";
    fog.mode = kFogExp;
    BuildFFProgramKey(state, fog, again);
    EXPECT_FALSE(again == key);
    // Unequal keys must be ordered one way or the other, or an ordered container would take them
    // for the same key. Which one comes first does not matter.
    EXPECT_TRUE(key < again || again < key);
}

// Generates both shaders for a catalogue key and compares them with the kept files character by
// character, so even a changed space fails. The file stem is built from the arguments:
// "projected", 300 and true give ff_golden/projected_300_blocks, with .vert and .frag added.
void ExpectGolden(const char* name, int version, bool blocks)
{
    GetGraphicsCaps().gles.useUniformBuffers = blocks;
    const FFProgramKeyGLES key = KeyOf(name);
    std::string vertex;
    std::string fragment;
    GenerateFFVertexShader(vertex, key, version);
    GenerateFFFragmentShader(fragment, key, version);
    // Reset before the assertion below, which returns from this function when it fails and would
    // otherwise leave uniform blocks switched on for later tests.
    GetGraphicsCaps().gles.useUniformBuffers = false;
    const std::string stem = std::string("ff_golden/") + name + "_" + std::to_string(version) + (blocks ? "_blocks" : "");
    const std::string goldenVertex = GfxDeviceTests::ReadFixture(stem + ".vert");
    const std::string goldenFragment = GfxDeviceTests::ReadFixture(stem + ".frag");
    ASSERT_FALSE(goldenVertex.empty()) << stem;
    EXPECT_EQ(vertex, goldenVertex) << stem << ".vert";
    EXPECT_EQ(fragment, goldenFragment) << stem << ".frag";
}

TEST(FFGenerator, TextsAreTheGoldenOnes)
{
    const struct
    {
        const char* name;
        int version;
        bool blocks;
    } cases[] = {
        // Only the matrix, the three attributes and the colour varying.
        {"bare", 200, false},
        // Four light slots; two point lights computed, with the eye position.
        {"lit_two_points", 200, false},
        // texture(), _glesFragColor and the test's operator against the reference.
        {"alpha_greater", 300, false},
        // Directional lights only: no modelview matrix; per-vertex fog.
        {"fog_exp2_lit", 200, false},
        // The matrices in uniform blocks; projected coordinates.
        {"projected", 300, true},
        // Different colour and alpha words: one statement each.
        {"split_alpha", 200, false},
    };
    // A failed assertion inside the helper leaves only the helper, so the remaining cases still
    // run.
    for (const auto& c : cases)
        ExpectGolden(c.name, c.version, c.blocks);
}

TEST(FFGenerator, EqualWordsWriteOneStatementForAllChannels)
{
    std::string fragment;
    GenerateFFFragmentShader(fragment, KeyOf("texture"), 200);
    EXPECT_NE(fragment.find("        color = (texture).rgba * (v_color).rgba;\n"), std::string::npos);
    // The text "(v_color).rgba" does not match this search, because a parenthesis stands between
    // the name and the swizzle. Only a separate assignment to the colour channels would be found.
    EXPECT_EQ(fragment.find("color.rgb"), std::string::npos);
}

// The position in eye space costs a matrix product per vertex, so it is written for point and spot
// lights and for reflection, and left out for directional lights or none.
TEST(FFGenerator, TheEyePositionOnlyWhereItIsNeeded)
{
    const struct
    {
        const char* name;
        bool eye;
    } cases[] = {{"lit_directional", false}, {"lit_two_points", true}, {"lit_spot", true},
                 {"cube_reflect_lit", true}, {"texture", false},         {"lit_no_lights", false}};
    for (const auto& c : cases)
    {
        std::string vertex;
        GenerateFFVertexShader(vertex, KeyOf(c.name), 200);
        // The search text includes the two spaces before the equals sign. If the generator's
        // spacing changes, the cases that expect a match fail, but those that expect none would
        // pass without proving anything.
        EXPECT_EQ(vertex.find("eyePosition  = glstate_matrix_modelview0") != std::string::npos, c.eye) << c.name;
        EXPECT_EQ(vertex.find("uniform highp mat4 glstate_matrix_modelview0") != std::string::npos, c.eye) << c.name;
    }
}

// The attribute is passed on as three components, because a cube lookup takes a direction rather
// than a 2D coordinate.
TEST(FFGenerator, ACubeUnitWithoutATextureMatrixUsesItsAttribute)
{
    std::string vertex;
    GenerateFFVertexShader(vertex, KeyOf("cube_plain"), 200);
    EXPECT_NE(vertex.find("    v_texCoord0 = _glesMultiTexCoord0.xyz;\n"), std::string::npos);
    EXPECT_EQ(vertex.find("glstate_matrix_texture0"), std::string::npos) << "no matrix is declared for it";
    std::string fragment;
    GenerateFFFragmentShader(fragment, KeyOf("cube_plain"), 200);
    EXPECT_NE(fragment.find("textureCube(u_sampler0, v_texCoord0)"), std::string::npos);
    EXPECT_NE(fragment.find("uniform samplerCube u_sampler0;"), std::string::npos);
}

// The shader discards what fails the test, so each operator is the opposite of the comparison's
// name: kCompareGreater keeps alpha above the reference and therefore discards when alpha is less
// than or equal to it.
TEST(FFGenerator, AlphaTestOperatorsDiscardTheFailingFragments)
{
    const struct
    {
        int test;
        const char* line;
    } cases[] = {{kCompareLess, "if (color.a >=_glesAlphaTestReference)"},
                 {kCompareEqual, "if (color.a !=_glesAlphaTestReference)"},
                 {kCompareLessEqual, "if (color.a >_glesAlphaTestReference)"},
                 {kCompareGreater, "if (color.a <=_glesAlphaTestReference)"},
                 {kCompareNotEqual, "if (color.a ==_glesAlphaTestReference)"},
                 {kCompareGreaterEqual, "if (color.a <_glesAlphaTestReference)"}};
    for (const auto& c : cases)
    {
        // Starts from the plainest key and overwrites one field, so the condition in the text can
        // come only from alphaTest.
        FFProgramKeyGLES key = KeyOf("bare");
        key.alphaTest = static_cast<uint8_t>(c.test);
        std::string fragment;
        GenerateFFFragmentShader(fragment, key, 200);
        EXPECT_NE(fragment.find(std::string("    ") + c.line + "\n        discard;\n"), std::string::npos) << c.test;
    }
    // Nothing can pass this comparison, so the discard stands without a condition. The closing
    // brace in the search text shows that it is the last statement of the shader.
    std::string never;
    GenerateFFFragmentShader(never, KeyOf("alpha_never"), 200);
    EXPECT_NE(never.find("    gl_FragColor = color;\n        discard;\n}\n"), std::string::npos);
    EXPECT_EQ(never.find("if (color.a"), std::string::npos);
}

TEST(FFCombinerStatement, EachOperationAsItsExpression)
{
    const struct
    {
        uint32_t word;
        int channels;
        // A scale adds a factor at the end, and without one no factor is written. For the signed
        // add with scale 2, inputs 0.75 and 0.5 give (0.75 + 0.5 - 0.5) * 2 = 1.5. The alpha half
        // of a kFFDot3 pair expects an empty string, since the colour half has already written
        // alpha.
        const char* statement;
    } cases[] = {
        {MakeCombiner(kFFReplace, kFFSourceConstant, kFFModifierValue, 0, 0), kFFCombinerAll,
         "        color = (_glesTextureEnvColor3).rgba;\n"},
        {MakeCombiner(kFFModulate, kFFSourceTexture, kFFModifierAlpha, kFFSourcePrevious, kFFModifierValue),
         kFFCombinerRGB, "        color.rgb = (texture).aaa * (prev).rgb;\n"},
        {MakeCombiner(kFFAdd, kFFSourceTexture, kFFModifierOneMinus, kFFSourceVertexColor, kFFModifierValue),
         kFFCombinerAlpha, "        color.a = ((vec4(1.0) - texture).a + (v_color).a);\n"},
        {MakeCombiner(kFFAddSigned, kFFSourceTexture, kFFModifierValue, kFFSourcePrevious, kFFModifierValue, 2),
         kFFCombinerRGB, "        color.rgb = ((texture).rgb + (prev).rgb - vec3(0.5)) * float(2.0);\n"},
        {MakeCombiner(kFFSubtract, kFFSourcePrevious, kFFModifierValue, kFFSourceTexture, kFFModifierOneMinusAlpha),
         kFFCombinerAll, "        color = ((prev).rgba - (vec4(1.0) - texture).aaaa);\n"},
        {MakeCombiner3(kFFLerp, kFFSourceTexture, kFFModifierValue, kFFSourcePrevious, kFFModifierValue,
                       kFFSourceConstant, 1),
         kFFCombinerAll, "        color = mix((prev).rgba, (texture).rgba, (vec4(1.0) - _glesTextureEnvColor3).a);\n"},
        {MakeCombiner3(kFFMultiplyAdd, kFFSourceTexture, kFFModifierValue, kFFSourcePrevious, kFFModifierValue,
                       kFFSourceVertexColor, 0),
         kFFCombinerRGB, "        color.rgb = ((texture).rgb * (v_color).aaa + (prev).rgb);\n"},
        {MakeCombiner3(kFFMultiplySubtract, kFFSourceTexture, kFFModifierValue, kFFSourcePrevious, kFFModifierValue,
                       kFFSourceTexture, 0, 4),
         kFFCombinerAll, "        color = ((texture).rgba * (texture).aaaa - (prev).rgba) * float(4.0);\n"},
        // A dot product writes all channels even as the colour half of a split pair.
        {MakeCombiner(kFFDot3, kFFSourceTexture, kFFModifierValue, kFFSourcePrevious, kFFModifierValue),
         kFFCombinerRGB,
         "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5))), (texture).a);\n"},
        {MakeCombiner(kFFDot3RGBA, kFFSourceTexture, kFFModifierValue, kFFSourcePrevious, kFFModifierValue),
         kFFCombinerAll, "        color = vec4(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5)));\n"},
        {MakeCombiner(kFFDot3, kFFSourceTexture, kFFModifierValue, kFFSourcePrevious, kFFModifierValue),
         kFFCombinerAlpha, ""},
        // A modifier above 3 selects no channels.
        {MakeCombiner(kFFReplace, kFFSourceTexture, 4, 0, 0), kFFCombinerRGB, "        color.rgb = (texture);\n"},
    };
    for (const auto& c : cases)
    {
        std::string out;
        // The unit number 3 shows up only in the name of the constant, _glesTextureEnvColor3.
        WriteCombinerStatement(out, 3, c.word, c.channels);
        EXPECT_EQ(out, c.statement) << std::hex << c.word;
    }
}

// Words that cannot be translated still give a statement that assigns the requested channels, so
// the shader stays complete: operation 12 writes white, and three-source function 2 falls back to
// mix.
TEST(FFCombinerStatement, UnknownOperationsAndFunctionsAreReported)
{
    testsupport::LogCapture log;
    std::string out;
    WriteCombinerStatement(out, 0, MakeCombiner(12, kFFSourceTexture, 0, 0, 0), kFFCombinerRGB);
    EXPECT_EQ(out, "        color.rgb = vec3(1.0);\n");
    EXPECT_TRUE(log.Contains("Error: Unsupported combiner operation 12"));
    // Emptied so that the prefix check below looks at the second statement alone.
    out.clear();
    WriteCombinerStatement(out, 0, MakeCombiner3(2, kFFSourceTexture, 0, kFFSourcePrevious, 0, kFFSourceTexture, 0),
                           kFFCombinerAll);
    EXPECT_TRUE(log.Contains("Combiner function not supported by OpenGLES, defaulting to LERP!"));
    // Searching backwards from position 0 can match only at the start of the string, which makes
    // this a prefix test.
    EXPECT_EQ(out.rfind("        color = mix(", 0), 0u);
}

TEST(TexGenUsage, WhatEachModeReads)
{
    const struct
    {
        int mode;
        bool position;
        bool normal;
    } cases[] = {{kTexGenDisabled, false, false}, {kTexGenSphereMap, false, true}, {kTexGenObject, true, false},
                 {kTexGenEyeLinear, true, false}, {kTexGenCubeReflect, false, true}, {kTexGenCubeNormal, false, true}};
    for (const auto& c : cases)
    {
        TextureUnitStateGLES unit;
        // Set beforehand so that modes which do not read the normal, such as kTexGenObject, must
        // clear the flag and not merely leave it alone.
        unit.texGenUsesNormal = true;
        TexGenUsage(unit, c.mode);
        EXPECT_EQ(unit.texGen, c.mode);
        EXPECT_EQ(unit.texGenUsesPosition, c.position) << c.mode;
        EXPECT_EQ(unit.texGenUsesNormal, c.normal) << c.mode;
    }
    TextureUnitStateGLES unit;
    // Values unlike the reset ones, so the checks below fail if the reset skips either field.
    unit.textureName = 7;
    unit.bias = 0;
    ResetTextureUnitState(unit);
    EXPECT_EQ(unit.textureName, -1);
    EXPECT_EQ(unit.bias, 1000000.0f);
    EXPECT_EQ(unit.color[2], -1.0f);
    EXPECT_TRUE(unit.matrix.IsIdentity());
}

using FFProgramsOnContext = GLContextTest;

/// The key's program; a failure when the driver refuses it.
std::unique_ptr<FFProgramGLES> Build(const FFProgramKeyGLES& key, int version, const std::string& name)
{
    // Holds the words that complete "does not ... at 200" in the message below.
    std::string failure;
    std::unique_ptr<FFProgramGLES> program = BuildFFProgram(key, version, &failure);
    if (program == nullptr)
    {
        // The texts are generated a second time just for the message. They match what the driver
        // refused only while the caps are the same as during the build, so callers change the
        // uniform block flag outside this function.
        std::string vertexText;
        std::string fragmentText;
        GenerateFFVertexShader(vertexText, key, version);
        GenerateFFFragmentShader(fragmentText, key, version);
        // This records a failure without returning, so the caller receives null and has to check
        // it before using the program.
        ADD_FAILURE() << name << " does not " << failure << " at " << version << ":\n" << vertexText << "\n"
                      << fragmentText;
    }
    return program;
}

TEST_P(FFProgramsOnContext, EveryCatalogueKeyCompilesAndLinks)
{
    // Uniform blocks exist from ES 3.0 on, so the second pass is added only at level 3.
    std::vector<bool> blockModes = {false};
    if (Level() >= 3)
        blockModes.push_back(true);
    for (bool blocks : blockModes)
    {
        GetGraphicsCaps().gles.useUniformBuffers = blocks;
        for (const FFCatalogueEntry& entry : GetFFKeyCatalogue())
            Build(BuildCatalogueKey(entry), GLSLVersion(), entry.name + (blocks ? " (blocks)" : ""));
    }
    GetGraphicsCaps().gles.useUniformBuffers = false;
    // An empty or shrunken catalogue would let the loop above pass with little or nothing built.
    EXPECT_GE(GetFFKeyCatalogue().size(), 30u);
}

TEST_P(FFProgramsOnContext, ParametersAreBuiltinValuesAndSamplersTheirUnits)
{
    auto program = Build(KeyOf("lit_emission_material"), GLSLVersion(), "lit_emission_material");
    ASSERT_NE(program, nullptr);
    const GpuProgramParameters& params = program->GetParams();
    // Each plain uniform must map to a built-in property, because a fixed-function program has no
    // material to supply any other.
    for (const GpuProgramParameters::ValueParameter& param : params.GetValueParams())
        EXPECT_TRUE(IsBuiltinPropertyID(param.m_Name)) << GetShaderPropertyName(param.m_Name);
    EXPECT_EQ(params.GetTextureParamCount(), 0) << "the samplers are set by name, not read as textures";
    EXPECT_NE(params.GetBuiltinParams().mat[kInstanceMatrixMVP].gpuIndex, -1);
    EXPECT_NE(params.GetBuiltinParams().mat[kInstanceMatrixNormalMatrix].gpuIndex, -1);

    auto textured = Build(KeyOf("two_textures"), GLSLVersion(), "two_textures");
    ASSERT_NE(textured, nullptr);
    for (int unit = 0; unit < 2; ++unit)
    {
        // Uniforms start at 0 after linking, so unit 1 is the case that shows the samplers were
        // really assigned. The initial -1 stays in place if the query fails.
        GLint value = -1;
        glGetUniformiv(textured->GetGLProgram(),
                       glGetUniformLocation(textured->GetGLProgram(), ("u_sampler" + std::to_string(unit)).c_str()),
                       &value);
        EXPECT_EQ(value, unit);
    }

    BuiltinShaderParamValues values;
    // The components are exact in binary, so the values read back can be compared for equality
    // without a tolerance.
    values.SetVectorParam(kBuiltinLightColor0, Vector4f(0.5f, 0.25f, 0.125f, 1));
    values.SetVectorParam(kBuiltinFrontMaterialDiffuse, Vector4f(1, 0, 1, 0.5f));
    program->Apply(values);
    Vector4f read;
    const GLuint gl = program->GetGLProgram();
    glGetUniformfv(gl, glGetUniformLocation(gl, "velto_LightColor0"), read.GetPtr());
    EXPECT_EQ(read, Vector4f(0.5f, 0.25f, 0.125f, 1));
    // GL lists each member of a uniform struct under its own dotted name, so the member is looked
    // up and read like a separate uniform.
    glGetUniformfv(gl, glGetUniformLocation(gl, "_glesFrontMaterial.diffuse"), read.GetPtr());
    EXPECT_EQ(read, Vector4f(1, 0, 1, 0.5f));
}

// The parameter is the ES level, and the generated names end in ES2 or ES3.
INSTANTIATE_TEST_SUITE_P(Levels, FFProgramsOnContext, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
