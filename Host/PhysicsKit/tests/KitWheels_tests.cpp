// The kit's wheels by physics: a box car on four wheels rests with each
// suspension compressed by m g / (4 k) and the contact forces carrying the
// weight, rolls with the rim's speed equal to the ground speed, stops on
// locked wheels and drives forward on motor torque; a wheel in the air
// spins up by T dt / I; bad descriptions and settings are refused.

#include "KitTestWorld.h"

#include <cmath>

namespace
{
// Must equal the gravity set in KitWorld::SetUp, since the expected loads are worked out from it.
constexpr float kWheelGravity = 9.81f;
constexpr float kWheelPi = 3.14159265f;
constexpr float kWheelRadius = 0.35f;
constexpr float kWheelTravel = 0.3f;
constexpr float kWheelSpring = 35000.0f;
constexpr float kWheelMass = 20.0f;

// The force peaks at 20000 at slip 1 and falls to 10000 from slip 2 on. The extremum's slip must
// stay below the asymptote's, or the description is refused.
NxTireFunctionDesc CarTire()
{
    NxTireFunctionDesc tire;
    tire.extremumSlip = 1.0f;
    tire.extremumValue = 20000.0f;
    tire.asymptoteSlip = 2.0f;
    tire.asymptoteValue = 10000.0f;
    tire.stiffnessFactor = 1.0f;
    return tire;
}

// top is the upper end of the suspension in the actor's frame: the wheel's centre hangs below it
// by up to kWheelTravel, and its lowest point by kWheelRadius more.
NxWheelShapeDesc CarWheel(NxVec3 top)
{
    NxWheelShapeDesc wheel;
    wheel.localPose.t = top;
    wheel.radius = kWheelRadius;
    wheel.suspensionTravel = kWheelTravel;
    wheel.inverseWheelMass = 1.0f / kWheelMass;
    wheel.suspension.spring = kWheelSpring;
    wheel.suspension.damper = 4500.0f;
    wheel.wheelFlags = NX_WF_INPUT_LAT_SLIPVELOCITY | NX_WF_INPUT_LNG_SLIPVELOCITY;
    wheel.longitudalTireForceFunction = CarTire();
    wheel.lateralTireForceFunction = CarTire();
    return wheel;
}
} // namespace

class KitWheels : public KitWorld
{
protected:
    void SetUp() override
    {
        KitWorld::SetUp();
        // The slab is centred half its thickness below zero, so its top is the ground at y = 0.
        StaticBox(NxVec3(0, -0.5f, 0), NxVec3(200, 0.5f, 200));
    }
    /// A 1000 kg box of 2 x 0.5 x 4 on four wheels at its lower corners, resting on y = 0.
    void MakeCar()
    {
        NxBoxShapeDesc box;
        // These are half extents: the volume is 2 * 0.5 * 4 = 4, and at density 250 the mass is
        // 1000.
        box.dimensions = NxVec3(1.0f, 0.25f, 2.0f);
        std::vector<NxWheelShapeDesc> wheels;
        for (float x : {-0.9f, 0.9f})
            for (float z : {-1.5f, 1.5f})
                wheels.push_back(CarWheel(NxVec3(x, -0.25f, z)));
        // Pointers into wheels are taken only once it is full, because a push_back that grows the
        // vector would move its elements.
        std::vector<const NxShapeDesc*> shapes{&box};
        for (const NxWheelShapeDesc& wheel : wheels)
            shapes.push_back(&wheel);
        NxActorDesc actor;
        actor.shapes = shapes.data();
        actor.shapeCount = static_cast<NxU32>(shapes.size());
        NxBodyDesc body;
        actor.body = &body;
        actor.density = 250.0f;
        // The start height 0.85 presses each spring by 0.05. At rest they are pressed by about
        // 0.07, so the car only has to sink 0.02 and settles quickly.
        actor.globalPose = At(NxVec3(0, 0.25f + kWheelRadius + kWheelTravel - 0.05f, 0));
        car = scene->createActor(actor);
        ASSERT_NE(car, nullptr);
        // isWheel gives null for the box, so only the wheels are kept. this-> is needed because
        // the local vector of descriptions hides the member of the same name.
        for (NxU32 i = 0; i < car->getNbShapes(); ++i)
            if (NxWheelShape* wheel = car->getShapes()[i]->isWheel())
                this->wheels.push_back(wheel);
        ASSERT_EQ(this->wheels.size(), 4u);
    }
    // Speed along the world's z, which is the car's forward direction only while it hasn't turned.
    NxReal ForwardSpeed() const { return car->getLinearVelocity().z; }

