#pragma once
// How a shader's build finds the shaders its text names: through the shader
// asset's dependency list or the script mapper (FindShaderForDependency).

#include "Runtime/shaders/runtime/ShaderDependencies.h"

class Shader;

class ShaderDependencyFinder : public Tintora::ShaderDependencies
{
public:
    explicit ShaderDependencyFinder(Shader& shader) : m_Shader(shader) {}

    /// A shader that is not baked records afresh what it finds.
    void BeginBuild() override;
    Found Find(const std::string& name) override;

private:
    Shader& m_Shader;
};
