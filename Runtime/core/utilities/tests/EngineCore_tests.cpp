/*
 * Checks that start-up runs the init functions once and that clean-up runs their counterparts in
 * reverse. Two static StaticInitList objects supply the functions, which append to g_Calls, so its
 * text records the order of the calls.
 */
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/EngineCore.h"
#include "Runtime/core/utilities/StaticInitList.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string g_Calls;

void FirstInit() { g_Calls += "init1 "; }
void FirstCleanup() { g_Calls += "cleanup1 "; }
void SecondInit() { g_Calls += "init2 "; }
void SecondCleanup() { g_Calls += "cleanup2 "; }

StaticInitList s_First(FirstInit, FirstCleanup, 1);
StaticInitList s_Second(SecondInit, SecondCleanup, 2);
} // namespace

TEST(EngineCore, StartsOnceAndCleansUpInReverse)
{
    ASSERT_FALSE(IsEngineCoreInitialized());
    InitializeEngineCore();
    InitializeEngineCore();
    EXPECT_TRUE(IsEngineCoreInitialized());
    EXPECT_TRUE(GetMemoryManager().IsActive());
    EXPECT_EQ(g_Calls, "init1 init2 ");

    void* block = AllocateLabelled(64, 16, kMemTempAlloc);
    ASSERT_NE(block, nullptr);
    FreeLabelled(block, kMemTempAlloc);

    // The second call must change nothing: g_Calls still holds each clean-up once.
    CleanupEngineCore();
    CleanupEngineCore();
    EXPECT_FALSE(IsEngineCoreInitialized());
    EXPECT_EQ(g_Calls, "init1 init2 cleanup2 cleanup1 ");
}
