/*
 * Keeps a material's values twice, as the saved properties and as a run-time sheet built from the
 * shader's defaults and those saved values, and applies shader passes with the sheet. The float,
 * color and texture setters write an existing saved entry, then the sheet, then refresh the hashes
 * that depend on the property. Sheets are made on demand. m_PropertiesDirty carries a change to
 * the next SetPass, which drops the cached sheets. Keywords go into the shadow hashes, so the
 * keyword set has to be current before they are computed.
 */
#include "Runtime/shaders/material/Material.h"

#include "Runtime/core/math/ColorSpaceConversion.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/passes/PassState.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"
#include "Runtime/textures/base/TextureServices.h"

#include <algorithm>

IMPLEMENT_CLASS(Material)
IMPLEMENT_OBJECT_SERIALIZE(Material)

namespace
{
constexpr int kHiddenMaterialFlags = 13;
// Static, so GetMatrix can hand out a pointer to it.
constexpr float kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The shared defaults are remembered by instance ID, not by pointer, so one that no longer
// resolves is simply made again.
int g_DefaultMaterialID = 0;
int g_DefaultMaterialWithoutShaderID = 0;

// A property ID is also the index inside a FastPropertyName, so the saved maps can be searched
// without going through the name's text.
FastPropertyName KeyOf(ShaderPropertyID id)
{
    FastPropertyName key;
    key.index = id;
    return key;
}

// Alpha is passed through unchanged; only the three color channels are converted.
Vector4f ToLinear(const ColorRGBAf& c)
{
    return Vector4f(GammaToLinearSpace(c.r), GammaToLinearSpace(c.g), GammaToLinearSpace(c.b), c.a);
}

uint64_t KeywordBits(const ShaderKeywordSet& set)
{
    // Keyword 40 is bit 8 of word 1 and becomes bit 40 here. The cast comes before the shift
    // because shifting a 32-bit value by 32 is undefined.
    return uint64_t(set.GetWord(0)) | (uint64_t(set.GetWord(1)) << 32);
}

/// Lends the material's keywords to the global set for one pass set-up.
class BorrowedKeywords
{
public:
    // m_Saved is copied in the initializer list, before the body adds the material's keywords.
    explicit BorrowedKeywords(const ShaderKeywordSet& keywords) : m_Saved(GlobalShaderKeywords())
    {
        GlobalShaderKeywords() |= keywords;
    }
    // Puts the whole earlier set back rather than disabling the material's keywords, so one that
    // was already on globally stays on. Anything switched in the global set during the loan is
    // undone as well.
    ~BorrowedKeywords() { GlobalShaderKeywords() = m_Saved; }

private:
    ShaderKeywordSet m_Saved;
};

std::vector<Material*> LiveMaterials()
{
    std::vector<Object*> objects;
    Object::FindObjectsOfClass(ClassID(Material), &objects, false);
    std::vector<Material*> materials;
    for (Object* object : objects)
        materials.push_back(static_cast<Material*>(object));
    return materials;
}
} // namespace

Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Material::~Material()
{
    ReleaseProperties();
    ClearCaches();
}

void Material::ReleaseProperties()
{
    if (m_Properties != nullptr)
        m_Properties->Release(kMemShader);
    // Null means "not built": EnsureProperties then makes a new sheet, and a second release does
    // nothing.
    m_Properties = nullptr;
}

// A shader that doesn't resolve is replaced by the default one. The result can still be null, so
// callers check it.
Shader* Material::GetShader() const
{
    if (Shader* shader = m_Shader.Resolve())
        return shader;
    return Shader::GetDefault();
}

Shader* Material::GetShaderWithRuntime() const
{
    Shader* shader = GetShader();
    return shader != nullptr && shader->GetRuntimeShader() != nullptr ? shader : nullptr;
}

// Leaves the material without a sheet when there is no shader with a run-time form, so users of
// m_Properties have to allow for null.
void Material::BuildProperties()
{
    ReleaseProperties();
    Shader* shader = GetShaderWithRuntime();
    if (shader == nullptr)
        return;
    m_Properties = shader->MakeProperties();
    m_Properties->SetOwner(this);
    // Only names not yet saved take the shader's defaults, so saved values win when the next step
    // writes them to the sheet. The hashes come last because they are computed from the finished
    // sheet.
    m_SavedProperties.AddMissingFromSheet(shader->GetRuntimeShader()->GetDefaultProperties());
    m_SavedProperties.ApplyToSheet(*m_Properties);
    UpdateHashes();
}