    NxActor* car = nullptr;
    std::vector<NxWheelShape*> wheels;
};

TEST_F(KitWheels, TheCarRestsOnSuspensionsCompressedByItsWeightOverFourSprings)
{
    MakeCar();
    EXPECT_NEAR(car->getMass(), 1000.0f, 1e-2f);
    // 400 steps of 0.02 are 8 seconds, time for the suspension to stop swinging.
    Step(400);
    // 1000 * 9.81 / (4 * 35000) = 0.0701.
    const float expected = car->getMass() * kWheelGravity / (4.0f * kWheelSpring);
    float carried = 0.0f;
    for (NxWheelShape* wheel : wheels)
    {
        NxWheelContactData contact;
        NxShape* ground = wheel->getContact(contact);
        ASSERT_NE(ground, nullptr);
        EXPECT_FALSE(ground->getActor().isDynamic());
        // contactPosition is how far the suspension reaches down to the contact, so the travel
        // less that is the compression. One percent of it is 0.0007.
        EXPECT_NEAR(kWheelTravel - contact.contactPosition, expected, expected * 0.01f);
        ExpectNear(contact.contactNormal, NxVec3(0, 1, 0), 1e-4f, "normal");
        EXPECT_NEAR(contact.contactPoint.y, 0.0f, 1e-4f);
        ExpectNear(contact.longitudalDirection, NxVec3(0, 0, 1), 1e-4f, "forward");
        ExpectNear(contact.lateralDirection, NxVec3(1, 0, 0), 1e-4f, "sideways");
        carried += contact.contactForce;
    }
    // The four contact forces together must carry 9810, within 98.
    EXPECT_NEAR(carried, car->getMass() * kWheelGravity, car->getMass() * kWheelGravity * 0.01f);
    // The ride height is the unpressed 0.9 less the compression: 0.83.
    EXPECT_NEAR(car->getGlobalPosition().y, 0.25f + kWheelRadius + kWheelTravel - expected, 2e-3f);
}

TEST_F(KitWheels, ARollingWheelTurnsAtTheGroundSpeedOverItsRadius)
{
    MakeCar();
    Step(200);
    car->setLinearVelocity(NxVec3(0, 0, 10.0f));
    // The wheels stand still when the body is given its speed; these steps let the tyres bring
    // them up to it.
    Step(100);
    const float speed = ForwardSpeed();
    EXPECT_GT(speed, 9.0f);
    for (NxWheelShape* wheel : wheels)
    {
        // Both sides are turned into revolutions per minute: at 10 m/s the wheel turns at 10 /
        // 0.35 = 28.6 rad/s, or 273 rpm.
        const float rpm = wheel->getAxleSpeed() / (2.0f * kWheelPi) * 60.0f;
        const float expected = speed / (2.0f * kWheelPi * kWheelRadius) * 60.0f;
        EXPECT_NEAR(rpm, expected, expected * 0.01f);
    }
    // The wheels are symmetric and unsteered, so nothing should push the car sideways.
    EXPECT_NEAR(car->getGlobalPosition().x, 0.0f, 1e-2f);
}

TEST_F(KitWheels, TheBrakeLocksTheWheelsAndStopsTheCar)
{
    MakeCar();
    Step(200);
    car->setLinearVelocity(NxVec3(0, 0, 10.0f));
    Step(20);
    for (NxWheelShape* wheel : wheels)
        wheel->setBrakeTorque(5000.0f);
    // One step is enough: a wheel of inertia 1.225 at 28.6 rad/s carries an angular momentum of
    // 35, and the brake can take away 5000 * 0.02 = 100 in a step. The exact zero below shows that
    // the surplus doesn't turn the wheel backwards.
    Step(1);
    for (NxWheelShape* wheel : wheels)
        EXPECT_EQ(wheel->getAxleSpeed(), 0.0f);
    // The car slides on its locked wheels for up to 3 seconds, and they must still be at rest at
    // the end.
    Step(150);
    EXPECT_LT(std::fabs(ForwardSpeed()), 0.05f);
    for (NxWheelShape* wheel : wheels)
        EXPECT_EQ(wheel->getAxleSpeed(), 0.0f);
}

