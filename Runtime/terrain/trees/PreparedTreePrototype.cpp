/*
 * Prepares one tree kind for drawing by reading its prefab's mesh, bounds and materials. Set
 * checks the prefab step by step and stops with a report at the first missing piece, then hands
 * each material to SetupMaterial, which fills the per-material lists at the same index. Those
 * lists must be sized before that call, and the bounds and bend are stored last.
 */
#include "Runtime/terrain/trees/PreparedTreePrototype.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/terrain/trees/TreeInstance.h"

#include <algorithm>
#include <cmath>

namespace
{
/// Hidden and never saved, as every material the terrain makes for itself.
constexpr int kTreeMaterialHideFlags = 13;
} // namespace

// Defined here, where Material is a complete type: the header only forward-declares it, and
// freeing the owned copies needs the full definition.
PreparedTreePrototype::PreparedTreePrototype() = default;
PreparedTreePrototype::~PreparedTreePrototype() = default;

void PreparedTreePrototype::Set(const TreePrototype& source, float bend, const TerrainData& owner)
{
    prefab = source.prefab;
    GameObject* gameObject = prefab;
    if (gameObject == nullptr)
    {
        ErrorStringObject(FormatString("A tree couldn't be loaded because the prefab is missing.\nPlease select any "
                                       "instance of the %s asset in a scene and make it reference only tree prefabs "
                                       "that exist.",
                                       owner.GetName()),
                          owner.GetInstanceID());
        return;
    }
    MeshFilter* filter = gameObject->QueryComponent<MeshFilter>();
    Renderer* renderer = gameObject->QueryComponent<Renderer>();
    Mesh* sharedMesh = filter != nullptr ? static_cast<Mesh*>(filter->GetSharedMesh()) : nullptr;
    if (sharedMesh == nullptr || renderer == nullptr)
    {
        WarningStringObject(std::string("The tree ") + gameObject->GetName() +
                                " couldn't be instanced because the prefab contains no valid mesh renderer",
                            gameObject->GetInstanceID());
        return;
    }
    mesh = sharedMesh;
    // Materials are gathered and checked before any list changes, so a missing one returns with
    // the earlier material copies still in place. The prefab and mesh have already been replaced
    // by then.
    std::vector<Material*> sources;
    for (int i = 0; i < renderer->GetMaterialCount(); ++i)
    {
        Material* material = renderer->GetMaterial(i);
        if (material == nullptr)
        {
            WarningStringObject(std::string("The tree ") + gameObject->GetName() +
                                    " couldn't be instanced because one of the materials is missing",
                                gameObject->GetInstanceID());
            return;
        }
        sources.push_back(material);
    }
    // Clearing first destroys the holders, which frees the previous copies; the four lists then
    // get one entry per source material and share its index.
    imposterMaterials.clear();
    materials.clear();
    imposterMaterials.resize(sources.size());
    materials.resize(sources.size());
    materialColors.assign(sources.size(), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    halfOverCutoff.assign(sources.size(), 0.0f);
    for (size_t i = 0; i < sources.size(); ++i)
    {
        // A material without a billboard shader only causes a warning. Both its copies exist by
        // then, and the preparation carries on.
        if (!SetupMaterial(int(i), *sources[i]))
            WarningStringObject(std::string("The tree ") + gameObject->GetName() +
                                    " must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting "
                                    "will not work correctly.",
                                gameObject->GetInstanceID());
    }
    const AABB& meshBounds = sharedMesh->GetBounds();
    const Vector3f& c = meshBounds.GetCenter();
    const Vector3f& e = meshBounds.GetExtent();
    height = 2.0f * e.y;
    top = c.y + e.y;
    // The farthest reach from the mesh's own vertical axis, not half the box width, so an
    // off-centre mesh still fits. With centre (1, 3, 0) and extent (2, 3, 1), r is 3, width 5.7,
    // height 6 and aspect 0.95.
    const float r = std::max({std::fabs(c.x - e.x), std::fabs(c.x + e.x), std::fabs(c.z - e.z), std::fabs(c.z + e.z)});
    width = 1.9f * r;
    // A flat mesh has no height to divide by: its billboard is square.
    aspect = height != 0.0f ? width / height : 1.0f;
    bounds = meshBounds;
    bendFactor = bend;
}

bool PreparedTreePrototype::SetupMaterial(int index, Material& material)
{
    // An index outside the prepared lists changes nothing and returns true, so the caller gives no
    // shader warning for it.
    if (index < 0 || index >= int(materials.size()))
        return true;
    const size_t i = size_t(index);
    const ShaderPropertyID color = Tintora::GetPropertyID("_Color");
    const ShaderPropertyID cutoff = Tintora::GetPropertyID("_Cutoff");
    materialColors[i] = material.HasProperty(color) ? material.GetColor(color) : ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    // A cutoff of 0.25 gives 2; a material without the property gets 1.
    halfOverCutoff[i] = material.HasProperty(cutoff) ? 0.5f / material.GetFloat(cutoff) : 1.0f;
    // The two copies are separate objects because the billboard shader is set on the imposter copy
    // alone; the source material itself is not modified.
    materials[i].Reset(Material::CopyMaterial(material, kTreeMaterialHideFlags));
    imposterMaterials[i].Reset(Material::CopyMaterial(material, kTreeMaterialHideFlags));
    Shader* shader = material.GetShader();
    Shader* billboard = shader != nullptr ? shader->GetDependency("BillboardShader") : nullptr;
    if (billboard == nullptr)
        return false;
    imposterMaterials[i]->SetShader(billboard);
    return true;
}
