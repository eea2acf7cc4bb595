/*
 * Builds and caches the materials a terrain is drawn with: pass materials that blend four texture
 * layers each, and one base-map material. Both getters first go through LoadSplatShaders, which
 * settles the shaders for the given template and, when the template has changed, throws away the
 * materials made from the previous one. Pass materials are created once but have their template
 * properties and layer textures written again on every call. The base-map material is instead
 * returned as it stands once it holds a main texture.
 */
#include "Runtime/terrain/splats/SplatMaterials.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/terrain/data/TerrainData.h"

#include <algorithm>
#include <string>

namespace
{
/// Hidden and never saved, as every material the terrain makes for itself.
constexpr int kSplatMaterialHideFlags = 13;

// A template may bring a shader that lacks some of these properties, so each is tested first. A
// null texture is passed on and clears the slot.
void SetIfPresent(Material& material, ShaderPropertyID id, Texture* texture)
{
    if (material.HasProperty(id))
        material.SetTexture(id, texture);
}
} // namespace

SplatMaterials::~SplatMaterials()
{
    Cleanup();
}

void SplatMaterials::Cleanup()
{
    // The shaders are only referenced, so dropping the pointers is enough; the null base-map
    // shader also makes the next LoadSplatShaders run in full.
    m_FirstPassShader = m_AddPassShader = m_BaseMapShader = nullptr;
    for (int p = 0; p < kMaxPasses; ++p)
    {
        m_Passes[p].Free();
        // m_Drawn repeats the pointers held in m_Passes, so both are emptied together or a freed
        // material would still be handed out.
        m_Drawn[p] = nullptr;
    }
    m_BaseMap.Free();
    m_Template = PPtr<Material>();
}

