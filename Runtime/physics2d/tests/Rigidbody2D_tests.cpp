/*
 * Drives Rigidbody2D through its setters, forces, moves and activation, and compares what the
 * component reports with the state of the b2Body behind it. The two can differ on purpose: the
 * component keeps values such as the mass while it has no b2Body, and during a pending move it
 * reports the velocity saved for afterwards. Forces and moves take effect only in Step, whereas
 * impulses and teleports show at once. Angles are in degrees on the component and in radians on
 * the b2Body.
 */
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/colliders/CircleCollider2D.h"
#include "Runtime/physics2d/tests/Physics2DTestSupport.h"

#include <box2d/box2d.h>

namespace
{
// Adds nothing to the shared scene; it gives these tests a suite name of their own.
class Rigidbody2DTest : public Physics2DScene
{
};

TEST_F(Rigidbody2DTest, SettersClampTheirValues)
{
    Rigidbody2D& body = MakeBox("box", Vector3f(0, 0, 0), Vector2f(1, 1));
    struct Case
    {
        float given;
        float expected;
    };
    // One value below the range, one above and one inside: the mass is held between 0.0001 and
    // 1e6.
    for (const Case& test : {Case{0.0f, 0.0001f}, Case{5e6f, 1e6f}, Case{2.5f, 2.5f}})
    {
        body.SetMass(test.given);
        EXPECT_EQ(body.GetMass(), test.expected);
        // The b2Body must get the clamped mass too, or the simulation would run with another value
        // than scripts read.
        EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), test.expected);
    }
    body.SetDrag(-1.0f);
    EXPECT_EQ(body.GetDrag(), 0.0f);
    body.SetGravityScale(-5e7f);
    EXPECT_EQ(body.GetGravityScale(), -1e6f);
}

TEST_F(Rigidbody2DTest, ComponentMassWinsAndTriggersAddNothingToTheMassData)
{
    GameObject& gameObject = MakeObject("body");
    Rigidbody2D& body = Add<Rigidbody2D>(gameObject);
    // The mass is set before there is a collider, so adding the box's fixture must not replace it
    // with a mass worked out from the shape.
    body.SetMass(3.0f);
    BoxCollider2D& box = Add<BoxCollider2D>(gameObject);
    box.SetSize(Vector2f(2.0f, 1.0f));
    box.SetCenter(Vector2f(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 3.0f);
    EXPECT_NEAR(body.GetCenterOfMass().x, 1.0f, 1e-5f);
    // Box2D's inertia of the box about its centre, scaled to the component's mass.
    const float boxInertia = 3.0f * (2.0f * 2.0f + 1.0f * 1.0f) / 12.0f;
    // The expected value is 3 * (4 + 1) / 12 = 1.25, about the centre of mass. Box2D's own
    // GetInertia is about the body's origin and would add 3 * 1 * 1 for the offset centre.
    const float inertia = body.GetInertia();
    EXPECT_NEAR(inertia, boxInertia, boxInertia * 0.05f);

    // With an area of about 28 against the box's 2, and centred at x = -4, this circle would pull
    // the centre of mass far to the left if triggers counted.
    GameObject& child = MakeObject("trigger", Vector3f(-4, 0, 0), 0.0f, &gameObject);
    CircleCollider2D& trigger = Add<CircleCollider2D>(child);
    trigger.SetIsTrigger(true);
    trigger.SetRadius(3.0f);
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 3.0f);
    EXPECT_NEAR(body.GetCenterOfMass().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body.GetInertia(), inertia, 1e-4f);
}

TEST_F(Rigidbody2DTest, CustomInertiaAndCentreApplyOnlyWithABody)
{
    Rigidbody2D& body = MakeBox("box", Vector3f(0, 0, 0), Vector2f(1, 1));
    body.SetInertia(7.0f);
    EXPECT_EQ(body.GetInertia(), 7.0f);
    body.SetCenterOfMass(Vector2f(0.25f, 0.0f));
    EXPECT_NEAR(body.GetCenterOfMass().x, 0.25f, 1e-6f);
    // Box2D gives the inertia about the body's origin, so the share of the moved centre, mass *
    // 0.25 * 0.25, is taken off to get back to the 7 that was set.
    EXPECT_NEAR(body.GetBody()->GetInertia() - body.GetBody()->GetMass() * 0.0625f, 7.0f, 1e-4f);

    GameObject& inactive = MakeObject("inactive");
    // Deactivated before the component is added, so the component has no b2Body until the object
    // is activated below.
    inactive.SetActive(false);
    Rigidbody2D& later = Add<Rigidbody2D>(inactive);
    later.SetCenterOfMass(Vector2f(5.0f, 5.0f));
    inactive.SetActive(true);
    ASSERT_NE(later.GetBody(), nullptr);
    EXPECT_EQ(later.GetCenterOfMass(), Vector2f(0.0f, 0.0f)) << "a centre set without a body is dropped";
    // The body has no collider to take an inertia from, yet it must not be zero: Box2D does not
    // let torques turn a body without inertia.
    EXPECT_EQ(later.GetInertia() > 0.0f, true);
}

