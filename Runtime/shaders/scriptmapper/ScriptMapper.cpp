/*
 * Answers shader lookups by name from two maps: shader to name, which is the one serialized, and
 * an index from name to shaders derived from it. Lookups pass from the free functions through
 * FindShader to FindShaderInMap, while AddShader and RebuildNameMap keep the index in step.
 */
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"

#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/scriptmapper/LegacyShaderNames.h"

IMPLEMENT_CLASS(ScriptMapper)
IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper)

namespace
{
/// Hide flags 13 as they sit in the object's flags word.
constexpr int kHiddenShaderFlags = 13;
} // namespace

ScriptMapper* GetScriptMapperPtr()
{
    return static_cast<ScriptMapper*>(GetManagerPtrFromSlot(kScriptMapperSlot));
}

Shader* FindShaderByName(const std::string& name)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

Shader* FindSupportedShader(const std::string& name)
{
    Shader* shader = FindShaderByName(name);
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

Shader* ScriptMapper::FindShaderInMap(const std::string& name)
{
    Shader* result = nullptr;
    auto range = m_NameToObject.equal_range(name);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        Shader* shader = entry->second.Resolve();
        if (shader == nullptr)
            continue;
        // Hidden means that all bits of 13 are set: flags 12 give 12 & 13 = 12 and do not count. A
        // hidden shader is still returned when nothing else resolves.
        if (result == nullptr || (shader->GetHideFlags() & kHiddenShaderFlags) != kHiddenShaderFlags)
            result = shader;
    }
    return result;
}

Shader* ScriptMapper::FindShader(const std::string& name)
{
    if (Shader* shader = FindShaderInMap(name))
        return shader;
    const char* currentName = Tintora::FindLegacyShaderName(name);
    return currentName != nullptr ? FindShaderInMap(currentName) : nullptr;
}

void ScriptMapper::AddShader(Shader* shader, const std::string& name)
{
    // For a shader already listed, emplace reports false and the index stays untouched.
    if (shader != nullptr && m_ObjectToName.emplace(PPtr<Shader>(shader), name).second)
        m_NameToObject.emplace(name, PPtr<Shader>(shader));
}

void ScriptMapper::RebuildNameMap()
{
    m_NameToObject.clear();
    // Shaders sharing a name are entered in the order of m_ObjectToName's keys, which decides
    // which of them is last.
    for (const auto& entry : m_ObjectToName)
        m_NameToObject.emplace(entry.second, entry.first);
}
