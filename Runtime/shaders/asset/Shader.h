#pragma once
// The shader asset: a text asset whose text is a Tintora shader, built on
// load into the runtime shader the materials draw with. A text that cannot
// serve on the running device points at the error shader's runtime form (the
// default shader), which is shared and never freed through a shader; one
// whose program fails at draw time is queued and replaced at the next
// ReplaceQueuedShaders. Names of other shaders (fallbacks, UsePass,
// Dependency) resolve among m_Dependencies for a baked shader, else through
// the script mapper, which records what it found. Main thread, except the
// loading thread's AwakeAfterLoadThreaded.

#include "Runtime/objects/assets/TextAsset.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/shaders/passes/PassState.h"

#include <string>
#include <vector>

class ChannelAssigns;

namespace Tintora
{
class PropertySheet;
class RuntimePass;
class RuntimeShader;
} // namespace Tintora

class Shader : public TextAsset, public Tintora::PassStateOwner
{
    REGISTER_DERIVED_CLASS(Shader, TextAsset)
    DECLARE_OBJECT_SERIALIZE()

    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    bool ReleaseResources() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Leaves the shader without a runtime form, to be parsed on the main
    /// thread (the loading thread never parses).
    void AwakeAfterLoadThreaded() override;
    /// The name the text declares, not the object name.
    const char* GetName() const override { return m_ShaderName.c_str(); }
    /// Stores and parses the text; true when the shader can serve here.
    bool SetTextDefault(const std::string& text) override { return SetScript(text); }

    bool SetScript(const std::string& text);
    void Parse(const char* text, size_t length);
    /// Subshader selection and the shadow passes.
    void PostLoad();
    /// Parses a runtime form dropped by UnloadAll, before another shader uses it.
    void ParseIfNeeded();

    bool IsSupported() const;
    Tintora::RuntimeShader* GetRuntimeShader() const { return m_Shader; }
    const std::string& GetShaderName() const { return m_ShaderName; }
    int GetDefaultSubShaderIndex() const;
    /// -1 when no subshader has the tag with that value.
    int GetSubShaderWithTagValue(int tagNameID, int tagValueID) const;
    /// Null for a subshader that casts no shadows; a negative index takes the
    /// shader's first shadow caster pass.
    Tintora::RuntimePass* GetShadowCasterPassToUse(int subShaderIndex) const;
    Tintora::RuntimePass* GetShadowCollectorPassToUse(int subShaderIndex) const;
    Tintora::RuntimePass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    Tintora::RuntimePass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    /// The shader a Dependency line of that name names, or null.
    Shader* GetDependency(const std::string& name);
    /// A copy of the default properties; one reference, the caller's.
    Tintora::PropertySheet* MakeProperties() const;
    /// Applies a pass of a subshader with the sheet; the binding to draw with,
    /// or null (a grab pass).
    const ChannelAssigns* SetPass(int subShaderIndex, int passIndex, uint32_t stateKey,
                                  const Tintora::PropertySheet& properties);
    int GetMaximumLOD() const;
    void SetMaximumLOD(int lod);

    std::vector<PPtr<Shader>>& GetDependencies() { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    void SetBaked(bool baked) { m_ShaderIsBaked = baked; }
    bool NeedsParsing() const { return m_NeedsParsing; }

    /// A pass program of this shader cannot run: queued for the default shader.
    void QueueForDefaultShader() override;

    // Process-wide.

    /// The error shader, loaded once from the built-in resources; null when
    /// they lack it (graphics start-up then refuses to go on).
    static Shader* GetDefault();
    static Tintora::RuntimeShader* GetDefaultRuntimeShader() { return s_DefaultShader; }
    static void QueueForDefaultShader(Shader* shader);
    static void ReplaceQueuedShaders();
    /// Drops every shader's runtime form; list receives their instance IDs.
    static void UnloadAll(std::vector<int>& list);
    static void ReparseAll(const std::vector<int>& list);
    static void ReloadAll();
    static int GetGlobalMaximumLOD();
    static void SetGlobalMaximumLOD(int lod);
    /// Engine shutdown (the class cleanup, after every object is destroyed):
    /// the default shader and the Tintora runtime go. Harmless when repeated.
    static void StaticCleanup();

private:
    /// Frees m_Shader unless it is the default shader; m_Shader null after.
    void DestroyRuntimeShader();
    static Tintora::RuntimePass* FindPassWithLightMode(const Tintora::RuntimeShader& shader, const char* mode);

    Tintora::RuntimeShader* m_Shader = nullptr;
    Tintora::RuntimePass* m_ShadowCasterPass = nullptr;
    Tintora::RuntimePass* m_ShadowCollectorPass = nullptr;
    std::string m_ShaderName;
    std::vector<PPtr<Shader>> m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParsing = false;

    static Shader* s_ErrorShader;
    static Tintora::RuntimeShader* s_DefaultShader;
};

/// The shader a fallback, UsePass or Dependency names: among dependencies when
/// baked (old names through the table of old shader names), else through the
/// script mapper, whose find is appended to dependencies. Null when none.
Shader* FindShaderForDependency(const std::string& name, std::vector<PPtr<Shader>>& dependencies, bool baked);

template <class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    if constexpr (TransferFunction::IsWriting())
    {
        // Every shader the build writes is resolved from its own list.
        bool baked = true;
        transfer.Transfer(baked, "m_ShaderIsBaked");
    }
    else
        transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
    transfer.Align();
}

void RegisterClass_Shader();