TEST_F(Rigidbody2DTest, AKinematicBodyStopsAndIgnoresForces)
{
    Rigidbody2D& body = MakeBox("box", Vector3f(0, 0, 0), Vector2f(1, 1));
    body.SetVelocity(Vector2f(3.0f, 4.0f));
    body.SetAngularVelocity(90.0f);
    body.SetIsKinematic(true);
    EXPECT_EQ(body.GetVelocity(), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(body.GetAngularVelocity(), 0.0f);
    // Mode 1 is an impulse, which would change a dynamic body's velocity at once, so no step is
    // needed to see that it is ignored.
    body.AddForce(Vector2f(100.0f, 0.0f), 1);
    EXPECT_EQ(body.GetVelocity(), Vector2f(0.0f, 0.0f));
    body.SetIsKinematic(false);
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 1.0f) << "the type change reset Box2D's mass data";
}

TEST_F(Rigidbody2DTest, ForcesAndImpulses)
{
    Rigidbody2D& body = MakeBox("box", Vector3f(0, 0, 0), Vector2f(1, 1));
    body.SetGravityScale(0.0f);
    body.SetMass(2.0f);
    // The velocity gained is impulse over mass: 4 / 2 = 2.
    body.AddForce(Vector2f(4.0f, 0.0f), 1);
    EXPECT_FLOAT_EQ(body.GetVelocity().x, 2.0f) << "an impulse acts at once";
    body.AddForce(Vector2f(100.0f, 0.0f), 0);
    EXPECT_FLOAT_EQ(body.GetVelocity().x, 2.0f) << "a force waits for the step";
    Step();
    // Over one step of 0.02 s the force adds 100 / 2 * 0.02 = 1, which brings the velocity to 3.
    EXPECT_NEAR(body.GetVelocity().x, 2.0f + 100.0f / 2.0f * 0.02f, 1e-4f);
    // An infinite velocity would spoil the position at the next step, so the impulse must not get
    // through.
    body.AddForce(Vector2f(std::numeric_limits<float>::infinity(), 0.0f), 1);
    EXPECT_TRUE(std::isfinite(body.GetVelocity().x));
}

TEST_F(Rigidbody2DTest, MovePositionArrivesInOneStepThenRestoresTheVelocity)
{
    Rigidbody2D& body = MakeBox("mover", Vector3f(0, 0, 0), Vector2f(1, 1));
    // Drag must not act on the move: with a damping of 2, Box2D would divide the velocity by 1 +
    // 0.02 * 2, and the body would stop near x = 1.44 instead of 1.5.
    body.SetDrag(2.0f);
    body.SetVelocity(Vector2f(1.0f, 0.0f));
    // Within Box2D's 2 units per step.
    body.MovePosition(Vector2f(1.5f, 1.0f));
    // Arriving in one step takes a velocity of (75, 50), which must not show here.
    EXPECT_EQ(body.GetVelocity(), Vector2f(1.0f, 0.0f)) << "scripts read the saved velocity";
    Step();
    EXPECT_NEAR(body.GetPosition().x, 1.5f, 1e-4f);
    EXPECT_NEAR(body.GetPosition().y, 1.0f, 1e-4f);
    EXPECT_EQ(body.GetVelocity(), Vector2f(1.0f, 0.0f));
    // Gravity and damping must be in force again on the b2Body once the move is done.
    EXPECT_EQ(body.GetBody()->GetGravityScale(), 1.0f);
    EXPECT_EQ(body.GetBody()->GetLinearDamping(), 2.0f);
}

