#include "Runtime/animation/sarvel/memory/OffsetPtr.h"
#include "Runtime/animation/sarvel/memory/SarvelMemory.h"

#include <gtest/gtest.h>

TEST(SarvelMemory, Placeholder)
{
    sarvel::memory::ChainedAllocator arena(4096);
    EXPECT_NE(arena.Allocate(16, 16), nullptr);
}