void Material::EnsureProperties()
{
    if (m_Properties == nullptr)
        BuildProperties();
}

void Material::UpdateKeywordSet()
{
    // Starting from an empty set drops keywords taken off the list. A name the registry refuses
    // comes back as -1, which the set ignores.
    m_ShaderKeywordSet.Reset();
    for (const std::string& name : m_ShaderKeywords)
        m_ShaderKeywordSet.Enable(ShaderKeywords::GetOrCreate(name));
}

// Needs a shader with a run-time form and a sheet; both callers check for them first. The pass
// states are resolved for the new key at once, so the key used in drawing has its states.
void Material::UpdateStateKey()
{
    Tintora::RuntimeShader& runtime = *GetShaderWithRuntime()->GetRuntimeShader();
    m_StateKeyHash = Tintora::HashPropertyValues(runtime.stateProperties, *m_Properties);
    runtime.ResolvePassStates(m_StateKeyHash, *m_Properties);
}

void Material::UpdateHashes()
{
    // Cleared first, so a missing shader, sheet or shadow pass leaves its hash at 0 instead of an
    // old value.
    m_ShadowCasterHash = m_ShadowCollectorHash = m_StateKeyHash = 0;
    Shader* shader = GetShaderWithRuntime();
    if (shader == nullptr || m_Properties == nullptr)
        return;
    const uint64_t keywords = KeywordBits(m_ShaderKeywordSet);
    if (Tintora::RuntimePass* caster = shader->GetShadowCasterPass())
        m_ShadowCasterHash = caster->HashProgramValues(keywords, *m_Properties);
    if (Tintora::RuntimePass* collector = shader->GetShadowCollectorPass())
        m_ShadowCollectorHash = collector->HashProgramValues(keywords, *m_Properties);
    UpdateStateKey();
}

// The cheaper refresh after one property has changed: a hash is computed again only if its pass,
// or the shader's state list, uses that property. A change of keywords needs the full
// UpdateHashes.
void Material::UpdateHashesForProperty(ShaderPropertyID id)
{
    Shader* shader = GetShaderWithRuntime();
    if (shader == nullptr || m_Properties == nullptr)
        return;
    const uint64_t keywords = KeywordBits(m_ShaderKeywordSet);
    Tintora::RuntimePass* caster = shader->GetShadowCasterPass();
    if (caster != nullptr && caster->GetUsedProperties().count(id) != 0)
        m_ShadowCasterHash = caster->HashProgramValues(keywords, *m_Properties);
    Tintora::RuntimePass* collector = shader->GetShadowCollectorPass();
    if (collector != nullptr && collector->GetUsedProperties().count(id) != 0)
        m_ShadowCollectorHash = collector->HashProgramValues(keywords, *m_Properties);
    const std::vector<ShaderPropertyID>& stateProperties = shader->GetRuntimeShader()->stateProperties;
    if (std::find(stateProperties.begin(), stateProperties.end(), id) != stateProperties.end())
        UpdateStateKey();
}

void Material::ClearCaches()
{
    // The loop variable refers to the array's own pointers, so setting it to null empties the
    // entry and nothing is released twice.
    for (Tintora::PropertySheet*& sheet : m_CachedSheets)
    {
        if (sheet != nullptr)
            sheet->Release(kMemShader);
        sheet = nullptr;
    }
    m_PropertiesDirty = false;
}

void Material::ClearCachesOfAll()
{
    for (Material* material : LiveMaterials())
        material->ClearCaches();
}

void Material::UpdateHashesOfAll()
{
    for (Material* material : LiveMaterials())
        material->UpdateHashes();
}

void Material::Reset()
{
    NamedObject::Reset();
    m_CustomRenderQueue = -1;
    ReleaseProperties();
    m_PropertiesDirty = true;
    m_SavedProperties = VeltoPropertySheet();
    // With neither an own nor a default shader there is nothing to build from, so the material
    // stays without a sheet.
    if (m_Shader.Resolve() == nullptr && Shader::GetDefault() == nullptr)
        return;
    UpdateKeywordSet();
    BuildProperties();
}

void Material::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeAfterLoad(mode);
    // Must come before BuildProperties, which computes the shadow hashes from the keyword set.
    UpdateKeywordSet();
    ReleaseProperties();
    m_PropertiesDirty = true;
    BuildProperties();
}

