/*
 * Checks the small GLSL text scanners first and then PatchGLSLFog, which rewrites a vertex and a
 * fragment text in place to add fog. The patch puts its declarations behind the preamble, computes
 * the fog in the vertex text, sends the fragment's output writes to a temporary and blends that
 * once before main's closing brace. Most expectations compare exact inserted text or its place, so
 * a change of spacing in the patch shows up here. None of these tests needs a GL context.
 */
#include "Runtime/core/utilities/GLSLUtilities.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Counts matches that do not overlap. The word must not be empty, since the search would then stay
// at the same place and not end.
size_t Count(const std::string& text, const std::string& word)
{
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++count;
    return count;
}

const char kVertex100[] = "#version 100\nattribute vec4 pos;\nvoid main() {\n  gl_Position = pos;\n}\n";
const char kFragment100[] = "#version 100\nvoid main() {\n  gl_FragColor = vec4(1.0);\n}\n";
} // namespace

TEST(GLSLScanners, PreambleEndsAtTheFirstLineThatIsNoDirective)
{
    struct Case
    {
        const char* text;
        size_t from;
        size_t expected;
    };
    // The result is an index into the whole text, even when the scan starts later: from 4,
    // "#define X\n" ends at 14 and two blanks lead to 16. Blank space before, between and after
    // directives is skipped, so in the second row 6 + 3 + 4 = 13. A directive without a line end
    // runs to the end of the text.
    const Case cases[] = {
        {"#version 300 es\nprecision mediump float;", 0, 16},
        {" \t\n\v\f\r#a\n#b\r\nx", 0, 13},
        {"#only a directive", 0, 17},
        {"", 0, 0},
        {"void main(){}", 0, 0},
        {"abc\n#define X\n  y", 4, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkipGLSLPreamble(c.text, c.from), c.expected) << c.text;
}

TEST(GLSLScanners, VersionComesFromTheFirstDirectiveOnly)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    // Blanks may surround the '#' and the word. Any other first directive gives 0 even if a
    // #version line follows, and so does a directive without a number.
    const Case cases[] = {
        {"#version 300 es\n", 300},
        {"\n  #  version \t 100\n", 100},
        {"#version 150\n", 150},
        {"#extension GL_OES_standard_derivatives : enable\n#version 300 es\n", 0},
        {"void main() {}", 0},
        {"#", 0},
        {"#version", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetGLSLVersion(c.text, 0), c.expected) << c.text;
}

TEST(GLSLScanners, VaryingsFitLeavesRoomForTwoMore)
{
    const std::string text = "varying vec2 a;\nvarying vec4 b;\nvarying lowp vec4 c;\n/* varyings */";
    EXPECT_EQ(CountGLSLVaryings(text), 3);
    // Three varyings plus the two reserved ones need exactly 5, so a limit of 4 is too small. The
    // word "varyings" in the comment is not counted.
    EXPECT_TRUE(GLSLVaryingsFit(text, 5));
    EXPECT_FALSE(GLSLVaryingsFit(text, 4));
    // Words are counted, not declarations, so a repeated keyword counts twice.
    EXPECT_EQ(CountGLSLVaryings("varying varying x"), 2);
    EXPECT_TRUE(GLSLVaryingsFit("", 2));
}

TEST(GLSLScanners, ArrayUniformNames)
{
    struct Case
    {
        const char* name;
        int arraySize;
        bool isArray;
        bool endsWithZero;
    };
    // Either a size above 1 or a "[0]" ending makes an array. An ending such as "[1]" does not,
    // and a bare "[0]" has no name in front, so its ending is not reported either.
    const Case cases[] = {
        {"lights[0]", 1, true, true},
        {"color", 4, true, false},
        {"color", 1, false, false},
        {"[0]", 1, false, false}, // too short to be a name with an index
        {"a[0]", 1, true, true},
        {"a[1]", 1, false, false},
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of the expected value, so a call that leaves it unwritten fails
        // the check.
        bool endsWithZero = !c.endsWithZero;
        EXPECT_EQ(IsArrayUniformName(c.name, std::string(c.name).size(), c.arraySize, endsWithZero), c.isArray)
            << c.name;
        EXPECT_EQ(endsWithZero, c.endsWithZero) << c.name;
    }
}

TEST(GLSLScanners, SkipPastStatementStopsAfterTheLineEnds)
{
    std::string text = "a = b;\r\n\nc;";
    size_t position = 0;
    // The ';' ends at 6, and the three line-end characters after it move the position to 9, where
    // "c" starts. True means that text remains.
    EXPECT_TRUE(SkipPastStatement(text, position));
    EXPECT_EQ(position, 9u);

    position = 0;
    // Here the line end is also the end of the text, so the position reaches 7 and the result is
    // false.
    EXPECT_FALSE(SkipPastStatement("a = b;\n", position));
    EXPECT_EQ(position, 7u);

    // Without a ';' the position only moves over line ends.
    position = 0;
    EXPECT_TRUE(SkipPastStatement("\n\nx", position));
    EXPECT_EQ(position, 2u);
}

TEST(GLSLScanners, ReplaceAllResumesAfterEachReplacement)
{
    std::string text = "aXa";
    // The replacement contains the search word; searching it again would go on without end.
    ReplaceAllInString(text, "a", "aa");
    EXPECT_EQ(text, "aaXaa");

    text = "col col col";
    // The last argument is the start index: the match at 0 lies before it and stays, while those
    // at 4 and 8 are replaced.
    ReplaceAllInString(text, "col", "c", 1);
    EXPECT_EQ(text, "col c c");

    text = "unchanged";
    ReplaceAllInString(text, "", "x");
    EXPECT_EQ(text, "unchanged");
}

TEST(GLSLFogPatch, LinearPerPixelGivesTheExpectedTexts)
{
    std::string vertex = kVertex100;
    std::string fragment = kFragment100;
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, kGLSLFogLinear, false));
    // Even in the per-pixel form the factor is computed per vertex and interpolated; the fragment
    // text does just the mix. Clamping to 0..1 keeps it within the range of a lowp varying.
    EXPECT_EQ(vertex, "#version 100\n"
                      "uniform highp vec4 _velto_FogParams;\nvarying lowp float _velto_FogVar;\n"
                      "attribute vec4 pos;\nvoid main() {\n  gl_Position = pos;\n"
                      "  _velto_FogVar = clamp (_velto_FogParams.z * gl_Position.z + _velto_FogParams.w, 0.0, 1.0);\n"
                      "}\n");
    // The blend changes rgb alone, so alpha passes through from the temporary.
    EXPECT_EQ(fragment, "#version 100\n"
                        "uniform lowp vec4 _velto_FogColor;\nvarying lowp float _velto_FogVar;\n"
                        "void main() {\nlowp vec4 _patchFragColor;\n\n  _patchFragColor = vec4(1.0);"
                        "\n  _patchFragColor.rgb = mix (_velto_FogColor.rgb, _patchFragColor.rgb, _velto_FogVar); "
                        "gl_FragColor = _patchFragColor;\n"
                        "\n}\n");
}

