#pragma once
// Shader names of earlier versions of the built-in shaders and the names
// those shaders carry now. Shader lookups by name try a name as written
// first, then once the current name this table gives for it.

#include <string_view>

namespace Tintora
{
/// The current name of an old one (compared exactly, a leading blank
/// included), or null when the name is not an old one.
const char* FindLegacyShaderName(std::string_view name);
} // namespace Tintora