size_t Material::GetAllocatedSize() const
{
    return NamedObject::GetAllocatedSize() + (m_Properties != nullptr ? m_Properties->GetMemoryUsage() : 0);
}

// Creation.

Material* Material::CreateMaterialObject(AwakeFromLoadMode mode, MemoryLabel label)
{
    Material* material = ProduceObject<Material>(0, label);
    material->Reset();
    material->AwakeAfterLoad(mode);
    return material;
}

Material* Material::CreateMaterial(Shader* shader, int hideFlags)
{
    Material* material = ProduceObject<Material>();
    material->SetHideFlags(hideFlags);
    material->SetName(shader != nullptr ? shader->GetName() : "");
    // The shader has to be set before the sheet is built, since the sheet's defaults come from it.
    // With a null shader the name is empty and GetShader supplies the default.
    material->m_Shader = shader;
    material->BuildProperties();
    return material;
}

Material* Material::CreateMaterialWithText(const std::string& shaderText, int hideFlags)
{
    Shader* shader = ProduceObject<Shader>();
    shader->Reset();
    // The shader made for the text gets the same hide flags as the material.
    shader->SetHideFlags(hideFlags);
    shader->AssignScript(shaderText);
    shader->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return CreateMaterial(shader, hideFlags);
}

Material* Material::CopyMaterial(const Material& source, int hideFlags)
{
    Material* material = ProduceObject<Material>();
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    // The new material has no saved values yet, so adding the missing ones takes over all of the
    // source's.
    material->m_SavedProperties.AddMissingFrom(source.m_SavedProperties);
    material->BuildProperties();
    return material;
}

Material* Material::GetDefault()
{
    if (Material* existing = PPtr<Material>::FromInstanceID(g_DefaultMaterialID).Resolve())
        return existing;
    Shader* shader = nullptr;
    // Without a script mapper, or when it doesn't know "Diffuse", the default shader is used.
    if (ScriptMapper* mapper = GetScriptMapperPtr())
        shader = mapper->FindShader("Diffuse");
    if (shader == nullptr)
        shader = Shader::GetDefault();
    Material* material = CreateMaterial(shader, kHiddenMaterialFlags);
    g_DefaultMaterialID = material->GetInstanceID();
    return material;
}

Material* Material::GetDefaultWithoutShader()
{
    if (Material* existing = PPtr<Material>::FromInstanceID(g_DefaultMaterialWithoutShaderID).Resolve())
        return existing;
    Material* material = CreateMaterialObject(kInstantiateOrCreateFromCodeAwakeFromLoad);
    material->SetHideFlags(kHiddenMaterialFlags);
    g_DefaultMaterialWithoutShaderID = material->GetInstanceID();
    return material;
}

Material* Material::GetInstantiatedMaterial(Material* material, int rendererID, bool quiet)
{
    if (material == nullptr)
        material = GetDefault();
    // A material already instantiated for this renderer is returned as it is, so asking again with
    // the returned material makes no second copy.
    if (material->m_Owner == rendererID)
        return material;
    // Only reports; the copy is made all the same.
    if (!quiet && !IsGameRunning())
        ErrorStringObject("Instantiating material due to calling renderer.material during edit mode. This will leak "
                          "materials into the scene. You most likely want to use renderer.sharedMaterial instead.",
                          rendererID);
    Material* copy = CreateMaterialObject(kInstantiateOrCreateFromCodeAwakeFromLoad);
    copy->SetName((std::string(material->GetName()) + " (Instance)").c_str());
    copy->m_Shader = material->m_Shader;
    copy->m_Owner = rendererID;
    if (material->m_Properties != nullptr)
    {
        // The sheet made during creation is replaced by a copy of the source's, which must then
        // name the new material as its owner.
        copy->ReleaseProperties();
        copy->m_Properties = VELTO_NEW(Tintora::PropertySheet, kMemShader)(*material->m_Properties);
        copy->m_Properties->SetOwner(copy);
    }
    copy->m_CustomRenderQueue = material->m_CustomRenderQueue;
    copy->m_SavedProperties = material->m_SavedProperties;
    copy->m_ShaderKeywords = material->m_ShaderKeywords;
    copy->m_ShaderKeywordSet = material->m_ShaderKeywordSet;
    // Shader, values and keywords are the same as the source's, so the hashes are copied instead
    // of computed again.
    copy->m_ShadowCasterHash = material->m_ShadowCasterHash;
    copy->m_ShadowCollectorHash = material->m_ShadowCollectorHash;
    copy->m_StateKeyHash = material->m_StateKeyHash;
    return copy;
}

