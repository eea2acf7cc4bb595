#pragma once
// Text edits on GLSL sources. OpenGL ES has no fixed-function fog, so the
// graphics device patches the fog terms into a program's vertex and fragment
// texts before compiling them; the scanners here find where those edits go.
// Everything works on plain strings and knows nothing of GL.

#include <cstddef>
#include <string>

/// Fog modes of PatchGLSLFog.
enum GLSLFogMode
{
    kGLSLFogDisabled = 0,
    kGLSLFogLinear = 1,
    kGLSLFogExp = 2,
    kGLSLFogExp2 = 3,
};

/// From position, skips white space and every line that begins with '#'; the
/// result is where declarations may be inserted.
size_t SkipGLSLPreamble(const std::string& text, size_t position);
/// The number of a leading #version directive, 0 when the first directive is
/// something else or there is none.
int GetGLSLVersion(const std::string& text, size_t position);
/// Occurrences of "varying " in the text.
int CountGLSLVaryings(const std::string& vertexText);
/// True when the per-vertex fog's two extra varyings still fit the device's
/// maximum number of varying vectors.
bool GLSLVaryingsFit(const std::string& vertexText, int maxVaryingVectors);
/// endsWithZeroIndex: the name (of length characters) ends with "[0]".
/// True for arrays: a size above 1 or that ending.
bool IsArrayUniformName(const char* name, size_t length, int arraySize, bool& endsWithZeroIndex);
/// Moves position past the next ';' and the line ends after it; true while
/// the position is still inside the text.
bool SkipPastStatement(const std::string& text, size_t& position);
/// Replaces every occurrence of word from start on; an empty word does nothing.
void ReplaceAllInString(std::string& text, const std::string& word, const std::string& replacement,
                        size_t start = 0);
/// Adds fog to both texts in place: declarations after the preambles, the fog
/// computation after the statement writing gl_Position, and the fragment
/// output redirected through a temporary that is blended before main ends.
/// perVertex selects the two-varying form (see GLSLVaryingsFit). False when
/// the texts do not have the expected shape; they may be partly edited then,
/// so the device patches copies.
bool PatchGLSLFog(std::string& vertexText, std::string& fragmentText, int fogMode, bool perVertex);
