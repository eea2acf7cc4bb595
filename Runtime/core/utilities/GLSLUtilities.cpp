/*
 * Inspects and edits GLSL source as plain text, without parsing it, chiefly to add fog to a pair
 * of shaders. PatchGLSLFog finds the end of each preamble and the version, then inserts the
 * declarations, the fog computation after the write of gl_Position and, near the end of the
 * fragment text, the blend with the fog colour. The declaration table, FogComputation and that
 * blend share the names of the fog variables, so a name must change in all three together. The
 * varying count and the uniform name test stand apart from this path.
 */
#include "Runtime/core/utilities/GLSLUtilities.h"

#include <cstdlib>
#include <cstring>

namespace
{
bool IsGLSLSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

size_t SkipSpaces(const std::string& text, size_t position)
{
    while (position < text.size() && IsGLSLSpace(text[position]))
        ++position;
    return position;
}

// The two texts of a pair must agree: what vertex passes on, fragment takes in under the same name
// and type.
struct FogDeclarations
{
    const char* vertex;
    const char* fragment;
};

// [per-vertex][in/out forms]
const FogDeclarations kFogDeclarations[2][2] = {
    {
        {"uniform highp vec4 _velto_FogParams;\nvarying lowp float _velto_FogVar;\n",
         "uniform lowp vec4 _velto_FogColor;\nvarying lowp float _velto_FogVar;\n"},
        {"uniform highp vec4 _velto_FogParams;\nout lowp float _velto_FogVar;\n",
         "uniform lowp vec4 _velto_FogColor;\nin lowp float _velto_FogVar;\n"},
    },
    {
        {"uniform highp vec4 _velto_FogParams;\nuniform lowp vec4 _velto_FogColor;\n"
         "varying lowp vec4 _velto_FogColorPreMul;\nvarying lowp vec4 _velto_FogVar;\n",
         "varying lowp vec4 _velto_FogColorPreMul;\nvarying lowp vec4 _velto_FogVar;\n"},
        {"uniform highp vec4 _velto_FogParams;\nuniform lowp vec4 _velto_FogColor;\n"
         "out lowp vec4 _velto_FogColorPreMul;\nout lowp vec4 _velto_FogVar;\n",
         "in lowp vec4 _velto_FogColorPreMul;\nin lowp vec4 _velto_FogVar;\n"},
    },
};

// The factor runs from 1, no fog, to 0, fog colour only. With _velto_FogParams.y * z = 2 the exp
// mode gives 2^-2 = 0.25; with _velto_FogParams.x * z = 2 the exp2 mode gives 2^-4 = 0.0625. The
// per-vertex form sets the factor's alpha to 1, which makes the premultiplied alpha 0, so the
// blend keeps the fragment's alpha.
const char* FogComputation(int fogMode, bool perVertex)
{
    switch (fogMode)
    {
    case kGLSLFogLinear:
        return perVertex ? "  _velto_FogVar = vec4(clamp (_velto_FogParams.z * gl_Position.z + _velto_FogParams.w, 0.0, "
                           "1.0)); _velto_FogVar.a = 1.0;\n"
                           "  _velto_FogColorPreMul = _velto_FogColor * (vec4(1.0)-_velto_FogVar);\n"
                         : "  _velto_FogVar = clamp (_velto_FogParams.z * gl_Position.z + _velto_FogParams.w, 0.0, 1.0);\n";
    case kGLSLFogExp:
        return perVertex ? "  float _patchFog = _velto_FogParams.y * gl_Position.z;\n"
                           "  _velto_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _velto_FogVar.a = 1.0;\n"
                           "  _velto_FogColorPreMul = _velto_FogColor * (vec4(1.0)-_velto_FogVar);\n"
                         : "  float _patchFog = _velto_FogParams.y * gl_Position.z;\n"
                           "  _velto_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    case kGLSLFogExp2:
        return perVertex ? "  float _patchFog = _velto_FogParams.x * gl_Position.z;\n"
                           "  _patchFog = _patchFog * _patchFog;\n"
                           "  _velto_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _velto_FogVar.a = 1.0;\n"
                           "  _velto_FogColorPreMul = _velto_FogColor * (vec4(1.0)-_velto_FogVar);\n"
                         : "  float _patchFog = _velto_FogParams.x * gl_Position.z;\n"
                           "  _patchFog = _patchFog * _patchFog;\n"
                           "  _velto_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    default:
        return "";
    }
}

// The names a fragment text may write its colour to, in order of preference.
const char* const kFragmentOutputs[] = {"gl_FragData[0]", "gl_FragColor", "_glesFragData[0]", "_glesFragColor"};
} // namespace

// Stops at the first character that is neither white space nor part of a # line; a comment stops
// it too. Declarations inserted there stay behind #version, which has to come ahead of them.
size_t SkipGLSLPreamble(const std::string& text, size_t position)
{
    while (position < text.size())
    {
        const char c = text[position];
        if (IsGLSLSpace(c))
            ++position;
        else if (c == '#')
        {
            while (position < text.size() && text[position] != '\n' && text[position] != '\r')
                ++position;
        }
        else
            break;
    }
    return position;
}

