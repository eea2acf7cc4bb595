/*
 * Turns a shader asset's text into the runtime shader that materials draw with, and answers
 * queries about it. Loading or setting a text runs Parse, which replaces m_Shader, and then
 * PostLoad, which has to follow because it selects the subshader and finds the shadow passes that
 * Parse cleared. m_Shader is null, a form this object owns, or the shared s_DefaultShader, which
 * DestroyRuntimeShader never frees. Without a graphics device, Parse only sets m_NeedsParsing and
 * ParseIfNeeded does the work later.
 */
#include "Runtime/shaders/asset/Shader.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/shaders/asset/ShaderDependencyFinder.h"
#include "Runtime/shaders/passes/LightModes.h"
#include "Runtime/shaders/passes/PassDeviceSupport.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/runtime/ShaderBuilder.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

#include <cstring>

// The engine's shutdown runs the class cleanups once every object is gone.
IMPLEMENT_CLASS_WITH_CALLBACKS(Shader, nullptr, nullptr, &Shader::StaticCleanup)
IMPLEMENT_OBJECT_SERIALIZE(Shader)

Shader* Shader::s_ErrorShader = nullptr;
Tintora::RuntimeShader* Shader::s_DefaultShader = nullptr;

namespace
{
// The sizes are compared first, so a mere prefix does not match: "shadowcaster" equals
// "ShadowCaster" (12 characters each), but "ShadowCasterX" (13) does not.
bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    return a.size() == std::strlen(b) && strncasecmp(a.c_str(), b, a.size()) == 0;
}

} // namespace

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode)
{
    // Runs for each shader constructed while there is no default shader, so InitializeRuntime has
    // to bear being called repeatedly.
    if (s_DefaultShader == nullptr)
        Tintora::InitializeRuntime();
    m_Shader = s_DefaultShader;
    // m_Shader may be the shared default shader here, and PostLoad would update its subshader
    // selection from the loading thread. AwakeAfterLoad calls PostLoad later.
    if (mode != kCreateObjectFromNonMainThread)
        PostLoad();
}

Shader::~Shader()
{
    DestroyRuntimeShader();
    // Lets GetDefault look the error shader up again instead of returning a destroyed object. Its
    // runtime form, the default shader, outlives it until StaticCleanup.
    if (s_ErrorShader == this)
        s_ErrorShader = nullptr;
}

// The shadow pass pointers normally point into m_Shader, so they are cleared together with it.
void Shader::DestroyRuntimeShader()
{
    if (m_Shader != nullptr && m_Shader != s_DefaultShader)
        VELTO_DELETE(m_Shader, kMemShader);
    m_Shader = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
}

bool Shader::ReleaseResources()
{
    // The default shader's resources are left alone because other shaders may be drawing with the
    // same runtime form.
    if (m_Shader != nullptr && m_Shader != s_DefaultShader)
        m_Shader->ReleaseResources();
    return true;
}

void Shader::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    TextAsset::AwakeAfterLoad(mode);
    Parse(GetScript().data(), GetScript().size());
    PostLoad();
}

void Shader::AwakeAfterLoadThreaded()
{
    // Only a shader still on the default shader, where the constructor puts it, is reset. The
    // pointer is dropped without a delete because that form is shared.
    if (m_Shader != s_DefaultShader)
        return;
    m_Shader = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    m_NeedsParsing = true;
}

bool Shader::SetScript(const std::string& text)
{
    AssignScript(text);
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    Parse(GetScript().data(), GetScript().size());
    PostLoad();
    return m_Shader != s_DefaultShader;
}

