// World-space operations of Transform and the local-to-world matrix cache.
//
// Positions and rotations walk the parent chain on every call: a setter then
// costs only the invalidation walk, and most callers ask for one or two
// values per frame. The 4x4 world matrix, which renderers ask for many times,
// is cached per Transform and filled top-down from the nearest valid ancestor
// with a fixed list of 32 entries, so a query neither recurses nor allocates.

#include "Runtime/core/math/MatrixKernels.h"
#include "Runtime/core/math/QuaternionRotation.h"
#include "Runtime/objects/model/Transform.h"

#include <cmath>

namespace
{
// One threshold serves three checks: a scale component, a quaternion length and a squared axis
// length. Because the last is squared, the Rotate operations ignore axes shorter than about
// 0.0032, so a change here moves all three limits.
constexpr float kScaleEpsilon = 1e-5f;

/// 1 / s per axis, 0 where the scale is too small to invert.
Vector3f InverseScaleSafe(const Vector3f& s)
{
    // A scale of (2, 0, -4) gives (0.5, 0, -0.25). NaN fails the comparison and also gives 0, so
    // an axis that cannot be inverted collapses instead of spreading infinities.
    return Vector3f(std::fabs(s.x) > kScaleEpsilon ? 1.0f / s.x : 0.0f,
                    std::fabs(s.y) > kScaleEpsilon ? 1.0f / s.y : 0.0f,
                    std::fabs(s.z) > kScaleEpsilon ? 1.0f / s.z : 0.0f);
}

/// Parent bits combined with a child's kind: every bit ORed, the mirroring bit
/// as parity.
int AccumulateTransformType(int bits, int kind)
{
    // Two mirrored levels, 6 and 6, give 2 because the mirrorings cancel; 6 and 1 give 7.
    // UniformScale can thus remain beside NonUniformScale until the caller clears it.
    return ((bits | kind) & ~OddNegativeScale) | ((bits ^ kind) & OddNegativeScale);
}

Vector3f Diagonal(const Matrix3x3f& m)
{
    return Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
}

/// The scale and shear of world once its rigid part (position, rotation) is removed.
void RemoveRigidPart(const Vector3f& position, const Quaternionf& rotation, const Matrix4x4f& world,
                     Matrix4x4f& scale)
{
    // Since world is rigid * scale, multiplying by the inverse of the rigid part from the left
    // leaves only the scale.
    Matrix4x4f inverseRigid;
    inverseRigid.SetTRInverse(position, rotation);
    MultiplyMatrix4x4NEON(inverseRigid, world, scale);
    // The translation cancels only up to rounding, so it is set to exact zeros.
    scale.m_Data[12] = 0.0f;
    scale.m_Data[13] = 0.0f;
    scale.m_Data[14] = 0.0f;
}
} // namespace

// The sign and direction of a usable quaternion are kept. A NaN component passes the length test
// and stays NaN in the result.
Quaternionf Transform::NormalizeRotationSafe(const Quaternionf& q)
{
    // A quaternion too short to carry a direction becomes the identity.
    const float length = std::sqrt(((q.x * q.x + q.y * q.y) + q.z * q.z) + q.w * q.w);
    if (length < kScaleEpsilon)
        return Quaternionf::identity;
    return q / length;
}

// Turns bits that were merely ORed along a chain into a usable type. ORing cannot count
// mirrorings: two mirrored levels still show the mirroring bit, although the determinant is
// positive. Only when that bit is set is the chain walked again to take the parity; otherwise the
// bits are used as they are.
int CombineTransformType(int bits, const Transform& transform)
{
    if ((bits & OddNegativeScale) != 0)
    {
        int parity = 0;
        int others = 0;
        for (const Transform* t = &transform; t != nullptr; t = t->GetParent())
        {
            // XOR flips the bit once per mirrored level, so two levels end at 0 and three at
            // OddNegativeScale.
            parity ^= t->m_LocalScaleKind & OddNegativeScale;
            others |= t->m_LocalScaleKind & ~OddNegativeScale;
        }
        bits = (bits & ~OddNegativeScale) | others | parity;
    }
    return ClearUniformUnderNonUniform(bits);
}

// World getters.

Vector3f Transform::GetPosition() const
{
    // Starts in the parent's space; each ancestor then scales, rotates and translates, in that
    // order. A local x of 1 under an unrotated parent at x = 10 with scale 2 gives 12. This
    // Transform's own scale plays no part.
    Vector3f position = m_LocalPosition;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
        position = a->m_LocalPosition + RotateVectorByQuatInline(a->m_LocalRotation, Scale(a->m_LocalScale, position));
    return position;
}