void SplatMaterials::LoadSplatShaders(Material* materialTemplate)
{
    // A non-null base-map shader marks a finished load. The template alone cannot, since a null
    // template equals the initial m_Template.
    if (PPtr<Material>(materialTemplate) == m_Template && m_BaseMapShader != nullptr)
        return;
    if (PPtr<Material>(materialTemplate) != m_Template)
    {
        // Cleanup also resets m_Template, so the new template is stored after it.
        Cleanup();
        m_Template = materialTemplate;
    }
    if (materialTemplate != nullptr)
    {
        if (Shader* shader = materialTemplate->GetShader())
        {
            m_FirstPassShader = shader;
            m_AddPassShader = shader->GetDependency("AddPassShader");
            m_BaseMapShader = shader->GetDependency("BaseMapShader");
        }
    }
    // The lookups by name fill just the gaps the template's shader left.
    if (m_BaseMapShader == nullptr)
        m_BaseMapShader = FindShaderByName("Diffuse");
    if (m_FirstPassShader == nullptr)
        m_FirstPassShader = FindShaderByName("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    if (m_AddPassShader == nullptr)
        m_AddPassShader = FindShaderByName("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    if (m_FirstPassShader == nullptr || m_AddPassShader == nullptr)
    {
        Shader* diffuse = FindShaderByName("Diffuse");
        m_FirstPassShader = m_FirstPassShader != nullptr ? m_FirstPassShader : diffuse;
        m_AddPassShader = m_AddPassShader != nullptr ? m_AddPassShader : diffuse;
        // Static, so the error is logged once for the whole process, not once per terrain.
        static bool reported = false;
        if (!reported)
            ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                        "shader in Graphics settings.");
        reported = true;
    }
}

Material* const* SplatMaterials::GetSplatMaterials(Material* materialTemplate, int& passCount)
{
    LoadSplatShaders(materialTemplate);
    passCount = 0;
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return m_Drawn;
    SplatDatabase& splats = data->GetSplatDatabase();
    const int layers = splats.GetLayerCount();
    // At least one pass is set up even without layers, and at most 128 layers are used: 0 layers
    // give 1, 6 give 6 (two passes), 200 give 128.
    const int drawn = std::min(std::max(1, layers), kMaxPasses * 4);
    if (layers > drawn && !m_WarnedPastPasses)
    {
        m_WarnedPastPasses = true;
        WarningString(FormatString("The terrain has %d texture layers; only the first %d are drawn", layers, drawn));
    }
    const ShaderPropertyID mainTex = Tintora::GetPropertyID("_MainTex");
    const ShaderPropertyID control = Tintora::GetPropertyID("_Control");
    for (int i = 0; i < drawn; ++i)
    {
        const int p = i / 4;
        if (i % 4 == 0)
        {
            OwnedObject<Material>& pass = m_Passes[p];
            if (pass == nullptr)
            {
                pass.Reset(Material::CreateMaterial(p == 0 ? m_FirstPassShader : m_AddPassShader,
                                                    kSplatMaterialHideFlags));
                m_Drawn[p] = pass;
                // Each add pass draws after the one before it.
                if (p != 0)
                    pass->SetCustomRenderQueue(pass->GetActualRenderQueue() + p);
            }
            // The copy comes before the textures below, which it could otherwise overwrite with
            // the template's own.
            if (materialTemplate != nullptr)
            {
                pass->CopyPropertiesFromMaterial(*materialTemplate);
                pass->SetShaderKeywords(materialTemplate->GetShaderKeywords());
            }
            SetIfPresent(*pass, mainTex, splats.GetBasemap());
            passCount = p + 1;
            // A shader that does not take four layers a pass draws the first pass alone.
            if (pass->GetTag("SplatCount", false, "") != "4")
                return m_Drawn;
        }
        Material& pass = *m_Passes[p];
        // GetAlphaTexture does not check its index, so the pass is compared with the map count
        // first. Pass p reads map p, as both hold four layers: layer 5 is channel 1 of pass 1.
        if (pass.HasProperty(control))
            pass.SetTexture(control, layers > 0 && p < int(splats.GetAlphaTextures().size())
                                         ? splats.GetAlphaTexture(p)
                                         : nullptr);
        SetupSplat(pass, i % 4, i, *data);
    }
    return m_Drawn;
}

void SplatMaterials::SetupSplat(Material& material, int channel, int layer, TerrainData& data)
{
    static const char* const kSplatNames[4] = {"_Splat0", "_Splat1", "_Splat2", "_Splat3"};
    static const char* const kNormalNames[4] = {"_Normal0", "_Normal1", "_Normal2", "_Normal3"};
    const ShaderPropertyID splat = Tintora::GetPropertyID(kSplatNames[channel]);
    const ShaderPropertyID normal = Tintora::GetPropertyID(kNormalNames[channel]);
    const std::vector<SplatPrototype>& layers = data.GetSplatDatabase().GetSplatPrototypes();
    // Reached for layer 0 of a terrain without layers; null textures replace whatever the template
    // copy brought.
    if (layer >= int(layers.size()))
    {
        SetIfPresent(material, splat, nullptr);
        SetIfPresent(material, normal, nullptr);
        return;
    }
    const SplatPrototype& prototype = layers[size_t(layer)];
    const Vector3f size = data.GetHeightmap().GetSize();
    // Scale is the number of tiles across the terrain, with the tile's y running along world z.
    // The offset comes out in tiles: a 150 wide terrain with 15 wide tiles and an offset of 3
    // gives scale 10 and offset 10 * (3 / 150) = 0.2.
    const Vector2f scale(size.x / prototype.tileSize.x, size.z / prototype.tileSize.y);
    const Vector2f offset(scale.x * (prototype.tileOffset.x / size.x), scale.y * (prototype.tileOffset.y / size.z));
    if (material.HasProperty(splat))
    {
        material.SetTexture(splat, prototype.texture);
        material.SetTextureScale(splat, scale);
        material.SetTextureOffset(splat, offset);
    }
    SetIfPresent(material, normal, prototype.normalMap);
}

Material* SplatMaterials::GetSplatBaseMaterial(Material* materialTemplate)
{
    LoadSplatShaders(materialTemplate);
    const ShaderPropertyID mainTex = Tintora::GetPropertyID("_MainTex");
    TerrainData* data = m_TerrainData;
    Texture* baseMap = data != nullptr ? data->GetSplatDatabase().GetBasemap() : nullptr;
    // Before the base map is first calculated the texture is null, so the material is made again
    // on each call until there is one to hold.
    if (m_BaseMap != nullptr && m_BaseMap->GetTexture(mainTex) != nullptr)
        return m_BaseMap;
    m_BaseMap.Reset(Material::CreateMaterial(m_BaseMapShader, kSplatMaterialHideFlags));
    m_BaseMap->SetTexture(mainTex, baseMap);
    if (materialTemplate != nullptr)
    {
        m_BaseMap->CopyPropertiesFromMaterial(*materialTemplate);
        m_BaseMap->SetShaderKeywords(materialTemplate->GetShaderKeywords());
        // Set again because the property copy may have replaced it with the template's main
        // texture.
        m_BaseMap->SetTexture(mainTex, baseMap);
    }
    return m_BaseMap;
}