void Material::CopyPropertiesFromMaterial(Material& source)
{
    m_SavedProperties = source.m_SavedProperties;
    // May build the source's sheet, which is why the source isn't const.
    source.EnsureProperties();
    ReleaseProperties();
    if (source.m_Properties != nullptr)
    {
        m_Properties = VELTO_NEW(Tintora::PropertySheet, kMemShader)(*source.m_Properties);
        m_Properties->SetOwner(this);
    }
    m_PropertiesDirty = true;
    // This material keeps its own shader and keywords, so its hashes are computed from them and
    // not taken from the source.
    UpdateHashes();
}

// Shader and keywords.

void Material::SetShader(Shader* shader)
{
    m_Shader = shader;
    if (shader == nullptr)
        return;
    // The new sheet starts from the new shader's defaults and then takes the saved values, so
    // values set under the old shader carry over by name.
    BuildProperties();
    ClearCaches();
}

void Material::SetShaderKeywords(const std::vector<std::string>& names)
{
    m_ShaderKeywords = names;
    UpdateKeywordSet();
    UpdateHashes();
}

void Material::EnableKeyword(const std::string& name)
{
    // Enabling a keyword twice keeps a single entry, so one DisableKeyword takes it off again.
    if (std::find(m_ShaderKeywords.begin(), m_ShaderKeywords.end(), name) == m_ShaderKeywords.end())
        m_ShaderKeywords.push_back(name);
    UpdateKeywordSet();
    UpdateHashes();
}

void Material::DisableKeyword(const std::string& name)
{
    auto found = std::find(m_ShaderKeywords.begin(), m_ShaderKeywords.end(), name);
    if (found != m_ShaderKeywords.end())
        m_ShaderKeywords.erase(found);
    UpdateKeywordSet();
    UpdateHashes();
}

// Properties.

template <class Change>
void Material::ChangeSheet(ShaderPropertyID id, Change&& change)
{
    // The common path of the setters. The hashes are refreshed after the change because they read
    // the new value from the sheet; without a sheet the change is skipped.
    EnsureProperties();
    if (m_Properties == nullptr)
        return;
    m_PropertiesDirty = true;
    change(*m_Properties);
    UpdateHashesForProperty(id);
}

void Material::SetFloat(ShaderPropertyID id, float value)
{
    // Only an existing saved entry is updated. A value without one lives in the sheet alone and is
    // gone once the sheet is rebuilt.
    auto saved = m_SavedProperties.m_Floats.find(KeyOf(id));
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    ChangeSheet(id, [&](Tintora::PropertySheet& sheet) { sheet.SetFloat(id, value); });
}

float Material::GetFloat(ShaderPropertyID id)
{
    EnsureProperties();
    const float* value = m_Properties != nullptr ? m_Properties->FindFloat(id) : nullptr;
    return value != nullptr ? *value : 0.0f;
}

void Material::SetColor(ShaderPropertyID id, const ColorRGBAf& color)
{
    auto saved = m_SavedProperties.m_Colors.find(KeyOf(id));
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    ChangeSheet(id, [&](Tintora::PropertySheet& sheet) {
        // The saved color stays as it was given; only the sheet's value is made linear, and only
        // for properties that are colors. Plain vectors go in unchanged.
        const bool convert = sheet.IsColorProperty(id) && IsLinearColorSpace();
        sheet.SetVector(id, convert ? ToLinear(color) : Vector4f(color.r, color.g, color.b, color.a));
    });
}

void Material::SetColorComponent(ShaderPropertyID id, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    // The component is reached by counting floats from r, so index 2 is blue. The range check
    // above keeps this inside the color.
    auto saved = m_SavedProperties.m_Colors.find(KeyOf(id));
    if (saved != m_SavedProperties.m_Colors.end())
        (&saved->second.r)[index] = value;
    ChangeSheet(id, [&](Tintora::PropertySheet& sheet) {
        const bool convert = sheet.IsColorProperty(id) && IsLinearColorSpace();
        sheet.SetVectorComponent(id, index, convert ? GammaToLinearSpace(value) : value);
    });
}

