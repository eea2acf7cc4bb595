#pragma once
// The asset that pairs a shader with property values. It keeps the values
// its author saved (VeltoPropertySheet, what files store and what survives a
// change of shader) and the live property sheet built from the shader's
// defaults with the saved values on top, and sets a pass of its shader up for
// each draw, lending its keywords to the global set for that call. Colours
// are given and answered in gamma space; the sheet holds them in linear space
// when the project renders there. No lock: main thread.

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/shaders/keywords/ShaderKeywordSet.h"
#include "Runtime/shaders/material/VeltoPropertySheet.h"
#include "Runtime/shaders/properties/PropertySheetOwner.h"
#include "Runtime/shaders/properties/ShaderPropertyID.h"

#include <string>
#include <vector>

class ChannelAssigns;
class Shader;

namespace Tintora
{
class PropertySheet;
class RuntimePass;
} // namespace Tintora

class Material : public NamedObject, public Tintora::PropertySheetOwner
{
    REGISTER_DERIVED_CLASS(Material, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    size_t GetAllocatedSize() const override;

    // Creation.

    static Material* CreateMaterialObject(AwakeFromLoadMode mode, MemoryLabel label = kMemBaseObject);
    static Material* CreateMaterial(Shader* shader, int hideFlags);
    /// A new shader from the text, then a material of it.
    static Material* CreateMaterialWithText(const std::string& shaderText, int hideFlags);
    /// Same shader, the source's saved properties; keywords and queue not copied.
    static Material* CopyMaterial(const Material& source, int hideFlags);
    /// "Diffuse" through the script mapper, else the error shader; remade
    /// when it no longer exists.
    static Material* GetDefault();
    /// A hidden material with no shader, made once.
    static Material* GetDefaultWithoutShader();
    /// The renderer's own copy of material (the default material for null);
    /// the material itself when it already is that copy. rendererID is the
    /// renderer's instance ID, 0 without a renderer.
    static Material* GetInstantiatedMaterial(Material* material, int rendererID, bool quiet);
    void CopyPropertiesFromMaterial(Material& source);

    // Shader and keywords.

    /// The error shader when none is set or it cannot be loaded.
    Shader* GetShader() const;
    const PPtr<Shader>& GetShaderPPtr() const { return m_Shader; }
    /// Null only forgets the shader; a shader rebuilds the sheet.
    void SetShader(Shader* shader);
    void SetShaderKeywords(const std::vector<std::string>& names);
    void EnableKeyword(const std::string& name);
    void DisableKeyword(const std::string& name);
    const std::vector<std::string>& GetShaderKeywords() const { return m_ShaderKeywords; }
    const ShaderKeywordSet& GetShaderKeywordSet() const { return m_ShaderKeywordSet; }

    // Properties; each builds the sheet when it is missing.

    void SetFloat(ShaderPropertyID id, float value);
    /// 0 when absent.
    float GetFloat(ShaderPropertyID id);
    /// Gamma space in; stored in the saved colours as given.
    void SetColor(ShaderPropertyID id, const ColorRGBAf& color);
    /// (0, 0, 0, 0) when absent; gamma space out.
    ColorRGBAf GetColor(ShaderPropertyID id);
    void SetColorComponent(ShaderPropertyID id, int index, float value);
    /// 16 floats, column-major; not saved.
    void SetMatrix(ShaderPropertyID id, const float values[16]);
    /// The identity when absent.
    const float* GetMatrix(ShaderPropertyID id);
    /// Texture may be null.
    void SetTexture(ShaderPropertyID id, Texture* texture);
    Texture* GetTexture(ShaderPropertyID id);
    void SetTextureScale(ShaderPropertyID id, const Vector2f& scale);
    void SetTextureOffset(ShaderPropertyID id, const Vector2f& offset);
    /// index 0..3: scale x, scale y, offset x, offset y.
    void SetTextureScaleOffsetComponent(ShaderPropertyID id, int index, float value);
    Vector2f GetTextureScale(ShaderPropertyID id);
    Vector2f GetTextureOffset(ShaderPropertyID id);
    void SetBuffer(ShaderPropertyID id, int handle);
    bool HasProperty(ShaderPropertyID id);
    /// The tag's value name in the shader, else defaultValue.
    std::string GetTag(const std::string& tag, bool searchFallbacks, const std::string& defaultValue);
    int GetActualRenderQueue() const;
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }
    int GetPassCount() const;

    // Drawing.

    /// Sets pass passIndex of the subshader up for a draw; the binding to draw
    /// with, or null (a grab pass).
    const ChannelAssigns* SetPass(int passIndex, int subShaderIndex = 0);
    const ChannelAssigns* SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex);
    const ChannelAssigns* SetShadowCasterPass(int subShaderIndex);
    const ChannelAssigns* SetShadowCollectorPass(int subShaderIndex);
    const ChannelAssigns* SetShadowCasterPassWithShader(Shader* shader, int subShaderIndex);
    const ChannelAssigns* SetShadowCollectorPassWithShader(Shader* shader, int subShaderIndex);

    /// Drops the cached sheets; the dirty flag clears.
    void ClearCaches();
    void UpdateHashes();
    void BuildProperties();
    /// Null until built.
    Tintora::PropertySheet* GetProperties() const { return m_Properties; }
    bool ArePropertiesDirty() const { return m_PropertiesDirty; }
    uint32_t GetStateKeyHash() const { return m_StateKeyHash; }
    uint32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
    uint32_t GetShadowCollectorHash() const { return m_ShadowCollectorHash; }
    int GetOwner() const { return m_Owner; }
    VeltoPropertySheet& GetSavedProperties() { return m_SavedProperties; }

    /// A texture of the sheet changed under it.
    void OnPropertySheetChanged() override { m_PropertiesDirty = true; }

    /// ClearCaches and UpdateHashes of every live material.
    static void ClearCachesOfAll();
    static void UpdateHashesOfAll();

private:
    void ReleaseProperties();
    void EnsureProperties();
    void UpdateKeywordSet();
    void UpdateHashesForProperty(ShaderPropertyID id);
    /// Builds the sheet when missing, applies the change, marks it dirty and
    /// rehashes what reads the property.
    template <class Change>
    void ChangeSheet(ShaderPropertyID id, Change&& change);
    void UpdateStateKey();
    /// The loaded shader with a runtime form, or null.
    Shader* GetShaderWithRuntime() const;
    const ChannelAssigns* ApplyPass(Tintora::RuntimePass* pass, Shader& shader);

    PPtr<Shader> m_Shader;
    Tintora::PropertySheet* m_Properties = nullptr;
    bool m_PropertiesDirty = false;
    /// Sheets other parts of the engine cache for this material; dropped by
    /// ClearCaches.
    std::vector<Tintora::PropertySheet*> m_CachedSheets;
    int m_CustomRenderQueue = -1;
    int m_Owner = 0;
    VeltoPropertySheet m_SavedProperties;
    std::vector<std::string> m_ShaderKeywords;
    ShaderKeywordSet m_ShaderKeywordSet;
    uint32_t m_ShadowCollectorHash = 0;
    uint32_t m_ShadowCasterHash = 0;
    uint32_t m_StateKeyHash = 0;
};

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Shader, "m_Shader");
    transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}

void RegisterClass_Material();
