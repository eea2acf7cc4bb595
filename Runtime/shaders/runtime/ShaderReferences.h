#pragma once
// The other shaders a text names: its fallback's subshaders appended as
// copies sharing their passes, its Dependency lines checked, and the passes a
// UsePass takes from another shader's first subshader. A shader whose build
// is under way on this thread cannot be taken from: a fallback or UsePass
// naming one (a cycle such as A -> B -> A) is refused with a message.

#include <string>

namespace Tintora
{
class RuntimeShader;
class ShaderDependencies;

/// Marks a shader name as being built on this thread for its lifetime.
class ShaderBuildScope
{
public:
    explicit ShaderBuildScope(const std::string& name);
    ~ShaderBuildScope();
    ShaderBuildScope(const ShaderBuildScope&) = delete;
    ShaderBuildScope& operator=(const ShaderBuildScope&) = delete;

    static bool IsBeingBuilt(const std::string& name);
};

void AppendFallback(RuntimeShader& shader, ShaderDependencies* dependencies);
/// Prints each Dependency whose shader is not found.
void CheckDependencies(const RuntimeShader& shader, ShaderDependencies* dependencies);
/// The longest shader name a UsePass reference may carry.
constexpr size_t kMaxUsePassShaderName = 255;
} // namespace Tintora