ColorRGBAf Material::GetColor(ShaderPropertyID id)
{
    EnsureProperties();
    const Vector4f* value = m_Properties != nullptr ? m_Properties->FindVector(id) : nullptr;
    if (value == nullptr)
        return ColorRGBAf(0, 0, 0, 0);
    // Undoes the conversion made in SetColor, so the caller gets back the color that was set,
    // apart from rounding.
    if (m_Properties->IsColorProperty(id) && IsLinearColorSpace())
        return ColorRGBAf(LinearToGammaSpace(value->x), LinearToGammaSpace(value->y), LinearToGammaSpace(value->z),
                          value->w);
    return ColorRGBAf(value->x, value->y, value->z, value->w);
}

void Material::SetMatrix(ShaderPropertyID id, const float values[16])
{
    // Matrices are written to the sheet only, so a rebuild of the sheet loses them.
    ChangeSheet(id, [&](Tintora::PropertySheet& sheet) { sheet.SetArray(id, 16, values); });
}

const float* Material::GetMatrix(ShaderPropertyID id)
{
    EnsureProperties();
    int count = 0;
    const float* values = m_Properties != nullptr ? m_Properties->FindArray(id, &count) : nullptr;
    // An unknown name or an array shorter than 16 floats gives the identity. Otherwise the pointer
    // leads into the sheet and must not be kept past its next change or rebuild.
    return values != nullptr && count >= 16 ? values : kIdentityMatrix;
}

void Material::SetTexture(ShaderPropertyID id, Texture* texture)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(KeyOf(id));
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = texture;
    // With such a shader EnsureProperties is sure to leave a sheet, so m_Properties needs no null
    // check here.
    if (GetShaderWithRuntime() != nullptr)
    {
        EnsureProperties();
        m_PropertiesDirty = true;
        m_Properties->SetTexture(id, TextureForSheet(texture));
    }
    UpdateHashesForProperty(id);
}

Texture* Material::GetTexture(ShaderPropertyID id)
{
    // Building the sheet also adds the shader's own texture entries to the saved properties, which
    // are searched next. The sheet holds only the form made by TextureForSheet, so the texture
    // itself is taken from the saved entry.
    EnsureProperties();
    auto saved = m_SavedProperties.m_TexEnvs.find(KeyOf(id));
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Texture.Resolve() : nullptr;
}

void Material::SetTextureScale(ShaderPropertyID id, const Vector2f& scale)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(KeyOf(id));
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Scale = scale;
    ChangeSheet(id, [&](Tintora::PropertySheet& sheet) { sheet.SetTextureScale(id, scale.x, scale.y); });
}

void Material::SetTextureOffset(ShaderPropertyID id, const Vector2f& offset)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(KeyOf(id));
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Offset = offset;
    ChangeSheet(id, [&](Tintora::PropertySheet& sheet) { sheet.SetTextureOffset(id, offset.x, offset.y); });
}

void Material::SetTextureScaleOffsetComponent(ShaderPropertyID id, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    auto saved = m_SavedProperties.m_TexEnvs.find(KeyOf(id));
    if (saved != m_SavedProperties.m_TexEnvs.end())
    {
        // Indexes 0 and 1 are scale x and y, 2 and 3 offset x and y; index 3 picks m_Offset, then
        // y because 3 is odd.
        Vector2f& pair = index < 2 ? saved->second.m_Scale : saved->second.m_Offset;
        (index % 2 == 0 ? pair.x : pair.y) = value;
    }
    ChangeSheet(id, [&](Tintora::PropertySheet& sheet) { sheet.SetTextureScaleOffsetComponent(id, index, value); });
}

Vector2f Material::GetTextureScale(ShaderPropertyID id)
{
    EnsureProperties();
    // The sheet's value comes first, then the saved one, then a scale of 1, which leaves the
    // texture unscaled.
    if (const Tintora::TexEnv* env = m_Properties != nullptr ? m_Properties->FindTexEnv(id) : nullptr)
        return Vector2f(env->GetScaleX(), env->GetScaleY());
    auto saved = m_SavedProperties.m_TexEnvs.find(KeyOf(id));
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Scale : Vector2f(1.0f, 1.0f);
}

Vector2f Material::GetTextureOffset(ShaderPropertyID id)
{
    EnsureProperties();
    if (const Tintora::TexEnv* env = m_Properties != nullptr ? m_Properties->FindTexEnv(id) : nullptr)
        return Vector2f(env->GetOffsetX(), env->GetOffsetY());
    auto saved = m_SavedProperties.m_TexEnvs.find(KeyOf(id));
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Offset : Vector2f(0.0f, 0.0f);
}

