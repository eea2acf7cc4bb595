/*
 * Builds small scenes on the PhysicsScene fixture, changes colliders, bodies or transforms through
 * their setters, and compares the PhysicsKit shape behind each collider with values worked out by
 * hand. Setters are expected to reach the kit shape at once, so poses, sizes and flags are read
 * back without a simulation step. Where the behaviour itself matters, as in falling through,
 * sweeping or resting, the test runs Step and looks at positions instead. A shape can vanish or be
 * replaced when its collider or body changes, so it is generally fetched again through GetShape
 * after such a change.
 */
#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/colliders/CapsuleCollider.h"
#include "Runtime/physics/colliders/PrimitiveGeometry.h"
#include "Runtime/physics/colliders/RaycastCollider.h"
#include "Runtime/physics/colliders/SphereCollider.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/materials/PhysicMaterial.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <cmath>

class ColliderTest : public PhysicsScene
{
};

namespace
{
// Lets a kit vector be compared directly with the engine's vectors in the expectations.
Vector3f ToVector(const NxVec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}
} // namespace

TEST_F(ColliderTest, AColliderHangsOnTheNearestActiveBodyElseOnAStaticActorOfItsOwn)
{
    // root (body) > middle > leaf, and another body under the leaf.
    GameObject& root = MakeObject("root", Vector3f(0, 0, 0));
    GameObject& middle = MakeObject("middle", Vector3f(1, 0, 0), Quaternionf::identity, &root);
    GameObject& leaf = MakeObject("leaf", Vector3f(2, 0, 0), Quaternionf::identity, &middle);
    Rigidbody& rootBody = Add<Rigidbody>(root);
    BoxCollider& onRoot = Add<BoxCollider>(root);
    BoxCollider& onMiddle = Add<BoxCollider>(middle);
    BoxCollider& onLeaf = Add<BoxCollider>(leaf);
    EXPECT_EQ(onRoot.GetRigidbody(), &rootBody);
    EXPECT_EQ(onMiddle.GetRigidbody(), &rootBody);
    EXPECT_EQ(onLeaf.GetRigidbody(), &rootBody);
    EXPECT_EQ(rootBody.GetActor()->getNbShapes(), 3u);
    // The middle shape sits 1 to the right in the body's frame.
    EXPECT_NEAR(onMiddle.GetShape()->getLocalPose().t.x, 1.0f, 1e-6f);

    // A body on the leaf takes the leaf's collider from the root's.
    Rigidbody& leafBody = Add<Rigidbody>(leaf);
    EXPECT_EQ(onLeaf.GetRigidbody(), &leafBody);
    // The shapes of root and middle remain: the leaf's shape moved to the new actor and was not
    // duplicated, so the count drops from 3 to 2.
    EXPECT_EQ(rootBody.GetActor()->getNbShapes(), 2u);

    // Without the root's body, its colliders stand alone and static.
    Destroy(leaf);
    RemoveComponent(rootBody);
    ASSERT_NE(onMiddle.GetShape(), nullptr);
    EXPECT_EQ(onMiddle.GetRigidbody(), nullptr);
    EXPECT_FALSE(onMiddle.GetShape()->getActor().isDynamic());
    EXPECT_NEAR(onMiddle.GetShape()->getGlobalPose().t.x, 1.0f, 1e-6f);

    // A disabled collider has no shape; enabled again it has one.
    onMiddle.SetEnabled(false);
    EXPECT_EQ(onMiddle.GetShape(), nullptr);
    onMiddle.SetEnabled(true);
    EXPECT_NE(onMiddle.GetShape(), nullptr);
}

