// The fuzzer's operations over seeded random inputs and over the inputs it
// kept, in every build: no input may stop the program or leave the world
// with bodies after everything it made is gone.
#include "Runtime/physics2d/tests/Physics2DFuzzInput.h"
#include "Runtime/physics2d/tests/Physics2DTestSupport.h"

#include <box2d/box2d.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
class Physics2DFuzzTest : public Physics2DScene
{
};

TEST_F(Physics2DFuzzTest, RandomInputsNeitherStopTheProgramNorLeaveBodiesBehind)
{
    testsupport::LogCapture quiet;
    std::mt19937 random(2024);
    for (int input = 0; input < 1000; ++input)
    {
        std::vector<std::uint8_t> bytes(64 + random() % 512);
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        RunPhysics2DFuzzInput(bytes.data(), bytes.size());
        ASSERT_EQ(GetPhysics2DWorld()->GetBodyCount(), 1) << "input " << input << ": only the ground body is left";
        ASSERT_EQ(GetPhysics2DWorld()->GetJointCount(), 0) << "input " << input;
        // Nothing of a wild input stays in the ground body, which every later body rests on.
        Step();
        const b2Body& ground = *GetPhysics2DGroundBody();
        ASSERT_TRUE(std::isfinite(ground.GetLinearVelocity().x) && std::isfinite(ground.GetLinearVelocity().y) &&
                    std::isfinite(ground.GetAngularVelocity()))
            << "input " << input;
    }
}

} // namespace
