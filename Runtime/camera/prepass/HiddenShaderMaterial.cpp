/*
 * Caches one material for a named shader. Get repeats the shader lookup on each call and compares
 * the result with the cached material's shader.
 */
#include "Runtime/camera/prepass/HiddenShaderMaterial.h"

#include "Runtime/objects/model/Object.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"

namespace
{
} // namespace

Material* HiddenShaderMaterial::Get()
{
    Shader* shader = FindSupportedShader(m_ShaderName);
    if (shader == nullptr)
        return nullptr;
    Material* material = m_Material.Resolve();
    if (material != nullptr && material->GetShader() == shader)
        return material;
    // Reached with a material only if its shader is no longer the one found.
    if (material != nullptr)
        DestroyObjectAndFree(material);
    material = Material::CreateMaterial(shader, kHideAndDontSave);
    m_Material = material;
    return material;
}

void HiddenShaderMaterial::Destroy()
{
    if (Material* material = m_Material.Resolve())
        DestroyObjectAndFree(material);
    // Clearing the reference lets a later Get start afresh.
    m_Material = PPtr<Material>();
}