// Multiplies rotations only, so scale and mirroring anywhere in the chain leave no trace in the
// result. The product is not renormalized.
Quaternionf Transform::GetRotation() const
{
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
        rotation = a->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    GetPositionAndRotationWithTransformType(position, rotation);
}

// Gets position, rotation and type in one walk up the chain, without reading or filling the matrix
// cache, which is why it can be const.
int Transform::GetPositionAndRotationWithTransformType(Vector3f& position, Quaternionf& rotation) const
{
    Vector3f p = m_LocalPosition;
    Quaternionf r = m_LocalRotation;
    int bits = m_LocalScaleKind;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        p = a->m_LocalPosition + RotateVectorByQuatInline(a->m_LocalRotation, Scale(a->m_LocalScale, p));
        r = a->m_LocalRotation * r;
        bits = AccumulateTransformType(bits, a->m_LocalScaleKind);
    }
    position = p;
    rotation = r;
    return ClearUniformUnderNonUniform(bits);
}

Matrix3x3f Transform::GetLocalRotationAndScale() const
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(m_LocalRotation, m);
    // Scaling whole columns is rotation * scale: the scale acts first, along the local axes.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) *= m_LocalScale[column];
    return m;
}

// Parents multiply from the left. The product keeps the shear that a rotated child gets under a
// non-uniformly scaled parent, which a position, rotation and scale triple cannot hold.
Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f m = GetLocalRotationAndScale();
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
        m = a->GetLocalRotationAndScale() * m;
    return m;
}

// Takes the world rotation off the left of the full matrix. What remains is diagonal without
// shear; otherwise the shear sits in the off-diagonal elements.
Matrix3x3f Transform::GetWorldScaleMatrix3x3() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix3x3(Conjugate(GetRotation()), inverseRotation);
    return inverseRotation * GetWorldRotationAndScale();
}

// Drops those off-diagonal elements, so under a rotated, non-uniform chain the result is only an
// approximation.
Vector3f Transform::GetWorldScaleLossy() const
{
    return Diagonal(GetWorldScaleMatrix3x3());
}

// Conversions.

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    // Unlike GetPosition, the walk begins with this Transform, so its own scale and rotation
    // apply. The origin maps to GetPosition().
    Vector3f p = point;
    for (const Transform* t = this; t != nullptr; t = t->GetParent())
        p = t->m_LocalPosition + RotateVectorByQuatInline(t->m_LocalRotation, Scale(t->m_LocalScale, p));
    return p;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    // Root first: each level undoes its own translation, rotation and scale.
    const Transform* parent = GetParent();
    // The recursion goes as deep as the chain. With a parent at x = 10 and scale 2, a world x of
    // 12 becomes (12 - 10) * 0.5 = 1.
    Vector3f q = parent != nullptr ? parent->InverseTransformPoint(point) : point;
    q = RotateVectorByQuatInline(Conjugate(m_LocalRotation), q - m_LocalPosition);
    // The division is skipped for scales within the tolerance of NoScale. A flattened axis yields
    // 0, so the original coordinate on it cannot be recovered.
    if (m_LocalScaleKind != NoScale)
        q = Scale(q, InverseScaleSafe(m_LocalScale));
    return q;
}

// Rotation only: position and scale are left out, so a unit rotation keeps the vector's length.
Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuatInline(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuatInline(Conjugate(GetRotation()), direction);
}

// World setters.

void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    // The stored value is relative to the parent, so the world position goes through the parent's
    // inverse, not this Transform's. Callers have to send the change notification themselves.
    const Transform* parent = GetParent();
    m_LocalPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
}

void Transform::SetPosition(const Vector3f& position)
{
    SetPositionWithoutNotification(position);
    NotifyTransformChanged(PositionChanged);
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation)
{
    const Transform* parent = GetParent();
    // World rotation is parent * local, hence local is the inverse of parent times world. The
    // conjugate is that inverse only while the parent's rotation has unit length.
    m_LocalRotation = parent != nullptr ? Conjugate(parent->GetRotation()) * rotation : rotation;
}

void Transform::SetRotationWithoutNormalize(const Quaternionf& rotation)
{
    SetRotationWithoutNotification(rotation);
    NotifyTransformChanged(RotationChanged);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    SetRotationWithoutNotification(rotation);
    // Normalizing after the conversion also removes drift that came in from the parent chain.
    m_LocalRotation = NormalizeRotationSafe(m_LocalRotation);
    NotifyTransformChanged(RotationChanged);
}

void Transform::SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionWithoutNotification(position);
    SetRotationWithoutNotification(rotation);
    m_LocalRotation = NormalizeRotationSafe(m_LocalRotation);
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    // Both values are written before the single notification, so listeners do not see a new
    // position with an old rotation.
    SetPositionAndRotationWithoutNotification(position, rotation);
    NotifyTransformChanged(PositionAndRotationChanged);
}

