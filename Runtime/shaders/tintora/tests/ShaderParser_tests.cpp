// Small shader texts and the dumps of what the parser makes of them: how the
// scanner reads words, numbers, references, strings, comments and directives,
// what the grammar accepts, and what each construct puts into the tree.

#include "Runtime/shaders/NameTables.h"
#include "Runtime/shaders/tintora/ParseTreeDump.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace Tintora;
using namespace std::string_view_literals;

namespace
{
// One row of the table: a text, the platform code it is parsed for and the full dump it must give.
// A row holds pointers and a view into string literals, so copying it is cheap and the copies the
// test framework makes stay valid for the whole run. New parser behaviour is covered by adding a
// row; the test body stays as it is. Leaving out the last field gives the default platform, so a
// row names a platform where the filtering of sub-programs matters to it.
struct ParseCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores, or the framework refuses the suite at start. The row
    // LODIsTruncated runs as Texts/ShaderParserTable.DumpsAsExpected/LODIsTruncated and can be
    // picked by that name in a filter.
    const char* name;
    std::string_view text;
    // The expected tree followed by the messages, compared character for character. States equal
    // to their default do not appear, so a missing line is part of what a row checks. In
    // BlendingAndItsOperations, Blend One One, Zero [_DstAlpha] prints dstBlend 1 but no srcBlend,
    // because One is the default source factor; the pass with DstColor Zero and then Off prints
    // nothing, as the later command wins. Likewise ColorMask RGB prints 14, while rgbar, which
    // names all four channels, prints nothing.
    const char* dump;
    // Picks the sub-programs that stay. The default, 11, has no name in PlatformNameOf and so
    // keeps them whatever they are marked with. Code 8 is named "gles ":
    // OpenGLES2KeepsOnlyItsOwnSubPrograms keeps "gles ", "opengl gles " and the unmarked
    // sub-program and drops "gles3 ". Code 0 is named "opengl", so
    // UnknownTextsAreRefusedForTheBuildersPlatformToo ends with an empty vp program: one "gles3 "
    // sub-program is refused for its text, the other is dropped for its platform.
    int platform = kShaderPlatformOpenGLES30;
};

std::string ParseAndDump(std::string_view text, int platform)
{
    ShaderErrors errors;
    std::unique_ptr<ParserShader> shader = ParseShaderText(text.data(), text.size(), platform, errors);
    // The pointer is null after a failed parse, and the dump then starts with "no shader". The
    // messages follow in both cases, so a row that expects none also checks that the parser stayed
    // silent. The tree stays owned by shader and is destroyed when this function returns; only the
    // string leaves it.
    return DumpParseTree(shader.get(), errors);
}

