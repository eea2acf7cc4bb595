// The relaunch tests' program: the tests themselves, or, started again by a
// test, one of the player processes they look at.

#include "Runtime/core/utilities/EngineCore.h"
#include "Runtime/player/loop/tests/RelaunchedPlayer.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    InitializeEngineCore();
    if (IsRelaunchedPlayer(argc, argv))
        return RunRelaunchedPlayer(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