// Leaves the selection and the shadow passes to PostLoad, and changes the process-wide current
// shader name, which a caller inside another build has to save and restore.
void Shader::Parse(const char* text, size_t length)
{
    DestroyRuntimeShader();
    // Passes are built on the device: a shader loaded by a program without
    // one (the data builder, the file tools) waits to be parsed when needed.
    m_NeedsParsing = !IsGfxDeviceCreated();
    if (m_NeedsParsing)
        return;

    // Parse and build messages stay in the error list; the console lines the
    // parser and the build print, and the ones below, are what is shown.
    Tintora::ShaderErrors errors;
    std::unique_ptr<Tintora::ParserShader> parseTree;
    ShaderDependencyFinder finder(*this);
    m_Shader = Tintora::ParseShaderAndBuild(text, length, &finder, parseTree, errors, GetGfxDevice().GetRenderer());
    parseTree.reset();

    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    // The declared name arrives through a process-wide variable. The build may have parsed other
    // shaders through the finder, and FindShaderForDependency and ParseIfNeeded put the name back,
    // so this is still the name of this shader.
    m_ShaderName = Tintora::CurrentShaderName();

    // s_DefaultShader is null while the error shader itself is first built, so there is no pass to
    // borrow then.
    if (!Tintora::GetPassDeviceSupport().fixedFunction && m_Shader != nullptr && s_DefaultShader != nullptr)
    {
        Tintora::RuntimeSubShader& subShader = m_Shader->GetSubShader(m_Shader->defaultSubShader);
        Tintora::RuntimeSubShader& defaults = s_DefaultShader->GetSubShader(s_DefaultShader->defaultSubShader);
        if (subShader.needsDefaultPass && !defaults.passes.empty())
        {
            PrintConsole("WARNING: Shader Unsupported: '%s' - Inserting default pass.\n", m_ShaderName.c_str());
            subShader.InsertPassAtFront(defaults.passes.front());
        }
    }
    if (m_Shader == nullptr)
    {
        PrintConsole("WARNING: Shader Unsupported: '%s' - Setting to default shader.\n", m_ShaderName.c_str());
        // When the error shader itself fails its first build, s_DefaultShader is null too, and
        // m_Shader stays null.
        m_Shader = s_DefaultShader;
    }
}

void Shader::PostLoad()
{
    if (m_Shader == nullptr)
    {
        m_ShadowCasterPass = nullptr;
        m_ShadowCollectorPass = nullptr;
        return;
    }
    m_Shader->UpdateSubShaderSelection();
    // The search covers every subshader, not just the selected one. The results are the
    // shader-wide fallbacks for subshaders without a shadow pass of their own.
    m_ShadowCasterPass = FindPassWithLightMode(*m_Shader, Tintora::LightModeName(Tintora::kLightModeShadowCaster));
    m_ShadowCollectorPass =
        FindPassWithLightMode(*m_Shader, Tintora::LightModeName(Tintora::kLightModeShadowCollector));
}

void Shader::ParseIfNeeded()
{
    if (!m_NeedsParsing)
        return;
    // This may run in the middle of another shader's build, which still has to read its own name
    // from the same variable.
    const std::string savedName = Tintora::CurrentShaderName();
    // If there is still no device, Parse sets m_NeedsParsing again and a later call retries.
    Parse(GetScript().data(), GetScript().size());
    PostLoad();
    Tintora::SetCurrentShaderName(savedName);
}

// The first match in subshader order, then pass order, wins: with matches at subshader 0 pass 2
// and subshader 1 pass 0, the former is returned. A tag value of -1 means the pass lacks the tag.
Tintora::RuntimePass* Shader::FindPassWithLightMode(const Tintora::RuntimeShader& shader, const char* mode)
{
    const int lightModeTag = Tintora::GetShaderTagIDs().lightMode;
    for (int s = 0; s < shader.GetSubShaderCount(); ++s)
    {
        const Tintora::RuntimeSubShader& subShader = shader.GetSubShader(s);
        for (int p = 0; p < subShader.passCount; ++p)
        {
            Tintora::RuntimePass* pass = subShader.passes[p];
            const int value = pass->GetTagValue(lightModeTag);
            if (value != -1 && EqualsIgnoringCase(Tintora::GetShaderTagName(value), mode))
                return pass;
        }
    }
    return nullptr;
}

bool Shader::IsSupported() const
{
    return m_Shader != s_DefaultShader;
}

