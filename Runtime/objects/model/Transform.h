#pragma once
// The component every game object carries: the local rotation, position and
// scale relative to the parent, the parent link and the children in sibling
// order. Parent and child links are lazy references, so a hierarchy read from
// a file costs one look-up per link on first use.
//
// World-space values are recomputed from the local ones on each query; only
// the local-to-world matrix is cached, per Transform, and every change
// invalidates the cache of the whole subtree (TransformWorldSpace.cpp).

#include "Runtime/core/math/Matrix3x3f.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/LazyPtr.h"
#include "Runtime/objects/model/TransformType.h"

#include <cstdint>
#include <string>

class Transform : public Component
{
    REGISTER_DERIVED_CLASS(Transform, Component)
    DECLARE_OBJECT_SERIALIZE()

    using TransformComList = dynamic_array<LazyPtr<Transform>>;

    /// Bits of the SetParent mode.
    enum SetParentMode
    {
        /// Keep the world pose: the local values are recomputed under the new parent.
        kWorldPositionStays = 1,
        /// Neither restore the pose nor notify (the caller does it).
        kDontNotifyTransformChanged = 8,
    };

    /// Path searches give up beyond this many nested calls.
    static constexpr int kMaxFindByPathDepth = 2000;

    /// Position and scale zero, identity rotation, no parent, no children. Code
    /// that makes a Transform resets it; a loaded one is read.
    Transform(MemoryLabel label, ObjectCreationMode mode);
    /// Does not unlink: destruction calls RemoveFromParent first.
    ~Transform() override;

    // Object and Component slots.
    /// Invalidates the subtree's caches; unless read from a file, also
    /// recomputes the scale kind and notifies the whole local pose.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Repairs non-finite values and the parent/children links of loaded data.
    void CheckConsistency() override;
    /// Identity pose; notifies when attached to a game object.
    void Reset() override;
    /// kSupportsTransformChanged when the game object handles "OnTransformChanged".
    int GetSupportedMessages() override;
    void OnSupportedMessagesChanged(int mask) override;

    // Local state.
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    /// Normalised; a quaternion shorter than 1e-5 stores the identity.
    void SetLocalRotation(const Quaternionf& rotation);
    /// Degrees, applied Z, then X, then Y.
    void SetLocalEulerAngles(const Vector3f& degrees);
    /// The rotation SetLocalEulerAngles stores for these degrees.
    static Quaternionf RotationFromEulerDegrees(const Vector3f& degrees);
    /// Degrees.
    Vector3f GetLocalEulerAngles() const;
    void SetLocalScale(const Vector3f& scale);
    /// All three with one notification.
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    /// Transform-type bits of the local scale alone.
    int GetLocalScaleKind() const { return m_LocalScaleKind; }
    void UpdateLocalScaleKind() { m_LocalScaleKind = static_cast<std::uint8_t>(ComputeScaleTransformType(m_LocalScale)); }
    /// The local fields themselves, for animation, which writes blended
    /// values straight in and then sends one change for the whole transform.
    Vector3f* GetLocalPositionForAnimation() { return &m_LocalPosition; }
    Quaternionf* GetLocalRotationForAnimation() { return &m_LocalRotation; }
    Vector3f* GetLocalScaleForAnimation() { return &m_LocalScale; }

    /// Set by every change; only scripts clear it.
    bool GetHasChanged() const { return m_HasChanged; }
    void SetHasChanged(bool changed) { m_HasChanged = changed; }
    bool IsCachedMatrixValid() const { return m_CachedMatrixValid; }
    bool GetSendTransformChanged() const { return m_SendTransformChanged; }