void Material::SetBuffer(ShaderPropertyID id, int handle)
{
    // Like a matrix, a buffer handle goes to the sheet only and has to be set again after a
    // rebuild.
    ChangeSheet(id, [&](Tintora::PropertySheet& sheet) { sheet.SetBuffer(id, handle); });
}

bool Material::HasProperty(ShaderPropertyID id)
{
    EnsureProperties();
    return m_Properties != nullptr && m_Properties->HasProperty(id);
}

std::string Material::GetTag(const std::string& tag, bool searchFallbacks, const std::string& defaultValue)
{
    Shader* shader = GetShaderWithRuntime();
    if (shader == nullptr)
        return defaultValue;
    const int value = shader->GetRuntimeShader()->GetTag(Tintora::GetShaderTagID(tag), !searchFallbacks);
    // A tag value of -1 means that the shader lacks the tag.
    return value != -1 ? Tintora::GetShaderTagName(value) : defaultValue;
}

int Material::GetActualRenderQueue() const
{
    // Queue 0 and above overrides the shader's; a negative one, such as the -1 set by Reset,
    // leaves the choice to the shader.
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    Shader* shader = GetShaderWithRuntime();
    return shader != nullptr ? shader->GetRuntimeShader()->queue : 2000;
}

int Material::GetPassCount() const
{
    Shader* shader = GetShaderWithRuntime();
    if (shader == nullptr)
        return 0;
    const Tintora::RuntimeShader& runtime = *shader->GetRuntimeShader();
    // Counts the passes of the default subshader only.
    return runtime.GetSubShader(runtime.defaultSubShader).passCount;
}

// Drawing.

const ChannelAssigns* Material::SetPass(int passIndex, int subShaderIndex)
{
    // Declared first so that it lives until the function returns: the keywords are on while the
    // shader sets its pass, and the global set is restored on every way out.
    BorrowedKeywords borrowed(m_ShaderKeywordSet);
    Shader* shader = GetShader();
    EnsureProperties();
    // Cached sheets hold values from before the last change, so they are dropped before the pass
    // is applied; ClearCaches also resets the flag.
    if (m_PropertiesDirty)
        ClearCaches();
    if (shader == nullptr || m_Properties == nullptr)
        return nullptr;
    return shader->SetPass(subShaderIndex, passIndex, m_StateKeyHash, *m_Properties);
}

const ChannelAssigns* Material::SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex)
{
    // The material's own shader takes the usual path, which also drops outdated cached sheets.
    if (shader == GetShader())
        return SetPass(passIndex, subShaderIndex);
    BorrowedKeywords borrowed(m_ShaderKeywordSet);
    EnsureProperties();
    if (shader == nullptr || m_Properties == nullptr)
        return nullptr;
    return shader->SetPass(subShaderIndex, passIndex, m_StateKeyHash, *m_Properties);
}

// The last step of all the shadow pass calls. The shader comes by reference because the callers
// have checked it for null; the pass may still be null, which applies nothing.
const ChannelAssigns* Material::ApplyPass(Tintora::RuntimePass* pass, Shader& shader)
{
    BorrowedKeywords borrowed(m_ShaderKeywordSet);
    EnsureProperties();
    if (pass == nullptr || m_Properties == nullptr)
        return nullptr;
    return pass->ApplyPass(m_StateKeyHash, *m_Properties, &shader);
}

const ChannelAssigns* Material::SetShadowCasterPass(int subShaderIndex)
{
    return SetShadowCasterPassWithShader(GetShader(), subShaderIndex);
}

const ChannelAssigns* Material::SetShadowCollectorPass(int subShaderIndex)
{
    return SetShadowCollectorPassWithShader(GetShader(), subShaderIndex);
}

const ChannelAssigns* Material::SetShadowCasterPassWithShader(Shader* shader, int subShaderIndex)
{
    // The shader picks the pass for the given subshader; without a shader nothing is dereferenced
    // and the result is null.
    return shader != nullptr ? ApplyPass(shader->GetShadowCasterPassToUse(subShaderIndex), *shader) : nullptr;
}

const ChannelAssigns* Material::SetShadowCollectorPassWithShader(Shader* shader, int subShaderIndex)
{
    return shader != nullptr ? ApplyPass(shader->GetShadowCollectorPassToUse(subShaderIndex), *shader) : nullptr;
}