int GetGLSLVersion(const std::string& text, size_t position)
{
    position = SkipSpaces(text, position);
    // The directive must be the first thing after white space: a comment or another directive
    // ahead of it gives 0.
    if (position >= text.size() || text[position] != '#')
        return 0;
    position = SkipSpaces(text, position + 1);
    if (text.compare(position, 7, "version") != 0)
        return 0;
    position = SkipSpaces(text, position + 7);
    return std::atoi(text.c_str() + position);
}

int CountGLSLVaryings(const std::string& vertexText)
{
    int count = 0;
    for (size_t at = vertexText.find("varying "); at != std::string::npos; at = vertexText.find("varying ", at + 7))
        ++count;
    return count;
}

bool GLSLVaryingsFit(const std::string& vertexText, int maxVaryingVectors)
{
    // Leaves room for the two varyings the per-vertex fog declares: with 8 vectors, 6 varyings fit
    // and 7 do not.
    return maxVaryingVectors >= 2 + CountGLSLVaryings(vertexText);
}

bool IsArrayUniformName(const char* name, size_t length, int arraySize, bool& endsWithZeroIndex)
{
    // Set ahead of the size test so that the caller gets it in either case. At least one character
    // must stand before the index: "a[0]" passes, "[0]" does not.
    endsWithZeroIndex = name != nullptr && length >= 4 && std::memcmp(name + length - 3, "[0]", 3) == 0;
    return arraySize > 1 || endsWithZeroIndex;
}

// With no semicolon ahead, position moves over line breaks only. False means nothing follows, and
// position has then reached the end of the text.
bool SkipPastStatement(const std::string& text, size_t& position)
{
    const size_t semicolon = text.find(';', position);
    if (semicolon != std::string::npos)
        position = semicolon + 1;
    while (position < text.size() && (text[position] == '\n' || text[position] == '\r'))
        ++position;
    return position < text.size();
}

void ReplaceAllInString(std::string& text, const std::string& word, const std::string& replacement, size_t start)
{
    // An empty word matches at every position, so the loop below would never end.
    if (word.empty())
        return;
    for (size_t at = text.find(word, start); at != std::string::npos; at = text.find(word, at + replacement.size()))
        text.replace(at, word.size(), replacement);
}

// Works on the texts in place, so a false result can leave earlier insertions in them; a caller
// that may need the originals has to keep copies.
bool PatchGLSLFog(std::string& vertexText, std::string& fragmentText, int fogMode, bool perVertex)
{
    const size_t vertexInsert = SkipGLSLPreamble(vertexText, 0);
    const size_t fragmentInsert = SkipGLSLPreamble(fragmentText, 0);
    // One version decides the form for both texts: 300 takes the in and out declarations, 100 or a
    // missing #version takes varying.
    const int version = GetGLSLVersion(perVertex ? vertexText : fragmentText, 0);
    const FogDeclarations& declarations = kFogDeclarations[perVertex ? 1 : 0][version >= 150 ? 1 : 0];
    vertexText.insert(vertexInsert, declarations.vertex);
    fragmentText.insert(fragmentInsert, declarations.fragment);

    // The computation follows the statement that writes gl_Position; without
    // its ';' it would land in front of the write.
    size_t computation = vertexText.find("gl_Position");
    if (computation == std::string::npos || vertexText.find(';', computation) == std::string::npos ||
        !SkipPastStatement(vertexText, computation))
        return false;
    vertexText.insert(computation, FogComputation(fogMode, perVertex));

    const char* output = nullptr;
    for (const char* candidate : kFragmentOutputs)
    {
        if (fragmentText.find(candidate) != std::string::npos)
        {
            output = candidate;
            break;
        }
    }
    if (output == nullptr)
        return false;

    const size_t mainAt = fragmentText.find("main");
    const size_t brace = mainAt == std::string::npos ? std::string::npos : fragmentText.find('{', mainAt);
    if (brace == std::string::npos)
        return false;
    static const char kTemporary[] = "\nlowp vec4 _patchFragColor;\n";
    fragmentText.insert(brace + 1, kTemporary);
    // Starts behind the new declaration; sizeof counts the terminating zero, hence the - 1. Reads
    // of the output are redirected along with writes, so from here on the real output is written
    // once, by the line added at the end.
    ReplaceAllInString(fragmentText, output, "_patchFragColor", brace + 1 + sizeof(kTemporary) - 1);

    // The blend goes one character before the closing brace of the last
    // function, in the white space ahead of it; when the brace follows the
    // last statement directly it goes right before the brace, so the
    // statement's own ';' is not split off.
    const size_t closing = fragmentText.rfind('}');
    // The last '}' is taken for the end of main, so main has to be the last function in the text.
    if (closing == std::string::npos || closing <= brace)
        return false;
    const size_t finalAt = IsGLSLSpace(fragmentText[closing - 1]) ? closing - 1 : closing;
    // Both forms blend alike: a factor of 0.25 gives a quarter of the fragment's colour and three
    // quarters of the fog's.
    const std::string finalWrite =
        perVertex ? std::string("\n  ") + output + " = _patchFragColor * _velto_FogVar + _velto_FogColorPreMul;\n"
                  : std::string("\n  _patchFragColor.rgb = mix (_velto_FogColor.rgb, _patchFragColor.rgb, "
                                "_velto_FogVar); ") +
                        output + " = _patchFragColor;\n";
    fragmentText.insert(finalAt, finalWrite);
    return true;
}
