#pragma once
// The materials one patch tree draws a terrain with: near patches one pass
// material for every four layers (the first-pass shader, then the add-pass
// one), far patches the base-map material. The shaders come from the
// terrain's material template (its "AddPassShader" and "BaseMapShader"
// dependencies) or, where it gives none, from the built-in terrain shaders;
// the materials are made on first use and destroyed with this object (unless
// the engine's end took them first: a record may outlive the sweep).

#include "Runtime/objects/model/OwnedObject.h"
#include "Runtime/objects/model/PPtr.h"

class Material;
class Shader;
class TerrainData;

class SplatMaterials
{
public:
    /// Layers are drawn four a pass; layers past this many passes are not drawn.
    static constexpr int kMaxPasses = 32;

    explicit SplatMaterials(PPtr<TerrainData> terrainData) : m_TerrainData(terrainData) {}
    ~SplatMaterials();
    SplatMaterials(const SplatMaterials&) = delete;
    SplatMaterials& operator=(const SplatMaterials&) = delete;

    /// Destroys every material made and forgets the shaders and the template.
    void Cleanup();
    /// The pass materials set up for drawing; passCount gets how many of them draw.
    Material* const* GetSplatMaterials(Material* materialTemplate, int& passCount);
    Material* GetSplatBaseMaterial(Material* materialTemplate);

private:
    void LoadSplatShaders(Material* materialTemplate);
    /// One layer's texture and tiling (none when the layer is missing) in a pass material's channel.
    void SetupSplat(Material& material, int channel, int layer, TerrainData& data);

    PPtr<TerrainData> m_TerrainData;
    Shader* m_FirstPassShader = nullptr;
    Shader* m_AddPassShader = nullptr;
    Shader* m_BaseMapShader = nullptr;
    OwnedObject<Material> m_Passes[kMaxPasses];
    /// The passes as GetSplatMaterials hands them out.
    Material* m_Drawn[kMaxPasses] = {};
    OwnedObject<Material> m_BaseMap;
    PPtr<Material> m_Template;
    bool m_WarnedPastPasses = false;
};
