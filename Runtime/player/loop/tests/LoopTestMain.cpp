// The engine core only: each test program starts the player itself, the way
// the shell's program entry does before it hands over to the player.

#include "Runtime/core/utilities/EngineCore.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    InitializeEngineCore();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