TEST_F(Rigidbody2DTest, AngularVelocitySetDuringAMoveRotationIsRestoredAfterIt)
{
    Rigidbody2D& body = MakeBox("turner", Vector3f(0, 0, 0), Vector2f(1, 1));
    body.SetGravityScale(0.0f);
    body.MoveRotation(90.0f);
    // Set while the move is pending, this must not replace the speed of the turn: 45 degrees per
    // second would cover only 0.9 degrees in the step. 90 degrees is also the most Box2D turns a
    // body in one step.
    body.SetAngularVelocity(45.0f);
    EXPECT_FLOAT_EQ(body.GetAngularVelocity(), 45.0f);
    Step();
    EXPECT_NEAR(body.GetRotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(body.GetAngularVelocity(), 45.0f, 1e-3f);
}

TEST_F(Rigidbody2DTest, ConversionsRoundTripAndAnswerZeroWithoutABody)
{
    // Both an offset and a rotation, so that a conversion that leaves out either one fails the
    // round trip.
    Rigidbody2D& body = MakeBox("frame", Vector3f(2, 3, 0), Vector2f(1, 1), 90.0f);
    const Vector2f p(5.0f, -1.0f);
    const Vector2f back = body.GetRelativePoint(body.GetPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-5f);
    EXPECT_NEAR(back.y, p.y, 1e-5f);
    // The world's x axis seen from a body turned by 90 degrees is (0, -1); the body's position
    // plays no part.
    EXPECT_NEAR(body.GetVector(Vector2f(1, 0)).y, -1.0f, 1e-5f) << "rotation only";
    GameObject& inactive = MakeObject("off");
    inactive.SetActive(false);
    Rigidbody2D& none = Add<Rigidbody2D>(inactive);
    EXPECT_EQ(none.GetPoint(p), Vector2f(0, 0));
    EXPECT_EQ(none.GetPointVelocity(p), Vector2f(0, 0));
    EXPECT_EQ(none.GetInertia(), 0.0f);
    // The mass is kept by the component, so it is the one answer here that is not zero.
    EXPECT_EQ(none.GetMass(), 1.0f);
}

TEST_F(Rigidbody2DTest, MovingTheTransformTeleportsTheBody)
{
    Rigidbody2D& body = MakeBox("moved", Vector3f(0, 0, 0), Vector2f(1, 1));
    TransformOf(body.GetGameObject()).SetPosition(Vector3f(7, 8, 0));
    EXPECT_EQ(body.GetPosition(), Vector2f(7, 8));
    // The NaN must stop before the b2Body, which keeps a finite position.
    TransformOf(body.GetGameObject()).SetPosition(Vector3f(std::numeric_limits<float>::quiet_NaN(), 1, 0));
    EXPECT_TRUE(std::isfinite(body.GetBody()->GetPosition().x));
}

TEST_F(Rigidbody2DTest, DeactivatingABodyMovesChildCollidersToTheGround)
{
    GameObject& parent = MakeObject("parent");
    Rigidbody2D& body = Add<Rigidbody2D>(parent);
    GameObject& child = MakeObject("child", Vector3f(1, 0, 0), 0.0f, &parent);
    BoxCollider2D& box = Add<BoxCollider2D>(child);
    EXPECT_EQ(box.GetAttachedRigidbody(), &body);
    body.SetSimulated(true);
    parent.GetComponentIndex(&body);
    // Only the body component is deactivated; its game object and the child stay active, so the
    // child's collider still needs a b2Body to hang on.
    body.Deactivate(0);
    EXPECT_EQ(body.GetBody(), nullptr);
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_EQ(box.GetFixtures()[0]->GetBody(), GetPhysics2DGroundBody());
    // The ground body belongs to no Rigidbody2D, so the collider reports none.
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
}

TEST_F(Rigidbody2DTest, TheStepTurnsTheTransformToTheBodysAngleKeepingItsTurnsAboutXAndY)
{
    // The rotation written back is the Transform's with its Euler z angle
    // replaced by the body's: a rotation about z alone and tilted ones.
    struct Case
    {
        Vector3f degrees;
        float spin;
    };
    const Case cases[] = {
        {{0, 0, 0}, 90}, {{0, 0, 200}, -120}, {{0, 0, -30}, 700}, {{30, 0, 0}, 90}, {{0, 45, 10}, -60}, {{0, 45, 0}, 0},
    };
    const float toRadians = 3.14159265f / 180.0f;
    for (const Case& c : cases)
    {
        Rigidbody2D& body = MakeBox("spinner", Vector3f(0, 0, 0), Vector2f(1, 1));
        body.SetGravityScale(0.0f);
        Transform& transform = TransformOf(body.GetGameObject());
        transform.SetRotation(EulerToQuaternion(c.degrees * toRadians));
        body.SetAngularVelocity(c.spin);
        // Taken before the step, since the step writes the rotation that is being checked.
        const Quaternionf before = transform.GetRotation();
        Step();
        Vector3f euler = QuaternionToEuler(before);
        // Only z comes from the body. At 90 degrees per second, one step turns it by about 1.8
        // degrees.
        euler.z = body.GetBody()->GetAngle();
        const Quaternionf expected = EulerToQuaternion(euler);
        const Quaternionf written = transform.GetRotation();
        // Comparing components also fixes the sign: the negated quaternion is the same rotation
        // but would fail.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(written[i], expected[i], 1e-6f) << "component " << i << " from " << c.degrees.x << ", "
                                                        << c.degrees.y << ", " << c.degrees.z;
        // The next case puts its box at the same place, where the two would collide.
        Destroy(body.GetGameObject());
    }
}

} // namespace
