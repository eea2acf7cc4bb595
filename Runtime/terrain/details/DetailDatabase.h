#pragma once
// The detail layers of a terrain asset and their painted patches: a square
// grid of patches, each holding for every layer it uses how many objects
// stand on each of its samples; the layers' prototypes with the geometry of
// one object each, and the atlas of all their textures. Its stored record
// also carries the tree store's instances and prototypes.

#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/XorShift128.h"
#include "Runtime/objects/model/OwnedObject.h"
#include "Runtime/terrain/details/DetailPrototype.h"
#include "Runtime/terrain/trees/TreeStore.h"

#include <cstddef>
#include <vector>

class TerrainData;
class Mesh;
class Texture2D;

class DetailDatabase
{
public:
    static constexpr int kMaxPatchCount = 10000;
    static constexpr int kMinPatchSamples = 8;
    static constexpr int kMaxPatchSamples = 1000;
    /// What the patch list and one fully painted layer may take together; a
    /// larger resolution keeps fewer patches, with a warning.
    static constexpr size_t kMaxPatchBytes = size_t(64) << 20;

    DetailDatabase(TerrainData* owner, TreeStore* trees) : m_Owner(owner), m_Trees(trees) {}
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    const std::vector<DetailPatch>& GetPatches() const { return m_Patches; }
    const std::vector<DetailPrototype>& GetDetailPrototypes() const { return m_DetailPrototypes; }
    int GetPatchCount() const { return m_PatchCount; }
    int GetPatchSamples() const { return m_PatchSamples; }
    /// Samples per terrain side, along x and along z alike.
    int GetResolution() const { return m_PatchCount * m_PatchSamples; }
    Texture2D* GetAtlas() const { return m_Atlas.Get(); }
    const ColorRGBAf& GetWavingGrassTint() const { return m_WavingGrassTint; }
    float GetWavingGrassStrength() const { return m_WavingGrassStrength; }
    float GetWavingGrassAmount() const { return m_WavingGrassAmount; }
    float GetWavingGrassSpeed() const { return m_WavingGrassSpeed; }
    // The scripts' waving-grass settings, stored as given.
    void SetWavingGrassTint(const ColorRGBAf& tint) { m_WavingGrassTint = tint; }
    void SetWavingGrassStrength(float value) { m_WavingGrassStrength = value; }
    void SetWavingGrassAmount(float value) { m_WavingGrassAmount = value; }
    void SetWavingGrassSpeed(float value) { m_WavingGrassSpeed = value; }

    /// resolution / perPatch patches a side (0..10000, fewer past the size
    /// cap) of perPatch samples (8..1000), all empty; tells no user.
    void SetDetailResolution(int resolution, int perPatch);
    /// Changes whenever the patch grid is made anew (a resolution set, a
    /// read): meshes built over an older grid belong to no patch of it.
    unsigned GetPatchGridVersion() const { return m_PatchGridVersion; }
    void ResetDirtyDetails();
    bool IsPatchEmpty(int x, int y) const;
    bool IsPatchDirty(int x, int y) const;
    /// The prototype indices of every patch overlapping the sample
    /// rectangle, ascending, into out when given; their number.
    int GetSupportedLayers(int xBase, int yBase, int width, int height, int* out) const;
    /// The counts of one layer over the rectangle, out[(x - xBase) + (y - yBase) * width];
    /// samples whose patch lacks the layer are left as they were.
    void GetLayers(int xBase, int yBase, int width, int height, int layer, int* out) const;
    /// Writes one layer's counts (clamped to 0..255) and tells the users DetailsChanged.
    void SetLayers(int xBase, int yBase, int width, int height, int layer, const int* in);

