#pragma once
// How a shader being built finds the shaders its text names (Fallback,
// UsePass, Dependency): the shader asset above this module answers by name
// from its dependency list (a baked shader) or through the script mapper,
// recording what it found. A shader that is found may have no runtime form at
// that moment.

#include <string>

namespace Tintora
{
class RuntimeShader;

class ShaderDependencies
{
public:
    struct Found
    {
        bool found = false;
        /// Null when the shader has no runtime form now.
        const RuntimeShader* runtime = nullptr;
    };

    /// A build starts: a shader that is not baked forgets what it recorded.
    virtual void BeginBuild() = 0;
    /// The shader the text calls name.
    virtual Found Find(const std::string& name) = 0;

protected:
    ~ShaderDependencies() = default;
};
} // namespace Tintora