TEST(GLSLFogPatch, Version300UsesInAndOutAfterTheDirective)
{
    std::string vertex = "#version 300 es\nin vec4 pos;\nvoid main() {\n  gl_Position = pos;\n}\n";
    std::string fragment = "#version 300 es\nout lowp vec4 _glesFragColor;\nvoid main() {\n"
                           "  _glesFragColor = vec4(1.0);\n}\n";
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, kGLSLFogExp, true));
    // A find() result of 0 means that the text starts this way, with #version still on the first
    // line as GLSL requires.
    EXPECT_EQ(vertex.find("#version 300 es\nuniform highp vec4 _velto_FogParams;\nuniform lowp vec4 "
                          "_velto_FogColor;\nout lowp vec4 _velto_FogColorPreMul;\nout lowp vec4 _velto_FogVar;\n"),
              0u);
    EXPECT_EQ(fragment.find("#version 300 es\nin lowp vec4 _velto_FogColorPreMul;\nin lowp vec4 _velto_FogVar;\n"),
              0u);
    EXPECT_NE(vertex.find("gl_Position = pos;\n  float _patchFog = _velto_FogParams.y * gl_Position.z;\n"),
              std::string::npos);
    // The output's declaration stays; its write in main goes to the temporary.
    EXPECT_NE(fragment.find("out lowp vec4 _glesFragColor;"), std::string::npos);
    EXPECT_NE(fragment.find("  _patchFragColor = vec4(1.0);"), std::string::npos);
    // The vertex text has already multiplied the fog colour, so the per-vertex form needs one
    // multiply and one add here and no fog uniform.
    EXPECT_NE(fragment.find("\n  _glesFragColor = _patchFragColor * _velto_FogVar + _velto_FogColorPreMul;\n\n}"),
              std::string::npos);
}

