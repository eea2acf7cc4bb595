#include "Runtime/audio/sources/AudioSource.h"

#include <gtest/gtest.h>

TEST(AudioSource, RolloffModes)
{
    // Placeholder replaced by the scene tests.
    SUCCEED();
}