TEST_F(ColliderTest, PrimitiveDimensionsFollowTheLossyScale)
{
    // Each half extent is |size x scale| / 2 per axis, so negative sizes and mirrored scales still
    // give positive boxes. Size (1, 2, 3) under scale (-2, 0.5, 1) gives (2, 1, 3), halved to (1,
    // 0.5, 1.5).
    const struct
    {
        Vector3f size;
        Vector3f scale;
        Vector3f halfExtents;
    } boxes[] = {
        {Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(0.5f, 0.5f, 0.5f)},
        {Vector3f(2, -4, 0), Vector3f(1, 1, 1), Vector3f(1, 2, 0)},
        {Vector3f(1, 2, 3), Vector3f(-2, 0.5f, 1), Vector3f(1, 0.5f, 1.5f)},
    };
    for (const auto& c : boxes)
    {
        GameObject& object = MakeObject("box");
        // The scale is in place before the collider exists, so the size set below has to be
        // combined with a scale that is not changed again.
        TransformOf(object).SetLocalScale(c.scale);
        BoxCollider& box = Add<BoxCollider>(object);
        box.SetSize(c.size);
        ASSERT_NE(box.GetShape(), nullptr) << "a zero-thickness box is valid";
        EXPECT_EQ(ToVector(box.GetShape()->isBox()->getDimensions()), c.halfExtents);
        Destroy(object);
    }

    // The kit's height is the straight part between the caps: height x |scale.y| minus twice the
    // kit radius, held at 1e-5 when the caps use it all up. The third row has radius 0.5 x max(1,
    // 2) = 1 and height 2 x 4 - 2 = 6; the second has radius 1.5, and 2 - 3 is negative, so 1e-5
    // remains.
    const struct
    {
        float radius;
        float height;
        Vector3f scale;
        float kitRadius;
        float kitHeight;
    } capsules[] = {
        {0.5f, 2.0f, Vector3f(1, 1, 1), 0.5f, 1.0f},
        // Only x and z reach the radius, only y the height; y never the radius.
        {0.5f, 2.0f, Vector3f(3, 1, 1), 1.5f, 1e-5f},
        {0.5f, 2.0f, Vector3f(1, 4, -2), 1.0f, 6.0f},
        {0.5f, 0.5f, Vector3f(1, 1, 1), 0.5f, 1e-5f},
    };
    for (const auto& c : capsules)
    {
        const CapsuleDimensions d = CapsuleKitDimensions(c.radius, c.height, c.scale);
        EXPECT_FLOAT_EQ(d.radius, c.kitRadius);
        EXPECT_FLOAT_EQ(d.height, c.kitHeight);
    }
    // A sphere takes the largest absolute scale of the three axes: 0.5 x 3 = 1.5.
    EXPECT_FLOAT_EQ(SphereRadius(0.5f, Vector3f(1, -3, 2)), 1.5f);

    // A capsule along x lies along x in the world; a scale change reshapes it.
    GameObject& object = MakeObject("capsule", Vector3f(0, 0, 0));
    CapsuleCollider& capsule = Add<CapsuleCollider>(object);
    capsule.SetRadius(0.25f);
    capsule.SetHeight(3.0f);
    capsule.SetDirection(0);
    NxBounds3 bounds;
    capsule.GetShape()->getWorldBounds(bounds);
    // The world length includes both caps, so it equals the collider's height of 3, while the
    // thickness is twice the radius, 0.5.
    EXPECT_NEAR(bounds.max.x - bounds.min.x, 3.0f, 1e-4f);
    EXPECT_NEAR(bounds.max.y - bounds.min.y, 0.5f, 1e-4f);
    TransformOf(object).SetLocalScale(Vector3f(1, 2, 1));
    // The y scale stretches the height even though this capsule lies along x: 3 x 2 = 6, less two
    // caps of 0.25. The radius is untouched because x and z stay at 1.
    EXPECT_FLOAT_EQ(capsule.GetShape()->isCapsule()->getHeight(), 6.0f - 0.5f);
}

TEST_F(ColliderTest, AColliderMovedWithoutABodyTakesItsNewPose)
{
    GameObject& object = MakeObject("wall", Vector3f(0, 0, 0));
    SphereCollider& sphere = Add<SphereCollider>(object);
    sphere.SetCenter(Vector3f(0, 1, 0));
    TransformOf(object).SetPosition(Vector3f(5, 0, 0));
    TransformOf(object).SetRotation(AxisDegrees(Vector3f(0, 0, 1), 90.0f));
    // No step runs between moving the transform and this read. The quarter turn about z carries
    // the centre offset (0, 1, 0) to (-1, 0, 0), and adding the position 5 gives x = 4.
    const NxVec3 at = sphere.GetShape()->getGlobalPose().t;
    EXPECT_NEAR(at.x, 4.0f, 1e-5f);
    EXPECT_NEAR(at.y, 0.0f, 1e-5f);
    TransformOf(object).SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_FLOAT_EQ(sphere.GetShape()->isSphere()->getRadius(), 1.0f);
    // The scale doubles the centre offset as well as the radius, so x becomes 5 - 2 = 3.
    EXPECT_NEAR(sphere.GetShape()->getGlobalPose().t.x, 3.0f, 1e-5f);
}