TEST(GLSLFogPatch, VersionIsReadFromTheTextTheFogFormLivesIn)
{
    // Per vertex the vertex text decides; per pixel the fragment text.
    const std::string vertex300 = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
    const std::string fragment100 = "void main() { gl_FragColor = vec4(0.0); }\n";
    std::string vertex = vertex300, fragment = fragment100;
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, kGLSLFogLinear, true));
    EXPECT_NE(vertex.find("out lowp vec4 _velto_FogVar;"), std::string::npos);
    // The first call changed both strings, so the second form needs the untouched texts again.
    vertex = vertex300;
    fragment = fragment100;
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, kGLSLFogLinear, false));
    // The vertex text says 300 es, but the fragment text has no version and decides here, so both
    // sides get "varying" and their declarations agree.
    EXPECT_NE(vertex.find("varying lowp float _velto_FogVar;"), std::string::npos);
    EXPECT_NE(fragment.find("varying lowp float _velto_FogVar;"), std::string::npos);
}

TEST(GLSLFogPatch, EveryOutputWriteIsRedirectedAndBlendedOnceAtTheEnd)
{
    std::string vertex = kVertex100;
    std::string fragment = "void helper() {}\nvoid main() {\n  gl_FragColor = vec4(1.0);\n"
                           "  gl_FragColor *= 0.5;\n}\n";
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, kGLSLFogExp2, false));
    EXPECT_EQ(Count(fragment, "_patchFragColor = vec4(1.0);"), 1u);
    EXPECT_EQ(Count(fragment, "_patchFragColor *= 0.5;"), 1u);
    // Both original writes now go to the temporary, which leaves the final write as the one
    // mention of the real output.
    EXPECT_EQ(Count(fragment, "gl_FragColor"), 1u);
    const size_t finalWrite = fragment.find("gl_FragColor = _patchFragColor;");
    ASSERT_NE(finalWrite, std::string::npos);
    EXPECT_GT(finalWrite, fragment.find("*= 0.5;"));
    // The next brace after the final write is the last in the text, so the write sits at the very
    // end of main.
    EXPECT_EQ(fragment.find('}', finalWrite), fragment.rfind('}'));
    // "main" after helper(): the temporary goes into main's body, not helper's.
    EXPECT_NE(fragment.find("void helper() {}\nvoid main() {\nlowp vec4 _patchFragColor;\n"), std::string::npos);
}

TEST(GLSLFogPatch, FogModeZeroRedirectsWithoutComputation)
{
    std::string vertex = kVertex100;
    std::string fragment = kFragment100;
    // Mode zero still adds declarations and redirects the output, but the vertex text assigns no
    // factor, as the missing "_velto_FogVar =" shows.
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, kGLSLFogDisabled, false));
    EXPECT_NE(vertex.find("uniform highp vec4 _velto_FogParams;"), std::string::npos);
    EXPECT_EQ(vertex.find("_velto_FogVar ="), std::string::npos);
    EXPECT_NE(fragment.find("_patchFragColor = vec4(1.0);"), std::string::npos);
    EXPECT_NE(fragment.find("gl_FragColor = _patchFragColor;"), std::string::npos);
}

TEST(GLSLFogPatch, TextsOfTheWrongShapeAreRefused)
{
    struct Case
    {
        const char* vertex;
        const char* fragment;
        const char* why;
    };
    // Each row lacks one landmark the patch searches for, in the vertex text for the first two and
    // in the fragment text for the rest.
    const Case cases[] = {
        {"void main() {}\n", kFragment100, "no gl_Position"},
        {"void main() { gl_Position = vec4(0.0)", kFragment100, "no ';' after gl_Position"},
        {kVertex100, "void main() { discard; }\n", "no fragment output"},
        {kVertex100, "gl_FragColor", "no main"},
        {kVertex100, "void main() gl_FragColor", "no body"},
        {kVertex100, "void main() { gl_FragColor = vec4(1.0);", "no closing brace"},
    };
    for (const Case& c : cases)
    {
        std::string vertex = c.vertex;
        std::string fragment = c.fragment;
        EXPECT_FALSE(PatchGLSLFog(vertex, fragment, kGLSLFogLinear, false)) << c.why;
        // The declarations are in already: the device patches copies.
        EXPECT_NE(vertex.find("_velto_FogParams"), std::string::npos) << c.why;
    }
}

TEST(GLSLFogPatch, FinalWriteNeverSplitsTheLastStatement)
{
    std::string vertex = kVertex100;
    // With no line breaks, the closing brace directly follows the ';'. The final write has to land
    // between the two characters, since one place earlier would cut the statement off from its
    // ';'.
    std::string fragment = "void main(){gl_FragColor=vec4(1.0);}";
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, kGLSLFogLinear, true));
    EXPECT_NE(fragment.find("_patchFragColor=vec4(1.0);\n  gl_FragColor = _patchFragColor * _velto_FogVar + "
                            "_velto_FogColorPreMul;\n}"),
              std::string::npos)
        << fragment;
}
