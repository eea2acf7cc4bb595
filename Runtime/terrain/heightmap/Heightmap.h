#pragma once
// The height samples of a terrain asset: 16-bit values 0..32766 at index
// x * height + z (world height = value * scale.y / 32766), the error and the
// height range of every patch on every level, and the physics height field
// built from the samples. Every change tells the asset's users.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/memory/MemoryLabels.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/SerializeTypes.h"
#include "Runtime/physics/materials/PhysicMaterial.h"

#include <vector>

class Collider;
class TerrainData;
struct HeightFieldDescription;

constexpr int kMaxHeightValue = 32766;

class Heightmap
{
public:
    explicit Heightmap(TerrainData& owner);
    /// Releases the height field.
    virtual ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;
    /// Kept empty: a slot of the heightmap's table that nothing fills.
    virtual void ReservedOperation(int) {}

    // Sample queries. Sample coordinates clamp to the grid; normalized ones
    // run 0..1 over the whole heightmap.
    /// World height of a sample.
    float GetHeight(int x, int z) const;
    /// World height on the sample triangles, split from (x, z) to (x + 1, z + 1).
    float GetInterpolatedHeight(float nx, float nz) const;
    /// The four corners' Sobel normals blended bilinearly.
    Vector3f GetInterpolatedNormal(float nx, float nz) const;
    /// The last cell's corner normals, for many reads in few cells (a
    /// detail patch's objects: thousands in a few heightmap cells, each
    /// read costing four Sobel normals of eight heights). Valid while the
    /// heights and scale stay as they were.
    struct CornerNormals
    {
        int ix = 0, iz = 0;
        bool filled = false;
        Vector3f n00, n10, n01, n11;
    };
    /// As above, the corners taken from or kept in corners.
    Vector3f GetInterpolatedNormal(float nx, float nz, CornerNormals& corners) const;
    /// Degrees from the vertical; 0 on flat ground.
    float GetSteepness(float nx, float nz) const;
    /// Unit Sobel normal of one sample; a zero gradient sum stays zero.
    Vector3f ComputeNormal(int x, int z) const;
    /// Normalized heights of a rectangle into out[k * countX + i]; an index
    /// past the samples (or before them) reads the last sample.
    void GetHeights(int x0, int z0, int countX, int countZ, float* out) const;
    Vector3f GetSize() const;
    /// The resolution SetResolution would give for a request.
    static int GetAdjustedSize(int requested);
    /// The default physic material's kit index; 0 when there is none.
    int GetMaterialIndex() const;
    float GetPatchError(int x, int z, int level) const;
    /// Terrain-local bounds from the stored height range.
    AABB GetPatchBounds(int x, int z, int level) const;
    /// Created when missing; null without a physics module.
    void* GetHeightField();

    // Changes.
    /// Writes normalized heights (clamped to 0..1) of a rectangle read from
    /// in[k * countX + i]; cells outside the grid are dropped. With defer the
    /// touched patches' errors are left at +infinity for RecomputeDeferredErrors.
    void SetHeights(int x0, int z0, int countX, int countZ, const float* in, bool defer);
    /// scale = (size.x / (width - 1), size.y, size.z / (height - 1)); every patch recomputed.
    void SetSize(const Vector3f& size);
    /// All heights 0 at the adjusted resolution (requests above 4097 take 4097).
    void SetResolution(int requested);
    void SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material);
    PPtr<PhysicMaterial> GetDefaultPhysicMaterial() const { return m_DefaultPhysicMaterial; }
    /// Computes every error marked +infinity; out gets their patch indices in order.
    void RecomputeDeferredErrors(std::vector<int>& out);
    /// Creates (or refreshes) the height field; the colliders rebuild.
    void AwakeAfterLoad();
    void ReleaseHeightField();

    /// Colliders whose shapes stand on the height field; each rebuilds when it changes.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// Every collider drops its shape: before the height field goes.
    void CleanupColliders();

    /// A loaded heightmap whose lengths disagree (heights against width x
    /// height, errors and ranges against the levels, a non-square or
    /// unsupported size) is reported and reset to the smallest flat one,
    /// quietly. True when it was consistent.
    bool ValidateLoadedData();

    int GetWidth() const { return m_Width; }
    int GetHeightSamples() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    const Vector3f& GetScale() const { return m_Scale; }
    const dynamic_array<SInt16>& GetRawHeights() const { return m_Heights; }
    const dynamic_array<float>& GetPatchErrors() const { return m_PrecomputedError; }
    const dynamic_array<float>& GetPatchHeightRanges() const { return m_MinMaxPatchHeights; }
    int GetPatchIndex(int x, int z, int level) const;
    /// Patches over all levels.
    size_t GetPatchCount() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "Heightmap"; }

private:
    /// The sample cell under normalized coordinates and the position in it.
    struct Cell
    {
        int ix, iz;
        float tx, tz;
    };
    Cell CellAt(float nx, float nz) const;
    int RawHeight(int x, int z) const;
    /// Every sample the patch covers lies in the grid (the direct reads' condition).
    bool PatchInside(int x, int z, int level) const;
    /// The patch's 17 x 17 world heights, x major.
    void ReadPatchSamples(int x, int z, int level, float* samples) const;
    float ComputePatchError(int x, int z, int level) const;
    void UpdatePatchMinMax(int x, int z, int level);
    void UpdatePatchErrors(int x0, int z0, int width, int height, bool defer);
    void RecomputeAllPatches();
    /// The new width, height, levels and zeroed arrays, without telling anyone.
    void ResetToResolution(int requested);
    std::uint32_t SampleWord(int value, int material) const;
    /// Every sample as the physics module's words, row x, column z.
    void BuildHeightFieldSamples(dynamic_array<std::uint32_t>& samples) const;
    void CreateHeightField();
    /// The field takes every sample now, or when a collider next asks for
    /// it while none stands on it.
    void RefreshHeightField();
    void ReloadHeightField();
    void RebuildColliders();
    void NotifyOwner(int flags);

    TerrainData& m_Owner;
    dynamic_array<SInt16> m_Heights;
    dynamic_array<float> m_PrecomputedError;
    dynamic_array<float> m_MinMaxPatchHeights;
    std::vector<Collider*> m_Colliders;
    int m_Width = 0;
    int m_Height = 0;
    int m_Levels = 0;
    Vector3f m_Scale{1.0f, 1.0f, 1.0f};
    PPtr<PhysicMaterial> m_DefaultPhysicMaterial;
    void* m_HeightField = nullptr;
    /// The field's samples are older than the heights; no collider stands on it.
    bool m_HeightFieldStale = false;
};

template <class TransferFunction>
void Heightmap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Heights, "m_Heights");
    transfer.Align();
    transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
    transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
    transfer.Transfer(m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Levels, "m_Levels");
    transfer.Transfer(m_Scale, "m_Scale");
}