TEST_F(ColliderTest, TheMaterialReferenceMustNameAMaterial)
{
    PhysicMaterial* material = ProduceObject<PhysicMaterial>();
    material->Reset();
    material->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // Index 0 is what the checks below expect for "no material", so a real material with index 0
    // would make them meaningless.
    ASSERT_GT(material->GetMaterialIndex(), 0);
    Mesh* notAMaterial = ProduceObject<Mesh>();

    BoxCollider& box = MakeBox("box", Vector3f(0, 0, 0), Vector3f(1, 1, 1), false);
    box.SetMaterial(PPtr<PhysicMaterial>(material));
    EXPECT_EQ(box.GetShape()->getMaterial(), material->GetMaterialIndex());
    // A reference to an object of another class reads as no material.
    box.SetMaterial(PPtr<PhysicMaterial>::FromInstanceID(notAMaterial->GetInstanceID()));
    EXPECT_EQ(box.GetShape()->getMaterial(), 0);
    EXPECT_EQ(Collider::MaterialIndexOf(PPtr<PhysicMaterial>::FromInstanceID(notAMaterial->GetInstanceID())), 0);
    DestroyObjectAndFree(notAMaterial);
    DestroyObjectAndFree(material);
}

TEST_F(ColliderTest, TriggersAreRaycastTargetsOnlyWhenTheManagerSaysSoAtTheirCreation)
{
    Manager().SetRaycastsHitTriggers(false);
    BoxCollider& hidden = MakeBox("hidden", Vector3f(0, 0, 0), Vector3f(1, 1, 1), false);
    hidden.SetIsTrigger(true);
    // Switched on only after the first trigger exists: its shape must keep the raycast flag it got
    // under the old setting, while the trigger made later picks up the new one.
    Manager().SetRaycastsHitTriggers(true);
    EXPECT_TRUE(hidden.GetShape()->getFlag(NX_TRIGGER_ENABLE));
    EXPECT_TRUE(hidden.GetShape()->getFlag(NX_SF_DISABLE_RAYCASTING)) << "read when the trigger was made";
    BoxCollider& seen = MakeBox("seen", Vector3f(3, 0, 0), Vector3f(1, 1, 1), false);
    seen.SetIsTrigger(true);
    EXPECT_FALSE(seen.GetShape()->getFlag(NX_SF_DISABLE_RAYCASTING));
}

TEST_F(ColliderTest, IgnoringAPairNeedsBothShapes)
{
    testsupport::LogCapture log;
    BoxCollider& ground = MakeBox("ground", Vector3f(0, 0, 0), Vector3f(10, 1, 10), false);
    BoxCollider& faller = MakeBox("faller", Vector3f(0, 1.2f, 0), Vector3f(1, 1, 1), true);
    Manager().IgnoreCollision(ground, faller, true);
    Step(50);
    // The ground's top is at 0.5, so a working contact would hold the faller near y = 1. Fifty
    // steps of 0.02 s are one second of falling, several metres, which puts it well below -1 when
    // the pair is ignored.
    EXPECT_LT(TransformOf(faller.GetGameObject()).GetPosition().y, -1.0f);
    // Disabling the collider removes its shape, leaving the manager no pair to change; it logs a
    // message instead.
    faller.SetEnabled(false);
    Manager().IgnoreCollision(ground, faller, false);
    EXPECT_TRUE(log.Contains("Both colliders need to be activated"));
}

TEST_F(ColliderTest, ContinuousCollisionGivesTheShapesASkeleton)
{
    BoxCollider& box = MakeBox("fast", Vector3f(0, 0, 0), Vector3f(1, 1, 1), true);
    Rigidbody& body = *box.GetRigidbody();
    EXPECT_EQ(box.GetShape()->getCCDSkeleton(), nullptr);
    body.SetCollisionDetectionMode(1);
    // The mode change may have replaced the shape, so it is fetched anew and checked before it is
    // dereferenced.
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_NE(box.GetShape()->getCCDSkeleton(), nullptr);
    EXPECT_FALSE(box.GetShape()->getFlag(NX_SF_DYNAMIC_DYNAMIC_CCD));
    // Continuous against moving bodies too.
    body.SetCollisionDetectionMode(2);
    EXPECT_NE(box.GetShape()->getCCDSkeleton(), nullptr);
    EXPECT_TRUE(box.GetShape()->getFlag(NX_SF_DYNAMIC_DYNAMIC_CCD));
    body.SetCollisionDetectionMode(0);
    EXPECT_EQ(box.GetShape()->getCCDSkeleton(), nullptr);
}