// Grouped from single tokens up to whole programs. Packed numbers in the dumps can be traced
// across rows. In CombinerCodes, texture * primary is 0x01010103, with texture as 1 and primary as
// 3; double and quad make the top byte 2 and 4. An alpha source adds 4 to its number and "one -"
// adds 8, so "one - primary alpha" ends the alpha code of stage _G in 0x0f: 3 + 4 + 8. Channel
// masks set one bit per number: the pairs 1:0 2:2 5:5 give sources 0x26 and targets 0x25.
const ParseCase kCases[] = {
    // ---- Words ----
    {"KeywordsMatchInAnyCase",
     R"(sHaDeR "k" { SUBSHADER { pass { } } subshader { PASS {} } SubShader { Pass {} } })",
     "shader \"k\"\n"
     "subshader\n  pass\n"
     "subshader\n  pass\n"
     "subshader\n  pass\n"},
    {"AKeywordWithMoreLettersIsAnIdentifier",
     R"(Shader "k" { SubShaders { Pass {} } })",
     "no shader\n"
     "error 1: Parse error: syntax error\n"},

    // ---- Numbers ----
    {"NumbersWithoutIntegerDigitsOrFractionDigits",
     R"(Shader "n" { SubShader { Pass { Offset -.5, -1 Color (-0.25, 0, 1.) } } })",
     "shader \"n\"\n"
     "subshader\n"
     "  pass\n"
     "    offsetFactor -0.5\n"
     "    offsetUnits -1\n"
     "    color (-0.25, 0, 1, 1)\n"},
    {"APlusSignIsNoPartOfANumber",
     R"(Shader "n" { SubShader { Pass { Offset +1, 0 } } })",
     "no shader\n"
     "error 1: Parse error: syntax error\n"},
    {"ASecondPointStartsAnotherNumber",
     "Shader \"n\" {\nProperties { _V (\"v\", Vector) = (1.2.3, 4, 5) }\nSubShader { Pass {} } }",
     "no shader\n"
     "error 2: Parse error: syntax error\n"},
    {"NumbersHaveNoExponent",
     R"(Shader "n" { SubShader { LOD 1e5 Pass {} } })",
     "no shader\n"
     "error 1: Parse error: syntax error\n"},
    {"LODIsTruncated",
     R"(Shader "n" { SubShader { LOD 150.9 Pass {} } })",
     "shader \"n\"\n"
     "subshader lod 150\n"
     "  pass\n"
     "    lod 150\n"},

    // ---- Texture dimensions ----
    {"ADimensionWordFollowedByADigitIsTwoTokens",
     R"(Shader "d" { SubShader { Pass {
        Program "fp" { SubProgram { "!!GLES" SetTexture 1 [_A] 2D SetTexture 2 [_B] 2d5 } }
     } } })",
     "shader \"d\"\n"
     "subshader\n"
     "  pass\n"
     "    program fp\n"
     "      subprogram\n"
     "        text \"!!GLES\"\n"
     "        texture _A index 1 sampler 1 dimension 2\n"
     "        texture _B index 2 sampler 5 dimension 2\n"},
    {"ALoneDigitIsNoDimension",
     R"(Shader "d" { Properties { _T ("t", 2) = "white" {} } SubShader { Pass {} } })",
     "no shader\n"
     "error 1: Parse error: syntax error\n"},

    // ---- Property references ----
    {"AReferenceMayHoldBlanksParenthesesCommasAndPoints",
     R"(Shader "r" { SubShader { Pass { Cull [_My Prop (RGB).r] ZWrite [#z,w] } } })",
     "shader \"r\"\n"
     "subshader\n"
     "  pass\n"
     "    zWrite [#z,w]\n"
     "    cull [_My Prop (RGB).r]\n"},
    {"ABracketBeforeABlankStartsNoReference",
     R"(Shader "r" { SubShader { Pass { Cull [ _Cull] } } })",
     "no shader\n"
     "error 1: Parse error: syntax error\n"},
    {"ABracketBeforeADigitStartsNoReference",
     R"(Shader "r" { SubShader { Pass { Cull [5] } } })",
     "no shader\n"
     "error 1: Parse error: syntax error\n"},

    // ---- Strings and lines ----
    {"AStringMaySpanLinesAndCountsThem",
     "Shader \"two\nlines\" {\nSubShader { Pass { } }\n#warning here\n}",
     "shader \"two\\nlines\"\n"
     "subshader\n"
     "  pass\n"
     "warning 4: here\n"},
    {"AnUnclosedStringIsASyntaxError",
     "Shader \"open {\nSubShader { Pass { } }\n}",
     "no shader\n"
     "error 1: Parse error: syntax error\n"},
    {"EveryKindOfLineBreakCountsOnce",
     "Shader \"b\" {\r\n\n\r\r\n#warning line four\r\n}",
     "shader \"b\"\n"
     "warning 4: line four\n"},
    {"AZeroByteIsNoToken",
     "Shader \"z\" { SubShader { Pass { \0 } } }"sv,
     "no shader\n"
     "error 1: Parse error: syntax error\n"},

    // ---- Comments ----
    {"BlockCommentsNestAndCountTheirLines",
     "/* outer /* inner */ still\r\nin the comment */ Shader \"c\" { // to the line's end } {\n"
     "/* a\n\rb */ SubShader { Pass { } }\n#warning after\n}",
     "shader \"c\"\n"
     "subshader\n"
     "  pass\n"
     "warning 6: after\n"},
    {"AnUnclosedBlockCommentEndsTheText",
     "Shader \"c\" {\n/* open /* nested */ still open",
     "no shader\n"
     "error 2: Parse error: Block comment not closed (EOF in comment)\n"
     "error 2: Parse error: syntax error\n"},

    // ---- Directives ----
    {"LineDirectivesSetTheNextLinesNumber",
     "Shader \"l\" {\n#line 40\n#warning forty\n#line 4 2\r\n#warning forty-two\n#LINE\n#warning zero\n}",
     "shader \"l\"\n"
     "warning 0: zero\n"
     "warning 40: forty\n"
     "warning 42: forty-two\n"},
    {"WarningAndErrorDirectivesAddTheirLine",
     "Shader \"w\" {\n#warning   mind the gap  \n#error broken here\n#pragma stays an identifier\n}",
     "no shader\n"
     "error 3: broken here\n"
     "error 4: Parse error: syntax error\n"
     "warning 2: mind the gap  \n"},
    {"AnErrorDirectiveWithoutMessageAtTheEnd",
     "Shader \"e\" { SubShader { Pass { } } }\n#error",
     "shader \"e\"\n"
     "subshader\n"
     "  pass\n"
     "error 2: Parse error: #error not terminated\n"},
    {"AWarningDirectiveWithOnlyBlanksEndsTheText",
     "Shader \"e\" {\n#warning  \nSubShader { Pass { } } }",
     "no shader\n"
     "error 2: Parse error: #warning not terminated\n"
     "error 2: Parse error: syntax error\n"},

    // ---- Lexical states ----
    {"AfterAReferencedDepthTestTextureWordsAreIdentifiers",
     R"(Shader "z" { SubShader { Pass { ZTest [_Z] SetTexture [_T] } } })",
     "no shader\n"
     "error 1: Parse error: syntax error\n"},
    {"AfterANamedDepthTestTextureWordsAreKeywords",
     R"(Shader "z" { SubShader { Pass { ZTest LEqual SetTexture [_T] } } })",
     "shader \"z\"\n"
     "subshader\n"
     "  pass\n"
     "    stage [_T] color 0x01010000 alpha 0x01050004\n"},
    {"ColorMaterialSkipsLineBreaksUncounted",
     "Shader \"m\" { SubShader { Pass { ColorMaterial\n\n\nAmbientAndDiffuse\n#warning w\n} } }",
     "shader \"m\"\n"
     "subshader\n"
     "  pass\n"
     "    colorMaterial 2\n"
     "warning 2: w\n"},
    {"AnAlphaSourceIsTwoWordsWithOneBlank",
     R"(Shader "a" { SubShader { Pass { SetTexture [_T] { combine constant alpha } } } })",
     "shader \"a\"\n"
     "subshader\n"
     "  pass\n"
     "    stage [_T] color 0x01060000 alpha 0x01060000\n"},
    {"TwoBlanksMakeTheAlphaWordAnIdentifier",
     R"(Shader "a" { SubShader { Pass { SetTexture [_T] { combine constant  alpha } } } })",
     "no shader\n"
     "error 1: Parse error: syntax error\n"},
    {"AnOptionlessTexturePropertyLeavesTextureWords",
     "Shader \"t\" { Properties {\n_A (\"a\", 2D) = \"white\"\n_B (\"b\", Float) = 1\n_C (\"c\", Cube) = \"\"\n"
     "_D (\"d\", Color) = (1,1,1,1)\n} SubShader { Pass {} } }",
     "no shader\n"
     "error 5: Parse error: syntax error\n"},
    {"TheClosingBraceOfTheOptionsEndsTheTextureWords",
     "Shader \"t\" { Properties {\n_A (\"a\", 2D) = \"white\" {}\n_D (\"d\", Color) = (1,1,1,1)\n} SubShader { Pass {} } }",
     "shader \"t\"\n"
     "property _A \"a\" texture 2 \"white\"\n"
     "property _D \"d\" color (1, 1, 1, 1)\n"
     "subshader\n"
     "  pass\n"},
    {"ABindLineAfterATextureLineIsASyntaxError",
     R"(Shader "b" { SubShader { Pass { Program "vp" { SubProgram {
        "!!GLES" SetTexture 0 [_T] 2D Bind "vertex" vertex } } } } })",
     "no shader\n"
     "error 2: Parse error: syntax error\n"},

    // ---- The shape of a text ----
    {"ASubShaderNeedsAPass",
     R"(Shader "s" { SubShader { } })",
     "no shader\n"
     "error 1: Parse error: syntax error\n"},
    {"NothingButABraceFollowsTheLastPass",
     R"(Shader "s" { SubShader { Pass { } LOD 100 } })",
     "no shader\n"
     "error 1: Parse error: syntax error\n"},
    {"StateCommandsComeBeforeTextureStages",
     R"(Shader "s" { SubShader { Pass { SetTexture [_T] Lighting On } } })",
     "no shader\n"
     "error 1: Parse error: syntax error\n"},
    {"PropertiesComeFirst",
     R"(Shader "s" { SubShader { Pass { } } Properties { } })",
     "no shader\n"
     "error 1: Parse error: syntax error\n"},
    {"AByteOrderMarkIsSkipped",
     "\xEF\xBB\xBFShader \"bom\" { SubShader { Pass { } } }",
     "shader \"bom\"\n"
     "subshader\n"
     "  pass\n"},
    {"FallbacksDependenciesAndEditor",
     R"(Shader "f" { SubShader { Pass { } } Fallback "First", 1 Fallback "Second" Fallback Off
        Dependency "BaseMap" = "Other/Base" Dependency "Detail" = "Other/Detail" CustomEditor "Inspector" })",
     "shader \"f\"\n"
     "customeditor \"Inspector\"\n"
     "fallback \"Second\"\n"
     "fallback off\n"
     "dependency \"BaseMap\" \"Other/Base\"\n"
     "dependency \"Detail\" \"Other/Detail\"\n"
     "subshader\n"
     "  pass\n"},

    // ---- Scopes ----
    {"ACategoryStatesTheDefaultOfItsSubShaders",
     R"(Shader "c" {
        Category { Cull Off SubShader { Pass { } } SubShader { Cull Front Pass { } } }
        SubShader { Pass { } } })",
     "shader \"c\"\n"
     "subshader\n"
     "  pass\n"
     "    cull 0\n"
     "subshader\n"
     "  pass\n"
     "    cull 1\n"
     "subshader\n"
     "  pass\n"},
    {"EnclosingTagsStayAndTheLaterPairOfABlockWins",
     R"(Shader "t" { SubShader {
        Tags { "QUEUE"="GEOMETRY" "Kind"="one" "kind"="two" }
        Pass { Tags { "queue"="TRANSPARENT" LightMode=Always } }
        GrabPass { Tags { "Queue"="Overlay" } } } })",
     "shader \"t\"\n"
     "subshader tags Kind=two QUEUE=GEOMETRY\n"
     "  pass\n"
     "    tags Kind=two LightMode=Always QUEUE=GEOMETRY\n"
     "  grabpass tags QUEUE=Overlay\n"},
    {"PassNamesAreInheritedAndUpperCased",
     R"(Shader "n" { SubShader { Name "base" Pass { } Pass { Name "second" } UsePass "Other/BASE" } })",
     "shader \"n\"\n"
     "subshader\n"
     "  pass\n"
     "    name BASE\n"
     "  pass\n"
     "    name SECOND\n"
     "  usepass \"Other/BASE\"\n"},
    {"GrabPassesTakeANameATextureAndTags",
     R"(Shader "g" { SubShader { GrabPass { } GrabPass { Name "behind" "_First" "_Behind" } } })",
     "shader \"g\"\n"
     "subshader\n"
     "  grabpass\n"
     "  grabpass name BEHIND texture \"_Behind\"\n"},

    // ---- State commands ----
    {"BlendingAndItsOperations",
     R"(Shader "b" { SubShader {
        Pass { Blend SrcAlpha OneMinusSrcAlpha BlendOp RevSub }
        Pass { Blend One One, Zero [_DstAlpha] BlendOp Add, Max }
        Pass { Blend DstColor Zero Blend Off }
        Pass { Blend ConstantColor OneMinusConstantAlpha BlendOp LogicalOrInverted } } })",
     "shader \"b\"\n"
     "subshader\n"
     "  pass\n"
     "    srcBlend 5\n"
     "    dstBlend 10\n"
     "    srcBlendAlpha 5\n"
     "    dstBlendAlpha 10\n"
     "    blendOp 2\n"
     "    blendOpAlpha 2\n"
     "  pass\n"
     "    dstBlend 1\n"
     "    srcBlendAlpha 0\n"
     "    dstBlendAlpha [_DstAlpha]\n"
     "    blendOpAlpha 4\n"
     "  pass\n"
     "  pass\n"
     "    blendOp 20\n"
     "    blendOpAlpha 20\n"},
    {"DepthAndAlphaTests",
     R"(Shader "z" { SubShader { ZTest Always
        Pass { }
        Pass { ZTest On }
        Pass { ZTest Off AlphaTest On 0.5 }
        Pass { AlphaTest Greater [_Cutoff] AlphaTest Off } } })",
     "shader \"z\"\n"
     "subshader\n"
     "  pass\n"
     "    zTest 8\n"
     "  pass\n"
     "  pass\n"
     "    zTest 0\n"
     "    alphaTest 4\n"
     "    alphaTestRef 0.5\n"
     "  pass\n"
     "    zTest 8\n"
     "    alphaTestRef [_Cutoff]\n"},
    {"SwitchesMasksCullingOffsetsAndProgramIDs",
     R"(Shader "s" { SubShader {
        Pass { ZWrite Off AlphaToMask On Cull Back ColorMask RGB GpuProgramID 3 }
        Pass { ZWrite [_ZWrite] AlphaToMask [_A2M] Cull [_Cull] ColorMask [_Mask] Offset [_Factor], [_Units] }
        Pass { Cull Off ColorMask 0 }
        Pass { ColorMask rgbar }
        Pass { ColorMask Off Lighting On SeparateSpecular On Lighting Off } } })",
     "shader \"s\"\n"
     "subshader\n"
     "  pass\n"
     "    zWrite 0\n"
     "    alphaToMask 1\n"
     "    colorMask 14\n"
     "    gpuProgramID 3\n"
     "  pass\n"
     "    zWrite [_ZWrite]\n"
     "    cull [_Cull]\n"
     "    offsetFactor [_Factor]\n"
     "    offsetUnits [_Units]\n"
     "    alphaToMask [_A2M]\n"
     "    colorMask [_Mask]\n"
     "  pass\n"
     "    cull 0\n"
     "    colorMask 0\n"
     "  pass\n"
     "  pass\n"
     "    colorMask 0\n"
     "    separateSpecular on\n"},
    {"MaterialFogAndColour",
     R"(Shader "m" { SubShader {
        Pass { Color (1, 0, 0) Material { Ambient (0.2, 0.2, 0.2, 1) Diffuse [_Color] Specular [_Spec]
               Emission (0, 0, 0, 0) Shininess [_Shininess] } }
        Pass { Color [_Tint] Fog { Mode Linear Color (1, 1, 1, 1) Range 1, 100 Density 0.5 } }
        Pass { Fog { Mode Global } }
        Pass { Fog { Mode Exp2 Color [_FogColor] Density [_Density] } } } })",
     "shader \"m\"\n"
     "subshader\n"
     "  pass\n"
     "    shininess [_Shininess]\n"
     "    color (1, 0, 0, 1)\n"
     "    matDiffuse [_Color]\n"
     "    matAmbient (0.2, 0.2, 0.2, 1)\n"
     "    matSpecular [_Spec]\n"
     "    matEmission (0, 0, 0, 0)\n"
     "  pass\n"
     "    color [_Tint]\n"
     "    fogStart 1\n"
     "    fogEnd 100\n"
     "    fogDensity 0.5\n"
     "    fogColor (1, 1, 1, 1)\n"
     "    fogMode 1\n"
     "  pass\n"
     "  pass\n"
     "    fogDensity [_Density]\n"
     "    fogColor [_FogColor]\n"
     "    fogMode 3\n"},
    {"StencilGroupsInTheirOwnWords",
     R"(Shader "s" { SubShader { Pass {
        Stencil { Ref 2 ReadMask 15 WriteMask [_Write] Comp Always Pass Replace Fail Zero ZFail IncrWrap
                  CompFront Less PassFront Invert ZFailBack [_ZFail] CompBack NotEqual FailBack DecrSat } } } })",
     "shader \"s\"\n"
     "subshader\n"
     "  pass\n"
     "    stencilOps pass 2 fail 1 zfail 6 comp 8\n"
     "    stencilOpsFront pass 5 fail 0 zfail 0 comp 2\n"
     "    stencilOpsBack pass 0 fail 4 zfail [_ZFail] comp 6\n"
     "    stencilReadMask 15\n"
     "    stencilWriteMask [_Write]\n"
     "    stencilRef 2\n"},
    {"ChannelBindingsAreChecked",
     R"(Shader "c" { SubShader { Pass { BindChannels {
        Bind "vertex", vertex Bind "Normal", texcoord Bind "tangent", texcoord0 Bind "color", color
        Bind "Unknown", attr3 } } } })",
     "shader \"c\"\n"
     "subshader\n"
     "  pass\n"
     "    channels 1:0 2:2 5:5 sources 0x26 targets 0x25\n"
     "error 0: Invalid channel binding (1 to 4)\n"},

    // ---- Properties ----
    {"PropertyKindsDefaultsFlagsAndAttributes",
     R"(Shader "p" { Properties {
        _Color ("Main Color", Color) = (1, 0.5, 0.25)
        [perrendererdata] _Offset ("Offset", Vector) = (1, 2, 3, 4)
        _Scale ("Scale", Float) = (1, 2, 3, 4)
        _Count ("Count", Int) = 3
        [HIDEININSPECTOR] [Gamma] [Space(10)] _Gloss ("Gloss", Float) = 0.5
        _Cutoff ("Cutoff", Range(0, 1)) = 0.5
        _MainTex ("Base", 2D) = "white" { TexGen CubeReflect 3D }
        _Cube ("Cube", Cube) = "" { Matrix [_CubeRotation] LightmapMode }
        _Volume ("Volume", 3D) = "black" {}
        _Any ("Any", Any) = "gray" {}
        _Rect ("Rect", Rect) = "bump" {}
     } SubShader { Pass { } } })",
     "shader \"p\"\n"
     "property _Color \"Main Color\" color (1, 0.5, 0.25, 1)\n"
     "property _Offset \"Offset\" vector (1, 2, 3, 4) flags 2\n"
     "property _Scale \"Scale\" vector (1, 2, 3, 4)\n"
     "property _Count \"Count\" float 3\n"
     "property _Gloss \"Gloss\" float 0.5 flags 1 [Gamma] [Space(10)]\n"
     "property _Cutoff \"Cutoff\" range 0.5 (0, 1)\n"
     "property _MainTex \"Base\" texture 2 \"white\" texgen 4\n"
     "property _Cube \"Cube\" texture 4 \"\" matrix _CubeRotation\n"
     "property _Volume \"Volume\" texture 3 \"black\"\n"
     "property _Any \"Any\" texture 5 \"gray\"\n"
     "property _Rect \"Rect\" texture 2 \"bump\"\n"
     "subshader\n"
     "  pass\n"},

    // ---- Texture stages ----
    {"CombinerCodes",
     R"(Shader "c" { SubShader { Pass {
        SetTexture [_A] { combine texture * primary double }
        SetTexture [_B] { combine texture * primary, texture }
        SetTexture [_C] { combine previous + texture }
        SetTexture [_D] { combine texture +- primary quad }
        SetTexture [_E] { combine one - texture * constant + previous }
        SetTexture [_F] { combine texture lerp (texture alpha) primary }
        SetTexture [_G] { combine texture dot3 primary, texture dot3rgba one - primary alpha }
        SetTexture [_H] { combine texture * primary - constant }
        SetTexture [_I] { combine texture * primary + - constant }
        SetTexture [_J] { combine texture - constant alpha }
        SetTexture [_K] { constantColor (1, 0.5, 0, 1) matrix [_TexMatrix] }
        SetTexture [_L]
     } } })",
     "shader \"c\"\n"
     "subshader\n"
     "  pass\n"
     "    stage [_A] color 0x02010103 alpha 0x02010103\n"
     "    stage [_B] color 0x01010103 alpha 0x01050004\n"
     "    stage [_C] color 0x01000201 alpha 0x01000201\n"
     "    stage [_D] color 0x04010303 alpha 0x04010303\n"
     "    stage [_E] color 0x0109a200 alpha 0x0109a200\n"
     "    stage [_F] color 0x01018503 alpha 0x01018503\n"
     "    stage [_G] color 0x01010603 alpha 0x0105070f\n"
     "    stage [_H] color 0x0101e302 alpha 0x0101e302\n"
     "    stage [_I] color 0x0101c302 alpha 0x0101c302\n"
     "    stage [_J] color 0x01010406 alpha 0x01010406\n"
     "    stage [_K] color 0x01010000 alpha 0x01050004 matrix [_TexMatrix] constant (1, 0.5, 0, 1)\n"
     "    stage [_L] color 0x01010000 alpha 0x01050004\n"},

    // ---- Programs ----
    {"ProgramKindsAreExactAndOnePerPass",
     "Shader \"p\" { SubShader { Pass {\n"
     "Program \"VP\" { SubProgram { \"!!GLES first\" } }\n"
     "Program \"vp\" { SubProgram { \"!!GLES second\" } }\n"
     "Program \"vp\" { SubProgram { \"!!GLES third\" } }\n"
     "} } }",
     "shader \"p\"\n"
     "subshader\n"
     "  pass\n"
     "    program vp\n"
     "      subprogram\n"
     "        text \"!!GLES third\"\n"
     "error 2: Shader program had errors\n"
     "error 4: Shader program of type 'vp' already exists\n"},
    {"OpenGLES2KeepsOnlyItsOwnSubPrograms",
     R"(Shader "g" { SubShader { Pass { Program "vp" {
        SubProgram "gles " { "!!GLES two" } SubProgram "gles3 " { Keywords { "SKIPPED" } "!!GLES3 three" }
        SubProgram "opengl gles " { "!!GLES shared" } SubProgram { "!!GLES any" } } } } })",
     "shader \"g\"\n"
     "subshader\n"
     "  pass\n"
     "    program vp\n"
     "      subprogram\n"
     "        text \"!!GLES two\"\n"
     "      subprogram\n"
     "        text \"!!GLES shared\"\n"
     "      subprogram\n"
     "        text \"!!GLES any\"\n",
     kShaderPlatformOpenGLES20},
    {"OpenGLES3KeepsEverySubProgram",
     R"(Shader "g" { SubShader { Pass { Program "vp" {
        SubProgram "gles " { "!!GLES two" } SubProgram "gles3 " { "!!GLES3 three" } } } } })",
     "shader \"g\"\n"
     "subshader\n"
     "  pass\n"
     "    program vp\n"
     "      subprogram\n"
     "        text \"!!GLES two\"\n"
     "      subprogram\n"
     "        text \"!!GLES3 three\"\n"},
    {"UnknownProgramTextsAreRefused",
     "Shader \"u\" { SubShader { Pass { Program \"fp\" {\nSubProgram { \"!!MYSTERY void main() {}\" }\n"
     "SubProgram { \"!!error\" } SubProgram { \"ps_2_0 dcl\" } } } } }",
     "shader \"u\"\n"
     "subshader\n"
     "  pass\n"
     "    program fp\n"
     "      subprogram\n"
     "        text \"!!error\"\n"
     "      subprogram\n"
     "        text \"ps_2_0 dcl\"\n"
     "error 2: Unrecognized program string: !!MYSTERY  ...\n"},
    // A sub-program for the other device is dropped, but its text is still
    // checked: else it would reach the device that keeps it unrefused.
    {"UnknownTextsForAnotherPlatformAreRefusedToo",
     "Shader \"u\" { SubShader { Pass { Program \"vp\" {\nSubProgram \"gles3 \" { \"!!NOPE\" }\n"
     "SubProgram \"gles \" { \"!!GLES kept\" } } } } }",
     "shader \"u\"\n"
     "subshader\n"
     "  pass\n"
     "    program vp\n"
     "      subprogram\n"
     "        text \"!!GLES kept\"\n"
     "error 2: Unrecognized program string: !!NOPE ...\n",
     kShaderPlatformOpenGLES20},
    {"UnknownTextsAreRefusedForTheBuildersPlatformToo",
     "Shader \"u\" { SubShader { Pass { Program \"vp\" {\nSubProgram \"gles3 \" { \"!!NOPE\" }\n"
     "SubProgram \"gles3 \" { \"!!GLES3\" } } } } }",
     "shader \"u\"\n"
     "subshader\n"
     "  pass\n"
     "    program vp\n"
     "error 2: Unrecognized program string: !!NOPE ...\n",
     0},
    {"SubProgramDeclarations",
     R"(Shader "d" { SubShader { Pass { Program "vp" { SubProgram "gles " {
        Keywords { "SPOT" "FOG_EXP" } Keywords { "SHADOWS_OFF" "LIGHTMAP_ON" }
        Bind "vertex" vertex Bind "texcoord1" texcoord1 Bind "Custom" attr15
        Vector 0 [_Color] Float 1 [_Cutoff] Vector 2 [_Pair] 2 ScalarInt 3 [_Steps] VectorBool 4 [_Flags] 3
        Matrix 5 [_World] Matrix 9 [_Normal] 3
        SetTexture 0 [_MainTex] 2D SetTexture 2 [_Cube] Cube 1 SetTexture [_Next] 3D
        "!!GLES3"
     } SubProgram { ConstBuffer "$Globals" 96 Vector 0 [_InBuffer] Matrix 16 [_InBufferMatrix]
        ConstBuffer "Second" 16 ScalarBool 0 [_Flag] BindCB "$Globals" 0 BindCB "Second" 1
        SetBuffer 2 [_Data] "!!GLES3" } } } } })",
     "shader \"d\"\n"
     "subshader\n"
     "  pass\n"
     "    program vp\n"
     "      subprogram\n"
     "        text \"!!GLES3\"\n"
     "        keywords SHADOWS_OFF LIGHTMAP_ON\n"
     "        channels 1:0 6:4 sources 0x10000042 targets 0x11\n"
     "        value _Color float index 0 dimension 4\n"
     "        value _Cutoff float index 1 dimension 1\n"
     "        value _Pair float index 2 dimension 2\n"
     "        value _Steps int index 3 dimension 1\n"
     "        value _Flags bool index 4 dimension 3\n"
     "        matrix _World index 5 rows 4\n"
     "        matrix _Normal index 9 rows 3\n"
     "        texture _MainTex index 0 sampler 0 dimension 2\n"
     "        texture _Cube index 2 sampler 1 dimension 4\n"
     "        texture _Next index 2 sampler 2 dimension 3\n"
     "      subprogram\n"
     "        text \"!!GLES3\"\n"
     "        buffer _Data index 2\n"
     "        constbuffer $Globals size 96\n"
     "          value _InBuffer float index 0 dimension 4\n"
     "          matrix _InBufferMatrix index 16 rows 4\n"
     "        constbuffer Second size 16\n"
     "          value _Flag bool index 0 dimension 1\n"
     "        bindcb $Globals 0\n"
     "        bindcb Second 1\n",
     kShaderPlatformOpenGLES20},
    {"AProgramOutsideAPassIsDropped",
     R"(Shader "o" { SubShader { Program "vp" { SubProgram { "!!GLES lost" } } Pass { } } })",
     "shader \"o\"\n"
     "subshader\n"
     "  pass\n"},
};