    /// Replaces the prototypes, rebuilds their geometry and the atlas, tells the users RebuildAll.
    void SetDetailPrototypes(const std::vector<DetailPrototype>& prototypes);
    void RemoveDetailPrototype(int index);
    void SetDetailPrototypesDirty() { m_PrototypesDirty = true; }
    bool ArePrototypesDirty() const { return m_PrototypesDirty; }
    void UpdateDetailPrototypesIfDirty();
    /// Every prototype's geometry and the atlas of their textures, the uvs mapped into it.
    void RefreshPrototypes();
    /// At load, possibly off the main thread: the atlas packed from the
    /// stored textures, unregistered until RefreshPrototypes finishes it.
    void SetupPreloadTextureAtlas();
    // A patch's mesh of one render kind (DetailPatchMesh.cpp).
    /// Every object of the kind's layers on patch (x, y) at density 0..1, in
    /// the terrain's local space; null when there would be none. The caller
    /// owns the mesh. Reseeds the database's random state.
    Mesh* BuildMesh(int patchX, int patchY, const Vector3f& terrainSize, int lightmapIndex, DetailRenderKind kind,
                    float density);
    /// The vertices BuildMesh would give patch (x, y) of the kind at the
    /// density (0 for a patch outside the grid), without building it.
    int CountPatchVertices(int patchX, int patchY, DetailRenderKind kind, float density) const;
    /// The count pass of BuildMesh.
    void ComputeVertexAndTriangleCount(const DetailPatch& patch, DetailRenderKind kind, float density,
                                       int& vertexCount, int& indexCount) const;
    void GenerateMesh(Mesh& mesh, int patchX, int patchY, const Vector3f& terrainSize, DetailRenderKind kind,
                      float density, int vertexCount, int indexCount);
    /// out[first + j] = colours[j] modulated by the object's colour.
    static void ModulateColors(const ColorRGBA32* colours, ColorRGBA32* out, ColorRGBA32 objectColour, int first,
                               int count);
    /// The most vertices a patch mesh holds (its indices are 16-bit).
    static constexpr int kMaxPatchMeshVertices = 50000;

    /// After a read: a patch list that disagrees with its counts is
    /// reported and the details emptied, so no later call reads past them.
    void ValidateLoadedData();

    static const char* GetTypeString() { return "DetailDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Patches, "m_Patches");
        transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
        transfer.Transfer(m_PatchCount, "m_PatchCount");
        transfer.Transfer(m_PatchSamples, "m_PatchSamples");
        transfer.Transfer(m_RandomRotations, "m_RandomRotations");
        transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
        transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
        transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
        transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
        transfer.Transfer(m_Trees->GetInstances(), "m_TreeInstances");
        transfer.Transfer(m_Trees->GetPrototypes(), "m_TreePrototypes");
        transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
        if (transfer.IsReading())
        {
            ValidateLoadedData();
            ++m_PatchGridVersion;
        }
    }

private:
    /// The patches a sample rectangle overlaps, and each one's local sample range.
    struct CoveredPatch
    {
        int index;
        int x0, x1, y0, y1;
    };
    bool ForCoveredPatches(int xBase, int yBase, int width, int height, std::vector<CoveredPatch>& out) const;
    void SetupPrototypeGeometry(std::vector<Texture2D*>& textures);
    int OwnerID() const;

    bool m_PrototypesDirty = true;
    std::vector<DetailPatch> m_Patches;
    std::vector<DetailPrototype> m_DetailPrototypes;
    TerrainData* m_Owner;
    TreeStore* m_Trees;
    int m_PatchCount = 0;
    int m_PatchSamples = 8;
    unsigned m_PatchGridVersion = 0;
    std::vector<Vector3f> m_RandomRotations;
    /// Seeded from each sample's place while a patch mesh is built.
    XorShift128 m_Random{};
    OwnedObject<Texture2D> m_Atlas;
    ColorRGBAf m_WavingGrassTint{0.7f, 0.6f, 0.5f, 0.0f};
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    std::vector<PPtr<Texture2D>> m_PreloadTextureAtlasData;
    /// Where each preload texture lies in the atlas, in 0..1 texture space.
    std::vector<Rectf> m_AtlasLayout;
};