// A 200 m/s ball crosses 4 m a step: a 1 cm wall stops it only when the
// body sweeps its path.
TEST_F(ColliderTest, ContinuousCollisionStopsAFastBallAtAThinWall)
{
    struct Case
    {
        int mode;
        bool stopped;
    };
    // From x = -3 the ball's centre lands at 1, 5 and 9 in three discrete steps and is never near
    // the wall at a step's end. The swept ball must still be at negative x.
    for (const Case& c : {Case{0, false}, Case{1, true}})
    {
        SCOPED_TRACE(c.mode);
        BoxCollider& wall = MakeBox("wall", Vector3f(0, 0, 0), Vector3f(0.01f, 10, 10), false);
        GameObject& ball = MakeObject("ball", Vector3f(-3, 0, 0));
        Rigidbody& body = Add<Rigidbody>(ball);
        SphereCollider& sphere = Add<SphereCollider>(ball);
        sphere.SetRadius(0.25f);
        body.SetUseGravity(false);
        body.SetCollisionDetectionMode(c.mode);
        body.SetVelocity(Vector3f(200.0f, 0, 0));
        Step(3);
        const float x = body.GetPosition().x;
        // An infinite position could satisfy one of the comparisons below, so it is ruled out
        // first.
        EXPECT_TRUE(std::isfinite(x));
        if (c.stopped)
            EXPECT_LT(x, 0.0f) << "the ball stays on its side of the wall";
        else
            EXPECT_GT(x, 1.0f) << "a discrete step jumps the wall";
        // Both objects go before the next pass, or the old wall and ball would take part in it.
        Destroy(ball);
        Destroy(wall.GetGameObject());
    }
}

TEST_F(ColliderTest, ARaycastColliderHangsItsScaledLengthBelowItsCentre)
{
    GameObject& object = MakeObject("wheel", Vector3f(0, 2, 0));
    TransformOf(object).SetLocalScale(Vector3f(1, 2, 1));
    RaycastCollider& ray = Add<RaycastCollider>(object);
    ASSERT_NE(ray.GetShape(), nullptr);
    NxCapsuleShape* capsule = ray.GetShape()->isCapsule();
    ASSERT_NE(capsule, nullptr);
    EXPECT_NEAR(capsule->getRadius(), 1e-5f, 1e-9f);
    EXPECT_NEAR(capsule->getHeight(), 2.0f, 1e-6f);
    ray.SetLength(1.5f);
    // The same capsule pointer is read on purpose: a new length resizes the existing shape, 1.5 x
    // 2 = 3, instead of making another.
    EXPECT_NEAR(capsule->getHeight(), 3.0f, 1e-6f);
    // From the centre at y = 2 down by 1.5 x 2, the new length placed at once.
    AABB bounds = ray.GetBounds();
    EXPECT_NEAR(bounds.GetCenter().y - bounds.GetExtent().y, -1.0f, 1e-4f);
    EXPECT_NEAR(bounds.GetCenter().y + bounds.GetExtent().y, 2.0f, 1e-4f);
    ray.SetCenter(Vector3f(0, 1, 0));
    bounds = ray.GetBounds();
    // The centre offset is scaled too: 2 + 1 x 2 = 4 for the top end.
    EXPECT_NEAR(bounds.GetCenter().y + bounds.GetExtent().y, 4.0f, 1e-4f);
    // The width is chosen when the shape is made.
    ray.SetIsTrigger(true);
    // Remaking the shape invalidates the earlier capsule pointer, hence the new fetch. As a
    // trigger the ray gets radius 0.05 in place of 1e-5.
    ray.ReCreate();
    ASSERT_NE(ray.GetShape(), nullptr);
    EXPECT_NEAR(ray.GetShape()->isCapsule()->getRadius(), 0.05f, 1e-7f);
}

TEST_F(ColliderTest, ABodyRestsOnItsRaycastCollidersTip)
{
    MakeBox("ground", Vector3f(0, -0.5f, 0), Vector3f(10, 1, 10), false);
    GameObject& object = MakeObject("hover", Vector3f(0, 3, 0));
    Rigidbody& body = Add<Rigidbody>(object);
    body.SetConstraints(112);
    Add<SphereCollider>(object).SetRadius(0.25f);
    Add<RaycastCollider>(object).SetLength(1.0f);
    Step(150);
    // The ground's top is at y = 0 and the ray reaches 1 below the body, so the body stops at 1.
    // Resting on the sphere alone would leave it at 0.25, far outside the tolerance.
    EXPECT_NEAR(TransformOf(object).GetPosition().y, 1.0f, 0.05f);
}
