#pragma once
// What the tree renderers need of one tree kind, prepared from its prefab:
// the mesh, its size and shape for the billboards, and per material an
// owned copy to draw the mesh tree with and a second copy on the shader's
// billboard shader to draw the billboard images with.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/objects/model/OwnedObject.h"
#include "Runtime/objects/model/PPtr.h"

#include <vector>

class GameObject;
class Material;
class Mesh;
class TerrainData;
struct TreePrototype;

struct PreparedTreePrototype
{
    /// The material copies go with the entry (unless the engine's end took
    /// them first).
    PreparedTreePrototype();
    ~PreparedTreePrototype();
    PreparedTreePrototype(const PreparedTreePrototype&) = delete;
    PreparedTreePrototype& operator=(const PreparedTreePrototype&) = delete;

    /// Reads the prefab; a missing prefab, mesh, renderer or material is
    /// reported and leaves the entry as far as it got.
    void Set(const TreePrototype& source, float bend, const TerrainData& owner);
    /// False when the material's shader names no billboard shader (the
    /// imposter copy keeps the material's own shader).
    bool SetupMaterial(int index, Material& material);

    PPtr<GameObject> prefab;
    PPtr<Mesh> mesh;
    std::vector<float> halfOverCutoff;
    std::vector<OwnedObject<Material>> materials;
    std::vector<ColorRGBAf> materialColors;
    std::vector<OwnedObject<Material>> imposterMaterials;
    float height = 1.0f;
    float top = 1.0f;
    float width = 1.0f;
    float aspect = 1.0f;
    AABB bounds = AABB::zero;
    float bendFactor = 0.0f;
};