void Transform::SetPositionAndRotationWithoutNormalize(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionWithoutNotification(position);
    SetRotationWithoutNotification(rotation);
    NotifyTransformChanged(PositionAndRotationChanged);
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& target)
{
    // With a unit local scale M is what the chain does to this Transform's
    // axes; the scale that reaches target is the diagonal of M^-1 * target. A
    // singular M inverts to zeros, so a flattened parent gives a zero scale.
    m_LocalScale = Vector3f::one;
    Matrix3x3f inverse = GetWorldRotationAndScale();
    inverse.Invert();
    // The diagonal is all a local scale can hold; shear in target is lost. The kind must be
    // recomputed before notifying, since matrix building and type bits depend on it.
    m_LocalScale = Diagonal(inverse * target);
    UpdateLocalScaleKind();
    NotifyTransformChanged(LocalPoseChanged);
}

Vector3f Transform::PositionPlacingLocalPointAt(const Vector3f& worldPoint, const Vector3f& localPoint) const
{
    // The offset from pivot to local point stays fixed during a move. With the pivot at x = 1, the
    // point at 4 and a target of 10, the new pivot is 10 - 4 + 1 = 7.
    return worldPoint - TransformPoint(localPoint) + GetPosition();
}

void Transform::MoveLocalPointToWorldPoint(const Vector3f& worldPoint, const Vector3f& localPoint)
{
    SetPosition(PositionPlacingLocalPointAt(worldPoint, localPoint));
}

// Rotate operations.

void Transform::RotateAround(const Vector3f& worldAxis, float angle)
{
    // The world axis is brought into this Transform's own space, which is why the new rotation
    // multiplies from the right below.
    Vector3f axis = InverseTransformDirection(worldAxis);
    if (SqrMagnitude(axis) <= kScaleEpsilon)
        return;
    axis = Normalize(axis);
    const float s = std::sin(angle * 0.5f);
    const Quaternionf r(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
    m_LocalRotation = Normalize(m_LocalRotation * r);
    NotifyTransformChanged(RotationChanged);
}

void Transform::RotateAroundLocal(const Vector3f& localAxis, float angle)
{
    if (SqrMagnitude(localAxis) <= kScaleEpsilon)
        return;
    const Vector3f axis = Normalize(localAxis);
    const float s = std::sin(angle * 0.5f);
    const Quaternionf r(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
    // Multiplying from the left applies the turn after the existing local rotation, so the axis is
    // read in the parent's space.
    m_LocalRotation = Normalize(r * m_LocalRotation);
    NotifyTransformChanged(RotationChanged);
}

// Matrices.

int Transform::GetLocalMatrix(Matrix4x4f& matrix) const
{
    if (m_LocalScaleKind != NoScale)
        matrix.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    else
        matrix.SetTR(m_LocalPosition, m_LocalRotation);
    return m_LocalScaleKind;
}

// Fills the cache of this one Transform by climbing with a running product, leaving uncached
// ancestors uncached. It needs no list, so chain length does not matter.
int Transform::CacheLocalToWorldIteratively(Transform& transform)
{
    Matrix4x4f m;
    transform.GetLocalMatrix(m);
    int bits = transform.m_LocalScaleKind;
    for (Transform* a = transform.GetParent(); a != nullptr; a = a->GetParent())
    {
        if (a->m_CachedMatrixValid)
        {
            // A valid ancestor already contains everything above it, so the climb ends here. The
            // product overwrites its right operand, which the kernel must allow.
            MultiplyMatrix4x4NEON(a->m_CachedLocalToWorld, m, m);
            bits |= a->m_CachedTransformType;
            break;
        }
        Matrix4x4f local;
        a->GetLocalMatrix(local);
        MultiplyMatrix4x4NEON(local, m, m);
        bits |= a->m_LocalScaleKind;
    }
    CopyMatrix4x4NEON(m, transform.m_CachedLocalToWorld);
    transform.m_CachedTransformType = static_cast<std::uint8_t>(CombineTransformType(bits, transform));
    transform.m_CachedMatrixValid = true;
    // These are the plain ORed bits, not the combined type stored above; the caller keeps ORing
    // and combines again per level.
    return bits;
}

void Transform::UpdateCachedLocalToWorld()
{
    if (m_CachedMatrixValid)
        return;

    // This Transform and up to 30 uncached ancestors; a deeper chain gets its
    // next ancestor brought up to date first and used as the anchor.
    constexpr int kMaxListed = 31;
    Transform* listed[kMaxListed + 1];
    int count = 0;
    Transform* anchor = nullptr;
    int bits = 0;
    for (Transform* t = this;;)
    {
        listed[count++] = t;
        Transform* parent = t->GetParent();
        if (parent == nullptr)
            break;
        if (parent->m_CachedMatrixValid)
        {
            anchor = parent;
            break;
        }
        // With 40 uncached levels, the lowest 31 are listed and the 32nd is cached separately,
        // then serves as the anchor for them.
        if (count == kMaxListed)
        {
            anchor = parent;
            bits = CacheLocalToWorldIteratively(*parent);
            break;
        }
        t = parent;
    }

    const Transform* above = anchor;
    // Entry 0 is this Transform, so the list runs backwards: each level needs the finished matrix
    // of the one above it.
    for (int i = count - 1; i >= 0; --i)
    {
        Transform& t = *listed[i];
        if (above != nullptr)
        {
            Matrix4x4f local;
            t.GetLocalMatrix(local);
            MultiplyMatrix4x4NEON(above->m_CachedLocalToWorld, local, t.m_CachedLocalToWorld);
            bits |= t.m_LocalScaleKind | above->m_CachedTransformType;
        }
        else
        {
            // No anchor means the topmost entry is a root, whose local matrix is its world matrix.
            t.GetLocalMatrix(t.m_CachedLocalToWorld);
            bits |= t.m_LocalScaleKind;
        }
        t.m_CachedTransformType = static_cast<std::uint8_t>(CombineTransformType(bits, t));
        t.m_CachedMatrixValid = true;
        above = &t;
    }
}

int Transform::GetLocalToWorldMatrixAndType(Matrix4x4f& matrix)
{
    UpdateCachedLocalToWorld();
    CopyMatrix4x4NEON(m_CachedLocalToWorld, matrix);
    return m_CachedTransformType;
}

// Built from the live local values, not the cache. Axes with a scale too small to invert become
// zero, so this is not a true inverse for a flattened chain.
void Transform::GetWorldToLocalMatrix(Matrix4x4f& matrix) const
{
    // this level's inverse, then each ancestor's to its right: the parent's
    // conversion runs first.
    matrix.SetIdentity();
    for (const Transform* t = this; t != nullptr; t = t->GetParent())
    {
        Matrix4x4f level;
        level.SetTRInverse(t->m_LocalPosition, t->m_LocalRotation);
        if (t->m_LocalScaleKind != NoScale)
        {
            Matrix4x4f inverseScale;
            inverseScale.SetScale(InverseScaleSafe(t->m_LocalScale));
            // Scale acts first going to world, so it is undone last, on the left of the rigid
            // inverse.
            MultiplyMatrix4x4NEON(inverseScale, level, level);
        }
        MultiplyMatrix4x4NEON(matrix, level, matrix);
    }
}

// The ancestors' scales still move the position; only the axes are free of scale.
void Transform::GetLocalToWorldMatrixNoScale(Matrix4x4f& matrix) const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    matrix.SetTR(position, rotation);
}

void Transform::GetWorldToLocalMatrixNoScale(Matrix4x4f& matrix) const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    matrix.SetTRInverse(position, rotation);
}

