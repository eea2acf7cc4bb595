/*
 * Checks the defaults of BuildSettings, its type tree, its stored byte order and the class hash
 * lookup. ManagerScope supplies objects that are already awake, while the first test also looks at
 * one straight from ProduceObject to separate what construction sets from what awake adds. The
 * layout is pinned twice, by the field rows and by a hand-built byte stream, so a change to the
 * stored fields has to be made in both places.
 */
#include "Runtime/player/managers/BuildSettings.h"

#include "Runtime/core/utilities/VersionNumber.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/player/managers/tests/PlayerManagersTestSupport.h"

#include <gtest/gtest.h>

TEST(BuildSettings, StartsWithNoLevelsAndTheDefaultVersion)
{
    // This object is never awoken, so its level lists are still empty, and no scope owns it: the
    // test must destroy it itself.
    BuildSettings* bare = ProduceObject<BuildSettings>();
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->levels.empty());
    EXPECT_TRUE(bare->m_LevelFileNames.empty());
    EXPECT_EQ(bare->m_NumericVersion, GetNumericVersion("1.6.0"));
    DestroyObjectAndFree(bare);

    // Made from code it is awake, and awake gives every build its level 0.
    ManagerScope<BuildSettings> build;
    EXPECT_EQ(build->levels, std::vector<std::string>{""});
    EXPECT_EQ(build->m_LevelFileNames, std::vector<std::string>{"mainData"});
    EXPECT_TRUE(build->runtimeClassHashes.empty());
    EXPECT_TRUE(build->enableDynamicBatching);
    EXPECT_TRUE(build->isDebugBuild);
    EXPECT_TRUE(build->usesOnMouseEvents);
    EXPECT_EQ(build->m_Version, "1.6.0");
    EXPECT_NE(build->m_NumericVersion, 0u);
    EXPECT_EQ(build->m_NumericVersion, GetNumericVersion("1.6.0"));
}

TEST(BuildSettings, TypeTreeStoresTheHashesAsAMap)
{
    ManagerScope<BuildSettings> build;
    // A size of -1 marks fields without a fixed length, while the pair's 8 is the sum of its two
    // 4-byte members. The derived m_LevelFileNames and m_NumericVersion have no row because they
    // are not stored.
    const std::vector<FieldRow> expected = {
        {0, "Base", "BuildSettings", -1, 0x0},
        {1, "levels", "vector", -1, 0x0},
        {2, "Array", "Array", -1, 0x0},
        {3, "size", "int", 4, 0x0},
        {3, "data", "string", -1, 0x0},
        {1, "enableDynamicBatching", "bool", 1, 0x0},
        {1, "isDebugBuild", "bool", 1, 0x0},
        {1, "usesOnMouseEvents", "bool", 1, 0x0},
        {1, "m_Version", "string", -1, 0x0},
        {1, "runtimeClassHashes", "map", -1, 0x0},
        {2, "Array", "Array", -1, 0x0},
        {3, "size", "int", 4, 0x0},
        {3, "data", "pair", 8, 0x0},
        {4, "first", "int", 4, 0x0},
        {4, "second", "unsigned int", 4, 0x0},
    };
    TypeTree tree;
    GenerateTypeTree(*build, tree);
    EXPECT_EQ(FlattenTypeTree(tree), expected);
    EXPECT_EQ(tree.m_Version, 2);
}

TEST(BuildSettings, FieldsRoundTripInStoredOrder)
{
    ManagerScope<BuildSettings> build;
    build->levels = {"Scenes/Title.level", "b"};
    // Flipping just the middle of the three bools gives true, false, true in the stream, which
    // shows where isDebugBuild sits.
    build->isDebugBuild = false;
    build->m_Version = "4.3.1f2";
    build->runtimeClassHashes = {{1, 0xAABBCCDDu}, {114, 7u}};

    ExpectedStream expected;
    expected.Int(2).String("Scenes/Title.level").String("b");
    expected.Bool(true).Bool(false).Bool(true).Align();
    expected.String("4.3.1f2");
    // The map is stored as its entry count followed by key and value pairs, here in ascending key
    // order.
    expected.Int(2).Int(1).UInt(0xAABBCCDDu).Int(114).UInt(7u);

    ManagerScope<BuildSettings> copy;
    EXPECT_EQ(ExpectRoundTrip(*build, *copy), expected.Bytes());
    EXPECT_EQ(copy->levels, build->levels);
    EXPECT_FALSE(copy->isDebugBuild);
    EXPECT_EQ(copy->m_Version, "4.3.1f2");
    EXPECT_EQ(copy->runtimeClassHashes, build->runtimeClassHashes);
}

TEST(BuildSettings, GetClassHashFindsStoredClassesAndGivesZeroOtherwise)
{
    ManagerScope<BuildSettings> build;
    EXPECT_EQ(build->GetClassHash(1), 0u);

    // Class 5 is stored with hash 0, so callers cannot tell it from a class that is absent. The
    // probes 113, 115 and 236 sit next to stored keys and would catch a lookup that returns the
    // nearest entry.
    build->runtimeClassHashes = {{1, 0x11u}, {4, 0x44u}, {5, 0u}, {114, 0x72u}, {235, 0xFFFFFFFFu}};
    struct Case
    {
        int classID;
        UInt32 hash;
    };
    const Case cases[] = {{1, 0x11u},  {4, 0x44u}, {114, 0x72u}, {235, 0xFFFFFFFFu}, {5, 0u},
                          {0, 0u},     {2, 0u},    {113, 0u},    {115, 0u},          {236, 0u},
                          {-1, 0u},    {100000, 0u}};
    for (const Case& c : cases)
        EXPECT_EQ(build->GetClassHash(c.classID), c.hash) << c.classID;
}
