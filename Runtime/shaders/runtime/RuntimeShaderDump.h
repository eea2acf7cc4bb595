#pragma once
// A runtime shader as text, for tintora-dump and the tests: its queue and
// chosen subshaders, then each subshader with its LOD, tags and flags, and
// each pass with its kind, name, light mode, resolved render state (against
// the shader's default properties), texture stages and the program variants
// kept per slot with their keywords. The build's messages come last.

#include <string>

namespace Tintora
{
class RuntimeShader;
class ShaderErrors;

/// shader may be null (nothing was built): the dump then says so.
std::string DumpRuntimeShader(const RuntimeShader* shader, const ShaderErrors& errors);
} // namespace Tintora
