#pragma once
// The common base of the 3D colliders. A collider owns one kit shape while
// it has one: on the actor of the nearest Rigidbody (its own game object's,
// else its nearest active ancestor's), or on a static actor of its own in
// the main scene. The base decides when the shape is built and released,
// on which actor, with which material, trigger flags, group and pose; each
// subclass fills the shape description in Create and keeps its geometry in
// step with the Transform.
//
// The shape's user data is its collider; the actor's is its Rigidbody, or
// null for a collider's own static actor.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/physics/materials/PhysicMaterial.h"
#include "Runtime/physics/queries/RaycastHit.h"

class NxCCDSkeleton;
class NxShape;
class NxShapeDesc;
class Ray;
class Rigidbody;
class Transform;
struct MessageData;

/// Bits of the change mask colliders hear besides the Transform's: one of
/// their own geometric fields (centre, direction) changed.
constexpr int kColliderGeometryChanged = static_cast<int>(0x80000000u);

class Collider : public Component
{
    REGISTER_DERIVED_ABSTRACT_CLASS(Collider, Component)
    DECLARE_OBJECT_SERIALIZE()

    Collider(MemoryLabel label, ObjectCreationMode mode);
    /// Releases the shape (and a static actor of its own).
    ~Collider() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void OnSupportedMessagesChanged(int mask) override;
    void Deactivate(int operation) override;

    bool GetEnabled() const { return m_Enabled; }
    /// A change releases the shape and builds it again when it may have one.
    virtual void SetEnabled(bool enabled);
    /// Every collider but the wheel and the terrain has a material.
    virtual bool SupportsMaterial() const { return true; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    virtual void SetIsTrigger(bool trigger);
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    void SetMaterial(PPtr<PhysicMaterial> material);
    /// The body the shape hangs on; null without a shape or on a static actor.
    Rigidbody* GetRigidbody() const;
    /// The shape's world box; a zero box at the Transform without a shape.
    virtual AABB GetBounds() const;
    void ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& squaredDistance) const;
    /// The shape's own ray test; the direction is a unit vector.
    bool Raycast(const Ray& ray, float distance, RaycastHit& hit) const;

    NxShape* GetShape() const { return m_Shape; }

    // For the concrete colliders.
    /// Builds the shape description and hands it to FinishCreate; ignore is a body not to attach to.
    virtual void Create(const Rigidbody* ignore) = 0;
    /// New scaled dimensions into the shape.
    virtual void ScaleChanged() = 0;
    /// Releases the shape: from its body's actor, or the static actor with it.
    virtual void Cleanup();
    /// With a shape: released and built again.
    virtual void ReCreate();
    /// The collider's pose in the body's frame (without the body's scale);
    /// false, reported, when it is not finite.
    virtual bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& bodyTransform,
                                                        Matrix4x4f& matrix);
    /// A Transform change (mask bits 1 position, 2 rotation, 8 scale, 0x20
    /// parent, plus kColliderGeometryChanged); the base handles the parent.
    virtual void TransformChanged(int changeMask);
    /// A static actor's shape to the Transform's pose.
    virtual void UpdateStaticPose();
    /// A coarse closed mesh for continuous collision; none in the base.
    virtual NxCCDSkeleton* CreateCCDSkeleton(float scale);

    /// The common creation path: flags, attachment, material, group, then the
    /// shape on a body's actor or a static actor. The description is filled in.
    void FinishCreate(NxShapeDesc& desc, bool applyMaterial, const Rigidbody* ignore);
    Rigidbody* FindNewAttachedRigidbody(const Rigidbody* ignore) const;
    NxShape* CreateIfNeeded();
    void UpdateRigidbodyMass();
    void UpdateCCDSkeleton();
    /// The Transform's world pose as the kit's matrix.
    void GetWorldPose(Vector3f& position, Quaternionf& rotation) const;
    Transform* GetTransformPtr() const;
    bool IsActiveAndEnabled() const;
    /// The kit's material index for the reference: the asset's, 0 when it does not resolve.
    static int MaterialIndexOf(PPtr<PhysicMaterial> material);

    static void InitializeClass();

protected:
    /// A pose matrix (world, or relative when premultiplied) checked for finite
    /// values; reports "Invalid parameter because it was infinity or nan." when not.
    static bool IsFinitePose(const Matrix4x4f& matrix);
    /// The pose in the body's frame: the body's world-to-local (without scale) times the world pose.
    static bool RelativePose(const Vector3f& position, const Quaternionf& rotation, Transform& bodyTransform,
                             Matrix4x4f& matrix);
    /// The shape's world pose: a primitive's from its centre and axis; the
    /// Transform's by default.
    virtual void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const;
    /// The world pose of a shape centred on the local point: TransformPoint(center), the world rotation.
    void GetCentredWorldPose(const Vector3f& center, Vector3f& position, Quaternionf& rotation) const;
    /// The shape's world pose in the body's frame, as RelativePose.
    bool GetShapePoseInBody(Transform& bodyTransform, Matrix4x4f& matrix) const;
    /// A static shape to its world pose.
    void SetStaticShapePose();
    /// After the base's TransformChanged: the pose into an attached shape's
    /// local pose (and the body's mass when the change asks for it) or a
    /// static shape's world pose, then the dimensions on a scale change.
    void ApplyPoseChange(int changeMask);

    /// The enabled flag alone, for a subclass that writes its own fields around it.
    template <class TransferFunction>
    void TransferEnabled(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "m_Enabled");
    }

    NxShape* m_Shape = nullptr;

private:
    void OnLayersChanged(MessageData& data);
    void OnForceRecreateCollider(MessageData& data);
    void OnTransformChangedMessage(MessageData& data);

    PPtr<PhysicMaterial> m_Material;
    bool m_IsTrigger;
    bool m_Enabled;
};

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (SupportsMaterial())
        transfer.Transfer(m_Material, "m_Material");
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}

/// The collider a kit shape belongs to (its user data).
Collider* ColliderOfShape(const NxShape& shape);

void RegisterClass_Collider();