// Splits the world matrix for callers that treat uniform scale as a factor. Without non-uniform
// bits, matrix keeps its scale, scale is identity and uniformScale is the product of the factors,
// such as 2 * 3 = 6. Otherwise matrix becomes rigid, scale takes the rest and uniformScale is 1.
int Transform::GetWorldMatrixSplitScale(Matrix4x4f& matrix, Matrix4x4f& scale, float& uniformScale) const
{
    int bits = m_LocalScaleKind;
    uniformScale = m_LocalScale.x;
    GetLocalMatrix(matrix);
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        bits = AccumulateTransformType(bits, a->m_LocalScaleKind);
        Matrix4x4f local;
        a->GetLocalMatrix(local);
        MultiplyMatrix4x4NEON(local, matrix, matrix);
        // Using x alone is enough because the product is replaced by 1 once any level is
        // non-uniform.
        uniformScale *= a->m_LocalScale.x;
    }

    if ((bits & NonUniformScale) == 0)
    {
        scale.SetIdentity();
        return bits;
    }

    bits &= ~UniformScale;
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    RemoveRigidPart(position, rotation, matrix, scale);
    matrix.SetTR(position, rotation);
    uniformScale = 1.0f;
    return bits;
}

// Not const, since asking for the world matrix may fill the cache.
int Transform::GetWorldScaleMatrix(Matrix4x4f& scale)
{
    Matrix4x4f world;
    const int type = GetLocalToWorldMatrixAndType(world);
    if ((type & (UniformScale | NonUniformScale)) != 0)
    {
        Vector3f position;
        Quaternionf rotation;
        GetPositionAndRotation(position, rotation);
        RemoveRigidPart(position, rotation, world, scale);
    }
    else
    {
        scale.SetIdentity();
    }
    return type;
}
