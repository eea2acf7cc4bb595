#pragma once
// Finds a shader by the name its text declares, among the shaders the build
// listed in the main data file (manager slot 4), trying an old built-in name's
// current name when the name itself is not listed. Names compare exactly.
// Main thread.

#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/PPtr.h"

#include <map>
#include <string>

class Shader;

class ScriptMapper : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(ScriptMapper, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    bool IsDependencyScanStop() const override { return true; }

    /// The listed shader of that name, else the one of its current name when
    /// it is an old built-in name; null when neither is found.
    Shader* FindShader(const std::string& name);
    /// The listed shader of that name alone. Of several, the last that
    /// resolves wins, except that a hidden one (hide flags 13) never displaces
    /// one already found.
    Shader* FindShaderInMap(const std::string& name);
    /// A shader already listed keeps its first name.
    void AddShader(Shader* shader, const std::string& name);
    void RebuildNameMap();

    const std::map<PPtr<Shader>, std::string>& GetShaders() const { return m_ObjectToName; }

private:
    // The name index keeps entries of one name in the order they were entered.
    std::map<PPtr<Shader>, std::string> m_ObjectToName;
    std::multimap<std::string, PPtr<Shader>> m_NameToObject;
};

/// The manager in slot 4, or null.
ScriptMapper* GetScriptMapperPtr();
/// The manager's shader of that name (ScriptMapper::FindShader); null without a manager.
Shader* FindShaderByName(const std::string& name);
/// The manager's shader of that name when it can run on this device; null
/// without a manager, a shader of that name or support for it.
Shader* FindSupportedShader(const std::string& name);

/// The manager's one field, a NameToObjectMap with "m_ObjectToName" inside.
struct ScriptMapperShaders
{
    std::map<PPtr<Shader>, std::string>& objectToName;

    static const char* GetTypeString() { return "NameToObjectMap"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(objectToName, "m_ObjectToName");
    }
};

template <class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    ScriptMapperShaders shaders{m_ObjectToName};
    transfer.Transfer(shaders, "m_Shaders");
    if constexpr (TransferFunction::IsReading())
        RebuildNameMap();
}

void RegisterClass_ScriptMapper();