TEST_F(KitWheels, MotorTorqueDrivesTheCarForwardAndSteeringTurnsIt)
{
    MakeCar();
    Step(200);
    for (NxWheelShape* wheel : wheels)
        wheel->setMotorTorque(400.0f);
    Step(100);
    // A loose bound: 4 * 400 / 0.35 is a push of 4571 on 1000 kg, which could give about 9 m/s in
    // the 2 seconds.
    EXPECT_GT(ForwardSpeed(), 1.0f);
    // Checked before steering, so that the later move toward +x can only come from the turned
    // wheels.
    EXPECT_NEAR(car->getGlobalPosition().x, 0.0f, 1e-2f);
    // Front wheels (z > 0) turned right: the car heads toward +x.
    for (NxWheelShape* wheel : wheels)
        if (wheel->getLocalPose().t.z > 0.0f)
            wheel->setSteerAngle(0.3f);
    Step(100);
    EXPECT_GT(car->getGlobalPosition().x, 0.1f);
    EXPECT_GT(car->getLinearVelocity().x, 0.0f);
}

TEST_F(KitWheels, AWheelInTheAirHasNoContactAndSpinsUpByTorqueOverInertia)
{
    NxBoxShapeDesc box;
    box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    NxWheelShapeDesc wheel = CarWheel(NxVec3(0, -0.5f, 0));
    const NxShapeDesc* shapes[] = {&box, &wheel};
    NxActorDesc actor;
    actor.shapes = shapes;
    actor.shapeCount = 2;
    actor.globalPose = At(NxVec3(0, 20, 0));
    NxActor* held = scene->createActor(actor); // static: nothing falls
    ASSERT_NE(held, nullptr);
    // The box is shape 0 and the wheel shape 1, in the order of the array above.
    NxWheelShape* shape = held->getShapes()[1]->isWheel();
    ASSERT_NE(shape, nullptr);
    shape->setMotorTorque(10.0f);
    Step(5);
    NxWheelContactData contact;
    EXPECT_EQ(shape->getContact(contact), nullptr);
    // The moment of a solid disc about its axle: 0.5 * 20 * 0.35 * 0.35 = 1.225.
    const float inertia = 0.5f * kWheelMass * kWheelRadius * kWheelRadius;
    // Five steps of 0.02 at torque 10 give 1 / 1.225 = 0.816 rad/s, with no ground to hold the
    // wheel back.
    EXPECT_NEAR(shape->getAxleSpeed(), 5 * 10.0f * 0.02f / inertia, 1e-4f);
    // The wheel is no solid: rays and overlaps pass through it, and its bounds cover its reach.
    NxRaycastHit hit;
    // At y = 19.3 the ray runs 0.2 below the box's bottom, so the box can't be what it hits.
    EXPECT_EQ(scene->raycastClosestShape(NxRay{NxVec3(3, 19.3f, 0), NxVec3(-1, 0, 0)}, NX_ALL_SHAPES, hit, ~0u,
                                         2.8f, 0),
              nullptr);
    NxBounds3 bounds;
    shape->getWorldBounds(bounds);
    // The wheel hangs from y = 19.5, so at full travel its lowest point is 19.5 - 0.35 - 0.3 =
    // 18.85.
    EXPECT_LE(bounds.min.y, 19.5f - kWheelRadius - kWheelTravel + 1e-4f);
}