int Shader::GetDefaultSubShaderIndex() const
{
    return m_Shader != nullptr ? m_Shader->defaultSubShader : 0;
}

int Shader::GetSubShaderWithTagValue(int tagNameID, int tagValueID) const
{
    if (m_Shader == nullptr)
        return -1;
    for (int s = 0; s < m_Shader->GetSubShaderCount(); ++s)
    {
        if (m_Shader->GetSubShader(s).GetTagValue(tagNameID) == tagValueID)
            return s;
    }
    return -1;
}

// With index -1 the shader-wide pass is returned. With index 1, a subshader whose shadowCasterPass
// is 2 gives its passes[2], while one that holds -1 but casts shadows gives m_ShadowCasterPass.
Tintora::RuntimePass* Shader::GetShadowCasterPassToUse(int subShaderIndex) const
{
    if (m_Shader == nullptr || subShaderIndex >= m_Shader->GetSubShaderCount())
        return nullptr;
    if (subShaderIndex < 0)
        return m_ShadowCasterPass;
    const Tintora::RuntimeSubShader& subShader = m_Shader->GetSubShader(subShaderIndex);
    if (!subShader.castsShadows)
        return nullptr;
    return subShader.shadowCasterPass >= 0 ? subShader.passes[subShader.shadowCasterPass] : m_ShadowCasterPass;
}

// Follows the same choice as the caster, but without a castsShadows test, so a subshader that
// casts no shadows can still return a collector pass.
Tintora::RuntimePass* Shader::GetShadowCollectorPassToUse(int subShaderIndex) const
{
    if (m_Shader == nullptr || subShaderIndex >= m_Shader->GetSubShaderCount())
        return nullptr;
    if (subShaderIndex < 0)
        return m_ShadowCollectorPass;
    const Tintora::RuntimeSubShader& subShader = m_Shader->GetSubShader(subShaderIndex);
    return subShader.shadowCollectorPass >= 0 ? subShader.passes[subShader.shadowCollectorPass]
                                              : m_ShadowCollectorPass;
}

// Not const because, for a shader that is not baked, the lookup may append its find to
// m_Dependencies.
Shader* Shader::GetDependency(const std::string& name)
{
    if (m_Shader == nullptr)
        return nullptr;
    const std::string* shaderName = m_Shader->FindDependency(name);
    if (shaderName == nullptr || shaderName->empty())
        return nullptr;
    return FindShaderForDependency(*shaderName, m_Dependencies, m_ShaderIsBaked);
}

Tintora::PropertySheet* Shader::MakeProperties() const
{
    return m_Shader != nullptr ? m_Shader->CreateMaterialProperties() : nullptr;
}

const ChannelAssigns* Shader::SetPass(int subShaderIndex, int passIndex, uint32_t stateKey,
                                      const Tintora::PropertySheet& properties)
{
    // A negative subshader index is refused here, whereas the shadow pass getters take it to mean
    // the whole shader.
    if (m_Shader == nullptr || subShaderIndex < 0 || subShaderIndex >= m_Shader->GetSubShaderCount())
        return nullptr;
    Tintora::RuntimeSubShader& subShader = m_Shader->GetSubShader(subShaderIndex);
    if (passIndex < 0 || passIndex >= static_cast<int>(subShader.passes.size()))
        return nullptr;
    // Passing this as the state's owner gives a failing pass program the way to
    // QueueForDefaultShader.
    return subShader.passes[passIndex]->ApplyPass(stateKey, properties, this);
}

int Shader::GetMaximumLOD() const
{
    return m_Shader != nullptr ? m_Shader->GetMaximumLOD() : -1;
}

void Shader::SetMaximumLOD(int lod)
{
    if (m_Shader != nullptr && lod != m_Shader->GetMaximumLOD())
        m_Shader->SetMaximumLOD(lod);
}

void Shader::QueueForDefaultShader()
{
    // Only queues: the failing pass belongs to m_Shader, and replacing the form at once would free
    // that pass while it is in use.
    QueueForDefaultShader(this);
}
