#pragma once
// The program texts a sub-program may hold are told apart by their first
// characters: "!!GLES" and "!!GLES3" texts are GLSL ES for the OpenGL ES 2 and
// 3 devices, and a set of other prefixes name programs for platforms these
// devices never run. A text that starts with none of them cannot be anything a
// device accepts, so the parser refuses it rather than leave it to fail later.

#include <string_view>

namespace Tintora
{
/// True for texts that start with a known program prefix, for the marker
/// "!!error" of a sub-program that failed to compile, and for the empty text
/// (which the device reports itself).
bool IsKnownProgramText(std::string_view text);
} // namespace Tintora