TEST_F(KitWheels, BadWheelDescriptionsAndSettingsAreRefused)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(NxWheelShapeDesc&);
    };
    const Case cases[] = {
        {"radius 0", [](NxWheelShapeDesc& d) { d.radius = 0.0f; }},
        {"NaN radius", [](NxWheelShapeDesc& d) { d.radius = std::nanf(""); }},
        {"negative travel", [](NxWheelShapeDesc& d) { d.suspensionTravel = -0.1f; }},
        {"inverse mass 0", [](NxWheelShapeDesc& d) { d.inverseWheelMass = 0.0f; }},
        {"negative brake", [](NxWheelShapeDesc& d) { d.brakeTorque = -1.0f; }},
        {"infinite motor", [](NxWheelShapeDesc& d) { d.motorTorque = INFINITY; }},
        {"NaN steer", [](NxWheelShapeDesc& d) { d.steerAngle = std::nanf(""); }},
        {"negative spring", [](NxWheelShapeDesc& d) { d.suspension.spring = -1.0f; }},
        {"negative damper", [](NxWheelShapeDesc& d) { d.suspension.damper = -1.0f; }},
        {"extremum past asymptote", [](NxWheelShapeDesc& d) { d.lateralTireForceFunction.extremumSlip = 3.0f; }},
        {"zero extremum value", [](NxWheelShapeDesc& d) { d.longitudalTireForceFunction.extremumValue = 0.0f; }},
        {"negative stiffness", [](NxWheelShapeDesc& d) { d.longitudalTireForceFunction.stiffnessFactor = -1.0f; }},
    };
    NxWheelShapeDesc good;
    // Shows that an untouched description is valid, so each refusal below comes from the one field
    // its case spoils.
    EXPECT_TRUE(good.isValid());
    EXPECT_EQ(good.getType(), NX_SHAPE_WHEEL);
    for (const Case& c : cases)
    {
        NxWheelShapeDesc desc;
        c.spoil(desc);
        EXPECT_FALSE(desc.isValid()) << c.what;
    }
    NxActor* body = DynamicBox(NxVec3(0, 5, 0), NxVec3(0.5f, 0.5f, 0.5f));
    NxWheelShapeDesc bad;
    bad.radius = -1.0f;
    EXPECT_EQ(body->createShape(bad), nullptr);
    NxShape* made = body->createShape(CarWheel(NxVec3()));
    ASSERT_NE(made, nullptr);
    NxWheelShape* wheel = made->isWheel();
    ASSERT_NE(wheel, nullptr);
    // Counted after the refused createShape, so that only the setters' reports are compared.
    const size_t before = output.messages.size();
    wheel->setRadius(std::nanf(""));
    wheel->setBrakeTorque(-1.0f);
    wheel->setMotorTorque(INFINITY);
    wheel->setInverseWheelMass(0.0f);
    NxTireFunctionDesc tire = CarTire();
    // The asymptote's slip of 0.5 now lies before the extremum's 1.
    tire.asymptoteSlip = 0.5f;
    wheel->setLateralTireForceFunction(tire);
    // Each of the five refused settings makes its own report.
    EXPECT_EQ(output.messages.size(), before + 5);
    // A refused setting leaves the old value in place, so these still read what CarWheel gave, and
    // for the torques, which it doesn't set, the default 0.
    EXPECT_EQ(wheel->getRadius(), kWheelRadius);
    EXPECT_EQ(wheel->getBrakeTorque(), 0.0f);
    EXPECT_EQ(wheel->getMotorTorque(), 0.0f);
    EXPECT_EQ(wheel->getInverseWheelMass(), 1.0f / kWheelMass);
    EXPECT_EQ(wheel->getLateralTireForceFunction().asymptoteSlip, 2.0f);
    // The wheel adds no mass and no solid to its body.
    EXPECT_NEAR(body->getMass(), 1.0f, 1e-5f);
    body->releaseShape(*made);
    // Only the box is left: the wheel has been released and the bad description added nothing.
    EXPECT_EQ(body->getNbShapes(), 1u);
}

// A plain TEST without the fixture, since evaluating the curve needs no SDK or scene.
TEST(KitTireCurve, RisesToTheExtremumBlendsToTheAsymptoteAndIsOdd)
{
    NxTireFunctionDesc tire = CarTire();
    // The stiffness factor scales the whole curve: the peak of 20000 becomes 40000 and the tail of
    // 10000 becomes 20000.
    tire.stiffnessFactor = 2.0f;
    EXPECT_FLOAT_EQ(tire.hermiteEval(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(tire.hermiteEval(1.0f), 40000.0f);
    // Halfway between slips 1 and 2 the blend is at the mean of its ends, (40000 + 20000) / 2.
    EXPECT_FLOAT_EQ(tire.hermiteEval(1.5f), 30000.0f);
    EXPECT_FLOAT_EQ(tire.hermiteEval(2.0f), 20000.0f);
    // Past the asymptote the curve stays flat.
    EXPECT_FLOAT_EQ(tire.hermiteEval(9.0f), 20000.0f);
    EXPECT_FLOAT_EQ(tire.hermiteEval(-1.5f), -30000.0f);
    EXPECT_LT(tire.hermiteEval(0.5f), 40000.0f);
    // A straight line to the peak would give exactly 20000 at half the slip; the curve has to rise
    // faster than that at first.
    EXPECT_GT(tire.hermiteEval(0.5f), 20000.0f);
    NxTireFunctionDesc defaults;
    EXPECT_FLOAT_EQ(defaults.hermiteEval(1.0f), 20000.0f);
}