    // Hierarchy.
    /// Resolved in place; null for a root (or a parent that cannot be loaded).
    Transform* GetParent() const { return m_Father.Resolve(); }
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    /// Resolved in place; 0 <= index < GetChildCount() is the caller's business.
    Transform* GetChild(int index) const { return m_Children[static_cast<size_t>(index)].Resolve(); }
    TransformComList& GetChildrenInternal() { return m_Children; }
    const TransformComList& GetChildrenInternal() const { return m_Children; }
    /// The parent link's instance ID, without resolving it; 0 for none.
    int GetParentInstanceID() const { return m_Father.GetInstanceID(); }
    /// The link itself, for loading code and repairs; the parent's list is the caller's business.
    void SetParentInternal(Transform* parent) { m_Father = parent; }
    Transform& GetRoot();
    /// True for this Transform and its ancestors; false for null.
    bool IsChildOf(const Transform* other) const;
    /// Number of ancestors.
    int GetDepth() const;
    /// 0 for a root; -1 when the parent's list lacks this Transform (broken data).
    int GetSiblingIndex() const;
    void SetAsFirstSibling();
    void SetAsLastSibling();
    /// <= 0 is first, >= count - 1 is last.
    void SetSiblingIndex(int index);
    /// Takes this Transform out of its parent's children; the parent link stays.
    void RemoveFromParent();
    /// Re-parents under newParent (null: make a root); mode is SetParentMode
    /// bits. False, and nothing changed, for a destroyed game object, a cycle or
    /// (reported) a hierarchy in the middle of activation.
    bool SetParent(Transform* newParent, int mode = kWorldPositionStays);

    /// Relative path of game-object names: "a/b", "..", "../a"; a leading "/"
    /// searches from the roots. Null when nothing matches.
    Transform* FindByPath(const char* path);
    /// Pre-order, this Transform first; exact name comparison.
    Transform* FindDescendantByName(const char* name);
    /// The names from below root down to this Transform joined with "/"; the
    /// whole chain when root is null or not an ancestor.
    std::string GetTransformPath(const Transform* root) const;

    /// To this Transform's game object, then to every descendant's, pre-order.
    void BroadcastEngineMessage(const MessageDescriptor& message, MessageData& data);

    // Change notification.
    /// Invalidates the cache and, depth first, tells this Transform and every
    /// descendant (children with PositionChanged added).
    void NotifyTransformChanged(int mask);
    /// Cache invalid and m_HasChanged on the whole subtree; sends nothing.
    void InvalidateCacheRecursive();

    // World space (TransformWorldSpace.cpp).
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    /// Also returns the world transform type of the chain.
    int GetPositionAndRotationWithTransformType(Vector3f& position, Quaternionf& rotation) const;
    /// The diagonal of the world scale with rotation removed; shear is dropped.
    Vector3f GetWorldScaleLossy() const;
    /// World rotation times scale, shear included.
    Matrix3x3f GetWorldRotationAndScale() const;
    /// inverse(world rotation) * world rotation-and-scale.
    Matrix3x3f GetWorldScaleMatrix3x3() const;

    Vector3f TransformPoint(const Vector3f& point) const;
    /// An axis with |scale| <= 1e-5 maps to 0 instead of dividing by it.
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    /// Rotation only.
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;

