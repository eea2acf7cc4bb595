/*
 * Resolves shader names to shader assets, parsing a found one on the spot if its parsing was put
 * off. A baked shader is searched for in the saved list alone; otherwise the script mapper is
 * asked and each new find joins the list, which BeginBuild has emptied. Find gives the build a
 * runtime form, while other callers use FindShaderForDependency to get the asset.
 */
#include "Runtime/shaders/asset/ShaderDependencyFinder.h"

#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/scriptmapper/LegacyShaderNames.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

void ShaderDependencyFinder::BeginBuild()
{
    // A baked shader has no other place to look names up, so its list must survive a rebuild.
    if (!m_Shader.IsBaked())
        m_Shader.GetDependencies().clear();
}

ShaderDependencyFinder::Found ShaderDependencyFinder::Find(const std::string& name)
{
    Shader* found = FindShaderForDependency(name, m_Shader.GetDependencies(), m_Shader.IsBaked());
    if (found == nullptr)
        return {};
    // The flag is true even if the found shader has no runtime form, so the pointer can still be
    // null.
    return {true, found->GetRuntimeShader()};
}

namespace
{
Shader* FindInBakedList(const std::string& name, const std::vector<PPtr<Shader>>& dependencies)
{
    const char* currentName = Tintora::FindLegacyShaderName(name);
    // The list may grow while a shader in it parses (it is another shader's
    // list then, never this one), so it is walked by index.
    for (size_t i = 0; i < dependencies.size(); ++i)
    {
        Shader* shader = dependencies[i].Resolve();
        if (shader == nullptr)
            continue;
        // The declared name is known only after parsing; comparing earlier would miss a shader
        // whose parsing was put off.
        shader->ParseIfNeeded();
        if (shader->GetShaderName() == name || (currentName != nullptr && shader->GetShaderName() == currentName))
            return shader;
    }
    return nullptr;
}
} // namespace

Shader* FindShaderForDependency(const std::string& name, std::vector<PPtr<Shader>>& dependencies, bool baked)
{
    // Looking a shader up may parse it, which overwrites the current name that the outer build
    // still needs.
    const std::string savedName = Tintora::CurrentShaderName();
    Shader* found = nullptr;
    if (baked)
        found = dependencies.empty() ? nullptr : FindInBakedList(name, dependencies);
    else if (ScriptMapper* mapper = GetScriptMapperPtr())
        found = mapper->FindShader(name);
    Tintora::SetCurrentShaderName(savedName);
    if (found == nullptr)
        return nullptr;
    found->ParseIfNeeded();
    if (!baked)
    {
        // Compared by instance ID, so a shader named by both a fallback and a UsePass is listed
        // once.
        bool listed = false;
        for (const PPtr<Shader>& dependency : dependencies)
            listed = listed || dependency.GetInstanceID() == found->GetInstanceID();
        if (!listed)
            dependencies.push_back(PPtr<Shader>(found));
    }
    return found;
}
