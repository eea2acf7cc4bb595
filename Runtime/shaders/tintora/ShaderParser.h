#pragma once
// The entry of the shader text parser: one text in, its parse tree and its
// messages out. A parse keeps all its state to itself, so the main thread and
// the loading thread may parse at once. Outside texts (bundles bring them) are
// bounded: a text above the size cap is refused, and the scanner and parser
// work within a memory budget; running out of memory fails the parse with a
// message, never the process.

#include "Runtime/shaders/tintora/ParserShader.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Tintora
{
class ShaderErrors;

struct ShaderParseLimits
{
    /// Larger texts are refused before anything is read.
    size_t maxTextBytes = 16 * 1024 * 1024;
    /// What the scanner and the parser may take beyond their copy of the text.
    size_t maxWorkingBytes = 4 * 1024 * 1024;
};

/// The platform codes of the renderers whose sub-programs the parse keeps by
/// name; any other code keeps every sub-program.
enum ShaderPlatform
{
    kShaderPlatformOpenGLES20 = 8,
    kShaderPlatformOpenGLES30 = 11,
};

/// Parses a text (a UTF-8 byte order mark at its start is skipped) and returns
/// its tree, or null after a syntax error, a text above the cap or running out
/// of memory; the messages of the text go to errors either way. Semantic
/// problems (an unknown program kind, an invalid channel binding, ...) are
/// errors in the list but do not fail the parse: the caller decides from the
/// list. platform is the renderer code that picks the sub-programs to keep.
std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, int platform, ShaderErrors& errors,
                                              const ShaderParseLimits& limits = ShaderParseLimits());

/// The name the last text parsed on the calling thread gave itself ("" until
/// its header is read); kept after the parse, for the messages of the shader
/// that is being loaded.
const std::string& CurrentShaderName();

/// The name sub-programs for that renderer code carry, or null when the code
/// filters none.
const char* PlatformNameOf(int platform);
} // namespace Tintora
