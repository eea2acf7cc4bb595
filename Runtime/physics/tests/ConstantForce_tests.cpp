// The constant force: its four pushes per fixed update against the closed
// form v = F t / m and w = T t / I, the body's frame for the relative ones,
// its place in the fixed-update list, and the error without a body.

#include "Runtime/objects/model/BehaviourManager.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/forces/ConstantForce.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"

class ConstantForceTest : public PhysicsScene
{
protected:
    /// A unit box of mass 2 without gravity or damping: inertia 1/3 about each axis.
    Rigidbody& MakeFreeBox(const char* name, const Quaternionf& rotation)
    {
        BoxCollider& box = MakeBox(name, Vector3f(0, 0, 0), Vector3f(1, 1, 1), true);
        TransformOf(box.GetGameObject()).SetRotation(rotation);
        Rigidbody& body = *box.GetRigidbody();
        body.SetUseGravity(false);
        body.SetMass(2.0f);
        body.SetAngularDrag(0.0f);
        return body;
    }
    /// As the player loop runs them: the fixed behaviours, then the step.
    void FixedSteps(ConstantForce& force, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            force.FixedUpdate();
            Step();
        }
    }
};

TEST_F(ConstantForceTest, WorldAndBodyFramePushesGiveTheClosedFormVelocities)
{
    // Turned a quarter about x: the body's x stays world x, its z is world -y.
    Rigidbody& body = MakeFreeBox("pushed", AxisDegrees(Vector3f(1, 0, 0), 90.0f));
    ConstantForce& force = Add<ConstantForce>(body.GetGameObject());
    force.SetForce(Vector3f(4, 0, 0));
    force.SetRelativeForce(Vector3f(0, 0, 2));
    force.SetRelativeTorque(Vector3f(0, 0, 1));
    FixedSteps(force, 10);
    const float t = 0.2f;
    EXPECT_NEAR(body.GetVelocity().x, 4.0f * t / 2.0f, 1e-5f);
    EXPECT_NEAR(body.GetVelocity().y, -2.0f * t / 2.0f, 1e-5f);
    EXPECT_NEAR(body.GetVelocity().z, 0.0f, 1e-5f);
    // Spinning about the torque's own axis keeps it where it is.
    EXPECT_NEAR(body.GetAngularVelocity().y, -1.0f * t * 3.0f, 1e-4f);
    EXPECT_NEAR(body.GetAngularVelocity().x, 0.0f, 1e-5f);

    Rigidbody& spun = MakeFreeBox("spun", Quaternionf::identity);
    ConstantForce& twist = Add<ConstantForce>(spun.GetGameObject());
    twist.SetTorque(Vector3f(0, 0.5f, 0));
    FixedSteps(twist, 10);
    EXPECT_NEAR(spun.GetAngularVelocity().y, 0.5f * t * 3.0f, 1e-4f);
    EXPECT_EQ(spun.GetVelocity(), Vector3f(0, 0, 0));
}

TEST_F(ConstantForceTest, TheFixedListHoldsItWhileEnabledAndActive)
{
    ASSERT_TRUE(BehaviourManagersExist());
    Rigidbody& body = MakeFreeBox("listed", Quaternionf::identity);
    const int before = GetFixedBehaviourManager().GetRegisteredCount();
    ConstantForce& force = Add<ConstantForce>(body.GetGameObject());
    EXPECT_EQ(GetFixedBehaviourManager().GetRegisteredCount(), before + 1);
    force.SetEnabled(false);
    EXPECT_EQ(GetFixedBehaviourManager().GetRegisteredCount(), before);
    force.SetEnabled(true);
    body.GetGameObject().SetActive(false);
    EXPECT_EQ(GetFixedBehaviourManager().GetRegisteredCount(), before);
    body.GetGameObject().SetActive(true);
    EXPECT_EQ(GetFixedBehaviourManager().GetRegisteredCount(), before + 1);
    RemoveComponent(force);
    EXPECT_EQ(GetFixedBehaviourManager().GetRegisteredCount(), before);
}

TEST_F(ConstantForceTest, WithoutABodyEachFixedUpdateReportsAnError)
{
    GameObject& bare = MakeObject("bare");
    ConstantForce& force = Add<ConstantForce>(bare);
    force.SetForce(Vector3f(1, 0, 0));
    testsupport::LogCapture log;
    force.FixedUpdate();
    force.FixedUpdate();
    int errors = 0;
    for (const testsupport::LoggedEntry& entry : log.Entries())
        errors += entry.message.find("ConstantForce requires a Rigidbody component, but non is present.") !=
                  std::string::npos;
    EXPECT_EQ(errors, 2);
}
