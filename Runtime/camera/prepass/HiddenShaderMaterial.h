#pragma once
// A material the engine draws with for itself, of one hidden shader found by
// name: made on first use with hide flags 13 and kept, and made again when
// the shader found is another one (a reload). Main thread.

#include "Runtime/objects/model/PPtr.h"

class Material;

class HiddenShaderMaterial
{
public:
    /// shaderName must outlive the object (a literal).
    explicit HiddenShaderMaterial(const char* shaderName) : m_ShaderName(shaderName) {}

    /// Null when the shader is missing or unsupported.
    Material* Get();
    /// Destroys the material (shutdown, tests).
    void Destroy();

private:
    const char* m_ShaderName;
    PPtr<Material> m_Material;
};
