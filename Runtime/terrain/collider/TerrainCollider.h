#pragma once
// Makes a terrain solid: a height-field shape on the physics height field of
// its terrain data's heightmap, at the Transform's position (rotation and
// scale never reach it), and, while the game runs, a static upright capsule
// for every tree whose prefab carries a capsule collider.

#include "Runtime/objects/model/PPtr.h"
#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/terrain/data/TerrainData.h"

#include <vector>

class NxShape;

class TerrainCollider : public Collider
{
    REGISTER_DERIVED_CLASS(TerrainCollider, Collider)
    DECLARE_OBJECT_SERIALIZE()

    TerrainCollider(MemoryLabel label, ObjectCreationMode mode);
    /// Leaves the heightmap's list of colliders.
    ~TerrainCollider() override;

    bool SupportsMaterial() const override { return false; }
    void Create(const Rigidbody* ignore) override;
    /// The Transform's scale never reaches the terrain shape.
    void ScaleChanged() override {}
    void Cleanup() override;
    void TransformChanged(int changeMask) override;
    /// Identity rotation at the Transform's world position.
    void UpdateStaticPose() override;
    bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& bodyTransform,
                                                Matrix4x4f& matrix) override;

    /// Another terrain data rebuilds the shapes.
    void SetTerrainData(PPtr<TerrainData> data);
    TerrainData* GetTerrainData() const { return m_TerrainData; }
    PPtr<TerrainData> GetTerrainDataReference() const { return m_TerrainData; }
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    void SetCreateTreeColliders(bool create) { m_CreateTreeColliders = create; }
    /// 1 / terrain size per axis, from the last creation.
    const Vector3f& GetInverseSize() const { return m_InverseSize; }
    const std::vector<NxShape*>& GetTreeShapes() const { return m_TreeShapes; }
    /// A world point's texture coordinate over the terrain: (x, z) from the
    /// Transform's position times 1 / size, so the far corner is (1, 1).
    Vector2f TexCoordAt(const Vector3f& point) const;

    static void InitializeClass();

protected:
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const override;

private:
    void CreateTreeColliders();
    void ReleaseTreeShapes();
    void LeaveHeightmap();
    void OnTerrainChanged(int flags);
    friend void TerrainColliderHeardChange(Object& receiver, int, MessageData& data);

    PPtr<TerrainData> m_TerrainData;
    bool m_CreateTreeColliders = true;
    /// The heightmap whose list holds this collider; null when in none.
    Heightmap* m_ListedIn = nullptr;
    std::vector<NxShape*> m_TreeShapes;
    Vector3f m_InverseSize{1.0f, 1.0f, 1.0f};
};

template <class TransferFunction>
void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_TerrainData, "m_TerrainData");
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
}

void RegisterClass_TerrainCollider();