// Gives every row name tables without leftovers, which makes the rows independent of their order.
// The tables shape the dumps: in EnclosingTagsStayAndTheLaterPairOfABlockWins the subshader's
// "QUEUE" comes first, so the grab pass's "Queue" is printed as QUEUE too. Had an earlier row left
// "Queue" registered, the dump would show that spelling and the row would fail. A test that
// compares tag names or keyword order belongs on this fixture or needs the same cleanup.
class ShaderParserTable : public ::testing::TestWithParam<ParseCase>
{
protected:
    // Fresh name tables: tag spellings and keyword indexes depend on what the
    // process registered before.
    void SetUp() override { CleanupNameTables(); }
    // Runs even when the comparison failed, so the names of this row do not stay behind for tests
    // outside the table that share the process. The tree is already gone by now, as ParseAndDump
    // hands out a plain string, so nothing of it can still refer to a name that is removed here.
    void TearDown() override { CleanupNameTables(); }
};

TEST_P(ShaderParserTable, DumpsAsExpected)
{
    // The framework owns the row and keeps it for the length of the test, so a reference is
    // enough.
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseAndDump(c.text, c.platform), c.dump) << c.text;
}

// ValuesIn copies the rows of kCases, so a row added there becomes a test of its own without a
// change here. The lambda puts the row's name where the framework would by default put its index;
// with indexes, inserting a row would rename the tests behind it.
INSTANTIATE_TEST_SUITE_P(Texts, ShaderParserTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

} // namespace
