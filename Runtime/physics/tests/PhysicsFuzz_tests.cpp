// The world fuzzer's operations over seeded random inputs, in every build:
// no input may stop the program or leave a NaN in any pose (the input runner
// checks after every step), and once everything an input made is gone the
// scene holds no actors and no joints.

#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/tests/PhysicsFuzzInput.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"

#include <random>
#include <vector>

class PhysicsFuzzTest : public PhysicsScene
{
};

TEST_F(PhysicsFuzzTest, RandomInputsNeitherStopTheProgramNorLeaveActorsOrNaNs)
{
    testsupport::LogCapture quiet;
    std::mt19937 random(49);
    for (int input = 0; input < 2000; ++input)
    {
        std::vector<std::uint8_t> bytes(64 + random() % 768);
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        RunPhysicsFuzzInput(bytes.data(), bytes.size());
        ASSERT_TRUE(PhysicsPosesAreFinite()) << "input " << input;
        ASSERT_EQ(GetPhysicsScene()->getNbActors(), 0u) << "input " << input << " left actors behind";
        ASSERT_EQ(GetPhysicsScene()->getNbJoints(), 0u) << "input " << input << " left joints behind";
    }
}
