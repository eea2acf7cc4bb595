#pragma once
// The common base of the 2D colliders. A collider turns its shape into one
// or more Box2D fixtures and owns them. The fixtures hang on the body of the
// Rigidbody2D on the collider's game object or its nearest ancestor, or on
// the world's static ground body (in world space) when there is none. The
// base decides when fixtures are built and destroyed, on which body and in
// which frame, with which material and trigger flag; each subclass builds
// its shape in Create.
//
// Every fixture's user data is its collider.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/physics2d/materials/PhysicsMaterial2D.h"
#include "Runtime/physics2d/world/Physics2DListNode.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2FixtureDef;
class Rigidbody2D;
struct ListedCollisionRecord2D;
struct MessageData;

/// The outcome of a collider's last build.
enum Collider2DErrorState
{
    kCollider2DNoError = 0,
    /// No shape was built.
    kCollider2DNoShapes = 1,
    /// A polygon was built with some of its convex pieces left out.
    kCollider2DSomeShapesIgnored = 2,
};

class Collider2D : public Behaviour
{
    REGISTER_DERIVED_ABSTRACT_CLASS(Collider2D, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    Collider2D(MemoryLabel label, ObjectCreationMode mode);
    ~Collider2D() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(int operation) override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    /// Builds the shape(s) and their fixtures; ignore is a body not to attach to.
    virtual void Create(const Rigidbody2D* ignore) = 0;
    /// The number of shapes scripts see (an edge collider's two one-sided
    /// chains are one shape).
    virtual int GetShapeCount() const { return static_cast<int>(m_Shapes.size()); }

    /// The body to attach to and the matrix from the collider's 2D
    /// coordinates into that body's frame.
    b2Body* FindAttachedBody(const Rigidbody2D* ignore, Matrix4x4f& shapeMatrix);
    /// Fills the template's material, density, user data and sensor flag and
    /// makes one fixture (no shapes) or one per shape.
    void CreateFixtures(b2FixtureDef& definition, b2Body& body, b2Shape* const* shapes, int shapeCount);
    /// Destroys the fixtures and builds them again when enabled and active.
    void Recreate(bool contactsSurvive, const Rigidbody2D* ignore);
    /// Destroys the fixtures; their contacts are kept for the rebuild
    /// (contactsSurvive) or dropped.
    void Cleanup(bool contactsSurvive);
    /// The body is about to be destroyed, fixtures and contacts with it: the
    /// records go now and the fixtures are left to the body.
    void DropFixturesWithBody();
    /// The fixtures are gone with their body or world: the pointers are dropped.
    void ForgetFixtures() { m_Shapes.clear(); }

    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    PPtr<PhysicsMaterial2D> GetMaterial() const { return m_Material; }
    /// Stores only: the fixtures keep their values until the next rebuild.
    void SetMaterial(PPtr<PhysicsMaterial2D> material) { m_Material = material; }

    /// The body's component behind the first fixture; null on the ground body.
    Rigidbody2D* GetAttachedRigidbody() const;
    bool OverlapPoint(const Vector2f& point) const;
    /// The fixtures' drawn outline; the Transform's position without fixtures.
    AABB GetBounds() const;
    /// Every fixture's contacts are filtered again at the next step.
    void RefilterShapes();

    int GetErrorState() const { return m_ErrorState; }
    void SetErrorState(int state) { m_ErrorState = state; }
    const dynamic_array<b2Fixture*>& GetFixtures() const { return m_Shapes; }
    /// The collision listener's records of this collider.
    Physics2DListNode<ListedCollisionRecord2D>& GetContactRecordList() { return m_ContactRecords; }

    void OnTransformChanged(MessageData& data);
    void OnLayersChanged(MessageData& data);

    static void InitializeClass();

protected:
    /// The game object exists and is active in the hierarchy.
    bool IsBuildable() const;

private:
    PPtr<PhysicsMaterial2D> m_Material;
    bool m_IsTrigger;
    int m_ErrorState;
    dynamic_array<b2Fixture*> m_Shapes;
    b2Fixture* m_LoneShape = nullptr;  // m_Shapes' room when there is one fixture
    Physics2DListNode<ListedCollisionRecord2D> m_ContactRecords;
};

template <class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Align();
}

/// A shape point (z = 0) through the shape matrix, z dropped.
inline Vector2f MapShapePoint(const Matrix4x4f& m, const Vector2f& p)
{
    return Vector2f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 3),
                    m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 3));
}

/// The collider a fixture belongs to; null for a fixture without one.
Collider2D* ColliderOfFixture(const b2Fixture& fixture);
/// The component of a body; null for the ground body and bodies without one.
Rigidbody2D* RigidbodyOfBody(const b2Body& body);

void RegisterClass_Collider2D();
