/*
 * Checks that the always included shaders of GraphicsSettings keep their stored layout, survive a
 * round trip through bytes and take part in reference remapping.
 */
#include "Runtime/player/managers/GraphicsSettings.h"

#include "Runtime/player/managers/tests/PlayerManagersTestSupport.h"

#include <gtest/gtest.h>

TEST(GraphicsSettings, TypeTreeHoldsTheShaderReferences)
{
    ManagerScope<GraphicsSettings> graphics;
    // A shader reference takes 8 bytes, a 4-byte m_FileID and a 4-byte m_PathID.
    const std::vector<FieldRow> expected = {
        {0, "Base", "GraphicsSettings", -1, 0x0},
        {1, "m_AlwaysIncludedShaders", "vector", -1, 0x0},
        {2, "Array", "Array", -1, 0x0},
        {3, "size", "int", 4, 0x0},
        {3, "data", "PPtr<Shader>", 8, 0x0},
        {4, "m_FileID", "int", 4, 0x1},
        {4, "m_PathID", "int", 4, 0x1},
    };
    EXPECT_EQ(FlattenTypeTree(*graphics), expected);
}

TEST(GraphicsSettings, ShadersRoundTripAndAreRemapped)
{
    ManagerScope<GraphicsSettings> graphics;
    EXPECT_TRUE(graphics->m_AlwaysIncludedShaders.empty());
    EXPECT_EQ(graphics->m_AlwaysIncludedShaders.get_memory_label(), kMemRenderer);
    // One positive and one negative ID, so that a lost sign would show in the bytes and after
    // reading.
    for (int id : {8, -20})
        graphics->m_AlwaysIncludedShaders.push_back(PPtr<ShaderClassName>::FromInstanceID(id));

    ManagerScope<GraphicsSettings> copy;
    const std::vector<UInt8> bytes = ExpectRoundTrip(*graphics, *copy);
    EXPECT_EQ(bytes, ExpectedStream().Int(2).Reference(8).Reference(-20).Bytes());
    ASSERT_EQ(copy->m_AlwaysIncludedShaders.size(), 2u);
    EXPECT_EQ(copy->m_AlwaysIncludedShaders[1].GetInstanceID(), -20);

    RecordingIDFunctor functor;
    // The functor records the old ID and answers with one 1000 higher, so 8 becomes 1008 and -20
    // becomes 980. The new IDs must be written back into the copy.
    RemapObjectReferences(*copy, functor);
    ASSERT_EQ(functor.m_Seen.size(), 2u);
    EXPECT_EQ(functor.m_Seen[0].first, 8);
    EXPECT_EQ(copy->m_AlwaysIncludedShaders[0].GetInstanceID(), 1008);
    EXPECT_EQ(copy->m_AlwaysIncludedShaders[1].GetInstanceID(), 980);
}
