#pragma once
// Shader text to runtime shader: parse, then build the default properties,
// the subshaders with their passes and programs, the fallback's subshaders,
// and drop what the device cannot draw. Names of other shaders are resolved
// through the caller's ShaderDependencies. A fallback or UsePass naming a
// shader whose build is still under way (a cycle) is refused. Main thread,
// with the device current.

#include "Runtime/shaders/tintora/ParserShader.h"

#include <cstddef>
#include <memory>

namespace Tintora
{
class RuntimeShader;
class RuntimeSubShader;
class ShaderDependencies;
class ShaderErrors;
struct ParserUsePass;

/// Null when the text does not parse, has errors, or no subshader can run
/// here; parseTree receives the tree whenever the parse succeeded.
/// dependencies may be null (other shaders are then not found). The selection
/// (UpdateSubShaderSelection) is the caller's next step.
RuntimeShader* ParseShaderAndBuild(const char* text, size_t length, ShaderDependencies* dependencies,
                                   std::unique_ptr<ParserShader>& parseTree, ShaderErrors& errors, int renderer);
/// Owned by the caller (VELTO_DELETE under the shader label).
RuntimeShader* BuildRuntimeShader(const ParserShader& parsed, ShaderDependencies* dependencies, ShaderErrors& errors);
/// Null when a UsePass in it finds no pass. hasAlternative: a later subshader
/// or a fallback would draw if this one could not, so its programs are
/// compiled now to know; without one they are built on their first draw.
RuntimeSubShader* BuildSubShader(const ParserSubShader& parsed, ShaderDependencies* dependencies,
                                 ShaderErrors& errors, bool hasAlternative = true);
/// Appends the passes the reference names (shared); the number appended.
int ResolveUsePass(const ParserUsePass& parsed, ShaderDependencies* dependencies, ShaderErrors& errors,
                   RuntimeSubShader& subShader);
} // namespace Tintora
