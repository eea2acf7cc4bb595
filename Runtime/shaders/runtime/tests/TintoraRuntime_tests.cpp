/*
 * Takes the shader runtime through set-up, repeated set-up, clean-up and a fresh start. It is one
 * ordered test because all of this is state of the process: the global property sheet, the global
 * LOD limit and the name tables. It cleans up first, so nothing left by an earlier test counts.
 */
#include "Runtime/shaders/NameTables.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Tintora;

TEST(TintoraRuntime, SetUpOnceCleanUpAndSetUpAgain)
{
    CleanupRuntime();
    EXPECT_FALSE(IsRuntimeInitialized());
    EXPECT_EQ(GetGlobalProperties(), nullptr);

    InitializeRuntime();
    PropertySheet* first = GetGlobalProperties();
    ASSERT_NE(first, nullptr);
    // This value and the limit of 200 are marks: they must survive a second set-up and be gone
    // after a clean-up.
    first->SetFloat(GetPropertyID("_Kept"), 1.0f);
    SetGlobalMaximumLOD(200);
    InitializeRuntime();
    EXPECT_EQ(GetGlobalProperties(), first) << "a second set-up makes nothing";
    EXPECT_EQ(GetGlobalMaximumLOD(), 200);

    for (int dimension = 0; dimension <= 5; ++dimension)
    {
        EXPECT_EQ(GetDefaultTexEnv(dimension).GetBoundDimension(), dimension);
        EXPECT_EQ(GetDefaultTexEnv(dimension).GetDeclaredDimension(), dimension);
    }

    CleanupRuntime();
    EXPECT_FALSE(IsRuntimeInitialized());
    EXPECT_EQ(GetGlobalProperties(), nullptr);
    EXPECT_EQ(GetShaderTagName(0), "<unknown tag>") << "the name tables went with it";

    // What a shader made after shutdown does: a fresh runtime, not the freed one.
    InitializeRuntime();
    ASSERT_NE(GetGlobalProperties(), nullptr);
    // The ID is asked for anew, since the clean-up emptied the name tables that gave the old one.
    EXPECT_FALSE(GetGlobalProperties()->HasProperty(GetPropertyID("_Kept")));
    EXPECT_EQ(GetGlobalMaximumLOD(), INT_MAX);
    CleanupRuntime();
    CleanupRuntime();
    CleanupNameTables();
    CleanupNameTables();
    EXPECT_EQ(GetGlobalProperties(), nullptr) << "clean-ups may repeat";
}