    void SetPosition(const Vector3f& position);
    void SetPositionWithoutNotification(const Vector3f& position);
    /// Normalised as SetLocalRotation.
    void SetRotation(const Quaternionf& rotation);
    void SetRotationWithoutNormalize(const Quaternionf& rotation);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationWithoutNormalize(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    /// The local scale whose world rotation-and-scale comes closest to target
    /// (exact unless the parent chain shears).
    void SetWorldRotationAndScale(const Matrix3x3f& target);
    /// Moves this Transform so that localPoint lands on worldPoint.
    void MoveLocalPointToWorldPoint(const Vector3f& worldPoint, const Vector3f& localPoint);
    Vector3f PositionPlacingLocalPointAt(const Vector3f& worldPoint, const Vector3f& localPoint) const;

    /// Radians, about an axis in world space; a (near) zero axis does nothing.
    void RotateAround(const Vector3f& worldAxis, float angle);
    /// Radians, about an axis in the parent's space.
    void RotateAroundLocal(const Vector3f& axis, float angle);

    /// Returns the local scale kind.
    int GetLocalMatrix(Matrix4x4f& matrix) const;
    /// Cached; returns the world transform type.
    int GetLocalToWorldMatrixAndType(Matrix4x4f& matrix);
    void GetLocalToWorldMatrix(Matrix4x4f& matrix) { GetLocalToWorldMatrixAndType(matrix); }
    /// The cached matrix itself, valid until the next change on the chain.
    const Matrix4x4f& GetLocalToWorldMatrix()
    {
        UpdateCachedLocalToWorld();
        return m_CachedLocalToWorld;
    }
    /// Not cached.
    void GetWorldToLocalMatrix(Matrix4x4f& matrix) const;
    void GetLocalToWorldMatrixNoScale(Matrix4x4f& matrix) const;
    void GetWorldToLocalMatrixNoScale(Matrix4x4f& matrix) const;
    /// For renderers: matrix without the non-uniform part, that part in scale.
    /// Returns the chain's transform type; does not touch the cache.
    int GetWorldMatrixSplitScale(Matrix4x4f& matrix, Matrix4x4f& scale, float& uniformScale) const;
    /// The scale and shear left after removing the rigid part; identity without scale.
    int GetWorldScaleMatrix(Matrix4x4f& scale);

private:
    friend int CombineTransformType(int bits, const Transform& transform);
    /// q / |q|; the identity below a length of 1e-5.
    static Quaternionf NormalizeRotationSafe(const Quaternionf& q);
    /// Fills the caches from the nearest valid ancestor down to this Transform.
    void UpdateCachedLocalToWorld();
    static int CacheLocalToWorldIteratively(Transform& transform);
    Matrix3x3f GetLocalRotationAndScale() const;

    // The hierarchy's links first, beside the object's header: a walk of the
    // hierarchy (the unused-asset pass's among them) then reads one or two
    // cache lines of each transform, not three or four.
    mutable TransformComList m_Children;
    mutable LazyPtr<Transform> m_Father;
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    alignas(16) Matrix4x4f m_CachedLocalToWorld;
    std::uint8_t m_CachedTransformType;
    bool m_CachedMatrixValid;
    bool m_HasChanged;
    std::uint8_t m_LocalScaleKind;
    bool m_SendTransformChanged;
};

void RegisterClass_Transform();

/// True for Transform and every class derived from it (rect transforms), so
/// a game object's transform counts whatever its exact class.
bool IsTransformClass(int classID);

/// bits with OddNegativeScale recomputed as the parity over transform and its
/// ancestors, and UniformScale cleared under NonUniformScale.
int CombineTransformType(int bits, const Transform& transform);

/// Appends "/" and name, or sets path to name when it is empty.
void AppendTransformPath(std::string& path, const char* name);

/// Searches the active game objects (tagged ones first) for the path's first
/// segment and continues below it; a leading "/" only accepts roots. The
/// result's game object is active; null when nothing matches.
Transform* FindGameObjectByPath(const char* path);

// What the UI's rect transforms need when their Transform changes parent: the
// before hook keeps what the rect needs (and may adjust the world position
// that is restored), the after hook recomputes the anchored values under the
// new parent. Without installed hooks nothing is called.
struct RectTransformParentState
{
    std::uint8_t bytes[16];
};

class RectTransformParentHooks
{
public:
    virtual ~RectTransformParentHooks() = default;
    virtual void BeforeParentChange(Component& rectTransform, Vector3f& worldPosition,
                                    RectTransformParentState& state) = 0;
    virtual void AfterParentChange(Component& rectTransform, const Vector3f& worldPosition,
                                   const RectTransformParentState& state) = 0;
};

/// Null uninstalls. Not owned.
void SetRectTransformParentHooks(RectTransformParentHooks* hooks);
RectTransformParentHooks* GetRectTransformParentHooks();
