// The process-wide side of the shader asset: the error shader and its runtime
// form (the default shader), the queue of shaders to put on the default
// shader, dropping, reparsing and reloading every shader, the global LOD.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/passes/PassState.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"

namespace
{
ShaderServices g_ShaderServices;
// Holds instance IDs rather than pointers, so a shader destroyed while queued resolves to null and
// is skipped.
std::vector<int> g_DefaultShaderQueue;

const char* const kErrorShaderName = "Internal-ErrorShader.shader";

// Returns a snapshot of raw pointers, to be used at once and not kept: it does not follow shaders
// created or destroyed later.
std::vector<Shader*> LiveShaders()
{
    std::vector<Object*> objects;
    Object::FindObjectsOfClass(ClassID(Shader), &objects, false);
    std::vector<Shader*> shaders;
    shaders.reserve(objects.size());
    for (Object* object : objects)
        shaders.push_back(static_cast<Shader*>(object));
    return shaders;
}
} // namespace

void SetShaderServices(const ShaderServices* services)
{
    g_ShaderServices = services != nullptr ? *services : ShaderServices();
}

const ShaderServices& GetShaderServices()
{
    return g_ShaderServices;
}

Shader* Shader::GetDefault()
{
    // Only a success is remembered. A lookup that failed, for example before the services were
    // set, is tried again on the next call.
    if (s_ErrorShader != nullptr)
        return s_ErrorShader;
    Object* found = g_ShaderServices.findBuiltinResource != nullptr
                        ? g_ShaderServices.findBuiltinResource(ClassID(Shader), kErrorShaderName)
                        : nullptr;
    s_ErrorShader = dynamic_cast<Shader*>(found);
    if (s_ErrorShader == nullptr)
        return nullptr;
    // From here the error shader's m_Shader and s_DefaultShader are the same object, so
    // DestroyRuntimeShader spares it and StaticCleanup is what deletes it.
    s_DefaultShader = s_ErrorShader->m_Shader;
    // Programs that cannot run draw with the error shader's first pass.
    const Tintora::RuntimeShader* defaults = s_DefaultShader;
    if (defaults != nullptr && defaults->GetSubShaderCount() > 0 && !defaults->GetSubShader(0).passes.empty())
        Tintora::SetErrorShaderPassState(&defaults->GetSubShader(0).passes.front()->GetState());
    return s_ErrorShader;
}

void Shader::QueueForDefaultShader(Shader* shader)
{
    // A null shader is queued as 0. The queue is then not empty, so the next replacement still
    // clears the material caches.
    g_DefaultShaderQueue.push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

void Shader::ReplaceQueuedShaders()
{
    if (g_DefaultShaderQueue.empty())
        return;
    for (int instanceID : g_DefaultShaderQueue)
    {
        Shader* shader = PPtr<Shader>::FromInstanceID(instanceID).Resolve();
        // An ID queued twice is handled once: on its second turn the shader is already on the
        // default shader.
        if (shader == nullptr || shader->m_Shader == s_DefaultShader)
            continue;
        const bool needsParsing = shader->m_NeedsParsing;
        shader->DestroyRuntimeShader();
        shader->m_Shader = s_DefaultShader;
        shader->m_NeedsParsing = needsParsing;
    }
    std::vector<int>().swap(g_DefaultShaderQueue);
    // Runtime forms may have been freed above, so what the materials cached must not outlive them.
    Material::ClearCachesOfAll();
}

void Shader::UnloadAll(std::vector<int>& list)
{
    list.clear();
    for (Shader* shader : LiveShaders())
    {
        // Shaders on the default shader are listed too, so that ReparseAll gives their text
        // another try. With one shader owning its form and two on the default, the list gets three
        // IDs and one form is freed.
        list.push_back(shader->GetInstanceID());
        if (shader->m_Shader == s_DefaultShader)
            continue;
        shader->DestroyRuntimeShader();
        shader->m_NeedsParsing = true;
    }
    Material::ClearCachesOfAll();
}

void Shader::ReparseAll(const std::vector<int>& list)
{
    for (int instanceID : list)
    {
        Shader* shader = PPtr<Shader>::FromInstanceID(instanceID).Resolve();
        // UnloadAll lists the error shader but keeps its form. Parsing it here would give it a new
        // form, separate from the s_DefaultShader that other shaders point at.
        if (shader == nullptr || shader == s_ErrorShader)
            continue;
        shader->Parse(shader->GetScript().data(), shader->GetScript().size());
        shader->PostLoad();
    }
    Material::UpdateHashesOfAll();
}

// All shaders are unloaded before the first is parsed, so a rebuilt shader cannot pick up a
// dependency's old form, other than the shared default shader.
void Shader::ReloadAll()
{
    std::vector<int> list;
    UnloadAll(list);
    ReparseAll(list);
}

int Shader::GetGlobalMaximumLOD()
{
    return Tintora::GetGlobalMaximumLOD();
}

void Shader::SetGlobalMaximumLOD(int lod)
{
    if (lod == Tintora::GetGlobalMaximumLOD())
        return;
    Tintora::SetGlobalMaximumLOD(lod);
    for (Shader* shader : LiveShaders())
    {
        // A shader without a runtime form needs nothing now; PostLoad updates its selection once
        // it has been parsed.
        if (shader->m_Shader != nullptr)
            shader->m_Shader->UpdateSubShaderSelection();
    }
}

void Shader::StaticCleanup()
{
    // The registered state lies inside the default shader's first pass, so it is withdrawn before
    // that shader is deleted.
    Tintora::SetErrorShaderPassState(nullptr);
    if (s_DefaultShader != nullptr)
        VELTO_DELETE(s_DefaultShader, kMemShader);
    if (s_ErrorShader != nullptr && s_ErrorShader->m_Shader == s_DefaultShader)
        s_ErrorShader->m_Shader = nullptr;
    // Shaders still pointing at the freed default shader are left without a
    // runtime form rather than with a dangling one.
    for (Shader* shader : LiveShaders())
    {
        if (shader->m_Shader == s_DefaultShader)
            shader->m_Shader = nullptr;
    }
    s_DefaultShader = nullptr;
    s_ErrorShader = nullptr;
    std::vector<int>().swap(g_DefaultShaderQueue);
    // Comes last, after the default shader has been deleted and the pointers to it cleared.
    Tintora::CleanupRuntime();
}
